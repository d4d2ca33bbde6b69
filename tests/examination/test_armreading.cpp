// One arm's reading from its two pressures: refused when the diastolic
// pressure is above the systolic one, else its pulse pressure and its mean
// pressure, the double nearest to (2 D + S) / 3.
#include "examination/armreading.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>

class TestArmReading : public QObject {
    Q_OBJECT
private slots:
    void fromPressures_data();
    void fromPressures();
    void meanIsTheNearestDoubleForEveryReading();
};

void TestArmReading::fromPressures_data()
{
    QTest::addColumn<int>("systolic");
    QTest::addColumn<int>("diastolic");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("pulsePressure");
    QTest::addColumn<double>("meanPressure");

    // The mean is (2 x 80 + 125) / 3 = 285 / 3 = 95. Means that are not whole are written as one
    // division of whole numbers, which gives the double nearest to the quotient.
    QTest::newRow("125/80") << 125 << 80 << true << 45.0 << 95.0;
    QTest::newRow("120/70") << 120 << 70 << true << 50.0 << 260.0 / 3.0;
    QTest::newRow("250/30, widest") << 250 << 30 << true << 220.0 << 310.0 / 3.0;
    QTest::newRow("50/30, lowest") << 50 << 30 << true << 20.0 << 110.0 / 3.0;
    QTest::newRow("80/80, equal pressures pass") << 80 << 80 << true << 0.0 << 80.0;
    QTest::newRow("150/150, highest diastolic") << 150 << 150 << true << 0.0 << 150.0;
    // For refused rows the last two columns are fillers: fromPressures returns before it reads a
    // result.
    QTest::newRow("100/101, diastolic one above") << 100 << 101 << false << 0.0 << 0.0;
    QTest::newRow("100/120") << 100 << 120 << false << 0.0 << 0.0;
    QTest::newRow("50/150") << 50 << 150 << false << 0.0 << 0.0;
}

void TestArmReading::fromPressures()
{
    QFETCH(int, systolic);
    QFETCH(int, diastolic);
    QFETCH(bool, accepted);
    QFETCH(double, pulsePressure);
    QFETCH(double, meanPressure);

    const auto reading = ArmReading::from(systolic, diastolic);
    QCOMPARE(reading.has_value(), accepted);
    if (!reading)
        return;
    QCOMPARE(reading->systolic, systolic);
    QCOMPARE(reading->diastolic, diastolic);
    QCOMPARE(reading->pulsePressure, pulsePressure);
    QCOMPARE(reading->meanPressure, meanPressure);
}

// Runs through systolic 50 to 250 with diastolic 30 to 150, never above the systolic. The fuzzy
// QCOMPARE on doubles in fromPressures cannot tell neighbouring doubles apart, so this test
// measures the distances itself.
void TestArmReading::meanIsTheNearestDoubleForEveryReading()
{
    // 3 m is exact in the 64-bit mantissa of a long double for any double
    // m of these sizes, so the distances below are exact.
    static_assert(std::numeric_limits<long double>::digits >= 56, "needs a wide long double");
    for (int s = 50; s <= 250; ++s) {
        for (int d = 30; d <= std::min(s, 150); ++d) {
            const auto reading = ArmReading::from(s, d);
            QVERIFY(reading);
            const long double thrice = 2.0L * d + s;
            const double mean = reading->meanPressure;
            // Compares 3 m with 2 D + S instead of m with a quotient, because a third would itself
            // be rounded. For 120/70 the target is exactly 260.
            const auto off = [thrice](double m) { return std::fabs(3.0L * m - thrice); };
            // The mean is the nearest double if neither direct neighbour lies closer. The
            // comparison is strict, so a tie would pass.
            const double below = std::nextafter(mean, 0.0);
            const double above = std::nextafter(mean, 1000.0);
            if (off(mean) > off(below) || off(mean) > off(above))
                QFAIL(qPrintable(QStringLiteral("%1/%2: %3 is not the nearest double")
                                     .arg(s)
                                     .arg(d)
                                     .arg(mean, 0, 'g', 17)));
            QCOMPARE(reading->pulsePressure, double(s - d));
        }
    }
}

QTEST_APPLESS_MAIN(TestArmReading)
#include "test_armreading.moc"
