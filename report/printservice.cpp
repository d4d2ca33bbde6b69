/*
 * Holds the page set-up and the drawing sequence that print services can share. drawPage() readies
 * the device, then runs the caller's paint function between the painter's begin and end. Set-up
 * depends on the device's real type, as copies, duplex and paper source exist only on a QPrinter.
 * No state is kept between calls.
 */
#include "printservice.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

JobProgress PrintService::lookAgain(const QString &, int, const PrintDeadline &)
{
    // A default JobProgress has the status Over, which ends the watch.
    return {};
}

void PrintService::setUpPage(QPrinter &printer, const QString &title)
{
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer.setCopyCount(1);
    printer.setCollateCopies(false);
    printer.setDuplex(QPrinter::DuplexNone);
    printer.setPaperSource(QPrinter::Auto);
    printer.setPrintRange(QPrinter::AllPages);
    printer.setDocName(title);
}

void PrintService::setUpPage(QPagedPaintDevice &device, const QString &title)
{
    // A QPrinter passed as its base class arrives here; the dereferenced cast selects the QPrinter
    // overload, so this does not call itself.
    if (auto *printer = dynamic_cast<QPrinter *>(&device)) {
        setUpPage(*printer, title);
        return;
    }
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageOrientation(QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    if (auto *pdf = dynamic_cast<QPdfWriter *>(&device))
        pdf->setTitle(title);
}

bool PrintService::drawPage(QPagedPaintDevice &device, const QString &title,
                            const PagePainter &paint)
{
    // Must precede begin(): a page layout changed while painting would not apply to the page
    // already started.
    setUpPage(device, title);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    paint(painter, device);
    // Ended before the printer's state is read, so that a failure while finishing the document
    // counts too. For a device that is no QPrinter, this result alone decides.
    const bool ended = painter.end();
    auto *printer = dynamic_cast<QPrinter *>(&device);
    return ended && !(printer && (printer->printerState() == QPrinter::Error ||
                                  printer->printerState() == QPrinter::Aborted));
}
