/*
 * Hands the question unchanged to Messages::ask() under the dialog's fixed object name.
 */
#include "confirmation.h"

#include "common/messages.h"

bool askConfirmation(const QString &question, QWidget *parent)
{
    return Messages::ask(QLatin1String(confirmationDialogName), question, parent);
}
