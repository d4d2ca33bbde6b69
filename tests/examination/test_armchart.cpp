/*
 * Checks the bar chart of one arm's pressures at three levels: the state an ArmChart holds, the
 * text and rectangles worked out from it, and the pixels or PDF bytes that paintArmChart produces.
 * The pixel tests render a state or grab a view, ask armChartLayout where things belong for the
 * same bounds and state, then read the image there, so layout and painting are checked against
 * each other. Data-driven tests take their rows from the function with the _data suffix, which Qt
 * Test runs first.
 */
#include "examination/armchart.h"
#include "examination/armchartview.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {

using Points = QVector<ChartPoint>;

const QColor green(36, 94, 36);
const QColor orange(255, 128, 0);

// The order PAS, PAD, PAP matters, since tests pick bars by index. The third value is taken as
// given, not worked out as s - d.
Points armPoints(double s, double d, double p)
{
    return {{QStringLiteral("PAS"), s, green},
            {QStringLiteral("PAD"), d, green},
            {QStringLiteral("PAP"), p, orange}};
}

// A pixel matches only if red, green and blue are each within the tolerance, bounds included. With
// 24, the green (36, 94, 36) accepts a red channel from 12 to 60.
bool near(QRgb pixel, const QColor &colour, int tolerance = 24)
{
    return std::abs(qRed(pixel) - colour.red()) <= tolerance &&
           std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

QImage render(const ArmChart::State &state, qreal scale = 1, QSizeF size = QSizeF(193, 345))
{
    QImage image((size * scale).toSize(), QImage::Format_RGB32);
    image.fill(Qt::red); // anything the chart leaves unpainted shows up
    QPainter painter(&image);
    painter.scale(scale, scale);
    paintArmChart(painter, QRectF(QPointF(0, 0), size), state);
    return image;
}

// The drawn height of bar i, in chart pixels. Just right of a bar's front
// face, its side face and the end of its top face make one run of the bar's
// colour from the bottom of the side up to the back edge of the top face,
// which lies `depth` above the front's top.
qreal drawnHeight(const QImage &image, qreal scale, const ArmChartLayout &layout,
                  const ArmChart::State &state, int i)
{
    const QColor colour = state.points.at(i).colour;
    // The probe starts 1.5 units past the front face and 2.5 above the axis, inside the slanted
    // side face. If that pixel lacks the bar's colour, the result is -1.
    const int x = static_cast<int>(std::floor((layout.bars.at(i).right() + 1.5) * scale));
    int y = static_cast<int>(std::floor((layout.plot.bottom() - 2.5) * scale));
    if (!near(image.pixel(x, y), colour))
        return -1;
    while (y > 0 && near(image.pixel(x, y - 1), colour))
        --y;
    // y is in image pixels, so it is brought back to chart units before depth is taken off. With a
    // plot bottom of 300, a depth of 10 and a run ending at y = 180 at scale 2, the height is 300
    // - 90 - 10 = 200.
    return layout.plot.bottom() - y / scale - layout.depth;
}

} // namespace

class TestArmChart : public QObject {
    Q_OBJECT
private slots:
    void operations();
    void plotLeavesTitle();
    void markText_data();
    void markText();
    void describe_data();
    void describe();
    void barHeights_data();
    void barHeights();
    void eachChartScaledByItself();
    void zeroBarIsFlatWithMarkZero();
    void marksClearOfTitle();
    void titleDrawnOnlyWhenSet();
    void printsAsVectors();
};

void TestArmChart::operations()
{
    ArmChart chart(QStringLiteral("Droite"));
    QCOMPARE(chart.title(), QStringLiteral("Droite"));
    QVERIFY(chart.points().isEmpty());
    QSignalSpy changed(&chart, &ArmChart::changed);

    chart.plot(125, 80, 45);
    QCOMPARE(chart.points(), armPoints(125, 80, 45));
    QVERIFY(changed.count() >= 1);

    chart.plot(120, 70, 50.5);
    QCOMPARE(chart.points(), armPoints(120, 70, 50.5)); // replaced, never appended

    chart.setTitle(QStringLiteral("Pression normale"));
    QCOMPARE(chart.title(), QStringLiteral("Pression normale"));

    // Forgets the signals of the plots and the title change, so the count below can come only from
    // reset().
    changed.clear();
    chart.reset();
    // A reset chart keeps three points with the value 0, unlike a new one, which has no points.
    QCOMPARE(chart.points(), armPoints(0, 0, 0));
    QCOMPARE(chart.title(), QString());
    QVERIFY(changed.count() >= 1);

    // The state round-trips, as the printed page copies it.
    ArmChart copy;
    chart.plot(250, 30, 220);
    copy.setState(chart.state());
    QCOMPARE(copy.points(), chart.points());
    QCOMPARE(copy.title(), chart.title());
}

