#include "printjob.h"
#include "servicethread.h"

#include "common/config.h"

#include <QDialog>
#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <QLabel>
#include <QRect>
#include <QTimer>
#include <QVBoxLayout>

using Clock = PrintDeadline::Clock;

namespace {

// Says that the page is on its way while it is handed over, and keeps the
// windows from taking input meanwhile: a second Print cannot start, New
// cannot clear the sheet under the page. The windows still repaint. Past
// `stillWaiting`, it adds that the service has not answered yet and what
// will be said.
class PrintProgress {
public:
    PrintProgress(QWidget *parent, std::chrono::milliseconds stillWaiting) : m_box(parent)
    {
        m_box.setObjectName(QLatin1String(printProgressBoxName));
        m_box.setWindowTitle(QString::fromUtf8(Program::title));
        m_box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        m_box.setWindowModality(Qt::ApplicationModal);
        auto *text = new QLabel(QStringLiteral("Impression en cours…"), &m_box);
        text->setObjectName(QStringLiteral("PrintProgressText"));
        text->setAccessibleName(text->text());
        m_box.setAccessibleName(text->text());
        auto *waiting = new QLabel(printProgressWaitingText(), &m_box);
        waiting->setObjectName(QLatin1String(printProgressWaitingName));
        waiting->setAccessibleName(waiting->text());
        waiting->setWordWrap(true);
        waiting->setFixedWidth(340);
        waiting->hide();
        auto *layout = new QVBoxLayout(&m_box);
        layout->setContentsMargins(24, 16, 24, 16);
        layout->addWidget(text);
        layout->addWidget(waiting);
        m_box.show();
        m_stillWaiting.setSingleShot(true);
        QObject::connect(&m_stillWaiting, &QTimer::timeout, &m_box, [this, text, waiting] {
            // Grown about its centre, where it stood.
            const QPoint centre = m_box.geometry().center();
            waiting->show();
            m_box.setAccessibleName(text->text() + QLatin1Char(' ') + waiting->text());
            m_box.adjustSize();
            QRect grown = m_box.geometry();
            grown.moveCenter(centre);
            m_box.move(grown.topLeft());
        });
        m_stillWaiting.start(stillWaiting);
    }
    ~PrintProgress() { m_box.hide(); }
    PrintProgress(const PrintProgress &) = delete;
    PrintProgress &operator=(const PrintProgress &) = delete;

private:
    // Escape and the close box do nothing: the print ends by itself.
    class Box : public QDialog {
    public:
        using QDialog::QDialog;
        void reject() override {}
    } m_box;
    QTimer m_stillWaiting;
};

// The printer the page goes to, as the service's thread found it: whether
// it takes the page, and if not, why.
struct Destination {
    bool takesThePage = false;
    // A stopped printer takes the page: it waits there.
    bool stopped = false;
    QString stoppedReason;
    PrintReport report;
};

Destination findPrinter(PrintService &service, const PrintDeadline &deadline)
{
    Destination to;
    PrintReport &report = to.report;
    const DefaultPrinter printer = service.defaultPrinter(deadline);
    switch (printer.status) {
    case DefaultPrinter::Status::Found:
        report.printer = printer.name;
        break;
    case DefaultPrinter::Status::NoPrinter:
        report.fate = PrintFate::NoPrinter;
        return to;
    case DefaultPrinter::Status::NoDefault:
        report.fate = PrintFate::NoDefault;
        report.installed = printer.installed;
        return to;
    case DefaultPrinter::Status::DefaultGone:
        report.fate = PrintFate::DefaultGone;
        report.printer = printer.name;
        report.installed = printer.installed;
        return to;
    case DefaultPrinter::Status::ServiceDown:
        report.fate = PrintFate::ServiceDown;
        report.server = printer.server;
        return to;
    case DefaultPrinter::Status::Unavailable:
        report.fate = PrintFate::Refused;
        report.reason = printer.reason;
        return to;
    }
    const PrinterState state = service.printerState(printer.name, deadline);
    switch (state.status) {
    case PrinterState::Status::Ready:
        break;
    case PrinterState::Status::Stopped:
        to.stopped = true;
        to.stoppedReason = state.reason;
        break;
    case PrinterState::Status::RefusingJobs:
        report.fate = PrintFate::RefusingJobs;
        report.reason = state.reason;
        return to;
    case PrinterState::Status::Gone:
        report.fate = PrintFate::PrinterGone;
        return to;
    case PrinterState::Status::ServiceDown:
        report.fate = PrintFate::ServiceDown;
        return to;
    }
    to.takesThePage = true;
    return to;
}

PrintReport send(PrintService &service, const Destination &to, const QString &title,
                 const PagePainter &page, const PrintDeadline &deadline)
{
    const PrintOutcome outcome = service.printPage(to.report.printer, title, page, deadline);
    PrintReport report = to.report;
    report.fate = outcome.fate;
    report.reason = outcome.reason;
    report.job = outcome.job;
    report.jobNumber = outcome.jobNumber;
    report.onItsWay = outcome.onItsWay;
    // A stopped printer that gave no word of its own at the send.
    if (report.fate == PrintFate::Printed && to.stopped) {
        report.fate = PrintFate::Stopped;
        report.reason = to.stoppedReason;
    }
    return report;
}

enum class Wait { Done, TimedOut, Interrupted };

// Serves the window thread's events until `future` has its answer, or
// `end` has passed, or the program is ending.
template <typename T> Wait waitUntil(const QFuture<T> &future, Clock::time_point end)
{
    if (future.isFinished())
        return Wait::Done;
    QEventLoop loop;
    QFutureWatcher<T> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    limit.start(std::max(left, std::chrono::milliseconds(0)));
    if (!future.isFinished())
        loop.exec();
    if (future.isFinished())
        return Wait::Done;
    // Left without its answer nor the limit: every loop was told to end.
    return limit.isActive() ? Wait::Interrupted : Wait::TimedOut;
}

} // namespace

