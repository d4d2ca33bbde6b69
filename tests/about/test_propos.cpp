/*
 * Checks the about box from outside: controls are found by object name, pixels are read from
 * grabs, and mouse, key and context-menu events are sent to its window or widgets. QtTest calls
 * init() before each test row and cleanup() after it, so a row starts from a new box and settings
 * changed on it do not leak into the next. Tests that need the box modal pass through runModal(),
 * which shows it over a MainStandIn and comes back once it has closed; the lambda they hand over
 * runs inside that nested event loop and has to close the box.
 */
#include "about/labelborder.h"
#include "about/propos.h"
#include "about/textfader.h"
#include "common/linklabel.h"
#include "common/windowplacement.h"
#include "support/eventqueue.h"
#include "support/timelimits.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <QtTest>

namespace {

// A control of the box, laid out as for its first showing.
template <typename T> T *control(const TProposForm *box, const char *name)
{
    // Pictures and label sizes come with polishing, not with construction. Polishing here lets a
    // test read them from a box that was never shown; on a box already polished the call does
    // nothing.
    box->ensurePolished();
    T *found = box->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    // qFatal ends the program, both for an unknown name and for a control of another type, so
    // callers use the result without a null check.
    return found;
}

// qRgb sets alpha to 255, as pixel() reports it for an RGB32 image, so the two can be compared
// with ==.
const QRgb Black = qRgb(0, 0, 0);

// A stand-in for the main window: frameless, dark green, 792 x 566, with a
// button to tell whether it takes input.
class MainStandIn : public QWidget {
public:
    MainStandIn()
    {
        // With no frame, pos() and the top left of the geometry are the same point, which keeps
        // the expected places of the box simple sums.
        setWindowFlags(Qt::FramelessWindowHint);
        setGeometry(120, 90, 792, 566);
        button = new QPushButton(QStringLiteral("Calculer"), this);
        // Covers x 20 to 119 and y 20 to 49, so the clicks that the tests send to (70, 35) land in
        // its middle.
        button->setGeometry(20, 20, 100, 30);
    }
    // Owned by the window as its child. Tests spy on its clicked signal: no click counted while
    // the box is modal, one after it has closed.
    QPushButton *button;
};

// Runs the about box modally over main; while it is shown, whileShown runs
// and must close it. A safety timer closes it otherwise, so the test never
// waits on a modal box.
bool runModal(TProposForm &box, QWidget &main, const std::function<void()> &whileShown)
{
    bool closedByItself = true;
    // Queued before the box is shown, because showModalOver() holds this function until the box
    // closes; the timer fires inside that modal loop. A failing QVERIFY or QCOMPARE in whileShown
    // leaves just the lambda, not the test: the box then stays open until the safety timer rejects
    // it, and the false result makes the caller's own check fail.
    QTimer::singleShot(0, &box, [&] {
        QTRY_VERIFY(box.isVisible());
        whileShown();
    });
    // Local to this call, so once the box has closed and the function returns, the timer is gone
    // and cannot reject a later showing.
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, &box, [&] {
        closedByItself = false;
        box.reject();
    });
    // Has to be started before the next line, which does not return while the box is open.
    safety.start(TimeLimits::moment);
    box.showModalOver(&main);
    return closedByItself;
}

// Compares the one-pixel rectangle lying inset pixels inside the image's edge, and stops at the
// first pixel that differs. For 401 x 236 and inset 1 it walks columns 1 to 399 and rows 1 to 234.
bool ringIs(const QImage &image, int inset, QRgb colour)
{
    const int right = image.width() - 1 - inset;
    const int bottom = image.height() - 1 - inset;
    for (int x = inset; x <= right; ++x)
        if (image.pixel(x, inset) != colour || image.pixel(x, bottom) != colour)
            return false;
    for (int y = inset; y <= bottom; ++y)
        if (image.pixel(inset, y) != colour || image.pixel(right, y) != colour)
            return false;
    return true;
}

// Walks the same rectangle as ringIs() but is satisfied by one matching pixel. The two are not
// opposites: a dotted ring gives true here and false there, which is how frameSettings() tells
// dots from a full line.
bool ringHas(const QImage &image, int inset, QRgb colour)
{
    const int right = image.width() - 1 - inset;
    const int bottom = image.height() - 1 - inset;
    for (int x = inset; x <= right; ++x)
        if (image.pixel(x, inset) == colour || image.pixel(x, bottom) == colour)
            return true;
    for (int y = inset; y <= bottom; ++y)
        if (image.pixel(inset, y) == colour || image.pixel(right, y) == colour)
            return true;
    return false;
}

} // namespace

