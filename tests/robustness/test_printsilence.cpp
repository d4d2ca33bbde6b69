// The print server falling silent or going away at the worst moments, as a
// network between a desktop and a central print server makes ordinary:
// once it has the whole page, or half-way through it. The physician is
// told what is true (a page that may have gone as such, a page that did
// not print as not printed), the window repaints throughout, and nothing
// prints twice.
#include "support/dialoganswerer.h"
#include "support/printfixture.h"
#include "support/programharness.h"
#include "support/schedulerjobs.h"
#include "support/schedulerproxy.h"
#include "support/timelimits.h"

#include "app/confirmation.h"
#include "app/startup.h"
#include "report/printcommand.h"

#include <QFile>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <csignal>

class TestPrintSilence : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void theSchedulerFallsSilentOnceItHasThePage();
    // Run alone (its own scheduler): it ends the scheduler.
    void theSchedulerIsKilledDuringTheSend();

private:
    // Clicks "Imprimer", answers "Oui", and keeps the boxes that follow,
    // each answered OK once `told` has been called; the window is made to
    // repaint meanwhile.
    QList<SeenBox> print(const std::function<void()> &told);

    QTemporaryDir m_scratch;
    SchedulerProxy m_proxy;
    QString m_queue;
    pid_t m_cupsd = 0;
    // Once killed, the scheduler's number may soon be another process's:
    // it is signalled no more.
    std::atomic<bool> m_cupsdKilled = false;
    std::unique_ptr<ProgramHarness> m_program;
};

void TestPrintSilence::initTestCase()
{
    QVERIFY2(!keptJobsDir().isEmpty(), "run under with-cupsd.sh");
    m_queue = QString::fromLocal8Bit(qgetenv("PULSIDOR_TEST_QUEUE"));
    m_cupsd = pid_t(qEnvironmentVariableIntValue("PULSIDOR_TEST_CUPSD_PID"));
    QVERIFY(m_cupsd > 0);
    // The program reaches the scheduler through the road.
    const QString road = m_scratch.filePath(QStringLiteral("road.sock"));
    QVERIFY(m_proxy.start(QFile::decodeName(qgetenv("CUPS_SERVER")), road));
    qputenv("CUPS_SERVER", QFile::encodeName(road));
    quietHeadlessPlatform();
}

void TestPrintSilence::init()
{
    QVERIFY(emptyPrintQueue());
    m_program = std::make_unique<ProgramHarness>();
    QVERIFY(m_program->show());
    m_program->child<QSpinBox>(QStringLiteral("EDITSYSTOLIQUE"))->setValue(162);
    QTest::mouseClick(m_program->child(QStringLiteral("Image10")), Qt::LeftButton);
}

void TestPrintSilence::cleanup()
{
    m_program.reset();
    if (!m_cupsdKilled)
        ::kill(m_cupsd, SIGCONT);
}

QList<SeenBox> TestPrintSilence::print(const std::function<void()> &told)
{
    QList<SeenBox> boxes;
    DialogAnswerer answerer([&](const SeenBox &box) {
        if (box.name == QLatin1String(confirmationDialogName))
            return Reply::yes();
        boxes << box;
        told();
        return Reply::ok();
    });
    const int paints =
        printWhileRepainting(m_program->window.get(), m_program->child(QStringLiteral("Image11")));
    answerer.stop();
    if (paints == 0)
        qWarning("the window did not repaint while the page was on its way");
    return boxes;
}

void TestPrintSilence::theSchedulerFallsSilentOnceItHasThePage()
{
    // The scheduler has the job and every byte of the page, then answers
    // nothing: the page may well print, and is told as such.
    std::atomic<bool> stopped = false;
    m_proxy.atDocument(0, [&] { stopped = ::kill(m_cupsd, SIGSTOP) == 0; });
    const QList<SeenBox> boxes = print([this] { ::kill(m_cupsd, SIGCONT); });
    QVERIFY(stopped);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().name, QLatin1String(printErrorBoxName));
    QCOMPARE(boxes.first().text,
             QStringLiteral("Le service d'impression n'a pas confirmé la fiche\u00a0: elle a pu "
                            "partir vers l'imprimante."));
    QCOMPARE(boxes.first().detail,
             QStringLiteral("La fiche était en route vers l'imprimante quand le service "
                            "d'impression (CUPS) a cessé de répondre. Vérifiez si elle est "
                            "sortie avant de l'imprimer de nouveau."));
    // And so it did, once, the scheduler answering again.
    QTRY_VERIFY_WITH_TIMEOUT(keptJobs().size() == 1 && printQueueIdle(), TimeLimits::printed);
    QCOMPARE(schedulerJobs(m_queue).size(), 1);
    const QString problem =
        checkSheetOnPage(readPdfWords(keptJobs().first()).value(0), *m_program->sheet);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestPrintSilence::theSchedulerIsKilledDuringTheSend()
{
    // Part of the page passed on, the scheduler is killed: the physician
    // is told that the print service stopped (not that it lacked room),
    // and what is known of the page. Killed while the program still writes
    // the page, it did not print; killed once the page is all written, it
    // may have gone: which of the two depends on how far the program's
    // writing was ahead of the scheduler's reading.
    std::atomic<bool> killed = false;
    m_proxy.atDocument(64 * 1024, [&] {
        killed = ::kill(m_cupsd, SIGKILL) == 0;
        m_cupsdKilled = true;
    });
    const QList<SeenBox> boxes = print([] {});
    QVERIFY(killed);
    QCOMPARE(boxes.size(), 1);
    const SeenBox &box = boxes.first();
    QCOMPARE(box.name, QLatin1String(printErrorBoxName));
    if (box.text.contains(QStringLiteral("pas été imprimée"))) {
        QCOMPARE(box.text,
                 QStringLiteral("Le service d'impression s'est arrêté pendant l'envoi de la "
                                "fiche\u00a0: la fiche n'a pas été imprimée."));
        // Its job could not be cancelled: it is not said to be.
        QVERIFY2(box.detail.startsWith(
                     QStringLiteral("Un travail vide a pu rester dans la file d'impression de "
                                    "l'imprimante «\u00a0%1\u00a0»")
                         .arg(m_queue)),
                 qPrintable(box.detail));
        QVERIFY(!box.detail.contains(QStringLiteral("annulé")));
    } else {
        QCOMPARE(box.text,
                 QStringLiteral("Le service d'impression n'a pas confirmé la fiche\u00a0: elle a "
                                "pu partir vers l'imprimante."));
        QCOMPARE(box.detail,
                 QStringLiteral("La fiche était en route vers l'imprimante quand le service "
                                "d'impression (CUPS) s'est arrêté. Vérifiez si elle est sortie "
                                "avant de l'imprimer de nouveau."));
    }
    QCOMPARE(keptJobs().size(), 0);
}

int main(int argc, char *argv[])
{
    useFrenchSettings();
    QApplication app(argc, argv);
    nameTheApplication();
    TestPrintSilence test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_printsilence.moc"
