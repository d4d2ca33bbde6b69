// The two arms compared, through Calculate on the program's own window:
// the note's two lines, their colours as drawn, what a screen reader hears,
// and the block printed on the page through the private test queue of
// with-cupsd.sh, read back from the job.
#include "support/dialoganswerer.h"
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
    void printedBlock_data();
    void printedBlock();
    void boldOnlyAboveFifteen();
    void overlapsNothing();

private:
    void setPressures(const QList<int> &pressures);
    // Runs a step of the physician's: "calculate", "new", "new, calculate"
    // (New, the pressures given, then Calculate) or "none".
    void run(const QString &step, const QList<int> &pressures);
    // The note as drawn on the window, with the green around it.
    QImage drawnNote() const;

    std::unique_ptr<ProgramHarness> m_program;
    ArmComparisonNote *m_note = nullptr;
};

namespace {

const QString small = QStringLiteral("Écart systolique inférieur à 10\u00a0mmHg");
const QString confirm = QStringLiteral("Écart à confirmer\u00a0; bras de référence\u00a0: ");
const QString large =
    QStringLiteral("Écart supérieur à 15\u00a0mmHg, à confirmer\u00a0; bras de référence\u00a0: ");
const QString oneArm = QStringLiteral("Écart entre les bras\u00a0: bras gauche non mesuré");

QString first(int dS, int dD)
{
    return QStringLiteral("Écart entre les bras\u00a0: PAS %1\u00a0mmHg, PAD %2\u00a0mmHg")
        .arg(dS)
        .arg(dD);
}

} // namespace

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

void TestComparisonNote::setPressures(const QList<int> &pressures)
{
    const char *names[] = {"EDITSYSTOLIQUE", "EDITDIASTOLIQUE", "EDITSYSTOLIQUEG",
                           "EDITDIASTOLIQUEG"};
    for (int i = 0; i < pressures.size(); ++i)
        m_program->child<QSpinBox>(QLatin1String(names[i]))->setValue(pressures.at(i));
}

void TestComparisonNote::run(const QString &step, const QList<int> &pressures)
{
    if (step.startsWith(QLatin1String("new")))
        QTest::mouseClick(m_program->child(QStringLiteral("Image5")), Qt::LeftButton);
    setPressures(pressures);
    if (step.endsWith(QLatin1String("calculate")))
        QTest::mouseClick(m_program->child(QStringLiteral("Image10")), Qt::LeftButton);
}

QImage TestComparisonNote::drawnNote() const
{
    return m_program->window->grab(m_note->geometry()).toImage();
}

void TestComparisonNote::throughCalculate_data()
{
    QTest::addColumn<QString>("step");
    // Right S, D, then left S, D; after New, only the first ones given.
    QTest::addColumn<QList<int>>("pressures");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QString>("secondLine");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("drawnLines");

    const QColor white(255, 255, 255), yellow(255, 209, 87), orange(255, 190, 110);

    QTest::newRow("start-up") << "none" << QList<int>{} << first(5, 10) << small << white << 2;
    QTest::newRow("below 10") << "calculate" << QList<int>{139, 80, 130, 80} << first(9, 0) << small
                              << white << 2;
    QTest::newRow("10 to 15, left higher")
        << "calculate" << QList<int>{130, 80, 140, 80} << first(10, 0)
        << confirm + QStringLiteral("gauche") << yellow << 2;
    // The longest second line goes on over a third one.
    QTest::newRow("above 15, right higher")
        << "calculate" << QList<int>{146, 80, 130, 80} << first(16, 0)
        << large + QStringLiteral("droit") << orange << 3;
    // A refused Calculate (left diastolic above its systolic) leaves the
    // note of the calculation before it.
    QTest::newRow("refused") << "calculate" << QList<int>{146, 80, 100, 120} << first(5, 10)
                             << small << white << 2;
    QTest::newRow("New") << "new" << QList<int>{} << QString() << QString() << QColor() << 0;
    // After New only the right arm measured, the left one left at 100/60
    // and said not measured ("&Non").
    QTest::newRow("one arm measured")
        << "new, calculate" << QList<int>{165, 95} << oneArm << QString() << QColor() << 1;
    QTest::newRow("no arm measured")
        << "new, calculate" << QList<int>{} << QString() << QString() << QColor() << 0;
}

