#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

// While installed on the application, keeps a quit request from ending
// the test, and counts them.
class QuitFilter : public QObject {
public:
    QuitFilter() { qApp->installEventFilter(this); }
    ~QuitFilter() override { qApp->removeEventFilter(this); }
    QuitFilter(const QuitFilter &) = delete;
    QuitFilter &operator=(const QuitFilter &) = delete;

    int quits = 0;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == qApp && event->type() == QEvent::Quit) {
            ++quits;
            return true;
        }
        return false;
    }
};
