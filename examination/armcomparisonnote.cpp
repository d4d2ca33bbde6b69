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
    if (className == QLatin1String("ArmComparisonNote") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::StaticText);
    return nullptr;
}

} // namespace

ArmComparisonNote::ArmComparisonNote(QWidget *parent) : QWidget(parent)
{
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
    m_comparison = comparison;
    const QString texts[] = {firstLine(), secondLine()};
    for (int i = 0; i < 2; ++i) {
        if (m_lines[i].text() == texts[i])
            continue;
        m_lines[i].setText(texts[i]);
        m_lines[i].setTextFormat(Qt::PlainText);
    }
    setAccessibleDescription(m_comparison ? texts[0] + QStringLiteral(" ; ") + texts[1]
                                          : QString());
    update();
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
    if (!m_comparison)
        return;
    QPainter painter(this);
    const ArmComparison::Band band = m_comparison->band;
    const struct {
        QFont font;
        QColor colour;
    } looks[] = {
        {lineFont(false), firstLineColour()},
        {lineFont(secondLineBold(band)), secondLineColour(band)},
    };
    // The two lines one under the other, from the top, left-aligned.
    int top = 0;
    for (int i = 0; i < 2; ++i) {
        painter.setFont(looks[i].font);
        painter.setPen(looks[i].colour);
        painter.drawStaticText(QPointF(0, top), m_lines[i]);
        top += QFontMetrics(looks[i].font).height() + 1;
    }
}
