// The reference of the start-up as the eye sees it: a bare Qt Widgets
// window of the main window's size holding the texts the main window shows
// as it opens, one label each, in the same fonts at the same places, on the
// main window's green. It stays open until it is closed: what its first
// complete picture costs is what any Qt window of that text costs.
//
// With --bare, the same window with no label: the toolkit's floor. With
// --ask too, a click in it asks a question in a box titled "Confirmation"
// and "Yes" ends the program: the floor of a program that asks before it
// ends.
#include "windowtexts.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPalette>
#include <QWidget>

#include <cstring>

namespace {

class Window : public QWidget {
public:
    bool asks = false;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        QWidget::mousePressEvent(event);
        if (asks && QMessageBox::question(this, QStringLiteral("Confirmation"),
                                          QStringLiteral("Quitter ?")) == QMessageBox::Yes)
            QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    Window window;
    window.setFixedSize(792, 566);
    window.setWindowTitle(QStringLiteral("Référence"));
    bool bare = false;
    for (int i = 1; i < argc; ++i) {
        bare = bare || std::strcmp(argv[i], "--bare") == 0;
        window.asks = window.asks || std::strcmp(argv[i], "--ask") == 0;
    }
    if (!bare) {
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, QColor(36, 94, 36));
        palette.setColor(QPalette::WindowText, Qt::white);
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        for (const Text &text : windowTexts) {
            auto *label = new QLabel(QString::fromUtf8(text.text), &window);
            QFont font(QString::fromLatin1(text.family));
            font.setPixelSize(text.pixels);
            font.setBold(text.bold);
            label->setFont(font);
            label->setGeometry(text.x, text.y, text.width, text.height);
        }
    }
    window.show();
    return app.exec();
}
