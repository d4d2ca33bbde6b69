#pragma once

#include "armreading.h"

#include <QString>

// The two arms compared, from the working values of a Calculate that went
// through for both: the systolic and diastolic differences in whole mmHg,
// how far apart the systolic pressures are, and the reference arm for the
// readings that follow, the one with the higher systolic pressure. Or, when
// only one arm was measured, just that: nothing to compare.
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
    Arm referenceArm = Arm::Right;
    // Only one arm was measured: no difference, no band, and the arm that
    // was not.
    bool oneArmOnly = false;
    Arm notMeasured = Arm::Left;

    static ArmComparison of(const ArmReading &right, const ArmReading &left);
    static ArmComparison ofOneArm(Arm notMeasured);

    // "Écart entre les bras : PAS 5 mmHg, PAD 10 mmHg", or, one arm
    // measured, "Écart entre les bras : bras gauche non mesuré".
    QString firstLine() const;
    // By band: "Écart systolique inférieur à 10 mmHg", "Écart à confirmer ;
    // bras de référence : droit", "Écart supérieur à 15 mmHg, à confirmer ;
    // bras de référence : gauche". Empty for one arm.
    QString secondLine() const;

    // The printed block: the two differences as numbers (empty for one arm)
    // and its verdict row (the second line, or the first for one arm).
    QString systolicDifferenceText() const;
    QString diastolicDifferenceText() const;
    QString verdict() const;

    bool operator==(const ArmComparison &other) const
    {
        return systolicDifference == other.systolicDifference &&
               diastolicDifference == other.diastolicDifference && band == other.band &&
               referenceArm == other.referenceArm && oneArmOnly == other.oneArmOnly &&
               (!oneArmOnly || notMeasured == other.notMeasured);
    }
};
