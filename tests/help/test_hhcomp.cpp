// The help component seen from outside: what reaches the viewer process (a
// recording stand-in, and once the real Qt Assistant), what the fields of the
// form see of F1, and the messages when the help cannot be opened.
#include "about/help/collectioncheck.h"
#include "about/help/helpcollection.h"
#include "about/help/helplocator.h"
#include "about/help/helptimes.h"
#include "about/help/hhcomp.h"
#include "common/config.h"
#include "support/activation.h"
#include "support/builthelp.h"
#include "support/dialoganswerer.h"
#include "support/eventqueue.h"
#include "support/processes.h"
#include "support/scopedenvironment.h"
#include "support/timelimits.h"
#include "support/tools.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// A field that writes down every key press that reaches it.
template <typename Base> class KeyRecording : public Base {
public:
    using Base::Base;
    QList<QKeyCombination> keys;

    bool sawKey(Qt::Key key) const
    {
        for (const QKeyCombination &k : keys) {
            if (k.key() == key)
                return true;
        }
        return false;
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        keys.append(event->keyCombination());
        Base::keyPressEvent(event);
    }
};

using RecordingLineEdit = KeyRecording<QLineEdit>;
using RecordingSpinBox = KeyRecording<QSpinBox>;

// A small main window: a text field, a masked date field and a spin box.
struct Form : QWidget {
    Form()
    {
        setObjectName(QStringLiteral("Form1"));
        auto *layout = new QVBoxLayout(this);
        nom = new RecordingLineEdit(this);
        nom->setObjectName(QStringLiteral("EditNOM"));
        naissance = new RecordingLineEdit(this);
        naissance->setObjectName(QStringLiteral("EditNAISSANCE"));
        naissance->setInputMask(QStringLiteral("!99/99/0000;_"));
        naissance->setText(QStringLiteral("12/09/1971"));
        systolique = new RecordingSpinBox(this);
        systolique->setObjectName(QStringLiteral("EDITSYSTOLIQUE"));
        systolique->setRange(50, 250);
        systolique->setValue(125);
        layout->addWidget(nom);
        layout->addWidget(naissance);
        layout->addWidget(systolique);
    }

    RecordingLineEdit *nom;
    RecordingLineEdit *naissance;
    RecordingSpinBox *systolique;
};

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// Makes the help `file` from the help project `project` with Qt's help
// generator; says what went wrong when it did not.
bool generated(const QString &project, const QString &file)
{
    const ToolRun generator = runTool(QStringLiteral(QHELPGENERATOR),
                                      {QStringLiteral("-s"), project, QStringLiteral("-o"), file});
    if (!generator.ok())
        qWarning("%s", qPrintable(generator.failure));
    return generator.ok();
}

// Puts in place of `file` a sound help file of one empty page, made with the
// namespace and virtual folder given.
bool replaceWithOnePageHelp(const QString &file, const char *nameSpace, const char *folder)
{
    QTemporaryDir source;
    const QString project = source.filePath(QStringLiteral("one.qhp"));
    return writeFile(source.filePath(QStringLiteral("page.html")), "<html></html>") &&
           writeFile(project, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                         "<QtHelpProject version=\"1.0\"><namespace>") +
                                  nameSpace + "</namespace><virtualFolder>" + folder +
                                  "</virtualFolder><filterSection><files><file>page.html</file>"
                                  "</files></filterSection></QtHelpProject>\n") &&
           QFile::remove(file) && generated(project, file);
}

// What a row of the help's faults may break before the help is asked for:
// the program's help files, the viewer, the environment the viewer is
// started with (put back when the row ends, however it ends).
struct HelpFixture {
    QString qhc, qch; // the program's help files
    QString scratch;  // a folder of the test's own
    HHComp *help = nullptr;
    // The viewer's data folder that could not be made, for the message.
    QString dataFolder;
    std::vector<std::unique_ptr<ScopedEnvironment>> environment;

    void setEnvironment(const char *name, const QByteArray &value)
    {
        environment.push_back(std::make_unique<ScopedEnvironment>(name, value));
    }
};
using HelpBreakage = std::function<void(HelpFixture &)>;

} // namespace

Q_DECLARE_METATYPE(HelpBreakage)

class TestHHComp : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aideOpensTheIndex();
    void collectionFoundInTheDataFolder();
    void f1AsksForContextZero_data();
    void f1AsksForContextZero();
    void f1WithModifierReachesTheField_data();
    void f1WithModifierReachesTheField();
    void f1InAnotherWindowDoesNothing_data();
    void f1InAnotherWindowDoesNothing();
    void emptyHelpFileConsumesF1AndSendsNothing();
    void oneViewerServesEveryRequest();
    void deadViewerIsStartedAgain();
    void viewerClosedSoonAfterItsStartSaysNothing();
    void viewerAskedForFrench_data();
    void viewerAskedForFrench();
    void viewerClosedWithTheForm();
    void viewerAskedToCloseGoesWithoutAWait();
    void stoppedViewerOfAnotherCollectionIsEnded();
    void collectionPlantedInWorkingFolderIsNotUsed_data();
    void collectionPlantedInWorkingFolderIsNotUsed();
    void aBrokenCopyOfTheViewerIsReplaced();
    void messageWhenHelpCannotOpen_data();
    void messageWhenHelpCannotOpen();
    void helpEngineFromTheProgramsFoldersOnly_data();
    void helpEngineFromTheProgramsFoldersOnly();

    void realAssistantStartsTakesCommandsAndCloses();
    void realAssistantEndedBySignalOpensAtTheNextRequest_data();
    void realAssistantEndedBySignalOpensAtTheNextRequest();

