// The world failing around the program: the print queue stopped or refusing
// jobs, the default printer gone or the print service gone while a print
// runs, the help viewer killed while open, the help files unreadable. Each
// time the user is told plainly, the program goes on, and nothing of the
// sheet is lost.
#include "support/dialoganswerer.h"
#include "support/eventqueue.h"
#include "support/programharness.h"
#include "support/timelimits.h"
#include "support/tools.h"

#include "app/confirmation.h"
#include "app/startup.h"
#include "common/config.h"
#include "report/printcommand.h"
#include "report/printservice.h"
#include "support/printfixture.h"
#include "support/processes.h"
#include "support/schedulerjobs.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <functional>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The platform's print service, with a moment of the test's own just
// before the page is handed over, on the thread that hands it over.
class HookedPrintService : public ForwardingPrintService {
public:
    using ForwardingPrintService::ForwardingPrintService;
    std::function<void()> beforeSend;

    PrintOutcome printPage(const QString &printer, const QString &title, const PagePainter &paint,
                           const PrintDeadline &deadline) override
    {
        if (beforeSend)
            beforeSend();
        return ForwardingPrintService::printPage(printer, title, paint, deadline);
    }
};

const QString doomedQueue = QStringLiteral("pulsidor-doomed");

// Runs a command that breaks the world for a row; one that fails fails the
// row, naming it (the world would stand whole).
void runCommand(const QStringList &command)
{
    const ToolRun run = runTool(command.first(), command.mid(1));
    if (!run.ok())
        failTheTest(QStringLiteral("the world could not be broken: ") + run.failure);
}

// How a row breaks the world, in the test's own fixture.
using WorldBreakage = std::function<void()>;

// The physician's own default printer, as "lpoptions -d" writes it, in the
// user's print settings (with-cupsd.sh's HOME; cleanup() removes them).
void writeOwnDefault(const char *printer)
{
    QVERIFY(QDir::home().mkpath(QStringLiteral(".cups")));
    QFile options(QDir::home().filePath(QStringLiteral(".cups/lpoptions")));
    QVERIFY(options.open(QIODevice::WriteOnly | QIODevice::Truncate));
    options.write(QByteArray("Default ") + printer + '\n');
}

// Runs a command whose word does not matter (a queue removed that may not
// be there).
void quietly(const QString &program, const QStringList &arguments)
{
    (void)runTool(program, arguments);
}

} // namespace

Q_DECLARE_METATYPE(WorldBreakage)

class TestWorldFaults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void queueFailsWhilePrinting_data();
    void queueFailsWhilePrinting();
    void theServersWordsShowAsPlainText();
    void aPageLeftOnItsWay_data();
    void aPageLeftOnItsWay();
    void helpViewerKilledWhileOpen_data();
    void helpViewerKilledWhileOpen();
    void helpFilesUnreadable_data();
    void helpFilesUnreadable();
    void helpCannotOpen_data();
    void helpCannotOpen();

private:
    // Makes the print system fail in the way named in the table.
    // A sheet with something typed on it and calculated.
    void fillSheet();
    // Whether the window still works: a Calculate changes its results.
    bool stillWorks();
    // The help asked for by "Aide", then by F1, every box answered OK: the
    // boxes (name:text) each request showed. With `waitMs`, each request
    // is given that long to show its first box.
    struct HelpBoxes {
        QStringList ofAide;
        QStringList ofF1;
    };
    HelpBoxes askForHelpTwice(int waitMs = 0);

    std::shared_ptr<HookedPrintService> m_printService;
    std::unique_ptr<ProgramHarness> m_program;
    QString m_queue;
    QByteArray m_tmpdir;
    rlimit m_fileSize{};
    QByteArray m_server;
    QTemporaryDir m_scratch;
};

void TestWorldFaults::initTestCase()
{
    m_queue = QString::fromLocal8Bit(qgetenv("PULSIDOR_TEST_QUEUE"));
    m_server = qgetenv("CUPS_SERVER");
    m_tmpdir = qgetenv("TMPDIR");
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &m_fileSize), 0);
    quietHeadlessPlatform();
}

void TestWorldFaults::init()
{
    m_printService = std::make_shared<HookedPrintService>(makePlatformPrintService());
    m_program = std::make_unique<ProgramHarness>(m_printService);
    QVERIFY(m_program->show());
    fillSheet();
}

