/*
 * Reads the folder named by PULSIDOR_TEST_JOBS and asks lpstat whether the scheduler still holds
 * jobs. Emptying waits for an idle scheduler before it removes files, so that a job still under
 * way does not leave its document in a folder already cleared.
 */
#include "printqueue.h"

#include "timelimits.h"
#include "tools.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <algorithm>

QString keptJobsDir()
{
    return QString::fromLocal8Bit(qgetenv("PULSIDOR_TEST_JOBS"));
}

QStringList keptJobs()
{
    QStringList jobs = QDir(keptJobsDir()).entryList({QStringLiteral("job-*.pdf")}, QDir::Files);
    std::sort(jobs.begin(), jobs.end(), [](const QString &a, const QString &b) {
        // By number, not by text: "job-10.pdf" loses its first and last four characters and
        // compares as 10, after 9.
        return a.mid(4).chopped(4).toInt() < b.mid(4).chopped(4).toInt();
    });
    for (QString &job : jobs)
        job = QDir(keptJobsDir()).filePath(job);
    return jobs;
}

bool printQueueIdle()
{
    const ToolRun lpstat =
        runTool(QStringLiteral("lpstat"), {QStringLiteral("-o")}, TimeLimits::answer);
    // A scheduler that did not answer is not idle, and says why.
    if (!lpstat.ok()) {
        failTheTest(QStringLiteral("the print queue could not be read: ") + lpstat.failure);
        return false;
    }
    return lpstat.output.trimmed().isEmpty();
}

bool emptyPrintQueue()
{
    QElapsedTimer clock;
    clock.start();
    while (!printQueueIdle()) {
        // An lpstat that fails counts as busy, so the polling goes on to the limit.
        if (clock.elapsed() > TimeLimits::printed)
            return false;
        QThread::msleep(20);
    }
    const QDir jobs(keptJobsDir());
    for (const QString &file : jobs.entryList(QDir::Files))
        QFile::remove(jobs.filePath(file));
    return true;
}

QString keptJobTitle(const QString &job)
{
    // For job-3.pdf this reads job-3.title beside it.
    QFile title(QString(job).replace(QLatin1String(".pdf"), QLatin1String(".title")));
    if (!title.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(title.readAll());
}
