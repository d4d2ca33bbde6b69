#pragma once

#include "printjob.h"

#include "common/messages.h"
#include "common/refusal.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;
class TQuickReportImage;
struct Examination;
struct PrintServiceWording;

// Asks the user a question; true for yes. The Print command is handed the
// main window's confirmation.
using Confirmation = std::function<bool(const QString &question)>;

// The Print command: a page that would contradict itself (nothing
// calculated since New, or pressures not those of the last Calculate) is
// refused at once, a warning saying why, before any question. Otherwise it
// asks `confirm` its question; on yes, the sheet takes `examination`, the
// main window's as it stands, texts and charts at once, and prints it on
// the default printer. While the page is handed to the print service a small box over
// `parent` says so and keeps the windows from taking input; they still
// repaint. What became of the page is then told in a box over `parent`,
// unless it printed (printMessage). A page left on its way is followed
// after that: should it be found stuck later, a box over `parent` says so
// (laterPrintMessage). Gives what became of it; none when the question was
// answered no.
std::optional<PrintReport> runPrintCommand(TQuickReportImage &sheet, const Examination &examination,
                                           const Confirmation &confirm, QWidget *parent);

// What the physician is told of a print: nothing when the page printed (or
// a print already running takes it, or the program is ending), else a
// warning that says what became of the page and why, in the words of the
// service `wording` names.
std::optional<Messages::Message> printMessage(const PrintReport &report,
                                              const PrintServiceWording &wording);

// What the physician is told of a page that was left on its way and later
// found stuck, or not printed after all (`later`, as the sheet's follow-up
// gives it): a warning that names the sheet by its surname (`surname`, as
// printed), then says what became of the page as printMessage() does; none
// for a page that printed.
std::optional<Messages::Message> laterPrintMessage(const PrintReport &later, const QString &surname,
                                                   const PrintServiceWording &wording);

// The question asked first, with its trailing spaces.
QString printQuestion();

// Said in place of the page when the pressures are not those of the last
// Calculate, and when no Calculate ran since New.
QString stalePressuresMessage();
QString nothingCalculatedMessage();

// Why `examination` cannot be printed as it stands, in place of the page;
// none when it can.
std::optional<Refusal> printRefusal(const Examination &examination);

// The object name of the warning box shown when a page was not printed, or
// may not have been.
inline constexpr const char *printErrorBoxName = "PrintErrorBox";
// The object name of the warning box shown later, of a page that had been
// left on its way.
inline constexpr const char *printLaterBoxName = "PrintLaterBox";
