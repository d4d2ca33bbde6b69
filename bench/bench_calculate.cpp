// One Calculate on the main window with both arm charts and the note that
// compares the arms repainted, in process, on a shown window.
#include "app/principal.h"
#include "examination/armchartview.h"
#include "examination/armcomparisonnote.h"

#include <QSpinBox>
#include <QtTest>

// Counts the paint events each watched widget receives.
class PaintCounter : public QObject {
public:
    QHash<QObject *, int> paints;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints[watched];
        return QObject::eventFilter(watched, event);
    }
};

class BenchCalculate : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void calculateAndRepaint_data();
    void calculateAndRepaint();
    void cleanupTestCase();

private:
    TForm1 *m_window = nullptr;
};

void BenchCalculate::initTestCase()
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    m_window = new TForm1;
    Form1 = m_window;
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void BenchCalculate::cleanupTestCase()
{
    Form1 = nullptr;
    delete m_window;
}

void BenchCalculate::calculateAndRepaint_data()
{
    QTest::addColumn<int>("systolic");
    QTest::addColumn<int>("diastolic");
    QTest::addColumn<int>("leftSystolic");
    QTest::addColumn<int>("leftDiastolic");
    QTest::newRow("normal 125/80") << 125 << 80 << 125 << 80;
    QTest::newRow("grade 3 230/125") << 230 << 125 << 230 << 125;
    QTest::newRow("arms 20 apart 145/90 and 125/80") << 145 << 90 << 125 << 80;
}

void BenchCalculate::calculateAndRepaint()
{
    QFETCH(int, systolic);
    QFETCH(int, diastolic);
    QFETCH(int, leftSystolic);
    QFETCH(int, leftDiastolic);
    m_window->findChild<QSpinBox *>(QStringLiteral("EDITSYSTOLIQUE"))->setValue(systolic);
    m_window->findChild<QSpinBox *>(QStringLiteral("EDITDIASTOLIQUE"))->setValue(diastolic);
    m_window->findChild<QSpinBox *>(QStringLiteral("EDITSYSTOLIQUEG"))->setValue(leftSystolic);
    m_window->findChild<QSpinBox *>(QStringLiteral("EDITDIASTOLIQUEG"))->setValue(leftDiastolic);
    auto *chart1 = m_window->findChild<ArmChartView *>(QStringLiteral("Chart1"));
    auto *chart2 = m_window->findChild<ArmChartView *>(QStringLiteral("Chart2"));
    auto *note = m_window->findChild<ArmComparisonNote *>(QStringLiteral("ComparisonNote"));
    QVERIFY(chart1 && chart2 && note);
    QCoreApplication::processEvents();

    // What one Calculate costs the physician: the handler, then the one
    // repaint of everything it changed, as the event loop would deliver it
    // (a repaint() per chart would paint the second chart twice, since the
    // first one flushes every pending update of the window).
    PaintCounter counter;
    chart1->installEventFilter(&counter);
    chart2->installEventFilter(&counter);
    note->installEventFilter(&counter);
    int iterations = 0;
    QBENCHMARK
    {
        m_window->Image10Click();
        QCoreApplication::sendPostedEvents(m_window, QEvent::UpdateRequest);
        ++iterations;
    }
    QCOMPARE(counter.paints.value(chart1), iterations);
    QCOMPARE(counter.paints.value(chart2), iterations);
    QCOMPARE(counter.paints.value(note), iterations);
    QVERIFY(note->comparison().has_value());
    QCOMPARE(m_window->rightChart().points().value(0).value, double(systolic));
    QVERIFY(!m_window->leftChart().title().isEmpty());
}

QTEST_MAIN(BenchCalculate)
#include "bench_calculate.moc"
