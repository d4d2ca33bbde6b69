// The Print command where the page's fonts are missing: neither the
// design's font nor its metric twin is installed (no font at all, or
// DejaVu alone, which lacks the twin's metrics). Nothing is printed and the
// physician is told which font is missing and which package brings it.
// PULSIDOR_TEST_FONTS names the fonts the program sees: "none" or "dejavu".
#include "support/dialoganswerer.h"
#include "support/printfixture.h"
#include "support/programharness.h"

#include "app/confirmation.h"
#include "report/printcommand.h"

#include <QFontDatabase>
#include <QTemporaryDir>
#include <QtTest>

class TestPrintNoFonts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void nothingPrintsAndTheFontIsNamed();
};

void TestPrintNoFonts::initTestCase()
{
    QVERIFY2(!keptJobsDir().isEmpty(), "run under with-cupsd.sh");
    quietHeadlessPlatform();
    const QStringList families = QFontDatabase::families();
    QVERIFY2(!families.contains(QStringLiteral("Liberation Sans")) &&
                 !families.contains(QStringLiteral("Arial")),
             qPrintable(families.join(QStringLiteral(", "))));
}

void TestPrintNoFonts::nothingPrintsAndTheFontIsNamed()
{
    ProgramHarness program;
    QVERIFY(program.show());
    QList<SeenBox> boxes;
    DialogAnswerer answerer([&](const SeenBox &box) {
        if (box.name == QLatin1String(confirmationDialogName))
            return Reply::yes();
        boxes << box;
        return Reply::ok();
    });
    QTest::mouseClick(program.child(QStringLiteral("Image11")), Qt::LeftButton);
    answerer.stop();

    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().name, QLatin1String(printErrorBoxName));
    QCOMPARE(boxes.first().text,
             QStringLiteral("La police «\u00a0Arial\u00a0» est introuvable, et sa jumelle "
                            "«\u00a0Liberation Sans\u00a0» aussi\u00a0: la fiche n'a pas été "
                            "imprimée."));
    QCOMPARE(boxes.first().detail,
             QStringLiteral("Installez le paquet «\u00a0fonts-liberation\u00a0», qui apporte la "
                            "police «\u00a0Liberation Sans\u00a0», puis imprimez de nouveau."));
    // No job was made.
    QVERIFY(printQueueIdle());
    QCOMPARE(keptJobs(), QStringList());
}

int main(int argc, char **argv)
{
    // The fonts the program sees, set before it starts.
    QTemporaryDir fonts;
    const QByteArray which = qgetenv("PULSIDOR_TEST_FONTS");
    QFile config(fonts.filePath(QStringLiteral("fonts.conf")));
    if (!config.open(QIODevice::WriteOnly))
        return 2;
    config.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                 "<fontconfig>\n");
    if (which == "dejavu")
        config.write("<dir>/usr/share/fonts/truetype/dejavu</dir>\n");
    config.write("<cachedir>" + QFile::encodeName(fonts.filePath(QStringLiteral("cache"))) +
                 "</cachedir>\n</fontconfig>\n");
    config.close();
    qputenv("FONTCONFIG_FILE", QFile::encodeName(config.fileName()));

    QApplication app(argc, argv);
    TestPrintNoFonts test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_printnofonts.moc"
