/*
 * Cuts a widget to a rounded outline, paints a one-pixel raised edge along it and masks child
 * widgets so that they stay off that edge. A resize rebuilds the regions in updateShape();
 * painting and fitChild() only read them. An event filter on the children refits one when it moves
 * or changes size.
 */
#include "roundedpanel.h"

#include "armchart.h"

#include <QChildEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

RoundedPanel::RoundedPanel(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    updateShape();
}

void RoundedPanel::updateShape()
{
    const qreal radius = cornerDiameter / 2.0;
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), radius, radius);
    m_shape = QRegion(outline.toFillPolygon().toPolygon());

    // A pixel lies inside the edge when its four neighbours are in the shape.
    m_inside = m_shape & m_shape.translated(1, 0) & m_shape.translated(-1, 0) &
               m_shape.translated(0, 1) & m_shape.translated(0, -1);
    // At the straight left side, pixel (0, 50) has no neighbour at (-1, 50), so it drops out of
    // m_inside and becomes edge.
    const QRegion edge = m_shape - m_inside;

    // Light above the diagonal from the bottom-left to the top-right corner.
    const QRegion upperLeft(QPolygon({QPoint(0, 0), QPoint(width(), 0), QPoint(0, height())}));
    // On a 100 x 100 panel, edge pixel (0, 50) is in the triangle and turns light; (99, 50) is not
    // and turns shadow.
    m_lightEdge = edge & upperLeft;
    m_shadowEdge = edge - m_lightEdge;

    setMask(m_shape);
    // Has to come after m_inside is rebuilt, since fitChild() measures against it.
    for (QObject *object : children()) {
        if (auto *child = qobject_cast<QWidget *>(object))
            fitChild(child);
    }
    update();
}

void RoundedPanel::fitChild(QWidget *child) const
{
    // A window's geometry is in screen coordinates, not the panel's.
    if (child->isWindow())
        return;
    // A mask is in the child's own coordinates: for a child at (10, 20), panel pixel (10, 20)
    // becomes (0, 0).
    const QRegion covered = QRegion(child->geometry());
    if ((covered - m_inside).isEmpty())
        child->clearMask();
    else
        child->setMask((covered & m_inside).translated(-child->pos()));
}

bool RoundedPanel::event(QEvent *event)
{
    if (event->type() == QEvent::ChildAdded) {
        auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child());
        if (child) {
            child->installEventFilter(this);
            fitChild(child);
        }
    } else if (event->type() == QEvent::ChildRemoved) {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child)
            child->removeEventFilter(this);
    }
    return QWidget::event(event);
}

bool RoundedPanel::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        watched->parent() == this) {
        if (auto *child = qobject_cast<QWidget *>(watched))
            fitChild(child);
    }
    return QWidget::eventFilter(watched, event);
}

void RoundedPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateShape();
}

void RoundedPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // WA_OpaquePaintEvent means Qt clears nothing beforehand, so the whole rectangle is filled
    // here.
    painter.fillRect(rect(), Qt::white);
    for (const QRect &r : m_lightEdge)
        painter.fillRect(r, palette().color(QPalette::Light));
    for (const QRect &r : m_shadowEdge)
        painter.fillRect(r, palette().color(QPalette::Dark));
}

void RoundedPanel::bindChart(ArmChart *chart)
{
    // Dropped first, so that the former chart can no longer overwrite the description.
    disconnect(m_chartConnection);
    m_chartConnection = {};
    if (!chart)
        return;
    setAccessibleDescription(chart->describe());
    m_chartConnection = connect(chart, &ArmChart::changed, this,
                                [this, chart] { setAccessibleDescription(chart->describe()); });
}
