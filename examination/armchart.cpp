#include "armchart.h"

#include "common/fonts.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdint>

ArmChart::ArmChart(const QString &initialTitle, QObject *parent)
    : QObject(parent), m_title(initialTitle)
{
}

QColor ArmChart::pressureColour()
{
    return QColor(36, 94, 36);
}
QColor ArmChart::pulsePressureColour()
{
    return QColor(255, 128, 0);
}

namespace {

QVector<ChartPoint> armPoints(double systolic, double diastolic, double pulsePressure)
{
    return {{QStringLiteral("PAS"), systolic, ArmChart::pressureColour()},
            {QStringLiteral("PAD"), diastolic, ArmChart::pressureColour()},
            {QStringLiteral("PAP"), pulsePressure, ArmChart::pulsePressureColour()}};
}

} // namespace

void ArmChart::plot(double systolic, double diastolic, double pulsePressure)
{
    m_points = armPoints(systolic, diastolic, pulsePressure);
    m_valueMarks = true;
    emit changed();
}

void ArmChart::setTitle(const QString &title)
{
    m_title = title;
    emit changed();
}

void ArmChart::reset()
{
    m_points = armPoints(0, 0, 0);
    m_valueMarks = true;
    m_title.clear();
    m_note.clear();
    emit changed();
}

void ArmChart::showNoReading(const QString &title)
{
    m_points = armPoints(0, 0, 0);
    m_valueMarks = false;
    m_title = title;
    m_note.clear();
    emit changed();
}

void ArmChart::setNote(const QString &note)
{
    m_note = note;
    emit changed();
}

void ArmChart::setState(const State &state)
{
    m_title = state.title;
    m_points = state.points;
    m_valueMarks = state.valueMarks;
    m_note = state.note;
    emit changed();
}

QString ArmChart::markText(double value)
{
    const QLocale locale;
    return markText(value, locale.groupSeparator(), locale.decimalPoint());
}

