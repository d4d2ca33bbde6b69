#pragma once

#include "examination/examination.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// The examination as the main window shows it right after start-up, and
// after New without Calculate, built as the sheet receives it.
Examination startUpExamination();
Examination afterNewExamination();

// The fourteen value labels of the sheet, in the order the Print command
// fills them: the main window's field that each one shows, and its text in
// an examination.
struct ValueLabel {
    const char *field;
    const char *label;
    QString (*text)(const Examination &examination);
};
const QVector<ValueLabel> &valueLabels();

// A confirmation for the Print command that answers without asking anyone,
// and keeps the question it was asked.
std::function<bool(const QString &)> answering(bool yes, QString *asked = nullptr);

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
// Every page of `pdfFile`, read with pdftotext -bbox.
QVector<PdfPage> readPdfWords(const QString &pdfFile);

// Checks that `text` (one or several words) is printed in the label `name`
// at its place on the sheet, every word of it inside the label's box;
// returns an empty string when it is, or what is wrong.
QString checkLabelText(const PdfPage &page, const QString &name, const QString &text);

class TQuickReportImage;
// Checks every text of the sheet, fixed captions and the value labels as
// `sheet` holds them, at its place on `page`: empty when all are, else the
// first that is not.
QString checkSheetOnPage(const PdfPage &page, const TQuickReportImage &sheet);

// The private print queue of with-cupsd.sh: the folder of kept jobs, the
// kept documents (job-N.pdf) in job order, and whether the scheduler has
// no job left to do.
QString keptJobsDir();
QStringList keptJobs();
bool printQueueIdle();
// Waits, up to 20 s, for the queue to have no job left, then clears the
// kept documents and titles away; false when the queue stayed busy.
bool emptyPrintQueue();
// A kept job's title.
QString keptJobTitle(const QString &job);

// The words of `page` lying inside the printable `name`'s box.
QStringList wordsInBox(const PdfPage &page, const QString &name);
