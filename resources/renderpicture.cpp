// Renders one of the program's vector pictures at one size into a PNG: the
// icons of the desktop's icon theme, and the pictures of the windows at their
// exact sizes. SIZE is N (square) or WxH, in pixels.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: renderpicture SOURCE.svg SIZE|WxH OUTPUT.png\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QList<QByteArray> dimensions = QByteArray(argv[2]).split('x');
    const int width = dimensions.value(0).toInt();
    const int height = dimensions.size() > 1 ? dimensions.value(1).toInt() : width;
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid() || width <= 0 || height <= 0)
        return 1;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    const QString output = QString::fromLocal8Bit(argv[3]);
    if (!output.endsWith(QLatin1String(".argb")))
        return image.save(output) ? 0 : 1;
    // Raw premultiplied ARGB32 pixels after their width and height (two
    // little-endian 32-bit numbers): the program shows them straight from
    // its resources, with nothing to decode.
    QFile file(output);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    const auto putNumber = [&file](quint32 value) {
        const char bytes[4] = {char(value & 0xff), char((value >> 8) & 0xff),
                               char((value >> 16) & 0xff), char((value >> 24) & 0xff)};
        file.write(bytes, 4);
    };
    putNumber(quint32(width));
    putNumber(quint32(height));
    for (int y = 0; y < height; ++y)
        file.write(reinterpret_cast<const char *>(image.constScanLine(y)), qint64(width) * 4);
    return file.error() == QFile::NoError ? 0 : 1;
}
