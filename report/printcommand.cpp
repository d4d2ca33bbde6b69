/*
 * Carries out the Print command, from the checks on the examination to the boxes that say how it
 * went. An examination with unusable dates or without up-to-date results is turned down before any
 * question is asked; after a yes, the sheet takes the examination, prints it and gives back a
 * report. The report's fate becomes a French message, or none when there is nothing to tell. The
 * same wording serves again, under another main sentence, when the follow-up of a page brings
 * later news.
 */
#include "printcommand.h"

#include "impression.h"
#include "printservice.h"

#include "common/fonts.h"

#include "examination/birthdate.h"
#include "examination/examination.h"

#include <QDate>
#include <QPointer>
#include <QStringList>
#include <QWidget>

QString printQuestion()
{
    return QStringLiteral("Imprimer le contenu de la fiche en cours ?         ");
}

QString stalePressuresMessage()
{
    return QStringLiteral("Les pressions ont changé depuis le dernier calcul\u00a0: cliquez sur "
                          "«\u00a0Calculer\u00a0» avant d'imprimer.");
}

QString nothingCalculatedMessage()
{
    return QStringLiteral("Aucun calcul depuis «\u00a0Nouveau\u00a0»\u00a0: réglez les pressions "
                          "et cliquez sur «\u00a0Calculer\u00a0» avant d'imprimer.");
}

namespace {

// Why the dates keep the page from printing: a date of birth left
// incomplete or one that cannot be, an examination date not whole. The
// icons take no focus, so the field may not have been left.
std::optional<Refusal> dateRefusal(const Examination &examination)
{
    const QString &birth = examination.birthDate;
    // Tested before impossible(), which is thus asked only about a date of birth that incomplete()
    // has let through.
    if (BirthDate::incomplete(birth))
        return Refusal{QStringLiteral("La date de naissance est incomplète\u00a0: complétez son "
                                      "année, ou videz-la, avant d'imprimer.")};
    // The examination date is read with the same monthFirst as the date of birth: in two different
    // orders, 03/04 would be two different days and the comparison would mean nothing.
    if (std::optional<Refusal> impossible = BirthDate::impossible(
            birth, examination.monthFirst,
            BirthDate::calendarDate(examination.examinationDate, examination.monthFirst)))
        return impossible;
    // A space anywhere in the text counts as a part not filled in, so "12/ 3/2020" is turned down
    // as well as a date without its year.
    if (examination.examinationDate.contains(u' '))
        return Refusal{QStringLiteral("La date de l'examen est incomplète\u00a0: complétez-la "
                                      "avant d'imprimer.")};
    return std::nullopt;
}

} // namespace

// The first reason found is the only one told: the dates, then a missing calculation, then an
// outdated one. nullopt means that the page may be printed.
std::optional<Refusal> printRefusal(const Examination &examination)
{
    // A date that is not one, pressures without results, or results that
    // belong to other pressures, make a page that contradicts itself.
    if (std::optional<Refusal> dates = dateRefusal(examination))
        return dates;
    // Comes before the test on the pressures because both flags can be false at once: the
    // physician is then told that nothing has been calculated, not that the pressures have
    // changed.
    if (!examination.calculatedSinceNew)
        return Refusal{nothingCalculatedMessage()};
    if (!examination.pressuresCalculated)
        return Refusal{stalePressuresMessage()};
    return std::nullopt;
}

