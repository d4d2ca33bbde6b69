#pragma once

#include "armcomparison.h"

#include <QColor>
#include <QStaticText>
#include <QWidget>

#include <optional>

// The note of the main window that compares the two arms: two lines in the
// window's 11-pixel text on its green, the first one white, the second one
// coloured by how far apart the systolic pressures are (white, the headings'
// yellow, or a light orange in bold). Empty when there is no comparison.
//
// Screen readers hear it as static text named "Écart entre les bras", with
// the two lines joined by " ; " as its description. It handles no mouse or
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

    // How each line is drawn.
    static QColor firstLineColour();
    static QColor secondLineColour(ArmComparison::Band band);
    static bool secondLineBold(ArmComparison::Band band);
    QFont lineFont(bool bold) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<ArmComparison> m_comparison;
    // The two lines laid out once per text, not at every repaint.
    QStaticText m_lines[2];
};
