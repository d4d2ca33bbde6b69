#pragma once

#include <functional>

class TForm1;

// The program's start-up: the application and its title, the main window,
// the about box and the report sheet in that order, then the main loop that
// shows the main window centred on the screen. Returns the exit status, 0,
// also when the program is ended by SIGTERM, SIGHUP or SIGINT.
//
// `started`, when given, runs once the main loop has shown the window; the
// benchmarks use it to time the way to the first frame.
int runPulsidor(int argc, char *argv[], const std::function<void(TForm1 &)> &started = {});
