#include "pressurespinbox.h"

#include "flatfield.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

PressureSpinBox::PressureSpinBox(QWidget *parent) : QSpinBox(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setSingleStep(1);
    setAccelerated(false);
    lineEdit()->setReadOnly(true);
    lineEdit()->setFocusPolicy(Qt::NoFocus);
    lineEdit()->setCursor(Qt::ArrowCursor);
    lineEdit()->installEventFilter(this);
}

void PressureSpinBox::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        QSpinBox::keyPressEvent(event);
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Steps of one only.
        event->accept();
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        QSpinBox::keyPressEvent(event);
        return;
    default:
        break;
    }
    const QString typed = event->text();
    if (!typed.isEmpty() && (typed.at(0).isPrint() || event->key() == Qt::Key_Backspace
                             || event->key() == Qt::Key_Delete)) {
        QApplication::beep();
        event->accept();
        return;
    }
    // Cut and paste shortcuts change nothing either.
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)
        || event->matches(QKeySequence::Delete) || event->matches(QKeySequence::Undo)
        || event->matches(QKeySequence::Redo)) {
        event->accept();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

void PressureSpinBox::contextMenuEvent(QContextMenuEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    QSpinBox::contextMenuEvent(event);
}

bool PressureSpinBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != lineEdit())
        return QSpinBox::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_dragArmed = true;
            m_pressPosition = mouse->position().toPoint();
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_dragArmed && (mouse->buttons() & Qt::LeftButton)
            && (mouse->position().toPoint() - m_pressPosition).manhattanLength()
                   >= QApplication::startDragDistance()) {
            m_dragArmed = false;
            startFieldDrag(this);
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_dragArmed = false;
        return true;
    case QEvent::ContextMenu: {
        // The box's own edit menu, with the box focused.
        auto *menuEvent = static_cast<QContextMenuEvent *>(event);
        QContextMenuEvent forwarded(menuEvent->reason(), mapFromGlobal(menuEvent->globalPos()),
                                    menuEvent->globalPos(), menuEvent->modifiers());
        contextMenuEvent(&forwarded);
        return true;
    }
    default:
        return QSpinBox::eventFilter(watched, event);
    }
}
