#include "printqueue.h"

#include <QLibrary>

#include <cups/cups.h>

namespace {

// The CUPS client library is loaded at the first print, not at start-up: it
// brings some thirty libraries of its own (TLS, Kerberos, Avahi, D-Bus) that
// the program does not need until then.
struct CupsClient {
    decltype(&cupsAddOption) addOption = nullptr;
    decltype(&cupsFreeOptions) freeOptions = nullptr;
    decltype(&cupsPrintFile2) printFile2 = nullptr;
    decltype(&cupsLastErrorString) lastErrorString = nullptr;
    decltype(&cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&cupsGetOption) getOption = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;

    bool isLoaded() const
    {
        return addOption && freeOptions && printFile2 && lastErrorString && getNamedDest &&
               getOption && freeDests;
    }
};

const CupsClient &cupsClient()
{
    static const CupsClient client = [] {
        CupsClient c;
        QLibrary library(QStringLiteral("cups"), 2);
        if (!library.load())
            return c;
        c.addOption = reinterpret_cast<decltype(&cupsAddOption)>(library.resolve("cupsAddOption"));
        c.freeOptions =
            reinterpret_cast<decltype(&cupsFreeOptions)>(library.resolve("cupsFreeOptions"));
        c.printFile2 =
            reinterpret_cast<decltype(&cupsPrintFile2)>(library.resolve("cupsPrintFile2"));
        c.lastErrorString = reinterpret_cast<decltype(&cupsLastErrorString)>(
            library.resolve("cupsLastErrorString"));
        c.getNamedDest =
            reinterpret_cast<decltype(&cupsGetNamedDest)>(library.resolve("cupsGetNamedDest"));
        c.getOption = reinterpret_cast<decltype(&cupsGetOption)>(library.resolve("cupsGetOption"));
        c.freeDests = reinterpret_cast<decltype(&cupsFreeDests)>(library.resolve("cupsFreeDests"));
        return c;
    }();
    return client;
}

} // namespace

bool sendToPrintQueue(const QString &printerName, const QString &pdfFile, const QString &title,
                      QString *error)
{
    const CupsClient &cups = cupsClient();
    if (!cups.isLoaded()) {
        if (error)
            *error = QStringLiteral("la bibliothèque d'impression CUPS est introuvable");
        return false;
    }
    cups_option_t *options = nullptr;
    int count = 0;
    count = cups.addOption("media", "A4", count, &options);
    count = cups.addOption("sides", "one-sided", count, &options);
    count = cups.addOption("copies", "1", count, &options);
    count = cups.addOption("orientation-requested", "3", count, &options); // portrait
    count = cups.addOption("document-format", "application/pdf", count, &options);
    const int job = cups.printFile2(CUPS_HTTP_DEFAULT, printerName.toUtf8().constData(),
                                    pdfFile.toLocal8Bit().constData(), title.toUtf8().constData(),
                                    count, options);
    cups.freeOptions(count, options);
    if (job == 0 && error)
        *error = QString::fromUtf8(cups.lastErrorString());
    return job != 0;
}

bool printQueueStopped(const QString &printerName, QString *reason)
{
    const CupsClient &cups = cupsClient();
    if (!cups.isLoaded())
        return false;
    cups_dest_t *dest =
        cups.getNamedDest(CUPS_HTTP_DEFAULT, printerName.toUtf8().constData(), nullptr);
    if (!dest)
        return false;
    const char *state = cups.getOption("printer-state", dest->num_options, dest->options);
    const bool stopped = state && QByteArray(state).toInt() == IPP_PSTATE_STOPPED;
    if (stopped && reason) {
        const char *message =
            cups.getOption("printer-state-message", dest->num_options, dest->options);
        *reason = message ? QString::fromUtf8(message) : QString();
    }
    cups.freeDests(1, dest);
    return stopped;
}
