// The end of a session on Unix: SIGTERM, SIGHUP and SIGINT through a pipe.
#include "endsignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int watchedSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The pipe between the handler and the main loop: [0] read, [1] written.
// One program-wide pair, since a signal's handler is program-wide too.
int signalPipe[2] = {-1, -1};

extern "C" void onEndSignal(int signalNumber)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a request to end: nothing is lost.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

bool makePipe()
{
    if (::pipe(signalPipe) != 0)
        return false;
    for (const int fd : signalPipe) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    return true;
}

void closePipe()
{
    for (int &fd : signalPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void setHandler(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : watchedSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

} // namespace

class EndSignals::Watcher {
public:
    explicit Watcher(EndSignals *owner) : m_notifier(signalPipe[0], QSocketNotifier::Read)
    {
        QObject::connect(&m_notifier, &QSocketNotifier::activated, owner, [owner] {
            unsigned char bytes[16];
            ssize_t count;
            while ((count = ::read(signalPipe[0], bytes, sizeof bytes)) > 0) {
                for (ssize_t i = 0; i < count; ++i)
                    emit owner->endRequested(bytes[i]);
            }
        });
    }

private:
    QSocketNotifier m_notifier;
};

EndSignals::EndSignals(QObject *parent) : QObject(parent)
{
    if (signalPipe[0] >= 0 || !makePipe())
        return;
    m_watcher = new Watcher(this);
    setHandler(onEndSignal);
}

EndSignals::~EndSignals()
{
    if (!m_watcher)
        return;
    setHandler(SIG_DFL);
    delete m_watcher;
    closePipe();
}
