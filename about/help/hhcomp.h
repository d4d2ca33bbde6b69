#pragma once

#include "collectioncheck.h"
#include "helplocator.h"
#include "helptimes.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <chrono>

class QWidget;
class ViewerProcess;

// The help component of the main window. It opens the help in one Qt
// Assistant process, which it reuses, and starts again once it has died:
// - display() opens the viewer at its index pane (the "Aide" button);
// - F1 without modifier, anywhere in the window it is attached to, asks for
//   the topic of help context 0 and is consumed: the focused field never
//   sees it;
// - as the window closes the viewer is asked to close, and one still there
//   when the component goes is ended.
//
// Its parts: where the help is (HelpLocator), the collection checked as the
// viewer will read it before the viewer is started (CollectionCheck), and
// the viewer's run (ViewerProcess), followed by its signals: the window's
// thread never waits on the viewer. When the collection, its documentation
// file or the module that reads them is missing or damaged, when the viewer
// cannot be found or does not start, or when it ends with an error right
// after its start, a short message says so and the program carries on.
//
// The viewer is asked for French whatever the user's language, and does not
// outlive the program: on Linux it is ended by the system should the program
// die without an end of its own, on Windows with the program's job object.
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

    // Where the help is looked for (HelpLocator's): the collection's file
    // name, the folders that may hold it, the viewer program (empty: Qt
    // Assistant, wherever findViewer() finds it).
    void setHelpFile(const QString &fileName) { m_locator.setHelpFile(fileName); }
    void setSearchFolders(const QStringList &folders) { m_locator.setSearchFolders(folders); }
    void setViewerProgram(const QString &program) { m_locator.setViewerProgram(program); }
    static QString findViewer() { return HelpLocator::findViewer(); }

    // Once, when the main window receives it: the component becomes the
    // window's and goes with it, its messages open over the window, and F1
    // in that window (a shortcut of the window, "HelpKey") asks for the
    // topic of help context 0.
    void attachTo(QWidget *window);

    // The "Aide" button: opens the viewer at its index pane.
    void display();

    // A viewer that ends with an error within this time of its start is
    // said to have failed at its start. HelpTimes::earlyExit unless set; a
    // viewer takes the window set when it starts.
    std::chrono::milliseconds earlyExitWindow() const { return m_earlyExit; }
    void setEarlyExitWindow(std::chrono::milliseconds window) { m_earlyExit = window; }

    // The viewer that takes the requests: whether one is starting or
    // running, and its process.
    bool isViewerRunning() const;
    qint64 viewerProcessId() const;

    // Asks that viewer to close, without waiting for it to go: as the
    // program's window goes, the viewer goes alongside it, and is ended if it
    // is still there once the close grace has passed or the component goes.
    // The next request opens a new one.
    void askViewerToClose();

private:
    void helpKey();
    void showContext(int context);
    // Opens the viewer on the collection if need be, then sends it the
    // command.
    void request(const QString &command);
    // Whether the viewer there serves that collection; one that does not,
    // or that has ended unseen, is let go.
    bool viewerServes(const QString &collection);
    bool startViewer(const QString &collection);
    void showError(const QString &reason);

    QPointer<QWidget> m_form;
    HelpLocator m_locator;
    CollectionCheck m_check;
    std::chrono::milliseconds m_earlyExit = HelpTimes::earlyExit;
    QPointer<ViewerProcess> m_viewer;
};
