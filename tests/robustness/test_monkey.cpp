// Thousands of random clicks, right-clicks, wheel turns, key presses and
// typed texts on the real main window, every dialog answered as a user
// might. After each step the sheet must still be sound: spin boxes in their
// range, results and charts those of the last accepted Calculate (or empty
// after New), no dialog or menu left open, the window still there.
//
// The seed is printed first; PULSIDOR_MONKEY_SEED replays a run and
// PULSIDOR_MONKEY_STEPS changes its length.

// Mouse input through the window, as the platform delivers it: Qt finds the
// widget under the point, turns a right press into a context-menu request,
// and a modal dialog or an open menu takes what it should.
#define QTEST_QPA_MOUSE_HANDLING

#include "readingmodel.h"
#include "support/dialoganswerer.h"
#include "support/programharness.h"

#include "app/confirmation.h"
#include "app/errorbox.h"
#include "app/startup.h"
#include "common/config.h"
#include "examination/numbertext.h"
#include "report/printcommand.h"
#include "support/printfixture.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// Aborts the run, seed and step in hand, when a step does not come back:
// a hang must fail the test, not stall it.
class Watchdog {
public:
    Watchdog(quint32 seed, std::chrono::seconds limit) : m_seed(seed), m_limit(limit)
    {
        m_thread = std::thread([this] {
            std::unique_lock<std::mutex> lock(m_mutex);
            int seen = -1;
            while (!m_stop) {
                if (m_wake.wait_for(lock, m_limit, [this] { return m_stop; }))
                    return;
                const int now = m_step.load();
                if (now == seen) {
                    std::fprintf(stderr, "monkey: step %d did not return (seed %u): hang\n", now,
                                 m_seed);
                    std::abort();
                }
                seen = now;
            }
        });
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    void step(int n) { m_step.store(n); }

private:
    quint32 m_seed;
    std::chrono::seconds m_limit;
    std::atomic<int> m_step{0};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};

struct Pressures {
    int rs, rd, ls, ld;
    bool operator==(const Pressures &o) const
    {
        return rs == o.rs && rd == o.rd && ls == o.ls && ld == o.ld;
    }
};

// What a Calculate reads: the pressures, and which arms were measured (one
// of their pressures set since New).
struct Inputs {
    Pressures pressures;
    bool right = true;
    bool left = true;
    bool operator==(const Inputs &o) const
    {
        return pressures == o.pressures && right == o.right && left == o.left;
    }
};

const char *const resultNames[] = {"EDITPULSEE",  "EDITRATIO",  "EDITMOYENNE",
                                   "EDITPULSEEG", "EDITRATIOG", "EDITMOYENNEG"};
const char *const spinNames[] = {"EDITSYSTOLIQUE", "EDITDIASTOLIQUE", "EDITSYSTOLIQUEG",
                                 "EDITDIASTOLIQUEG"};

} // namespace

class TestMonkey : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void randomUse();

