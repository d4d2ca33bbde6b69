/*
 * Draws the label as usual and then, on top of it, an outline just inside its box. The setters
 * store their value and schedule a repaint, and paintEvent() reads them all.
 */
#include "labelborder.h"

#include <QPainter>
#include <QPen>

LabelBorder::LabelBorder(QWidget *parent) : QLabel(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void LabelBorder::setShowBorder(bool show)
{
    m_showBorder = show;
    update();
}

void LabelBorder::setBorderColor(const QColor &colour)
{
    m_borderColor = colour;
    update();
}

void LabelBorder::setBorderWidth(int width)
{
    m_borderWidth = qMax(1, width);
    update();
}

void LabelBorder::setBorderPenStyle(Qt::PenStyle style)
{
    m_borderPenStyle = style;
    update();
}

void LabelBorder::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!m_showBorder || m_borderPenStyle == Qt::NoPen)
        return;
    QPainter painter(this);
    QPen pen(m_borderColor, m_borderWidth, m_borderPenStyle, Qt::SquareCap, Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The pen lies inside the box: its outer edge on the outermost ring of
    // pixels.
    const int w = m_borderWidth;
    if (w == 1) {
        painter.drawRect(QRect(0, 0, width() - 1, height() - 1));
    } else {
        // A pen straddles its path, so the path is set in by half the width: at width 3 in a box
        // 100 wide it runs from 1.5 to 98.5, and the stroke covers 0 to 100.
        const qreal half = w / 2.0;
        painter.drawRect(QRectF(half, half, width() - w, height() - w));
    }
}
