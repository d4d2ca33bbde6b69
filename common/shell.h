#pragma once

class QUrl;

// The system shell: hands a "mailto:" or web address to the program the
// user chose for it (the mail program, the browser). What the shell answers
// is not looked at. One implementation file per platform.
namespace Shell {

void open(const QUrl &address);

} // namespace Shell
