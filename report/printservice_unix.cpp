#include "cupsstate.h"
#include "printservice.h"
#include "printtimes_unix.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QLoggingCategory>
#include <QPdfWriter>
#include <QUrl>

#include <cups/cups.h>

#include <algorithm>
#include <condition_variable>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Clock = PrintDeadline::Clock;
using std::chrono::milliseconds;

// The print path's log, off unless asked for: "pulsidor.print.info=true" in
// QT_LOGGING_RULES shows each request to the scheduler and its answer, the
// job's number, and the job's and printer's states as they are read.
// Nothing of the page goes there: no text of it, no patient. Never
// destroyed: a thread that talks to the service may outlive the program's
// statics.
const QLoggingCategory &lcPrint()
{
    static const QLoggingCategory *const category =
        new QLoggingCategory("pulsidor.print", QtWarningMsg);
    return *category;
}

// The CUPS client library is loaded at the first print, not at start-up: it
// brings some thirty libraries of its own (TLS, Kerberos, Avahi, D-Bus) that
// the program does not need until then.
struct CupsClient {
    decltype(&cupsServer) server = nullptr;
    decltype(&cupsUser) user = nullptr;
    decltype(&ippPort) port = nullptr;
    decltype(&cupsEncryption) encryption = nullptr;
    decltype(&httpConnect2) connect = nullptr;
    decltype(&httpClose) close = nullptr;
    decltype(&httpSetTimeout) setTimeout = nullptr;
    decltype(&cupsLastError) lastError = nullptr;
    decltype(&cupsLastErrorString) lastErrorString = nullptr;
    decltype(&ippErrorString) statusName = nullptr;
    decltype(&ippEnumString) enumName = nullptr;
    decltype(&cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&cupsGetDests2) getDests = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;
    decltype(&cupsAddOption) addOption = nullptr;
    decltype(&cupsFreeOptions) freeOptions = nullptr;
    decltype(&cupsEncodeOptions2) encodeOptions = nullptr;
    decltype(&cupsStartDocument) startDocument = nullptr;
    decltype(&cupsWriteRequestData) writeRequestData = nullptr;
    decltype(&cupsGetResponse) getResponse = nullptr;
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
    decltype(&ippGetStatusCode) statusCode = nullptr;
    decltype(&ippDelete) deleteIpp = nullptr;
    decltype(&cupsSetPasswordCB2) setPasswordCallback = nullptr;
    bool loaded = false;
};

template <typename Function> bool resolve(QLibrary &library, const char *symbol, Function &f)
{
    f = reinterpret_cast<Function>(library.resolve(symbol));
    return f != nullptr;
}

const CupsClient &cupsClient()
{
    static const CupsClient client = [] {
        CupsClient c;
        QLibrary library(QStringLiteral("cups"), 2);
        if (!library.load())
            return c;
        c.loaded = resolve(library, "cupsServer", c.server) &&
                   resolve(library, "cupsUser", c.user) && resolve(library, "ippPort", c.port) &&
                   resolve(library, "cupsEncryption", c.encryption) &&
                   resolve(library, "httpConnect2", c.connect) &&
                   resolve(library, "httpClose", c.close) &&
                   resolve(library, "httpSetTimeout", c.setTimeout) &&
                   resolve(library, "cupsLastError", c.lastError) &&
                   resolve(library, "cupsLastErrorString", c.lastErrorString) &&
                   resolve(library, "ippErrorString", c.statusName) &&
                   resolve(library, "ippEnumString", c.enumName) &&
                   resolve(library, "cupsGetNamedDest", c.getNamedDest) &&
                   resolve(library, "cupsGetDests2", c.getDests) &&
                   resolve(library, "cupsFreeDests", c.freeDests) &&
                   resolve(library, "cupsAddOption", c.addOption) &&
                   resolve(library, "cupsFreeOptions", c.freeOptions) &&
                   resolve(library, "cupsEncodeOptions2", c.encodeOptions) &&
                   resolve(library, "cupsStartDocument", c.startDocument) &&
                   resolve(library, "cupsWriteRequestData", c.writeRequestData) &&
                   resolve(library, "cupsGetResponse", c.getResponse) &&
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
                   resolve(library, "ippGetStatusCode", c.statusCode) &&
                   resolve(library, "ippDelete", c.deleteIpp) &&
                   resolve(library, "cupsSetPasswordCB2", c.setPasswordCallback);
        return c;
    }();
    return client;
}

QString missingClient()
{
    return QStringLiteral("la bibliothèque d'impression CUPS (paquet libcups2) est "
                          "introuvable.");
}

