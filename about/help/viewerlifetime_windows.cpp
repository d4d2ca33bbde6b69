// The help viewer follows the program on Windows: it is put into a job
// object whose processes the system ends when the last handle to the job is
// closed. The program holds the only handle and never closes it: the system
// closes it when the program's process goes, however it goes.
//
// Qt takes a program's language on Windows from LANG before the system's
// settings: the viewer is given French there, whatever the language of
// Windows (a French of the user's own stays).
#include "viewerlifetime.h"

#include <QProcess>

#include <windows.h>

namespace {

HANDLE viewerJob()
{
    static const HANDLE job = [] {
        HANDLE created = ::CreateJobObjectW(nullptr, nullptr);
        if (!created)
            return HANDLE(nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (!::SetInformationJobObject(created, JobObjectExtendedLimitInformation, &limits,
                                       sizeof limits)) {
            ::CloseHandle(created);
            return HANDLE(nullptr);
        }
        return created;
    }();
    return job;
}

} // namespace

namespace ViewerLifetime {

void prepare(QProcess &viewer)
{
    QProcessEnvironment environment = viewer.processEnvironment();
    if (environment.isEmpty())
        environment = QProcessEnvironment::systemEnvironment();
    if (!environment.value(QStringLiteral("LANG")).startsWith(QStringLiteral("fr"))) {
        environment.insert(QStringLiteral("LANG"), QStringLiteral("fr_FR"));
        viewer.setProcessEnvironment(environment);
    }
}

bool follow(QProcess &viewer)
{
    const HANDLE job = viewerJob();
    if (!job || viewer.processId() == 0)
        return false;
    HANDLE process =
        ::OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, DWORD(viewer.processId()));
    if (!process)
        return false;
    const bool assigned = ::AssignProcessToJobObject(job, process) != 0;
    ::CloseHandle(process);
    return assigned;
}

bool hasEnded(QProcess &viewer)
{
    if (viewer.processId() == 0)
        return viewer.state() == QProcess::NotRunning;
    // The system is asked for its exit code, without a wait: a process
    // still running has none yet. Qt is left to collect it.
    HANDLE process =
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(viewer.processId()));
    if (!process)
        return true; // no longer there
    DWORD code = 0;
    const bool ended = ::GetExitCodeProcess(process, &code) != 0 && code != STILL_ACTIVE;
    ::CloseHandle(process);
    return ended;
}

bool endedFromOutside(const QProcess &)
{
    // A process ended from outside gives an exit code like any other: it
    // cannot be told from a failure.
    return false;
}

} // namespace ViewerLifetime
