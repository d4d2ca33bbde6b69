/*
 * Finds the default CUPS queue, sends a PDF file to a queue and asks whether a queue is stopped.
 * The three functions call CUPS through one table of function pointers, filled on first use, and
 * must check its `loaded` flag before using any of them. The two that question the service open a
 * short-lived connection of their own; the sending uses the library's default one. Failures are
 * read from the last error CUPS keeps, which has to be read before another request replaces it.
 */
#include "printqueue.h"

#include <QLibrary>
#include <QUrl>

#include <cups/cups.h>

#include <iterator>

namespace {

// The CUPS client library is loaded at the first print, not at start-up: it
// brings some thirty libraries of its own (TLS, Kerberos, Avahi, D-Bus) that
// the program does not need until then.
struct CupsClient {
    // decltype takes each type from the CUPS header without using the function itself, so the
    // pointers match the prototypes and the program needs no link to the library.
    decltype(&cupsAddOption) addOption = nullptr;
    decltype(&cupsFreeOptions) freeOptions = nullptr;
    decltype(&cupsPrintFile2) printFile2 = nullptr;
    decltype(&cupsLastError) lastError = nullptr;
    decltype(&cupsLastErrorString) lastErrorString = nullptr;
    decltype(&cupsServer) server = nullptr;
    decltype(&ippPort) port = nullptr;
    decltype(&cupsEncryption) encryption = nullptr;
    decltype(&httpConnect2) connect = nullptr;
    decltype(&httpClose) close = nullptr;
    decltype(&cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&cupsGetDests2) getDests = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;
    decltype(&ippNewRequest) newRequest = nullptr;
    decltype(&ippAddString) addString = nullptr;
    decltype(&ippAddStrings) addStrings = nullptr;
    decltype(&cupsDoRequest) doRequest = nullptr;
    decltype(&ippFindAttribute) findAttribute = nullptr;
    decltype(&ippGetInteger) getInteger = nullptr;
    decltype(&ippGetString) getString = nullptr;
    decltype(&ippDelete) deleteIpp = nullptr;
    // True only when every symbol above was found; otherwise some pointers may be null.
    bool loaded = false;
};

// The type to cast to is deduced from the member passed in, so a symbol name paired with the wrong
// member compiles and goes wrong only when called.
template <typename Function> bool resolve(QLibrary &library, const char *symbol, Function &f)
{
    f = reinterpret_cast<Function>(library.resolve(symbol));
    return f != nullptr;
}

const CupsClient &cupsClient()
{
    // A static local is initialised once, even when several threads arrive together. A failed load
    // is kept too: it is not tried again while the program runs.
    static const CupsClient client = [] {
        CupsClient c;
        // The QLibrary object goes at the end of this block, but its destructor does not unload
        // the library, so the resolved pointers stay valid.
        QLibrary library(QStringLiteral("cups"), 2);
        if (!library.load())
            return c;
        // The chain stops at the first missing symbol and leaves the later pointers null.
        c.loaded =
            resolve(library, "cupsAddOption", c.addOption) &&
            resolve(library, "cupsFreeOptions", c.freeOptions) &&
            resolve(library, "cupsPrintFile2", c.printFile2) &&
            resolve(library, "cupsLastError", c.lastError) &&
            resolve(library, "cupsLastErrorString", c.lastErrorString) &&
            resolve(library, "cupsServer", c.server) && resolve(library, "ippPort", c.port) &&
            resolve(library, "cupsEncryption", c.encryption) &&
            resolve(library, "httpConnect2", c.connect) && resolve(library, "httpClose", c.close) &&
            resolve(library, "cupsGetNamedDest", c.getNamedDest) &&
            resolve(library, "cupsGetDests2", c.getDests) &&
            resolve(library, "cupsFreeDests", c.freeDests) &&
            resolve(library, "ippNewRequest", c.newRequest) &&
            resolve(library, "ippAddString", c.addString) &&
            resolve(library, "ippAddStrings", c.addStrings) &&
            resolve(library, "cupsDoRequest", c.doRequest) &&
            resolve(library, "ippFindAttribute", c.findAttribute) &&
            resolve(library, "ippGetInteger", c.getInteger) &&
            resolve(library, "ippGetString", c.getString) &&
            resolve(library, "ippDelete", c.deleteIpp);
        return c;
    }();
    return client;
}

QString missingClient()
{
    return QStringLiteral("la bibliothèque d'impression CUPS est introuvable");
}

// A connection to the print service, closed when it goes. No connection
// when nothing answers there within a few seconds.
class PrintService {
public:
    // AF_UNSPEC accepts IPv4 or IPv6, 1 asks for a blocking connection, and 3000 is the limit in
    // milliseconds. A failure leaves m_http null, which callers test through http().
    explicit PrintService(const CupsClient &cups)
        : m_cups(cups), m_http(cups.connect(cups.server(), cups.port(), nullptr, AF_UNSPEC,
                                            cups.encryption(), 1, 3000, nullptr))
    {
    }
    ~PrintService()
    {
        if (m_http)
            m_cups.close(m_http);
    }
    // A copy would close the same connection twice.
    PrintService(const PrintService &) = delete;
    PrintService &operator=(const PrintService &) = delete;

    http_t *http() const { return m_http; }
    QString address() const { return QString::fromUtf8(m_cups.server()); }

private:
    const CupsClient &m_cups;
    http_t *m_http;
};

// Tells a service that failed from one that answered with nothing. It judges the latest CUPS call,
// so call it straight after the one in question.
bool serviceGone(const CupsClient &cups)
{
    return cups.lastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
}

} // namespace

