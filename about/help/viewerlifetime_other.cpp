// Elsewhere the viewer is closed by the program's own end only.
#include "viewerlifetime.h"

#include <QProcess>

#include <cerrno>

#include <sys/wait.h>

namespace ViewerLifetime {

void prepare(QProcess &) {}

bool follow(QProcess &)
{
    return true;
}

bool hasEnded(QProcess &viewer)
{
    const pid_t pid = pid_t(viewer.processId());
    if (pid <= 0)
        return viewer.state() == QProcess::NotRunning;
    // Asked of the system without collecting the child (WNOWAIT), and
    // without a wait (WNOHANG): Qt collects it. A child no longer there to
    // ask about was collected already.
    siginfo_t info = {};
    if (::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return errno == ECHILD;
    return info.si_pid == pid;
}

bool endedFromOutside(const QProcess &)
{
    // A process ended from outside gives an exit code like any other: it
    // cannot be told from a failure.
    return false;
}

} // namespace ViewerLifetime
