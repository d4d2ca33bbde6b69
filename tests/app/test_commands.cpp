// Every command of a main window that the test makes itself, with the about
// box, the report sheet and the help component handed to it as the start-up
// does, and none of the program-wide references set: each command reaches
// what it was given, and nothing else; and a help viewer that does not
// answer holds none of them.
#include "about/help/helptimes.h"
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
#include "support/processes.h"
#include "support/quitfilter.h"
#include "support/scopedenvironment.h"
#include "support/timelimits.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <memory>
#include <optional>

namespace {

// The window asked to repaint every few milliseconds, and its paints
// counted: a window whose thread is held paints nothing.
class Repaints : public QObject {
public:
    explicit Repaints(QWidget *window) : m_window(window)
    {
        window->installEventFilter(this);
        connect(&m_ask, &QTimer::timeout, this, [this] {
            if (m_window)
                m_window->update();
        });
        m_ask.start(10);
    }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }

private:
    QPointer<QWidget> m_window;
    QTimer m_ask;
};

} // namespace

class TestCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyCommand_data();
    void everyCommand();
    void stoppedViewerHoldsNoCommand_data();
    void stoppedViewerHoldsNoCommand();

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

void TestCommands::stoppedViewerHoldsNoCommand_data()
{
    QTest::addColumn<QString>("control"); // the icon clicked, or "F1"
    QTest::addColumn<bool>("atItsStart"); // stopped before it read a command
    QTest::addColumn<bool>("real");       // Qt Assistant, not the stand-in

    QTest::newRow("Aide, viewer stopped as it starts") << "Image8" << true << false;
    QTest::newRow("F1, viewer stopped as it starts") << "F1" << true << false;
    QTest::newRow("Quitter, viewer stopped as it starts") << "Image3" << true << false;
    QTest::newRow("Aide, viewer stopped once open") << "Image8" << false << false;
    QTest::newRow("F1, viewer stopped once open") << "F1" << false << false;
    QTest::newRow("Quitter, viewer stopped once open") << "Image3" << false << false;
    QTest::newRow("Aide, Qt Assistant stopped once open") << "Image8" << false << true;
    QTest::newRow("Quitter, Qt Assistant stopped once open") << "Image3" << false << true;
}

void TestCommands::stoppedViewerHoldsNoCommand()
{
    // A viewer that does not answer (stopped with SIGSTOP) holds nothing:
    // "Aide" and F1 answer at once, their request left in its input, and the
    // window goes on repainting; "Quitter" ends the program at once, the
    // viewer with it.
    QFETCH(QString, control);
    QFETCH(bool, atItsStart);
    QFETCH(bool, real);
    HHComp *help = m_window->help();
    std::optional<ScopedEnvironment> dataHome;
    if (real) {
        if (HHComp::findViewer().isEmpty())
            QSKIP("Qt Assistant is not installed (Debian package assistant-qt6)");
        help->setViewerProgram(QString());
        // Assistant keeps its copy of the collection under the data home: a
        // scratch one here.
        dataHome.emplace("XDG_DATA_HOME", QFile::encodeName(m_scratch.path()));
    }
    const ScopedEnvironment stopAtStart("PULSIDOR_FAKE_VIEWER_STOP",
                                        atItsStart ? QByteArray("1") : QByteArray());
    QuitFilter quit;
    // The quit question answered "&Oui"; no box says the help did not open.
    DialogAnswerer answerer(Reply::yes());

    QTest::mouseClick(m_window->findChild<QWidget *>(QStringLiteral("Image8")), Qt::LeftButton);
    const qint64 viewer = help->viewerProcessId();
    QVERIFY(viewer > 0);
    if (!atItsStart) {
        if (real)
            QTRY_VERIFY2_WITH_TIMEOUT(
                QFile::exists(m_scratch.filePath(QStringLiteral("pulsidor/aide/Pulsidor.qhc"))) &&
                    unreadInput(viewer) == 0,
                "Qt Assistant to open the help and read the request", TimeLimits::process);
        else
            QTRY_COMPARE(viewerCommands().size(), 1);
        QCOMPARE(::kill(pid_t(viewer), SIGSTOP), 0);
    }
    QTRY_VERIFY2(processIsStopped(viewer), "the viewer to stop");
    const QStringList taken = viewerCommands();

    Repaints repaints(m_window.get());
    QElapsedTimer answered;
    answered.start();
    if (control == QLatin1String("F1"))
        QTest::keyClick(m_window.get(), Qt::Key_F1);
    else
        QTest::mouseClick(m_window->findChild<QWidget *>(control), Qt::LeftButton);

    if (control == QLatin1String("Image3")) {
        // The quit asked for (posted, as the question's "Oui" does).
        QTRY_COMPARE(quit.quits, 1);
        // The end of the program, as its main loop's: the window closes, then
        // goes with its help component.
        m_window->close();
        m_window.reset();
        QVERIFY2(answered.elapsed() < HelpTimes::closeGrace.count(),
                 "the end waited on the viewer");
        // Ended outright, and taken away once the system says so.
        QTRY_VERIFY2_WITH_TIMEOUT(processIsGone(viewer), "the ended viewer taken away",
                                  TimeLimits::moment);
    } else {
        QVERIFY2(answered.elapsed() < HelpTimes::closeGrace.count(),
                 "the request waited on the viewer");
        const int before = repaints.count;
        QTRY_VERIFY2(repaints.count >= before + 10, "ten repaints while the viewer is stopped");
        // The same viewer holds the request in its input, untaken.
        QVERIFY(processIsStopped(viewer));
        QCOMPARE(help->viewerProcessId(), viewer);
        QVERIFY(unreadInput(viewer) > 0);
        QCOMPARE(viewerCommands(), taken);
    }
    QCOMPARE(answerer.count(QLatin1String(HHComp::errorBoxName)), 0);
}

QTEST_MAIN(TestCommands)
#include "test_commands.moc"
