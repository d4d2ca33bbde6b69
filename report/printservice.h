#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

// The system's print service as the printed sheet needs it: the default
// printer, its state, and printing one page on it with a title. One
// implementation per platform (printservice_unix.cpp, printservice_windows.cpp),
// chosen by the build; the tests give the sheet a fake of their own.
//
// Every call may block on the service: the print job (printjob.h) makes
// them on a thread of its own, never on the window's, and each call should
// return a moment after its deadline has passed. Every reason given is in
// French, written for the physician: never a system's raw error text.

// When a call to the service must give up, and the one moment after which
// the page can no longer be given up. Shared between the window's thread
// and the one that talks to the service, without a lock: its state is one
// atomic word.
class PrintDeadline {
public:
    using Clock = std::chrono::steady_clock;
    explicit PrintDeadline(std::chrono::milliseconds limit) : m_end(Clock::now() + limit) {}

    Clock::time_point end() const { return m_end; }
    // Past the limit, or given up.
    bool passed() const { return cancelled() || Clock::now() >= m_end; }
    // The window's side: gives the page up, unless the service has already
    // committed it to paper. True when the page is given up.
    bool cancel()
    {
        int open = Open;
        return m_state.compare_exchange_strong(open, Cancelled) || open == Cancelled;
    }
    bool cancelled() const { return m_state.load() == Cancelled; }
    // The service's side, at the step after which the page goes to paper:
    // true when it may go on, false when the page was given up first. From
    // then on the page can no longer be given up, and it is never told as
    // not printed: the window waits for the service's word, and without it
    // says that the page may have gone.
    bool commit() const
    {
        int open = Open;
        return m_state.compare_exchange_strong(open, Committed) || open == Committed;
    }
    bool committed() const { return m_state.load() == Committed; }
    std::chrono::milliseconds remaining() const
    {
        if (cancelled())
            return std::chrono::milliseconds(0);
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(m_end - Clock::now());
        return left.count() > 0 ? left : std::chrono::milliseconds(0);
    }

private:
    enum State { Open, Cancelled, Committed };
    Clock::time_point m_end;
    // Mutable: the service commits the page through the deadline it is
    // handed, read-only otherwise.
    mutable std::atomic<int> m_state{Open};
};

// The printer to print on, as the service gives it at the moment of asking.
struct DefaultPrinter {
    enum class Status {
        Found,       // `name` is the printer to use: the default, or the only one there is
        NoPrinter,   // no printer is installed
        NoDefault,   // several printers are installed (`installed`), none is the default
        DefaultGone, // the default the user chose (`name`, when it is known) is not installed;
                     // the printers there are (`installed`)
        ServiceDown, // the print service does not answer (`server`: where it was looked for)
        Unavailable, // the service could not be asked (`reason`)
    };
    Status status = Status::Unavailable;
    QString name;
    QStringList installed;
    QString server;
    QString reason;
};

// A printer's state, as the service gives it.
struct PrinterState {
    enum class Status {
        Ready,        // takes jobs and prints them (perhaps after others)
        Stopped,      // takes jobs but prints none until started again (`reason`)
        RefusingJobs, // takes no job (`reason`)
        Gone,         // the printer is no longer there
        ServiceDown,  // the print service does not answer
    };
    Status status = Status::Ready;
    // The printer's own message for its state (the one its administrator
    // gave), empty when it gives none.
    QString reason;
};

// What became of one page: the one outcome a print gives, from the service
// that handles the page to the box the physician sees. A service's
// printPage() gives the outcomes of a page it was handed (Printed to
// PageNotMade in the second group); the sheet and the print job give the
// others (a print already running, a font missing, no printer, the program
// ending...). Printed, Stopped, Held, Unreachable and Unconfirmed are told
// only for a page the service committed (PrintDeadline::commit); every other
// outcome means that nothing prints.
enum class PrintFate {
    // Given by the sheet and the print job, before or around the service.
    Busy,         // a print was already running: nothing printed
    MissingFont,  // the page's font is not installed (`reason`): nothing printed
    NoPrinter,    // no printer installed: nothing printed
    NoDefault,    // printers installed (`installed`), none is the default: nothing printed
    DefaultGone,  // the user's default (`printer`, when known) is not installed; the printers
                  // there are (`installed`): nothing printed
    ServiceDown,  // the print service does not answer (`server`): nothing printed
    RefusingJobs, // the printer takes no job (`reason`): nothing printed
    PrinterGone,  // the printer went between the question and the send: nothing printed
    Interrupted,  // the program is ending: the print was left as it stood
    // Given by the service for a page it was handed.
    Printed,     // the service's own answer: the job goes to paper (or waits for a busy printer)
    Stopped,     // the service's own answer: the job waits on a stopped printer (`reason`)
    Held,        // the service's own answer: the job is held in the queue, by a fault of the
                 // printer or a hold put on it (`reason`)
    Unreachable, // the service's own answer: the job waits for a printer that cannot be
                 // reached (`reason`: the printer's own message, as it gives it)
    Unconfirmed, // the page was committed, and then the service said nothing more of it: it
                 // may have printed (`reason`: how it fell silent, "s'est arrêté"; empty when
                 // it merely stopped answering)
    Refused,     // the printer did not take the job: nothing printed (`reason`)
    NotAllowed,  // the service lets this user print nothing on the printer: nothing printed
                 // (`reason`: the user's name, as the service knows it)
    Cancelled,   // taken, then cancelled within moments: nothing printed (`reason`)
    Aborted,     // taken, then given up by the service: nothing printed (`reason`)
    NoAnswer,    // the service did not answer in time: nothing printed
    ServiceLost, // the service stopped while the page was being sent: nothing printed
    PageNotMade, // the page could not be produced whole: nothing was sent (`reason`)
};

