#pragma once

#include <QMetaObject>
#include <QRegion>
#include <QWidget>

class ArmChart;

// A white panel whose window is cut to a rounded rectangle (32 x 32 corner
// ellipse): nothing outside the shape is drawn or receives the mouse. It has
// a raised one-pixel edge that follows the rounded outline (light at the top
// and left, shadow at the bottom and right); child widgets are kept off that
// edge. It takes no focus with Tab (setFocus() still gives it the focus) and
// handles no mouse, key or context-menu event, so a right-click or the menu
// key reaches its parent.
class RoundedPanel : public QWidget {
    Q_OBJECT
public:
    explicit RoundedPanel(QWidget *parent = nullptr);

    static constexpr int cornerDiameter = 32;

    // The pixels of the panel's shape, in its own coordinates (its mask).
    QRegion shape() const { return m_shape; }
    // The pixels of the shape inside the edge.
    QRegion inside() const { return m_inside; }

    // Keeps the panel's accessible description equal to what the chart
    // shows (ArmChart::describe()), now and after every change of the chart.
    // A later call replaces the binding; nullptr ends it.
    void bindChart(ArmChart *chart);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateShape();
    void fitChild(QWidget *child) const;

    QRegion m_shape;
    QRegion m_inside;
    QRegion m_lightEdge;
    QRegion m_shadowEdge;
    QMetaObject::Connection m_chartConnection;
};
