/*
 * Drives the real main window, TForm1, with mouse, keyboard, wheel, context-menu and accessibility
 * events, and compares what its fields, charts and message boxes then show with fixed
 * expectations. QTest runs init before and cleanup after every row, so each row starts from a new
 * window holding the start-up patient and leaves nothing to the next. Widgets are reached by
 * object name through child and text, and a step expected to open a box has a DialogAnswerer made
 * before it, which answers the box and records it. A function ending in _data builds the rows for
 * the test it is named after. main sets the French locale before the application exists, because
 * the expected texts depend on it, and keeps the desktop's font before any window is made.
 */
#include "app/principal.h"
#include "app/startup.h"
#include "common/config.h"
#include "examination/armchart.h"
#include "examination/datefield.h"
#include "examination/flatfield.h"
#include "examination/heldarrow.h"
#include "examination/pressurespinbox.h"
#include "report/impression.h"
#include "report/printcommand.h"
#include "support/activation.h"
#include "support/children.h"
#include "support/dialoganswerer.h"
#include "support/eventqueue.h"
#include "support/quitfilter.h"
#include "support/timelimits.h"
#include "support/typing.h"

#include <QAccessible>
#include <QClipboard>
#include <QDate>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <cstdlib>
#include <memory>

// QTest keeps the cells of a data table as QVariants, and armsAtNewValues_data and
// quitQuestion_data have a column of this type. The macro specialises a Qt template, so it stands
// at global scope, outside the unnamed namespace that follows.
Q_DECLARE_METATYPE(Reply)

namespace {

// The application's font before any window was made.
QFont desktopFont;

// The widget a pointer over `field` talks to: a spin box's text part, or the
// field itself.
QWidget *pointerTarget(QWidget *field)
{
    // The inner QLineEdit covers the text part of a spin box, so a real pointer event there lands
    // on that child first. Sending the event to the box itself would pass over whatever the child
    // does with it.
    if (auto *box = qobject_cast<QSpinBox *>(field))
        return box->findChild<QLineEdit *>();
    return field;
}

// Right-clicks the middle of a field and returns the menu that opens, still
// open (nullptr when none does).
QMenu *openEditMenu(QWidget *field)
{
    // The event goes to the widget really under the pointer, and carries that widget's own
    // coordinates together with the screen position worked out from them.
    QWidget *receiver = pointerTarget(field);
    const QPoint at = receiver->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, receiver->mapToGlobal(at));
    QApplication::sendEvent(receiver, &event);
    (void)QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000);
    // Whether the wait succeeded is not looked at, because the cast gives nullptr both for no
    // popup and for a popup that is no menu. The tests check the pointer before they use it.
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

// Looks an entry up by its object name, which stays the same in every language, whereas its text
// is translated and may carry a shortcut. Only the menu's own entries are searched, not those of
// submenus; nullptr when none has the name.
QAction *menuEntry(QMenu *menu, const QString &name)
{
    for (QAction *action : menu->actions())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

// Clicks an entry of an open menu, as the user would.
void choose(QMenu *menu, QAction *action)
{
    // A real click at the middle of the entry goes through the menu's own mouse handling, which
    // action->trigger() would skip. The wait after it lets the popup go away, so that the next key
    // or click of the test does not meet a menu still open.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    (void)QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 2000);
}

// Where a line edit draws its first character now, in its own coordinates:
// the left end of the caret rectangle at position 0 under the scroll of the
// last paint. The caret and the selection are put back.
int firstCharacterX(QLineEdit *field)
{
    // A QLineEdit works out its horizontal scroll while it paints, so painting now makes the
    // scroll match the present caret. Moving the caret to 0 further down only asks for a later
    // paint, which is why the rectangle read there still has this scroll.
    field->repaint();
    const int cursor = field->cursorPosition();
    const int start = field->selectionStart();
    const int length = field->selectedText().size();
    // A selection can have its caret at either end, and putting it back the wrong way round would
    // scroll the field differently at the next paint. selectionStart() is -1 without a selection,
    // hence the first test.
    const bool caretAtStart = start >= 0 && cursor == start;
    field->setCursorPosition(0);
    const int x = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    // A negative length makes setSelection leave the caret at the left end: five characters
    // selected from position 2 with the caret at 2 come back through setSelection(7, -5), and with
    // the caret at 7 through setSelection(2, 5).
    if (length > 0)
        field->setSelection(caretAtStart ? start + length : start, caretAtStart ? -length : length);
    else
        field->setCursorPosition(cursor);
    return x;
}

// How many pixels of a widget as drawn now have the selection's ground.
int highlightedPixels(QWidget *widget, const QColor &highlight)
{
    // grab() paints the widget and its children afresh, so the inner edit of a spin box is counted
    // with it. Only pixels of exactly the given colour count; blended edges of letters do not,
    // which is no matter to a caller that expects zero.
    const QImage image = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == highlight)
                ++count;
    return count;
}

// Sends one wheel notch (or several) to a widget at a point, as the
// pointer over it would.
void turnWheel(QWidget *target, QPoint at, int notches, Qt::KeyboardModifiers modifiers)
{
    // The size of `notches` gives the number of events and its sign only their direction: -3 sends
    // three events of -120 each, and 0 sends nothing.
    for (int i = 0; i < std::abs(notches); ++i) {
        // An angle of 120 is one notch of an ordinary wheel in Qt's units. The pixel delta stays
        // null, as with a mouse that reports notches only.
        QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(),
                          QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        // As from the window system: an ignored turn goes on to the parents.
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        // Delivery and the passing on to parents both happen within this call, so a turn that the
        // text part ignores has also been offered to the spin box around it by the time the caller
        // looks at the value.
        QApplication::sendEvent(target, &wheel);
    }
}

// Tabs into `result` from the field before it in the Tab order.
void tabInto(QWidget *previous, QLineEdit *result)
{
    // The field before has to hold the focus first: the Tab key is then pressed there, and
    // `result` gets its focus from the toolkit's own Tab handling, with the reason a user's Tab
    // gives.
    previous->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(previous->hasFocus());
    QTest::keyClick(previous, Qt::Key_Tab);
    // A QTRY_VERIFY that fails here leaves only this helper, not the test that called it.
    // resultFieldShowsItsStart therefore asks QTest::currentTestFailed() once its way of focusing
    // has run.
    QTRY_VERIFY(result->hasFocus());
}

// How a row of resultFieldShowsItsStart takes the focus into the result
// field, and what it does there: `previous` is the field before it in the
// Tab order, `startX` where the field's first character stood.
using FocusWay = std::function<void(QLineEdit *result, QWidget *previous, int startX)>;

} // namespace

// Makes a function fit for a cell of the data table, so that each row of
// resultFieldShowsItsStart_data can bring its own gesture. It comes after the unnamed namespace
// closes, because the alias must be known and the macro needs global scope.
Q_DECLARE_METATYPE(FocusWay)

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startupValues();
    void newCommand();
    void newTwiceGivesTheSameSheet();
    void calculateAfterChanges_data();
    void calculateAfterChanges();
    void refusedCalculateChangesNothing_data();
    void refusedCalculateChangesNothing();
    void spinBoxesStayInRange();
    void spinBoxesRefuseTyping();
    void spinBoxTextPartTakesNoFocus();
    void wheelChangesNoPressure_data();
    void wheelChangesNoPressure();
    void keysStepByOne_data();
    void keysStepByOne();
    void pressureMenuChangesNothing_data();
    void pressureMenuChangesNothing();
    void boxWithoutFocusShowsNoSelection_data();
    void boxWithoutFocusShowsNoSelection();
    void surnameTurnsToUpperCase();
    void dateOfBirthCheck();
    void aHeldArrowSpeedsUpAndStopsWhenLetGo();
    void whetherTheSheetCanPrint_data();
    void whetherTheSheetCanPrint();
    void armsAtNewValues_data();
    void armsAtNewValues();
    void notesOnAgeAndReading_data();
    void notesOnAgeAndReading();
    void dateOfBirthThatCannotBe_data();
    void dateOfBirthThatCannotBe();
    void aDateLeftIncompleteIsNotPrinted();
    void dateOfBirthUnchangedIsNotChecked();
    void emptyDateReadsAsSpaces();
    void escapeRestoresTheDateAsItWas_data();
    void escapeRestoresTheDateAsItWas();
    void escapeAfterARefusedDateKeepsTyping();
    void refusedCharacterChangesNothing_data();
    void refusedCharacterChangesNothing();
    void tabOrder();
    void resultFieldShowsItsStart_data();
    void resultFieldShowsItsStart();
    void longNameShownFromItsStart_data();
    void longNameShownFromItsStart();
    void quitQuestion_data();
    void quitQuestion();
    void rightClickOnBackgroundAsksToQuit_data();
    void rightClickOnBackgroundAsksToQuit();
    void rightClickInFieldOpensEditMenu_data();
    void rightClickInFieldOpensEditMenu();
    void accessibleNames();
    void fixedFramelessWindow();
    void textLooks_data();
    void textLooks();
    void fieldLooks_data();
    void fieldLooks();
    void spinButtonsWhereDrawn();
    void dialogsKeepTheDesktopFont();

private:
    // Finds a widget of the window by object name and never returns nullptr: a missing one ends
    // the whole run through qFatal, with its name in the message. That is why the tests use the
    // pointer without checking it.
    template <typename T> T *child(const char *name)
    {
        T *w = namedChild<T>(*window, QString::fromLatin1(name));
        if (!w)
            qFatal("no child %s", name);
        return w;
    }
    // Gives the text as the sheet holds it, which for the date of birth is not what is displayed:
    // unfilled positions come back as spaces, where the field shows underscores.
    QString text(const char *name) { return fieldTextOf(*window, QString::fromLatin1(name)); }
    // The click returns once Calculate is done, boxes included. A test that expects a question or
    // a refusal must have its DialogAnswerer in place before this call, and can read what was seen
    // right after it.
    void calculate() { QTest::mouseClick(child<QWidget>("Image10"), Qt::LeftButton); }
    // Runs steps on the sheet: "New", "Calculate", "NAME=value" (a spin
    // box set), "NAME+" or "NAME-" (one click on its arrow).
    void doSteps(const QStringList &steps);
    // Goes through the icon's mouse handling, while doSteps calls the window's handler for the
    // same command directly.
    void newSheet() { QTest::mouseClick(child<QWidget>("Image5"), Qt::LeftButton); }
    // Six texts, the right arm's three first, each arm in the order pulse pressure, index, mean
    // pressure. For the start-up right arm at 125/80 they are 125 - 80 = 45, then 45 / 125 = 0,36,
    // then 80 + 45 / 3 = 95.
    QStringList results()
    {
        QStringList list;
        for (const char *n : {"EDITPULSEE", "EDITRATIO", "EDITMOYENNE", "EDITPULSEEG", "EDITRATIOG",
                              "EDITMOYENNEG"})
            list << text(n);
        return list;
    }

    // Owned by the test: made in init, deleted in cleanup and null in between. The global Form1
    // points to the same window during a row.
    TForm1 *window = nullptr;
    // Counts the requests to quit, which the tests of the quit question read. It is made last in
    // init and dropped first in cleanup, so its count starts at zero for each row and leaves out
    // the making and the deletion of the window.
    std::unique_ptr<QuitFilter> quitWatcher;
};

// Each row gets its own window, because nearly every test changes pressures, names or the answers
// about the arms, and a later test that expects 125/80 or the start-up date would otherwise depend
// on the order of running.
void TestMainWindow::init()
{
    // Form1 is set before the window is shown, so code that reaches the window through the global
    // finds this one from its first event on.
    window = new TForm1;
    Form1 = window;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Being shown is not enough: Qt reports a focus widget only while one of the application's
    // windows is active, so without this wait the hasFocus() checks and the keys sent to the focus
    // widget would depend on timing.
    QVERIFY(waitUntilActive(window));
    quitWatcher = std::make_unique<QuitFilter>();
}

// QTest also calls this after a test that stopped at a failed check, so a failing row does not
// hand its window on to the next one.
void TestMainWindow::cleanup()
{
    // The order is that of init turned round. Both pointers are cleared after the delete, so
    // nothing can follow them to the dead window before the next init.
    quitWatcher.reset();
    letTheLastFrameLand();
    delete window;
    window = nullptr;
    Form1 = nullptr;
}

