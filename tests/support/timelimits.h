#pragma once

// How long a test waits, at most, for what it waits for, in milliseconds.
// Each is long enough for a machine loaded by other test runs (the
// sanitizer build on two busy processors), and none is longer than a
// minute: a test that waits for something that never comes fails within a
// minute, saying what it waited for.
namespace TimeLimits {

// What follows at once from a step: a window becoming active, a process
// ending once signalled, an answer over the session bus, a box's own timer.
inline constexpr int moment = 5000;

// A process of the test's own to be running (QProcess::waitForStarted) or,
// killed, gone; a small tool's answer (lpstat); a box of the program to open
// after the command that asks for it.
inline constexpr int answer = 10000;

// A page through the private print queue (with-cupsd.sh): from the send
// until the queue keeps its document and has no job left.
inline constexpr int printed = 20000;

// A server, program or tool of the test's own to have done its part: a
// server ready (Xvfb's display, the session bus's address), a tool's whole
// run (pdftotext, a CUPS command, xdotool), a program ended once asked to;
// the events and calls queued so far handled; an animation's frames.
inline constexpr int done = 20000;

// A program running as a process of its own (the help viewer, the program
// as built, a child of the test) to reach a point of its work: the help
// collection opened, its orders read, a line written, what a screen reader
// reads of it over the accessibility bus.
inline constexpr int process = 30000;

// The first window of a program started as a process of its own in a fresh
// desktop session, the program's or its help viewer's; a page rendered in
// pixels at a printer's resolution; two hundred pages through the private
// print queue.
inline constexpr int slow = 60000;

} // namespace TimeLimits
