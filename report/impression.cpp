/*
 * Turns a stored copy of one examination into a printed page. A data run copies the examination's
 * charts into the two frames, then builds the page as a value from the texts and from what the
 * frames hold. That page is drawn on a device the caller gives, or handed to a print job that goes
 * through the print service. Both ways share one busy flag, and takeExamination() has to come
 * before either for the page to show that examination.
 */
#include "impression.h"

#include "printservice.h"
#include "reportsheet_table.h"

#include "common/fonts.h"

#include <QScopeGuard>

TQuickReportImage *QuickReportImage = nullptr;

using namespace ReportSheet;

ReportChartFrame::ReportChartFrame(const QString &name, QObject *parent)
    : QObject(parent), m_chart(placeholderChart())
{
    setObjectName(name);
}

TQuickReportImage::TQuickReportImage(std::shared_ptr<PrintService> service, QObject *parent)
    : QObject(parent), m_service(std::move(service)),
      m_frame1(new ReportChartFrame(QStringLiteral("QRChart1"), this)),
      m_frame2(new ReportChartFrame(QStringLiteral("QRChart2"), this)),
      m_followUp(new PrintFollowUp(this))
{
    setObjectName(QStringLiteral("QuickReportImage"));
}

PrintServiceWording TQuickReportImage::serviceWording() const
{
    return m_service ? m_service->wording() : PrintServiceWording{};
}

QString TQuickReportImage::reportTitle() const
{
    return QString::fromUtf8(page().reportTitle);
}

void TQuickReportImage::takeExamination(const Examination &examination)
{
    m_printed = examination;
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
    // With no examination taken, the frames keep the placeholder charts they were created with.
    if (!m_printed)
        return;
    CopyChartToReport(m_printed->right.chart, m_frame1);
    CopyChartToReport(m_printed->left.chart, m_frame2);
}

ReportPage TQuickReportImage::dataRun()
{
    ReportPage printed;
    bool moreData = true;
    QuickRepNeedData(this, moreData);
    // The body runs exactly once: the handler leaves moreData alone, so it is still true here and
    // false after the first band. The handler itself runs twice, before the band and after it.
    while (moreData) {
        // The band shows the examination's texts and the charts its frames
        // hold.
        std::optional<Examination> band = m_printed;
        if (band) {
            band->right.chart = m_frame1->chart();
            band->left.chart = m_frame2->chart();
        }
        // Without an examination an empty band is still added, so the page has one band either
        // way.
        printed.bands.push_back(std::move(band));
        moreData = false;
        QuickRepNeedData(this, moreData);
    }
    m_page = printed;
    return printed;
}

PrintReport TQuickReportImage::printOn(QPagedPaintDevice &device)
{
    if (m_busy)
        return PrintReport(PrintFate::Busy);
    m_busy = true;
    // Clears the flag on every way out, an exception included; otherwise each later print would be
    // answered Busy.
    const auto idle = qScopeGuard([this] { m_busy = false; });
    const ReportPage printed = dataRun();
    const bool drawn = PrintService::drawPage(device, reportTitle(),
                                              [&printed](QPainter &painter, QPagedPaintDevice &on) {
                                                  paintReportPage(painter, on, printed);
                                              });
    return PrintReport(drawn ? PrintFate::Printed : PrintFate::PageNotMade);
}

void TQuickReportImage::followUp(const PrintReport &report, PrintFollowUp::Tell tell)
{
    // Any other report is ignored, so the caller can pass each one without sorting them first.
    if (report.fate == PrintFate::Printed && report.onItsWay)
        m_followUp->follow(m_service, report, m_limits.followUp, std::move(tell));
}

PrintReport TQuickReportImage::print(QWidget *parent)
{
    if (m_busy)
        return PrintReport(PrintFate::Busy);
    // A page in a font that is not there prints as bars or loses letters.
    const QString family = QString::fromUtf8(page().fontFamily);
    if (!isFamilyInstalled(family)) {
        PrintReport missing(PrintFate::MissingFont);
        missing.reason = family;
        return missing;
    }
    if (!m_service)
        return PrintReport(PrintFate::ServiceDown);

    m_busy = true;
    const auto idle = qScopeGuard([this] { m_busy = false; });
    PrintJob job(m_service, m_limits);
    return job.run(
        reportTitle(),
        [this] {
            // The inner function owns its copy of the page, so a later data run, which replaces
            // m_page and the frames' charts, does not change what it draws.
            return [printed = dataRun()](QPainter &painter, QPagedPaintDevice &device) {
                paintReportPage(painter, device, printed);
            };
        },
        parent);
}
