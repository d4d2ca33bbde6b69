#pragma once

#include <QObject>

class QSocketNotifier;

// The signals by which a desktop session or a terminal ends a program:
// SIGTERM (the session's end, a service manager), SIGHUP (the terminal or
// the session gone) and SIGINT (Ctrl+C in a terminal). While an
// EndSignals lives, each of them is turned into endRequested(), delivered
// by the main loop like any window-system event; the program then ends as
// when the desktop closes its window.
//
// The handler only writes the signal's number into a pipe (the self-pipe
// way: nothing but async-signal-safe calls there), and the main loop reads
// it. On platforms without these signals it does nothing.
class EndSignals : public QObject {
    Q_OBJECT

public:
    explicit EndSignals(QObject *parent = nullptr);
    // Gives the signals back their default action.
    ~EndSignals() override;

signals:
    // One of the watched signals arrived (its number).
    void endRequested(int signalNumber);

private:
    void readSignals();

    QSocketNotifier *m_notifier = nullptr;
};
