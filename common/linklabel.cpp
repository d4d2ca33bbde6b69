/*
 * Draws one line of text in a normal or a hover look and turns a completed left click into a
 * signal and an opened address. The enter and leave events flip the hover flag and ask for a
 * repaint, and the paint event reads the look from that flag. A click needs a press and a release
 * on the label; its address is then trimmed and passed to one opener shared by every label.
 */
#include "linklabel.h"
#include "shell.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

LinkLabel::LinkLabel(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_Hover);
}

void LinkLabel::setCaption(const QString &caption)
{
    m_caption = caption;
    if (accessibleName().isEmpty() || accessibleName() == m_hoverCaption)
        setAccessibleName(caption);
    update();
}

void LinkLabel::setHoverCaption(const QString &caption)
{
    m_hoverCaption = caption;
    update();
}

void LinkLabel::setTextColor(const QColor &colour)
{
    m_textColor = colour;
    update();
}

void LinkLabel::setHoverTextColor(const QColor &colour)
{
    m_hoverTextColor = colour;
    update();
}

void LinkLabel::setHoverFont(const QFont &font)
{
    m_hoverFont = font;
    update();
}

void LinkLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void LinkLabel::setHoverAlignment(Qt::Alignment alignment)
{
    m_hoverAlignment = alignment;
    update();
}

QString LinkLabel::cleanedUrl(const QString &url)
{
    auto strip = [](QChar c) {
        return c.unicode() <= 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control;
    };
    qsizetype begin = 0;
    // The end is one past the last character kept. A text made only of spaces and controls leaves
    // both ends equal, so the result is empty and a click opens nothing.
    qsizetype end = url.size();
    while (begin < end && strip(url.at(begin)))
        ++begin;
    while (end > begin && strip(url.at(end - 1)))
        --end;
    return url.mid(begin, end - begin);
}

void LinkLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(shownFont());
    painter.setPen(shownColor());
    painter.drawText(rect(), int(shownAlignment()) | Qt::TextSingleLine, shownCaption());
}

void LinkLabel::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void LinkLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        // Accepting the press keeps it from the parent widget and brings the matching release
        // here.
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Cleared before the position test, so dragging off the label cancels the click for good.
    m_pressed = false;
    if (!rect().contains(event->position().toPoint()))
        return;
    // The signal goes out even without an address. It comes before the address is read, so a
    // directly connected slot can still change it.
    emit clicked();
    const QString address = cleanedUrl(m_url);
    if (!address.isEmpty())
        opener()(QUrl(address, QUrl::TolerantMode));
}

namespace {

void openWithTheDesktop(const QUrl &address)
{
    Shell::open(address);
}

} // namespace

LinkLabel::Opener &LinkLabel::opener()
{
    static Opener theOpener = openWithTheDesktop;
    return theOpener;
}

void LinkLabel::setOpener(Opener newOpener)
{
    // Calling an empty std::function throws, so the desktop's opener replaces it.
    opener() = newOpener ? std::move(newOpener) : Opener(openWithTheDesktop);
}
