// The world failing around the program: the print queue stopped or refusing
// jobs, the default printer gone or the print service gone while a print
// runs, the help viewer killed while open, the help files unreadable. Each
// time the user is told plainly, the program goes on, and nothing of the
// sheet is lost.
#include "support/dialoganswerer.h"
#include "support/programharness.h"

#include "app/confirmation.h"
#include "app/startup.h"
#include "common/config.h"
#include "report/printcommand.h"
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
#include <QProcess>
#include <QScopeGuard>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <cups/cups.h>

#include <csignal>
#include <unistd.h>

class TestWorldFaults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void queueFailsWhilePrinting_data();
    void queueFailsWhilePrinting();
    void helpViewerKilledWhileOpen_data();
    void helpViewerKilledWhileOpen();
    void helpFilesUnreadable_data();
    void helpFilesUnreadable();
    void helpCannotOpen_data();
    void helpCannotOpen();

private:
    // Makes the print system fail in the way named in the table.
    void breakTheWorld(const QString &fault);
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

    std::unique_ptr<ProgramHarness> m_program;
    QString m_queue;
    QTemporaryDir m_scratch;
};

void TestWorldFaults::initTestCase()
{
    m_queue = QString::fromLocal8Bit(qgetenv("PULSIDOR_TEST_QUEUE"));
    quietHeadlessPlatform();
}

void TestWorldFaults::init()
{
    m_program = std::make_unique<ProgramHarness>();
    QVERIFY(m_program->show());
    fillSheet();
}

void TestWorldFaults::cleanup()
{
    m_program.reset();
    cupsSetServer(nullptr); // the private scheduler again
    if (m_queue.isEmpty())
        return;
    QProcess::execute(QStringLiteral("lpadmin"), {QStringLiteral("-d"), m_queue});
    QProcess::execute(QStringLiteral("cupsenable"), {m_queue});
    QProcess::execute(QStringLiteral("cupsaccept"), {m_queue});
    QProcess::execute(QStringLiteral("cancel"), {QStringLiteral("-a"), m_queue});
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
    // The fault, and the box's text and detail (a pattern) that say it.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("detail");
    const QString stopped = QStringLiteral("L'imprimante est arrêtée : la fiche attend dans sa "
                                           "file d'impression et ne sortira qu'à sa remise en "
                                           "marche.");
    QTest::newRow("queue stopped") << "stopped" << stopped << "^$";
    QTest::newRow("queue stopped, with its reason")
        << "stopped with a reason" << stopped << "^Motif de l'arrêt : papier coincé$";
    QTest::newRow("queue rejecting jobs")
        << "rejecting"
        << "L'impression n'a pas pu être lancée : la fiche n'a pas été imprimée."
        << ".";
    QTest::newRow("default printer removed")
        << "no default"
        << "Aucune imprimante n'est choisie par défaut : la fiche n'a pas été imprimée."
        << "« lpoptions -d pulsidor-test »";
    QTest::newRow("print service gone")
        << "service gone"
        << "Le service d'impression ne répond pas : la fiche n'a pas été imprimée."
        << "en marche";
}

void TestWorldFaults::breakTheWorld(const QString &fault)
{
    if (fault == QLatin1String("stopped")) {
        QProcess::execute(QStringLiteral("cupsdisable"), {m_queue});
    } else if (fault == QLatin1String("stopped with a reason")) {
        QProcess::execute(QStringLiteral("cupsdisable"),
                          {QStringLiteral("-r"), QStringLiteral("papier coincé"), m_queue});
    } else if (fault == QLatin1String("rejecting")) {
        QProcess::execute(QStringLiteral("cupsreject"), {m_queue});
    } else if (fault == QLatin1String("no default")) {
        // The default goes with the printer that was chosen as the
        // default: the test queue stays, without being the default.
        const QString spare = QStringLiteral("pulsidor-spare");
        QProcess::execute(QStringLiteral("lpadmin"),
                          {QStringLiteral("-p"), spare, QStringLiteral("-v"),
                           QStringLiteral("pulsidor-keep:") + keptJobsDir()});
        QProcess::execute(QStringLiteral("lpadmin"), {QStringLiteral("-d"), spare});
        QProcess::execute(QStringLiteral("lpadmin"), {QStringLiteral("-x"), spare});
    } else if (fault == QLatin1String("service gone")) {
        // The program's print client now looks for the service where
        // nothing answers.
        cupsSetServer(QFile::encodeName(m_scratch.filePath(QStringLiteral("gone.sock"))));
    }
}

void TestWorldFaults::queueFailsWhilePrinting()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    QFETCH(QString, detail);
    QVERIFY2(!keptJobsDir().isEmpty(), "run under with-cupsd.sh");
    const QStringList before = m_program->snapshot();
    const int keptBefore = int(keptJobs().size());
    const QList<int> jobsBefore = schedulerJobs(m_queue);

    // The world fails once the print has begun: between the question and
    // the job.
    QList<SeenBox> boxes;
    bool asked = false;
    DialogAnswerer answerer([&](const SeenBox &box) {
        if (box.name == QLatin1String(confirmationDialogName)) {
            asked = true;
            breakTheWorld(fault);
            return Reply::yes();
        }
        boxes << box;
        return Reply::ok();
    });
    QTest::mouseClick(m_program->child(QStringLiteral("Image11")), Qt::LeftButton);
    answerer.stop();

    QVERIFY(asked);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().name, QLatin1String(printErrorBoxName));
    QCOMPARE(boxes.first().text, message);
    QVERIFY2(QRegularExpression(detail).match(boxes.first().detail).hasMatch(),
             qPrintable(boxes.first().detail));
    QCOMPARE(m_program->snapshot(), before);
    QVERIFY(stillWorks());
    // No page came out, and none will: the scheduler took no job, or, on a
    // stopped queue, one that waits there.
    QList<int> jobs = schedulerJobs(m_queue);
    for (const int job : jobsBefore)
        jobs.removeOne(job);
    if (fault.startsWith(QLatin1String("stopped")))
        QCOMPARE(schedulerJobs(m_queue, QStringLiteral("not-completed")), jobs);
    QCOMPARE(jobs.size(), fault.startsWith(QLatin1String("stopped")) ? 1 : 0);
    QCOMPARE(int(keptJobs().size()), keptBefore);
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
    HHComp *help = m_program->window->HHComp1;
    // Killed once it has been open a while: no failure of its start.
    help->setEarlyExitWindow(200);
    QTest::mouseClick(m_program->child(QStringLiteral("Image8")), Qt::LeftButton);
    // Started once the program has started the viewer, and its clock.
    QElapsedTimer open;
    open.start();
    const qint64 first = help->viewerProcessId();
    QVERIFY(first > 0);
    QTRY_COMPARE(m_program->viewerLogLines(QStringLiteral("command ")).size(), 1);
    QTRY_VERIFY(open.elapsed() > help->earlyExitWindow());
    const QStringList before = m_program->snapshot();

    QCOMPARE(::kill(pid_t(first), SIGKILL), 0);
    if (beforeNoticed) {
        // Asked again before the program has seen the viewer go: no event
        // is handled meanwhile.
        QDeadlineTimer deadline(10000);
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
    HHComp *help = m_program->window->HHComp1;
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
    HHComp *help = m_program->window->HHComp1;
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

    const HelpBoxes asked = askForHelpTwice(20000);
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
