#pragma once

#include <functional>

class TForm1;

// The names the desktop knows the program by, set on the application once it
// exists: its name (the window class its launcher matches), version, desktop
// file and icon. No display name is set, since the window system would add
// it to every caption ("Confirmation — PULSIDOR 1.3"): each window gives its
// whole caption itself, the main window the application title "PULSIDOR 1.3".
void nameTheApplication();

// The program's start-up: the application and its title, the main window,
// the about box and the report sheet in that order, then the main loop that
// shows the main window centred on the screen (placed by the compositor
// under Wayland). Returns the exit status, 0, also when the program is
// ended by SIGTERM, SIGHUP or SIGINT.
//
// `started`, when given, runs once the main loop has shown the window; the
// benchmarks use it to time the way to the first frame.
int runPulsidor(int argc, char *argv[], const std::function<void(TForm1 &)> &started = {});
