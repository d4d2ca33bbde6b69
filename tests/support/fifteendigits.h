#pragma once

#include <QChar>
#include <QString>

#include <cstdint>

// The fraction n / d written with 15 significant digits, reckoned on its own
// for the tests of the number text: scaled by the power of ten that brings
// its 15 significant digits into the whole part, rounded once in exact
// integer arithmetic (halves upward), trailing fraction zeros dropped, the
// separator set back in. Holds for 0 < d <= 1000 and n / d < 1000, which
// keeps every product below 2^64.
QString fifteenDigitText(std::uint64_t n, std::uint64_t d, QChar separator);
