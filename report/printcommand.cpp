#include "printcommand.h"

#include "impression.h"
#include "reportsheet_table.h"

#include "app/confirmation.h"

#include <QMessageBox>
#include <QWidget>

QString printQuestion()
{
    return QStringLiteral("Imprimer le contenu de la fiche en cours ?         ");
}

namespace {

void tellNothingPrinted(QWidget *parent, const QString &why, const QString &detail = QString())
{
    QMessageBox box(parent);
    box.setObjectName(QLatin1String(printErrorBoxName));
    box.setWindowTitle(QStringLiteral("PULSIDOR " PULSIDOR_VERSION));
    box.setIcon(QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);
    box.setText(why);
    if (!detail.isEmpty())
        box.setInformativeText(detail);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

} // namespace

void runPrintCommand(QWidget *mainWindow, TQuickReportImage &sheet)
{
    if (!askConfirmation(printQuestion(), mainWindow))
        return;

    // Each field gives its text as it stands (a date with a space for each
    // position not typed).
    for (int i = 0; i < ReportSheet::copyCount(); ++i) {
        const ReportSheet::Copy &copy = ReportSheet::copy(i);
        const QObject *source =
            mainWindow ? mainWindow->findChild<QObject *>(QLatin1String(copy.source)) : nullptr;
        const QString text = source ? source->property("fieldText").toString() : QString();
        sheet.setCaption(QLatin1String(copy.target), text);
    }

    switch (sheet.print()) {
    case TQuickReportImage::PrintResult::Printed:
    case TQuickReportImage::PrintResult::Busy:
        // A print asked for while one runs prints nothing; the running one
        // gives the page.
        break;
    case TQuickReportImage::PrintResult::NoPrinter:
        tellNothingPrinted(mainWindow,
                           QStringLiteral("Aucune imprimante n'est installée : la fiche n'a pas "
                                          "été imprimée."));
        break;
    case TQuickReportImage::PrintResult::Held:
        tellNothingPrinted(mainWindow,
                           QStringLiteral("L'imprimante est arrêtée : la fiche attend dans sa file "
                                          "d'impression et ne sortira qu'à sa remise en marche."),
                           sheet.lastError());
        break;
    case TQuickReportImage::PrintResult::Failed:
        tellNothingPrinted(mainWindow,
                           QStringLiteral("L'impression n'a pas pu être lancée : la fiche n'a pas "
                                          "été imprimée."),
                           sheet.lastError());
        break;
    }
}
