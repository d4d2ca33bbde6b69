// The pace of a held arrow and where it stops when let go, without a
// window.
#include "examination/heldarrow.h"

#include <QTest>

using namespace std::chrono_literals;
using std::chrono::microseconds;

Q_DECLARE_METATYPE(QVector<HeldArrow::Shown>)

class TestHeldArrow : public QObject {
    Q_OBJECT
private slots:
    void pace();
    void stepsDueAgreeWithTheirTimes();
    void whereItStops_data();
    void whereItStops();
};

void TestHeldArrow::pace()
{
    using HeldArrow::stepDue;
    // The press's own step at once, the first repeat after the pause.
    QCOMPARE(stepDue(0), 0us);
    QCOMPARE(stepDue(1), microseconds(HeldArrow::firstRepeat));
    // Slow at first: about twelve a second, the pace already rising...
    const auto first = stepDue(2) - stepDue(1);
    QVERIFY2(first >= 70ms && first <= 84ms, qPrintable(QString::number(first.count())));
    // ...then faster at every step, up to forty-five a second, and never
    // faster.
    microseconds previous = first;
    for (int n = 2; n < 400; ++n) {
        const auto interval = stepDue(n + 1) - stepDue(n);
        QVERIFY2(interval <= previous + 1us, qPrintable(QString::number(n)));
        QVERIFY2(interval >= microseconds(std::llround(1e6 / HeldArrow::fastRate)) - 1us,
                 qPrintable(QString::number(n)));
        previous = interval;
    }
    QVERIFY(previous <= microseconds(std::llround(1e6 / HeldArrow::fastRate)) + 1us);
    // From 100 to 180 in well under three seconds.
    QVERIFY(stepDue(79) < 2500ms);
}

void TestHeldArrow::stepsDueAgreeWithTheirTimes()
{
    QCOMPARE(HeldArrow::stepsDueBy(0us), 1);
    for (int n = 1; n < 400; ++n) {
        const microseconds due = HeldArrow::stepDue(n);
        QCOMPARE(HeldArrow::stepsDueBy(due), n + 1);
        QCOMPARE(HeldArrow::stepsDueBy(due - 1us), n);
    }
}

void TestHeldArrow::whereItStops_data()
{
    QTest::addColumn<QVector<HeldArrow::Shown>>("shown");
    QTest::addColumn<int>("heldMs");
    QTest::addColumn<int>("stops");

    const auto ms = [](int n) { return microseconds(n * 1000); };
    QTest::newRow("a click") << QVector<HeldArrow::Shown>{{0us, 101}} << 120 << 101;
    // The press's own step is never taken back.
    QTest::newRow("let go just after the first repeat")
        << QVector<HeldArrow::Shown>{{0us, 101}, {ms(350), 102}} << 420 << 101;
    QTest::newRow("a long hold, back to what showed 200 ms before")
        << QVector<HeldArrow::Shown>{{0us, 101},     {ms(350), 102}, {ms(430), 103},
                                     {ms(500), 104}, {ms(560), 105}, {ms(610), 106}}
        << 730 << 104;
    QTest::newRow("a value seen exactly 200 ms before")
        << QVector<HeldArrow::Shown>{{0us, 101}, {ms(350), 102}, {ms(430), 103}} << 630 << 103;
    // At the end of the range the value stays, and that is what was seen.
    QTest::newRow("held at the top")
        << QVector<HeldArrow::Shown>{{0us, 249}, {ms(350), 250}} << 900 << 250;
    QTest::newRow("nothing shown") << QVector<HeldArrow::Shown>{} << 500 << 0;
}

void TestHeldArrow::whereItStops()
{
    QFETCH(QVector<HeldArrow::Shown>, shown);
    QFETCH(int, heldMs);
    QFETCH(int, stops);
    QCOMPARE(HeldArrow::valueWhenLetGo(shown, microseconds(heldMs * 1000)), stops);
}

QTEST_APPLESS_MAIN(TestHeldArrow)
#include "test_heldarrow.moc"
