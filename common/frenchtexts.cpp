/*
 * Makes Qt's own texts French in this process and prepares an environment that asks the same of
 * child programs. The two functions share no state.
 */
#include "frenchtexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>

namespace FrenchTexts {

bool installQtTranslation()
{
    auto *app = QCoreApplication::instance();
    if (!app)
        return false;
    // installTranslator takes no ownership, so the application, as parent, keeps the translator
    // alive until it goes.
    auto *translator = new QTranslator(app);
    if (!translator->load(QStringLiteral("qtbase_fr"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

QProcessEnvironment forHelperProgram(QProcessEnvironment environment)
{
    const QString name = QStringLiteral("LANGUAGE");
    const QString french = QStringLiteral("fr");
    QStringList languages = environment.value(name).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // A French of the user's own (fr_CA, fr_BE...) stays first.
    if (!languages.isEmpty() &&
        (languages.first() == french || languages.first().startsWith(QStringLiteral("fr_"))))
        return environment;
    // Removing before prepending avoids a duplicate: "en:fr:de" becomes "fr:en:de", and an unset
    // variable becomes "fr".
    languages.removeAll(french);
    languages.prepend(french);
    environment.insert(name, languages.join(QLatin1Char(':')));
    return environment;
}

} // namespace FrenchTexts
