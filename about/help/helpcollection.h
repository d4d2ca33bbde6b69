#pragma once

#include <QString>
#include <QStringList>
#include <QtPlugin>

// What the help component reads of a Qt help collection, as the viewer will
// read it. Qt's help engine answers, from a module of its own
// (pulsidor_helpengine, helpengine.cpp) that is loaded at the first help
// request: the program starts without loading that engine and the database
// library under it.
struct HelpCollectionFacts {
    // The file opens as a help collection (any file opens as an empty one).
    bool opens = false;
    // The namespaces of the documentation files it registers, each one's
    // file as the collection gives it (relative to the collection's folder)
    // made absolute, and the namespace that file itself declares (empty when
    // it is not there or cannot be read); the three lists go together.
    QStringList documentations;
    QStringList documentationFiles;
    QStringList declaredNamespaces;
    // The start page the collection names (empty when none), and whether it
    // and the first topic of the identifier asked for are whole pages.
    QString startPage;
    bool startPageIsPage = false;
    bool identifierFound = false;
    bool identifierTopicIsPage = false;
    // Where the viewer keeps its copy of the collection: a folder of the
    // user's data folder, or one relative to the collection.
    QString cacheDirectory;
    bool cacheRelativeToCollection = false;
};

class HelpCollectionReader {
public:
    virtual ~HelpCollectionReader() = default;
    // Reads the collection at that absolute path without ever writing it,
    // and the topic of that help identifier.
    virtual HelpCollectionFacts read(const QString &collection,
                                     const QString &identifier) const = 0;
};

#define HelpCollectionReader_iid "fr.pulsidor-cardio.HelpCollectionReader/1.0"
Q_DECLARE_INTERFACE(HelpCollectionReader, HelpCollectionReader_iid)