void TestWorldFaults::cleanup()
{
    m_program.reset();
    m_printService.reset();
    qputenv("CUPS_SERVER", m_server); // the private scheduler again
    if (m_tmpdir.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", m_tmpdir);
    setrlimit(RLIMIT_FSIZE, &m_fileSize);
    std::signal(SIGXFSZ, SIG_DFL);
    if (const pid_t cupsd = pid_t(qEnvironmentVariableIntValue("PULSIDOR_TEST_CUPSD_PID")))
        ::kill(cupsd, SIGCONT);
    if (m_queue.isEmpty())
        return;
    // The queue whole again for the next row.
    for (const QStringList &command :
         {QStringList{QStringLiteral("lpadmin"), QStringLiteral("-d"), m_queue},
          QStringList{QStringLiteral("cupsenable"), m_queue},
          QStringList{QStringLiteral("cupsaccept"), m_queue},
          QStringList{QStringLiteral("cancel"), QStringLiteral("-a")}}) {
        const ToolRun run = runTool(command.first(), command.mid(1));
        QVERIFY2(run.ok(), qPrintable(run.failure));
    }
    // The user's own print settings, in the private scheduler's folder
    // (with-cupsd.sh's HOME).
    QFile::remove(QDir::home().filePath(QStringLiteral(".cups/lpoptions")));
    quietly(QStringLiteral("lpadmin"), {QStringLiteral("-x"), doomedQueue});
    quietly(QStringLiteral("lpadmin"), {QStringLiteral("-x"), QStringLiteral("pulsidor-spare")});
}

void TestWorldFaults::fillSheet()
{
    auto *surname = m_program->child<QLineEdit>(QStringLiteral("EditNOM"));
    surname->setFocus();
    surname->selectAll();
    QTest::keyClicks(surname, QStringLiteral("Lefebvre"));
    m_program->child<QSpinBox>(QStringLiteral("EDITSYSTOLIQUE"))->setValue(162);
    m_program->child<QSpinBox>(QStringLiteral("EDITDIASTOLIQUEG"))->setValue(95);
    QTest::mouseClick(m_program->child(QStringLiteral("Image10")), Qt::LeftButton);
}

bool TestWorldFaults::stillWorks()
{
    auto *box = m_program->child<QSpinBox>(QStringLiteral("EDITSYSTOLIQUEG"));
    box->setValue(box->value() + 1);
    QTest::mouseClick(m_program->child(QStringLiteral("Image10")), Qt::LeftButton);
    return m_program->window->isVisible() &&
           m_program->window->leftChart().points().value(0).value == double(box->value());
}

void TestWorldFaults::queueFailsWhilePrinting_data()
{
    // How the world breaks once the print has begun (between the question
    // and the job), the box's text (none: the page printed) and its detail
    // (a pattern), whether a whole page came out; whether the row takes
    // away all room for files, and whether it stops the scheduler while the
    // window must go on repainting.
    QTest::addColumn<WorldBreakage>("breakage");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<bool>("printed");
    QTest::addColumn<bool>("noRoom");
    QTest::addColumn<bool>("schedulerStopped");
    const QString stopped = QStringLiteral("L'imprimante est arrêtée\u00a0: la fiche attend dans "
                                           "sa file d'impression et ne sortira qu'à sa remise en "
                                           "marche.");
    const QString notPrinted = QStringLiteral("\u00a0: la fiche n'a pas été imprimée.");
    // A default printer of the test's own, whose device is `device`, with
    // its error policy.
    const auto doomedPrinter = [](const char *device, const char *policy) {
        return WorldBreakage([device, policy] {
            runCommand({"lpadmin", "-p", doomedQueue, "-E", "-v", QLatin1String(device), "-o",
                        QLatin1String(policy)});
            runCommand({"lpadmin", "-d", doomedQueue});
        });
    };

    QTest::newRow("queue stopped") << WorldBreakage([this] {
        runCommand({"cupsdisable", m_queue});
    }) << stopped << "^$" << false << false
                                   << false;
    QTest::newRow("queue stopped, with its reason") << WorldBreakage([this] {
        runCommand({"cupsdisable", "-r", "papier coincé", m_queue});
    }) << stopped << "^Motif de l'arrêt\u00a0: papier coincé$"
                                                    << false << false << false;
    QTest::newRow("queue rejecting jobs") << WorldBreakage([this] {
        runCommand({"cupsreject", m_queue});
    }) << QStringLiteral("L'imprimante «\u00a0pulsidor-test\u00a0» refuse les travaux") + notPrinted
                                          << "^$" << false << false << false;
    // The default goes with the printer that was chosen as the default: the
    // test queue stays, alone, without being the default.
    QTest::newRow("default printer removed, a lone printer left") << WorldBreakage([] {
        const QString spare = QStringLiteral("pulsidor-spare");
        runCommand({"lpadmin", "-p", spare, "-v", "pulsidor-keep:" + keptJobsDir()});
        runCommand({"lpadmin", "-d", spare});
        runCommand({"lpadmin", "-x", spare});
    }) << QString() << "^$" << true << false << false;
    // The default printer is there when it is looked for, gone when the page
    // is handed over.
    QTest::newRow("queue deleted at the send") << WorldBreakage([this] {
        runCommand({"lpadmin", "-p", doomedQueue, "-E", "-v", "pulsidor-keep:" + keptJobsDir()});
        runCommand({"lpadmin", "-d", doomedQueue});
        m_printService->beforeSend = [] { runCommand({"lpadmin", "-x", doomedQueue}); };
    }) << QStringLiteral("L'impression n'a pas pu être lancée") + notPrinted
                                               << QStringLiteral(
                                                      "^Motif\u00a0: l'imprimante "
                                                      "«\u00a0pulsidor-doomed\u00a0» n'existe "
                                                      "plus\\.$")
                                               << false << false << false;
    // A default printer that stops on its paper jam, saying so in its
    // driver's English.
    QTest::newRow("printer stopped by its own fault, told in French")
        << doomedPrinter("pulsidor-keep:/jammed", "printer-error-policy=stop-printer") << stopped
        << "^Motif de l'arrêt\u00a0: papier coincé$" << false << false << false;
    // Debian's own policy for every queue: the job is held, the printer
    // goes back to idle with its fault.
    QTest::newRow("printer jammed, the job held for a retry")
        << doomedPrinter("pulsidor-keep:/jammed", "printer-error-policy=retry-job")
        << QStringLiteral("L'imprimante signale un incident\u00a0: la fiche attend dans sa file "
                          "d'impression et ne sortira qu'une fois l'incident réglé.")
        << "^Motif de l'attente\u00a0: papier coincé$" << false << false << false;
    // A default printer whose device fails, and whose jobs are given up
    // when it does.
    QTest::newRow("job given up by the scheduler at once")
        << doomedPrinter("pulsidor-keep:/proc/nowhere", "printer-error-policy=abort-job")
        << QStringLiteral("Le service d'impression a abandonné le travail") + notPrinted
        << QStringLiteral("^Motif\u00a0: le service d'impression a abandonné le travail\\.$")
        << false << false << false;
    // A network printer switched off or unplugged, as the default: here
    // nothing listens on its port, and the scheduler's own backend retries
    // for as long as the job is there. The page waits in its queue, told
    // with the printer's own words, and how to remove it.
    QTest::newRow("network printer that cannot be reached")
        << WorldBreakage([] {
               runCommand(
                   {"lpadmin", "-p", doomedQueue, "-E", "-v", "ipp://127.0.0.1:9/ipp/print"});
               runCommand({"lpadmin", "-d", doomedQueue});
           })
        << QStringLiteral("L'imprimante «\u00a0pulsidor-doomed\u00a0» ne répond pas\u00a0: la "
                          "fiche attend dans sa file d'impression et sortira dès que l'imprimante "
                          "répondra.")
        << QStringLiteral("^Message de l'imprimante\u00a0: The printer may not exist or is "
                          "unavailable at this time\\.\nVérifiez qu'elle est allumée .*"
                          "«\u00a0lpstat -o\u00a0»\u00a0: c'est le travail n°\u00a0[0-9]+\\.$")
        << false << false << false;
    // The scheduler's policy lets only another user print there: no job is
    // made, and none is said to be left.
    QTest::newRow("printing not allowed to this user")
        << WorldBreakage([] {
               runCommand({"lpadmin", "-p", doomedQueue, "-E", "-v",
                           "pulsidor-keep:" + keptJobsDir(), "-o",
                           "printer-op-policy=others-only"});
               runCommand({"lpadmin", "-d", doomedQueue});
           })
        << QStringLiteral("Vous n'avez pas le droit d'imprimer sur l'imprimante "
                          "«\u00a0pulsidor-doomed\u00a0»") +
               notPrinted
        << QStringLiteral("^Le service d'impression refuse les travaux de l'utilisateur "
                          "«\u00a0[^»]+\u00a0» sur cette imprimante\\. Demandez ce droit à la "
                          "personne qui s'occupe des imprimantes, ou choisissez une autre "
                          "imprimante par défaut, puis imprimez de nouveau\\.$")
        << false << false << false;
    // The physician's own default (lpoptions -d) names a queue removed
    // since. Nothing prints elsewhere in its place: not on the server's
    // default (the test queue), nor on one of the printers left.
    const QString ghost = QStringLiteral("L'imprimante par défaut «\u00a0Ghost\u00a0» n'existe "
                                         "plus") +
                          notPrinted;
    QTest::newRow("the user's default removed, the server's default there")
        << WorldBreakage([] { writeOwnDefault("Ghost"); }) << ghost
        << QStringLiteral("^Imprimante installée\u00a0: «\u00a0pulsidor-test\u00a0»\\. "
                          "Choisissez-la comme imprimante par défaut .*«\u00a0lpoptions "
                          "-d\u00a0» suivie de son nom, puis imprimez de nouveau\\.$")
        << false << false << false;
    QTest::newRow("the user's default removed, no server default, two printers")
        << WorldBreakage([] {
               writeOwnDefault("Ghost");
               // The server's default goes with the printer it was.
               runCommand({"lpadmin", "-p", doomedQueue, "-v", "pulsidor-keep:" + keptJobsDir()});
               runCommand({"lpadmin", "-d", doomedQueue});
               runCommand({"lpadmin", "-x", doomedQueue});
               runCommand({"lpadmin", "-p", "pulsidor-spare", "-E", "-v",
                           "pulsidor-keep:" + keptJobsDir()});
           })
        << ghost
        << QStringLiteral("^Imprimantes installées\u00a0: «\u00a0pulsidor-spare\u00a0», "
                          "«\u00a0pulsidor-test\u00a0»\\. Choisissez l'imprimante par défaut ")
        << false << false << false;
    // The program's print client now looks for the service where nothing
    // answers (cleanup() points it back at the private scheduler).
    QTest::newRow("print service gone") << WorldBreakage([this] {
        qputenv("CUPS_SERVER", QFile::encodeName(m_scratch.filePath(QStringLiteral("gone.sock"))));
    }) << QStringLiteral("Le service d'impression ne répond pas") + notPrinted
                                        << "en marche" << false << false << false;
    // The scheduler stops answering as the page is handed over.
    QTest::newRow("print service stopped at the send, resumed after the message")
        << WorldBreakage([this] {
               const pid_t cupsd = pid_t(qEnvironmentVariableIntValue("PULSIDOR_TEST_CUPSD_PID"));
               QVERIFY(cupsd > 0);
               m_program->sheet->setTimeLimit(std::chrono::milliseconds(2000));
               m_printService->beforeSend = [cupsd] { ::kill(cupsd, SIGSTOP); };
           })
        << QStringLiteral("Le service d'impression n'a pas répondu à temps") + notPrinted
        // The job it was asking for, never confirmed, is not said cancelled.
        << QStringLiteral("^Rien n'a été imprimé\\. Un travail vide a pu rester dans la file "
                          "d'impression de l'imprimante «\u00a0pulsidor-test\u00a0»\u00a0: s'il "
                          "y est, supprimez-le .*«\u00a0lpstat -o\u00a0»\\. Vérifiez que")
        << false << false << true;
    // Not one more byte in any file of the program's own (cleanup() gives
    // the room back).
    QTest::newRow("no room for files") << WorldBreakage([this] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = m_fileSize;
        none.rlim_cur = 0;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &none), 0);
    }) << QString() << "^$" << true << true
                                       << false;
    QTest::newRow("temporary folder unwritable")
        << WorldBreakage([] { qputenv("TMPDIR", "/proc"); }) << QString() << "^$" << true << false
        << false;
}