private:
    QStringList logLines(const QString &prefix) const;
    QStringList commands() const { return logLines(QStringLiteral("command ")); }
    QStringList arguments() const { return logLines(QStringLiteral("arg ")); }
    int starts() const { return logLines(QStringLiteral("start ")).size(); }
    bool viewerTerminated() const { return logLines(QStringLiteral("terminated")).size() == 1; }
    QWidget *fieldNamed(const QString &name) const;

    std::unique_ptr<QTemporaryDir> m_programDir;
    std::unique_ptr<QTemporaryDir> m_scratch;
    QString m_logPath;
    QPointer<Form> m_form;
    QPointer<HHComp> m_help;
};

QStringList TestHHComp::logLines(const QString &prefix) const
{
    QFile log(m_logPath);
    if (!log.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    const QStringList all = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : all) {
        if (line.startsWith(prefix))
            lines.append(line.mid(prefix.size()));
    }
    return lines;
}

QWidget *TestHHComp::fieldNamed(const QString &name) const
{
    if (name == m_form->objectName())
        return m_form;
    return m_form->findChild<QWidget *>(name);
}

void TestHHComp::init()
{
    m_programDir = std::make_unique<QTemporaryDir>();
    m_scratch = std::make_unique<QTemporaryDir>();
    QVERIFY(m_programDir->isValid() && m_scratch->isValid());
    // The help as built: the component checks it before it starts a viewer.
    QVERIFY(copyBuiltHelp(m_programDir->path()));
    m_logPath = m_scratch->filePath(QStringLiteral("viewer.log"));
    qputenv("PULSIDOR_FAKE_VIEWER_LOG", QFile::encodeName(m_logPath));

    m_form = new Form;
    m_help = new HHComp(QStringLiteral("Pulsidor.qhc"));
    m_help->setSearchFolders({m_programDir->path()});
    m_help->setViewerProgram(QStringLiteral(FAKE_VIEWER));
    m_help->attachTo(m_form);
    m_form->show();
    QVERIFY(waitUntilActive(m_form));
}

void TestHHComp::cleanup()
{
    delete m_form;
    m_scratch.reset();
    m_programDir.reset();
}

void TestHHComp::aideOpensTheIndex()
{
    m_help->display();
    QTRY_COMPARE(commands(), QStringList{QStringLiteral("show index")});
    const QString collection = QDir(m_programDir->path()).filePath(QStringLiteral("Pulsidor.qhc"));
    QCOMPARE(arguments(), (QStringList{QStringLiteral("-collectionFile"), collection,
                                       QStringLiteral("-enableRemoteControl")}));
}

void TestHHComp::collectionFoundInTheDataFolder()
{
    // Installed, the program folder holds no help and the data folder does.
    QTemporaryDir programFolder;
    m_help->setSearchFolders({programFolder.path(), m_programDir->path()});
    m_help->display();
    QTRY_COMPARE(commands(), QStringList{QStringLiteral("show index")});
    QCOMPARE(arguments().value(1),
             QDir(m_programDir->path()).filePath(QStringLiteral("Pulsidor.qhc")));
}

void TestHHComp::aBrokenCopyOfTheViewerIsReplaced()
{
    // A home folder full when the viewer first copied the collection left a
    // copy of 0 bytes: the next Aide takes it away for the viewer to make it
    // again, and the viewer starts.
    const ScopedEnvironment dataHome("XDG_DATA_HOME", QFile::encodeName(m_scratch->path()));
    const QString collection = QDir(m_programDir->path()).filePath(QStringLiteral("Pulsidor.qhc"));
    CollectionCheck check(HHComp::contextZeroIdentifier);
    const QString copy = check.viewerCopy(collection);
    QCOMPARE(copy, m_scratch->filePath(QStringLiteral("pulsidor/aide/Pulsidor.qhc")));
    QVERIFY(QDir().mkpath(QFileInfo(copy).absolutePath()));
    QFile empty(copy);
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    DialogAnswerer none(Reply::ok());
    m_help->display();
    QVERIFY(none.seen().isEmpty());
    QVERIFY(!QFileInfo::exists(copy));
    QTRY_COMPARE(commands(), QStringList{QStringLiteral("show index")});
    // A whole copy stays as it is.
    QVERIFY(QFile::copy(collection, copy));
    QVERIFY(!check.replaceBrokenViewerCopy(collection));
    QVERIFY(QFileInfo(copy).size() > 0);
}

