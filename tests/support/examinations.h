#pragma once

// The examinations the tests print, and how the sheet prints them: built as
// the sheet receives them from the main window.

#include "examination/examination.h"
#include "report/reportsheet_table.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// The examination as the main window shows it right after start-up, and
// after New without Calculate, built as the sheet receives it.
Examination startUpExamination();
Examination afterNewExamination();
// After New, the right arm alone set to 150/90 and calculated: the left arm
// not measured.
Examination oneArmExamination();

// The value labels of the sheet's table, each with the field of the
// examination it shows.
QVector<const ReportSheet::Printable *> valueLabels();
// The label that shows `field`; empty when none does.
QString labelShowing(ReportSheet::Field field);
// Sets the text that `field` holds in `examination`; false for a field
// that is no text of it.
bool setFieldText(Examination &examination, ReportSheet::Field field, const QString &text);
// Where two examinations differ as the sheet prints them (every value
// label's text, both charts); empty when they do not.
QString printedDifference(const Examination &printed, const Examination &expected);

namespace ReportSheet {
// The sheet's printable of that name (QRLabel2, QRChart1), as the tests
// name them; nullptr when none has it.
const Printable *findPrintable(const QString &name);
} // namespace ReportSheet

class TQuickReportImage;
// What the sheet printed last, from its print's snapshot: the text its
// label `labelName` printed (empty for any other name), and the first band
// of its page (an empty examination before any).
QString printedLabelText(const TQuickReportImage &sheet, const QString &labelName);
Examination printedBand(const TQuickReportImage &sheet);
// The lines the sheet's label `labelName` prints for `text` on the page
// that goes to the print queue.
QStringList reportLabelLines(const QString &labelName, const QString &text);

// A confirmation for the Print command that answers without asking anyone,
// and keeps the question it was asked.
std::function<bool(const QString &)> answering(bool yes, QString *asked = nullptr);