void TestWorldFaults::queueFailsWhilePrinting()
{
    QFETCH(WorldBreakage, breakage);
    QFETCH(QString, message);
    QFETCH(QString, detail);
    QFETCH(bool, printed);
    QFETCH(bool, noRoom);
    QFETCH(bool, schedulerStopped);
    QVERIFY2(!keptJobsDir().isEmpty(), "run under with-cupsd.sh");
    // A Wayland desktop hands the window's pictures over in files of their
    // own: no room for files stops the window system itself.
    if (noRoom && QGuiApplication::platformName() == QLatin1String("wayland"))
        QSKIP("the window's own buffers are files under Wayland");
    const QStringList before = m_program->snapshot();
    const int keptBefore = int(keptJobs().size());
    const pid_t cupsd = pid_t(qEnvironmentVariableIntValue("PULSIDOR_TEST_CUPSD_PID"));

    // The world fails once the print has begun: between the question and
    // the job.
    QList<SeenBox> boxes;
    bool asked = false;
    DialogAnswerer answerer([&](const SeenBox &box) {
        if (box.name == QLatin1String(confirmationDialogName)) {
            asked = true;
            breakage();
            return Reply::yes();
        }
        boxes << box;
        // The scheduler answers again once the physician has been told.
        if (cupsd > 0)
            ::kill(cupsd, SIGCONT);
        return Reply::ok();
    });
    // While the page is on its way, the window repaints.
    const int paints =
        printWhileRepainting(m_program->window.get(), m_program->child(QStringLiteral("Image11")));
    answerer.stop();
    QVERIFY(asked);
    if (schedulerStopped)
        QVERIFY(paints > 0);

    if (message.isEmpty()) {
        QCOMPARE(boxes.size(), 0);
    } else {
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().name, QLatin1String(printErrorBoxName));
        QCOMPARE(boxes.first().text, message);
        QVERIFY2(QRegularExpression(detail).match(boxes.first().detail).hasMatch(),
                 qPrintable(boxes.first().detail));
    }
    QCOMPARE(m_program->snapshot(), before);
    QVERIFY(stillWorks());

    // No page, or a whole one: never a broken page.
    setrlimit(RLIMIT_FSIZE, &m_fileSize);
    if (printed) {
        QTRY_VERIFY_WITH_TIMEOUT(int(keptJobs().size()) == keptBefore + 1 && printQueueIdle(),
                                 TimeLimits::printed);
        const QVector<PdfPage> pages = readPdfWords(keptJobs().constLast());
        QCOMPARE(pages.size(), 1);
        const QString problem = checkSheetOnPage(pages.first(), *m_program->sheet);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    } else {
        // Whatever the scheduler still holds is cancelled or waits: once
        // it answers, nothing has come out.
        const ToolRun answers =
            runTool(QStringLiteral("lpstat"), {QStringLiteral("-r")}, TimeLimits::answer);
        QVERIFY2(answers.ok(), qPrintable(answers.failure));
        QCOMPARE(int(keptJobs().size()), keptBefore);
    }
}

