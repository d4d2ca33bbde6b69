// The Print command when the machine has no printer at all: the private
// scheduler of with-cupsd.sh --no-queue, which holds no queue.
#include "support/dialoganswerer.h"
#include "support/printfixture.h"

#include "report/impression.h"
#include "report/printcommand.h"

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
    const Examination shown = startUpExamination();
    TQuickReportImage sheet([&shown] { return shown; });

    DialogAnswerer answerer(Reply::ok());
    runPrintCommand(sheet, answering(true), nullptr);

    QCOMPARE(answerer.count(QLatin1String(printErrorBoxName)), 1);
    const QString message = answerer.last().text;
    QVERIFY2(message.contains(QStringLiteral("Aucune imprimante")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("pas été imprimée")), qPrintable(message));
    for (const ValueLabel &value : valueLabels())
        QCOMPARE(sheet.caption(QLatin1String(value.label)), value.text(shown));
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
