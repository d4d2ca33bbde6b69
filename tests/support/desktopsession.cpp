/*
 * Sets up a private session bus and accessibility bus, runs the program under test in a home
 * folder of its own, and then operates it from outside as a user and a screen reader would. The
 * buses come first: the address they report is what an AccessibilityReader connects to, and the
 * program finds them through the environment handed to ProgramProcess. The reader follows nodes,
 * pairs of bus name and object path, with blocking D-Bus calls, while ProgramProcess moves the
 * pointer and presses keys through xdotool. The start methods return a Refusal with the reason
 * when something fails and an empty optional on success.
 */
#include "desktopsession.h"

#include "timelimits.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Bounds one call, not a whole walk: a search over many nodes may wait this long for each call
// that gets no answer.
constexpr int dbusTimeoutMs = TimeLimits::moment;

// Runs a helper in a process group of its own, so that it and whatever it
// starts end together.
void ownProcessGroup(QProcess &process)
{
    // Taken before the fork, because the child has to compare it with its parent's pid. The
    // modifier runs in the child between fork and exec, where only plain system calls are in
    // order.
    const pid_t test = ::getpid();
    process.setChildProcessModifier([test] {
        ::setpgid(0, 0);
        // Should the test die without its own end, its helpers go too.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The death signal covers only a parent that dies after prctl(). If the test went between
        // the fork and that call, the child already has another parent, would never get the
        // signal, and so leaves at once.
        if (::getppid() != test)
            ::_exit(127);
    });
}

// Ends a helper started through ownProcessGroup(), which made the helper's pid the id of its
// group. The group is asked to end first and killed when the leader does not follow in time.
void endProcessGroup(QProcess &process)
{
    // Without a running process, processId() is 0, and kill() with a group of 0 would signal the
    // test's own process group.
    if (process.state() == QProcess::NotRunning)
        return;
    // Kept in a variable because processId() is 0 again once the leader has finished, and the last
    // kill still needs the group.
    const auto group = pid_t(process.processId());
    ::kill(-group, SIGTERM);
    if (!process.waitForFinished(TimeLimits::moment)) {
        ::kill(-group, SIGKILL);
        process.waitForFinished(TimeLimits::moment);
    }
    // Whatever of the group outlived its leader.
    ::kill(-group, SIGKILL);
}

// Reads the first line a helper writes on its standard output.
QString firstLine(QProcess &process, int timeoutMs)
{
    // The wait ends with a whole line, at the deadline or when the process stops, whichever comes
    // first. The result is empty when nothing was written, which callers take as failure.
    QDeadlineTimer deadline(timeoutMs);
    while (!process.canReadLine() && !deadline.hasExpired() && process.state() == QProcess::Running)
        process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    return QString::fromLocal8Bit(process.readLine()).trimmed();
}

// Looks in the given folders first and then on the PATH, for helpers that distributions install
// outside it.
QString findProgram(const QString &name, const QStringList &folders = {})
{
    const QString found = QStandardPaths::findExecutable(name, folders);
    // With no folders given, the first search has already covered the PATH, so it is not repeated.
    return found.isEmpty() && !folders.isEmpty() ? QStandardPaths::findExecutable(name) : found;
}

} // namespace

// ---------------------------------------------------------------------------

PrivateAccessibilityBus::~PrivateAccessibilityBus()
{
    // The launcher is a client of the session bus, so it ends while that bus still runs. Either
    // call does nothing for a helper that was not started.
    endProcessGroup(m_launcher);
    endProcessGroup(m_sessionBus);
}

