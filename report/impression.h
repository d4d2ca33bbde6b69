#pragma once

#include "examination/armchart.h"
#include "examination/examination.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QPagedPaintDevice;
class QPrinter;

// A chart frame of the printed sheet (QRChart1, QRChart2): holds the chart
// it prints, a copy of a main-window chart from the first print on.
class ReportChartFrame : public QObject {
    Q_OBJECT
public:
    explicit ReportChartFrame(const QString &name, QObject *parent = nullptr);
    ArmChart &chart() { return m_chart; }
    const ArmChart &chart() const { return m_chart; }

private:
    ArmChart m_chart;
};

// Where the sheet takes the examination from: the main window's, as it
// stands at the moment of asking.
using ExaminationSource = std::function<Examination()>;

// The printed examination sheet: an A4 page never shown on screen, with
// fourteen value labels that the Print command fills and two chart frames
// that copy the examination's charts while the sheet prints.
class TQuickReportImage : public QObject {
    Q_OBJECT
public:
    explicit TQuickReportImage(ExaminationSource source, QObject *parent = nullptr);

    // The examination as its source gives it now.
    Examination examination() const;

    // The caption of a value label; setting it takes effect at the next
    // print. Returns false (and changes nothing) for any other name.
    QString caption(const QString &labelName) const;
    bool setCaption(const QString &labelName, const QString &text);

    ReportChartFrame *QRChart1() const { return m_frame1; }
    ReportChartFrame *QRChart2() const { return m_frame2; }

    // The need-data handler: copies the examination's right-arm chart into
    // QRChart1, then its left-arm chart into QRChart2. Leaves the more-data
    // flag alone.
    void QuickRepNeedData(QObject *sender, bool &moreData);
    // Makes the frame's chart a copy of `source`, replacing what it held.
    static void CopyChartToReport(const ArmChart::State &source, ReportChartFrame *frame);

    enum class PrintResult {
        Printed,     // the page went to the printer
        Busy,        // the sheet was already printing: nothing printed
        NoPrinter,   // no printer installed: nothing printed
        NoDefault,   // printers installed, none is the default: nothing printed
        ServiceDown, // the print service does not answer: nothing printed
        Failed,      // the job could not be started or did not complete
        Held,        // the queue took the job but is stopped: it waits there
    };
    // Prints the sheet on the system's default printer: A4 portrait, one
    // copy, no dialog, no preview, no progress window.
    PrintResult print();
    // The same print run on a device of the caller's: a printer set up by
    // the caller, or a PDF.
    PrintResult printOn(QPagedPaintDevice &device);
    bool isBusy() const { return m_busy; }

    // Counts the need-data calls, to follow the engine's protocol.
    int needDataCalls() const { return m_needDataCalls; }
    QString reportTitle() const;
    // Why the last print failed, as the print system said it; for a job
    // held by a stopped queue, the reason the queue gives (if any).
    QString lastError() const { return m_lastError; }
    // After NoDefault: the printers there are.
    QStringList installedPrinters() const { return m_installedPrinters; }
    // After ServiceDown: where the print service was looked for.
    QString printServer() const { return m_printServer; }

    // Sets up `printer` with the sheet's page: A4 portrait, full page,
    // one copy, the report title as document name.
    static void preparePrinter(QPrinter &printer);

private:
    PrintResult run(QPagedPaintDevice &device, QPrinter *printer,
                    const std::function<bool()> &send);
    void paintBand(QPainter &painter, QPagedPaintDevice &device);

    ExaminationSource m_source;
    QHash<QString, QString> m_captions;
    ReportChartFrame *m_frame1;
    ReportChartFrame *m_frame2;
    bool m_busy = false;
    int m_needDataCalls = 0;
    QString m_lastError;
    QStringList m_installedPrinters;
    QString m_printServer;
};

// The program's report sheet, created at start-up after the main window.
extern TQuickReportImage *QuickReportImage;
