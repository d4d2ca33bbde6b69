/*
 * Holds the printed sheet as constant data, to be walked from the first entry to the last. Small
 * constexpr builders fill an entry for each kind of printable, and a wrapper sets the condition
 * under which it prints, so a table row states little more than what differs; a few labels that
 * fit no builder are written out in full. The entries share one grid, where alternatives for the
 * same spot rely on conditions that exclude each other. Callers get the page and the entries as
 * const references.
 */
#include "reportsheet_table.h"

#include "common/config.h"

#include <array>
#include <cstddef>
#include <iterator>

namespace ReportSheet {
namespace {

constexpr quint32 black = 0x000000;
constexpr quint32 grey = 0x808080;

constexpr Align L = Align::Left;
constexpr Align C = Align::Centre;
constexpr Align R = Align::Right;
// The colour each builder gives its labels; the main title, written out in full, is the one entry
// that names TextColour::Black.
constexpr TextColour W = TextColour::WindowText;

// The builders fill Printable by position, so a member inserted or moved in the struct must be
// matched in each of them and in the rows written out in full. They give twelve values for
// thirteen members: the last, presence, keeps its default, Always, until when() replaces it.
constexpr Printable picture(const char *name, Box box, PixelBox px)
{
    return {name, Kind::Picture, box, px, 0, false, L, W, "", Field::None, false, 0};
}
// The fill colour goes in the last place, where the other builders give 0. A rule is a filled box,
// 5.3 tenths high in the table, or 2 pixels.
constexpr Printable rule(const char *name, Box box, PixelBox px, quint32 fill)
{
    return {name, Kind::Rule, box, px, 0, false, L, W, "", Field::None, false, fill};
}
// The field picks the arm whose chart goes in the frame. isValueLabel() stays false despite the
// field, since it tests the kind too.
constexpr Printable chart(const char *name, Box box, PixelBox px, Field field)
{
    return {name, Kind::ChartFrame, box, px, 0, false, L, W, "", field, false, 0};
}
// Field::None marks the caption as fixed text, so isValueLabel() is false. The pointer is kept,
// not the characters: a caption must live as long as the table, as literals and versionLine do.
constexpr Printable text(const char *name, Box box, PixelBox px, double pt, bool bold, Align align,
                         const char *caption)
{
    return {name, Kind::Label, box, px, pt, bold, align, W, caption, Field::None, false, 0};
}
// Right alignment makes figures of different lengths end at one edge: in the arm rows 1502.8 +
// 172.0 = 1674.8, beside the unit's box that starts at 1672.2. The placeholder goes in the text
// member, and a field other than None makes isValueLabel() true.
constexpr Printable value(const char *name, Box box, PixelBox px, const char *placeholder,
                          Field field)
{
    return {name, Kind::Label, box, px, 10, true, R, W, placeholder, field, false, 0};
}
// A printable that prints only when `presence` holds.
constexpr Printable when(Presence presence, Printable p)
{
    // The entry comes in by value, so this changes a copy, which the table then takes.
    p.presence = presence;
    return p;
}
constexpr Presence rightArm = Presence::RightMeasured;
constexpr Presence leftArm = Presence::LeftMeasured;
constexpr Presence twoArms = Presence::BothArmsCompared;
// Said in an arm's row, over its value and unit, when the arm was not
// measured: the row's value box widened to the unit's right edge.
constexpr Printable notMeasured(const char *name, Presence presence, double top, double height,
                                PixelBox px)
{
    // Left 1502.8 plus width 299.0 gives 1801.8, the right edge of the unit column (1672.2 +
    // 129.6); in pixels, 568 + 113 = 632 + 49 = 681. Top and height are parameters because the
    // value boxes are 52.9 high for the right arm and 50.3 for the left.
    return when(presence, {name,
                           Kind::Label,
                           {1502.8, top, 299.0, height},
                           px,
                           10,
                           true,
                           R,
                           W,
                           "non mesuré",
                           Field::None,
                           false,
                           0});
}

// The footer's version line, "PULSIDOR version 1.3", made from the
// program's version when the program is compiled.
constexpr auto versionLine = [] {
    // sizeof counts the terminating zero, so these 17 characters give 18. The version has to be a
    // char array too: sizeof a pointer would give the pointer's size.
    constexpr char lead[] = "PULSIDOR version ";
    // The joined text needs one zero, so the lead's is taken off: with "1.3" as the version, 18 -
    // 1 + 4 = 21 chars.
    std::array<char, sizeof lead - 1 + sizeof Program::version> line{};
    // Stops before the lead's zero, which would otherwise end the line ahead of the version.
    for (std::size_t i = 0; i + 1 < sizeof lead; ++i)
        line[i] = lead[i];
    // Runs over the whole array, so the version's own zero is copied and ends the string that
    // versionLine.data() gives the footer label.
    for (std::size_t i = 0; i < sizeof Program::version; ++i)
        line[sizeof lead - 1 + i] = Program::version[i];
    return line;
}();

constexpr bool regular = false;
constexpr bool bold = true;

// A later entry paints over an earlier one. Each box is given in tenths of a millimetre and in
// pixels, to be changed together: 184 x 254 / 96 = 486.8. Rows within a block step by 63.5, or 24
// pixels. A value and its "non mesuré" label share a spot (top 1500.2 for the right systolic
// pressure), so their conditions must not both hold. The pulse pressure index has no unit label,
// and its value stands in the unit column. The age note ends at 2537.3 + 100.0 = 2637.3, just
// above the footer at 2643.2.
const Printable printables[] = {
    picture("QRImage1", {0.0, 0.0, 375.7, 2841.6}, {0, 0, 142, 1074}),
    rule("QRShape3", {444.5, 84.7, 1399.6, 5.3}, {168, 32, 529, 2}, black),
    {"QRLabel1",
     Kind::Label,
     {510.6, 105.8, 1283.2, 97.9},
     {193, 40, 485, 37},
     22,
     regular,
     C,
     TextColour::Black,
     "Interprétation des chiffres tensionnels",
     Field::None,
     true,
     0},
    rule("QRShape1", {444.5, 217.0, 1399.6, 5.3}, {168, 82, 529, 2}, grey),
    text("QRLabel14", {486.8, 314.9, 531.8, 50.3}, {184, 119, 201, 19}, 10, regular, L, "Nom"),
    text("QRLabel15", {486.8, 378.4, 531.8, 50.3}, {184, 143, 201, 19}, 10, regular, L, "Prénom"),
    text("QRLabel16", {486.8, 441.9, 531.8, 50.3}, {184, 167, 201, 19}, 10, regular, L,
         "Date de naissance"),
    value("QRLabel2", {1270.0, 314.9, 531.8, 52.9}, {480, 119, 201, 20}, "Nom", Field::Surname),
    value("QRLabel3", {1270.0, 378.4, 531.8, 52.9}, {480, 143, 201, 20}, "Nom", Field::FirstName),
    value("QRLabel4", {1270.0, 441.9, 531.8, 52.9}, {480, 167, 201, 20}, "Nom", Field::BirthDate),
    when(rightArm, value("QRLabel7", {1502.8, 1500.2, 172.0, 52.9}, {568, 567, 65, 20}, "Nom",
                         Field::RightSystolic)),
    when(rightArm, value("QRLabel8", {1502.8, 1563.7, 172.0, 52.9}, {568, 591, 65, 20}, "Nom",
                         Field::RightDiastolic)),
    when(rightArm, value("QRLabel10", {1502.8, 1627.2, 172.0, 52.9}, {568, 615, 65, 20}, "Nom",
                         Field::RightPulsePressure)),
    when(rightArm, value("QRLabel18", {1502.8, 1754.2, 172.0, 52.9}, {568, 663, 65, 20}, "Nom",
                         Field::RightMeanPressure)),
    chart("QRChart1", {465.7, 635.0, 658.8, 785.8}, {176, 240, 249, 297}, Field::RightChart),
    text("QRLabel26", {486.8, 1436.7, 531.8, 50.3}, {184, 543, 201, 19}, 10, bold, L,
         "Pression humérale droite"),
    text("QRLabel17", {486.8, 505.4, 531.8, 50.3}, {184, 191, 201, 19}, 10, regular, L,
         "Date de l' examen"),
    value("QRLabel5", {1270.0, 505.4, 531.8, 52.9}, {480, 191, 201, 20}, "Nom",
          Field::ExaminationDate),
    when(rightArm,
         text("QRLabel28", {1672.2, 1500.2, 129.6, 52.9}, {632, 567, 49, 20}, 10, bold, R, "mmHg")),
    when(rightArm,
         text("QRLabel29", {1672.2, 1563.7, 129.6, 52.9}, {632, 591, 49, 20}, 10, bold, R, "mmHg")),
    when(rightArm,
         text("QRLabel30", {1672.2, 1627.2, 129.6, 52.9}, {632, 615, 49, 20}, 10, bold, R, "mmHg")),
    when(rightArm, value("QRLabel31", {1672.2, 1690.7, 129.6, 52.9}, {632, 639, 49, 20}, "kg",
                         Field::RightPulsePressureIndex)),
    when(rightArm,
         text("QRLabel32", {1672.2, 1754.2, 129.6, 52.9}, {632, 663, 49, 20}, 10, bold, R, "mmHg")),
    text("QRLabel11", {465.7, 2643.2, 1357.3, 50.3}, {176, 999, 513, 19}, 12, regular, C,
         "Logiciel conçu par le Dr Jean-Marc Delorme"),
    text("QRLabel13", {465.7, 2698.8, 1357.3, 50.3}, {176, 1020, 513, 19}, 12, regular, C,
         versionLine.data()),
    chart("QRChart2", {1164.2, 635.0, 658.8, 785.8}, {440, 240, 249, 297}, Field::LeftChart),
    text("QRLabel19", {486.8, 1500.2, 531.8, 50.3}, {184, 567, 201, 19}, 10, regular, L,
         "Pression systolique "),
    text("QRLabel9", {486.8, 1563.7, 531.8, 50.3}, {184, 591, 201, 19}, 10, regular, L,
         "Pression diastolique"),
    text("QRLabel20", {486.8, 1627.2, 531.8, 50.3}, {184, 615, 201, 19}, 10, regular, L,
         "Pression pulsée"),
    text("QRLabel21", {486.8, 1690.7, 531.8, 50.3}, {184, 639, 201, 19}, 10, regular, L,
         "Indice de pression pulsée"),
    text("QRLabel22", {486.8, 1754.2, 531.8, 50.3}, {184, 663, 201, 19}, 10, regular, L,
         "Pression moyenne"),
    text("QRLabel6", {486.8, 1860.0, 531.8, 50.3}, {184, 703, 201, 19}, 10, bold, L,
         "Pression humérale gauche"),
    text("QRLabel12", {486.8, 1923.5, 531.8, 50.3}, {184, 727, 201, 19}, 10, regular, L,
         "Pression systolique "),
    text("QRLabel23", {486.8, 1987.0, 531.8, 50.3}, {184, 751, 201, 19}, 10, regular, L,
         "Pression diastolique"),
    text("QRLabel24", {486.8, 2050.5, 531.8, 50.3}, {184, 775, 201, 19}, 10, regular, L,
         "Pression pulsée"),
    text("QRLabel25", {486.8, 2114.0, 531.8, 50.3}, {184, 799, 201, 19}, 10, regular, L,
         "Indice de pression pulsée"),
    text("QRLabel27", {486.8, 2177.5, 531.8, 50.3}, {184, 823, 201, 19}, 10, regular, L,
         "Pression moyenne"),
    when(leftArm,
         text("QRLabel33", {1672.2, 1923.5, 129.6, 50.3}, {632, 727, 49, 19}, 10, bold, R, "mmHg")),
    when(leftArm,
         text("QRLabel34", {1672.2, 1987.0, 129.6, 50.3}, {632, 751, 49, 19}, 10, bold, R, "mmHg")),
    when(leftArm,
         text("QRLabel35", {1672.2, 2050.5, 129.6, 50.3}, {632, 775, 49, 19}, 10, bold, R, "mmHg")),
    when(leftArm, value("QRLabel36", {1672.2, 2114.0, 129.6, 50.3}, {632, 799, 49, 19}, "mmHg",
                        Field::LeftPulsePressureIndex)),
    when(leftArm,
         text("QRLabel37", {1672.2, 2177.5, 129.6, 50.3}, {632, 823, 49, 19}, 10, bold, R, "mmHg")),
    when(leftArm, value("QRLabel38", {1502.8, 1923.5, 172.0, 50.3}, {568, 727, 65, 19}, "mmHg",
                        Field::LeftSystolic)),
    when(leftArm, value("QRLabel39", {1502.8, 1987.0, 172.0, 50.3}, {568, 751, 65, 19}, "mmHg",
                        Field::LeftDiastolic)),
    when(leftArm, value("QRLabel40", {1502.8, 2050.5, 172.0, 50.3}, {568, 775, 65, 19}, "mmHg",
                        Field::LeftPulsePressure)),
    when(leftArm, value("QRLabel41", {1502.8, 2177.5, 172.0, 50.3}, {568, 823, 65, 19}, "mmHg",
                        Field::LeftMeanPressure)),
    text("QRLabel42", {465.7, 590.0, 658.8, 60.9}, {176, 223, 249, 23}, 14, regular, C,
         "Bras droit"),
    text("QRLabel43", {1164.2, 590.0, 658.8, 60.9}, {440, 223, 249, 23}, 14, regular, C,
         "Bras gauche"),

    // The two arms compared, a third block in the same grid: its heading
    // 42.33 mm below the left arm's, as the left arm's is below the right
    // arm's, its rows 6.35 mm apart, the note's verdict on a row of its own.
    text("QRLabel44", {486.8, 2283.3, 531.8, 50.3}, {184, 863, 201, 19}, 10, bold, L,
         "Comparaison des deux bras"),
    when(twoArms, text("QRLabel45", {486.8, 2346.8, 531.8, 50.3}, {184, 887, 201, 19}, 10, regular,
                       L, "Écart de pression systolique")),
    when(twoArms, value("QRLabel46", {1502.8, 2346.8, 172.0, 50.3}, {568, 887, 65, 19}, "",
                        Field::SystolicDifference)),
    when(twoArms,
         text("QRLabel47", {1672.2, 2346.8, 129.6, 50.3}, {632, 887, 49, 19}, 10, bold, R, "mmHg")),
    when(twoArms, text("QRLabel48", {486.8, 2410.3, 531.8, 50.3}, {184, 911, 201, 19}, 10, regular,
                       L, "Écart de pression diastolique")),
    when(twoArms, value("QRLabel49", {1502.8, 2410.3, 172.0, 50.3}, {568, 911, 65, 19}, "",
                        Field::DiastolicDifference)),
    when(twoArms,
         text("QRLabel50", {1672.2, 2410.3, 129.6, 50.3}, {632, 911, 49, 19}, 10, bold, R, "mmHg")),
    {"QRLabel51",
     Kind::Label,
     {486.8, 2473.8, 1315.0, 50.3},
     {184, 935, 497, 19},
     10,
     bold,
     L,
     W,
     "",
     Field::ComparisonVerdict,
     false,
     0,
     twoArms},

    // An arm not measured: « non mesuré » in each of its rows, where its
    // value and unit would stand; the comparison's verdict on the first
    // row of the block, which then has no differences to give.
    notMeasured("QRLabel52", Presence::RightNotMeasured, 1500.2, 52.9, {568, 567, 113, 20}),
    notMeasured("QRLabel53", Presence::RightNotMeasured, 1563.7, 52.9, {568, 591, 113, 20}),
    notMeasured("QRLabel54", Presence::RightNotMeasured, 1627.2, 52.9, {568, 615, 113, 20}),
    notMeasured("QRLabel55", Presence::RightNotMeasured, 1690.7, 52.9, {568, 639, 113, 20}),
    notMeasured("QRLabel56", Presence::RightNotMeasured, 1754.2, 52.9, {568, 663, 113, 20}),
    notMeasured("QRLabel57", Presence::LeftNotMeasured, 1923.5, 50.3, {568, 727, 113, 19}),
    notMeasured("QRLabel58", Presence::LeftNotMeasured, 1987.0, 50.3, {568, 751, 113, 19}),
    notMeasured("QRLabel59", Presence::LeftNotMeasured, 2050.5, 50.3, {568, 775, 113, 19}),
    notMeasured("QRLabel60", Presence::LeftNotMeasured, 2114.0, 50.3, {568, 799, 113, 19}),
    notMeasured("QRLabel61", Presence::LeftNotMeasured, 2177.5, 50.3, {568, 823, 113, 19}),
    when(Presence::OneArmCompared, {"QRLabel62",
                                    Kind::Label,
                                    {486.8, 2346.8, 1315.0, 50.3},
                                    {184, 887, 497, 19},
                                    10,
                                    bold,
                                    L,
                                    W,
                                    "",
                                    Field::ComparisonVerdict,
                                    false,
                                    0}),

    // A note on the patient's age, on the rows under the comparison, above
    // the footer.
    when(Presence::AgeNote, {"QRLabel63",
                             Kind::Label,
                             {486.8, 2537.3, 1315.0, 100.0},
                             {184, 959, 497, 38},
                             9,
                             regular,
                             L,
                             W,
                             "",
                             Field::AgeNote,
                             false,
                             0}),
};

// The template keeps the page as bottom 100, length 2970, top 100, width
// 2100, left 100, right 100, spacing 0.
const Page thePage = {
    2100.0,
    2970.0, // width, length
    100.0,  100.0, 100.0,
    100.0, // left, top, right, bottom margins
    0.0,    1,     1,     {100.0, 100.0, 1899.71, 2862.79}, " Aperçu avant impression", "Arial",
};

} // namespace

// The band starts at 100.0, 100.0 and the printables count from there, so a caption at 486.8 lies
// 586.8 from the paper's left edge. The band's corner already includes the margins, which must not
// be added again.
const Page &page()
{
    return thePage;
}
// Taken from the array itself, so a row added to the table is counted with no other change.
int printableCount()
{
    return int(std::size(printables));
}
// `index` must lie between 0 and printableCount() - 1; it is used as given. A row inserted in the
// middle of the table renumbers those after it.
const Printable &printable(int index)
{
    return printables[index];
}

} // namespace ReportSheet
