// The Print command, handed the examination and from the program's own
// main window, through the private CUPS queue of with-cupsd.sh: the page as
// the physician gets it right after start-up and after New, and none while
// the pressures are not those of the last Calculate.
#include "support/dialoganswerer.h"
#include "support/printfixture.h"
#include "support/timelimits.h"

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
#include <QSpinBox>
#include <QtTest>

#include <memory>
#include <utility>

using namespace ReportSheet;

namespace {
// Pressures set one after the other: the spin box, its new value.
using Changes = QList<QPair<QString, int>>;
// How the page is asked for: the Print command handed the examination, or
// a click on the window's "Imprimer".
enum class WayIn { Command, Window };
} // namespace

Q_DECLARE_METATYPE(WayIn)

class TestPrintMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void printsTheSheetAsItStands_data();
    void printsTheSheetAsItStands();
    void nothingCalculatedSinceNewPrintsNothing();
    void pressuresChangedSinceCalculate_data();
    void pressuresChangedSinceCalculate();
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
    QTest::addColumn<WayIn>("way");
    for (const auto &[way, name] : {std::pair{WayIn::Command, "the Print command"},
                                    std::pair{WayIn::Window, "the window's Imprimer"}}) {
        QTest::addRow("right after start-up, by %s", name) << false << way;
        // A follow-up visit: one arm measured, the other not.
        QTest::addRow("after New, the right arm alone measured, by %s", name) << true << way;
    }
}