void TestWorldFaults::theServersWordsShowAsPlainText()
{
    // A reason given to the print server, in markup: the box says it word
    // for word, with no link to follow and no heading drawn.
    const QString reason = QStringLiteral("<a href=\"https://example.invalid/\">ouvrir</a>"
                                          "<h1>Imprimante en panne</h1>");
    const ToolRun reject =
        runTool(QStringLiteral("cupsreject"), {QStringLiteral("-r"), reason, m_queue});
    QVERIFY2(reject.ok(), qPrintable(reject.failure));
    QList<SeenBox> boxes;
    DialogAnswerer answerer(
        [&](const SeenBox &box) {
            if (box.name == QLatin1String(confirmationDialogName))
                return Reply::yes();
            boxes << box;
            return Reply::ok();
        },
        DialogAnswerer::Boxes::OnScreen);
    QTest::mouseClick(m_program->child(QStringLiteral("Image11")), Qt::LeftButton);
    QTRY_COMPARE(boxes.size(), 1);
    answerer.stop();
    QCOMPARE(boxes.first().name, QLatin1String(printErrorBoxName));
    QCOMPARE(boxes.first().detail, QStringLiteral("Motif\u00a0: ") + reason);
    QVERIFY2(boxes.first().shownAsMarkup.isEmpty(),
             qPrintable(boxes.first().shownAsMarkup.join(QLatin1Char('|'))));
}