QString ArmChart::markText(double value, const QString &groupSeparator,
                           const QString &decimalSeparator)
{
    if (!std::isfinite(value))
        return QString::number(value);

    // Whole thousandths, rounded half away from zero. Beyond 1e15 a double
    // holds no thousandths any more and the whole part is written as it is.
    const double magnitude = std::fabs(value);
    QString wholeDigits;
    int thousandths = 0;
    if (magnitude < 1e15) {
        const auto scaled = static_cast<std::int64_t>(std::llround(magnitude * 1000.0));
        wholeDigits = QString::number(scaled / 1000);
        thousandths = static_cast<int>(scaled % 1000);
    } else {
        wholeDigits = QString::number(magnitude, 'f', 0);
    }

    QString text;
    for (qsizetype i = 0; i < wholeDigits.size(); ++i) {
        if (i > 0 && (wholeDigits.size() - i) % 3 == 0)
            text += groupSeparator;
        text += wholeDigits.at(i);
    }
    if (thousandths != 0) {
        QString fraction = QStringLiteral("%1").arg(thousandths, 3, 10, QLatin1Char('0'));
        while (fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
        text += decimalSeparator + fraction;
    }
    if (value < 0 && (wholeDigits != QLatin1String("0") || thousandths != 0))
        text.prepend(QLatin1Char('-'));
    return text;
}

QString ArmChart::describe(const State &state)
{
    const QString title =
        state.note.isEmpty() ? state.title : state.title + QStringLiteral(", ") + state.note;
    if (!state.valueMarks)
        return title;
    QStringList bars;
    for (const ChartPoint &point : state.points)
        bars << point.label + QLatin1Char(' ') + markText(point.value);
    return title + QStringLiteral(" ; ") + bars.join(QStringLiteral(", "));
}

QFont armChartTitleFont()
{
    return designFont(QStringLiteral("Arial"), 16, true);
}

QFont armChartTextFont()
{
    return designFont(QStringLiteral("Arial"), 11);
}

QFont armChartNoteFont()
{
    return designFont(QStringLiteral("Arial"), 12, true);
}

namespace {

// The chart's look, in pixels at 96 dpi.
constexpr qreal sideMargin = 6;
constexpr qreal topInset = 20;   // the caption laid over the chart's top strip
constexpr qreal titleGap = 4;    // between the title and the highest mark
constexpr qreal markGap = 20;    // between a bar's top and its mark
constexpr qreal markPadding = 3; // around the text inside a mark
constexpr qreal tickLength = 4;
constexpr qreal axisWidth = 2;
constexpr qreal labelGap = 2;
constexpr qreal bottomMargin = 4;
constexpr qreal depthShare = 0.15; // depth of the chart against its plotting width
constexpr qreal barShare = 0.9;    // bar width against the width of one point

const QColor axisGrey(128, 128, 128);
const QColor markFill(255, 255, 183);
const QColor titleColour(36, 94, 36);

qreal shownValue(double value)
{
    return std::isfinite(value) && value > 0 ? value : 0.0;
}

} // namespace

ArmChartLayout armChartLayout(const QRectF &rect, const ArmChart::State &chart)
{
    ArmChartLayout layout;
    const QFontMetricsF titleMetrics(armChartTitleFont());
    const QFontMetricsF textMetrics(armChartTextFont());
    const qreal markHeight = std::ceil(textMetrics.height()) + 2;

    const qreal available = std::max<qreal>(0, rect.width() - 2 * sideMargin);
    // Whole pixels throughout, so that edges stay sharp on screen.
    const qreal plotWidth = std::round(available / (1 + depthShare));
    layout.depth = std::round(plotWidth * depthShare);

    layout.title = QRectF(rect.left(), rect.top() + topInset, rect.width(), titleMetrics.height());
    qreal titleBottom = layout.title.bottom();
    if (!chart.note.isEmpty()) {
        const QFontMetricsF noteMetrics(armChartNoteFont());
        layout.note = QRectF(rect.left(), titleBottom, rect.width(), noteMetrics.height());
        titleBottom = layout.note.bottom();
    }

    // Room above the plotting area for the top face of the highest bar and
    // its mark, below it for the axis and the labels.
    const qreal plotTop = std::ceil(titleBottom + titleGap + markHeight + markGap + layout.depth);
    const qreal plotBottom = std::floor(rect.bottom() - bottomMargin - textMetrics.height() -
                                        labelGap - tickLength - axisWidth);
    const qreal plotLeft =
        std::round(rect.left() + sideMargin + (available - plotWidth - layout.depth) / 2);
    layout.plot = QRectF(plotLeft, plotTop, plotWidth, std::max<qreal>(0, plotBottom - plotTop));

    for (const ChartPoint &point : chart.points)
        layout.top = std::max(layout.top, shownValue(point.value));

    const auto count = chart.points.size();
    if (count == 0)
        return layout;
    const qreal slot = layout.plot.width() / static_cast<qreal>(count);
    const qreal barWidth = slot * barShare;
    for (qsizetype i = 0; i < count; ++i) {
        const ChartPoint &point = chart.points.at(i);
        const qreal centre = layout.plot.left() + slot * (static_cast<qreal>(i) + 0.5);
        const qreal left = std::round(centre - barWidth / 2);
        const qreal right = std::round(centre + barWidth / 2);
        const qreal height =
            layout.top > 0 ? std::round(layout.plot.height() *
                                        std::min<qreal>(1, shownValue(point.value) / layout.top))
                           : 0.0;
        const QRectF bar(left, layout.plot.bottom() - height, right - left, height);
        layout.bars << bar;

        // The mark stands over the middle of the top face's back edge, so its
        // connector crosses no face.
        const QPointF anchor(bar.center().x() + layout.depth / 2, bar.top() - layout.depth);
        layout.anchors << anchor;
        const qreal markWidth = std::ceil(
            textMetrics.horizontalAdvance(ArmChart::markText(point.value)) + 2 * markPadding);
        layout.marks << QRectF(std::round(anchor.x() - markWidth / 2),
                               std::round(anchor.y() - markGap - markHeight), markWidth,
                               markHeight);

        layout.labels << QRectF(centre - slot / 2,
                                layout.plot.bottom() + axisWidth + tickLength + labelGap, slot,
                                textMetrics.height());
    }
    return layout;
}

namespace {

void paintBar(QPainter &painter, const QRectF &front, qreal depth, const QColor &colour,
              ChartShading shading)
{
    const QPointF back(depth, -depth);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);

    // Top and right side, both in the point's own colour, as one shape so no
    // seam shows between them.
    painter.drawPolygon(
        QPolygonF({front.bottomRight(), front.topRight(), front.topLeft(), front.topLeft() + back,
                   front.topRight() + back, front.bottomRight() + back}));

    // Front, shaded from the colour at the top to white at the bottom.
    if (front.height() <= 0)
        return;
    if (shading == ChartShading::Gradient) {
        QLinearGradient shade(front.topLeft(), front.bottomLeft());
        shade.setColorAt(0, colour);
        shade.setColorAt(1, Qt::white);
        painter.fillRect(front, shade);
        return;
    }
    // Four device pixels a band: the painter's scale says how many of the
    // chart's units that is.
    const qreal perUnit = std::abs(painter.worldTransform().m22());
    const qreal bandHeight = perUnit > 0 ? 4 / perUnit : 1;
    for (const ShadeBand &band : shadeBands(front, colour, bandHeight))
        painter.fillRect(band.rect, band.colour);
}

} // namespace

