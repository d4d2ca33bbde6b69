#pragma once

// What Calculate must show for one arm, reckoned on its own for the tests
// that check the sheet: the three result texts and the class label of a
// whole-number systolic S (50..250) and diastolic D (30..150), D <= S.
//
// Each fraction n / d is scaled by the power of ten that brings its 15
// significant digits into the whole part, rounded once in exact integer
// arithmetic, and the separator is set back in; the class is a cascade of
// the thresholds taken from the most severe down.

#include <QChar>
#include <QString>

#include <cstdint>

namespace readingmodel {

inline std::uint64_t powerOfTen(int exponent)
{
    std::uint64_t p = 1;
    for (int i = 0; i < exponent; ++i)
        p *= 10;
    return p;
}

// n / d with 15 significant digits, rounded to the nearest (halves upward),
// trailing fraction zeros dropped. Holds for 0 < d <= 1000 and n / d < 1000,
// which keeps every product below 2^64.
inline QString decimalText(std::uint64_t n, std::uint64_t d, QChar separator)
{
    if (n == 0)
        return QStringLiteral("0");

    // The place of the first significant digit: 10^e <= n / d < 10^(e + 1).
    int e = 0;
    if (n >= d) {
        while (n >= d * powerOfTen(e + 1))
            ++e;
    } else {
        while (n * powerOfTen(-e) < d)
            --e;
    }

    // 15 significant digits leave this many after the separator.
    const int places = 14 - e;
    const std::uint64_t scaled = n * powerOfTen(places);
    // round(scaled / d) with halves upward: floor((2 scaled + d) / 2d).
    const std::uint64_t rounded = (2 * scaled + d) / (2 * d);

    QString digits = QString::number(rounded);
    if (digits.size() <= places)
        digits = QString(places + 1 - digits.size(), QLatin1Char('0')) + digits;
    QString fraction = digits.right(places);
    const QString whole = digits.left(digits.size() - places);
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    return fraction.isEmpty() ? whole : whole + separator + fraction;
}

// The class of the reading: the most severe class whose threshold is passed.
inline QString classLabel(int systolic, int diastolic)
{
    const int s = systolic;
    const int d = diastolic;
    if (s > 179 || d > 109)
        return QStringLiteral("HTA grade 3");
    if (s > 159 || d > 99)
        return QStringLiteral("HTA grade 2");
    if (s > 139 || d > 89)
        return QStringLiteral("HTA grade 1");
    if (s > 129 || d > 85)
        return QStringLiteral("Normale haute");
    if (s > 119)
        return QStringLiteral("Pression normale");
    if (s > 99)
        return QStringLiteral("Normale basse");
    // From 51 up; a systolic of 50 passes no threshold and is classed here too.
    return QStringLiteral("Hypotension artérielle");
}

struct Reading {
    QString pulsePressure;
    QString meanPressure;
    QString pulsePressureIndex;
    QString classLabel;
};

inline Reading expected(int systolic, int diastolic, QChar separator)
{
    const auto s = static_cast<std::uint64_t>(systolic);
    const auto d = static_cast<std::uint64_t>(diastolic);
    return {
        // A whole number, written as it is.
        QString::number(systolic - diastolic),
        decimalText(2 * d + s, 3, separator),
        decimalText(s - d, s, separator),
        classLabel(systolic, diastolic),
    };
}

} // namespace readingmodel
