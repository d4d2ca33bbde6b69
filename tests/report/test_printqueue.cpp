// The Print command through a real CUPS queue: the private scheduler that
// with-cupsd.sh starts, whose one queue is the default and keeps each job's
// document and title. The page itself, right after start-up and after New,
// is test_printmainwindow's.
#include "support/dialoganswerer.h"
#include "support/jobattributes.h"
#include "support/printfixture.h"
#include "support/timelimits.h"
#include "support/tools.h"

#include "report/impression.h"
#include "report/printcommand.h"
#include "report/printservice.h"
#include "report/reportengine.h"
#include "report/reportsheet_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QtTest>

using namespace ReportSheet;

class TestPrintQueue : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void answeringNoPrintsNothing();
    void twoPrintsGiveTwoIdenticalPages();
    void theJobAsksForOneA4PageOnOneSide();
    void overWideValuesPrintWholeGlyphsInsideTheirBoxes_data();
    void overWideValuesPrintWholeGlyphsInsideTheirBoxes();
    void aRefusedJobIsReported();
};

void TestPrintQueue::initTestCase()
{
    QVERIFY2(!keptJobsDir().isEmpty(), "run under with-cupsd.sh");
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    QCOMPARE(printer.printerName(), QString::fromLocal8Bit(qgetenv("PULSIDOR_TEST_QUEUE")));
}

void TestPrintQueue::init()
{
    QVERIFY(emptyPrintQueue());
}

void TestPrintQueue::answeringNoPrintsNothing()
{
    TQuickReportImage sheet(makePlatformPrintService());
    runPrintCommand(sheet, startUpExamination(), answering(false), nullptr);
    QVERIFY(!sheet.printedExamination());
    QCOMPARE(printedLabelText(sheet, QStringLiteral("QRLabel2")), QStringLiteral("Nom"));
    QVERIFY(sheet.printedPage().bands.isEmpty()); // no data run
    QVERIFY(printQueueIdle());
    QVERIFY(keptJobs().isEmpty());
}

