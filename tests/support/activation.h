#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

// Asks for the window to be the active one and waits until it is. The
// headless platform and X11 make it so at once; under Wayland a window
// cannot take the focus itself: the compositor gives the keyboard focus to
// the window it has just shown, a little later, and the wait is for that.
// (QWidget::isActiveWindow() may say yes as soon as the window system
// does, before the application has made the window its active one.)
inline bool waitUntilActive(QWidget *window, int timeout = 5000)
{
    window->activateWindow();
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window->window(); },
                           timeout);
}
