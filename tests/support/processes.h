#pragma once

// Other processes as the system shows them (/proc and signal 0): whether one
// is still there or stopped, its parent, its name, what waits unread on its
// input.

#include <QString>
#include <QtGlobal>

// Whether a process is gone altogether (reaped by its parent).
bool processIsGone(qint64 pid);
// Whether a process has ended: gone, or dead and waiting for its parent
// (a zombie).
bool processHasEnded(qint64 pid);
// Whether a process is stopped (by SIGSTOP, or a signal of the terminal).
bool processIsStopped(qint64 pid);
// The parent of a process, 0 when it is gone.
qint64 parentProcess(qint64 pid);
// The process's command name (its /proc comm).
QString processName(qint64 pid);
// Bytes written to a process's standard input that it has not read yet;
// -1 when that cannot be known.
int unreadInput(qint64 pid);
