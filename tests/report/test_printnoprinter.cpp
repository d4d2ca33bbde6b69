// The Print command when nothing can be printed, each time for its own
// reason: the private scheduler of with-cupsd.sh --no-queue, which holds no
// queue at first; the test installs queues that are not the default, or
// points the program at a print service that does not answer.
#include "support/dialoganswerer.h"
#include "support/printfixture.h"
#include "support/timelimits.h"
#include "support/tools.h"

#include "report/impression.h"
#include "report/printcommand.h"
#include "report/printservice.h"

#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

// Runs a CUPS command; what it says is shown only when it fails.
bool run(const QString &program, const QStringList &arguments)
{
    const ToolRun run = runTool(program, arguments);
    if (!run.ok())
        qWarning("%s", qPrintable(run.failure));
    return run.ok();
}

// A queue of the private scheduler that keeps its jobs with the others,
// made without choosing it as the default.
bool installQueue(const QString &name)
{
    return run(QStringLiteral("lpadmin"),
               {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                QStringLiteral("pulsidor-keep:") + keptJobsDir()});
}

// A socket nobody listens on, as a print service that has stopped leaves
// behind.
bool makeDeadSocket(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    if (name.size() >= int(sizeof address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool bound =
        ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

const QStringList extraQueues = {QStringLiteral("pulsidor-cabinet"),
                                 QStringLiteral("pulsidor-secretariat")};

} // namespace

class TestPrintNoPrinter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void saysWhyNothingWasPrinted_data();
    void saysWhyNothingWasPrinted();
    void aLonePrinterIsTheOneUsed();
    void theAdviceOnTheDefaultWorks();

private:
    QByteArray m_server;
};

void TestPrintNoPrinter::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("CUPS_SERVER"), "run under with-cupsd.sh --no-queue");
    m_server = qgetenv("CUPS_SERVER");
    QVERIFY(QPrinterInfo::defaultPrinter().isNull());
    QVERIFY(QPrinterInfo::availablePrinters().isEmpty());
}

void TestPrintNoPrinter::cleanup()
{
    // Back to the private scheduler, without a queue or a default.
    qputenv("CUPS_SERVER", m_server);
    // (lpstat -p ends with status 1 when there is no printer at all.)
    const ToolRun lpstat =
        runTool(QStringLiteral("lpstat"), {QStringLiteral("-p")}, TimeLimits::answer);
    const QByteArray installed = lpstat.output;
    for (const QString &queue : extraQueues)
        if (installed.contains(queue.toUtf8() + ' '))
            QVERIFY(run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue}));
    QFile::remove(QDir::home().filePath(QStringLiteral(".cups/lpoptions")));
    QVERIFY(emptyPrintQueue());
}

void TestPrintNoPrinter::saysWhyNothingWasPrinted_data()
{
    QTest::addColumn<int>("queues"); // installed, none of them the default
    QTest::addColumn<bool>("serviceDown");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("detail"); // %1: the service's address

    const QString notPrinted = QStringLiteral("\u00a0: la fiche n'a pas été imprimée.");
    QTest::newRow("no printer installed")
        << 0 << false << QStringLiteral("Aucune imprimante n'est installée") + notPrinted
        << QString();
    QTest::newRow("two printers installed, neither the default")
        << 2 << false << QStringLiteral("Aucune imprimante n'est choisie par défaut") + notPrinted
        << QStringLiteral("Imprimantes installées\u00a0: «\u00a0pulsidor-cabinet\u00a0», "
                          "«\u00a0pulsidor-secretariat\u00a0». Choisissez l'imprimante par "
                          "défaut dans les réglages d'imprimantes du bureau, ou avec la commande "
                          "«\u00a0lpoptions -d\u00a0» suivie de son nom, puis imprimez de "
                          "nouveau.");
    QTest::newRow("the print service does not answer")
        << 0 << true << QStringLiteral("Le service d'impression ne répond pas") + notPrinted
        << QStringLiteral("Vérifiez que le service d'impression (CUPS) est en marche, puis "
                          "imprimez de nouveau.\nAdresse du service\u00a0: %1");
}