// The scheduler's answer to this thread's last request, as the log shows
// it: its status by name and number, and its own words.
QString lastAnswer(const CupsClient &cups)
{
    const ipp_status_t status = cups.lastError();
    return QStringLiteral("%1 (0x%2) \"%3\"")
        .arg(QString::fromUtf8(cups.statusName(status)))
        .arg(int(status), 4, 16, QLatin1Char('0'))
        .arg(QString::fromUtf8(cups.lastErrorString()));
}

// A state, as the log shows it: its name and number, as the scheduler
// gives `attribute` ("job-state", "printer-state").
QString stateName(const CupsClient &cups, const char *attribute, int state)
{
    return QStringLiteral("%1 (%2)")
        .arg(QString::fromUtf8(cups.enumName(attribute, state)))
        .arg(state);
}

// How long an exchange with the scheduler may wait: until `end`, or until
// the page is given up (before it is committed, the print job's deadline;
// after, or for a job given up already, a time of its own).
class Until {
public:
    static Until deadline(const PrintDeadline &deadline)
    {
        return Until(deadline.end(), &deadline);
    }
    static Until within(milliseconds limit) { return Until(Clock::now() + limit, nullptr); }

    bool over() const { return (m_givenUp && m_givenUp->cancelled()) || Clock::now() >= m_end; }
    milliseconds remaining() const
    {
        if (m_givenUp && m_givenUp->cancelled())
            return milliseconds(0);
        return std::max(std::chrono::duration_cast<milliseconds>(m_end - Clock::now()),
                        milliseconds(0));
    }

private:
    Until(Clock::time_point end, const PrintDeadline *givenUp) : m_end(end), m_givenUp(givenUp) {}
    Clock::time_point m_end;
    const PrintDeadline *m_givenUp;
};

// Tells the client library to give up a wait once its time is over.
int keepWaiting(http_t *, void *until)
{
    return static_cast<const Until *>(until)->over() ? 0 : 1;
}

// Every wait on `http` from now on ends a moment after `until` is over,
// which must outlive it (or the next such call).
void waitAtMost(const CupsClient &cups, http_t *http, const Until &until)
{
    cups.setTimeout(http, std::chrono::duration<double>(CupsTimes::givingUpCheck).count(),
                    keepWaiting, const_cast<void *>(static_cast<const void *>(&until)));
}

// The password a service asks for: none. The program has no terminal to
// ask it on (the client library's own way), and a print this user may not
// make is said as such.
const char *noPassword(const char *, http_t *, const char *, const char *, void *)
{
    return nullptr;
}

// A connection to the print service of its own, for one thread, closed
// when it goes. None when nothing answers there in time; every wait on it
// ends a moment after `until` is over, which must outlive it.
class Connection {
public:
    Connection(const CupsClient &cups, const Until &until) : m_cups(cups)
    {
        const int msec = int(std::min(until.remaining(), CupsTimes::connect).count());
        if (msec <= 0) {
            qCInfo(lcPrint) << "connection: no time left";
            return;
        }
        // The client library keeps it per thread, as each thread talks to
        // the service on a connection of its own.
        cups.setPasswordCallback(noPassword, nullptr);
        m_http = cups.connect(cups.server(), cups.port(), nullptr, AF_UNSPEC, cups.encryption(), 1,
                              msec, nullptr);
        qCInfo(lcPrint).noquote().nospace() << "connection to " << cups.server() << ':'
                                            << cups.port() << ": " << (m_http ? "open" : "none");
        if (m_http)
            waitAtMost(cups, m_http, until);
    }
    ~Connection()
    {
        if (m_http)
            m_cups.close(m_http);
    }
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

QByteArray printerResource(const QString &printer)
{
    return "/printers/" + QUrl::toPercentEncoding(printer);
}

// An answer of the service, deleted when it goes; none when the service
// did not answer.
class Response {
public:
    Response(const CupsClient &cups, ipp_t *response) : m_cups(cups), m_response(response) {}
    ~Response()
    {
        if (m_response)
            m_cups.deleteIpp(m_response);
    }
    Response(const Response &) = delete;
    Response &operator=(const Response &) = delete;

