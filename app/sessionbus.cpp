/*
 * An address already set, or a bus entry in the runtime directory, leaves the environment
 * untouched; otherwise an unusable address is exported.
 */
#include "sessionbus.h"

#include <QFileInfo>
#include <QtGlobal>

QByteArray sessionBusAddressFor(const QByteArray &address, bool runtimeBus)
{
    if (!address.isEmpty() || runtimeBus)
        return QByteArray();
    // A transport D-Bus does not know: no connection, and nothing started.
    return QByteArrayLiteral("disabled:");
}

void askForNoSessionBusOfItsOwn()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    // Without the emptiness test, an unset directory would make the path "/bus", at the root of
    // the file system.
    const bool runtimeBus =
        !runtime.isEmpty() &&
        QFileInfo::exists(QString::fromLocal8Bit(runtime) + QStringLiteral("/bus"));
    const QByteArray address =
        sessionBusAddressFor(qgetenv("DBUS_SESSION_BUS_ADDRESS"), runtimeBus);
    if (!address.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
}
