#pragma once

#include <QString>
#include <QStringList>

// Where the help is: the collection in the program's own folders (beside
// the executable, then the installed data folder), never in the working
// folder; the help engine's module in the program's folders of modules;
// the viewer program.
class HelpLocator {
public:
    // The locator of the help collection of that file name, without folder
    // ("Pulsidor.qhc"), in the default search folders.
    explicit HelpLocator(const QString &helpFile);

    QString helpFile() const { return m_helpFile; }
    void setHelpFile(const QString &fileName) { m_helpFile = fileName; }

    // The folders where the collection is looked for, in order. By default
    // the executable's folder, then <executable folder>/../share/pulsidor.
    static QStringList defaultSearchFolders();
    void setSearchFolders(const QStringList &folders) { m_searchFolders = folders; }

    // The absolute path of the collection to open, or empty when it is in
    // none of the search folders or cannot be read.
    QString collectionPath() const;

    // The viewer executable set, or, when none is (the default), the one
    // findViewer() finds.
    void setViewerProgram(const QString &program) { m_viewerProgram = program; }
    QString viewerProgram() const;
    // Qt Assistant: Qt's own binaries folder, then the PATH, for
    // "assistant" and "assistant-qt6"; empty when it is in none.
    static QString findViewer();

    // The folders where the help engine's module is looked for, in order:
    // the executable's folder, then the installed folder of modules,
    // <executable folder>/../<library folder>/pulsidor (lib/pulsidor, or
    // lib/<platform>/pulsidor in the Debian package).
    static QStringList defaultModuleFolders();
    // The module's file name, without folder.
    static QString helpEngineFileName();
    // The module's absolute path in the first of those folders that holds
    // it, or empty.
    static QString helpEnginePath(const QStringList &folders);

private:
    QString m_helpFile;
    QStringList m_searchFolders;
    QString m_viewerProgram;
};