void TestHHComp::f1AsksForContextZero_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("text field") << QStringLiteral("EditNOM");
    QTest::newRow("masked date field") << QStringLiteral("EditNAISSANCE");
    QTest::newRow("spin box") << QStringLiteral("EDITSYSTOLIQUE");
    QTest::newRow("no field focused") << QStringLiteral("Form1");
}

void TestHHComp::f1AsksForContextZero()
{
    QFETCH(QString, field);
    QWidget *target = fieldNamed(field);
    QVERIFY(target);
    target->setFocus();
    const QString textBefore = m_form->naissance->text();
    const int valueBefore = m_form->systolique->value();

    QTest::keyClick(target, Qt::Key_F1);

    QTRY_COMPARE(commands(), QStringList{QStringLiteral("activateIdentifier context-0")});
    QVERIFY(!m_form->nom->sawKey(Qt::Key_F1));
    QVERIFY(!m_form->naissance->sawKey(Qt::Key_F1));
    QVERIFY(!m_form->systolique->sawKey(Qt::Key_F1));
    QCOMPARE(m_form->naissance->text(), textBefore);
    QCOMPARE(m_form->systolique->value(), valueBefore);
}

void TestHHComp::f1WithModifierReachesTheField_data()
{
    QTest::addColumn<Qt::KeyboardModifier>("modifier");
    QTest::newRow("Shift+F1") << Qt::ShiftModifier;
    QTest::newRow("Ctrl+F1") << Qt::ControlModifier;
    QTest::newRow("Alt+F1") << Qt::AltModifier;
}

void TestHHComp::f1WithModifierReachesTheField()
{
    QFETCH(Qt::KeyboardModifier, modifier);
    m_form->systolique->setFocus();

    QTest::keyClick(m_form->systolique, Qt::Key_F1, modifier);

    // (keyClick presses the modifier key on its own first.)
    QVERIFY(m_form->systolique->keys.contains(QKeyCombination(modifier, Qt::Key_F1)));
    // A request would have started the viewer before keyClick returned.
    QVERIFY(!m_help->isViewerRunning());
    QCOMPARE(starts(), 0);
}

void TestHHComp::f1InAnotherWindowDoesNothing_data()
{
    QTest::addColumn<bool>("modal");
    QTest::newRow("modal box over the form") << true;
    QTest::newRow("window of its own") << false;
}

void TestHHComp::f1InAnotherWindowDoesNothing()
{
    QFETCH(bool, modal);
    // The about box: a window of the program that is not the main window.
    std::unique_ptr<QWidget> window(modal ? static_cast<QWidget *>(new QDialog(m_form))
                                          : new QWidget);
    if (modal)
        static_cast<QDialog *>(window.get())->setModal(true);
    auto *field = new RecordingLineEdit(window.get());
    window->show();
    QVERIFY(waitUntilActive(window.get()));
    field->setFocus();

    QTest::keyClick(field, Qt::Key_F1);

    QVERIFY(field->sawKey(Qt::Key_F1));
    QVERIFY(!m_help->isViewerRunning());
    QCOMPARE(starts(), 0);
}

void TestHHComp::emptyHelpFileConsumesF1AndSendsNothing()
{
    m_help->setHelpFile(QString());
    DialogAnswerer answerer(Reply::ok());
    m_form->systolique->setFocus();

    QTest::keyClick(m_form->systolique, Qt::Key_F1);

    QVERIFY(!m_form->systolique->sawKey(Qt::Key_F1));
    QVERIFY(!m_help->isViewerRunning());
    QCOMPARE(answerer.count(QLatin1String(HHComp::errorBoxName)), 0);
}

void TestHHComp::oneViewerServesEveryRequest()
{
    m_help->display();
    const qint64 pid = m_help->viewerProcessId();
    QVERIFY(pid > 0);
    QTest::keyClick(m_form->naissance, Qt::Key_F1);
    m_help->display();

    QTRY_COMPARE(commands(), (QStringList{QStringLiteral("show index"),
                                          QStringLiteral("activateIdentifier context-0"),
                                          QStringLiteral("show index")}));
    QCOMPARE(starts(), 1);
    QCOMPARE(m_help->viewerProcessId(), pid);
}

void TestHHComp::deadViewerIsStartedAgain()
{
    // A viewer that dies after it has been open a while is no failure of
    // its start.
    m_help->setEarlyExitWindow(std::chrono::milliseconds(200));
    DialogAnswerer answerer(Reply::ok());
    m_help->display();
    // Started once the component has started the viewer, and its clock.
    QElapsedTimer open;
    open.start();
    const qint64 first = m_help->viewerProcessId();
    QVERIFY(first > 0);
    QTRY_COMPARE(commands().size(), 1);
    QTRY_VERIFY(open.elapsed() > m_help->earlyExitWindow().count());
    QCOMPARE(::kill(static_cast<pid_t>(first), SIGKILL), 0);
    QTRY_VERIFY(!m_help->isViewerRunning());

    m_help->display();

    QTRY_COMPARE(commands().size(), 2);
    QCOMPARE(starts(), 2);
    QVERIFY(m_help->viewerProcessId() != first);
    QCOMPARE(answerer.count(QLatin1String(HHComp::errorBoxName)), 0);
}

