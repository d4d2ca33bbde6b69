#pragma once

#include "examination/armchart.h"
#include "examination/examination.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QEventLoop;
class QPagedPaintDevice;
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

// Where the sheet takes the examination from: the main window's, as it
// stands at the moment of asking.
using ExaminationSource = std::function<Examination()>;

// The printed examination sheet: an A4 page never shown on screen, drawn
// from one examination taken whole when the Print command is confirmed,
// with two chart frames that copy its charts while the sheet prints. The
// page goes to the printer through a print service.
class TQuickReportImage : public QObject {
    Q_OBJECT
public:
    TQuickReportImage(ExaminationSource source, std::shared_ptr<PrintService> service,
                      QObject *parent = nullptr);
    // A print still being handed over is given up first.
    ~TQuickReportImage() override;

    // The examination as its source gives it now.
    Examination examination() const;

    // Takes the examination the next page is drawn from, texts and charts
    // together; it stays until the next one is taken.
    void takeExamination(const Examination &examination);
    // The examination taken last; none before the first (the page then
    // shows the template's placeholders).
    const Examination *printedExamination() const { return m_printed ? &*m_printed : nullptr; }
    // The text the label `labelName` prints now; empty for any other name.
    QString printedText(const QString &labelName) const;

    ReportChartFrame *QRChart1() const { return m_frame1; }
    ReportChartFrame *QRChart2() const { return m_frame2; }

    // The need-data handler: copies the taken examination's right-arm chart
    // into QRChart1, then its left-arm chart into QRChart2. Leaves the
    // more-data flag alone.
    void QuickRepNeedData(QObject *sender, bool &moreData);
    // Makes the frame's chart a copy of `source`, replacing what it held.
    static void CopyChartToReport(const ArmChart::State &source, ReportChartFrame *frame);

    enum class PrintResult {
        Printed,      // the page went to the printer
        Busy,         // the sheet was already printing: nothing printed
        MissingFont,  // the page's font is not installed (`reason`): nothing printed
        NoPrinter,    // no printer installed: nothing printed
        NoDefault,    // printers installed, none is the default: nothing printed
        ServiceDown,  // the print service does not answer: nothing printed
        RefusingJobs, // the printer takes no job (`reason`): nothing printed
        PrinterGone,  // the printer went between the question and the send: nothing printed
        Refused,      // the job was not taken (`reason`): nothing printed
        Held,         // the printer is stopped (`reason`): the job waits in its queue
        Cancelled,    // the job was cancelled at once (`reason`): nothing printed
        Aborted,      // the service gave the job up (`reason`): nothing printed
        NoAnswer,     // the service stopped answering: nothing printed
        Unconfirmed,  // the page was on its way when the service stopped answering:
                      // it may have printed
        PageNotMade,  // the page could not be produced whole: nothing sent
    };
    // Prints the sheet on the system's default printer: A4 portrait, one
    // copy, no dialog, no preview. The page is handed to the print service
    // off the window's thread, within the time limit; meanwhile the events
    // of the window's thread are served (repaints, the end of the session),
    // and a print asked for then prints nothing (Busy).
    PrintResult print();
    // The same data run drawn on a device of the caller's (a PDF, say), on
    // the caller's thread.
    PrintResult printOn(QPagedPaintDevice &device);
    bool isBusy() const { return m_busy; }

    // How long the print service has to take the page (30 s unless set).
    void setTimeLimit(std::chrono::milliseconds limit) { m_timeLimit = limit; }
    std::chrono::milliseconds timeLimit() const { return m_timeLimit; }

    // Counts the need-data calls, to follow the engine's protocol.
    int needDataCalls() const { return m_needDataCalls; }
    QString reportTitle() const;
    // Why the last print did not go as asked, in French: the printer's or
    // the service's reason, the missing font; empty when none is known.
    QString reason() const { return m_reason; }
    // After NoDefault: the printers there are.
    QStringList installedPrinters() const { return m_installedPrinters; }
    // After ServiceDown: where the print service was looked for.
    QString printServer() const { return m_printServer; }
    // How the sheet's print service is named to the physician.
    PrintServiceWording serviceWording() const;
    // The printer of the last print, once it was known.
    QString printerName() const { return m_printer; }

private:
    struct Handover;
    // The engine's data run on one page of `device`.
    bool run(QPagedPaintDevice &device);
    static void handOver(const std::shared_ptr<Handover> &handover);

    ExaminationSource m_source;
    std::shared_ptr<PrintService> m_service;
    std::optional<Examination> m_printed;
    ReportChartFrame *m_frame1;
    ReportChartFrame *m_frame2;
    bool m_busy = false;
    int m_needDataCalls = 0;
    std::chrono::milliseconds m_timeLimit{30000};
    QString m_reason;
    QStringList m_installedPrinters;
    QString m_printServer;
    QString m_printer;
    std::shared_ptr<Handover> m_running;
};

// The program's report sheet, created at start-up after the main window.
extern TQuickReportImage *QuickReportImage;
