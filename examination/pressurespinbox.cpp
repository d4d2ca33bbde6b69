#include "pressurespinbox.h"

#include "flatfield.h"

#include "common/picture.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionSpinBox>
#include <QWheelEvent>

namespace {

constexpr int buttonWidth = 16; // a one-pixel left border included
const QColor buttonFace(236, 233, 216);
const QColor buttonPressed(210, 205, 185);

// The look of the pressure boxes: the flat one-pixel border of the sheet's
// fields, white inside, and over the box's right edge a pair of flat
// buttons, each half the box's height, with a small black arrow. Clicks
// find the buttons where they are drawn, since both come from
// subControlRect().
class FlatSpinBoxStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        switch (hint) {
        case SH_SpinBox_StepModifier:
            // No modifier makes a step of ten: every step is one mmHg.
            return Qt::NoModifier;
        case SH_SpinBox_ClickAutoRepeatRate:
            // The first repeats of a held Up or Down key, eight a second;
            // they then come faster (the box is accelerated). The arrow
            // buttons repeat as the box's own hold says.
            return 120;
        case SH_SpinBox_SelectOnStep:
            // A step selects the text only in the box that has the focus:
            // a box without it shows no selection.
            return widget && widget->hasFocus();
        default:
            return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                         const QWidget *widget) const override
    {
        if (control != CC_SpinBox)
            return QProxyStyle::subControlRect(control, option, part, widget);
        const QRect box = option->rect;
        const int half = box.height() / 2;
        switch (part) {
        case SC_SpinBoxUp:
            return QRect(box.right() - buttonWidth + 1, box.top(), buttonWidth, half);
        case SC_SpinBoxDown:
            return QRect(box.right() - buttonWidth + 1, box.top() + half, buttonWidth,
                         box.height() - half);
        case SC_SpinBoxEditField:
            // Inside the border, with two pixels of margin at the left.
            return QRect(box.left() + 3, box.top() + 1, box.width() - 3 - buttonWidth,
                         box.height() - 2);
        case SC_SpinBoxFrame:
            return box;
        default:
            return QRect();
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override
    {
        const auto *spin = qstyleoption_cast<const QStyleOptionSpinBox *>(option);
        if (control != CC_SpinBox || !spin) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        painter->save();
        painter->fillRect(spin->rect, spin->palette.brush(QPalette::Base));
        paintFieldBorder(*painter, spin->rect);
        const qreal ratio =
            widget ? widget->devicePixelRatioF() : painter->device()->devicePixelRatioF();
        for (const SubControl part : {SC_SpinBoxUp, SC_SpinBoxDown}) {
            const QRect button = subControlRect(CC_SpinBox, spin, part, widget);
            const bool pressed = (spin->activeSubControls & part) && (spin->state & State_Sunken);
            painter->fillRect(button, pressed ? buttonPressed : buttonFace);
            // A border line at the left of each, and at the foot of the upper.
            const bool up = part == SC_SpinBoxUp;
            painter->fillRect(QRect(button.left(), button.top(), 1, button.height()),
                              FlatField::borderColour());
            if (up)
                painter->fillRect(QRect(button.left(), button.bottom(), button.width(), 1),
                                  FlatField::borderColour());
            const QPixmap arrow = picturePixmap(up ? QStringLiteral(":/pictures/arrow-up.svg")
                                                   : QStringLiteral(":/pictures/arrow-down.svg"),
                                                QSize(7, 4), ratio);
            painter->drawPixmap(QPoint(button.left() + 5, button.top() + (up ? 2 : 3)), arrow);
        }
        painter->restore();
    }
};

// One look for all the boxes, kept for the run.
QStyle *flatSpinBoxStyle()
{
    static QPointer<FlatSpinBoxStyle> style;
    if (!style) {
        style = new FlatSpinBoxStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

} // namespace

PressureSpinBox::PressureSpinBox(QWidget *parent) : QSpinBox(parent)
{
    setStyle(flatSpinBoxStyle());
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
    setFocusPolicy(Qt::NoFocus);
    setSingleStep(1);
    // A held Up or Down key steps faster the longer it is held, one mmHg a
    // step.
    setAccelerated(true);
    m_repeat.setSingleShot(true);
    m_repeat.setTimerType(Qt::PreciseTimer);
    connect(&m_repeat, &QTimer::timeout, this, [this] { holdStep(); });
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
    if (!typed.isEmpty() && (typed.at(0).isPrint() || event->key() == Qt::Key_Backspace ||
                             event->key() == Qt::Key_Delete)) {
        QApplication::beep();
        event->accept();
        return;
    }
    // Cut and paste shortcuts change nothing either.
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut) ||
        event->matches(QKeySequence::Delete) || event->matches(QKeySequence::Undo) ||
        event->matches(QKeySequence::Redo)) {
        event->accept();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

void PressureSpinBox::wheelEvent(QWheelEvent *event)
{
    // The wheel is too easy to turn by mistake over a pressure.
    event->ignore();
}

void PressureSpinBox::focusOutEvent(QFocusEvent *event)
{
    QSpinBox::focusOutEvent(event);
    // The box's own menu keeps the selection it copies.
    if (event->reason() != Qt::PopupFocusReason)
        lineEdit()->deselect();
}

void PressureSpinBox::contextMenuEvent(QContextMenuEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    // The text part's standard menu, in the toolkit's words, with only the
    // entries that change nothing: copy, and select all after a separator.
    QMenu *menu = lineEdit()->createStandardContextMenu();
    nameEditMenuEntries(menu);
    QAction *copy = editMenuEntry(menu, EditEntry::Copy);
    QAction *selectAll = editMenuEntry(menu, EditEntry::SelectAll);
    for (QAction *action : menu->actions()) {
        if (action != copy && action != selectAll)
            menu->removeAction(action);
    }
    if (copy && selectAll)
        menu->insertSeparator(selectAll);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    event->accept();
    menu->popup(event->globalPos());
}

bool PressureSpinBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != lineEdit())
        return QSpinBox::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_drag.press(static_cast<QMouseEvent *>(event));
        return true;
    case QEvent::MouseMove:
        m_drag.move(static_cast<QMouseEvent *>(event));
        return true;
    case QEvent::MouseButtonRelease:
        m_drag.release();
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

QStyle::SubControl PressureSpinBox::arrowAt(const QPoint &at) const
{
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    const QStyle::SubControl part =
        style()->hitTestComplexControl(QStyle::CC_SpinBox, &option, at, this);
    return part == QStyle::SC_SpinBoxUp || part == QStyle::SC_SpinBoxDown ? part : QStyle::SC_None;
}

void PressureSpinBox::mousePressEvent(QMouseEvent *event)
{
    const QStyle::SubControl arrow = arrowAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || arrow == QStyle::SC_None) {
        QSpinBox::mousePressEvent(event);
        return;
    }
    event->accept();
    const bool up = arrow == QStyle::SC_SpinBoxUp;
    if (m_held != QStyle::SC_None || !(stepEnabled() & (up ? StepUpEnabled : StepDownEnabled)))
        return;
    m_held = arrow;
    m_steps = 0;
    m_shown.clear();
    m_holding.start();
    holdStep();
    update();
}

void PressureSpinBox::holdStep()
{
    if (m_held == QStyle::SC_None)
        return;
    const bool up = m_held == QStyle::SC_SpinBoxUp;
    if (!(stepEnabled() & (up ? StepUpEnabled : StepDownEnabled)))
        return; // at the end of the range: nothing more to step
    stepBy(up ? 1 : -1);
    const auto now = std::chrono::microseconds(m_holding.nsecsElapsed() / 1000);
    m_shown.append({now, value()});
    ++m_steps;
    // The next step when it is due, never two at once: a late event loop
    // makes the hold slower, not jumpier.
    const auto wait = HeldArrow::stepDue(m_steps) - now;
    m_repeat.start(int(std::max<qint64>(0, (wait.count() + 999) / 1000)));
}

void PressureSpinBox::letGo(bool backToWhatWasSeen)
{
    if (m_held == QStyle::SC_None)
        return;
    m_repeat.stop();
    if (backToWhatWasSeen) {
        const auto held = std::chrono::microseconds(m_holding.nsecsElapsed() / 1000);
        const int seen = HeldArrow::valueWhenLetGo(m_shown, held);
        if (seen != value())
            setValue(seen);
    }
    m_held = QStyle::SC_None;
    m_shown.clear();
    update();
}

void PressureSpinBox::mouseMoveEvent(QMouseEvent *event)
{
    // Off the arrow held, the steps stop where they are.
    if (m_held != QStyle::SC_None && arrowAt(event->position().toPoint()) != m_held)
        letGo(false);
    QSpinBox::mouseMoveEvent(event);
}

void PressureSpinBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_held != QStyle::SC_None) {
        event->accept();
        letGo(true);
        return;
    }
    QSpinBox::mouseReleaseEvent(event);
}

void PressureSpinBox::hideEvent(QHideEvent *event)
{
    letGo(false);
    QSpinBox::hideEvent(event);
}

void PressureSpinBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        letGo(false);
    QSpinBox::changeEvent(event);
}

void PressureSpinBox::initStyleOption(QStyleOptionSpinBox *option) const
{
    QSpinBox::initStyleOption(option);
    // The arrow held is drawn pressed.
    if (m_held != QStyle::SC_None) {
        option->activeSubControls = m_held;
        option->state |= QStyle::State_Sunken;
    }
}
