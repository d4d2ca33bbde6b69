#pragma once

#include <memory>

class PrintService;
class TForm1;
class TProposForm;
class TQuickReportImage;

// The program's three objects, made in their order and each handed to the
// main window as it is made (the help component is the main window's own):
// the main window, the about box, the report sheet printing through
// `printService`. The program-wide references point at them while they
// live. The start-up makes the program this way, and so do the tests that
// drive the whole program.
class ProgramAssembly {
public:
    explicit ProgramAssembly(std::shared_ptr<PrintService> printService);
    ~ProgramAssembly();
    ProgramAssembly(const ProgramAssembly &) = delete;
    ProgramAssembly &operator=(const ProgramAssembly &) = delete;

    // The references cleared, then the objects destroyed in the reverse of
    // their order; once only (the destructor does it if not done before).
    void takeApart();

    std::unique_ptr<TForm1> window;
    std::unique_ptr<TProposForm> about;
    std::unique_ptr<TQuickReportImage> sheet;
};
