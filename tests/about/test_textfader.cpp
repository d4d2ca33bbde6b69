/*
 * Checks the fading text in three steps: the blending arithmetic on single pixels, whole frames
 * compared as pictures, and the running cycle as told by frameShown and complete. The first two
 * call static functions of TextFader and need no widget. The cycle tests set the time scale to 0,
 * so that frames follow without waiting while the intervals read back keep their nominal values.
 * The last test joins both sides: a real fader among other controls must show what composeFrame()
 * gives for the background it reports.
 */
#include "about/textfader.h"
#include "support/timelimits.h"

#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

namespace {

QFont smallArial()
{
    QFont font(QStringLiteral("Arial"));
    // Sized in pixels and not points, so the text does not grow with the screen's resolution and
    // the row limits in lineLayout() hold.
    font.setPixelSize(13);
    return font;
}

QImage plainGround(QColor colour = QColor(36, 94, 36))
{
    // The size that the fader has in the about box. RGB32 keeps alpha at 255, so pixels compare
    // directly with qRgb values.
    QImage image(349, 25, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Rows of the image holding a pixel other than the ground's.
bool inkInRows(const QImage &image, QRgb ground, int firstRow, int lastRow)
{
    // Both row numbers are included, and both must lie within the image.
    for (int y = firstRow; y <= lastRow; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != ground)
                return true;
    return false;
}

// First and last column holding ink, both included. An image without ink gives its width and -1, a
// first column beyond the last.
QPair<int, int> inkColumns(const QImage &image, QRgb ground)
{
    int first = image.width(), last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != ground) {
                first = qMin(first, x);
                last = qMax(last, x);
            }
    return {first, last};
}

// What the fader reported at the moment it signalled a frame, kept so that the sequence can be
// checked after the cycle has stopped.
struct Frame {
    int index;
    int level;
    // The nominal wait from this frame to the next, in milliseconds.
    int interval;
    // The line being faded out; empty while the first line comes in over the bare background.
    QString previous;
};

} // namespace

class TestTextFader : public QObject {
    Q_OBJECT
private slots:
    void blendPixel_data();
    void blendPixel();
    void firstLineFadesInOverBareBackground();
    void lineLayout_data();
    void lineLayout();
    void cycleRunsThroughAllLinesAndWraps();
    void repeatCountStopsAfterItsPasses();
    void backgroundIsWhatLiesBeneath();
};

void TestTextFader::blendPixel_data()
{
    QTest::addColumn<QRgb>("previous");
    QTest::addColumn<QRgb>("current");
    QTest::addColumn<int>("level");
    QTest::addColumn<QRgb>("expected");
    // 199 x 50 / 100 = 99 and 101 x 50 / 100 = 50, each truncated: 149, where
    // one division of the sum would give 150.
    QTest::newRow("halves truncated apart")
        << qRgb(101, 101, 101) << qRgb(199, 199, 199) << 50 << qRgb(149, 149, 149);
    // 255 x 4 / 100 = 10, 36 x 96 / 100 = 34: rounding would give 45.
    QTest::newRow("first step") << qRgb(36, 94, 36) << qRgb(255, 255, 255) << 4
                                << qRgb(44, 100, 44);
    // The same colour on both sides loses a unit to the truncations.
    QTest::newRow("same colour") << qRgb(36, 94, 36) << qRgb(36, 94, 36) << 52 << qRgb(35, 93, 35);
    // Red: 255 x 72 / 100 = 183. Green: 255 x 28 / 100 = 71. Blue: 40 x 28 / 100 = 11 and 240 x 72
    // / 100 = 172, together 183. Exchanged channels or weights would show.
    QTest::newRow("channels apart")
        << qRgb(0, 255, 40) << qRgb(255, 0, 240) << 72 << qRgb(183, 71, 183);
    // At both ends of the scale one product is exact and the other is 0, so no unit is lost: a
    // finished line has its true colour.
    QTest::newRow("level 100 is the current")
        << qRgb(10, 20, 30) << qRgb(200, 150, 100) << 100 << qRgb(200, 150, 100);
    QTest::newRow("level 0 is the previous")
        << qRgb(10, 20, 30) << qRgb(200, 150, 100) << 0 << qRgb(10, 20, 30);
}

void TestTextFader::blendPixel()
{
    QFETCH(QRgb, previous);
    QFETCH(QRgb, current);
    QFETCH(int, level);
    QFETCH(QRgb, expected);
    QCOMPARE(TextFader::blendPixel(previous, current, level), expected);

    // Two pixels: the first differs between the images, the second is the same in both.
    QImage before(2, 1, QImage::Format_RGB32);
    QImage after(2, 1, QImage::Format_RGB32);
    before.fill(previous);
    after.fill(current);
    after.setPixel(1, 0, previous);
    const QImage mixed = TextFader::blend(before, after, level);
    QCOMPARE(mixed.pixel(0, 0), expected);
    // Equal pixels go through the same arithmetic and may lose their unit too; blend() must not
    // skip them.
    QCOMPARE(mixed.pixel(1, 0), TextFader::blendPixel(previous, previous, level));
}

void TestTextFader::firstLineFadesInOverBareBackground()
{
    const QImage ground = plainGround();
    const QString line = QStringLiteral("DIU d'hypertension artérielle");
    const QImage full = TextFader::drawLine(ground, line, smallArial(), Qt::white);
    // An empty previous line stands for the bare background, and at level 100 nothing of it
    // remains.
    QCOMPARE(TextFader::composeFrame(ground, QString(), line, 100, smallArial(), Qt::white), full);

    const QImage half =
        TextFader::composeFrame(ground, QString(), line, 48, smallArial(), Qt::white);
    // Pixels without ink are compared as well, and they are not quite the ground's: red 36 gives
    // 36 x 48 / 100 = 17 and 36 x 52 / 100 = 18, together 35.
    for (int y = 0; y < ground.height(); ++y)
        for (int x = 0; x < ground.width(); ++x)
            QCOMPARE(half.pixel(x, y),
                     TextFader::blendPixel(ground.pixel(x, y), full.pixel(x, y), 48));

    // Crossing from another line: both lines show through.
    const QImage other = TextFader::drawLine(ground, QStringLiteral("Ancien interne des hôpitaux"),
                                             smallArial(), Qt::white);
    const QImage cross = TextFader::composeFrame(
        ground, QStringLiteral("Ancien interne des hôpitaux"), line, 48, smallArial(), Qt::white);
    QCOMPARE(cross, TextFader::blend(other, full, 48));
    // If the outgoing line were ignored, this frame would equal the one faded in from the bare
    // ground.
    QVERIFY(cross != half);
}

void TestTextFader::lineLayout_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("wraps");
    QTest::newRow("short") << QStringLiteral("DU d'échocardiographie") << false;
    QTest::newRow("ampersand") << QStringLiteral("&") << false;
    QTest::newRow("wider than the box")
        << QStringLiteral("Diplôme universitaire de cardiologie interventionnelle & de "
                          "rythmologie")
        << true;
}

