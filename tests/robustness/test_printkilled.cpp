// The program killed while a page is on its way to a print service that
// has stopped answering: nothing of the patient is left on disk. The test
// runs itself once more as the program, in a process of its own.
#include "support/dialoganswerer.h"
#include "support/printfixture.h"
#include "support/programharness.h"
#include "support/timelimits.h"

#include "app/confirmation.h"
#include "report/printservice.h"

#include <QDirIterator>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

const QString patient = QStringLiteral("TESTKILLEDPRINT");

// The platform's print service, telling the test each step of the page on
// its way: it waits for the test's word before it hands the page over, and
// says when the page has been drawn.
class TellingPrintService : public ForwardingPrintService {
public:
    using ForwardingPrintService::ForwardingPrintService;
    PrintOutcome printPage(const QString &printer, const QString &title, const PagePainter &paint,
                           const PrintDeadline &deadline) override
    {
        std::fputs("sending\n", stdout);
        std::fflush(stdout);
        std::string go;
        std::getline(std::cin, go);
        return ForwardingPrintService::printPage(
            printer, title,
            [&paint](QPainter &painter, QPagedPaintDevice &device) {
                paint(painter, device);
                std::printf("drawn %ld\n", long(gettid()));
                std::fflush(stdout);
            },
            deadline);
    }
};

// The files under `folder` that hold `text`, or a PDF document (whose
// texts are not written out as letters).
QStringList filesHolding(const QString &folder, const QByteArray &text)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray content = file.readAll();
        if (content.contains(text) || content.startsWith("%PDF"))
            found << file.fileName();
    }
    return found;
}

// Reads the child's lines up to one that starts with `word`; the rest of
// that line, or nothing when the child ended first.
std::optional<QByteArray> waitForLine(QProcess &child, const QByteArray &word)
{
    while (child.state() != QProcess::NotRunning) {
        if (!child.canReadLine() && !child.waitForReadyRead(TimeLimits::process))
            return std::nullopt;
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            if (line == word || line.startsWith(word + ' '))
                return line.mid(word.size()).trimmed();
        }
    }
    return std::nullopt;
}

// Whether a thread of a process sleeps in a system call: waits for an
// answer that does not come.
bool waitsForAnswer(qint64 pid, const QByteArray &thread)
{
    const QString task = QStringLiteral("/proc/%1/task/%2/").arg(pid).arg(QLatin1String(thread));
    QFile stat(task + QStringLiteral("stat"));
    QFile syscall(task + QStringLiteral("syscall"));
    if (!stat.open(QIODevice::ReadOnly) || !syscall.open(QIODevice::ReadOnly))
        return false;
    const QByteArray state = stat.readAll();
    const int end = state.lastIndexOf(')');
    return end > 0 && state.mid(end + 2, 1) == "S" && !syscall.readAll().startsWith("running");
}

} // namespace

class TestPrintKilled : public QObject {
    Q_OBJECT
private slots:
    void killedWhileTheServiceHoldsThePage();
    // Run by the test in a process of its own: the program printing.
    void program();
};

void TestPrintKilled::program()
{
    if (!qEnvironmentVariableIsSet("PULSIDOR_TEST_KILLED_CHILD"))
        QSKIP("run by killedWhileTheServiceHoldsThePage");
    quietHeadlessPlatform();
    ProgramHarness harness(std::make_shared<TellingPrintService>(makePlatformPrintService()));
    QVERIFY(harness.show());
    auto *surname = harness.child<QLineEdit>(QStringLiteral("EditNOM"));
    surname->selectAll();
    QTest::keyClicks(surname, patient);
    DialogAnswerer answerer(Reply::yes());
    QTest::mouseClick(harness.child(QStringLiteral("Image11")), Qt::LeftButton);
    QFAIL("the print ended before the program was killed");
}

void TestPrintKilled::killedWhileTheServiceHoldsThePage()
{
    const pid_t cupsd = pid_t(qEnvironmentVariableIntValue("PULSIDOR_TEST_CUPSD_PID"));
    QVERIFY2(cupsd > 0, "run under with-cupsd.sh");
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PULSIDOR_TEST_KILLED_CHILD"), QStringLiteral("1"));
    for (const char *folder : {"TMPDIR", "HOME", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME"}) {
        const QString path = home.filePath(QLatin1String(folder));
        QVERIFY(QDir().mkpath(path));
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
        environment.insert(QLatin1String(folder), path);
    }
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("program")});
    QVERIFY(child.waitForStarted());
    const auto resume = qScopeGuard([cupsd] { ::kill(cupsd, SIGCONT); });

    // The page goes out as the print service stops answering.
    QVERIFY(waitForLine(child, "sending"));
    QCOMPARE(::kill(cupsd, SIGSTOP), 0);
    child.write("go\n");
    // Killed once the page is drawn and held, waiting for the service.
    const std::optional<QByteArray> thread = waitForLine(child, "drawn");
    QVERIFY(thread);
    QTRY_VERIFY_WITH_TIMEOUT(waitsForAnswer(child.processId(), *thread), TimeLimits::process);
    QCOMPARE(::kill(pid_t(child.processId()), SIGKILL), 0);
    QVERIFY(child.waitForFinished(TimeLimits::answer));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    ::kill(cupsd, SIGCONT);

    // Nothing of the patient in the folders the program writes to (the
    // temporary folder among them).
    QCOMPARE(filesHolding(home.path(), patient.toUtf8()), QStringList());
}

QTEST_MAIN(TestPrintKilled)
#include "test_printkilled.moc"
