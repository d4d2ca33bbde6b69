#include "impression.h"

#include "printqueue.h"
#include "reportengine.h"
#include "reportsheet_table.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>

TQuickReportImage *QuickReportImage = nullptr;

using namespace ReportSheet;

ReportChartFrame::ReportChartFrame(const QString &name, QObject *parent) : QObject(parent)
{
    setObjectName(name);
    // The template's placeholder: a chart titled with one space, no bars.
    m_chart.setState({QStringLiteral(" "), {}});
}

TQuickReportImage::TQuickReportImage(ExaminationSource source, QObject *parent)
    : QObject(parent), m_source(std::move(source)),
      m_frame1(new ReportChartFrame(QStringLiteral("QRChart1"), this)),
      m_frame2(new ReportChartFrame(QStringLiteral("QRChart2"), this))
{
    setObjectName(QStringLiteral("QuickReportImage"));
    for (int i = 0; i < printableCount(); ++i) {
        const Printable &p = printable(i);
        if (p.valueLabel)
            m_captions.insert(QLatin1String(p.name), QString::fromUtf8(p.text));
    }
}

QString TQuickReportImage::caption(const QString &labelName) const
{
    return m_captions.value(labelName);
}

bool TQuickReportImage::setCaption(const QString &labelName, const QString &text)
{
    auto it = m_captions.find(labelName);
    if (it == m_captions.end())
        return false;
    *it = text;
    return true;
}

QString TQuickReportImage::reportTitle() const
{
    return QString::fromUtf8(page().reportTitle);
}

Examination TQuickReportImage::examination() const
{
    return m_source ? m_source() : Examination{};
}

void TQuickReportImage::CopyChartToReport(const ArmChart::State &source, ReportChartFrame *frame)
{
    if (!frame)
        return;
    // The frame's chart drops what it held and takes the source's title and
    // points as they stand.
    frame->chart().setState(source);
}

void TQuickReportImage::QuickRepNeedData(QObject *sender, bool &moreData)
{
    Q_UNUSED(sender);
    Q_UNUSED(moreData);
    ++m_needDataCalls;
    const Examination shown = examination();
    CopyChartToReport(shown.right.chart, m_frame1);
    CopyChartToReport(shown.left.chart, m_frame2);
}

void TQuickReportImage::preparePrinter(QPrinter &printer)
{
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer.setCopyCount(page().copies);
    printer.setCollateCopies(false);
    printer.setDuplex(QPrinter::DuplexNone);
    printer.setPaperSource(QPrinter::Auto);
    printer.setPrintRange(QPrinter::AllPages);
    printer.setDocName(QString::fromUtf8(page().reportTitle));
}

TQuickReportImage::PrintResult TQuickReportImage::print()
{
    if (m_busy)
        return PrintResult::Busy;
    m_lastError.clear();
    m_installedPrinters.clear();
    m_printServer.clear();
    const DefaultPrintQueue queue = findDefaultPrintQueue();
    switch (queue.status) {
    case DefaultPrintQueue::Status::Found:
        break;
    case DefaultPrintQueue::Status::NoPrinter:
        return PrintResult::NoPrinter;
    case DefaultPrintQueue::Status::NoDefault:
        m_installedPrinters = queue.installed;
        return PrintResult::NoDefault;
    case DefaultPrintQueue::Status::ServiceDown:
        m_printServer = queue.server;
        return PrintResult::ServiceDown;
    case DefaultPrintQueue::Status::Unavailable:
        m_lastError = queue.error;
        return PrintResult::Failed;
    }
    // The page is drawn into a PDF document, then handed to the default
    // printer's queue as one job, so that a queue refusing it is known.
    QTemporaryDir spool;
    if (!spool.isValid())
        return PrintResult::Failed;
    const QString document = spool.filePath(QStringLiteral("page.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(document);
    preparePrinter(printer);
    if (!printer.isValid())
        return PrintResult::Failed;
    const PrintResult result = run(printer, &printer, [&] {
        return sendToPrintQueue(queue.name, document, reportTitle(), &m_lastError);
    });
    // A stopped queue takes the job without a word and prints nothing: the
    // physician must know the page is not coming.
    if (result == PrintResult::Printed && printQueueStopped(queue.name, &m_lastError))
        return PrintResult::Held;
    return result;
}

TQuickReportImage::PrintResult TQuickReportImage::printOn(QPagedPaintDevice &device)
{
    if (m_busy)
        return PrintResult::Busy;
    if (auto *printer = dynamic_cast<QPrinter *>(&device))
        return run(device, printer, {});
    if (auto *pdf = dynamic_cast<QPdfWriter *>(&device)) {
        pdf->setPageSize(QPageSize(QPageSize::A4));
        pdf->setPageOrientation(QPageLayout::Portrait);
        pdf->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        pdf->setTitle(reportTitle());
    }
    return run(device, nullptr, {});
}

void TQuickReportImage::paintBand(QPainter &painter, QPagedPaintDevice &device)
{
    ReportContent content;
    content.captions = m_captions;
    content.charts.insert(m_frame1->objectName(), m_frame1->chart().state());
    content.charts.insert(m_frame2->objectName(), m_frame2->chart().state());
    paintReportBand(painter, device.logicalDpiX(), device.logicalDpiY(), content);
}

TQuickReportImage::PrintResult TQuickReportImage::run(QPagedPaintDevice &device, QPrinter *printer,
                                                      const std::function<bool()> &send)
{
    struct BusyWhile {
        bool &flag;
        explicit BusyWhile(bool &f) : flag(f) { flag = true; }
        ~BusyWhile() { flag = false; }
    } busy(m_busy);

    // The printer is prepared: let pending input through.
    QCoreApplication::processEvents();

    bool moreData = true;
    QuickRepNeedData(this, moreData);

    QPainter painter;
    bool started = false;
    while (moreData) {
        // Before the band prints.
        QCoreApplication::processEvents();
        if (!started) {
            // The page, and with it the print job, begins here.
            if (!painter.begin(&device))
                return PrintResult::Failed;
            started = true;
        } else if (!device.newPage()) {
            painter.end();
            return PrintResult::Failed;
        }
        paintBand(painter, device);
        moreData = false;
        QuickRepNeedData(this, moreData);
    }
    if (!started)
        return PrintResult::Printed;
    const bool ended = painter.end();
    if (!ended || (printer && printer->printerState() == QPrinter::Error))
        return PrintResult::Failed;
    if (send && !send())
        return PrintResult::Failed;
    // The document has ended.
    QCoreApplication::processEvents();
    return PrintResult::Printed;
}
