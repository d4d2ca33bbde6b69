#pragma once

#include "armcomparison.h"
#include "armreading.h"
#include "classification.h"

#include "common/refusal.h"

#include <QChar>
#include <QString>

#include <optional>

// The four pressures as the spin boxes hold them, in whole mmHg.
struct SheetPressures {
    int rightSystolic = 0;
    int rightDiastolic = 0;
    int leftSystolic = 0;
    int leftDiastolic = 0;

    bool operator==(const SheetPressures &other) const
    {
        return rightSystolic == other.rightSystolic && rightDiastolic == other.rightDiastolic &&
               leftSystolic == other.leftSystolic && leftDiastolic == other.leftDiastolic;
    }
    bool operator!=(const SheetPressures &other) const { return !(*this == other); }
};

// What Calculate reads: the pressures, and which arms hold a reading of the
// patient's (MeasuredArms says which).
struct PressureInputs {
    SheetPressures pressures;
    bool rightMeasured = true;
    bool leftMeasured = true;

    bool operator==(const PressureInputs &other) const
    {
        return pressures == other.pressures && rightMeasured == other.rightMeasured &&
               leftMeasured == other.leftMeasured;
    }
    bool operator!=(const PressureInputs &other) const { return !(*this == other); }
};

// The title of the chart of an arm that was not measured.
QString notMeasuredTitle();

// One arm as a Calculate that went through gives it: the reading, the three
// result texts and the class that titles its chart; or, for an arm not
// measured, none of them.
struct ArmResult {
    bool measured = true;
    ArmReading reading;
    QString pulsePressure;
    QString meanPressure;
    QString pulsePressureIndex;
    PressureClass pressureClass = PressureClass::Hypotension;
};

// The whole of one Calculate, worked out without a window: either both arms
// (each measured, or not since New) with their comparison, or the arm that
// was refused (its diastolic pressure above its systolic one), the right arm
// being read first, or nothing when neither arm was measured.
struct Calculation {
    enum class Outcome {
        Calculated,
        RightRefused, // the left arm was not read
        LeftRefused,
        NothingMeasured, // neither arm holds a reading
    };

    Outcome outcome = Outcome::Calculated;
    // Both given when calculated (an arm not measured with no result);
    // neither otherwise.
    ArmResult right;
    ArmResult left;
    // The two arms compared, or the arm not measured named when just one
    // was; none when refused.
    std::optional<ArmComparison> comparison;

    bool calculated() const { return outcome == Outcome::Calculated; }

    // Why nothing was calculated, naming the arm and both of its pressures,
    // or saying that no arm was measured; none when calculated.
    std::optional<Refusal> refusal() const;

    static Calculation of(const PressureInputs &inputs, QChar decimalSeparator);

private:
    int m_refusedSystolic = 0;
    int m_refusedDiastolic = 0;
};