private:
    // One random action of the user; returns what it was, for the log.
    QString act();
    // Answers whatever dialog or menu is open; true when there was one.
    bool answerOpenDialog();
    Reply answerBox(const SeenBox &box);
    void answerMenu(QMenu *menu);
    // What the sheet must show now; empty when all is well.
    QString problems();

    QPoint randomPointIn(const QWidget *w);
    QWidget *randomChild();
    QString randomText();
    void rightClick(QWidget *w, QPoint at);
    void clickedAt(QWidget *w, QPoint at, bool twice = false);
    void typeInto(QWindow *window, const QString &text);

    QRandomGenerator m_rng;
    std::unique_ptr<ProgramHarness> m_program;
    // What the last Calculate that passed its checks read; none after New.
    std::optional<Inputs> m_expected;
    // What the last Calculate that ran read, New or the start-up: a print
    // with other inputs is refused, and so is a print with no Calculate
    // since New.
    Inputs m_calculated{{125, 80, 120, 70}};
    bool m_calculatedSinceNew = true;
    // Which arms hold a reading: before any New, both; after it, an arm
    // whose pressures are not 100/60, or one the physician said was
    // measured at 100/60 when asked, until its pressures change.
    bool m_cleared = false;
    std::optional<bool> m_rightAnswer;
    std::optional<bool> m_leftAnswer;
    // How the last question about the arms at 100/60 was answered.
    std::optional<Reply> m_measuredReply;
    enum class Arm { Measured, NotMeasured, ToAsk };
    Arm armState(int systolic, int diastolic, const std::optional<bool> &answer) const
    {
        if (!m_cleared || systolic != 100 || diastolic != 60)
            return Arm::Measured;
        if (!answer)
            return Arm::ToAsk;
        return *answer ? Arm::Measured : Arm::NotMeasured;
    }
    Arm rightState() const
    {
        const Pressures p = shownPressures();
        return armState(p.rs, p.rd, m_rightAnswer);
    }
    Arm leftState() const
    {
        const Pressures p = shownPressures();
        return armState(p.ls, p.ld, m_leftAnswer);
    }
    Pressures shownPressures() const;
    // Whether the date of birth field holds a date: none typed, or one
    // that can be.
    bool birthDateIsADate() const;
    Inputs shownInputs() const
    {
        return {shownPressures(), rightState() == Arm::Measured, leftState() == Arm::Measured};
    }
    std::deque<QString> m_recent;
    int m_dialogs = 0;
    int m_prints = 0;
    int m_menus = 0;
    QStringList m_unknownDialogs;
    QMap<QString, int> m_seen; // what the run met, by kind
};

void TestMonkey::initTestCase()
{
    QVERIFY2(!keptJobsDir().isEmpty(), "run under with-cupsd.sh");
    quietHeadlessPlatform();
}

QPoint TestMonkey::randomPointIn(const QWidget *w)
{
    return QPoint(m_rng.bounded(qMax(1, w->width())), m_rng.bounded(qMax(1, w->height())));
}

QWidget *TestMonkey::randomChild()
{
    QList<QWidget *> visible;
    for (QWidget *w : m_program->window->findChildren<QWidget *>())
        if (w->isVisible() && w->width() > 0 && w->height() > 0 &&
            m_program->window->rect().contains(
                QRect(w->mapTo(m_program->window.get(), QPoint(0, 0)), w->size())) &&
            !w->testAttribute(Qt::WA_TransparentForMouseEvents))
            visible << w;
    return visible.isEmpty() ? m_program->window.get()
                             : visible.at(m_rng.bounded(int(visible.size())));
}

QString TestMonkey::randomText()
{
    static const QStringList pieces = {
        QStringLiteral("a"),       QStringLiteral("Z"),        QStringLiteral("7"),
        QStringLiteral(" "),       QStringLiteral("-"),        QString::fromUtf8("é"),
        QString::fromUtf8("È"),    QString::fromUtf8("ç"),     QString::fromUtf8("ß"),
        QString::fromUtf8("ø"),    QString::fromUtf8("😀"),     QString::fromUtf8("👩‍⚕️"),
        QString::fromUtf8("שלום"), QString::fromUtf8("مرحبا"), QStringLiteral("/"),
        QStringLiteral("'"),       QStringLiteral("%1"),       QStringLiteral("&"),
        QStringLiteral("<b>"),     QStringLiteral("0")};
    QString text;
    const int n = 1 + m_rng.bounded(8);
    for (int i = 0; i < n; ++i)
        text += pieces.at(m_rng.bounded(int(pieces.size())));
    return text;
}

void TestMonkey::typeInto(QWindow *window, const QString &text)
{
    // One key event per character, a character beyond the basic plane (an
    // emoji) in one event, as an input method delivers it.
    for (int i = 0; i < text.size(); ++i) {
        int n = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QString one = text.mid(i, n);
        i += n - 1;
        QTest::sendKeyEvent(QTest::Press, window, Qt::Key_unknown, one, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, window, Qt::Key_unknown, one, Qt::NoModifier);
    }
}

