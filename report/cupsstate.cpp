#include "cupsstate.h"

#include <cups/ipp.h>

#include <utility>

namespace CupsState {

namespace {

// The word of a printer's state reason, without its level.
QString reasonKeyword(QString reason, bool *error = nullptr)
{
    // "media-jam-error" gives "media-jam" and sets the error flag; "media-empty-warning" gives
    // "media-empty" and clears it. Without a suffix the word comes back whole and the flag is left
    // untouched, so the caller must set it beforehand.
    for (const char *suffix : {"-error", "-warning", "-report"})
        if (reason.endsWith(QLatin1String(suffix))) {
            if (error)
                *error = qstrcmp(suffix, "-error") == 0;
            reason.chop(int(qstrlen(suffix)));
        }
    return reason;
}

// The faults a printer or its driver reports, in French.
constexpr std::pair<const char *, const char *> printerFaults[] = {
    {"media-jam", "papier coincé"},
    {"media-empty", "plus de papier"},
    {"media-needed", "plus de papier"},
    {"toner-empty", "plus de toner"},
    {"marker-supply-empty", "plus d'encre ou de toner"},
    {"door-open", "capot ouvert"},
    {"cover-open", "capot ouvert"},
    {"offline", "imprimante hors ligne"},
    {"shutdown", "imprimante éteinte"},
    {"connecting-to-device", "imprimante injoignable"},
    {"timed-out", "imprimante injoignable"},
};

// The CUPS backends' words for a printer they cannot reach (ipp, socket,
// lpd), each the start of a message.
constexpr const char *unreachableMessages[] = {
    "The printer is not connected.",
    "The printer is not responding.",
    "The printer did not respond.",
    "The printer is unreachable at this time.",
    "The printer may not exist or is unavailable at this time.",
    "Unable to locate printer",
};

// How long a printer may take to answer its backend once its job began,
// in seconds.
constexpr int answeringTime = 30;

// The tests run in order, so a job that carries several of these reasons gets the text of the
// first one matched; a job with none of them gets the general sentence.
QString cancellation(const QStringList &reasons)
{
    if (reasons.contains(QLatin1String("job-canceled-by-user")))
        return QStringLiteral("le travail a été annulé par un utilisateur.");
    if (reasons.contains(QLatin1String("job-canceled-by-operator")))
        return QStringLiteral("le travail a été annulé par l'administrateur des imprimantes.");
    if (reasons.contains(QLatin1String("job-canceled-at-device")))
        return QStringLiteral("le travail a été annulé par l'imprimante.");
    return QStringLiteral("le travail a été annulé par le service d'impression.");
}

// Serves aborted jobs and also completed ones marked with errors, which is why
// "job-completed-with-errors" is among the tests.
QString abandonment(const QStringList &reasons)
{
    if (reasons.contains(QLatin1String("document-format-error")) ||
        reasons.contains(QLatin1String("document-unprintable-error")) ||
        reasons.contains(QLatin1String("job-completed-with-errors")))
        return QStringLiteral("le service d'impression n'a pas pu traiter la page.");
    return QStringLiteral("le service d'impression a abandonné le travail.");
}

} // namespace

// A fault at the error level, or one of those faults at any level but the
// last (reaching a network printer is how each job begins).
bool keepsJobsWaiting(const QStringList &reasons)
{
    // One matching reason is enough, and an empty list gives false. "toner-empty-report" counts
    // through the table; "connecting-to-device-report" does not, but "connecting-to-device-error"
    // does, by its level alone.
    for (const QString &reason : reasons) {
        bool error = false;
        const QString keyword = reasonKeyword(reason, &error);
        if (error)
            return true;
        for (const auto &[fault, french] : printerFaults)
            if (keyword == QLatin1String(fault) && keyword != QLatin1String("connecting-to-device"))
                return true;
    }
    return false;
}

QString queueReason(const QString &message, const QStringList &reasons)
{
    bool fault = false;
    // The first reason found in the table decides the text, whatever its level. A reason that is
    // not in the table but had a suffix only sets the flag, and the general incident text then
    // replaces the message. The message is returned when no reason is known or carries a level, as
    // with an empty list.
    for (const QString &reason : reasons) {
        const QString keyword = reasonKeyword(reason);
        fault = fault || keyword != reason;
        for (const auto &[known, french] : printerFaults)
            if (keyword == QLatin1String(known))
                return QString::fromUtf8(french);
    }
    return fault ? QStringLiteral("incident signalé par l'imprimante") : message;
}

bool cannotBeReached(const QString &message, const QStringList &reasons, bool printing,
                     int connectingSeconds)
{
    for (const QString &reason : reasons) {
        const QString keyword = reasonKeyword(reason);
        if (keyword == QLatin1String("offline") || keyword == QLatin1String("timed-out"))
            return true;
        if (keyword == QLatin1String("connecting-to-device") && connectingSeconds >= answeringTime)
            return true;
    }
    if (!printing)
        return false;
    for (const char *words : unreachableMessages)
        if (message.startsWith(QLatin1String(words)))
            return true;
    return false;
}

bool deniesTheUser(int status)
{
    switch (static_cast<ipp_status_t>(status)) {
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
        return true;
    default:
        return false;
    }
}

QString refusal(int status, const QString &printer)
{
    switch (static_cast<ipp_status_t>(status)) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return QStringLiteral("l'imprimante «\u00a0%1\u00a0» n'accepte plus de travaux.")
            .arg(printer);
    case IPP_STATUS_ERROR_NOT_FOUND:
        return QStringLiteral("l'imprimante «\u00a0%1\u00a0» n'existe plus.").arg(printer);
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
        return QStringLiteral("le service d'impression n'accepte pas les travaux de cet "
                              "utilisateur.");
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_ERROR:
        return QStringLiteral("l'imprimante «\u00a0%1\u00a0» ne sait pas imprimer la page (PDF).")
            .arg(printer);
    case IPP_STATUS_ERROR_REQUEST_ENTITY:
    case IPP_STATUS_ERROR_INTERNAL:
    case IPP_STATUS_ERROR_DEVICE:
        return QStringLiteral("le service d'impression n'a pas pu prendre la page (manque de "
                              "place ou erreur interne).");
    default:
        // The code is shown in hexadecimal, the way IPP statuses are written: 1287 reads as 507.
        return QStringLiteral("le service d'impression a refusé le travail (code %1).")
            .arg(QString::number(status, 16));
    }
}

