// The floor of the start-up: a bare Qt Widgets window of the main window's
// size, doing nothing, that quits right after its first painted frame.
#include "firstframe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    return runUntilFirstFrame(app, window);
}
