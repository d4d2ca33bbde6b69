// The caption of every window and box, as a window manager reads it from the
// X server: the program runs as its start-up builds it, on a private X
// server (support/with-xvfb.sh), and the test reads WM_NAME and _NET_WM_NAME
// of each window through a connection of its own.

#include "about/help/hhcomp.h"
#include "about/propos.h"
#include "app/errorbox.h"
#include "app/principal.h"
#include "app/startup.h"
#include "common/config.h"
#include "common/messages.h"
#include "support/modalwatch.h"
#include "support/timelimits.h"
#include "support/xconnection.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

struct Caption {
    QString wmName;
    QString netWmName;
};

// The window's two captions, once both read `expected` or after a while:
// what the window system holds may lag a little behind the window.
Caption captionOf(const XConnection &server, const QWidget *window, const QString &expected)
{
    const auto id = xcb_window_t(window->winId());
    Caption caption;
    QElapsedTimer waited;
    waited.start();
    do {
        QCoreApplication::processEvents();
        caption = {server.text(id, "WM_NAME"), server.text(id, "_NET_WM_NAME")};
        if (caption.wmName == expected && caption.netWmName == expected)
            break;
        QTest::qWait(20);
    } while (waited.elapsed() < TimeLimits::moment);
    return caption;
}

enum class Box { MainWindow, QuitQuestion, ErrorBox, HelpWarning, AboutBox };

} // namespace

class TestCaptions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void caption_data();
    void caption();
    void desktopKnowsTheProgram();
    void noPastNameIsLeftInTheSelection();

private:
    void click(const char *icon);
    // Opens the box as the user does, reads its captions while it is open
    // and closes it; returns once it is closed.
    Caption openAndRead(Box box, const QString &expected);

    XConnection m_server;
    QTemporaryDir m_noHelp;
    // The boxes open on screen: the one a step opens is handed to it, any
    // other fails the test at once.
    ModalWatch m_modals;
};

void TestCaptions::initTestCase()
{
    QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"),
             "the captions are read from an X server");
    QVERIFY(m_server.isConnected());
    QVERIFY(Form1 && ProposForm);
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    // The help is looked for in an empty folder: the "Aide" command then
    // says, in a warning box, that it could not open.
    QVERIFY(m_noHelp.isValid());
    Form1->help()->setSearchFolders({m_noHelp.path()});
}

void TestCaptions::noPastNameIsLeftInTheSelection()
{
    // The surname selected: the desktop's selection holds it, for a middle
    // click anywhere. New gives it up.
    auto *surname = Form1->findChild<QLineEdit *>(QStringLiteral("EditNOM"));
    surname->setFocus();
    surname->setText(QStringLiteral("PATIENTPASSE"));
    // Selected as the physician does, with a double click on the word.
    QTest::mouseDClick(surname, Qt::LeftButton, {}, surname->rect().center());
    QTest::mouseRelease(surname, Qt::LeftButton, {}, surname->rect().center());
    QClipboard *clipboard = QGuiApplication::clipboard();
    QTRY_COMPARE(clipboard->text(QClipboard::Selection), QStringLiteral("PATIENTPASSE"));
    QVERIFY(clipboard->ownsSelection());
    click("Image5");
    QTRY_VERIFY(!clipboard->ownsSelection());
    QVERIFY(!clipboard->text(QClipboard::Selection).contains(QStringLiteral("PATIENTPASSE")));

    // So does the end of the program, here a window of the same kind going.
    auto other = std::make_unique<TForm1>();
    other->show();
    QVERIFY(QTest::qWaitForWindowExposed(other.get()));
    auto *name = other->findChild<QLineEdit *>(QStringLiteral("EditNOM"));
    name->setFocus();
    QTest::mouseDClick(name, Qt::LeftButton, {}, name->rect().center());
    QTest::mouseRelease(name, Qt::LeftButton, {}, name->rect().center());
    QTRY_VERIFY(clipboard->ownsSelection());
    other.reset();
    QTRY_VERIFY(!clipboard->ownsSelection());
    QVERIFY(!clipboard->text(QClipboard::Selection).contains(QStringLiteral("MARLOUBET")));
}

void TestCaptions::click(const char *icon)
{
    auto *button = Form1->findChild<QAbstractButton *>(QLatin1String(icon));
    QVERIFY(button);
    button->click();
}

Caption TestCaptions::openAndRead(Box box, const QString &expected)
{
    if (box == Box::MainWindow)
        return captionOf(m_server, Form1, expected);

    Caption caption = {QStringLiteral("(no box opened)"), QStringLiteral("(no box opened)")};
    // The box runs its own loop: the watch hands it over once shown, to be
    // read and closed.
    const auto command = [&] {
        switch (box) {
        case Box::QuitQuestion:
            click("Image3");
            break;
        case Box::ErrorBox:
            ErrorBox::guard([] { throw std::runtime_error("Erreur d'essai"); });
            break;
        case Box::HelpWarning:
            click("Image8");
            break;
        case Box::AboutBox:
            click("Image7");
            break;
        case Box::MainWindow:
            break;
        }
    };
    m_modals.expect(command, [&](QWidget *shown) {
        if (QTest::qWaitForWindowExposed(shown))
            caption = captionOf(m_server, shown, expected);
        shown->close();
    });
    return caption;
}

void TestCaptions::caption_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("expected");
    QTest::newRow("main window") << int(Box::MainWindow) << QString::fromUtf8(Program::title);
    QTest::newRow("quit question") << int(Box::QuitQuestion) << QStringLiteral("Confirmation");
    QTest::newRow("error box") << int(Box::ErrorBox) << QString::fromUtf8(Program::title);
    QTest::newRow("help warning") << int(Box::HelpWarning) << QString::fromUtf8(Program::title);
    // The about box's caption is never drawn (it has no title bar) but is
    // what the task switcher shows.
    QTest::newRow("about box") << int(Box::AboutBox) << QStringLiteral(" A propos");
}

void TestCaptions::caption()
{
    QFETCH(int, box);
    QFETCH(QString, expected);
    const Caption caption = openAndRead(Box(box), expected);
    QCOMPARE(caption.wmName, expected);
    QCOMPARE(caption.netWmName, expected);
    // Whatever opened is closed again and the main window is back.
    QTRY_COMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(!ProposForm->isVisible());
}

void TestCaptions::desktopKnowsTheProgram()
{
    // The launcher's StartupWMClass and the desktop file name tie the
    // windows to the program's launcher and icon.
    const QList<QByteArray> wmClass =
        m_server.bytes(xcb_window_t(Form1->winId()), "WM_CLASS").split('\0');
    QVERIFY2(wmClass.size() >= 2, wmClass.join(' ').constData());
    QCOMPARE(wmClass.at(1), QByteArray("pulsidor"));
    QCOMPARE(QGuiApplication::desktopFileName(), QString::fromLatin1(Program::applicationId));
    QVERIFY(!QGuiApplication::windowIcon().isNull());
    // The title the captions take: the program's name and its version.
    QCOMPARE(QString::fromUtf8(Program::title),
             QLatin1String("PULSIDOR ") + QLatin1String(Program::version));
}

int main(int argc, char *argv[])
{
    int status = 1;
    runPulsidor(argc, argv, [&](TForm1 &) {
        TestCaptions test;
        status = QTest::qExec(&test, argc, argv);
        QApplication::quit();
    });
    return status;
}

#include "test_captions.moc"
