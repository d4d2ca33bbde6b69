#include "roundedpanel.h"

#include <QPainter>

RoundedPanel::RoundedPanel(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void RoundedPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}

void RoundedPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
}
