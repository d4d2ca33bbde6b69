#pragma once

#include "report/reportsheet_table.h"

// A box of the printed sheet in millimetres from the page's top-left corner.
struct PageBoxMm {
    double left;
    double top;
    double right;
    double bottom;
};

// Where a printable lies on the page: the sheet keeps its boxes in tenths
// of a millimetre from the band's corner.
PageBoxMm pageBoxMm(const ReportSheet::Printable &printable);
