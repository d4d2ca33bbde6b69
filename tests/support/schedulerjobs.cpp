#include "schedulerjobs.h"

#include "timelimits.h"

#include <QProcess>
#include <QStringList>

QList<int> schedulerJobs(const QString &queue, const QString &which)
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"),
                 {QStringLiteral("-W"), which, QStringLiteral("-o"), queue});
    lpstat.waitForFinished(TimeLimits::answer);
    QList<int> jobs;
    // One line a job: "queue-id user size date".
    const QString prefix = queue + QLatin1Char('-');
    const QStringList lines =
        QString::fromLocal8Bit(lpstat.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString job = line.section(QLatin1Char(' '), 0, 0);
        bool number = false;
        const int id = job.startsWith(prefix) ? job.mid(prefix.size()).toInt(&number) : 0;
        if (number)
            jobs << id;
    }
    return jobs;
}
