// The words a physician types in the help viewer's index, typed in the real
// viewer (Qt Assistant) on a private X server and read back on the
// accessibility bus as a screen reader reads it: the entry the viewer picks
// for each leads to its page.
#include "about/help/hhcomp.h"
#include "support/desktopsession.h"
#include "support/helpviewer.h"
#include "support/timelimits.h"
#include "typedwords.h"

#include <QHelpEngineCore>
#include <QHelpLink>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestIndexInViewer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void typedWordFindsItsPage_data();
    void typedWordFindsItsPage();

private:
    using Node = AccessibilityReader::Node;
    // The entry of the index list that the viewer has selected: its text,
    // empty when none is.
    QString selectedEntry() const;
    // The page that an index entry opens, empty when it does not lead to
    // exactly one.
    QString pageOf(const QString &entry) const;

    std::unique_ptr<DesktopSession> m_session;
    std::unique_ptr<AccessibilityReader> m_reader;
    std::unique_ptr<QHelpEngineCore> m_engine;
    QTemporaryDir m_home;
    QProcess m_viewer;
    Node m_field;
    Node m_list;
};

void TestIndexInViewer::initTestCase()
{
    const QString missing = DesktopSession::missingTools();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
    const QString viewer = HHComp::findViewer();
    QVERIFY2(!viewer.isEmpty(), "Qt Assistant is not installed");
    QVERIFY(m_home.isValid());
    for (const char *name : {"Pulsidor.qhc", "Pulsidor.qch"})
        QVERIFY2(QFile::copy(QStringLiteral(BUILT_HELP_DIR "/") + QLatin1String(name),
                             m_home.filePath(QLatin1String(name))),
                 name);
    // The entries' pages, read from a copy of the collection of its own.
    QVERIFY(QFile::copy(m_home.filePath(QStringLiteral("Pulsidor.qhc")),
                        m_home.filePath(QStringLiteral("read.qhc"))));
    m_engine = std::make_unique<QHelpEngineCore>(m_home.filePath(QStringLiteral("read.qhc")));
    m_engine->setReadOnly(true);
    QVERIFY(m_engine->setupData());

    m_session = std::make_unique<DesktopSession>();
    const std::optional<Refusal> failed = m_session->start();
    QVERIFY2(!failed, qPrintable(failed ? failed->message : QString()));
    m_reader = std::make_unique<AccessibilityReader>(m_session->accessibilityBusAddress());
    QVERIFY(m_reader->isConnected());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("DISPLAY"), m_session->display());
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_session->sessionBusAddress());
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    QVERIFY(startViewerInHome(m_viewer, viewer, m_home.path(), environment));

    Node application;
    QTRY_VERIFY_WITH_TIMEOUT(
        (application = m_reader->applicationOfProcess(m_viewer.processId())).isValid(),
        TimeLimits::process);
    // The index pane, shown as the program shows it.
    m_viewer.write("show index\n");
    QVERIFY(m_viewer.waitForBytesWritten(3000));

    // The pane: its search field beside the list of entries.
    const auto childOfRole = [&](const Node &parent, const QString &role) {
        for (const Node &child : m_reader->children(parent))
            if (m_reader->roleName(child) == role)
                return child;
        return Node();
    };
    Node pane;
    QTRY_VERIFY_WITH_TIMEOUT((pane = m_reader->find(
                                  application,
                                  [&](const Node &node) {
                                      return childOfRole(node, "text").isValid() &&
                                             childOfRole(node, "list").isValid();
                                  },
                                  12))
                                 .isValid(),
                             TimeLimits::process);
    m_field = childOfRole(pane, QStringLiteral("text"));
    m_list = childOfRole(pane, QStringLiteral("list"));
    // The index, built: its entries listed.
    QTRY_VERIFY_WITH_TIMEOUT(!m_reader->children(m_list).isEmpty(), TimeLimits::process);
}

void TestIndexInViewer::cleanupTestCase()
{
    stopViewer(m_viewer);
    m_reader.reset();
    m_session.reset();
}

QString TestIndexInViewer::selectedEntry() const
{
    for (const Node &entry : m_reader->children(m_list))
        if (m_reader->isSelected(entry))
            return m_reader->name(entry);
    return QString();
}

QString TestIndexInViewer::pageOf(const QString &entry) const
{
    const QList<QHelpLink> links = m_engine->documentsForKeyword(entry);
    if (links.size() != 1)
        return QString();
    return links.first().url.adjusted(QUrl::RemoveFragment).fileName();
}

void TestIndexInViewer::typedWordFindsItsPage_data()
{
    addTypedWordRows();
}

void TestIndexInViewer::typedWordFindsItsPage()
{
    QFETCH(QString, typed);
    QFETCH(QString, page);
    // The viewer filters its index as the field changes, and picks the
    // entry that best matches before it answers the edit.
    QVERIFY(m_reader->setText(m_field, typed));
    QCOMPARE(m_reader->text(m_field), typed);
    QString entry;
    QTRY_VERIFY_WITH_TIMEOUT(!(entry = selectedEntry()).isEmpty(), TimeLimits::process);
    QVERIFY2(pageOf(entry) == page,
             qPrintable(QStringLiteral("«%1» selects «%2», which leads to «%3»")
                            .arg(typed, entry, pageOf(entry))));
}

QTEST_GUILESS_MAIN(TestIndexInViewer)
#include "test_index_in_viewer.moc"
