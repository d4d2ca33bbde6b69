// The Windows spooler's printer states as the print service reads them:
// which states hold the jobs, which refuse them, and the words said to the
// physician, from the flags of the spooler's printer information; and the
// print engine's word on the end of a document, taken from its warnings.
#include "report/spoolerstate.h"

#include <QtTest>

#include <thread>

#include <windows.h>

#include <winspool.h>

// Checks the decisions of SpoolerState against tables of Windows status flags, error codes and
// engine messages, which the tests feed in as plain values. Each table slot fills rows that the
// slot of the same name reads back column by column, so column names and types must agree on both
// sides. The first three pairs compare a returned state, error class or job verdict with the row,
// and the fourth also records which questions the decision asked. The last two tests replace Qt's
// process-wide message handler and share the list `passedOn`, so each clears the list first and
// puts the former handler back.
Q_DECLARE_METATYPE(SpoolerState::Printer)
Q_DECLARE_METATYPE(SpoolerState::Job)

class TestSpoolerState : public QObject {
    Q_OBJECT
private slots:
    // QtTest pairs a slot with its table by the `_data` suffix, so the two must be renamed
    // together.
    void states_data();
    void states();
    void spoolerDown_data();
    void spoolerDown();
    void watchOfAJob_data();
    void watchOfAJob();
    void afterTheEnd_data();
    void afterTheEnd();
    void endOfDocument_data();
    void endOfDocument();
    void anotherThreadsWordsGoOn();
};

namespace {

// The handler in place before a watch: keeps what reaches it.
QStringList passedOn;
// Has the signature of a Qt message handler so that it can be installed as one. It drops the type
// and context, leaving only the text to compare. The list has no lock, so a test that logs from
// another thread must join it before reading.
void keep(QtMsgType, const QMessageLogContext &, const QString &message)
{
    passedOn << message;
}

// Which Qt call emits the message. ErrnoWarning stands apart because qErrnoWarning appends the
// system's error text to what it is given.
enum class Said { Critical, Warning, Debug, ErrnoWarning };

// Emits one message through the chosen call, so that it travels through whichever handler is
// installed at that moment.
void say(Said how, const QString &message)
{
    // The text goes in as an argument to "%s", never as the format, so a percent sign in a message
    // is printed as it is. UTF-8 keeps accents such as those of "Accès refusé".
    const QByteArray text = message.toUtf8();
    switch (how) {
    case Said::Critical:
        qCritical("%s", text.constData());
        break;
    case Said::Warning:
        qWarning("%s", text.constData());
        break;
    case Said::Debug:
        qDebug("%s", text.constData());
        break;
    case Said::ErrnoWarning:
        // As the engine says it: with the system's last error.
        SetLastError(ERROR_ACCESS_DENIED);
        // Reads the thread's last error itself, so nothing that could change that value may come
        // between SetLastError and this call.
        qErrnoWarning("%s", text.constData());
        break;
    }
}

} // namespace

// The macro must stand at global scope, hence after the unnamed namespace has closed.
Q_DECLARE_METATYPE(Said)
Q_DECLARE_METATYPE(SpoolerState::AfterTheEnd)