// Fixes the state that most other tests start from: the patient's names and date, 125/80 on the
// right arm and 120/70 on the left, already calculated. A change to these start-up values shows up
// in many expectations further down.
void TestMainWindow::startupValues()
{
    QCOMPARE(text("EditNOM"), QStringLiteral("MARLOUBET"));
    QCOMPARE(text("EditPRENOM"), QStringLiteral("Rurirero"));
    QCOMPARE(text("EditNAISSANCE"), QStringLiteral("12/09/1971"));
    QCOMPARE(text("EditEXAMEN"), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    QCOMPARE(text("EDITSYSTOLIQUE"), QStringLiteral("125"));
    QCOMPARE(text("EDITDIASTOLIQUE"), QStringLiteral("80"));
    QCOMPARE(text("EDITSYSTOLIQUEG"), QStringLiteral("120"));
    QCOMPARE(text("EDITDIASTOLIQUEG"), QStringLiteral("70"));
    // For the left arm at 120/70: 120 - 70 = 50, then 50 / 120 = 0,416666666666667, then 70 + 50 /
    // 3 = 86,6666666666667. Results are written with up to fifteen significant digits and a
    // decimal comma.
    QCOMPARE(results(),
             (QStringList{"45", "0,36", "95", "50", "0,416666666666667", "86,6666666666667"}));
    QCOMPARE(window->rightChart().title(), QStringLiteral("Pression normale"));
    QCOMPARE(window->leftChart().title(), QStringLiteral("Pression normale"));
    // A chart's three points are the systolic, the diastolic and the pulse pressure, in that
    // order, so index 2 of the left one is 120 - 70 = 50.
    QCOMPARE(window->rightChart().points().size(), 3);
    QCOMPARE(window->rightChart().points().at(0).value, 125.0);
    QCOMPARE(window->leftChart().points().at(2).value, 50.0);
    // No field has the caret at start: the focus rests on the right chart.
    QCOMPARE(QApplication::focusWidget(), child<QWidget>("MMJPanel1"));
}

// One sheet goes through New and then three Calculates. Each part builds on the answers given in
// the part before, so the blocks cannot be reordered or run alone.
void TestMainWindow::newCommand()
{
    newSheet();
    QCOMPARE(text("EditNOM"), QString());
    QCOMPARE(text("EditPRENOM"), QString());
    // The stored text keeps its ten characters, with a space for each missing digit and both
    // separators in place. The displayed text, checked next, has an underscore where the stored
    // one has a space.
    QCOMPARE(text("EditNAISSANCE"), QStringLiteral("  /  /    "));
    QCOMPARE(child<QLineEdit>("EditNAISSANCE")->displayText(), QStringLiteral("__/__/____"));
    QCOMPARE(text("EditEXAMEN"), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    for (const char *n : {"EDITSYSTOLIQUE", "EDITSYSTOLIQUEG"})
        QCOMPARE(text(n), QStringLiteral("100"));
    for (const char *n : {"EDITDIASTOLIQUE", "EDITDIASTOLIQUEG"})
        QCOMPARE(text(n), QStringLiteral("60"));
    // Six empty texts, not zeros: a blank result says that nothing was calculated, while a pulse
    // pressure of 0 is a real result, as the row 80/80 of calculateAfterChanges shows.
    QCOMPARE(results(), QStringList(6, QString()));
    for (ArmChart *chart : {&window->rightChart(), &window->leftChart()}) {
        QCOMPARE(chart->title(), QString());
        // New keeps the three points and sets them to zero instead of removing them, so indexes 0
        // to 2 stay valid on an empty chart.
        QCOMPARE(chart->points().size(), 3);
        for (const ChartPoint &p : chart->points())
            QCOMPARE(p.value, 0.0);
    }
    QCOMPARE(QApplication::focusWidget(), child<QWidget>("EditNOM"));
    // The working values are left alone: still the start-up calculation.
    QCOMPARE(window->rightReading().systolic, 125);

    // New, then Calculate: both arms stand at New's values, so Calculate
    // asks once for both; with "&Non", neither arm was measured: nothing
    // changes, and it is said.
    {
        // The answerer lives in its own block so that it is gone before the next part makes
        // another one with a different reply.
        DialogAnswerer answerer(Reply::no());
        calculate();
        // One click brings two boxes: the question, answered with no, and then the message that
        // nothing was calculated. The same answerer deals with both before the click returns.
        QCOMPARE(answerer.seen().size(), 2);
        const SeenBox question = answerer.seen().first();
        QCOMPARE(question.name, QLatin1String(TForm1::measuredQuestionName));
        QCOMPARE(question.caption, QStringLiteral("Confirmation"));
        QCOMPARE(question.text,
                 QStringLiteral("Les deux bras\u00a0: les pressions sont à 100/60, les valeurs de "
                                "«\u00a0Nouveau\u00a0». Ont-ils été mesurés à 100/60\u00a0?"));
        QCOMPARE(question.buttons,
                 (QStringList{"&Oui", "Bras &droit seul", "Bras &gauche seul", "&Non"}));
        QCOMPARE(answerer.last().name, QLatin1String(TForm1::refusedCalculateBoxName));
        QCOMPARE(answerer.last().text,
                 QStringLiteral("Aucun bras n'a été mesuré\u00a0: rien n'a été calculé. Réglez "
                                "les pressions d'au moins un bras, puis cliquez sur "
                                "«\u00a0Calculer\u00a0»."));
    }
    QCOMPARE(results(), QStringList(6, QString()));
    QCOMPARE(window->rightChart().title(), QString());

    // The right arm nudged up and back to 100: its answer no longer holds
    // and Calculate asks about it alone; the left arm's "&Non" holds. With
    // "&Oui" the right arm's 100/60 is a reading; the left one, not
    // measured, shows nothing under "Non mesuré".
    auto *systolic = child<QSpinBox>("EDITSYSTOLIQUE");
    systolic->stepUp();
    systolic->stepDown();
    {
        // Yes is the reply to whatever is asked, so the count of one box below carries the proof:
        // had the left arm been asked about again, a yes would have turned it into a reading too.
        DialogAnswerer answerer(Reply::yes());
        calculate();
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(answerer.last().text,
                 QStringLiteral("Bras droit\u00a0: les pressions sont à 100/60, les valeurs de "
                                "«\u00a0Nouveau\u00a0». Ce bras a-t-il été mesuré à "
                                "100/60\u00a0?"));
        QCOMPARE(answerer.last().buttons, (QStringList{"&Oui", "&Non"}));
    }
    // The right arm at 100/60 gives 100 - 60 = 40, then 40 / 100 = 0,4, then 60 + 40 / 3 =
    // 73,3333333333333. The left arm's three stay empty rather than showing the same numbers.
    QCOMPARE(results(), (QStringList{"40", "0,4", "73,3333333333333", "", "", ""}));
    QCOMPARE(window->rightChart().title(), QStringLiteral("Normale basse"));
    QCOMPARE(window->leftChart().title(), QStringLiteral("Non mesuré"));
    for (const ChartPoint &p : window->leftChart().points())
        QCOMPARE(p.value, 0.0);
    // The answers hold: a second Calculate asks nothing.
    calculate();
    // No answerer exists at this point, so a question from the Calculate just made would have had
    // nobody to answer it. The right arm keeps the class its confirmed 100/60 was given.
    QCOMPARE(window->rightChart().title(), QStringLiteral("Normale basse"));
}

// Takes every widget that has a fieldText property, not a fixed list of names, so a field added to
// the sheet later is compared as well.
void TestMainWindow::newTwiceGivesTheSameSheet()
{
    newSheet();
    QStringList first;
    // findChildren walks the same tree in the same order both times, so the two lists can be
    // compared entry by entry. The object name in each entry tells which field differs when the
    // comparison fails.
    for (auto *w : window->findChildren<QWidget *>())
        if (w->property("fieldText").isValid())
            first << w->objectName() + u'=' + w->property("fieldText").toString();
    newSheet();
    QStringList second;
    for (auto *w : window->findChildren<QWidget *>())
        if (w->property("fieldText").isValid())
            second << w->objectName() + u'=' + w->property("fieldText").toString();
    QCOMPARE(second, first);
    // Guards against a comparison of two empty lists, which would pass. Fourteen is four fields
    // for the patient and the examination and five for each arm, the same ones that
    // accessibleNames goes through.
    QCOMPARE(first.size(), 14);
}

// Each row holds the systolic and diastolic pressure of the right arm, then of the left, and the
// six results in the order of results().
void TestMainWindow::calculateAfterChanges_data()
{
    QTest::addColumn<int>("rs");
    QTest::addColumn<int>("rd");
    QTest::addColumn<int>("ls");
    QTest::addColumn<int>("ld");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("rightClass");
    QTest::addColumn<QString>("leftClass");

    // The right arm gives 220, then 220 / 250 = 0,88, then 30 + 220 / 3 = 103,333333333333. The
    // left gives 10, then 10 / 110 = 0,0909090909090909, then 100 + 10 / 3. Its class comes from
    // the diastolic 100, as a systolic pressure of 110 alone would be far from a grade 2.
    QTest::newRow("250/30 and 110/100")
        << 250 << 30 << 110 << 100 << QStringList{"220",
                                                  "0,88",
                                                  "103,333333333333",
                                                  "10",
                                                  "0,0909090909090909",
                                                  "103,333333333333"}
        << "HTA grade 3"
        << "HTA grade 2";
    // Equal pressures are accepted: 80/80 has a pulse pressure and an index of 0 and a mean of 80.
    // For 61/36 the index 25 / 61 has one digit less than its neighbours, because the fifteenth
    // digit is a zero and is not written.
    QTest::newRow("80/80 and 61/36")
        << 80 << 80 << 61 << 36
        << QStringList{"0", "0", "80", "25", "0,40983606557377", "44,3333333333333"}
        << QString::fromUtf8("Hypotension artérielle")
        << QString::fromUtf8("Hypotension artérielle");
    // The right arm stands at the lowest value of both its boxes, 50/30, with 20 / 50 = 0,4 and 30
    // + 20 / 3 = 36,6666666666667. The left one is at 50/50, where the pulse pressure is 0 and the
    // mean equals both pressures.
    QTest::newRow("lowest 50/30 both")
        << 50 << 30 << 50 << 50 << QStringList{"20", "0,4", "36,6666666666667", "0", "0", "50"}
        << QString::fromUtf8("Hypotension artérielle")
        << QString::fromUtf8("Hypotension artérielle");
}

void TestMainWindow::calculateAfterChanges()
{
    QFETCH(int, rs);
    QFETCH(int, rd);
    QFETCH(int, ls);
    QFETCH(int, ld);
    QFETCH(QStringList, expected);
    QFETCH(QString, rightClass);
    QFETCH(QString, leftClass);
    // The boxes are set one after another, so an arm can pass through a pair that Calculate would
    // refuse: in the second row the left arm is at 61/70 until its diastolic box is set. Nothing
    // may object to that, since the two pressures are compared only by Calculate.
    child<QSpinBox>("EDITSYSTOLIQUE")->setValue(rs);
    child<QSpinBox>("EDITDIASTOLIQUE")->setValue(rd);
    child<QSpinBox>("EDITSYSTOLIQUEG")->setValue(ls);
    child<QSpinBox>("EDITDIASTOLIQUEG")->setValue(ld);
    // Nothing moves until Calculate.
    QCOMPARE(text("EDITPULSEE"), QStringLiteral("45"));
    calculate();
    QCOMPARE(results(), expected);
    QCOMPARE(window->rightChart().title(), rightClass);
    QCOMPARE(window->leftChart().title(), leftClass);
    QCOMPARE(window->rightChart().points().at(0).value, double(rs));
    QCOMPARE(window->rightChart().points().at(1).value, double(rd));
    QCOMPARE(window->rightChart().points().at(2).value, double(rs - rd));
    QCOMPARE(window->leftChart().points().at(2).value, double(ls - ld));
}

// 100/120 lies within the boxes' ranges, as a systolic box goes down to 50 and a diastolic one up
// to 150. The pair therefore reaches Calculate, and the refusal has to come from there. The two
// rows spoil one arm each.
void TestMainWindow::refusedCalculateChangesNothing_data()
{
    QTest::addColumn<QString>("systolicBox");
    QTest::addColumn<QString>("diastolicBox");
    QTest::addColumn<QString>("why");
    QTest::newRow("right arm 100/120")
        << "EDITSYSTOLIQUE"
        << "EDITDIASTOLIQUE"
        << QStringLiteral("Bras droit\u00a0: la pression diastolique (120\u00a0mmHg) dépasse la "
                          "pression systolique (100\u00a0mmHg). Rien n'a été calculé.");
    QTest::newRow("left arm 100/120")
        << "EDITSYSTOLIQUEG"
        << "EDITDIASTOLIQUEG"
        << QStringLiteral("Bras gauche\u00a0: la pression diastolique (120\u00a0mmHg) dépasse "
                          "la pression systolique (100\u00a0mmHg). Rien n'a été calculé.");
}

void TestMainWindow::refusedCalculateChangesNothing()
{
    QFETCH(QString, systolicBox);
    QFETCH(QString, diastolicBox);
    QFETCH(QString, why);
    // A valid change on the other arm must not show either.
    const bool rightRefused = systolicBox == QLatin1String("EDITSYSTOLIQUE");
    child<QSpinBox>(rightRefused ? "EDITSYSTOLIQUEG" : "EDITSYSTOLIQUE")->setValue(200);
    window->findChild<QSpinBox *>(systolicBox)->setValue(100);
    window->findChild<QSpinBox *>(diastolicBox)->setValue(120);

    // Taken after the boxes were set and before Calculate, so these are still the start-up
    // results. The two chart states are copies, which stay as they are even if the charts are
    // changed later.
    const QStringList before = results();
    const ArmChart::State right = window->rightChart().state();
    const ArmChart::State left = window->leftChart().state();
    // The box opens for real: the program's warning, over the window.
    DialogAnswerer answerer(Reply::ok(), DialogAnswerer::Boxes::OnScreen);
    calculate();
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.last().name, QLatin1String(TForm1::refusedCalculateBoxName));
    QCOMPARE(answerer.last().text, why);
    QCOMPARE(answerer.last().icon, QMessageBox::Warning);
    // Both arms are compared, although only one was refused: had the valid arm been calculated
    // before the other was looked at, its 200 would show up here or in its chart.
    QCOMPARE(results(), before);
    QCOMPARE(window->rightChart().state().points, right.points);
    QCOMPARE(window->rightChart().title(), right.title);
    QCOMPARE(window->leftChart().state().points, left.points);
    QCOMPARE(window->leftChart().title(), left.title);
}

void TestMainWindow::spinBoxesStayInRange()
{
    auto *systolic = child<QSpinBox>("EDITSYSTOLIQUE");
    auto *diastolic = child<QSpinBox>("EDITDIASTOLIQUEG");
    QCOMPARE(systolic->minimum(), 50);
    QCOMPARE(systolic->maximum(), 250);
    QCOMPARE(diastolic->minimum(), 30);
    QCOMPARE(diastolic->maximum(), 150);

    // Asks the style where it puts an arrow instead of counting pixels, and returns the middle of
    // that rectangle in the box's coordinates. The option is filled by hand because the box's own
    // one is not accessible from outside the class.
    auto arrow = [](QSpinBox *box, QStyle::SubControl control) {
        QStyleOptionSpinBox option;
        option.initFrom(box);
        option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown |
                             QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField;
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        return box->style()->subControlRect(QStyle::CC_SpinBox, &option, control, box).center();
    };

    // One below the top: the first click reaches 250, and the second has to leave it there without
    // wrapping round to 50. The diastolic box gets the same treatment at its lower end, from 31 to
    // 30.
    systolic->setValue(249);
    QTest::mouseClick(systolic, Qt::LeftButton, {}, arrow(systolic, QStyle::SC_SpinBoxUp));
    QCOMPARE(systolic->value(), 250);
    QTest::mouseClick(systolic, Qt::LeftButton, {}, arrow(systolic, QStyle::SC_SpinBoxUp));
    QCOMPARE(systolic->value(), 250);
    // The arrows step without taking the focus.
    QVERIFY(!systolic->hasFocus());

    diastolic->setValue(31);
    QTest::mouseClick(diastolic, Qt::LeftButton, {}, arrow(diastolic, QStyle::SC_SpinBoxDown));
    QCOMPARE(diastolic->value(), 30);
    QTest::mouseClick(diastolic, Qt::LeftButton, {}, arrow(diastolic, QStyle::SC_SpinBoxDown));
    QCOMPARE(diastolic->value(), 30);

    // Up and Down keys step by one while the box has the focus.
    diastolic->setFocus();
    QTest::keyClick(diastolic, Qt::Key_Up);
    QCOMPARE(diastolic->value(), 31);
    // A plain Qt spin box goes ten steps with Page Up, which would give 41 here. This box leaves
    // its value alone.
    QTest::keyClick(diastolic, Qt::Key_PageUp);
    QCOMPARE(diastolic->value(), 31);
    // From 31 the first Down reaches 30 and the second must stay there, so the lower limit holds
    // for the keys as it does for the arrows.
    QTest::keyClick(diastolic, Qt::Key_Down);
    QTest::keyClick(diastolic, Qt::Key_Down);
    QCOMPARE(diastolic->value(), 30);
}

// A pressure can be changed with the arrows and the Up and Down keys only; typing, erasing and
// pasting all have to leave the 125 in place.
void TestMainWindow::spinBoxesRefuseTyping()
{
    auto *box = child<QSpinBox>("EDITSYSTOLIQUE");
    box->setFocus();
    // The digit matters more than the letter: a plain spin box would refuse the x by itself, but
    // could take a 9 into its number.
    QTest::keyClicks(box, QStringLiteral("9x"));
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Delete);
    QCOMPARE(box->text(), QStringLiteral("125"));
    QCOMPARE(box->value(), 125);
    // Pasting does nothing either.
    QApplication::clipboard()->setText(QStringLiteral("200"));
    // 200 lies between 50 and 250, so the range cannot be what keeps it out; the paste itself has
    // to do nothing.
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), QStringLiteral("125"));
}

