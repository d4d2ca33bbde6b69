#include "numbertext.h"

#include <QLocale>

#include <string>

namespace {

constexpr int significantDigits = 15;

// Adds one to the decimal digit string at its last position, carrying.
// Returns true when the carry runs off the front (999 -> 000, carry out).
bool incrementDigits(std::string &digits)
{
    for (auto i = digits.size(); i-- > 0;) {
        if (digits[i] == '9') {
            digits[i] = '0';
        } else {
            ++digits[i];
            return false;
        }
    }
    return true;
}

} // namespace

QString numberText(std::int64_t numerator, std::int64_t denominator, QChar decimalSeparator)
{
    // Within the bounds, ten times a remainder (less than the denominator)
    // fits in 64 bits, and the integer part needs no rounding of its own.
    if (denominator <= 0 || denominator > numberTextLargestDenominator || numerator < 0 ||
        numerator / denominator >= numberTextQuotientLimit)
        return QString();
    if (numerator == 0)
        return QStringLiteral("0");

    const std::int64_t whole = numerator / denominator;
    std::int64_t remainder = numerator % denominator;

    std::string integerDigits = whole > 0 ? std::to_string(whole) : std::string();
    std::string fractionDigits;

    // Significant digits still to produce after the integer part.
    int wanted = significantDigits - static_cast<int>(integerDigits.size());
    bool seenSignificant = whole > 0;

    while (wanted > 0) {
        remainder *= 10;
        const auto digit = static_cast<char>('0' + remainder / denominator);
        remainder %= denominator;
        fractionDigits.push_back(digit);
        if (digit != '0')
            seenSignificant = true;
        if (seenSignificant)
            --wanted;
    }

    // Round to the nearest, halves upward: look at the next digit.
    remainder *= 10;
    const std::int64_t nextDigit = remainder / denominator;
    if (nextDigit >= 5) {
        bool carry = incrementDigits(fractionDigits);
        if (carry || fractionDigits.empty()) {
            if (integerDigits.empty())
                integerDigits = "0";
            if (incrementDigits(integerDigits))
                integerDigits.insert(integerDigits.begin(), '1');
        }
    }

    while (!fractionDigits.empty() && fractionDigits.back() == '0')
        fractionDigits.pop_back();

    if (integerDigits.empty())
        integerDigits = "0";

    QString text =
        QString::fromLatin1(integerDigits.data(), static_cast<qsizetype>(integerDigits.size()));
    if (!fractionDigits.empty()) {
        text += decimalSeparator;
        text += QString::fromLatin1(fractionDigits.data(),
                                    static_cast<qsizetype>(fractionDigits.size()));
    }
    return text;
}

QChar regionalDecimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.at(0);
}

QString pulsePressureText(int systolic, int diastolic, QChar decimalSeparator)
{
    return numberText(std::int64_t(systolic) - diastolic, 1, decimalSeparator);
}

QString meanPressureText(int systolic, int diastolic, QChar decimalSeparator)
{
    return numberText(2 * std::int64_t(diastolic) + systolic, 3, decimalSeparator);
}

QString pulsePressureIndexText(int systolic, int diastolic, QChar decimalSeparator)
{
    return numberText(std::int64_t(systolic) - diastolic, systolic, decimalSeparator);
}
