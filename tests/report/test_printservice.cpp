// The Print command against a print service of the test's own, in process:
// every answer a service can give and what the physician is told of it;
// a print still being handed over when the service stops answering; what
// happens in the window meanwhile.
#include "support/dialoganswerer.h"
#include "support/eventqueue.h"
#include "support/printfixture.h"
#include "support/programharness.h"
#include "support/timelimits.h"

#include "app/confirmation.h"
#include "app/endsignals.h"
#include "report/impression.h"
#include "report/printcommand.h"
#include "report/printjob.h"
#include "report/printservice.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>

namespace {

using Printer = DefaultPrinter::Status;
using State = PrinterState::Status;
using Outcome = PrintFate;

// The words of a page the fake kept, read back as from paper.
PdfPage readPage(const QByteArray &pdf)
{
    // readPdfWords() takes a file name, so the bytes pass through a temporary directory. It is
    // removed when the function returns, after the words have been read.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.pdf"));
    QFile out(file);
    // A short write is treated like a failed open: the caller gets a default page, not words read
    // from a truncated file.
    if (!out.open(QIODevice::WriteOnly) || out.write(pdf) != pdf.size())
        return {};
    // Closing flushes what QFile still buffers; without it the reader, which opens the file by
    // name, could find it incomplete.
    out.close();
    // value(0) gives a default page when no page was read, where first() would stop the program;
    // the caller's check then reports the failure.
    return readPdfWords(file).value(0);
}

// Puts a chart's words on one line, for the message of a failed check.
QString words(const QStringList &list)
{
    return list.join(QLatin1Char(' '));
}

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The event is only counted. The base class returns false, so the paint still reaches the
        // widget; returning true here would keep the window from painting at all.
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

Q_DECLARE_METATYPE(DefaultPrinter::Status)
Q_DECLARE_METATYPE(PrinterState::Status)
Q_DECLARE_METATYPE(PrintFate)
Q_DECLARE_METATYPE(PrintOutcome::Job)
Q_DECLARE_METATYPE(QList<JobProgress>)

class TestPrintService : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void eachAnswerOfTheService_data();
    void eachAnswerOfTheService();
    void whatBecameOfTheJob_data();
    void whatBecameOfTheJob();
    void aPageLeftOnItsWayIsFollowed_data();
    void aPageLeftOnItsWayIsFollowed();
    void aPageFoundStuckIsToldOnceTheWindowIsFree();
    void aPageFollowedIsLetGoWithTheSheet();
    void aPrintAskedForWhileOneIsHandedOverPrintsNothing();
    void aPageOnItsWayIsNeverToldAsNotPrinted();
    void onlyOneSideHasThePage_data();
    void onlyOneSideHasThePage();
    void aPageGivenUpIsNeverPrintedAfterAll();
    void thePageIsTheExaminationOfTheConfirmation();
    void theWindowRepaintsAndTakesNoInputWhileTheServiceIsSilent();
    void aLongWaitSaysWhatItWaitsFor_data();
    void aLongWaitSaysWhatItWaitsFor();
    // Last: it ends the test's event loops as the session's end does.
    void theEndOfTheSessionIsServedWhileTheServiceIsSilent();
};

void TestPrintService::initTestCase()
{
    quietHeadlessPlatform();
}