namespace {

// French typography: a no-break space before « : ; ? ! », inside « »,
// between a number and its unit.
QString quoted(const QString &text)
{
    return QStringLiteral("«\u00a0%1\u00a0»").arg(text);
}

// Every box of this file starts here, with the same kind and box name; laterPrintMessage() then
// puts its own name in place of this one.
Messages::Message warning(const QString &text, const QString &detail = QString())
{
    return {Messages::Kind::Warning, QLatin1String(printErrorBoxName), text, detail};
}

QString because(const QString &reason)
{
    // An empty reason gives an empty text, not a bare "Motif", so that joined() and the box's
    // detail can leave it out.
    return reason.isEmpty() ? QString() : QStringLiteral("Motif\u00a0: %1").arg(reason);
}

// Two parts of a detail, either of which may be empty: two sentences of
// one paragraph, or two lines.
QString joined(const QString &first, const QString &second, QChar between = QLatin1Char(' '))
{
    // With one part empty the other comes back without a separator, and with both empty the result
    // is empty. Callers can therefore pass optional parts without testing them, and nest the
    // calls.
    if (first.isEmpty() || second.isEmpty())
        return first + second;
    return first + between + second;
}
QString onTwoLines(const QString &first, const QString &second)
{
    return joined(first, second, QLatin1Char('\n'));
}

// What to do when the default is missing: the printers installed, by
// name, and the two ways of choosing one.
QString howToChooseTheDefault(const QStringList &printers, const PrintServiceWording &wording)
{
    // Three wordings, for no printer, one, or several; the list comes from the report, so it shows
    // the printers as they were when the print was tried.
    if (printers.isEmpty())
        return QStringLiteral("Aucune imprimante n'est installée\u00a0: installez-en une, "
                              "choisissez-la comme imprimante par défaut %1, puis imprimez de "
                              "nouveau.")
            .arg(wording.chooseDefault);
    // Both values go into a single arg() call, which fills the places in one pass: a printer name
    // that itself contains "%2" stays as it is. With two chained calls the second would write into
    // the name.
    if (printers.size() == 1)
        return QStringLiteral("Imprimante installée\u00a0: %1. Choisissez-la comme imprimante "
                              "par défaut %2, puis imprimez de nouveau.")
            .arg(quoted(printers.first()), wording.chooseDefault);
    // Two printers A and B read as « A », « B »: each name has its own quotes, so a name that
    // contains a comma is still seen as one.
    QStringList names;
    for (const QString &printer : printers)
        names << quoted(printer);
    return QStringLiteral("Imprimantes installées\u00a0: %1. Choisissez l'imprimante par défaut "
                          "%2, puis imprimez de nouveau.")
        .arg(names.join(QStringLiteral(", ")), wording.chooseDefault);
}

// How to remove a page that waits in a queue, if it is no longer wanted.
QString howToRemoveIt(const PrintReport &report, const PrintServiceWording &wording)
{
    // Left without its full stop, because the sentence either goes on with the job number or ends
    // there. Number 42 adds "c'est le travail n° 42."; zero or less, meaning no number to show,
    // adds only the stop.
    const QString remove = QStringLiteral("Si vous ne voulez plus de cette fiche, supprimez-la %1")
                               .arg(wording.removeJob);
    return report.jobNumber > 0
               ? remove +
                     QStringLiteral("\u00a0: c'est le travail n°\u00a0%1.").arg(report.jobNumber)
               : remove + u'.';
}

// A job made for a page that did not print, whose cancellation the service
// did not confirm: where it may be, and how to remove it.
QString leftJob(const PrintReport &report, const PrintServiceWording &wording)
{
    // Empty for every other state of the job, so callers add it to their detail without looking at
    // report.job themselves.
    if (report.job != PrintOutcome::Job::MayRemain)
        return QString();
    const QString queue =
        report.printer.isEmpty()
            ? QStringLiteral("la file d'impression")
            : QStringLiteral("la file d'impression de l'imprimante %1").arg(quoted(report.printer));
    return QStringLiteral("Un travail vide a pu rester dans %1\u00a0: s'il y est, supprimez-le "
                          "%2.")
        .arg(queue, wording.removeJob);
}

} // namespace

