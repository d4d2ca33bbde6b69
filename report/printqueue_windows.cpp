// The print queue on Windows: not reached through this path.
#include "printqueue.h"

DefaultPrintQueue findDefaultPrintQueue()
{
    DefaultPrintQueue queue;
    queue.status = DefaultPrintQueue::Status::Unavailable;
    return queue;
}

bool sendToPrintQueue(const QString &, const QString &, const QString &, QString *error)
{
    if (error)
        *error = QString();
    return false;
}

bool printQueueStopped(const QString &, QString *reason)
{
    if (reason)
        reason->clear();
    return false;
}
