/*
 * Prints one PDF page through the CUPS client library, loaded at run time, and words the outcome
 * in French. The calls that talk to the service open a Connection of their own, bound to a
 * PrintDeadline, and read replies through Response. printPage makes the PDF in memory, creates a
 * job, sends the data, commits the deadline and then ends the document; watchJob polls the job
 * afterwards. A job given up goes through cancel or straight to Canceller and its background
 * thread. CUPS keeps only the latest status, so lastError must be read before the next request.
 */
#include "printservice.h"

#include <QBuffer>
#include <QByteArray>
#include <QLibrary>
#include <QPdfWriter>
#include <QUrl>

#include <cups/cups.h>

#include <algorithm>
#include <condition_variable>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The CUPS client library is loaded at the first print, not at start-up: it
// brings some thirty libraries of its own (TLS, Kerberos, Avahi, D-Bus) that
// the program does not need until then.
struct CupsClient {
    // decltype takes each pointer's type from the CUPS header, so calls through it are
    // type-checked like direct ones, yet the program does not have to be linked with the library.
    decltype(&cupsServer) server = nullptr;
    decltype(&ippPort) port = nullptr;
    decltype(&cupsEncryption) encryption = nullptr;
    decltype(&httpConnect2) connect = nullptr;
    decltype(&httpClose) close = nullptr;
    decltype(&httpSetTimeout) setTimeout = nullptr;
    decltype(&cupsLastError) lastError = nullptr;
    decltype(&cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&cupsGetDests2) getDests = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;
    decltype(&cupsAddOption) addOption = nullptr;
    decltype(&cupsFreeOptions) freeOptions = nullptr;
    decltype(&cupsCreateJob) createJob = nullptr;
    decltype(&cupsStartDocument) startDocument = nullptr;
    decltype(&cupsWriteRequestData) writeRequestData = nullptr;
    decltype(&cupsFinishDocument) finishDocument = nullptr;
    decltype(&cupsCancelJob2) cancelJob = nullptr;
    decltype(&ippNewRequest) newRequest = nullptr;
    decltype(&ippAddString) addString = nullptr;
    decltype(&ippAddStrings) addStrings = nullptr;
    decltype(&ippAddInteger) addInteger = nullptr;
    decltype(&cupsDoRequest) doRequest = nullptr;
    decltype(&ippFindAttribute) findAttribute = nullptr;
    decltype(&ippGetCount) getCount = nullptr;
    decltype(&ippGetInteger) getInteger = nullptr;
    decltype(&ippGetBoolean) getBoolean = nullptr;
    decltype(&ippGetString) getString = nullptr;
    decltype(&ippDelete) deleteIpp = nullptr;
    // True only when every pointer above was resolved. While it is false some of them may be null
    // and must not be called.
    bool loaded = false;
};

template <typename Function> bool resolve(QLibrary &library, const char *symbol, Function &f)
{
    // The cast is unchecked: nothing ties the symbol's name to the type of `f`, so the name passed
    // must be that of the function the field was declared from.
    f = reinterpret_cast<Function>(library.resolve(symbol));
    return f != nullptr;
}

// Loads the library on the first call, from whichever thread makes it; C++ holds other callers
// back until the static is ready. A failed load is kept as well, so a library installed later is
// seen only after the program restarts.
const CupsClient &cupsClient()
{
    static const CupsClient client = [] {
        CupsClient c;
        // Version 2 makes Qt look for libcups.so.2 on Linux, so the unversioned development link
        // is not needed. The QLibrary object goes at the end of the lambda, but its destructor
        // does not unload the library, and the pointers stay valid.
        QLibrary library(QStringLiteral("cups"), 2);
        if (!library.load())
            return c;
        // The chain stops at the first symbol that cannot be found: the later pointers stay null
        // and `loaded` stays false.
        c.loaded =
            resolve(library, "cupsServer", c.server) && resolve(library, "ippPort", c.port) &&
            resolve(library, "cupsEncryption", c.encryption) &&
            resolve(library, "httpConnect2", c.connect) && resolve(library, "httpClose", c.close) &&
            resolve(library, "httpSetTimeout", c.setTimeout) &&
            resolve(library, "cupsLastError", c.lastError) &&
            resolve(library, "cupsGetNamedDest", c.getNamedDest) &&
            resolve(library, "cupsGetDests2", c.getDests) &&
            resolve(library, "cupsFreeDests", c.freeDests) &&
            resolve(library, "cupsAddOption", c.addOption) &&
            resolve(library, "cupsFreeOptions", c.freeOptions) &&
            resolve(library, "cupsCreateJob", c.createJob) &&
            resolve(library, "cupsStartDocument", c.startDocument) &&
            resolve(library, "cupsWriteRequestData", c.writeRequestData) &&
            resolve(library, "cupsFinishDocument", c.finishDocument) &&
            resolve(library, "cupsCancelJob2", c.cancelJob) &&
            resolve(library, "ippNewRequest", c.newRequest) &&
            resolve(library, "ippAddString", c.addString) &&
            resolve(library, "ippAddStrings", c.addStrings) &&
            resolve(library, "ippAddInteger", c.addInteger) &&
            resolve(library, "cupsDoRequest", c.doRequest) &&
            resolve(library, "ippFindAttribute", c.findAttribute) &&
            resolve(library, "ippGetCount", c.getCount) &&
            resolve(library, "ippGetInteger", c.getInteger) &&
            resolve(library, "ippGetBoolean", c.getBoolean) &&
            resolve(library, "ippGetString", c.getString) &&
            resolve(library, "ippDelete", c.deleteIpp);
        return c;
    }();
    return client;
}

