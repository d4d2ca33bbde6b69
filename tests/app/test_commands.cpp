// Every command of a main window that the test makes itself, with the about
// box, the report sheet and the help component handed to it as the start-up
// does, and none of the program-wide references set: each command reaches
// what it was given, and nothing else.
#include "about/help/hhcomp.h"
#include "about/propos.h"
#include "app/confirmation.h"
#include "app/principal.h"
#include "report/impression.h"
#include "report/printcommand.h"
#include "report/printservice.h"
#include "support/activation.h"
#include "support/builthelp.h"
#include "support/dialoganswerer.h"
#include "support/printfixture.h"
#include "support/quitfilter.h"

#include <QApplication>
#include <QFile>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

class TestCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyCommand_data();
    void everyCommand();

private:
    QStringList viewerCommands() const;

    QTemporaryDir m_helpDir;
    QTemporaryDir m_scratch;
    std::unique_ptr<TForm1> m_window;
    std::unique_ptr<TProposForm> m_about;
    std::unique_ptr<TQuickReportImage> m_sheet;
};

QStringList TestCommands::viewerCommands() const
{
    QFile log(m_scratch.filePath(QStringLiteral("viewer.log")));
    QStringList commands;
    if (!log.open(QIODevice::ReadOnly))
        return commands;
    for (const QString &line : QString::fromUtf8(log.readAll()).split(u'\n'))
        if (line.startsWith(QLatin1String("command ")))
            commands << line.mid(8);
    return commands;
}

void TestCommands::init()
{
    QVERIFY(!Form1 && !ProposForm && !QuickReportImage);
    QVERIFY(copyBuiltHelp(m_helpDir.path()));
    QFile::remove(m_scratch.filePath(QStringLiteral("viewer.log")));
    qputenv("PULSIDOR_FAKE_VIEWER_LOG",
            QFile::encodeName(m_scratch.filePath(QStringLiteral("viewer.log"))));

    m_window = std::make_unique<TForm1>();
    auto *help = new HHComp(QStringLiteral("Pulsidor.qhc"));
    help->setSearchFolders({m_helpDir.path()});
    help->setViewerProgram(QStringLiteral(FAKE_VIEWER));
    m_window->setHelp(help);
    m_about = std::make_unique<TProposForm>();
    m_window->setAboutBox(m_about.get());
    // The sheet prints on a print service of the test's own.
    m_sheet = std::make_unique<TQuickReportImage>(readyFakePrintService());
    m_window->setReportSheet(m_sheet.get());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(waitUntilActive(m_window.get()));
}

void TestCommands::cleanup()
{
    m_window.reset(); // closes the viewer it started
    m_sheet.reset();
    m_about.reset();
}

void TestCommands::everyCommand_data()
{
    QTest::addColumn<QString>("control"); // the icon clicked, or "F1"
    QTest::addColumn<QString>("box");     // the question asked, if any
    QTest::addColumn<QString>("viewer");  // what the viewer was asked, if anything

    QTest::newRow("Nouveau") << "Image5" << QString() << QString();
    QTest::newRow("Calculer") << "Image10" << QString() << QString();
    QTest::newRow("Imprimer") << "Image11" << printQuestion() << QString();
    QTest::newRow("A propos") << "Image7" << QString() << QString();
    QTest::newRow("Aide") << "Image8" << QString() << "show index";
    QTest::newRow("F1") << "F1" << QString() << "activateIdentifier context-0";
    QTest::newRow("Quitter") << "Image3" << TForm1::quitQuestion() << QString();
}

void TestCommands::everyCommand()
{
    QFETCH(QString, control);
    QFETCH(QString, box);
    QFETCH(QString, viewer);

    QuitFilter quit;
    // Every question answered "&Non": nothing is printed, the program stays.
    DialogAnswerer answerer(Reply::no());
    // The about box, once it is up, closed as the user closes it.
    bool aboutShown = false;
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&] {
        if (QApplication::activeModalWidget() == m_about.get()) {
            aboutShown = true;
            m_about->PopupMenu1Popup();
        }
    });
    closer.start(10);

    auto *spin = m_window->findChild<QSpinBox *>(QStringLiteral("EDITSYSTOLIQUE"));
    spin->setValue(140);
    // A page that will be sent is asked about: its pressures calculated.
    if (control == QLatin1String("Image11"))
        m_window->Image10Click();
    if (control == QLatin1String("F1"))
        QTest::keyClick(m_window.get(), Qt::Key_F1);
    else
        QTest::mouseClick(m_window->findChild<QWidget *>(control), Qt::LeftButton);
    closer.stop();

    const auto field = [this](const char *name) {
        return m_window->findChild<QObject *>(QLatin1String(name))
            ->property("fieldText")
            .toString();
    };
    if (control == QLatin1String("Image5")) {
        QCOMPARE(field("EditNOM"), QString());
        QCOMPARE(spin->value(), 100);
    } else if (control == QLatin1String("Image10")) {
        QCOMPARE(field("EDITPULSEE"), QStringLiteral("60"));
    }
    QCOMPARE(aboutShown, control == QLatin1String("Image7"));
    QCOMPARE(answerer.seen().size(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty()) {
        QCOMPARE(answerer.last().name, QLatin1String(confirmationDialogName));
        QCOMPARE(answerer.last().text, box);
    }
    if (viewer.isEmpty())
        QVERIFY(!m_window->help()->isViewerRunning());
    else
        QTRY_COMPARE(viewerCommands(), QStringList{viewer});
    QVERIFY(m_window->isVisible());
    QCOMPARE(quit.quits, 0);
}

QTEST_MAIN(TestCommands)
#include "test_commands.moc"
