#pragma once

#include "armcomparison.h"

#include <QColor>
#include <QList>
#include <QStaticText>
#include <QStringList>
#include <QWidget>

#include <optional>

// The note of the main window that compares the two arms: two lines in the
// window's 11-pixel text on its green, the first one white, the second one
// coloured by how far apart the systolic pressures are (white, the headings'
// yellow, or a light orange in bold). A second line wider than the note
// goes on over a third one, from after its semicolon. The lines stand in
// the middle of the note's height. Empty when there is no comparison.
//
// Screen readers hear it as static text named "Écart entre les bras", with
// its lines joined by " ; " as its description. It handles no mouse or
// key event of its own: a right-click reaches the window.
class ArmComparisonNote : public QWidget {
    Q_OBJECT
public:
    explicit ArmComparisonNote(QWidget *parent = nullptr);

    const std::optional<ArmComparison> &comparison() const { return m_comparison; }
    void setComparison(const std::optional<ArmComparison> &comparison);

    // The two lines shown, empty without a comparison.
    QString firstLine() const;
    QString secondLine() const;

    // The lines as drawn in the note's width: the first, then the second,
    // cut in two after its semicolon when it is too wide (none when empty).
    QStringList drawnLines() const;

    // How each line is drawn.
    static QColor firstLineColour();
    static QColor secondLineColour(ArmComparison::Band band);
    static bool secondLineBold(ArmComparison::Band band);
    QFont lineFont(bool bold) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<ArmComparison> m_comparison;
    // The lines laid out once per text, not at every repaint.
    QList<QStaticText> m_lines;
};
