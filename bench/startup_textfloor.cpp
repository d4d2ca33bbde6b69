// A second reference for the start-up, not a goal: the bare window of the
// floor that also draws, with QPainter alone and no widget, the texts the
// main window shows at start-up, in the same fonts (asked for by the same
// installed names) at the same places, and quits right after that first
// frame. What it costs over the bare window is what drawing those texts
// costs any Qt program; the rest of the program's start-up is its own.
#include "firstframe.h"

#include "common/fonts.h"
#include "windowtexts.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QWidget>

namespace {

class TextWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(36, 94, 36));
        painter.setPen(Qt::white);
        for (const Text &text : windowTexts) {
            painter.setFont(designFont(QString::fromLatin1(text.family), text.pixels, text.bold));
            painter.drawText(QRect(text.x, text.y, text.width, text.height),
                             Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(text.text));
        }
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    TextWindow window;
    return runUntilFirstFrame(app, window);
}
