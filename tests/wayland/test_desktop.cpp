// The whole program as its start-up makes it (the real main loop, the real
// help viewer, the private print queue of with-cupsd.sh), driven through
// its commands on the desktop it is given: the headless platform in the
// usual run, a Wayland compositor in the Wayland run (with-weston.sh),
// where the compositor, not the program, places the windows and gives the
// keyboard focus.

#include "about/help/hhcomp.h"
#include "about/propos.h"
#include "app/confirmation.h"
#include "app/principal.h"
#include "app/startup.h"
#include "common/messages.h"
#include "common/windowplacement.h"
#include "examination/armchart.h"
#include "support/activation.h"
#include "support/children.h"
#include "support/modalwatch.h"
#include "support/printfixture.h"
#include "support/processes.h"
#include "support/programharness.h"
#include "support/quitfilter.h"
#include "support/timelimits.h"
#include "support/typing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QSpinBox>
#include <QStyleOptionSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <signal.h>
#include <unistd.h>

namespace {

// Every warning the program gave, from its start-up on.
QStringList &warnings()
{
    static QStringList list;
    return list;
}
QtMessageHandler &chainedHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}
void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Not the program's: what the headless platform cannot do, and a
    // session with no runtime folder (a test run's, not a desktop's).
    const bool fromTheTestRun =
        message.startsWith(QLatin1String("This plugin does not support")) ||
        message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"));
    if (type != QtDebugMsg && type != QtInfoMsg && !fromTheTestRun)
        warnings() << message;
    if (chainedHandler())
        chainedHandler()(type, context, message);
}
void recordMessages()
{
    chainedHandler() = qInstallMessageHandler(recordMessage);
}

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// One variable of a running process's environment.
QByteArray environmentOf(qint64 pid, const QByteArray &name)
{
    QFile file(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &entry : file.readAll().split('\0'))
        if (entry.startsWith(name + '='))
            return entry.mid(name.size() + 1);
    return {};
}

// The middle of a spin box's up or down arrow.
QPoint arrow(QSpinBox *box, QStyle::SubControl control)
{
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame |
                         QStyle::SC_SpinBoxEditField;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    return box->style()->subControlRect(QStyle::CC_SpinBox, &option, control, box).center();
}

} // namespace

class TestDesktop : public QObject {
    Q_OBJECT
public:
    // The viewer's data home outlives the test object: the viewer the end
    // of the run opens writes there until the program has ended it.
    TestDesktop(TForm1 &window, const QTemporaryDir &scratch, ModalWatch &modals)
        : m_window(window), m_scratch(scratch), m_modals(modals)
    {
    }

    // Opens the real help viewer, as "Aide" does, and waits until it has
    // read its orders: its process id, 0 when there is no viewer.
    qint64 openTheViewer();

private slots:
    void initTestCase();
    void cleanupTestCase();
    void runsOnTheDesktopItWasGiven();
    void windowPlacedFramelessAndFixed();
    void newThenCalculate();
    void printGoesToTheQueue();
    void aboutBoxModalOverTheWindow();
    void helpOpensInTheRealViewer();
    void quitAnsweredNoKeepsRunning();
    void nothingWarned();

private:
    template <typename T = QWidget> T *child(const char *name) const
    {
        return namedChild<T>(m_window, QLatin1String(name));
    }
    QString text(const char *name) const { return fieldTextOf(m_window, QLatin1String(name)); }
    void click(const char *name) const { QTest::mouseClick(child(name), Qt::LeftButton); }
    void useTheRealViewer();
    // Types `surname` over the one the sheet has.
    void typeSurname(const QString &surname) const
    {
        auto *field = child<QLineEdit>("EditNOM");
        field->setFocus();
        field->selectAll();
        typeText(field, surname);
    }
    void stepTo(const char *name, int value) const
    {
        auto *box = child<QSpinBox>(name);
        while (box->value() != value) {
            const int before = box->value();
            QTest::mouseClick(
                box, Qt::LeftButton, {},
                arrow(box, value > before ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown));
            if (box->value() == before)
                return;
        }
    }
    // What a modal window of the program has to be on this desktop: over the
    // main window, which it belongs to and which takes no input meanwhile,
    // with the keyboard focus.
    void checkModalOverTheWindow(QWidget *modal)
    {
        QVERIFY(QTest::qWaitForWindowExposed(modal));
        QCOMPARE(QApplication::activeModalWidget(), modal);
        QCOMPARE(modal->windowHandle()->transientParent(), m_window.windowHandle());
        QVERIFY(waitUntilActive(modal));
        const QString surname = text("EditNOM");
        QTest::mouseClick(m_window.windowHandle(), Qt::LeftButton, {},
                          child("Image5")->geometry().center());
        QCOMPARE(text("EditNOM"), surname);
    }

