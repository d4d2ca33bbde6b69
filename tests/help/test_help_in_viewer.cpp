// Every help page as the user first sees it: in the real help viewer (Qt
// Assistant), in the window it opens with when it has never been opened
// before, on a private X server (support/with-xvfb.sh). A page fits when it
// cannot be scrolled sideways: no table, picture or word is wider than the
// viewer's page area.
//
// When a page does not fit, its two pictures (before and after the attempt
// to scroll it) are left in the folder PULSIDOR_HELP_PICTURES, if set.

#include "about/help/hhcomp.h"
#include "support/helpviewer.h"
#include "support/timelimits.h"
#include "support/tools.h"
#include "support/xconnection.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The pages of the help project, in its order.
QStringList helpPages()
{
    QFile project(QStringLiteral(HELP_PROJECT));
    if (!project.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression file(QStringLiteral("<file>html/([^<]+\\.html)</file>"));
    QStringList pages;
    for (auto m = file.globalMatch(QString::fromUtf8(project.readAll())); m.hasNext();)
        pages.append(m.next().captured(1));
    return pages;
}

} // namespace

class TestHelpInViewer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void pageFitsTheFirstWindow_data();
    void pageFitsTheFirstWindow();

private:
    void send(const QString &command);
    // The window's picture once it has stopped changing (and, when `unlike`
    // is given, once it differs from it); a null image after `timeoutMs`.
    QImage settled(const QImage &unlike = QImage(), int timeoutMs = TimeLimits::process);
    bool pointer(const QStringList &arguments);
    void keepPictures(const QString &page, const QImage &before, const QImage &after);

    XConnection m_server;
    QTemporaryDir m_home;
    QProcess m_viewer;
    xcb_window_t m_window = 0;
    QSize m_size;
    QImage m_shown;
    // The page shown: at first the collection's start page.
    QString m_current = QStringLiteral("presentation.html");
};

void TestHelpInViewer::initTestCase()
{
    QVERIFY(m_server.isConnected());
    QVERIFY(m_home.isValid());
    const QString viewer = HHComp::findViewer();
    QVERIFY2(!viewer.isEmpty(), "Qt Assistant is not installed");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
             "xdotool is not installed");

    // The collection as the program installs it, in a home of its own: the
    // viewer has never been opened there, so it opens with its first window.
    for (const char *name : {"Pulsidor.qhc", "Pulsidor.qch"})
        QVERIFY2(QFile::copy(QStringLiteral(BUILT_HELP_DIR "/") + QLatin1String(name),
                             m_home.filePath(QLatin1String(name))),
                 name);
    QVERIFY(startViewerInHome(m_viewer, viewer, m_home.path()));

    QTRY_VERIFY_WITH_TIMEOUT((m_window = m_server.shownWindowOf(m_viewer.processId(), &m_size)),
                             TimeLimits::process);
    // Its start page, drawn.
    m_shown = settled();
    QVERIFY(!m_shown.isNull());
    qInfo("the viewer's first window: %d x %d", m_size.width(), m_size.height());
}

void TestHelpInViewer::cleanupTestCase()
{
    stopViewer(m_viewer);
}

void TestHelpInViewer::send(const QString &command)
{
    m_viewer.write((command + QLatin1Char('\n')).toUtf8());
    m_viewer.waitForBytesWritten(3000);
}

QImage TestHelpInViewer::settled(const QImage &unlike, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    QImage last;
    while (waited.elapsed() < timeoutMs) {
        QTest::qWait(250);
        const QImage now = m_server.picture(m_window, m_size);
        if (!now.isNull() && now == last && (unlike.isNull() || now != unlike))
            return now;
        last = now;
    }
    return QImage();
}

bool TestHelpInViewer::pointer(const QStringList &arguments)
{
    const ToolRun xdotool = runTool(QStringLiteral("xdotool"), arguments);
    if (!xdotool.ok())
        qWarning("%s", qPrintable(xdotool.failure));
    return xdotool.ok();
}

void TestHelpInViewer::keepPictures(const QString &page, const QImage &before, const QImage &after)
{
    const QString folder = qEnvironmentVariable("PULSIDOR_HELP_PICTURES");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    before.save(QDir(folder).filePath(page + QStringLiteral("-shown.png")));
    after.save(QDir(folder).filePath(page + QStringLiteral("-scrolled.png")));
}

void TestHelpInViewer::pageFitsTheFirstWindow_data()
{
    QTest::addColumn<QString>("page");
    const QStringList pages = helpPages();
    QVERIFY(pages.size() >= 7);
    for (const QString &page : pages)
        QTest::newRow(qPrintable(page)) << page;
}

void TestHelpInViewer::pageFitsTheFirstWindow()
{
    QFETCH(QString, page);
    if (page != m_current) {
        send(QStringLiteral("setSource qthelp://pulsidor.aide/aide/html/") + page);
        QVERIFY2(!settled(m_shown).isNull(), "the page did not show");
        m_current = page;
    }

    // The pointer over the page area (on the right of the first window),
    // then a few notches of the sideways wheel.
    const QString id = QString::number(m_window);
    const QString x = QString::number(m_size.width() - 48);
    const QString y = QString::number(m_size.height() / 2);
    QVERIFY(pointer({QStringLiteral("mousemove"), QStringLiteral("--window"), id, x, y}));
    const QImage before = settled();
    QVERIFY(!before.isNull());
    QVERIFY(pointer({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("4"),
                     QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("7")}));
    const QImage after = settled();
    QVERIFY(!after.isNull());
    m_shown = after;
    if (before != after) {
        keepPictures(page, before, after);
        // Back to the left edge for the next page.
        pointer({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("40"),
                 QStringLiteral("--delay"), QStringLiteral("10"), QStringLiteral("6")});
        m_shown = settled();
    }
    QVERIFY2(before == after,
             qPrintable(QStringLiteral("%1 scrolls sideways in the viewer's first window "
                                       "(%2 x %3)")
                            .arg(page)
                            .arg(m_size.width())
                            .arg(m_size.height())));
}

QTEST_GUILESS_MAIN(TestHelpInViewer)
#include "test_help_in_viewer.moc"
