#pragma once

#include <QString>
#include <QStringList>

// The system's default printer, as the print service gives it at the
// moment of asking.
struct DefaultPrintQueue {
    enum class Status {
        Found,       // `name` is the default printer
        NoPrinter,   // the print service knows no printer at all
        NoDefault,   // printers are installed (`installed`), none is the default
        ServiceDown, // nothing answers where the print service is looked for (`server`)
        Unavailable, // no print client library, or the service refused to answer (`error`)
    };
    Status status = Status::Unavailable;
    QString name;
    QStringList installed;
    QString server;
    QString error;
};
DefaultPrintQueue findDefaultPrintQueue();

// Hands a finished PDF document to the system's print queue `printerName`
// as one job named `title`: A4, one copy, one-sided. Returns false, with
// the print system's reason in `error`, when the queue does not take it
// (Qt's own print engine drops such a failure without a word).
bool sendToPrintQueue(const QString &printerName, const QString &pdfFile, const QString &title,
                      QString *error);

// Whether the queue `printerName` is stopped: it takes jobs but prints
// none until it is started again. `reason`, when given, gets the state
// message the queue gives for it (empty when it gives none).
bool printQueueStopped(const QString &printerName, QString *reason = nullptr);
