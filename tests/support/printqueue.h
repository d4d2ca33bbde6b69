#pragma once

// The private print queue of with-cupsd.sh, as the tests read it.

#include <QString>
#include <QStringList>

// The private print queue of with-cupsd.sh: the folder of kept jobs, the
// kept documents (job-N.pdf) in job order, and whether the scheduler has
// no job left to do.
QString keptJobsDir();
QStringList keptJobs();
bool printQueueIdle();
// Waits, up to 20 s, for the queue to have no job left, then clears the
// kept documents and titles away; false when the queue stayed busy.
bool emptyPrintQueue();
// A kept job's title.
QString keptJobTitle(const QString &job);
