#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class HelpCollectionReader;
class QProcess;
class QWidget;

// The help component of the main window. It drives one Qt Assistant process
// through Assistant's remote control (commands written on its standard
// input):
// - display() opens the viewer at its index pane (the "Aide" button);
// - F1 without modifier, anywhere in the window it is attached to, asks for
//   the topic of help context 0 and is consumed: the focused field never
//   sees it;
// - when the component goes (with the main window, at exit), the viewer it
//   started is closed.
// A viewer already running is reused; one that died is started again.
//
// The help collection is looked for in the program's own folders only (beside
// the executable, then the installed data folder), never in the working
// folder. Before the viewer is started, the collection and the documentation
// file it registers (Pulsidor.qch) are checked as the viewer reads them,
// through Qt's help engine in a module of its own, loaded at the first
// request from the program's own folders (beside the executable, then the
// installed folder of modules), so that the program starts without it. When
// one of them or that module is missing or damaged, when the viewer cannot
// be found or does not start, or when it ends with an error right after its
// start, a short message says so and the program carries on.
//
// The viewer is asked for French whatever the user's language, and does not
// outlive the program: it is closed at the end, and on Linux it is ended by
// the system should the program die without an end of its own.
class HHComp : public QObject {
    Q_OBJECT

public:
    // The help identifier of context number 0, carried by one keyword of the
    // help project; every control of the main window has help context 0.
    static const QString contextZeroIdentifier;

    // The object name of the box that says the help could not open.
    static constexpr const char *errorBoxName = "HelpErrorBox";

    // A component for the help collection of that file name, without folder
    // ("Pulsidor.qhc").
    explicit HHComp(const QString &helpFile = QString(), QObject *parent = nullptr);
    ~HHComp() override;

    // The help collection's file name, without folder ("Pulsidor.qhc").
    QString helpFile() const { return m_helpFile; }
    void setHelpFile(const QString &fileName) { m_helpFile = fileName; }

    // Once, when the main window receives it: the component becomes the
    // window's and goes with it, its messages open over the window, and F1
    // in that window (a shortcut of the window, "HelpKey") runs helpKey().
    void attachTo(QWidget *window);

    // The "Aide" button: opens the viewer at its index pane.
    void display();

    // F1: asks the viewer for the topic of a help context.
    void showContext(int context);

    // F1: the topic of help context 0, the context of every control of the
    // window; with no help file set, nothing is asked.
    void helpKey();

    // The folders where the collection is looked for, in order. By default
    // the executable's folder, then <executable folder>/../share/pulsidor.
    static QStringList defaultSearchFolders();
    QStringList searchFolders() const { return m_searchFolders; }
    void setSearchFolders(const QStringList &folders) { m_searchFolders = folders; }

    // The absolute path of the collection to open, or empty when it is in
    // none of the search folders or cannot be read.
    QString collectionPath() const;

    // The viewer executable. Empty (the default): Qt's own binaries folder,
    // then the PATH, for "assistant" and "assistant-qt6".
    QString viewerProgram() const { return m_viewerProgram; }
    void setViewerProgram(const QString &program) { m_viewerProgram = program; }
    static QString findViewer();

    // What keeps the viewer from showing the collection at that path: the
    // reason, said to the user after "L'aide n'a pas pu être ouverte : ",
    // or empty when the collection and every documentation file it
    // registers are there and readable.
    static QString collectionProblem(const QString &collection);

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
    // Loads the module from the first of those folders that holds it, and
    // sets the reader it gives: empty once done, else the reason it is not
    // there or could not be loaded, said to the user as collectionProblem()'s.
    static QString loadCollectionReader(const QStringList &folders,
                                        const HelpCollectionReader **reader);

    // A viewer that ends with an error (a status other than 0, or a crash)
    // within this time of its start is said to have failed at its start.
    // 10 seconds unless set.
    int earlyExitWindow() const { return m_earlyExitWindowMs; }
    void setEarlyExitWindow(int milliseconds) { m_earlyExitWindowMs = milliseconds; }

    // Why a viewer that stopped at once could not run on that collection,
    // when the reason is a folder of its own it could not make: said to the
    // user after the stop; empty otherwise.
    static QString viewerFolderProblem(const QString &collection);

    // The viewer's own copy of that collection, in the user's data folder;
    // empty when the collection names none.
    static QString viewerCopy(const QString &collection);
    // A copy that is not the collection (cut short) is removed, for the
    // viewer to make it again: empty once done, or when the copy is whole
    // or not there; else why it could not be, naming the copy.
    static QString replaceBrokenViewerCopy(const QString &collection);

    bool isViewerRunning() const;
    qint64 viewerProcessId() const;

    // Closes the viewer that the component started, if it still runs.
    void closeViewer();
    // Asks that viewer to close, without waiting for it to go: as the
    // program's window goes, the viewer goes alongside it; closeViewer()
    // then finds it gone, or waits for what is left.
    void askViewerToClose();

private:
    // The reader of the module in the default folders, loaded once.
    static QString collectionReader(const HelpCollectionReader **reader);
    bool ensureViewer(const QString &collection);
    void viewerFinished(QProcess *viewer, int exitCode, int exitStatus);
    // Opens the viewer on the collection if need be, then sends it the commands.
    void request(const QString &commands);
    void sendCommands(const QString &commands);
    void showError(const QString &reason);

    QPointer<QWidget> m_form;
    QString m_helpFile;
    QStringList m_searchFolders;
    QString m_viewerProgram;

    QProcess *m_viewer = nullptr;
    QString m_viewerCollection;
    QElapsedTimer m_viewerClock;
    int m_earlyExitWindowMs = 10000;
};