std::optional<Messages::Message> printMessage(const PrintReport &report,
                                              const PrintServiceWording &wording)
{
    // Begins in lower case and ends with the full stop, since it always follows a colon. The fates
    // where the page waits in a queue or may have come out must not use it.
    const QString notPrinted = QStringLiteral("la fiche n'a pas été imprimée.");
    const QString checkTheService =
        QStringLiteral("Vérifiez que %1 est en marche, puis imprimez de nouveau.")
            .arg(wording.service);
    // There is no default branch: a fate added without a case of its own would reach the last
    // return and show nothing.
    switch (report.fate) {
    case PrintFate::Printed:
    case PrintFate::Busy:
        // A print asked for while one runs prints nothing; the running one
        // gives the page.
    case PrintFate::Interrupted:
        return std::nullopt;
    case PrintFate::MissingFont: {
        // Here the reason is the name of the missing family, as print() sets it, and not a
        // sentence.
        const QString family = report.reason;
        // An empty twin means that no other family could stand in: the text then names one font
        // only, and the detail gives the family itself as the one to install.
        const QString twin = metricTwin(family);
        return warning(
            twin.isEmpty() ? QStringLiteral("La police %1 est introuvable\u00a0: %2")
                                 .arg(quoted(family), notPrinted)
                           : QStringLiteral("La police %1 est introuvable, et sa jumelle %2 "
                                            "aussi\u00a0: %3")
                                 .arg(quoted(family), quoted(twin), notPrinted),
            QStringLiteral("Installez le paquet %1, qui apporte la police %2, puis imprimez de "
                           "nouveau.")
                .arg(quoted(metricTwinPackage()), quoted(twin.isEmpty() ? family : twin)));
    }
    case PrintFate::NoPrinter:
        return warning(QStringLiteral("Aucune imprimante n'est installée\u00a0: ") + notPrinted);
    case PrintFate::DefaultGone:
        // The printer's name may be unknown, and the sentence is then written without it rather
        // than with empty quotes.
        return warning((report.printer.isEmpty()
                            ? QStringLiteral("L'imprimante par défaut n'existe plus\u00a0: ")
                            : QStringLiteral("L'imprimante par défaut %1 n'existe plus\u00a0: ")
                                  .arg(quoted(report.printer))) +
                           notPrinted,
                       howToChooseTheDefault(report.installed, wording));
    case PrintFate::NoDefault:
        return warning(QStringLiteral("Aucune imprimante n'est choisie par défaut\u00a0: ") +
                           notPrinted,
                       howToChooseTheDefault(report.installed, wording));
    case PrintFate::ServiceDown:
        // The address goes on a line of its own under the advice, and only when the report has
        // one.
        return warning(
            QStringLiteral("Le service d'impression ne répond pas\u00a0: ") + notPrinted,
            checkTheService +
                (report.server.isEmpty()
                     ? QString()
                     : QStringLiteral("\nAdresse du service\u00a0: %1").arg(report.server)));
    case PrintFate::NoAnswer: {
        // The job's state picks the detail. Cancelled says that the job begun is cancelled too;
        // MayRemain keeps this short sentence and leftJob() adds where the empty job may be; any
        // other state leaves this sentence and the advice.
        QString what = QStringLiteral("Rien n'a été imprimé.");
        if (report.job == PrintOutcome::Job::Cancelled)
            what = QStringLiteral("Rien n'a été imprimé, et le travail commencé est annulé.");
        return warning(QStringLiteral("Le service d'impression n'a pas répondu à temps\u00a0: ") +
                           notPrinted,
                       joined(joined(what, leftJob(report, wording)), checkTheService));
    }
    case PrintFate::ServiceLost:
        return warning(QStringLiteral("Le service d'impression s'est arrêté pendant l'envoi de "
                                      "la fiche\u00a0: ") +
                           notPrinted,
                       joined(leftJob(report, wording), checkTheService));
    // The page may be on paper already, so the advice is to look before printing again; telling
    // the physician to print again at once could give two pages.
    case PrintFate::Unconfirmed:
        // The reason has to be a verb phrase, as it completes "quand", the service's name and then
        // what happened to it; "a cessé de répondre" takes its place when it is empty.
        return warning(
            QStringLiteral("Le service d'impression n'a pas confirmé la fiche\u00a0: elle a pu "
                           "partir vers l'imprimante."),
            QStringLiteral("La fiche était en route vers l'imprimante quand %1 %2. Vérifiez si "
                           "elle est sortie avant de l'imprimer de nouveau.")
                .arg(wording.service, report.reason.isEmpty()
                                          ? QStringLiteral("a cessé de répondre")
                                          : report.reason));
    // The page is in the queue and will come out by itself, so neither this case nor the next one
    // asks for a new print.
    case PrintFate::Stopped:
        return warning(QStringLiteral("L'imprimante est arrêtée\u00a0: la fiche attend dans sa "
                                      "file d'impression et ne sortira qu'à sa remise en "
                                      "marche."),
                       report.reason.isEmpty()
                           ? QString()
                           : QStringLiteral("Motif de l'arrêt\u00a0: %1").arg(report.reason));
    case PrintFate::Held:
        return warning(QStringLiteral("L'imprimante signale un incident\u00a0: la fiche attend "
                                      "dans sa file d'impression et ne sortira qu'une fois "
                                      "l'incident réglé."),
                       report.reason.isEmpty()
                           ? QString()
                           : QStringLiteral("Motif de l'attente\u00a0: %1").arg(report.reason));
    case PrintFate::Unreachable:
        // The printer's own message, if any, has the first line to itself. The advice and the way
        // to remove the job follow on the second, since the page stays in the queue and a second
        // print would add another.
        return warning(
            QStringLiteral("L'imprimante %1 ne répond pas\u00a0: la fiche attend dans sa file "
                           "d'impression et sortira dès que l'imprimante répondra.")
                .arg(quoted(report.printer)),
            onTwoLines(report.reason.isEmpty()
                           ? QString()
                           : QStringLiteral("Message de l'imprimante\u00a0: %1").arg(report.reason),
                       QStringLiteral("Vérifiez qu'elle est allumée et reliée à l'ordinateur ou "
                                      "au réseau, et n'imprimez pas de nouveau, ou vous aurez "
                                      "deux pages. ") +
                           howToRemoveIt(report, wording)));
    case PrintFate::NotAllowed:
        // In this case the reason is the user's name, put in quotes in the sentence; when it is
        // empty the refusal is worded without a name.
        return warning(
            QStringLiteral("Vous n'avez pas le droit d'imprimer sur l'imprimante %1\u00a0: ")
                    .arg(quoted(report.printer)) +
                notPrinted,
            onTwoLines(
                (report.reason.isEmpty()
                     ? QStringLiteral("Le service d'impression refuse vos travaux sur cette "
                                      "imprimante. ")
                     : QStringLiteral("Le service d'impression refuse les travaux de "
                                      "l'utilisateur %1 sur cette imprimante. ")
                           .arg(quoted(report.reason))) +
                    QStringLiteral("Demandez ce droit à la personne qui s'occupe des "
                                   "imprimantes, ou choisissez une autre imprimante par défaut, "
                                   "puis imprimez de nouveau."),
                leftJob(report, wording)));
    case PrintFate::RefusingJobs:
        return warning(QStringLiteral("L'imprimante %1 refuse les travaux\u00a0: ")
                               .arg(quoted(report.printer)) +
                           notPrinted,
                       because(report.reason));
    case PrintFate::PrinterGone:
        return warning(
            QStringLiteral("L'imprimante %1 n'existe plus\u00a0: ").arg(quoted(report.printer)) +
                notPrinted,
            QStringLiteral("Choisissez une autre imprimante par défaut, puis "
                           "imprimez de nouveau."));
    case PrintFate::Refused:
        // With no reason and no job left behind, both parts are empty and the box has no detail.
        return warning(QStringLiteral("L'impression n'a pas pu être lancée\u00a0: ") + notPrinted,
                       onTwoLines(because(report.reason), leftJob(report, wording)));
    case PrintFate::Cancelled:
        return warning(QStringLiteral("Le travail d'impression a été annulé\u00a0: ") + notPrinted,
                       because(report.reason));
    case PrintFate::Aborted:
        return warning(QStringLiteral("Le service d'impression a abandonné le travail\u00a0: ") +
                           notPrinted,
                       onTwoLines(because(report.reason), leftJob(report, wording)));
    case PrintFate::PageNotMade:
        return warning(QStringLiteral("La page n'a pas pu être préparée\u00a0: rien n'a été "
                                      "envoyé à l'imprimante."),
                       because(report.reason));
    }
    return std::nullopt;
}

