#pragma once

class QProcess;

// The help viewer never outlives the program, also when the program dies
// without an end of its own (killed, crashed): the system ends the viewer
// with it. One implementation file per platform: on Linux the viewer asks
// the kernel for a signal at its parent's death, on Windows it runs in a job
// object that ends its processes when the program's handle to it goes. The
// same files say how the viewer ended.
namespace ViewerLifetime {

// Before the viewer is started, once its environment is set: prepares the
// process to follow the program, and to speak French where the platform
// takes the language from elsewhere than the environment the program gives.
void prepare(QProcess &viewer);

// Right after the viewer has started: binds it to the program where that is
// done from outside. Returns false when the system refused.
bool follow(QProcess &viewer);

// Whether the viewer, still running as far as Qt knows, has in fact ended:
// the system may know of its end before the program's event loop is told.
// Qt is left to collect it.
bool hasEnded(QProcess &viewer);

// Once the viewer has ended: whether it was ended from outside (by the
// user, or by the end of the desktop session), rather than by a failure of
// its own.
bool endedFromOutside(const QProcess &viewer);

} // namespace ViewerLifetime