void TestSpoolerState::states_data()
{
    // A row's values must have exactly the column's type, which is why the flags below are wrapped
    // in qulonglong(...).
    QTest::addColumn<qulonglong>("status");
    QTest::addColumn<qulonglong>("attributes");
    QTest::addColumn<SpoolerState::Printer>("printer");
    QTest::addColumn<QString>("words");
    using P = SpoolerState::Printer;
    QTest::newRow("ready") << qulonglong(0) << qulonglong(PRINTER_ATTRIBUTE_DEFAULT) << P::Ready
                           << QString();
    // Busy flags alone do not hold jobs: the printer stays Ready and has no words.
    QTest::newRow("printing") << qulonglong(PRINTER_STATUS_PRINTING | PRINTER_STATUS_BUSY)
                              << qulonglong(0) << P::Ready << QString();
    QTest::newRow("paused") << qulonglong(PRINTER_STATUS_PAUSED) << qulonglong(0) << P::Stopped
                            << QStringLiteral("en pause");
    QTest::newRow("offline") << qulonglong(PRINTER_STATUS_OFFLINE) << qulonglong(0) << P::Stopped
                             << QStringLiteral("hors connexion");
    QTest::newRow("set to work offline")
        << qulonglong(0) << qulonglong(PRINTER_ATTRIBUTE_WORK_OFFLINE) << P::Stopped
        << QStringLiteral("hors connexion");
    // The status and the attribute both mean offline, yet the words must not become "hors
    // connexion, hors connexion".
    QTest::newRow("offline both ways, said once")
        << qulonglong(PRINTER_STATUS_OFFLINE) << qulonglong(PRINTER_ATTRIBUTE_WORK_OFFLINE)
        << P::Stopped << QStringLiteral("hors connexion");
    QTest::newRow("paused and out of paper")
        << qulonglong(PRINTER_STATUS_PAUSED | PRINTER_STATUS_PAPER_OUT) << qulonglong(0)
        << P::Stopped << QStringLiteral("en pause, plus de papier");
    QTest::newRow("paper jam") << qulonglong(PRINTER_STATUS_PAPER_JAM) << qulonglong(0)
                               << P::Stopped << QStringLiteral("bourrage papier");
    QTest::newRow("door open") << qulonglong(PRINTER_STATUS_DOOR_OPEN) << qulonglong(0)
                               << P::Stopped << QStringLiteral("capot ouvert");
    QTest::newRow("being deleted") << qulonglong(PRINTER_STATUS_PENDING_DELETION) << qulonglong(0)
                                   << P::RefusingJobs << QStringLiteral("en cours de suppression");
    // Refusing wins over stopped when both apply, while the words still name both conditions, the
    // deletion first.
    QTest::newRow("being deleted while paused")
        << qulonglong(PRINTER_STATUS_PENDING_DELETION | PRINTER_STATUS_PAUSED) << qulonglong(0)
        << P::RefusingJobs << QStringLiteral("en cours de suppression, en pause");
}

void TestSpoolerState::states()
{
    QFETCH(qulonglong, status);
    QFETCH(qulonglong, attributes);
    QFETCH(SpoolerState::Printer, printer);
    QFETCH(QString, words);
    // The casts back lose nothing, as Windows printer flags fit in the 32 bits of its unsigned
    // long.
    const SpoolerState::Reading reading = SpoolerState::fromFlags(
        static_cast<unsigned long>(status), static_cast<unsigned long>(attributes));
    QCOMPARE(reading.printer, printer);
    QCOMPARE(reading.words, words);
}

void TestSpoolerState::spoolerDown_data()
{
    QTest::addColumn<qulonglong>("error");
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("unknownPrinter");
    QTest::newRow("RPC server unavailable")
        << qulonglong(RPC_S_SERVER_UNAVAILABLE) << true << false;
    QTest::newRow("service not active") << qulonglong(ERROR_SERVICE_NOT_ACTIVE) << true << false;
    QTest::newRow("invalid printer name")
        << qulonglong(ERROR_INVALID_PRINTER_NAME) << false << true;
    // An error may belong to neither class, so one answer cannot be derived by negating the other.
    QTest::newRow("access denied") << qulonglong(ERROR_ACCESS_DENIED) << false << false;
}

// Puts the same error to both classifiers and to the text. ERROR_ACCESS_DENIED, which is 5, must
// give false, false and a text ending in "(code 5)".
void TestSpoolerState::spoolerDown()
{
    QFETCH(qulonglong, error);
    QFETCH(bool, down);
    QFETCH(bool, unknownPrinter);
    QCOMPARE(SpoolerState::spoolerIsDown(static_cast<unsigned long>(error)), down);
    QCOMPARE(SpoolerState::printerIsUnknown(static_cast<unsigned long>(error)), unknownPrinter);
    // Said in French with its number, never the system's own text.
    QVERIFY(SpoolerState::errorText(static_cast<unsigned long>(error))
                .endsWith(QStringLiteral("(code %1)").arg(error)));
}

void TestSpoolerState::watchOfAJob_data()
{
    // The looks at a page's job from its hand-over on (its status flags, or
    // `gone`: no longer in the queue), on a printer ready or paused, and
    // what the watch makes of the last one.
    QTest::addColumn<QList<qulonglong>>("looks");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<SpoolerState::Job>("verdict");
    using J = SpoolerState::Job;
    // All 64 bits set, a value no 32-bit job status can take once widened, so it cannot be
    // mistaken for real flags.
    const qulonglong gone = ~0ull;
    const qulonglong waiting = 0;
    const qulonglong printing = JOB_STATUS_PRINTING;
    QTest::newRow("handed on within the hand-over") << QList{gone} << false << J::Printed;
    QTest::newRow("printing, then gone") << QList{waiting, printing, gone} << false << J::Printed;
    QTest::newRow("said printed") << QList{waiting, qulonglong(JOB_STATUS_PRINTED)} << false
                                  << J::Printed;
    // Differs from the row "printing, then gone" only in that no look saw the job printing, so its
    // disappearance proves nothing and the verdict is Unconfirmed.
    QTest::newRow("waiting, then gone unsaid")
        << QList{waiting, waiting, gone} << false << J::Unconfirmed;
    QTest::newRow("still waiting") << QList{waiting, waiting} << false << J::Waiting;
    QTest::newRow("being deleted")
        << QList{waiting, qulonglong(JOB_STATUS_DELETING)} << false << J::Deleted;
    QTest::newRow("in error") << QList{qulonglong(JOB_STATUS_ERROR)} << false << J::InError;
    QTest::newRow("the job held off line")
        << QList{qulonglong(JOB_STATUS_OFFLINE)} << false << J::Stopped;
    // The job's own status is 0 here; the verdict comes from the printer's reading alone.
    QTest::newRow("on a paused printer") << QList{waiting} << true << J::Stopped;
}

