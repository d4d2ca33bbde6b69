/*
 * Checks how quotients of whole numbers are written with up to 15 significant digits, first as the
 * three results of a blood pressure reading, then through numberText itself. Worked examples fix
 * the expected texts. A sweep over 19271 pairs of pressures then compares each text with
 * fifteenDigitText and, for the mean and the index, with a double printed by the C library. The
 * last tests cover rounding that carries over and the bounds beyond which the text is empty.
 */
#include "examination/numbertext.h"
#include "support/fifteendigits.h"

#include <QTest>

#include <cstdio>
#include <limits>

namespace {

// The second reference: %.15g rounds to 15 significant digits and drops the zeros at the end. It
// turns to an exponent below 0.0001, which the sweep does not reach, as its smallest index above 0
// is 1 / 151. The replacement relies on the point that snprintf writes in the default C locale.
QString doubleGeneral15(double value, char separator)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    QString text = QString::fromLatin1(buffer);
    text.replace(u'.', QChar::fromLatin1(separator));
    return text;
}

} // namespace

class TestNumberText : public QObject {
    Q_OBJECT
private slots:
    void workedValues_data();
    void workedValues();
    void decimalPoint();
    void everyReachablePair();
    void roundingCarriesIntoTheIntegerPart();
    void bounds_data();
    void bounds();
};

void TestNumberText::workedValues_data()
{
    QTest::addColumn<int>("systolic");
    QTest::addColumn<int>("diastolic");
    QTest::addColumn<QString>("pulse");
    QTest::addColumn<QString>("mean");
    QTest::addColumn<QString>("index");

    QTest::newRow("125/80") << 125 << 80 << "45"
                            << "95"
                            << "0,36";
    QTest::newRow("120/70") << 120 << 70 << "50"
                            << "86,6666666666667"
                            << "0,416666666666667";
    QTest::newRow("100/60") << 100 << 60 << "40"
                            << "73,3333333333333"
                            << "0,4";
    QTest::newRow("250/30") << 250 << 30 << "220"
                            << "103,333333333333"
                            << "0,88";
    // 10 / 110: the zeros before the first 9 do not count among the 15 significant digits, so 16
    // digits follow the comma.
    QTest::newRow("110/100") << 110 << 100 << "10"
                             << "103,333333333333"
                             << "0,0909090909090909";
    // A zero is written as a single digit, without a separator.
    QTest::newRow("80/80") << 80 << 80 << "0"
                           << "80"
                           << "0";
    QTest::newRow("61/36") << 61 << 36 << "25"
                           << "44,3333333333333"
                           << "0,40983606557377";
    QTest::newRow("151/150 smallest index") << 151 << 150 << "1"
                                            << "150,333333333333"
                                            << "0,00662251655629139";
}

void TestNumberText::workedValues()
{
    QFETCH(int, systolic);
    QFETCH(int, diastolic);
    QFETCH(QString, pulse);
    QFETCH(QString, mean);
    QFETCH(QString, index);
    QCOMPARE(pulsePressureText(systolic, diastolic, u','), pulse);
    QCOMPARE(meanPressureText(systolic, diastolic, u','), mean);
    QCOMPARE(pulsePressureIndexText(systolic, diastolic, u','), index);
}

// Same pair as 120/70 above: the separator changes and the digits do not.
void TestNumberText::decimalPoint()
{
    QCOMPARE(meanPressureText(120, 70, u'.'), QStringLiteral("86.6666666666667"));
    QCOMPARE(pulsePressureIndexText(120, 70, u'.'), QStringLiteral("0.416666666666667"));
}