// QtTest runs the private slots in the order of their declaration. A slot ending in _data is no
// test of its own: it fills the table whose rows are fed one by one to the slot of the same name.
// init and cleanup are likewise called around the rows by their names.
class TestPropos : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void controlsInStackingOrder();
    void drawnOnlyWhenFirstShown();
    void textsStayCentred();
    void logoGroundIsTransparent();
    void firstPlace_data();
    void firstPlace();
    void secondOpeningKeepsPlace();
    void cycleGoesOnWhileHidden();
    void rightClickCloses_data();
    void rightClickCloses();
    void contextMenuEventCloses_data();
    void contextMenuEventCloses();
    void keysThatClose_data();
    void keysThatClose();
    void qualificationsFitTheirBox_data();
    void qualificationsFitTheirBox();
    void frameRing();
    void frameSettings_data();
    void frameSettings();
    void linksHoverThroughTheFrame_data();
    void linksHoverThroughTheFrame();

private:
    // Null except between init() and cleanup(); the _data slots run before init(), so they cannot
    // use it.
    TProposForm *box = nullptr;
};

void TestPropos::init()
{
    // Made without a parent, so nothing else deletes it and cleanup() has to.
    box = new TProposForm;
}

void TestPropos::cleanup()
{
    delete box;
    box = nullptr;
}

void TestPropos::controlsInStackingOrder()
{
    // A widget's list of children is also its stacking order, lowest first, so comparing names in
    // this order checks what lies over what. LabelBorder1 comes last: the frame is above the other
    // controls. Children that are windows themselves take no part in that order and are left out.
    QStringList names;
    for (QObject *child : box->children())
        if (auto *widget = qobject_cast<QWidget *>(child); widget && !widget->isWindow())
            names << widget->objectName();
    QCOMPARE(names,
             QStringList({"Image1", "Label1", "AsUrlLabel2", "AsUrlLabel3", "Label4", "TextFader1",
                          "Label3", "Label7", "Label8", "Image2", "LabelBorder1"}));
    QCOMPARE(box->size(), QSize(401, 236));
    QCOMPARE(box->windowTitle(), QStringLiteral(" A propos"));
    QVERIFY(box->windowFlags() & Qt::FramelessWindowHint);
    // Equal minimum and maximum sizes are what keeps the box from being resized.
    QCOMPARE(box->minimumSize(), box->maximumSize());
    QCOMPARE(box->palette().color(QPalette::Window), QColor(36, 94, 36));
    // The fader already runs although the box has not been shown; cycleGoesOnWhileHidden() relies
    // on the same behaviour.
    QVERIFY(control<TextFader>(box, "TextFader1")->isActive());
    QCOMPARE(control<TextFader>(box, "TextFader1")->lines().size(), 9);
    // findChildren goes down through all levels, so a control nested in another needs an
    // accessible name too.
    for (QWidget *control : box->findChildren<QWidget *>())
        QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
}

void TestPropos::drawnOnlyWhenFirstShown()
{
    // Made at start-up but seldom opened: its pictures are rendered, and its
    // texts measured, when it is polished for its first showing, not in the
    // main loop's first moments, before the main window's first picture.
    TProposForm fresh;
    // Looked up directly and not through control(), which would polish the box and draw the very
    // picture that must still be absent.
    const auto *background = fresh.findChild<QLabel *>(QStringLiteral("Image1"));
    QVERIFY(background);
    // Lets work that the constructor may have put off to the event loop take place, so that a null
    // pixmap afterwards means nothing was drawn early by that road either.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QVERIFY(background->pixmap().isNull());
    // Polishing happens within show() itself, so the picture can be checked on the next line
    // without waiting for events.
    fresh.show();
    QCOMPARE(background->pixmap().size(), QSize(401, 236));
    fresh.hide();
}

