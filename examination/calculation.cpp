/*
 * Turns the pressures of both arms into one result, or into the first reason for having none. The
 * checks come first and return early, so a refused calculation carries no arm result and no
 * comparison, only its outcome and, for a refused arm, the two pressures its message quotes. Past
 * the checks, each measured arm gets its texts and class, then the comparison is chosen by how
 * many arms were measured.
 */
#include "calculation.h"

#include "numbertext.h"

namespace {

ArmResult resultOf(const ArmReading &reading, QChar separator)
{
    // The texts are made from the whole-number pressures, so every digit is
    // exact; the stored doubles give the same digits.
    const int s = reading.systolic;
    const int d = reading.diastolic;
    ArmResult result;
    result.reading = reading;
    result.pulsePressure = pulsePressureText(s, d, separator);
    result.meanPressure = meanPressureText(s, d, separator);
    result.pulsePressureIndex = pulsePressureIndexText(s, d, separator);
    result.pressureClass = classify(s, d);
    return result;
}

} // namespace

QString notMeasuredTitle()
{
    return QStringLiteral("Non mesuré");
}

Calculation Calculation::of(const PressureInputs &inputs, QChar decimalSeparator)
{
    Calculation calculation;
    if (!inputs.rightMeasured && !inputs.leftMeasured) {
        calculation.outcome = Outcome::NothingMeasured;
        return calculation;
    }
    const SheetPressures &p = inputs.pressures;
    // An arm not measured is not read: it stands at New's values, which
    // are then no reading of the patient's.
    const auto right = ArmReading::from(p.rightSystolic, p.rightDiastolic);
    // An empty reading stops the calculation only for a measured arm; for the other it is ignored.
    if (inputs.rightMeasured && !right) {
        calculation.outcome = Outcome::RightRefused;
        calculation.m_refusedSystolic = p.rightSystolic;
        calculation.m_refusedDiastolic = p.rightDiastolic;
        return calculation;
    }
    const auto left = ArmReading::from(p.leftSystolic, p.leftDiastolic);
    if (inputs.leftMeasured && !left) {
        calculation.outcome = Outcome::LeftRefused;
        calculation.m_refusedSystolic = p.leftSystolic;
        calculation.m_refusedDiastolic = p.leftDiastolic;
        return calculation;
    }
    // Matters for the arm not measured, whose other members keep their defaults, the class
    // included; resultOf below replaces a measured arm whole, with its flag true by default.
    calculation.right.measured = inputs.rightMeasured;
    calculation.left.measured = inputs.leftMeasured;
    if (inputs.rightMeasured)
        calculation.right = resultOf(*right, decimalSeparator);
    if (inputs.leftMeasured)
        calculation.left = resultOf(*left, decimalSeparator);
    // At least one arm is measured here, so the other branch means exactly one, and it passes the
    // arm that was not.
    if (inputs.rightMeasured && inputs.leftMeasured)
        calculation.comparison = ArmComparison::of(*right, *left);
    else
        calculation.comparison = ArmComparison::ofOneArm(
            inputs.rightMeasured ? ArmComparison::Arm::Left : ArmComparison::Arm::Right);
    return calculation;
}

std::optional<Refusal> Calculation::refusal() const
{
    if (calculated())
        return std::nullopt;
    if (outcome == Outcome::NothingMeasured)
        return Refusal{
            QStringLiteral("Aucun bras n'a été mesuré\u00a0: rien n'a été calculé. Réglez les "
                           "pressions d'au moins un bras, puis cliquez sur "
                           "«\u00a0Calculer\u00a0».")};
    const QString arm = outcome == Outcome::RightRefused ? QStringLiteral("Bras droit")
                                                         : QStringLiteral("Bras gauche");
    // Each arg call fills the lowest marker left, so the calls must follow the numbering: arm,
    // diastolic, systolic. A right arm at 80 over 90 reads 90 in the first bracket and 80 in the
    // second.
    return Refusal{QStringLiteral("%1\u00a0: la pression diastolique (%2\u00a0mmHg) dépasse la "
                                  "pression systolique (%3\u00a0mmHg). Rien n'a été calculé.")
                       .arg(arm)
                       .arg(m_refusedDiastolic)
                       .arg(m_refusedSystolic)};
}
