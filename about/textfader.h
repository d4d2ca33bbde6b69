#pragma once

#include <QColor>
#include <QImage>
#include <QStringList>
#include <QTimer>
#include <QWidget>

// One line of text at a time, cross-fading from each line to the next over
// whatever lies beneath the control. The cycle runs on its own timer from the
// moment the fader is made active, whether the control is shown or not.
class TextFader : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList lines READ lines WRITE setLines)
    Q_PROPERTY(int lineDelay READ lineDelay WRITE setLineDelay)
    Q_PROPERTY(int fadeDelay READ fadeDelay WRITE setFadeDelay)
    Q_PROPERTY(int fadeStep READ fadeStep WRITE setFadeStep)
    Q_PROPERTY(int repeatCount READ repeatCount WRITE setRepeatCount)
    Q_PROPERTY(bool active READ isActive WRITE setActive)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(double timeScale READ timeScale WRITE setTimeScale)
public:
    // Time from activation to the first change of line.
    static constexpr int StartDelay = 5;

    explicit TextFader(QWidget *parent = nullptr);

    QStringList lines() const { return m_lines; }
    void setLines(const QStringList &lines);
    // Time a line stands fully shown, in ms.
    int lineDelay() const { return m_lineDelay; }
    void setLineDelay(int ms) { m_lineDelay = qMax(0, ms); }
    // Time between two fade steps, in ms.
    int fadeDelay() const { return m_fadeDelay; }
    void setFadeDelay(int ms) { m_fadeDelay = qMax(0, ms); }
    // Percentage points added to the fade level at each step.
    int fadeStep() const { return m_fadeStep; }
    void setFadeStep(int step) { m_fadeStep = qBound(1, step, 100); }
    // Passes over the lines before the fader stops; 0 loops for ever.
    int repeatCount() const { return m_repeatCount; }
    void setRepeatCount(int count) { m_repeatCount = qMax(0, count); }
    bool isActive() const { return m_active; }
    void setActive(bool active);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &colour);
    // Factor applied to every delay (1 in the program; smaller runs the same
    // cycle on a faster clock). A change re-arms the step under way.
    double timeScale() const { return m_timeScale; }
    void setTimeScale(double scale);

    // Where the cycle stands: the line shown (-1 before the first change),
    // the one it fades from, and the fade level 0..100.
    int currentIndex() const { return m_current; }
    QString currentLine() const;
    QString previousLine() const { return m_previous; }
    int level() const { return m_level; }
    // The delay, in ms of the unscaled clock, until the next step.
    int pendingInterval() const { return m_pendingInterval; }

    // One colour channel-wise mix of two pixels: current x level / 100 +
    // previous x (100 - level) / 100, each product divided and truncated by
    // itself. The result is opaque.
    static QRgb blendPixel(QRgb previous, QRgb current, int level);
    static QImage blend(const QImage &previous, const QImage &current, int level);
    // The frame shown for a pair of lines at a level, over a background of
    // the control's size.
    static QImage composeFrame(const QImage &background, const QString &previous,
                               const QString &current, int level, const QFont &font,
                               const QColor &colour);
    // A line drawn over a copy of the background: word-wrapped at the
    // background's width, centred, "&" shown as itself, and the wrapped block
    // centred vertically (moved down by (height - text height) div 2).
    static QImage drawLine(const QImage &background, const QString &line, const QFont &font,
                           const QColor &colour);
    // Where drawLine() lays a line out in a box of that size: the wrapped
    // block's rectangle, centred across, moved down by (height - text
    // height) div 2. What falls outside the box is cut off when drawn.
    static QRect lineRect(const QString &line, const QFont &font, const QSize &box);

    // What lies beneath the control in its parent: the parent's own
    // background and the siblings stacked below this control.
    QImage backgroundBeneath() const;

signals:
    // A line has fully faded in.
    void complete();
    // A new frame has been set up (after every change of line and fade step).
    void frameShown(int lineIndex, int level);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void tick();
    void changeLine();
    void arm(int ms);
    void redraw();

    QStringList m_lines;
    int m_lineDelay = 1000;
    int m_fadeDelay = 30;
    int m_fadeStep = 4;
    int m_repeatCount = 0;
    bool m_active = false;
    QColor m_textColor = Qt::black;
    double m_timeScale = 1.0;

    int m_current = -1;
    QString m_previous;
    int m_level = 0;
    int m_passes = 0;
    int m_pendingInterval = 0;
    QTimer m_timer;
    QImage m_frame;
    bool m_frameStale = true;
};