DefaultPrintQueue findDefaultPrintQueue()
{
    DefaultPrintQueue queue;
    const CupsClient &cups = cupsClient();
    if (!cups.loaded) {
        queue.error = missingClient();
        return queue;
    }
    const PrintService service(cups);
    // Set before the connection is tested, so that a ServiceDown result can still say where the
    // service was looked for.
    queue.server = service.address();
    if (!service.http()) {
        queue.status = DefaultPrintQueue::Status::ServiceDown;
        return queue;
    }

    // The user's own choice (lpoptions, LPDEST, PRINTER), else the
    // service's default.
    if (cups_dest_t *dest = cups.getNamedDest(service.http(), nullptr, nullptr)) {
        queue.status = DefaultPrintQueue::Status::Found;
        // The name is copied into the QString before the next line frees the destination that
        // holds it.
        queue.name = QString::fromUtf8(dest->name);
        cups.freeDests(1, dest);
        return queue;
    }
    // No destination means either that none is the default or that the service failed during the
    // question; only the first goes on to the list.
    if (serviceGone(cups)) {
        queue.status = DefaultPrintQueue::Status::ServiceDown;
        return queue;
    }

    cups_dest_t *dests = nullptr;
    const int count = cups.getDests(service.http(), &dests);
    for (int i = 0; i < count; ++i) {
        // CUPS lists a printer once for each saved instance, under the same name: lp and lp/draft
        // both give "lp", which is kept once.
        const QString name = QString::fromUtf8(dests[i].name);
        if (!queue.installed.contains(name))
            queue.installed << name;
    }
    cups.freeDests(count, dests);
    if (!queue.installed.isEmpty()) {
        queue.status = DefaultPrintQueue::Status::NoDefault;
        return queue;
    }
    // Freeing the list sends no request, so this is still the status of getDests.
    const ipp_status_t status = cups.lastError();
    // An empty list alone does not prove that no printer is installed; the status decides. Success
    // codes run from IPP_STATUS_OK up to IPP_STATUS_OK_EVENTS_COMPLETE, and "not found" is also
    // taken to mean that there are none.
    if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) {
        queue.status = DefaultPrintQueue::Status::ServiceDown;
    } else if (status <= IPP_STATUS_OK_EVENTS_COMPLETE || status == IPP_STATUS_ERROR_NOT_FOUND) {
        queue.status = DefaultPrintQueue::Status::NoPrinter;
    } else {
        // It answered, but not with its printers (refused, say).
        queue.error = QString::fromUtf8(cups.lastErrorString());
    }
    return queue;
}

// True means that CUPS took the job and gave it a number, not that the page is on paper. `error`
// may be null and is written only on failure.
bool sendToPrintQueue(const QString &printerName, const QString &pdfFile, const QString &title,
                      QString *error)
{
    const CupsClient &cups = cupsClient();
    if (!cups.loaded) {
        if (error)
            *error = missingClient();
        return false;
    }
    cups_option_t *options = nullptr;
    int count = 0;
    // addOption may move the array and returns its new size, so both `options` and `count` must
    // pass from call to call. Five different names take the count from 0 to 5.
    count = cups.addOption("media", "A4", count, &options);
    count = cups.addOption("sides", "one-sided", count, &options);
    count = cups.addOption("copies", "1", count, &options);
    count = cups.addOption("orientation-requested", "3", count, &options); // portrait
    count = cups.addOption("document-format", "application/pdf", count, &options);
    // The printer name and title go as UTF-8, the path in the encoding of the local file system.
    // The temporary byte arrays live until the call returns.
    const int job = cups.printFile2(CUPS_HTTP_DEFAULT, printerName.toUtf8().constData(),
                                    pdfFile.toLocal8Bit().constData(), title.toUtf8().constData(),
                                    count, options);
    cups.freeOptions(count, options);
    if (job == 0 && error)
        *error = QString::fromUtf8(cups.lastErrorString());
    return job != 0;
}

// False also covers what could not be learnt: no client library, no connection or no response.
// `reason` may be null, and is left untouched unless the queue is stopped.
bool printQueueStopped(const QString &printerName, QString *reason)
{
    const CupsClient &cups = cupsClient();
    if (!cups.loaded)
        return false;
    const PrintService service(cups);
    if (!service.http())
        return false;

    // The queue's state and its message, asked of the queue itself: the
    // list of destinations carries the state but not the message.
    ipp_t *request = cups.newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    // Encoding keeps a space or a slash in the name from breaking the URI: "salle 2" becomes
    // "salle%202".
    const QByteArray uri = "ipp://localhost/printers/" + QUrl::toPercentEncoding(printerName);
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                   uri.constData());
    static const char *const wanted[] = {"printer-state", "printer-state-message"};
    cups.addStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                    int(std::size(wanted)), nullptr, wanted);
    // The request is freed by this call even when it fails, so only the response is left to
    // delete.
    ipp_t *response = cups.doRequest(service.http(), request, "/"); // takes the request
    if (!response)
        return false;

    // Stays false when the response carries no printer-state.
    bool stopped = false;
    if (ipp_attribute_t *state = cups.findAttribute(response, "printer-state", IPP_TAG_ENUM))
        stopped = cups.getInteger(state, 0) == IPP_PSTATE_STOPPED;
    if (stopped && reason) {
        // Cleared first, so that a stopped queue without a message does not leave the caller's
        // earlier text in place.
        reason->clear();
        if (ipp_attribute_t *message =
                cups.findAttribute(response, "printer-state-message", IPP_TAG_ZERO)) {
            // The text belongs to the response, so it is copied here, before deleteIpp.
            if (const char *text = cups.getString(message, 0, nullptr))
                *reason = QString::fromUtf8(text).trimmed();
            // The scheduler's own word for a queue stopped without a reason.
            if (*reason == QLatin1String("Paused"))
                reason->clear();
        }
    }
    cups.deleteIpp(response);
    return stopped;
}
