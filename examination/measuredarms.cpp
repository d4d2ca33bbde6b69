/*
 * Settles for each arm whether its pressures count as a reading, from the values and any stored
 * answer, and words the question for arms in doubt.
 */
#include "measuredarms.h"

void MeasuredArms::clear()
{
    m_cleared = true;
    m_answers = {};
}

void MeasuredArms::pressureChanged(Arm arm)
{
    // Emptied rather than set to false, so that state() gives ToAsk at 100/60, not NotMeasured.
    m_answers[std::size_t(index(arm))].reset();
}

void MeasuredArms::answer(Arm arm, bool measured)
{
    m_answers[std::size_t(index(arm))] = measured;
}

MeasuredArms::State MeasuredArms::state(Arm arm, int systolic, int diastolic) const
{
    // One differing pressure is enough: after clear(), 100/61 is Measured whatever answer is
    // stored.
    if (!m_cleared || systolic != newSystolic || diastolic != newDiastolic)
        return State::Measured;
    const std::optional<bool> &answer = m_answers[std::size_t(index(arm))];
    if (!answer)
        return State::ToAsk;
    return *answer ? State::Measured : State::NotMeasured;
}

QString MeasuredQuestion::text() const
{
    const QString values = QStringLiteral(
        "\u00a0: les pressions sont à 100/60, les valeurs de «\u00a0Nouveau\u00a0». ");
    if (right && left)
        return QStringLiteral("Les deux bras") + values +
               QStringLiteral("Ont-ils été mesurés à 100/60\u00a0?");
    // With neither flag set this names the left arm, so asks() must hold first.
    return (right ? QStringLiteral("Bras droit") : QStringLiteral("Bras gauche")) + values +
           QStringLiteral("Ce bras a-t-il été mesuré à 100/60\u00a0?");
}

QStringList MeasuredQuestion::alternatives() const
{
    if (right && left)
        return {QStringLiteral("Bras &droit seul"), QStringLiteral("Bras &gauche seul")};
    return {};
}
