#pragma once

#include <QWidget>

// A white panel whose window is cut to a rounded rectangle (32 x 32 corner
// ellipse): nothing outside the shape is drawn or receives the mouse. It has
// a raised one-pixel edge and takes no focus with Tab.
class RoundedPanel : public QWidget {
    Q_OBJECT
public:
    explicit RoundedPanel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};
