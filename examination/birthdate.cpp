/*
 * Judges a date text by fixed character positions, part by part, so that a date with blanks in it
 * can still be refused for the parts that are whole. Each pair and the year become an optional
 * number, empty while one of its characters is not a digit, and a check runs only when the numbers
 * it needs are there. Nothing is kept between calls.
 */
#include "birthdate.h"

namespace BirthDate {

namespace {

// A pair or the year, as typed: its value when every digit was typed.
std::optional<int> typedNumber(const QString &text, int start, int length)
{
    // QString::at needs an index inside the text, so a text too short counts as not typed.
    if (text.size() < start + length)
        return std::nullopt;
    int value = 0;
    for (int i = start; i < start + length; ++i) {
        const QChar c = text.at(i);
        // QChar::isDigit would also take digits of other scripts, for which subtracting '0' does
        // not give the value.
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

Refusal impossibleDate(int position, const QString &why)
{
    return {QStringLiteral("Date de naissance impossible\u00a0: %1").arg(why), position};
}

} // namespace

std::optional<Refusal> impossible(const QString &text, bool monthFirst, const QDate &examination)
{
    const int dayStart = monthFirst ? secondPairStart : firstPairStart;
    const int monthStart = monthFirst ? firstPairStart : secondPairStart;
    const std::optional<int> day = typedNumber(text, dayStart, 2);
    const std::optional<int> month = typedNumber(text, monthStart, 2);
    const std::optional<int> year = typedNumber(text, yearStart, 4);

    // Judged before the day: past this check a typed month is 1 to 12, as the QDate built from it
    // below needs.
    if (month && (*month < 1 || *month > 12))
        return impossibleDate(monthStart,
                              QStringLiteral("le mois %1 n'existe pas.").arg(twoDigits(*month)));
    if (day && (*day < 1 || *day > 31))
        return impossibleDate(dayStart,
                              QStringLiteral("le jour %1 n'existe pas.").arg(twoDigits(*day)));
    if (day && month) {
        // The month's last day: February's 29th only in a leap year, or in
        // any year while the year is not known.
        const int last =
            year ? QDate(*year, *month, 1).daysInMonth() : QDate(2000, *month, 1).daysInMonth();
        if (*day > last) {
            const QString dayMonth = monthFirst ? twoDigits(*month) + u'/' + twoDigits(*day)
                                                : twoDigits(*day) + u'/' + twoDigits(*month);
            // 29 February can be past the last day only when the year was typed, since 2000 gives
            // 29 days; so the year read for the message has a value.
            const bool leapDay = *month == 2 && *day == 29;
            return impossibleDate(
                dayStart, leapDay
                              ? QStringLiteral("le %1 n'existe pas en %2.").arg(dayMonth).arg(*year)
                              : QStringLiteral("le %1 n'existe pas.").arg(dayMonth));
        }
    }
    // After the examination, as far as the date is known.
    if (year && examination.isValid()) {
        const QString after = QStringLiteral("La date de naissance est postérieure à la date de "
                                             "l'examen.");
        // From year down to day, each part compared only when the larger ones are equal. For an
        // examination on 12 March 2020, 2021 is refused at the year, April 2020 at the month and
        // 13 March 2020 at the day; 12 March itself passes.
        if (*year > examination.year())
            return Refusal{after, yearStart};
        if (*year == examination.year() && month) {
            if (*month > examination.month())
                return Refusal{after, monthStart};
            if (*month == examination.month() && day && *day > examination.day())
                return Refusal{after, dayStart};
        }
    }
    return std::nullopt;
}

QDate calendarDate(const QString &text, bool monthFirst)
{
    const std::optional<int> first = typedNumber(text, firstPairStart, 2);
    const std::optional<int> second = typedNumber(text, secondPairStart, 2);
    const std::optional<int> year = typedNumber(text, yearStart, 4);
    if (!first || !second || !year)
        return QDate();
    return monthFirst ? QDate(*year, *first, *second) : QDate(*year, *second, *first);
}

bool incomplete(const QString &text)
{
    bool typed = false;
    for (const QChar c : text)
        typed = typed || (c >= u'0' && c <= u'9');
    // Only the year counts: "12/  /1971" is not incomplete, "12/09/197 " is, and a text without a
    // digit is not.
    return typed && !typedNumber(text, yearStart, 4);
}

} // namespace BirthDate