void TestSpoolerState::watchOfAJob()
{
    QFETCH(QList<qulonglong>, looks);
    QFETCH(bool, paused);
    QFETCH(SpoolerState::Job, verdict);
    const SpoolerState::Reading printer =
        SpoolerState::fromFlags(paused ? PRINTER_STATUS_PAUSED : 0, 0);
    // One watch takes all the looks of a row, because the verdict depends on earlier ones:
    // {waiting, printing, gone} and {waiting, waiting, gone} end alike but are judged differently.
    SpoolerState::JobWatch watch;
    SpoolerState::JobWatch::Verdict last;
    // The first argument says whether the job is still listed; for `gone` it is false and the
    // status passed beside it carries no meaning. Only the last verdict is kept, so a row needs at
    // least one look.
    for (const qulonglong look : looks)
        last = watch.look(look != ~0ull, static_cast<unsigned long>(look), printer);
    QCOMPARE(last.job, verdict);
    if (verdict == SpoolerState::Job::Stopped)
        QVERIFY(!last.words.isEmpty());
}

void TestSpoolerState::afterTheEnd_data()
{
    // The engine's word on the end; the page's job as the spooler listed it
    // (-1: it cannot list jobs, 0: none of the page's); the spooler's answers
    // if asked; what became of the page, and what was asked.
    QTest::addColumn<bool>("endFailed");
    QTest::addColumn<qlonglong>("job");
    QTest::addColumn<bool>("stillListed");
    QTest::addColumn<bool>("answers");
    QTest::addColumn<SpoolerState::AfterTheEnd>("verdict");
    QTest::addColumn<QStringList>("asked");
    using A = SpoolerState::AfterTheEnd;
    // The expected questions, in order. An empty list means the decision must be reached without
    // asking the spooler anything.
    const QStringList none;
    const QStringList listed{QStringLiteral("listed")};
    const QStringList answers{QStringLiteral("answers")};
    QTest::newRow("the end failed, on a spooler that lists no job (Wine's)")
        << true << -1ll << false << true << A::NotPrinted << none;
    QTest::newRow("the end failed, its job gone from the queue")
        << true << 7ll << false << true << A::NotPrinted << listed;
    QTest::newRow("the end failed, its job still in the queue")
        << true << 7ll << true << true << A::NotPrintedJobStays << listed;
    // `stillListed` is true here but must not matter: with job 0 there is nothing to look up, so
    // no question is asked.
    QTest::newRow("the end failed, its job never found")
        << true << 0ll << true << true << A::NotPrinted << none;
    QTest::newRow("handed over to a spooler that lists no job")
        << false << -1ll << false << true << A::Printed << answers;
    // Same hand-over as the row before, but the spooler does not answer, which lowers the verdict
    // from Printed to MayHaveGone.
    QTest::newRow("handed over, then the spooler silent")
        << false << -1ll << false << false << A::MayHaveGone << answers;
    QTest::newRow("handed over, its job never found")
        << false << 0ll << false << true << A::MayHaveGone << none;
    QTest::newRow("handed over, its job listed")
        << false << 7ll << true << true << A::Watch << none;
}

