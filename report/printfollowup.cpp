#include "printfollowup.h"
#include "printservice.h"
#include "printtimes.h"
#include "servicethread.h"

#include <QApplication>
#include <QFutureWatcher>
#include <QTimer>

namespace {

// How often a page found stuck while the window is busy (a box open, a
// print under way) looks again for the window to be free.
constexpr std::chrono::milliseconds freeWindowStep{500};

} // namespace

// One page followed, with its follow-up: when it is looked at next, and
// the look under way, whose answer its watcher brings back.
class PrintFollowUp::Page : public QObject {
public:
    Page(std::shared_ptr<PrintService> service, const PrintReport &followed,
         std::chrono::milliseconds step, Tell teller, QObject *parent)
        : QObject(parent), report(followed), tell(std::move(teller)), m_service(std::move(service))
    {
        m_next.setSingleShot(true);
        m_next.setInterval(step);
        connect(&m_next, &QTimer::timeout, this, &Page::look);
    }

    // The next look, a step after the last.
    void lookLater() { m_next.start(); }

    PrintReport report;
    Tell tell;
    QFutureWatcher<JobProgress> watcher;

private:
    void look()
    {
        // The thread holds the service and a copy of what it asks.
        watcher.setFuture(onServiceThread<JobProgress>(
            [service = m_service, printer = report.printer, job = report.jobNumber] {
                const PrintDeadline deadline(PrintTimes::followUpAnswer);
                return service->lookAgain(printer, job, deadline);
            }));
    }

    std::shared_ptr<PrintService> m_service;
    QTimer m_next;
};

PrintFollowUp::PrintFollowUp(QObject *parent) : QObject(parent) {}

// The pages go with their follow-up, as its children.
PrintFollowUp::~PrintFollowUp() = default;

void PrintFollowUp::follow(std::shared_ptr<PrintService> service, const PrintReport &report,
                           std::chrono::milliseconds step, Tell tell)
{
    if (!service || report.jobNumber <= 0)
        return;
    auto *page = new Page(std::move(service), report, step, std::move(tell), this);
    connect(&page->watcher, &QFutureWatcherBase::finished, this, [this, page] { answered(*page); });
    ++m_following;
    page->lookLater();
}

void PrintFollowUp::answered(Page &page)
{
    const JobProgress progress = page.watcher.result();
    if (progress.status == JobProgress::Status::OnItsWay) {
        page.lookLater();
        return;
    }
    if (progress.status == JobProgress::Status::Stuck) {
        PrintReport later = page.report;
        later.fate = progress.outcome.fate;
        later.reason = progress.outcome.reason;
        later.job = progress.outcome.job;
        later.onItsWay = false;
        tellWhenFree(later, page.tell);
    }
    // No longer followed; the page goes once its watcher has said this.
    --m_following;
    page.deleteLater();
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