void TestPrintService::eachAnswerOfTheService_data()
{
    QTest::addColumn<DefaultPrinter::Status>("printer");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<PrinterState::Status>("state");
    QTest::addColumn<QString>("stateReason");
    QTest::addColumn<PrintFate>("outcome");
    QTest::addColumn<QString>("outcomeReason");
    QTest::addColumn<bool>("silent");     // the service answers nothing at the send
    QTest::addColumn<QString>("message"); // empty: printed, no box
    QTest::addColumn<QString>("detail");
    QTest::addColumn<int>("pages"); // pages the service took

    const QString notPrinted = QStringLiteral("\u00a0: la fiche n'a pas été imprimée.");
    const QString stopped = QStringLiteral("L'imprimante est arrêtée\u00a0: la fiche attend dans "
                                           "sa file d'impression et ne sortira qu'à sa remise en "
                                           "marche.");
    const QStringList none;

    QTest::newRow("printed") << Printer::Found << none << State::Ready << QString()
                             << Outcome::Printed << QString() << false << QString() << QString()
                             << 1;
    QTest::newRow("no printer") << Printer::NoPrinter << none << State::Ready << QString()
                                << Outcome::Printed << QString() << false
                                << QStringLiteral("Aucune imprimante n'est installée") + notPrinted
                                << QString() << 0;
    QTest::newRow("printers, but no default")
        << Printer::NoDefault << QStringList{"cabinet", "secretariat"} << State::Ready << QString()
        << Outcome::Printed << QString() << false
        << QStringLiteral("Aucune imprimante n'est choisie par défaut") + notPrinted
        << QStringLiteral("Imprimantes installées\u00a0: «\u00a0cabinet\u00a0», "
                          "«\u00a0secretariat\u00a0». Choisissez l'imprimante par défaut dans "
                          "le réglage d'essai, puis imprimez de nouveau.")
        << 0;
    QTest::newRow("stopped, with its reason")
        << Printer::Found << none << State::Stopped << QStringLiteral("papier coincé")
        << Outcome::Printed << QString() << false << stopped
        << QStringLiteral("Motif de l'arrêt\u00a0: papier coincé") << 1;
    QTest::newRow("stopped, as the job shows it")
        << Printer::Found << none << State::Ready << QString() << Outcome::Stopped
        << QStringLiteral("porte ouverte") << false << stopped
        << QStringLiteral("Motif de l'arrêt\u00a0: porte ouverte") << 1;
    QTest::newRow("refusing jobs")
        << Printer::Found << none << State::RefusingJobs << QStringLiteral("en maintenance")
        << Outcome::Printed << QString() << false
        << QStringLiteral("L'imprimante «\u00a0pulsidor-fake\u00a0» refuse les travaux") +
               notPrinted
        << QStringLiteral("Motif\u00a0: en maintenance") << 0;
    QTest::newRow("printer gone before the send")
        << Printer::Found << none << State::Gone << QString() << Outcome::Printed << QString()
        << false
        << QStringLiteral("L'imprimante «\u00a0pulsidor-fake\u00a0» n'existe plus") + notPrinted
        << QStringLiteral("Choisissez une autre imprimante par défaut, puis imprimez de "
                          "nouveau.")
        << 0;
    QTest::newRow("service not answering")
        << Printer::ServiceDown << none << State::Ready << QString() << Outcome::Printed
        << QString() << false
        << QStringLiteral("Le service d'impression ne répond pas") + notPrinted
        << QStringLiteral("Vérifiez que le service d'essai est en marche, puis imprimez de "
                          "nouveau.\nAdresse du service\u00a0: /run/cups/cups.sock")
        << 0;
    QTest::newRow("service silent at the send")
        << Printer::Found << none << State::Ready << QString() << Outcome::Printed << QString()
        << true << QStringLiteral("Le service d'impression n'a pas répondu à temps") + notPrinted
        << QStringLiteral("Rien n'a été imprimé. Vérifiez que le service d'essai est en marche, "
                          "puis imprimez de nouveau.")
        << 0;
    QTest::newRow("job refused")
        << Printer::Found << none << State::Ready << QString() << Outcome::Refused
        << QStringLiteral("l'imprimante n'accepte plus de travaux.") << false
        << QStringLiteral("L'impression n'a pas pu être lancée") + notPrinted
        << QStringLiteral("Motif\u00a0: l'imprimante n'accepte plus de travaux.") << 0;
    QTest::newRow("job cancelled at once")
        << Printer::Found << none << State::Ready << QString() << Outcome::Cancelled
        << QStringLiteral("le travail a été annulé par un utilisateur.") << false
        << QStringLiteral("Le travail d'impression a été annulé") + notPrinted
        << QStringLiteral("Motif\u00a0: le travail a été annulé par un utilisateur.") << 0;
    QTest::newRow("the printer could not be looked up")
        << Printer::Unavailable << none << State::Ready << QString() << Outcome::Printed
        << QString() << false << QStringLiteral("L'impression n'a pas pu être lancée") + notPrinted
        << QStringLiteral("Motif\u00a0: la bibliothèque d'impression est introuvable.") << 0;
    QTest::newRow("the printer's state unanswered")
        << Printer::Found << none << State::ServiceDown << QString() << Outcome::Printed
        << QString() << false
        << QStringLiteral("Le service d'impression ne répond pas") + notPrinted
        << QStringLiteral("Vérifiez que le service d'essai est en marche, puis imprimez de "
                          "nouveau.")
        << 0;
    QTest::newRow("the page not made")
        << Printer::Found << none << State::Ready << QString() << Outcome::PageNotMade
        << QStringLiteral("la page n'a pas pu être dessinée.") << false
        << QStringLiteral("La page n'a pas pu être préparée\u00a0: rien n'a été envoyé à "
                          "l'imprimante.")
        << QStringLiteral("Motif\u00a0: la page n'a pas pu être dessinée.") << 0;
    // The printer cannot be reached: the page waits for it, and can be
    // removed by its job's number; the printer's words as it gives them.
    QTest::newRow("printer that cannot be reached")
        << Printer::Found << none << State::Ready << QString() << Outcome::Unreachable
        << QStringLiteral("The printer may not exist or is unavailable at this time.") << false
        << QStringLiteral("L'imprimante «\u00a0pulsidor-fake\u00a0» ne répond pas\u00a0: la "
                          "fiche attend dans sa file d'impression et sortira dès que "
                          "l'imprimante répondra.")
        << QStringLiteral("Message de l'imprimante\u00a0: The printer may not exist or is "
                          "unavailable at this time.\nVérifiez qu'elle est allumée et reliée à "
                          "l'ordinateur ou au réseau, et n'imprimez pas de nouveau, ou vous "
                          "aurez deux pages. Si vous ne voulez plus de cette fiche, supprimez-la "
                          "dans la file d'essai\u00a0: c'est le travail n°\u00a012.")
        << 1;
    QTest::newRow("printer that cannot be reached, without words of its own")
        << Printer::Found << none << State::Ready << QString() << Outcome::Unreachable << QString()
        << false
        << QStringLiteral("L'imprimante «\u00a0pulsidor-fake\u00a0» ne répond pas\u00a0: la "
                          "fiche attend dans sa file d'impression et sortira dès que "
                          "l'imprimante répondra.")
        << QStringLiteral("Vérifiez qu'elle est allumée et reliée à l'ordinateur ou au réseau, "
                          "et n'imprimez pas de nouveau, ou vous aurez deux pages. Si vous ne "
                          "voulez plus de cette fiche, supprimez-la dans la file d'essai\u00a0: "
                          "c'est le travail n°\u00a012.")
        << 1;
    // Refused to this user by the service's policy: no job was made.
    QTest::newRow("not allowed to this user")
        << Printer::Found << none << State::Ready << QString() << Outcome::NotAllowed
        << QStringLiteral("dupont") << false
        << QStringLiteral("Vous n'avez pas le droit d'imprimer sur l'imprimante "
                          "«\u00a0pulsidor-fake\u00a0»") +
               notPrinted
        << QStringLiteral("Le service d'impression refuse les travaux de l'utilisateur "
                          "«\u00a0dupont\u00a0» sur cette imprimante. Demandez ce droit à la "
                          "personne qui s'occupe des imprimantes, ou choisissez une autre "
                          "imprimante par défaut, puis imprimez de nouveau.")
        << 0;
    // The user's own default is no longer installed: the page goes to no
    // other printer; what there is, and how to choose.
    const QString ghost = QStringLiteral("L'imprimante par défaut «\u00a0pulsidor-fake\u00a0» "
                                         "n'existe plus") +
                          notPrinted;
    QTest::newRow("the user's default gone, two printers left")
        << Printer::DefaultGone << QStringList{"cabinet", "secretariat"} << State::Ready
        << QString() << Outcome::Printed << QString() << false << ghost
        << QStringLiteral("Imprimantes installées\u00a0: «\u00a0cabinet\u00a0», "
                          "«\u00a0secretariat\u00a0». Choisissez l'imprimante par défaut dans "
                          "le réglage d'essai, puis imprimez de nouveau.")
        << 0;
    QTest::newRow("the user's default gone, one printer left")
        << Printer::DefaultGone << QStringList{"secretariat"} << State::Ready << QString()
        << Outcome::Printed << QString() << false << ghost
        << QStringLiteral("Imprimante installée\u00a0: «\u00a0secretariat\u00a0». "
                          "Choisissez-la comme imprimante par défaut dans le réglage d'essai, "
                          "puis imprimez de nouveau.")
        << 0;
    QTest::newRow("the user's default gone, no printer left")
        << Printer::DefaultGone << none << State::Ready << QString() << Outcome::Printed
        << QString() << false << ghost
        << QStringLiteral("Aucune imprimante n'est installée\u00a0: installez-en une, "
                          "choisissez-la comme imprimante par défaut dans le réglage d'essai, "
                          "puis imprimez de nouveau.")
        << 0;
    QTest::newRow("job given up")
        << Printer::Found << none << State::Ready << QString() << Outcome::Aborted
        << QStringLiteral("le service d'impression n'a pas pu traiter la page.") << false
        << QStringLiteral("Le service d'impression a abandonné le travail") + notPrinted
        << QStringLiteral("Motif\u00a0: le service d'impression n'a pas pu traiter la page.") << 0;
}

