#pragma once

// The printed page read back from its PDF: its words and where they lie,
// against the sheet's places.

#include <QString>
#include <QStringList>
#include <QVector>

class TQuickReportImage;

// One word of a PDF page as poppler reads it, in millimetres from the
// page's top-left corner.
struct PdfWord {
    QString text;
    double xMin, yMin, xMax, yMax;
};
struct PdfPage {
    double widthMm = 0, heightMm = 0;
    QVector<PdfWord> words;
};
// Every page of `pdfFile`, read with pdftotext -bbox. When pdftotext fails,
// or writes no page, the running test fails, naming it, and the list is
// empty.
QVector<PdfPage> readPdfWords(const QString &pdfFile);

// Checks that `text` (one or several words) is printed in the label `name`
// at its place on the sheet, every word of it inside the label's box;
// returns an empty string when it is, or what is wrong.
QString checkLabelText(const PdfPage &page, const QString &name, const QString &text);

// Checks every text of the sheet, fixed captions and the value labels as
// `sheet` holds them, at its place on `page`: empty when all are, else the
// first that is not.
QString checkSheetOnPage(const PdfPage &page, const TQuickReportImage &sheet);

// The words of `page` lying inside the printable `name`'s box.
QStringList wordsInBox(const PdfPage &page, const QString &name);
