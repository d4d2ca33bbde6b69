// The print service on Windows: the spooler, asked through its own API for
// the printers and their states, and Qt's printer for the page, printed on
// the default printer with the spooler's own driver.
#include "printservice.h"
#include "printtimes_windows.h"
#include "spoolerstate.h"

#include <QPainter>
#include <QPrinter>
#include <QThread>

#include <optional>
#include <vector>

#include <windows.h>

#include <winspool.h>

namespace {

const QString spoolerName = QStringLiteral("le spouleur d'impression de Windows");

QString fromWide(const wchar_t *text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

std::wstring toWide(const QString &text)
{
    return text.toStdWString();
}

// One spooler call that fills a buffer of the size it asks for.
template <typename Call> bool callWithBuffer(std::vector<BYTE> &buffer, Call call)
{
    DWORD needed = 0;
    if (call(nullptr, 0, &needed))
        return true;
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed == 0)
        return false;
    buffer.assign(needed, 0);
    return call(buffer.data(), needed, &needed);
}

// An open printer, closed when it goes.
class OpenedPrinter {
public:
    explicit OpenedPrinter(const QString &name)
    {
        std::wstring wide = toWide(name);
        PRINTER_DEFAULTSW defaults = {nullptr, nullptr, PRINTER_ACCESS_USE};
        if (!::OpenPrinterW(wide.data(), &m_handle, &defaults)) {
            m_handle = nullptr;
            m_error = GetLastError();
        }
    }
    ~OpenedPrinter()
    {
        if (m_handle)
            ::ClosePrinter(m_handle);
    }
    OpenedPrinter(const OpenedPrinter &) = delete;
    OpenedPrinter &operator=(const OpenedPrinter &) = delete;