// Brings up the session bus, reads its address, starts the launcher on it and waits until the
// launcher can name the accessibility bus. After a refusal, helpers already started keep running
// until the destructor ends them.
std::optional<Refusal> PrivateAccessibilityBus::start(const QString &display,
                                                      const QString &runtimeFolder)
{
    const QString daemon = findProgram(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        return Refusal{QStringLiteral("dbus-daemon is not installed (Debian package dbus)")};
    const QString launcher =
        findProgram(QStringLiteral("at-spi-bus-launcher"),
                    {QStringLiteral("/usr/libexec"), QStringLiteral("/usr/lib/at-spi2-core")});
    if (launcher.isEmpty())
        return Refusal{
            QStringLiteral("at-spi-bus-launcher is not installed (Debian package at-spi2-core)")};

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
    // Inherited addresses would lead the helpers to the buses of the desktop the test was started
    // from, instead of the private ones.
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));

    ownProcessGroup(m_sessionBus);
    m_sessionBus.setProcessEnvironment(environment);
    // With --nofork the daemon stays the process that QProcess started, so its pid goes on leading
    // the group that is ended later. The address goes to descriptor 1, standard output, where
    // firstLine() reads it.
    m_sessionBus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                QStringLiteral("--print-address=1")});
    if (!m_sessionBus.waitForStarted(TimeLimits::answer))
        return Refusal{QStringLiteral("the session bus did not start")};
    m_sessionAddress = firstLine(m_sessionBus, TimeLimits::done);
    if (m_sessionAddress.isEmpty())
        return Refusal{QStringLiteral("the session bus gave no address")};

    // Known only now that the daemon has printed it; the launcher needs it to offer org.a11y.Bus
    // on the private bus.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_sessionAddress);
    ownProcessGroup(m_launcher);
    m_launcher.setProcessEnvironment(environment);
    m_launcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Nothing reads the launcher's standard output, so it is dropped, while its errors still show
    // among the test's own.
    m_launcher.setStandardOutputFile(QProcess::nullDevice());
    m_launcher.start(launcher,
                     {QStringLiteral("--launch-immediately"), QStringLiteral("--a11y=1")});
    if (!m_launcher.waitForStarted(TimeLimits::answer))
        return Refusal{QStringLiteral("at-spi-bus-launcher did not start")};
    QDeadlineTimer deadline(TimeLimits::done);
    // The launcher runs before it can answer, so it is asked again until it gives an address. The
    // deadline is looked at between rounds only; a round may add one D-Bus timeout and the 100 ms
    // pause.
    while (accessibilityBusAddress().isEmpty()) {
        if (deadline.hasExpired() || m_launcher.state() != QProcess::Running)
            return Refusal{QStringLiteral("the accessibility bus did not come up")};
        QThread::msleep(100);
    }
    return std::nullopt;
}

// Asks the launcher over a short-lived connection and returns an empty string when there is no
// connection, no answer or an error.
QString PrivateAccessibilityBus::accessibilityBusAddress() const
{
    // Qt keeps connections by name and hands out the existing one for a known name; the object's
    // address keeps two instances apart.
    const QString name = QStringLiteral("pulsidor-test-session-%1").arg(quintptr(this));
    QString address;
    {
        // The inner block lets this object go before disconnectFromBus(): Qt closes a connection
        // only once no QDBusConnection refers to it any more. Each poll thus begins with a fresh
        // connection.
        QDBusConnection session = QDBusConnection::connectToBus(m_sessionAddress, name);
        if (session.isConnected()) {
            const QDBusMessage reply =
                session.call(QDBusMessage::createMethodCall(
                                 QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                 QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
                             QDBus::Block, dbusTimeoutMs);
            if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                address = reply.arguments().constFirst().toString();
        }
    }
    QDBusConnection::disconnectFromBus(name);
    return address;
}

// ---------------------------------------------------------------------------

QString DesktopSession::missingTools()
{
    // Two places will do: "assistant" in the folder of Qt's own programs, or "assistant-qt6" on
    // the PATH. The tool is reported as missing only when both searches fail.
    if (QStandardPaths::findExecutable(QStringLiteral("assistant"),
                                       {QLibraryInfo::path(QLibraryInfo::BinariesPath)})
            .isEmpty() &&
        QStandardPaths::findExecutable(QStringLiteral("assistant-qt6")).isEmpty())
        return QStringLiteral("Qt Assistant is not installed (Debian package assistant-qt6)");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        return QStringLiteral("xdotool is not installed");
    return QString();
}

std::optional<Refusal> DesktopSession::start()
{
    m_display = qEnvironmentVariable("DISPLAY");
    if (m_display.isEmpty())
        return Refusal{QStringLiteral("no X server: run under with-xvfb.sh")};
    return m_bus.start(m_display, m_runtime.path());
}

// ---------------------------------------------------------------------------

namespace {

const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");

} // namespace

AccessibilityReader::AccessibilityReader(const QString &accessibilityBusAddress)
    : m_connectionName(QStringLiteral("pulsidor-test-a11y-%1").arg(quintptr(this)))
{
    m_bus = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(accessibilityBusAddress, m_connectionName));
}

