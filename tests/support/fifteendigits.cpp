#include "fifteendigits.h"

namespace {

std::uint64_t powerOfTen(int exponent)
{
    std::uint64_t p = 1;
    for (int i = 0; i < exponent; ++i)
        p *= 10;
    return p;
}

} // namespace

QString fifteenDigitText(std::uint64_t n, std::uint64_t d, QChar separator)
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
    // round(scaled / d) with halves upward: floor((2 scaled + d) / 2d). A
    // carry (9.99... to 10) gives one more digit to the whole part.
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
