#pragma once

#include <QString>

// Hands a finished PDF document to the system's print queue `printerName`
// as one job named `title`: A4, one copy, one-sided. Returns false, with
// the print system's reason in `error`, when the queue does not take it
// (Qt's own print engine drops such a failure without a word).
bool sendToPrintQueue(const QString &printerName, const QString &pdfFile, const QString &title,
                      QString *error);

// Whether the queue `printerName` is stopped: it takes jobs but prints
// none until it is started again. `reason`, when given, gets the queue's
// state message.
bool printQueueStopped(const QString &printerName, QString *reason = nullptr);
