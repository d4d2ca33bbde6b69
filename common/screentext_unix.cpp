// On a free desktop the windows' text is drawn as fontconfig's settings
// say: nothing to add.
#include "screentext.h"

namespace ScreenText {

void setUp() {}

} // namespace ScreenText