void TestWorldFaults::aPageLeftOnItsWay_data()
{
    // A default printer that takes the page, then takes its time (the
    // device of its backend, pulsidor-slow: its seconds, then the device
    // it hands the page to). The box said once the progress box has gone
    // (none: nothing is said), and its detail (a pattern); whether a whole
    // page came out.
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("later");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<bool>("printed");
    // Twenty seconds for the page, then it prints: no false alarm.
    QTest::newRow("a slow printer that works")
        << "pulsidor-slow:20:pulsidor-keep:%1" << QString() << QString() << true;
    // The page on its way when the progress box goes, and the printer
    // cannot be reached once its backend tries: told then, naming the
    // sheet by its surname.
    QTest::newRow("a printer found unreachable after the progress box has gone")
        << "pulsidor-slow:5:ipp://127.0.0.1:9/ipp/print"
        << QStringLiteral("La fiche de «\u00a0%1\u00a0» n'est pas encore sortie.")
        << QStringLiteral("^L'imprimante «\u00a0pulsidor-doomed\u00a0» ne répond pas\u00a0: la "
                          "fiche attend dans sa file d'impression et sortira dès que "
                          "l'imprimante répondra\\.\nMessage de l'imprimante\u00a0: The "
                          "printer may not exist or is unavailable at this time\\.\nVérifiez "
                          ".* c'est le travail n°\u00a0[0-9]+\\.$")
        << false;
}

