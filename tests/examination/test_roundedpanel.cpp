/*
 * Tests a rounded panel holding a chart and a caption, inside a small form that stands for the
 * main window. init() shows a fresh form before each test and cleanup() destroys it, so recorded
 * menus and presses never carry over. Mouse and Tab input goes to the form's window handle,
 * leaving Qt to find the widget under the pointer or with the focus. The tests then compare the
 * panel's mask, the pixels drawn, the widgets reached and the accessible description.
 */
#include "examination/armchartview.h"
#include "examination/roundedpanel.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Pixels are recognised by exact colour, so these three must stay different from one another.
const QColor background(36, 94, 36);
const QColor light(230, 240, 255);
const QColor shadow(100, 100, 100);

// Counts the events of given types that reach a widget.
class EventCounter : public QObject {
public:
    // A press that passes from the chart up to the panel is recorded at both, so a test should ask
    // whether a type occurs, not how often.
    QVector<QEvent::Type> seen;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::ContextMenu)
            seen << event->type();
        // Returning false lets the event go on to the widget, so counting does not alter its path.
        return false;
    }
};

// A main window in small: a dark green form holding one chart panel laid
// out as on the examination screen, recording the context-menu requests
// and the mouse presses that reach it.
class Form : public QWidget {
public:
    // The form owns its children through their parent pointers, so the raw pointers below are
    // never deleted by hand. Creation order matters: it sets the tab order, with the panel and
    // chart between the two line edits, and it puts the caption above the chart where they
    // overlap.
    Form()
    {
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, background);
        setPalette(colours);
        resize(240, 420);

        before = new QLineEdit(this);
        before->setGeometry(10, 390, 60, 20);
        panel = new RoundedPanel(this);
        panel->setGeometry(20, 10, 201, 370);
        QPalette edge = panel->palette();
        edge.setColor(QPalette::Light, light);
        edge.setColor(QPalette::Dark, shadow);
        panel->setPalette(edge);
        chart = new ArmChartView(panel);
        // In panel coordinates the chart covers x 4 to 196 and y 24 to 368, so it reaches into
        // both lower corners. The corner tests depend on this overlap.
        chart->setGeometry(4, 24, 193, 345);
        caption = new QLabel(QStringLiteral("Bras droit"), panel);
        caption->setGeometry(8, 8, 185, 33);
        caption->setAlignment(Qt::AlignCenter);
        after = new QLineEdit(this);
        after->setGeometry(80, 390, 60, 20);
    }

    RoundedPanel *panel;
    ArmChartView *chart;
    QLabel *caption;
    QLineEdit *before;
    QLineEdit *after;
    QVector<QContextMenuEvent::Reason> menus;
    int presses = 0;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        menus << event->reason();
        event->accept();
    }
    // Does not call ignore(), so the press stops here and is counted once.
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

bool inMask(const QRegion &mask, QPoint p)
{
    return mask.contains(p);
}

} // namespace

class TestRoundedPanel : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void cornersCut_data();
    void cornersCut();
    void edgeFollowsTheCorners();
    void rightClickReachesTheForm_data();
    void rightClickReachesTheForm();
    void menuKeyReachesTheFormFromFocusedPanel();
    void tabSkipsThePanel();
    void descriptionFollowsTheChart();

private:
    std::unique_ptr<Form> form;
};

