#pragma once

// For the tests that drive the program's real windows, where every box opens
// on screen (the whole program as its start-up makes it): a watch on the
// modal windows. A step that expects one says so and is handed it; any
// other box fails the running test at once, naming its texts, and is
// closed, so that no test waits behind a box that nobody answers. (The
// tests that run in process answer the boxes unopened: DialogAnswerer.)

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

class ModalWatch : public QObject {
public:
    ModalWatch();
    ~ModalWatch() override;
    ModalWatch(const ModalWatch &) = delete;
    ModalWatch &operator=(const ModalWatch &) = delete;

    // Runs `command`, which is to open a modal window; the first one shown
    // meanwhile is handed to `whileShown`, which is to close it (should it
    // not, it is closed after). Any other box, before it or after it, is
    // unexpected. Returns whether one came.
    bool expect(const std::function<void()> &command,
                const std::function<void(QWidget *)> &whileShown);

    // The boxes nobody expected that came outside any test function (in
    // the test program's own steps before or after the tests), with their
    // texts; inside one, the test has already failed.
    QStringList unexpected() const { return m_unexpected; }

    // What a modal window says: its caption and the texts of its labels (a
    // message box's text and detail among them).
    static QString describe(QWidget *modal);

private:
    void look();

    QTimer m_poll;
    // While a step expects a box: whether one came, and which.
    bool m_expecting = false;
    bool m_came = false;
    QPointer<QWidget> m_handed;
    std::function<void(QWidget *)> m_whileShown;
    QStringList m_unexpected;
};
