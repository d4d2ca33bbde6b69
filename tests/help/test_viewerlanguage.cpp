// The program as built speaks French whatever the system's language: the
// texts Qt gives it and the help viewer it opens, read on the accessibility
// bus as a screen reader reads them.
#include "support/desktopsession.h"
#include "support/timelimits.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTest>

#include <memory>

// Starts the built program once for each set of locale variables, and checks on the accessibility
// bus that its controls' spoken roles and its help viewer's menus and panes are in French. One
// desktop session and one reader, made by initTestCase, serve all the rows; each row starts a
// program of its own on that session's display, finds it by its process id, opens the viewer from
// it and ends it before the next row.
class TestViewerLanguage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void frenchWhateverTheLocale_data();
    void frenchWhateverTheLocale();

private:
    // The reader connects to a bus address that the session gives, so the session is declared
    // first: members are destroyed in reverse order, and the reader goes before the bus it uses.
    std::unique_ptr<DesktopSession> m_session;
    std::unique_ptr<AccessibilityReader> m_reader;
};

void TestViewerLanguage::initTestCase()
{
    const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // The French words compared below come from Qt's own catalogues, so without them the rows
    // would fail on the machine's setup; a skip here skips them all.
    if (!QFile::exists(QDir(translations).filePath(QStringLiteral("assistant_fr.qm"))))
        QSKIP("Qt's French translations are not installed (Debian package qt6-translations-l10n)");
    const QString missing = DesktopSession::missingTools();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));

    m_session = std::make_unique<DesktopSession>();
    const std::optional<Refusal> failed = m_session->start();
    // The message may be evaluated even when start() succeeded, and an empty optional must not be
    // dereferenced.
    QVERIFY2(!failed, qPrintable(failed ? failed->message : QString()));
    m_reader = std::make_unique<AccessibilityReader>(m_session->accessibilityBusAddress());
    QVERIFY(m_reader->isConnected());
}

void TestViewerLanguage::cleanupTestCase()
{
    // Either pointer is null when initTestCase stopped early; reset() then does nothing.
    m_reader.reset();
    m_session.reset();
}

void TestViewerLanguage::frenchWhateverTheLocale_data()
{
    // The user's language settings, NAME=value.
    QTest::addColumn<QStringList>("settings");

    QTest::newRow("English locale") << QStringList{QStringLiteral("LANG=en_US.UTF-8")};
    // LC_ALL overrides LANG and the other LC_ variables.
    QTest::newRow("C locale") << QStringList{QStringLiteral("LANG=C"), QStringLiteral("LC_ALL=C")};
    QTest::newRow("English, with a list of languages")
        << QStringList{QStringLiteral("LANG=en_US.UTF-8"), QStringLiteral("LANGUAGE=en_US:en")};
    QTest::newRow("English for everything")
        << QStringList{QStringLiteral("LANG=en_US.UTF-8"), QStringLiteral("LC_ALL=en_US.UTF-8")};
    // LC_MESSAGES overrides LANG for texts alone, so this user has French dates and numbers but
    // asks for English messages.
    QTest::newRow("French regional settings, English messages") << QStringList{
        QStringLiteral("LANG=fr_FR.UTF-8"), QStringLiteral("LC_MESSAGES=en_US.UTF-8")};
}

void TestViewerLanguage::frenchWhateverTheLocale()
{
    QFETCH(QStringList, settings);
    using Node = AccessibilityReader::Node;

    // Starts empty, not from systemEnvironment(), so that no language variable of the machine
    // running the test mixes with the row's.
    QProcessEnvironment environment;
    // Splits at the first equals sign: "LANG=en_US.UTF-8" gives LANG and en_US.UTF-8, and any
    // later sign would stay in the value.
    for (const QString &setting : settings)
        environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    environment.insert(QStringLiteral("DISPLAY"), m_session->display());
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_session->sessionBusAddress());
    // As with a screen reader running: the program and its viewer take part
    // in the accessibility bus.
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    ProgramProcess program(environment);
    const std::optional<Refusal> failed = program.start();
    QVERIFY2(!failed, qPrintable(failed ? failed->message : QString()));

    // The program: what a screen reader says of its controls comes from Qt's
    // texts, French.
    Node application;
    // The program joins the bus some time after it starts, hence the polling; the assignment
    // inside the condition keeps the node that ended the wait.
    QTRY_VERIFY_WITH_TIMEOUT(
        (application = m_reader->applicationOfProcess(program.pid())).isValid(),
        TimeLimits::process);
    // Selects by roleName, which stays English ("push button"), while the checks below compare
    // localizedRoleName, the translated one.
    const auto control = [&](const QString &role, const QString &name) {
        return m_reader->find(application, [&](const Node &node) {
            return m_reader->roleName(node) == role && m_reader->name(node) == name;
        });
    };
    const Node surname = control(QStringLiteral("text"), QStringLiteral("Nom"));
    QVERIFY(surname.isValid());
    QCOMPARE(m_reader->localizedRoleName(surname), QStringLiteral("texte"));
    const Node help = control(QStringLiteral("push button"), QStringLiteral("Aide"));
    QVERIFY(help.isValid());
    QCOMPARE(m_reader->localizedRoleName(help), QStringLiteral("bouton"));

    // The help viewer it opens.
    const qint64 viewer = program.openHelp();
    QVERIFY2(viewer > 0, "the help viewer did not open");
    Node viewerApplication;
    QTRY_VERIFY_WITH_TIMEOUT((viewerApplication = m_reader->applicationOfProcess(viewer)).isValid(),
                             TimeLimits::process);
    const QStringList menus = {QStringLiteral("Fichier"),   QStringLiteral("Édition"),
                               QStringLiteral("Affichage"), QStringLiteral("Aller"),
                               QStringLiteral("Signets"),   QStringLiteral("Aide")};
    // Retried because the viewer can be on the bus before its menus are; the list must match
    // whole, in order.
    QTRY_COMPARE_WITH_TIMEOUT(
        m_reader->childNamesOfRole(viewerApplication, QStringLiteral("menu bar")), menus,
        TimeLimits::process);
    const QStringList panes = {QStringLiteral("Sommaire"), QStringLiteral("Index"),
                               QStringLiteral("Signets"), QStringLiteral("Recherche")};
    // Only the first four tabs are compared; any after them are ignored.
    QCOMPARE(m_reader->childNamesOfRole(viewerApplication, QStringLiteral("page tab list"))
                 .mid(0, panes.size()),
             panes);

    // Waits for the end, so that the next row's program does not start beside this one.
    program.process().terminate();
    QVERIFY(program.process().waitForFinished(TimeLimits::done));
}

QTEST_GUILESS_MAIN(TestViewerLanguage)
#include "test_viewerlanguage.moc"
