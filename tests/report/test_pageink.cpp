// The page in solid shapes, for a print engine that turns whatever blends
// into pixels: nothing blended and no picture reaches the device, the page
// looks as the blended one does, and a bar's bands cover its front from its
// colour to white.
#include "support/printfixture.h"

#include "examination/armchart.h"
#include "report/reportengine.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A device that draws nothing and keeps what a print engine would have to
// blend or rasterise: a brush or pen that is not one solid opaque colour
// (a pen of no brush included), an opacity, an image.
class BlendRecorder : public QPaintEngine {
public:
    BlendRecorder() : QPaintEngine(AllFeatures) {}
    QStringList blends;
    int shapes = 0;

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState &changed) override
    {
        if (changed.state() & DirtyBrush)
            m_brush = changed.brush();
        if (changed.state() & DirtyPen)
            m_pen = changed.pen();
        if ((changed.state() & DirtyOpacity) && changed.opacity() < 1)
            blends << QStringLiteral("opacity %1").arg(changed.opacity());
    }
    void drawPath(const QPainterPath &) override { shape(true); }
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override { shape(true); }
    void drawRects(const QRectF *, int) override { shape(true); }
    void drawLines(const QLineF *, int) override { shape(false); }
    void drawTextItem(const QPointF &, const QTextItem &) override
    {
        ++shapes;
        check(QStringLiteral("text pen"), m_pen.brush());
    }
    void drawPixmap(const QRectF &r, const QPixmap &, const QRectF &) override
    {
        blends << QStringLiteral("picture at %1,%2").arg(r.x()).arg(r.y());
    }
    void drawImage(const QRectF &r, const QImage &, const QRectF &,
                   Qt::ImageConversionFlags) override
    {
        blends << QStringLiteral("picture at %1,%2").arg(r.x()).arg(r.y());
    }

private:
    QBrush m_brush;
    QPen m_pen;
    void shape(bool filled)
    {
        ++shapes;
        if (filled && m_brush.style() != Qt::NoBrush)
            check(QStringLiteral("brush"), m_brush);
        // A pen of no brush draws nothing, yet Qt's print engine of Windows
        // takes it for one that blends: only no pen at all is none.
        if (m_pen.style() != Qt::NoPen)
            check(QStringLiteral("pen"), m_pen.brush());
    }
    void check(const QString &what, const QBrush &brush)
    {
        if (brush.style() != Qt::SolidPattern || brush.color().alpha() != 255)
            blends << QStringLiteral("%1 style %2 alpha %3")
                          .arg(what)
                          .arg(int(brush.style()))
                          .arg(brush.color().alpha());
    }
};

// An A4 page at 600 dpi, as a laser printer's driver gives it.
class RecordingPage : public QPaintDevice {
public:
    BlendRecorder engine;
    QPaintEngine *paintEngine() const override { return const_cast<BlendRecorder *>(&engine); }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return 4960;
        case PdmHeight:
            return 7016;
        case PdmWidthMM:
            return 210;
        case PdmHeightMM:
            return 297;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 600;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }
};

QStringList blendsOnThePage(PageInk ink, int *shapes = nullptr)
{
    const Examination examination = startUpExamination();
    RecordingPage page;
    {
        QPainter painter(&page);
        paintReportBand(painter, 600, 600, &examination, ink);
    }
    if (shapes)
        *shapes = page.engine.shapes;
    return page.engine.blends;
}

QImage pageImage(PageInk ink)
{
    const Examination examination = startUpExamination();
    // 150 dpi: an A4 page of 1240 x 1754 pixels.
    QImage image(1240, 1754, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintReportBand(painter, 150, 150, &examination, ink);
    return image;
}

} // namespace

class TestPageInk : public QObject {
    Q_OBJECT
private slots:
    void solidShapesBlendNothing();
    void solidShapesLookAsTheBlendedPage();
    void theOtherDevicesBlend();
    void bandsCoverTheFront_data();
    void bandsCoverTheFront();
};

void TestPageInk::solidShapesBlendNothing()
{
    // The recorder sees the blended page's gradients and banner picture...
    QVERIFY(!blendsOnThePage(PageInk::Blended).isEmpty());
    // ...and none on the page in solid shapes, which still draws the page.
    int shapes = 0;
    const QStringList blends = blendsOnThePage(PageInk::SolidShapes, &shapes);
    QVERIFY2(blends.isEmpty(), qPrintable(blends.mid(0, 10).join(QStringLiteral("; "))));
    QVERIFY(shapes > 100);
}

