/*
 * Provides sample examinations for the report tests, and the means to change them and to compare
 * them with what a sheet printed. The samples are filled by hand with texts as the program shows
 * them, and their charts are drawn by a real ArmChart. The checks go through ReportSheet's table
 * of printables, so labels are found by field or by name there, and values are read with fieldText
 * and fieldChart.
 */
#include "examinations.h"

#include "report/impression.h"
#include "report/reportengine.h"

// The derived texts follow from each reading. Right arm, 125/80: pulse pressure 125 - 80 = 45,
// index 45 / 125 = 0,36, mean 80 + 45 / 3 = 95. Left arm, 120/70: 50, then 50 / 120 =
// 0,416666666666667 and 70 + 50 / 3 = 86,6666666666667. A change to one reading means working out
// all three again.
Examination startUpExamination()
{
    Examination e;
    e.surname = QStringLiteral("MARLOUBET");
    e.firstName = QStringLiteral("Rurirero");
    e.birthDate = QStringLiteral("12/09/1971");
    e.examinationDate = QStringLiteral("20/12/2026");
    e.right = {QStringLiteral("125"),  QStringLiteral("80"), QStringLiteral("45"),
               QStringLiteral("0,36"), QStringLiteral("95"), {}};
    e.left = {QStringLiteral("120"),
              QStringLiteral("70"),
              QStringLiteral("50"),
              QStringLiteral("0,416666666666667"),
              QStringLiteral("86,6666666666667"),
              {}};
    ArmChart chart;
    chart.plot(125, 80, 45);
    chart.setTitle(QStringLiteral("Pression normale"));
    // Taken before the chart is plotted again for the left arm, as one ArmChart serves both.
    e.right.chart = chart.state();
    chart.plot(120, 70, 50);
    e.left.chart = chart.state();
    return e;
}

Examination afterNewExamination()
{
    Examination e;
    // A blank date keeps its separators and spaces, so it is not an empty string.
    e.birthDate = QStringLiteral("  /  /    ");
    e.examinationDate = QStringLiteral("20/12/2026");
    // Both arms carry the texts 100 and 60 while marked as not measured; the derived values are
    // left at their defaults.
    for (ArmExamination *arm : {&e.right, &e.left}) {
        arm->systolic = QStringLiteral("100");
        arm->diastolic = QStringLiteral("60");
        arm->measured = false;
    }
    e.calculatedSinceNew = false;
    ArmChart chart;
    chart.reset();
    e.right.chart = chart.state();
    e.left.chart = chart.state();
    return e;
}

Examination oneArmExamination()
{
    // The left arm stays as a new examination leaves it: 100/60, not measured.
    Examination e = afterNewExamination();
    e.calculatedSinceNew = true;
    // Assigns the whole arm, which also replaces the measured flag set to false above. The values
    // agree with each other: 150 - 90 = 60, 60 / 150 = 0,4 and 90 + 60 / 3 = 110.
    e.right = {QStringLiteral("150"), QStringLiteral("90"),  QStringLiteral("60"),
               QStringLiteral("0,4"), QStringLiteral("110"), {}};
    ArmChart chart;
    chart.plot(150, 90, 60);
    chart.setTitle(QStringLiteral("HTA grade 1"));
    e.right.chart = chart.state();
    chart.showNoReading(QStringLiteral("Non mesuré"));
    e.left.chart = chart.state();
    // The arm named here is the one without a reading.
    e.comparison = ArmComparison::ofOneArm(ArmComparison::Arm::Left);
    return e;
}

// The pointers lead to ReportSheet's own entries, in the order of its table.
QVector<const ReportSheet::Printable *> valueLabels()
{
    QVector<const ReportSheet::Printable *> labels;
    for (int i = 0; i < ReportSheet::printableCount(); ++i)
        if (ReportSheet::printable(i).isValueLabel())
            labels << &ReportSheet::printable(i);
    return labels;
}

// The first label in table order wins; an empty string means that no value label shows the field.
QString labelShowing(ReportSheet::Field field)
{
    for (const ReportSheet::Printable *p : valueLabels())
        if (p->field == field)
            return QLatin1String(p->name);
    return QString();
}

