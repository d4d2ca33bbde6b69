// The floor of the start-up: a bare Qt Widgets window of the main window's
// size, doing nothing, that quits right after its first painted frame.
#include "firstframe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QuitAfterFirstFrame quitter({QStringLiteral("floor")}, [](QObject *) { return true; });
    app.installEventFilter(&quitter);
    QWidget window;
    window.setObjectName(QStringLiteral("floor"));
    window.setFixedSize(792, 566);
    window.show();
    app.exec();
    return quitter.framePainted() ? 0 : 1;
}
