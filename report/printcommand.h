#pragma once

#include <QString>

#include <functional>

class QWidget;
class TQuickReportImage;

// Asks the user a question; true for yes. The Print command is handed the
// main window's confirmation.
using Confirmation = std::function<bool(const QString &question)>;

// The Print command: asks `confirm` its question first; on yes, the sheet
// takes the examination as its source gives it, texts and charts at once,
// and prints it on the default printer. When the pressures changed since
// the last Calculate, nothing is taken or printed and a warning says so.
// While the page is handed to the
// print service a small box over `parent` says so and keeps the windows
// from taking input; they still repaint.
// When nothing could be printed (a missing font, no printer, no default
// printer, the print service not answering, a job refused, cancelled or
// given up, a stopped printer) a warning box over `parent` says so, and why.
void runPrintCommand(TQuickReportImage &sheet, const Confirmation &confirm, QWidget *parent);

// The question asked first, with its trailing spaces.
QString printQuestion();

// Said in place of the page when the pressures are not those of the last
// Calculate.
QString stalePressuresMessage();

// The object names of the warning box shown when nothing was printed, and
// of the box shown while the page is being handed over.
inline constexpr const char *printErrorBoxName = "PrintErrorBox";
inline constexpr const char *printProgressBoxName = "PrintProgress";
