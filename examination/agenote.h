#pragma once

#include <QDate>
#include <QString>

#include <optional>

// What the patient's age and the readings say beyond the seven classes.
namespace AgeNote {

// The patient's age at the examination in whole years, from the two dates
// as the sheet holds them (ten characters, the month first where the
// regional order puts it first). None when either date is not a whole date
// of the calendar, or the birth comes after the examination. Someone born
// on 29 February has a year more on 1 March of a common year.
std::optional<int> ageAtExamination(const QString &birthDate, const QString &examinationDate,
                                    bool monthFirst);

// One arm as the last Calculate read it: whether it was measured, and its
// pressures.
struct Arm {
    bool measured = false;
    int systolic = 0;
    int diastolic = 0;
};

inline constexpr int childBelow = 16;    // years
inline constexpr int olderFrom = 65;     // years
inline constexpr int widePulse = 60;     // mmHg of pulse pressure
inline constexpr int systolicHigh = 140; // mmHg
inline constexpr int diastolicHigh = 90; // mmHg

// The note on the age, empty when there is none or no age: under 16, the
// classes are the adult's; from 65, a pulse pressure of 60 mmHg or more on a
// measured arm (the arm named when only one has it).
QString noteFor(std::optional<int> age, const Arm &right, const Arm &left);

// A systolic pressure of 140 mmHg or more with a diastolic one below 90:
// isolated systolic hypertension, said beside the arm's class.
bool isolatedSystolic(int systolic, int diastolic);
QString isolatedSystolicText();

} // namespace AgeNote