    ipp_t *get() const { return m_response; }
    // The service answered, and said yes.
    bool ok() const
    {
        return m_response && m_cups.statusCode(m_response) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    }
    ipp_status_t status() const
    {
        return m_response ? m_cups.statusCode(m_response) : IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
    }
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
    QString text(const char *name) const
    {
        ipp_attribute_t *a =
            m_response ? m_cups.findAttribute(m_response, name, IPP_TAG_ZERO) : nullptr;
        const char *value = a ? m_cups.getString(a, 0, nullptr) : nullptr;
        return value ? QString::fromUtf8(value).trimmed() : QString();
    }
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
    bool answered = false;
    bool found = true;
    int state = IPP_PSTATE_IDLE;
    bool accepting = true;
    // It reports a fault that keeps its jobs from printing (a paper jam, no
    // paper, a door open, off line).
    bool fault = false;
    QString message;
    // Its state as it gives it: its own message (the scheduler's stock
    // phrases left out) and reasons.
    QString ownMessage;
    QStringList reasons;
};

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
    qCInfo(lcPrint).noquote().nospace()
        << "Get-Printer-Attributes " << printer << ": " << lastAnswer(cups) << "; printer-state "
        << stateName(cups, "printer-state", response.integer("printer-state", IPP_TAG_ENUM, 0))
        << ", printer-is-accepting-jobs " << response.boolean("printer-is-accepting-jobs", true)
        << ", printer-state-reasons "
        << response.keywords("printer-state-reasons").join(QLatin1Char(','))
        << ", printer-state-message \"" << response.text("printer-state-message") << '"';
    if (response.get() && response.status() == IPP_STATUS_ERROR_NOT_FOUND) {
        queue.answered = true;
        queue.found = false;
        return queue;
    }
    if (!response.ok())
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
    const QStringList reasons = response.keywords("printer-state-reasons");
    queue.ownMessage = queue.message;
    queue.reasons = reasons;
    queue.fault = CupsState::keepsJobsWaiting(reasons);
    queue.message = CupsState::queueReason(queue.message, reasons);
    return queue;
}

// The printer's state, asked on a connection of its own: whether the
// service still answers, within `limit`.
QueueState askQueueAnew(const CupsClient &cups, const QString &printer, milliseconds limit)
{
    const Until until = Until::within(limit);
    const Connection service(cups, until);
    return service.http() ? askQueue(cups, service.http(), printer) : QueueState{};
}

// Cancels a job on `http`: true once the service has confirmed that it is
// cancelled, or that it is no longer there to cancel.
bool cancelJob(const CupsClient &cups, http_t *http, const QString &printer, int job)
{
    ipp_t *request = cups.newRequest(IPP_OP_CANCEL_JOB);
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                   printerUri(printer).constData());
    cups.addInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                   cups.user());
    const Response response(cups, cups.doRequest(http, request, "/jobs/"));
    qCInfo(lcPrint).noquote().nospace()
        << "Cancel-Job " << job << " on " << printer << ": " << lastAnswer(cups);
    const ipp_status_t status = response.status();
    return response.ok() || (response.get() && (status == IPP_STATUS_ERROR_NOT_FOUND ||
                                                status == IPP_STATUS_ERROR_NOT_POSSIBLE));
}

// Cancels the jobs whose cancellation was not confirmed when it was asked,
// as soon as the service answers again, for as long as the program runs.
// Its thread may be held by a service that does not answer: it is left to
// end with the program rather than waited for.
class Canceller {
public:
    ~Canceller()
    {
        {
            const std::lock_guard<std::mutex> lock(m_state->lock);
            m_state->stop = true;
        }
        m_state->wake.notify_all();
    }

    void add(const QString &printer, int job)
    {
        const std::lock_guard<std::mutex> lock(m_state->lock);
        m_state->jobs.emplace_back(printer, job);
        if (!m_state->started) {
            m_state->started = true;
            std::thread([state = m_state] { work(*state); }).detach();
        }
        m_state->wake.notify_all();
    }

private:
    struct State {
        std::mutex lock;
        std::condition_variable wake;
        std::vector<std::pair<QString, int>> jobs;
        bool stop = false;
        bool started = false;
    };

