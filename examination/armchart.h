#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

class QPainter;

// One bar of an arm chart.
struct ChartPoint {
    QString label;
    double value = 0.0;
    QColor colour;
    bool operator==(const ChartPoint &other) const
    {
        return label == other.label && value == other.value && colour == other.colour;
    }
};

// What an arm chart shows: a one-line title over a bar series of three
// points, "PAS", "PAD", "PAP". The drawing lives in paintArmChart(), so the
// screen and the printed page draw the very same chart.
class ArmChart : public QObject {
    Q_OBJECT
public:
    explicit ArmChart(const QString &initialTitle = QString(), QObject *parent = nullptr);

    QString title() const { return m_title; }
    const QVector<ChartPoint> &points() const { return m_points; }

    // Replaces the points with "PAS", "PAD" and "PAP"; leaves the title.
    void plot(double systolic, double diastolic, double pulsePressure);
    // Replaces the first line of the title.
    void setTitle(const QString &title);
    // Three points of value 0, an empty title and no note.
    void reset();
    // An arm with no reading: three points of value 0 under `title`, and no
    // value marks, since no value was measured. Plot and reset bring the
    // marks back.
    void showNoReading(const QString &title);
    // A second, smaller line under the title, empty when none: a note on
    // the reading beside its class. Plot leaves it; reset and a chart of no
    // reading empty it with the title.
    void setNote(const QString &note);
    QString note() const { return m_note; }
    bool valueMarks() const { return m_valueMarks; }

    // The state as plain data, to copy a chart onto the printed page.
    struct State {
        QString title;
        QVector<ChartPoint> points;
        bool valueMarks = true;
        QString note = QString();
    };
    State state() const { return {m_title, m_points, m_valueMarks, m_note}; }
    void setState(const State &state);

    static QColor pressureColour();      // dark green, PAS and PAD
    static QColor pulsePressureColour(); // orange, PAP

    // The text of a value mark: thousands grouped, at most three decimals,
    // trailing fraction zeros dropped ("#,##0.###"). The first form takes
    // the separators of the user's locale.
    static QString markText(double value);
    static QString markText(double value, const QString &groupSeparator,
                            const QString &decimalSeparator);

    // What the chart shows, in words, for assistive technologies: the title,
    // " ; ", then each bar's label and mark, e.g.
    // "Pression normale ; PAS 125, PAD 80, PAP 45"; the note after the
    // title ("HTA grade 1, HTA systolique isolée ; PAS 150, ..."); the title
    // alone for a chart without marks.
    static QString describe(const State &state);
    QString describe() const { return describe(state()); }

signals:
    void changed();

private:
    QString m_title;
    QVector<ChartPoint> m_points;
    bool m_valueMarks = true;
    QString m_note;
};

// Where paintArmChart() puts each part of a chart drawn into a rectangle, in
// the rectangle's coordinates.
struct ArmChartLayout {
    QRectF title;             // the title's line
    QRectF note;              // the note's line under it (empty when no note)
    QRectF plot;              // front plane of the plotting area: 0 at the bottom,
                              // the chart's largest value at the top
    qreal depth = 0;          // the back plane lies depth to the right and depth higher
    qreal top = 0;            // the largest value shown (0 when every value is 0)
    QVector<QRectF> bars;     // front face of each bar
    QVector<QPointF> anchors; // where each mark's connector leaves its bar
    QVector<QRectF> marks;    // each value mark's box
    QVector<QRectF> labels;   // each point's label under the axis
};

ArmChartLayout armChartLayout(const QRectF &rect, const ArmChart::State &chart);

// The fonts of the chart, sized in pixels so they follow the painter's scale.
QFont armChartTitleFont();
QFont armChartTextFont(); // value marks and axis labels
QFont armChartNoteFont(); // the note under the title

// Draws a chart's state into any rectangle of any paint device: the chart
// view on screen, a chart frame of the printed page. The rectangle is in the
// painter's logical coordinates; the chart is laid out as if it were
// rect.width() x rect.height() pixels at 96 dpi. Everything is drawn as
// shapes and text, so a scaled painter on a printer or PDF gets vectors.
//
// A bar's front fades from its colour at the top to white at the bottom:
// by a gradient, or in bands of solid colour for a device whose printing
// would turn a gradient into pixels (Windows' print engine does, at the
// printer's resolution); the bands are a device pixel or four each, so
// close in colour that the two look the same.
enum class ChartShading { Gradient, SolidBands };
void paintArmChart(QPainter &painter, const QRectF &rect, const ArmChart::State &chart,
                   ChartShading shading = ChartShading::Gradient);

// The bands that stand for a front's gradient from `top` to white: at most
// 256 (a colour has no finer steps), each `bandHeight` or more tall in the
// rectangle's units, top to bottom, each in the gradient's colour at its
// middle. Each band but the last reaches into the next, so no seam shows.
struct ShadeBand {
    QRectF rect;
    QColor colour;
};
QVector<ShadeBand> shadeBands(const QRectF &front, const QColor &top, qreal bandHeight);
