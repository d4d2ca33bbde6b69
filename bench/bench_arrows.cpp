// The arrows of the pressure boxes as a person uses them who watches the
// number: holds an arrow until the wanted value shows, lets go a reaction
// time later, then corrects with single clicks (three or fewer steps off)
// or a shorter hold the other way. Every target from 60 to 250 mmHg on the
// systolic box and from 30 to 150 mmHg on the diastolic one, each started
// from New's value (100 and 60), with the hold's own pace (HeldArrow);
// then a sample of them on the real boxes of a shown main window, in real
// time. The goals: at most 8 mmHg past the target when let go, a box set in
// 3.5 s at the median and 6 s at worst, corrections included.
//
// Also the time a held arrow takes from 100 to 180 mmHg.
#include "app/principal.h"
#include "examination/heldarrow.h"

#include <QElapsedTimer>
#include <QSpinBox>
#include <QStyleOptionSpinBox>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace std::chrono_literals;
using std::chrono::microseconds;

namespace {

// The person.
constexpr microseconds reactionTime = 300ms; // from the value showing to letting go
constexpr microseconds clickTime = 300ms;    // one correcting click, with its look
constexpr int clickedAtMost = 3;             // steps off corrected by clicks

// The goals.
constexpr int overshootGoal = 8;
constexpr double medianGoal = 3.5;
constexpr double worstGoal = 6.0;

struct Box {
    const char *name;
    int from, lowest, highest, firstTarget, lastTarget;
};
const Box boxes[] = {{"EDITSYSTOLIQUE", 100, 50, 250, 60, 250},
                     {"EDITDIASTOLIQUE", 60, 30, 150, 30, 150}};

struct Setting {
    int target = 0;
    double seconds = 0;
    int overshoot = 0; // how far past the target the first hold stopped
};

// One hold from `start` towards `target` with the hold's own pace: the
// value it stops at, and how long it was held.
struct Hold {
    int stops;
    microseconds held;
};
Hold holdVirtually(int start, int target, int lowest, int highest, microseconds reaction)
{
    const int direction = target > start ? 1 : -1;
    QVector<HeldArrow::Shown> shown;
    std::optional<microseconds> seenAt;
    int value = start;
    for (int n = 0;; ++n) {
        const microseconds due = HeldArrow::stepDue(n);
        if (seenAt && due > *seenAt + reaction)
            break;
        const int next = std::clamp(value + direction, lowest, highest);
        if (next == value) // at the end of the range, nothing more comes
            break;
        value = next;
        shown.append({due, value});
        if (value == target && !seenAt)
            seenAt = due;
    }
    const microseconds held = (seenAt ? *seenAt : shown.last().at) + reaction;
    return {HeldArrow::valueWhenLetGo(shown, held), held};
}

Setting setVirtually(const Box &box, int target, microseconds reaction)
{
    Setting setting{target};
    int value = box.from;
    microseconds spent = 0us;
    bool first = true;
    while (value != target) {
        if (std::abs(value - target) <= clickedAtMost && !first) {
            spent += clickTime * std::abs(value - target);
            value = target;
            break;
        }
        const Hold hold = holdVirtually(value, target, box.lowest, box.highest, reaction);
        if (first)
            setting.overshoot = std::abs(hold.stops - target);
        first = false;
        spent += hold.held;
        value = hold.stops;
    }
    setting.seconds = std::chrono::duration<double>(spent).count();
    return setting;
}

struct Figures {
    double median = 0, worst = 0;
    int overshoot = 0, worstTarget = 0;
};
Figures figuresOf(std::vector<Setting> settings)
{
    Figures f;
    if (settings.empty())
        return f;
    for (const Setting &s : settings) {
        f.overshoot = std::max(f.overshoot, s.overshoot);
        if (s.seconds > f.worst) {
            f.worst = s.seconds;
            f.worstTarget = s.target;
        }
    }
    std::sort(settings.begin(), settings.end(),
              [](const Setting &a, const Setting &b) { return a.seconds < b.seconds; });
    f.median = settings.at(settings.size() / 2).seconds;
    return f;
}

void printFigures(const char *what, const Figures &f)
{
    std::printf("%-44s median %.2f s, worst %.2f s (target %d), overshoot at most %d mmHg\n", what,
                f.median, f.worst, f.worstTarget, f.overshoot);
}

QPoint arrowPoint(QSpinBox *box, QStyle::SubControl arrow)
{
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.subControls = arrow;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    return box->style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, box).center();
}

} // namespace

class BenchArrows : public QObject {
    Q_OBJECT
private slots:
    void personOverEveryTarget();
    void personOnTheRealBoxes();
    void holdUpFrom100To180();
};

