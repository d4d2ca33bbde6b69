#include "app/errorbox.h"
#include "about/propos.h"
#include "app/principal.h"
#include "report/impression.h"

#include <QApplication>
#include <QFont>
#include <QScreen>

namespace {

// Start-up: the application, its title, then the program's top-level
// objects in their order; the main loop shows the main window centred.
int run(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pulsidor"));
    QApplication::setApplicationDisplayName(QStringLiteral("PULSIDOR " PULSIDOR_VERSION));
    QApplication::setApplicationVersion(QStringLiteral(PULSIDOR_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(PULSIDOR_APP_ID));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/main-icon.svg")));
    // Where fontconfig has no alias for the fonts the windows were drawn with.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));

    TForm1 mainWindow;
    Form1 = &mainWindow;
    TProposForm aboutBox;
    ProposForm = &aboutBox;
    TQuickReportImage reportSheet(&mainWindow);
    QuickReportImage = &reportSheet;

    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = mainWindow.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        mainWindow.move(frame.topLeft());
    }
    mainWindow.show();
    app.exec();
    QuickReportImage = nullptr;
    ProposForm = nullptr;
    Form1 = nullptr;
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return run(argc, argv);
}
