#pragma once

#include <QColor>
#include <QObject>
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
    // Three points of value 0 and an empty title.
    void reset();

    // The state as plain data, to copy a chart onto the printed page.
    struct State {
        QString title;
        QVector<ChartPoint> points;
    };
    State state() const { return {m_title, m_points}; }
    void setState(const State &state);

    static QColor pressureColour();      // dark green, PAS and PAD
    static QColor pulsePressureColour(); // orange, PAP

signals:
    void changed();

private:
    QString m_title;
    QVector<ChartPoint> m_points;
};

// Draws a chart's state into any rectangle of any paint device: the chart
// view on screen, a chart frame of the printed page. The rectangle is in the
// painter's logical coordinates; the chart is laid out as if it were
// rect.width() x rect.height() pixels at 96 dpi.
void paintArmChart(QPainter &painter, const QRectF &rect, const ArmChart::State &chart);