void TestPageInk::solidShapesLookAsTheBlendedPage()
{
    const QImage blended = pageImage(PageInk::Blended);
    const QImage solid = pageImage(PageInk::SolidShapes);
    // Pixel by pixel: the edges of the banner's name differ in their
    // smoothing only, a fraction of the page; nowhere does a colour shift.
    qint64 total = 0;
    int apart = 0;
    for (int y = 0; y < blended.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(blended.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(solid.constScanLine(y));
        for (int x = 0; x < blended.width(); ++x) {
            const int d =
                std::max({std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                          std::abs(qBlue(a[x]) - qBlue(b[x]))});
            total += d;
            if (d > 24)
                ++apart;
        }
    }
    const double pixels = double(blended.width()) * blended.height();
    const double mean = double(total) / pixels;
    if (!qEnvironmentVariableIsEmpty("PULSIDOR_KEEP_PDF_DIR")) {
        const QString keep = qEnvironmentVariable("PULSIDOR_KEEP_PDF_DIR");
        blended.save(keep + QStringLiteral("/page-blended.png"));
        solid.save(keep + QStringLiteral("/page-solid.png"));
    }
    QVERIFY2(mean < 0.5, qPrintable(QStringLiteral("mean difference %1").arg(mean)));
    QVERIFY2(apart < pixels * 0.002,
             qPrintable(QStringLiteral("%1 pixels differ by more than 24").arg(apart)));
}

void TestPageInk::theOtherDevicesBlend()
{
    // The PDF of Linux's print queue and the screen keep the gradients.
    QTemporaryDir dir;
    QPdfWriter pdf(dir.filePath(QStringLiteral("page.pdf")));
    QPainter onPdf(&pdf);
    QCOMPARE(inkFor(onPdf), PageInk::Blended);
    onPdf.end();
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter onImage(&image);
    QCOMPARE(inkFor(onImage), PageInk::Blended);
}

void TestPageInk::bandsCoverTheFront_data()
{
    QTest::addColumn<QRectF>("front");
    QTest::addColumn<qreal>("bandHeight");
    QTest::addColumn<int>("count");

    QTest::newRow("a tall bar at 600 dpi") << QRectF(10, 20, 30, 150) << 0.64 << 235;
    QTest::newRow("finer than a colour's steps") << QRectF(0, 0, 30, 300) << 0.1 << 256;
    QTest::newRow("lower than one band") << QRectF(0, 50, 30, 0.3) << 0.64 << 1;
    QTest::newRow("no device scale known") << QRectF(0, 0, 30, 40) << 0.0 << 256;
}

void TestPageInk::bandsCoverTheFront()
{
    QFETCH(QRectF, front);
    QFETCH(qreal, bandHeight);
    QFETCH(int, count);
    const QColor top(200, 40, 0);
    const QVector<ShadeBand> bands = shadeBands(front, top, bandHeight);
    QCOMPARE(int(bands.size()), count);
    QCOMPARE(bands.first().rect.top(), front.top());
    QCOMPARE(bands.last().rect.bottom(), front.bottom());
    for (qsizetype i = 0; i < bands.size(); ++i) {
        const ShadeBand &band = bands.at(i);
        QCOMPARE(band.rect.left(), front.left());
        QCOMPARE(band.rect.width(), front.width());
        QCOMPARE(band.colour.alpha(), 255);
        QVERIFY(band.rect.bottom() <= front.bottom());
        if (i > 0) {
            // No gap above it, and never darker than the band above.
            QVERIFY(band.rect.top() <= bands.at(i - 1).rect.bottom());
            QVERIFY(band.colour.green() >= bands.at(i - 1).colour.green());
        }
    }
    // From the bar's colour to white, within a band's step.
    const int step = 255 / count + 1;
    QVERIFY(std::abs(bands.first().colour.red() - top.red()) <= step);
    QVERIFY(bands.last().colour.green() >= 255 - step);
    QVERIFY(bands.last().colour.blue() >= 255 - step);
}

QTEST_MAIN(TestPageInk)
#include "test_pageink.moc"
