/*
 * Exceptions stop at guard, which passes their text through show and withFullStop to the message
 * box.
 */
#include "errorbox.h"

#include "common/messages.h"

#include <exception>

namespace ErrorBox {

QString withFullStop(const QString &message)
{
    // The emptiness test comes first because back() needs a character; "Stop!" stays as it is, '!'
    // (33) being below '.' (46).
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

void show(const QString &message)
{
    Messages::show({Messages::Kind::Error, QLatin1String(objectName), withFullStop(message)});
}

void guard(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &error) {
        show(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        show(QStringLiteral("Erreur inattendue"));
    }
}

} // namespace ErrorBox
