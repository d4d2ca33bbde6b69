/*
 * Answers questions about a process from its /proc entries, read afresh at each call, and from
 * signal 0. A process whose stat file cannot be read yields an empty field list, which the callers
 * turn into their own answer: ended, not stopped, parent 0.
 */
#include "processes.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// The fields of /proc/<pid>/stat after the command name: state, parent...
QList<QByteArray> statFields(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    // The name may itself hold spaces or brackets, so the last one ends it: "7 (a) b) S 1" gives
    // "S", "1".
    const auto close = line.lastIndexOf(')');
    if (close < 0)
        return {};
    return line.mid(close + 2).split(' ');
}

} // namespace

bool processIsGone(qint64 pid)
{
    // Signal 0 delivers nothing; a refusal for lack of permission still means the process exists.
    return ::kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH;
}

bool processHasEnded(qint64 pid)
{
    const QList<QByteArray> fields = statFields(pid);
    return fields.isEmpty() || fields.constFirst() == "Z" || fields.constFirst() == "X";
}

bool processIsStopped(qint64 pid)
{
    return statFields(pid).value(0) == "T";
}

qint64 parentProcess(qint64 pid)
{
    return statFields(pid).value(1).toLongLong();
}

QString processName(qint64 pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

int unreadInput(qint64 pid)
{
    const QByteArray path = QByteArray("/proc/") + QByteArray::number(pid) + "/fd/0";
    // Without O_NONBLOCK, opening a pipe that has no writer left would wait for one.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    int unread = -1;
    if (::ioctl(fd, FIONREAD, &unread) != 0)
        unread = -1;
    ::close(fd);
    return unread;
}
