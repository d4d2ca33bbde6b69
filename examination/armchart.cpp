#include "armchart.h"

#include <QPainter>

ArmChart::ArmChart(const QString &initialTitle, QObject *parent)
    : QObject(parent), m_title(initialTitle)
{
}

QColor ArmChart::pressureColour() { return QColor(36, 94, 36); }
QColor ArmChart::pulsePressureColour() { return QColor(255, 128, 0); }

void ArmChart::plot(double systolic, double diastolic, double pulsePressure)
{
    m_points = {{QStringLiteral("PAS"), systolic, pressureColour()},
                {QStringLiteral("PAD"), diastolic, pressureColour()},
                {QStringLiteral("PAP"), pulsePressure, pulsePressureColour()}};
    emit changed();
}

void ArmChart::setTitle(const QString &title)
{
    m_title = title;
    emit changed();
}

void ArmChart::reset()
{
    plot(0, 0, 0);
    setTitle(QString());
}

void ArmChart::setState(const State &state)
{
    m_title = state.title;
    m_points = state.points;
    emit changed();
}

void paintArmChart(QPainter &painter, const QRectF &rect, const ArmChart::State &chart)
{
    painter.save();
    painter.fillRect(rect, Qt::white);
    Q_UNUSED(chart);
    painter.restore();
}
