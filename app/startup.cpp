#include "startup.h"

#include "about/help/hhcomp.h"
#include "about/propos.h"
#include "app/endsignals.h"
#include "app/platformchoice.h"
#include "app/principal.h"
#include "app/sessionbus.h"
#include "common/config.h"
#include "common/frenchtexts.h"
#include "common/picture.h"
#include "common/windowplacement.h"
#include "report/impression.h"
#include "report/printservice.h"

#include <QApplication>
#include <QFont>
#include <QScreen>
#include <QTimer>

void nameTheApplication()
{
    QApplication::setApplicationName(QStringLiteral("pulsidor"));
    QApplication::setApplicationVersion(QString::fromLatin1(Program::version));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(Program::applicationId));
    QApplication::setWindowIcon(programIcon());
}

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
    // Where fontconfig has no alias for the fonts the windows were drawn with.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));

    // Ended by the session (SIGTERM, SIGHUP) or from a terminal (SIGINT), the
    // program ends as when the desktop closes its window: no question, every
    // loop left (a box that is open answers as if closed), the windows
    // destroyed (the help viewer with them), exit status 0. Made before the
    // windows, so that it is still there while they go.
    EndSignals endSignals;
    QObject::connect(&endSignals, &EndSignals::endRequested, &app,
                     [] { QCoreApplication::exit(0); });

    // The three objects in their order, each handed to the main window as
    // it is made; the help component is the main window's own.
    TForm1 mainWindow;
    Form1 = &mainWindow;
    mainWindow.setHelp(new HHComp(QStringLiteral("Pulsidor.qhc")));
    TProposForm aboutBox;
    ProposForm = &aboutBox;
    mainWindow.setAboutBox(&aboutBox);
    TQuickReportImage reportSheet(makePlatformPrintService());
    QuickReportImage = &reportSheet;
    mainWindow.setReportSheet(&reportSheet);

    // Centred on the screen, where the window system lets a window place
    // itself (under Wayland the compositor places it), with its top-left
    // corner and its command bar kept on the screen: a screen smaller than
    // the window, as at 200 % on 1920 x 1080, shows its top.
    QScreen *screen = QGuiApplication::primaryScreen();
    if (screen && windowsPlaceThemselves()) {
        const QRect frame = mainWindow.frameGeometry();
        const QPoint inFrame = mainWindow.geometry().topLeft() - frame.topLeft();
        const QRect mustShow = QRect(0, 0, 1, 1) | mainWindow.commandBarArea().translated(inFrame);
        mainWindow.move(placeInside(frame.size(), screen->availableGeometry(), mustShow));
    }
    mainWindow.show();
    if (started)
        QTimer::singleShot(0, &mainWindow, [&] { started(mainWindow); });
    app.exec();

    QuickReportImage = nullptr;
    ProposForm = nullptr;
    Form1 = nullptr;
    return 0;
}
