#include "picture.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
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

// Draws the picture on a widget from a pixmap rendered once per source and
// size in device pixels: a widget repaints whenever a field over it
// changes, and rendering the vector source each time costs far more than
// copying its pixels.
void paintPictureOn(QWidget *widget, const QString &source)
{
    if (source.isEmpty())
        return;
    const qreal ratio = widget->devicePixelRatioF();
    const QSize pixels = (QSizeF(widget->size()) * ratio).toSize();
    if (pixels.isEmpty())
        return;
    const QString key = QStringLiteral("pulsidor-picture:%1:%2x%3")
                            .arg(source)
                            .arg(pixels.width())
                            .arg(pixels.height());
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QPixmap(pixels);
        pixmap.fill(Qt::transparent);
        pixmap.setDevicePixelRatio(ratio);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        paintPicture(painter, QRectF(QPointF(0, 0), QSizeF(widget->size())), source);
        painter.end();
        QPixmapCache::insert(key, pixmap);
    }
    pixmap.setDevicePixelRatio(ratio);
    QPainter painter(widget);
    painter.drawPixmap(QPointF(0, 0), pixmap);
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
    paintPictureOn(this, m_source);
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
    paintPictureOn(this, m_source);
}