void TestArmChart::plotLeavesTitle()
{
    ArmChart chart(QStringLiteral("Gauche"));
    chart.plot(120, 70, 50);
    QCOMPARE(chart.title(), QStringLiteral("Gauche"));
    chart.setTitle(QStringLiteral("HTA grade 1"));
    chart.plot(150, 95, 55);
    QCOMPARE(chart.title(), QStringLiteral("HTA grade 1"));
    // The reset clears the title, and the plot after it must not bring an earlier one back.
    chart.reset();
    chart.plot(100, 60, 40);
    QCOMPARE(chart.title(), QString());
}

void TestArmChart::markText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("text");

    QTest::newRow("whole") << 125.0 << ","
                           << "."
                           << "125";
    QTest::newRow("zero") << 0.0 << ","
                          << "."
                          << "0";
    QTest::newRow("below one") << 0.5 << ","
                               << "."
                               << "0.5";
    QTest::newRow("trailing zeros dropped") << 45.25 << ","
                                            << "."
                                            << "45.25";
    QTest::newRow("three decimals at most") << 1.23456 << ","
                                            << "."
                                            << "1.235";
    // Rounding has to come before grouping: 999.9996 to three decimals is 1000.000, whose zeros
    // are dropped and whose whole part then needs a separator.
    QTest::newRow("rounds into the whole part") << 999.9996 << ","
                                                << "."
                                                << "1,000";
    QTest::newRow("thousands") << 1234567.0 << ","
                               << "."
                               << "1,234,567";
    QTest::newRow("exactly one thousand") << 1000.0 << ","
                                          << "."
                                          << "1,000";
    QTest::newRow("regional separators")
        << 12345.5 << QString(QChar(0x202F)) << ","
        << QString(QStringLiteral("12") + QChar(0x202F) + QStringLiteral("345,5"));
    QTest::newRow("negative") << -1500.75 << ","
                              << "."
                              << "-1,500.75";
    // The sign must go when the value rounds to zero: the text is 0, not -0.
    QTest::newRow("negative rounding to zero") << -0.0001 << ","
                                               << "."
                                               << "0";
}

void TestArmChart::markText()
{
    QFETCH(double, value);
    QFETCH(QString, group);
    QFETCH(QString, decimal);
    QFETCH(QString, text);
    QCOMPARE(ArmChart::markText(value, group, decimal), text);
}

void TestArmChart::describe_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<Points>("points");
    QTest::addColumn<QString>("text");

    QTest::newRow("plotted") << "Pression normale" << armPoints(125, 80, 45)
                             << "Pression normale ; PAS 125, PAD 80, PAP 45";
    QTest::newRow("after reset") << "" << armPoints(0, 0, 0) << " ; PAS 0, PAD 0, PAP 0";
    // Without points the separator after the title still stands, trailing space included.
    QTest::newRow("before any plot") << "Droite" << Points() << "Droite ; ";
    QTest::newRow("equal pressures") << "Hypotension artérielle" << armPoints(80, 80, 0)
                                     << "Hypotension artérielle ; PAS 80, PAD 80, PAP 0";
}

void TestArmChart::describe()
{
    QFETCH(QString, title);
    QFETCH(Points, points);
    QFETCH(QString, text);
    QCOMPARE(ArmChart::describe({title, points}), text);
}

// Heights are relative to the row's largest value: for 125, 80 and 45 the bars fill 100 %, 64 %
// and 36 % of the plotting area. Each row needs a value above zero, because barHeights divides by
// the largest.
void TestArmChart::barHeights_data()
{
    QTest::addColumn<Points>("points");
    QTest::addColumn<qreal>("scale");

    QTest::newRow("125/80") << armPoints(125, 80, 45) << qreal(1);
    QTest::newRow("120/70") << armPoints(120, 70, 50) << qreal(1);
    QTest::newRow("pulse pressure highest") << armPoints(250, 30, 220) << qreal(1);
    // The second bar sets the scale here, so the first reaches only 40 / 90 of the height: PAS may
    // not be assumed to be the largest.
    QTest::newRow("diastolic highest")
        << Points{{"PAS", 40, green}, {"PAD", 90, green}, {"PAP", 10, orange}} << qreal(1);
    QTest::newRow("drawn at twice the size") << armPoints(125, 80, 45) << qreal(2);
    QTest::newRow("drawn at a print scale") << armPoints(160, 100, 60) << qreal(3.125);
}