    static void work(State &state)
    {
        const CupsClient &cups = cupsClient();
        std::unique_lock<std::mutex> lock(state.lock);
        while (!state.stop) {
            if (state.jobs.empty()) {
                state.wake.wait(lock);
                continue;
            }
            const auto [printer, job] = state.jobs.front();
            lock.unlock();
            bool settled = false;
            {
                const Until attempt = Until::within(CupsTimes::laterCancel);
                const Connection service(cups, attempt);
                settled = service.http() && cancelJob(cups, service.http(), printer, job);
            }
            lock.lock();
            if (settled)
                state.jobs.erase(state.jobs.begin());
            else
                state.wake.wait_for(lock, CupsTimes::laterCancelPause);
        }
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// The default printer the user chose, where the client library looks for
// it, in its order: LPDEST, PRINTER (but "lp", the name of no choice), the
// user's lpoptions, the system's; its instance ("name/2") left out. Empty
// when none names one.
QString chosenDefault()
{
    for (const char *variable : {"LPDEST", "PRINTER"}) {
        const QString value = qEnvironmentVariable(variable).trimmed();
        if (!value.isEmpty() &&
            !(qstrcmp(variable, "PRINTER") == 0 && value == QLatin1String("lp")))
            return value.section(QLatin1Char('/'), 0, 0);
    }
    const QString serverRoot = qEnvironmentVariable("CUPS_SERVERROOT", QStringLiteral("/etc/cups"));
    for (const QString &path : {QDir::homePath() + QStringLiteral("/.cups/lpoptions"),
                                serverRoot + QStringLiteral("/lpoptions")}) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        // "Default name[/instance] [options]", the first such line.
        while (!file.atEnd()) {
            const QStringList words =
                QString::fromUtf8(file.readLine()).simplified().split(QLatin1Char(' '));
            if (words.size() >= 2 &&
                words.first().compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0)
                return words.at(1).section(QLatin1Char('/'), 0, 0);
        }
    }
    return QString();
}

// An outcome with its status and reason, and nothing else.
PrintOutcome outcomeOf(PrintFate status, const QString &reason = QString())
{
    PrintOutcome outcome;
    outcome.fate = status;
    outcome.reason = reason;
    return outcome;
}

// The request for the page's job on `printer`, named `title`: one A4
// portrait page, one-sided, one copy.
ipp_t *jobRequest(const CupsClient &cups, const QString &printer, const QByteArray &title)
{
    ipp_t *request = cups.newRequest(IPP_OP_CREATE_JOB);
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                   printerUri(printer).constData());
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                   cups.user());
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
                   title.constData());
    cups_option_t *options = nullptr;
    int count = 0;
    count = cups.addOption("media", "A4", count, &options);
    count = cups.addOption("sides", "one-sided", count, &options);
    count = cups.addOption("copies", "1", count, &options);
    count = cups.addOption("orientation-requested", "3", count, &options); // portrait
    cups.encodeOptions(request, count, options, IPP_TAG_OPERATION);
    cups.encodeOptions(request, count, options, IPP_TAG_JOB);
    cups.freeOptions(count, options);
    return request;
}

// One page on its way to the scheduler, as the steps of the send share it:
// the connection they talk on, the printer, the job's name, the deadline
// the page is committed through, and the job made for it (0 before).
struct PageSend {
    const CupsClient &cups;
    http_t *http;
    const QString &printer;
    QByteArray title;
    const PrintDeadline &deadline;
    int job = 0;
};

class CupsPrintService : public PrintService {
public:
    PrintServiceWording wording() const override
    {
        return {QStringLiteral("le service d'impression (CUPS)"),
                QStringLiteral("dans les réglages d'imprimantes du bureau, ou avec la commande "
                               "«\u00a0lpoptions -d\u00a0» suivie de son nom"),
                QStringLiteral("dans les réglages d'imprimantes du bureau, ou avec la commande "
                               "«\u00a0cancel\u00a0» suivie du numéro du travail que donne "
                               "«\u00a0lpstat -o\u00a0»")};
    }
    DefaultPrinter defaultPrinter(const PrintDeadline &deadline) override;
    PrinterState printerState(const QString &printer, const PrintDeadline &deadline) override;
    PrintOutcome printPage(const QString &printer, const QString &title, const PagePainter &paint,
                           const PrintDeadline &deadline) override;
    JobProgress lookAgain(const QString &printer, int job, const PrintDeadline &deadline) override;

private:
    // A job of the page that will not print: cancelled at once when the
    // service confirms it, else as soon as it answers again.
    PrintOutcome::Job cancel(const CupsClient &cups, const QString &printer, int job);
    // A step of the send failed before the page was committed: nothing
    // prints; why, and what became of the job made for it (none when `job`
    // is 0 and the service answered).
    PrintOutcome failedSend(const CupsClient &cups, const QString &printer, int job,
                            ipp_status_t status, bool answered, const PrintDeadline &deadline);
    PrintOutcome watchJob(const CupsClient &cups, const QString &printer, int job);

    // The steps of printPage, in their order. Each but the last gives the
    // print's outcome when the print ends there, none when the page goes on.
    // The page drawn into `document`, a PDF in memory (never a file).
    static std::optional<PrintOutcome> makePdf(const QString &title, const PagePainter &paint,
                                               QByteArray *document);
    // The job made for the page, asked for as one request whose answer
    // gives its number (`send.job`): no answer means that a job may have
    // been made all the same.
    std::optional<PrintOutcome> createJob(PageSend &send);
    // The document sent to the job, in pieces, every one checked.
    std::optional<PrintOutcome> sendDocument(const PageSend &send, const QByteArray &document);
    // The page committed through the deadline, then the document ended.
    PrintOutcome commitDocument(const PageSend &send);
    // The scheduler's answer to the document's end, then the job watched.
    PrintOutcome endDocument(const PageSend &send);

    Canceller m_canceller;
};

