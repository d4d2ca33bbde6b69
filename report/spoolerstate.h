#pragma once

#include <QString>

// How the Windows spooler's words for a printer read in the program: the
// state flags of a printer (the Status and Attributes of its information)
// and the error numbers of the spooler's calls. Built on Windows only, with
// the Windows print service (printservice_windows.cpp).
namespace SpoolerState {

enum class Printer {
    Ready,        // takes jobs and prints them
    Stopped,      // takes jobs and keeps them: paused, offline, or needing a hand
    RefusingJobs, // takes no job
};

struct Reading {
    Printer printer = Printer::Ready;
    // The state in French, as the spooler gives it ("en pause", "hors
    // connexion", "plus de papier"...), the words joined by commas; empty
    // when ready.
    QString words;
};

// A printer's state from its status and attribute flags.
Reading fromFlags(unsigned long status, unsigned long attributes);

// Whether a spooler call failed because the spooler is not running (the
// error number the call gave).
bool spoolerIsDown(unsigned long error);

// The printer named is not known to the spooler (the error number of the
// call that opened it).
bool printerIsUnknown(unsigned long error);

// A spooler error, in French, for the physician: what it means, then its
// number.
QString errorText(unsigned long error);

} // namespace SpoolerState
