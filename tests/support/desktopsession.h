#pragma once

#include "common/refusal.h"

// A desktop session of its own for tests that run the program as built, as a
// separate process, the way a user starts it: a private X server, a private
// session bus with the accessibility bus on it, a reader of that bus as a
// screen reader reads it, and the program's process with the help viewer it
// starts.

#include "processes.h"
#include "timelimits.h"

#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>
#include <memory>

class QDBusConnection;

// A private session bus (dbus-daemon) with the AT-SPI accessibility bus
// launched on it, for a display. Everything it starts is ended with it.
class PrivateAccessibilityBus {
public:
    PrivateAccessibilityBus() = default;
    ~PrivateAccessibilityBus();
    PrivateAccessibilityBus(const PrivateAccessibilityBus &) = delete;
    PrivateAccessibilityBus &operator=(const PrivateAccessibilityBus &) = delete;

    // None on success, else what went wrong.
    std::optional<Refusal> start(const QString &display, const QString &runtimeFolder);
    QString sessionBusAddress() const { return m_sessionAddress; }
    // The accessibility bus's address, as a screen reader asks the session
    // bus for it (org.a11y.Bus). Empty when it does not answer.
    QString accessibilityBusAddress() const;

private:
    QProcess m_sessionBus;
    QProcess m_launcher;
    QString m_sessionAddress;
};

// The desktop session of a test: on the test's own X server (with-xvfb.sh's,
// in DISPLAY), a private session bus with the accessibility bus; stopped
// with it.
class DesktopSession {
public:
    // What the tests of the program as built need beyond the session (Qt
    // Assistant, xdotool): empty when all is there, else what is missing.
    static QString missingTools();

    // None on success, else what went wrong.
    std::optional<Refusal> start();
    QString display() const { return m_display; }
    QString sessionBusAddress() const { return m_bus.sessionBusAddress(); }
    QString accessibilityBusAddress() const { return m_bus.accessibilityBusAddress(); }

private:
    QTemporaryDir m_runtime;
    QString m_display;
    PrivateAccessibilityBus m_bus;
};

// The accessibility tree read over the accessibility bus (the AT-SPI D-Bus
// interfaces), as a screen reader walks it.
class AccessibilityReader {
public:
    struct Node {
        QString service;
        QString path;
        bool isValid() const { return !service.isEmpty(); }
    };

    explicit AccessibilityReader(const QString &accessibilityBusAddress);
    ~AccessibilityReader();
    AccessibilityReader(const AccessibilityReader &) = delete;
    AccessibilityReader &operator=(const AccessibilityReader &) = delete;

    bool isConnected() const;

    // The applications registered on the desktop.
    QList<Node> applications() const;
    // The application of a process, or an invalid node.
    Node applicationOfProcess(qint64 pid) const;

    QString name(const Node &node) const;
    QString roleName(const Node &node) const;
    // The role as a screen reader says it, in the application's language.
    QString localizedRoleName(const Node &node) const;
    // The names of the node's actions as a screen reader says them.
    QStringList actionNames(const Node &node) const;
    QList<Node> children(const Node &node) const;
    // On screen, in screen coordinates (an empty rectangle when unknown).
    QRect extents(const Node &node) const;
    // Whether the node is selected, as a screen reader announces it.
    bool isSelected(const Node &node) const;
    // The text of a text node, and its replacement by another, as a screen
    // reader's user edits it (false when the node refused it).
    QString text(const Node &node) const;
    bool setText(const Node &node, const QString &text) const;

    // The first node under `root` (itself included), depth first, down to
    // `depth` levels, for which `match` holds; an invalid node when none.
    Node find(const Node &root, const std::function<bool(const Node &)> &match,
              int depth = 8) const;
    // The names of the children of the first node of that role under root.
    QStringList childNamesOfRole(const Node &root, const QString &role, int depth = 8) const;

private:
    // A method of one of a node's interfaces called over the bus: the
    // reply's first value, an invalid one when no answer came.
    QVariant call(const Node &node, const QString &interface, const QString &method,
                  const QVariantList &arguments = {}) const;

    std::unique_ptr<QDBusConnection> m_bus;
    QString m_connectionName;
};

// The program as built (PULSIDOR_PROGRAM), started on a display with an
// environment of its own: a scratch home, so that the help viewer keeps its
// files there.
class ProgramProcess {
public:
    // `environment`: added to the scratch home's settings (DISPLAY, locale...).
    explicit ProgramProcess(const QProcessEnvironment &environment);
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess &) = delete;
    ProgramProcess &operator=(const ProgramProcess &) = delete;

    // Starts it and waits for its main window. None on success.
    std::optional<Refusal> start();
    QProcess &process() { return m_process; }
    qint64 pid() const { return m_process.processId(); }
    QString runtimeFolder() const;

    // The X window of the main window (xdotool's id).
    QString mainWindow() const { return m_window; }
    // The program's visible windows (the main window, an open box...).
    QStringList visibleWindows() const;
    // A mouse click at a point of the main window (its own coordinates),
    // once the main window is what the pointer is over there.
    bool clickInWindow(int x, int y, int button = 1);
    // A mouse click at a point of the screen.
    bool clickOnScreen(int x, int y, int button = 1);
    bool pressKey(const QString &key);

    // The "Aide" command, clicked on the command bar; then waits for the
    // help viewer, a child process of the program, to show a window.
    // Returns the viewer's process id, 0 when none came within the time.
    // The viewer's window is moved to the screen's left edge, off the
    // command bar.
    qint64 openHelp(int timeoutMs = TimeLimits::slow);

    // The program's child processes that are the help viewer.
    QList<qint64> viewerProcesses() const;

private:
    QString xdotool(const QStringList &arguments, bool *ok = nullptr) const;
    // The X window the pointer is over (xdotool's id).
    QString windowUnderPointer() const;

    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
    QProcess m_process;
    QString m_window;
};
