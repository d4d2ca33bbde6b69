// The end of a session on Windows. The system asks every top-level window
// whether the session may end (WM_QUERYENDSESSION), then tells it whether it
// does (WM_ENDSESSION). The program keeps nothing to save: it agrees at once
// and, when the session does end, ends there and then with status 0: once
// the answer to WM_ENDSESSION is given, the system may end the process at
// any moment, before the main loop could unwind. The end is requested
// first, for whoever listens, then the process exits; the help viewer goes
// with it, as its job object ends it (about/help/).
#include "endsignals.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <windows.h>

class EndSignals::Watcher : public QAbstractNativeEventFilter {
public:
    explicit Watcher(EndSignals *owner) : m_owner(owner) {}

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override
    {
        if (eventType != "windows_generic_MSG")
            return false;
        const MSG *msg = static_cast<const MSG *>(message);
        switch (msg->message) {
        case WM_QUERYENDSESSION:
            *result = TRUE;
            return true;
        case WM_ENDSESSION:
            // Once per session's end, though every window is told.
            if (msg->wParam && !m_ending) {
                m_ending = true;
                emit m_owner->endRequested(0);
                ::ExitProcess(0);
            }
            *result = 0;
            return true;
        default:
            return false;
        }
    }

private:
    EndSignals *m_owner;
    bool m_ending = false;
};

EndSignals::EndSignals(QObject *parent) : QObject(parent)
{
    if (!QCoreApplication::instance())
        return;
    m_watcher = new Watcher(this);
    QCoreApplication::instance()->installNativeEventFilter(m_watcher);
}

EndSignals::~EndSignals()
{
    if (!m_watcher)
        return;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(m_watcher);
    delete m_watcher;
}
