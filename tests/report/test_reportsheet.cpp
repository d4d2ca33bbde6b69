// The printed sheet drawn to a PDF: every text at its place, the page, the
// need-data protocol, the chart copies, the cut of over-wide values, and
// the colours of the banner and rules.
#include "support/printfixture.h"
#include "support/sheetbox.h"

#include "common/config.h"
#include "report/impression.h"
#include "report/printcommand.h"
#include "report/reportengine.h"
#include "report/reportsheet_table.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

using namespace ReportSheet;

class TestReportSheet : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString printToPdf(TQuickReportImage &sheet, const QString &name, PrintFate *result = nullptr)
    {
        const QString file = m_dir.filePath(name + QStringLiteral(".pdf"));
        {
            QPdfWriter pdf(file);
            const PrintReport r = sheet.printOn(pdf);
            if (result)
                *result = r.fate;
        }
        // Kept for a look when asked.
        const QByteArray keep = qgetenv("PULSIDOR_KEEP_PDF_DIR");
        if (!keep.isEmpty()) {
            QFile::remove(QString::fromLocal8Bit(keep) + QLatin1Char('/') + name +
                          QStringLiteral(".pdf"));
            QFile::copy(file, QString::fromLocal8Bit(keep) + QLatin1Char('/') + name +
                                  QStringLiteral(".pdf"));
        }
        return file;
    }

private slots:
    void everyFixedTextAtItsPlace();
    void valuesAtTheirPlace_data();
    void valuesAtTheirPlace();
    void overWideValuesPrintTheirLeadingPart_data();
    void overWideValuesPrintTheirLeadingPart();
    void aLongNamePrintsItsLeadingWords_data();
    void aLongNamePrintsItsLeadingWords();
    void notesPrintWithoutMovingAnything();
    void placesFromTheLayout();
    void needDataRunsBeforeAndAfterTheBand();
    void bannerAndRulesColours();
};

void TestReportSheet::everyFixedTextAtItsPlace()
{
    TQuickReportImage sheet(nullptr);
    const auto pages = readPdfWords(printToPdf(sheet, QStringLiteral("fixed")));
    QCOMPARE(pages.size(), 1);
    const PdfPage &page = pages.first();
    QVERIFY(qAbs(page.widthMm - 210.0) < 0.5);
    QVERIFY(qAbs(page.heightMm - 297.0) < 0.5);
    int checked = 0;
    for (int i = 0; i < printableCount(); ++i) {
        const Printable &p = printable(i);
        // The template prints as a page of two measured arms.
        if (p.kind != Kind::Label || p.isValueLabel() || !printsFor(p, nullptr))
            continue;
        const QString problem =
            checkLabelText(page, QLatin1String(p.name), QString::fromUtf8(p.text));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        ++checked;
    }
    QCOMPARE(checked, 29 + 5); // the sheet's own and those of the arms' comparison
}

void TestReportSheet::valuesAtTheirPlace_data()
{
    QTest::addColumn<bool>("afterNew");
    QTest::newRow("start-up") << false;
    QTest::newRow("after New") << true;
}

void TestReportSheet::valuesAtTheirPlace()
{
    QFETCH(bool, afterNew);
    TQuickReportImage sheet(nullptr);
    sheet.takeExamination(afterNew ? afterNewExamination() : startUpExamination());
    const auto pages = readPdfWords(printToPdf(sheet, QLatin1String(QTest::currentDataTag())));
    QCOMPARE(pages.size(), 1);
    for (int i = 0; i < printableCount(); ++i) {
        if (!printable(i).isValueLabel())
            continue;
        const QString target = QLatin1String(printable(i).name);
        const QStringList lines = reportLabelLines(target, printedLabelText(sheet, target));
        if (lines.isEmpty())
            continue;
        const QString problem = checkLabelText(pages.first(), target, lines.first());
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    // No placeholder reaches paper.
    for (const PdfWord &w : pages.first().words) {
        const bool valueColumn = w.xMin > 120.0;
        QVERIFY2(!(valueColumn && w.text == QLatin1String("Nom")) && w.text != QLatin1String("kg"),
                 "a placeholder was printed");
    }
}

void TestReportSheet::overWideValuesPrintTheirLeadingPart_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::newRow("left mean, 65 px") << "QRLabel41"
                                      << "86,6666666666667";
    QTest::newRow("left index, 49 px") << "QRLabel36"
                                       << "0,416666666666667";
    QTest::newRow("surname, one long word") << "QRLabel2"
                                            << "WOLFESCHLEGELSTEINHAUSENBERGERDORFF";
}

