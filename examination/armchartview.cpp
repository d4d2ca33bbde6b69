/*
 * Redraws the whole widget from its chart's current state whenever the chart signals a change or
 * Qt asks for a paint.
 */
#include "armchartview.h"

#include <QPainter>

ArmChartView::ArmChartView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    connect(&m_chart, &ArmChart::changed, this, qOverload<>(&QWidget::update));
}

void ArmChartView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintArmChart(painter, rect(), m_chart.state());
}
