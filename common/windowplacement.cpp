#include "windowplacement.h"

#include <QGuiApplication>
#include <QString>

bool windowsPlaceThemselves()
{
    // Qt's Wayland platforms are "wayland", "wayland-egl" and the like.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
