#pragma once

#include "birthdate.h"
#include "flatfield.h"

#include <QClipboard>

#include <functional>
#include <optional>

// A masked date field: two day digits, a separator, two month digits, a
// separator, four year digits. Day and month digits are optional, the year
// digits required; only the digits 0 to 9 can be typed and the caret skips
// over the separators. No calendar check is made.
//
// Anything else typed changes nothing at all, whatever is selected: the
// text, the selection and the caret stay as they were. Pasted or dropped
// text gives its digits (a dot or a dash standing for the separator), and a
// text without a digit changes nothing either.
//
// Read back (fieldText) the text holds the separators and a space for each
// unfilled position: an empty date reads "  /  /    ".
//
// When the field is left, or Enter is pressed, after its text was changed
// and a year digit is unfilled, the program beeps, puts the caret back on the
// first unfilled year digit and says so; Escape restores the text the field
// had when it got the focus. A check of the date's own (setDateCheck) is
// made the same way, once the year is whole: a date that cannot be puts the
// caret on its part at fault.
class DateField : public FlatField {
    Q_OBJECT
public:
    explicit DateField(QWidget *parent = nullptr);

    QString fieldText() const override;
    QChar separator() const { return m_separator; }

    // Sets the date from a text of the same shape, e.g. "12/09/1971".
    void setDateText(const QString &text);
    // Empties the field: it shows the blank template.
    void clearDate();

    // Positions of the year digits in the ten-character text.
    static constexpr int yearStart = 6;
    static constexpr int length = 10;

    static QString invalidInputMessage();

    // What the date cannot be, checked when the field is left after a
    // change (the date of birth: a day or month that does not exist, a date
    // after the examination).
    using DateCheck = std::function<std::optional<Refusal>(const QString &fieldText)>;
    void setDateCheck(DateCheck check) { m_check = std::move(check); }

    // The regional date separator, taken from the short date format.
    static QChar regionalDateSeparator();

signals:
    // Raised when the check refuses the text (after the beep and refocus).
    void invalidInput(const QString &message);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void adjustEditMenu(QMenu *menu) override;

private:
    // What of a pasted, dropped or composed text the field takes: its
    // digits and separators; empty when it holds no digit.
    QString acceptedPart(const QString &input) const;
    // Pastes through the mask what the field takes of the clipboard.
    void pasteDigits(QClipboard::Mode mode);
    // Returns false (and acts on it) when the changed text lacks a year digit.
    bool checkOnLeaving();
    int firstUnfilledYearPosition() const;

    QChar m_separator;
    DateCheck m_check;
    QString m_textAtFocusIn;
    int m_caretAtFocusIn = 0;
    bool m_refusing = false;
};