// What the service says of one page handed to it.
struct PrintOutcome {
    // For a page that does not print: what became of the job made for it.
    enum class Job {
        None,      // none was made, or the service confirmed it gone
        Cancelled, // one was made, and the service confirmed its cancellation
        MayRemain, // one may have been made, and no cancellation was confirmed: an empty
                   // job may stay in the printer's queue
    };
    PrintFate fate = PrintFate::Printed;
    QString reason;
    Job job = Job::None;
    // The job the service took the page as, by its number in the queue; 0
    // when it took none, or did not say.
    int jobNumber = 0;
    // Printed: the service last showed the job waiting its turn or
    // printing, not yet done; it may be looked at again (lookAgain).
    bool onItsWay = false;
};

// A job the service took and said to be on its way, looked at again later.
struct JobProgress {
    enum class Status {
        OnItsWay, // waiting its turn or printing, or the service did not answer: look again
        Over,     // printed, or no longer in the service's hands: nothing more to watch
        Stuck,    // it will not print as things stand, or did not print (`outcome`: Stopped,
                  // Held, Unreachable, Cancelled or Aborted)
    };
    Status status = Status::Over;
    PrintOutcome outcome;
};

// Paints the page on `device`, which the service has set up as the sheet's
// page (setUpPage) and on which `painter` is active; the service begins
// and ends the painter. Painting reads nothing but what the function holds
// (a copy of the page, made on the window's thread): it runs on the thread
// that talks to the service.
using PagePainter = std::function<void(QPainter &painter, QPagedPaintDevice &device)>;

// How the physician knows the service, for the messages that send them to
// it: its name in a sentence, where a default printer is chosen, and how a
// job left in a printer's queue is removed.
struct PrintServiceWording {
    QString service;       // "le service d'impression (CUPS)"
    QString chooseDefault; // "dans les réglages d'imprimantes du bureau, ..."
    QString removeJob;     // "dans la file d'attente de l'imprimante, ..."
};

class PrintService {
public:
    virtual ~PrintService() = default;

    virtual PrintServiceWording wording() const = 0;

    virtual DefaultPrinter defaultPrinter(const PrintDeadline &deadline) = 0;
    virtual PrinterState printerState(const QString &printer, const PrintDeadline &deadline) = 0;
    // Prints one A4 portrait page on `printer` as one job named `title`,
    // one copy, one-sided: paints it with `paint`, commits it through
    // `deadline` at the step after which it prints (or gives it up, when
    // the deadline was given up first), hands it over, then watches the
    // job for a few seconds, so that a job stopped, held, cancelled or
    // aborted at once is known. A page that was not painted whole is never
    // sent.
    virtual PrintOutcome printPage(const QString &printer, const QString &title,
                                   const PagePainter &paint, const PrintDeadline &deadline) = 0;
    // A job that printPage() left on its way (`job`, its jobNumber), looked
    // at once more, within `deadline`. A service that cannot follow its
    // jobs says that there is nothing more to watch (the default).
    virtual JobProgress lookAgain(const QString &printer, int job, const PrintDeadline &deadline);

    // The page set-up every implementation gives its device: A4 portrait,
    // the full page (no margins: positions count from the paper's corner),
    // one copy, one-sided, `title` as the document's name.
    static void setUpPage(QPrinter &printer, const QString &title);
    static void setUpPage(QPagedPaintDevice &device, const QString &title);
    // Sets `device` up as the page, then begins, paints and ends it: true
    // when the page was drawn and ended whole.
    static bool drawPage(QPagedPaintDevice &device, const QString &title, const PagePainter &paint);
};

// The print service of the platform the program is built for.
std::unique_ptr<PrintService> makePlatformPrintService();
