#pragma once

#include "armcomparison.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// Which arms of the sheet hold the patient's reading.
//
// New leaves both arms at its own values, 100/60, which are also a common
// reading. An arm whose pressures differ from them holds a reading. An arm
// that stands at them once New was clicked may have been measured at 100/60
// or not at all, touched or not: only the physician knows, so Calculate
// asks, and the answer holds until one of the arm's pressures changes, or
// until New. Before the first New, the start-up patient's arms are
// readings.
class MeasuredArms {
public:
    using Arm = ArmComparison::Arm;
    enum class State { Measured, NotMeasured, ToAsk };

    static constexpr int newSystolic = 100;
    static constexpr int newDiastolic = 60;

    // New: both arms at New's values, no answer given.
    void clear();
    // One of the arm's pressures changed: its answer no longer holds.
    void pressureChanged(Arm arm);
    // The physician's answer for an arm at New's values.
    void answer(Arm arm, bool measured);

    State state(Arm arm, int systolic, int diastolic) const;

private:
    static int index(Arm arm) { return arm == Arm::Right ? 0 : 1; }

    bool m_cleared = false;
    std::array<std::optional<bool>, 2> m_answers;
};

// The question Calculate asks about the arms that stand at New's values,
// one question for one arm or for both. Its answers: "&Oui" (measured at
// 100/60), "&Non" (not measured), and, for both arms, the one arm measured
// alone.
struct MeasuredQuestion {
    bool right = false;
    bool left = false;

    bool asks() const { return right || left; }
    QString text() const;
    // For both arms, between "&Oui" and "&Non": the right arm alone
    // measured, then the left arm alone.
    QStringList alternatives() const;
};
