#pragma once

#include "printservice.h"
#include "printtimes.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

class QWidget;

// What became of one page: the one value a print gives.
struct PrintReport {
    enum class Fate {
        Printed,      // the service took the job, and it goes to paper
        Busy,         // a print was already running: nothing printed
        MissingFont,  // the page's font is not installed (`reason`): nothing printed
        NoPrinter,    // no printer installed: nothing printed
        NoDefault,    // printers installed (`installed`), none is the default: nothing printed
        DefaultGone,  // the user's default (`printer`, when known) is not installed; the printers
                      // there are (`installed`): nothing printed
        ServiceDown,  // the print service does not answer (`server`): nothing printed
        RefusingJobs, // the printer takes no job (`reason`): nothing printed
        PrinterGone,  // the printer went between the question and the send: nothing printed
        Refused,      // the job was not taken (`reason`): nothing printed
        NotAllowed,   // this user may not print on the printer (`reason`: the user's name as
                      // the service knows it): nothing printed
        Stopped,      // the printer is stopped (`reason`): the job waits in its queue
        Held,         // the job is held in the queue by a fault of the printer (`reason`)
        Unreachable,  // the job waits for a printer that cannot be reached (`reason`: the
                      // printer's own message)
        Cancelled,    // the job was cancelled at once (`reason`): nothing printed
        Aborted,      // the service gave the job up (`reason`): nothing printed
        NoAnswer,     // the service did not answer in time: nothing printed
        ServiceLost,  // the service stopped during the send: nothing printed
        Unconfirmed,  // the page was on its way when the service fell silent: it may have printed
        PageNotMade,  // the page could not be produced whole (`reason`): nothing sent
        Interrupted,  // the program is ending: the print was left as it stood
    };
    PrintReport() = default;
    explicit PrintReport(Fate what) : fate(what) {}

    Fate fate = Fate::Printed;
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

// What a print's fate is, from the service's word on its page.
PrintReport::Fate fateOf(PrintOutcome::Status status);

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
