#include "schedulerjobs.h"

#include "tools.h"

#include <QStringList>

QList<int> schedulerJobs(const QString &queue, const QString &which)
{
    const ToolRun lpstat =
        runTool(QStringLiteral("lpstat"),
                {QStringLiteral("-W"), which, QStringLiteral("-o"), queue}, TimeLimits::answer);
    QList<int> jobs;
    // A scheduler that did not answer has no list of jobs, not an empty one.
    if (!lpstat.ok()) {
        failTheTest(QStringLiteral("the scheduler's jobs could not be listed: ") + lpstat.failure);
        return jobs;
    }
    // One line a job: "queue-id user size date".
    const QString prefix = queue + QLatin1Char('-');
    const QStringList lines = QString::fromLocal8Bit(lpstat.output).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString job = line.section(QLatin1Char(' '), 0, 0);
        bool number = false;
        const int id = job.startsWith(prefix) ? job.mid(prefix.size()).toInt(&number) : 0;
        if (number)
            jobs << id;
    }
    return jobs;
}