QVector<ShadeBand> shadeBands(const QRectF &front, const QColor &top, qreal bandHeight)
{
    QVector<ShadeBand> bands;
    if (front.height() <= 0 || front.width() <= 0)
        return bands;
    constexpr int finest = 256;
    const int count = std::clamp(
        bandHeight > 0 ? static_cast<int>(std::ceil(front.height() / bandHeight)) : finest, 1,
        finest);
    const qreal step = front.height() / count;
    bands.reserve(count);
    for (int i = 0; i < count; ++i) {
        const qreal t = (i + 0.5) / count;
        const auto mix = [t](int from) {
            return static_cast<int>(std::lround(from + (255 - from) * t));
        };
        const qreal y = front.top() + i * step;
        const qreal height =
            i + 1 < count ? std::min(step * 1.5, front.bottom() - y) : front.bottom() - y;
        bands.append({QRectF(front.left(), y, front.width(), height),
                      QColor(mix(top.red()), mix(top.green()), mix(top.blue()))});
    }
    return bands;
}

void paintArmChart(QPainter &painter, const QRectF &rect, const ArmChart::State &chart,
                   ChartShading shading)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(rect, Qt::white);

    const ArmChartLayout layout = armChartLayout(rect, chart);
    const QPointF back(layout.depth, -layout.depth);
    const auto count = layout.bars.size();

    // Grid on the back plane, one dotted line at each point.
    QPen grid(axisGrey, 1, Qt::DotLine);
    grid.setCapStyle(Qt::FlatCap);
    painter.setPen(grid);
    for (qsizetype i = 0; i < count; ++i) {
        const qreal x = layout.bars.at(i).center().x();
        painter.drawLine(QPointF(x, layout.plot.bottom()) + back,
                         QPointF(x, layout.plot.top()) + back);
    }

    // Bars from left to right: each one hides the side of the one before.
    for (qsizetype i = 0; i < count; ++i)
        paintBar(painter, layout.bars.at(i), layout.depth, chart.points.at(i).colour, shading);

    // Bottom axis at the front, its ticks and labels.
    QPen axis(Qt::black, axisWidth);
    axis.setCapStyle(Qt::FlatCap);
    painter.setPen(axis);
    const qreal axisY = layout.plot.bottom() + axisWidth / 2;
    painter.drawLine(QPointF(layout.plot.left(), axisY), QPointF(layout.plot.right(), axisY));

    QPen tick(axisGrey, 1);
    tick.setCapStyle(Qt::FlatCap);
    painter.setPen(tick);
    const qreal tickTop = layout.plot.bottom() + axisWidth;
    for (qsizetype i = 0; i < count; ++i) {
        const qreal x = layout.bars.at(i).center().x();
        painter.drawLine(QPointF(x, tickTop), QPointF(x, tickTop + tickLength));
    }

    painter.setFont(armChartTextFont());
    painter.setPen(Qt::black);
    for (qsizetype i = 0; i < count; ++i)
        painter.drawText(layout.labels.at(i), Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip,
                         chart.points.at(i).label);

    // Value marks over everything, never clipped to the plotting area; none
    // on a chart of no reading.
    for (qsizetype i = 0; i < count && chart.valueMarks; ++i) {
        const QRectF mark = layout.marks.at(i);
        QPen connector(Qt::white, 1);
        connector.setCapStyle(Qt::FlatCap);
        painter.setPen(connector);
        painter.drawLine(layout.anchors.at(i), QPointF(layout.anchors.at(i).x(), mark.bottom()));

        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(markFill);
        painter.drawRect(mark.adjusted(0.5, 0.5, -0.5, -0.5));
        painter.drawText(mark, Qt::AlignCenter | Qt::TextDontClip,
                         ArmChart::markText(chart.points.at(i).value));
    }

    // The title, and the note under it, one centred line each.
    const auto headLine = [&painter](const QRectF &line, const QFont &font, const QString &text) {
        if (text.isEmpty())
            return;
        painter.setFont(font);
        painter.setPen(titleColour);
        painter.drawText(
            line, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine, text);
    };
    headLine(layout.title, armChartTitleFont(), chart.title);
    headLine(layout.note, armChartNoteFont(), chart.note);
    painter.restore();
}
