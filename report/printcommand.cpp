#include "printcommand.h"

#include "impression.h"
#include "printservice.h"

#include "common/config.h"
#include "common/fonts.h"
#include "common/messages.h"

#include <QDialog>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

QString printQuestion()
{
    return QStringLiteral("Imprimer le contenu de la fiche en cours ?         ");
}

QString stalePressuresMessage()
{
    return QStringLiteral("Les pressions ont changé depuis le dernier calcul\u00a0: cliquez sur "
                          "«\u00a0Calculer\u00a0» avant d'imprimer.");
}

namespace {

// French typography: a no-break space before « : ; ? ! », inside « »,
// between a number and its unit.
QString quoted(const QString &text)
{
    return QStringLiteral("«\u00a0%1\u00a0»").arg(text);
}

void tellNothingPrinted(QWidget *parent, const QString &why, const QString &detail = QString())
{
    Messages::show({Messages::Kind::Warning, QLatin1String(printErrorBoxName), why, detail},
                   parent);
}

QString because(const QString &reason)
{
    return reason.isEmpty() ? QString() : QStringLiteral("Motif\u00a0: %1").arg(reason);
}

// What to do when printers are installed but none is the default: their
// names, and the two ways of choosing one.
QString howToChooseTheDefault(const QStringList &printers, const PrintServiceWording &wording)
{
    QStringList names;
    for (const QString &printer : printers)
        names << quoted(printer);
    return QStringLiteral("Imprimantes installées\u00a0: %1. Choisissez l'imprimante par défaut "
                          "%2, puis imprimez de nouveau.")
        .arg(names.join(QStringLiteral(", ")), wording.chooseDefault);
}

// Says that the page is on its way while it is handed over, and keeps the
// windows from taking input meanwhile: a second Print cannot start, New
// cannot clear the sheet under the page. The windows still repaint.
class PrintProgress {
public:
    explicit PrintProgress(QWidget *parent) : m_box(parent)
    {
        m_box.setObjectName(QLatin1String(printProgressBoxName));
        m_box.setWindowTitle(QString::fromUtf8(Program::title));
        m_box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        m_box.setWindowModality(Qt::ApplicationModal);
        auto *text = new QLabel(QStringLiteral("Impression en cours…"), &m_box);
        text->setObjectName(QStringLiteral("PrintProgressText"));
        text->setAccessibleName(text->text());
        m_box.setAccessibleName(text->text());
        auto *layout = new QVBoxLayout(&m_box);
        layout->setContentsMargins(24, 16, 24, 16);
        layout->addWidget(text);
        m_box.show();
    }
    ~PrintProgress() { m_box.hide(); }
    PrintProgress(const PrintProgress &) = delete;
    PrintProgress &operator=(const PrintProgress &) = delete;

private:
    // Escape and the close box do nothing: the print ends by itself.
    class Box : public QDialog {
    public:
        using QDialog::QDialog;
        void reject() override {}
    } m_box;
};

} // namespace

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
    // The page shows the examination as it stands now, texts and charts
    // taken together: nothing done while it prints reaches it.
    sheet.takeExamination(shown);

    TQuickReportImage::PrintResult result;
    {
        const PrintProgress progress(parent);
        result = sheet.print();
    }

    const QString notPrinted = QStringLiteral("la fiche n'a pas été imprimée.");
    switch (result) {
    case TQuickReportImage::PrintResult::Printed:
    case TQuickReportImage::PrintResult::Busy:
        // A print asked for while one runs prints nothing; the running one
        // gives the page.
        break;
    case TQuickReportImage::PrintResult::MissingFont: {
        const QString family = sheet.reason();
        const QString twin = metricTwin(family);
        tellNothingPrinted(
            parent,
            (twin.isEmpty() ? QStringLiteral("La police %1 est introuvable\u00a0: %2")
                                  .arg(quoted(family), notPrinted)
                            : QStringLiteral("La police %1 est introuvable, et sa jumelle %2 "
                                             "aussi\u00a0: %3")
                                  .arg(quoted(family), quoted(twin), notPrinted)),
            QStringLiteral("Installez le paquet %1, qui apporte la police %2, puis imprimez de "
                           "nouveau.")
                .arg(quoted(metricTwinPackage()), quoted(twin.isEmpty() ? family : twin)));
        break;
    }
    case TQuickReportImage::PrintResult::NoPrinter:
        tellNothingPrinted(parent, QStringLiteral("Aucune imprimante n'est installée\u00a0: ") +
                                       notPrinted);
        break;
    case TQuickReportImage::PrintResult::NoDefault:
        tellNothingPrinted(
            parent,
            QStringLiteral("Aucune imprimante n'est choisie par défaut\u00a0: ") + notPrinted,
            howToChooseTheDefault(sheet.installedPrinters(), sheet.serviceWording()));
        break;
    case TQuickReportImage::PrintResult::ServiceDown:
        tellNothingPrinted(
            parent, QStringLiteral("Le service d'impression ne répond pas\u00a0: ") + notPrinted,
            QStringLiteral("Vérifiez que %1 est en marche, puis imprimez de nouveau.")
                    .arg(sheet.serviceWording().service) +
                (sheet.printServer().isEmpty()
                     ? QString()
                     : QStringLiteral("\nAdresse du service\u00a0: %1").arg(sheet.printServer())));
        break;
    case TQuickReportImage::PrintResult::NoAnswer:
        tellNothingPrinted(
            parent,
            QStringLiteral("Le service d'impression n'a pas répondu à temps\u00a0: ") + notPrinted,
            QStringLiteral("Rien n'a été imprimé, et le travail, s'il avait commencé, est "
                           "annulé. Vérifiez que %1 est en marche, puis imprimez de nouveau.")
                .arg(sheet.serviceWording().service));
        break;
    case TQuickReportImage::PrintResult::Unconfirmed:
        tellNothingPrinted(
            parent,
            QStringLiteral("Le service d'impression n'a pas confirmé la fiche\u00a0: elle a pu "
                           "partir vers l'imprimante."),
            QStringLiteral("La fiche était en route vers l'imprimante quand %1 a cessé de "
                           "répondre. Vérifiez si elle est sortie avant de l'imprimer de "
                           "nouveau.")
                .arg(sheet.serviceWording().service));
        break;
    case TQuickReportImage::PrintResult::Held:
        tellNothingPrinted(parent,
                           QStringLiteral("L'imprimante est arrêtée\u00a0: la fiche attend dans "
                                          "sa file d'impression et ne sortira qu'à sa remise en "
                                          "marche."),
                           sheet.reason().isEmpty()
                               ? QString()
                               : QStringLiteral("Motif de l'arrêt\u00a0: %1").arg(sheet.reason()));
        break;
    case TQuickReportImage::PrintResult::RefusingJobs:
        tellNothingPrinted(parent,
                           QStringLiteral("L'imprimante %1 refuse les travaux\u00a0: ")
                                   .arg(quoted(sheet.printerName())) +
                               notPrinted,
                           because(sheet.reason()));
        break;
    case TQuickReportImage::PrintResult::PrinterGone:
        tellNothingPrinted(parent,
                           QStringLiteral("L'imprimante %1 n'existe plus\u00a0: ")
                                   .arg(quoted(sheet.printerName())) +
                               notPrinted,
                           QStringLiteral("Choisissez une autre imprimante par défaut, puis "
                                          "imprimez de nouveau."));
        break;
    case TQuickReportImage::PrintResult::Refused:
        tellNothingPrinted(
            parent, QStringLiteral("L'impression n'a pas pu être lancée\u00a0: ") + notPrinted,
            because(sheet.reason()));
        break;
    case TQuickReportImage::PrintResult::Cancelled:
        tellNothingPrinted(
            parent, QStringLiteral("Le travail d'impression a été annulé\u00a0: ") + notPrinted,
            because(sheet.reason()));
        break;
    case TQuickReportImage::PrintResult::Aborted:
        tellNothingPrinted(parent,
                           QStringLiteral("Le service d'impression a abandonné le "
                                          "travail\u00a0: ") +
                               notPrinted,
                           because(sheet.reason()));
        break;
    case TQuickReportImage::PrintResult::PageNotMade:
        tellNothingPrinted(parent,
                           QStringLiteral("La page n'a pas pu être préparée\u00a0: rien n'a été "
                                          "envoyé à l'imprimante."),
                           because(sheet.reason()));
        break;
    }
}
