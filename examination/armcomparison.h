#pragma once

#include "armreading.h"

#include <QString>

// The two arms compared, from the working values of a Calculate that went
// through for both: the systolic and diastolic differences in whole mmHg,
// how far apart the systolic pressures are, and the arm to follow for the
// next measurements, the one with the higher systolic pressure.
struct ArmComparison {
    enum class Band {
        Small,     // dS < 10 mmHg
        ToConfirm, // 10 <= dS <= 15
        Large,     // dS > 15
    };
    enum class Arm { Right, Left };

    int systolicDifference = 0;  // dS = |S right - S left|
    int diastolicDifference = 0; // dD = |D right - D left|
    Band band = Band::Small;
    // Only meaningful outside the small band, where the arms differ.
    Arm armToFollow = Arm::Right;

    static ArmComparison of(const ArmReading &right, const ArmReading &left);

    // "Écart entre les bras : PAS 5 mmHg, PAD 10 mmHg"
    QString firstLine() const;
    // By band: "Écart systolique inférieur à 10 mmHg", "Écart à confirmer ;
    // suivre le bras droit", "Écart supérieur à 15 mmHg ; suivre le bras
    // gauche".
    QString secondLine() const;

    bool operator==(const ArmComparison &other) const
    {
        return systolicDifference == other.systolicDifference &&
               diastolicDifference == other.diastolicDifference && band == other.band &&
               armToFollow == other.armToFollow;
    }
};