void TestArmChart::barHeights()
{
    QFETCH(Points, points);
    QFETCH(qreal, scale);
    const ArmChart::State state{QStringLiteral("Pression normale"), points};
    const ArmChartLayout layout = armChartLayout(QRectF(0, 0, 193, 345), state);
    const QImage image = render(state, scale);

    double largest = 0;
    for (const ChartPoint &point : points)
        largest = std::max(largest, point.value);
    // Keeps the tolerance meaningful: above 150 units, 1.5 is less than 1 % of the height, while a
    // flattened plot would let wrong heights through.
    QVERIFY(layout.plot.height() > 150);

    const qreal tolerance = 1.5;
    for (int i = 0; i < points.size(); ++i) {
        const qreal expected = layout.plot.height() * points.at(i).value / largest;
        const qreal drawn = drawnHeight(image, scale, layout, state, i);
        if (std::abs(drawn - expected) > tolerance)
            QFAIL(qPrintable(QStringLiteral("bar %1 drawn %2 px high, expected %3 px")
                                 .arg(points.at(i).label)
                                 .arg(drawn)
                                 .arg(expected)));
    }
}

void TestArmChart::eachChartScaledByItself()
{
    // Two views as on the main window: each one's highest bar fills its own
    // plotting area, whatever the other shows.
    ArmChartView right;
    ArmChartView left;
    right.resize(193, 345);
    left.resize(193, 345);
    right.chart().plot(250, 30, 220);
    left.chart().plot(120, 70, 50);

    // Grabs the widget without showing it and measures bar i against the layout for the view's own
    // rectangle. Scale 1 assumes one image pixel per widget unit, that is, a device pixel ratio of
    // 1.
    const auto measure = [](ArmChartView &view, int i) {
        const QImage image = view.grab().toImage();
        const ArmChart::State state = view.chart().state();
        return drawnHeight(image, 1, armChartLayout(QRectF(view.rect()), state), state, i);
    };
    // Taken once and used for both views, before and after replotting, which requires a plot
    // height that does not change with the values.
    const qreal full = armChartLayout(QRectF(0, 0, 193, 345), right.chart().state()).plot.height();

    QVERIFY(std::abs(measure(right, 0) - full) <= 1.5);
    QVERIFY(std::abs(measure(left, 0) - full) <= 1.5);
    QVERIFY(std::abs(measure(right, 1) - full * 30 / 250) <= 1.5);
    // On a scale shared with the right chart, 70 would reach 70 / 250 of the height, 28 % instead
    // of 58 %.
    QVERIFY(std::abs(measure(left, 1) - full * 70 / 120) <= 1.5);

    // Replotting one chart leaves the other's scale alone.
    right.chart().plot(100, 60, 40);
    QVERIFY(std::abs(measure(left, 2) - full * 50 / 120) <= 1.5);
    QVERIFY(std::abs(measure(right, 2) - full * 40 / 100) <= 1.5);
}

void TestArmChart::zeroBarIsFlatWithMarkZero()
{
    // The first state has one zero beside positive values. In the second the largest value is
    // itself 0, so the heights cannot come from a plain division by it.
    const QVector<ArmChart::State> states{
        {QStringLiteral("Hypotension artérielle"), armPoints(80, 80, 0)},
        {QString(), armPoints(0, 0, 0)}};
    for (const ArmChart::State &state : states) {
        const ArmChartLayout layout = armChartLayout(QRectF(0, 0, 193, 345), state);
        const QImage image = render(state);
        for (int i = 0; i < state.points.size(); ++i) {
            if (state.points.at(i).value != 0)
                continue;
            QCOMPARE(layout.bars.at(i).height(), 0.0);
            // A flat bar still shows its top face slanting back; drawnHeight takes depth off,
            // which leaves about 0.
            QVERIFY(std::abs(drawnHeight(image, 1, layout, state, i)) <= 1.5);
            QCOMPARE(ArmChart::markText(state.points.at(i).value), QStringLiteral("0"));
            // Its mark is drawn: a pale yellow box with a black frame.
            const QRect mark = layout.marks.at(i).toAlignedRect();
            QVERIFY(near(image.pixel(mark.left() + 1, mark.top() + 1), QColor(255, 255, 183), 2));
            QVERIFY(near(image.pixel(mark.center().x(), mark.top()), Qt::black, 60));
            QVERIFY(mark.bottom() < layout.plot.bottom() - layout.depth - 15);
        }
    }
}

