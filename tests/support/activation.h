#pragma once

#include "timelimits.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

// Asks for the window to be the active one and waits until it is. The
// headless platform and X11 make it so at once; under Wayland a window
// cannot take the focus itself: the compositor gives the keyboard focus to
// the window it has just shown, a little later, and the wait is for that.
// (QWidget::isActiveWindow() may say yes as soon as the window system
// does, before the application has made the window its active one.)
inline bool waitUntilActive(QWidget *window, int timeout = TimeLimits::moment)
{
    window->activateWindow();
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window->window(); },
                           timeout);
}

// Under Wayland, Qt 6.4's client can race with itself when a window goes
// while the compositor's answer to its last frame is on its way (its event
// thread and the main thread both let go of the frame callback; libwayland
// then aborts). A test that closes many windows gives the compositor a
// moment to answer before each one goes. Nothing to wait for elsewhere.
inline void letTheLastFrameLand()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    QCoreApplication::sendPostedEvents();
    QTest::qWait(40);
}