void TestMainWindow::spinBoxTextPartTakesNoFocus()
{
    auto *box = child<QSpinBox>("EDITDIASTOLIQUE");
    QLineEdit *edit = box->findChild<QLineEdit *>();
    QVERIFY(edit);
    // In a line edit a press places the caret and a double click selects the word under it, and
    // either would normally bring the focus along. Neither may happen on the number of a pressure
    // box.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseDClick(edit, Qt::LeftButton, {}, QPoint(5, 5));
    // Both are asked, since the focus could show on the box or on the edit inside it.
    QVERIFY(!box->hasFocus() && !edit->hasFocus());
    QCOMPARE(box->value(), 80);
    // The read-only fields: no focus, no caret on a press either.
    for (const char *name : {"EDITPULSEE", "EDITRATIO", "EditEXAMEN"}) {
        auto *field = child<QLineEdit>(name);
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY2(!field->hasFocus(), name);
        // A QLineEdit shows the text cursor by default. The arrow tells the user that there is
        // nothing to type here.
        QCOMPARE(field->cursor().shape(), Qt::ArrowCursor);
    }
}

// The rows vary the place of the pointer, the modifier held and the widget with the focus, because
// a plain Qt spin box steps on the wheel and takes ten steps for a notch with Ctrl. A careless
// turn of the wheel must never alter a measured pressure.
void TestMainWindow::wheelChangesNoPressure_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("overButtons");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("focus"); // the field with the focus; empty: the box itself

    QTest::newRow("over the text, focus in the date of birth")
        << "EDITSYSTOLIQUE" << false << int(Qt::NoModifier) << "EditNAISSANCE";
    QTest::newRow("Ctrl over the text, focus in the date of birth")
        << "EDITSYSTOLIQUE" << false << int(Qt::ControlModifier) << "EditNAISSANCE";
    QTest::newRow("Shift over the arrows, focus in the surname")
        << "EDITDIASTOLIQUEG" << true << int(Qt::ShiftModifier) << "EditNOM";
    QTest::newRow("over the arrows, no field focused")
        << "EDITDIASTOLIQUE" << true << int(Qt::NoModifier) << "MMJPanel1";
    QTest::newRow("box focused") << "EDITSYSTOLIQUEG" << false << int(Qt::NoModifier) << "";
    QTest::newRow("Ctrl over the arrows, box focused")
        << "EDITSYSTOLIQUEG" << true << int(Qt::ControlModifier) << "";
}

void TestMainWindow::wheelChangesNoPressure()
{
    QFETCH(QString, box);
    QFETCH(bool, overButtons);
    QFETCH(int, modifiers);
    QFETCH(QString, focus);
    // The byte array made by toLatin1() is a temporary that lives until the end of the full
    // statement, so its characters are still there while child looks the name up.
    auto *spin = child<QSpinBox>(box.toLatin1().constData());
    QWidget *focused = focus.isEmpty() ? spin : child<QWidget>(focus.toLatin1().constData());
    focused->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(focused->hasFocus());
    const int before = spin->value();
    // The text part does not cover the arrows, so over them the event goes to the spin box itself.
    // The point, four pixels from the right edge and three from the top, lies on the upper arrow.
    QWidget *target = overButtons ? static_cast<QWidget *>(spin) : pointerTarget(spin);
    const QPoint at = overButtons ? QPoint(spin->width() - 4, 3) : target->rect().center();
    turnWheel(target, at, 3, Qt::KeyboardModifiers(modifiers));
    // Checked after the three notches up and again after the three down. A single check at the end
    // would miss a box that went from 125 to 128 and back.
    QCOMPARE(spin->value(), before);
    turnWheel(target, at, -3, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(spin->value(), before);
    QCOMPARE(spin->text(), QString::number(before));
    // By default a Qt spin box also takes the focus when the wheel is turned over it, which would
    // interrupt typing in another field.
    QVERIFY(focused->hasFocus());
}

// `step` is the change expected from the start-up 125: 0 stands for a key that does nothing. With
// Ctrl a plain Qt spin box makes ten steps, and here the rows expect one.
void TestMainWindow::keysStepByOne_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("step");
    QTest::newRow("Up") << int(Qt::Key_Up) << int(Qt::NoModifier) << 1;
    QTest::newRow("Down") << int(Qt::Key_Down) << int(Qt::NoModifier) << -1;
    QTest::newRow("Ctrl+Up") << int(Qt::Key_Up) << int(Qt::ControlModifier) << 1;
    QTest::newRow("Ctrl+Down") << int(Qt::Key_Down) << int(Qt::ControlModifier) << -1;
    QTest::newRow("Shift+Up") << int(Qt::Key_Up) << int(Qt::ShiftModifier) << 1;
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << int(Qt::NoModifier) << 0;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << int(Qt::NoModifier) << 0;
}

void TestMainWindow::keysStepByOne()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, step);
    auto *box = child<QSpinBox>("EDITSYSTOLIQUE");
    QMenu *menu = openEditMenu(box); // a right-click focuses the box
    QVERIFY(menu);
    menu->close();
    // The focus may settle only after the closing of the menu has been handled, and the key below
    // goes to whichever widget has it, as a real keyboard's would.
    QTRY_VERIFY(box->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(box->value(), 125 + step);
}

void TestMainWindow::pressureMenuChangesNothing_data()
{
    QTest::addColumn<QString>("box");
    QTest::newRow("right systolic") << "EDITSYSTOLIQUE";
    QTest::newRow("left diastolic") << "EDITDIASTOLIQUEG";
}

// A right-click on a pressure box may offer copying and selecting, and nothing that alters the
// number. The wording is taken from the toolkit at run time, so the test holds in whatever
// language the toolkit speaks.
void TestMainWindow::pressureMenuChangesNothing()
{
    QFETCH(QString, box);
    auto *spin = child<QSpinBox>(box.toLatin1().constData());
    const int before = spin->value();

    // The entries as the toolkit's own edit menu words them, in the
    // language it was given.
    QLineEdit reference(QStringLiteral("1"));
    // createStandardContextMenu leaves the menu to the caller to delete, hence the unique_ptr.
    std::unique_ptr<QMenu> standard(reference.createStandardContextMenu());
    QStringList standardTexts;
    // The words come in the outer loop, so the list is in the order copy, select all, as the box's
    // own menu has them. The start of the text is compared because the toolkit may append the
    // shortcut to it.
    for (const QString &words : {QLineEdit::tr("&Copy"), QLineEdit::tr("Select All")}) {
        for (QAction *action : standard->actions())
            if (action->text().startsWith(words))
                standardTexts << action->text();
    }
    // Makes sure that both entries were found, so that the comparison with the box's menu further
    // down rests on a complete list.
    QCOMPARE(standardTexts.size(), 2);

    QMenu *menu = openEditMenu(spin);
    QVERIFY(menu);
    QStringList names;
    QStringList texts;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        names << action->objectName();
        texts << action->text();
        QVERIFY2(!action->menu(), qPrintable(action->text()));
    }
    // The whole list is compared, in its order: any further entry, such as cut, paste or delete,
    // fails the test, not only those that were thought of.
    QCOMPARE(names, (QStringList{"edit-copy", "select-all"}));
    QCOMPARE(texts, standardTexts);
    // These two entries are what the toolkit's own spin box adds to the menu, and each of them
    // would change the pressure.
    for (const QString &text : texts) {
        QVERIFY(!text.contains(QAbstractSpinBox::tr("&Step up")));
        QVERIFY(!text.contains(QAbstractSpinBox::tr("Step &down")));
    }

    // Select all, then copy: the value goes to the clipboard and stays.
    choose(menu, menuEntry(menu, QStringLiteral("select-all")));
    QCOMPARE(spin->value(), before);
    // Emptied first, so that the number found on the clipboard afterwards can only come from this
    // copy.
    QApplication::clipboard()->clear();
    menu = openEditMenu(spin);
    QVERIFY(menu);
    QAction *copy = menuEntry(menu, QStringLiteral("edit-copy"));
    QVERIFY(copy && copy->isEnabled());
    choose(menu, copy);
    QCOMPARE(QApplication::clipboard()->text(), QString::number(before));
    QCOMPARE(spin->value(), before);
    QCOMPARE(spin->text(), QString::number(before));
}

void TestMainWindow::boxWithoutFocusShowsNoSelection_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("arrows clicked on every box, then New") << "arrows, New";
    QTest::newRow("an arrow clicked") << "arrow";
    QTest::newRow("Up in the focused box, then a click in the surname") << "Up, click";
    QTest::newRow("all selected from the menu, then a click in the surname") << "select all, click";
}