// Returns true only if the sheet reads back the very text that was written, so a field mapped to
// another member here than in fieldText is noticed. RightMeanPressure set to "95" must come back
// as "95" from fieldText.
bool setFieldText(Examination &e, ReportSheet::Field field, const QString &text)
{
    using ReportSheet::Field;
    QString *target = nullptr;
    switch (field) {
    case Field::Surname:
        target = &e.surname;
        break;
    case Field::FirstName:
        target = &e.firstName;
        break;
    case Field::BirthDate:
        target = &e.birthDate;
        break;
    case Field::ExaminationDate:
        target = &e.examinationDate;
        break;
    case Field::RightSystolic:
        target = &e.right.systolic;
        break;
    case Field::RightDiastolic:
        target = &e.right.diastolic;
        break;
    case Field::RightPulsePressure:
        target = &e.right.pulsePressure;
        break;
    case Field::RightPulsePressureIndex:
        target = &e.right.pulsePressureIndex;
        break;
    case Field::RightMeanPressure:
        target = &e.right.meanPressure;
        break;
    case Field::LeftSystolic:
        target = &e.left.systolic;
        break;
    case Field::LeftDiastolic:
        target = &e.left.diastolic;
        break;
    case Field::LeftPulsePressure:
        target = &e.left.pulsePressure;
        break;
    case Field::LeftPulsePressureIndex:
        target = &e.left.pulsePressureIndex;
        break;
    case Field::LeftMeanPressure:
        target = &e.left.meanPressure;
        break;
    default:
        break;
    }
    // A field not listed above, such as a chart, leaves the examination untouched.
    if (!target)
        return false;
    *target = text;
    // Read back through the sheet's own table.
    return fieldText(e, field) == text;
}

// Describes the first difference only, texts before charts, and returns an empty string when there
// is none.
QString printedDifference(const Examination &printed, const Examination &expected)
{
    for (const ReportSheet::Printable *p : valueLabels()) {
        const QString a = fieldText(printed, p->field);
        const QString b = fieldText(expected, p->field);
        if (a != b)
            return QStringLiteral("%1: \"%2\", expected \"%3\"").arg(QLatin1String(p->name), a, b);
    }
    for (const ReportSheet::Field chart :
         {ReportSheet::Field::RightChart, ReportSheet::Field::LeftChart}) {
        const ArmChart::State a = fieldChart(printed, chart);
        const ArmChart::State b = fieldChart(expected, chart);
        // Charts are compared by title and points alone.
        if (a.title != b.title || a.points != b.points)
            return QStringLiteral("chart: \"%1\" %2, expected \"%3\" %4")
                .arg(a.title, ArmChart::describe(a), b.title, ArmChart::describe(b));
    }
    return QString();
}

// `asked` may be null; otherwise it must outlive the returned function, and it holds the latest
// question only.
std::function<bool(const QString &)> answering(bool yes, QString *asked)
{
    return [yes, asked](const QString &question) {
        if (asked)
            *asked = question;
        return yes;
    };
}

QString printedLabelText(const TQuickReportImage &sheet, const QString &labelName)
{
    const ReportSheet::Printable *label = ReportSheet::findPrintable(labelName);
    // An unknown name and a printable of another kind both give an empty string, the same as a
    // label printed empty.
    if (!label || label->kind != ReportSheet::Kind::Label)
        return QString();
    return printedText(*label, sheet.printedExamination());
}

Examination printedBand(const TQuickReportImage &sheet)
{
    const ReportPage &page = sheet.printedPage();
    // Copies the first band only; a page with no band, or a null first one, gives a default
    // examination.
    return page.bands.isEmpty() || !page.bands.first() ? Examination() : *page.bands.first();
}

QStringList reportLabelLines(const QString &labelName, const QString &text)
{
    const ReportSheet::Printable *label = ReportSheet::findPrintable(labelName);
    return label ? reportLabelLines(*label, text) : QStringList();
}

// Matches the exact name, case included, and returns null when there is none, which callers have
// to check.
const ReportSheet::Printable *ReportSheet::findPrintable(const QString &name)
{
    for (int i = 0; i < printableCount(); ++i)
        if (name == QLatin1String(printable(i).name))
            return &printable(i);
    return nullptr;
}