void TestHHComp::viewerClosedSoonAfterItsStartSaysNothing()
{
    // Closed by the user at once: it ends with status 0, which is no failure.
    DialogAnswerer answerer(Reply::ok());
    m_help->display();
    const qint64 pid = m_help->viewerProcessId();
    QVERIFY(pid > 0);
    QTRY_COMPARE(commands().size(), 1);
    QCOMPARE(::kill(static_cast<pid_t>(pid), SIGTERM), 0);
    QTRY_VERIFY(!m_help->isViewerRunning());
    QVERIFY(finishPendingEvents());

    QCOMPARE(answerer.count(QLatin1String(HHComp::errorBoxName)), 0);
}

void TestHHComp::viewerAskedForFrench_data()
{
    QTest::addColumn<QByteArray>("language"); // the user's LANGUAGE; null: unset
    QTest::addColumn<QString>("viewerLanguage");

    QTest::newRow("no LANGUAGE") << QByteArray() << QStringLiteral("fr");
    QTest::newRow("empty LANGUAGE") << QByteArray("") << QStringLiteral("fr");
    QTest::newRow("English") << QByteArray("en_US:en") << QStringLiteral("fr:en_US:en");
    QTest::newRow("French further down") << QByteArray("de:fr") << QStringLiteral("fr:de");
    QTest::newRow("a French of the user's own")
        << QByteArray("fr_CA:en") << QStringLiteral("fr_CA:en");
}

void TestHHComp::viewerAskedForFrench()
{
    QFETCH(QByteArray, language);
    QFETCH(QString, viewerLanguage);
    {
        // The user's settings while the viewer starts.
        const ScopedEnvironment userLanguage("LANGUAGE", language);
        const ScopedEnvironment userLocale("LC_ALL", QByteArrayLiteral("en_US.UTF-8"));
        m_help->display();
    }
    QTRY_COMPARE(commands().size(), 1);
    const QStringList env = logLines(QStringLiteral("env "));
    QVERIFY2(env.contains(QStringLiteral("LANGUAGE=") + viewerLanguage),
             qPrintable(env.join(u' ')));
    // The user's other settings are left as they were.
    QVERIFY2(env.contains(QStringLiteral("LC_ALL=en_US.UTF-8")), qPrintable(env.join(u' ')));
}

void TestHHComp::viewerClosedWithTheForm()
{
    m_help->display();
    const qint64 pid = m_help->viewerProcessId();
    QVERIFY(pid > 0);
    QTRY_COMPARE(commands().size(), 1);

    // The form goes without a close of its own: the viewer is ended with
    // the component, outright, and taken away as soon as the system says
    // so, with no wait of the component's.
    delete m_form;

    QVERIFY(m_help.isNull());
    QTRY_VERIFY2_WITH_TIMEOUT(processIsGone(pid), "the ended viewer taken away",
                              TimeLimits::moment);
}

void TestHHComp::viewerAskedToCloseGoesWithoutAWait()
{
    // As the program's window goes: the viewer is asked to close and goes
    // on its own, while the window goes; its end is no failure.
    DialogAnswerer answerer(Reply::ok());
    m_help->display();
    const qint64 pid = m_help->viewerProcessId();
    QVERIFY(pid > 0);
    QTRY_COMPARE(commands().size(), 1);

    m_help->askViewerToClose();
    // Asked, not waited for: the viewer is still ours to watch go.
    QTRY_VERIFY(viewerTerminated());
    QTRY_VERIFY(processIsGone(pid));
    QVERIFY(finishPendingEvents());
    QCOMPARE(answerer.count(QLatin1String(HHComp::errorBoxName)), 0);
    QVERIFY(!m_help->isViewerRunning());
    // The next request opens a new viewer.
    m_help->display();
    QTRY_COMPARE(starts(), 2);
    QVERIFY(m_help->viewerProcessId() != pid);
}

void TestHHComp::stoppedViewerOfAnotherCollectionIsEnded()
{
    // The help is asked for from another collection while the viewer open
    // on the first one does not answer (stopped): the new viewer opens at
    // once, and the stopped one, asked to close, is ended once the close
    // grace has passed, without a word.
    DialogAnswerer answerer(Reply::ok());
    m_help->display();
    const qint64 first = m_help->viewerProcessId();
    QVERIFY(first > 0);
    QTRY_COMPARE(commands().size(), 1);
    QCOMPARE(::kill(pid_t(first), SIGSTOP), 0);
    QTRY_VERIFY2(processIsStopped(first), "the viewer to stop");
    QTemporaryDir other;
    QVERIFY(copyBuiltHelp(other.path()));
    m_help->setSearchFolders({other.path()});

    QElapsedTimer asked;
    asked.start();
    m_help->display();

    QVERIFY2(asked.elapsed() < HelpTimes::closeGrace.count(), "the request waited on the viewer");
    const qint64 second = m_help->viewerProcessId();
    QVERIFY(second > 0 && second != first);
    QTRY_COMPARE(commands().size(), 2);
    QCOMPARE(logLines(QStringLiteral("arg ")).filter(QStringLiteral("Pulsidor.qhc")).last(),
             QDir(other.path()).filePath(QStringLiteral("Pulsidor.qhc")));
    QTRY_VERIFY2_WITH_TIMEOUT(processIsGone(first), "the stopped viewer to be ended",
                              HelpTimes::closeGrace.count() + 10000);
    QVERIFY(m_help->isViewerRunning());
    QCOMPARE(m_help->viewerProcessId(), second);
    QCOMPARE(answerer.count(QLatin1String(HHComp::errorBoxName)), 0);
}

