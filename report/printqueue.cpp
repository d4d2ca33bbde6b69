#include "printqueue.h"

#include <cups/cups.h>

bool sendToPrintQueue(const QString &printerName, const QString &pdfFile, const QString &title,
                      QString *error)
{
    cups_option_t *options = nullptr;
    int count = 0;
    count = cupsAddOption("media", "A4", count, &options);
    count = cupsAddOption("sides", "one-sided", count, &options);
    count = cupsAddOption("copies", "1", count, &options);
    count = cupsAddOption("orientation-requested", "3", count, &options); // portrait
    count = cupsAddOption("document-format", "application/pdf", count, &options);
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, printerName.toUtf8().constData(),
                                   pdfFile.toLocal8Bit().constData(), title.toUtf8().constData(),
                                   count, options);
    cupsFreeOptions(count, options);
    if (job == 0 && error)
        *error = QString::fromUtf8(cupsLastErrorString());
    return job != 0;
}

bool printQueueStopped(const QString &printerName, QString *reason)
{
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printerName.toUtf8().constData(), nullptr);
    if (!dest)
        return false;
    const char *state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const bool stopped = state && QByteArray(state).toInt() == IPP_PSTATE_STOPPED;
    if (stopped && reason) {
        const char *message =
            cupsGetOption("printer-state-message", dest->num_options, dest->options);
        *reason = message ? QString::fromUtf8(message) : QString();
    }
    cupsFreeDests(1, dest);
    return stopped;
}
