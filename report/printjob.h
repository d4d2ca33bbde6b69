#pragma once

#include "printservice.h"
#include "printtimes.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

class QWidget;

// What became of one page: the one value a print gives, its fate with what
// the physician is told of it.
struct PrintReport {
    PrintReport() = default;
    explicit PrintReport(PrintFate what) : fate(what) {}

    PrintFate fate = PrintFate::Printed;
    // The printer's or the service's reason, in French; the missing font's
    // family.
    QString reason;
    // The printer, once it was known.
    QString printer;
    // NoDefault, DefaultGone: the printers there are.
    QStringList installed;
    // ServiceDown: where the print service was looked for.
    QString server;
    // A page that did not print: what became of the job made for it.
    PrintOutcome::Job job = PrintOutcome::Job::None;
    // The job the page went as, by its number in the printer's queue; 0
    // when none was made, or the service did not say.
    int jobNumber = 0;
    // Printed: the job was still waiting or printing when last seen.
    bool onItsWay = false;
};

// One page on its way to the printer. The printer is looked up and the page
// sent on a thread of the job's own, which alone talks to the service; the
// window's thread meanwhile serves its events (repaints, the end of the
// session) under a small box, "Impression en cours…", that keeps every
// window from taking input; past a few seconds (Limits::stillWaiting) it
// adds that the service has not answered yet, and what the physician will
// be told. The two threads share no object but the
// deadline and the future that carries each answer back: the page itself
// crosses as a value (a PagePainter holding its own copy).
//
// In time: the printer is looked up; when it takes the page, `makePage`
// gives the page, on the window's thread, and the service's thread sends
// it. At the time limit a page the service has not committed is given up,
// and the service has a moment to say what became of a job it had made; a
// page it committed is never told as not printed: its word is waited for
// once more (Limits::word), then the physician is told that it may have
// gone. A service call still held at the end goes on alone and ends on its
// own; the job it makes is then cancelled by the service.
class PrintJob {
public:
    using PageMaker = std::function<PagePainter()>;
    // Its times (printtimes.h); the tests shorten them.
    struct Limits {
        std::chrono::milliseconds answer = PrintTimes::answer;
        std::chrono::milliseconds afterGivingUp = PrintTimes::afterGivingUp;
        std::chrono::milliseconds word = PrintTimes::word;
        // Once the page is on its way: how often it is looked at again.
        std::chrono::milliseconds followUp = PrintTimes::followUp;
        // When the progress box says that the service has not answered yet.
        std::chrono::milliseconds stillWaiting = PrintTimes::stillWaiting;
    };

    PrintJob(std::shared_ptr<PrintService> service, const Limits &limits);
    // A page still in the service's hands is given up, unless committed.
    ~PrintJob();
    PrintJob(const PrintJob &) = delete;
    PrintJob &operator=(const PrintJob &) = delete;

    // Prints the page named `title` with the progress box over `parent`;
    // returns once it is known what became of it, or the times ran out.
    PrintReport run(const QString &title, const PageMaker &makePage, QWidget *parent);

private:
    std::shared_ptr<PrintService> m_service;
    Limits m_limits;
    std::shared_ptr<PrintDeadline> m_deadline;
};

// The object name of the box shown while the page is being handed over,
// and of its words on a service that has not answered yet.
inline constexpr const char *printProgressBoxName = "PrintProgress";
inline constexpr const char *printProgressWaitingName = "PrintProgressWaiting";
// Those words.
QString printProgressWaitingText();