void TestHHComp::collectionPlantedInWorkingFolderIsNotUsed_data()
{
    QTest::addColumn<bool>("defaultFolders");
    QTest::newRow("program folders") << true;
    QTest::newRow("folder given as relative") << false;
}

void TestHHComp::collectionPlantedInWorkingFolderIsNotUsed()
{
    QFETCH(bool, defaultFolders);
    QTemporaryDir planted;
    QFile plantedFile(QDir(planted.path()).filePath(QStringLiteral("Pulsidor.qhc")));
    QVERIFY(plantedFile.open(QIODevice::WriteOnly));
    plantedFile.close();
    // The test's own folder holds no help.
    QVERIFY(!QFile::exists(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Pulsidor.qhc"))));
    m_help->setSearchFolders(defaultFolders ? HelpLocator::defaultSearchFolders()
                                            : QStringList{QStringLiteral(".")});
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(planted.path()));
    DialogAnswerer answerer(Reply::ok());

    m_help->display();

    QDir::setCurrent(before);
    QCOMPARE(answerer.count(QLatin1String(HHComp::errorBoxName)), 1);
    QVERIFY(answerer.last().text.contains(QStringLiteral("introuvable")));
    QVERIFY(!m_help->isViewerRunning());
    QCOMPARE(starts(), 0);
}

void TestHHComp::messageWhenHelpCannotOpen_data()
{
    QTest::addColumn<bool>("byF1");
    QTest::addColumn<HelpBreakage>("breakage");
    QTest::addColumn<bool>("viewerStarts"); // and fails at once
    QTest::addColumn<QString>("reason");

    const auto notFound = [](const char *file) {
        return QStringLiteral("le fichier d'aide «\u00a0%1\u00a0» est introuvable.")
            .arg(QLatin1String(file));
    };
    const auto damaged = [](const char *file) {
        return QStringLiteral("le fichier d'aide «\u00a0%1\u00a0» est illisible ou abîmé.")
            .arg(QLatin1String(file));
    };
    const QString notInstalled =
        QStringLiteral("la visionneuse d'aide (Qt Assistant) n'est pas installée.");
    const QString endedAtOnce =
        QStringLiteral("la visionneuse d'aide s'est arrêtée aussitôt après son démarrage.");

    const HelpBreakage noCollection = [](HelpFixture &f) { QVERIFY(QFile::remove(f.qhc)); };
    const HelpBreakage noDocumentation = [](HelpFixture &f) { QVERIFY(QFile::remove(f.qch)); };
    // Every page's data overwritten in place, the file otherwise sound.
    const HelpBreakage overwritten = [](HelpFixture &f) {
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("overwrite"));
            db.setDatabaseName(f.qch);
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("UPDATE FileDataTable SET Data = zeroblob(64)")));
            QVERIFY(query.numRowsAffected() > 0);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("overwrite"));
    };
    const HelpBreakage noViewer = [](HelpFixture &f) {
        f.help->setViewerProgram(QStringLiteral("/nonexistent/assistant"));
    };
    // A file that is no program: without, then with, the execute bit.
    const auto notAProgram = [](bool executable) {
        return HelpBreakage([executable](HelpFixture &f) {
            const QString path = QDir(f.scratch).filePath(QStringLiteral("assistant"));
            QVERIFY(writeFile(path, "\x01\x02 not a program\n"));
            if (executable)
                QVERIFY(QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner));
            f.help->setViewerProgram(path);
        });
    };
    // The viewer fails right after its start (the stand-in's way to fail).
    const auto viewerFails = [](const char *how) {
        return HelpBreakage([how](HelpFixture &f) {
            f.setEnvironment("PULSIDOR_FAKE_VIEWER_FAIL", QByteArray(how));
        });
    };

    QTest::newRow("Aide, no collection")
        << false << noCollection << false << notFound("Pulsidor.qhc");
    QTest::newRow("F1, no collection") << true << noCollection << false << notFound("Pulsidor.qhc");
    QTest::newRow("Aide, empty collection")
        << false << HelpBreakage([](HelpFixture &f) { QVERIFY(writeFile(f.qhc, QByteArray())); })
        << false << damaged("Pulsidor.qhc");
    QTest::newRow("Aide, collection is no collection") << false << HelpBreakage([](HelpFixture &f) {
        QVERIFY(writeFile(f.qhc, "not a help collection\n"));
    }) << false << damaged("Pulsidor.qhc");
    // What the collection registers, checked as the viewer reads it.
    QTest::newRow("Aide, no documentation file")
        << false << noDocumentation << false << notFound("Pulsidor.qch");
    QTest::newRow("F1, no documentation file")
        << true << noDocumentation << false << notFound("Pulsidor.qch");
    // A copy broken off: the file's header is there, not its tables.
    QTest::newRow("Aide, documentation file cut short")
        << false << HelpBreakage([](HelpFixture &f) {
               QFile file(f.qch);
               QVERIFY(file.open(QIODevice::ReadOnly));
               const QByteArray head = file.read(4096);
               file.close();
               QVERIFY(writeFile(f.qch, head));
           })
        << false << damaged("Pulsidor.qch");
    // A sound help file of another namespace, under our file's name.
    QTest::newRow("Aide, documentation file of another help")
        << false << HelpBreakage([](HelpFixture &f) {
               QVERIFY(replaceWithOnePageHelp(f.qch, "other.help", "doc"));
           })
        << false << damaged("Pulsidor.qch");
    // Our namespace, but not our pages: the start page and the index are
    // opened before the viewer is.
    QTest::newRow("Aide, documentation file's pages overwritten")
        << false << overwritten << false << damaged("Pulsidor.qch");
    QTest::newRow("F1, documentation file's pages overwritten")
        << true << overwritten << false << damaged("Pulsidor.qch");
    // A help file of our namespace with a page of its own only.
    QTest::newRow("Aide, documentation file of our name without our pages")
        << false << HelpBreakage([](HelpFixture &f) {
               QVERIFY(replaceWithOnePageHelp(f.qch, "pulsidor.aide", "aide"));
           })
        << false << damaged("Pulsidor.qch");
    QTest::newRow("Aide, no viewer") << false << noViewer << false << notInstalled;
    QTest::newRow("F1, no viewer") << true << noViewer << false << notInstalled;
    QTest::newRow("Aide, viewer not executable")
        << false << notAProgram(false) << false << notInstalled;
    QTest::newRow("Aide, viewer cannot start")
        << false << notAProgram(true) << false
        << QStringLiteral("la visionneuse d'aide n'a pas pu démarrer.");
    // The viewer fails right after its start, as when it cannot reach the
    // display.
    QTest::newRow("Aide, viewer ends at once with an error")
        << false << viewerFails("1") << true << endedAtOnce;
    QTest::newRow("F1, viewer ends at once with an error")
        << true << viewerFails("3") << true << endedAtOnce;
    QTest::newRow("Aide, viewer crashes at once")
        << false << viewerFails("abort") << true << endedAtOnce;
    // The user's data folder cannot be written: the viewer's own folder
    // there is named (a file stands where a folder would be made).
    QTest::newRow("Aide, viewer ends at once, home folder not writable")
        << false << HelpBreakage([](HelpFixture &f) {
               f.setEnvironment("PULSIDOR_FAKE_VIEWER_FAIL", QByteArrayLiteral("1"));
               const QString blocker = QDir(f.scratch).filePath(QStringLiteral("home-file"));
               QVERIFY(writeFile(blocker, "a file, not a folder\n"));
               f.setEnvironment("XDG_DATA_HOME",
                                QFile::encodeName(blocker + QStringLiteral("/share")));
               f.dataFolder = blocker + QStringLiteral("/share/pulsidor/aide");
           })
        << true
        << QStringLiteral("la visionneuse d'aide s'est arrêtée aussitôt après son "
                          "démarrage\u00a0: elle n'a pas pu créer son dossier «\u00a0%1\u00a0».");
}