void TestPropos::textsStayCentred()
{
    // Each text fits its label, and its label is centred between columns
    // 200 and 201 (twice the centre: 400 to 402).
    for (QLabel *label : {control<QLabel>(box, "Label3"), control<QLabel>(box, "Label7")}) {
        const int advance = QFontMetrics(label->font()).horizontalAdvance(label->text());
        QVERIFY2(label->width() >= advance, qPrintable(label->objectName()));
        // Doubling the centre avoids halves: x 100 with width 201 gives 401, that is a centre of
        // 200.5.
        const int twiceCentre = 2 * label->x() + label->width();
        QVERIFY2(twiceCentre >= 400 && twiceCentre <= 402, qPrintable(label->objectName()));
    }
    // The sum has the parity of the width, so the 349 pixels of the fader give an odd number and
    // the 280 of the logo an even one. The range holds two of either kind.
    for (QWidget *control : {static_cast<QWidget *>(control<TextFader>(box, "TextFader1")),
                             static_cast<QWidget *>(control<QLabel>(box, "Image2")),
                             static_cast<QWidget *>(control<QLabel>(box, "Label8"))}) {
        const int twiceCentre = 2 * control->x() + control->width();
        QVERIFY2(twiceCentre >= 399 && twiceCentre <= 402, qPrintable(control->objectName()));
    }
    // The two link rows, caption then link, centred on 204.5.
    const QList<QPair<QLabel *, LinkLabel *>> rows = {
        {control<QLabel>(box, "Label4"), control<LinkLabel>(box, "AsUrlLabel3")},
        {control<QLabel>(box, "Label1"), control<LinkLabel>(box, "AsUrlLabel2")}};
    for (const auto &[caption, link] : rows) {
        QVERIFY(caption->width() >=
                QFontMetrics(caption->font()).horizontalAdvance(caption->text()));
        QVERIFY(link->width() >= QFontMetrics(link->font()).horizontalAdvance(link->caption()));
        // right() is the last column inside the caption, x + width - 1, so a strict comparison
        // means the two share no column, though they may touch.
        QVERIFY(caption->geometry().right() < link->x());
        // The row runs from the caption's left edge to the link's right edge, gap included; the
        // sum of both edges is twice its centre, hence 408 to 410 around 204.5.
        const int twiceCentre = caption->x() + link->x() + link->width();
        QVERIFY2(twiceCentre >= 408 && twiceCentre <= 410, qPrintable(link->objectName()));
    }
    QCOMPARE(control<LinkLabel>(box, "AsUrlLabel3")->url(),
             QStringLiteral("https://www.pulsidor-cardio.fr"));
    // The visible caption must be the address itself, straight after the scheme. What may follow
    // it is left open here; linksHoverThroughTheFrame() compares the whole address.
    QVERIFY(control<LinkLabel>(box, "AsUrlLabel2")
                ->url()
                .startsWith(QStringLiteral("mailto:") +
                            control<LinkLabel>(box, "AsUrlLabel2")->caption()));
}

void TestPropos::logoGroundIsTransparent()
{
    // Six pixels: four of the ground's black, a green one, and one that is a single unit of red
    // away from black. The last must stay opaque, so the ground has to be matched exactly; a
    // tolerance would fail here.
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 0));
    picture.setPixel(1, 0, qRgb(0, 200, 0));
    picture.setPixel(2, 1, qRgb(1, 0, 0));
    const QImage shown = TProposForm::withTransparentGround(picture);
    QCOMPARE(qAlpha(shown.pixel(0, 1)), 0);
    QCOMPARE(qAlpha(shown.pixel(2, 0)), 0);
    // qRgb carries alpha 255, so this checks that the pixel is still opaque as well as its colour.
    QCOMPARE(shown.pixel(1, 0), qRgb(0, 200, 0));
    QCOMPARE(shown.pixel(2, 1), qRgb(1, 0, 0));

    // The logo itself: its ground is gone, its letters are there.
    const QImage logo =
        control<QLabel>(box, "Image2")->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(logo.size(), QSize(280, 48));
    QCOMPARE(qAlpha(logo.pixel(0, 47)), 0);
    QCOMPARE(qAlpha(logo.pixel(279, 0)), 0);
    // Counts fully opaque pixels with more than twice as much green as red, so the
    // half-transparent edges of the letters are left out. The 1000 asked for below is about 7 % of
    // the 280 x 48 = 13440 pixels: enough to show that the letters were not removed with their
    // ground.
    int opaque = 0;
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x)
            if (qAlpha(logo.pixel(x, y)) == 255 &&
                qGreen(logo.pixel(x, y)) > 2 * qRed(logo.pixel(x, y)))
                ++opaque;
    QVERIFY(opaque > 1000);
    QCOMPARE(control<QLabel>(box, "Image1")->pixmap().size(), QSize(401, 236));
}