void TestPrintMainWindow::printsTheSheetAsItStands()
{
    QFETCH(bool, afterNew);
    QFETCH(WayIn, way);
    TQuickReportImage sheet(makePlatformPrintService());
    Examination shown;
    QString asked;
    std::unique_ptr<TForm1> window;
    if (way == WayIn::Command) {
        // The command alone, handed the examination the window shows.
        shown = afterNew ? oneArmExamination() : startUpExamination();
        runPrintCommand(sheet, shown, answering(true, &asked), nullptr);
    } else {
        window = std::make_unique<TForm1>();
        window->show(); // the first show calculates
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        if (afterNew) {
            window->Image5Click();
            window->findChild<QSpinBox *>(QStringLiteral("EDITSYSTOLIQUE"))->setValue(150);
            window->findChild<QSpinBox *>(QStringLiteral("EDITDIASTOLIQUE"))->setValue(90);
            // The left arm left at 100/60: not measured.
            DialogAnswerer answerer(Reply::no());
            window->Image10Click();
            QCOMPARE(answerer.count(QLatin1String(TForm1::measuredQuestionName)), 1);
        }
        window->setReportSheet(&sheet);
        // The real command: a click on "Imprimer", the question answered yes.
        DialogAnswerer answerer(Reply::yes());
        QTest::mouseClick(window->findChild<QWidget *>(QStringLiteral("Image11")), Qt::LeftButton);
        QCOMPARE(answerer.count(QLatin1String(confirmationDialogName)), 1);
        QCOMPARE(answerer.seen().size(), 1);
        asked = answerer.last().text;
        shown = window->examination();
        QCOMPARE(printedLabelText(sheet, QStringLiteral("QRLabel2")),
                 window->findChild<QObject *>(QStringLiteral("EditNOM"))
                     ->property("fieldText")
                     .toString());
    }
    QCOMPARE(asked, QStringLiteral("Imprimer le contenu de la fiche en cours ?         "));
    QCOMPARE(asked.size(), 51);

    // The examination as it stands, taken whole, both charts copied as the
    // window shows them.
    QVERIFY(sheet.printedExamination());
    QCOMPARE(printedDifference(*sheet.printedExamination(), shown), QString());
    QCOMPARE(printedBand(sheet).right.chart.points, shown.right.chart.points);
    QCOMPARE(printedBand(sheet).right.chart.title, shown.right.chart.title);
    QCOMPARE(printedBand(sheet).left.chart.points, shown.left.chart.points);
    QCOMPARE(printedBand(sheet).left.chart.title, shown.left.chart.title);
    if (afterNew) {
        QCOMPARE(printedLabelText(sheet, QStringLiteral("QRLabel4")), QStringLiteral("  /  /    "));
        // The right arm's reading; the left arm's pressures, results and
        // class blank, its chart of zero bars under "Non mesuré".
        QCOMPARE(printedLabelText(sheet, QStringLiteral("QRLabel7")), QStringLiteral("150"));
        QCOMPARE(printedLabelText(sheet, QStringLiteral("QRLabel10")), QStringLiteral("60"));
        QCOMPARE(printedBand(sheet).right.chart.title, QStringLiteral("HTA grade 1"));
        for (const char *label : {"QRLabel38", "QRLabel39", "QRLabel40", "QRLabel36", "QRLabel41"})
            QCOMPARE(printedLabelText(sheet, QLatin1String(label)), QString());
        QCOMPARE(printedBand(sheet).left.chart.title, QStringLiteral("Non mesuré"));
        for (const ChartPoint &point : printedBand(sheet).left.chart.points)
            QCOMPARE(point.value, 0.0);
    } else {
        QCOMPARE(printedLabelText(sheet, QStringLiteral("QRLabel2")), QStringLiteral("MARLOUBET"));
        QCOMPARE(printedBand(sheet).right.chart.title, QStringLiteral("Pression normale"));
    }

    QTRY_VERIFY_WITH_TIMEOUT(!keptJobs().isEmpty() && printQueueIdle(), TimeLimits::printed);
    const QStringList jobs = keptJobs();
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(keptJobTitle(jobs.first()), QStringLiteral(" Aperçu avant impression"));
    const QVector<PdfPage> pages = readPdfWords(jobs.first());
    QCOMPARE(pages.size(), 1);
    QVERIFY2(qAbs(pages.first().widthMm - 210.0) < 0.5 &&
                 qAbs(pages.first().heightMm - 297.0) < 0.5,
             "not an A4 portrait page");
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
    if (afterNew) {
        // The arm not measured says so in each of its rows, where a value
        // and its unit would stand: no number, no unit with no number. Its
        // chart and the comparison say so too, with no value marks and no
        // difference rows without differences.
        for (const char *row : {"QRLabel57", "QRLabel58", "QRLabel59", "QRLabel60", "QRLabel61"})
            QCOMPARE(wordsInBox(pages.first(), QLatin1String(row)), (QStringList{"non", "mesuré"}));
        int units = 0;
        for (const PdfWord &w : pages.first().words)
            units += w.text == QLatin1String("mmHg");
        QCOMPARE(units, 4); // the right arm's rows alone
        QVERIFY2(chart2.contains(QStringLiteral("mesuré")), qPrintable(chart2.join(u' ')));
        QCOMPARE(wordsInBox(pages.first(), QStringLiteral("QRLabel62")).join(u' '),
                 QStringLiteral("Écart entre les bras : bras gauche non mesuré"));
        for (const char *row : {"QRLabel48", "QRLabel51"})
            QCOMPARE(wordsInBox(pages.first(), QLatin1String(row)), QStringList());
    }
    const QStringList marks1 =
        afterNew ? QStringList{"150", "90", "60"} : QStringList{"125", "80", "45"};
    const QStringList marks2 = afterNew ? QStringList{} : QStringList{"120", "70", "50"};
    if (afterNew)
        for (const QString &word : chart2)
            QVERIFY2(word != QLatin1String("0"), qPrintable(chart2.join(u' ')));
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
            const QString text = printedLabelText(sheet, QLatin1String(label));
            const QString printed = reportLabelLines(QLatin1String(label), text).value(0);
            QVERIFY2(!printed.isEmpty() && printed.size() < text.size() && text.startsWith(printed),
                     qPrintable(text + QStringLiteral(" / ") + printed));
            for (const PdfWord &w : pages.first().words)
                QVERIFY(w.text != text);
        }
        // The right arm's results fit whole.
        for (const char *label : {"QRLabel10", "QRLabel31", "QRLabel18"}) {
            const QString text = printedLabelText(sheet, QLatin1String(label));
            QCOMPARE(reportLabelLines(QLatin1String(label), text).value(0), text);
        }
    }
}