QString missingClient()
{
    return QStringLiteral("la bibliothèque d'impression CUPS (paquet libcups2) est "
                          "introuvable.");
}

// Tells the client library to give up a wait once the deadline has passed.
int keepWaiting(http_t *, void *deadline)
{
    // To CUPS, 0 means give up and 1 means wait again. The pointer is the PrintDeadline that
    // Connection registered, so a page given up by the window ends the wait just as the time limit
    // does.
    return static_cast<const PrintDeadline *>(deadline)->passed() ? 0 : 1;
}

// A connection to the print service of its own, for one thread, closed
// when it goes. None when nothing answers there in time; every wait on it
// ends a moment after the deadline.
class Connection {
public:
    // Keeps the deadline's address for the timeout callback, so the deadline must outlive this
    // object.
    Connection(const CupsClient &cups, const PrintDeadline &deadline) : m_cups(cups)
    {
        // Connecting may take the time left, but 3000 ms at most: with 10 s left it waits 3000 ms,
        // with 800 ms left it waits 800. With nothing left no attempt is made and http() stays
        // null.
        const int msec = int(std::min<long long>(deadline.remaining().count(), 3000));
        if (msec <= 0)
            return;
        // AF_UNSPEC accepts IPv4 and IPv6 alike; the 1 after the encryption asks for a blocking
        // connection, which is why the timeout below is needed.
        m_http = cups.connect(cups.server(), cups.port(), nullptr, AF_UNSPEC, cups.encryption(), 1,
                              msec, nullptr);
        // After each 0.25 s of silence the library calls keepWaiting, so a blocked exchange
        // notices the deadline within about that time. The const is cast away only to pass through
        // void *; keepWaiting puts it back.
        if (m_http)
            cups.setTimeout(m_http, 0.25, keepWaiting,
                            const_cast<void *>(static_cast<const void *>(&deadline)));
    }
    ~Connection()
    {
        if (m_http)
            m_cups.close(m_http);
    }
    // A copy would close the same http_t a second time.
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    http_t *http() const { return m_http; }

private:
    const CupsClient &m_cups;
    http_t *m_http = nullptr;
};

QByteArray printerUri(const QString &printer)
{
    return "ipp://localhost/printers/" + QUrl::toPercentEncoding(printer);
}

// An answer of the service, deleted when it goes.
class Response {
public:
    // Takes ownership of `response`, which may be null when the request failed; the readers below
    // then return their fallback or an empty value.
    Response(const CupsClient &cups, ipp_t *response) : m_cups(cups), m_response(response) {}
    ~Response()
    {
        if (m_response)
            m_cups.deleteIpp(m_response);
    }
    Response(const Response &) = delete;
    Response &operator=(const Response &) = delete;