// Builds on printMessage(): its text moves into the detail, above its own detail, and the main
// sentence names the sheet instead, because the physician may have gone on to another examination
// since.
std::optional<Messages::Message> laterPrintMessage(const PrintReport &later, const QString &surname,
                                                   const PrintServiceWording &wording)
{
    const std::optional<Messages::Message> now = printMessage(later, wording);
    // Fates that show no box when the print ends show none later either.
    if (!now)
        return std::nullopt;
    // Waiting still, or not printed after all.
    const bool waits = later.fate == PrintFate::Stopped || later.fate == PrintFate::Held ||
                       later.fate == PrintFate::Unreachable;
    // A surname made only of spaces counts as none. For a held page without a surname the box says
    // "La fiche sans nom n'est pas encore sortie.", then gives the printer's incident below.
    const QString sheet = surname.trimmed().isEmpty()
                              ? QStringLiteral("La fiche sans nom")
                              : QStringLiteral("La fiche de %1").arg(quoted(surname.trimmed()));
    // A copy, so that the text and detail of the first message are still there to be put together
    // below.
    Messages::Message message = *now;
    message.name = QLatin1String(printLaterBoxName);
    message.text = sheet + (waits ? QStringLiteral(" n'est pas encore sortie.")
                                  : QStringLiteral(" n'a pas été imprimée."));
    message.detail = onTwoLines(now->text, now->detail);
    return message;
}

