// The window system chosen at start-up: the X platform on a Wayland desktop
// with XWayland when Qt's Wayland client is older than 6.4.3, unless the
// user chose a platform; and the help viewer started on the same one.
#include "app/platformchoice.h"
#include "app/sessionbus.h"
#include "common/frenchtexts.h"

#include <QProcessEnvironment>
#include <QtTest>

// Checks what is decided about the window system and the session bus while no application object
// exists. The first and last tests hand plain values to platformFor and sessionBusAddressFor and
// compare the answers. The middle one goes through choosePlatform, which works on the real process
// environment, then follows the result into the environment prepared for the helper program. That
// environment outlives a row, so each row sets or removes the variables it relies on.
class TestPlatformChoice : public QObject {
    Q_OBJECT
private slots:
    void choice_data();
    void choice();
    void chosenAtStartUpForTheViewerToo_data();
    void chosenAtStartUpForTheViewerToo();
    void noSessionBusOfItsOwn_data();
    void noSessionBusOfItsOwn();
};

void TestPlatformChoice::choice_data()
{
    QTest::addColumn<QString>("qt");
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<QByteArray>("x");
    // An empty platform means that none is to be forced; an empty wayland or x stands for a
    // desktop without that display.
    QTest::addColumn<QByteArray>("platform");

    QTest::newRow("Debian 12's Qt on Wayland with XWayland")
        << "6.4.2" << false << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("xcb");
    QTest::newRow("an older Qt still")
        << "6.2.4" << false << QByteArray("wayland-0") << QByteArray(":1") << QByteArray("xcb");
    // Differs from the first row in the version alone: 6.4.2 giving xcb and 6.4.3 giving nothing
    // pin the exact limit.
    QTest::newRow("Qt 6.4.3 has the mend")
        << "6.4.3" << false << QByteArray("wayland-0") << QByteArray(":0") << QByteArray();
    QTest::newRow("a later Qt") << "6.5.0" << false << QByteArray("wayland-0") << QByteArray(":0")
                                << QByteArray();
    QTest::newRow("the user's choice kept")
        << "6.4.2" << true << QByteArray("wayland-0") << QByteArray(":0") << QByteArray();
    QTest::newRow("Wayland without XWayland")
        << "6.4.2" << false << QByteArray("wayland-0") << QByteArray() << QByteArray();
    QTest::newRow("an X desktop") << "6.4.2" << false << QByteArray() << QByteArray(":0")
                                  << QByteArray();
    QTest::newRow("no desktop") << "6.4.2" << false << QByteArray() << QByteArray() << QByteArray();
}

void TestPlatformChoice::choice()
{
    QFETCH(QString, qt);
    QFETCH(bool, chosen);
    QFETCH(QByteArray, wayland);
    QFETCH(QByteArray, x);
    QFETCH(QByteArray, platform);
    // wayland and x have the same type, so swapping them here would still compile.
    const PlatformSituation situation{QVersionNumber::fromString(qt), chosen, wayland, x};
    QCOMPARE(platformFor(situation), platform);
}

void TestPlatformChoice::chosenAtStartUpForTheViewerToo_data()
{
    QTest::addColumn<QByteArray>("userPlatform"); // empty: none chosen
    QTest::addColumn<bool>("commandLine");        // -platform given
    QTest::addColumn<QByteArray>("expected");     // QT_QPA_PLATFORM afterwards

    // qVersion() names the Qt library loaded at run time, so the expected value follows it: 6.4.2
    // expects xcb, 6.5.0 an empty value.
    const bool mended =
        QVersionNumber::fromString(QString::fromLatin1(qVersion())) >= QVersionNumber(6, 4, 3);
    QTest::newRow("none chosen") << QByteArray() << false
                                 << (mended ? QByteArray() : QByteArray("xcb"));
    QTest::newRow("Wayland chosen") << QByteArray("wayland") << false << QByteArray("wayland");
    QTest::newRow("-platform on the command line") << QByteArray() << true << QByteArray();
}

void TestPlatformChoice::chosenAtStartUpForTheViewerToo()
{
    QFETCH(QByteArray, userPlatform);
    QFETCH(bool, commandLine);
    QFETCH(QByteArray, expected);

    // A Wayland desktop with XWayland.
    qputenv("WAYLAND_DISPLAY", "wayland-0");
    qputenv("DISPLAY", ":0");
    // Without the removal, the "wayland" left by the second row would reach the third as if the
    // user had chosen it.
    if (userPlatform.isEmpty())
        qunsetenv("QT_QPA_PLATFORM");
    else
        qputenv("QT_QPA_PLATFORM", userPlatform);
    // argv needs writable characters, which these arrays own for the whole call. The closing
    // nullptr is not counted: three arguments with the option, one without.
    QByteArray program("pulsidor"), option("-platform"), value("wayland");
    char *withOption[] = {program.data(), option.data(), value.data(), nullptr};
    char *without[] = {program.data(), nullptr};

    choosePlatform(commandLine ? 3 : 1, commandLine ? withOption : without);

    // qgetenv gives an empty array for a missing variable too, so an empty expected value also
    // covers one left unset.
    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), expected);
    // The help viewer is started with the program's environment.
    const QProcessEnvironment viewer =
        FrenchTexts::forHelperProgram(QProcessEnvironment::systemEnvironment());
    QCOMPARE(viewer.value(QStringLiteral("QT_QPA_PLATFORM")).toLatin1(), expected);
}

void TestPlatformChoice::noSessionBusOfItsOwn_data()
{
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<bool>("runtimeBus");
    QTest::addColumn<QByteArray>("set");
    QTest::newRow("the desktop's bus named")
        << QByteArray("unix:path=/run/user/1000/bus") << false << QByteArray();
    QTest::newRow("the desktop's bus where D-Bus looks") << QByteArray() << true << QByteArray();
    // The one case with neither an address nor a runtime bus; the other rows expect an empty
    // answer.
    QTest::newRow("no bus at all") << QByteArray() << false << QByteArray("disabled:");
}

void TestPlatformChoice::noSessionBusOfItsOwn()
{
    QFETCH(QByteArray, address);
    QFETCH(bool, runtimeBus);
    QFETCH(QByteArray, set);
    QCOMPARE(sessionBusAddressFor(address, runtimeBus), set);
}

QTEST_APPLESS_MAIN(TestPlatformChoice)
#include "test_platformchoice.moc"
