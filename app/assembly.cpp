/*
 * Sets the font substitutions, then builds the program's three objects, publishing each in its
 * global pointer and handing the later two to the window as bare pointers. Ownership stays with
 * the unique_ptr members until takeApart().
 */
#include "assembly.h"

#include "about/help/hhcomp.h"
#include "about/propos.h"
#include "app/principal.h"
#include "report/impression.h"
#include "report/printservice.h"

#include <QFont>
#include <QString>

ProgramAssembly::ProgramAssembly(std::shared_ptr<PrintService> printService)
{
    // Where fontconfig has no alias for the fonts the windows were drawn with.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));

    window = std::make_unique<TForm1>();
    Form1 = window.get();
    window->setHelp(new HHComp(QStringLiteral("Pulsidor.qhc")));
    about = std::make_unique<TProposForm>();
    ProposForm = about.get();
    window->setAboutBox(about.get());
    sheet = std::make_unique<TQuickReportImage>(std::move(printService));
    QuickReportImage = sheet.get();
    window->setReportSheet(sheet.get());
}

ProgramAssembly::~ProgramAssembly()
{
    takeApart();
}

// The globals go null first, so that code run by the destructors finds null there and not an
// object being destroyed. A second call is harmless, as reset() on an empty pointer does nothing.
void ProgramAssembly::takeApart()
{
    QuickReportImage = nullptr;
    ProposForm = nullptr;
    Form1 = nullptr;
    sheet.reset();
    about.reset();
    window.reset();
}
