/*
 * Works out an age from two date texts and chooses the French remarks that go with it. The age is
 * passed on as an optional, so a failed date simply yields no note, and the note's wording depends
 * on the age range and then on each arm's pulse pressure. The isolated systolic test uses neither
 * age nor arm, and nothing is kept between calls.
 */
#include "agenote.h"
#include "birthdate.h"

namespace AgeNote {

std::optional<int> ageAtExamination(const QString &birthDate, const QString &examinationDate,
                                    bool monthFirst)
{
    const QDate birth = BirthDate::calendarDate(birthDate, monthFirst);
    const QDate examination = BirthDate::calendarDate(examinationDate, monthFirst);
    if (!birth.isValid() || !examination.isValid() || birth > examination)
        return std::nullopt;
    // Born 15 June 1960 and examined 14 June 2025: 65 here, then 64 after the correction.
    int age = examination.year() - birth.year();
    // Not yet this year's birthday: 29 February's comes on 1 March of a
    // common year, since 28 February is before it.
    if (examination.month() < birth.month() ||
        (examination.month() == birth.month() && examination.day() < birth.day()))
        --age;
    return age;
}

QString noteFor(std::optional<int> age, const Arm &right, const Arm &left)
{
    // Must precede the dereferences below, which are undefined on an empty optional.
    if (!age)
        return QString();
    if (*age < childBelow)
        return QStringLiteral(
            "Moins de 16\u00a0ans\u00a0: les classes sont celles de l'adulte\u00a0; chez "
            "l'enfant et l'adolescent, la pression s'interprète selon les percentiles de "
            "l'âge, du sexe et de la taille.");
    if (*age < olderFrom)
        return QString();
    // Exactly 60 counts, as with 150/90; an unmeasured arm never does.
    const auto wide = [](const Arm &arm) {
        return arm.measured && arm.systolic - arm.diastolic >= widePulse;
    };
    const bool rightWide = wide(right);
    const bool leftWide = wide(left);
    if (!rightWide && !leftWide)
        return QString();
    // When both arms are wide this stays empty, so %1 disappears from the sentence.
    const QString where = rightWide && leftWide ? QString()
                          : rightWide           ? QStringLiteral(" au bras droit")
                                                : QStringLiteral(" au bras gauche");
    return QStringLiteral("Pression pulsée ≥\u00a060\u00a0mmHg%1 après 65\u00a0ans\u00a0: signe de "
                          "rigidité artérielle (ESC/ESH 2018).")
        .arg(where);
}

bool isolatedSystolic(int systolic, int diastolic)
{
    // 140/89 passes; 140/90 and 139/80 do not.
    return systolic >= systolicHigh && diastolic < diastolicHigh;
}

QString isolatedSystolicText()
{
    return QStringLiteral("HTA systolique isolée");
}

} // namespace AgeNote
