#pragma once

#include <cstdint>
#include <optional>

// The working values of one arm kept between two Calculates: the pressures
// as read from the spin boxes, and the two values derived from them.
struct ArmReading {
    std::int32_t systolic = 0;  // mmHg
    std::int32_t diastolic = 0; // mmHg
    double pulsePressure = 0.0; // mmHg, S - D
    double meanPressure = 0.0;  // mmHg, (2 D + S) / 3, the nearest double

    // One arm's reading from its systolic and diastolic pressure in whole
    // mmHg, with its derived values. None when the diastolic pressure is
    // above the systolic one: Calculate then changes nothing. Equal
    // pressures pass (pulse pressure 0).
    static std::optional<ArmReading> from(int systolic, int diastolic);
};
