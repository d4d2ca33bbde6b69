#pragma once

#include <chrono>

// The times of the help viewer's run (viewerprocess.cpp). None is a wait:
// each is a limit that a timer or a clock watches while the window's
// thread goes on serving its events.
namespace HelpTimes {

using std::chrono::milliseconds;

// From the viewer's start to the system's word that it has started. Past
// it, a viewer still starting is ended and said not to have started.
inline constexpr milliseconds start{10000};
// A viewer that ends with an error (a status other than 0, or a crash)
// within this time of its start is said to have failed at its start.
inline constexpr milliseconds earlyExit{10000};
// A viewer asked to close (the main window closes, or the help is to be
// shown from another collection): how long it has to go on its own before
// it is ended.
inline constexpr milliseconds closeGrace{3000};
// A viewer ended outright (SIGKILL on Unix, TerminateProcess on Windows)
// as the help component goes with the windows: how long, the windows gone,
// the program's end serves its events for the system to say the viewer has
// gone. No process can ignore or put off that end, stopped or not, so this
// bounds the system's own work, never the viewer's answer.
inline constexpr milliseconds endedOutright{1000};

} // namespace HelpTimes
