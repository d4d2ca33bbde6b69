// The two arms compared, through Calculate on the program's own window:
// the note's two lines, their colours as drawn, what a screen reader hears,
// and the block printed on the page through the private test queue of
// with-cupsd.sh, read back from the job.
#include "support/printfixture.h"
#include "support/programharness.h"

#include "app/startup.h"
#include "common/config.h"
#include "common/fonts.h"
#include "examination/armcomparisonnote.h"
#include "report/reportsheet_table.h"

#include <QAccessible>
#include <QImage>
#include <QPainter>
#include <QSpinBox>
#include <QtTest>

#include <cmath>

namespace {

const QColor windowGreen(36, 94, 36);

// The relative luminance and contrast ratio of two colours, as the
// guidelines for readable text define them.
double luminance(const QColor &colour)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) +
           0.0722 * channel(colour.blue());
}
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The pixels of a band of rows of a picture that are not the window's
// green: the ink the text left there.
struct Ink {
    QVector<QColor> pixels;
};
Ink inkOf(const QImage &image, int top, int bottom)
{
    Ink ink;
    for (int y = std::max(0, top); y < std::min(image.height(), bottom); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = QColor(image.pixel(x, y));
            if (pixel != windowGreen)
                ink.pixels << pixel;
        }
    return ink;
}

// Whether the ink is text drawn in `colour` on the green: an antialiased
// pixel is the green blended with the colour, each channel by the same
// share, so every pixel lies on the way from the green to the colour, and
// the strokes' cores come near the colour itself.
bool drawnIn(const Ink &ink, const QColor &colour)
{
    const double toward[] = {double(colour.red() - windowGreen.red()),
                             double(colour.green() - windowGreen.green()),
                             double(colour.blue() - windowGreen.blue())};
    const double length2 = toward[0] * toward[0] + toward[1] * toward[1] + toward[2] * toward[2];
    double strongest = 0;
    for (const QColor &pixel : ink.pixels) {
        const double from[] = {double(pixel.red() - windowGreen.red()),
                               double(pixel.green() - windowGreen.green()),
                               double(pixel.blue() - windowGreen.blue())};
        const double share =
            (from[0] * toward[0] + from[1] * toward[1] + from[2] * toward[2]) / length2;
        double off = 0;
        for (int c = 0; c < 3; ++c)
            off = std::max(off, std::abs(from[c] - share * toward[c]));
        if (off > 8)
            return false; // another colour
        strongest = std::max(strongest, share);
    }
    return strongest > 0.7;
}

} // namespace

class TestComparisonNote : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void throughCalculate_data();
    void throughCalculate();
    void boldOnlyAboveFifteen();
    void overlapsNothing();

private:
    void setPressures(int rs, int rd, int ls, int ld);
    // The note as drawn on the window, with the green around it.
    QImage drawnNote() const;

    std::unique_ptr<ProgramHarness> m_program;
    ArmComparisonNote *m_note = nullptr;
};

void TestComparisonNote::initTestCase()
{
    QVERIFY2(!keptJobsDir().isEmpty(), "run under with-cupsd.sh");
}

void TestComparisonNote::init()
{
    QVERIFY(emptyPrintQueue());
    m_program = std::make_unique<ProgramHarness>();
    QVERIFY(m_program->show());
    m_note = m_program->child<ArmComparisonNote>(QStringLiteral("ComparisonNote"));
    QVERIFY(m_note);
}

void TestComparisonNote::cleanup()
{
    m_program.reset();
}

void TestComparisonNote::setPressures(int rs, int rd, int ls, int ld)
{
    m_program->child<QSpinBox>(QStringLiteral("EDITSYSTOLIQUE"))->setValue(rs);
    m_program->child<QSpinBox>(QStringLiteral("EDITDIASTOLIQUE"))->setValue(rd);
    m_program->child<QSpinBox>(QStringLiteral("EDITSYSTOLIQUEG"))->setValue(ls);
    m_program->child<QSpinBox>(QStringLiteral("EDITDIASTOLIQUEG"))->setValue(ld);
}

QImage TestComparisonNote::drawnNote() const
{
    return m_program->window->grab(m_note->geometry()).toImage();
}