void TestPropos::firstPlace_data()
{
    QTest::addColumn<QRect>("mainWindow");
    QTest::addColumn<QPoint>("expected");
    // The box is centred over the main window: 120 + (792 - 401) / 2 = 120 + 195 = 315, and 90 +
    // (566 - 236) / 2 = 90 + 165 = 255. The tests that open the box over MainStandIn expect the
    // same point.
    QTest::newRow("main window") << QRect(120, 90, 792, 566) << QPoint(315, 255);
    // 399 / 2 = 199 and 365 / 2 = 182: the half pixel is dropped.
    QTest::newRow("odd difference") << QRect(0, 0, 800, 601) << QPoint(199, 182);
    // Division rounds toward zero: -101 / 2 = -50, -35 / 2 = -17.
    QTest::newRow("smaller main window") << QRect(100, 100, 300, 201) << QPoint(50, 83);
    // Centring alone gives -300 + 195 = -105 and -200 + 165 = -35; both are raised to 0.
    QTest::newRow("near the screen's corner") << QRect(-300, -200, 792, 566) << QPoint(0, 0);
    // Each coordinate is held at 0 by itself: -250 + 195 = -55 becomes 0, while 40 + 165 = 205
    // stays.
    QTest::newRow("left edge only") << QRect(-250, 40, 792, 566) << QPoint(0, 205);
}

void TestPropos::firstPlace()
{
    QFETCH(QRect, mainWindow);
    QFETCH(QPoint, expected);
    // A static function of the rectangle alone, so negative places can be tried without moving a
    // real window there.
    QCOMPARE(TProposForm::firstPlace(mainWindow), expected);
}

void TestPropos::secondOpeningKeepsPlace()
{
    if (!windowsPlaceThemselves())
        QSKIP("Under Wayland the compositor places the about box: a window cannot place itself");
    MainStandIn main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QVERIFY(runModal(*box, main, [&] {
        QCOMPARE(box->pos(), QPoint(315, 255));
        // Closes the box and so ends the modal loop; without it runModal() would wait for the
        // safety timer and return false.
        box->PopupMenu1Popup();
    }));
    QVERIFY(!box->isVisible());

    // Centring again over the moved window would give 300 + 195 = 495 and 200 + 165 = 365. The box
    // must come back at (315, 255) instead: its place is worked out for the first opening and then
    // kept.
    main.move(300, 200);
    QVERIFY(runModal(*box, main, [&] {
        QCOMPARE(box->pos(), QPoint(315, 255));
        box->PopupMenu1Popup();
    }));
}

void TestPropos::cycleGoesOnWhileHidden()
{
    MainStandIn main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // Each showing belongs to the main window: the window system keeps the
    // box above it.
    QVERIFY(runModal(*box, main, [&] {
        QCOMPARE(box->windowHandle()->transientParent(), main.windowHandle());
        box->PopupMenu1Popup();
    }));
    QVERIFY(!box->isVisible());

    // Run the cycle on a fast clock while hidden, then hold it mid-fade.
    TextFader *fader = control<TextFader>(box, "TextFader1");
    // Runs inside the signal of the frame at level 40, so the slower clock is set before the event
    // loop can bring the next frame. Setting it from the test after the wait below could come too
    // late, with the fade already further on.
    connect(fader, &TextFader::frameShown, box, [fader](int index, int level) {
        if (index == 4 && level == 40)
            fader->setTimeScale(1000);
    });
    // On scale 0 the frames follow one another without their nominal waits, so the fifth line is
    // reached at once instead of after several seconds.
    fader->setTimeScale(0);
    QTRY_VERIFY_WITH_TIMEOUT(fader->currentIndex() == 4 && fader->level() == 40, TimeLimits::done);
    const int index = fader->currentIndex();
    const int level = fader->level();

    // Index and level must be those read while the box was hidden: showing it neither restarts the
    // cycle nor moves it on.
    QVERIFY(runModal(*box, main, [&] {
        QCOMPARE(box->windowHandle()->transientParent(), main.windowHandle());
        QCOMPARE(fader->currentIndex(), index);
        QCOMPARE(fader->level(), level);
        // In the middle of a fade the line going out is still known; with index 4 it is the one at
        // 3.
        QCOMPARE(fader->previousLine(), fader->lines().at(index - 1));
        box->PopupMenu1Popup();
    }));
}

