#pragma once

#include "reportsheet_table.h"

#include "examination/armchart.h"
#include "examination/examination.h"

#include <QString>
#include <QStringList>

class QPainter;

// What the printables of the sheet show of an examination: a value label
// the text of its field, unchanged, a chart frame the chart of its arm.
QString fieldText(const Examination &examination, ReportSheet::Field field);
ArmChart::State fieldChart(const Examination &examination, ReportSheet::Field field);

// The text a label prints: its field's text in `examination`, or its fixed
// text; with no examination (nothing taken yet), the template's
// placeholder.
QString printedText(const ReportSheet::Printable &label, const Examination *examination);

// The chart a frame of the template holds before its first copy: a title
// of one space, no bars.
ArmChart::State placeholderChart();

// Puts the sheet's band on a page, drawn from `examination` (or the
// template's placeholders when there is none): the printables in their
// order, each at the band's corner plus its own position, with the page's
// physical corner as the origin. `dpiX`/`dpiY` are the device's
// resolution; the painter draws in device pixels.
void paintReportBand(QPainter &painter, double dpiX, double dpiY, const Examination *examination);

// The lines a label of the sheet prints for `text` on the page that goes to
// the print queue, measured with the label's font as it prints there.
QStringList reportLabelLines(const ReportSheet::Printable &label, const QString &text);
QStringList reportLabelLines(const QString &labelName, const QString &text);