void TestPrintMainWindow::pressuresChangedSinceCalculate_data()
{
    // Pressures set one after the other (box, value), then whether
    // Calculate is clicked before Print, and whether the print is refused.
    QTest::addColumn<Changes>("changes");
    QTest::addColumn<bool>("calculate");
    QTest::addColumn<bool>("refused");

    const QString rs = QStringLiteral("EDITSYSTOLIQUE");
    QTest::newRow("changed, Calculate forgotten") << Changes{{rs, 140}} << false << true;
    QTest::newRow("changed and set back") << Changes{{rs, 140}, {rs, 125}} << false << false;
    QTest::newRow("changed, then calculated") << Changes{{rs, 140}} << true << false;
    // Calculate refuses the left arm: the results stay those of 120/70.
    QTest::newRow("left arm refused") << Changes{{QStringLiteral("EDITSYSTOLIQUEG"), 140},
                                                 {QStringLiteral("EDITDIASTOLIQUEG"), 150}}
                                      << true << true;
}

void TestPrintMainWindow::nothingCalculatedSinceNewPrintsNothing()
{
    // New, then Print: pressures with no results would make a page that
    // contradicts itself. Refused at once, before any question.
    TForm1 window;
    TQuickReportImage sheet(makePlatformPrintService());
    window.setReportSheet(&sheet);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.Image5Click();
    DialogAnswerer answerer(Reply::yes());
    QTest::mouseClick(window.findChild<QWidget *>(QStringLiteral("Image11")), Qt::LeftButton);
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.last().name, QLatin1String(printErrorBoxName));
    QCOMPARE(answerer.last().text,
             QStringLiteral("Aucun calcul depuis «\u00a0Nouveau\u00a0»\u00a0: réglez les pressions "
                            "et cliquez sur «\u00a0Calculer\u00a0» avant d'imprimer."));
    QVERIFY(!sheet.printedExamination());
    QVERIFY(printQueueIdle());
    QVERIFY(keptJobs().isEmpty());
}

void TestPrintMainWindow::pressuresChangedSinceCalculate()
{
    QFETCH(Changes, changes);
    QFETCH(bool, calculate);
    QFETCH(bool, refused);

    TForm1 window;
    TQuickReportImage sheet(makePlatformPrintService());
    window.setReportSheet(&sheet);
    window.show(); // the first show calculates
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (const auto &[box, value] : changes)
        window.findChild<QSpinBox *>(box)->setValue(value);
    const auto click = [&window](const char *icon) {
        QTest::mouseClick(window.findChild<QWidget *>(QLatin1String(icon)), Qt::LeftButton);
    };

    DialogAnswerer answerer(Reply::yes());
    if (calculate)
        click("Image10");
    click("Image11");
    // Print answers in the window's thread: any job is in the queue once the
    // click returns.
    if (refused) {
        // Refused at once, with no question asked.
        QCOMPARE(answerer.count(QLatin1String(confirmationDialogName)), 0);
        QCOMPARE(answerer.count(QLatin1String(printErrorBoxName)), 1);
        QCOMPARE(answerer.last().text, stalePressuresMessage());
        QCOMPARE(answerer.last().icon, QMessageBox::Warning);
        QVERIFY(keptJobs().isEmpty());
        // The sheet took nothing.
        QVERIFY(!sheet.printedExamination());
        // Pressures Calculate takes, Calculate, and the print goes through.
        window.findChild<QSpinBox *>(QStringLiteral("EDITDIASTOLIQUEG"))->setValue(70);
        click("Image10");
        click("Image11");
    }
    QCOMPARE(answerer.count(QLatin1String(printErrorBoxName)), refused ? 1 : 0);
    QTRY_VERIFY_WITH_TIMEOUT(!keptJobs().isEmpty() && printQueueIdle(), TimeLimits::printed);
    QCOMPARE(keptJobs().size(), 1);
    const QVector<PdfPage> pages = readPdfWords(keptJobs().first());
    QCOMPARE(pages.size(), 1);
    const QString problem = checkSheetOnPage(pages.first(), sheet);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // The page's results are those of its pressures.
    const ArmReading right = window.rightReading();
    QCOMPARE(printedLabelText(sheet, QStringLiteral("QRLabel7")), QString::number(right.systolic));
    QCOMPARE(printedLabelText(sheet, QStringLiteral("QRLabel10")),
             QString::number(right.systolic - right.diastolic));
}

QTEST_MAIN(TestPrintMainWindow)
#include "test_printmainwindow.moc"