void TestPrintNoPrinter::saysWhyNothingWasPrinted()
{
    QFETCH(int, queues);
    QFETCH(bool, serviceDown);
    QFETCH(QString, message);
    QFETCH(QString, detail);

    for (int i = 0; i < queues; ++i)
        QVERIFY(installQueue(extraQueues.at(i)));
    QTemporaryDir elsewhere;
    const QString deadSocket = elsewhere.filePath(QStringLiteral("cups.sock"));
    if (serviceDown) {
        QVERIFY(makeDeadSocket(deadSocket));
        qputenv("CUPS_SERVER", QFile::encodeName(deadSocket));
        detail = detail.arg(deadSocket);
    }

    const Examination shown = startUpExamination();
    TQuickReportImage sheet(makePlatformPrintService());
    DialogAnswerer answerer(Reply::ok());
    runPrintCommand(sheet, shown, answering(true), nullptr);

    // One warning box, in the print messages' style, saying why.
    QCOMPARE(answerer.seen().size(), 1);
    const SeenBox box = answerer.last();
    QCOMPARE(box.name, QLatin1String(printErrorBoxName));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.text, message);
    QCOMPARE(box.detail, detail);

    // The examination taken all the same, nothing drawn, nothing sent.
    QVERIFY(sheet.printedExamination());
    QCOMPARE(printedDifference(*sheet.printedExamination(), shown), QString());
    QVERIFY(sheet.printedPage().bands.isEmpty()); // no data run
    QVERIFY(!sheet.isBusy());
    // No job on the private scheduler, asked there also when the program
    // was sent where nothing answers.
    qputenv("CUPS_SERVER", m_server);
    const ToolRun lpstat = runTool(
        QStringLiteral("lpstat"),
        {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o")}, TimeLimits::answer);
    QVERIFY2(lpstat.ok(), qPrintable(lpstat.failure));
    QVERIFY(lpstat.output.trimmed().isEmpty());
    QVERIFY(keptJobs().isEmpty());
}

void TestPrintNoPrinter::aLonePrinterIsTheOneUsed()
{
    // One printer and no default: as on a desktop that makes a lone printer
    // the default, the page prints on it, and nothing is said.
    QVERIFY(installQueue(extraQueues.first()));
    TQuickReportImage sheet(makePlatformPrintService());
    DialogAnswerer answerer(Reply::ok());
    const std::optional<PrintReport> report =
        runPrintCommand(sheet, startUpExamination(), answering(true), nullptr);
    QCOMPARE(answerer.seen().size(), 0);
    QVERIFY(report);
    QCOMPARE(report->printer, extraQueues.first());
    QTRY_VERIFY_WITH_TIMEOUT(keptJobs().size() == 1 && printQueueIdle(), TimeLimits::printed);
}

void TestPrintNoPrinter::theAdviceOnTheDefaultWorks()
{
    // The box says how to choose the default: done so, the page prints.
    for (const QString &queue : extraQueues)
        QVERIFY(installQueue(queue));
    TQuickReportImage sheet(makePlatformPrintService());
    {
        DialogAnswerer answerer(Reply::ok());
        runPrintCommand(sheet, startUpExamination(), answering(true), nullptr);
        QCOMPARE(answerer.count(QLatin1String(printErrorBoxName)), 1);
        QVERIFY(answerer.last().detail.contains(QStringLiteral("«\u00a0lpoptions -d\u00a0»")));
    }
    QVERIFY(run(QStringLiteral("lpoptions"), {QStringLiteral("-d"), extraQueues.first()}));
    DialogAnswerer answerer(Reply::ok());
    const std::optional<PrintReport> report =
        runPrintCommand(sheet, startUpExamination(), answering(true), nullptr);
    QCOMPARE(answerer.seen().size(), 0);
    QVERIFY(report);
    QCOMPARE(report->printer, extraQueues.first());
    QTRY_VERIFY_WITH_TIMEOUT(keptJobs().size() == 1 && printQueueIdle(), TimeLimits::printed);
}

QTEST_MAIN(TestPrintNoPrinter)
#include "test_printnoprinter.moc"