DefaultPrinter CupsPrintService::defaultPrinter(const PrintDeadline &deadline)
{
    DefaultPrinter found;
    const CupsClient &cups = cupsClient();
    if (!cups.loaded) {
        found.reason = missingClient();
        return found;
    }
    found.server = QString::fromUtf8(cups.server());
    const Until until = Until::deadline(deadline);
    const Connection service(cups, until);
    if (!service.http()) {
        found.status = DefaultPrinter::Status::ServiceDown;
        return found;
    }

    // The user's own choice (lpoptions, LPDEST, PRINTER), else the
    // service's default.
    cups_dest_t *dest = cups.getNamedDest(service.http(), nullptr, nullptr);
    qCInfo(lcPrint).noquote().nospace()
        << "default printer: " << (dest ? dest->name : "none") << "; " << lastAnswer(cups);
    if (dest) {
        found.status = DefaultPrinter::Status::Found;
        found.name = QString::fromUtf8(dest->name);
        cups.freeDests(1, dest);
        return found;
    }
    if (deadline.passed() || cups.lastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) {
        found.status = DefaultPrinter::Status::ServiceDown;
        return found;
    }

    cups_dest_t *dests = nullptr;
    const int count = cups.getDests(service.http(), &dests);
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(dests[i].name);
        if (!found.installed.contains(name))
            found.installed << name;
    }
    cups.freeDests(count, dests);
    qCInfo(lcPrint).noquote().nospace()
        << "printers: " << found.installed.join(QLatin1Char(',')) << "; " << lastAnswer(cups);
    const ipp_status_t status = cups.lastError();
    const bool listed = !found.installed.isEmpty() || status <= IPP_STATUS_OK_EVENTS_COMPLETE ||
                        status == IPP_STATUS_ERROR_NOT_FOUND;
    // The user chose a default of their own that is not there (removed
    // since): nothing prints in its place, on a printer they did not
    // choose (the service's default, or a lone printer).
    const QString chosen = chosenDefault();
    if (!deadline.passed() && listed && !chosen.isEmpty() &&
        !found.installed.contains(chosen, Qt::CaseInsensitive)) {
        found.status = DefaultPrinter::Status::DefaultGone;
        found.name = chosen;
        return found;
    }
    if (found.installed.size() == 1) {
        // A lone printer is the one to print on, default or not.
        found.status = DefaultPrinter::Status::Found;
        found.name = found.installed.first();
        found.installed.clear();
        return found;
    }
    if (!found.installed.isEmpty()) {
        found.status = DefaultPrinter::Status::NoDefault;
        return found;
    }
    if (deadline.passed() || status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) {
        found.status = DefaultPrinter::Status::ServiceDown;
    } else if (status <= IPP_STATUS_OK_EVENTS_COMPLETE || status == IPP_STATUS_ERROR_NOT_FOUND) {
        found.status = DefaultPrinter::Status::NoPrinter;
    } else {
        // It answered, but not with its printers.
        found.reason = CupsState::refusal(status, QString());
    }
    return found;
}

PrinterState CupsPrintService::printerState(const QString &printer, const PrintDeadline &deadline)
{
    PrinterState state;
    const CupsClient &cups = cupsClient();
    const Until until = Until::deadline(deadline);
    const Connection service(cups, until);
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
    state.reason = queue.message;
    if (!queue.accepting)
        state.status = PrinterState::Status::RefusingJobs;
    else if (queue.state == IPP_PSTATE_STOPPED)
        state.status = PrinterState::Status::Stopped;
    return state;
}

PrintOutcome::Job CupsPrintService::cancel(const CupsClient &cups, const QString &printer, int job)
{
    {
        const Until attempt = Until::within(CupsTimes::cancel);
        const Connection service(cups, attempt);
        if (service.http() && cancelJob(cups, service.http(), printer, job))
            return PrintOutcome::Job::Cancelled;
    }
    m_canceller.add(printer, job);
    return PrintOutcome::Job::MayRemain;
}

PrintOutcome CupsPrintService::failedSend(const CupsClient &cups, const QString &printer, int job,
                                          ipp_status_t status, bool answered,
                                          const PrintDeadline &deadline)
{
    PrintOutcome failure;
    if (CupsState::deniesTheUser(status)) {
        // Refused to this user, as the scheduler's policy has it (its
        // answer comes as the HTTP status, without an IPP response).
        failure.fate = PrintFate::NotAllowed;
        failure.reason = QString::fromUtf8(cups.user());
        failure.job = job > 0 ? cancel(cups, printer, job) : PrintOutcome::Job::None;
        return failure;
    }
    if (answered) {
        failure.fate = PrintFate::Refused;
        // The client library does not always tell a printer that went from
        // one that failed: ask the printer itself.
        const QueueState queue = askQueueAnew(cups, printer, CupsTimes::stillThere);
        failure.reason = queue.answered && !queue.found
                             ? CupsState::refusal(IPP_STATUS_ERROR_NOT_FOUND, printer)
                             : CupsState::refusal(status, printer);
    } else if (deadline.passed()) {
        failure.fate = PrintFate::NoAnswer;
    } else {
        // The service stopped answering in the middle of the send: gone, or
        // still there and refusing.
        const QueueState queue = askQueueAnew(cups, printer, CupsTimes::stillThere);
        failure.fate = queue.answered ? PrintFate::Refused : PrintFate::ServiceLost;
        if (queue.answered)
            failure.reason =
                CupsState::refusal(queue.found ? status : IPP_STATUS_ERROR_NOT_FOUND, printer);
    }
    // A request that got no answer may still have made a job.
    if (job > 0)
        failure.job = cancel(cups, printer, job);
    else if (!answered)
        failure.job = PrintOutcome::Job::MayRemain;
    return failure;
}

