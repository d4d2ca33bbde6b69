#pragma once

// A print job's own attributes, as the print scheduler that CUPS_SERVER
// names (with-cupsd.sh's) holds them: asked of it with the CUPS library.

#include <QString>

// A job's own attributes as that scheduler holds them (IPP's
// Get-Job-Attributes, which it answers for a job printed too): what the job
// asked for. `failure` says what went wrong when the scheduler did not
// answer; an attribute the job does not carry is left empty (0 copies).
struct SchedulerJob {
    int copies = 0;
    QString media; // the paper, as the job names it ("A4", "iso_a4_210x297mm")
    QString sides; // "one-sided", "two-sided-long-edge"...
    QString failure;
};
SchedulerJob schedulerJob(int id);