    ipp_t *get() const { return m_response; }
    // Reads the first value only. An attribute that is absent or carries another type tag gives
    // `otherwise`, so an enum such as printer-state has to be asked for with IPP_TAG_ENUM.
    int integer(const char *name, ipp_tag_t tag, int otherwise) const
    {
        ipp_attribute_t *a = m_response ? m_cups.findAttribute(m_response, name, tag) : nullptr;
        return a ? m_cups.getInteger(a, 0) : otherwise;
    }
    bool boolean(const char *name, bool otherwise) const
    {
        ipp_attribute_t *a =
            m_response ? m_cups.findAttribute(m_response, name, IPP_TAG_BOOLEAN) : nullptr;
        return a ? m_cups.getBoolean(a, 0) != 0 : otherwise;
    }
    // IPP_TAG_ZERO matches the attribute whatever its type tag. An absent attribute and a blank
    // one both give an empty string.
    QString text(const char *name) const
    {
        ipp_attribute_t *a =
            m_response ? m_cups.findAttribute(m_response, name, IPP_TAG_ZERO) : nullptr;
        const char *value = a ? m_cups.getString(a, 0, nullptr) : nullptr;
        return value ? QString::fromUtf8(value).trimmed() : QString();
    }
    // Gathers all the values, since a reasons attribute may hold several at once. Absent, it gives
    // an empty list.
    QStringList keywords(const char *name) const
    {
        QStringList words;
        ipp_attribute_t *a =
            m_response ? m_cups.findAttribute(m_response, name, IPP_TAG_KEYWORD) : nullptr;
        for (int i = 0; a && i < m_cups.getCount(a); ++i)
            if (const char *value = m_cups.getString(a, i, nullptr))
                words << QString::fromUtf8(value);
        return words;
    }

private:
    const CupsClient &m_cups;
    ipp_t *m_response;
};

// The state a printer gives of itself.
struct QueueState {
    // Stays false until the service gives a usable reply; the other fields must not be relied on
    // before that.
    bool answered = false;
    // False only when the service itself said that the queue does not exist, in which case
    // `answered` is true.
    bool found = true;
    // The starting values describe an idle queue that takes jobs, so an attribute left out of a
    // reply does not pass for a stopped or refusing printer.
    int state = IPP_PSTATE_IDLE;
    bool accepting = true;
    QString message;
};

// The reason a printer gives for its state: its administrator's own words
// (cupsdisable -r, cupsreject -r), or, for a fault the printer or its driver
// reports, that fault in French; never the driver's own message.
QString queueReason(const QString &message, const QStringList &reasons)
{
    // Keywords are listed without their severity suffix and compared whole, so "media-empty" does
    // not match a longer keyword that begins the same way.
    static const std::pair<const char *, const char *> faults[] = {
        {"media-jam", "papier coincé"},
        {"media-empty", "plus de papier"},
        {"media-needed", "plus de papier"},
        {"toner-empty", "plus de toner"},
        {"marker-supply-empty", "plus d'encre ou de toner"},
        {"door-open", "capot ouvert"},
        {"cover-open", "capot ouvert"},
        {"offline", "imprimante hors ligne"},
        {"connecting-to-device", "imprimante injoignable"},
        {"shutdown", "imprimante éteinte"},
    };
    bool fault = false;
    // Each reason is copied because its suffix is cut off below. They are tried in the order the
    // printer sent them, and the first one found in the table decides.
    for (QString reason : reasons) {
        for (const char *suffix : {"-error", "-warning", "-report"})
            if (reason.endsWith(QLatin1String(suffix))) {
                // IPP may append a severity to the keyword: "media-empty-warning" loses its 8 last
                // characters, becomes "media-empty" and gives "plus de papier".
                reason.chop(int(qstrlen(suffix)));
                fault = true;
            }
        for (const auto &[keyword, french] : faults)
            if (reason == QLatin1String(keyword))
                return QString::fromUtf8(french);
    }
    // A severity suffix on an unlisted keyword still counts as a fault and gets the general
    // sentence. An unlisted keyword without one, such as "paused", leaves the queue's own message
    // in place.
    return fault ? QStringLiteral("incident signalé par l'imprimante") : message;
}