void TestPrintService::eachAnswerOfTheService()
{
    QFETCH(DefaultPrinter::Status, printer);
    QFETCH(QStringList, installed);
    QFETCH(PrinterState::Status, state);
    QFETCH(QString, stateReason);
    QFETCH(PrintFate, outcome);
    QFETCH(QString, outcomeReason);
    QFETCH(bool, silent);
    QFETCH(QString, message);
    QFETCH(QString, detail);
    QFETCH(int, pages);

    auto service = readyFakePrintService();
    service->printer.status = printer;
    service->printer.installed = installed;
    service->printer.server = QStringLiteral("/run/cups/cups.sock");
    service->printer.reason = QStringLiteral("la bibliothèque d'impression est introuvable.");
    service->state = {state, stateReason};
    service->outcome = {outcome, outcomeReason};
    service->outcome.jobNumber = 12;
    service->hangAtSend = silent;

    const Examination shown = startUpExamination();
    TQuickReportImage sheet(service);
    sheet.setTimeLimit(std::chrono::milliseconds(300));
    DialogAnswerer answerer(Reply::ok());
    runPrintCommand(sheet, shown, answering(true), nullptr);

    if (message.isEmpty()) {
        QCOMPARE(answerer.seen().size(), 0);
    } else {
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(answerer.last().name, QLatin1String(printErrorBoxName));
        QCOMPARE(answerer.last().icon, QMessageBox::Warning);
        QCOMPARE(answerer.last().text, message);
        QCOMPARE(answerer.last().detail, detail);
    }
    // What the service took is a whole page of the examination, with its
    // title, on the printer found.
    QCOMPARE(service->pages().size(), pages);
    if (pages > 0) {
        QCOMPARE(service->titles().first(), QStringLiteral(" Aperçu avant impression"));
        QCOMPARE(service->printers().first(), QStringLiteral("pulsidor-fake"));
        const PdfPage page = readPage(service->pages().first());
        const QString problem = checkSheetOnPage(page, sheet);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    QVERIFY(!sheet.isBusy());
}

void TestPrintService::whatBecameOfTheJob_data()
{
    // The service's word at the send, with what became of the job made for
    // a page that does not print: the message says no more than it knows.
    QTest::addColumn<PrintFate>("outcome");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<PrintOutcome::Job>("job");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("detail");
    using Job = PrintOutcome::Job;
    const QString notPrinted = QStringLiteral("\u00a0: la fiche n'a pas été imprimée.");
    const QString mayRemain =
        QStringLiteral("Un travail vide a pu rester dans la file d'impression de l'imprimante "
                       "«\u00a0pulsidor-fake\u00a0»\u00a0: s'il y est, supprimez-le dans la "
                       "file d'essai.");
    const QString checkTheService =
        QStringLiteral("Vérifiez que le service d'essai est en marche, puis imprimez de nouveau.");
    const QString noAnswer =
        QStringLiteral("Le service d'impression n'a pas répondu à temps") + notPrinted;
    QTest::newRow("no answer, no job made")
        << Outcome::NoAnswer << QString() << Job::None << noAnswer
        << QStringLiteral("Rien n'a été imprimé. ") + checkTheService;
    QTest::newRow("no answer, its job cancelled")
        << Outcome::NoAnswer << QString() << Job::Cancelled << noAnswer
        << QStringLiteral("Rien n'a été imprimé, et le travail commencé est annulé. ") +
               checkTheService;
    QTest::newRow("no answer, its job perhaps left")
        << Outcome::NoAnswer << QString() << Job::MayRemain << noAnswer
        << QStringLiteral("Rien n'a été imprimé. ") + mayRemain + u' ' + checkTheService;
    QTest::newRow("the service gone during the send, its job perhaps left")
        << Outcome::ServiceLost << QString() << Job::MayRemain
        << QStringLiteral("Le service d'impression s'est arrêté pendant l'envoi de la fiche") +
               notPrinted
        << mayRemain + u' ' + checkTheService;
    QTest::newRow("refused half-way, its job perhaps left")
        << Outcome::Refused << QStringLiteral("l'imprimante n'existe plus.") << Job::MayRemain
        << QStringLiteral("L'impression n'a pas pu être lancée") + notPrinted
        << QStringLiteral("Motif\u00a0: l'imprimante n'existe plus.\n") + mayRemain;
    QTest::newRow("held by a fault of the printer")
        << Outcome::Held << QStringLiteral("papier coincé") << Job::None
        << QStringLiteral("L'imprimante signale un incident\u00a0: la fiche attend dans sa file "
                          "d'impression et ne sortira qu'une fois l'incident réglé.")
        << QStringLiteral("Motif de l'attente\u00a0: papier coincé");
    QTest::newRow("refused to this user half-way, its job perhaps left")
        << Outcome::NotAllowed << QString() << Job::MayRemain
        << QStringLiteral("Vous n'avez pas le droit d'imprimer sur l'imprimante "
                          "«\u00a0pulsidor-fake\u00a0»") +
               notPrinted
        << QStringLiteral("Le service d'impression refuse vos travaux sur cette imprimante. "
                          "Demandez ce droit à la personne qui s'occupe des imprimantes, ou "
                          "choisissez une autre imprimante par défaut, puis imprimez de "
                          "nouveau.\n") +
               mayRemain;
    QTest::newRow("committed, then silence")
        << Outcome::Unconfirmed << QString() << Job::None
        << QStringLiteral("Le service d'impression n'a pas confirmé la fiche\u00a0: elle a pu "
                          "partir vers l'imprimante.")
        << QStringLiteral("La fiche était en route vers l'imprimante quand le service d'essai a "
                          "cessé de répondre. Vérifiez si elle est sortie avant de l'imprimer "
                          "de nouveau.");
    QTest::newRow("committed, then the service stopped")
        << Outcome::Unconfirmed << QStringLiteral("s'est arrêté") << Job::None
        << QStringLiteral("Le service d'impression n'a pas confirmé la fiche\u00a0: elle a pu "
                          "partir vers l'imprimante.")
        << QStringLiteral("La fiche était en route vers l'imprimante quand le service d'essai "
                          "s'est arrêté. Vérifiez si elle est sortie avant de l'imprimer de "
                          "nouveau.");
}

void TestPrintService::whatBecameOfTheJob()
{
    QFETCH(PrintFate, outcome);
    QFETCH(QString, reason);
    QFETCH(PrintOutcome::Job, job);
    QFETCH(QString, message);
    QFETCH(QString, detail);
    auto service = readyFakePrintService();
    service->outcome.fate = outcome;
    service->outcome.reason = reason;
    service->outcome.job = job;
    TQuickReportImage sheet(service);
    DialogAnswerer answerer(Reply::ok());
    runPrintCommand(sheet, startUpExamination(), answering(true), nullptr);
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.last().name, QLatin1String(printErrorBoxName));
    QCOMPARE(answerer.last().text, message);
    QCOMPARE(answerer.last().detail, detail);
    QVERIFY(!sheet.isBusy());
}

