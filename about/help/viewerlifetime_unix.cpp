// The help viewer follows the program on Linux: it asks the kernel for
// SIGTERM when its parent dies.
#include "viewerlifetime.h"

#include <QProcess>

#include <csignal>
#include <sys/prctl.h>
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

} // namespace ViewerLifetime