AccessibilityReader::~AccessibilityReader()
{
    // The reader's own reference has to go first, or the connection would stay open after
    // disconnectFromBus().
    m_bus.reset();
    QDBusConnection::disconnectFromBus(m_connectionName);
}

bool AccessibilityReader::isConnected() const
{
    return m_bus && m_bus->isConnected();
}

// The children of the registry's root are the applications that have registered with the
// accessibility bus.
QList<AccessibilityReader::Node> AccessibilityReader::applications() const
{
    return children({QStringLiteral("org.a11y.atspi.Registry"),
                     QStringLiteral("/org/a11y/atspi/accessible/root")});
}

// Returns the first value of the reply. An error, a timeout and a reply without values all give an
// invalid QVariant, so callers cannot tell them apart and turn them into empty results.
QVariant AccessibilityReader::call(const Node &node, const QString &interface,
                                   const QString &method, const QVariantList &arguments) const
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(node.service, node.path, interface, method);
    message.setArguments(arguments);
    const QDBusMessage reply = m_bus->call(message, QDBus::Block, dbusTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QVariant();
    return reply.arguments().constFirst();
}

// The registry knows applications by bus name only, so the bus daemon itself is asked which
// process owns each name. The result is an invalid node when none matches.
AccessibilityReader::Node AccessibilityReader::applicationOfProcess(qint64 pid) const
{
    const Node bus = {QStringLiteral("org.freedesktop.DBus"),
                      QStringLiteral("/org/freedesktop/DBus")};
    for (const Node &application : applications()) {
        const QVariant process =
            call(bus, QStringLiteral("org.freedesktop.DBus"),
                 QStringLiteral("GetConnectionUnixProcessID"), {application.service});
        // A failed call would convert to 0, so validity is checked before the number is compared.
        if (process.isValid() && process.toLongLong() == pid)
            return application;
    }
    return {};
}

QString AccessibilityReader::name(const Node &node) const
{
    // Properties.Get wraps its value in a variant, hence the two steps of unpacking. After a
    // failed call each step yields an empty value and the name ends up empty.
    return call(node, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                {accessibleInterface, QStringLiteral("Name")})
        .value<QDBusVariant>()
        .variant()
        .toString();
}

// The role name that does not depend on the language; childNamesOfRole() compares against this
// one.
QString AccessibilityReader::roleName(const Node &node) const
{
    return call(node, accessibleInterface, QStringLiteral("GetRoleName")).toString();
}

QString AccessibilityReader::localizedRoleName(const Node &node) const
{
    return call(node, accessibleInterface, QStringLiteral("GetLocalizedRoleName")).toString();
}

QStringList AccessibilityReader::actionNames(const Node &node) const
{
    QStringList names;
    const QVariant reply =
        call(node, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("GetActions"));
    if (!reply.isValid())
        return names;
    // An array of (name, description, key binding).
    const auto list = reply.value<QDBusArgument>();
    // The argument is const on purpose: that selects the overloads that read, while those of a
    // non-const QDBusArgument write. Begin and end calls must pair up, and fields be read in the
    // order they were sent.
    list.beginArray();
    while (!list.atEnd()) {
        QString name, description, keys;
        list.beginStructure();
        list >> name >> description >> keys;
        list.endStructure();
        names << name;
    }
    list.endArray();
    return names;
}

