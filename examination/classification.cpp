/*
 * Turns a blood-pressure reading into its class by collecting the table rows it meets, mildest
 * first, and keeping the last; a separate switch gives each class its French label.
 */
#include "classification.h"

QString pressureClassLabel(PressureClass pressureClass)
{
    switch (pressureClass) {
    case PressureClass::Hypotension:
        return QStringLiteral("Hypotension artérielle");
    case PressureClass::LowNormal:
        return QStringLiteral("Normale basse");
    case PressureClass::Normal:
        return QStringLiteral("Pression normale");
    case PressureClass::HighNormal:
        return QStringLiteral("Normale haute");
    case PressureClass::Grade1:
        return QStringLiteral("HTA grade 1");
    case PressureClass::Grade2:
        return QStringLiteral("HTA grade 2");
    case PressureClass::Grade3:
        return QStringLiteral("HTA grade 3");
    }
    // Reached only by a value outside the enumerators, which gets a null string.
    return QString();
}

std::vector<PressureClass> classificationRows(int systolic, int diastolic)
{
    const int s = systolic;
    const int d = diastolic;
    std::vector<PressureClass> rows;
    if (s > 50)
        rows.push_back(PressureClass::Hypotension);
    if (s > 99)
        rows.push_back(PressureClass::LowNormal);
    if (s > 119)
        rows.push_back(PressureClass::Normal);
    // From here either pressure is enough: 120/95 meets the first three rows on systolic, then
    // HighNormal and Grade1 on diastolic, so Grade1 ends up last.
    if (s > 129 || d > 85)
        rows.push_back(PressureClass::HighNormal);
    if (s > 139 || d > 89)
        rows.push_back(PressureClass::Grade1);
    if (s > 159 || d > 99)
        rows.push_back(PressureClass::Grade2);
    if (s > 179 || d > 109)
        rows.push_back(PressureClass::Grade3);
    // Keeps the result non-empty, which back() in classify requires.
    if (rows.empty())
        rows.push_back(PressureClass::Hypotension);
    return rows;
}

PressureClass classify(int systolic, int diastolic)
{
    return classificationRows(systolic, diastolic).back();
}
