/*
 * Lays out and paints the comparison's text, and hands the same text to assistive technologies.
 * setComparison() stores the value, has drawnLines() split it to the note's width, keeps the
 * laid-out lines in m_lines and schedules a repaint; paintEvent() then only positions and colours
 * them. Measuring and painting both take their font from lineFont() and secondLineBold(), so the
 * width tested is that of the text drawn.
 */
#include "armcomparisonnote.h"

#include "common/fonts.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QPainter>

namespace {

// The note is read as static text, as the window's labels are.
QAccessibleInterface *accessibleNote(const QString &className, QObject *object)
{
    // Qt tries a factory with an object's class name; null leaves the object to the other
    // factories. The widget test must come before the static_cast.
    if (className == QLatin1String("ArmComparisonNote") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::StaticText);
    return nullptr;
}

} // namespace

ArmComparisonNote::ArmComparisonNote(QWidget *parent) : QWidget(parent)
{
    // The static's initialiser runs once per process, so the first note installs the factory for
    // all later ones.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleNote);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("Écart entre les bras"));
}

QColor ArmComparisonNote::firstLineColour()
{
    return QColor(255, 255, 255);
}

QColor ArmComparisonNote::secondLineColour(ArmComparison::Band band)
{
    switch (band) {
    case ArmComparison::Band::Small:
        break;
    case ArmComparison::Band::ToConfirm:
        return QColor(255, 209, 87); // the headings' yellow
    case ArmComparison::Band::Large:
        return QColor(255, 190, 110); // a light orange
    }
    return firstLineColour();
}

bool ArmComparisonNote::secondLineBold(ArmComparison::Band band)
{
    return band == ArmComparison::Band::Large;
}

QFont ArmComparisonNote::lineFont(bool bold) const
{
    return designFont(QStringLiteral("Arial"), 11, bold);
}

void ArmComparisonNote::setComparison(const std::optional<ArmComparison> &comparison)
{
    // Stored first, because drawnLines(), firstLine() and secondLine() below all read it.
    m_comparison = comparison;
    const QStringList lines = drawnLines();
    m_lines.clear();
    for (const QString &line : lines) {
        QStaticText text(line);
        text.setTextFormat(Qt::PlainText);
        m_lines.append(text);
    }
    QStringList heard{firstLine(), secondLine()};
    // Built from the unsplit lines, so a cut made for the width is not heard. Dropping empty lines
    // keeps a one-arm comparison from ending in a stray semicolon.
    heard.removeAll(QString());
    setAccessibleDescription(heard.join(QStringLiteral("\u00a0; ")));
    update();
}

QStringList ArmComparisonNote::drawnLines() const
{
    if (!m_comparison)
        return {};
    QStringList lines{firstLine()};
    const QString second = secondLine();
    if (second.isEmpty())
        return lines;
    const QString semicolon = QStringLiteral("\u00a0; ");
    const auto cut = second.indexOf(semicolon);
    const QFontMetrics metrics(lineFont(secondLineBold(m_comparison->band)));
    // Text without a semicolon, as in the Small band, stays on one line whatever its width.
    if (cut < 0 || metrics.horizontalAdvance(second) <= width()) {
        lines << second;
        return lines;
    }
    const auto rest = cut + semicolon.size();
    // The separator is three characters: no-break space, semicolon, space. In "Écart à confirmer ;
    // bras..." cut is 17, so the first part keeps 19 characters, up to the semicolon, and the rest
    // starts at 20, past the space.
    lines << second.left(cut + 2) << second.mid(rest);
    return lines;
}

QString ArmComparisonNote::firstLine() const
{
    return m_comparison ? m_comparison->firstLine() : QString();
}

QString ArmComparisonNote::secondLine() const
{
    return m_comparison ? m_comparison->secondLine() : QString();
}

void ArmComparisonNote::paintEvent(QPaintEvent *)
{
    if (!m_comparison || m_lines.isEmpty())
        return;
    QPainter painter(this);
    const ArmComparison::Band band = m_comparison->band;
    const QFont firstFont = lineFont(false);
    const QFont secondFont = lineFont(secondLineBold(band));
    const int gap = 1;
    int height = 0;
    // Index 0 is the first line; a later index is the second line or its continuation, which share
    // font and colour. Two lines of 14 pixels make 14 + 14 + 1 = 29.
    for (int i = 0; i < m_lines.size(); ++i)
        height += QFontMetrics(i == 0 ? firstFont : secondFont).height() + (i ? gap : 0);
    // The lines one under the other, left-aligned, in the middle of the
    // note's height.
    int top = (this->height() - height) / 2;
    for (int i = 0; i < m_lines.size(); ++i) {
        const QFont &font = i == 0 ? firstFont : secondFont;
        painter.setFont(font);
        painter.setPen(i == 0 ? firstLineColour() : secondLineColour(band));
        // drawStaticText() takes the text's top-left corner, not its baseline, so top can advance
        // by whole line heights.
        painter.drawStaticText(QPointF(0, top), m_lines[i]);
        top += QFontMetrics(font).height() + gap;
    }
}