// Sends its request on the caller's connection and sorts the reply into three cases: no usable
// answer, a queue that does not exist, or a queue with its state. It replaces the status lastError
// gives, so a caller who still needs the earlier one must save it first.
QueueState askQueue(const CupsClient &cups, http_t *http, const QString &printer)
{
    QueueState queue;
    ipp_t *request = cups.newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                   printerUri(printer).constData());
    static const char *const wanted[] = {"printer-state", "printer-state-message",
                                         "printer-state-reasons", "printer-is-accepting-jobs"};
    cups.addStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                    int(std::size(wanted)), nullptr, wanted);
    const Response response(cups, cups.doRequest(http, request, "/")); // takes the request
    const ipp_status_t status = cups.lastError();
    if (status == IPP_STATUS_ERROR_NOT_FOUND) {
        queue.answered = true;
        queue.found = false;
        return queue;
    }
    // IPP success statuses run up to IPP_STATUS_OK_EVENTS_COMPLETE; a larger value is an error,
    // and the queue is then left as not answered.
    if (!response.get() || status > IPP_STATUS_OK_EVENTS_COMPLETE)
        return queue;
    queue.answered = true;
    queue.state = response.integer("printer-state", IPP_TAG_ENUM, IPP_PSTATE_IDLE);
    queue.accepting = response.boolean("printer-is-accepting-jobs", true);
    queue.message = response.text("printer-state-message");
    // The scheduler's own words for a queue stopped or refusing jobs with
    // no reason given.
    static const char *const noReason[] = {"Paused", "Rejecting Jobs", "Ready to print."};
    for (const char *words : noReason)
        if (queue.message == QLatin1String(words))
            queue.message.clear();
    // Must follow the clearing above: a queue that says "Paused" and reports no fault then ends
    // with an empty reason, not with the scheduler's English words.
    queue.message = queueReason(queue.message, response.keywords("printer-state-reasons"));
    return queue;
}

// Why the service did not take a job, from its status, in French.
QString refusal(ipp_status_t status, const QString &printer)
{
    // Statuses that ask the same thing of the reader share a sentence: the four about rights, for
    // instance, all say that this user's jobs are not accepted.
    switch (status) {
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
        // The code is written in hexadecimal, the way IPP statuses are listed: 0x0501 shows as
        // 501.
        return QStringLiteral("le service d'impression a refusé le travail (code %1).")
            .arg(QString::number(int(status), 16));
    }
}

QString cancellation(const QStringList &reasons)
{
    // The first match decides, from user to operator to device. With none of the three keywords,
    // the service itself is named as the one that cancelled.
    if (reasons.contains(QLatin1String("job-canceled-by-user")))
        return QStringLiteral("le travail a été annulé par un utilisateur.");
    if (reasons.contains(QLatin1String("job-canceled-by-operator")))
        return QStringLiteral("le travail a été annulé par l'administrateur des imprimantes.");
    if (reasons.contains(QLatin1String("job-canceled-at-device")))
        return QStringLiteral("le travail a été annulé par l'imprimante.");
    return QStringLiteral("le travail a été annulé par le service d'impression.");
}

QString abandonment(const QStringList &reasons)
{
    // These keywords blame the page's processing; other reasons get the general sentence. The
    // third belongs to a job that completed, because watchJob also calls this for such a job.
    if (reasons.contains(QLatin1String("document-format-error")) ||
        reasons.contains(QLatin1String("document-unprintable-error")) ||
        reasons.contains(QLatin1String("job-completed-with-errors")))
        return QStringLiteral("le service d'impression n'a pas pu traiter la page.");
    return QStringLiteral("le service d'impression a abandonné le travail.");
}

// Cancels the jobs that could not be cancelled when they had to be, as soon
// as the service answers again, for as long as the program runs. Its thread
// may be held by a service that does not answer: it is left to end with the
// program rather than waited for.
class Canceller {
public:
    // Cancelling the current attempt makes its connection give up at the next timeout check, and
    // the notification wakes a thread that is waiting. Nothing is joined, so closing the program
    // does not hang on a silent service.
    ~Canceller()
    {
        {
            const std::lock_guard<std::mutex> lock(m_state->lock);
            m_state->stop = true;
            if (m_state->attempt)
                m_state->attempt->cancel();
        }
        m_state->wake.notify_all();
    }

    // Queues the job and returns without talking to the service. The thread is started by the
    // first job, and `started` is never reset, so one Canceller has at most one thread.
    void add(const QString &printer, int job)
    {
        const std::lock_guard<std::mutex> lock(m_state->lock);
        m_state->jobs.emplace_back(printer, job);
        if (!m_state->started) {
            m_state->started = true;
            // The lambda copies the shared_ptr rather than capturing `this`: the detached thread
            // may outlive the Canceller, and its State must then still exist.
            std::thread([state = m_state] { work(*state); }).detach();
        }
        m_state->wake.notify_all();
    }

private:
    // Shared by the Canceller and its thread. The fields below the mutex and the condition
    // variable are read and written with `lock` held.
    struct State {
        std::mutex lock;
        std::condition_variable wake;
        std::vector<std::pair<QString, int>> jobs;
        // Points to the deadline on the worker's stack while an attempt runs, and is null
        // otherwise. It is set and cleared under the lock, so the destructor cannot reach a
        // deadline that is gone.
        PrintDeadline *attempt = nullptr;
        bool stop = false;
        bool started = false;
    };

