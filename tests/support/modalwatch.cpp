#include "modalwatch.h"

#include "report/printjob.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>

#include <cstdio>

ModalWatch::ModalWatch()
{
    m_poll.setInterval(10);
    connect(&m_poll, &QTimer::timeout, this, [this] { look(); });
    m_poll.start();
}

ModalWatch::~ModalWatch() = default;

QString ModalWatch::describe(QWidget *modal)
{
    QStringList texts;
    for (const QLabel *label : modal->findChildren<QLabel *>())
        if (label->isVisible() && !label->text().isEmpty())
            texts << label->text();
    return QStringLiteral("%1 (%2): %3")
        .arg(modal->objectName(), modal->windowTitle(), texts.join(QLatin1String(" / ")));
}

bool ModalWatch::expect(const std::function<void()> &command,
                        const std::function<void(QWidget *)> &whileShown)
{
    m_expecting = true;
    m_came = false;
    m_whileShown = whileShown;
    command();
    m_expecting = false;
    m_whileShown = {};
    const bool came = m_came;
    m_came = false;
    m_handed.clear();
    return came;
}

void ModalWatch::look()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || modal == m_handed)
        return;
    // The box that says a page is on its way goes by itself.
    if (modal->objectName() == QLatin1String(printProgressBoxName))
        return;
    if (m_expecting && !m_came) {
        m_came = true;
        m_handed = modal;
        // Handed over from a call of its own, not from this timer: the
        // watch goes on looking while the step works on its box (a timer
        // does not fire again while its own call runs).
        QMetaObject::invokeMethod(
            this,
            [this, box = QPointer<QWidget>(modal)] {
                if (!box)
                    return;
                if (m_whileShown)
                    m_whileShown(box);
                if (box && box->isVisible())
                    box->close();
            },
            Qt::QueuedConnection);
        return;
    }
    const QString said = QStringLiteral("a box that the test did not expect: ") + describe(modal);
    if (QTest::currentTestFunction())
        QTest::qFail(qPrintable(said), __FILE__, __LINE__);
    else {
        m_unexpected << said;
        std::fprintf(stderr, "FAIL: %s\n", qPrintable(said));
    }
    // Answered as closed: a question says no, a message is taken.
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else
        modal->close();
}
