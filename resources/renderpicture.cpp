// Renders one of the program's vector pictures at one size into a PNG: the
// icons of the desktop's icon theme, and the pictures of the windows at their
// exact sizes. SIZE is N (square) or WxH, in pixels. An OUTPUT ending in
// .argb gets the raw pixels, one ending in .ico a Windows icon file holding
// that one image (32-bit colour with its alpha channel).
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

void putLittleEndian(QByteArray &bytes, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.append(char((value >> (8 * i)) & 0xff));
}

// An icon file with one image, stored as a device-independent bitmap: the
// icon directory, its one entry, the bitmap header (twice the height: the
// colour rows, then the transparency mask), the rows bottom up in blue,
// green, red, alpha order, and a mask of zeros (the alpha channel decides).
bool writeIcon(const QImage &image, const QString &output)
{
    const int width = image.width();
    const int height = image.height();
    if (width > 256 || height > 256)
        return false;
    const int maskRowBytes = ((width + 31) / 32) * 4;
    const quint32 pixelBytes = quint32(width) * quint32(height) * 4;
    const quint32 maskBytes = quint32(maskRowBytes) * quint32(height);
    const quint32 bitmapBytes = 40 + pixelBytes + maskBytes;

    QByteArray bytes;
    putLittleEndian(bytes, 0, 2); // reserved
    putLittleEndian(bytes, 1, 2); // an icon
    putLittleEndian(bytes, 1, 2); // one image
    bytes.append(char(width == 256 ? 0 : width));
    bytes.append(char(height == 256 ? 0 : height));
    bytes.append(char(0));        // no palette
    bytes.append(char(0));        // reserved
    putLittleEndian(bytes, 1, 2); // colour planes
    putLittleEndian(bytes, 32, 2);
    putLittleEndian(bytes, bitmapBytes, 4);
    putLittleEndian(bytes, 6 + 16, 4);

    putLittleEndian(bytes, 40, 4);
    putLittleEndian(bytes, quint32(width), 4);
    putLittleEndian(bytes, quint32(height) * 2, 4);
    putLittleEndian(bytes, 1, 2);
    putLittleEndian(bytes, 32, 2);
    putLittleEndian(bytes, 0, 4); // no compression
    putLittleEndian(bytes, pixelBytes + maskBytes, 4);
    putLittleEndian(bytes, 0, 4);
    putLittleEndian(bytes, 0, 4);
    putLittleEndian(bytes, 0, 4);
    putLittleEndian(bytes, 0, 4);
    for (int y = height - 1; y >= 0; --y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            bytes.append(char(qBlue(row[x])));
            bytes.append(char(qGreen(row[x])));
            bytes.append(char(qRed(row[x])));
            bytes.append(char(qAlpha(row[x])));
        }
    }
    bytes.append(QByteArray(int(maskBytes), '\0'));

    QFile file(output);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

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
    if (output.endsWith(QLatin1String(".ico")))
        return writeIcon(image.convertToFormat(QImage::Format_ARGB32), output) ? 0 : 1;
    if (!output.endsWith(QLatin1String(".argb")))
        return image.save(output) ? 0 : 1;
    // Raw premultiplied ARGB32 pixels after their width, their height and
    // whether every pixel is opaque (1, else 0; three little-endian 32-bit
    // numbers): the program shows them straight from its resources, with
    // nothing to decode, nor to look through for transparency.
    QFile file(output);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    const auto putNumber = [&file](quint32 value) {
        const char bytes[4] = {char(value & 0xff), char((value >> 8) & 0xff),
                               char((value >> 16) & 0xff), char((value >> 24) & 0xff)};
        file.write(bytes, 4);
    };
    bool opaque = true;
    for (int y = 0; y < height && opaque; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width && opaque; ++x)
            opaque = qAlpha(row[x]) == 255;
    }
    putNumber(quint32(width));
    putNumber(quint32(height));
    putNumber(opaque ? 1 : 0);
    for (int y = 0; y < height; ++y)
        file.write(reinterpret_cast<const char *>(image.constScanLine(y)), qint64(width) * 4);
    return file.error() == QFile::NoError ? 0 : 1;
}
