// The help viewer follows the program on Linux: it asks the kernel for
// SIGTERM when its parent dies.
#include "viewerlifetime.h"

#include <QProcess>

#include <cerrno>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ViewerLifetime {

void prepare(QProcess &viewer)
{
    // Run in the child, between fork and exec: system calls only.
    const pid_t programId = ::getpid();
    viewer.setChildProcessModifier([programId] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The program died already, before the viewer asked to follow it.
        if (::getppid() != programId)
            ::_exit(127);
    });
}

bool follow(QProcess &)
{
    return true;
}

bool hasEnded(QProcess &viewer)
{
    const pid_t pid = pid_t(viewer.processId());
    if (pid <= 0)
        return viewer.state() == QProcess::NotRunning;
    // Asked of the kernel without collecting the child (WNOWAIT): Qt
    // collects it, and says so, as for any other end. Qt may have started
    // it as a child that signals nothing to its parent at its end (__WALL
    // takes those in too). A child no longer there to ask about was
    // collected already, by Qt's own handler of its end.
    siginfo_t info = {};
    if (::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT | __WALL) != 0)
        return errno == ECHILD;
    return info.si_pid == pid;
}

bool endedFromOutside(const QProcess &viewer)
{
    // Killed by a signal: Qt gives its number as the exit code. These are
    // the signals that end a program on request (kill, the session's end,
    // Ctrl+C, its terminal closed), not those of a crash.
    if (viewer.exitStatus() != QProcess::CrashExit)
        return false;
    const int signal = viewer.exitCode();
    return signal == SIGTERM || signal == SIGKILL || signal == SIGHUP || signal == SIGINT;
}

} // namespace ViewerLifetime