void TestComparisonNote::throughCalculate_data()
{
    QTest::addColumn<QString>("step"); // "calculate", "refused" or "new"
    QTest::addColumn<QList<int>>("pressures");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QString>("secondLine");
    QTest::addColumn<QColor>("colour");

    const QString small = QStringLiteral("Écart systolique inférieur à 10 mmHg");
    const QString confirm = QStringLiteral("Écart à confirmer ; suivre le bras ");
    const QString large = QStringLiteral("Écart supérieur à 15 mmHg ; suivre le bras ");
    const auto first = [](int dS, int dD) {
        return QStringLiteral("Écart entre les bras : PAS %1 mmHg, PAD %2 mmHg").arg(dS).arg(dD);
    };
    const QColor white(255, 255, 255), yellow(255, 209, 87), orange(255, 190, 110);
    const QString right = QStringLiteral("droit"), left = QStringLiteral("gauche");

    QTest::newRow("start-up") << "none" << QList<int>{} << first(5, 10) << small << white;
    QTest::newRow("equal arms") << "calculate" << QList<int>{130, 85, 130, 85} << first(0, 0)
                                << small << white;
    QTest::newRow("9, right higher")
        << "calculate" << QList<int>{139, 80, 130, 80} << first(9, 0) << small << white;
    QTest::newRow("9, left higher")
        << "calculate" << QList<int>{130, 80, 139, 80} << first(9, 0) << small << white;
    QTest::newRow("10, right higher")
        << "calculate" << QList<int>{140, 80, 130, 80} << first(10, 0) << confirm + right << yellow;
    QTest::newRow("10, left higher")
        << "calculate" << QList<int>{130, 80, 140, 80} << first(10, 0) << confirm + left << yellow;
    QTest::newRow("15, right higher") << "calculate" << QList<int>{145, 90, 130, 80}
                                      << first(15, 10) << confirm + right << yellow;
    QTest::newRow("15, left higher")
        << "calculate" << QList<int>{130, 80, 145, 90} << first(15, 10) << confirm + left << yellow;
    QTest::newRow("16, right higher")
        << "calculate" << QList<int>{146, 80, 130, 80} << first(16, 0) << large + right << orange;
    QTest::newRow("16, left higher")
        << "calculate" << QList<int>{130, 80, 146, 80} << first(16, 0) << large + left << orange;
    QTest::newRow("diastolic only")
        << "calculate" << QList<int>{130, 100, 130, 60} << first(0, 40) << small << white;
    QTest::newRow("widest, 250/150 and 50/30") << "calculate" << QList<int>{250, 150, 50, 30}
                                               << first(200, 120) << large + right << orange;
    // A refused Calculate (left diastolic above its systolic) leaves the
    // note of the calculation before it.
    QTest::newRow("refused") << "refused" << QList<int>{146, 80, 100, 120} << first(5, 10) << small
                             << white;
    QTest::newRow("New") << "new" << QList<int>{} << QString() << QString() << QColor();
}

