// The CUPS scheduler's words as the print service reads them: a printer's
// state reasons, a refused request's status, and what the watch of a job
// makes of its state, each with the French said to the physician. The IPP
// numbers are written out here as the IPP standard gives them.
#include "report/cupsstate.h"

#include <QtTest>

namespace {
// job-state
constexpr int pending = 3, held = 4, processing = 5, stopped = 6, canceled = 7, aborted = 8,
              completed = 9;
// printer-state
constexpr int idle = 3, printerProcessing = 4, printerStopped = 5;
} // namespace

// Lets the verdict's enumeration travel in a QVariant, as a column of a data table does; the macro
// belongs outside any namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(CupsState::JobVerdict::Job)

class TestCupsState : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs each _data slot before the slot of the same name, then calls that slot once for
    // each row.
    void job_data();
    void job();
    void printerReasons_data();
    void printerReasons();
    void refusals_data();
    void refusals();
    void unreachablePrinters_data();
    void unreachablePrinters();
    void refusalsToTheUser_data();
    void refusalsToTheUser();
};

// Each row is a job and its printer as read at one moment, with the verdict and the words
// expected. job() gives every reading the same printer reason, "papier coincé", so a row expecting
// those words shows that the reason comes from the printer, and a row expecting others that it
// comes from the job or from the printer's message.
void TestCupsState::job_data()
{
    QTest::addColumn<int>("jobState");
    QTest::addColumn<QStringList>("jobReasons");
    QTest::addColumn<bool>("printerAnswered");
    QTest::addColumn<int>("printerState");
    QTest::addColumn<bool>("printerFault");
    QTest::addColumn<CupsState::JobVerdict::Job>("verdict");
    // Empty for the verdicts that need no explanation: Printed, Waiting and Unconfirmed.
    QTest::addColumn<QString>("reason");
    // The printer cannot be reached, in its own words.
    QTest::addColumn<QString>("unreachable");
    using J = CupsState::JobVerdict::Job;
    // An empty list here, unlike the "none" keyword that unreachablePrinters_data() uses.
    const QStringList none;
    QTest::newRow("completed") << completed << none << true << idle << false << J::Printed
                               << QString() << QString();
    // State 9 alone does not mean printed: with this reason the same state is read as Aborted.
    QTest::newRow("completed with errors")
        << completed << QStringList{"job-completed-with-errors"} << true << idle << false
        << J::Aborted << QStringLiteral("le service d'impression n'a pas pu traiter la page.")
        << QString();
    // This row and the next share state 7; only the job's reason tells who cancelled, and so which
    // sentence is said.
    QTest::newRow("cancelled by a user")
        << canceled << QStringList{"job-canceled-by-user"} << true << idle << false << J::Cancelled
        << QStringLiteral("le travail a été annulé par un utilisateur.") << QString();
    QTest::newRow("cancelled by the operator")
        << canceled << QStringList{"job-canceled-by-operator"} << true << idle << false
        << J::Cancelled
        << QStringLiteral("le travail a été annulé par l'administrateur des imprimantes.")
        << QString();
    QTest::newRow("aborted") << aborted << none << true << idle << false << J::Aborted
                             << QStringLiteral("le service d'impression a abandonné le travail.")
                             << QString();
    QTest::newRow("waiting its turn")
        << pending << none << true << idle << false << J::Waiting << QString() << QString();
    QTest::newRow("printing") << processing << none << true << idle << false << J::Waiting
                              << QString() << QString();
    // A fault does not change the verdict while the job is being processed. The next row has the
    // same fault with the job still pending, and there it is Held.
    QTest::newRow("printing on a printer with a fault, which may clear")
        << processing << none << true << idle << true << J::Waiting << QString() << QString();
    QTest::newRow("waiting on a printer with a fault")
        << pending << none << true << idle << true << J::Held << QStringLiteral("papier coincé")
        << QString();
    // The printer is idle and without fault, so the words speak of the job and not of the printer.
    QTest::newRow("held") << held << none << true << idle << false << J::Held
                          << QStringLiteral("le travail est retenu dans la file d'impression")
                          << QString();
    // The job's own state 6 is enough, though the printer reads as idle; the next row gets the
    // same verdict from the printer's state 5 with the job merely pending.
    QTest::newRow("stopped") << stopped << none << true << idle << false << J::Stopped
                             << QStringLiteral("papier coincé") << QString();
    QTest::newRow("on a stopped printer")
        << pending << none << true << printerStopped << false << J::Stopped
        << QStringLiteral("papier coincé") << QString();
    // With no answer from the printer its state and fault mean nothing, and are only fillers here.
    // The same pending job is Waiting when the printer did answer.
    QTest::newRow("the printer unanswered")
        << pending << none << false << idle << false << J::Unconfirmed << QString() << QString();
    const QString gone =
        QStringLiteral("The printer may not exist or is unavailable at this time.");
    // The printer's message is passed on as it stands, in English, in place of "papier coincé".
    QTest::newRow("printing, the printer cannot be reached")
        << processing << QStringList{"job-printing"} << true << printerProcessing << false
        << J::Unreachable << gone << gone;
    QTest::newRow("behind another job, the printer cannot be reached")
        << pending << none << true << printerProcessing << false << J::Unreachable << gone << gone;
    // Unreachable wins over Held: apart from being unreachable, this is the reading of "waiting on
    // a printer with a fault". With no message to pass on, the reason falls back to the printer's.
    QTest::newRow("off line, no message of its own")
        << pending << none << true << idle << true << J::Unreachable
        << QStringLiteral("papier coincé") << QStringLiteral("-");
    // A stopped printer wins over an unreachable one, and its reason is said instead of the
    // message.
    QTest::newRow("stopped, and cannot be reached")
        << processing << none << true << printerStopped << false << J::Stopped
        << QStringLiteral("papier coincé") << gone;
}

