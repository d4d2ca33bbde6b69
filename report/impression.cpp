#include "impression.h"

#include "printservice.h"
#include "reportengine.h"
#include "reportsheet_table.h"

#include "common/fonts.h"

#include <QEventLoop>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

#include <QTimer>

#include <atomic>
#include <mutex>
#include <thread>

TQuickReportImage *QuickReportImage = nullptr;

using namespace ReportSheet;

ReportChartFrame::ReportChartFrame(const QString &name, QObject *parent)
    : QObject(parent), m_chart(placeholderChart())
{
    setObjectName(name);
}

// One page on its way to the print service: what the thread that talks to
// the service found, read on the window's thread once that thread is done.
// A service that does not answer may hold that thread past the time
// limit: the window's thread then stops waiting for it, and it ends on its
// own, with nothing of the sheet left to reach.
struct TQuickReportImage::Handover {
    Handover(std::chrono::milliseconds limit, std::shared_ptr<PrintService> s)
        : deadline(limit), service(std::move(s))
    {
    }

    PrintDeadline deadline;
    std::shared_ptr<PrintService> service;
    std::atomic<bool> done{false};
    // The window's thread, while it waits; the sheet, while it is there.
    std::mutex lock;
    QEventLoop *waiting = nullptr;
    TQuickReportImage *sheet = nullptr;
    DefaultPrinter printer;
    PrinterState state;
    PrintOutcome outcome;
};

TQuickReportImage::TQuickReportImage(ExaminationSource source,
                                     std::shared_ptr<PrintService> service, QObject *parent)
    : QObject(parent), m_source(std::move(source)), m_service(std::move(service)),
      m_frame1(new ReportChartFrame(QStringLiteral("QRChart1"), this)),
      m_frame2(new ReportChartFrame(QStringLiteral("QRChart2"), this))
{
    setObjectName(QStringLiteral("QuickReportImage"));
}

TQuickReportImage::~TQuickReportImage()
{
    if (m_running) {
        const std::lock_guard<std::mutex> lock(m_running->lock);
        m_running->sheet = nullptr;
        m_running->deadline.cancel();
    }
}

PrintServiceWording TQuickReportImage::serviceWording() const
{
    return m_service ? m_service->wording() : PrintServiceWording{};
}

QString TQuickReportImage::reportTitle() const
{
    return QString::fromUtf8(page().reportTitle);
}

Examination TQuickReportImage::examination() const
{
    return m_source ? m_source() : Examination{};
}

void TQuickReportImage::takeExamination(const Examination &examination)
{
    m_printed = examination;
}

QString TQuickReportImage::printedText(const QString &labelName) const
{
    const Printable *label = findPrintable(labelName);
    if (!label || label->kind != Kind::Label)
        return QString();
    return ::printedText(*label, printedExamination());
}

void TQuickReportImage::CopyChartToReport(const ArmChart::State &source, ReportChartFrame *frame)
{
    if (!frame)
        return;
    // The frame's chart drops what it held and takes the source's title and
    // points as they stand.
    frame->setChart(source);
}

void TQuickReportImage::QuickRepNeedData(QObject *sender, bool &moreData)
{
    Q_UNUSED(sender);
    Q_UNUSED(moreData);
    ++m_needDataCalls;
    if (!m_printed)
        return;
    CopyChartToReport(m_printed->right.chart, m_frame1);
    CopyChartToReport(m_printed->left.chart, m_frame2);
}

bool TQuickReportImage::run(QPagedPaintDevice &device)
{
    bool moreData = true;
    QuickRepNeedData(this, moreData);

    QPainter painter;
    bool started = false;
    while (moreData) {
        if (!started) {
            // The page, and with it the print job, begins here.
            if (!painter.begin(&device))
                return false;
            started = true;
        } else if (!device.newPage()) {
            painter.end();
            return false;
        }
        // The band shows the examination's texts and the charts its frames
        // hold.
        Examination shown = m_printed.value_or(Examination{});
        shown.right.chart = m_frame1->chart();
        shown.left.chart = m_frame2->chart();
        paintReportBand(painter, device.logicalDpiX(), device.logicalDpiY(),
                        m_printed ? &shown : nullptr);
        moreData = false;
        QuickRepNeedData(this, moreData);
    }
    if (!started)
        return true;
    const bool ended = painter.end();
    auto *printer = dynamic_cast<QPrinter *>(&device);
    return ended && !(printer && printer->printerState() == QPrinter::Error);
}

TQuickReportImage::PrintResult TQuickReportImage::printOn(QPagedPaintDevice &device)
{
    if (m_busy)
        return PrintResult::Busy;
    m_busy = true;
    PrintService::setUpPage(device, reportTitle());
    const bool drawn = run(device);
    m_busy = false;
    return drawn ? PrintResult::Printed : PrintResult::PageNotMade;
}

