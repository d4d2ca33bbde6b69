#include "picture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QPointer>
#include <QResource>
#include <QSvgRenderer>

#include <cstring>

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

// The build renders each picture of the windows at its own size, once for
// ordinary and once for double-density screens, as raw pixels in the
// resources, with a word saying whether they are all opaque: showing them at
// start-up costs next to nothing, where rendering the vector source costs far
// more. The image is the resource's own pixels where they lie on a 32-bit
// boundary (read-only: drawing into it would copy it), and a copy elsewhere.
// A null image where there is none.
QImage builtRaster(const QString &source, const QSize &pixels)
{
    const QResource resource(QStringLiteral(":/rasters/%1-%2x%3.argb")
                                 .arg(QFileInfo(source).completeBaseName())
                                 .arg(pixels.width())
                                 .arg(pixels.height()));
    constexpr qint64 header = 12;
    const qint64 expected = header + qint64(pixels.width()) * pixels.height() * 4;
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression ||
        resource.size() != expected)
        return QImage();
    const auto *bytes = resource.data();
    const auto number = [bytes](int at) {
        return quint32(bytes[at]) | quint32(bytes[at + 1]) << 8 | quint32(bytes[at + 2]) << 16 |
               quint32(bytes[at + 3]) << 24;
    };
    if (number(0) != quint32(pixels.width()) || number(4) != quint32(pixels.height()) ||
        number(8) > 1)
        return QImage();
    // Opaque premultiplied pixels are the same words as opaque RGB ones:
    // drawn as such, they are copied, not blended.
    const QImage::Format format =
        number(8) == 1 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
    const uchar *first = bytes + header;
    const qsizetype rowBytes = qsizetype(pixels.width()) * 4;
    if (reinterpret_cast<quintptr>(first) % 4 == 0)
        return QImage(first, pixels.width(), pixels.height(), rowBytes, format);
    QImage image(pixels, format);
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(image.scanLine(y), first + y * rowBytes, size_t(rowBytes));
    return image;
}

// Draws the picture on a widget from its pixels at the widget's size.
void paintPictureOn(QWidget *widget, const QString &source)
{
    const QPixmap pixmap = picturePixmap(source, widget->size(), widget->devicePixelRatioF());
    if (pixmap.isNull())
        return;
    QPainter painter(widget);
    painter.drawPixmap(QPointF(0, 0), pixmap);
}

} // namespace

QPixmap picturePixmap(const QString &source, const QSize &size, qreal ratio)
{
    const QSize pixels = (QSizeF(size) * ratio).toSize();
    if (source.isEmpty() || pixels.isEmpty())
        return QPixmap();
    const QString key = QStringLiteral("pulsidor-picture:%1:%2x%3")
                            .arg(source)
                            .arg(pixels.width())
                            .arg(pixels.height());
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        // The build renders each picture of the windows at its own size, once
        // for ordinary and once for double-density screens: showing those
        // pixels is far quicker at start-up than rendering the vector source.
        const QImage raster = builtRaster(source, pixels);
        if (!raster.isNull()) {
            // Its format says already whether it is opaque.
            pixmap = QPixmap::fromImage(raster, Qt::NoOpaqueDetection);
        } else {
            pixmap = QPixmap(pixels);
            pixmap.fill(Qt::transparent);
            pixmap.setDevicePixelRatio(ratio);
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            paintPicture(painter, QRectF(QPointF(0, 0), QSizeF(size)), source);
        }
        QPixmapCache::insert(key, pixmap);
    }
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QIcon programIcon()
{
    const QString source = QStringLiteral(":/pictures/main-icon.svg");
    QIcon icon;
    for (const QSize size : {QSize(32, 32), QSize(64, 64)}) {
        const QImage raster = builtRaster(source, size);
        if (!raster.isNull())
            icon.addPixmap(QPixmap::fromImage(raster, Qt::NoOpaqueDetection));
    }
    return icon.isNull() ? QIcon(source) : icon;
}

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