// A Qt spin box may select its number when it is stepped, and a box without the focus would then
// go on showing it highlighted. Each row leaves the boxes in another way, and the loop at the end
// looks at all four of them.
void TestMainWindow::boxWithoutFocusShowsNoSelection()
{
    QFETCH(QString, how);
    const char *names[] = {"EDITSYSTOLIQUE", "EDITDIASTOLIQUE", "EDITSYSTOLIQUEG",
                           "EDITDIASTOLIQUEG"};
    // Four pixels from the right edge is on the arrows, and three from the top or the bottom picks
    // the upper or the lower one. spinButtonsWhereDrawn checks that the buttons really lie there.
    auto clickArrow = [](QSpinBox *box, bool up) {
        QTest::mouseClick(box, Qt::LeftButton, {},
                          QPoint(box->width() - 4, up ? 3 : box->height() - 3));
    };
    auto *first = child<QSpinBox>("EDITSYSTOLIQUE");
    if (how == QLatin1String("arrows, New")) {
        for (const char *name : names) {
            // Up and then down brings each box back to its value but steps it twice. The New that
            // follows sets new values in boxes that have just been clicked.
            clickArrow(child<QSpinBox>(name), true);
            clickArrow(child<QSpinBox>(name), false);
        }
        newSheet();
    } else if (how == QLatin1String("arrow")) {
        clickArrow(first, false);
        QCOMPARE(first->value(), 124);
    } else {
        // Both remaining rows come here, and whatever is not "Up, click" is taken as the
        // select-all one. A new row needs its own branch, or it would be run as that.
        QMenu *menu = openEditMenu(first);
        QVERIFY(menu);
        if (how == QLatin1String("Up, click")) {
            menu->close();
            QTRY_VERIFY(first->hasFocus());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
            QCOMPARE(first->value(), 126);
        } else {
            choose(menu, menuEntry(menu, QStringLiteral("select-all")));
        }
        // While it has the focus, the box may show what is selected.
        QVERIFY(first->hasFocus());
        // Without a selection at this point the check after the click would prove nothing, as
        // there would be none to lose.
        QVERIFY(first->findChild<QLineEdit *>()->hasSelectedText());
        QTest::mouseClick(child<QWidget>("EditNOM"), Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(child<QWidget>("EditNOM")->hasFocus());
    }
    for (const char *name : names) {
        auto *box = child<QSpinBox>(name);
        QLineEdit *edit = box->findChild<QLineEdit *>();
        // Comes first because a box that has the focus is allowed to show its selection, and the
        // two checks below would then fail for the wrong reason.
        QVERIFY2(!box->hasFocus(), name);
        QVERIFY2(!edit->hasSelectedText(), name);
        // Looks at the picture as well as at the edit's state; a single pixel in the highlight
        // colour is enough to fail.
        QVERIFY2(highlightedPixels(box, edit->palette().color(QPalette::Highlight)) == 0, name);
    }
}

// The surname is put in capitals while it is typed, accented letters included, and the first name
// is left as typed, which the second half checks with "Jean".
void TestMainWindow::surnameTurnsToUpperCase()
{
    auto *name = child<QLineEdit>("EditNOM");
    name->setFocus();
    name->selectAll();
    // typeText is used because of the accented letter: QTest::keyClicks turns characters into key
    // presses and is meant for plain ASCII. refusedCharacterChangesNothing makes the same
    // distinction.
    typeText(name, QString::fromUtf8("dupont-émile"));
    QCOMPARE(name->text(), QString::fromUtf8("DUPONT-ÉMILE"));
    auto *first = child<QLineEdit>("EditPRENOM");
    first->setFocus();
    first->selectAll();
    QTest::keyClicks(first, QStringLiteral("Jean"));
    QCOMPARE(first->text(), QStringLiteral("Jean"));
}

// Follows the field through a refusal on Tab, a refusal on Enter, Escape, and a date with the year
// alone. It is one long sequence: Escape has to bring back the text from before the first key, in
// spite of the two refusals in between.
void TestMainWindow::dateOfBirthCheck()
{
    auto *date = child<DateField>("EditNAISSANCE");
    date->setFocus();
    QTRY_VERIFY(date->hasFocus());
    date->selectAll();
    QTest::keyClick(date, Qt::Key_Backspace);
    // Letters are not taken; the caret skips the separators.
    QTest::keyClicks(date, QStringLiteral("01a0219"));
    // The letter a is dropped and the other six digits fill day, month and half of the year; the
    // last two positions remain spaces.
    QCOMPARE(date->fieldText(), QStringLiteral("01/02/19  "));

    DialogAnswerer seen(Reply::ok(), DialogAnswerer::Boxes::OnScreen);
    // The answerer has to exist before the key, as leaving the field is what opens the box. The
    // box may come only when the event loop runs, so its arrival is waited for.
    QTest::keyClick(date, Qt::Key_Tab);
    QTRY_COMPARE(seen.seen().size(), 1);
    QCOMPARE(seen.last().caption, QString::fromUtf8(Program::title));
    QCOMPARE(seen.last().icon, QMessageBox::Critical);
    QCOMPARE(seen.last().text,
             QString::fromUtf8(
                 "Valeur d'entrée incorrecte. Utiliser Echap pour abandonner les modifications."));
    QTRY_VERIFY(date->hasFocus());
    // "01/02/19" takes positions 0 to 7, so 8 is the first missing digit of the year, where the
    // user has to go on typing.
    QCOMPARE(date->cursorPosition(), 8);

    // Enter checks too.
    seen.stop();
    DialogAnswerer again(Reply::press(Qt::Key_Return), DialogAnswerer::Boxes::OnScreen);
    QTest::keyClick(date, Qt::Key_Return);
    QTRY_COMPARE(again.seen().size(), 1);
    QTRY_VERIFY(date->hasFocus());

    // Escape brings back the text the field had when it got the focus.
    QTest::keyClick(date, Qt::Key_Escape);
    // The focus came back to the field after each of the two refusals, and Escape must not take
    // the half-typed date of that moment for the one to restore.
    QCOMPARE(date->fieldText(), QStringLiteral("12/09/1971"));
    QTest::keyClick(date, Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), child<QWidget>("EditEXAMEN"));

    // Unfilled day and month digits are accepted.
    date->setFocus();
    QTRY_VERIFY(date->hasFocus());
    date->selectAll();
    QTest::keyClick(date, Qt::Key_Backspace);
    // Position 6 is the first digit of the year in dd/MM/yyyy, so the digits typed next leave day
    // and month blank.
    date->setCursorPosition(6);
    QTest::keyClicks(date, QStringLiteral("2001"));
    QCOMPARE(date->fieldText(), QStringLiteral("  /  /2001"));
    DialogAnswerer none(Reply::ok());
    QTest::keyClick(date, Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), child<QWidget>("EditEXAMEN"));
    // A box could still be waiting in the event queue after the focus has moved on. The queue is
    // emptied first, so that an empty list really means that no box came.
    QVERIFY(finishPendingEvents());
    QVERIFY(none.seen().isEmpty());
}

void TestMainWindow::whetherTheSheetCanPrint_data()
{
    // What the physician did since the start-up, one step a word ("New",
    // "Calculate", or a box and the value set in it), and why Print would
    // refuse the sheet then (none: it prints). The rule is the sheet's own,
    // read without printing.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("refusal");
    // The reasons are taken from the program's own functions, so these rows check which reason
    // applies, not how it is worded.
    const QString stale = stalePressuresMessage();
    QTest::newRow("start-up") << QStringList{} << QString();
    QTest::newRow("a pressure changed") << QStringList{"EDITSYSTOLIQUE=140"} << stale;
    // Going back to the calculated value makes the sheet printable again: what counts is whether
    // the pressures are those of the last Calculate, not whether a box was touched.
    QTest::newRow("changed and set back")
        << QStringList{"EDITSYSTOLIQUE=140", "EDITSYSTOLIQUE=125"} << QString();
    QTest::newRow("changed, then calculated")
        << QStringList{"EDITSYSTOLIQUE=140", "Calculate"} << QString();
    // The left arm stands at 100/110, which Calculate refuses. The refused attempt must not make
    // the sheet count as up to date, so the reason stays the same as without it.
    QTest::newRow("a Calculate refused")
        << QStringList{"EDITSYSTOLIQUEG=100", "EDITDIASTOLIQUEG=110", "Calculate"} << stale;
    QTest::newRow("New") << QStringList{"New"} << nothingCalculatedMessage();
    // Both arms are still at 100/60, so Calculate asks about them. The test answers every box with
    // Reply::ok(), and the row expects that this leaves nothing calculated.
    QTest::newRow("New, Calculate with nothing set")
        << QStringList{"New", "Calculate"} << nothingCalculatedMessage();
    QTest::newRow("New, one arm set and calculated")
        << QStringList{"New", "EDITSYSTOLIQUE=150", "Calculate"} << QString();
    // The arm set back to New's value is measured all the same: its reading
    // is not that of the last Calculate.
    QTest::newRow("New, one arm calculated, the other then set back")
        << QStringList{"New", "EDITSYSTOLIQUE=150", "Calculate", "EDITSYSTOLIQUEG=101",
                       "EDITSYSTOLIQUEG=100"}
        << stale;
}

// Plays a row's steps in order. New and Calculate may open boxes, so a caller whose steps contain
// them needs an answerer beforehand. Any step that is neither a command nor ends in + or - must
// have the form NAME=value, since the part after the = is read without a check.
void TestMainWindow::doSteps(const QStringList &steps)
{
    for (const QString &step : steps) {
        if (step == QLatin1String("New")) {
            window->Image5Click();
        } else if (step == QLatin1String("Calculate")) {
            window->Image10Click();
        } else if (step.endsWith(u'+') || step.endsWith(u'-')) {
            // chopped(1) takes the sign off: "EDITSYSTOLIQUEG+" becomes the name of the box.
            // stepUp and stepDown change the value by one, as a click on an arrow does.
            auto *box = child<QSpinBox>(qPrintable(step.chopped(1)));
            if (step.endsWith(u'+'))
                box->stepUp();
            else
                box->stepDown();
        } else {
            // "EDITSYSTOLIQUE=140" is split into the box's name and 140. setValue keeps the value
            // within the box's range, so a number outside it would be silently moved to the
            // nearest limit.
            const QStringList set = step.split(u'=');
            child<QSpinBox>(qPrintable(set.at(0)))->setValue(set.at(1).toInt());
        }
    }
}

void TestMainWindow::whetherTheSheetCanPrint()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, refusal);
    DialogAnswerer boxes(Reply::ok());
    doSteps(steps);
    // No refusal is compared as an empty message, which is how the rows write a sheet that prints.
    QCOMPARE(printRefusal(window->examination()).value_or(Refusal()).message, refusal);
}

// An arm that still stands at New's 100/60 may or may not have been measured, and only the user
// can tell. Each row gives the steps before the last Calculate, the reply to any question, and
// what the charts and the note comparing the arms must then say.
void TestMainWindow::armsAtNewValues_data()
{
    QTest::addColumn<QStringList>("steps"); // then Calculate
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("asked"); // the arms the question names, or none
    QTest::addColumn<QString>("rightTitle");
    QTest::addColumn<QString>("leftTitle");
    QTest::addColumn<QString>("comparison"); // both lines of the note

    const QString none;
    const QString bothArms = QStringLiteral("Les deux bras");
    const QString right = QStringLiteral("Bras droit");
    const QString left = QStringLiteral("Bras gauche");
    const QString lowNormal = QStringLiteral("Normale basse");
    const QString notMeasured = QStringLiteral("Non mesuré");
    // Leaves the right arm at 140/85 and the left at New's 100/60, so the left one is in question.
    // Several rows append further steps to this list.
    const QStringList afterNew{"New", "EDITSYSTOLIQUE=140", "EDITDIASTOLIQUE=85"};
    // The differences are 140 - 100 = 40 and 85 - 60 = 25, and the arm with the higher pressure is
    // the one of reference. The " / " is put between the note's two lines by the test, not by the
    // program.
    const QString stenosis = QStringLiteral(
        "Écart entre les bras\u00a0: PAS 40\u00a0mmHg, PAD 25\u00a0mmHg / Écart supérieur à "
        "15\u00a0mmHg, à confirmer\u00a0; bras de référence\u00a0: droit");
    const QString leftAlone = QStringLiteral("Écart entre les bras\u00a0: bras gauche non mesuré");
    const QString same = QStringLiteral(
        "Écart entre les bras\u00a0: PAS 0\u00a0mmHg, PAD 0\u00a0mmHg / Écart systolique "
        "inférieur à 10\u00a0mmHg");

    // A subclavian stenosis: 140/85 against a measured 100/60.
    QTest::newRow("one arm at 100/60, measured")
        << afterNew << Reply::yes() << left << "HTA grade 1" << lowNormal << stenosis;
    QTest::newRow("one arm at 100/60, not measured")
        << afterNew << Reply::no() << left << "HTA grade 1" << notMeasured << leftAlone;
    QTest::newRow("both arms at 100/60, both measured")
        << QStringList{"New"} << Reply::yes() << bothArms << lowNormal << lowNormal << same;
    // The question about both arms has two buttons between yes and no: alternative 0 is the right
    // arm alone and alternative 1 the left one alone, in the order in which newCommand finds them.
    QTest::newRow("both arms at 100/60, the right one alone")
        << QStringList{"New"} << Reply::alternative(0) << bothArms << lowNormal << notMeasured
        << leftAlone;
    QTest::newRow("both arms at 100/60, the left one alone")
        << QStringList{"New"} << Reply::alternative(1) << bothArms << notMeasured << lowNormal
        << QStringLiteral("Écart entre les bras\u00a0: bras droit non mesuré");
    // Touched or not, an arm at 100/60 is asked about.
    QTest::newRow("an arm nudged up and back")
        << (afterNew + QStringList{"EDITSYSTOLIQUEG+", "EDITSYSTOLIQUEG-"}) << Reply::no() << left
        << "HTA grade 1" << notMeasured << leftAlone;
    // The answer holds until a pressure of the arm changes.
    QTest::newRow("the answer holds")
        << (afterNew + QStringList{"Calculate", "EDITSYSTOLIQUE=141"}) << Reply::no() << none
        << "HTA grade 1" << notMeasured << leftAlone;
    // The Calculate among the steps asks too and is answered yes. Taking the left diastolic
    // pressure down and up again ends at the same 60, yet the question has to come back.
    QTest::newRow("a changed pressure asks again")
        << (afterNew + QStringList{"Calculate", "EDITDIASTOLIQUEG-", "EDITDIASTOLIQUEG+"})
        << Reply::yes() << left << "HTA grade 1" << lowNormal << stenosis;
    QTest::newRow("New asks again") << (afterNew + QStringList{"Calculate", "New"}) << Reply::yes()
                                    << bothArms << lowNormal << lowNormal << same;
    // Before any New, the start-up patient's arms are readings, even at
    // 100/60.
    QTest::newRow("start-up patient set to 100/60")
        << QStringList{"EDITSYSTOLIQUEG=100", "EDITDIASTOLIQUEG=60"} << Reply::no() << none
        << "Pression normale" << lowNormal
        << QStringLiteral("Écart entre les bras\u00a0: PAS 25\u00a0mmHg, PAD 20\u00a0mmHg / "
                          "Écart supérieur à 15\u00a0mmHg, à confirmer\u00a0; bras de "
                          "référence\u00a0: droit");
    // An arm refused for its pressures is said first, with no question.
    QTest::newRow("the other arm refused")
        << QStringList{"New", "EDITSYSTOLIQUE=90", "EDITDIASTOLIQUE=95"} << Reply::yes() << none
        << QString() << QString() << QString();
}

