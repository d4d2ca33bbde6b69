#pragma once

class QProcess;

// The help viewer never outlives the program, also when the program dies
// without an end of its own (killed, crashed): the system ends the viewer
// with it. One implementation file per platform: on Linux the viewer asks
// the kernel for a signal at its parent's death, on Windows it runs in a job
// object that ends its processes when the program's handle to it goes.
namespace ViewerLifetime {

// Before the viewer is started, once its environment is set: prepares the
// process to follow the program, and to speak French where the platform
// takes the language from elsewhere than the environment the program gives.
void prepare(QProcess &viewer);

// Right after the viewer has started: binds it to the program where that is
// done from outside. Returns false when the system refused.
bool follow(QProcess &viewer);

} // namespace ViewerLifetime