void TestPropos::rightClickCloses_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QPoint>("where"); // (-1, -1): the control's centre
    // Other controls lie over the background, so a bare spot is named in place of its centre.
    QTest::newRow("background") << QStringLiteral("Image1") << QPoint(20, 100);
    // The corner belongs to the border's ring, yet the target is the picture below: the frame lets
    // the mouse through.
    QTest::newRow("frame") << QStringLiteral("Image1") << QPoint(0, 0);
    QTest::newRow("credit line") << QStringLiteral("Label3") << QPoint(-1, -1);
    QTest::newRow("name") << QStringLiteral("Label7") << QPoint(-1, -1);
    QTest::newRow("web link") << QStringLiteral("AsUrlLabel3") << QPoint(-1, -1);
    QTest::newRow("mail link") << QStringLiteral("AsUrlLabel2") << QPoint(-1, -1);
    QTest::newRow("fading text") << QStringLiteral("TextFader1") << QPoint(-1, -1);
    QTest::newRow("logo") << QStringLiteral("Image2") << QPoint(-1, -1);
}

void TestPropos::rightClickCloses()
{
    QFETCH(QString, target);
    QFETCH(QPoint, where);
    MainStandIn main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // Set up before the box opens, so that it counts clicks both during and after the modal
    // showing.
    QSignalSpy pressed(main.button, &QPushButton::clicked);

    QVERIFY(runModal(*box, main, [&] {
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QCOMPARE(QApplication::activeModalWidget(), box);
        // The main window takes no input meanwhile.
        QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, QPoint(70, 35));
        QCOMPARE(pressed.size(), 0);
        auto *control = box->findChild<QWidget *>(target);
        QVERIFY(control);
        // geometry() is in the parent's coordinates, and the targets are direct children of the
        // box, so the centre can be used as a point of the box unchanged.
        const QPoint at = where.x() < 0 ? control->geometry().center() : where;
        // Makes sure the click below reaches the control named in the row and not one lying over
        // it.
        QCOMPARE(box->childAt(at), control);
        // Sent to the window and not to the control, so that Qt itself picks the receiver, as with
        // a real mouse.
        QTest::mouseClick(box->windowHandle(), Qt::RightButton, {}, at);
    }));
    QVERIFY(!box->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, QPoint(70, 35));
    // Exactly one: the click made while the box was modal was dropped, not kept back and delivered
    // later.
    QCOMPARE(pressed.size(), 1);
}

void TestPropos::contextMenuEventCloses_data()
{
    // Held as int, which QtTest can store without declaring the enumeration as a metatype; it is
    // turned back into a Reason when the event is built.
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("target");
    QTest::newRow("mouse on the specialty")
        << int(QContextMenuEvent::Mouse) << QStringLiteral("Label8");
    // The context-menu key: the event goes to the box itself.
    QTest::newRow("context-menu key")
        << int(QContextMenuEvent::Keyboard) << QStringLiteral("TProposForm");
}

void TestPropos::contextMenuEventCloses()
{
    QFETCH(int, reason);
    QFETCH(QString, target);
    MainStandIn main;
    main.show();
    QVERIFY(runModal(*box, main, [&] {
        // Sent to a control, it travels up to the box.
        QWidget *receiver = box->objectName() == target ? box : box->findChild<QWidget *>(target);
        QVERIFY(receiver);
        QContextMenuEvent event(QContextMenuEvent::Reason(reason), QPoint(5, 5),
                                receiver->mapToGlobal(QPoint(5, 5)));
        // Delivered at once, within this call. A control that ignores a context-menu event has it
        // passed on to its parent, so the row aimed at Label8 tests that climb and the other one
        // the box's own handling.
        QApplication::sendEvent(receiver, &event);
    }));
    QVERIFY(!box->isVisible());
}

void TestPropos::keysThatClose_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Escape") << int(Qt::Key_Escape) << true;
    QTest::newRow("Enter") << int(Qt::Key_Return) << false;
    QTest::newRow("space") << int(Qt::Key_Space) << false;
    QTest::newRow("F1") << int(Qt::Key_F1) << false;
}