void TestCupsState::job()
{
    QFETCH(int, jobState);
    QFETCH(QStringList, jobReasons);
    QFETCH(bool, printerAnswered);
    QFETCH(int, printerState);
    QFETCH(bool, printerFault);
    QFETCH(CupsState::JobVerdict::Job, verdict);
    QFETCH(QString, reason);
    QFETCH(QString, unreachable);
    // One table column fills two fields. Empty text gives a reachable printer without a message,
    // "-" an unreachable one without a message, and any other text an unreachable one with that
    // text as its message.
    CupsState::JobReading reading;
    reading.jobState = jobState;
    reading.jobReasons = jobReasons;
    reading.printerAnswered = printerAnswered;
    reading.printerState = printerState;
    reading.printerFault = printerFault;
    reading.printerReason = QStringLiteral("papier coincé");
    // "-": unreachable without a message of its own.
    reading.printerUnreachable = !unreachable.isEmpty();
    reading.printerMessage = unreachable == QLatin1String("-") ? QString() : unreachable;
    const CupsState::JobVerdict read = CupsState::readJob(reading);
    QCOMPARE(read.job, verdict);
    QCOMPARE(read.reason, reason);
}

// Two answers are expected from the same reasons: whether they keep jobs waiting, and what is said
// of them. The two are independent, since a reason can be worth telling without holding up the
// queue.
void TestCupsState::printerReasons_data()
{
    QTest::addColumn<QStringList>("reasons");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("keepsJobs");
    QTest::addColumn<QString>("said");
    QTest::newRow("none") << QStringList{"none"} << QString() << false << QString();
    // Here the message is said as it stands, whereas in the next row a known fault's French words
    // replace the driver's message.
    QTest::newRow("the administrator's words")
        << QStringList{"paused"} << QStringLiteral("en maintenance") << false
        << QStringLiteral("en maintenance");
    QTest::newRow("paper jam, in the driver's English")
        << QStringList{"media-jam-error"} << QStringLiteral("Paper jam in tray 2") << true
        << QStringLiteral("papier coincé");
    QTest::newRow("no paper") << QStringList{"media-empty-error"} << QString() << true
                              << QStringLiteral("plus de papier");
    QTest::newRow("door open") << QStringList{"door-open-error"} << QString() << true
                               << QStringLiteral("capot ouvert");
    // Keeps jobs waiting although its suffix is -report, the mildest of IPP's severities, so the
    // suffix alone does not decide.
    QTest::newRow("off line, a report") << QStringList{"offline-report"} << QString() << true
                                        << QStringLiteral("imprimante hors ligne");
    QTest::newRow("reaching a network printer")
        << QStringList{"connecting-to-device"} << QString() << false
        << QStringLiteral("imprimante injoignable");
    // Has no words of its own, so the general sentence is said. The next row says the same, and
    // only the -error suffix makes it keep jobs waiting.
    QTest::newRow("toner low, a warning") << QStringList{"toner-low-warning"} << QString() << false
                                          << QStringLiteral("incident signalé par l'imprimante");
    QTest::newRow("some fault at the error level")
        << QStringList{"other-error"} << QString() << true
        << QStringLiteral("incident signalé par l'imprimante");
}

void TestCupsState::printerReasons()
{
    QFETCH(QStringList, reasons);
    QFETCH(QString, message);
    QFETCH(bool, keepsJobs);
    QFETCH(QString, said);
    // The message plays no part in whether jobs wait; only queueReason() receives it.
    QCOMPARE(CupsState::keepsJobsWaiting(reasons), keepsJobs);
    QCOMPARE(CupsState::queueReason(message, reasons), said);
}

