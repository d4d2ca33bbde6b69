#include "armreading.h"

std::optional<ArmReading> ArmReading::from(int systolic, int diastolic)
{
    if (diastolic > systolic)
        return std::nullopt;
    ArmReading reading;
    reading.systolic = systolic;
    reading.diastolic = diastolic;
    reading.pulsePressure = double(reading.systolic - reading.diastolic);
    // A division in double precision gives the quotient rounded to the
    // nearest double.
    reading.meanPressure = (2.0 * reading.diastolic + reading.systolic) / 3.0;
    return reading;
}
