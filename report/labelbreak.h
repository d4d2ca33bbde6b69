#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// How a label of the printed sheet breaks its text into lines. The text is
// measured as it prints: `extent` gives a piece of text's width in the
// label's font as the page draws it, in pixels of 96 dpi with their
// fractions, and a piece counts as that width plus one pixel, compared with
// the width of the label's printed box in the same pixels. So what fits is
// whole glyphs inside the box, with a pixel to spare.
//
// Line feeds are removed and a carriage return ends a line. A word ends
// after a space, a hyphen or a carriage return, the separator staying with
// the word. A word joins the current line while the line then measures at
// most the box width; otherwise it starts a new line. A word too wide for
// the box that comes first on an empty line is cut to its longest leading
// part measuring less than the box width, and the rest of it is dropped.
//
// The lines keep their spaces (a line may end with one) but not their
// carriage returns. With `maxLines` (the lines that fit in the box), the
// breaking stops there: the text that cannot show is never measured, so a
// pasted text of any length costs no more than the box holds.
using TextExtent = std::function<double(const QString &)>;
QStringList breakLabelText(const QString &text, double boxWidth, const TextExtent &extent,
                           int maxLines = -1);

// How many of `lineCount` lines, each `lineHeight` high, fit one under the
// other in a box `boxHeight` high.
int linesThatFit(int lineCount, double lineHeight, double boxHeight);
