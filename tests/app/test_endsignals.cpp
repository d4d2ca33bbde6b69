// The program as built, ended by the signals a desktop session or a terminal
// sends, with the real help viewer open: on SIGTERM, SIGHUP and SIGINT it
// ends as when the desktop closes its window (no question, status 0) and the
// viewer goes with it; killed outright, it takes the viewer along all the
// same. And the viewer alone ended by those signals: the help opens again
// at the next "Aide".
#include "support/desktopsession.h"
#include "support/timelimits.h"

#include <QTest>

#include <csignal>
#include <memory>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

class TestEndSignals : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void programEndsWithItsViewer_data();
    void programEndsWithItsViewer();
    void helpOpensAgainAfterItsViewerWasEnded_data();
    void helpOpensAgainAfterItsViewerWasEnded();

private:
    // The program's environment in the test's desktop session, in French.
    QProcessEnvironment sessionEnvironment() const;
    std::unique_ptr<DesktopSession> m_session;
};

void TestEndSignals::initTestCase()
{
    const QString missing = DesktopSession::missingTools();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
    // A viewer left behind by the program comes to the test, which can then
    // tell a viewer the program closed itself (gone) from one the system
    // ended after the program (dead, waiting for the test).
    QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    // An X server, and the session bus of a desktop session (and its
    // accessibility bus).
    m_session = std::make_unique<DesktopSession>();
    const std::optional<Refusal> failed = m_session->start();
    QVERIFY2(!failed, qPrintable(failed ? failed->message : QString()));
}

void TestEndSignals::cleanupTestCase()
{
    m_session.reset();
    // What of the session's helpers came to the test when they ended.
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

void TestEndSignals::programEndsWithItsViewer_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<QString>("openBox"); // what is open over the main window
    QTest::addColumn<bool>("cleanEnd");

    QTest::newRow("SIGTERM") << int(SIGTERM) << QString() << true;
    QTest::newRow("SIGHUP") << int(SIGHUP) << QString() << true;
    QTest::newRow("SIGINT") << int(SIGINT) << QString() << true;
    QTest::newRow("SIGKILL") << int(SIGKILL) << QString() << false;
    // The end asks nothing and waits for no answer.
    QTest::newRow("SIGTERM, quit question open") << int(SIGTERM) << "question" << true;
    QTest::newRow("SIGHUP, about box open") << int(SIGHUP) << "about" << true;
}

QProcessEnvironment TestEndSignals::sessionEnvironment() const
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("DISPLAY"), m_session->display());
    environment.insert(QStringLiteral("LANG"), QStringLiteral("fr_FR.UTF-8"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_session->sessionBusAddress());
    return environment;
}

void TestEndSignals::programEndsWithItsViewer()
{
    QFETCH(int, signalNumber);
    QFETCH(QString, openBox);
    QFETCH(bool, cleanEnd);

    ProgramProcess program(sessionEnvironment());
    const std::optional<Refusal> failed = program.start();
    QVERIFY2(!failed, qPrintable(failed ? failed->message : QString()));
    const qint64 viewer = program.openHelp();
    QVERIFY2(viewer > 0, "the help viewer did not open");

    if (openBox == QLatin1String("question")) {
        // A right click on the window's background asks the quit question.
        QVERIFY(program.clickInWindow(785, 300, 3));
    } else if (openBox == QLatin1String("about")) {
        // "A propos", the fourth icon (48 x 48 at 604, 10).
        QVERIFY(program.clickInWindow(628, 34));
    }
    if (!openBox.isEmpty())
        QTRY_COMPARE_WITH_TIMEOUT(program.visibleWindows().size(), 2, TimeLimits::slow);

    QCOMPARE(::kill(pid_t(program.pid()), signalNumber), 0);

    QVERIFY2(program.process().waitForFinished(TimeLimits::done), "the program did not end");
    if (cleanEnd) {
        QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process().exitCode(), 0);
        // The program closed its viewer and waited for it before its end.
        QVERIFY2(processName(viewer).isEmpty(), "the program did not close its help viewer");
    } else {
        QCOMPARE(program.process().exitStatus(), QProcess::CrashExit);
        // The system ends the viewer of a program that died.
        QTRY_VERIFY2_WITH_TIMEOUT(processHasEnded(viewer), "the help viewer outlived the program",
                                  TimeLimits::moment);
        QCOMPARE(::waitpid(pid_t(viewer), nullptr, 0), pid_t(viewer));
    }
}

void TestEndSignals::helpOpensAgainAfterItsViewerWasEnded_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGKILL") << int(SIGKILL);
}

void TestEndSignals::helpOpensAgainAfterItsViewerWasEnded()
{
    // The real viewer ended by a signal soon after it opened (by the user,
    // or by the end of the desktop session), the program going on: the
    // next "Aide" opens the help in a new viewer, and no box is shown.
    QFETCH(int, signalNumber);
    ProgramProcess program(sessionEnvironment());
    const std::optional<Refusal> failed = program.start();
    QVERIFY2(!failed, qPrintable(failed ? failed->message : QString()));
    const qint64 first = program.openHelp();
    QVERIFY2(first > 0, "the help viewer did not open");

    QCOMPARE(::kill(pid_t(first), signalNumber), 0);
    // The program has seen it go once it has collected it.
    QTRY_VERIFY2_WITH_TIMEOUT(processIsGone(first), "the program to collect its viewer",
                              TimeLimits::done);

    const qint64 second = program.openHelp(TimeLimits::process);
    QVERIFY2(second > 0, "the help did not open again");
    QVERIFY(second != first);
    // The main window alone: no box says that the help could not open.
    QCOMPARE(program.visibleWindows().size(), 1);

    QCOMPARE(::kill(pid_t(program.pid()), SIGTERM), 0);
    QVERIFY2(program.process().waitForFinished(TimeLimits::done), "the program did not end");
}

QTEST_GUILESS_MAIN(TestEndSignals)
#include "test_endsignals.moc"
