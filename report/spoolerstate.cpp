/*
 * Turns the spooler's flags and error numbers into verdicts and French words. A printer's flags
 * become a Reading, which the watch of a job weighs at each look with the job's own flags and what
 * earlier looks saw. Before that watch, the end of the document is judged from the print engine's
 * warnings, caught by a message handler, and from what the spooler lists. That handler serves the
 * whole process, while the watch it reports to belongs to one thread.
 */
#include "spoolerstate.h"

#include <QStringList>

#include <atomic>

#include <windows.h>

#include <winspool.h>

namespace SpoolerState {

namespace {

struct Word {
    unsigned long flag;
    const char *text;
};

// The flags that keep jobs waiting, in the order they are said.
constexpr Word holdingStates[] = {
    {PRINTER_STATUS_PAUSED, "en pause"},
    {PRINTER_STATUS_OFFLINE, "hors connexion"},
    {PRINTER_STATUS_ERROR, "en erreur"},
    {PRINTER_STATUS_PAPER_OUT, "plus de papier"},
    {PRINTER_STATUS_PAPER_JAM, "bourrage papier"},
    {PRINTER_STATUS_PAPER_PROBLEM, "problème de papier"},
    {PRINTER_STATUS_MANUAL_FEED, "attend une alimentation manuelle"},
    {PRINTER_STATUS_DOOR_OPEN, "capot ouvert"},
    {PRINTER_STATUS_NO_TONER, "plus d'encre ou de toner"},
    {PRINTER_STATUS_OUTPUT_BIN_FULL, "bac de sortie plein"},
    {PRINTER_STATUS_USER_INTERVENTION, "demande une intervention"},
    {PRINTER_STATUS_OUT_OF_MEMORY, "mémoire saturée"},
    {PRINTER_STATUS_NOT_AVAILABLE, "indisponible"},
    {PRINTER_STATUS_SERVER_UNKNOWN, "serveur d'impression inconnu"},
};

} // namespace

// Flags are tested one by one, so several can add their words: paused and out of paper gives
// Stopped with "en pause, plus de papier". With none of the flags tested here, the reading stays
// Ready and its words empty.
Reading fromFlags(unsigned long status, unsigned long attributes)
{
    Reading reading;
    QStringList words;
    if (status & PRINTER_STATUS_PENDING_DELETION) {
        reading.printer = Printer::RefusingJobs;
        words << QStringLiteral("en cours de suppression");
    }
    bool holding = false;
    for (const Word &word : holdingStates) {
        if (status & word.flag) {
            holding = true;
            words << QString::fromUtf8(word.text);
        }
    }
    // Set to work offline by the user, though the printer itself may be
    // there.
    if ((attributes & PRINTER_ATTRIBUTE_WORK_OFFLINE) && !(status & PRINTER_STATUS_OFFLINE)) {
        holding = true;
        words << QStringLiteral("hors connexion");
    }
    // Refusing jobs outranks holding them: a printer both paused and being deleted stays
    // RefusingJobs, though both words are given.
    if (holding && reading.printer == Printer::Ready)
        reading.printer = Printer::Stopped;
    reading.words = words.join(QStringLiteral(", "));
    return reading;
}

// The members carry over from look to look, so one JobWatch must follow a single job. The first
// test that matches decides.
JobWatch::Verdict JobWatch::look(bool inQueue, unsigned long jobStatus, const Reading &printer)
{
    Verdict verdict;
    if (!inQueue) {
        // A spooler that hands a job on within the hand-over itself never
        // shows it waiting (Wine's, which gives it to CUPS there).
        verdict.job = m_seen && !m_printing ? Job::Unconfirmed : Job::Printed;
        return verdict;
    }
    // Tested first, so a finished job counts as Printed even with an error or pause flag still
    // set.
    if (jobStatus & (JOB_STATUS_PRINTED | JOB_STATUS_COMPLETE)) {
        verdict.job = Job::Printed;
        return verdict;
    }
    m_seen = true;
    // The mark stays once set: if a later look lacks the flag and the job then leaves the queue,
    // it is Printed, not Unconfirmed.
    m_printing = m_printing || (jobStatus & JOB_STATUS_PRINTING);
    // Deletion and error are the job's own and come before the printer's state; a job that matches
    // no branch stays Waiting.
    if (jobStatus & (JOB_STATUS_DELETING | JOB_STATUS_DELETED)) {
        verdict.job = Job::Deleted;
    } else if (jobStatus & JOB_STATUS_ERROR) {
        verdict.job = Job::InError;
    } else if (printer.printer == Printer::Stopped ||
               (jobStatus & (JOB_STATUS_PAUSED | JOB_STATUS_OFFLINE | JOB_STATUS_PAPEROUT |
                             JOB_STATUS_BLOCKED_DEVQ | JOB_STATUS_USER_INTERVENTION))) {
        verdict.job = Job::Stopped;
        verdict.words = printer.words.isEmpty()
                            ? QStringLiteral("le travail attend dans la file d'impression")
                            : printer.words;
    }
    return verdict;
}

namespace {

// The watch of this thread, and the handler before the first watch.
thread_local EndOfDocumentWatch *t_watch = nullptr;
// Atomic because Qt calls the handler on whichever thread logs a message, not just the one that
// made the watch.
std::atomic<QtMessageHandler> s_previous{nullptr};

} // namespace

// A watch must be made and destroyed on the thread that ends the document, since t_watch is set
// and cleared for the current thread.
EndOfDocumentWatch::EndOfDocumentWatch()
{
    t_watch = this;
    s_previous.store(qInstallMessageHandler(&EndOfDocumentWatch::take));
}

EndOfDocumentWatch::~EndOfDocumentWatch()
{
    qInstallMessageHandler(s_previous.load());
    t_watch = nullptr;
}

void EndOfDocumentWatch::take(QtMsgType type, const QMessageLogContext &context,
                              const QString &message)
{
    // Null on a thread without a watch, whose messages then all go on to the previous handler.
    EndOfDocumentWatch *watch = t_watch;
    // (Qt's warnings that carry the system's error come as critical
    // messages.)
    if (watch && (type == QtWarningMsg || type == QtCriticalMsg) &&
        (message.startsWith(QLatin1String("QWin32PrintEngine::end: EndPage failed")) ||
         message.startsWith(QLatin1String("QWin32PrintEngine::end: EndDoc failed")))) {
        watch->m_failed = true;
        return;
    }
    if (const QtMessageHandler previous = s_previous.load())
        previous(type, context, message);
}

// With a failed end and job 0, neither callback is called and the answer is NotPrinted; with a
// good end and a nonzero job it is Watch, again without a call.
AfterTheEnd afterTheEnd(bool endFailed, std::optional<unsigned long> job,
                        const std::function<bool()> &jobStillListed,
                        const std::function<bool()> &spoolerAnswers)
{
    if (endFailed)
        return job && *job != 0 && jobStillListed() ? AfterTheEnd::NotPrintedJobStays
                                                    : AfterTheEnd::NotPrinted;
    // A spooler that lists no job has the end of the document as its
    // word, unless it no longer answers at all.
    if (!job)
        return spoolerAnswers() ? AfterTheEnd::Printed : AfterTheEnd::MayHaveGone;
    return *job == 0 ? AfterTheEnd::MayHaveGone : AfterTheEnd::Watch;
}

bool spoolerIsDown(unsigned long error)
{
    return error == RPC_S_SERVER_UNAVAILABLE || error == RPC_S_CALL_FAILED ||
           error == RPC_S_CALL_FAILED_DNE || error == ERROR_SERVICE_NOT_ACTIVE;
}

bool printerIsUnknown(unsigned long error)
{
    return error == ERROR_INVALID_PRINTER_NAME || error == ERROR_UNKNOWN_PRINTER_DRIVER ||
           error == ERROR_INVALID_NAME;
}

// Single codes are matched first, then the two groups of codes, then a general wording. The number
// is always kept: ERROR_ACCESS_DENIED, which is 5, reads "accès refusé (code 5)".
QString errorText(unsigned long error)
{
    QString meaning;
    switch (error) {
    case ERROR_ACCESS_DENIED:
        meaning = QStringLiteral("accès refusé");
        break;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        meaning = QStringLiteral("mémoire insuffisante");
        break;
    case ERROR_PRINT_CANCELLED:
        meaning = QStringLiteral("impression annulée");
        break;
    case ERROR_PRINTER_DELETED:
        meaning = QStringLiteral("l'imprimante a été supprimée");
        break;
    case ERROR_DISK_FULL:
        meaning = QStringLiteral("disque plein");
        break;
    default:
        if (spoolerIsDown(error))
            meaning = QStringLiteral("le spouleur d'impression ne répond pas");
        else if (printerIsUnknown(error))
            meaning = QStringLiteral("imprimante inconnue");
        else
            meaning = QStringLiteral("erreur du spouleur d'impression");
        break;
    }
    return QStringLiteral("%1 (code %2)").arg(meaning).arg(error);
}

} // namespace SpoolerState