// Gives nullopt when no print was tried, after a refusal or a "no"; otherwise the report, whether
// the page was printed or not. A caller must look at the fate to know which.
std::optional<PrintReport> runPrintCommand(TQuickReportImage &sheet, const Examination &examination,
                                           const Confirmation &confirm, QWidget *parent)
{
    // A page that would be refused is refused at once: the question is for
    // a page that goes to the printer.
    if (const std::optional<Refusal> refusal = printRefusal(examination)) {
        Messages::show(warning(refusal->message), parent);
        return std::nullopt;
    }
    // An empty confirm counts as a "no": nothing is printed without an answer.
    if (!confirm || !confirm(printQuestion()))
        return std::nullopt;
    // The page shows the examination as it stood at "Oui", texts and charts
    // taken together: nothing done while it prints reaches it.
    sheet.takeExamination(examination);
    // The sheet draws the examination it took last, so the line above must stay before this one;
    // otherwise the previous examination, or the placeholders, would be printed.
    const PrintReport report = sheet.print(parent);
    if (const std::optional<Messages::Message> message =
            printMessage(report, sheet.serviceWording()))
        Messages::show(*message, parent);
    // The surname is said on screen only, in the box.
    sheet.followUp(report, [surname = examination.surname, wording = sheet.serviceWording(),
                            window = QPointer<QWidget>(parent)](const PrintReport &later) {
        // This can run long after the command has returned, so it uses its own copies of the
        // surname and the wording. The window is held by a QPointer, which turns null if the
        // window is destroyed in the meantime, where a plain pointer would dangle.
        if (const std::optional<Messages::Message> message =
                laterPrintMessage(later, surname, wording))
            Messages::show(*message, window);
    });
    return report;
}
