#pragma once

#include "armchart.h"

#include <QWidget>

// The on-screen arm chart (Chart1, Chart2): draws its ArmChart through
// paintArmChart(). It handles no mouse or key event of its own, so a
// right-click reaches the main window's context menu.
class ArmChartView : public QWidget {
    Q_OBJECT
public:
    explicit ArmChartView(QWidget *parent = nullptr);

    ArmChart &chart() { return m_chart; }
    const ArmChart &chart() const { return m_chart; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ArmChart m_chart;
};
