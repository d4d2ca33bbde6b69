#include "printcommand.h"

#include "impression.h"

#include "common/messages.h"
#include "examination/examination.h"

#include <QStringList>

#include <iterator>

QString printQuestion()
{
    return QStringLiteral("Imprimer le contenu de la fiche en cours ?         ");
}

QString stalePressuresMessage()
{
    return QStringLiteral("Les pressions ont changé depuis le dernier calcul : cliquez sur "
                          "« Calculer » avant d'imprimer.");
}

namespace {

// The copies, in the order they are made: a text of the examination into
// a value label of the sheet. The fourteen texts of the sheet's fields
// first, then the comparison of the two arms.
struct TextCopy {
    QString (*text)(const Examination &examination);
    const char *target;
};

const TextCopy textCopies[] = {
    {[](const Examination &e) { return e.surname; }, "QRLabel2"},
    {[](const Examination &e) { return e.firstName; }, "QRLabel3"},
    {[](const Examination &e) { return e.birthDate; }, "QRLabel4"},
    {[](const Examination &e) { return e.examinationDate; }, "QRLabel5"},
    {[](const Examination &e) { return e.right.systolic; }, "QRLabel7"},
    {[](const Examination &e) { return e.right.diastolic; }, "QRLabel8"},
    {[](const Examination &e) { return e.right.pulsePressure; }, "QRLabel10"},
    // The index has no unit: it prints in the unit column of its row.
    {[](const Examination &e) { return e.right.pulsePressureIndex; }, "QRLabel31"},
    {[](const Examination &e) { return e.right.meanPressure; }, "QRLabel18"},
    {[](const Examination &e) { return e.left.systolic; }, "QRLabel38"},
    {[](const Examination &e) { return e.left.diastolic; }, "QRLabel39"},
    {[](const Examination &e) { return e.left.pulsePressure; }, "QRLabel40"},
    {[](const Examination &e) { return e.left.pulsePressureIndex; }, "QRLabel36"},
    {[](const Examination &e) { return e.left.meanPressure; }, "QRLabel41"},
    // The two arms compared, empty after New.
    {[](const Examination &e) {
         return e.comparison ? e.comparison->systolicDifferenceText() : QString();
     },
     "QRLabel46"},
    {[](const Examination &e) {
         return e.comparison ? e.comparison->diastolicDifferenceText() : QString();
     },
     "QRLabel49"},
    {[](const Examination &e) { return e.comparison ? e.comparison->verdict() : QString(); },
     "QRLabel51"},
};

void tellNothingPrinted(QWidget *parent, const QString &why, const QString &detail = QString())
{
    Messages::show({Messages::Kind::Warning, QLatin1String(printErrorBoxName), why, detail},
                   parent);
}

// What to do when printers are installed but none is the default: their
// names, and the two ways of choosing one.
QString howToChooseTheDefault(const QStringList &printers)
{
    if (printers.size() == 1)
        return QStringLiteral("Une imprimante est installée : « %1 ». Choisissez-la comme "
                              "imprimante par défaut dans les réglages d'imprimantes du bureau, "
                              "ou avec la commande « lpoptions -d %1 », puis imprimez de "
                              "nouveau.")
            .arg(printers.first());
    QStringList quoted;
    for (const QString &printer : printers)
        quoted << QStringLiteral("« %1 »").arg(printer);
    return QStringLiteral("Imprimantes installées : %1. Choisissez l'imprimante par défaut dans "
                          "les réglages d'imprimantes du bureau, ou avec la commande « lpoptions "
                          "-d » suivie de son nom, puis imprimez de nouveau.")
        .arg(quoted.join(QStringLiteral(", ")));
}

} // namespace

void copyExaminationTexts(const Examination &examination, TQuickReportImage &sheet)
{
    for (const TextCopy &copy : textCopies)
        sheet.setCaption(QLatin1String(copy.target), copy.text(examination));
}

void runPrintCommand(TQuickReportImage &sheet, const Confirmation &confirm, QWidget *parent)
{
    if (!confirm || !confirm(printQuestion()))
        return;

    const Examination shown = sheet.examination();
    // Results that belong to other pressures make a page that contradicts
    // itself: none is printed.
    if (!shown.pressuresCalculated) {
        tellNothingPrinted(parent, stalePressuresMessage());
        return;
    }
    copyExaminationTexts(shown, sheet);

    switch (sheet.print()) {
    case TQuickReportImage::PrintResult::Printed:
    case TQuickReportImage::PrintResult::Busy:
        // A print asked for while one runs prints nothing; the running one
        // gives the page.
        break;
    case TQuickReportImage::PrintResult::NoPrinter:
        tellNothingPrinted(parent, QStringLiteral("Aucune imprimante n'est installée : la fiche "
                                                  "n'a pas été imprimée."));
        break;
    case TQuickReportImage::PrintResult::NoDefault:
        tellNothingPrinted(parent,
                           QStringLiteral("Aucune imprimante n'est choisie par défaut : la fiche "
                                          "n'a pas été imprimée."),
                           howToChooseTheDefault(sheet.installedPrinters()));
        break;
    case TQuickReportImage::PrintResult::ServiceDown:
        tellNothingPrinted(
            parent,
            QStringLiteral("Le service d'impression ne répond pas : la fiche n'a pas été "
                           "imprimée."),
            QStringLiteral("Vérifiez que le service d'impression (CUPS) est en marche, puis "
                           "imprimez de nouveau.\nAdresse du service : %1")
                .arg(sheet.printServer()));
        break;
    case TQuickReportImage::PrintResult::Held:
        tellNothingPrinted(parent,
                           QStringLiteral("L'imprimante est arrêtée : la fiche attend dans sa "
                                          "file d'impression et ne sortira qu'à sa remise en "
                                          "marche."),
                           sheet.lastError().isEmpty()
                               ? QString()
                               : QStringLiteral("Motif de l'arrêt : %1").arg(sheet.lastError()));
        break;
    case TQuickReportImage::PrintResult::Failed:
        tellNothingPrinted(parent,
                           QStringLiteral("L'impression n'a pas pu être lancée : la fiche "
                                          "n'a pas été imprimée."),
                           sheet.lastError());
        break;
    }
}