void TestMainWindow::armsAtNewValues()
{
    QFETCH(QStringList, steps);
    QFETCH(Reply, reply);
    QFETCH(QString, asked);
    QFETCH(QString, rightTitle);
    QFETCH(QString, leftTitle);
    QFETCH(QString, comparison);

    // One answerer serves both the steps and the final Calculate, so every question in a row gets
    // the same reply.
    DialogAnswerer boxes(reply);
    doSteps(steps);
    // The steps may contain a Calculate with a question of its own. Counting before and after
    // leaves only the one asked by the last Calculate.
    const auto before = boxes.count(QLatin1String(TForm1::measuredQuestionName));
    calculate();
    const auto questions = boxes.count(QLatin1String(TForm1::measuredQuestionName)) - before;
    // At most one question, even when both arms are concerned: they are asked about together, not
    // one after the other.
    QCOMPARE(questions, asked.isEmpty() ? 0 : 1);
    if (!asked.isEmpty()) {
        // The last box being the question also means that no refusal came after it, since a
        // refusal would have been recorded later.
        QCOMPARE(boxes.last().name, QLatin1String(TForm1::measuredQuestionName));
        QVERIFY2(boxes.last().text.startsWith(asked + QStringLiteral("\u00a0: ")),
                 qPrintable(boxes.last().text));
    }
    QCOMPARE(window->rightChart().title(), rightTitle);
    QCOMPARE(window->leftChart().title(), leftTitle);
    // Starts with the first line, or with an empty text when the arms were not compared, and adds
    // a second line only if there is one. The join below therefore gives "first / second", the
    // first line alone, or nothing.
    QStringList note{window->examination().comparison
                         ? window->examination().comparison->firstLine()
                         : QString()};
    if (window->examination().comparison &&
        !window->examination().comparison->secondLine().isEmpty())
        note << window->examination().comparison->secondLine();
    QCOMPARE(note.join(QStringLiteral(" / ")), comparison);
    // What is calculated can print as it stands.
    if (!rightTitle.isEmpty())
        QVERIFY(!printRefusal(window->examination()));
}

void TestMainWindow::notesOnAgeAndReading_data()
{
    QTest::addColumn<QString>("birth");     // as typed, dd/MM/yyyy
    QTest::addColumn<QStringList>("steps"); // then Calculate
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("rightNote"); // under each chart's class
    QTest::addColumn<QString>("leftNote");

    // The birth dates are counted back from today, so that the patients are eight and
    // seventy-eight years old on whatever day the test runs.
    const QDate today = QDate::currentDate();
    const QString child = QStringLiteral(
        "Moins de 16\u00a0ans\u00a0: les classes sont celles de l'adulte\u00a0; chez l'enfant et "
        "l'adolescent, la pression s'interprète selon les percentiles de l'âge, du sexe et de la "
        "taille.");
    const QString isolated = QStringLiteral("HTA systolique isolée");
    // 165/72 on both arms has a pulse pressure of 165 - 72 = 93, well above 60, and a raised
    // systolic pressure over a normal diastolic one, which is why both charts carry the note on
    // isolated hypertension.
    const QStringList elderly{"EDITSYSTOLIQUE=165", "EDITDIASTOLIQUE=72", "EDITSYSTOLIQUEG=165",
                              "EDITDIASTOLIQUEG=72"};
    QTest::newRow("the start-up patient")
        << "12/09/1971" << QStringList{} << QString() << QString() << QString();
    QTest::newRow("a child of eight") << today.addYears(-8).toString(QStringLiteral("dd/MM/yyyy"))
                                      << QStringList{} << child << QString() << QString();
    QTest::newRow("78 years, 165/72")
        << today.addYears(-78).toString(QStringLiteral("dd/MM/yyyy")) << elderly
        << QStringLiteral("Pression pulsée ≥\u00a060\u00a0mmHg après 65\u00a0ans\u00a0: signe de "
                          "rigidité artérielle (ESC/ESH 2018).")
        << isolated << isolated;
    // The left arm stays at its start-up 120/70, a pulse pressure of 50, under the limit of 60.
    // Only the right one is wide, so the note has to name it.
    QTest::newRow("78 years, one arm wide")
        << today.addYears(-78).toString(QStringLiteral("dd/MM/yyyy"))
        << QStringList{"EDITSYSTOLIQUE=165", "EDITDIASTOLIQUE=72"}
        << QStringLiteral("Pression pulsée ≥\u00a060\u00a0mmHg au bras droit après "
                          "65\u00a0ans\u00a0: signe de rigidité artérielle (ESC/ESH 2018).")
        << isolated << QString();
    // A date of birth left incomplete gives no age.
    QTest::newRow("year alone") << "  /  /1949" << elderly << QString() << isolated << isolated;
}

// Checks the note on the patient's age in each place where it appears, and that it follows the
// date of birth without a new Calculate.
void TestMainWindow::notesOnAgeAndReading()
{
    QFETCH(QString, birth);
    QFETCH(QStringList, steps);
    QFETCH(QString, note);
    QFETCH(QString, rightNote);
    QFETCH(QString, leftNote);

    auto *birthDate = child<DateField>("EditNAISSANCE");
    // Set directly, without typing and leaving the field, so the check on leaving does not come
    // into it and the row with only a year can be tried.
    birthDate->setDateText(birth);
    doSteps(steps);
    // No answerer is needed: none of the rows uses New, so the arms count as readings and
    // Calculate has nothing to ask.
    calculate();
    QCOMPARE(window->rightChart().note(), rightNote);
    QCOMPARE(window->leftChart().note(), leftNote);
    // The note on the window, heard by a screen reader, and on the page.
    auto *shown = child<QLabel>("AgeNote");
    QCOMPARE(shown->text(), note);
    QCOMPARE(shown->accessibleName(), QStringLiteral("Âge du patient"));
    QCOMPARE(shown->accessibleDescription(), note);
    QCOMPARE(window->examination().ageNote, note);
    QCOMPARE(window->examination().right.chart.note, rightNote);
    // Shown whole, within the window.
    QVERIFY(shown->fontMetrics().horizontalAdvance(note) <= shown->width());
    QVERIFY(window->rect().contains(shown->geometry()));
    // It follows the date of birth as typed, and goes with New.
    birthDate->clearDate();
    // Emptying the date takes the note away at once, and setting it again brings the same text
    // back, both without a click on Calculate, as the pressures have not changed.
    QCOMPARE(shown->text(), QString());
    birthDate->setDateText(birth);
    QCOMPARE(shown->text(), note);
    {
        DialogAnswerer boxes(Reply::ok());
        newSheet();
    }
    QCOMPARE(shown->text(), QString());
    QCOMPARE(window->rightChart().note(), QString());
}

// Holds the up arrow with a real mouse press in real time and notes when each value appears. The
// test then checks the step size, the pace, the speeding up, the value kept on letting go, a
// single click, and the stop at 250.
void TestMainWindow::aHeldArrowSpeedsUpAndStopsWhenLetGo()
{
    auto *box = child<QSpinBox>("EDITSYSTOLIQUE");
    // The same way of finding the arrow as in spinBoxesStayInRange, for the upper one only.
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.subControls = QStyle::SC_SpinBoxUp;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled;
    const QPoint up = box->style()
                          ->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, box)
                          .center();
    using std::chrono::microseconds;
    // Done before the signal is connected, so this jump is not noted and the first recorded value
    // is the press's own step, 101.
    box->setValue(100);
    QElapsedTimer clock;
    QList<microseconds> steps; // when each value came, from the press
    QList<int> values;
    // Notes every change of value, including those made by setValue further down and the one made
    // on letting go. The lists and the clock are locals taken by reference, so the box must not
    // change once this function has returned.
    connect(box, &QSpinBox::valueChanged, this, [&](int value) {
        steps << microseconds(clock.nsecsElapsed() / 1000);
        values << value;
    });
    // The value a hold let go at `letGoAt` stops at: the one it showed a
    // fastest reaction time before, or one shown within the let-go's own
    // few milliseconds of that.
    const auto stopsAt = [&](int from, microseconds letGoAt, int stepped) {
        // `seen` ends as the last value shown no later than takeBack before the let-go, and `near`
        // collects the values that came within 5 ms of that moment on either side. The box may
        // stand at any of them, since the release reaches it slightly later than the time noted
        // here. `from` and `stepped` limit the search to one hold.
        QList<int> near;
        int seen = -1;
        for (int i = from; i < from + stepped; ++i) {
            const auto apart = steps.at(i) - (letGoAt - HeldArrow::takeBack);
            if (apart <= std::chrono::milliseconds(0))
                seen = values.at(i);
            if (apart <= std::chrono::milliseconds(5) && apart >= -std::chrono::milliseconds(5))
                near << values.at(i);
        }
        return seen == box->value() || near.contains(box->value());
    };
    // Started just before the press, so the times in `steps` can be compared directly with
    // HeldArrow::stepDue, which counts from the press.
    clock.start();
    QTest::mousePress(box, Qt::LeftButton, {}, up);
    // Held until 160 shows and on, as a person does while reacting.
    QTRY_VERIFY2_WITH_TIMEOUT(box->value() >= 175, "the held arrow reaching 175", TimeLimits::done);
    // Read before the release is sent: the time the release itself takes must not be counted as
    // time the arrow was held.
    const microseconds letGoAt(clock.nsecsElapsed() / 1000);
    QTest::mouseRelease(box, Qt::LeftButton, {}, up);
    // Letting go takes the value back and is recorded like any other change. It is left out,
    // because the checks that follow expect each value to be one more than the one before.
    const int stepped = int(values.size()) - 1; // the last change is the let-go's
    // From 100 to at least 175 takes 75 steps of one.
    QVERIFY(stepped >= 75);
    // One mmHg a step, never more...
    for (int i = 0; i < stepped; ++i)
        QCOMPARE(values.at(i), 101 + i);
    // ...never before the hold's pace says, the press's own step at once,
    // the first repeat after its pause...
    for (int i = 0; i < stepped; ++i)
        QVERIFY2(steps.at(i) + std::chrono::milliseconds(2) >= HeldArrow::stepDue(i),
                 qPrintable(QStringLiteral("step %1 at %2 us, due at %3 us")
                                .arg(i)
                                .arg(steps.at(i).count())
                                .arg(HeldArrow::stepDue(i).count())));
    // ...and coming faster the longer the arrow is held: the last steps at
    // less than half the pace of the first repeats.
    const auto firstRepeats = steps.at(5) - steps.at(1);
    // Four intervals on each side, so the two times compare directly. The first group starts at
    // step 1, since between steps 0 and 1 lies the longer pause after the press.
    const auto lastSteps = steps.at(stepped - 1) - steps.at(stepped - 5);
    QVERIFY2(lastSteps * 2 < firstRepeats,
             qPrintable(QStringLiteral("%1 us for the first four repeats, %2 us for the last "
                                       "four steps")
                            .arg(firstRepeats.count())
                            .arg(lastSteps.count())));
    // Let go, it stops at the value it showed a fastest reaction time
    // before...
    QVERIFY2(stopsAt(0, letGoAt, stepped), qPrintable(QString::number(box->value())));
    // Strictly below the last value reached while held, which shows that letting go did take
    // something back.
    QVERIFY(box->value() < values.at(stepped - 1));
    // ...and no step comes after: what was queued done, the value stands.
    const int stopped = box->value();
    QVERIFY(finishPendingEvents());
    QCOMPARE(box->value(), stopped);

    // A click is one step (a press shorter than the first repeat's pause,
    // whatever its length, is one: the pace's own test says it).
    box->setValue(120);
    // Press and release follow each other at once, so only the press's own step is made and
    // nothing is taken back from it.
    QTest::mouseClick(box, Qt::LeftButton, {}, up);
    QVERIFY(finishPendingEvents());
    QCOMPARE(box->value(), 121);

    // Held up to the top, it never goes past it, and let go it stops where
    // the eye said.
    box->setValue(245);
    // Read after setValue(245), whose change was recorded too, so that the index points to the
    // first step of this hold.
    const int topFrom = int(values.size()); // the hold's steps from here
    // The times of this hold have to count from its own press, as those of the first one did.
    clock.restart();
    QTest::mousePress(box, Qt::LeftButton, {}, up);
    QTRY_COMPARE_WITH_TIMEOUT(box->value(), 250, TimeLimits::done);
    const microseconds topLetGo(clock.nsecsElapsed() / 1000);
    QTest::mouseRelease(box, Qt::LeftButton, {}, up);
    // Five steps lead from 245 to 250. If letting go moved the value back, a sixth change was
    // recorded and is not counted; if the box still stands at 250, there was no such change and
    // nothing is subtracted.
    const int topStepped = int(values.size()) - topFrom - (box->value() == 250 ? 0 : 1);
    for (int i = topFrom; i < int(values.size()); ++i)
        QVERIFY(values.at(i) <= 250);
    QCOMPARE(values.at(topFrom), 246); // the press's own step
    QVERIFY2(stopsAt(topFrom, topLetGo, topStepped), qPrintable(QString::number(box->value())));
}

