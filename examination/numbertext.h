#pragma once

#include <QChar>
#include <QString>

#include <cstdint>

// The text of every derived value: the general format with 15 significant
// digits, rounded to the nearest (halves upward), fixed notation, trailing
// fraction zeros dropped, no sign and no thousands separator.
//
// The value is given exactly as the fraction numerator / denominator of two
// whole numbers (numerator >= 0, denominator > 0), so every digit is exact.
QString numberText(std::int64_t numerator, std::int64_t denominator, QChar decimalSeparator);

// The regional decimal separator of the user's settings.
QChar regionalDecimalSeparator();

// The three result texts of one arm from its systolic S and diastolic D.
QString pulsePressureText(int systolic, int diastolic, QChar decimalSeparator);
QString meanPressureText(int systolic, int diastolic, QChar decimalSeparator);
QString pulsePressureIndexText(int systolic, int diastolic, QChar decimalSeparator);