QString printProgressWaitingText()
{
    return QStringLiteral("Le service d'impression n'a pas encore répondu. Attendez sa "
                          "réponse\u00a0: si la fiche n'est pas imprimée, ou s'il n'est pas sûr "
                          "qu'elle le soit, un message vous le dira.");
}

PrintJob::PrintJob(std::shared_ptr<PrintService> service, const Limits &limits)
    : m_service(std::move(service)), m_limits(limits),
      m_deadline(std::make_shared<PrintDeadline>(limits.answer))
{
}

PrintJob::~PrintJob()
{
    m_deadline->cancel();
}

PrintReport PrintJob::run(const QString &title, const PageMaker &makePage, QWidget *parent)
{
    const PrintProgress progress(parent, m_limits.stillWaiting);
    const std::shared_ptr<PrintService> service = m_service;
    const std::shared_ptr<PrintDeadline> deadline = m_deadline;

    const QFuture<Destination> found = onServiceThread<Destination>(
        [service, deadline] { return findPrinter(*service, *deadline); });
    switch (waitUntil(found, deadline->end())) {
    case Wait::Done:
        break;
    case Wait::TimedOut:
        // Nothing was made for the page yet.
        deadline->cancel();
        return PrintReport(PrintFate::NoAnswer);
    case Wait::Interrupted:
        return PrintReport(PrintFate::Interrupted);
    }
    const Destination to = found.result();
    if (!to.takesThePage)
        return to.report;

    const PagePainter page = makePage();
    const QFuture<PrintReport> sent =
        onServiceThread<PrintReport>([service, deadline, to, title, page] {
            return send(*service, to, title, page, *deadline);
        });
    Wait wait = waitUntil(sent, deadline->end());
    if (wait == Wait::TimedOut) {
        // Given up, the page does not print, and the service has a moment
        // to say what became of a job it made; committed, it has once more
        // the time to say what became of the page.
        const bool givenUp = deadline->cancel();
        wait = waitUntil(sent, Clock::now() + (givenUp ? m_limits.afterGivingUp : m_limits.word));
        if (wait == Wait::TimedOut) {
            PrintReport silent = to.report;
            silent.fate = givenUp ? PrintFate::NoAnswer : PrintFate::Unconfirmed;
            silent.job = givenUp ? PrintOutcome::Job::MayRemain : PrintOutcome::Job::None;
            return silent;
        }
    }
    if (wait == Wait::Interrupted) {
        PrintReport interrupted = to.report;
        interrupted.fate = PrintFate::Interrupted;
        return interrupted;
    }
    return sent.result();
}
