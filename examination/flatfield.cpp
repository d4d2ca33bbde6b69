#include "flatfield.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFocusEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QValidator>

namespace {

// What a field of one line takes of what is typed, pasted or dropped: a
// line break (CR LF, CR, LF, or the Unicode line and paragraph separators)
// becomes one space, so that the field holds what it shows, and the page
// prints it; and, in a field of upper case, every letter in upper case.
class OneLineValidator : public QValidator {
public:
    using QValidator::QValidator;
    bool upperCase = false;

    State validate(QString &input, int &position) const override
    {
        QString kept;
        kept.reserve(input.size());
        int caret = position;
        for (qsizetype i = 0; i < input.size(); ++i) {
            const QChar c = input.at(i);
            const bool crlf = c == u'\r' && i + 1 < input.size() && input.at(i + 1) == u'\n';
            if (crlf || c == u'\r' || c == u'\n' || c == QChar(0x2028) || c == QChar(0x2029)) {
                kept += u' ';
                if (crlf) {
                    if (i + 1 < position)
                        --caret;
                    ++i;
                }
                continue;
            }
            kept += c;
        }
        input = upperCase ? kept.toUpper() : kept;
        position = caret;
        return Acceptable;
    }
};

struct EditEntryWords {
    EditEntry entry;
    const char *words; // as the toolkit's line edit words the entry
    const char *name;
};

const EditEntryWords editEntryWords[] = {
    {EditEntry::Undo, QT_TRANSLATE_NOOP("QLineEdit", "&Undo"), "edit-undo"},
    {EditEntry::Redo, QT_TRANSLATE_NOOP("QLineEdit", "&Redo"), "edit-redo"},
    {EditEntry::Cut, QT_TRANSLATE_NOOP("QLineEdit", "Cu&t"), "edit-cut"},
    {EditEntry::Copy, QT_TRANSLATE_NOOP("QLineEdit", "&Copy"), "edit-copy"},
    {EditEntry::Paste, QT_TRANSLATE_NOOP("QLineEdit", "&Paste"), "edit-paste"},
    {EditEntry::Delete, QT_TRANSLATE_NOOP("QLineEdit", "Delete"), "edit-delete"},
    {EditEntry::SelectAll, QT_TRANSLATE_NOOP("QLineEdit", "Select All"), "select-all"},
};

// Whether an entry's text is these words, with or without its shortcut.
bool entryReads(const QAction *action, const char *words)
{
    const QString wording = QLineEdit::tr(words);
    const QString text = action->text();
    return text == wording || text.startsWith(wording + u'\t');
}

} // namespace

QAction *editMenuEntry(QMenu *menu, EditEntry entry)
{
    for (const EditEntryWords &known : editEntryWords) {
        if (known.entry != entry)
            continue;
        for (QAction *action : menu->actions()) {
            if (action->objectName() == QLatin1String(known.name) ||
                (!action->isSeparator() && !action->menu() && entryReads(action, known.words)))
                return action;
        }
    }
    return nullptr;
}

void nameEditMenuEntries(QMenu *menu)
{
    for (const EditEntryWords &known : editEntryWords) {
        if (QAction *action = editMenuEntry(menu, known.entry))
            action->setObjectName(QLatin1String(known.name));
    }
}

void PressToDrag::press(const QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_armed = true;
    m_pressPosition = event->position().toPoint();
}

void PressToDrag::move(const QMouseEvent *event)
{
    if (!m_armed || !(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - m_pressPosition).manhattanLength() <
            QApplication::startDragDistance())
        return;
    m_armed = false;
    auto *drag = new QDrag(m_field);
    auto *data = new QMimeData;
    data->setData(QStringLiteral("application/x-pulsidor-field"), m_field->objectName().toUtf8());
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
}

FlatField::FlatField(QWidget *parent) : QLineEdit(parent)
{
    // No sunken edge: the border is drawn here, one pixel wide, with one
    // pixel of margin inside it at the left and right.
    setFrame(false);
    setTextMargins(2, 1, 2, 1);
    setValidator(new OneLineValidator(this));
    // Black on white whatever the desktop's colours; a field may take
    // another background (the base colour) after this.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);

    // Select all leaves the caret at the end, which scrolls a long text to
    // its tail; a read-only field keeps the selection with the caret at the
    // start.
    connect(this, &QLineEdit::selectionChanged, this, [this] {
        if (isReadOnly() && hasSelectedText() && selectionStart() == 0 &&
            selectionLength() == text().size() && cursorPosition() == text().size())
            showTextStart();
    });
}

QColor FlatField::borderColour()
{
    return QColor(160, 150, 131);
}

void paintFieldBorder(QPainter &painter, const QRect &rect)
{
    const QColor colour = FlatField::borderColour();
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), colour);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), colour);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), colour);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), colour);
}

void FlatField::paintEvent(QPaintEvent *event)
{
    QPainter(this).fillRect(rect(), palette().brush(QPalette::Base));
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    paintFieldBorder(painter, rect());
}

void FlatField::setPressToDrag(bool on)
{
    m_pressToDrag = on;
    if (on)
        setCursor(Qt::ArrowCursor);
    else
        unsetCursor();
}

void FlatField::setUpperCase(bool on)
{
    m_upperCase = on;
    if (auto *oneLine = dynamic_cast<OneLineValidator *>(const_cast<QValidator *>(validator())))
        oneLine->upperCase = on;
    if (on)
        setText(text().toUpper());
}

void FlatField::mousePressEvent(QMouseEvent *event)
{
    if (m_pressToDrag) {
        // Only the left button's press is the gesture's.
        m_drag.press(event);
        event->setAccepted(event->button() == Qt::LeftButton);
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void FlatField::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressToDrag) {
        m_drag.move(event);
        event->accept();
        return;
    }
    QLineEdit::mouseMoveEvent(event);
}

void FlatField::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressToDrag) {
        m_drag.release();
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void FlatField::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_pressToDrag) {
        event->accept();
        return;
    }
    QLineEdit::mouseDoubleClickEvent(event);
}

void FlatField::showTextStart()
{
    const int length = int(text().size());
    if (hasSelectedText() && selectionStart() == 0 && selectionLength() == length)
        setSelection(length, -length);
    else if (!hasSelectedText())
        setCursorPosition(0);
}

void FlatField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Back from a menu or another window the field is as it was left.
    if (isReadOnly() && event->reason() != Qt::PopupFocusReason &&
        event->reason() != Qt::ActiveWindowFocusReason)
        showTextStart();
}

void FlatField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // A long name left is read from its start, as the results are; a menu
    // or another window taken for a moment is no leaving.
    if (!isReadOnly() && event->reason() != Qt::PopupFocusReason &&
        event->reason() != Qt::ActiveWindowFocusReason)
        setCursorPosition(0);
}

void FlatField::contextMenuEvent(QContextMenuEvent *event)
{
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    QMenu *menu = createStandardContextMenu();
    nameEditMenuEntries(menu);
    adjustEditMenu(menu);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    event->accept();
    menu->popup(event->globalPos());
}
