// Elsewhere the viewer is closed by the program's own end only.
#include "viewerlifetime.h"

namespace ViewerLifetime {

void prepare(QProcess &) {}

bool follow(QProcess &)
{
    return true;
}

} // namespace ViewerLifetime