void TestHHComp::messageWhenHelpCannotOpen()
{
    QFETCH(bool, byF1);
    QFETCH(HelpBreakage, breakage);
    QFETCH(bool, viewerStarts);
    QFETCH(QString, reason);

    HelpFixture fixture;
    fixture.qhc = m_programDir->filePath(QStringLiteral("Pulsidor.qhc"));
    fixture.qch = m_programDir->filePath(QStringLiteral("Pulsidor.qch"));
    fixture.scratch = m_scratch->path();
    fixture.help = m_help;
    breakage(fixture);
    if (QTest::currentTestFailed())
        return;
    if (!fixture.dataFolder.isEmpty())
        reason = reason.arg(fixture.dataFolder);
    // The box opens for real: its caption, icon and button are those drawn.
    DialogAnswerer answerer(Reply::ok(), DialogAnswerer::Boxes::OnScreen);

    if (byF1)
        QTest::keyClick(m_form->systolique, Qt::Key_F1);
    else
        m_help->display();

    // A viewer that fails at its start is told of once its end is seen.
    QTRY_COMPARE(answerer.count(QLatin1String(HHComp::errorBoxName)), 1);
    // The viewer that starts from here on meets the world as it was.
    fixture.environment.clear();
    QCOMPARE(answerer.last().caption, QString::fromUtf8(Program::title));
    QCOMPARE(answerer.last().icon, QMessageBox::Warning);
    QCOMPARE(answerer.last().buttons.size(), 1);
    QCOMPARE(answerer.last().text,
             QStringLiteral("L'aide n'a pas pu être ouverte\u00a0: ") + reason);
    QVERIFY(!m_form->systolique->sawKey(Qt::Key_F1));
    QVERIFY(!m_help->isViewerRunning());
    // The viewer was started only when what it needs is there.
    QCOMPARE(starts(), viewerStarts ? 1 : 0);
    // The program carries on: the form is there and takes its keys.
    QVERIFY(m_form->isVisible());
    QTest::keyClick(m_form->systolique, Qt::Key_Up);
    QCOMPARE(m_form->systolique->value(), 126);
    // Once the fault is gone, the help opens (no new box).
    if (viewerStarts) {
        m_help->display();
        QTRY_COMPARE(commands(), QStringList{QStringLiteral("show index")});
        QCOMPARE(answerer.count(QLatin1String(HHComp::errorBoxName)), 1);
    }
}

