// The two arms compared: the differences, the band of the systolic one,
// the reference arm and the note's two lines.
#include "examination/armcomparison.h"

#include <QTest>

#include <cstdlib>

namespace {

// Unwraps the reading without a check, so each row must use pressures that ArmReading::from
// accepts: a diastolic not above its systolic.
ArmReading reading(int systolic, int diastolic)
{
    return ArmReading::from(systolic, diastolic).value();
}

} // namespace

class TestArmComparison : public QObject {
    Q_OBJECT
private slots:
    void bandsAndReferenceArm_data();
    void bandsAndReferenceArm();
};

void TestArmComparison::bandsAndReferenceArm_data()
{
    QTest::addColumn<int>("rs");
    QTest::addColumn<int>("rd");
    QTest::addColumn<int>("ls");
    QTest::addColumn<int>("ld");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QString>("secondLine");

    // The second line depends on the absolute systolic difference: below 10, from 10 to 15, and
    // above 15. The no-break spaces are part of the expected text, because the lines are compared
    // exactly.
    const QString small = QStringLiteral("Écart systolique inférieur à 10\u00a0mmHg");
    const QString confirm = QStringLiteral("Écart à confirmer\u00a0; bras de référence\u00a0: ");
    const QString large = QStringLiteral(
        "Écart supérieur à 15\u00a0mmHg, à confirmer\u00a0; bras de référence\u00a0: ");
    const QString confirmRight = confirm + QStringLiteral("droit");
    const QString confirmLeft = confirm + QStringLiteral("gauche");
    const QString largeRight = large + QStringLiteral("droit");
    const QString largeLeft = large + QStringLiteral("gauche");
    // Takes the differences already without sign, the systolic one first.
    const auto first = [](int dS, int dD) {
        return QStringLiteral("Écart entre les bras\u00a0: PAS %1\u00a0mmHg, PAD %2\u00a0mmHg")
            .arg(dS)
            .arg(dD);
    };

    QTest::newRow("start values") << 125 << 80 << 120 << 70 << first(5, 10) << small;
    QTest::newRow("equal arms") << 130 << 85 << 130 << 85 << first(0, 0) << small;
    // The pairs at 9, 10, 15 and 16 stand on both sides of each limit. Each difference comes once
    // with either arm higher, so a lost sign or swapped arms would show in the named arm.
    QTest::newRow("9, right higher") << 139 << 80 << 130 << 80 << first(9, 0) << small;
    QTest::newRow("9, left higher") << 130 << 80 << 139 << 80 << first(9, 0) << small;
    QTest::newRow("10, right higher") << 140 << 80 << 130 << 80 << first(10, 0) << confirmRight;
    QTest::newRow("10, left higher") << 130 << 80 << 140 << 80 << first(10, 0) << confirmLeft;
    QTest::newRow("15, right higher") << 145 << 90 << 130 << 80 << first(15, 10) << confirmRight;
    QTest::newRow("15, left higher") << 130 << 80 << 145 << 90 << first(15, 10) << confirmLeft;
    QTest::newRow("16, right higher") << 146 << 80 << 130 << 80 << first(16, 0) << largeRight;
    QTest::newRow("16, left higher") << 130 << 80 << 146 << 80 << first(16, 0) << largeLeft;
    // The diastolic difference alone never names an arm.
    QTest::newRow("diastolic only") << 130 << 100 << 130 << 60 << first(0, 40) << small;
    // The reference arm is the higher systolic, whatever the diastolic.
    QTest::newRow("higher systolic, lower diastolic")
        << 120 << 60 << 150 << 50 << first(30, 10) << largeLeft;
    // 250 - 50 = 200 and 150 - 30 = 120.
    QTest::newRow("widest, 250/150 and 50/30")
        << 250 << 150 << 50 << 30 << first(200, 120) << largeRight;
}

void TestArmComparison::bandsAndReferenceArm()
{
    QFETCH(int, rs);
    QFETCH(int, rd);
    QFETCH(int, ls);
    QFETCH(int, ld);
    QFETCH(QString, firstLine);
    QFETCH(QString, secondLine);

    // The right arm goes first; the other order would keep both differences but name the wrong
    // arm.
    const ArmComparison comparison = ArmComparison::of(reading(rs, rd), reading(ls, ld));
    QCOMPARE(comparison.firstLine(), firstLine);
    QCOMPARE(comparison.secondLine(), secondLine);
    // The stored differences carry no sign: 130 against 139 gives 9, not -9.
    QCOMPARE(comparison.systolicDifference, std::abs(rs - ls));
    QCOMPARE(comparison.diastolicDifference, std::abs(rd - ld));
}

// Only values and strings are compared, so no application object is created.
QTEST_APPLESS_MAIN(TestArmComparison)
#include "test_armcomparison.moc"