void TestPropos::keysThatClose()
{
    QFETCH(int, key);
    QFETCH(bool, closes);
    MainStandIn main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QSignalSpy pressed(main.button, &QPushButton::clicked);
    // Carries the visibility out of the lambda, because after runModal() the box is closed in both
    // cases and no longer tells what the key did.
    bool stillShown = false;
    const bool closedByItself = runModal(*box, main, [&] {
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QVERIFY(QTest::qWaitForWindowActive(box));
        // Pressed as on the keyboard, through the window. (The context-menu
        // key reaches the box as a context-menu event: contextMenuEventCloses.)
        QTest::keyClick(box->windowHandle(), Qt::Key(key));
        // The effects of the key have to be finished before visibility is read, or a closing still
        // under way would count as none.
        QVERIFY(finishPendingEvents());
        stillShown = box->isVisible();
        // Rows whose key leaves the box open close it here, so that a true result from runModal()
        // still means that the safety timer was not needed.
        if (stillShown)
            box->PopupMenu1Popup();
    });
    // Checked first: had the lambda stopped early, stillShown would be false for want of being
    // set, and a row such as Escape would seem to pass.
    QVERIFY(closedByItself);
    QCOMPARE(stillShown, !closes);
    QVERIFY(!box->isVisible());
    // The main window takes input again.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, QPoint(70, 35));
    QCOMPARE(pressed.size(), 1);
}

void TestPropos::qualificationsFitTheirBox_data()
{
    QTest::addColumn<QString>("line");
    // A box of its own, since the member is still null when the rows are made. The lines are
    // copied into the table, so it may go at the end of this function.
    const TProposForm shown;
    const QStringList lines = control<TextFader>(&shown, "TextFader1")->lines();
    for (int i = 0; i < lines.size(); ++i)
        QTest::addRow("line %d", i + 1) << lines.at(i);
}

void TestPropos::qualificationsFitTheirBox()
{
    // Each of the author's qualifications stands whole on one line of the
    // fading text, in its font: nothing of it falls outside the box.
    QFETCH(QString, line);
    TextFader *fader = control<TextFader>(box, "TextFader1");
    QCOMPARE(fader->size(), QSize(349, 25));
    const QRect whole(QPoint(0, 0), fader->size());
    // A line too wide for the box is wrapped into a taller block, so containment catches excess in
    // both directions.
    const QRect block = TextFader::lineRect(line, fader->font(), fader->size());
    QVERIFY2(whole.contains(block), qPrintable(QStringLiteral("%1,%2 %3 x %4")
                                                   .arg(block.x())
                                                   .arg(block.y())
                                                   .arg(block.width())
                                                   .arg(block.height())));
    // Exactly one line high: a wrapped text would measure at least twice that.
    QCOMPARE(block.height(), QFontMetrics(fader->font()).height());

    // As drawn: the ink keeps clear of the box's edges, so no accent,
    // descender or end of the line is cut.
    QImage ground(fader->size(), QImage::Format_RGB32);
    ground.fill(qRgb(36, 94, 36));
    const QImage drawn = TextFader::drawLine(ground, line, fader->font(), Qt::white);
    // Without this, a line that drew nothing would pass the edge checks below.
    QVERIFY(drawn != ground);
    // The ground is one flat colour, so any of its pixels serves as reference for the top and
    // bottom rows here and the side columns after them.
    for (int x = 0; x < drawn.width(); ++x) {
        QCOMPARE(drawn.pixel(x, 0), ground.pixel(x, 0));
        QCOMPARE(drawn.pixel(x, drawn.height() - 1), ground.pixel(x, 0));
    }
    for (int y = 0; y < drawn.height(); ++y) {
        QCOMPARE(drawn.pixel(0, y), ground.pixel(0, 0));
        QCOMPARE(drawn.pixel(drawn.width() - 1, y), ground.pixel(0, 0));
    }
}

void TestPropos::frameRing()
{
    // grab() paints the box without showing it, and RGB32 makes alpha 255 throughout, as Black
    // needs.
    const QImage image = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.size(), QSize(401, 236));
    QVERIFY(ringIs(image, 0, Black));
    // Ring 0 is black and ring 1 holds no black at all: the frame is one pixel wide by default.
    QVERIFY(!ringHas(image, 1, Black));
}

