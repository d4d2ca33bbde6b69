// Where the main window opens on screens of every size: centred when it
// fits, and never with its top-left corner or its command bar off the
// screen, since a window without a title bar cannot be dragged back.
#include "common/windowplacement.h"

#include <QtTest>

class TestWindowPlacement : public QObject {
    Q_OBJECT

private slots:
    void opensInside_data();
    void opensInside();
};

void TestWindowPlacement::opensInside_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("expected");
    // The main window (792 x 566) and its command bar (431, 10 to 768, 76).
    const QSize window(792, 566);
    QTest::newRow("fits: centred") << window << QRect(0, 0, 1280, 1024) << QPoint(244, 229);
    QTest::newRow("fits exactly") << window << QRect(0, 0, 792, 566) << QPoint(0, 0);
    QTest::newRow("panel at the top: centred below it")
        << window << QRect(0, 32, 1280, 992) << QPoint(244, 245);
    QTest::newRow("second screen left of the first")
        << window << QRect(-1920, 0, 1920, 1080) << QPoint(-1356, 257);
    // 1920 x 1080 at 200 % is 960 x 540 for the window.
    QTest::newRow("200 % on 1920 x 1080: its top kept")
        << window << QRect(0, 0, 960, 540) << QPoint(84, 0);
    QTest::newRow("taller than the area under a top panel")
        << window << QRect(0, 20, 960, 520) << QPoint(84, 20);
    QTest::newRow("narrower than the window: the command bar brought in")
        << window << QRect(0, 0, 780, 1024) << QPoint(0, 229);
    QTest::newRow("narrower than the command bar's end: its left kept")
        << window << QRect(100, 0, 640, 480) << QPoint(100, 0);
}

void TestWindowPlacement::opensInside()
{
    QFETCH(QSize, frame);
    QFETCH(QRect, area);
    QFETCH(QPoint, expected);
    const QRect commandBar(QPoint(431, 10), QPoint(767, 75));
    const QRect mustShow = QRect(0, 0, 1, 1) | commandBar;
    const QPoint at = placeInside(frame, area, mustShow);
    QCOMPARE(at, expected);
    // Whatever the screen, the top-left corner is on it.
    QVERIFY(area.contains(at));
    if (area.width() >= 768 && area.height() >= 76)
        QVERIFY(area.contains(commandBar.translated(at)));
}

QTEST_APPLESS_MAIN(TestWindowPlacement)
#include "test_windowplacement.moc"