// Goes one level down only; find() repeats it to go deeper. A node without children and a failed
// call both give an empty list.
QList<AccessibilityReader::Node> AccessibilityReader::children(const Node &node) const
{
    QList<Node> nodes;
    if (!isConnected())
        return nodes;
    const QVariant reply = call(node, accessibleInterface, QStringLiteral("GetChildren"));
    if (!reply.isValid())
        return nodes;
    // An array of (bus name, object path).
    const auto list = reply.value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QString service;
        QDBusObjectPath path;
        list.beginStructure();
        list >> service >> path;
        list.endStructure();
        nodes.append({service, path.path()});
    }
    list.endArray();
    return nodes;
}

QRect AccessibilityReader::extents(const Node &node) const
{
    // Coordinates of the screen (ATSPI_COORD_TYPE_SCREEN).
    const QVariant reply = call(node, QStringLiteral("org.a11y.atspi.Component"),
                                QStringLiteral("GetExtents"), {quint32(0)});
    if (!reply.isValid())
        return QRect();
    // Four integers in one structure: 10, 20, 300, 40 becomes a rectangle at (10, 20), 300 wide
    // and 40 high, whose right() is 309. A failed call has already returned a null rectangle.
    const auto box = reply.value<QDBusArgument>();
    int x = 0, y = 0, width = 0, height = 0;
    box.beginStructure();
    box >> x >> y >> width >> height;
    box.endStructure();
    return QRect(x, y, width, height);
}

bool AccessibilityReader::isSelected(const Node &node) const
{
    // A set of states, bits of two 32-bit words; "selected" is state 23.
    constexpr int selected = 23;
    const QVariant reply = call(node, accessibleInterface, QStringLiteral("GetState"));
    if (!reply.isValid())
        return false;
    QList<quint32> words;
    // The list may arrive still packed in a QDBusArgument or already converted by Qt; both forms
    // are taken.
    if (reply.canConvert<QDBusArgument>())
        reply.value<QDBusArgument>() >> words;
    else
        words = reply.value<QList<quint32>>();
    // The first word holds states 0 to 31, so state 23 is the bit 0x00800000 there. A first word
    // of 0x00800001 counts as selected, 0x00400000 does not.
    return !words.isEmpty() && (words.constFirst() & (1u << selected)) != 0;
}

QString AccessibilityReader::text(const Node &node) const
{
    // From offset 0 to -1, which stands for the end of the text.
    return call(node, QStringLiteral("org.a11y.atspi.Text"), QStringLiteral("GetText"), {0, -1})
        .toString();
}

// Hands back the control's own answer; a failed call counts as false.
bool AccessibilityReader::setText(const Node &node, const QString &text) const
{
    return call(node, QStringLiteral("org.a11y.atspi.EditableText"),
                QStringLiteral("SetTextContents"), {text})
        .toBool();
}

// Searches depth first and tests a node before its children, so the first match in tree order
// wins. A depth of 0 tests the root alone, 1 adds its children. Every node passed without a match
// costs at least one D-Bus call while depth remains, so a tight depth keeps the search short.
AccessibilityReader::Node AccessibilityReader::find(const Node &root,
                                                    const std::function<bool(const Node &)> &match,
                                                    int depth) const
{
    if (match(root))
        return root;
    if (depth <= 0)
        return {};
    for (const Node &child : children(root)) {
        const Node found = find(child, match, depth - 1);
        if (found.isValid())
            return found;
    }
    return {};
}

// Uses the first node with that role and ignores later ones. A child without a name adds an empty
// string, so positions in the list match those of the children.
QStringList AccessibilityReader::childNamesOfRole(const Node &root, const QString &role,
                                                  int depth) const
{
    const Node found = find(
        root, [&](const Node &node) { return roleName(node) == role; }, depth);
    QStringList names;
    if (!found.isValid())
        return names;
    for (const Node &child : children(found))
        names << name(child);
    return names;
}

