#pragma once

#include <QString>

class QWidget;

// The program's yes/no question: caption "Confirmation", the question icon,
// "&Oui" (default, Enter) and "&Non" (Esc and the close box). The question is
// shown exactly as given, trailing spaces included. True only for "&Oui".
bool askConfirmation(const QString &question, QWidget *parent = nullptr);

// The object name the dialog carries, for the tests that answer it.
inline constexpr const char *confirmationDialogName = "ConfirmationDialog";
