// Elsewhere the viewer is closed by the program's own end only.
#include "viewerlifetime.h"

#include <QProcess>

namespace ViewerLifetime {

void prepare(QProcess &) {}

bool follow(QProcess &)
{
    return true;
}

bool hasEnded(QProcess &viewer)
{
    // Qt is asked, without a wait.
    return viewer.waitForFinished(0) || viewer.state() == QProcess::NotRunning;
}

bool endedFromOutside(const QProcess &)
{
    // A process ended from outside gives an exit code like any other: it
    // cannot be told from a failure.
    return false;
}

} // namespace ViewerLifetime
