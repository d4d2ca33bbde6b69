#pragma once

#include <QString>

#include <functional>

class QWidget;
class TQuickReportImage;
struct Examination;

// Asks the user a question; true for yes. The Print command is handed the
// main window's confirmation.
using Confirmation = std::function<bool(const QString &question)>;

// The Print command: asks `confirm` its question first; on yes, copies the
// fourteen texts of the examination, as the sheet's source gives it, and
// its comparison of the two arms into the sheet's value labels and prints
// the sheet on the default printer. When the pressures changed since the
// last Calculate, nothing is copied or printed and a warning says so.
// When nothing could be printed (no printer, no default printer, the print
// service not answering, a job that could not be started, a stopped queue)
// a warning box over `parent` says so, and why.
void runPrintCommand(TQuickReportImage &sheet, const Confirmation &confirm, QWidget *parent);

// The copies: each of the fourteen texts of the examination into its value
// label, unchanged, then the comparison's two differences and verdict.
void copyExaminationTexts(const Examination &examination, TQuickReportImage &sheet);

// The question asked first, with its trailing spaces.
QString printQuestion();

// Said in place of the page when the pressures are not those of the last
// Calculate.
QString stalePressuresMessage();

// The object name of the warning box shown when nothing was printed.
inline constexpr const char *printErrorBoxName = "PrintErrorBox";