void TestWorldFaults::aPageLeftOnItsWay()
{
    QFETCH(QString, device);
    QFETCH(QString, later);
    QFETCH(QString, detail);
    QFETCH(bool, printed);
    QVERIFY2(!keptJobsDir().isEmpty(), "run under with-cupsd.sh");
    const int keptBefore = int(keptJobs().size());
    runCommand({"lpadmin", "-p", doomedQueue, "-E", "-v", device.arg(keptJobsDir())});
    runCommand({"lpadmin", "-d", doomedQueue});
    const QString surname = m_program->fieldText(QStringLiteral("EditNOM"));

    QList<SeenBox> boxes;
    DialogAnswerer answerer([&](const SeenBox &box) {
        if (box.name != QLatin1String(confirmationDialogName))
            boxes << box;
        return box.name == QLatin1String(confirmationDialogName) ? Reply::yes() : Reply::ok();
    });
    QTest::mouseClick(m_program->child(QStringLiteral("Image11")), Qt::LeftButton);
    // Nothing said at the print: the page was on its way. The window is
    // free, and the page followed.
    QCOMPARE(boxes.size(), 0);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(m_program->sheet->followUps().following(), 1);
    QVERIFY(stillWorks());

    if (later.isEmpty()) {
        QTRY_VERIFY2_WITH_TIMEOUT(int(keptJobs().size()) == keptBefore + 1 && printQueueIdle(),
                                  "the slow printer's page", TimeLimits::slow);
        // Its next look finds it printed, and says nothing.
        QTRY_VERIFY2_WITH_TIMEOUT(m_program->sheet->followUps().following() == 0,
                                  "the follow-up to find the page printed", TimeLimits::process);
        QVERIFY(finishPendingEvents());
        QCOMPARE(boxes.size(), 0);
    } else {
        QTRY_VERIFY2_WITH_TIMEOUT(!boxes.isEmpty(), "the box of the page found stuck",
                                  TimeLimits::slow);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().name, QLatin1String(printLaterBoxName));
        QCOMPARE(boxes.first().text, later.arg(surname));
        QVERIFY2(QRegularExpression(detail).match(boxes.first().detail).hasMatch(),
                 qPrintable(boxes.first().detail));
        QCOMPARE(m_program->sheet->followUps().following(), 0);
    }
    answerer.stop();
    QVERIFY(stillWorks());
    if (printed) {
        const QVector<PdfPage> pages = readPdfWords(keptJobs().constLast());
        QCOMPARE(pages.size(), 1);
        const QString problem = checkSheetOnPage(pages.first(), *m_program->sheet);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    } else {
        QCOMPARE(int(keptJobs().size()), keptBefore);
    }
}

TestWorldFaults::HelpBoxes TestWorldFaults::askForHelpTwice(int waitMs)
{
    HelpBoxes boxes;
    QStringList *current = &boxes.ofAide;
    DialogAnswerer answerer([&](const SeenBox &box) {
        *current << box.name + u':' + box.text;
        return Reply::ok();
    });
    QTest::mouseClick(m_program->child(QStringLiteral("Image8")), Qt::LeftButton);
    if (waitMs > 0)
        (void)QTest::qWaitFor([&] { return !boxes.ofAide.isEmpty(); }, waitMs);
    current = &boxes.ofF1;
    QTest::keyClick(m_program->window.get(), Qt::Key_F1);
    if (waitMs > 0)
        (void)QTest::qWaitFor([&] { return !boxes.ofF1.isEmpty(); }, waitMs);
    answerer.stop();
    return boxes;
}

