#include "collectioncheck.h"
#include "helpcollection.h"
#include "helplog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPluginLoader>
#include <QStandardPaths>

namespace {

Refusal damaged(const QString &fileName)
{
    return {
        QStringLiteral("le fichier d'aide «\u00a0%1\u00a0» est illisible ou abîmé.").arg(fileName)};
}

// The folder of the user's data folder where the viewer keeps its copy of
// the collection, as the collection names it; empty when it names none, or
// one relative to the collection.
QString viewerDataFolder(const HelpCollectionFacts &facts)
{
    if (!facts.opens || facts.cacheRelativeToCollection || facts.cacheDirectory.isEmpty())
        return QString();
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           u'/' + facts.cacheDirectory);
}

} // namespace

CollectionCheck::CollectionCheck(const QString &identifier, const QStringList &moduleFolders)
    : m_identifier(identifier), m_moduleFolders(moduleFolders)
{
}

CollectionCheck::~CollectionCheck() = default;

Refusal CollectionCheck::notFound(const QString &fileName)
{
    return {QStringLiteral("le fichier d'aide «\u00a0%1\u00a0» est introuvable.").arg(fileName)};
}

std::optional<Refusal> CollectionCheck::refusal(const QString &collection)
{
    const QFileInfo info(collection);
    if (!info.isFile())
        return notFound(info.fileName());
    if (!info.isReadable())
        return damaged(info.fileName());
    if (std::optional<Refusal> module = loadReader())
        return module;
    const HelpCollectionFacts facts = m_reader->read(info.absoluteFilePath(), m_identifier);
    // Any file opens as an empty collection: one that registers nothing is
    // no collection of ours.
    if (!facts.opens || facts.documentations.isEmpty())
        return damaged(info.fileName());
    // The viewer registers each documentation file again from the path the
    // collection gives (relative to the collection's folder), and stops
    // when one is missing.
    for (qsizetype i = 0; i < facts.documentations.size(); ++i) {
        const QFileInfo documentation(facts.documentationFiles.at(i));
        if (!documentation.isFile())
            return notFound(documentation.fileName());
        if (!documentation.isReadable() ||
            facts.declaredNamespaces.at(i) != facts.documentations.at(i))
            return damaged(documentation.fileName());
    }
    // The viewer opens on the start page, and F1 goes through the index to
    // the identifier's topic: a file whose pages are gone or overwritten
    // would show a blank page.
    if ((!facts.startPage.isEmpty() && !facts.startPageIsPage) || !facts.identifierFound ||
        !facts.identifierTopicIsPage) {
        const QString file = facts.documentations.size() == 1
                                 ? QFileInfo(facts.documentationFiles.first()).fileName()
                                 : info.fileName();
        return damaged(file);
    }
    return std::nullopt;
}

QString CollectionCheck::viewerCopy(const QString &collection)
{
    if (loadReader())
        return QString();
    const QString folder = viewerDataFolder(m_reader->read(collection, m_identifier));
    return folder.isEmpty() ? QString() : folder + u'/' + QFileInfo(collection).fileName();
}

std::optional<Refusal> CollectionCheck::replaceBrokenViewerCopy(const QString &collection)
{
    // The viewer works on its copy of the collection, made once and used
    // from then on: a copy cut short (a home folder full when it was made)
    // would leave every later request with an empty help and no reason.
    // Such a copy goes, and the viewer makes it again.
    const QString copy = viewerCopy(collection);
    if (copy.isEmpty() || !QFileInfo::exists(copy))
        return std::nullopt;
    bool whole = false;
    if (QFileInfo(copy).size() > 0 && !loadReader()) {
        const HelpCollectionFacts facts = m_reader->read(copy, m_identifier);
        whole = facts.opens && !facts.documentations.isEmpty();
    }
    if (whole || QFile::remove(copy))
        return std::nullopt;
    return Refusal{
        QStringLiteral("la copie de l'aide de la visionneuse, «\u00a0%1\u00a0», est abîmée "
                       "et n'a pas pu être remplacée.")
            .arg(QDir::toNativeSeparators(copy))};
}

std::optional<Refusal> CollectionCheck::viewerFolderRefusal(const QString &collection)
{
    // The viewer keeps its copy of the collection in a folder of the user's
    // data folder, that the collection names; it stops when it cannot make
    // it (a home folder that cannot be written, for one).
    if (loadReader())
        return std::nullopt;
    const QString folder = viewerDataFolder(m_reader->read(collection, m_identifier));
    if (folder.isEmpty() || (QDir().mkpath(folder) && QFileInfo(folder).isWritable()))
        return std::nullopt;
    return Refusal{QStringLiteral("elle n'a pas pu créer son dossier «\u00a0%1\u00a0».")
                       .arg(QDir::toNativeSeparators(folder))};
}

std::optional<Refusal> CollectionCheck::loadReader()
{
    if (m_reader)
        return std::nullopt;
    const QString path = HelpLocator::helpEnginePath(m_moduleFolders);
    if (path.isEmpty()) {
        return Refusal{
            QStringLiteral("le module de lecture de l'aide «\u00a0%1\u00a0» est introuvable.")
                .arg(HelpLocator::helpEngineFileName())};
    }
    auto loader = std::make_unique<QPluginLoader>(path);
    m_reader = qobject_cast<HelpCollectionReader *>(loader->instance());
    if (m_reader) {
        m_loader = std::move(loader);
        return std::nullopt;
    }
    qCWarning(lcHelp).noquote() << "help engine not loaded:" << loader->errorString();
    return Refusal{QStringLiteral("le module de lecture de l'aide «\u00a0%1\u00a0» est abîmé.")
                       .arg(QDir::toNativeSeparators(path))};
}
