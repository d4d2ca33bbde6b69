#pragma once

#include "examination/armchart.h"
#include "examination/examination.h"

#include "printfollowup.h"
#include "printjob.h"
#include "reportengine.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QPagedPaintDevice;
class QWidget;
class PrintService;
struct PrintServiceWording;

// A chart frame of the printed sheet (QRChart1, QRChart2): holds the chart
// it prints, a copy of the examination's chart from the first print on.
class ReportChartFrame : public QObject {
    Q_OBJECT
public:
    explicit ReportChartFrame(const QString &name, QObject *parent = nullptr);
    const ArmChart::State &chart() const { return m_chart; }
    void setChart(const ArmChart::State &chart) { m_chart = chart; }

private:
    ArmChart::State m_chart;
};

// The printed examination sheet: an A4 page never shown on screen, drawn
// from one examination taken whole when the Print command is confirmed,
// with two chart frames that copy its charts while the sheet prints. The
// page goes to the printer through a print service.
class TQuickReportImage : public QObject {
    Q_OBJECT
public:
    explicit TQuickReportImage(std::shared_ptr<PrintService> service, QObject *parent = nullptr);

    // Takes the examination the next page is drawn from, texts and charts
    // together; it stays until the next one is taken.
    void takeExamination(const Examination &examination);
    // The examination taken last; none before the first (the page then
    // shows the template's placeholders).
    const Examination *printedExamination() const { return m_printed ? &*m_printed : nullptr; }
    // The page of the last data run, as its bands were printed (each band's
    // charts those its frames held); no band before the first.
    const ReportPage &printedPage() const { return m_page; }

    // The need-data handler: copies the taken examination's right-arm chart
    // into QRChart1, then its left-arm chart into QRChart2. Leaves the
    // more-data flag alone.
    void QuickRepNeedData(QObject *sender, bool &moreData);
    // Makes the frame's chart a copy of `source`, replacing what it held.
    static void CopyChartToReport(const ArmChart::State &source, ReportChartFrame *frame);

    // Prints the sheet on the system's default printer: A4 portrait, one
    // copy, no dialog, no preview, through one print job (printjob.h) with
    // its progress box over `parent`. The engine's data run is made on
    // this thread once the printer is known to take the page, and the
    // page crosses to the service's thread as a value. A print asked for
    // while one runs prints nothing (Busy).
    PrintReport print(QWidget *parent = nullptr);
    // The same data run drawn on a device of the caller's (a PDF, say), on
    // the caller's thread: Printed, PageNotMade or Busy.
    PrintReport printOn(QPagedPaintDevice &device);
    bool isBusy() const { return m_busy; }

    // A page that print() left on its way (`report`: Printed, onItsWay) is
    // looked at again now and then while the program runs, on the sheet's
    // print service (PrintFollowUp); `tell` says what became of it, should
    // it be found stuck or not printed after all.
    void followUp(const PrintReport &report, PrintFollowUp::Tell tell);
    const PrintFollowUp &followUps() const { return *m_followUp; }

    // How long the print service has to take the page, and to answer
    // after (PrintJob::Limits).
    void setTimeLimit(std::chrono::milliseconds limit) { m_limits.answer = limit; }
    void setTimeLimits(const PrintJob::Limits &limits) { m_limits = limits; }
    const PrintJob::Limits &timeLimits() const { return m_limits; }

    QString reportTitle() const;
    // How the sheet's print service is named to the physician.
    PrintServiceWording serviceWording() const;

private:
    // The engine's data run: the need-data handler before the band and
    // after each band, and the band printed while more data is said to
    // come; the page as the bands were printed.
    ReportPage dataRun();

    std::shared_ptr<PrintService> m_service;
    std::optional<Examination> m_printed;
    ReportChartFrame *m_frame1;
    ReportChartFrame *m_frame2;
    PrintFollowUp *m_followUp;
    bool m_busy = false;
    ReportPage m_page;
    PrintJob::Limits m_limits;
};

// The program's report sheet, created at start-up after the main window.
extern TQuickReportImage *QuickReportImage;
