#pragma once

#include <QProcessEnvironment>

// The program speaks French whatever the system's language: Qt's own texts
// (the edit menus of the fields, the standard buttons of the boxes) are
// taken from Qt's French translations, and the helper programs it starts
// (the help viewer) are asked for French too. The regional settings (dates,
// decimal separator) stay the user's.
namespace FrenchTexts {

// Loads Qt's French translation (qtbase_fr from Qt's translations folder)
// into the application. Returns false, and changes nothing, when it is not
// installed (Debian package qt6-translations-l10n). Call once the
// application object exists.
bool installQtTranslation();

// The environment to start a Qt program in so that it shows French texts:
// French first in LANGUAGE, the list of languages Qt and gettext read before
// the locale's own, the user's languages after it; no other setting changed.
QProcessEnvironment forHelperProgram(QProcessEnvironment environment);

} // namespace FrenchTexts