namespace {

// A service that takes the page as job 12, on its way, and answers the
// follow-up's looks at it with `looks`, in turn.
std::shared_ptr<FakePrintService> serviceOfAPageOnItsWay(const QList<JobProgress> &looks)
{
    auto service = readyFakePrintService();
    service->outcome.jobNumber = 12;
    service->outcome.onItsWay = true;
    service->laterLooks = looks;
    return service;
}

// The sheet's follow-up looking at its page every 20 ms.
void followUpQuickly(TQuickReportImage &sheet)
{
    PrintJob::Limits limits = sheet.timeLimits();
    limits.followUp = std::chrono::milliseconds(20);
    sheet.setTimeLimits(limits);
}

} // namespace

void TestPrintService::aPageLeftOnItsWayIsFollowed_data()
{
    // A page the service took and left on its way at the end of the print
    // (no box), then what it says of it at each later look; the box said
    // then (none: nothing is said), and its detail. The surname printed.
    QTest::addColumn<QList<JobProgress>>("looks");
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("detail");
    const auto stuck = [](Outcome status, const char *reason) {
        JobProgress progress;
        progress.status = JobProgress::Status::Stuck;
        progress.outcome.fate = status;
        progress.outcome.reason = QString::fromUtf8(reason);
        return progress;
    };
    JobProgress onItsWay;
    onItsWay.status = JobProgress::Status::OnItsWay;
    const JobProgress over;
    const QString unreachable =
        QStringLiteral("L'imprimante «\u00a0pulsidor-fake\u00a0» ne répond pas\u00a0: la fiche "
                       "attend dans sa file d'impression et sortira dès que l'imprimante "
                       "répondra.\nMessage de l'imprimante\u00a0: The printer is not "
                       "responding.\nVérifiez qu'elle est allumée et reliée à l'ordinateur ou "
                       "au réseau, et n'imprimez pas de nouveau, ou vous aurez deux pages. Si "
                       "vous ne voulez plus de cette fiche, supprimez-la dans la file "
                       "d'essai\u00a0: c'est le travail n°\u00a012.");
    QTest::newRow("printed at last")
        << QList<JobProgress>{onItsWay, onItsWay, over} << "LEFEBVRE" << QString() << QString();
    QTest::newRow("the printer found unreachable")
        << QList<JobProgress>{onItsWay,
                              stuck(Outcome::Unreachable, "The printer is not responding.")}
        << "LEFEBVRE"
        << QStringLiteral("La fiche de «\u00a0LEFEBVRE\u00a0» n'est pas encore sortie.")
        << unreachable;
    QTest::newRow("the printer found unreachable, a sheet without a surname")
        << QList<JobProgress>{stuck(Outcome::Unreachable, "The printer is not responding.")} << "  "
        << QStringLiteral("La fiche sans nom n'est pas encore sortie.") << unreachable;
    QTest::newRow("the printer stopped since")
        << QList<JobProgress>{onItsWay, stuck(Outcome::Stopped, "papier coincé")} << "LEFEBVRE"
        << QStringLiteral("La fiche de «\u00a0LEFEBVRE\u00a0» n'est pas encore sortie.")
        << QStringLiteral("L'imprimante est arrêtée\u00a0: la fiche attend dans sa file "
                          "d'impression et ne sortira qu'à sa remise en marche.\nMotif de "
                          "l'arrêt\u00a0: papier coincé");
    QTest::newRow("given up by the service since")
        << QList<JobProgress>{stuck(Outcome::Aborted,
                                    "le service d'impression a abandonné le travail.")}
        << "LEFEBVRE" << QStringLiteral("La fiche de «\u00a0LEFEBVRE\u00a0» n'a pas été imprimée.")
        << QStringLiteral("Le service d'impression a abandonné le travail\u00a0: la fiche n'a "
                          "pas été imprimée.\nMotif\u00a0: le service d'impression a abandonné "
                          "le travail.");
}

