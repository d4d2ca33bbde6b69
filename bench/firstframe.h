#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

// Quits the application as soon as each of the named widgets has received
// a paint event for which `ready` holds: the first frame is then painted,
// and the zero timer lets the backing store flush it to the screen before
// the main loop ends. Installed on the application, it sees every paint
// event from the start.
class QuitAfterFirstFrame : public QObject {
public:
    using Ready = std::function<bool(QObject *)>;
    QuitAfterFirstFrame(const QStringList &names, Ready ready, QObject *parent = nullptr)
        : QObject(parent), m_pending(names.cbegin(), names.cend()), m_ready(std::move(ready))
    {
    }

    bool framePainted() const { return m_quitting; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            m_pending.contains(watched->objectName()) && m_ready(watched)) {
            m_pending.remove(watched->objectName());
            if (m_pending.isEmpty() && !m_quitting) {
                m_quitting = true;
                // The zero timer runs once this paint event and the flush of
                // the frame that follows it are done: the frame is on screen.
                QTimer::singleShot(0, qApp, [] {
                    reportFrameTime();
                    QCoreApplication::quit();
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // When the caller gives the time of the process start, in nanoseconds
    // since the epoch (date +%s%N), as PULSIDOR_BENCH_T0, the time to this
    // frame in milliseconds goes to the standard error.
    static void reportFrameTime()
    {
        const char *t0 = std::getenv("PULSIDOR_BENCH_T0");
        if (!t0)
            return;
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        const double ns = double(now.tv_sec) * 1e9 + double(now.tv_nsec) - std::strtod(t0, nullptr);
        std::fprintf(stderr, "first frame: %.3f ms\n", ns / 1e6);
    }

    QSet<QString> m_pending;
    Ready m_ready;
    bool m_quitting = false;
};

// Shows a window of the main window's size and runs the application until
// that window's first frame is on screen. Returns the exit status: 0 once
// the frame was painted, 1 if it never was.
inline int runUntilFirstFrame(QCoreApplication &app, QWidget &window)
{
    window.setObjectName(QStringLiteral("floor"));
    QuitAfterFirstFrame quitter({window.objectName()}, [](QObject *) { return true; });
    app.installEventFilter(&quitter);
    window.setFixedSize(792, 566);
    window.show();
    app.exec();
    return quitter.framePainted() ? 0 : 1;
}
