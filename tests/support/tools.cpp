/*
 * Runs an outside program to its end and turns each way it can go wrong into one text, which stays
 * empty on success. Output is collected even after a timeout or a bad status, so callers check
 * ok() first. Helpers then pass the text to failTheTest, which puts it on the running test.
 */
#include "tools.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <QThread>

ToolRun runTool(const QString &program, const QStringList &arguments, int timeoutMs)
{
    ToolRun run;
    const QString named = QStringList(QStringList{program} + arguments).join(u' ');
    QProcess tool;
    tool.setStandardInputFile(QProcess::nullDevice());
    tool.start(program, arguments);
    if (!tool.waitForStarted(TimeLimits::answer)) {
        run.failure = QStringLiteral("%1: did not start (%2)").arg(named, tool.errorString());
        return run;
    }
    const bool ended = tool.waitForFinished(timeoutMs);
    if (!ended) {
        tool.kill();
        // Waits again so that the killed process is reaped before its output is read.
        tool.waitForFinished(TimeLimits::moment);
    }
    run.output = tool.readAllStandardOutput();
    run.errors = tool.readAllStandardError();
    const QString said = QString::fromLocal8Bit(run.errors).trimmed();
    // Tested before the crash: a killed tool also reports an abnormal exit.
    if (!ended)
        run.failure =
            QStringLiteral("%1: still running after %2 s, killed").arg(named).arg(timeoutMs / 1000);
    else if (tool.exitStatus() != QProcess::NormalExit)
        run.failure = QStringLiteral("%1: crashed (%2)").arg(named, tool.errorString());
    else if (tool.exitCode() != 0)
        run.failure = QStringLiteral("%1: ended with status %2%3")
                          .arg(named)
                          .arg(tool.exitCode())
                          .arg(said.isEmpty() ? QString() : QStringLiteral(": ") + said);
    return run;
}

void failTheTest(const QString &what)
{
    // The test's record is kept by the test's own thread.
    const bool testThread =
        QCoreApplication::instance() && QThread::currentThread() == qApp->thread();
    if (!testThread || !QTest::currentTestFunction()) {
        qWarning("%s", qPrintable(what));
        return;
    }
    // Once a test function or row.
    static QByteArray failedIn;
    // Function and row together, as in "prints(two pages)", so that the next row can fail in its
    // turn.
    const QByteArray here = QByteArray(QTest::currentTestFunction()) + '(' +
                            QByteArray(QTest::currentDataTag() ? QTest::currentDataTag() : "") +
                            ')';
    if (here == failedIn)
        return;
    failedIn = here;
    // This records the failure but does not leave the caller, which still has to return a value.
    QTest::qFail(qPrintable(what), __FILE__, __LINE__);
}
