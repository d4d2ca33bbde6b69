#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

// How the Windows spooler's words for a printer read in the program: the
// state flags of a printer (the Status and Attributes of its information)
// and the error numbers of the spooler's calls. Built on Windows only, with
// the Windows print service (printservice_windows.cpp).
namespace SpoolerState {

enum class Printer {
    Ready,        // takes jobs and prints them
    Stopped,      // takes jobs and keeps them: paused, offline, or needing a hand
    RefusingJobs, // takes no job
};

struct Reading {
    Printer printer = Printer::Ready;
    // The state in French, as the spooler gives it ("en pause", "hors
    // connexion", "plus de papier"...), the words joined by commas; empty
    // when ready.
    QString words;
};

// A printer's state from its status and attribute flags.
Reading fromFlags(unsigned long status, unsigned long attributes);

// What the watch of a page's job makes of the spooler's word.
enum class Job {
    Waiting,     // in the queue, waiting its turn or printing: to be looked at again
    Printed,     // the spooler said it printed, or it left the queue printing, or the
                 // spooler handed it on within the hand-over itself
    Unconfirmed, // it waited in the queue, then left it without the spooler having said
                 // that it was printing or printed
    Deleted,     // it is being deleted from the queue
    InError,     // it is in error in the queue
    Stopped,     // it waits on a printer that holds its jobs (`words`)
};

// The watch of one job from the moment its page was handed over: each look
// at the queue (is the job there, with which status flags, and the
// printer's state), and what they show together.
class JobWatch {
public:
    struct Verdict {
        Job job = Job::Waiting;
        QString words; // Stopped: the state of the printer or of the job, in French
    };
    Verdict look(bool inQueue, unsigned long jobStatus, const Reading &printer);

private:
    bool m_seen = false;     // seen in the queue since the hand-over
    bool m_printing = false; // said printing
};

// The print engine's word on the end of a document. Qt's print engine of
// Windows ends the page and the document with the spooler's EndPage and
// EndDoc, and tells that one of them failed only in a warning (its end
// returns true all the same). While a watch lives, the messages of its
// thread are looked at for the engine's words on that end, and those are
// kept from the log; every other message, and every message of another
// thread, goes on to the handler there was before. One watch at a time.
class EndOfDocumentWatch {
public:
    EndOfDocumentWatch();
    ~EndOfDocumentWatch();
    EndOfDocumentWatch(const EndOfDocumentWatch &) = delete;
    EndOfDocumentWatch &operator=(const EndOfDocumentWatch &) = delete;

    // The engine said that the page or the document could not be ended.
    bool failed() const { return m_failed; }

private:
    static void take(QtMsgType type, const QMessageLogContext &context, const QString &message);
    bool m_failed = false;
};

// What became of a page at the end of its document, before any watch of
// its job.
enum class AfterTheEnd {
    NotPrinted,         // the end failed: nothing prints, and no job of it stays
    NotPrintedJobStays, // the end failed, and the spooler still lists the page's job
    Printed,            // a spooler that lists no job (Wine's) took the page at its end
    MayHaveGone,        // handed over, and then the spooler fell silent, or the page's job
                        // could not be found to be followed
    Watch,              // handed over, its job listed: to be watched
};
// From the print engine's word on the end (`endFailed`), and what the
// spooler listed as the page began (`job`: none when it cannot list jobs;
// 0 when it listed none of the page's); `jobStillListed` and
// `spoolerAnswers` are asked only where they decide.
AfterTheEnd afterTheEnd(bool endFailed, std::optional<unsigned long> job,
                        const std::function<bool()> &jobStillListed,
                        const std::function<bool()> &spoolerAnswers);

// Whether a spooler call failed because the spooler is not running (the
// error number the call gave).
bool spoolerIsDown(unsigned long error);

// The printer named is not known to the spooler (the error number of the
// call that opened it).
bool printerIsUnknown(unsigned long error);

// A spooler error, in French, for the physician: what it means, then its
// number.
QString errorText(unsigned long error);

} // namespace SpoolerState
