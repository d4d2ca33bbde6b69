// A long day at the practice: a thousand patients, each one New, the
// pressures set, Calculate and a print. Every tenth print is the Print
// command on the private test queue; the others draw the same sheet, filled
// the same way, into a PDF in memory (the queue's own round trips would
// make the run slow, not the program). Nothing may
// pile up: resident memory after the thousandth cycle is that after the
// hundredth, within a small tolerance. Under the sanitizer build the
// leak checker runs at exit, so a leak fails the test there.
#include "support/dialoganswerer.h"
#include "support/programharness.h"
#include "support/timelimits.h"

#include "app/confirmation.h"
#include "app/startup.h"
#include "common/config.h"
#include "report/printcommand.h"
#include "support/printfixture.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPdfWriter>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

namespace {

// Resident memory of this process, in bytes.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool underAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool underAddressSanitizer = true;
#else
constexpr bool underAddressSanitizer = false;
#endif
#else
constexpr bool underAddressSanitizer = false;
#endif

} // namespace

class TestPrintCycles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void thousandPatients();
};

void TestPrintCycles::initTestCase()
{
    QVERIFY2(!keptJobsDir().isEmpty(), "run under with-cupsd.sh");
    quietHeadlessPlatform();
}

void TestPrintCycles::thousandPatients()
{
    const int cycles = 1000;
    ProgramHarness program;
    QVERIFY(program.show());
    QWidget *newIcon = program.child(QStringLiteral("Image5"));
    QWidget *calculateIcon = program.child(QStringLiteral("Image10"));
    QWidget *printIcon = program.child(QStringLiteral("Image11"));
    auto *rs = program.child<QSpinBox>(QStringLiteral("EDITSYSTOLIQUE"));
    auto *rd = program.child<QSpinBox>(QStringLiteral("EDITDIASTOLIQUE"));
    auto *ls = program.child<QSpinBox>(QStringLiteral("EDITSYSTOLIQUEG"));
    auto *ld = program.child<QSpinBox>(QStringLiteral("EDITDIASTOLIQUEG"));

    // Every print question answered yes; any other box is a failure.
    int questions = 0;
    QStringList otherBoxes;
    DialogAnswerer answerer([&](const SeenBox &box) {
        if (box.name == QLatin1String(confirmationDialogName)) {
            ++questions;
            return Reply::yes();
        }
        otherBoxes << box.text + u' ' + box.detail;
        return Reply::ok();
    });

    int queued = 0;
    int pagesOut = 0;
    qint64 residentAt100 = 0;
    QElapsedTimer clock;
    clock.start();
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        QTest::mouseClick(newIcon, Qt::LeftButton);
        rs->setValue(90 + cycle % 150);
        rd->setValue(40 + cycle % 50);
        ls->setValue(100 + cycle % 120);
        ld->setValue(50 + cycle % 40);
        QTest::mouseClick(calculateIcon, Qt::LeftButton);
        if (cycle % 10 == 0) {
            QTest::mouseClick(printIcon, Qt::LeftButton);
            ++queued;
        } else {
            program.sheet->takeExamination(program.window->examination());
            QBuffer pdf;
            pdf.open(QIODevice::WriteOnly);
            QPdfWriter writer(&pdf);
            QCOMPARE(program.sheet->printOn(writer).fate, PrintFate::Printed);
            QVERIFY(pdf.size() > 1000);
        }
        QVERIFY2(otherBoxes.isEmpty(), qPrintable(otherBoxes.join(u'|')));
        QCOMPARE(questions, queued);
        QCOMPARE(printedLabelText(*program.sheet, QStringLiteral("QRLabel7")),
                 QString::number(rs->value()));
        if (cycle % 100 == 0) {
            // The kept pages of jobs done are cleared away, as paper is.
            for (const QString &job : keptJobs())
                pagesOut += QFile::remove(job) ? 1 : 0;
        }
        if (cycle == 100)
            residentAt100 = residentBytes();
    }
    const qint64 elapsed = clock.elapsed();
    answerer.stop();
    const qint64 residentAt1000 = residentBytes();
    std::fprintf(stderr,
                 "print cycles: %d in %lld ms; resident %.1f MB after 100, %.1f MB after %d\n",
                 cycles, elapsed, residentAt100 / 1048576.0, residentAt1000 / 1048576.0, cycles);

    // The queue took every job and printed it.
    QTRY_VERIFY_WITH_TIMEOUT(printQueueIdle(), TimeLimits::slow);
    QCOMPARE(pagesOut + int(keptJobs().size()), queued);

    if (underAddressSanitizer) {
        // The sanitizer holds freed memory back on purpose: its leak
        // checker stands in for the resident-size comparison.
        return;
    }
    const qint64 tolerance = 8 * 1048576;
    QVERIFY2(residentAt1000 - residentAt100 < tolerance,
             qPrintable(QStringLiteral("resident memory grew by %1 MB between cycle 100 and %2")
                            .arg((residentAt1000 - residentAt100) / 1048576.0)
                            .arg(cycles)));
}

int main(int argc, char *argv[])
{
    useFrenchSettings();
    QApplication app(argc, argv);
    nameTheApplication();
    TestPrintCycles test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_printcycles.moc"