PrintOutcome CupsPrintService::printPage(const QString &printer, const QString &title,
                                         const PagePainter &paint, const PrintDeadline &deadline)
{
    const CupsClient &cups = cupsClient();
    if (!cups.loaded)
        return outcomeOf(PrintFate::Refused, missingClient());
    QByteArray document;
    if (const std::optional<PrintOutcome> notMade = makePdf(title, paint, &document))
        return *notMade;
    const Until beforeCommit = Until::deadline(deadline);
    const Connection service(cups, beforeCommit);
    if (!service.http())
        return outcomeOf(deadline.passed() ? PrintFate::NoAnswer : PrintFate::ServiceLost);
    PageSend send{cups, service.http(), printer, title.toUtf8(), deadline};
    if (const std::optional<PrintOutcome> failed = createJob(send))
        return *failed;
    if (const std::optional<PrintOutcome> failed = sendDocument(send, document))
        return *failed;
    return commitDocument(send);
}

std::optional<PrintOutcome>
CupsPrintService::makePdf(const QString &title, const PagePainter &paint, QByteArray *document)
{
    {
        QBuffer buffer(document);
        if (!buffer.open(QIODevice::WriteOnly))
            return outcomeOf(PrintFate::PageNotMade,
                             QStringLiteral("la mémoire a manqué pour préparer la page."));
        QPdfWriter writer(&buffer);
        if (!drawPage(writer, title, paint))
            return outcomeOf(PrintFate::PageNotMade,
                             QStringLiteral("la page n'a pas pu être dessinée."));
    }
    if (!document->startsWith("%PDF-") || !document->trimmed().endsWith("%%EOF"))
        return outcomeOf(PrintFate::PageNotMade,
                         QStringLiteral("la page n'a pas pu être préparée en entier."));
    return std::nullopt;
}

std::optional<PrintOutcome> CupsPrintService::createJob(PageSend &send)
{
    const CupsClient &cups = send.cups;
    const Response created(cups,
                           cups.doRequest(send.http, jobRequest(cups, send.printer, send.title),
                                          printerResource(send.printer).constData()));
    const int job = created.ok() ? created.integer("job-id", IPP_TAG_INTEGER, 0) : 0;
    qCInfo(lcPrint).noquote().nospace()
        << "Create-Job on " << send.printer << ": " << lastAnswer(cups) << "; job-id " << job;
    if (job <= 0) {
        // Without an IPP response the scheduler may still have answered,
        // by the HTTP status alone: a request this user may not make.
        const ipp_status_t status = created.get() || !CupsState::deniesTheUser(cups.lastError())
                                        ? created.status()
                                        : cups.lastError();
        return failedSend(cups, send.printer, 0, status, created.get() != nullptr, send.deadline);
    }
    send.job = job;
    // Made after the time limit (the service held the request): the
    // physician may already have been told that nothing prints.
    if (send.deadline.passed()) {
        qCInfo(lcPrint) << "job" << job << "made past the time limit";
        return failedSend(cups, send.printer, job, IPP_STATUS_ERROR_SERVICE_UNAVAILABLE, false,
                          send.deadline);
    }
    return std::nullopt;
}

std::optional<PrintOutcome> CupsPrintService::sendDocument(const PageSend &send,
                                                           const QByteArray &document)
{
    const CupsClient &cups = send.cups;
    const http_status_t started =
        cups.startDocument(send.http, send.printer.toUtf8().constData(), send.job,
                           send.title.constData(), CUPS_FORMAT_PDF, 1);
    qCInfo(lcPrint).noquote().nospace() << "Send-Document, job " << send.job << ": HTTP "
                                        << int(started) << "; " << lastAnswer(cups);
    if (started != HTTP_STATUS_CONTINUE)
        return failedSend(cups, send.printer, send.job, cups.lastError(), false, send.deadline);
    constexpr qsizetype chunk = 32768;
    for (qsizetype at = 0; at < document.size(); at += chunk) {
        const qsizetype length = std::min(chunk, document.size() - at);
        const http_status_t written =
            cups.writeRequestData(send.http, document.constData() + at, size_t(length));
        if (written != HTTP_STATUS_CONTINUE) {
            qCInfo(lcPrint).noquote().nospace()
                << "document of job " << send.job << ": HTTP " << int(written) << " at byte " << at
                << " of " << document.size() << "; " << lastAnswer(cups);
            return failedSend(cups, send.printer, send.job, cups.lastError(), false, send.deadline);
        }
    }
    qCInfo(lcPrint).nospace() << "document of job " << send.job << ": " << document.size()
                              << " bytes written";
    return std::nullopt;
}

