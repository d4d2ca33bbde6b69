// A stand-in for Qt Assistant in the tests of the help component: it writes
// what it is given to the file named by PULSIDOR_FAKE_VIEWER_LOG, one line
// each, as the component hands it over:
//   start <pid>
//   arg <argument>            (one line per command-line argument)
//   env <NAME>=<value>        (the language settings it was started with)
//   command <line>            (one line per line read on standard input)
//   terminated                (on SIGTERM, then it exits)
// Like the real viewer it stays up after its input ends, until it is closed.
//
// PULSIDOR_FAKE_VIEWER_FAIL makes it fail right after its start, as the real
// viewer does when it cannot register the documentation or reach the
// display: a number is the exit status it ends with (after a line on its
// error output), "abort" makes it crash. PULSIDOR_FAKE_VIEWER_STOP makes it
// stop itself (SIGSTOP) once it has written its start lines, before it reads
// anything: a viewer that hangs as it starts.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

int logFd = -1;

void writeLine(const std::string &line)
{
    const std::string text = line + "\n";
    // One write per line, to a file opened for appending: lines never mix.
    if (write(logFd, text.data(), text.size()) < 0)
        _exit(3);
}

void onTerminate(int)
{
    static const char text[] = "terminated\n";
    if (write(logFd, text, sizeof text - 1) < 0)
        _exit(3);
    _exit(0);
}

} // namespace

int main(int argc, char **argv)
{
    const char *logPath = std::getenv("PULSIDOR_FAKE_VIEWER_LOG");
    if (!logPath)
        return 2;
    logFd = open(logPath, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (logFd < 0)
        return 2;
    std::signal(SIGTERM, onTerminate);

    writeLine("start " + std::to_string(getpid()));
    for (int i = 1; i < argc; ++i)
        writeLine(std::string("arg ") + argv[i]);
    for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char *value = std::getenv(name))
            writeLine(std::string("env ") + name + "=" + value);
    }

    if (const char *fail = std::getenv("PULSIDOR_FAKE_VIEWER_FAIL")) {
        if (std::strcmp(fail, "abort") == 0)
            std::abort();
        std::fprintf(stderr, "fake viewer: failing at start as asked\n");
        return std::atoi(fail);
    }

    if (std::getenv("PULSIDOR_FAKE_VIEWER_STOP"))
        std::raise(SIGSTOP);

    std::string line;
    while (std::getline(std::cin, line))
        writeLine("command " + line);
    for (;;)
        pause();
}