void TestPrintService::aPageLeftOnItsWayIsFollowed()
{
    QFETCH(QList<JobProgress>, looks);
    QFETCH(QString, surname);
    QFETCH(QString, text);
    QFETCH(QString, detail);
    auto service = serviceOfAPageOnItsWay(looks);
    Examination examination = startUpExamination();
    examination.surname = surname;
    TQuickReportImage sheet(service);
    followUpQuickly(sheet);
    DialogAnswerer answerer(Reply::ok());

    const std::optional<PrintReport> report =
        runPrintCommand(sheet, examination, answering(true), nullptr);
    QVERIFY(report);
    QCOMPARE(report->fate, PrintFate::Printed);
    // Nothing was said at the print, and the window is not held.
    QCOMPARE(answerer.seen().size(), 0);
    QVERIFY(!QApplication::activeModalWidget());

    // Followed until the service no longer has it, or it is told; each
    // look is bounded by the fake's answer, given at once.
    QTRY_COMPARE_WITH_TIMEOUT(sheet.followUps().following(), 0, TimeLimits::answer);
    QVERIFY(finishPendingEvents());
    if (text.isEmpty()) {
        QCOMPARE(answerer.seen().size(), 0);
        QCOMPARE(service->looks(), looks.size());
    } else {
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(answerer.last().name, QLatin1String(printLaterBoxName));
        QCOMPARE(answerer.last().icon, QMessageBox::Warning);
        QCOMPARE(answerer.last().text, text);
        QCOMPARE(answerer.last().detail, detail);
        // Told once, then no longer looked at.
        QCOMPARE(service->looks(), looks.size());
    }
}

void TestPrintService::aPageFoundStuckIsToldOnceTheWindowIsFree()
{
    // Found stuck while a modal window is open over the window (as the
    // about box is): the later box waits for it to close, and never comes
    // over it.
    JobProgress stuck;
    stuck.status = JobProgress::Status::Stuck;
    stuck.outcome.fate = Outcome::Unreachable;
    auto service = serviceOfAPageOnItsWay({stuck});
    TQuickReportImage sheet(service);
    followUpQuickly(sheet);
    DialogAnswerer answerer(Reply::ok());

    QDialog open;
    open.setModal(true);
    bool toldWhileOpen = false;
    QTimer::singleShot(0, &open, [&] {
        runPrintCommand(sheet, startUpExamination(), answering(true), nullptr);
        // Found stuck at once, and waiting for the box to close.
        QTRY_COMPARE_WITH_TIMEOUT(sheet.followUps().following(), 0, TimeLimits::answer);
        QVERIFY(finishPendingEvents());
        toldWhileOpen = answerer.seen().size() > 0;
        open.accept();
    });
    open.exec();
    QVERIFY(!toldWhileOpen);
    QTRY_COMPARE_WITH_TIMEOUT(answerer.count(QLatin1String(printLaterBoxName)), 1,
                              TimeLimits::answer);
}

void TestPrintService::aPageFollowedIsLetGoWithTheSheet()
{
    // The program ends while a page is still on its way: the sheet goes at
    // once, nothing is told, and the thread that looked at the page lets the
    // service go too.
    JobProgress onItsWay;
    onItsWay.status = JobProgress::Status::OnItsWay;
    auto service = serviceOfAPageOnItsWay({onItsWay});
    {
        TQuickReportImage sheet(service);
        followUpQuickly(sheet);
        DialogAnswerer answerer(Reply::ok());
        runPrintCommand(sheet, startUpExamination(), answering(true), nullptr);
        QTRY_VERIFY2_WITH_TIMEOUT(service->looks() >= 2, "two looks at the page",
                                  TimeLimits::answer);
        QCOMPARE(sheet.followUps().following(), 1);
        QVERIFY(finishPendingEvents());
        QCOMPARE(answerer.seen().size(), 0);
    }
    // Held now by the test alone.
    QTRY_VERIFY2_WITH_TIMEOUT(service.use_count() == 1, "the follow-up's thread to end",
                              TimeLimits::answer);
}

