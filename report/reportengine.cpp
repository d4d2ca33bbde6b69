#include "reportengine.h"

#include "labelbreak.h"
#include "reportsheet_table.h"

#include "common/fonts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace ReportSheet;

namespace {

QString textOf(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Tenths of a millimetre from the page's corner to device pixels.
struct DeviceScale {
    double x, y;
    QRectF rect(double left, double top, double width, double height) const
    {
        return QRectF(left * x, top * y, width * x, height * y);
    }
};

QFont printFont(const Printable &p)
{
    QFont font(installedFamily(textOf(page().fontFamily)));
    font.setPointSizeF(p.pointSize);
    font.setBold(p.bold);
    return font;
}

// What the lines of a label are measured on when no page is at hand: a
// device of the page's own resolution, the 1200 dpi of the PDF document
// that goes to the print queue.
const QImage &pageResolution()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        const int dotsPerMetre = int(std::lround(1200 / 0.0254));
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return device;
}

// How wide a piece of text prints in the label's font on `device`, in
// pixels of 96 dpi.
TextExtent printedExtent(const Printable &p, const QPaintDevice &device)
{
    const QFontMetricsF metrics(printFont(p), &device);
    const double toScreenPixels = 96.0 / device.logicalDpiX();
    return [metrics, toScreenPixels](const QString &piece) {
        return metrics.horizontalAdvance(piece) * toScreenPixels;
    };
}

// The lines of a label for `text`, measured with its font as `device`
// draws it, against the width of its printed box; with `maxLines`, no more
// than those.
QStringList labelLines(const Printable &p, const QString &text, const QPaintDevice &device,
                       int maxLines = -1)
{
    return breakLabelText(text, p.box.width / tenthsPerScreenPixel, printedExtent(p, device),
                          maxLines);
}

// The banner as a picture of its natural 140 x 1044 pixels, rendered four
// times finer so that it prints sharp at its natural size.
struct Banner {
    QSize natural;
    QImage image;
};
const Banner &banner()
{
    static const Banner picture = [] {
        QSvgRenderer svg(QStringLiteral(":/report/banner.svg"));
        Banner b{svg.defaultSize(), QImage()};
        constexpr int fine = 4;
        b.image = QImage(b.natural * fine, QImage::Format_RGB32);
        b.image.fill(Qt::white);
        QPainter p(&b.image);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p, QRectF(QPointF(0, 0), QSizeF(b.image.size())));
        return b;
    }();
    return picture;
}

