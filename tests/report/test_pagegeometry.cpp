// The printed page against the sheet's own description, written here once
// more from its figures, not read from the program's table: each text of
// the page where its printable stands (left, top, width, height in
// millimetres from the band's corner, the band 10 mm from the paper's
// corner), in its font's size, with its alignment, within half a
// millimetre; and the two rules where they stand.
#include "support/printfixture.h"
#include "support/timelimits.h"
#include "support/tools.h"

#include "report/impression.h"

#include <QImage>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

enum Align { Left, Right, Centre };

struct Printed {
    const char *name;
    double left, top, width, height; // mm, from the band's corner
    double points;                   // font size
    Align align;
    const char *text; // the fixed text; none for a value label
};

// The sheet's printables that show a text, as its description gives them.
const Printed printables[] = {
    {"QRLabel1", 51.06, 10.58, 128.32, 9.79, 22, Centre, "Interprétation des chiffres tensionnels"},
    {"QRLabel14", 48.68, 31.49, 53.18, 5.03, 10, Left, "Nom"},
    {"QRLabel15", 48.68, 37.84, 53.18, 5.03, 10, Left, "Prénom"},
    {"QRLabel16", 48.68, 44.19, 53.18, 5.03, 10, Left, "Date de naissance"},
    {"QRLabel2", 127.00, 31.49, 53.18, 5.29, 10, Right, nullptr},
    {"QRLabel3", 127.00, 37.84, 53.18, 5.29, 10, Right, nullptr},
    {"QRLabel4", 127.00, 44.19, 53.18, 5.29, 10, Right, nullptr},
    {"QRLabel7", 150.28, 150.02, 17.20, 5.29, 10, Right, nullptr},
    {"QRLabel8", 150.28, 156.37, 17.20, 5.29, 10, Right, nullptr},
    {"QRLabel10", 150.28, 162.72, 17.20, 5.29, 10, Right, nullptr},
    {"QRLabel18", 150.28, 175.42, 17.20, 5.29, 10, Right, nullptr},
    {"QRLabel26", 48.68, 143.67, 53.18, 5.03, 10, Left, "Pression humérale droite"},
    {"QRLabel17", 48.68, 50.54, 53.18, 5.03, 10, Left, "Date de l' examen"},
    {"QRLabel5", 127.00, 50.54, 53.18, 5.29, 10, Right, nullptr},
    {"QRLabel28", 167.22, 150.02, 12.96, 5.29, 10, Right, "mmHg"},
    {"QRLabel29", 167.22, 156.37, 12.96, 5.29, 10, Right, "mmHg"},
    {"QRLabel30", 167.22, 162.72, 12.96, 5.29, 10, Right, "mmHg"},
    {"QRLabel31", 167.22, 169.07, 12.96, 5.29, 10, Right, nullptr},
    {"QRLabel32", 167.22, 175.42, 12.96, 5.29, 10, Right, "mmHg"},
    {"QRLabel11", 46.57, 264.32, 135.73, 5.03, 12, Centre, nullptr},
    {"QRLabel13", 46.57, 269.88, 135.73, 5.03, 12, Centre, nullptr},
    {"QRLabel19", 48.68, 150.02, 53.18, 5.03, 10, Left, "Pression systolique "},
    {"QRLabel9", 48.68, 156.37, 53.18, 5.03, 10, Left, "Pression diastolique"},
    {"QRLabel20", 48.68, 162.72, 53.18, 5.03, 10, Left, "Pression pulsée"},
    {"QRLabel21", 48.68, 169.07, 53.18, 5.03, 10, Left, "Indice de pression pulsée"},
    {"QRLabel22", 48.68, 175.42, 53.18, 5.03, 10, Left, "Pression moyenne"},
    {"QRLabel6", 48.68, 186.00, 53.18, 5.03, 10, Left, "Pression humérale gauche"},
    {"QRLabel12", 48.68, 192.35, 53.18, 5.03, 10, Left, "Pression systolique "},
    {"QRLabel23", 48.68, 198.70, 53.18, 5.03, 10, Left, "Pression diastolique"},
    {"QRLabel24", 48.68, 205.05, 53.18, 5.03, 10, Left, "Pression pulsée"},
    {"QRLabel25", 48.68, 211.40, 53.18, 5.03, 10, Left, "Indice de pression pulsée"},
    {"QRLabel27", 48.68, 217.75, 53.18, 5.03, 10, Left, "Pression moyenne"},
    {"QRLabel33", 167.22, 192.35, 12.96, 5.03, 10, Right, "mmHg"},
    {"QRLabel34", 167.22, 198.70, 12.96, 5.03, 10, Right, "mmHg"},
    {"QRLabel35", 167.22, 205.05, 12.96, 5.03, 10, Right, "mmHg"},
    {"QRLabel36", 167.22, 211.40, 12.96, 5.03, 10, Right, nullptr},
    {"QRLabel37", 167.22, 217.75, 12.96, 5.03, 10, Right, "mmHg"},
    {"QRLabel38", 150.28, 192.35, 17.20, 5.03, 10, Right, nullptr},
    {"QRLabel39", 150.28, 198.70, 17.20, 5.03, 10, Right, nullptr},
    {"QRLabel40", 150.28, 205.05, 17.20, 5.03, 10, Right, nullptr},
    {"QRLabel41", 150.28, 217.75, 17.20, 5.03, 10, Right, nullptr},
    {"QRLabel42", 46.57, 59.00, 65.88, 6.09, 14, Centre, "Bras droit"},
    {"QRLabel43", 116.42, 59.00, 65.88, 6.09, 14, Centre, "Bras gauche"},
};