JobVerdict readJob(const JobReading &reading)
{
    using Job = JobVerdict::Job;
    const QStringList &reasons = reading.jobReasons;
    switch (reading.jobState) {
    case IPP_JSTATE_COMPLETED:
        if (reasons.contains(QLatin1String("job-completed-with-errors")))
            return {Job::Aborted, abandonment(reasons)};
        return {Job::Printed, QString()};
    case IPP_JSTATE_CANCELED:
        return {Job::Cancelled, cancellation(reasons)};
    case IPP_JSTATE_ABORTED:
        return {Job::Aborted, abandonment(reasons)};
    default:
        break;
    }
    // Waiting, printing, held or stopped: whether the printer lets it
    // through.
    if (!reading.printerAnswered)
        return {Job::Unconfirmed, QString()};
    if (reading.jobState == IPP_JSTATE_STOPPED || reading.printerState == IPP_PSTATE_STOPPED)
        return {Job::Stopped, reading.printerReason};
    // A printer that cannot be reached keeps every job of its queue: this
    // one, printing or behind another, prints when it answers again.
    if (reading.printerUnreachable)
        return {Job::Unreachable,
                reading.printerMessage.isEmpty() ? reading.printerReason : reading.printerMessage};
    // A fault while it prints may still clear, or stop the printer: only a
    // job that waits is held by it.
    const bool waiting =
        reading.jobState == IPP_JSTATE_PENDING || reading.jobState == IPP_JSTATE_HELD;
    if (reading.jobState == IPP_JSTATE_HELD || (waiting && reading.printerFault))
        return {Job::Held, reading.printerFault
                               ? reading.printerReason
                               : QStringLiteral("le travail est retenu dans la file d'impression")};
    return {Job::Waiting, QString()};
}

} // namespace CupsState
