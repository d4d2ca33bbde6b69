// The Print command on the main window, from the "&Oui" answer to the job
// accepted by the print queue, and the page's drawing alone into a PDF.
// The first needs the private CUPS queue: run under
// tests/support/with-cupsd.sh.
#include "app/confirmation.h"
#include "app/principal.h"
#include "report/impression.h"
#include "report/printcommand.h"
#include "report/printservice.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QPdfWriter>
#include <QtTest>

class BenchPrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void printToQueue();
    void drawIntoPdf();

private:
    int keptJobCount() const;

    TForm1 *m_window = nullptr;
    TQuickReportImage *m_sheet = nullptr;
};

void BenchPrint::initTestCase()
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    m_window = new TForm1;
    Form1 = m_window;
    m_sheet = new TQuickReportImage(makePlatformPrintService());
    QuickReportImage = m_sheet;
    m_window->setReportSheet(m_sheet);
    m_window->show(); // the first show calculates
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void BenchPrint::cleanupTestCase()
{
    QuickReportImage = nullptr;
    Form1 = nullptr;
    delete m_sheet;
    delete m_window;
}

int BenchPrint::keptJobCount() const
{
    const QString dir = QString::fromLocal8Bit(qgetenv("PULSIDOR_TEST_JOBS"));
    return int(QDir(dir).entryList({QStringLiteral("job-*.pdf")}, QDir::Files).size());
}

void BenchPrint::printToQueue()
{
    if (qEnvironmentVariableIsEmpty("PULSIDOR_TEST_JOBS"))
        QSKIP("needs the private print queue of with-cupsd.sh");
    const int jobsBefore = keptJobCount();

    // Clicks "&Oui" as soon as the question shows, and notes the moment.
    QElapsedTimer sinceYes;
    QTimer answer;
    answer.setInterval(1);
    connect(&answer, &QTimer::timeout, this, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box || box->objectName() != QLatin1String(confirmationDialogName) || !box->isVisible())
            return;
        auto *yes = box->findChild<QAbstractButton *>(QStringLiteral("ConfirmationYes"));
        if (!yes)
            return;
        answer.stop();
        sinceYes.start();
        yes->click();
    });
    answer.start();

    qint64 nanoseconds = 0;
    QBENCHMARK_ONCE
    {
        QTest::mouseClick(m_window->findChild<QWidget *>(QStringLiteral("Image11")),
                          Qt::LeftButton);
        // The command returns once the queue has taken the job and the job
        // was watched: on the test queue, until the job is done.
        nanoseconds = sinceYes.nsecsElapsed();
    }
    QVERIFY(sinceYes.isValid());
    QTest::setBenchmarkResult(qreal(nanoseconds) / 1e6, QTest::WalltimeMilliseconds);

    // The job went through (not timed).
    QTRY_VERIFY_WITH_TIMEOUT(keptJobCount() == jobsBefore + 1, 20000);
}

void BenchPrint::drawIntoPdf()
{
    // The sheet holds the window's texts as the Print command copies them.
    m_sheet->takeExamination(m_window->examination());
    qint64 bytes = 0;
    QBENCHMARK
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter pdf(&buffer);
            QCOMPARE(m_sheet->printOn(pdf).fate, PrintFate::Printed);
        }
        bytes = buffer.size();
    }
    QVERIFY(bytes > 1000);
}

QTEST_MAIN(BenchPrint)
#include "bench_print.moc"
