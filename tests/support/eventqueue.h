#pragma once

#include "timelimits.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>

// Lets the program finish what the events handled so far have started, so
// that a test can then check that something did not happen. The window
// system's events already queued are delivered, then a call is queued and
// awaited: it runs after every call and event queued before it (the
// program's own zero-delay timers and queued calls included). False when it
// did not run within the time (the program is stuck in a handler).
inline bool finishPendingEvents(int timeoutMs = TimeLimits::done)
{
    QCoreApplication::processEvents();
    const auto reached = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [reached] { *reached = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([reached] { return *reached; }, timeoutMs);
}
