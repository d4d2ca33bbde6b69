/*
 * Runs a cross-fade through a list of lines as a chain of single-shot timeouts. setActive() arms
 * the first; each tick() then raises the fade level or, once the line is full, calls changeLine(),
 * and the next timeout is armed before the new frame is drawn. redraw() composes that frame from
 * the background beneath, the outgoing line and the incoming one, and paintEvent() copies it to
 * the screen. New lines, a new colour, showing and resizing only mark the frame stale, and the
 * next paint composes it afresh.
 */
#include "textfader.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

namespace {

// A line is centred across the box and wrapped at its words; "&" is shown
// as itself (no flag turns it into a mnemonic).
constexpr int lineFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;

} // namespace

TextFader::TextFader(QWidget *parent) : QWidget(parent)
{
    // Every pixel is painted from the composed frame.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Single-shot, since a fade step and a full line wait for different times; a step that does
    // not re-arm ends the cycle.
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TextFader::tick);
}

void TextFader::setLines(const QStringList &lines)
{
    m_lines = lines;
    // A shorter list pulls the index back to its last line: index 4 with two lines left becomes 1,
    // and with none left -1.
    if (m_current >= m_lines.size())
        m_current = m_lines.isEmpty() ? -1 : m_lines.size() - 1;
    m_frameStale = true;
    update();
}

void TextFader::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (m_active) {
        // Only the pass count starts anew; line and level stay, so a fade stopped halfway goes on
        // from there.
        m_passes = 0;
        arm(StartDelay);
    } else {
        m_timer.stop();
    }
}

void TextFader::setTextColor(const QColor &colour)
{
    m_textColor = colour;
    m_frameStale = true;
    update();
}

void TextFader::setTimeScale(double scale)
{
    m_timeScale = qMax(0.0, scale);
    if (m_timer.isActive())
        arm(m_pendingInterval);
}

QString TextFader::currentLine() const
{
    return m_current >= 0 && m_current < m_lines.size() ? m_lines.at(m_current) : QString();
}

void TextFader::arm(int ms)
{
    m_pendingInterval = ms;
    // Rounded to the nearest millisecond: 30 at a scale of 0.25 is 7.5 and waits 8.
    m_timer.start(int(ms * m_timeScale + 0.5));
}

void TextFader::tick()
{
    if (m_current < 0 || m_level >= 100) {
        changeLine();
        return;
    }
    m_level = qMin(100, m_level + m_fadeStep);
    // Armed before drawing and signalling, so that a slot calling setActive(false) stops this
    // timeout too. At the default step of 4 the level reaches 100 on the 24th tick after the
    // change of line.
    if (m_level >= 100)
        arm(m_lineDelay);
    else
        arm(m_fadeDelay);
    redraw();
    if (m_level >= 100)
        emit complete();
    emit frameShown(m_current, m_level);
}

void TextFader::changeLine()
{
    if (m_lines.isEmpty()) {
        // With nothing to show it looks again after the line delay, so lines set later start by
        // themselves.
        arm(m_lineDelay);
        return;
    }
    int next = m_current + 1;
    if (next >= m_lines.size()) {
        next = 0;
        if (m_current >= 0) {
            ++m_passes;
            // With a repeat count of 2 the list plays twice; the return then leaves the timer
            // unarmed and the last line standing.
            if (m_repeatCount > 0 && m_passes >= m_repeatCount) {
                m_active = false;
                return;
            }
        }
    }
    m_previous = currentLine();
    m_current = next;
    // The level starts from 0 and is raised by one step at once: the new
    // line starts showing at the change itself.
    m_level = qMin(100, 0 + m_fadeStep);
    arm(m_level >= 100 ? m_lineDelay : m_fadeDelay);
    redraw();
    if (m_level >= 100)
        emit complete();
    emit frameShown(m_current, m_level);
}

void TextFader::redraw()
{
    m_frameStale = true;
    // While hidden, only the cycle advances; the stale mark makes paintEvent() compose the frame
    // later.
    if (!isVisible())
        return;
    m_frame =
        composeFrame(backgroundBeneath(), m_previous, currentLine(), m_level, font(), m_textColor);
    m_frameStale = false;
    repaint();
}

