#pragma once

#include <QColor>
#include <QLineEdit>
#include <QPoint>
#include <QRect>

class QAction;
class QMouseEvent;
class QMenu;
class QPainter;

// The press-to-drag gesture, shared by the press-to-drag fields and the spin
// boxes: a left press arms it, a move past the desktop's drag distance with
// the button held drags the field itself, with nothing that any place of
// the program accepts; a release disarms it.
class PressToDrag {
public:
    explicit PressToDrag(QWidget *field) : m_field(field) {}
    void press(const QMouseEvent *event);
    void move(const QMouseEvent *event);
    void release() { m_armed = false; }

private:
    QWidget *m_field;
    bool m_armed = false;
    QPoint m_pressPosition;
};

// A flat single-line field of the examination sheet: a one-pixel grey-brown
// border, no sunken edge. The text other parts read is `fieldText`. A line
// break typed, pasted or dropped into it becomes a space: the field holds
// one line, what it shows.
//
// A "press-to-drag" field (the read-only ones) takes no focus and places no
// caret on a left press: the press starts dragging the field itself, which
// no place accepts. A right-click focuses any field and opens its edit menu.
//
// A read-only field shows the start of its text whatever gives it the focus
// and when all of it is selected: a long result keeps its leading digits in
// sight, not its tail. An editable field shows the start of its text once
// it loses the focus: a long name is read from its first letters.
class FlatField : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString fieldText READ fieldText)
    Q_PROPERTY(bool pressToDrag READ pressToDrag WRITE setPressToDrag)
    Q_PROPERTY(bool upperCase READ upperCase WRITE setUpperCase)
public:
    explicit FlatField(QWidget *parent = nullptr);

    // The colour of the one-pixel border of the sheet's fields.
    static QColor borderColour();

    virtual QString fieldText() const { return text(); }

    bool pressToDrag() const { return m_pressToDrag; }
    void setPressToDrag(bool on);

    // Every letter entered is turned to upper case.
    bool upperCase() const { return m_upperCase; }
    void setUpperCase(bool on);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    // The edit menu about to open; a kind of field may change its entries.
    virtual void adjustEditMenu(QMenu *menu) { Q_UNUSED(menu) }

private:
    // A read-only field: the caret to the start, a whole selection kept.
    void showTextStart();

    bool m_pressToDrag = false;
    bool m_upperCase = false;
    PressToDrag m_drag{this};
};

// The entries of a line edit's standard edit menu, found by the toolkit's
// own words for them (in whatever language it speaks). Each entry found is
// also given its object name ("edit-copy", "edit-paste", "select-all"...).
enum class EditEntry { Undo, Redo, Cut, Copy, Paste, Delete, SelectAll };
QAction *editMenuEntry(QMenu *menu, EditEntry entry);
void nameEditMenuEntries(QMenu *menu);

// Outlines a rectangle with the fields' one-pixel border, its own pixels
// at any screen density (four filled edges, where a pen would straddle
// device pixels).
void paintFieldBorder(QPainter &painter, const QRect &rect);
