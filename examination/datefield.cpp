#include "datefield.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QTimer>

namespace {
constexpr QChar blank = u'_';
}

QChar DateField::regionalDateSeparator()
{
    const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    for (const QChar c : format) {
        if (!c.isLetter() && !c.isSpace() && c != u'\'')
            return c;
    }
    return u'/';
}

QString DateField::invalidInputMessage()
{
    return QStringLiteral(
        "Valeur d'entrée incorrecte. Utiliser Echap pour abandonner les modifications");
}

DateField::DateField(QWidget *parent) : FlatField(parent), m_separator(regionalDateSeparator())
{
    // '9': optional digit, '0': required digit; the separator is a literal.
    QString sep = m_separator;
    if (QStringLiteral("AaNnXx90Dd#HhBb><!;[]{}\\").contains(m_separator))
        sep.prepend(u'\\');
    setInputMask(QStringLiteral("99") + sep + QStringLiteral("99") + sep +
                 QStringLiteral("0000;_"));
}

QString DateField::fieldText() const
{
    QString shown = displayText();
    shown.replace(blank, u' ');
    return shown;
}

void DateField::setDateText(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit() || c == u' ')
            digits += c;
    }
    // Place the eight positions around the two separators.
    digits = digits.leftJustified(8, u' ', true);
    QString value =
        digits.mid(0, 2) + m_separator + digits.mid(2, 2) + m_separator + digits.mid(4, 4);
    setText(value);
    setModified(false);
}

void DateField::clearDate()
{
    setText(QString());
    setModified(false);
}

int DateField::firstUnfilledYearPosition() const
{
    const QString shown = displayText();
    for (int i = yearStart; i < length && i < shown.size(); ++i) {
        if (shown.at(i) == blank)
            return i;
    }
    return -1;
}

bool DateField::checkOnLeaving()
{
    if (!isModified())
        return true;
    const int position = firstUnfilledYearPosition();
    if (position < 0)
        return true;

    QApplication::beep();
    m_refusing = true;
    setFocus(Qt::OtherFocusReason);
    setCursorPosition(position);
    m_refusing = false;
    emit invalidInput(invalidInputMessage());
    // The message box took the focus away; give it back to the field.
    if (QWidget *top = window(); top && top->isVisible()) {
        top->activateWindow();
        setFocus(Qt::OtherFocusReason);
    }
    return false;
}

void DateField::focusInEvent(QFocusEvent *event)
{
    if (!m_refusing && event->reason() != Qt::PopupFocusReason &&
        event->reason() != Qt::ActiveWindowFocusReason) {
        m_textAtFocusIn = text();
        setModified(false);
    }
    FlatField::focusInEvent(event);
}

void DateField::focusOutEvent(QFocusEvent *event)
{
    FlatField::focusOutEvent(event);
    // Leaving the window for a dialog or a menu is not leaving the field.
    if (m_refusing || event->reason() == Qt::PopupFocusReason ||
        event->reason() == Qt::ActiveWindowFocusReason)
        return;
    // Let the focus change finish, then take the focus back if refused.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && isEnabled())
            checkOnLeaving();
    });
}

void DateField::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        setText(m_textAtFocusIn);
        setModified(false);
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        checkOnLeaving();
        event->accept();
        return;
    default:
        FlatField::keyPressEvent(event);
    }
}