void TQuickReportImage::handOver(const std::shared_ptr<Handover> &handover)
{
    Handover &h = *handover;
    h.printer = h.service->defaultPrinter(h.deadline);
    if (h.printer.status != DefaultPrinter::Status::Found)
        return;
    h.state = h.service->printerState(h.printer.name, h.deadline);
    switch (h.state.status) {
    case PrinterState::Status::Ready:
    case PrinterState::Status::Stopped:
        // A stopped printer still takes the job: it waits there.
        break;
    case PrinterState::Status::RefusingJobs:
    case PrinterState::Status::Gone:
    case PrinterState::Status::ServiceDown:
        return;
    }
    const QString title = QString::fromUtf8(page().reportTitle);
    h.outcome = h.service->printPage(
        h.printer.name, title,
        [handover](QPagedPaintDevice &device) {
            // Drawn while the sheet is there and still waits for it.
            const std::lock_guard<std::mutex> lock(handover->lock);
            return handover->sheet && !handover->deadline.cancelled() &&
                   handover->sheet->run(device);
        },
        h.deadline);
}

TQuickReportImage::PrintResult TQuickReportImage::print()
{
    if (m_busy)
        return PrintResult::Busy;
    m_reason.clear();
    m_installedPrinters.clear();
    m_printServer.clear();
    m_printer.clear();

    // A page in a font that is not there prints as bars or loses letters.
    const QString family = QString::fromUtf8(page().fontFamily);
    if (!isFamilyInstalled(family)) {
        m_reason = family;
        return PrintResult::MissingFont;
    }
    if (!m_service)
        return PrintResult::ServiceDown;

    struct BusyWhile {
        bool &flag;
        explicit BusyWhile(bool &f) : flag(f) { flag = true; }
        ~BusyWhile() { flag = false; }
    } busy(m_busy);

    // The service may block: it is called from a thread of its own, and
    // this thread serves its events until that one is done, or a moment
    // after the time limit.
    auto handover = std::make_shared<Handover>(m_timeLimit, m_service);
    handover->sheet = this;
    m_running = handover;
    QEventLoop waiting;
    {
        const std::lock_guard<std::mutex> lock(handover->lock);
        handover->waiting = &waiting;
    }
    std::thread([handover] {
        handOver(handover);
        const std::lock_guard<std::mutex> lock(handover->lock);
        handover->done = true;
        if (handover->waiting)
            QMetaObject::invokeMethod(handover->waiting, &QEventLoop::quit, Qt::QueuedConnection);
    }).detach();
    QTimer limit;
    limit.setSingleShot(true);
    bool waitedForItsWord = false;
    connect(&limit, &QTimer::timeout, &waiting, [&] {
        const bool givenUpBefore = handover->deadline.cancelled();
        if (handover->deadline.cancel()) {
            // The service had its time: whatever it still does is given
            // up, a job it makes is cancelled; it has a second to stop.
            if (givenUpBefore)
                waiting.quit();
            else
                limit.start(std::chrono::milliseconds(1000));
        } else if (!waitedForItsWord) {
            // The page was on its way to paper when the time ran out: it
            // is not given up, the service has once more that time to say
            // what became of it.
            waitedForItsWord = true;
            limit.start(m_timeLimit);
        } else {
            waiting.quit();
        }
    });
    limit.start(m_timeLimit + std::chrono::milliseconds(250));
    if (!handover->done)
        waiting.exec();
    limit.stop();
    {
        const std::lock_guard<std::mutex> lock(handover->lock);
        handover->waiting = nullptr;
        if (!handover->done) {
            // Still held by the service, or left at the end of the
            // program: it goes on without the sheet.
            handover->sheet = nullptr;
            const bool givenUp = handover->deadline.cancel();
            m_running.reset();
            return givenUp ? PrintResult::NoAnswer : PrintResult::Unconfirmed;
        }
    }
    m_running.reset();

    const Handover &h = *handover;
    switch (h.printer.status) {
    case DefaultPrinter::Status::Found:
        m_printer = h.printer.name;
        break;
    case DefaultPrinter::Status::NoPrinter:
        return PrintResult::NoPrinter;
    case DefaultPrinter::Status::NoDefault:
        m_installedPrinters = h.printer.installed;
        return PrintResult::NoDefault;
    case DefaultPrinter::Status::ServiceDown:
        m_printServer = h.printer.server;
        return PrintResult::ServiceDown;
    case DefaultPrinter::Status::Unavailable:
        m_reason = h.printer.reason;
        return PrintResult::Refused;
    }
    switch (h.state.status) {
    case PrinterState::Status::Ready:
    case PrinterState::Status::Stopped:
        break;
    case PrinterState::Status::RefusingJobs:
        m_reason = h.state.reason;
        return PrintResult::RefusingJobs;
    case PrinterState::Status::Gone:
        return PrintResult::PrinterGone;
    case PrinterState::Status::ServiceDown:
        return PrintResult::ServiceDown;
    }
    m_reason = h.outcome.reason;
    switch (h.outcome.status) {
    case PrintOutcome::Status::Printed:
        // A stopped printer that gave no word of its own at the send.
        if (h.state.status == PrinterState::Status::Stopped) {
            m_reason = h.state.reason;
            return PrintResult::Held;
        }
        return PrintResult::Printed;
    case PrintOutcome::Status::Stopped:
        return PrintResult::Held;
    case PrintOutcome::Status::Refused:
        return PrintResult::Refused;
    case PrintOutcome::Status::Cancelled:
        return PrintResult::Cancelled;
    case PrintOutcome::Status::Aborted:
        return PrintResult::Aborted;
    case PrintOutcome::Status::NoAnswer:
        return PrintResult::NoAnswer;
    case PrintOutcome::Status::PageNotMade:
        return PrintResult::PageNotMade;
    }
    return PrintResult::Refused;
}
