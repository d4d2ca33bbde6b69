#include "windowplacement.h"

#include <QGuiApplication>
#include <QString>

#include <algorithm>

bool windowsPlaceThemselves()
{
    // Qt's Wayland platforms are "wayland", "wayland-egl" and the like.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

namespace {

// One axis: the centred start, then the far edge of what must show
// brought in, then its near edge, which wins when both cannot be in.
int placeOnAxis(int length, int areaStart, int areaLength, int showStart, int showEnd)
{
    int start = areaStart + (areaLength - length) / 2;
    start = std::min(start, areaStart + areaLength - showEnd);
    return std::max(start, areaStart - showStart);
}

} // namespace

QPoint placeInside(QSize frame, QRect area, QRect mustShow)
{
    // QRect's right() and bottom() are the last pixels inside: the ends
    // here are one past them.
    return {placeOnAxis(frame.width(), area.left(), area.width(), mustShow.left(),
                        mustShow.left() + mustShow.width()),
            placeOnAxis(frame.height(), area.top(), area.height(), mustShow.top(),
                        mustShow.top() + mustShow.height())};
}
