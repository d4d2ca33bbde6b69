#pragma once

#include <QByteArray>
#include <QVersionNumber>

// The window system the program runs on, where the user has not chosen one.
//
// Qt's Wayland client before 6.4.3 has a race between its event thread and
// the main thread on a window's frame callback: now and then a window that
// hides or closes aborts the whole program, and the examination with it.
// On such a Qt, on a Wayland desktop that also offers an X display
// (XWayland), the program and its help viewer run on the X platform. A
// platform the user chose (QT_QPA_PLATFORM, or -platform on the command
// line) is kept.
struct PlatformSituation {
    QVersionNumber qtVersion;    // the Qt the program runs on
    bool platformChosen = false; // QT_QPA_PLATFORM set, or -platform given
    QByteArray waylandDisplay;   // WAYLAND_DISPLAY
    QByteArray xDisplay;         // DISPLAY
};

// The platform to ask for ("xcb"), or empty to leave Qt's own choice.
QByteArray platformFor(const PlatformSituation &situation);

// The situation of this process, before the application is made.
PlatformSituation currentPlatformSituation(int argc, char *argv[]);

// Sets QT_QPA_PLATFORM when platformFor says so, for the program and for
// the programs it starts (the help viewer). Returns the platform set, if any.
QByteArray choosePlatform(int argc, char *argv[]);
