#pragma once

#include <QString>
#include <QThread>

#include <functional>

// The road between the program and the private scheduler of
// with-cupsd.sh, as a network between a desktop and a central print server
// is: a socket of the test's own (CUPS_SERVER points to it) that passes
// every byte both ways, and tells the test as the program's document goes
// by, so that the test can break the world at that moment. When the
// scheduler goes, the road goes with it: the program's connections are
// closed, and new ones are closed at once. It runs on a thread of its own,
// so that the test's own commands (lpstat, which wait) never hold it.
class SchedulerProxy {
public:
    SchedulerProxy();
    ~SchedulerProxy();
    SchedulerProxy(const SchedulerProxy &) = delete;
    SchedulerProxy &operator=(const SchedulerProxy &) = delete;

    // Listens at `socket`, passing on to the scheduler's socket `scheduler`.
    bool start(const QString &scheduler, const QString &socket);

    // Called once, on the road's own thread, when `bytes` of a document
    // (the body of a request sent in chunks) have been passed on to the
    // scheduler; with 0, once the document has passed whole, its end
    // included.
    void atDocument(qint64 bytes, std::function<void()> cue);

private:
    class Roads;
    QThread m_thread;
    Roads *m_roads;
};
