#pragma once

#include <QObject>

// The ways a desktop session or a terminal ends a program, turned into one
// request delivered by the main loop like any window-system event; the
// program then ends as when the desktop closes its window. While an
// EndSignals lives:
// - on Unix, the signals SIGTERM (the session's end, a service manager),
//   SIGHUP (the terminal or the session gone) and SIGINT (Ctrl+C in a
//   terminal) are watched; the handler only writes the signal's number into
//   a pipe that the main loop reads (the self-pipe way: nothing but
//   async-signal-safe calls in the handler);
// - on Windows, the end of the session (log off, shutdown, restart) is
//   agreed to at once and, once the system confirms it, requested.
// One implementation file per platform (endsignals_unix.cpp,
// endsignals_windows.cpp).
class EndSignals : public QObject {
    Q_OBJECT

public:
    explicit EndSignals(QObject *parent = nullptr);
    // Gives the platform back its default handling.
    ~EndSignals() override;

signals:
    // The session or the terminal asks the program to end: on Unix the
    // signal's number, on Windows 0.
    void endRequested(int signalNumber);

private:
    class Watcher;
    Watcher *m_watcher = nullptr;
};