// Where the help engine's module is looked for: a row of folders (the
// test's own folder holds the built module), and what comes of it.
enum class EngineFolder { Program, Empty, Damaged, Relative };
Q_DECLARE_METATYPE(QList<EngineFolder>)

void TestHHComp::helpEngineFromTheProgramsFoldersOnly_data()
{
    QTest::addColumn<QList<EngineFolder>>("folders");
    QTest::addColumn<QString>("problem"); // empty: loaded and read
    using F = EngineFolder;
    QTest::newRow("beside the program") << QList<F>{F::Program} << QString();
    QTest::newRow("in the second folder") << QList<F>{F::Empty, F::Program} << QString();
    QTest::newRow("in no folder") << QList<F>{F::Empty} << QStringLiteral("introuvable");
    QTest::newRow("no folder") << QList<F>{} << QStringLiteral("introuvable");
    // The working folder holds the real module, and is never looked in.
    QTest::newRow("a relative folder") << QList<F>{F::Relative} << QStringLiteral("introuvable");
    QTest::newRow("damaged, first") << QList<F>{F::Damaged, F::Program} << QStringLiteral("abîmé");
}

void TestHHComp::helpEngineFromTheProgramsFoldersOnly()
{
    QFETCH(QList<EngineFolder>, folders);
    QFETCH(QString, problem);
    const QString programFolder = QCoreApplication::applicationDirPath();
    QVERIFY(QFile::exists(QDir(programFolder).filePath(HelpLocator::helpEngineFileName())));
    QTemporaryDir empty;
    QTemporaryDir damaged;
    QFile cut(QDir(damaged.path()).filePath(HelpLocator::helpEngineFileName()));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    cut.write("\x7f"
              "ELF cut short");
    cut.close();
    QStringList paths;
    for (const EngineFolder folder : folders) {
        switch (folder) {
        case EngineFolder::Program:
            paths << programFolder;
            break;
        case EngineFolder::Empty:
            paths << empty.path();
            break;
        case EngineFolder::Damaged:
            paths << damaged.path();
            break;
        case EngineFolder::Relative:
            paths << QStringLiteral(".");
            break;
        }
    }
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(programFolder));
    CollectionCheck check(HHComp::contextZeroIdentifier, paths);
    const QString said = check.loadReader().value_or(Refusal()).message;
    const HelpCollectionReader *reader = check.reader();
    QDir::setCurrent(before);

    if (!problem.isEmpty()) {
        QVERIFY2(said.contains(problem), qPrintable(said));
        QVERIFY(said.contains(HelpLocator::helpEngineFileName()));
        QVERIFY(!reader);
        return;
    }
    QCOMPARE(said, QString());
    QVERIFY(reader);
    // The module reads the built collection as the viewer will.
    const HelpCollectionFacts facts =
        reader->read(QDir(QStringLiteral(BUILT_HELP_DIR)).filePath(QStringLiteral("Pulsidor.qhc")),
                     HHComp::contextZeroIdentifier);
    QVERIFY(facts.opens);
    QCOMPARE(facts.documentations.size(), 1);
    QCOMPARE(facts.declaredNamespaces, facts.documentations);
    QVERIFY(facts.identifierFound);
    QVERIFY(facts.identifierTopicIsPage);
}