void TestRoundedPanel::init()
{
    form = std::make_unique<Form>();
    form->show();
    // Grabbing pixels and sending input through the window handle need a window that is really on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestRoundedPanel::cleanup()
{
    form.reset();
}

void TestRoundedPanel::cornersCut_data()
{
    QTest::addColumn<QPoint>("point"); // in the panel
    QTest::addColumn<bool>("inside");

    QTest::newRow("top-left corner") << QPoint(1, 1) << false;
    QTest::newRow("near the top-left arc") << QPoint(4, 4) << false;
    QTest::newRow("top-right corner") << QPoint(199, 1) << false;
    // x 5, y 367 lies within the chart's rectangle, so this row shows that the panel's shape also
    // cuts its child.
    QTest::newRow("bottom-left corner, under the chart") << QPoint(5, 367) << false;
    QTest::newRow("bottom-right corner, under the chart") << QPoint(196, 366) << false;
    QTest::newRow("top edge") << QPoint(100, 1) << true;
    QTest::newRow("left edge") << QPoint(1, 200) << true;
    QTest::newRow("inside the top-left arc") << QPoint(8, 8) << true;
    QTest::newRow("chart") << QPoint(100, 200) << true;
}

void TestRoundedPanel::cornersCut()
{
    QFETCH(QPoint, point);
    QFETCH(bool, inside);
    RoundedPanel *panel = form->panel;
    // The mask uses panel coordinates, while the image, childAt() and the mouse use form
    // coordinates: (1, 1) in the panel is (21, 11) on the form.
    const QPoint onForm = panel->mapTo(form.get(), point);

    QCOMPARE(inMask(panel->mask(), point), inside);

    // Not drawn outside the shape: the form shows through.
    const QImage image = form->grab().toImage();
    // Reads image pixels at widget coordinates, which match when the device pixel ratio is 1.
    QCOMPARE(QColor(image.pixel(onForm)) == background, !inside);

    // Not receiving the mouse outside the shape: the form gets it.
    QWidget *hit = form->childAt(onForm);
    QCOMPARE(hit == panel || panel->isAncestorOf(hit), inside);

    // Installed on the panel and both children, since the press may land on any of them. A press
    // in a cut corner must reach none of the three.
    EventCounter counter;
    panel->installEventFilter(&counter);
    form->chart->installEventFilter(&counter);
    form->caption->installEventFilter(&counter);
    QTest::mousePress(form->windowHandle(), Qt::LeftButton, {}, onForm);
    QTest::mouseRelease(form->windowHandle(), Qt::LeftButton, {}, onForm);
    QCOMPARE(counter.seen.contains(QEvent::MouseButtonPress), inside);
    QCOMPARE(form->presses, 1); // ignored by the panel and the chart, so it reaches the form
}

void TestRoundedPanel::edgeFollowsTheCorners()
{
    RoundedPanel *panel = form->panel;
    const QRegion mask = panel->mask();
    const QImage image = form->grab().toImage();
    const int w = panel->width();
    const int h = panel->height();
    // The square of side r at each corner of the panel contains that corner's arc.
    const int r = RoundedPanel::cornerDiameter / 2;

    int lightCorner = 0;
    int shadowCorner = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QPoint p(x, y);
            if (!mask.contains(p))
                continue;
            // A pixel is on the edge when one of its four direct neighbours is outside the mask.
            // Points beyond the panel are outside too, so the straight sides count. A pixel open
            // only diagonally is not edge, which holds the line to one pixel thick.
            const bool onEdge =
                !mask.contains(p + QPoint(1, 0)) || !mask.contains(p - QPoint(1, 0)) ||
                !mask.contains(p + QPoint(0, 1)) || !mask.contains(p - QPoint(0, 1));
            const QColor drawn(image.pixel(panel->mapTo(form.get(), p)));
            if (!onEdge) {
                // Covers the chart and the caption as well: neither may paint a pixel in exactly
                // one of the two edge colours.
                QVERIFY2(drawn != light && drawn != shadow,
                         qPrintable(QStringLiteral("edge colour inside at %1,%2").arg(x).arg(y)));
                continue;
            }
            // The corner squares are tested before the straight sides, because the arc pixels in
            // them mostly lie off the first and last rows and columns. In the first two branches
            // the comma operator assigns the colour, then counts the pixel.
            QColor expected;
            if (x < r && y < r)
                expected = light, ++lightCorner;
            else if (x >= w - r && y >= h - r)
                expected = shadow, ++shadowCorner; // where the chart lies over the corner
            else if (y == 0 || x == 0)
                expected = light;
            else if (y == h - 1 || x == w - 1)
                expected = shadow;
            else
                continue; // the arcs of the two other corners, where light meets shadow
            QVERIFY2(
                drawn == expected,
                qPrintable(QStringLiteral("edge at %1,%2 is %3").arg(x).arg(y).arg(drawn.name())));
        }
    }
    // Guards against an empty pass: had the loop met no arc pixels, no comparison above would have
    // failed.
    QVERIFY(lightCorner > r);
    QVERIFY(shadowCorner > r);
}