void TestPrintQueue::twoPrintsGiveTwoIdenticalPages()
{
    TQuickReportImage sheet(makePlatformPrintService());
    for (int i = 0; i < 2; ++i)
        runPrintCommand(sheet, startUpExamination(), answering(true), nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(keptJobs().size() == 2 && printQueueIdle(), TimeLimits::printed);
    const QStringList jobs = keptJobs();
    QCOMPARE(jobs.size(), 2);
    const auto words = [](const QString &file) {
        QStringList out;
        for (const PdfWord &w : readPdfWords(file).value(0).words)
            out << QStringLiteral("%1@%2,%3")
                       .arg(w.text)
                       .arg(w.xMin, 0, 'f', 1)
                       .arg(w.yMin, 0, 'f', 1);
        return out;
    };
    // Two pages alike are two pages of the sheet: no two empty lists.
    const QString problem = checkSheetOnPage(readPdfWords(jobs.at(0)).value(0), sheet);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QStringList first = words(jobs.at(0));
    QCOMPARE(words(jobs.at(1)), first);
    // The last page, one band, drawn from the examination as it stood.
    QCOMPARE(sheet.printedPage().bands.size(), 1);
    QCOMPARE(printedDifference(printedBand(sheet), startUpExamination()), QString());
}

void TestPrintQueue::theJobAsksForOneA4PageOnOneSide()
{
    // The queue's backend keeps the document as it came, whatever the job
    // asks the printer to do with it: the page kept is one A4 page either
    // way, and what the printer is asked for (copies, paper, sides) is read
    // from the job's own attributes, as the scheduler holds them.
    TQuickReportImage sheet(makePlatformPrintService());
    sheet.takeExamination(startUpExamination());
    QCOMPARE(sheet.print().fate, PrintFate::Printed);
    QTRY_VERIFY_WITH_TIMEOUT(keptJobs().size() == 1 && printQueueIdle(), TimeLimits::printed);
    const QString kept = keptJobs().constFirst();
    const QVector<PdfPage> pages = readPdfWords(kept);
    QCOMPARE(pages.size(), 1);
    QVERIFY2(qAbs(pages.first().widthMm - 210.0) < 0.5 &&
                 qAbs(pages.first().heightMm - 297.0) < 0.5,
             qPrintable(QStringLiteral("a page of %1 x %2 mm")
                            .arg(pages.first().widthMm)
                            .arg(pages.first().heightMm)));

    // The backend keeps job N as job-N.pdf.
    bool number = false;
    const int id = QFileInfo(kept).completeBaseName().mid(4).toInt(&number);
    QVERIFY2(number, qPrintable(kept));
    const SchedulerJob job = schedulerJob(id);
    QVERIFY2(job.failure.isEmpty(), qPrintable(job.failure));
    QCOMPARE(job.copies, 1);
    // A4 by the queue's name or by IPP's: asked for, not the queue's default.
    QVERIFY2(job.media == QLatin1String("A4") || job.media == QLatin1String("iso_a4_210x297mm"),
             qPrintable(QStringLiteral("media «%1»").arg(job.media)));
    QCOMPARE(job.sides, QStringLiteral("one-sided"));
}

void TestPrintQueue::overWideValuesPrintWholeGlyphsInsideTheirBoxes_data()
{
    // A text too wide for its box, in the field that fills it.
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::newRow("first name, one long word")
        << "QRLabel3"
        << "Wolfeschlegelsteinhausenbergerdorffvoralternwaren";
    QTest::newRow("surname, one long word") << "QRLabel2"
                                            << "WOLFESCHLEGELSTEINHAUSENBERGERDORFF";
    QTest::newRow("surname, the widest letters") << "QRLabel2" << QString(40, u'W');
    // Many narrow glyphs, where a small error in each adds up.
    QTest::newRow("first name, the narrowest letters") << "QRLabel3" << QString(90, u'i');
    QTest::newRow("right systolic, 65 px") << "QRLabel7"
                                           << "123456789";
    QTest::newRow("right mean, 65 px") << "QRLabel18"
                                       << "106,666666666667";
    QTest::newRow("right index, 49 px") << "QRLabel31"
                                        << "0,333333333333333";
    QTest::newRow("left pulse pressure, 65 px") << "QRLabel40"
                                                << "4444444444";
    QTest::newRow("left mean, 65 px") << "QRLabel41"
                                      << "86,6666666666667";
    QTest::newRow("left index, 49 px") << "QRLabel36"
                                       << "0,416666666666667";
}

void TestPrintQueue::overWideValuesPrintWholeGlyphsInsideTheirBoxes()
{
    QFETCH(QString, label);
    QFETCH(QString, text);
    // The start-up sheet with the long text in that one label.
    Examination shown = startUpExamination();
    QVERIFY(setFieldText(shown, findPrintable(label)->field, text));
    TQuickReportImage sheet(makePlatformPrintService());
    sheet.takeExamination(shown);
    QCOMPARE(sheet.print().fate, PrintFate::Printed);

    QTRY_VERIFY_WITH_TIMEOUT(keptJobs().size() == 1 && printQueueIdle(), TimeLimits::printed);
    const QVector<PdfPage> pages = readPdfWords(keptJobs().first());
    QCOMPARE(pages.size(), 1);
    const PdfPage &page = pages.first();

    // Its leading characters only, right-aligned, every word inside the box.
    const QString line = reportLabelLines(label, text).value(0);
    QVERIFY2(!line.trimmed().isEmpty() && line.size() < text.size(), qPrintable(line));
    QVERIFY(text.startsWith(line));
    const QString problem = checkLabelText(page, label, line);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(wordsInBox(page, label).join(u' '), line.simplified());
    // And no word of the page reaches into the box from outside it.
    const Printable *p = findPrintable(label);
    const Box &band = ReportSheet::page().band;
    const double left = (band.left + p->box.left) / 10.0;
    const double right = left + p->box.width / 10.0;
    const double top = (band.top + p->box.top) / 10.0;
    const double bottom = top + p->box.height / 10.0;
    for (const PdfWord &w : page.words) {
        const bool sameRow = w.yMax > top && w.yMin < bottom;
        constexpr double slack = 0.02; // mm
        const bool crossesEdge = (w.xMin < left - slack && w.xMax > left + slack) ||
                                 (w.xMin < right - slack && w.xMax > right + slack);
        QVERIFY2(!(sameRow && crossesEdge),
                 qPrintable(QStringLiteral("\"%1\" from %2 to %3 mm crosses the box, %4 to %5 mm")
                                .arg(w.text)
                                .arg(w.xMin)
                                .arg(w.xMax)
                                .arg(left)
                                .arg(right)));
    }
    // A single word is cut only where the next character would not fit:
    // the room left at the box's left edge is less than a glyph.
    if (!line.contains(u' ')) {
        double xMin = right;
        for (const PdfWord &w : page.words)
            if (w.text == line.trimmed())
                xMin = qMin(xMin, w.xMin);
        QVERIFY2(xMin - left < 3.6,
                 qPrintable(QStringLiteral("%1 mm left empty").arg(xMin - left)));
    }
}

void TestPrintQueue::aRefusedJobIsReported()
{
    // A queue that refuses jobs: the job cannot be handed over.
    const QString queue = QString::fromLocal8Bit(qgetenv("PULSIDOR_TEST_QUEUE"));
    const ToolRun reject = runTool(QStringLiteral("cupsreject"), {queue});
    QVERIFY2(reject.ok(), qPrintable(reject.failure));
    TQuickReportImage sheet(makePlatformPrintService());
    DialogAnswerer answerer(Reply::ok());
    runPrintCommand(sheet, startUpExamination(), answering(true), nullptr);
    const ToolRun accept = runTool(QStringLiteral("cupsaccept"), {queue});
    QVERIFY2(accept.ok(), qPrintable(accept.failure));
    QCOMPARE(answerer.count(QLatin1String(printErrorBoxName)), 1);
    const QString message = answerer.last().text;
    QVERIFY2(message.contains(QStringLiteral("pas été imprimée")), qPrintable(message));
    QVERIFY(keptJobs().isEmpty());
}

QTEST_MAIN(TestPrintQueue)
#include "test_printqueue.moc"