    TForm1 &m_window;
    // The window as the start-up left it, before any test clicked.
    struct {
        QString rightPulse;
        QString rightTitle;
        QWidget *focus = nullptr;
    } m_atStart;
    QtMessageHandler m_outerHandler = nullptr;
    std::unique_ptr<QuitFilter> m_quits;
    const QTemporaryDir &m_scratch;
    // The boxes open on screen: those a step expects are handed to it, any
    // other fails the test at once.
    ModalWatch &m_modals;
};

void TestDesktop::initTestCase()
{
    // Over the test library's own handler, for the time of the tests.
    m_outerHandler = chainedHandler();
    recordMessages();
    m_quits = std::make_unique<QuitFilter>();
    QVERIFY2(!keptJobsDir().isEmpty(), "run under with-cupsd.sh");
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    // Under Wayland a window cannot take the focus: the compositor gives it.
    QVERIFY(waitUntilActive(&m_window));
    m_atStart = {text("EDITPULSEE"), m_window.rightChart().title(), QApplication::focusWidget()};
}

void TestDesktop::cleanupTestCase()
{
    m_quits.reset();
    qInstallMessageHandler(chainedHandler());
    chainedHandler() = m_outerHandler;
}

void TestDesktop::runsOnTheDesktopItWasGiven()
{
    // The platform asked for, with no fallback: under with-weston.sh that
    // is Wayland, on the compositor's socket.
    QCOMPARE(QGuiApplication::platformName(), QString::fromLocal8Bit(qgetenv("QT_QPA_PLATFORM")));
    if (onWayland())
        QVERIFY(!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
    QVERIFY(m_window.windowHandle()->isExposed());
    // The start-up's Calculate ran over the start values.
    QCOMPARE(m_atStart.rightPulse, QStringLiteral("45"));
    QCOMPARE(m_atStart.rightTitle, QStringLiteral("Pression normale"));
    QCOMPARE(m_atStart.focus, child("MMJPanel1"));
}

void TestDesktop::windowPlacedFramelessAndFixed()
{
    QWindow *handle = m_window.windowHandle();
    QCOMPARE(m_window.size(), QSize(792, 566));
    // Nothing lets the user resize it, and no frame is drawn around it.
    QCOMPARE(handle->minimumSize(), QSize(792, 566));
    QCOMPARE(handle->maximumSize(), QSize(792, 566));
    QVERIFY(handle->flags() & Qt::FramelessWindowHint);
    QCOMPARE(handle->frameMargins(), QMargins());
    if (windowsPlaceThemselves()) {
        QScreen *screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        QRect centred(QPoint(), m_window.frameGeometry().size());
        centred.moveCenter(screen->availableGeometry().center());
        QCOMPARE(m_window.frameGeometry().topLeft(), centred.topLeft());
    } else {
        // The compositor placed it: the program asked for no place.
        QVERIFY(!m_window.testAttribute(Qt::WA_Moved));
    }
}

void TestDesktop::newThenCalculate()
{
    click("Image5");
    QCOMPARE(text("EditNOM"), QString());
    QCOMPARE(text("EDITPULSEE"), QString());
    QVERIFY(child("EditNOM")->hasFocus());
    typeText(child("EditNOM"), QStringLiteral("Dupré"));
    QCOMPARE(text("EditNOM"), QStringLiteral("DUPRÉ"));
    QTest::keyClick(child("EditNOM"), Qt::Key_Tab);
    QVERIFY(child("EditPRENOM")->hasFocus());
    typeText(child("EditPRENOM"), QStringLiteral("Hélène"));

    stepTo("EDITSYSTOLIQUE", 80);
    stepTo("EDITDIASTOLIQUE", 80);
    stepTo("EDITSYSTOLIQUEG", 61);
    stepTo("EDITDIASTOLIQUEG", 36);
    click("Image10");
    QStringList results;
    for (const char *name :
         {"EDITPULSEE", "EDITRATIO", "EDITMOYENNE", "EDITPULSEEG", "EDITRATIOG", "EDITMOYENNEG"})
        results << text(name);
    QCOMPARE(results, (QStringList{"0", "0", "80", "25", "0,40983606557377", "44,3333333333333"}));
    QCOMPARE(m_window.rightChart().title(), QStringLiteral("Hypotension artérielle"));
    QCOMPARE(m_window.leftChart().title(), QStringLiteral("Hypotension artérielle"));
}

void TestDesktop::printGoesToTheQueue()
{
    QVERIFY(emptyPrintQueue());
    typeSurname(QStringLiteral("Dupré"));
    QString asked;
    QVERIFY(m_modals.expect([this] { click("Image11"); },
                            [&](QWidget *modal) {
                                auto *box = qobject_cast<QMessageBox *>(modal);
                                QVERIFY(box);
                                QCOMPARE(box->objectName(), QLatin1String(confirmationDialogName));
                                asked = box->text();
                                checkModalOverTheWindow(box);
                                // Enter answers "&Oui", the default button.
                                QTest::keyClick(box, Qt::Key_Return);
                            }));
    QCOMPARE(asked, QStringLiteral("Imprimer le contenu de la fiche en cours ?         "));
    QTRY_VERIFY_WITH_TIMEOUT(keptJobs().size() == 1 && printQueueIdle(), TimeLimits::printed);
    const QVector<PdfPage> pages = readPdfWords(keptJobs().constFirst());
    QCOMPARE(pages.size(), 1);
    const QString nameLabel = labelShowing(ReportSheet::Field::Surname);
    QCOMPARE(checkLabelText(pages.constFirst(), nameLabel, QStringLiteral("DUPRÉ")), QString());
    QVERIFY(waitUntilActive(&m_window));
}

void TestDesktop::aboutBoxModalOverTheWindow()
{
    QVERIFY(m_modals.expect(
        [this] { click("Image7"); },
        [&](QWidget *modal) {
            QCOMPARE(modal, static_cast<QWidget *>(ProposForm));
            checkModalOverTheWindow(modal);
            QCOMPARE(modal->windowHandle()->frameMargins(), QMargins());
            if (windowsPlaceThemselves())
                QCOMPARE(modal->pos(), TProposForm::firstPlace(m_window.frameGeometry()));
            else
                QVERIFY(!modal->testAttribute(Qt::WA_Moved));
            // A right-click closes it.
            QTest::mouseClick(modal->windowHandle(), Qt::RightButton, {}, QPoint(20, 100));
            QTRY_VERIFY(!modal->isVisible());
        }));
    QVERIFY(!ProposForm->isVisible());
    QVERIFY(waitUntilActive(&m_window));
}

void TestDesktop::useTheRealViewer()
{
    // Assistant keeps its copy of the collection under the data home: a
    // scratch one here.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_scratch.path()));
    m_window.help()->setViewerProgram(QString());
    m_window.help()->setSearchFolders({QStringLiteral(BUILT_HELP_DIR)});
}

void TestDesktop::helpOpensInTheRealViewer()
{
    if (HHComp::findViewer().isEmpty())
        QSKIP("Qt Assistant is not installed (Debian package assistant-qt6)");
    useTheRealViewer();

    click("Image8");
    const qint64 viewer = m_window.help()->viewerProcessId();
    QVERIFY(viewer > 0);
    // It opened the collection and read its orders: it got past reaching
    // its display, where a Qt program that cannot reach it ends.
    QTRY_VERIFY_WITH_TIMEOUT(
        QFile::exists(m_scratch.filePath(QStringLiteral("pulsidor/aide/Pulsidor.qhc"))),
        TimeLimits::process);
    QTRY_COMPARE_WITH_TIMEOUT(unreadInput(viewer), 0, TimeLimits::process);
    // On the same desktop as the program.
    QCOMPARE(environmentOf(viewer, "QT_QPA_PLATFORM"), qgetenv("QT_QPA_PLATFORM"));
    QCOMPARE(environmentOf(viewer, "WAYLAND_DISPLAY"), qgetenv("WAYLAND_DISPLAY"));

    // (The viewer's window has the keyboard focus now, if it is shown.)
    QTest::keyClick(child("EditPRENOM"), Qt::Key_F1);
    QCOMPARE(m_window.help()->viewerProcessId(), viewer);
    QTRY_COMPARE_WITH_TIMEOUT(unreadInput(viewer), 0, TimeLimits::process);
    QVERIFY(m_window.help()->isViewerRunning());

    // Closed again, the keyboard goes back to the main window for the
    // other tests (the end of the run opens a viewer of its own).
    m_window.help()->askViewerToClose();
    QTRY_VERIFY_WITH_TIMEOUT(processIsGone(viewer), TimeLimits::done);
    QVERIFY(waitUntilActive(&m_window));
}

qint64 TestDesktop::openTheViewer()
{
    if (HHComp::findViewer().isEmpty())
        return 0;
    useTheRealViewer();
    click("Image8");
    const qint64 viewer = m_window.help()->viewerProcessId();
    if (viewer > 0 &&
        !QTest::qWaitFor([viewer] { return unreadInput(viewer) == 0; }, TimeLimits::process))
        qWarning("the help viewer did not read its orders");
    return viewer;
}

void TestDesktop::quitAnsweredNoKeepsRunning()
{
    typeSurname(QStringLiteral("Lambert"));
    QString asked;
    QVERIFY(m_modals.expect([this] { click("Image3"); },
                            [&](QWidget *modal) {
                                auto *box = qobject_cast<QMessageBox *>(modal);
                                QVERIFY(box);
                                asked = box->text();
                                checkModalOverTheWindow(box);
                                auto *no = box->findChild<QAbstractButton *>(
                                    QLatin1String(Messages::noButtonName));
                                QVERIFY(no);
                                QTest::mouseClick(no, Qt::LeftButton);
                            }));
    QCOMPARE(asked, TForm1::quitQuestion());
    QCOMPARE(m_quits->quits, 0);
    QVERIFY(m_window.isVisible());
    QCOMPARE(text("EditNOM"), QStringLiteral("LAMBERT"));
}

void TestDesktop::nothingWarned()
{
    QVERIFY2(warnings().isEmpty(), qPrintable(warnings().join(u'\n')));
}

// The tests run inside the program's own main loop, started as the
// program starts; then the Quit command, answered "&Oui", ends it.
int main(int argc, char *argv[])
{
    useFrenchSettings();
    recordMessages();
    int failures = -1;
    qint64 viewer = 0;
    bool quitAsked = false;
    bool stuck = false;
    const QTemporaryDir scratch;
    std::unique_ptr<ModalWatch> modals;
    QStringList unexpected;
    const int status = runPulsidor(argc, argv, [&](TForm1 &window) {
        // Watching to the end of the main loop, and gone with it.
        modals = std::make_unique<ModalWatch>();
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&] {
            unexpected = modals->unexpected();
            modals.reset();
        });
        {
            TestDesktop test(window, scratch, *modals);
            failures = QTest::qExec(&test, argc, argv);
            // The Quit command is to close the viewer.
            viewer = test.openTheViewer();
        }
        quitAsked = modals->expect(
            [&] {
                QTest::mouseClick(window.findChild<QWidget *>(QStringLiteral("Image3")),
                                  Qt::LeftButton);
            },
            [](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Return); });
        // The quit request ends the loop; should it not, the run fails.
        QTimer::singleShot(TimeLimits::done, qApp, [&] {
            stuck = true;
            QCoreApplication::exit(1);
        });
    });
    if (failures != 0)
        return failures < 0 ? 1 : failures;
    // A box nobody expected, outside the tests (the quit's own steps): said
    // when it came.
    if (!unexpected.isEmpty())
        return 1;
    if (!quitAsked || stuck || status != 0) {
        fprintf(stderr, "FAIL: the Quit command answered yes did not end the program (%d)\n",
                status);
        return 1;
    }
    if (viewer > 0 && !processIsGone(viewer)) {
        fprintf(stderr, "FAIL: the help viewer outlived the program\n");
        return 1;
    }
    if (!warnings().isEmpty()) {
        fprintf(stderr, "FAIL: warnings at the end:\n%s\n", qPrintable(warnings().join(u'\n')));
        return 1;
    }
    printf("PASS: the Quit command answered yes ended the program with status 0\n");
    return 0;
}

#include "test_desktop.moc"