void TestTextFader::lineLayout()
{
    QFETCH(QString, line);
    QFETCH(bool, wraps);
    const QImage ground = plainGround();
    const QRgb g = ground.pixel(0, 0);
    const QImage image = TextFader::drawLine(ground, line, smallArial(), Qt::white);

    // Something is drawn, "&" included (no accelerator prefix).
    QVERIFY(image != ground);
    // A single line keeps clear of the top and bottom rows of the box; the
    // wrapped block is taller than the box, centred on it and cut at both
    // ends.
    QCOMPARE(inkInRows(image, g, 0, 1), wraps);
    // Rows 22 to 24 are the last three of the 25.
    QCOMPARE(inkInRows(image, g, 22, 24), wraps);
    if (!wraps) {
        // Columns are compared for single lines alone.
        const auto [first, last] = inkColumns(image, g);
        const int left = first;
        // Bare columns on the right: with the last ink in column 248, 349 - 1 - 248 = 100. The two
        // pixels of tolerance leave room for glyphs whose ink does not fill their advance, and for
        // an odd remainder.
        const int right = image.width() - 1 - last;
        QVERIFY2(qAbs(left - right) <= 2,
                 qPrintable(QStringLiteral("%1 / %2").arg(left).arg(right)));
    }
}

void TestTextFader::cycleRunsThroughAllLinesAndWraps()
{
    QStringList lines;
    for (int i = 1; i <= 9; ++i)
        lines << QStringLiteral("Ligne %1").arg(i);

    // Never shown: the cycle runs all the same.
    TextFader fader;
    fader.setLines(lines);
    fader.setLineDelay(1250);
    fader.setTimeScale(0);
    QList<Frame> frames;
    // The interval is read inside the signal, when it already stands for the wait that follows the
    // frame being signalled.
    connect(&fader, &TextFader::frameShown, &fader, [&](int index, int level) {
        frames.append({index, level, fader.pendingInterval(), fader.previousLine()});
    });
    QSignalSpy completes(&fader, &TextFader::complete);

    fader.setActive(true);
    // No line is current until the start delay has run out; activation by itself shows nothing.
    QCOMPARE(fader.currentIndex(), -1);
    QCOMPARE(fader.pendingInterval(), TextFader::StartDelay);

    // Levels rise by 4 up to 100, so a line has 25 frames.
    const int perLine = 25;
    // 251 frames: ten whole lines and one frame more, which proves that the tenth line was
    // finished and left.
    QTRY_VERIFY_WITH_TIMEOUT(frames.size() >= 10 * perLine + 1, TimeLimits::done);
    fader.setActive(false);

    for (int pass = 0; pass < 10; ++pass) {
        // Ten passes over nine lines: pass 9 is back at index 0, which tests the wrap.
        const int index = pass % 9;
        int elapsed = 0;
        for (int step = 0; step < perLine; ++step) {
            const Frame &f = frames.at(pass * perLine + step);
            QCOMPARE(f.index, index);
            QCOMPARE(f.level, 4 * (step + 1));
            // 30 ms between two steps of a fade, then the line delay after the frame at level 100.
            QCOMPARE(f.interval, step + 1 < perLine ? 30 : 1250);
            // (pass + 8) % 9 is the index before this one, without going negative: 0 for pass 1,
            // and 17 % 9 = 8 for pass 9. Pass 0 has no line before it.
            if (step == 0)
                QCOMPARE(f.previous, pass == 0 ? QString() : lines.at((pass + 8) % 9));
            // The last frame's own wait is not added yet: 24 x 30 = 720 ms of fading. The 1250 ms
            // that follow make up the 1970 checked after the loop.
            if (step == 24)
                QCOMPARE(elapsed, 720);
            elapsed += f.interval;
        }
        // A line takes 1970 ms from its change to the next.
        QCOMPARE(elapsed, 1970);
    }
    // After the ninth line, the first one again, crossing from the ninth.
    QCOMPARE(frames.at(9 * perLine).index, 0);
    QCOMPARE(frames.at(9 * perLine).previous, lines.at(8));
    QVERIFY(completes.size() >= 10);
}