// ---------------------------------------------------------------------------

ProgramProcess::ProgramProcess(const QProcessEnvironment &environment)
{
    m_environment = QProcessEnvironment::systemEnvironment();
    // Nothing of the test's own session.
    for (const char *name :
         {"DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY",
          "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        m_environment.remove(QLatin1String(name));
    const QDir home(m_home.path());
    for (const char *folder : {"data", "config", "cache", "run"})
        home.mkpath(QLatin1String(folder));
    // A runtime folder must belong to its user alone, mode 0700, or programs that use it may
    // complain or refuse it.
    QFile::setPermissions(home.filePath(QStringLiteral("run")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_environment.insert(QStringLiteral("HOME"), home.path());
    m_environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                         home.filePath(QStringLiteral("config")));
    m_environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder());
    // xdotool reaches X windows only, so the program must not pick another platform.
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Built with the sanitizers, the program meets on a real X server and a
    // session bus libraries that trip them in code of their own.
    const QString asan = m_environment.value(QStringLiteral("ASAN_OPTIONS"));
    if (m_environment.contains(QStringLiteral("ASAN_OPTIONS")))
        m_environment.insert(
            QStringLiteral("ASAN_OPTIONS"),
            asan + QStringLiteral(":suppressions=" PULSIDOR_SUPPORT_DIR "/x-libraries.asan.supp"));
    const QString lsan = m_environment.value(QStringLiteral("LSAN_OPTIONS"));
    // Options are joined by colons: "verbosity=1" becomes "verbosity=1:suppressions=" and the
    // path, while an unset variable starts straight with "suppressions=".
    m_environment.insert(
        QStringLiteral("LSAN_OPTIONS"),
        (lsan.isEmpty() ? QString() : lsan + QLatin1Char(':')) +
            QStringLiteral("suppressions=" PULSIDOR_SUPPORT_DIR "/x-libraries.lsan.supp"));
    // Last, so that the caller's values replace those set above; this is how the display and the
    // bus addresses can be passed in.
    m_environment.insert(environment);
}

ProgramProcess::~ProgramProcess()
{
    // Viewers are found by their parent, so they have to be listed while the program lives; once
    // it is gone, its children belong to another process.
    const QList<qint64> viewers = viewerProcesses();
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(TimeLimits::moment);
    }
    for (const qint64 viewer : viewers)
        ::kill(pid_t(viewer), SIGKILL);
}

QString ProgramProcess::runtimeFolder() const
{
    return QDir(m_home.path()).filePath(QStringLiteral("run"));
}

// Returns once the program has a visible window, and takes the first one found as the main window
// that later clicks refer to. After a refusal, a program still running is left to the destructor.
std::optional<Refusal> ProgramProcess::start()
{
    m_process.setProcessEnvironment(m_environment);
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_process.start(QStringLiteral(PULSIDOR_PROGRAM), {});
    if (!m_process.waitForStarted(TimeLimits::answer))
        return Refusal{QStringLiteral("the program did not start")};
    QDeadlineTimer deadline(TimeLimits::slow);
    while (m_window.isEmpty()) {
        const QStringList windows = visibleWindows();
        if (!windows.isEmpty())
            m_window = windows.constFirst();
        else if (m_process.state() != QProcess::Running)
            return Refusal{QStringLiteral("the program ended before it showed a window")};
        else if (deadline.hasExpired())
            return Refusal{QStringLiteral("the program showed no window")};
        else
            // Also notices the program's end (then the state is NotRunning).
            m_process.waitForFinished(100);
    }
    return std::nullopt;
}

// Runs one xdotool command on the program's display and returns its output, whatever the outcome.
// `ok` may be null; it becomes true only for a normal exit with code 0 in time.
QString ProgramProcess::xdotool(const QStringList &arguments, bool *ok) const
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_environment.value(QStringLiteral("DISPLAY")));
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral("xdotool"), arguments);
    const bool finished = tool.waitForFinished(TimeLimits::done);
    if (!finished)
        tool.kill();
    if (ok)
        *ok = finished && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