void TestSpoolerState::afterTheEnd()
{
    QFETCH(bool, endFailed);
    QFETCH(qlonglong, job);
    QFETCH(bool, stillListed);
    QFETCH(bool, answers);
    QFETCH(SpoolerState::AfterTheEnd, verdict);
    QFETCH(QStringList, asked);
    QStringList questions;
    // Keeps two cases apart: -1 becomes an empty optional, while 0 stays a present value meaning
    // no job was found.
    const std::optional<unsigned long> listedJob =
        job < 0 ? std::nullopt : std::optional<unsigned long>(static_cast<unsigned long>(job));
    // The two callbacks note their name before answering, so the test sees both whether and in
    // what order they were called.
    const SpoolerState::AfterTheEnd seen = SpoolerState::afterTheEnd(
        endFailed, listedJob,
        [&] {
            questions << QStringLiteral("listed");
            return stillListed;
        },
        [&] {
            questions << QStringLiteral("answers");
            return answers;
        });
    QCOMPARE(seen, verdict);
    QCOMPARE(questions, asked);
}

void TestSpoolerState::endOfDocument_data()
{
    QTest::addColumn<Said>("how");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("failed");
    QTest::newRow("the document not ended, as the engine says it")
        << Said::ErrnoWarning << QStringLiteral("QWin32PrintEngine::end: EndDoc failed") << true;
    // The device context after the words varies, so the failure must be recognised with text
    // following it.
    QTest::newRow("the page not ended, with its device context")
        << Said::ErrnoWarning
        << QStringLiteral("QWin32PrintEngine::end: EndPage failed (0000000005010095)") << true;
    QTest::newRow("the document not ended, as a plain warning")
        << Said::Warning << QStringLiteral("QWin32PrintEngine::end: EndDoc failed (Accès refusé.)")
        << true;
    // Contains "EndPage failed" too, but from newPage rather than end, so it does not count as a
    // failed end.
    QTest::newRow("the engine's other words")
        << Said::Critical << QStringLiteral("QWin32PrintEngine::newPage: EndPage failed") << false;
    QTest::newRow("another warning")
        << Said::Warning << QStringLiteral("QFont::setPointSizeF: Point size <= 0") << false;
    // The words alone are not enough: at debug level they must pass through untouched.
    QTest::newRow("the same words, as a debug message")
        << Said::Debug << QStringLiteral("QWin32PrintEngine::end: EndDoc failed") << false;
}

void TestSpoolerState::endOfDocument()
{
    QFETCH(Said, how);
    QFETCH(QString, message);
    QFETCH(bool, failed);
    // The list outlives a row, so what the previous one left would spoil the comparison.
    passedOn.clear();
    // Installed before the watch is built, so that `keep` is the handler the watch finds and hands
    // messages on to.
    const QtMessageHandler before = qInstallMessageHandler(keep);
    bool seen = false;
    {
        // The inner block ends the watch's life before the next message is said, which is what the
        // check of the restored handler relies on.
        SpoolerState::EndOfDocumentWatch watch;
        say(how, message);
        seen = watch.failed();
    }
    // The handler there was is back once the watch has gone.
    say(Said::Warning, QStringLiteral("after the watch"));
    qInstallMessageHandler(before);
    QCOMPARE(seen, failed);
    QStringList expected;
    // A recognised failure is swallowed by the watch, so only other messages are expected here.
    // Taking the received text itself checks count and order; had nothing been passed on, two
    // entries would be expected against one received.
    if (!failed)
        expected << passedOn.value(0);
    expected << QStringLiteral("after the watch");
    QCOMPARE(passedOn, expected);
    // What went on is the message itself, as it was said.
    if (!failed)
        QVERIFY2(passedOn.first().startsWith(message), qPrintable(passedOn.first()));
}

void TestSpoolerState::anotherThreadsWordsGoOn()
{
    // The engine's words from another thread are not this watch's: they go
    // on to the handler there was, and the watch saw no failure.
    passedOn.clear();
    const QtMessageHandler before = qInstallMessageHandler(keep);
    // Starts as true so that the final check passes only if the watch really answered false.
    bool seen = true;
    {
        SpoolerState::EndOfDocumentWatch watch;
        std::thread other([] {
            say(Said::ErrnoWarning, QStringLiteral("QWin32PrintEngine::end: EndDoc failed"));
        });
        // Joined while the watch still lives, so the message is bound to arrive during the watch,
        // and the list is complete before it is read.
        other.join();
        seen = watch.failed();
    }
    qInstallMessageHandler(before);
    QVERIFY(!seen);
    QCOMPARE(passedOn.size(), 1);
    // Only the beginning is compared, since qErrnoWarning adds the system's error text after it.
    QVERIFY2(passedOn.first().startsWith(QStringLiteral("QWin32PrintEngine::end: EndDoc failed")),
             qPrintable(passedOn.first()));
}

// Runs the slots without creating an application object, as they need no event loop.
QTEST_APPLESS_MAIN(TestSpoolerState)
#include "test_spoolerstate.moc"