void TestTextFader::repeatCountStopsAfterItsPasses()
{
    TextFader fader;
    fader.setLines({QStringLiteral("un"), QStringLiteral("deux")});
    fader.setRepeatCount(2);
    fader.setTimeScale(0);
    QSignalSpy completes(&fader, &TextFader::complete);
    fader.setActive(true);
    QTRY_VERIFY_WITH_TIMEOUT(!fader.isActive(), TimeLimits::moment);
    // One signal for each line shown: 2 lines x 2 passes.
    QCOMPARE(completes.size(), 4);
    // The fader stops on the last line at full level; it neither goes blank nor returns to the
    // first.
    QCOMPARE(fader.currentIndex(), 1);
    QCOMPARE(fader.level(), 100);
}

void TestTextFader::backgroundIsWhatLiesBeneath()
{
    QWidget window;
    window.setFixedSize(401, 236);
    QPalette colours = window.palette();
    colours.setColor(QPalette::Window, QColor(36, 94, 36));
    window.setPalette(colours);
    // Without this the window's colour would not be painted as its own background.
    window.setAutoFillBackground(true);

    // A picture beneath the fader, smaller than the window so that the
    // window's colour shows at the right.
    QImage picture(300, 236, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y, 128));
    // Siblings stack in the order they are made, so this label lies below the fader and the one
    // made after it lies above.
    auto *below = new QLabel(&window);
    below->setGeometry(0, 0, 300, 236);
    below->setPixmap(QPixmap::fromImage(picture));

    auto *fader = new TextFader(&window);
    // Fader column 273 is window column 26 + 273 = 299, the last of the 300-pixel picture; column
    // 274 is the first to show the window's colour.
    fader->setGeometry(26, 148, 349, 25);
    fader->setFont(smallArial());
    fader->setTextColor(Qt::white);

    // A control above the fader is not part of what lies beneath it.
    auto *above = new QLabel(&window);
    // Reaches over the fader's columns 0 to 33 (window columns 26 to 59), so the check of column 0
    // below would find red if this label were counted.
    above->setGeometry(0, 140, 60, 40);
    above->setAutoFillBackground(true);
    QPalette red = above->palette();
    red.setColor(QPalette::Window, Qt::red);
    above->setPalette(red);

    const QImage beneath = fader->backgroundBeneath();
    QCOMPARE(beneath.size(), QSize(349, 25));
    for (int y = 0; y < 25; ++y) {
        QCOMPARE(beneath.pixel(0, y), picture.pixel(26, 148 + y));
        QCOMPARE(beneath.pixel(273, y), picture.pixel(299, 148 + y));
        QCOMPARE(beneath.pixel(274, y), qRgb(36, 94, 36));
        QCOMPARE(beneath.pixel(348, y), qRgb(36, 94, 36));
    }

    // On screen the fader shows exactly its composed frame.
    fader->setLines({QStringLiteral("Capacité de médecine du sport")});
    fader->setTimeScale(0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // One pass over one line: the fader stops by itself at level 100, and the grab below catches a
    // picture that no longer changes.
    fader->setRepeatCount(1);
    fader->setActive(true);
    QTRY_VERIFY(!fader->isActive());
    QCOMPARE(fader->level(), 100);
    const QImage shown = fader->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Composed on the background read before the fader had drawn anything. Equality therefore also
    // shows that the fader's own text does not get into what it takes for its background.
    const QImage expected = TextFader::composeFrame(beneath, QString(), fader->currentLine(), 100,
                                                    fader->font(), Qt::white);
    QCOMPARE(shown, expected);
}

// Fonts and widgets need the QApplication that this main() creates.
QTEST_MAIN(TestTextFader)
#include "test_textfader.moc"
