#pragma once

// Print services of the tests' own, in process, and a watch on the window
// while it prints.

#include "report/printservice.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <condition_variable>
#include <memory>
#include <mutex>

class QWidget;
class QEvent;

// A print service that passes every call on to another (the platform's, as
// a rule): tests take a moment of their own at the send by overriding
// printPage.
class ForwardingPrintService : public PrintService {
public:
    explicit ForwardingPrintService(std::unique_ptr<PrintService> inner) : m_inner(std::move(inner))
    {
    }
    PrintServiceWording wording() const override { return m_inner->wording(); }
    DefaultPrinter defaultPrinter(const PrintDeadline &deadline) override
    {
        return m_inner->defaultPrinter(deadline);
    }
    PrinterState printerState(const QString &printer, const PrintDeadline &deadline) override
    {
        return m_inner->printerState(printer, deadline);
    }
    PrintOutcome printPage(const QString &printer, const QString &title, const PagePainter &paint,
                           const PrintDeadline &deadline) override
    {
        return m_inner->printPage(printer, title, paint, deadline);
    }
    JobProgress lookAgain(const QString &printer, int job, const PrintDeadline &deadline) override
    {
        return m_inner->lookAgain(printer, job, deadline);
    }

private:
    std::unique_ptr<PrintService> m_inner;
};

// A print service of the test's own, in process: it answers as it is told,
// draws every page it is given into a PDF in memory and keeps it. When
// told to hang, it answers nothing until its deadline passes or it is
// released.
class FakePrintService : public PrintService {
public:
    DefaultPrinter printer;
    PrinterState state;
    PrintOutcome outcome;
    bool hangAtSend = false;
    // With hangAtSend: the page is committed to paper first, then the
    // service falls silent until released, whatever the time.
    bool commitBeforeHanging = false;
    // With hangAtSend: the service stays silent until released, whatever
    // the time, and only then goes to commit the page, as a service slower
    // than the time limit does (the page it gets to commit may have been
    // given up meanwhile).
    bool answerLate = false;

    // Words of its own, so that a message shows whose words it uses.
    PrintServiceWording wording() const override;
    DefaultPrinter defaultPrinter(const PrintDeadline &deadline) override;
    PrinterState printerState(const QString &name, const PrintDeadline &deadline) override;
    PrintOutcome printPage(const QString &name, const QString &title, const PagePainter &paint,
                           const PrintDeadline &deadline) override;
    // Answers each look at a page left on its way with the next of
    // `laterLooks`, the last one again and again (none: Over).
    QList<JobProgress> laterLooks;
    JobProgress lookAgain(const QString &name, int job, const PrintDeadline &deadline) override;
    int looks() const;

    // Lets a hanging send go on.
    void release();
    // Whether a send is hanging now (asked from the window's thread).
    bool hanging() const;

    // The pages drawn and handed over, as PDF documents, and their titles
    // and printers.
    QVector<QByteArray> pages() const;
    QStringList titles() const;
    QStringList printers() const;
    int sends() const;

private:
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_released = false;
    bool m_hanging = false;
    int m_sends = 0;
    int m_looks = 0;
    QVector<QByteArray> m_pages;
    QStringList m_titles;
    QStringList m_printers;
};
// A fake that prints on "pulsidor-fake", the default printer, ready.
std::shared_ptr<FakePrintService> readyFakePrintService();

// Counts the paint events a widget receives while the print's progress box
// is up: the window repaints while its page is on its way.
class PaintsWhilePrinting : public QObject {
public:
    explicit PaintsWhilePrinting(QWidget *widget);
    ~PaintsWhilePrinting() override;
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_widget;
};

// Clicks `printIcon` of `window` (its "Imprimer") as the user would, while
// the window is asked to repaint every 20 ms: returns how many times it
// painted while the page was on its way.
int printWhileRepainting(QWidget *window, QWidget *printIcon);
