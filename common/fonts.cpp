#include "fonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

namespace {

const QString &twinFamily()
{
    static const QString twin = QStringLiteral("Liberation Sans");
    return twin;
}

bool isDesignFamily(const QString &family)
{
    return family.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0 ||
           family.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0;
}

} // namespace

QString installedFamily(const QString &designFamily)
{
    // Asked for a few times at start-up and at each print: the answers are
    // kept for the run, the installed fonts do not change under it. The
    // page is drawn off the window's thread, hence the lock.
    static QMutex lock;
    static QHash<QString, QString> answers;
    const QMutexLocker locked(&lock);
    const auto known = answers.constFind(designFamily);
    if (known != answers.constEnd())
        return *known;

    // The installed families by their own names (hasFamily() would answer
    // yes through the font matcher's aliases, which is the slow path).
    const QStringList installed = QFontDatabase::families();
    QString family = designFamily;
    const QString &twin = twinFamily();
    if (isDesignFamily(designFamily) && !installed.contains(designFamily, Qt::CaseInsensitive) &&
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

bool isFamilyInstalled(const QString &designFamily)
{
    return QFontDatabase::families().contains(installedFamily(designFamily), Qt::CaseInsensitive);
}

QString metricTwin(const QString &designFamily)
{
    return isDesignFamily(designFamily) ? twinFamily() : QString();
}

QString metricTwinPackage()
{
    return QStringLiteral("fonts-liberation");
}
