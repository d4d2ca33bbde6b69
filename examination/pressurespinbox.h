#pragma once

#include "flatfield.h"

#include <QSpinBox>

// A pressure in whole mmHg. The text cannot be edited: a typed character is
// refused with a beep. The value changes only through the arrow buttons
// (one step per click, repeating while held, faster the longer it is
// held, and stopping as soon as it is let go) or the Up and Down keys while
// the box has the focus, one step whatever the modifier, and never leaves
// the range. The mouse wheel changes nothing. A press on the text part
// focuses nothing and drags the box itself; a right-click focuses it and
// opens its edit menu, which only copies and selects. A box without the
// focus shows no selection.
class PressureSpinBox : public QSpinBox {
    Q_OBJECT
    Q_PROPERTY(QString fieldText READ fieldText)
public:
    explicit PressureSpinBox(QWidget *parent = nullptr);

    QString fieldText() const { return text(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PressToDrag m_drag{this};
};
