// The Print command on the program's own main window, through the private
// CUPS queue of with-cupsd.sh: the page as the physician gets it right
// after start-up and after New.
#include "support/dialoganswerer.h"
#include "support/printfixture.h"

#include "app/confirmation.h"
#include "app/principal.h"
#include "report/impression.h"
#include "report/printcommand.h"
#include "report/printservice.h"
#include "report/reportengine.h"
#include "report/reportsheet_table.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QtTest>

using namespace ReportSheet;

class TestPrintMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void printsTheSheetAsItStands_data();
    void printsTheSheetAsItStands();
};

void TestPrintMainWindow::initTestCase()
{
    QVERIFY2(!keptJobsDir().isEmpty(), "run under with-cupsd.sh");
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

void TestPrintMainWindow::init()
{
    QVERIFY(emptyPrintQueue());
}

void TestPrintMainWindow::printsTheSheetAsItStands_data()
{
    QTest::addColumn<bool>("afterNew");
    QTest::newRow("right after start-up") << false;
    QTest::newRow("after New without Calculate") << true;
}

void TestPrintMainWindow::printsTheSheetAsItStands()
{
    QFETCH(bool, afterNew);
    TForm1 window;
    Form1 = &window;
    window.show(); // the first show calculates
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (afterNew)
        window.Image5Click();
    TQuickReportImage sheet([&window] { return window.examination(); }, makePlatformPrintService());
    QuickReportImage = &sheet;

    // The real command: a click on "Imprimer", the question answered yes.
    DialogAnswerer answerer(Reply::yes());
    QTest::mouseClick(window.findChild<QWidget *>(QStringLiteral("Image11")), Qt::LeftButton);
    QuickReportImage = nullptr;
    Form1 = nullptr;
    QCOMPARE(answerer.count(QLatin1String(confirmationDialogName)), 1);
    QCOMPARE(answerer.seen().size(), 1);

    // The window's examination as it stands, taken whole.
    QVERIFY(sheet.printedExamination());
    QCOMPARE(printedDifference(*sheet.printedExamination(), window.examination()), QString());
    QCOMPARE(
        sheet.printedText(QStringLiteral("QRLabel2")),
        window.findChild<QObject *>(QStringLiteral("EditNOM"))->property("fieldText").toString());
    QCOMPARE(sheet.QRChart1()->chart().points, window.rightChart().points());
    QCOMPARE(sheet.QRChart2()->chart().title, window.leftChart().title());
    if (afterNew) {
        QCOMPARE(sheet.printedText(QStringLiteral("QRLabel4")), QStringLiteral("  /  /    "));
        QCOMPARE(sheet.printedText(QStringLiteral("QRLabel41")), QString());
        QCOMPARE(sheet.QRChart1()->chart().title, QString());
        for (const ChartPoint &point : sheet.QRChart2()->chart().points)
            QCOMPARE(point.value, 0.0);
    } else {
        QCOMPARE(sheet.printedText(QStringLiteral("QRLabel2")), QStringLiteral("MARLOUBET"));
        QCOMPARE(sheet.QRChart1()->chart().title, QStringLiteral("Pression normale"));
    }

    QTRY_VERIFY_WITH_TIMEOUT(!keptJobs().isEmpty() && printQueueIdle(), 20000);
    const QStringList jobs = keptJobs();
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(keptJobTitle(jobs.first()), QStringLiteral(" Aperçu avant impression"));
    const QVector<PdfPage> pages = readPdfWords(jobs.first());
    QCOMPARE(pages.size(), 1);
    QVERIFY(qAbs(pages.first().widthMm - 210.0) < 0.5 &&
            qAbs(pages.first().heightMm - 297.0) < 0.5);
    const QString problem = checkSheetOnPage(pages.first(), sheet);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // Each printed chart shows what its main-window chart shows: the class
    // as title (none after New), the three bars and their value marks.
    const QStringList chart1 = wordsInBox(pages.first(), QStringLiteral("QRChart1"));
    const QStringList chart2 = wordsInBox(pages.first(), QStringLiteral("QRChart2"));
    for (const QStringList &chart : {chart1, chart2}) {
        for (const char *bar : {"PAS", "PAD", "PAP"})
            QVERIFY2(chart.contains(QLatin1String(bar)), qPrintable(chart.join(QLatin1Char(' '))));
        QCOMPARE(chart.contains(QStringLiteral("normale")), !afterNew);
    }
    const QStringList marks1 =
        afterNew ? QStringList{"0", "0", "0"} : QStringList{"125", "80", "45"};
    const QStringList marks2 =
        afterNew ? QStringList{"0", "0", "0"} : QStringList{"120", "70", "50"};
    for (const QString &mark : marks1)
        QVERIFY2(chart1.count(mark) >= marks1.count(mark),
                 qPrintable(chart1.join(QLatin1Char(' '))));
    for (const QString &mark : marks2)
        QVERIFY2(chart2.count(mark) >= marks2.count(mark),
                 qPrintable(chart2.join(QLatin1Char(' '))));

    if (!afterNew) {
        // The left arm's mean and index are one word each, wider than
        // their boxes: only their leading part prints.
        for (const char *label : {"QRLabel41", "QRLabel36"}) {
            const QString text = sheet.printedText(QLatin1String(label));
            const QString shown = reportLabelLines(QLatin1String(label), text).value(0);
            QVERIFY2(!shown.isEmpty() && shown.size() < text.size() && text.startsWith(shown),
                     qPrintable(text + QStringLiteral(" / ") + shown));
            for (const PdfWord &w : pages.first().words)
                QVERIFY(w.text != text);
        }
        // The right arm's results fit whole.
        for (const char *label : {"QRLabel10", "QRLabel31", "QRLabel18"}) {
            const QString text = sheet.printedText(QLatin1String(label));
            QCOMPARE(reportLabelLines(QLatin1String(label), text).value(0), text);
        }
    }
}

QTEST_MAIN(TestPrintMainWindow)
#include "test_printmainwindow.moc"
