#pragma once

#include "reportsheet_table.h"

#include "examination/armchart.h"
#include "examination/examination.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class QPagedPaintDevice;
class QPainter;

// The page as a value, as the engine's data run gave it: what each printed
// band shows, an examination with the charts of the sheet's frames (none
// before the first one is taken: the template's placeholders). Painting it
// reads nothing else, so it can be painted on any thread.
struct ReportPage {
    QVector<std::optional<Examination>> bands;
};

// What the printables of the sheet show of an examination: a value label
// the text of its field, unchanged, a chart frame the chart of its arm.
QString fieldText(const Examination &examination, ReportSheet::Field field);
ArmChart::State fieldChart(const Examination &examination, ReportSheet::Field field);

// The text a label prints: its field's text in `examination`, or its fixed
// text; with no examination (nothing taken yet), the template's
// placeholder.
QString printedText(const ReportSheet::Printable &label, const Examination *examination);

// Whether a printable prints for `examination`: always, or only when the
// examination holds what it shows (an arm measured or not, one arm or two
// compared, a note). With no examination, the template prints the
// printables of a page of two measured arms.
bool printsFor(const ReportSheet::Printable &printable, const Examination *examination);

// The chart a frame of the template holds before its first copy: a title
// of one space, no bars.
ArmChart::State placeholderChart();

// Puts the sheet's band on a page, drawn from `examination` (or the
// template's placeholders when there is none): the printables in their
// order, each at the band's corner plus its own position, with the page's
// physical corner as the origin. `dpiX`/`dpiY` are the device's
// resolution; the painter draws in device pixels.
//
// With PageInk::SolidShapes, the page is drawn in solid shapes and text
// alone: the banner and the bars' fronts, which blend colours, in runs and
// bands of solid colour that look the same.
enum class PageInk { Blended, SolidShapes };
void paintReportBand(QPainter &painter, double dpiX, double dpiY, const Examination *examination,
                     PageInk ink = PageInk::Blended);

// The ink of the device `painter` is active on: solid shapes for a print
// engine that would turn what blends into pixels (Windows' own, through
// GDI), blended for any other.
PageInk inkFor(const QPainter &painter);

// Paints `page` on `device`, on which `painter` is active: each band on a
// page of its own.
void paintReportPage(QPainter &painter, QPagedPaintDevice &device, const ReportPage &page);

// The lines a label of the sheet prints for `text` on the page that goes to
// the print queue, measured with the label's font as it prints there.
QStringList reportLabelLines(const ReportSheet::Printable &label, const QString &text);