void TestMonkey::rightClick(QWidget *w, QPoint at)
{
    QTest::mouseClick(w, Qt::RightButton, {}, at);
}

// Follows a left click the user made: Calculate and New change what the
// sheet must show.
void TestMonkey::clickedAt(QWidget *w, QPoint at, bool twice)
{
    QWidget *top = w->window();
    QWidget *hit = top->childAt(w->mapTo(top, at));
    if (!hit && w != top && w->rect().contains(at))
        hit = w;
    const QString name = hit ? hit->objectName() : QString();
    // Read before the click: the command takes the values as they stand.
    const Pressures p = shownPressures();
    const Arm right = rightState();
    const Arm left = leftState();
    m_measuredReply.reset();
    if (twice)
        QTest::mouseDClick(w, Qt::LeftButton, {}, at);
    else
        QTest::mouseClick(w, Qt::LeftButton, {}, at);
    if (name == QLatin1String("Image10")) {
        // A measured arm refused for its pressures is said before any
        // question; else the arms at 100/60 not yet asked about are asked
        // about, in one question.
        const bool refused =
            (right == Arm::Measured && p.rd > p.rs) || (left == Arm::Measured && p.ld > p.ls);
        const bool asks = right == Arm::ToAsk || left == Arm::ToAsk;
        if (!refused && asks) {
            const Messages::Answer answer =
                m_measuredReply ? m_measuredReply->answer : Messages::Answer::No;
            const bool yes = answer == Messages::Answer::Yes;
            if (right == Arm::ToAsk)
                m_rightAnswer =
                    yes || (left == Arm::ToAsk && answer == Messages::Answer::FirstAlternative);
            if (left == Arm::ToAsk)
                m_leftAnswer =
                    yes ||
                    (right == Arm::ToAsk ? answer == Messages::Answer::SecondAlternative : false);
        }
        // An arm not measured is not read; with neither, nothing is
        // calculated.
        const Inputs now = shownInputs();
        if (!refused && (now.right || now.left)) {
            m_expected = now;
            m_calculated = now;
            m_calculatedSinceNew = true;
        }
    } else if (name == QLatin1String("Image5")) {
        m_expected.reset();
        m_cleared = true;
        m_rightAnswer.reset();
        m_leftAnswer.reset();
        m_calculated = {{100, 60, 100, 60}, false, false};
        m_calculatedSinceNew = false;
    }
}

bool TestMonkey::birthDateIsADate() const
{
    // None typed, or a whole date of the calendar up to today (the sheet
    // reads day, month, year).
    const QString text = m_program->fieldText(QStringLiteral("EditNAISSANCE"));
    if (!text.contains(QRegularExpression(QStringLiteral("\\d"))))
        return true;
    const QDate date = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    const QDate examination = QDate::fromString(m_program->fieldText(QStringLiteral("EditEXAMEN")),
                                                QStringLiteral("dd/MM/yyyy"));
    return date.isValid() && date <= (examination.isValid() ? examination : QDate::currentDate());
}

Pressures TestMonkey::shownPressures() const
{
    auto box = [this](const char *n) {
        return m_program->child<QSpinBox>(QLatin1String(n))->value();
    };
    return {box("EDITSYSTOLIQUE"), box("EDITDIASTOLIQUE"), box("EDITSYSTOLIQUEG"),
            box("EDITDIASTOLIQUEG")};
}