QRgb TextFader::blendPixel(QRgb previous, QRgb current, int level)
{
    level = qBound(0, level, 100);
    const int rest = 100 - level;
    // Two separate truncations can cost one unit: 255 in both pixels at level 50 gives 127 + 127 =
    // 254.
    auto mix = [level, rest](int p, int c) { return c * level / 100 + p * rest / 100; };
    return qRgb(mix(qRed(previous), qRed(current)), mix(qGreen(previous), qGreen(current)),
                mix(qBlue(previous), qBlue(current)));
}

QImage TextFader::blend(const QImage &previous, const QImage &current, int level)
{
    const QImage p = previous.convertToFormat(QImage::Format_RGB32);
    const QImage c = current.convertToFormat(QImage::Format_RGB32);
    QImage out(c.size(), QImage::Format_RGB32);
    const int w = qMin(p.width(), c.width());
    const int h = qMin(p.height(), c.height());
    out.fill(Qt::black);
    for (int y = 0; y < h; ++y) {
        const QRgb *pl = reinterpret_cast<const QRgb *>(p.constScanLine(y));
        const QRgb *cl = reinterpret_cast<const QRgb *>(c.constScanLine(y));
        QRgb *ol = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x)
            ol[x] = blendPixel(pl[x], cl[x], level);
    }
    return out;
}

QImage TextFader::drawLine(const QImage &background, const QString &line, const QFont &font,
                           const QColor &colour)
{
    QImage image = background.convertToFormat(QImage::Format_RGB32);
    if (line.isEmpty())
        return image;
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(colour);
    const QRect block = lineRect(line, painter.font(), image.size());
    painter.drawText(QRect(0, block.top(), image.width(), block.height()), lineFlags, line);
    return image;
}

QRect TextFader::lineRect(const QString &line, const QFont &font, const QSize &box)
{
    // The height is measured with word wrapping at the box's width, then
    // the block is centred vertically, rounding toward zero.
    const QRect measured =
        QFontMetrics(font).boundingRect(QRect(0, 0, box.width(), 0), lineFlags, line);
    // Text taller than the box starts above it: 35 in a box of 20 gives -15 / 2 = -7.
    const int top = (box.height() - measured.height()) / 2;
    return measured.translated(0, top);
}

QImage TextFader::composeFrame(const QImage &background, const QString &previous,
                               const QString &current, int level, const QFont &font,
                               const QColor &colour)
{
    const QImage now = drawLine(background, current, font, colour);
    if (level >= 100)
        return now;
    const QImage before = drawLine(background, previous, font, colour);
    return blend(before, now, level);
}

QImage TextFader::backgroundBeneath() const
{
    QImage image(size(), QImage::Format_RGB32);
    image.fill(palette().color(QPalette::Window));
    QWidget *parent = parentWidget();
    if (!parent || size().isEmpty())
        return image;
    QPainter painter(&image);
    const QRect here = geometry();
    // The parent itself, without its children...
    parent->render(&painter, QPoint(), QRegion(here), QWidget::DrawWindowBackground);
    // ...then each sibling stacked below this control, bottom first.
    for (QObject *object : parent->children()) {
        // children() runs from the bottom of the stack to the top. Stopping here leaves out the
        // controls above and this one, whose own painting would call back into this method.
        if (object == this)
            break;
        auto *sibling = qobject_cast<QWidget *>(object);
        if (!sibling || sibling->isWindow() || sibling->isHidden())
            continue;
        const QRect overlap = here.intersected(sibling->geometry());
        if (overlap.isEmpty())
            continue;
        // The offset is in the frame, the region in the sibling: with this control at (100, 50)
        // and a larger sibling at (80, 40), drawing starts at (0, 0) from the sibling's (20, 10).
        sibling->render(&painter, overlap.topLeft() - here.topLeft(),
                        QRegion(overlap.translated(-sibling->pos())), QWidget::DrawChildren);
    }
    return image;
}

void TextFader::paintEvent(QPaintEvent *)
{
    if (m_frameStale || m_frame.size() != size()) {
        m_frame = composeFrame(backgroundBeneath(), m_previous, currentLine(), m_level, font(),
                               m_textColor);
        m_frameStale = false;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, m_frame);
}

void TextFader::showEvent(QShowEvent *event)
{
    // What lies beneath may have changed while the control was hidden.
    m_frameStale = true;
    QWidget::showEvent(event);
}

void TextFader::resizeEvent(QResizeEvent *event)
{
    m_frameStale = true;
    QWidget::resizeEvent(event);
}
