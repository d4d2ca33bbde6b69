#include "armcomparison.h"

#include <cstdlib>

ArmComparison ArmComparison::of(const ArmReading &right, const ArmReading &left)
{
    ArmComparison comparison;
    comparison.systolicDifference = std::abs(right.systolic - left.systolic);
    comparison.diastolicDifference = std::abs(right.diastolic - left.diastolic);
    if (comparison.systolicDifference > 15)
        comparison.band = Band::Large;
    else if (comparison.systolicDifference >= 10)
        comparison.band = Band::ToConfirm;
    comparison.armToFollow = left.systolic > right.systolic ? Arm::Left : Arm::Right;
    return comparison;
}

QString ArmComparison::firstLine() const
{
    return QStringLiteral("Écart entre les bras : PAS %1 mmHg, PAD %2 mmHg")
        .arg(systolicDifference)
        .arg(diastolicDifference);
}

QString ArmComparison::secondLine() const
{
    const QString arm =
        armToFollow == Arm::Right ? QStringLiteral("droit") : QStringLiteral("gauche");
    switch (band) {
    case Band::Small:
        break;
    case Band::ToConfirm:
        return QStringLiteral("Écart à confirmer ; suivre le bras ") + arm;
    case Band::Large:
        return QStringLiteral("Écart supérieur à 15 mmHg ; suivre le bras ") + arm;
    }
    return QStringLiteral("Écart systolique inférieur à 10 mmHg");
}