void TestCupsState::refusals_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");
    // The spaces inside the quotation marks are no-break ones, written as escapes so that they
    // show; an ordinary space would fail the comparison.
    QTest::newRow("not accepting jobs")
        << 0x0506 << QStringLiteral("l'imprimante «\u00a0bureau\u00a0» n'accepte plus de travaux.");
    QTest::newRow("printer gone") << 0x0406
                                  << QStringLiteral(
                                         "l'imprimante «\u00a0bureau\u00a0» n'existe plus.");
    QTest::newRow("forbidden")
        << 0x0401
        << QStringLiteral("le service d'impression n'accepte pas les travaux de cet utilisateur.");
    QTest::newRow("internal error")
        << 0x0500
        << QStringLiteral("le service d'impression n'a pas pu prendre la page (manque de place ou "
                          "erreur interne).");
    // A status without a sentence of its own is given by its hexadecimal digits: 0x0507 is said as
    // 507, not as its decimal value 1287.
    QTest::newRow("another status")
        << 0x0507 << QStringLiteral("le service d'impression a refusé le travail (code 507).");
}

void TestCupsState::refusals()
{
    QFETCH(int, status);
    QFETCH(QString, said);
    // The printer's name is always passed, but only the sentences for 0x0506 and 0x0406 contain
    // it.
    QCOMPARE(CupsState::refusal(status, QStringLiteral("bureau")), said);
}

void TestCupsState::unreachablePrinters_data()
{
    // The printer's message and reasons, whether it is printing a job, how
    // long it has been connecting to its device, and whether it is told as
    // a printer that cannot be reached.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("reasons");
    QTest::addColumn<bool>("printing");
    QTest::addColumn<int>("connecting");
    QTest::addColumn<bool>("unreachable");
    const QStringList none{"none"};
    // The reasons are "none" and the connecting time is 0 in these rows, so only the message, read
    // while a job prints, can give the verdict. The message also serves as the row's name.
    for (const char *words :
         {"The printer may not exist or is unavailable at this time.",
          "The printer is unreachable at this time.", "The printer is not responding.",
          "The printer did not respond.", "The printer is not connected.",
          "Unable to locate printer \"imprimante.cabinet.local\"."})
        QTest::newRow(words) << QString::fromUtf8(words) << none << true << 0 << true;
    // The same words as in one of the rows above, but with no job printing they do not count.
    QTest::newRow("a backend's words, the printer idle")
        << QStringLiteral("The printer is not responding.") << none << false << 0 << false;
    // The steps of a print that goes well.
    QTest::newRow("connecting") << QStringLiteral("Connecting to printer.")
                                << QStringList{"connecting-to-device"} << true << 1 << false;
    // The message and the connecting time of a normal start must not raise an alarm, nor must the
    // 20 seconds of the next row, where the printer no longer reports that it is connecting.
    QTest::newRow("connected") << QStringLiteral("Connected to printer.") << none << true << 0
                               << false;
    QTest::newRow("sending") << QStringLiteral("Sending data to printer.") << none << true << 20
                             << false;
    QTest::newRow("busy elsewhere")
        << QStringLiteral("The printer is in use.") << none << true << 0 << false;
    // Here the time decides, without any message: the same reason after 1 second, in "connecting",
    // is still normal. The rows fix only these two points, not where the limit lies between them.
    QTest::newRow("still connecting half a minute after its job began")
        << QString() << QStringList{"connecting-to-device"} << true << 30 << true;
    // Unlike a message, this reason is enough by itself, even with no job printing.
    QTest::newRow("off line") << QString() << QStringList{"offline-report"} << false << 0 << true;
    QTest::newRow("timed out") << QString() << QStringList{"timed-out-error"} << true << 0 << true;
    // A printer that reports a jam has a fault but does answer, so it is not told as unreachable.
    QTest::newRow("paper jam") << QStringLiteral("Paper jam in tray 2")
                               << QStringList{"media-jam-error"} << true << 0 << false;
}

void TestCupsState::unreachablePrinters()
{
    QFETCH(QString, message);
    QFETCH(QStringList, reasons);
    QFETCH(bool, printing);
    QFETCH(int, connecting);
    QFETCH(bool, unreachable);
    QCOMPARE(CupsState::cannotBeReached(message, reasons, printing, connecting), unreachable);
}

// The refusals that concern the user's rights, apart from those that concern the printer or the
// service. A range test would not do: 0x0406 lies close to 0x0401 to 0x0403 but is no denial, and
// 0x1000 lies far from them but is one.
void TestCupsState::refusalsToTheUser_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("denied");
    QTest::newRow("forbidden") << 0x0401 << true;
    QTest::newRow("not authenticated") << 0x0402 << true;
    QTest::newRow("not authorized") << 0x0403 << true;
    QTest::newRow("no password given") << 0x1000 << true;
    QTest::newRow("printer gone") << 0x0406 << false;
    QTest::newRow("service unavailable") << 0x0502 << false;
    QTest::newRow("not accepting jobs") << 0x0506 << false;
}

void TestCupsState::refusalsToTheUser()
{
    QFETCH(int, status);
    QFETCH(bool, denied);
    QCOMPARE(CupsState::deniesTheUser(status), denied);
}

// No application object is made: the checks only call functions on values and need no event loop
// or display.
QTEST_APPLESS_MAIN(TestCupsState)
#include "test_cupsstate.moc"
