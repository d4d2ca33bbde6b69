#pragma once

#include "armchart.h"
#include "armcomparison.h"

#include <QString>

#include <optional>

// One arm of the examination as the sheet shows it.
struct ArmExamination {
    // The texts of the arm's fields as they stand: the two pressures of the
    // spin boxes, the three results of the last Calculate (empty after New).
    QString systolic;
    QString diastolic;
    QString pulsePressure;
    QString pulsePressureIndex;
    QString meanPressure;
    // What the arm's chart shows: title and bars.
    ArmChart::State chart;
};

// The examination as the main window shows it at one moment, as a plain
// value: what the Print command puts on paper. The texts are the fields'
// own, unchanged; a date reads with a space for each position not typed
// ("  /  /    " when empty).
struct Examination {
    QString surname;
    QString firstName;
    QString birthDate;
    QString examinationDate;
    ArmExamination right;
    ArmExamination left;
    // The two arms compared by the last Calculate; none after New.
    std::optional<ArmComparison> comparison;
    // Whether the four pressures are those of the last Calculate that ran
    // (New and the start-up count as one): when not, the results and the
    // charts belong to other pressures.
    bool pressuresCalculated = true;
};
