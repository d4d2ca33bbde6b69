#pragma once

// Whether a top-level window may choose its own place on the screen. Under
// Wayland it may not: the compositor places every top-level window, a
// position asked for is never applied and a window is not even told where
// it is. There the program asks for no place at all; its dialogs still
// name the window they belong to, so the compositor keeps them above it.
bool windowsPlaceThemselves();