void BenchArrows::personOverEveryTarget()
{
    std::vector<Setting> all;
    for (const Box &box : boxes) {
        for (const microseconds reaction : {200ms, 250ms, 300ms}) {
            std::vector<Setting> settings;
            for (int target = box.firstTarget; target <= box.lastTarget; ++target)
                settings.push_back(setVirtually(box, target, reaction));
            const QByteArray what = QByteArray(box.name) + " from " + QByteArray::number(box.from) +
                                    ", reaction " +
                                    QByteArray::number(int(reaction.count() / 1000)) + " ms";
            printFigures(what.constData(), figuresOf(settings));
            if (reaction == reactionTime)
                all.insert(all.end(), settings.begin(), settings.end());
        }
    }
    const Figures f = figuresOf(all);
    printFigures("both boxes, reaction 300 ms", f);
    QVERIFY2(f.overshoot <= overshootGoal, "overshoot");
    QVERIFY2(f.median <= medianGoal, "median time");
    QVERIFY2(f.worst <= worstGoal, "worst time");
}

void BenchArrows::personOnTheRealBoxes()
{
    TForm1 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    std::vector<Setting> real, virtualOnes;
    for (const Box &box : boxes) {
        auto *spin = window.findChild<QSpinBox *>(QLatin1String(box.name));
        QVERIFY(spin);
        const QPoint up = arrowPoint(spin, QStyle::SC_SpinBoxUp);
        const QPoint down = arrowPoint(spin, QStyle::SC_SpinBoxDown);
        for (int target = box.firstTarget; target <= box.lastTarget; target += 15) {
            if (target == box.from)
                continue;
            spin->setValue(box.from);
            QVERIFY(QTest::qWaitFor([] { return true; }, 50));
            Setting setting{target};
            QElapsedTimer clock;
            clock.start();
            bool first = true;
            while (spin->value() != target) {
                const int off = spin->value() - target;
                if (!first && std::abs(off) <= clickedAtMost) {
                    for (int i = 0; i < std::abs(off); ++i) {
                        QTest::qWait(int(clickTime.count() / 1000) - 50);
                        QTest::mouseClick(spin, Qt::LeftButton, {}, off > 0 ? down : up, 50);
                    }
                    break;
                }
                // Held until the target shows, let go a reaction time later.
                const QPoint arrow = off < 0 ? up : down;
                bool released = false;
                const auto letGo = [&] {
                    QTest::mouseRelease(spin, Qt::LeftButton, {}, arrow);
                    released = true;
                };
                QTimer reaction;
                reaction.setSingleShot(true);
                reaction.setTimerType(Qt::PreciseTimer);
                connect(&reaction, &QTimer::timeout, this, letGo);
                const auto watch = connect(spin, &QSpinBox::valueChanged, this, [&](int value) {
                    if ((value == target || value == spin->minimum() || value == spin->maximum()) &&
                        !reaction.isActive() && !released)
                        reaction.start(int(reactionTime.count() / 1000));
                });
                QTest::mousePress(spin, Qt::LeftButton, {}, arrow);
                QVERIFY2(QTest::qWaitFor([&] { return released; }, 30000),
                         "the person letting go of the arrow");
                disconnect(watch);
                if (first)
                    setting.overshoot = std::abs(spin->value() - target);
                first = false;
            }
            QCOMPARE(spin->value(), target);
            setting.seconds = clock.elapsed() / 1000.0;
            real.push_back(setting);
            virtualOnes.push_back(setVirtually(box, target, reactionTime));
            std::printf("%s to %3d: %.2f s, %d past (by the hold's pace: %.2f s, %d past)\n",
                        box.name, target, setting.seconds, setting.overshoot,
                        virtualOnes.back().seconds, virtualOnes.back().overshoot);
        }
    }
    printFigures("real boxes, every 15th target", figuresOf(real));
    printFigures("the same targets by the hold's pace", figuresOf(virtualOnes));
    const Figures f = figuresOf(real);
    QVERIFY2(f.overshoot <= overshootGoal, "overshoot");
    QVERIFY2(f.worst <= worstGoal, "worst time");
}

void BenchArrows::holdUpFrom100To180()
{
    TForm1 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *box = window.findChild<QSpinBox *>(QStringLiteral("EDITSYSTOLIQUE"));
    const QPoint up = arrowPoint(box, QStyle::SC_SpinBoxUp);
    QBENCHMARK
    {
        box->setValue(100);
        QTest::mousePress(box, Qt::LeftButton, {}, up);
        QVERIFY2(QTest::qWaitFor([box] { return box->value() >= 180; }, 60000),
                 "the held arrow reaching 180");
        QTest::mouseRelease(box, Qt::LeftButton, {}, up);
    }
}

QTEST_MAIN(BenchArrows)
#include "bench_arrows.moc"