void TestPrintService::aPageOnItsWayIsNeverToldAsNotPrinted()
{
    // The service falls silent once the page was committed to paper: past
    // the time limit, and the service's second chance, the physician is
    // told that it may have gone, never that nothing was printed.
    auto service = readyFakePrintService();
    service->hangAtSend = true;
    // Makes the fake commit the page first and hang afterwards. With hangAtSend alone the page
    // would count as not printed, and the other message would be right.
    service->commitBeforeHanging = true;
    const Examination shown = startUpExamination();
    TQuickReportImage sheet(service);
    // All the limits are set, not just one, since the wait goes on past the first of them; each is
    // short to keep the test quick.
    sheet.setTimeLimits({std::chrono::milliseconds(200), std::chrono::milliseconds(200),
                         std::chrono::milliseconds(200)});
    DialogAnswerer answerer(Reply::ok());
    runPrintCommand(sheet, shown, answering(true), nullptr);
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.last().text,
             QStringLiteral("Le service d'impression n'a pas confirmé la fiche\u00a0: elle a pu "
                            "partir vers l'imprimante."));
    QCOMPARE(answerer.last().detail,
             QStringLiteral("La fiche était en route vers l'imprimante quand le service d'essai a "
                            "cessé de répondre. Vérifiez si elle est sortie avant de l'imprimer "
                            "de nouveau."));
    QVERIFY(!sheet.isBusy());
    // The service answers at last: the page it held is the one it prints.
    service->release();
    // The page arrives from the service's thread some time after the release, so the count is
    // retried, not read once.
    QTRY_COMPARE(service->pages().size(), 1);
}

namespace {

// One side's step on a page's deadline: the window gives the page up, or the
// service commits it to paper; and what the step answered.
struct DeadlineStep {
    enum Side { GiveUp, Commit } side;
    bool answered;
};

} // namespace

Q_DECLARE_METATYPE(QList<DeadlineStep>)

void TestPrintService::onlyOneSideHasThePage_data()
{
    // The window's time limit and the service's commit race for the page:
    // the first to come has it, the other is told no, so that a page the
    // window gave up never goes to paper, and a page committed is never
    // told as not printed.
    QTest::addColumn<QList<DeadlineStep>>("steps");
    QTest::addColumn<bool>("givenUp"); // at the end
    QTest::addColumn<bool>("committed");
    using S = DeadlineStep;
    QTest::newRow("given up, then the service's commit refused")
        << QList<S>{{S::GiveUp, true}, {S::Commit, false}} << true << false;
    QTest::newRow("committed, then the window's giving up refused")
        << QList<S>{{S::Commit, true}, {S::GiveUp, false}} << false << true;
    QTest::newRow("given up twice")
        << QList<S>{{S::GiveUp, true}, {S::GiveUp, true}} << true << false;
    QTest::newRow("committed twice, then given up")
        << QList<S>{{S::Commit, true}, {S::Commit, true}, {S::GiveUp, false}} << false << true;
    QTest::newRow("given up, the service asks twice")
        << QList<S>{{S::GiveUp, true}, {S::Commit, false}, {S::Commit, false}} << true << false;
}

void TestPrintService::onlyOneSideHasThePage()
{
    QFETCH(QList<DeadlineStep>, steps);
    QFETCH(bool, givenUp);
    QFETCH(bool, committed);
    PrintDeadline deadline(std::chrono::minutes(1));
    for (int i = 0; i < steps.size(); ++i) {
        const DeadlineStep &step = steps.at(i);
        const bool answered =
            step.side == DeadlineStep::GiveUp ? deadline.cancel() : deadline.commit();
        QVERIFY2(answered == step.answered, qPrintable(QStringLiteral("step %1").arg(i + 1)));
    }
    QCOMPARE(deadline.cancelled(), givenUp);
    QCOMPARE(deadline.committed(), committed);
    // A page given up has no time left; a committed one keeps its time.
    QCOMPARE(deadline.passed(), givenUp);
}

void TestPrintService::aPageGivenUpIsNeverPrintedAfterAll()
{
    // The service answers only past the time limit: the window has given
    // the page up and told the physician that nothing was printed. When the
    // service then goes to commit the page, it is refused: no page comes
    // out after all (the physician would print it again, and get two).
    auto service = readyFakePrintService();
    service->hangAtSend = true;
    service->answerLate = true;
    TQuickReportImage sheet(service);
    sheet.setTimeLimits({std::chrono::milliseconds(200), std::chrono::milliseconds(200),
                         std::chrono::milliseconds(200)});
    DialogAnswerer answerer(Reply::ok());
    runPrintCommand(sheet, startUpExamination(), answering(true), nullptr);
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.last().text,
             QStringLiteral("Le service d'impression n'a pas répondu à temps : la fiche n'a "
                            "pas été imprimée."));
    QVERIFY(!sheet.isBusy());
    // The service answers at last, and goes to commit the page.
    QCOMPARE(service->sends(), 1);
    service->release();
    QTRY_VERIFY_WITH_TIMEOUT(!service->hanging(), TimeLimits::moment);
    QVERIFY(finishPendingEvents());
    QCOMPARE(service->pages().size(), 0);
}