void TestReportSheet::overWideValuesPrintTheirLeadingPart()
{
    QFETCH(QString, label);
    QFETCH(QString, text);
    const QStringList lines = reportLabelLines(label, text);
    QCOMPARE(lines.size(), 1);
    const QString shown = lines.first();
    QVERIFY2(shown.size() >= 3 && shown.size() < text.size(), qPrintable(shown));
    QVERIFY(text.startsWith(shown));

    TQuickReportImage sheet(nullptr);
    Examination taken;
    QVERIFY(setFieldText(taken, findPrintable(label)->field, text));
    sheet.takeExamination(taken);
    const auto pages = readPdfWords(printToPdf(sheet, QStringLiteral("overwide")));
    QCOMPARE(pages.size(), 1);
    const QString problem = checkLabelText(pages.first(), label, shown);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    for (const PdfWord &w : pages.first().words)
        QVERIFY2(w.text != text, "the whole word was printed");
}

void TestReportSheet::aLongNamePrintsItsLeadingWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("firstLine");
    // "CHAMBLY " with its space would print 0.4 mm left of the box.
    QTest::newRow("several words") << "DE LA TOUR DU PIN CHAMBLY DE LA CHARCE"
                                   << "DE LA TOUR DU PIN ";
    QTest::newRow("after a hyphen") << "MONTMORENCY-LAVAL-BOUTEVILLE"
                                    << "MONTMORENCY-LAVAL-";
    QTest::newRow("line feed removed, return ends the line") << "JEAN\r\nPIERRE"
                                                             << "JEAN";
}

void TestReportSheet::aLongNamePrintsItsLeadingWords()
{
    QFETCH(QString, text);
    QFETCH(QString, firstLine);
    const QStringList lines = reportLabelLines(QStringLiteral("QRLabel2"), text);
    QVERIFY(lines.size() >= 2);
    QCOMPARE(lines.first(), firstLine);

    TQuickReportImage sheet(nullptr);
    Examination taken;
    taken.surname = text;
    sheet.takeExamination(taken);
    const auto pages = readPdfWords(printToPdf(sheet, QStringLiteral("longname")));
    QCOMPARE(pages.size(), 1);
    const QString problem = checkLabelText(pages.first(), QStringLiteral("QRLabel2"), firstLine);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // Only the first line fits the box: the rest never reaches paper.
    const QStringList rest =
        lines.mid(1).join(QString()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const PdfWord &w : pages.first().words)
        if (w.xMin > 120 && w.yMin < 50)
            QVERIFY2(!rest.contains(w.text) || firstLine.contains(w.text), qPrintable(w.text));
}

void TestReportSheet::notesPrintWithoutMovingAnything()
{
    // The start-up examination, then the same with a note on the age and a
    // note under the right arm's class.
    const Examination plain = startUpExamination();
    Examination noted = plain;
    noted.ageNote = QStringLiteral(
        "Moins de 16\u00a0ans\u00a0: les classes sont celles de l'adulte\u00a0; chez l'enfant et "
        "l'adolescent, la pression s'interprète selon les percentiles de l'âge, du sexe et de la "
        "taille.");
    noted.right.chart.note = QStringLiteral("HTA systolique isolée");
    const auto printed = [this](const Examination &e, const char *name) {
        TQuickReportImage sheet(nullptr);
        sheet.takeExamination(e);
        const auto pages = readPdfWords(printToPdf(sheet, QLatin1String(name)));
        return pages.value(0);
    };
    const PdfPage before = printed(plain, "without-notes");
    const PdfPage after = printed(noted, "with-notes");

    // The note on the age whole, in its lines, on the rows under the
    // comparison; the chart's note under its class.
    const QStringList lines = reportLabelLines(QStringLiteral("QRLabel63"), noted.ageNote);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(wordsInBox(after, QStringLiteral("QRLabel63")).join(u' '),
             lines.join(QString()).simplified().replace(QChar(0xa0), u' '));
    QVERIFY(wordsInBox(after, QStringLiteral("QRChart1")).contains(QStringLiteral("isolée")));
    QCOMPARE(wordsInBox(before, QStringLiteral("QRLabel63")), QStringList());

    // Everything else where it was, word for word.
    const auto outside = [](const PdfPage &page) {
        const auto [left, top, right, bottom] =
            pageBoxMm(*findPrintable(QStringLiteral("QRChart1")));
        const auto [noteLeft, noteTop, noteRight, noteBottom] =
            pageBoxMm(*findPrintable(QStringLiteral("QRLabel63")));
        QStringList words;
        for (const PdfWord &w : page.words) {
            const bool inChart = w.xMin >= left - 0.1 && w.xMax <= right + 0.1 &&
                                 w.yMin >= top - 0.1 && w.yMax <= bottom + 0.1;
            const bool inNote = w.yMin >= noteTop - 0.1 && w.yMax <= noteBottom + 0.1 &&
                                w.xMin >= noteLeft - 0.1 && w.xMax <= noteRight + 0.1;
            if (!inChart && !inNote)
                words << QStringLiteral("%1 %2 %3")
                             .arg(w.text)
                             .arg(w.xMin, 0, 'f', 2)
                             .arg(w.yMin, 0, 'f', 2);
        }
        return words;
    };
    QCOMPARE(outside(after), outside(before));
}

