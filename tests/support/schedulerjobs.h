#pragma once

#include <QList>
#include <QString>

// The jobs the print scheduler (the one CUPS_SERVER names: with-cupsd.sh's)
// holds for a queue, by job id, as lpstat lists them. `which`: "all", or
// "not-completed" (waiting, held, printing), or "completed" (printed,
// cancelled, aborted). The scheduler keeps the history of its jobs, so
// "all" takes in every job it ever accepted.
QList<int> schedulerJobs(const QString &queue, const QString &which = QStringLiteral("all"));
