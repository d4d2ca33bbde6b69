#include "startup.h"

#include "app/assembly.h"
#include "app/endsignals.h"
#include "app/platformchoice.h"
#include "app/principal.h"
#include "app/sessionbus.h"
#include "common/config.h"
#include "common/frenchtexts.h"
#include "common/picture.h"
#include "common/screentext.h"
#include "common/windowplacement.h"
#include "report/printservice.h"

#include "about/help/helptimes.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProcess>
#include <QScreen>
#include <QTimer>

void nameTheApplication()
{
    QApplication::setApplicationName(QStringLiteral("pulsidor"));
    QApplication::setApplicationVersion(QString::fromLatin1(Program::version));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(Program::applicationId));
    QApplication::setWindowIcon(programIcon());
}

// The windows gone, what they left in the event queue as they went is done
// while Qt still stands. An animation of a widget (a button's hover, a
// default button's pulse) that stopped as its window went asks the
// animation clock to stop through that queue, and the clock then stops its
// timer through it in its turn: two rounds. Left undone, the timer is
// stopped only as the main thread's storage goes at the very end of the
// process, after Qt's own data: under Wine the program then at times
// aborted on std::bad_alloc after its last window had gone.
namespace {

void finishWhatTheWindowsLeft()
{
    for (int round = 0; round < 2; ++round)
        QCoreApplication::sendPostedEvents();
}

// The processes the windows ended as they went (the help viewer, ended
// outright, handed to the application), collected once the system says
// they have gone: the windows are gone, and the events are served
// meanwhile, for HelpTimes::endedOutright at most. The events are served
// by the dispatcher itself, which a loop told to end (a second Quit still
// queued as the windows went) does not refuse.
void collectWhatTheWindowsEnded()
{
    const auto running = [] {
        for (QProcess *process :
             qApp->findChildren<QProcess *>(QString(), Qt::FindDirectChildrenOnly))
            if (process->state() != QProcess::NotRunning)
                return true;
        return false;
    };
    const QDeadlineTimer deadline(HelpTimes::endedOutright);
    QTimer wake; // for the deadline, should no event come
    wake.setSingleShot(true);
    wake.start(HelpTimes::endedOutright);
    while (running() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    qDeleteAll(qApp->findChildren<QProcess *>(QString(), Qt::FindDirectChildrenOnly));
}

} // namespace

int runPulsidor(int argc, char *argv[], const std::function<void(TForm1 &)> &started)
{
    // On a Qt whose Wayland client may abort as a window closes, the X
    // platform where the desktop offers one; the help viewer follows.
    choosePlatform(argc, argv);
    askForNoSessionBusOfItsOwn();
    QApplication app(argc, argv);
    nameTheApplication();
    // The whole interface is French: so are the edit menus and the standard
    // buttons that Qt draws, whatever the system's language.
    FrenchTexts::installQtTranslation();
    // Ended by the session (SIGTERM, SIGHUP) or from a terminal (SIGINT), the
    // program ends as when the desktop closes its window: no question, every
    // loop left (a box that is open answers as if closed), the windows
    // destroyed (the help viewer with them), exit status 0. Made before the
    // windows, so that it is still there while they go.
    EndSignals endSignals;
    QObject::connect(&endSignals, &EndSignals::endRequested, &app,
                     [] { QCoreApplication::exit(0); });

    {
        // The main window, the about box and the report sheet, made in their
        // order and wired together.
        ProgramAssembly program(makePlatformPrintService());
        TForm1 &mainWindow = *program.window;
        // Every caption drawn whole, at every scale of the screen.
        ScreenText::setUp();

        // Centred on the screen, where the window system lets a window place
        // itself (under Wayland the compositor places it), with its top-left
        // corner and its command bar kept on the screen: a screen smaller than
        // the window, as at 200 % on 1920 x 1080, shows its top.
        QScreen *screen = QGuiApplication::primaryScreen();
        if (screen && windowsPlaceThemselves()) {
            const QRect frame = mainWindow.frameGeometry();
            const QPoint inFrame = mainWindow.geometry().topLeft() - frame.topLeft();
            const QRect mustShow =
                QRect(0, 0, 1, 1) | mainWindow.commandBarArea().translated(inFrame);
            mainWindow.move(placeInside(frame.size(), screen->availableGeometry(), mustShow));
        }
        mainWindow.show();
        if (started)
            QTimer::singleShot(0, &mainWindow, [&] { started(mainWindow); });
        app.exec();
    }
    finishWhatTheWindowsLeft();
    collectWhatTheWindowsEnded();
    return 0;
}
