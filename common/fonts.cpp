#include "fonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>

QString installedFamily(const QString &designFamily)
{
    // Asked for a few times at start-up and at each print: the answers are
    // kept for the run, the installed fonts do not change under it.
    static QHash<QString, QString> answers;
    const auto known = answers.constFind(designFamily);
    if (known != answers.constEnd())
        return *known;

    // The installed families by their own names (hasFamily() would answer
    // yes through the font matcher's aliases, which is the slow path).
    const QStringList installed = QFontDatabase::families();
    QString family = designFamily;
    const QString twin = QStringLiteral("Liberation Sans");
    const bool designed =
        designFamily.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0 ||
        designFamily.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0;
    if (designed && !installed.contains(designFamily, Qt::CaseInsensitive) &&
        installed.contains(twin, Qt::CaseInsensitive))
        family = twin;
    answers.insert(designFamily, family);
    return family;
}

QFont designFont(const QString &designFamily, int pixelSize, bool bold)
{
    QFont font(installedFamily(designFamily));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}
