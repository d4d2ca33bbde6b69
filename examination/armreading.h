#pragma once

#include <cstdint>

// The working values of one arm kept between two Calculates: the pressures
// as read from the spin boxes, and the two values derived from them.
struct ArmReading {
    std::int32_t systolic = 0;  // mmHg
    std::int32_t diastolic = 0; // mmHg
    double pulsePressure = 0.0; // mmHg, S - D
    double meanPressure = 0.0;  // mmHg, (2 D + S) / 3
};