void TestPrintService::aPrintAskedForWhileOneIsHandedOverPrintsNothing()
{
    // The window's thread serves its events while the service is silent: a
    // print asked for then prints nothing, and the first one goes on.
    auto service = readyFakePrintService();
    service->hangAtSend = true;
    TQuickReportImage sheet(service);
    sheet.takeExamination(startUpExamination());
    PrintFate nested = PrintFate::Printed;
    bool ran = false;
    QTimer poll;
    poll.setInterval(5);
    connect(&poll, &QTimer::timeout, &sheet, [&] {
        if (ran || !service->hanging())
            return;
        ran = true;
        QVERIFY(sheet.isBusy());
        nested = sheet.print().fate;
        service->release();
    });
    poll.start();
    const PrintFate result = sheet.print().fate;
    QVERIFY(ran);
    QCOMPARE(nested, PrintFate::Busy);
    QCOMPARE(result, PrintFate::Printed);
    QCOMPARE(service->sends(), 1);
    QCOMPARE(service->pages().size(), 1);
    // One data run, for the one page: one band.
    QCOMPARE(sheet.printedPage().bands.size(), 1);
    QVERIFY(!sheet.isBusy());
}

void TestPrintService::thePageIsTheExaminationOfTheConfirmation()
{
    // "Oui", then New at once, while the page is being handed over: the
    // page shows the examination of the confirmation, its charts matching
    // its texts.
    auto service = readyFakePrintService();
    service->hangAtSend = true;
    ProgramHarness program(service);
    QVERIFY(program.show());
    // A copy taken before the print, since the window's own examination is cleared while the page
    // is on its way.
    const Examination confirmed = program.window->examination();
    // Makes sure that the chart has a title to lose: if it were empty from the start, a page made
    // after New could look right.
    QCOMPARE(confirmed.right.chart.title, QStringLiteral("Pression normale"));

    bool cleared = false;
    QTimer poll;
    poll.setInterval(5);
    connect(&poll, &QTimer::timeout, program.window.get(), [&] {
        if (cleared || !service->hanging())
            return;
        cleared = true;
        // New, as its handler runs, whatever reaches the window.
        program.window->Image5Click();
        service->release();
    });
    poll.start();
    // Yes to whatever box appears; the count of boxes below then proves that the question was the
    // only one.
    DialogAnswerer answerer([](const SeenBox &) { return Reply::yes(); });
    // Returns only when the print is over; the timer above acts from within this call.
    program.window->Image11Click();
    answerer.stop();
    QVERIFY(cleared);
    QCOMPARE(answerer.seen().size(), 1); // the question, nothing else

    QCOMPARE(service->pages().size(), 1);
    const PdfPage page = readPage(service->pages().first());
    QCOMPARE(printedDifference(*program.sheet->printedExamination(), confirmed), QString());
    QVERIFY2(checkSheetOnPage(page, *program.sheet).isEmpty(),
             qPrintable(checkSheetOnPage(page, *program.sheet)));
    const QStringList chart1 = wordsInBox(page, QStringLiteral("QRChart1"));
    const QStringList chart2 = wordsInBox(page, QStringLiteral("QRChart2"));
    QVERIFY2(chart1.contains(QStringLiteral("normale")), qPrintable(words(chart1)));
    // The two charts carry different marks, so a page with the charts exchanged, or with the same
    // one twice, fails here.
    for (const char *mark : {"125", "80", "45"})
        QVERIFY2(chart1.contains(QLatin1String(mark)), qPrintable(words(chart1)));
    for (const char *mark : {"120", "70", "50"})
        QVERIFY2(chart2.contains(QLatin1String(mark)), qPrintable(words(chart2)));
    // And the window was cleared all the same, after the page was taken.
    QCOMPARE(program.fieldText(QStringLiteral("EditNOM")), QString());
}

void TestPrintService::theWindowRepaintsAndTakesNoInputWhileTheServiceIsSilent()
{
    auto service = readyFakePrintService();
    service->hangAtSend = true;
    ProgramHarness program(service);
    QVERIFY(program.show());
    PaintCounter counter;
    program.window->installEventFilter(&counter);

    int questions = 0;
    // Only the confirmation gets a yes and is counted: a second click that reached the window
    // would ask the question again.
    DialogAnswerer answerer([&](const SeenBox &box) {
        if (box.name == QLatin1String(confirmationDialogName))
            ++questions;
        return box.name == QLatin1String(confirmationDialogName) ? Reply::yes() : Reply::ok();
    });
    bool checked = false;
    QString progressText;
    int paintsBefore = 0;
    QTimer poll;
    poll.setInterval(5);
    connect(&poll, &QTimer::timeout, program.window.get(), [&] {
        if (checked || !service->hanging())
            return;
        checked = true;
        // The box says the page is on its way, and holds the input.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->objectName() == QLatin1String(printProgressBoxName))
                if (auto *text = top->findChild<QLabel *>())
                    progressText = text->text();
        // A second click on "Imprimer" and one on "Nouveau", as the window
        // system brings them, do not reach the window.
        for (const char *icon : {"Image11", "Image5"}) {
            QWidget *w = program.child(QLatin1String(icon));
            // Sent to the native window, not to the widget: only this route passes Qt's check for
            // a modal box. A click given straight to the widget would reach it in spite of the
            // box. The widget's centre is therefore mapped to window coordinates.
            QTest::mouseClick(program.window->windowHandle(), Qt::LeftButton, {},
                              w->mapTo(program.window.get(), w->rect().center()));
        }
        // The window still repaints.
        paintsBefore = counter.paints;
        // update() only schedules a paint. The count was read just before, after the clicks, so
        // the increase waited for is not one they had already caused.
        program.window->update();
        QTRY_VERIFY(counter.paints > paintsBefore);
        // Last, since the box, the clicks and the repaint must all be seen while the service is
        // still silent.
        service->release();
    });
    poll.start();
    // This first click goes straight to the widget, as no box is open yet, and the call comes back
    // once the print has ended.
    QTest::mouseClick(program.child(QStringLiteral("Image11")), Qt::LeftButton);
    poll.stop();
    answerer.stop();

    QVERIFY(checked);
    QCOMPARE(progressText, QStringLiteral("Impression en cours…"));
    QVERIFY(counter.paints > paintsBefore);
    QCOMPARE(questions, 1);
    QCOMPARE(service->sends(), 1);
    // The field still holds its start-up text, so the click on "Nouveau" did not clear the window.
    QCOMPARE(program.fieldText(QStringLiteral("EditNOM")), QStringLiteral("MARLOUBET"));
    // The progress box must be gone, or the window would stay closed to input.
    QVERIFY(!QApplication::activeModalWidget());
}