void TestComparisonNote::throughCalculate()
{
    QFETCH(QString, step);
    QFETCH(QList<int>, pressures);
    QFETCH(QString, firstLine);
    QFETCH(QString, secondLine);
    QFETCH(QColor, colour);
    QFETCH(int, drawnLines);

    DialogAnswerer answerer(Reply::no());
    run(step, pressures);
    // Only a refused Calculate says something: an arm refused, or no arm
    // measured; and Calculate after New asks about the arms left at 100/60.
    const bool refused = QTest::currentDataTag() == QLatin1String("refused") ||
                         QTest::currentDataTag() == QLatin1String("no arm measured");
    const bool asked = step == QLatin1String("new, calculate");
    QCOMPARE(answerer.count(QLatin1String(TForm1::refusedCalculateBoxName)), refused ? 1 : 0);
    QCOMPARE(answerer.count(QLatin1String(TForm1::measuredQuestionName)), asked ? 1 : 0);
    QCOMPARE(answerer.seen().size(), (refused ? 1 : 0) + (asked ? 1 : 0));

    // The two lines, and what a screen reader hears.
    QCOMPARE(m_note->firstLine(), firstLine);
    QCOMPARE(m_note->secondLine(), secondLine);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(m_note);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::StaticText);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Écart entre les bras"));
    QCOMPARE(accessible->text(QAccessible::Description),
             secondLine.isEmpty() ? firstLine
                                  : firstLine + QStringLiteral("\u00a0; ") + secondLine);

    // Each line drawn within the note's width, none clipped.
    const QStringList lines = m_note->drawnLines();
    QCOMPARE(lines.size(), drawnLines);
    const auto letters = [](QString text) { return text.remove(u' ').remove(QChar(0xa0)); };
    QCOMPARE(letters(lines.join(QString())), letters(firstLine + secondLine));
    for (int i = 0; i < lines.size(); ++i) {
        const bool bold = i > 0 && m_note->comparison() &&
                          ArmComparisonNote::secondLineBold(m_note->comparison()->band);
        QVERIFY2(QFontMetrics(m_note->lineFont(bold)).horizontalAdvance(lines.at(i)) <=
                     m_note->width(),
                 qPrintable(lines.at(i)));
    }

    // As drawn: the first line white, the others in their band's colour,
    // each readable on the window's green; the lines in the middle of the
    // note's height.
    m_program->window->repaint();
    const QImage note = drawnNote();
    // Kept for a look when asked.
    const QString keep = qEnvironmentVariable("PULSIDOR_KEEP_PICTURES_DIR");
    if (!keep.isEmpty())
        m_program->window->grab().save(
            QDir(keep).filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-') +
                                QStringLiteral(".png")));
    const int lineHeight = QFontMetrics(designFont(QStringLiteral("Arial"), 11)).height();
    const int top = (m_note->height() - (drawnLines * (lineHeight + 1) - 1)) / 2;
    if (drawnLines == 0) {
        QCOMPARE(inkOf(note, 0, note.height()).pixels.size(), 0);
        return;
    }
    QCOMPARE(inkOf(note, 0, top).pixels.size(), 0);
    for (int i = 0; i < drawnLines; ++i) {
        const int lineTop = top + i * (lineHeight + 1);
        const Ink ink = inkOf(note, lineTop, lineTop + lineHeight);
        const QColor expected = i == 0 ? QColor(Qt::white) : colour;
        QVERIFY2(drawnIn(ink, expected), qPrintable(QString::number(i) + expected.name()));
        QVERIFY(contrast(expected, windowGreen) >= 4.5);
    }
}

void TestComparisonNote::printedBlock_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QList<int>>("pressures");
    QTest::addColumn<QStringList>("differences");
    QTest::addColumn<QString>("verdict");

    // One print: the longest verdict, whole on its row. (The block's texts
    // for each band and for one arm are those of the comparison, checked
    // without a print.)
    QTest::newRow("the longest verdict")
        << "calculate" << QList<int>{130, 80, 250, 150} << QStringList{"120", "70"}
        << large + QStringLiteral("gauche");
}

void TestComparisonNote::printedBlock()
{
    QFETCH(QString, step);
    QFETCH(QList<int>, pressures);
    QFETCH(QStringList, differences);
    QFETCH(QString, verdict);

    run(step, pressures);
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
    QCOMPARE(wordsInBox(page, QStringLiteral("QRLabel46")), differences.mid(0, 1));
    QCOMPARE(wordsInBox(page, QStringLiteral("QRLabel49")), differences.mid(1, 1));
    // The whole verdict on its row, no word past the row's end.
    const QString problem = checkLabelText(page, QStringLiteral("QRLabel51"), verdict);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestComparisonNote::boldOnlyAboveFifteen()
{
    // The same lines after the first drawn in the regular and in the bold
    // font: the note's own ink matches the bold ones above 15 mmHg only.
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
        setPressures({above ? 146 : 145, 80, 130, 80});
        QTest::mouseClick(m_program->child(QStringLiteral("Image10")), Qt::LeftButton);
        m_program->window->repaint();
        const QStringList lines = m_note->drawnLines();
        const int top = (m_note->height() - (int(lines.size()) * (lineHeight + 1) - 1)) / 2;
        const int ink =
            int(inkOf(drawnNote(), top + lineHeight + 1, m_note->height()).pixels.size());
        int regular = 0, bold = 0;
        for (const QString &line : lines.mid(1)) {
            regular += referenceInk(line, false);
            bold += referenceInk(line, true);
        }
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
