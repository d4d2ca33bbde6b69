#pragma once

#include <QString>
#include <QStringList>

// How the CUPS scheduler's words for printers and jobs read in the program:
// the state reasons of a printer, the status of a refused request, and what
// the watch of a job makes of its state. Built on Unix, with the CUPS print
// service (printservice_unix.cpp); free of the client library, so that the
// tests take it alone.
namespace CupsState {

// Whether a printer's state reasons ("media-jam-error"...) tell of a fault
// that keeps its jobs waiting.
bool keepsJobsWaiting(const QStringList &reasons);

// The reason a printer gives for its state: its administrator's own words
// (cupsdisable -r, cupsreject -r), or, for a fault the printer or its driver
// reports, that fault in French; never the driver's own message.
QString queueReason(const QString &message, const QStringList &reasons);

// Whether a printer says that it cannot be reached: off line, timed out,
// or a backend's words for a printer it could not reach (the message, in
// the backend's English: Debian's French catalogue leaves them so), or
// still connecting `connectingSeconds` after its job began, more than a
// printer takes to answer. `printing`: whether the printer is processing
// a job, whose backend the message then comes from.
bool cannotBeReached(const QString &message, const QStringList &reasons, bool printing,
                     int connectingSeconds);

// Why the service did not take a request, from its IPP status, in French.
QString refusal(int status, const QString &printer);

// Whether an IPP status says that the service lets this user make no such
// request (forbidden, not authorized, not authenticated, or a password it
// asked for and was not given).
bool deniesTheUser(int status);

// A job's state, as the scheduler gives it, and the printer's as it stands.
struct JobReading {
    int jobState = 0;       // IPP job-state
    QStringList jobReasons; // job-state-reasons
    bool printerAnswered = true;
    int printerState = 3;      // IPP printer-state (idle)
    bool printerFault = false; // keepsJobsWaiting()
    QString printerReason;     // queueReason()
    // The printer says that it cannot be reached (cannotBeReached()), in
    // its own words (printer-state-message, empty when it gives none).
    bool printerUnreachable = false;
    QString printerMessage;
};

// What the watch of a job makes of one look at it.
struct JobVerdict {
    enum class Job {
        Waiting,     // waiting its turn or printing: to be looked at again
        Printed,     // completed
        Stopped,     // stopped, or on a stopped printer (`reason`)
        Held,        // held, or waiting on a printer's fault (`reason`)
        Unreachable, // waiting for a printer that cannot be reached (`reason`: its own
                     // message, else why in French)
        Cancelled,   // cancelled (`reason`)
        Aborted,     // given up, or completed with errors (`reason`)
        Unconfirmed, // the scheduler said nothing of the printer: no word on the page
    };
    Job job = Job::Waiting;
    QString reason;
};
JobVerdict readJob(const JobReading &reading);

} // namespace CupsState
