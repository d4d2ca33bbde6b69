#pragma once

#include <QString>

class QWidget;
class TQuickReportImage;

// The Print command: after the confirmation, copies the fourteen field
// texts of `mainWindow` into the sheet's value labels and prints the sheet
// on the default printer. When nothing could be printed (no printer, or a
// job that could not be started) the user is told so in a warning box.
void runPrintCommand(QWidget *mainWindow, TQuickReportImage &sheet);

// The question asked first, with its trailing spaces.
QString printQuestion();

// The object name of the warning box shown when nothing was printed.
inline constexpr const char *printErrorBoxName = "PrintErrorBox";
