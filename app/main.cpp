#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("PULSIDOR " PULSIDOR_VERSION));
    QWidget window;
    window.show();
    return app.exec();
}
