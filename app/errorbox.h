#pragma once

#include <QString>

#include <functional>

// The main loop's error box: an error that a handler does not handle is
// shown here, captioned with the application title, with the error icon and
// one OK button, and the program goes on.
namespace ErrorBox {

// The message as shown: a full stop is appended when the last character's
// code is above that of '.' (letters, digits, '?'), and not otherwise.
QString withFullStop(const QString &message);

void show(const QString &message);

// Runs one handler; an exception that escapes it is shown in the error box.
void guard(const std::function<void()> &handler);

inline constexpr const char *objectName = "ErrorBox";

} // namespace ErrorBox