PrintOutcome CupsPrintService::commitDocument(const PageSend &send)
{
    // The document's end lets the job print: past this point the page is
    // not given up any more. Given up first, the job, whose document never
    // ended, is cancelled.
    if (!send.deadline.commit()) {
        qCInfo(lcPrint) << "job" << send.job << "given up before its commit";
        return failedSend(send.cups, send.printer, send.job, IPP_STATUS_ERROR_SERVICE_UNAVAILABLE,
                          false, send.deadline);
    }
    qCInfo(lcPrint) << "job" << send.job << "committed";
    return endDocument(send);
}

PrintOutcome CupsPrintService::endDocument(const PageSend &send)
{
    // From here the scheduler's own answers alone tell what became of the
    // page; its silence is told as such.
    const CupsClient &cups = send.cups;
    const Until afterCommit = Until::within(CupsTimes::finishAnswer);
    waitAtMost(cups, send.http, afterCommit);
    const Response finished(cups,
                            cups.getResponse(send.http, printerResource(send.printer).constData()));
    qCInfo(lcPrint).noquote().nospace()
        << "document end, job " << send.job << ": " << lastAnswer(cups);
    if (!finished.get()) {
        PrintOutcome silent = outcomeOf(PrintFate::Unconfirmed);
        silent.jobNumber = send.job;
        // Cut off before its time, and nothing answers anew: it stopped.
        if (!afterCommit.over() &&
            !askQueueAnew(cups, send.printer, CupsTimes::stillThere).answered)
            silent.reason = QStringLiteral("s'est arrêté");
        return silent;
    }
    if (!finished.ok()) {
        // It answered that it could not take the document: the job, with
        // none, does not print.
        PrintOutcome refused =
            outcomeOf(PrintFate::Refused, CupsState::refusal(finished.status(), send.printer));
        refused.job = cancel(cups, send.printer, send.job);
        return refused;
    }
    return watchJob(cups, send.printer, send.job);
}

// One look at a job and at its printer: what the scheduler says of it;
// none when it did not answer, or no longer knows the job (`gone`).
std::optional<CupsState::JobVerdict> lookAtJob(const CupsClient &cups, http_t *http,
                                               const QString &printer, int job,
                                               bool *gone = nullptr)
{
    ipp_t *request = cups.newRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                   printerUri(printer).constData());
    cups.addInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    static const char *const wanted[] = {
        "job-state",           "job-state-reasons",         "time-at-processing",
        "job-printer-up-time", "job-printer-state-message", "job-printer-state-reasons"};
    cups.addStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                    int(std::size(wanted)), nullptr, wanted);
    const Response response(cups, cups.doRequest(http, request, "/"));
    if (gone)
        *gone = response.get() && response.status() == IPP_STATUS_ERROR_NOT_FOUND;
    qCInfo(lcPrint).noquote().nospace()
        << "Get-Job-Attributes " << job << " on " << printer << ": " << lastAnswer(cups)
        << "; job-state "
        << stateName(cups, "job-state", response.integer("job-state", IPP_TAG_ENUM, 0))
        << ", job-state-reasons " << response.keywords("job-state-reasons").join(QLatin1Char(','))
        << ", job-printer-state-message \"" << response.text("job-printer-state-message")
        << "\", job-printer-state-reasons "
        << response.keywords("job-printer-state-reasons").join(QLatin1Char(','));
    if (!response.ok())
        return std::nullopt;
    CupsState::JobReading reading;
    reading.jobState = response.integer("job-state", IPP_TAG_ENUM, IPP_JSTATE_PENDING);
    reading.jobReasons = response.keywords("job-state-reasons");
    const bool over = reading.jobState == IPP_JSTATE_COMPLETED ||
                      reading.jobState == IPP_JSTATE_CANCELED ||
                      reading.jobState == IPP_JSTATE_ABORTED;
    if (!over) {
        const QueueState queue = askQueue(cups, http, printer);
        reading.printerAnswered = queue.answered;
        reading.printerState = queue.state;
        reading.printerFault = queue.fault;
        reading.printerReason = queue.message;
        // How long it has been printing, by the scheduler's clock.
        const int began = response.integer("time-at-processing", IPP_TAG_INTEGER, 0);
        const int now = response.integer("job-printer-up-time", IPP_TAG_INTEGER, 0);
        const int printingFor =
            reading.jobState == IPP_JSTATE_PROCESSING && began > 0 && now > began ? now - began : 0;
        // While it prints, the words of the printer that prints it (a
        // class's member, say), as the job keeps them; else its queue's.
        const bool printing = reading.jobState == IPP_JSTATE_PROCESSING;
        const QString message =
            printing ? response.text("job-printer-state-message") : queue.ownMessage;
        const QStringList reasons =
            printing ? response.keywords("job-printer-state-reasons") : queue.reasons;
        reading.printerMessage = message;
        reading.printerUnreachable = CupsState::cannotBeReached(
            message, reasons, printing || queue.state == IPP_PSTATE_PROCESSING, printingFor);
    }
    return CupsState::readJob(reading);
}

