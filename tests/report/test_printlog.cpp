// The print path's log through a real CUPS queue (the private scheduler of
// with-cupsd.sh): off unless the rule "pulsidor.print.info=true" asks for
// it; with it, each request to the scheduler and its answer, the job's
// number and the states the watch reads; and never a word of the patient.
#include "support/printfixture.h"

#include "report/impression.h"
#include "report/printjob.h"
#include "report/printservice.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <utility>

namespace {

// One message of the log, from any thread (the service talks on one of
// its own).
struct Logged {
    QString category;
    QString text;
};

QMutex loggedLock;
QList<Logged> logged;
QtMessageHandler previousHandler = nullptr;

void keepMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    {
        const QMutexLocker locker(&loggedLock);
        logged.append({QString::fromUtf8(context.category ? context.category : ""), text});
    }
    if (previousHandler)
        previousHandler(type, context, text);
}

QList<Logged> takeLogged()
{
    const QMutexLocker locker(&loggedLock);
    return std::exchange(logged, {});
}

QString testQueue()
{
    return QString::fromLocal8Bit(qgetenv("PULSIDOR_TEST_QUEUE"));
}

// The test queue's policy ("default", or with-cupsd.sh's "others-only",
// which lets no one but "nobody" make a job there).
bool setQueuePolicy(const QString &policy)
{
    return QProcess::execute(QStringLiteral("lpadmin"),
                             {QStringLiteral("-p"), testQueue(), QStringLiteral("-o"),
                              QStringLiteral("printer-op-policy=") + policy}) == 0;
}

} // namespace

class TestPrintLog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void aPrintLogsTheSchedulersAnswersAndNothingOfThePatient_data();
    void aPrintLogsTheSchedulersAnswersAndNothingOfThePatient();
};

void TestPrintLog::initTestCase()
{
    QVERIFY2(!keptJobsDir().isEmpty(), "run under with-cupsd.sh");
    // The rules of the environment would stand above the test's own.
    QVERIFY2(qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"),
             "run with QT_LOGGING_RULES empty, as CTest runs it");
}

void TestPrintLog::init()
{
    QVERIFY(emptyPrintQueue());
    takeLogged();
    previousHandler = qInstallMessageHandler(keepMessage);
}

void TestPrintLog::cleanup()
{
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
    QLoggingCategory::setFilterRules(QString());
    QVERIFY(setQueuePolicy(QStringLiteral("default")));
}

void TestPrintLog::aPrintLogsTheSchedulersAnswersAndNothingOfThePatient_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QString>("policy");
    QTest::addColumn<PrintFate>("fate");
    // Each pattern matches a line of the print path's log, "JOB" standing
    // for the number of the job the page went as; none expected: no line.
    QTest::addColumn<QStringList>("lines");

    const QString rule = QStringLiteral("pulsidor.print.info=true");
    QTest::newRow("printed, the rule on")
        << rule << "default" << PrintFate::Printed
        << QStringList{
               "^Get-Printer-Attributes pulsidor-test: successful-ok \\(0x0000\\) .*; "
               "printer-state idle \\(3\\), printer-is-accepting-jobs true,",
               "^Create-Job on pulsidor-test: successful-ok \\(0x0000\\) .*; job-id JOB$",
               "^document end, job JOB: successful-ok \\(0x0000\\)",
               "^Get-Job-Attributes JOB on pulsidor-test: successful-ok \\(0x0000\\) .*; "
               "job-state (pending|processing|completed) \\([359]\\), job-state-reasons \\S+",
           };
    // The scheduler's refusal, by its status, where the physician is told
    // only that this user may not print there: forbidden to root, a
    // password asked of another user and not given.
    QTest::newRow("refused to the user, the rule on")
        << rule << "others-only" << PrintFate::NotAllowed
        << QStringList{"^Create-Job on pulsidor-test: (client-error-forbidden \\(0x0401\\)|"
                       "cups-authentication-canceled \\(0x1000\\)) .*; job-id 0$"};
    QTest::newRow("printed, no rule")
        << QString() << "default" << PrintFate::Printed << QStringList();
}

void TestPrintLog::aPrintLogsTheSchedulersAnswersAndNothingOfThePatient()
{
    QFETCH(QString, rules);
    QFETCH(QString, policy);
    QFETCH(PrintFate, fate);
    QFETCH(QStringList, lines);
    QLoggingCategory::setFilterRules(rules);
    QVERIFY(setQueuePolicy(policy));

    const Examination patient = startUpExamination();
    TQuickReportImage sheet(makePlatformPrintService());
    sheet.takeExamination(patient);
    const PrintReport report = sheet.print();
    QCOMPARE(report.fate, fate);

    const QList<Logged> messages = takeLogged();
    QStringList printLog;
    for (const Logged &message : messages)
        if (message.category == QLatin1String("pulsidor.print"))
            printLog << message.text;
    const QString shown = printLog.join(u'\n');
    for (QString line : lines) {
        line.replace(QLatin1String("JOB"), QString::number(report.jobNumber));
        const QRegularExpression pattern(line, QRegularExpression::MultilineOption);
        QVERIFY2(pattern.match(shown).hasMatch(),
                 qPrintable(QStringLiteral("no line /%1/ in:\n%2").arg(line, shown)));
    }
    if (lines.isEmpty())
        QVERIFY2(printLog.isEmpty(), qPrintable(shown));
    // Nothing of the patient, in any message of the print.
    for (const QString &identity : {patient.surname, patient.firstName, patient.birthDate})
        for (const Logged &message : messages)
            QVERIFY2(!message.text.contains(identity, Qt::CaseInsensitive),
                     qPrintable(message.category + QStringLiteral(": ") + message.text));
}

QTEST_MAIN(TestPrintLog)
#include "test_printlog.moc"