// A surface that hands every shape painted on it to another painter, with
// the state it was painted with, but for a pen that carries no ink, which
// it drops. The SVG renderer strokes with such a pen (one of no brush)
// every shape that its drawing gives no stroke, and a print engine that
// turns whatever is not solid into pixels takes that pen for one: Qt's of
// Windows then prints the shape, and everything around it, as a picture.
class InkOnlySurface : public QPaintDevice {
public:
    explicit InkOnlySurface(QPainter &target) : m_engine(target) {}
    QPaintEngine *paintEngine() const override { return const_cast<Engine *>(&m_engine); }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        const QPaintDevice &device = *m_engine.target().device();
        switch (metric) {
        case PdmWidth:
            return device.width();
        case PdmHeight:
            return device.height();
        case PdmWidthMM:
            return device.widthMM();
        case PdmHeightMM:
            return device.heightMM();
        case PdmNumColors:
            return device.colorCount();
        case PdmDepth:
            return device.depth();
        case PdmDpiX:
            return device.logicalDpiX();
        case PdmDpiY:
            return device.logicalDpiY();
        case PdmPhysicalDpiX:
            return device.physicalDpiX();
        case PdmPhysicalDpiY:
            return device.physicalDpiY();
        case PdmDevicePixelRatio:
            return device.devicePixelRatio();
        case PdmDevicePixelRatioScaled:
            return int(device.devicePixelRatioF() * devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(QPainter &target) : QPaintEngine(AllFeatures), m_target(target) {}
        QPainter &target() const { return m_target; }

        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        // The state is read from the surface's painter at each shape.
        void updateState(const QPaintEngineState &) override {}

        void drawPath(const QPainterPath &path) override
        {
            forward([&path](QPainter &to) { to.drawPath(path); });
        }
        void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
        {
            forward([=](QPainter &to) {
                if (mode == PolylineMode) {
                    to.setBrush(Qt::NoBrush);
                    to.drawPolyline(points, count);
                } else {
                    to.drawPolygon(points, count,
                                   mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
                }
            });
        }
        void drawPixmap(const QRectF &rect, const QPixmap &pixmap, const QRectF &source) override
        {
            forward([&](QPainter &to) { to.drawPixmap(rect, pixmap, source); });
        }
        void drawImage(const QRectF &rect, const QImage &image, const QRectF &source,
                       Qt::ImageConversionFlags flags) override
        {
            forward([&](QPainter &to) { to.drawImage(rect, image, source, flags); });
        }
        // Text comes as its glyphs' outlines, filled with the pen's brush
        // (QPaintEngine's own way), through drawPath.

    private:
        QPainter &m_target;

        template <typename Draw> void forward(Draw draw)
        {
            const QPainter &from = *painter();
            m_target.save();
            m_target.setTransform(from.combinedTransform(), true);
            if (from.hasClipping())
                m_target.setClipPath(from.clipPath(), Qt::IntersectClip);
            const QPen pen = from.pen();
            m_target.setPen(pen.brush().style() == Qt::NoBrush ? QPen(Qt::NoPen) : pen);
            m_target.setBrush(from.brush());
            m_target.setBrushOrigin(from.brushOrigin());
            m_target.setOpacity(m_target.opacity() * from.opacity());
            m_target.setRenderHints(from.renderHints());
            m_target.setCompositionMode(from.compositionMode());
            draw(m_target);
            m_target.restore();
        }
    } m_engine;
};

// The banner in solid shapes: its ground and frame lines as runs of rows of
// one colour, taken from the picture itself (where the ground shows, and
// down the middle of a frame line), then its name drawn from the drawing as
// shapes and text. `target` is where the whole banner goes.
void paintBannerInSolidShapes(QPainter &painter, const QRectF &target, const Banner &picture)
{
    QSvgRenderer svg(QStringLiteral(":/report/banner.svg"));
    const QImage &image = picture.image;
    const QTransform toTarget = QTransform::fromScale(target.width() / picture.natural.width(),
                                                      target.height() / picture.natural.height()) *
                                QTransform::fromTranslate(target.left(), target.top());
    const qreal fine = qreal(image.width()) / picture.natural.width();
    const qreal rowHeight = target.height() / image.height();
    const QRectF frames[] = {svg.boundsOnElement(QStringLiteral("frame-left")),
                             svg.boundsOnElement(QStringLiteral("frame-right"))};
    // The ground between the edge and the left frame line is its colour
    // alone.
    const int groundColumn = std::clamp(int(frames[0].left() / 2 * fine), 0, image.width() - 1);
    const int frameColumn = std::clamp(int(frames[0].center().x() * fine), 0, image.width() - 1);

    // Fills rows [first, end) of the picture, across `columns` of the
    // drawing, in `colour`, from device pixel to device pixel (the band is
    // drawn in device pixels), so that two runs meet with no seam between.
    const auto fillRows = [&](int first, int end, const QRectF &columns, QRgb colour) {
        const qreal top = std::round(target.top() + first * rowHeight);
        const qreal bottom = std::round(target.top() + end * rowHeight);
        if (bottom <= top)
            return;
        const QRectF across = toTarget.mapRect(columns);
        painter.fillRect(QRectF(across.left(), top, across.width(), bottom - top), QColor(colour));
    };
    const auto runsOf = [&](int column, const QRectF &columns, int from, int to) {
        int first = from;
        for (int row = from + 1; row <= to; ++row) {
            if (row < to && image.pixel(column, row) == image.pixel(column, first))
                continue;
            fillRows(first, row, columns, image.pixel(column, first));
            first = row;
        }
    };
    runsOf(groundColumn, QRectF(QPointF(0, 0), QSizeF(picture.natural)), 0, image.height());
    for (const QRectF &frame : frames)
        runsOf(frameColumn, frame, std::clamp(int(frame.top() * fine), 0, image.height()),
               std::clamp(int(std::ceil(frame.bottom() * fine)), 0, image.height()));
    const QString name = QStringLiteral("name");
    InkOnlySurface inkOnly(painter);
    QPainter onInk(&inkOnly);
    svg.render(&onInk, name, toTarget.mapRect(svg.boundsOnElement(name)));
}

void paintPicture(QPainter &painter, const QRectF &box, const DeviceScale &scale, PageInk ink)
{
    const Banner &picture = banner();
    const QSizeF size(picture.natural.width() * tenthsPerScreenPixel * scale.x,
                      picture.natural.height() * tenthsPerScreenPixel * scale.y);
    const QRectF target(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    if (ink == PageInk::SolidShapes)
        paintBannerInSolidShapes(painter, target, picture);
    else
        painter.drawImage(target, picture.image);
    painter.restore();
}

void paintRule(QPainter &painter, const QRectF &box, const Printable &p)
{
    painter.save();
    painter.setBrush(QColor::fromRgb(QRgb(p.fillRgb)));
    painter.setPen(QPen(Qt::black, 0)); // one device pixel
    painter.drawRect(box);
    painter.restore();
}

void paintLabel(QPainter &painter, QRectF box, const Printable &p, const QString &text)
{
    painter.save();
    const QFont font = printFont(p);
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());

    QStringList lines;
    if (p.autoSize) {
        // Fits its box to its one line, around the box's centre.
        lines << QString(text).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
        const double width = metrics.horizontalAdvance(lines.first());
        box = QRectF(box.center().x() - width / 2, box.top(), width, box.height());
    } else {
        // Only the lines that fit in the box are laid out: a pasted text of
        // any length costs what the box shows.
        lines = labelLines(
            p, text, *painter.device(),
            linesThatFit(std::numeric_limits<int>::max(), metrics.height(), box.height()));
    }

    painter.fillRect(box, Qt::white);
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setPen(Qt::black);
    const int shown = linesThatFit(int(lines.size()), metrics.height(), box.height());
    for (int i = 0; i < shown; ++i) {
        const QString &line = lines.at(i);
        const double width = metrics.horizontalAdvance(line);
        double x = box.left();
        if (p.align == Align::Right)
            x = box.right() - width;
        else if (p.align == Align::Centre)
            x = box.left() + (box.width() - width) / 2;
        painter.drawText(QPointF(x, box.top() + i * metrics.height() + metrics.ascent()), line);
    }
    painter.restore();
}

void paintChartFrame(QPainter &painter, const QRectF &box, const Printable &p,
                     const ArmChart::State &chart, PageInk ink)
{
    // The chart is laid out at the frame's screen size, then scaled to the
    // frame's printed box.
    const QRectF screen(0, 0, p.designer.width, p.designer.height);
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.translate(box.topLeft());
    painter.scale(box.width() / screen.width(), box.height() / screen.height());
    paintArmChart(painter, screen, chart,
                  ink == PageInk::SolidShapes ? ChartShading::SolidBands : ChartShading::Gradient);
    painter.restore();
}

} // namespace

QString fieldText(const Examination &e, Field field)
{
    switch (field) {
    case Field::None:
    case Field::RightChart:
    case Field::LeftChart:
        return QString();
    case Field::Surname:
        return e.surname;
    case Field::FirstName:
        return e.firstName;
    case Field::BirthDate:
        return e.birthDate;
    case Field::ExaminationDate:
        return e.examinationDate;
    // An arm not measured since New prints no pressure.
    case Field::RightSystolic:
        return e.right.measured ? e.right.systolic : QString();
    case Field::RightDiastolic:
        return e.right.measured ? e.right.diastolic : QString();
    case Field::RightPulsePressure:
        return e.right.pulsePressure;
    case Field::RightPulsePressureIndex:
        return e.right.pulsePressureIndex;
    case Field::RightMeanPressure:
        return e.right.meanPressure;
    case Field::LeftSystolic:
        return e.left.measured ? e.left.systolic : QString();
    case Field::LeftDiastolic:
        return e.left.measured ? e.left.diastolic : QString();
    case Field::LeftPulsePressure:
        return e.left.pulsePressure;
    case Field::LeftPulsePressureIndex:
        return e.left.pulsePressureIndex;
    case Field::LeftMeanPressure:
        return e.left.meanPressure;
    // The two arms compared, empty after New.
    case Field::SystolicDifference:
        return e.comparison ? e.comparison->systolicDifferenceText() : QString();
    case Field::DiastolicDifference:
        return e.comparison ? e.comparison->diastolicDifferenceText() : QString();
    case Field::ComparisonVerdict:
        return e.comparison ? e.comparison->verdict() : QString();
    case Field::AgeNote:
        return e.ageNote;
    }
    return QString();
}

bool printsFor(const Printable &p, const Examination *examination)
{
    const bool rightMeasured = !examination || examination->right.measured;
    const bool leftMeasured = !examination || examination->left.measured;
    const bool oneArm =
        examination && examination->comparison && examination->comparison->oneArmOnly;
    switch (p.presence) {
    case Presence::Always:
        return true;
    case Presence::RightMeasured:
        return rightMeasured;
    case Presence::LeftMeasured:
        return leftMeasured;
    case Presence::RightNotMeasured:
        return !rightMeasured;
    case Presence::LeftNotMeasured:
        return !leftMeasured;
    case Presence::BothArmsCompared:
        return !oneArm;
    case Presence::OneArmCompared:
        return oneArm;
    case Presence::AgeNote:
        return examination && !examination->ageNote.isEmpty();
    }
    return true;
}

ArmChart::State placeholderChart()
{
    return {QStringLiteral(" "), {}};
}

ArmChart::State fieldChart(const Examination &e, Field field)
{
    if (field == Field::RightChart)
        return e.right.chart;
    if (field == Field::LeftChart)
        return e.left.chart;
    return placeholderChart();
}

QString printedText(const Printable &p, const Examination *examination)
{
    if (p.isValueLabel() && examination)
        return fieldText(*examination, p.field);
    return textOf(p.text);
}

QStringList reportLabelLines(const Printable &p, const QString &text)
{
    if (p.kind != Kind::Label)
        return {};
    return labelLines(p, text, pageResolution());
}

PageInk inkFor(const QPainter &painter)
{
    // Qt's print engine of Windows (GDI) draws no gradient and no picture
    // of its own accord: it renders the part of the page they cover into
    // pixels at the printer's resolution, which the spooler then carries.
    const QPaintEngine *engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Windows ? PageInk::SolidShapes
                                                             : PageInk::Blended;
}

void paintReportBand(QPainter &painter, double dpiX, double dpiY, const Examination *examination,
                     PageInk ink)
{
    const DeviceScale scale{dpiX / 254.0, dpiY / 254.0};
    const Box &band = page().band;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(scale.rect(band.left, band.top, band.width, band.height), Qt::white);

    for (int i = 0; i < printableCount(); ++i) {
        const Printable &p = printable(i);
        if (!printsFor(p, examination))
            continue;
        const QRectF box =
            scale.rect(band.left + p.box.left, band.top + p.box.top, p.box.width, p.box.height);
        switch (p.kind) {
        case Kind::Picture:
            paintPicture(painter, box, scale, ink);
            break;
        case Kind::Rule:
            paintRule(painter, box, p);
            break;
        case Kind::Label:
            paintLabel(painter, box, p, printedText(p, examination));
            break;
        case Kind::ChartFrame:
            paintChartFrame(painter, box, p,
                            examination ? fieldChart(*examination, p.field) : placeholderChart(),
                            ink);
            break;
        }
    }
    painter.restore();
}

void paintReportPage(QPainter &painter, QPagedPaintDevice &device, const ReportPage &page)
{
    for (qsizetype i = 0; i < page.bands.size(); ++i) {
        if (i > 0 && !device.newPage())
            return;
        const std::optional<Examination> &band = page.bands.at(i);
        paintReportBand(painter, device.logicalDpiX(), device.logicalDpiY(),
                        band ? &*band : nullptr, inkFor(painter));
    }
}