void TestMainWindow::dateOfBirthThatCannotBe_data()
{
    // The eight digits typed, the message on leaving the field, and where
    // the caret is put back: on the part at fault.
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("caret");
    // The calendar comes before any comparison with the day of the examination: the expected
    // message speaks of the day that does not exist, not of the year. The fault lies in the day,
    // so the caret goes to position 0.
    QTest::newRow("31 February") << "31022035"
                                 << QStringLiteral("Date de naissance impossible\u00a0: le 31/02 "
                                                   "n'existe pas.")
                                 << 0;
    // In dd/MM/yyyy the month starts at position 3, where the caret goes.
    QTest::newRow("month 13") << "01131990"
                              << QStringLiteral("Date de naissance impossible\u00a0: le mois 13 "
                                                "n'existe pas.")
                              << 3;
    // The only way to have a date just one day too late whenever the test runs. Written without
    // separators, as it will be typed.
    const QString tomorrow = QDate::currentDate().addDays(1).toString(QStringLiteral("ddMMyyyy"));
    // The caret belongs on the largest part that differs from today: tomorrow of a 31 December has
    // another year, so 6; tomorrow of a 30 April another month, so 3; on any other day only the
    // day differs, so 0.
    QTest::newRow("born tomorrow")
        << tomorrow << QStringLiteral("La date de naissance est postérieure à la date de l'examen.")
        << (tomorrow.mid(4) != QDate::currentDate().toString(QStringLiteral("yyyy"))    ? 6
            : tomorrow.mid(2, 2) != QDate::currentDate().toString(QStringLiteral("MM")) ? 3
                                                                                        : 0);
}

void TestMainWindow::dateOfBirthThatCannotBe()
{
    QFETCH(QString, digits);
    QFETCH(QString, message);
    QFETCH(int, caret);
    auto *date = child<DateField>("EditNAISSANCE");
    date->setFocus();
    QTRY_VERIFY(date->hasFocus());
    date->selectAll();
    QTest::keyClick(date, Qt::Key_Backspace);
    // Eight digits fill every position, so the refusal cannot come from something missing and has
    // to concern the date itself.
    QTest::keyClicks(date, digits);
    DialogAnswerer seen(Reply::ok(), DialogAnswerer::Boxes::OnScreen);
    QTest::keyClick(date, Qt::Key_Tab);
    QTRY_COMPARE(seen.seen().size(), 1);
    QCOMPARE(seen.last().icon, QMessageBox::Critical);
    QCOMPARE(seen.last().text, message);
    QTRY_VERIFY(date->hasFocus());
    QCOMPARE(date->cursorPosition(), caret);
    // Escape, as for an incomplete year, brings the date back.
    seen.stop();
    QTest::keyClick(date, Qt::Key_Escape);
    QCOMPARE(date->fieldText(), QStringLiteral("12/09/1971"));
}

// Leaving the field is what normally starts the check of the date. Here it is never left, so Print
// has to look at the date on its own.
void TestMainWindow::aDateLeftIncompleteIsNotPrinted()
{
    // The command icons take no focus: the field is never left, and Print
    // finds the year missing itself, before any question.
    auto *date = child<DateField>("EditNAISSANCE");
    date->setFocus();
    QTRY_VERIFY(date->hasFocus());
    date->selectAll();
    QTest::keyClick(date, Qt::Key_Backspace);
    // Day and month only; the four positions of the year stay empty.
    QTest::keyClicks(date, QStringLiteral("1209"));
    TQuickReportImage sheet(nullptr);
    window->setReportSheet(&sheet);
    DialogAnswerer seen(Reply::ok());
    QTest::mouseClick(child<QWidget>("Image11"), Qt::LeftButton);
    // Taken away before the checks, not after them: a failing check returns from the test at once,
    // and the window would be left with a pointer to a sheet that no longer exists.
    window->setReportSheet(nullptr);
    // The sheet keeps the examination it was asked to print, so its absence shows that the refusal
    // came before any printing.
    QVERIFY(!sheet.printedExamination());
    QCOMPARE(seen.seen().size(), 1);
    QCOMPARE(seen.last().text, QStringLiteral("La date de naissance est incomplète\u00a0: "
                                              "complétez son année, ou videz-la, avant "
                                              "d'imprimer."));
}

// The field holds no year, which is refused when someone has typed in it. Passing through it with
// Tab without a change must open no box.
void TestMainWindow::dateOfBirthUnchangedIsNotChecked()
{
    newSheet(); // leaves the empty template
    auto *date = child<DateField>("EditNAISSANCE");
    date->setFocus();
    QTRY_VERIFY(date->hasFocus());
    DialogAnswerer none(Reply::ok());
    QTest::keyClick(date, Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), child<QWidget>("EditEXAMEN"));
    QVERIFY(finishPendingEvents());
    QVERIFY(none.seen().isEmpty());
}

// Works on a field of its own, outside the window, to check how text set by the program is kept
// and read back.
void TestMainWindow::emptyDateReadsAsSpaces()
{
    DateField field;
    QCOMPARE(field.fieldText(), QStringLiteral("  /  /    "));
    // A day that does not exist is taken as it is: setDateText only fills the positions, and the
    // calendar is looked at when the user leaves the field.
    field.setDateText(QStringLiteral("31/02/1999"));
    QCOMPARE(field.fieldText(), QStringLiteral("31/02/1999")); // no calendar check
    // What the field reads back, unfilled positions included, sets it back.
    field.setDateText(QStringLiteral("12/ 9/1971"));
    // The 9 stays in the second place of the month. Were the blank dropped, the digits after it
    // would all move one position to the left.
    QCOMPARE(field.fieldText(), QStringLiteral("12/ 9/1971"));
    QCOMPARE(field.displayText(), QStringLiteral("12/_9/1971"));
}

// An empty list of keys leaves the date as it was. The other rows type only some of the positions,
// because a blank between digits is what a careless restore would lose.
void TestMainWindow::escapeRestoresTheDateAsItWas_data()
{
    QTest::addColumn<bool>("fromEmpty");
    QTest::addColumn<QString>("keys"); // '>' is the Right arrow
    QTest::addColumn<QString>("shown");
    QTest::newRow("start date") << false << ""
                                << "12/09/1971";
    QTest::newRow("empty date") << true << ""
                                << "__/__/____";
    // 1 and 2 fill the day and the caret passes the separator, the Right arrow skips the tens of
    // the month, 9 takes its units, and 1971 fills the year.
    QTest::newRow("unfilled month digit") << true << "12>91971"
                                          << "12/_9/1971";
    QTest::newRow("unfilled day digit") << true << ">2091971"
                                        << "_2/09/1971";
    // The Right arrow skips a position twice, once in the day and once in the month, so that 2 and
    // 3 both land in the units.
    QTest::newRow("unfilled day and month digits") << true << ">2>31971"
                                                   << "_2/_3/1971";
}

void TestMainWindow::escapeRestoresTheDateAsItWas()
{
    QFETCH(bool, fromEmpty);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    auto *date = child<DateField>("EditNAISSANCE");
    if (fromEmpty)
        newSheet();
    date->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(date->hasFocus());
    // Focus given this way does not say where the caret is, and the keys of the rows count
    // positions from the start.
    date->setCursorPosition(0);
    for (const QChar key : keys) {
        if (key == u'>')
            QTest::keyClick(date, Qt::Key_Right);
        else
            QTest::keyClicks(date, QString(key));
    }
    QCOMPARE(date->displayText(), shown);
    // Left (the year is whole) and taken again: Escape after a change
    // brings back what it showed, every digit in its place.
    {
        DialogAnswerer none(Reply::ok());
        // Leaving the field and coming back makes it take a new text to restore. Without this,
        // Escape would bring back the date from before the row's keys, not the one with its
        // blanks.
        QTest::keyClick(date, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), child<QWidget>("EditEXAMEN"));
        QVERIFY(finishPendingEvents());
        QVERIFY(none.seen().isEmpty());
    }
    date->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(date->hasFocus());
    // With everything selected, the single digit replaces the whole date and leaves nine positions
    // to be brought back or kept blank.
    QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(date, QStringLiteral("3"));
    QCOMPARE(date->displayText(), QStringLiteral("3_/__/____"));
    QTest::keyClick(date, Qt::Key_Escape);
    QCOMPARE(date->displayText(), shown);
    // Escape takes the mark of a change back along with the text, so the field counts as untouched
    // again.
    QVERIFY(!date->isModified());
}

// The case differs from dateOfBirthCheck in that there is nothing to restore but the empty
// template, and in that typing goes on right after Escape.
void TestMainWindow::escapeAfterARefusedDateKeepsTyping()
{
    // After New: "1" typed in the empty date of birth, Tab refused, the box
    // closed, Escape; the date is then typed from its first position.
    newSheet();
    auto *date = child<DateField>("EditNAISSANCE");
    // The first name comes just before the date in the Tab order, so the Tab that follows enters
    // the date as a user going through the sheet would.
    child<QWidget>("EditPRENOM")->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_VERIFY(date->hasFocus());
    QTest::keyClicks(date, QStringLiteral("1"));
    {
        DialogAnswerer seen(Reply::ok(), DialogAnswerer::Boxes::OnScreen);
        QTest::keyClick(date, Qt::Key_Tab);
        QTRY_COMPARE(seen.seen().size(), 1);
    }
    QTRY_VERIFY(date->hasFocus());
    QTest::keyClick(date, Qt::Key_Escape);
    QCOMPARE(date->displayText(), QStringLiteral("__/__/____"));
    // The refusal had put the caret on the part at fault. Unless Escape brings it back to the
    // start, the eight digits typed next would not begin with the day.
    QCOMPARE(date->cursorPosition(), 0);
    QTest::keyClicks(date, QStringLiteral("12051960"));
    QCOMPARE(date->displayText(), QStringLiteral("12/05/1960"));
}

// A refused character must not delete the selection it was meant to replace, which is what an
// ordinary line edit with a filter behind it may do. Rows with an empty `expected` are the
// refusals; the others show that accepted input still replaces the selection.
void TestMainWindow::refusedCharacterChangesNothing_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("how"); // "type", "paste" (Ctrl+V) or "menu" (the menu's paste)
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected"); // empty: nothing changes

    QTest::newRow("Ctrl+A, then x") << "Ctrl+A"
                                    << "type"
                                    << "x"
                                    << "";
    QTest::newRow("year selected, minus") << "year"
                                          << "type"
                                          << "-"
                                          << "";
    QTest::newRow("year selected, separator") << "year"
                                              << "type"
                                              << "/"
                                              << "";
    QTest::newRow("year selected, blank character") << "year"
                                                    << "type"
                                                    << "_"
                                                    << "";
    QTest::newRow("month selected, space") << "month"
                                           << "type"
                                           << " "
                                           << "";
    QTest::newRow("Ctrl+A, accented letter") << "Ctrl+A"
                                             << "type" << QString::fromUtf8("é") << "";
    // Signs that Unicode counts as numbers in some way, like the one in the next row, are refused
    // as well: the date holds the digits 0 to 9.
    QTest::newRow("Ctrl+A, superscript two") << "Ctrl+A"
                                             << "type" << QString::fromUtf8("²") << "";
    QTest::newRow("Ctrl+A, Arabic-Indic digit") << "Ctrl+A"
                                                << "type" << QString::fromUtf8("٣") << "";
    QTest::newRow("caret in the day, letter") << "caret"
                                              << "type"
                                              << "a"
                                              << "";
    QTest::newRow("letters pasted over all") << "Ctrl+A"
                                             << "paste"
                                             << "abc"
                                             << "";
    QTest::newRow("letters pasted from the menu over the year") << "year"
                                                                << "menu"
                                                                << "x-y"
                                                                << "";
    // What is taken still replaces the selection.
    QTest::newRow("year selected, 2") << "year"
                                      << "type"
                                      << "2"
                                      << "12/09/2   ";
    // The one digit goes to the first position and all the others become blank, separators kept.
    QTest::newRow("Ctrl+A, 3") << "Ctrl+A"
                               << "type"
                               << "3"
                               << "3 /  /    ";
    // The dots do not end up in the field: the eight digits find their places and the separators
    // remain the field's own.
    QTest::newRow("date with dots pasted over all") << "Ctrl+A"
                                                    << "paste"
                                                    << "05.03.1950"
                                                    << "05/03/1950";
    QTest::newRow("date pasted from the menu over all") << "Ctrl+A"
                                                        << "menu"
                                                        << "28/02/2001"
                                                        << "28/02/2001";
}

