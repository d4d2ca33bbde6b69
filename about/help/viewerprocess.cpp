#include "viewerprocess.h"
#include "helplog.h"
#include "helptimes.h"
#include "viewerlifetime.h"

#include "common/frenchtexts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <utility>

ViewerProcess::ViewerProcess(const QString &program, const QString &collection,
                             std::chrono::milliseconds earlyExit, QObject *parent)
    : QObject(parent), m_process(new QProcess(this)), m_collection(collection),
      m_earlyExit(earlyExit)
{
    m_process->setProgram(program);
    m_process->setArguments(
        {QStringLiteral("-collectionFile"), collection, QStringLiteral("-enableRemoteControl")});
    m_process->setWorkingDirectory(QFileInfo(collection).absolutePath());
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->setStandardOutputFile(QProcess::nullDevice());
    // The viewer takes its language from the locale: French is asked first,
    // as everywhere in the program.
    m_process->setProcessEnvironment(
        FrenchTexts::forHelperProgram(QProcessEnvironment::systemEnvironment()));
    // Should the program die without its own end (killed, crashed), the
    // system ends the viewer too.
    ViewerLifetime::prepare(*m_process);

    connect(m_process, &QProcess::started, this, &ViewerProcess::started);
    connect(m_process, &QProcess::errorOccurred, this,
            [this](QProcess::ProcessError error) { errorOccurred(error); });
    connect(m_process, &QProcess::bytesWritten, this, &ViewerProcess::bytesWritten);
    connect(m_process, &QProcess::finished, this,
            [this](int exitCode, QProcess::ExitStatus status) { finished(exitCode, status); });
    m_startLimit.setSingleShot(true);
    connect(&m_startLimit, &QTimer::timeout, this, &ViewerProcess::startLimitPassed);
    m_closeGrace.setSingleShot(true);
    connect(&m_closeGrace, &QTimer::timeout, m_process, &QProcess::kill);
}

ViewerProcess::~ViewerProcess()
{
    // What the process says from here on is not this run's to tell.
    disconnect(m_process, nullptr, this, nullptr);
    if (m_unwritten > 0)
        qCInfo(lcHelp) << "the help viewer left" << m_unwritten << "bytes of its commands untaken";
    if (m_process->state() == QProcess::NotRunning)
        return;
    // Ended outright (SIGKILL, TerminateProcess): no viewer, stopped or
    // not, can ignore or put off this end. Nothing here waits on it: the
    // process is handed to the application, which collects it once the
    // system says it has gone, rather than leave it to outlive the program.
    m_process->kill();
    if (QCoreApplication *application = QCoreApplication::instance()) {
        m_process->setParent(application);
        connect(m_process, &QProcess::finished, m_process, &QObject::deleteLater);
    }
}

void ViewerProcess::start()
{
    qCInfo(lcHelp).noquote() << "starting the help viewer" << m_process->program();
    m_clock.start();
    m_startLimit.start(HelpTimes::start);
    m_process->start();
}

bool ViewerProcess::isRunning() const
{
    return !m_givenUp && !m_closing && m_process->state() != QProcess::NotRunning;
}

bool ViewerProcess::hasEnded() const
{
    return m_process->state() != QProcess::NotRunning && ViewerLifetime::hasEnded(*m_process);
}

qint64 ViewerProcess::processId() const
{
    return m_process->processId();
}

void ViewerProcess::send(const QString &command)
{
    if (!isRunning())
        return;
    const QByteArray line = (command + QLatin1Char('\n')).toUtf8();
    if (m_started)
        write(line);
    else
        m_pending.append(line);
}

void ViewerProcess::close()
{
    if (m_closing)
        return;
    m_closing = true;
    m_startLimit.stop();
    m_pending.clear();
    if (m_process->state() == QProcess::NotRunning)
        return;
    m_process->terminate();
    m_closeGrace.start(HelpTimes::closeGrace);
}

void ViewerProcess::started()
{
    m_startLimit.stop();
    if (m_givenUp || m_closing)
        return;
    m_started = true;
    qCInfo(lcHelp) << "the help viewer started, process" << m_process->processId();
    if (!ViewerLifetime::follow(*m_process))
        qCWarning(lcHelp) << "the help viewer could not be bound to the program's lifetime";
    const QByteArrayList pending = std::exchange(m_pending, {});
    for (const QByteArray &line : pending)
        write(line);
}

void ViewerProcess::write(const QByteArray &command)
{
    // Into Qt's buffer, which hands it to the viewer's input as the pipe
    // takes it: a viewer that does not read keeps it there.
    const qint64 written = m_process->write(command);
    if (written > 0)
        m_unwritten += written;
    qCInfo(lcHelp).noquote() << "help viewer command:" << QString::fromUtf8(command).trimmed();
}

void ViewerProcess::bytesWritten(qint64 bytes)
{
    m_unwritten -= bytes;
    if (m_unwritten == 0)
        qCInfo(lcHelp) << "the help viewer's input took every command";
}

void ViewerProcess::errorOccurred(int error)
{
    // Any other error comes with the viewer's end, or is not one (a write
    // to a viewer that has ended).
    if (error != QProcess::FailedToStart)
        return;
    m_startLimit.stop();
    qCInfo(lcHelp).noquote() << "the help viewer did not start:" << m_process->errorString();
    if (!m_givenUp && !m_closing)
        emit failedToStart();
    gone();
}

void ViewerProcess::startLimitPassed()
{
    if (m_process->state() != QProcess::Starting)
        return;
    m_givenUp = true;
    qCInfo(lcHelp) << "the help viewer had not started in" << HelpTimes::start.count() << "ms";
    emit failedToStart();
    m_process->kill();
}

void ViewerProcess::finished(int exitCode, int exitStatus)
{
    m_startLimit.stop();
    m_closeGrace.stop();
    qCInfo(lcHelp) << "the help viewer ended, status" << exitCode
                   << (exitStatus == QProcess::CrashExit ? "(crash or signal)" : "");
    const bool failed = exitStatus == QProcess::CrashExit || exitCode != 0;
    // Ended from outside (killed by the user, by the end of the session),
    // it did not fail: the next request starts a new one.
    if (failed && !m_givenUp && !m_closing &&
        std::chrono::milliseconds(m_clock.elapsed()) < m_earlyExit &&
        !ViewerLifetime::endedFromOutside(*m_process))
        emit stoppedAtOnce();
    gone();
}

void ViewerProcess::gone()
{
    m_pending.clear();
    deleteLater();
}
