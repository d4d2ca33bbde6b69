#include "printcommand.h"

#include "impression.h"

#include "common/messages.h"
#include "examination/examination.h"

#include <iterator>

QString printQuestion()
{
    return QStringLiteral("Imprimer le contenu de la fiche en cours ?         ");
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
         return e.comparison ? QString::number(e.comparison->systolicDifference) : QString();
     },
     "QRLabel46"},
    {[](const Examination &e) {
         return e.comparison ? QString::number(e.comparison->diastolicDifference) : QString();
     },
     "QRLabel49"},
    {[](const Examination &e) { return e.comparison ? e.comparison->secondLine() : QString(); },
     "QRLabel51"},
};

void tellNothingPrinted(QWidget *parent, const QString &why, const QString &detail = QString())
{
    Messages::show({Messages::Kind::Warning, QLatin1String(printErrorBoxName), why, detail},
                   parent);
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

    copyExaminationTexts(sheet.examination(), sheet);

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
    case TQuickReportImage::PrintResult::Held:
        tellNothingPrinted(parent,
                           QStringLiteral("L'imprimante est arrêtée : la fiche attend dans sa "
                                          "file d'impression et ne sortira qu'à sa remise en "
                                          "marche."),
                           sheet.lastError());
        break;
    case TQuickReportImage::PrintResult::Failed:
        tellNothingPrinted(parent,
                           QStringLiteral("L'impression n'a pas pu être lancée : la fiche "
                                          "n'a pas été imprimée."),
                           sheet.lastError());
        break;
    }
}
