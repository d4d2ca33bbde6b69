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
    // Whether the last Calculate read it: an arm not measured prints no
    // pressure and no result.
    bool measured = true;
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
    // The note on the patient's age, from the date of birth as it stands and
    // the arms of the last Calculate; empty when there is none.
    QString ageNote;
    // Whether the two dates read month first, in the regional order.
    bool monthFirst = false;
    // Whether a Calculate ran since New (the start-up's counts): when not,
    // there are pressures and no results.
    bool calculatedSinceNew = true;
    // Whether the four pressures, and the arms measured, are those of the
    // last Calculate that ran: when not, the results and the charts belong
    // to other pressures.
    bool pressuresCalculated = true;
};
