#pragma once

// How the windows' text is drawn on the screen, where a platform needs a
// word of its own on it: set once the program's windows are made, for them
// and for every window made after. It touches the windows alone: what is
// drawn on another device (the printed page) keeps the platform's own
// fonts. One implementation file per platform.
namespace ScreenText {

void setUp();

} // namespace ScreenText
