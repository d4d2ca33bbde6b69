#pragma once

#include <QString>
#include <QtGlobal>

// The printed examination sheet described as data: the page, the one band
// and its printables in the order they are drawn: the sheet's 48, the 8 of
// the comparison of the two arms, then those that print only for an arm not
// measured or a note on the patient's age. Geometry is in tenths of a
// millimetre, positions counted from the band's top-left corner.
namespace ReportSheet {

enum class Kind { Picture, Rule, Label, ChartFrame };
enum class Align { Left, Centre, Right };
// Window-text labels follow the system's text colour on screen; on paper
// both come out black.
enum class TextColour { WindowText, Black };

struct Box {
    double left, top, width, height; // tenths of a millimetre
};

// What a printable shows of the examination: nothing (its fixed text), or
// one of its texts or charts.
enum class Field {
    None,
    Surname,
    FirstName,
    BirthDate,
    ExaminationDate,
    RightSystolic,
    RightDiastolic,
    RightPulsePressure,
    RightPulsePressureIndex,
    RightMeanPressure,
    LeftSystolic,
    LeftDiastolic,
    LeftPulsePressure,
    LeftPulsePressureIndex,
    LeftMeanPressure,
    SystolicDifference,
    DiastolicDifference,
    ComparisonVerdict,
    AgeNote,
    RightChart,
    LeftChart,
};

// When a printable prints: always, or only for what the examination
// holds. A page of two measured arms prints every printable of the first
// kinds and none of the "not measured" and "one arm" ones.
enum class Presence {
    Always,
    RightMeasured,    // a value or a unit of the right arm
    LeftMeasured,     // a value or a unit of the left arm
    RightNotMeasured, // said in the right arm's rows instead
    LeftNotMeasured,
    BothArmsCompared, // a row of the two arms' differences
    OneArmCompared,   // the comparison's verdict when one arm was measured
    AgeNote,          // a note on the patient's age, when there is one
};

struct PixelBox {
    int left, top, width, height; // designer pixels at 96 dpi
};

struct Printable {
    const char *name;
    Kind kind;
    Box box;
    PixelBox designer;
    // Labels
    double pointSize;
    bool bold;
    Align align;
    TextColour colour;
    const char *text; // fixed text, or the placeholder of a value label
    Field field;      // what it shows of the examination (a value label, a chart frame)
    bool autoSize;    // box fitted to the text around its centre, never broken
    // Rules
    quint32 fillRgb; // 0xRRGGBB
    Presence presence = Presence::Always;

    // A label whose text is a field of the examination.
    bool isValueLabel() const { return kind == Kind::Label && field != Field::None; }
};

struct Page {
    double width, length; // tenths of a millimetre
    double leftMargin, topMargin, rightMargin, bottomMargin;
    double columnSpacing;
    int columns;
    int copies;
    Box band;                // from the page's corner
    const char *reportTitle; // the print job's document name
    const char *fontFamily;
};

const Page &page();
int printableCount();
const Printable &printable(int index);

// Tenths of a millimetre in one screen pixel at 96 dpi: the picture's
// natural size, and the pixels in which label texts are measured.
inline constexpr double tenthsPerScreenPixel = 254.0 / 96.0;

} // namespace ReportSheet
