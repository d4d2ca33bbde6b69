#pragma once

#include "printjob.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

class PrintService;

// The pages that left their print on their way (waiting their turn or
// printing, as far as the service could tell when the progress box went),
// looked at again now and then, for as long as the service has them. Each
// look is a call to the service on a thread of its own, whose answer comes
// back to the window's thread as a signal: the window's thread never waits
// on it, and the two share nothing but the answer. A page found stuck (a
// printer that cannot be reached, stopped, with a fault) or not printed
// after all is told once, on the window's thread, as soon as no box and no
// print is under way there; then it is no longer followed.
class PrintFollowUp : public QObject {
    Q_OBJECT
public:
    // Says what became of a page followed: a report of its own, whose
    // printer and job are those of the page.
    using Tell = std::function<void(const PrintReport &later)>;

    explicit PrintFollowUp(QObject *parent = nullptr);
    // Every page stops being followed; a look under way ends on its own,
    // its answer dropped.
    ~PrintFollowUp() override;
    PrintFollowUp(const PrintFollowUp &) = delete;
    PrintFollowUp &operator=(const PrintFollowUp &) = delete;

    // Follows the job of `report` (Printed, onItsWay, its printer and
    // jobNumber) on `service`, looking at it every `step`.
    void follow(std::shared_ptr<PrintService> service, const PrintReport &report,
                std::chrono::milliseconds step, Tell tell);

    // How many pages are followed now.
    int following() const { return m_following; }

private:
    class Page;
    // What a look said of a page.
    void answered(Page &page);
    // Tells `later` once the window is free: no modal box, no print.
    void tellWhenFree(const PrintReport &later, const Tell &tell);

    int m_following = 0;
};
