// The help engine's module: the help collection read through Qt's own help
// engine. Loaded by the help component at its first request (collectioncheck.cpp).
#include "helpcollection.h"

#include <QFileInfo>
#include <QHelpEngineCore>
#include <QHelpLink>
#include <QObject>
#include <QUrl>

class QtHelpCollectionReader : public QObject, public HelpCollectionReader {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID HelpCollectionReader_iid)
    Q_INTERFACES(HelpCollectionReader)

public:
    HelpCollectionFacts read(const QString &collection, const QString &identifier) const override
    {
        HelpCollectionFacts facts;
        QHelpEngineCore engine(collection);
        // Read only: the collection is never written (installed, it is the
        // system's), and the viewer works on a copy of its own.
        engine.setReadOnly(true);
        if (!engine.setupData())
            return facts;
        facts.opens = true;
        facts.documentations = engine.registeredDocumentations();
        for (const QString &name : facts.documentations) {
            const QFileInfo file(engine.documentationFileName(name));
            facts.documentationFiles.append(file.absoluteFilePath());
            facts.declaredNamespaces.append(
                file.isFile() && file.isReadable()
                    ? QHelpEngineCore::namespaceName(file.absoluteFilePath())
                    : QString());
        }
        const auto isPage = [&engine](const QUrl &url) {
            const QByteArray page = engine.fileData(url);
            return page.contains("<html") && page.contains("</html>");
        };
        facts.startPage = engine.customValue(QStringLiteral("defaultHomepage")).toString();
        facts.startPageIsPage = !facts.startPage.isEmpty() && isPage(QUrl(facts.startPage));
        const QList<QHelpLink> topics = engine.documentsForIdentifier(identifier);
        facts.identifierFound = !topics.isEmpty();
        facts.identifierTopicIsPage = facts.identifierFound && isPage(topics.first().url);
        facts.cacheDirectory = engine.customValue(QStringLiteral("CacheDirectory")).toString();
        facts.cacheRelativeToCollection =
            engine.customValue(QStringLiteral("CacheDirRelativeToCollection")).toBool();
        return facts;
    }
};

#include "helpengine.moc"