void TestWorldFaults::helpViewerKilledWhileOpen_data()
{
    QTest::addColumn<bool>("byF1");
    QTest::addColumn<bool>("beforeNoticed");
    QTest::newRow("Aide again, the death noticed") << false << false;
    QTest::newRow("F1 again, the death noticed") << true << false;
    QTest::newRow("Aide again at once") << false << true;
    QTest::newRow("F1 again at once") << true << true;
}

void TestWorldFaults::helpViewerKilledWhileOpen()
{
    QFETCH(bool, byF1);
    QFETCH(bool, beforeNoticed);
    HHComp *help = m_program->window->help();
    // Killed once it has been open a while: no failure of its start.
    help->setEarlyExitWindow(std::chrono::milliseconds(200));
    QTest::mouseClick(m_program->child(QStringLiteral("Image8")), Qt::LeftButton);
    // Started once the program has started the viewer, and its clock.
    QElapsedTimer open;
    open.start();
    const qint64 first = help->viewerProcessId();
    QVERIFY(first > 0);
    QTRY_COMPARE(m_program->viewerLogLines(QStringLiteral("command ")).size(), 1);
    QTRY_VERIFY(open.elapsed() > help->earlyExitWindow().count());
    const QStringList before = m_program->snapshot();

    QCOMPARE(::kill(pid_t(first), SIGKILL), 0);
    if (beforeNoticed) {
        // Asked again before the program has seen the viewer go: no event
        // is handled meanwhile.
        QDeadlineTimer deadline(TimeLimits::answer);
        while (!processHasEnded(first) && !deadline.hasExpired())
            QThread::msleep(1);
        QVERIFY(processHasEnded(first));
    } else {
        QTRY_VERIFY(!help->isViewerRunning());
    }
    int answered = 0;
    DialogAnswerer answerer([&](const SeenBox &) {
        ++answered;
        return Reply::ok();
    });
    if (byF1)
        QTest::keyClick(m_program->window.get(), Qt::Key_F1);
    else
        QTest::mouseClick(m_program->child(QStringLiteral("Image8")), Qt::LeftButton);
    answerer.stop();

    // A new viewer, which got the request.
    QCOMPARE(answered, 0);
    QTRY_COMPARE(m_program->viewerLogLines(QStringLiteral("start ")).size(), 2);
    QVERIFY(help->isViewerRunning());
    QVERIFY(help->viewerProcessId() != first);
    QTRY_COMPARE(m_program->viewerLogLines(QStringLiteral("command ")).size(), 2);
    QCOMPARE(m_program->viewerLogLines(QStringLiteral("command ")).last(),
             byF1 ? QStringLiteral("activateIdentifier context-0") : QStringLiteral("show index"));
    QCOMPARE(m_program->snapshot(), before);
    QVERIFY(stillWorks());
}

void TestWorldFaults::helpFilesUnreadable_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("collection replaced by a folder") << "folder";
    QTest::newRow("help folder is a plain file") << "file";
    QTest::newRow("collection without read permission") << "mode";
}

void TestWorldFaults::helpFilesUnreadable()
{
    QFETCH(QString, fault);
    HHComp *help = m_program->window->help();
    QTemporaryDir copy;
    const QString collection = copy.filePath(QStringLiteral("Pulsidor.qhc"));
    if (fault == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(collection));
        help->setSearchFolders({copy.path()});
    } else if (fault == QLatin1String("file")) {
        const QString plain = copy.filePath(QStringLiteral("aide"));
        QFile file(plain);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        help->setSearchFolders({plain});
    } else {
        if (::geteuid() == 0)
            QSKIP("root reads every file whatever its mode; run as another user for this row");
        QVERIFY(
            QFile::copy(m_program->helpDir.filePath(QStringLiteral("Pulsidor.qhc")), collection));
        QVERIFY(QFile::setPermissions(collection, QFileDevice::Permissions()));
        help->setSearchFolders({copy.path()});
    }
    const QStringList before = m_program->snapshot();

    const HelpBoxes asked = askForHelpTwice();
    const QStringList boxes = asked.ofAide + asked.ofF1;

    QCOMPARE(boxes.size(), 2);
    for (const QString &box : boxes)
        QVERIFY2(box.startsWith(QStringLiteral("HelpErrorBox:L'aide n'a pas pu être ouverte")),
                 qPrintable(box));
    QVERIFY(!help->isViewerRunning());
    QCOMPARE(m_program->viewerLogLines(QStringLiteral("start ")).size(), 0);
    QCOMPARE(m_program->snapshot(), before);
    QVERIFY(stillWorks());
}