    static void work(State &state)
    {
        const CupsClient &cups = cupsClient();
        std::unique_lock<std::mutex> lock(state.lock);
        // The lock is released only for a wait or for the exchange with the service, so add and
        // the destructor are not held up by the network. Jobs still queued when `stop` is seen are
        // left.
        while (!state.stop) {
            if (state.jobs.empty()) {
                // A wake without a new job does no harm, because the loop tests `stop` and the
                // list again.
                state.wake.wait(lock);
                continue;
            }
            // This is a copy, not a reference: add may reallocate the vector while the lock is
            // released below.
            const auto [printer, job] = state.jobs.front();
            // Each attempt has a fresh 5 s limit, independent of the deadline under which the job
            // was printed, which may be long past.
            PrintDeadline attempt(std::chrono::milliseconds(5000));
            state.attempt = &attempt;
            lock.unlock();
            bool settled = false;
            {
                // The block closes the connection before the lock is taken again, and before
                // `attempt`, whose address the connection holds, goes out of scope.
                const Connection service(cups, attempt);
                if (service.http()) {
                    const int done =
                        cups.cancelJob(service.http(), printer.toUtf8().constData(), job, 0);
                    const ipp_status_t status = cups.lastError();
                    settled = done != 0 || status == IPP_STATUS_ERROR_NOT_FOUND ||
                              status == IPP_STATUS_ERROR_NOT_POSSIBLE;
                }
            }
            lock.lock();
            // Must be cleared before `attempt` ends with this turn of the loop, or the destructor
            // could cancel through a dangling pointer.
            state.attempt = nullptr;
            // The front is still the job just tried, since add only appends and this thread alone
            // removes. An unsettled job stays there and is tried again after 2 s, or sooner when
            // add or the destructor notifies.
            if (settled)
                state.jobs.erase(state.jobs.begin());
            else
                state.wake.wait_for(lock, std::chrono::seconds(2));
        }
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// Keeps no connection and no printer between calls; what lasts is the canceller with its queued
// jobs.
class CupsPrintService : public PrintService {
public:
    PrintServiceWording wording() const override
    {
        return {QStringLiteral("le service d'impression (CUPS)"),
                QStringLiteral("dans les réglages d'imprimantes du bureau, ou avec la commande "
                               "«\u00a0lpoptions -d\u00a0» suivie de son nom")};
    }
    DefaultPrinter defaultPrinter(const PrintDeadline &deadline) override;
    PrinterState printerState(const QString &printer, const PrintDeadline &deadline) override;
    PrintOutcome printPage(const QString &printer, const QString &title, const PagePainter &paint,
                           const PrintDeadline &deadline) override;

private:
    PrintOutcome watchJob(const CupsClient &cups, const QString &printer, int job,
                          const PrintDeadline &deadline);
    void cancel(const CupsClient &cups, const QString &printer, int job);

    Canceller m_canceller;
};

// Searches in steps: the default destination, then a lone installed printer, then the reason why
// neither was found. Without the library the status keeps its initial Unavailable, and only the
// reason is filled in.
DefaultPrinter CupsPrintService::defaultPrinter(const PrintDeadline &deadline)
{
    DefaultPrinter found;
    const CupsClient &cups = cupsClient();
    if (!cups.loaded) {
        found.reason = missingClient();
        return found;
    }
    // Filled in before connecting, so that a ServiceDown answer can tell where the service was
    // looked for.
    found.server = QString::fromUtf8(cups.server());
    const Connection service(cups, deadline);
    if (!service.http()) {
        found.status = DefaultPrinter::Status::ServiceDown;
        return found;
    }

    // The user's own choice (lpoptions, LPDEST, PRINTER), else the
    // service's default.
    if (cups_dest_t *dest = cups.getNamedDest(service.http(), nullptr, nullptr)) {
        found.status = DefaultPrinter::Status::Found;
        // The name is copied into a QString before freeDests releases the memory it lies in.
        found.name = QString::fromUtf8(dest->name);
        cups.freeDests(1, dest);
        return found;
    }
    // A null destination can mean either no default or a service that fell silent. The deadline
    // and the last status separate the two before a second request is made.
    if (deadline.passed() || cups.lastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) {
        found.status = DefaultPrinter::Status::ServiceDown;
        return found;
    }

    cups_dest_t *dests = nullptr;
    const int count = cups.getDests(service.http(), &dests);
    for (int i = 0; i < count; ++i) {
        // CUPS lists a printer's saved instances as separate destinations with the same name.
        // "Laser" and "Laser/brouillon" therefore count once, and the lone-printer rule below
        // still applies.
        const QString name = QString::fromUtf8(dests[i].name);
        if (!found.installed.contains(name))
            found.installed << name;
    }
    cups.freeDests(count, dests);
    if (found.installed.size() == 1) {
        // A lone printer is the one to print on, default or not.
        found.status = DefaultPrinter::Status::Found;
        found.name = found.installed.first();
        // The list accompanies NoDefault only, so it is emptied once the printer is found.
        found.installed.clear();
        return found;
    }
    if (!found.installed.isEmpty()) {
        found.status = DefaultPrinter::Status::NoDefault;
        return found;
    }
    // freeDests sends no request, so this is still the status of the listing. It decides what an
    // empty list means: CUPS answers "not found" when no queue exists, which is NoPrinter and not
    // an error.
    const ipp_status_t status = cups.lastError();
    if (deadline.passed() || status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) {
        found.status = DefaultPrinter::Status::ServiceDown;
    } else if (status <= IPP_STATUS_OK_EVENTS_COMPLETE || status == IPP_STATUS_ERROR_NOT_FOUND) {
        found.status = DefaultPrinter::Status::NoPrinter;
    } else {
        // It answered, but not with its printers.
        found.reason = refusal(status, QString());
    }
    return found;
}

PrinterState CupsPrintService::printerState(const QString &printer, const PrintDeadline &deadline)
{
    PrinterState state;
    const CupsClient &cups = cupsClient();
    const Connection service(cups, deadline);
    // Without a connection an untouched QueueState is used; its `answered` is false, so the result
    // is ServiceDown.
    const QueueState queue =
        service.http() ? askQueue(cups, service.http(), printer) : QueueState{};
    if (!queue.answered) {
        state.status = PrinterState::Status::ServiceDown;
        return state;
    }
    if (!queue.found) {
        state.status = PrinterState::Status::Gone;
        return state;
    }
    // Kept whatever the status turns out to be, so a Ready printer can carry a message too, for
    // instance that paper is out.
    state.reason = queue.message;
    // Refusal is tested before the stopped state: a printer that is both is told as RefusingJobs,
    // since a job could not even join its queue.
    if (!queue.accepting)
        state.status = PrinterState::Status::RefusingJobs;
    else if (queue.state == IPP_PSTATE_STOPPED)
        state.status = PrinterState::Status::Stopped;
    return state;
}

// Uses a limit and a connection of its own, because the caller's deadline may be almost spent and
// its connection may carry a half-sent document. The caller can be held for about 3 s.
void CupsPrintService::cancel(const CupsClient &cups, const QString &printer, int job)
{
    // At once when the service answers, else as soon as it does again.
    PrintDeadline attempt(std::chrono::milliseconds(3000));
    // Declared after `attempt`, so it is closed first; the connection keeps that deadline's
    // address.
    const Connection service(cups, attempt);
    if (service.http() &&
        (cups.cancelJob(service.http(), printer.toUtf8().constData(), job, 0) != 0 ||
         cups.lastError() == IPP_STATUS_ERROR_NOT_FOUND ||
         cups.lastError() == IPP_STATUS_ERROR_NOT_POSSIBLE))
        return;
    // Also reached when no connection could be made: the background thread then takes the job
    // over.
    m_canceller.add(printer, job);
}

// Nothing is asked of the service until the PDF has been made and checked, so a page that fails
// there leaves no job in the queue. From createJob on, the early returns must deal with the job
// that may exist.
PrintOutcome CupsPrintService::printPage(const QString &printer, const QString &title,
                                         const PagePainter &paint, const PrintDeadline &deadline)
{
    PrintOutcome outcome;
    const CupsClient &cups = cupsClient();
    if (!cups.loaded) {
        outcome.status = PrintOutcome::Status::Refused;
        outcome.reason = missingClient();
        return outcome;
    }

    // The page is drawn into a PDF document in memory, never into a file.
    QByteArray document;
    {
        // The block ends before the document is checked: the writer goes first, then the buffer it
        // writes into, and `document` then holds all that they wrote.
        QBuffer buffer(&document);
        if (!buffer.open(QIODevice::WriteOnly)) {
            outcome.status = PrintOutcome::Status::PageNotMade;
            outcome.reason = QStringLiteral("la mémoire a manqué pour préparer la page.");
            return outcome;
        }
        QPdfWriter writer(&buffer);
        setUpPage(writer, title);
        if (!paint(writer)) {
            outcome.status = PrintOutcome::Status::PageNotMade;
            outcome.reason = QStringLiteral("la page n'a pas pu être dessinée.");
            return outcome;
        }
    }
    // A PDF opens with %PDF- and closes with %%EOF; trimmed() drops the line break that may follow
    // the end mark. An empty document fails the first test, and one cut short fails the second.
    if (!document.startsWith("%PDF-") || !document.trimmed().endsWith("%%EOF")) {
        outcome.status = PrintOutcome::Status::PageNotMade;
        outcome.reason = QStringLiteral("la page n'a pas pu être préparée en entier.");
        return outcome;
    }

    // Named variables keep the UTF-8 bytes alive for the constData() pointers used down to the end
    // of the document.
    const QByteArray name = printer.toUtf8();
    const QByteArray jobTitle = title.toUtf8();
    // The time spent on drawing counts: connecting gets only what is left of the deadline. No job
    // exists yet, so a failure here has nothing to cancel.
    const Connection service(cups, deadline);
    if (!service.http()) {
        outcome.status = PrintOutcome::Status::NoAnswer;
        return outcome;
    }

    // addOption may move the array and returns its new length, so each call must receive the count
    // the previous one returned. The four options below take it from 0 to 4.
    cups_option_t *options = nullptr;
    int count = 0;
    count = cups.addOption("media", "A4", count, &options);
    count = cups.addOption("sides", "one-sided", count, &options);
    count = cups.addOption("copies", "1", count, &options);
    count = cups.addOption("orientation-requested", "3", count, &options); // portrait
    const int job =
        cups.createJob(service.http(), name.constData(), jobTitle.constData(), count, options);
    // Sends no request, so lastError below still speaks of createJob.
    cups.freeOptions(count, options);

    // Whatever goes wrong from here, a job that was made is cancelled:
    // never half a page on its way to paper.
    const auto failed = [&](ipp_status_t status) {
        // When late, the job goes to the background thread, because cancel could hold the caller
        // for 3 s more, and the result is NoAnswer. A failure while time remains goes through
        // cancel and comes back as Refused with a reason.
        const bool late = deadline.passed() || status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
        if (job > 0 && late)
            m_canceller.add(printer, job); // as soon as the service answers again
        else if (job > 0)
            cancel(cups, printer, job);
        PrintOutcome failure;
        failure.status = late ? PrintOutcome::Status::NoAnswer : PrintOutcome::Status::Refused;
        if (late)
            return failure;
        // The client library does not always tell a printer that went from
        // one that failed: ask the printer itself.
        const QueueState queue = askQueue(cups, service.http(), printer);
        // A printer that is gone gets the "n'existe plus" sentence whatever the first status was;
        // otherwise that status chooses the words. It came in by value, so askQueue's own request
        // has not changed it.
        failure.reason = queue.answered && !queue.found
                             ? refusal(IPP_STATUS_ERROR_NOT_FOUND, printer)
                             : refusal(status, printer);
        return failure;
    };
    // Without a job number, neither cancelling branch in `failed` runs; only the status is turned
    // into an outcome.
    if (job <= 0)
        return failed(cups.lastError());
    // Made after the time limit (the service held the request): the
    // physician may already have been told that nothing prints.
    if (deadline.passed()) {
        m_canceller.add(printer, job);
        outcome.status = PrintOutcome::Status::NoAnswer;
        return outcome;
    }

    // HTTP_STATUS_CONTINUE means that the service is ready for the data. The final 1 declares this
    // the job's last document.
    if (cups.startDocument(service.http(), name.constData(), job, jobTitle.constData(),
                           CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE)
        return failed(cups.lastError());
    // A PDF of 70000 bytes goes out as 32768, 32768 and 4464 bytes. Each piece's result is
    // checked, so a refusal stops the sending at that piece.
    constexpr qsizetype chunk = 32768;
    for (qsizetype at = 0; at < document.size(); at += chunk) {
        const qsizetype length = std::min(chunk, document.size() - at);
        if (cups.writeRequestData(service.http(), document.constData() + at, size_t(length)) !=
            HTTP_STATUS_CONTINUE)
            return failed(cups.lastError());
    }
    // The document's end lets the job print: past this point the page is
    // not given up any more, and the window waits for the service's word.
    // Given up first, the job, whose document never ended, is cancelled.
    if (!deadline.commit()) {
        // Here the window's cancel() took the shared atomic state first, so finishDocument is not
        // called. Time alone does not bring the code here: commit() refuses only a deadline that
        // was cancelled, not one that merely ran out.
        m_canceller.add(printer, job);
        outcome.status = PrintOutcome::Status::NoAnswer;
        return outcome;
    }
    const ipp_status_t finished = cups.finishDocument(service.http(), name.constData());
    if (finished > IPP_STATUS_OK_EVENTS_COMPLETE)
        return failed(finished);

    return watchJob(cups, printer, job, deadline);
}

// Asks for the job's state about every 100 ms, on a new connection under the same deadline.
// Completed, cancelled and aborted jobs return at once; a job still waiting or printing is asked
// about again until time is up.
PrintOutcome CupsPrintService::watchJob(const CupsClient &cups, const QString &printer, int job,
                                        const PrintDeadline &deadline)
{
    // The service took the job. For a few seconds, see that it is not
    // stopped, cancelled or given up at once; a job waiting its turn on a
    // busy printer is as it should be.
    PrintOutcome outcome;
    // Watching ends 3 s from now or at the caller's deadline, whichever comes first: with 1 s left
    // on the deadline it lasts about 1 s.
    const auto end = PrintDeadline::Clock::now() + std::chrono::seconds(3);
    const Connection service(cups, deadline);
    if (!service.http())
        return outcome;
    for (;;) {
        ipp_t *request = cups.newRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                       printerUri(printer).constData());
        cups.addInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
        static const char *const wanted[] = {"job-state", "job-state-reasons"};
        cups.addStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                        int(std::size(wanted)), nullptr, wanted);
        const Response response(cups, cups.doRequest(service.http(), request, "/"));
        if (!response.get() || cups.lastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
            return outcome; // taken; nothing more is known
        // A reply without a job-state counts as pending, which leads to the question put to the
        // printer below.
        const int state = response.integer("job-state", IPP_TAG_ENUM, IPP_JSTATE_PENDING);
        const QStringList reasons = response.keywords("job-state-reasons");
        switch (state) {
        case IPP_JSTATE_COMPLETED:
            // Completed is not proof of a good page: with this keyword the job is told as Aborted,
            // and abandonment says that the page could not be processed.
            if (reasons.contains(QLatin1String("job-completed-with-errors"))) {
                outcome.status = PrintOutcome::Status::Aborted;
                outcome.reason = abandonment(reasons);
            }
            return outcome;
        case IPP_JSTATE_CANCELED:
            outcome.status = PrintOutcome::Status::Cancelled;
            outcome.reason = cancellation(reasons);
            return outcome;
        case IPP_JSTATE_ABORTED:
            outcome.status = PrintOutcome::Status::Aborted;
            outcome.reason = abandonment(reasons);
            return outcome;
        case IPP_JSTATE_STOPPED:
        case IPP_JSTATE_PENDING:
        case IPP_JSTATE_HELD: {
            // A waiting job looks the same behind a busy printer as behind a stopped one, so the
            // printer itself is asked. A job that is itself stopped counts as Stopped whatever the
            // printer answers.
            const QueueState queue = askQueue(cups, service.http(), printer);
            if (state == IPP_JSTATE_STOPPED ||
                (queue.answered && queue.state == IPP_PSTATE_STOPPED)) {
                outcome.status = PrintOutcome::Status::Stopped;
                // Empty when the printer gave no reason or did not answer.
                outcome.reason = queue.message;
                return outcome;
            }
            break;
        }
        default:
            break;
        }
        // Tested after the question, not before, so the job's state is read at least once even
        // when little time is left.
        if (PrintDeadline::Clock::now() >= end || deadline.passed())
            return outcome;
        // Spares the service a stream of requests: in 3 s there are at most about 30 rounds.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

} // namespace

// The caller owns the result. Creating it neither loads the library, contacts the service nor
// starts a thread; that waits for the first calls that need it.
std::unique_ptr<PrintService> makePlatformPrintService()
{
    return std::make_unique<CupsPrintService>();
}