void TestNumberText::everyReachablePair()
{
    int pairs = 0;
    int doubleIndexDiffers = 0;
    for (int s = 50; s <= 250; ++s) {
        // The diastolic pressure stops at the systolic one. For 50 to 150 that gives 21 to 121
        // values each, 7171 in all, and for 151 to 250 always 121, so 12100 more.
        for (int d = 30; d <= 150 && d <= s; ++d) {
            ++pairs;
            const QString pulse = pulsePressureText(s, d, u',');
            const QString mean = meanPressureText(s, d, u',');
            const QString index = pulsePressureIndexText(s, d, u',');
            // The reference takes each result as a fraction of whole numbers, so nothing is
            // rounded before the digits are written: the mean is (2d + s) / 3.
            QCOMPARE(pulse, fifteenDigitText(s - d, 1, u','));
            QCOMPARE(mean, fifteenDigitText(2 * d + s, 3, u','));
            QCOMPARE(index, fifteenDigitText(s - d, s, u','));
            // The stored double mean gives the same 15 digits.
            QCOMPARE(mean, doubleGeneral15((2.0 * d + s) / 3.0, ','));
            // Counted rather than refused: the quotient is already rounded once as a double, and
            // printing it rounds again, which can change the last digit.
            if (index != doubleGeneral15(double(s - d) / s, ','))
                ++doubleIndexDiffers;
        }
    }
    // Shows that the loops covered the whole range. A change of the limits changes this number and
    // the count below.
    QCOMPARE(pairs, 19271);
    // A double quotient would change the 15th digit of these indices.
    QCOMPARE(doubleIndexDiffers, 342);
}

void TestNumberText::roundingCarriesIntoTheIntegerPart()
{
    // 9.9999999999999999 (17 nines) rounds to 10 at 15 digits.
    QCOMPARE(numberText(99999999999999999LL, 10000000000000000LL, u','), QStringLiteral("10"));
    QCOMPARE(numberText(2, 3, u','), QStringLiteral("0,666666666666667"));
    // An exact quotient stops at its last digit that is not zero.
    QCOMPARE(numberText(1, 8, u','), QStringLiteral("0,125"));
}

void TestNumberText::bounds_data()
{
    QTest::addColumn<qint64>("numerator");
    QTest::addColumn<qint64>("denominator");
    QTest::addColumn<QString>("text");
    // The bounds come from the header, so the rows follow them if they move; the expected texts
    // are written out and would have to be changed by hand.
    const qint64 largest = numberTextLargestDenominator;
    const qint64 limit = numberTextQuotientLimit;
    // At the bounds every digit is right...
    QTest::newRow("the largest quotient") << limit - 1 << qint64(1) << "999999999999999";
    // Fifteen digits: the tenth rounds the whole part up.
    QTest::newRow("the largest quotient, rounded up")
        << limit * 10 - 1 << qint64(10) << "1000000000000000";
    QTest::newRow("the largest denominator") << largest << largest << "1";
    QTest::newRow("one over the largest denominator")
        << qint64(1) << largest << "0,00000000000000001";
    // The same rounded-down third is above and below the line, so the quotient is exactly 2
    // whether or not the bound divides by three.
    QTest::newRow("a third with the largest denominator") << largest / 3 * 2 << largest / 3 << "2";
    // ...and beyond them nothing is written, rather than wrong digits.
    QTest::newRow("quotient of 16 digits") << limit << qint64(1) << "";
    // The numerator alone is no obstacle: the quotient, 333333333333333333, has 18 digits and is
    // over the limit.
    QTest::newRow("numerator near 10^18") << qint64(999999999999999999) << qint64(3) << "";
    QTest::newRow("denominator beyond the largest")
        << qint64(1000000000000000000) << qint64(999999999999999999) << "";
    // The quotient would be 1, but the denominator is beyond its bound, and that is enough for an
    // empty text.
    QTest::newRow("the largest numbers")
        << std::numeric_limits<qint64>::max() << std::numeric_limits<qint64>::max() << "";
    QTest::newRow("negative numerator") << qint64(-1) << qint64(3) << "";
    // A zero denominator gives the empty text too, so a caller gets no division by zero.
    QTest::newRow("no denominator") << qint64(1) << qint64(0) << "";
}

void TestNumberText::bounds()
{
    QFETCH(qint64, numerator);
    QFETCH(qint64, denominator);
    QFETCH(QString, text);
    QCOMPARE(numberText(numerator, denominator, u','), text);
}

QTEST_APPLESS_MAIN(TestNumberText)
#include "test_numbertext.moc"
