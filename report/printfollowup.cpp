#include "printfollowup.h"

#include "printservice.h"
#include "printtimes.h"

#include <QApplication>
#include <QMetaObject>
#include <QTimer>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// How often a page found stuck while the window is busy (a box open, a
// print under way) looks again for the window to be free.
constexpr std::chrono::milliseconds freeWindowStep{500};

} // namespace

// Shared between the window's thread and the threads that look at the
// pages: those threads may outlive the follow-up, held by a service that
// does not answer, and end at their next wake.
struct PrintFollowUp::State {
    std::mutex lock;
    std::condition_variable wake;
    bool stopped = false;
    int following = 0;
    // Valid while not stopped: the follow-up's destructor stops first.
    PrintFollowUp *owner = nullptr;
};

PrintFollowUp::PrintFollowUp(QObject *parent) : QObject(parent), m_state(std::make_shared<State>())
{
    m_state->owner = this;
}

PrintFollowUp::~PrintFollowUp()
{
    {
        const std::lock_guard<std::mutex> lock(m_state->lock);
        m_state->stopped = true;
        m_state->owner = nullptr;
    }
    m_state->wake.notify_all();
}

int PrintFollowUp::following() const
{
    const std::lock_guard<std::mutex> lock(m_state->lock);
    return m_state->following;
}

void PrintFollowUp::follow(std::shared_ptr<PrintService> service, const PrintReport &report,
                           std::chrono::milliseconds step, Tell tell)
{
    if (!service || report.jobNumber <= 0)
        return;
    {
        const std::lock_guard<std::mutex> lock(m_state->lock);
        ++m_state->following;
    }
    std::thread([state = m_state, service = std::move(service), report, step,
                 tell = std::move(tell)] {
        std::unique_lock<std::mutex> lock(state->lock);
        for (;;) {
            if (state->wake.wait_for(lock, step, [&state] { return state->stopped; }))
                break;
            lock.unlock();
            const PrintDeadline deadline(PrintTimes::followUpAnswer);
            const JobProgress progress =
                service->lookAgain(report.printer, report.jobNumber, deadline);
            lock.lock();
            if (state->stopped || progress.status == JobProgress::Status::Over)
                break;
            if (progress.status == JobProgress::Status::Stuck) {
                PrintReport later = report;
                later.fate = progress.outcome.fate;
                later.reason = progress.outcome.reason;
                later.job = progress.outcome.job;
                later.onItsWay = false;
                // Posted while the follow-up is known to be there: a call
                // still queued when it goes is dropped with it.
                PrintFollowUp *owner = state->owner;
                QMetaObject::invokeMethod(
                    owner, [owner, later, tell] { owner->tellWhenFree(later, tell); },
                    Qt::QueuedConnection);
                break;
            }
        }
        --state->following;
    }).detach();
}

void PrintFollowUp::tellWhenFree(const PrintReport &later, const Tell &tell)
{
    // A box over the window, or the progress box of another print: the page
    // is told once it has gone, never over it.
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(freeWindowStep, this,
                           [this, later, tell] { tellWhenFree(later, tell); });
        return;
    }
    tell(later);
}
