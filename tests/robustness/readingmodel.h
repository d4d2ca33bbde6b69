#pragma once

// What Calculate must show for one arm, reckoned on its own for the tests
// that check the sheet: the three result texts and the class label of a
// whole-number systolic S (50..250) and diastolic D (30..150), D <= S.
//
// Each fraction is written by the tests' own 15-digit reference
// (support/fifteendigits.h); the class is a cascade of the thresholds taken
// from the most severe down.

#include "support/fifteendigits.h"

#include <QChar>
#include <QString>

#include <cstdint>

namespace readingmodel {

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
        fifteenDigitText(2 * d + s, 3, separator),
        fifteenDigitText(s - d, s, separator),
        classLabel(systolic, diastolic),
    };
}

} // namespace readingmodel
