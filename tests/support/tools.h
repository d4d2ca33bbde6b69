#pragma once

// The tools a test runs (pdftotext, lpstat, a CUPS command...), each run to
// its end within a time limit and checked: that it started, that it ended by
// itself in time, and with status 0. A tool that did not gives no answer:
// what it printed is never taken for one (an empty list of jobs or of words
// from a tool that failed is no empty list).

#include "timelimits.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct ToolRun {
    QByteArray output; // its standard output
    QByteArray errors; // its standard error
    // Empty when the tool ran and ended with status 0; else what went
    // wrong, naming the tool and its arguments.
    QString failure;
    bool ok() const { return failure.isEmpty(); }
};

// Runs the tool, its standard input empty, for `timeoutMs` at most (then it
// is killed, and that is its failure).
ToolRun runTool(const QString &program, const QStringList &arguments,
                int timeoutMs = TimeLimits::done);

// Fails the running test at once with `what` (once a test function or row:
// a wait that asks again and again says it once); outside a test function,
// or on another thread, says it as a warning. For the test's helpers that return a value, a list
// of words or of jobs, which cannot say themselves that they have none.
void failTheTest(const QString &what);
