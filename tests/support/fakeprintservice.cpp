/*
 * Plays a printer in memory: a send draws its page into a PDF, may then hang, commits against the
 * deadline, and keeps the page if the configured outcome says the service took it. One mutex
 * guards the kept pages, the counters and the hang flags, since a send can wait on one thread
 * while a test asks and releases from another. The rest clicks a print icon under a repaint timer
 * and counts the window's paint events while the progress box is up.
 */
#include "fakeprintservice.h"

#include "report/printjob.h"

#include <QApplication>
#include <QBuffer>
#include <QEvent>
#include <QPdfWriter>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <chrono>

PrintServiceWording FakePrintService::wording() const
{
    return {QStringLiteral("le service d'essai"), QStringLiteral("dans le réglage d'essai"),
            QStringLiteral("dans la file d'essai")};
}

DefaultPrinter FakePrintService::defaultPrinter(const PrintDeadline &)
{
    return printer;
}

PrinterState FakePrintService::printerState(const QString &, const PrintDeadline &)
{
    return state;
}

PrintOutcome FakePrintService::printPage(const QString &name, const QString &title,
                                         const PagePainter &paint, const PrintDeadline &deadline)
{
    const auto told = [](PrintFate status) {
        PrintOutcome said;
        said.fate = status;
        return said;
    };
    // Drawn before the lock is taken, so slow painting holds up no other caller, and a page that
    // can't be drawn doesn't count as a send. The inner block closes writer and buffer before the
    // bytes are kept.
    QByteArray document;
    {
        QBuffer buffer(&document);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        if (!drawPage(writer, title, paint))
            return told(PrintFate::PageNotMade);
    }
    std::unique_lock<std::mutex> lock(m_lock);
    ++m_sends;
    if (hangAtSend) {
        m_hanging = true;
        const bool committed = commitBeforeHanging && deadline.commit();
        // Each wait gives up the lock, so release() and hanging() can get in, and lasts about 20
        // ms at most, because nothing wakes it when the deadline passes. A page already committed,
        // or a late answer, waits for release() alone.
        while (!m_released && (committed || answerLate || !deadline.passed()))
            m_wake.wait_for(lock, std::chrono::milliseconds(20));
        m_hanging = false;
        if (!m_released)
            return told(PrintFate::NoAnswer);
    }
    // As a real service, it takes the page only once committed.
    if (!deadline.commit())
        return told(PrintFate::NoAnswer);
    // Only a page the service took is kept, as a printer gives it.
    if (outcome.fate == PrintFate::Printed || outcome.fate == PrintFate::Stopped ||
        outcome.fate == PrintFate::Held || outcome.fate == PrintFate::Unreachable ||
        outcome.fate == PrintFate::Unconfirmed) {
        m_pages << document;
        m_titles << title;
        m_printers << name;
    }
    return outcome;
}

JobProgress FakePrintService::lookAgain(const QString &, int, const PrintDeadline &)
{
    const std::lock_guard<std::mutex> lock(m_lock);
    const int look = m_looks++;
    if (laterLooks.isEmpty())
        return {};
    // With two answers listed, looks 0 and 1 get them in turn, and look 2 onwards gets the second.
    return laterLooks.value(look, laterLooks.constLast());
}

int FakePrintService::looks() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_looks;
}

void FakePrintService::release()
{
    const std::lock_guard<std::mutex> lock(m_lock);
    // Never set back, so later sends on this fake no longer hang.
    m_released = true;
    m_wake.notify_all();
}

bool FakePrintService::hanging() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_hanging;
}

QVector<QByteArray> FakePrintService::pages() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_pages;
}

QStringList FakePrintService::titles() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_titles;
}

QStringList FakePrintService::printers() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_printers;
}

int FakePrintService::sends() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_sends;
}

std::shared_ptr<FakePrintService> readyFakePrintService()
{
    auto service = std::make_shared<FakePrintService>();
    service->printer.status = DefaultPrinter::Status::Found;
    service->printer.name = QStringLiteral("pulsidor-fake");
    return service;
}

// The widget must outlive the watch, whose destructor still uses it.
PaintsWhilePrinting::PaintsWhilePrinting(QWidget *widget) : m_widget(widget)
{
    widget->installEventFilter(this);
}

PaintsWhilePrinting::~PaintsWhilePrinting()
{
    m_widget->removeEventFilter(this);
}

bool PaintsWhilePrinting::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint)
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->objectName() == QLatin1String(printProgressBoxName))
                ++paints;
    // Counting consumes nothing: the base filter returns false, so the widget still paints.
    return QObject::eventFilter(watched, event);
}

int printWhileRepainting(QWidget *window, QWidget *printIcon)
{
    PaintsWhilePrinting watch(window);
    QTimer repaint;
    repaint.setInterval(20);
    QObject::connect(&repaint, &QTimer::timeout, window, [window] { window->update(); });
    repaint.start();
    QTest::mouseClick(printIcon, Qt::LeftButton);
    repaint.stop();
    return watch.paints;
}