void TestPrintService::aLongWaitSaysWhatItWaitsFor_data()
{
    // How long the box waits before it adds its words, and whether the
    // service is then still silent.
    QTest::addColumn<int>("stillWaitingMs");
    QTest::addColumn<bool>("silentPastIt");
    QTest::newRow("the service silent past the wait") << 100 << true;
    QTest::newRow("the service answering before") << 60000 << false;
}

void TestPrintService::aLongWaitSaysWhatItWaitsFor()
{
    QFETCH(int, stillWaitingMs);
    QFETCH(bool, silentPastIt);
    auto service = readyFakePrintService();
    service->hangAtSend = true;
    TQuickReportImage sheet(service);
    PrintJob::Limits limits;
    limits.stillWaiting = std::chrono::milliseconds(stillWaitingMs);
    sheet.setTimeLimits(limits);
    sheet.takeExamination(startUpExamination());

    // The box's words, as the physician sees them while the service is
    // silent: the progress line, and those on the wait once they show.
    const auto shownWords = [] {
        QStringList shown;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->objectName() == QLatin1String(printProgressBoxName))
                for (const QLabel *label : top->findChildren<QLabel *>())
                    if (label->isVisible())
                        shown << label->text();
        return shown;
    };
    QStringList seen;
    bool released = false;
    QElapsedTimer silent;
    QTimer poll;
    poll.setInterval(5);
    connect(&poll, &QTimer::timeout, &sheet, [&] {
        if (released || !service->hanging())
            return;
        if (!silent.isValid())
            silent.start();
        // Past the wait, the service stays silent until the words on the
        // wait show, 10 s at most.
        if (silentPastIt && shownWords().size() < 2 && silent.elapsed() < 10000)
            return;
        seen = shownWords();
        released = true;
        service->release();
    });
    poll.start();
    const PrintReport report = sheet.print();
    poll.stop();
    QVERIFY(released);
    QCOMPARE(report.fate, PrintFate::Printed);
    QStringList expected{QStringLiteral("Impression en cours…")};
    if (silentPastIt)
        expected << printProgressWaitingText();
    QVERIFY2(seen == expected, qPrintable(QStringLiteral("the box showed: ") + words(seen)));
    QCOMPARE(printProgressWaitingText(),
             QStringLiteral("Le service d'impression n'a pas encore répondu. Attendez sa "
                            "réponse\u00a0: si la fiche n'est pas imprimée, ou s'il n'est pas "
                            "sûr qu'elle le soit, un message vous le dira."));
    QCOMPARE(service->pages().size(), 1);
}

void TestPrintService::theEndOfTheSessionIsServedWhileTheServiceIsSilent()
{
    // SIGTERM while the page waits for a silent service: the program ends
    // at once, as start-up has it end, without waiting for the time limit.
    auto service = readyFakePrintService();
    service->hangAtSend = true;
    ProgramHarness program(service);
    QVERIFY(program.show());
    // Far above the 10 seconds allowed below, so an end in time cannot be the work of the time
    // limit.
    program.sheet->setTimeLimit(std::chrono::milliseconds(60000));
    // Must be in place before the signal is raised: by default SIGTERM ends the process, and the
    // test with it.
    EndSignals endSignals;
    // exit() makes the running event loops return, and with them the wait inside the print.
    connect(&endSignals, &EndSignals::endRequested, qApp, [] { QCoreApplication::exit(0); });
    bool signalled = false;
    QTimer poll;
    poll.setInterval(5);
    connect(&poll, &QTimer::timeout, program.window.get(), [&] {
        if (signalled || !service->hanging())
            return;
        signalled = true;
        ::raise(SIGTERM);
    });
    poll.start();
    QElapsedTimer clock;
    clock.start();
    DialogAnswerer answerer([](const SeenBox &box) {
        return box.name == QLatin1String(confirmationDialogName) ? Reply::yes() : Reply::ok();
    });
    program.window->Image11Click();
    answerer.stop();
    poll.stop();
    QVERIFY(signalled);
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    // Nothing was printed, and the service's thread is let go with the sheet.
    QCOMPARE(service->pages().size(), 0);
    program.window.reset();
    program.sheet.reset();
    // No release() is called in this test: letting go of the sheet is what must free the thread.
    // The test's own hold on the service keeps it alive to be asked.
    QTRY_VERIFY(!service->hanging());
}

QTEST_MAIN(TestPrintService)
#include "test_printservice.moc"
