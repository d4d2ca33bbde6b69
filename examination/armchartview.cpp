#include "armchartview.h"

#include <QPainter>

ArmChartView::ArmChartView(QWidget *parent) : QWidget(parent)
{
    connect(&m_chart, &ArmChart::changed, this, qOverload<>(&QWidget::update));
}

void ArmChartView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintArmChart(painter, rect(), m_chart.state());
}