QString TestMonkey::act()
{
    TForm1 *window = m_program->window.get();
    QWindow *handle = window->windowHandle();
    const int pick = m_rng.bounded(100);
    if (pick < 18) {
        const QPoint at = randomPointIn(window);
        clickedAt(window, at);
        return QStringLiteral("left click at %1,%2").arg(at.x()).arg(at.y());
    }
    if (pick < 40) {
        QWidget *w = randomChild();
        const QPoint at = randomPointIn(w);
        clickedAt(w, at);
        return QStringLiteral("left click on %1 at %2,%3")
            .arg(w->objectName())
            .arg(at.x())
            .arg(at.y());
    }
    if (pick < 46) {
        const QPoint at = randomPointIn(window);
        rightClick(window, at);
        return QStringLiteral("right click at %1,%2").arg(at.x()).arg(at.y());
    }
    if (pick < 54) {
        QWidget *w = randomChild();
        const QPoint at = randomPointIn(w);
        rightClick(w, at);
        return QStringLiteral("right click on %1 at %2,%3")
            .arg(w->objectName())
            .arg(at.x())
            .arg(at.y());
    }
    if (pick < 58) {
        QWidget *w = randomChild();
        const QPoint at = randomPointIn(w);
        clickedAt(w, at, true);
        return QStringLiteral("double click on %1").arg(w->objectName());
    }
    if (pick < 63) {
        QWidget *w = randomChild();
        const QPoint at = randomPointIn(w);
        const int delta = m_rng.bounded(2) ? 120 : -120;
        QWidget *top = w->window();
        const QPoint inTop = w->mapTo(top, at);
        QWidget *under = top->childAt(inTop);
        if (!under)
            under = top;
        const QPointF local = under->mapFrom(top, inTop);
        QWheelEvent wheel(local, under->mapToGlobal(local), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(under, &wheel);
        return QStringLiteral("wheel %1 on %2").arg(delta).arg(w->objectName());
    }
    if (pick < 88) {
        static const Qt::Key keys[] = {
            Qt::Key_A,    Qt::Key_E,         Qt::Key_Z,       Qt::Key_0,      Qt::Key_1,
            Qt::Key_5,    Qt::Key_9,         Qt::Key_Tab,     Qt::Key_Tab,    Qt::Key_Up,
            Qt::Key_Down, Qt::Key_Up,        Qt::Key_Down,    Qt::Key_Return, Qt::Key_Escape,
            Qt::Key_F1,   Qt::Key_Backspace, Qt::Key_Backtab, Qt::Key_Delete, Qt::Key_Menu};
        const Qt::Key key = keys[m_rng.bounded(int(std::size(keys)))];
        QTest::keyClick(handle, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        return QStringLiteral("key %1 in %2")
            .arg(QKeySequence(key).toString(), QApplication::focusWidget()
                                                   ? QApplication::focusWidget()->objectName()
                                                   : QString());
    }
    if (pick < 97) {
        const QString text = randomText();
        typeInto(handle, text);
        return QStringLiteral("typed \"%1\"").arg(text);
    }
    const QString text = randomText();
    QApplication::clipboard()->setText(text);
    return QStringLiteral("clipboard \"%1\"").arg(text);
}

void TestMonkey::answerMenu(QMenu *menu)
{
    ++m_menus;
    QList<QAction *> usable;
    for (QAction *a : menu->actions())
        if (a->isEnabled() && a->isVisible() && !a->isSeparator() && !a->menu())
            usable << a;
    if (usable.isEmpty() || m_rng.bounded(3) == 0) {
        QTest::keyClick(menu, Qt::Key_Escape);
        if (menu->isVisible())
            menu->close();
        return;
    }
    // Chosen as the user does: the item highlighted, then Enter.
    menu->setActiveAction(usable.at(m_rng.bounded(int(usable.size()))));
    QTest::keyClick(menu, Qt::Key_Return);
}

bool TestMonkey::answerOpenDialog()
{
    if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
        answerMenu(menu);
        return true;
    }
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return false;
    if (qobject_cast<QMessageBox *>(modal))
        return true; // the dialog answerer's: answerBox()
    if (modal->objectName() == QLatin1String(printProgressBoxName)) {
        // The print's own box: it goes when the page has been handed over,
        // and nothing reaches the window meanwhile.
        m_seen[modal->objectName()]++;
        return false;
    }
    ++m_dialogs;
    m_seen[modal == m_program->about.get() ? QStringLiteral("about box") : modal->objectName()]++;
    if (modal == m_program->about.get()) {
        // Escape or a right-click closes the about box.
        if (m_rng.bounded(4) == 0) {
            QTest::keyClick(modal->windowHandle(), Qt::Key_Escape);
            if (!modal->isVisible())
                return true;
        }
        rightClick(modal, randomPointIn(modal));
        return true;
    }
    m_unknownDialogs << modal->metaObject()->className() + QStringLiteral(" ") +
                            modal->objectName();
    modal->close();
    return true;
}

// A message box on screen, answered as a user would.
Reply TestMonkey::answerBox(const SeenBox &box)
{
    ++m_dialogs;
    m_seen[box.name]++;
    if (box.name == QLatin1String(confirmationDialogName)) {
        // Quit and Print: yes or no (a quit is held back by the harness, a
        // print goes to the private test queue).
        const bool yes = m_rng.bounded(2);
        if (yes && box.text == printQuestion())
            ++m_prints;
        m_seen[box.text == printQuestion() ? QStringLiteral("print question")
                                           : QStringLiteral("quit question")]++;
        if (m_rng.bounded(3) == 0)
            return Reply::press(yes ? Qt::Key_Return : Qt::Key_Escape);
        return yes ? Reply::yes() : Reply::no();
    }
    // A refused Calculate says why; a print with pressures changed since
    // the last Calculate is refused.
    if (box.name == QLatin1String(TForm1::refusedCalculateBoxName))
        return Reply::ok();
    // Whether the arms at 100/60 were measured: any of the answers.
    if (box.name == QLatin1String(TForm1::measuredQuestionName)) {
        const int choices = int(box.buttons.size());
        const int pick = m_rng.bounded(choices);
        Reply reply = pick == 0             ? Reply::yes()
                      : pick == choices - 1 ? Reply::no()
                                            : Reply::alternative(pick - 1);
        if (m_rng.bounded(4) == 0) {
            // Escape says No.
            m_measuredReply = Reply::no();
            return Reply::press(Qt::Key_Escape);
        }
        m_measuredReply = reply;
        m_seen[QStringLiteral("measured question")]++;
        return reply;
    }
    if (box.name == QLatin1String(printErrorBoxName) && box.text == stalePressuresMessage() &&
        m_calculatedSinceNew &&
        (!(shownInputs() == m_calculated) || rightState() == Arm::ToAsk ||
         leftState() == Arm::ToAsk)) {
        m_seen[QStringLiteral("stale print")]++;
        return Reply::ok();
    }
    if (box.name == QLatin1String(printErrorBoxName) &&
        (box.text.startsWith(QStringLiteral("La date de naissance")) ||
         box.text.startsWith(QStringLiteral("Date de naissance impossible"))) &&
        !birthDateIsADate()) {
        m_seen[QStringLiteral("print with a date that is none")]++;
        return Reply::ok();
    }
    if (box.name == QLatin1String(printErrorBoxName) &&
        box.text.startsWith(QStringLiteral("La date de l'examen est incomplète")) &&
        m_program->fieldText(QStringLiteral("EditEXAMEN")).contains(u' ')) {
        m_seen[QStringLiteral("print with an incomplete examination date")]++;
        return Reply::ok();
    }
    if (box.name == QLatin1String(printErrorBoxName) && box.text == nothingCalculatedMessage() &&
        !m_calculatedSinceNew) {
        m_seen[QStringLiteral("print with nothing calculated")]++;
        return Reply::ok();
    }
    if (box.name == QLatin1String(ErrorBox::objectName) ||
        box.name == QLatin1String(printErrorBoxName) ||
        box.name == QLatin1String(HHComp::errorBoxName)) {
        if (box.name != QLatin1String(ErrorBox::objectName))
            m_unknownDialogs << box.name + QStringLiteral(": ") + box.text;
        return Reply::ok();
    }
    m_unknownDialogs << QStringLiteral("message box %1: %2").arg(box.name, box.text);
    return Reply::closeTheBox();
}

QString TestMonkey::problems()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return QStringLiteral("a dialog is left open: %1").arg(modal->objectName());
    if (QWidget *popup = QApplication::activePopupWidget())
        return QStringLiteral("a menu is left open: %1").arg(popup->metaObject()->className());
    if (!m_program->window->isVisible())
        return QStringLiteral("the main window is gone");
    if (!m_unknownDialogs.isEmpty())
        return QStringLiteral("unexpected dialog: ") + m_unknownDialogs.join(QStringLiteral(" | "));

    const int ranges[4][2] = {{50, 250}, {30, 150}, {50, 250}, {30, 150}};
    for (int i = 0; i < 4; ++i) {
        auto *box = m_program->child<QSpinBox>(QLatin1String(spinNames[i]));
        const int v = box->value();
        if (box->minimum() != ranges[i][0] || box->maximum() != ranges[i][1] || v < ranges[i][0] ||
            v > ranges[i][1])
            return QStringLiteral("%1 holds %2 in %3..%4")
                .arg(box->objectName())
                .arg(v)
                .arg(box->minimum())
                .arg(box->maximum());
        if (box->text() != QString::number(v) ||
            box->property("fieldText").toString() != QString::number(v))
            return QStringLiteral("%1 shows \"%2\" for %3")
                .arg(box->objectName(), box->text())
                .arg(v);
    }

    // An arm not measured shows no result, its chart three zero bars under
    // "Non mesuré".
    QStringList expected(6, QString());
    const bool rightShown = m_expected && m_expected->right;
    const bool leftShown = m_expected && m_expected->left;
    if (m_expected) {
        const QChar sep = regionalDecimalSeparator();
        const Pressures &p = m_expected->pressures;
        const readingmodel::Reading r = readingmodel::expected(p.rs, p.rd, sep);
        const readingmodel::Reading l = readingmodel::expected(p.ls, p.ld, sep);
        if (rightShown) {
            expected[0] = r.pulsePressure;
            expected[1] = r.pulsePressureIndex;
            expected[2] = r.meanPressure;
        }
        if (leftShown) {
            expected[3] = l.pulsePressure;
            expected[4] = l.pulsePressureIndex;
            expected[5] = l.meanPressure;
        }
    }
    for (int i = 0; i < 6; ++i) {
        const QString shown = m_program->fieldText(QLatin1String(resultNames[i]));
        if (shown != expected.at(i))
            return QStringLiteral("%1 shows \"%2\", expected \"%3\"")
                .arg(QLatin1String(resultNames[i]), shown, expected.at(i));
    }

    const struct {
        const char *name;
        const ArmChart &chart;
        bool shown;
        int s, d;
    } arms[] = {
        {"right", m_program->window->rightChart(), rightShown,
         rightShown ? m_expected->pressures.rs : 0, rightShown ? m_expected->pressures.rd : 0},
        {"left", m_program->window->leftChart(), leftShown,
         leftShown ? m_expected->pressures.ls : 0, leftShown ? m_expected->pressures.ld : 0}};
    for (const auto &arm : arms) {
        const QString title = arm.shown    ? readingmodel::classLabel(arm.s, arm.d)
                              : m_expected ? QStringLiteral("Non mesuré")
                                           : QString();
        const QVector<double> bars = {double(arm.s), double(arm.d), double(arm.s - arm.d)};
        QVector<double> shown;
        QStringList labels;
        for (const ChartPoint &p : arm.chart.points()) {
            shown << p.value;
            labels << p.label;
        }
        if (arm.chart.title() != title || shown != bars ||
            labels !=
                QStringList{QStringLiteral("PAS"), QStringLiteral("PAD"), QStringLiteral("PAP")})
            return QStringLiteral("%1 chart shows %2, expected title \"%3\" and bars %4/%5")
                .arg(QLatin1String(arm.name), arm.chart.describe(), title)
                .arg(arm.s)
                .arg(arm.d);
    }
    return QString();
}

