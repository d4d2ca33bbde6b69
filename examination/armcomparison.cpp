/*
 * Turns two arm readings into a comparison and words it in French. The two factories fill a plain
 * value, and the text methods build their strings from it on each call. They test oneArmOnly
 * first, because a one-arm comparison leaves both differences at 0 and the band at Small, which
 * would otherwise read as a real result.
 */
#include "armcomparison.h"

#include <cstdlib>

ArmComparison ArmComparison::of(const ArmReading &right, const ArmReading &left)
{
    ArmComparison comparison;
    comparison.systolicDifference = std::abs(right.systolic - left.systolic);
    comparison.diastolicDifference = std::abs(right.diastolic - left.diastolic);
    // The systolic gap alone sets the band: 140 against 130 gives 10 and ToConfirm, 15 is still
    // ToConfirm, 16 is Large, and 9 keeps the default Small. The diastolic gap is reported but
    // never weighed.
    if (comparison.systolicDifference > 15)
        comparison.band = Band::Large;
    else if (comparison.systolicDifference >= 10)
        comparison.band = Band::ToConfirm;
    // Equal systolic pressures give the right arm.
    comparison.referenceArm = left.systolic > right.systolic ? Arm::Left : Arm::Right;
    return comparison;
}

ArmComparison ArmComparison::ofOneArm(Arm notMeasured)
{
    ArmComparison comparison;
    comparison.oneArmOnly = true;
    comparison.notMeasured = notMeasured;
    return comparison;
}

QString ArmComparison::firstLine() const
{
    if (oneArmOnly)
        return notMeasured == Arm::Right
                   ? QStringLiteral("Écart entre les bras\u00a0: bras droit non mesuré")
                   : QStringLiteral("Écart entre les bras\u00a0: bras gauche non mesuré");
    return QStringLiteral("Écart entre les bras\u00a0: PAS %1\u00a0mmHg, PAD %2\u00a0mmHg")
        .arg(systolicDifference)
        .arg(diastolicDifference);
}

QString ArmComparison::secondLine() const
{
    if (oneArmOnly)
        return QString();
    const QString arm =
        referenceArm == Arm::Right ? QStringLiteral("droit") : QStringLiteral("gauche");
    switch (band) {
    case Band::Small:
        break;
    case Band::ToConfirm:
        return QStringLiteral("Écart à confirmer\u00a0; bras de référence\u00a0: ") + arm;
    case Band::Large:
        return QStringLiteral("Écart supérieur à 15\u00a0mmHg, à confirmer\u00a0; bras de "
                              "référence\u00a0: ") +
               arm;
    }
    // Small breaks out of the switch to here.
    return QStringLiteral("Écart systolique inférieur à 10\u00a0mmHg");
}

QString ArmComparison::systolicDifferenceText() const
{
    return oneArmOnly ? QString() : QString::number(systolicDifference);
}

QString ArmComparison::diastolicDifferenceText() const
{
    return oneArmOnly ? QString() : QString::number(diastolicDifference);
}

QString ArmComparison::verdict() const
{
    return oneArmOnly ? firstLine() : secondLine();
}