void TestArmChart::marksClearOfTitle()
{
    // The highest bar's mark sits between the title and the plotting area,
    // the labels under the axis, all inside the chart.
    const ArmChart::State state{QStringLiteral("Hypotension artérielle"), armPoints(250, 30, 220)};
    const QRectF bounds(0, 0, 193, 345);
    const ArmChartLayout layout = armChartLayout(bounds, state);
    QVERIFY(layout.title.top() >= 17); // clear of the caption laid over the chart's top
    // PAS is the largest value, so its bar fills the plotting area and its mark comes closest to
    // the title.
    for (int i = 0; i < 3; ++i) {
        QVERIFY(layout.marks.at(i).top() >= layout.title.bottom());
        // The back edge of the top face lies depth above the bar's front; 19 more units must stay
        // free below the mark.
        QVERIFY(layout.marks.at(i).bottom() <= layout.bars.at(i).top() - layout.depth - 19);
        QVERIFY(bounds.contains(layout.labels.at(i)));
        QVERIFY(layout.labels.at(i).top() > layout.plot.bottom());
    }
    // The bars' depth sticks out above and to the right of the plotting area, so the area is
    // widened by it first.
    QVERIFY(bounds.contains(layout.plot.adjusted(0, -layout.depth, layout.depth, 0)));
}

void TestArmChart::titleDrawnOnlyWhenSet()
{
    // Counts the pixels close to green in the title's rectangle. QRect's right() and bottom() are
    // the last pixels inside, hence the <=.
    const auto titlePixels = [](const ArmChart::State &state) {
        const QImage image = render(state);
        const QRect area = armChartLayout(QRectF(0, 0, 193, 345), state).title.toAlignedRect();
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += near(image.pixel(x, y), green, 8) ? 1 : 0;
        return count;
    };
    QVERIFY(titlePixels({QStringLiteral("Pression normale"), armPoints(125, 80, 45)}) > 100);
    QCOMPARE(titlePixels({QString(), armPoints(0, 0, 0)}), 0);
}

void TestArmChart::printsAsVectors()
{
    // The printed page draws a 249 x 297 chart onto 65.88 x 78.58 mm.
    const ArmChart::State state{QStringLiteral("Pression normale"), armPoints(125, 80, 45)};
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope ends the painter and then the writer, which completes the PDF before the
        // buffer is read.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        QVERIFY(painter.isActive());
        const qreal dotsPerMm = writer.resolution() / 25.4;
        // The painter works in device dots, so millimetres are turned into dots and divided by the
        // chart's size. At 1200 dpi there are about 47.24 dots per mm, which makes one chart unit
        // about 12.5 dots.
        painter.scale(65.88 * dotsPerMm / 249, 78.58 * dotsPerMm / 297);
        paintArmChart(painter, QRectF(0, 0, 249, 297), state);
    }
    const QByteArray pdf = buffer.data();
    QVERIFY(pdf.startsWith("%PDF"));
    QVERIFY(pdf.contains("/Font"));
    // A font and no image object mean that the text stayed text and nothing was turned into a
    // bitmap.
    QVERIFY(!pdf.contains("/Subtype /Image"));

    // The same drawing recorded as a picture keeps to its rectangle.
    QPicture picture;
    {
        QPainter painter(&picture);
        painter.scale(0.25, 0.25);
        paintArmChart(painter, QRectF(0, 0, 249, 297), state);
    }
    QVERIFY(picture.size() > 0);
    const QRect drawn = picture.boundingRect();
    // At a quarter of the size, 249 x 297 becomes 62.25 x 74.25, rounded up to whole units here.
    QVERIFY(QRect(0, 0, 63, 75).contains(drawn));
}

// Widgets, pixmaps and fonts need an application object, which QTEST_MAIN creates.
QTEST_MAIN(TestArmChart)
#include "test_armchart.moc"
