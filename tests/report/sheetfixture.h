#pragma once

#include "examination/armchartview.h"

#include <QLineEdit>
#include <QString>
#include <QVector>
#include <QWidget>

// A field with the text the Print command reads from the main window's
// fields: the "fieldText" property.
class FixtureField : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString fieldText READ text)
public:
    FixtureField(const QString &name, QWidget *parent) : QLineEdit(parent) { setObjectName(name); }
};

// A stand-in for the main window: the fourteen sheet fields and the two arm
// charts, found by their names.
class SheetFixture : public QWidget {
    Q_OBJECT
public:
    SheetFixture();
    void setField(const QString &name, const QString &text);
    ArmChartView *chart1;
    ArmChartView *chart2;

    // The examination as the window shows it right after start-up, and
    // after New without Calculate.
    void fillStartUp();
    void fillAfterNew();
};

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
// at its place on the sheet; returns an empty string when it is, or what is
// wrong.
QString checkLabelText(const PdfPage &page, const QString &name, const QString &text);

// Answers the next modal dialog named `dialogName` by clicking its button
// named `buttonName` (or, for a message box without named buttons, its OK
// button), as soon as it shows. `seen` receives the dialog's text.
void answerDialogWhenShown(const QString &dialogName, const QString &buttonName,
                           QString *seen = nullptr);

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
// A kept job's title.
QString keptJobTitle(const QString &job);

// The words of `page` lying inside the printable `name`'s box.
QStringList wordsInBox(const PdfPage &page, const QString &name);
