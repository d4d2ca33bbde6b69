#include "datefield.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

#include <algorithm>

namespace {
constexpr QChar blank = u'_';

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool onlyDigits(const QString &text)
{
    return std::all_of(text.begin(), text.end(), isDigit);
}
} // namespace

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
    // The mask alone says what the field takes.
    setValidator(nullptr);
    // '0': a digit or the blank, in every position, so that a text with
    // blanks anywhere (what the field had when it got the focus) is set back
    // as it was; the year digits are checked here, on leaving. The separator
    // is a literal.
    QString sep = m_separator;
    if (QStringLiteral("AaNnXx90Dd#HhBb><!;[]{}\\").contains(m_separator))
        sep.prepend(u'\\');
    setInputMask(QStringLiteral("00") + sep + QStringLiteral("00") + sep +
                 QStringLiteral("0000;_"));
    setInputMethodHints(Qt::ImhDigitsOnly);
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
        if (isDigit(c))
            digits += c;
        else if (c == u' ' || c == blank)
            digits += blank;
    }
    // Place the eight positions around the two separators.
    digits = digits.leftJustified(8, blank, true);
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
    int position = firstUnfilledYearPosition();
    QString message = invalidInputMessage();
    if (position < 0) {
        const std::optional<Refusal> refusal = m_check ? m_check(fieldText()) : std::nullopt;
        if (!refusal)
            return true;
        position = refusal->position;
        message = refusal->message;
    }

    QApplication::beep();
    m_refusing = true;
    setFocus(Qt::OtherFocusReason);
    setCursorPosition(position);
    m_refusing = false;
    emit invalidInput(message);
    // The message box took the focus away; give it back to the field.
    if (QWidget *top = window(); top && top->isVisible()) {
        top->activateWindow();
        setFocus(Qt::OtherFocusReason);
    }
    return false;
}

void DateField::focusInEvent(QFocusEvent *event)
{
    const bool takesFocus = !m_refusing && event->reason() != Qt::PopupFocusReason &&
                            event->reason() != Qt::ActiveWindowFocusReason;
    if (takesFocus) {
        m_textAtFocusIn = displayText();
        setModified(false);
    }
    FlatField::focusInEvent(event);
    if (takesFocus) {
        // An empty template is typed from its first position.
        const bool empty = !std::any_of(m_textAtFocusIn.begin(), m_textAtFocusIn.end(), isDigit);
        m_caretAtFocusIn = empty ? 0 : cursorPosition();
    }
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

QString DateField::acceptedPart(const QString &input) const
{
    QString kept;
    for (const QChar c : input) {
        if (isDigit(c))
            kept += c;
        else if (c == m_separator || c == u'/' || c == u'.' || c == u'-')
            kept += m_separator;
    }
    if (!std::any_of(kept.begin(), kept.end(), isDigit))
        return QString();
    return kept;
}

void DateField::pasteDigits(QClipboard::Mode mode)
{
    if (isReadOnly())
        return;
    const QString kept = acceptedPart(QApplication::clipboard()->text(mode));
    if (!kept.isEmpty())
        insert(kept);
}

void DateField::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        pasteDigits(QClipboard::Clipboard);
        event->accept();
        return;
    }
    // A character to insert: only digits are taken; anything else leaves
    // the field as it is, the selection included (the mask would empty the
    // selection before refusing the character).
    const QString typed = event->text();
    const bool inserts =
        !typed.isEmpty() && typed.at(0).isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (inserts && !onlyDigits(typed)) {
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        setText(m_textAtFocusIn);
        setModified(false);
        // Setting the text leaves the caret after its end, where nothing
        // can be typed: back to where it was when the field took the focus.
        setCursorPosition(m_caretAtFocusIn);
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

void DateField::inputMethodEvent(QInputMethodEvent *event)
{
    const QString commit = event->commitString();
    if (commit.isEmpty() || onlyDigits(commit)) {
        FlatField::inputMethodEvent(event);
        return;
    }
    // The composed text's digits only; without any, nothing is committed.
    QString digits = acceptedPart(commit);
    digits.removeIf([](QChar c) { return !isDigit(c); });
    QInputMethodEvent kept(event->preeditString(), event->attributes());
    if (!digits.isEmpty())
        kept.setCommitString(digits, event->replacementStart(), event->replacementLength());
    FlatField::inputMethodEvent(&kept);
    event->accept();
}

void DateField::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the desktop's selection, as Ctrl+V would.
    if (event->button() == Qt::MiddleButton && !isReadOnly() &&
        QApplication::clipboard()->supportsSelection()) {
        deselect();
        pasteDigits(QClipboard::Selection);
        event->accept();
        return;
    }
    FlatField::mouseReleaseEvent(event);
}

void DateField::dragEnterEvent(QDragEnterEvent *event)
{
    if (!event->mimeData()->hasText() || acceptedPart(event->mimeData()->text()).isEmpty()) {
        event->ignore();
        return;
    }
    FlatField::dragEnterEvent(event);
}

void DateField::dragMoveEvent(QDragMoveEvent *event)
{
    if (!event->mimeData()->hasText() || acceptedPart(event->mimeData()->text()).isEmpty()) {
        event->ignore();
        return;
    }
    FlatField::dragMoveEvent(event);
}

void DateField::dropEvent(QDropEvent *event)
{
    const QString kept =
        event->mimeData()->hasText() ? acceptedPart(event->mimeData()->text()) : QString();
    if (kept.isEmpty()) {
        event->ignore();
        return;
    }
    // The same drop, with only what the field takes.
    QMimeData digits;
    digits.setText(kept);
    QDropEvent filtered(event->position(), event->possibleActions(), &digits, event->buttons(),
                        event->modifiers());
    filtered.setDropAction(event->proposedAction());
    FlatField::dropEvent(&filtered);
    event->setDropAction(filtered.dropAction());
    event->setAccepted(filtered.isAccepted());
}

void DateField::adjustEditMenu(QMenu *menu)
{
    // Paste from the menu takes what Ctrl+V takes.
    if (QAction *paste = editMenuEntry(menu, EditEntry::Paste)) {
        disconnect(paste, &QAction::triggered, this, nullptr);
        connect(paste, &QAction::triggered, this, [this] { pasteDigits(QClipboard::Clipboard); });
    }
}
