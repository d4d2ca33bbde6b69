// On Windows the windows' text is drawn by Qt's DirectWrite font engine at
// every scale of the screen. Qt takes that engine of its own accord on a
// scaled screen (125 % and up), and Windows' older one, through GDI, at
// 100 %, which keeps each glyph as a picture of the box that GDI's metrics
// give it. Where those metrics are not those of the glyph GDI draws, the
// glyph falls outside its picture and is lost: under Wine, at 11 px,
// Liberation Sans' capital I is measured as drawn smoothed (2 px wide, one
// pixel from its origin) but drawn without smoothing (1 px, at its origin),
// as the font asks at that size, and "Imprimer" read "mprimer". Asking for
// vertical hinting has Qt take its DirectWrite engine, which draws each
// glyph from its outline, at 100 % too. Only the windows ask for it: the
// printed page keeps the printer's own fonts, which reach the spooler as
// text.
#include "screentext.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QWidget>

namespace ScreenText {

void setUp()
{
    QFont font = QApplication::font();
    font.setHintingPreference(QFont::PreferVerticalHinting);
    // The widgets' font, which each widget's own font takes what it does not
    // set from; the default font of other devices stays as it was. Qt tells
    // the widgets inside windows; the windows are told here, so that each
    // takes it again, and its children with it.
    QApplication::setFont(font, "QWidget");
    for (QWidget *window : QApplication::topLevelWidgets()) {
        QEvent changed(QEvent::ApplicationFontChange);
        QApplication::sendEvent(window, &changed);
    }
}

} // namespace ScreenText