void TestWorldFaults::helpCannotOpen_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no Pulsidor.qch")
        << "no qch"
        << QStringLiteral("le fichier d'aide «\u00a0Pulsidor.qch\u00a0» est introuvable.");
    QTest::newRow("no Pulsidor.qhc")
        << "no qhc"
        << QStringLiteral("le fichier d'aide «\u00a0Pulsidor.qhc\u00a0» est introuvable.");
    QTest::newRow("Pulsidor.qch damaged")
        << "damaged qch"
        << QStringLiteral("le fichier d'aide «\u00a0Pulsidor.qch\u00a0» est illisible ou abîmé.");
    QTest::newRow("viewer missing")
        << "no viewer"
        << QStringLiteral("la visionneuse d'aide (Qt Assistant) n'est pas installée.");
    QTest::newRow("viewer ends at once")
        << "viewer fails"
        << QStringLiteral("la visionneuse d'aide s'est arrêtée aussitôt après son démarrage.");
    QTest::newRow("Qt Assistant cannot reach the display")
        << "assistant without display"
        << QStringLiteral("la visionneuse d'aide s'est arrêtée aussitôt après son démarrage.");
}

void TestWorldFaults::helpCannotOpen()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    HHComp *help = m_program->window->help();
    const QString qch = m_program->helpDir.filePath(QStringLiteral("Pulsidor.qch"));
    const QString scratch = m_program->scratch.path();
    // What the viewer is started with, put back at the end.
    QList<QPair<const char *, QByteArray>> savedEnvironment;
    const auto restoreEnvironment = qScopeGuard([&savedEnvironment] {
        qunsetenv("PULSIDOR_FAKE_VIEWER_FAIL");
        for (const auto &[name, value] : savedEnvironment) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    });
    if (fault == QLatin1String("no qch")) {
        QVERIFY(QFile::remove(qch));
    } else if (fault == QLatin1String("no qhc")) {
        QVERIFY(QFile::remove(m_program->helpDir.filePath(QStringLiteral("Pulsidor.qhc"))));
    } else if (fault == QLatin1String("damaged qch")) {
        QFile file(qch);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(file.size() / 3));
    } else if (fault == QLatin1String("no viewer")) {
        help->setViewerProgram(QDir(scratch).filePath(QStringLiteral("no-such-assistant")));
    } else if (fault == QLatin1String("viewer fails")) {
        qputenv("PULSIDOR_FAKE_VIEWER_FAIL", "1");
    } else {
        if (HHComp::findViewer().isEmpty())
            QSKIP("Qt Assistant is not installed (Debian package assistant-qt6)");
        // The real viewer, sent to a display that is not there: it gives up
        // as soon as it starts.
        help->setSearchFolders({QStringLiteral(PULSIDOR_BUILT_HELP_DIR)});
        help->setViewerProgram(QString());
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "XDG_DATA_HOME"})
            savedEnvironment.append({name, qgetenv(name)});
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", ":98765");
        qputenv("XDG_DATA_HOME", QFile::encodeName(scratch));
    }
    const QStringList before = m_program->snapshot();

    const HelpBoxes asked = askForHelpTwice(TimeLimits::done);
    QCOMPARE(asked.ofAide.size(), 1);
    QCOMPARE(asked.ofF1.size(), 1);

    for (const QString &box : asked.ofAide + asked.ofF1)
        QCOMPARE(box,
                 QStringLiteral("HelpErrorBox:L'aide n'a pas pu être ouverte\u00a0: ") + reason);
    QVERIFY(!help->isViewerRunning());
    QCOMPARE(m_program->snapshot(), before);
    QVERIFY(stillWorks());
}

int main(int argc, char *argv[])
{
    useFrenchSettings();
    QApplication app(argc, argv);
    nameTheApplication();
    TestWorldFaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_worldfaults.moc"
