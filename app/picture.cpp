#include "picture.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QPainter>
#include <QSvgRenderer>

namespace {

QSvgRenderer *rendererFor(const QString &source)
{
    // One renderer per picture for the whole run: the pictures never change.
    // The application owns them, so they go when it goes.
    static QHash<QString, QPointer<QSvgRenderer>> renderers;
    QPointer<QSvgRenderer> &renderer = renderers[source];
    if (!renderer)
        renderer = new QSvgRenderer(source, QCoreApplication::instance());
    return renderer;
}

} // namespace

void paintPicture(QPainter &painter, const QRectF &rect, const QString &source)
{
    if (source.isEmpty())
        return;
    QSvgRenderer *renderer = rendererFor(source);
    if (renderer->isValid())
        renderer->render(&painter, rect);
}

Picture::Picture(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void Picture::setSource(const QString &source)
{
    m_source = source;
    update();
}

void Picture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintPicture(painter, rect(), m_source);
}

CommandIcon::CommandIcon(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void CommandIcon::setSource(const QString &source)
{
    m_source = source;
    update();
}

void CommandIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintPicture(painter, rect(), m_source);
}