constexpr double bandCorner = 10.0; // mm, from the paper's left and top edges
constexpr double tolerance = 0.5;   // mm
// A line of Arial (or its metric twin) from its ascent to its descent, in
// ems: what pdftotext gives as a word's height.
constexpr double lineEms = 0.905 + 0.212;
constexpr double mmPerPoint = 25.4 / 72.0;

// Texts that fit their boxes whole, one line each, so that the words on the
// page are the whole text.
Examination fittingExamination()
{
    Examination e = startUpExamination();
    e.left.meanPressure = QStringLiteral("86,7");
    e.left.pulsePressureIndex = QStringLiteral("0,42");
    return e;
}

} // namespace

class TestPageGeometry : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void textAtItsPlace_data();
    void textAtItsPlace();
    void rulesAtTheirPlace();

private:
    QTemporaryDir m_dir;
    QString m_pdf;
    PdfPage m_page;
};

void TestPageGeometry::initTestCase()
{
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    m_pdf = m_dir.filePath(QStringLiteral("page.pdf"));
    TQuickReportImage sheet(nullptr);
    sheet.takeExamination(fittingExamination());
    {
        QPdfWriter writer(m_pdf);
        QCOMPARE(sheet.printOn(writer).fate, PrintFate::Printed);
    }
    const QVector<PdfPage> pages = readPdfWords(m_pdf);
    QCOMPARE(pages.size(), 1);
    m_page = pages.first();
    QVERIFY(std::abs(m_page.widthMm - 210.0) < tolerance);
    QVERIFY(std::abs(m_page.heightMm - 297.0) < tolerance);
}

void TestPageGeometry::textAtItsPlace_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(printables)); ++i)
        QTest::newRow(printables[i].name) << i;
}

void TestPageGeometry::textAtItsPlace()
{
    QFETCH(int, row);
    const Printed &p = printables[row];
    const double left = bandCorner + p.left;
    const double top = bandCorner + p.top;
    const double right = left + p.width;
    const double bottom = top + p.height;
    // The words whose middle lies in the box.
    QStringList words;
    double xMin = 1e9, xMax = -1e9, yMin = 1e9, yMax = -1e9;
    for (const PdfWord &w : m_page.words) {
        const double middle = (w.yMin + w.yMax) / 2;
        const double centre = (w.xMin + w.xMax) / 2;
        if (middle < top || middle > bottom || centre < left || centre > right)
            continue;
        words << w.text;
        xMin = std::min(xMin, w.xMin);
        xMax = std::max(xMax, w.xMax);
        yMin = std::min(yMin, w.yMin);
        yMax = std::max(yMax, w.yMax);
    }
    QVERIFY2(!words.isEmpty(), "no text in the box");
    if (p.text)
        QCOMPARE(words.join(u' '), QString::fromUtf8(p.text).simplified());
    const auto near = [](double got, double wanted) { return std::abs(got - wanted) <= tolerance; };
    const QString at = QStringLiteral("\"%1\" from %2 to %3 mm across, %4 to %5 mm down")
                           .arg(words.join(u' '))
                           .arg(xMin, 0, 'f', 2)
                           .arg(xMax, 0, 'f', 2)
                           .arg(yMin, 0, 'f', 2)
                           .arg(yMax, 0, 'f', 2);
    switch (p.align) {
    case Left:
        QVERIFY2(near(xMin, left), qPrintable(at));
        break;
    case Right:
        QVERIFY2(near(xMax, right), qPrintable(at));
        break;
    case Centre:
        QVERIFY2(near((xMin + xMax) / 2, (left + right) / 2), qPrintable(at));
        break;
    }
    QVERIFY2(near(yMin, top), qPrintable(at));
    QVERIFY2(near(yMax - yMin, p.points * mmPerPoint * lineEms), qPrintable(at));
}

void TestPageGeometry::rulesAtTheirPlace()
{
    // The page drawn at 254 dpi: ten pixels a millimetre.
    const ToolRun render =
        runTool(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"),
                 QStringLiteral("-singlefile"), m_pdf, m_dir.filePath(QStringLiteral("page"))},
                TimeLimits::slow);
    QVERIFY2(render.ok(), qPrintable(render.failure));
    const QImage page(m_dir.filePath(QStringLiteral("page.png")));
    QVERIFY(!page.isNull());
    // The black rule and the grey one, 139.96 mm long from 44.45 mm, 0.53 mm
    // high at 8.47 and 21.70 mm; above and below them, white.
    const struct {
        double top;
        bool black;
    } rules[] = {{8.47, true}, {21.70, false}};
    for (const auto &rule : rules) {
        const int y = int(std::lround((bandCorner + rule.top + 0.26) * 10));
        for (const double x : {44.45 + 1, 114.43, 184.41 - 1}) {
            const QColor inside = page.pixelColor(int(std::lround((bandCorner + x) * 10)), y);
            QVERIFY2(rule.black ? inside.lightness() < 60 : inside.lightness() < 220,
                     qPrintable(QStringLiteral("%1 at %2 mm").arg(inside.name()).arg(x)));
            for (const int off : {-8, 8}) {
                const QColor outside =
                    page.pixelColor(int(std::lround((bandCorner + x) * 10)), y + off);
                QVERIFY2(outside.lightness() > 240,
                         qPrintable(QStringLiteral("%1 %2 pixels off the rule at %3 mm")
                                        .arg(outside.name())
                                        .arg(off)
                                        .arg(x)));
            }
        }
        // Ends where it ends.
        for (const double x : {44.45 - 1, 184.41 + 1}) {
            const QColor beyond = page.pixelColor(int(std::lround((bandCorner + x) * 10)), y);
            QVERIFY2(beyond.lightness() > 240, qPrintable(QStringLiteral("at %1 mm").arg(x)));
        }
    }
}

QTEST_MAIN(TestPageGeometry)
#include "test_pagegeometry.moc"
