// The Print command when the machine has no printer at all: the private
// scheduler of with-cupsd.sh --no-queue, which holds no queue.
#include "sheetfixture.h"

#include "app/confirmation.h"
#include "report/impression.h"
#include "report/printcommand.h"
#include "report/reportsheet_table.h"

#include <QPrinterInfo>
#include <QProcess>
#include <QtTest>

class TestPrintNoPrinter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fillsTheLabelsAndSaysNothingWasPrinted();
};

void TestPrintNoPrinter::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("CUPS_SERVER"), "run under with-cupsd.sh --no-queue");
    QVERIFY(QPrinterInfo::defaultPrinter().isNull());
    QVERIFY(QPrinterInfo::availablePrinters().isEmpty());
}

void TestPrintNoPrinter::fillsTheLabelsAndSaysNothingWasPrinted()
{
    SheetFixture window;
    window.fillStartUp();
    TQuickReportImage sheet(&window);

    QString message;
    answerDialogWhenShown(QLatin1String(confirmationDialogName), QStringLiteral("ConfirmationYes"));
    answerDialogWhenShown(QLatin1String(printErrorBoxName), QString(), &message);
    runPrintCommand(&window, sheet);

    QVERIFY2(message.contains(QStringLiteral("Aucune imprimante")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("pas été imprimée")), qPrintable(message));
    for (int i = 0; i < ReportSheet::copyCount(); ++i) {
        const ReportSheet::Copy &copy = ReportSheet::copy(i);
        QCOMPARE(sheet.caption(QLatin1String(copy.target)),
                 window.findChild<QObject *>(QLatin1String(copy.source))
                     ->property("fieldText")
                     .toString());
    }
    QCOMPARE(sheet.needDataCalls(), 0);
    QVERIFY(!sheet.isBusy());

    // And the scheduler never saw a job.
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"),
                 {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o")});
    QVERIFY(lpstat.waitForFinished(10000));
    QVERIFY(lpstat.readAllStandardOutput().trimmed().isEmpty());
}

QTEST_MAIN(TestPrintNoPrinter)
#include "test_printnoprinter.moc"