void TestPropos::frameSettings_data()
{
    QTest::addColumn<bool>("show");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("style");
    // How many rings, counted from the edge inwards, must carry the colour. The solid column says
    // whether they are unbroken, and has no effect in the hidden row, where there are 0 rings.
    QTest::addColumn<int>("rings");
    QTest::addColumn<bool>("solid");
    QTest::newRow("black, 1 pixel")
        << true << QColor(Qt::black) << 1 << int(Qt::SolidLine) << 1 << true;
    QTest::newRow("hidden") << false << QColor(Qt::black) << 1 << int(Qt::SolidLine) << 0 << true;
    QTest::newRow("red") << true << QColor(Qt::red) << 1 << int(Qt::SolidLine) << 1 << true;
    QTest::newRow("3 pixels") << true << QColor(Qt::black) << 3 << int(Qt::SolidLine) << 3 << true;
    QTest::newRow("dotted") << true << QColor(Qt::black) << 1 << int(Qt::DotLine) << 1 << false;
}

void TestPropos::frameSettings()
{
    QFETCH(bool, show);
    QFETCH(QColor, colour);
    QFETCH(int, width);
    QFETCH(int, style);
    QFETCH(int, rings);
    QFETCH(bool, solid);
    LabelBorder *frame = control<LabelBorder>(box, "LabelBorder1");
    frame->setShowBorder(show);
    frame->setBorderColor(colour);
    frame->setBorderWidth(width);
    frame->setBorderPenStyle(Qt::PenStyle(style));
    const QImage image = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int ring = 0; ring < rings; ++ring) {
        QVERIFY2(ringHas(image, ring, colour.rgb()), qPrintable(QString::number(ring)));
        QCOMPARE(ringIs(image, ring, colour.rgb()), solid);
    }
    // The first ring past the border must be free of its colour: ring 3 for the 3-pixel border,
    // ring 0 itself when the border is hidden.
    QVERIFY(!ringHas(image, rings, colour.rgb()));
}

void TestPropos::linksHoverThroughTheFrame_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::newRow("web") << QStringLiteral("AsUrlLabel3")
                         << QStringLiteral("https://www.pulsidor-cardio.fr");
    QTest::newRow("mail") << QStringLiteral("AsUrlLabel2")
                          << QStringLiteral("mailto:jm.delorme@pulsidor-cardio.fr");
}

void TestPropos::linksHoverThroughTheFrame()
{
    QFETCH(QString, name);
    QFETCH(QString, address);
    auto *link = box->findChild<LinkLabel *>(name);
    QVERIFY(link);
    box->move(0, 0);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box));
    // The frame lies over the whole box and still the link is reached.
    QVERIFY(control<LabelBorder>(box, "LabelBorder1")->geometry().contains(link->geometry()));
    const QPoint over = link->geometry().center();
    QCOMPARE(box->childAt(over), link);

    // The pointer comes into the box, as the window system tells a window
    // (the headless platform says it by itself whenever a window shows;
    // under Wayland only a real pointer crossing the box does), then moves.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10),
                      box->windowHandle()->mapToGlobal(QPointF(10, 10)));
    QApplication::sendEvent(box->windowHandle(), &enter);
    // Starts away from the link, so that the next move is what brings the pointer onto it.
    QTest::mouseMove(box->windowHandle(), QPoint(10, 10));
    QTest::mouseMove(box->windowHandle(), over);
    QTRY_VERIFY(link->isHovered());
    const QRect before = link->geometry();
    QCOMPARE(link->shownColor(), QColor(255, 255, 128));
    QVERIFY(link->shownFont().underline());
    QCOMPARE(link->shownCaption(), link->caption());
    QCOMPARE(link->geometry(), before);
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);

    QStringList opened;
    // Takes the place of what a click would open, and records the address instead. It is set for
    // the class, not for this link, and refers to a local list.
    LinkLabel::setOpener([&opened](const QUrl &url) { opened << url.toString(); });
    QTest::mouseClick(box->windowHandle(), Qt::LeftButton, {}, over);
    // Reset before the comparison, because a failing QCOMPARE returns at once and would leave an
    // opener holding a reference to a list that is gone.
    LinkLabel::setOpener({});
    QCOMPARE(opened, QStringList{address});

    QTest::mouseMove(box->windowHandle(), QPoint(10, 10));
    QTRY_VERIFY(!link->isHovered());
    QCOMPARE(link->shownColor(), QColor(Qt::white));
    QVERIFY(!link->shownFont().underline());
    box->hide();
}

// Supplies main() with a QApplication, which the widgets need. The moc file after it is included
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestPropos)
#include "test_propos.moc"
