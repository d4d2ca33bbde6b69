#pragma once

#include <QString>

#include <vector>

// The seven classes of a blood-pressure reading, in rising order of severity.
enum class PressureClass {
    Hypotension,
    LowNormal,
    Normal,
    HighNormal,
    Grade1,
    Grade2,
    Grade3,
};

// The label that titles an arm chart, e.g. "Pression normale".
QString pressureClassLabel(PressureClass pressureClass);

// The rows of the classification table whose condition holds for a reading
// of systolic S and diastolic D, in the order the table takes them. Each row
// writes its label into the chart title in turn, so the last one stands.
//
// A systolic value of exactly 50 (the lowest the spin box allows) meets no
// row of the table; it is classed "Hypotension artérielle", since keeping the
// previous reading's class would show a wrong class for this reading.
std::vector<PressureClass> classificationRows(int systolic, int diastolic);

// The class that the rows leave standing.
PressureClass classify(int systolic, int diastolic);
