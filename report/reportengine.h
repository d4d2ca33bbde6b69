#pragma once

#include "examination/armchart.h"

#include <QHash>
#include <QString>

class QPainter;

// Puts the sheet's band on a page: the printables in their order, each at
// the band's corner plus its own position, with the page's physical corner
// as the origin. `dpiX`/`dpiY` are the device's resolution; the painter
// draws in device pixels.
struct ReportContent {
    QHash<QString, QString> captions;       // value label name -> text
    QHash<QString, ArmChart::State> charts; // chart frame name -> chart
};
void paintReportBand(QPainter &painter, double dpiX, double dpiY, const ReportContent &content);

// The lines a label of the sheet prints for `text` on the page that goes to
// the print queue, measured with the label's font as it prints there.
QStringList reportLabelLines(const QString &labelName, const QString &text);
