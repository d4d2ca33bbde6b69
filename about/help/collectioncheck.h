#pragma once

#include "helplocator.h"

#include "common/refusal.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class HelpCollectionReader;
class QPluginLoader;

// The help collection checked as the viewer will read it, before the viewer
// is started: the collection and the documentation files it registers, the
// pages the viewer opens first, the viewer's own copy of the collection.
// The collection is read through Qt's help engine, in a module of its own
// (helpcollection.h) that the check loads at its first need and keeps for
// as long as it lasts: the program starts without it.
//
// Each refusal a check gives is said to the user after "L'aide n'a pas pu
// être ouverte : "; none means nothing is wrong.
class CollectionCheck {
public:
    // A check of the topic of that help identifier (the one F1 asks for),
    // with the module looked for in those folders.
    explicit CollectionCheck(const QString &identifier, const QStringList &moduleFolders =
                                                            HelpLocator::defaultModuleFolders());
    ~CollectionCheck();
    CollectionCheck(const CollectionCheck &) = delete;
    CollectionCheck &operator=(const CollectionCheck &) = delete;

    // The reason when a help file of that name is not there.
    static Refusal notFound(const QString &fileName);

    // What keeps the viewer from showing the collection at that path: none
    // when the collection and every documentation file it registers are
    // there and readable, with the start page and the identifier's topic.
    std::optional<Refusal> refusal(const QString &collection);

    // The viewer's own copy of that collection, in the user's data folder;
    // empty when the collection names none.
    QString viewerCopy(const QString &collection);
    // A copy that is not the collection (cut short) is removed, for the
    // viewer to make it again: none once done, or when the copy is whole or
    // not there; else why it could not be, naming the copy.
    std::optional<Refusal> replaceBrokenViewerCopy(const QString &collection);
    // Why a viewer that stopped at once could not run on that collection,
    // when the reason is a folder of its own it could not make: said to the
    // user after the stop; none otherwise.
    std::optional<Refusal> viewerFolderRefusal(const QString &collection);

    // Loads the module from the first of the folders that holds it, once:
    // none once loaded, else the reason it is not there or could not be
    // loaded. A module found missing or damaged is looked for again at the
    // next call, which may come after it was installed or mended.
    std::optional<Refusal> loadReader();
    // The module's reader, once loadReader() has loaded it; else null.
    const HelpCollectionReader *reader() const { return m_reader; }

private:
    QString m_identifier;
    QStringList m_moduleFolders;
    // The module is never unloaded under the reader it made: its loader is
    // kept with the check, and the module stays loaded after it.
    std::unique_ptr<QPluginLoader> m_loader;
    const HelpCollectionReader *m_reader = nullptr;
};