// What the physician is told of a job, from one look at it; none while it
// is on its way.
std::optional<PrintOutcome> troubleOf(const CupsState::JobVerdict &verdict, int job)
{
    using Job = CupsState::JobVerdict::Job;
    PrintOutcome outcome;
    outcome.reason = verdict.reason;
    outcome.jobNumber = job;
    switch (verdict.job) {
    case Job::Waiting:
    case Job::Printed:
    case Job::Unconfirmed:
        return std::nullopt;
    case Job::Stopped:
        outcome.fate = PrintFate::Stopped;
        break;
    case Job::Held:
        outcome.fate = PrintFate::Held;
        break;
    case Job::Unreachable:
        outcome.fate = PrintFate::Unreachable;
        break;
    case Job::Cancelled:
        outcome.fate = PrintFate::Cancelled;
        break;
    case Job::Aborted:
        outcome.fate = PrintFate::Aborted;
        break;
    }
    return outcome;
}

PrintOutcome CupsPrintService::watchJob(const CupsClient &cups, const QString &printer, int job)
{
    // The service took the job. For a few seconds, see that it is not
    // stopped, held, cancelled, given up, or kept by a printer that cannot
    // be reached; a job waiting its turn on a busy printer is as it should
    // be. Each answer is the scheduler's own; without one, the page may or
    // may not have gone.
    PrintOutcome outcome;
    outcome.jobNumber = job;
    const auto end = Clock::now() + CupsTimes::watch;
    const Until until = Until::within(CupsTimes::watch + CupsTimes::watchAnswer);
    const Connection service(cups, until);
    if (!service.http()) {
        outcome.fate = PrintFate::Unconfirmed;
        return outcome;
    }
    for (;;) {
        const std::optional<CupsState::JobVerdict> verdict =
            lookAtJob(cups, service.http(), printer, job);
        if (!verdict || verdict->job == CupsState::JobVerdict::Job::Unconfirmed) {
            outcome.fate = PrintFate::Unconfirmed;
            return outcome;
        }
        if (verdict->job == CupsState::JobVerdict::Job::Printed)
            return outcome;
        if (const std::optional<PrintOutcome> trouble = troubleOf(*verdict, job))
            return *trouble;
        if (Clock::now() >= end) {
            // Taken, and on its way: the scheduler's word. It is looked at
            // again later.
            outcome.onItsWay = true;
            return outcome;
        }
        std::this_thread::sleep_for(CupsTimes::watchStep);
    }
}

JobProgress CupsPrintService::lookAgain(const QString &printer, int job,
                                        const PrintDeadline &deadline)
{
    JobProgress progress;
    progress.status = JobProgress::Status::OnItsWay;
    const CupsClient &cups = cupsClient();
    if (!cups.loaded || job <= 0) {
        progress.status = JobProgress::Status::Over;
        return progress;
    }
    const Until until = Until::deadline(deadline);
    const Connection service(cups, until);
    if (!service.http())
        return progress; // silent for now: looked at again
    bool gone = false;
    const std::optional<CupsState::JobVerdict> verdict =
        lookAtJob(cups, service.http(), printer, job, &gone);
    if (!verdict) {
        // A job the scheduler no longer keeps is no longer on its way.
        if (gone)
            progress.status = JobProgress::Status::Over;
        return progress;
    }
    if (verdict->job == CupsState::JobVerdict::Job::Printed) {
        progress.status = JobProgress::Status::Over;
    } else if (const std::optional<PrintOutcome> trouble = troubleOf(*verdict, job)) {
        progress.status = JobProgress::Status::Stuck;
        progress.outcome = *trouble;
    }
    return progress;
}

} // namespace

std::unique_ptr<PrintService> makePlatformPrintService()
{
    return std::make_unique<CupsPrintService>();
}