void TestMonkey::randomUse()
{
    bool ok = false;
    const quint32 envSeed = qEnvironmentVariableIntValue("PULSIDOR_MONKEY_SEED", &ok);
    const quint32 seed = ok ? envSeed : 3u;
    const int envSteps = qEnvironmentVariableIntValue("PULSIDOR_MONKEY_STEPS", &ok);
    const int steps = ok && envSteps > 0 ? envSteps : 3000;
    std::fprintf(stderr, "monkey: seed %u, %d steps (replay with PULSIDOR_MONKEY_SEED=%u)\n", seed,
                 steps, seed);
    m_rng.seed(seed);

    m_program = std::make_unique<ProgramHarness>();
    QVERIFY(m_program->show());
    // The start-up calculation.
    m_expected = Inputs{{125, 80, 120, 70}};
    // A changed pressure makes the answer on its arm no longer hold.
    for (int i = 0; i < 4; ++i)
        connect(m_program->child<QSpinBox>(QLatin1String(spinNames[i])), &QSpinBox::valueChanged,
                this, [this, i] { (i < 2 ? m_rightAnswer : m_leftAnswer).reset(); });
    QString problem = problems();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // Dialogs opened by a step are answered from the loop they run in: the
    // message boxes on screen by the dialog answerer, menus and the about
    // box here.
    DialogAnswerer boxes([this](const SeenBox &box) { return answerBox(box); },
                         DialogAnswerer::Boxes::OnScreen);
    QTimer answerer;
    answerer.setInterval(1);
    connect(&answerer, &QTimer::timeout, this, [this] { answerOpenDialog(); });
    answerer.start();

    Watchdog watchdog(seed, std::chrono::seconds(60));
    QElapsedTimer clock;
    clock.start();
    for (int step = 1; step <= steps; ++step) {
        watchdog.step(step);
        QString action = act();
        // What the step left behind: menus opened without a loop of their
        // own, checks run once the focus has moved.
        for (int round = 0; round < 20; ++round) {
            QCoreApplication::processEvents();
            if (!answerOpenDialog())
                break;
        }
        QCoreApplication::processEvents();
        m_recent.push_back(QStringLiteral("%1: %2").arg(step).arg(action));
        if (m_recent.size() > 25)
            m_recent.pop_front();
        problem = problems();
        if (!problem.isEmpty()) {
            std::fprintf(stderr, "monkey: seed %u, step %d; the last steps:\n", seed, step);
            for (const QString &line : m_recent)
                std::fprintf(stderr, "  %s\n", qPrintable(line));
            QFAIL(qPrintable(QStringLiteral("step %1: %2").arg(step).arg(problem)));
        }
    }
    answerer.stop();
    boxes.stop();
    std::fprintf(
        stderr,
        "monkey: %d steps in %lld ms; %d dialogs, %d menus, %d prints, %d quits held back\n", steps,
        clock.elapsed(), m_dialogs, m_menus, m_prints, m_program->quitFilter.quits);
    m_seen[QStringLiteral("help viewer started")] =
        m_program->viewerLogLines(QStringLiteral("start ")).size();
    m_seen[QStringLiteral("help requests")] =
        m_program->viewerLogLines(QStringLiteral("command ")).size();
    m_seen[QStringLiteral("pages printed")] = keptJobs().size();
    for (auto it = m_seen.cbegin(); it != m_seen.cend(); ++it)
        std::fprintf(stderr, "monkey:   %s: %d\n", qPrintable(it.key()), it.value());
    // The run met everything it is meant to answer.
    QVERIFY(m_menus > 0);
    for (const char *kind : {"about box", "quit question", "print question", "ErrorBox",
                             "help requests", "measured question"})
        QVERIFY2(m_seen.value(QLatin1String(kind)) > 0, kind);
    m_program.reset();
}

int main(int argc, char *argv[])
{
    useFrenchSettings();
    QApplication app(argc, argv);
    nameTheApplication();
    TestMonkey test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_monkey.moc"
