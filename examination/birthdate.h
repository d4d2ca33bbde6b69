#pragma once

#include "common/refusal.h"

#include <QDate>
#include <QString>

#include <optional>

// Whether a date of birth as the sheet holds it can be: two day digits, a
// separator, two month digits, a separator, four year digits (the month
// first where the regional order puts it first), a space for each position
// not typed. Day and month may be left blank; a pair of digits half typed
// is not judged.
namespace BirthDate {

// The first position of each part in the ten-character text.
inline constexpr int firstPairStart = 0;
inline constexpr int secondPairStart = 3;
inline constexpr int yearStart = 6;

// What cannot be in `text`: a day 00 or past its month's last day (29/02
// only in a leap year), a month 00 or above 12, a date after `examination`;
// the refusal says why and where the part at fault begins. None when it
// can be (an unfilled year is the field's own check).
std::optional<Refusal> impossible(const QString &text, bool monthFirst, const QDate &examination);

// A date of the sheet (the date of birth or the examination's, as its field
// holds it) as a calendar date: invalid unless every digit was typed and
// the date exists.
QDate calendarDate(const QString &text, bool monthFirst);

// Whether some digit was typed while a year digit is left unfilled.
bool incomplete(const QString &text);

} // namespace BirthDate
