#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Whether a top-level window may choose its own place on the screen. Under
// Wayland it may not: the compositor places every top-level window, a
// position asked for is never applied and a window is not even told where
// it is. There the program asks for no place at all; its dialogs still
// name the window they belong to, so the compositor keeps them above it.
bool windowsPlaceThemselves();

// Where a window of the size `frame` opens in the screen's work area
// `area`: centred, unless that puts part of `mustShow` (a rectangle of the
// window, in its own coordinates) outside the area. Then the window moves
// just enough to bring it in, its top and left first: a window larger than
// the screen keeps its top and left edges on the screen, never its middle,
// since a window without a title bar cannot be dragged back.
QPoint placeInside(QSize frame, QRect area, QRect mustShow);
