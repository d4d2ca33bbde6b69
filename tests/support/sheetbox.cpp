/*
 * Adds the band's offset to the box's and divides by ten: 150 and 50 give 20.0 mm.
 */
#include "sheetbox.h"

PageBoxMm pageBoxMm(const ReportSheet::Printable &printable)
{
    const ReportSheet::Box &band = ReportSheet::page().band;
    const double left = (band.left + printable.box.left) / 10.0;
    const double top = (band.top + printable.box.top) / 10.0;
    return {left, top, left + printable.box.width / 10.0, top + printable.box.height / 10.0};
}