// Notes the displayed text, the selection and the caret before the input, since a refusal has to
// leave all of them as they were, not only the text.
void TestMainWindow::refusedCharacterChangesNothing()
{
    QFETCH(QString, selection);
    QFETCH(QString, how);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    auto *date = child<DateField>("EditNAISSANCE");
    date->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(date->hasFocus());
    if (selection == QLatin1String("Ctrl+A")) {
        QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
    } else if (selection == QLatin1String("year")) {
        // From position 6, Shift+End selects the four digits of the year, with the caret at the
        // end of the field.
        date->setCursorPosition(6);
        QTest::keyClick(date, Qt::Key_End, Qt::ShiftModifier);
    } else if (selection == QLatin1String("month")) {
        // Two characters from position 3 are the month, without the separators around it.
        date->setSelection(3, 2);
    } else {
        date->setCursorPosition(1);
    }
    const QString textBefore = date->displayText();
    const QString selectedBefore = date->selectedText();
    const int cursorBefore = date->cursorPosition();
    // Makes sure the row really has a selection, except for the one that tests a bare caret.
    // Otherwise a lost selection could not be told from one that was never made.
    QVERIFY(selection == QLatin1String("caret") || !selectedBefore.isEmpty());

    if (how == QLatin1String("type")) {
        // Only the first character decides; the rows with a character outside ASCII hold just that
        // one.
        if (input.at(0).unicode() < 128)
            QTest::keyClicks(date, input);
        else
            typeText(date, input);
    } else {
        QApplication::clipboard()->setText(input);
        if (how == QLatin1String("paste")) {
            QTest::keyClick(date, Qt::Key_V, Qt::ControlModifier);
        } else {
            // The right-click itself must keep the selection, as the paste has to go over it.
            QMenu *menu = openEditMenu(date);
            QVERIFY(menu);
            QAction *paste = menuEntry(menu, QStringLiteral("edit-paste"));
            QVERIFY(paste && paste->isEnabled());
            choose(menu, paste);
            // The menu had the keyboard while it was open. The caret and the selection are
            // compared only once the field has it again.
            QTRY_VERIFY(date->hasFocus());
        }
    }

    if (expected.isEmpty()) {
        QCOMPARE(date->displayText(), textBefore);
        QCOMPARE(date->fieldText(), QStringLiteral("12/09/1971"));
        QCOMPARE(date->selectedText(), selectedBefore);
        QCOMPARE(date->cursorPosition(), cursorBefore);
        // A refused character must not mark the date as changed either, as an unchanged date is
        // left without being checked.
        QVERIFY(!date->isModified());
    } else {
        QCOMPARE(date->fieldText(), expected);
        QVERIFY(date->isModified());
    }
}

// The list ends with the field it began with, so it also shows that the round closes. The pressure
// boxes and the right arm's pulse pressure are not in it: Tab passes over them.
void TestMainWindow::tabOrder()
{
    const QStringList expected = {"EditNOM",     "EditPRENOM", "EditNAISSANCE", "EditEXAMEN",
                                  "EDITMOYENNE", "EDITRATIO",  "EDITMOYENNEG",  "EDITPULSEEG",
                                  "EDITRATIOG",  "EditNOM"};
    child<QWidget>("EditNOM")->setFocus();
    QTRY_VERIFY(child<QWidget>("EditNOM")->hasFocus());
    QStringList visited = {QApplication::focusWidget()->objectName()};
    // Nine presses for ten names, as the starting field is noted beforehand. Each key goes to the
    // widget that has the focus at that moment.
    for (int i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, expected);
}

void TestMainWindow::longNameShownFromItsStart_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    // Already in capitals, so the surname field's own change to capitals leaves it equal to what
    // was typed, and one comparison serves both rows.
    QTest::newRow("surname") << "EditNOM"
                             << "SCHWARZENBERGERDORFF-LOWENSTEIN";
    QTest::newRow("first name") << "EditPRENOM"
                                << "Marie-Bernadette-Clothilde";
}

void TestMainWindow::longNameShownFromItsStart()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    auto *name = window->findChild<FlatField *>(field);
    name->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(name->hasFocus());
    name->selectAll();
    QTest::keyClicks(name, typed);
    // Makes sure that the name is too wide for the field. A name that fits would show its start
    // whatever the caret did.
    QVERIFY(QFontMetrics(name->font()).horizontalAdvance(typed) > name->width());
    // After typing, the caret is behind the last letter, so the field shows the end of the name.
    // Leaving it has to undo that.
    QCOMPARE(name->cursorPosition(), int(typed.size()));

    QTest::keyClick(name, Qt::Key_Tab);
    QTRY_VERIFY(!name->hasFocus());
    QCOMPARE(name->text(), typed);
    // The caret at the start scrolls the text back to its first letter.
    QCOMPARE(name->cursorPosition(), 0);
    // No selection may be left over from the move of the caret to the start.
    QVERIFY(!name->hasSelectedText());
}

void TestMainWindow::resultFieldShowsItsStart_data()
{
    // The two index fields, the only results too long for their box: the
    // left one at start-up (0,416666666666667), the right one after 110/100
    // (0,0909090909090909).
    QTest::addColumn<QString>("field");
    QTest::addColumn<FocusWay>("way");
    // Given the type FocusWay by name, and the other lambdas are wrapped in it, because a row
    // takes the type it is handed and has to match that of the column.
    const FocusWay tab = [](QLineEdit *result, QWidget *previous, int) {
        tabInto(previous, result);
    };
    QTest::newRow("left index, Tab") << "EDITRATIOG" << tab;
    // The left index is the last field in the Tab order and the surname the first, so Shift+Tab
    // goes round the end and enters the field from the other side.
    QTest::newRow("left index, Shift+Tab from the surname")
        << "EDITRATIOG" << FocusWay([this](QLineEdit *, QWidget *, int) {
               auto *surname = child<QWidget>("EditNOM");
               surname->setFocus(Qt::TabFocusReason);
               QTRY_VERIFY(surname->hasFocus());
               QTest::keyClick(surname, Qt::Key_Backtab);
           });
    QTest::newRow("right index, Tab") << "EDITRATIO" << tab;
    QTest::newRow("left index, right-click")
        << "EDITRATIOG" << FocusWay([](QLineEdit *result, QWidget *, int) {
               QMenu *menu = openEditMenu(result);
               QVERIFY(menu);
               menu->close();
           });
    // No key or click is involved here: the field has to show its start also when code hands it
    // the focus.
    QTest::newRow("left index, focus given by the program")
        << "EDITRATIOG" << FocusWay([](QLineEdit *result, QWidget *, int) {
               result->setFocus(Qt::OtherFocusReason);
           });
    // Selecting all puts the caret of a line edit behind the last character, which would scroll
    // the number's first digits out of sight.
    QTest::newRow("left index, Tab, then Ctrl+A")
        << "EDITRATIOG" << FocusWay([](QLineEdit *result, QWidget *previous, int) {
               tabInto(previous, result);
               QTest::keyClick(result, Qt::Key_A, Qt::ControlModifier);
           });
    QTest::newRow("right index, all selected from the menu")
        << "EDITRATIO" << FocusWay([](QLineEdit *result, QWidget *, int) {
               QMenu *menu = openEditMenu(result);
               QVERIFY(menu);
               choose(menu, menuEntry(menu, QStringLiteral("select-all")));
               QVERIFY(result->hasSelectedText());
           });
    // The field is first really scrolled to its end, then left and entered again: the start has to
    // come back with the new focus, not stay wherever the last visit left it.
    QTest::newRow("left index, End, away and back with Tab")
        << "EDITRATIOG" << FocusWay([](QLineEdit *result, QWidget *previous, int startX) {
               tabInto(previous, result);
               QTest::keyClick(result, Qt::Key_End);
               // A smaller x means that the text has moved to the left, so the End key did scroll.
               // Without this check the rest of the row could pass on a field that never moved.
               QVERIFY(firstCharacterX(result) < startX); // the caret's end shows
               QTest::keyClick(result, Qt::Key_Backtab);
               QTRY_VERIFY(!result->hasFocus());
               // Shift+Tab has put the focus on the field before, so one Tab from there leads back
               // into the result.
               QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
           });
}

// The start of these numbers matters most: a reader who sees only the last digits of
// 0,0909090909090909 cannot tell the value.
void TestMainWindow::resultFieldShowsItsStart()
{
    QFETCH(QString, field);
    QFETCH(FocusWay, way);
    auto *result = child<QLineEdit>(field.toLatin1().constData());
    const bool right = field == QLatin1String("EDITRATIO");
    if (right) {
        // The start-up index of the right arm is 0,36 and fits. 110/100 gives 10 / 110, whose
        // digits do not end, and Calculate has to run before the field shows them.
        child<QSpinBox>("EDITSYSTOLIQUE")->setValue(110);
        child<QSpinBox>("EDITDIASTOLIQUE")->setValue(100);
        calculate();
    }
    const QString shown = result->text();
    QVERIFY(shown.size() > 10);
    // Before anything took the focus there, the field shows its start.
    const int startX = firstCharacterX(result);
    // Makes sure that the number is wider than the room in the box. One that fits would show its
    // start in any case, and the row would prove nothing.
    QVERIFY(result->fontMetrics().horizontalAdvance(shown) > result->width() - 6);

    // The field just before it in the Tab order.
    QWidget *previous = child<QWidget>(right ? "EDITMOYENNE" : "EDITPULSEEG");
    way(result, previous, startX);
    // A check that fails inside a row's function leaves only that function. Stopping here keeps
    // the comparisons below from adding failures that say nothing about the cause.
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY(result->hasFocus());
    QCOMPARE(result->text(), shown);
    // Compared with the place noted before the focus came, so the test does not need to know the
    // field's margins.
    QCOMPARE(firstCharacterX(result), startX);
    // Copying still takes the whole value when all is selected.
    if (result->hasSelectedText())
        QCOMPARE(result->selectedText(), shown);
}

// `quits` is how many requests to quit the answer must lead to. Enter counts as yes because that
// is the box's default button; Escape and the close box count as no.
void TestMainWindow::quitQuestion_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<int>("quits");
    QTest::newRow("Oui") << Reply::yes() << 1;
    QTest::newRow("Enter at once") << Reply::press(Qt::Key_Return) << 1;
    QTest::newRow("Non") << Reply::no() << 0;
    QTest::newRow("Escape") << Reply::press(Qt::Key_Escape) << 0;
    QTest::newRow("close box") << Reply::closeTheBox() << 0;
}

void TestMainWindow::quitQuestion()
{
    QFETCH(Reply, reply);
    QFETCH(int, quits);
    // The question opens for real: its caption, icon and buttons are those
    // drawn, and it is answered as a user would.
    DialogAnswerer seen(reply, DialogAnswerer::Boxes::OnScreen);
    // The click comes back only when the question has been answered, so the single box can be
    // counted straight away.
    QTest::mouseClick(child<QWidget>("Image3"), Qt::LeftButton);
    QCOMPARE(seen.seen().size(), 1);
    QCOMPARE(seen.last().caption, QStringLiteral("Confirmation"));
    QCOMPARE(seen.last().text,
             QStringLiteral("Voulez-vous vraiment quitter le programme ?           "));
    // Forty-three characters of question and the eleven spaces after it. The length is checked on
    // its own because trailing spaces are easy to lose and hard to see in a failed comparison.
    QCOMPARE(seen.last().text.size(), 54);
    QCOMPARE(seen.last().icon, QMessageBox::Question);
    QCOMPARE(seen.last().buttons, (QStringList{"&Oui", "&Non"}));
    // The request to quit may be waiting in the event queue after the box has closed, so the queue
    // is emptied before the requests are counted.
    QVERIFY(finishPendingEvents());
    QCOMPARE(quitWatcher->quits, quits);
    // Stays on the screen even after a yes, as the request was only counted and did not end the
    // run.
    QVERIFY(window->isVisible());
}

// One row for each kind of thing on the window that is not a field, because the right-click has to
// get through to the window from all of them.
void TestMainWindow::rightClickOnBackgroundAsksToQuit_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("window background") << "Form1";
    QTest::newRow("left strip") << "Image2";
    QTest::newRow("heading") << "Label21";
    QTest::newRow("sheet label") << "Label11";
    QTest::newRow("command icon") << "Image10";
    QTest::newRow("caption") << "Label28";
    QTest::newRow("footer link") << "AsUrlLabel1";
    QTest::newRow("chart panel") << "MMJPanel1";
    QTest::newRow("chart") << "Chart2";
    QTest::newRow("chart caption") << "Panel1";
    QTest::newRow("arms' comparison note") << "ComparisonNote";
}

void TestMainWindow::rightClickOnBackgroundAsksToQuit()
{
    QFETCH(QString, target);
    // findChild looks at what is inside the window and would never return the window itself.
    QWidget *w = target == QLatin1String("Form1") ? window : window->findChild<QWidget *>(target);
    QVERIFY(w);
    // The window's background: a point that no child covers.
    const QPoint at = w == window ? QPoint(785, 300) : w->rect().center();
    // Should a later layout put a widget at this point, a right-click there would no longer be one
    // on the background, and this check says so.
    if (w == window)
        QCOMPARE(window->childAt(at), nullptr);
    DialogAnswerer seen(Reply::no());
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
    // Qt hands a context-menu event that a widget ignores on to its parent within this call, which
    // is how a click on a label or a chart can reach the window.
    QApplication::sendEvent(w, &event);
    QCOMPARE(seen.seen().size(), 1);
    QCOMPARE(seen.last().text, TForm1::quitQuestion());
    QCOMPARE(quitWatcher->quits, 0);
}

void TestMainWindow::rightClickInFieldOpensEditMenu_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("surname") << "EditNOM";
    QTest::newRow("date of birth") << "EditNAISSANCE";
    QTest::newRow("result") << "EDITPULSEE";
    QTest::newRow("spin box") << "EDITSYSTOLIQUE";
}

// Told apart from the background by its result: a menu with entries opens, and the question about
// quitting does not.
void TestMainWindow::rightClickInFieldOpensEditMenu()
{
    QFETCH(QString, target);
    QWidget *field = window->findChild<QWidget *>(target);
    QVERIFY(field);
    QWidget *receiver = field;
    if (auto *box = qobject_cast<QSpinBox *>(field))
        receiver = box->findChild<QLineEdit *>();

    bool menuSeen = false;
    bool questionSeen = false;
    // Started before the event is sent, because a menu or a box that runs its own event loop would
    // hold up sendEvent until it is closed. The timer fires inside such a loop, notes what is open
    // and closes it.
    QTimer::singleShot(50, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            menuSeen = !menu->actions().isEmpty();
            menu->close();
        }
        // Closed as well as noted, so that a question that should not be there makes the test fail
        // instead of leaving it waiting.
        if (qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            questionSeen = true;
            QApplication::activeModalWidget()->close();
        }
    });
    const QPoint at = receiver->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, receiver->mapToGlobal(at));
    QApplication::sendEvent(receiver, &event);
    QTRY_VERIFY(menuSeen);
    // Set, if at all, in the same run of the timer as menuSeen, so it is final once the wait above
    // has ended.
    QVERIFY(!questionSeen);
    // The window takes the keyboard back once the menu has closed: at once on
    // X11, when the compositor says so under Wayland.
    QTRY_VERIFY(field->hasFocus() || field->isAncestorOf(QApplication::focusWidget()));
}

