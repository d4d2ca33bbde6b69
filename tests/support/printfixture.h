#pragma once

#include "examination/examination.h"
#include "report/printservice.h"
#include "report/reportsheet_table.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <QByteArray>
#include <QObject>

class QWidget;
class QEvent;

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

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

// A print service that passes every call on to another (the platform's, as
// a rule): tests take a moment of their own at the send by overriding
// printPage.
class ForwardingPrintService : public PrintService {
public:
    explicit ForwardingPrintService(std::unique_ptr<PrintService> inner) : m_inner(std::move(inner))
    {
    }
    PrintServiceWording wording() const override { return m_inner->wording(); }
    DefaultPrinter defaultPrinter(const PrintDeadline &deadline) override
    {
        return m_inner->defaultPrinter(deadline);
    }
    PrinterState printerState(const QString &printer, const PrintDeadline &deadline) override
    {
        return m_inner->printerState(printer, deadline);
    }
    PrintOutcome printPage(const QString &printer, const QString &title, const PagePainter &paint,
                           const PrintDeadline &deadline) override
    {
        return m_inner->printPage(printer, title, paint, deadline);
    }

private:
    std::unique_ptr<PrintService> m_inner;
};

// A print service of the test's own, in process: it answers as it is told,
// draws every page it is given into a PDF in memory and keeps it. When
// told to hang, it answers nothing until its deadline passes or it is
// released.
class FakePrintService : public PrintService {
public:
    DefaultPrinter printer;
    PrinterState state;
    PrintOutcome outcome;
    bool hangAtSend = false;
    // With hangAtSend: the page is committed to paper first, then the
    // service falls silent until released, whatever the time.
    bool commitBeforeHanging = false;

    // Words of its own, so that a message shows whose words it uses.
    PrintServiceWording wording() const override;
    DefaultPrinter defaultPrinter(const PrintDeadline &deadline) override;
    PrinterState printerState(const QString &name, const PrintDeadline &deadline) override;
    PrintOutcome printPage(const QString &name, const QString &title, const PagePainter &paint,
                           const PrintDeadline &deadline) override;

    // Lets a hanging send go on.
    void release();
    // Whether a send is hanging now (asked from the window's thread).
    bool hanging() const;

    // The pages drawn and handed over, as PDF documents, and their titles
    // and printers.
    QVector<QByteArray> pages() const;
    QStringList titles() const;
    QStringList printers() const;
    int sends() const;

private:
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_released = false;
    bool m_hanging = false;
    int m_sends = 0;
    QVector<QByteArray> m_pages;
    QStringList m_titles;
    QStringList m_printers;
};
// A fake that prints on "pulsidor-fake", the default printer, ready.
std::shared_ptr<FakePrintService> readyFakePrintService();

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

// Counts the paint events a widget receives while the print's progress box
// is up: the window repaints while its page is on its way.
class PaintsWhilePrinting : public QObject {
public:
    explicit PaintsWhilePrinting(QWidget *widget);
    ~PaintsWhilePrinting() override;
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_widget;
};

// The words of `page` lying inside the printable `name`'s box.
QStringList wordsInBox(const PdfPage &page, const QString &name);