void TestRoundedPanel::rightClickReachesTheForm_data()
{
    QTest::addColumn<QPoint>("point"); // in the panel

    QTest::newRow("panel") << QPoint(100, 4);
    QTest::newRow("caption") << QPoint(100, 20);
    QTest::newRow("chart") << QPoint(100, 200);
    QTest::newRow("chart's bar") << QPoint(30, 300);
}

void TestRoundedPanel::rightClickReachesTheForm()
{
    QFETCH(QPoint, point);
    // A copy, not a reference, so it keeps the state from before the click and the drag.
    const ArmChart::State before = form->chart->chart().state();
    const QPoint onForm = form->panel->mapTo(form.get(), point);
    // Sent to the window rather than to a widget, so that Qt itself derives the context-menu
    // request from the right click.
    QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, onForm);
    // Comparing the whole list also proves that the request arrived exactly once.
    QCOMPARE(form->menus, QVector<QContextMenuEvent::Reason>{QContextMenuEvent::Mouse});

    // A drag over the chart changes nothing either.
    QTest::mousePress(form->windowHandle(), Qt::LeftButton, {}, onForm);
    QTest::mouseMove(form->windowHandle(), onForm + QPoint(40, 60));
    QTest::mouseRelease(form->windowHandle(), Qt::LeftButton, {}, onForm + QPoint(40, 60));
    QCOMPARE(form->chart->chart().state().points, before.points);
    QCOMPARE(form->chart->chart().state().title, before.title);
}

void TestRoundedPanel::menuKeyReachesTheFormFromFocusedPanel()
{
    form->activateWindow();
    // Without an active window there is no focus widget to send the request to.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->panel->setFocus();
    QVERIFY(form->panel->hasFocus());
    // The menu key reaches the program as a keyboard context-menu request to
    // the widget with the focus.
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(10, 10),
                              form->panel->mapToGlobal(QPoint(10, 10)));
    // The request starts at the panel and reaches the form only if the panel leaves it unaccepted.
    QApplication::sendEvent(QApplication::focusWidget(), &request);
    QCOMPARE(form->menus, QVector<QContextMenuEvent::Reason>{QContextMenuEvent::Keyboard});
}

void TestRoundedPanel::tabSkipsThePanel()
{
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->before->setFocus();
    // The first Tab must pass over the panel and chart; the second wraps around to the start,
    // showing that they are not stops on that way either.
    QTest::keyClick(form->windowHandle(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->after);
    QTest::keyClick(form->windowHandle(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->before);
}

void TestRoundedPanel::descriptionFollowsTheChart()
{
    RoundedPanel *panel = form->panel;
    ArmChart &chart = form->chart->chart();
    chart.setTitle(QStringLiteral("Droite"));
    panel->bindChart(&chart);
    // Binding takes up the title already set. Nothing has been plotted yet, so the part after the
    // separator is empty.
    QCOMPARE(panel->accessibleDescription(), QStringLiteral("Droite ; "));

    chart.plot(125, 80, 45);
    chart.setTitle(QStringLiteral("Pression normale"));
    QCOMPARE(panel->accessibleDescription(),
             QStringLiteral("Pression normale ; PAS 125, PAD 80, PAP 45"));
    chart.reset();
    // After reset() the title is empty, but the values are written as zeros, unlike before the
    // first plot.
    QCOMPARE(panel->accessibleDescription(), QStringLiteral(" ; PAS 0, PAD 0, PAP 0"));

    // Bound to another chart, the panel no longer follows the first one.
    {
        ArmChart other;
        other.plot(120, 70, 50);
        other.setTitle(QStringLiteral("Pression normale"));
        panel->bindChart(&other);
        chart.plot(250, 30, 220);
        QCOMPARE(panel->accessibleDescription(),
                 QStringLiteral("Pression normale ; PAS 120, PAD 70, PAP 50"));
    } // the other chart goes away before the panel
    // The panel must accept this even though the chart it was bound to is already destroyed.
    // Unbinding keeps the last description, and plotting on the first chart no longer changes it.
    panel->bindChart(nullptr);
    chart.plot(1, 1, 0);
    QCOMPARE(panel->accessibleDescription(),
             QStringLiteral("Pression normale ; PAS 120, PAD 70, PAP 50"));
}

QTEST_MAIN(TestRoundedPanel)
#include "test_roundedpanel.moc"