    HANDLE handle() const { return m_handle; }
    DWORD error() const { return m_error; }

private:
    HANDLE m_handle = nullptr;
    DWORD m_error = 0;
};

// The newest job of `printer` named `title`, 0 when there is none; none
// at all when the spooler cannot list the printer's jobs (Wine's, which
// keeps no queue to list: it hands each job to CUPS within its end).
std::optional<DWORD> newestJob(HANDLE printer, const QString &title)
{
    std::vector<BYTE> buffer;
    DWORD count = 0;
    const bool listed = callWithBuffer(buffer, [&](BYTE *data, DWORD size, DWORD *needed) {
        return ::EnumJobsW(printer, 0, 0xFFFF, 1, data, size, needed, &count) != 0;
    });
    if (!listed)
        return std::nullopt;
    const auto *jobs = reinterpret_cast<const JOB_INFO_1W *>(buffer.data());
    DWORD newest = 0;
    for (DWORD i = 0; i < count && !buffer.empty(); ++i)
        if (fromWide(jobs[i].pDocument) == title && jobs[i].JobId > newest)
            newest = jobs[i].JobId;
    return newest;
}

// The status of job `job` of `printer`: false when it is no longer in the
// queue.
bool jobStatus(HANDLE printer, DWORD job, DWORD *status)
{
    std::vector<BYTE> buffer;
    const bool read = callWithBuffer(buffer, [&](BYTE *data, DWORD size, DWORD *needed) {
        return ::GetJobW(printer, job, 1, data, size, needed) != 0;
    });
    if (!read || buffer.empty())
        return false;
    *status = reinterpret_cast<const JOB_INFO_1W *>(buffer.data())->Status;
    return true;
}

class WindowsPrintService : public PrintService {
public:
    PrintServiceWording wording() const override
    {
        return {QStringLiteral("le spouleur d'impression de Windows (le service "
                               "«\u00a0Spouleur d'impression\u00a0»)"),
                QStringLiteral("dans les paramètres de Windows, sous «\u00a0Imprimantes et "
                               "scanners\u00a0» (décochez d'abord «\u00a0Autoriser Windows à "
                               "gérer mon imprimante par défaut\u00a0»)"),
                QStringLiteral("dans sa file d'attente\u00a0: dans les paramètres de Windows, "
                               "sous «\u00a0Imprimantes et scanners\u00a0», choisissez "
                               "l'imprimante puis «\u00a0Ouvrir la file d'attente\u00a0»")};
    }
    DefaultPrinter defaultPrinter(const PrintDeadline &deadline) override;
    PrinterState printerState(const QString &printer, const PrintDeadline &deadline) override;
    PrintOutcome printPage(const QString &printer, const QString &title, const PagePainter &paint,
                           const PrintDeadline &deadline) override;

private:
    PrintOutcome watchJob(HANDLE opened, const QString &printer, DWORD job);
};

DefaultPrinter WindowsPrintService::defaultPrinter(const PrintDeadline &)
{
    DefaultPrinter found;
    std::vector<BYTE> buffer;
    DWORD count = 0;
    const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    const bool listed = callWithBuffer(buffer, [&](BYTE *data, DWORD size, DWORD *needed) {
        return ::EnumPrintersW(flags, nullptr, 4, data, size, needed, &count) != 0;
    });
    if (!listed) {
        const DWORD error = GetLastError();
        if (SpoolerState::spoolerIsDown(error)) {
            found.status = DefaultPrinter::Status::ServiceDown;
            found.server = spoolerName;
        } else {
            found.status = DefaultPrinter::Status::Unavailable;
            found.reason = SpoolerState::errorText(error);
        }
        return found;
    }
    const auto *printers = reinterpret_cast<const PRINTER_INFO_4W *>(buffer.data());
    for (DWORD i = 0; i < count && !buffer.empty(); ++i)
        found.installed << fromWide(printers[i].pPrinterName);
    if (found.installed.isEmpty()) {
        found.status = DefaultPrinter::Status::NoPrinter;
        return found;
    }

    DWORD length = 0;
    ::GetDefaultPrinterW(nullptr, &length);
    std::vector<wchar_t> name(length + 1, L'\0');
    if (length > 0 && ::GetDefaultPrinterW(name.data(), &length)) {
        found.status = DefaultPrinter::Status::Found;
        found.name = fromWide(name.data());
        return found;
    }
    const DWORD error = GetLastError();
    if (SpoolerState::spoolerIsDown(error)) {
        found.status = DefaultPrinter::Status::ServiceDown;
        found.server = spoolerName;
        return found;
    }
    if (found.installed.size() == 1) {
        found.status = DefaultPrinter::Status::Found;
        found.name = found.installed.first();
        return found;
    }
    found.status = DefaultPrinter::Status::NoDefault;
    return found;
}

PrinterState WindowsPrintService::printerState(const QString &printer, const PrintDeadline &)
{
    PrinterState state;
    const OpenedPrinter opened(printer);
    if (!opened.handle()) {
        state.status = SpoolerState::spoolerIsDown(opened.error())
                           ? PrinterState::Status::ServiceDown
                           : PrinterState::Status::Gone;
        return state;
    }
    std::vector<BYTE> buffer;
    const bool read = callWithBuffer(buffer, [&](BYTE *data, DWORD size, DWORD *needed) {
        return ::GetPrinterW(opened.handle(), 2, data, size, needed) != 0;
    });
    if (!read || buffer.empty()) {
        const DWORD error = GetLastError();
        state.status = SpoolerState::spoolerIsDown(error) ? PrinterState::Status::ServiceDown
                                                          : PrinterState::Status::Gone;
        return state;
    }
    const auto *info = reinterpret_cast<const PRINTER_INFO_2W *>(buffer.data());
    const SpoolerState::Reading reading = SpoolerState::fromFlags(info->Status, info->Attributes);
    switch (reading.printer) {
    case SpoolerState::Printer::Ready:
        state.status = PrinterState::Status::Ready;
        break;
    case SpoolerState::Printer::Stopped:
        state.status = PrinterState::Status::Stopped;
        break;
    case SpoolerState::Printer::RefusingJobs:
        state.status = PrinterState::Status::RefusingJobs;
        break;
    }
    state.reason = reading.words;
    return state;
}

PrintOutcome WindowsPrintService::printPage(const QString &printer, const QString &title,
                                            const PagePainter &paint, const PrintDeadline &deadline)
{
    PrintOutcome outcome;
    QPrinter device(QPrinter::HighResolution);
    device.setOutputFormat(QPrinter::NativeFormat);
    device.setPrinterName(printer);
    if (!device.isValid() || device.printerName() != printer) {
        outcome.fate = PrintFate::Refused;
        outcome.reason =
            QStringLiteral("l'imprimante «\u00a0%1\u00a0» n'est pas disponible").arg(printer);
        return outcome;
    }
    // The painter's begin opens the spooler's job, and its end hands the
    // page over, which prints it: from here on the page is not given up
    // any more, and the window waits for the spooler's word.
    if (!deadline.commit()) {
        outcome.fate = PrintFate::NoAnswer;
        return outcome;
    }
    setUpPage(device, title);
    QPainter painter;
    if (!painter.begin(&device)) {
        // The spooler did not open the document.
        outcome.fate = PrintFate::Refused;
        outcome.reason = SpoolerState::errorText(GetLastError());
        return outcome;
    }
    // The job being spooled is this page's: the newest of its name.
    const OpenedPrinter opened(printer);
    const std::optional<DWORD> job =
        opened.handle() ? newestJob(opened.handle(), title) : std::optional<DWORD>(0);
    paint(painter, device);
    // Qt's print engine tells a failed end of the page or of the document
    // only in a warning: it is watched for while the painter ends. (Under
    // Wine, the end of the document is where the job goes to CUPS, and
    // where a queue that refuses it, or a scheduler gone, is known.)
    bool endFailed = false;
    {
        SpoolerState::EndOfDocumentWatch watch;
        painter.end();
        endFailed = watch.failed();
    }
    if (device.printerState() == QPrinter::Error || device.printerState() == QPrinter::Aborted) {
        outcome.fate = PrintFate::Refused;
        outcome.reason = SpoolerState::errorText(GetLastError());
        return outcome;
    }
    const auto jobStillListed = [&] {
        DWORD status = 0;
        return jobStatus(opened.handle(), *job, &status);
    };
    const auto spoolerAnswers = [&] {
        return printerState(printer, deadline).status != PrinterState::Status::ServiceDown;
    };
    const SpoolerState::AfterTheEnd verdict =
        SpoolerState::afterTheEnd(endFailed, job, jobStillListed, spoolerAnswers);
    switch (verdict) {
    case SpoolerState::AfterTheEnd::NotPrinted:
    case SpoolerState::AfterTheEnd::NotPrintedJobStays:
        // The spooler did not take the document at its end: nothing
        // prints. (The spooler's error number, whatever it is then, is not
        // the failure's: the engine's warning was written in between.)
        outcome.fate = PrintFate::Aborted;
        outcome.reason = QStringLiteral("le spouleur d'impression n'a pas pu remettre la fiche "
                                        "à l'imprimante");
        if (verdict == SpoolerState::AfterTheEnd::NotPrintedJobStays)
            outcome.job = PrintOutcome::Job::MayRemain;
        return outcome;
    case SpoolerState::AfterTheEnd::Printed:
        return outcome;
    case SpoolerState::AfterTheEnd::MayHaveGone:
        outcome.fate = PrintFate::Unconfirmed;
        return outcome;
    case SpoolerState::AfterTheEnd::Watch:
        break;
    }
    return watchJob(opened.handle(), printer, *job);
}

// The job is watched for a moment: a printer that holds it (paused,
// offline, in error) or a job that ends in error at once is known, and so
// is a job that left the queue without the spooler having said that it
// printed. The spooler's own words for a job (its driver's) are never
// shown: the reasons are ours.
PrintOutcome WindowsPrintService::watchJob(HANDLE opened, const QString &printer, DWORD job)
{
    PrintOutcome outcome;
    SpoolerState::JobWatch watch;
    const auto end = std::chrono::steady_clock::now() + SpoolerTimes::watch;
    for (;;) {
        DWORD status = 0;
        const bool inQueue = jobStatus(opened, job, &status);
        const PrinterState state = printerState(printer, PrintDeadline(SpoolerTimes::watch));
        SpoolerState::Reading reading;
        if (state.status == PrinterState::Status::Stopped)
            reading = {SpoolerState::Printer::Stopped, state.reason};
        const SpoolerState::JobWatch::Verdict verdict = watch.look(inQueue, status, reading);
        switch (verdict.job) {
        case SpoolerState::Job::Printed:
            return outcome;
        case SpoolerState::Job::Unconfirmed:
            outcome.fate = PrintFate::Unconfirmed;
            return outcome;
        case SpoolerState::Job::Deleted:
            outcome.fate = PrintFate::Cancelled;
            outcome.reason = QStringLiteral("le travail a été supprimé de la file d'impression");
            return outcome;
        case SpoolerState::Job::InError:
            outcome.fate = PrintFate::Aborted;
            outcome.reason = QStringLiteral("le travail est en erreur dans la file d'impression");
            return outcome;
        case SpoolerState::Job::Stopped:
            outcome.fate = PrintFate::Stopped;
            outcome.reason = verdict.words;
            return outcome;
        case SpoolerState::Job::Waiting:
            break;
        }
        // Still in the queue at the end of the watch, waiting its turn or
        // printing: the spooler has it.
        if (std::chrono::steady_clock::now() >= end)
            return outcome;
        QThread::msleep(
            static_cast<unsigned long>(std::chrono::milliseconds(SpoolerTimes::watchStep).count()));
    }
}

} // namespace

std::unique_ptr<PrintService> makePlatformPrintService()
{
    return std::make_unique<WindowsPrintService>();
}
