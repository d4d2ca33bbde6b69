#pragma once

#include "flatfield.h"
#include "heldarrow.h"

#include <QElapsedTimer>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QVector>

// A pressure in whole mmHg. The text cannot be edited: a typed character is
// refused with a beep. The value changes only through the arrow buttons
// (one step per click; held, repeating as HeldArrow says, slowly then
// faster, and stopping when let go at the value the eye saw) or the Up and
// Down keys while the box has the focus, one step whatever the modifier,
// and never leaves the range. The mouse wheel changes nothing. A press on the text part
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
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    void initStyleOption(QStyleOptionSpinBox *option) const override;

private:
    // The arrow under `at`, or SC_None.
    QStyle::SubControl arrowAt(const QPoint &at) const;
    // One step of the held arrow, and the next one planned.
    void holdStep();
    // The arrow let go: the steps stop, and with `backToWhatWasSeen` the
    // value is the one the box showed a reaction time before.
    void letGo(bool backToWhatWasSeen);

    PressToDrag m_drag{this};
    QStyle::SubControl m_held = QStyle::SC_None;
    QElapsedTimer m_holding;
    int m_steps = 0;
    QVector<HeldArrow::Shown> m_shown;
    QTimer m_repeat;
};