// Window ids as xdotool prints them, one to a line. They stay strings, as they are only compared
// and passed back to xdotool.
QStringList ProgramProcess::visibleWindows() const
{
    return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                    QStringLiteral("--pid"), QString::number(pid())})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString ProgramProcess::windowUnderPointer() const
{
    const QStringList location =
        xdotool({QStringLiteral("getmouselocation"), QStringLiteral("--shell")})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : location)
        if (line.startsWith(QLatin1String("WINDOW=")))
            return line.mid(7);
    return QString();
}

// The point is relative to the main window's top left corner. Returns false when that window could
// not be brought under the pointer in time or the click failed.
bool ProgramProcess::clickInWindow(int x, int y, int button)
{
    // Nothing keeps the windows apart on a bare X server: the help viewer
    // may have opened over the point, and may come forward again while it
    // starts. The click goes once the point shows the main window.
    QDeadlineTimer deadline(TimeLimits::done);
    for (;;) {
        xdotool({QStringLiteral("windowraise"), m_window});
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), m_window,
                 QString::number(x), QString::number(y)});
        if (windowUnderPointer() == m_window)
            break;
        if (deadline.hasExpired())
            return false;
    }
    bool ok = false;
    xdotool({QStringLiteral("click"), QString::number(button)}, &ok);
    return ok;
}

// Takes screen coordinates and raises nothing, so the click goes to whatever window lies on top
// there. Move and click share one command, which leaves no gap between two xdotool runs.
bool ProgramProcess::clickOnScreen(int x, int y, int button)
{
    bool ok = false;
    xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y),
             QStringLiteral("click"), QString::number(button)},
            &ok);
    return ok;
}

// No window is named, so the key goes to the one that has the keyboard focus.
bool ProgramProcess::pressKey(const QString &key)
{
    bool ok = false;
    xdotool({QStringLiteral("key"), key}, &ok);
    return ok;
}

qint64 ProgramProcess::openHelp(int timeoutMs)
{
    // "Aide", the fifth icon of the command bar (48 x 48 at 660, 10).
    if (!clickInWindow(684, 34))
        return 0;
    // Starts after the click, which has a time limit of its own, so the whole call may take longer
    // than `timeoutMs`.
    QDeadlineTimer deadline(timeoutMs);
    qint64 viewer = 0;
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        // The process appears before its window does. Its pid is kept once found, and later rounds
        // look for the window only; value(0) gives 0 while the list is empty.
        if (!viewer)
            viewer = viewerProcesses().value(0);
        const QString window =
            viewer ? xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                              QStringLiteral("--pid"), QString::number(viewer)})
                         .section(QLatin1Char('\n'), 0, 0)
                         .trimmed()
                   : QString();
        if (!window.isEmpty()) {
            // Beside the main window, at the screen's left edge, clear of
            // the points the tests click.
            xdotool(
                {QStringLiteral("windowmove"), window, QStringLiteral("0"), QStringLiteral("0")});
            return viewer;
        }
        // Also notices the program's end.
        m_process.waitForFinished(100);
    }
    return 0;
}

// Reads /proc for children of the program whose name starts with "assistant", which covers both
// names that missingTools() accepts.
QList<qint64> ProgramProcess::viewerProcesses() const
{
    QList<qint64> viewers;
    const qint64 program = pid();
    // A program that is not running has no pid, and 0 is the parent that /proc gives for the first
    // process, so it must not be compared.
    if (program <= 0)
        return viewers;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 candidate = entry.toLongLong(&number);
        // Entries such as "self" are no numbers and are ruled out before anything is looked up for
        // them.
        if (number && parentProcess(candidate) == program &&
            processName(candidate).startsWith(QLatin1String("assistant")) &&
            !processHasEnded(candidate))
            viewers << candidate;
    }
    return viewers;
}
