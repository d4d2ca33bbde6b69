#pragma once

#include <QByteArrayList>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

class QProcess;

// One run of the help viewer, Qt Assistant, on one collection, driven
// through Assistant's remote control (commands written on its standard
// input). Nothing here waits on the viewer: its start, the commands it
// takes and its end come as its process's signals, and the limits on them
// (helptimes.h) are timers, so that a viewer that does not answer (stopped,
// hung) never holds the window's thread.
//
// The object goes of itself once its viewer has gone; a viewer still there
// when the object goes is ended outright.
class ViewerProcess : public QObject {
    Q_OBJECT

public:
    // A run of that viewer program on that collection, started by start().
    // An end with an error within `earlyExit` of the start is a failure of
    // the start.
    ViewerProcess(const QString &program, const QString &collection,
                  std::chrono::milliseconds earlyExit, QObject *parent = nullptr);
    ~ViewerProcess() override;

    // Starts the viewer. What becomes of it is said by the signals, which
    // may come before start() returns.
    void start();

    QString collection() const { return m_collection; }
    // Starting or started, and neither given up nor asked to close, as far
    // as Qt has been told.
    bool isRunning() const;
    // Whether a viewer still running as far as Qt knows has in fact ended:
    // the system, asked without a wait, may know of its end first.
    bool hasEnded() const;
    qint64 processId() const;

    // Hands the viewer one command line: written to its input at once once
    // it has started, and once it has when it is still starting.
    void send(const QString &command);

    // Asks the viewer to close, and ends it if it is still there after
    // HelpTimes::closeGrace. Its end is then no failure: nothing more is
    // said of it.
    void close();

signals:
    // The viewer could not be started, or had not started in
    // HelpTimes::start (it is then ended).
    void failedToStart();
    // The viewer ended with an error soon after its start (within the early
    // exit window), of itself: not ended from outside.
    void stoppedAtOnce();

private:
    void started();
    void errorOccurred(int error);
    void bytesWritten(qint64 bytes);
    void finished(int exitCode, int exitStatus);
    void startLimitPassed();
    void write(const QByteArray &command);
    // Once the viewer has gone, however it went: the object goes too.
    void gone();

    QProcess *m_process;
    QString m_collection;
    std::chrono::milliseconds m_earlyExit;
    QElapsedTimer m_clock;
    QTimer m_startLimit;
    QTimer m_closeGrace;
    // The commands handed over before the viewer had started.
    QByteArrayList m_pending;
    // What was written to the viewer's input and not taken by the pipe yet.
    qint64 m_unwritten = 0;
    bool m_started = false;
    bool m_givenUp = false;
    bool m_closing = false;
};
