#pragma once

#include <QColor>
#include <QLabel>

// A label that outlines its own box: laid over a whole window it draws the
// window's frame. It is decoration only and lets the mouse through to the
// controls beneath.
class LabelBorder : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool showBorder READ showBorder WRITE setShowBorder)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(int borderWidth READ borderWidth WRITE setBorderWidth)
    Q_PROPERTY(Qt::PenStyle borderPenStyle READ borderPenStyle WRITE setBorderPenStyle)
public:
    explicit LabelBorder(QWidget *parent = nullptr);

    bool showBorder() const { return m_showBorder; }
    void setShowBorder(bool show);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &colour);
    int borderWidth() const { return m_borderWidth; }
    void setBorderWidth(int width);
    Qt::PenStyle borderPenStyle() const { return m_borderPenStyle; }
    void setBorderPenStyle(Qt::PenStyle style);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_showBorder = true;
    QColor m_borderColor = Qt::black;
    int m_borderWidth = 1;
    Qt::PenStyle m_borderPenStyle = Qt::SolidLine;
};