void TestComparisonNote::throughCalculate()
{
    QFETCH(QString, step);
    QFETCH(QList<int>, pressures);
    QFETCH(QString, firstLine);
    QFETCH(QString, secondLine);
    QFETCH(QColor, colour);

    if (!pressures.isEmpty())
        setPressures(pressures.at(0), pressures.at(1), pressures.at(2), pressures.at(3));
    if (step == QLatin1String("calculate") || step == QLatin1String("refused"))
        QTest::mouseClick(m_program->child(QStringLiteral("Image10")), Qt::LeftButton);
    else if (step == QLatin1String("new"))
        QTest::mouseClick(m_program->child(QStringLiteral("Image5")), Qt::LeftButton);

    // The two lines, and what a screen reader hears.
    QCOMPARE(m_note->firstLine(), firstLine);
    QCOMPARE(m_note->secondLine(), secondLine);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(m_note);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::StaticText);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Écart entre les bras"));
    QCOMPARE(accessible->text(QAccessible::Description),
             firstLine.isEmpty() ? QString() : firstLine + QStringLiteral(" ; ") + secondLine);

    // As drawn: the first line white, the second in its band's colour, each
    // readable on the window's green.
    m_program->window->repaint();
    const QImage note = drawnNote();
    // Kept for a look when asked.
    const QString keep = qEnvironmentVariable("PULSIDOR_KEEP_PICTURES_DIR");
    if (!keep.isEmpty())
        m_program->window->grab().save(
            QDir(keep).filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-') +
                                QStringLiteral(".png")));
    const int lineHeight = QFontMetrics(designFont(QStringLiteral("Arial"), 11)).height();
    const Ink firstInk = inkOf(note, 0, lineHeight);
    const Ink secondInk = inkOf(note, lineHeight + 1, 2 * lineHeight + 1);
    if (firstLine.isEmpty()) {
        QCOMPARE(firstInk.pixels.size() + secondInk.pixels.size(), 0);
    } else {
        QVERIFY2(drawnIn(firstInk, Qt::white), "first line not white");
        QVERIFY2(drawnIn(secondInk, colour), qPrintable(colour.name()));
        QVERIFY(contrast(colour, windowGreen) >= 4.5);
    }

    // The printed block, from a real print to the test queue.
    const QVector<PdfPage> pages = m_program->printAndReadBack();
    QCOMPARE(pages.size(), 1);
    QVERIFY2(m_program->unexpectedBoxes.isEmpty(),
             qPrintable(m_program->unexpectedBoxes.join(u'|')));
    const PdfPage &page = pages.first();
    for (const char *fixed : {"QRLabel44", "QRLabel45", "QRLabel47", "QRLabel48", "QRLabel50"}) {
        const QString text =
            QString::fromUtf8(ReportSheet::findPrintable(QLatin1String(fixed))->text);
        const QString problem = checkLabelText(page, QLatin1String(fixed), text);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    const auto words = [](const QString &text) { return text.split(u' ', Qt::SkipEmptyParts); };
    const QStringList differences =
        firstLine.isEmpty() ? QStringList() : firstLine.split(u':').at(1).split(u',');
    const auto number = [&](int i) {
        return differences.isEmpty() ? QStringList() : QStringList{words(differences.at(i)).at(1)};
    };
    QCOMPARE(wordsInBox(page, QStringLiteral("QRLabel46")), number(0));
    QCOMPARE(wordsInBox(page, QStringLiteral("QRLabel49")), number(1));
    QCOMPARE(wordsInBox(page, QStringLiteral("QRLabel51")), words(secondLine));
    if (!secondLine.isEmpty()) {
        const QString problem = checkLabelText(page, QStringLiteral("QRLabel51"), secondLine);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
}

void TestComparisonNote::boldOnlyAboveFifteen()
{
    // The same second line drawn in the regular and in the bold font: the
    // note's own ink matches the bold one above 15 mmHg only.
    const auto referenceInk = [this](const QString &text, bool bold) {
        QImage image(m_note->size(), QImage::Format_RGB32);
        image.fill(windowGreen);
        QPainter painter(&image);
        painter.setFont(designFont(QStringLiteral("Arial"), 11, bold));
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, image.width(), 40), Qt::AlignLeft | Qt::AlignTop, text);
        painter.end();
        return int(inkOf(image, 0, image.height()).pixels.size());
    };
    const int lineHeight = QFontMetrics(designFont(QStringLiteral("Arial"), 11)).height();
    for (const bool above : {false, true}) {
        setPressures(above ? 146 : 145, 80, 130, 80);
        QTest::mouseClick(m_program->child(QStringLiteral("Image10")), Qt::LeftButton);
        m_program->window->repaint();
        const int ink = int(inkOf(drawnNote(), lineHeight + 1, 2 * lineHeight + 1).pixels.size());
        const int regular = referenceInk(m_note->secondLine(), false);
        const int bold = referenceInk(m_note->secondLine(), true);
        QVERIFY(bold > regular);
        const bool closerToBold = std::abs(ink - bold) < std::abs(ink - regular);
        QCOMPARE(closerToBold, above);
    }
}

void TestComparisonNote::overlapsNothing()
{
    // In the free band above the charts, right of the heading, under the
    // command bar; only the frame along the window's edges spans it.
    const QRect note = m_note->geometry();
    QVERIFY(QRect(0, 0, 792, 566).contains(note));
    for (QWidget *other :
         m_program->window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (other == m_note || other->objectName() == QLatin1String("Shape1") ||
            !other->isVisible())
            continue;
        QVERIFY2(!other->geometry().intersects(note), qPrintable(other->objectName()));
    }
}

int main(int argc, char *argv[])
{
    useFrenchSettings();
    QApplication app(argc, argv);
    nameTheApplication();
    TestComparisonNote test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_comparisonnote.moc"
