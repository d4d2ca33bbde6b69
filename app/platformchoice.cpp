/*
 * Gathers the Qt version, arguments and environment into one structure, decides from that alone,
 * and exports the answer through the environment, which Qt reads while the application object is
 * constructed, so choosePlatform must run earlier.
 */
#include "platformchoice.h"

#include <QtGlobal>

#include <cstring>

QByteArray platformFor(const PlatformSituation &situation)
{
    // 6.4.3 mends the frame-callback race.
    if (situation.qtVersion >= QVersionNumber(6, 4, 3) || situation.platformChosen)
        return QByteArray();
    if (situation.waylandDisplay.isEmpty() || situation.xDisplay.isEmpty())
        return QByteArray();
    return QByteArrayLiteral("xcb");
}

PlatformSituation currentPlatformSituation(int argc, char *argv[])
{
    PlatformSituation situation;
    // qVersion() gives the library loaded at run time, which can differ from the one compiled
    // against.
    situation.qtVersion = QVersionNumber::fromString(QString::fromLatin1(qVersion()));
    situation.platformChosen = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    for (int i = 1; i < argc && argv[i]; ++i) {
        // The last test compares ten characters, so "-platform=xcb" matches whatever its value.
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0 ||
            std::strncmp(argv[i], "-platform=", 10) == 0)
            situation.platformChosen = true;
    }
    situation.waylandDisplay = qgetenv("WAYLAND_DISPLAY");
    situation.xDisplay = qgetenv("DISPLAY");
    return situation;
}

QByteArray choosePlatform(int argc, char *argv[])
{
    const QByteArray platform = platformFor(currentPlatformSituation(argc, argv));
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
    return platform;
}