// What a screen reader is told: the name of each field with its arm, the content of the charts in
// words, and the command icons as buttons that can be pressed without a mouse.
void TestMainWindow::accessibleNames()
{
    const QList<QPair<const char *, QString>> names = {
        {"EditNOM", "Nom"},
        {"EditPRENOM", QString::fromUtf8("Prénom")},
        {"EditNAISSANCE", "Date de naissance"},
        {"EditEXAMEN", "Date de l' examen"},
        {"EDITSYSTOLIQUE", "Pression systolique, bras droit"},
        {"EDITDIASTOLIQUE", "Pression diastolique, bras droit"},
        {"EDITPULSEE", QString::fromUtf8("Pression pulsée, bras droit")},
        {"EDITRATIO", QString::fromUtf8("Indice de pression pulsée, bras droit")},
        {"EDITMOYENNE", "Pression moyenne, bras droit"},
        {"EDITSYSTOLIQUEG", "Pression systolique, bras gauche"},
        {"EDITDIASTOLIQUEG", "Pression diastolique, bras gauche"},
        {"EDITPULSEEG", QString::fromUtf8("Pression pulsée, bras gauche")},
        {"EDITRATIOG", QString::fromUtf8("Indice de pression pulsée, bras gauche")},
        {"EDITMOYENNEG", "Pression moyenne, bras gauche"},
    };
    for (const auto &[name, expected] : names)
        QCOMPARE(child<QWidget>(name)->accessibleName(), expected);

    // The chart panels tell what their chart shows.
    QCOMPARE(child<QWidget>("MMJPanel1")->accessibleName(), QStringLiteral("Bras droit"));
    QCOMPARE(child<QWidget>("MMJPanel2")->accessibleName(), QStringLiteral("Bras gauche"));
    // The class, then the three points of the chart in their order; PAP is the pulse pressure, 125
    // - 80 = 45.
    QCOMPARE(child<QWidget>("MMJPanel1")->accessibleDescription(),
             QStringLiteral("Pression normale ; PAS 125, PAD 80, PAP 45"));
    QCOMPARE(child<QWidget>("MMJPanel2")->accessibleDescription(),
             QStringLiteral("Pression normale ; PAS 120, PAD 70, PAP 50"));

    // Each command icon is a push button named by its caption, pressed by
    // its action, although it takes no keyboard focus.
    const QList<QPair<const char *, QString>> commands = {
        {"Image5", "Nouveau"},  {"Image10", "Calculer"}, {"Image11", "Imprimer"},
        {"Image7", "A propos"}, {"Image8", "Aide"},      {"Image3", "Quitter"}};
    for (const auto &[name, caption] : commands) {
        QWidget *icon = child<QWidget>(name);
        // Asks for the same interface that assistive technology gets, so the role, name and action
        // are those it would find.
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(icon);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::Button);
        QCOMPARE(a->text(QAccessible::Name), caption);
        QVERIFY(a->actionInterface());
        QVERIFY(a->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
        // A click on a command leaves the focus where it was. aDateLeftIncompleteIsNotPrinted
        // relies on this: the date is still being edited when Print is clicked.
        QCOMPARE(icon->focusPolicy(), Qt::NoFocus);
    }
    // Pressing "Nouveau" through assistive technology runs New.
    QAccessible::queryAccessibleInterface(child<QWidget>("Image5"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    // Waited for, since the action may be carried out after doAction has returned.
    QTRY_COMPARE(text("EditNOM"), QString());
    // Follows New without the panel having been asked anew by the window. With no class the text
    // begins directly with the separator, and the three values are 0.
    QCOMPARE(child<QWidget>("MMJPanel2")->accessibleDescription(),
             QStringLiteral(" ; PAS 0, PAD 0, PAP 0"));
}

void TestMainWindow::fixedFramelessWindow()
{
    QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(window->size(), QSize(792, 566));
    // Equal limits keep the window at this one size.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    // The window is 566 pixels high and the label begins at 576, so no part of it is ever seen.
    // The next check says the same without the numbers.
    QCOMPARE(child<QWidget>("AsUrlLabel2")->geometry().top(), 576); // below the client area
    QVERIFY(!window->rect().intersects(child<QWidget>("AsUrlLabel2")->geometry()));
}

// One label for each kind of text on the window. An invalid colour stands for the desktop's own,
// which cannot be written down here because it differs from one desktop to another.
void TestMainWindow::textLooks_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("colour"); // invalid: the desktop's window text
    QTest::addColumn<bool>("whiteGround");
    const QColor white(255, 255, 255);
    const QColor cream(255, 255, 232);
    QTest::newRow("plain") << "Label3" << 11 << false << white << false;
    QTest::newRow("unit") << "Label8" << 11 << false << white << false;
    QTest::newRow("caption") << "Label30" << 11 << false << white << false;
    QTest::newRow("heading") << "Label14" << 11 << true << QColor(255, 209, 87) << false;
    QTest::newRow("title") << "Label21" << 24 << false << cream << false;
    QTest::newRow("credit") << "Label1" << 19 << false << cream << false;
    QTest::newRow("panel caption") << "Panel2" << 19 << false << QColor() << true;
}

void TestMainWindow::textLooks()
{
    QFETCH(QString, label);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QFETCH(QColor, colour);
    QFETCH(bool, whiteGround);
    auto *text = child<QLabel>(label.toLatin1().constData());
    // Sizes are in pixels, so the text keeps its place in the fixed layout whatever the resolution
    // of the screen. A font set in points would report -1 here.
    QCOMPARE(text->font().pixelSize(), pixels);
    QCOMPARE(text->font().bold(), bold);
    // Arial, or where it is missing the metric twin that stands for it.
    QVERIFY2(QFontInfo(text->font()).family().contains(QLatin1String("Arial")) ||
                 QFontInfo(text->font()).family() == QLatin1String("Liberation Sans"),
             qPrintable(QFontInfo(text->font()).family()));
    // The desktop's colour is looked up at run time for the row that has none of its own.
    QCOMPARE(text->palette().color(QPalette::WindowText),
             colour.isValid() ? colour : QApplication::palette().color(QPalette::WindowText));
    QCOMPARE(text->autoFillBackground(), whiteGround);
    if (whiteGround)
        QCOMPARE(text->palette().color(QPalette::Window), QColor(Qt::white));
}

// The two index fields have a ground of their own, and the rest are white. The spin box is among
// the rows because it has to look like the plain fields around it.
void TestMainWindow::fieldLooks_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QColor>("ground");
    const QColor white(255, 255, 255);
    QTest::newRow("surname") << "EditNOM" << white;
    QTest::newRow("date of birth") << "EditNAISSANCE" << white;
    QTest::newRow("pulse pressure") << "EDITPULSEE" << white;
    QTest::newRow("right index") << "EDITRATIO" << QColor(255, 255, 176);
    QTest::newRow("left index") << "EDITRATIOG" << QColor(255, 255, 176);
    QTest::newRow("systolic box") << "EDITSYSTOLIQUE" << white;
}

// Reads single pixels of the drawn widget: first at normal density, where the border is one pixel
// wide, then drawn again at double density, where one pixel of border has to become two.
void TestMainWindow::fieldLooks()
{
    QFETCH(QString, field);
    QFETCH(QColor, ground);
    QWidget *widget = child<QWidget>(field.toLatin1().constData());
    const QImage image = widget->grab().toImage();
    const QColor border(160, 150, 131);
    const int w = image.width();
    const int h = image.height();
    // The one-pixel border all round (the spin box's buttons lie over its
    // right end), the ground inside it, black text.
    for (const QPoint at : {QPoint(0, 0), QPoint(0, h - 1), QPoint(w / 3, 0), QPoint(w / 3, h - 1)})
        QCOMPARE(image.pixelColor(at), border);
    // The point next to the corner in both directions is already ground, so the border is one
    // pixel wide and has no rounded or shaded corner.
    QCOMPARE(image.pixelColor(1, 1), ground);
    QCOMPARE(image.pixelColor(1, h / 2), ground);
    // At the right end of a spin box there are buttons instead of border and ground;
    // spinButtonsWhereDrawn looks at those.
    if (!qobject_cast<QSpinBox *>(widget)) {
        QCOMPARE(image.pixelColor(w - 2, h / 2), ground);
        QCOMPARE(image.pixelColor(w - 1, h / 2), border);
    }
    QCOMPARE(widget->palette().color(QPalette::Text), QColor(Qt::black));

    // On a double-density screen the border is two device pixels wide on
    // every side, not one pixel on two of them.
    QImage dense(widget->size() * 2, QImage::Format_ARGB32_Premultiplied);
    // With this ratio, painting in the widget's own units covers twice as many pixels each way, as
    // on such a screen. The ratio must be set before anything is rendered.
    dense.setDevicePixelRatio(2);
    // Green is none of the colours expected, so a pixel that the widget leaves unpainted fails the
    // comparison instead of passing by chance.
    dense.fill(Qt::green);
    widget->render(&dense);
    const int dw = dense.width();
    const int dh = dense.height();
    for (const QPoint at : {QPoint(0, dh / 2), QPoint(1, dh / 2), QPoint(dw / 3, 0),
                            QPoint(dw / 3, 1), QPoint(dw / 3, dh - 2), QPoint(dw / 3, dh - 1)})
        QCOMPARE(dense.pixelColor(at), border);
    // Pixels 0 and 1 are border, so the ground has to begin at 2; a border of three would show
    // here.
    QCOMPARE(dense.pixelColor(2, dh / 2), ground);
    if (!qobject_cast<QSpinBox *>(widget)) {
        QCOMPARE(dense.pixelColor(dw - 2, dh / 2), border);
        QCOMPARE(dense.pixelColor(dw - 1, dh / 2), border);
        QCOMPARE(dense.pixelColor(dw - 3, dh / 2), ground);
    }
}

// Ties the picture of the buttons to the places where they work, since the tests above click at
// fixed distances from the right edge.
void TestMainWindow::spinButtonsWhereDrawn()
{
    auto *box = child<QSpinBox>("EDITSYSTOLIQUEG");
    const QImage image = box->grab().toImage();
    const QColor face(236, 233, 216);
    const QColor border(160, 150, 131);
    const int w = box->width();
    const int h = box->height();
    // Sixteen pixels at the right: a border line, then the buttons' face,
    // the upper one closed by a border line at its foot.
    QCOMPARE(image.pixelColor(w - 16, h / 4), border);
    QCOMPARE(image.pixelColor(w - 15, 0), face);
    QCOMPARE(image.pixelColor(w - 1, h - 1), face);
    QCOMPARE(image.pixelColor(w - 8, h / 2 - 1), border);
    QCOMPARE(image.pixelColor(w - 17, h / 2), QColor(Qt::white));

    // A click on each drawn face steps the value its way.
    box->setValue(100);
    // One click up gives 101. The two on the lower face, near its right and its left end, then
    // give 99, so the whole width of the button answers.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(w - 3, 2));
    QCOMPARE(box->value(), 101);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(w - 3, h - 2));
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(w - 14, h - 2));
    QCOMPARE(box->value(), 99);
    // Left of the buttons, the press drags the box and steps nothing.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(w - 18, 2));
    QCOMPARE(box->value(), 99);

    // Pressed, a face turns darker.
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(w - 3, 2));
    // Taken while the button is still held, and again after the release to see the normal colour
    // come back.
    QCOMPARE(box->grab().toImage().pixelColor(w - 3, 1), QColor(210, 205, 185));
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(w - 3, 2));
    QCOMPARE(box->grab().toImage().pixelColor(w - 3, 1), face);
}

// A window that made its controls by changing the application's font for a while would have to put
// it back. The font is compared with one window open and again after a second one has been made.
void TestMainWindow::dialogsKeepTheDesktopFont()
{
    // The main window's controls are made in its own font, but what the
    // program opens later (its questions and messages) keeps the desktop's.
    QCOMPARE(QApplication::font(), desktopFont);
    TForm1 another;
    QCOMPARE(QApplication::font(), desktopFont);
    // The window's own font is set all the same, 11 pixels, which shows that keeping the desktop's
    // font was not got by leaving the window without one.
    QCOMPARE(another.font().pixelSize(), 11);
}

int main(int argc, char *argv[])
{
    // French regional settings: "," as the decimal separator, "/" for dates.
    qputenv("LC_ALL", "fr_FR.UTF-8");
    // Both variables are set before the QApplication is made, so that the locale is in place when
    // Qt and the program first ask for it. Set later, the decimal comma and other French forms
    // could be missing.
    qputenv("LANG", "fr_FR.UTF-8");
    QApplication app(argc, argv);
    nameTheApplication();
    // Has to come after the application exists, which provides the font, and before the test makes
    // its first window.
    desktopFont = QApplication::font();
    TestMainWindow test;
    // The result of qExec is not zero when a check failed, and it becomes the status of the
    // process. The test object is made after the application and so goes before it.
    return QTest::qExec(&test, argc, argv);
}

#include "test_mainwindow.moc"