void TestReportSheet::placesFromTheLayout()
{
    // The title centred on 115.23 mm of the band, the version line ending
    // 284.91 mm below the top edge, the picture's box 294.16 mm.
    const Box &band = page().band;
    const Printable *title = findPrintable(QStringLiteral("QRLabel1"));
    QVERIFY(qAbs((title->box.left + title->box.width / 2) / 10 - 115.23) < 0.02);
    const Printable *version = findPrintable(QStringLiteral("QRLabel13"));
    QVERIFY(qAbs((band.top + version->box.top + version->box.height) / 10 - 284.91) < 0.01);
    const Printable *banner = findPrintable(QStringLiteral("QRImage1"));
    QVERIFY(qAbs((band.top + banner->box.top + banner->box.height) / 10 - 294.16) < 0.01);
    QVERIFY(band.top + band.height > page().length - page().bottomMargin);
    // The arms' comparison: a third block in the grid of the two arms, its
    // heading as far below the left arm's as that one is below the right
    // arm's, clear of the footer.
    const auto top = [](const char *name) { return findPrintable(QLatin1String(name))->box.top; };
    QCOMPARE(top("QRLabel44") - top("QRLabel6"), top("QRLabel6") - top("QRLabel26"));
    QCOMPARE(top("QRLabel45") - top("QRLabel44"), top("QRLabel12") - top("QRLabel6"));
    const Printable *last = findPrintable(QStringLiteral("QRLabel51"));
    QVERIFY(last->box.top + last->box.height < top("QRLabel11"));

    TQuickReportImage sheet(nullptr);
    const auto pages = readPdfWords(printToPdf(sheet, QStringLiteral("layout")));
    QCOMPARE(pages.size(), 1); // the band overruns the bottom margin, still one page
    bool versionFound = false;
    for (const PdfWord &w : pages.first().words) {
        if (w.text == QLatin1String(Program::version)) {
            versionFound = true;
            QVERIFY(w.yMax < 284.91 + 0.3);
            QVERIFY(w.yMax > 280.0);
        }
        if (w.text.startsWith(QLatin1String("Interpr"))) {
            QVERIFY(qAbs(w.xMin - 10.0 - 51.06) < 12); // roughly; centring is checked above
        }
    }
    QVERIFY(versionFound);
}

void TestReportSheet::needDataRunsBeforeAndAfterTheBand()
{
    // The charts are those of the examination taken for the print, copied
    // into the frames before the band prints: the page's one band holds
    // them.
    Examination shown = startUpExamination();
    TQuickReportImage sheet(nullptr);
    QVERIFY(sheet.printedPage().bands.isEmpty());

    sheet.takeExamination(shown);
    PrintFate result = PrintFate::PageNotMade;
    printToPdf(sheet, QStringLiteral("needdata1"), &result);
    QCOMPARE(result, PrintFate::Printed);
    QCOMPARE(sheet.printedPage().bands.size(), 1);
    QCOMPARE(printedBand(sheet).right.chart.title, QStringLiteral("Pression normale"));
    QCOMPARE(printedBand(sheet).right.chart.points, shown.right.chart.points);
    QCOMPARE(printedBand(sheet).left.chart.points, shown.left.chart.points);

    // The next print replaces the copies with the charts as they are now.
    shown = afterNewExamination();
    sheet.takeExamination(shown);
    printToPdf(sheet, QStringLiteral("needdata2"), &result);
    QCOMPARE(sheet.printedPage().bands.size(), 1);
    QCOMPARE(printedBand(sheet).right.chart.title, QString());
    QCOMPARE(printedBand(sheet).right.chart.points, shown.right.chart.points);
    QCOMPARE(printedBand(sheet).right.chart.points.at(0).value, 0.0);
}

void TestReportSheet::bannerAndRulesColours()
{
    // The band drawn at 254 dpi: one device pixel per tenth of a millimetre.
    QImage image(2100, 2970, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    {
        QPainter painter(&image);
        paintReportBand(painter, 254, 254, nullptr);
    }
    const Box &band = page().band;
    const auto at = [&](double x, double y) {
        return QColor(image.pixel(int(band.left + x), int(band.top + y)));
    };
    // The banner: near-white at both ends, dark green in the middle.
    const QColor top = at(40, 120), middle = at(40, 1420), bottom = at(40, 2720);
    QVERIFY2(top.lightness() > 200, qPrintable(top.name()));
    QVERIFY2(bottom.lightness() > 200, qPrintable(bottom.name()));
    QVERIFY2(middle.green() > middle.red() + 20 && middle.lightness() < 110,
             qPrintable(middle.name()));
    // The black rule over the title and the grey one under it.
    QCOMPARE(at(900, 87).rgb(), QColor(Qt::black).rgb());
    const QColor grey = at(900, 219);
    QVERIFY2(qAbs(grey.red() - 128) < 8 && grey.red() == grey.blue(), qPrintable(grey.name()));
    // White band around, nothing left unpainted inside it.
    QCOMPARE(at(1800, 2800).rgb(), QColor(Qt::white).rgb());
}

QTEST_MAIN(TestReportSheet)
#include "test_reportsheet.moc"