void TestHHComp::realAssistantStartsTakesCommandsAndCloses()
{
    const QString assistant = HHComp::findViewer();
    if (assistant.isEmpty())
        QSKIP("Qt Assistant is not installed (Debian package assistant-qt6)");
    // Assistant keeps its copy of the collection under the data home: a
    // scratch one here.
    m_help->setViewerProgram(QString());
    m_help->setSearchFolders({QStringLiteral(BUILT_HELP_DIR)});
    {
        const ScopedEnvironment dataHome("XDG_DATA_HOME", QFile::encodeName(m_scratch->path()));
        m_help->display();
    }

    const qint64 pid = m_help->viewerProcessId();
    QVERIFY(pid > 0);
    // It opened our collection, and read the request.
    QTRY_VERIFY_WITH_TIMEOUT(
        QFile::exists(m_scratch->filePath(QStringLiteral("pulsidor/aide/Pulsidor.qhc"))),
        TimeLimits::process);
    QTRY_COMPARE_WITH_TIMEOUT(unreadInput(pid), 0, TimeLimits::process);

    // F1 is the form's key while the form has the keyboard. Under Wayland
    // the compositor may give the keyboard to the viewer's new window, and
    // no program can take it back (the user clicks the form): F1 is then
    // the viewer's, and is not sent here.
    if (waitUntilActive(m_form)) {
        QTest::keyClick(m_form->naissance, Qt::Key_F1);
        QVERIFY(!m_form->naissance->sawKey(Qt::Key_F1));
        QCOMPARE(m_help->viewerProcessId(), pid);
        QTRY_COMPARE_WITH_TIMEOUT(unreadInput(pid), 0, TimeLimits::process);
    } else {
        QVERIFY(QGuiApplication::platformName().startsWith(QLatin1String("wayland")));
    }
    QVERIFY(m_help->isViewerRunning());

    delete m_form;
    QTRY_VERIFY2_WITH_TIMEOUT(processIsGone(pid), "the ended viewer taken away",
                              TimeLimits::moment);
}

void TestHHComp::realAssistantEndedBySignalOpensAtTheNextRequest_data()
{
    QTest::addColumn<int>("signalNumber");
    // Whether the component has seen the viewer go before it is asked
    // again; if not, it learns of the end at the request itself.
    QTest::addColumn<bool>("noticed");
    QTest::newRow("SIGTERM") << int(SIGTERM) << true;
    QTest::newRow("SIGHUP") << int(SIGHUP) << true;
    QTest::newRow("SIGKILL") << int(SIGKILL) << true;
    QTest::newRow("SIGTERM, asked again at once") << int(SIGTERM) << false;
    QTest::newRow("SIGKILL, asked again at once") << int(SIGKILL) << false;
}

void TestHHComp::realAssistantEndedBySignalOpensAtTheNextRequest()
{
    // The real viewer, ended by a signal (the user's kill, the end of a
    // desktop session) soon after its start: nothing of its own failed,
    // and the next request opens the help in a new viewer, without a word.
    QFETCH(int, signalNumber);
    QFETCH(bool, noticed);
    const QString assistant = HHComp::findViewer();
    if (assistant.isEmpty())
        QSKIP("Qt Assistant is not installed (Debian package assistant-qt6)");
    m_help->setViewerProgram(QString());
    m_help->setSearchFolders({QStringLiteral(BUILT_HELP_DIR)});
    // However slow the machine, the signal comes within the time in which
    // a viewer that ends is said to have failed at its start.
    m_help->setEarlyExitWindow(std::chrono::minutes(10));
    // Assistant keeps its copy of the collection under the data home: a
    // scratch one, for both viewers.
    const ScopedEnvironment dataHome("XDG_DATA_HOME", QFile::encodeName(m_scratch->path()));
    DialogAnswerer answerer(Reply::ok());

    m_help->display();
    const qint64 first = m_help->viewerProcessId();
    QVERIFY(first > 0);
    // Up, its copy of the collection made, the request read.
    QTRY_VERIFY_WITH_TIMEOUT(
        QFile::exists(m_scratch->filePath(QStringLiteral("pulsidor/aide/Pulsidor.qhc"))),
        TimeLimits::process);
    QTRY_COMPARE_WITH_TIMEOUT(unreadInput(first), 0, TimeLimits::process);

    QCOMPARE(::kill(pid_t(first), signalNumber), 0);
    if (noticed) {
        QTRY_VERIFY_WITH_TIMEOUT(!m_help->isViewerRunning(), TimeLimits::answer);
        QVERIFY(finishPendingEvents());
    } else {
        // No event is handled until the request: the component has not
        // seen the viewer go, which the system has ready for its parent
        // (every thread of it ended).
        const auto endReady = [first] {
            siginfo_t info = {};
            if (::waitid(P_PID, id_t(first), &info, WEXITED | WNOHANG | WNOWAIT | __WALL) != 0)
                return errno == ECHILD; // collected already
            return info.si_pid == pid_t(first);
        };
        QDeadlineTimer ended(TimeLimits::answer);
        while (!endReady() && !ended.hasExpired())
            QThread::msleep(1);
        QVERIFY2(endReady(), "the viewer outlived its signal");
    }

    m_help->display();
    const qint64 second = m_help->viewerProcessId();
    QVERIFY(second > 0);
    QVERIFY(second != first);
    QTRY_COMPARE_WITH_TIMEOUT(unreadInput(second), 0, TimeLimits::process);
    QVERIFY(finishPendingEvents());
    QVERIFY2(m_help->isViewerRunning(), "the new viewer stopped");
    QCOMPARE(answerer.count(QLatin1String(HHComp::errorBoxName)), 0);
}

QTEST_MAIN(TestHHComp)
#include "test_hhcomp.moc"
