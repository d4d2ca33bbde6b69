#pragma once

#include <QChar>
#include <QString>

#include <cstdint>

// The text of every derived value: the general format with 15 significant
// digits, rounded to the nearest (halves upward), fixed notation, trailing
// fraction zeros dropped, no sign and no thousands separator.
//
// The value is given exactly as the fraction numerator / denominator of two
// whole numbers, so every digit is exact, within these bounds: a numerator
// of 0 or more, a denominator from 1 to numberTextLargestDenominator, and a
// quotient below numberTextQuotientLimit (an integer part of 15 digits at
// most). Outside them the text is empty. The program's values lie far
// inside: pressures of three digits.
inline constexpr std::int64_t numberTextLargestDenominator = 100'000'000'000'000'000; // 10^17
inline constexpr std::int64_t numberTextQuotientLimit = 1'000'000'000'000'000;        // 10^15
QString numberText(std::int64_t numerator, std::int64_t denominator, QChar decimalSeparator);

// The regional decimal separator of the user's settings.
QChar regionalDecimalSeparator();

// The three result texts of one arm from its systolic S and diastolic D.
QString pulsePressureText(int systolic, int diastolic, QChar decimalSeparator);
QString meanPressureText(int systolic, int diastolic, QChar decimalSeparator);
QString pulsePressureIndexText(int systolic, int diastolic, QChar decimalSeparator);
