/*
 * Supplies sample examinations, a print service that keeps its pages in memory, and readers for
 * what was printed, from a PDF page or from the folder of kept jobs. A test compares examinations
 * with printedDifference() or the words on a page with checkSheetOnPage(); both answer with an
 * empty string when nothing differs. FakePrintService draws a page before it takes its lock, which
 * then guards the hang, the counter and the kept pages, so that one thread can watch and release a
 * send running on another.
 */
#include "printfixture.h"

#include "report/impression.h"
#include "report/printjob.h"
#include "report/reportengine.h"
#include "report/reportsheet_table.h"
#include "sheetbox.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QWidget>
#include <QXmlStreamReader>

#include <cmath>

// The derived texts follow from the pressures: right 125 - 80 = 45, 45 / 125 = 0,36 and (125 + 2 *
// 80) / 3 = 95; left 120 - 70 = 50, 50 / 120 = 0,4166... and (120 + 2 * 70) / 3 = 86,66... They
// are written out, not reckoned, so a changed pressure needs its other texts and its plot() call
// changed too.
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
    // One chart object serves both arms, so the right state is taken before the left arm is
    // plotted over it.
    e.right.chart = chart.state();
    chart.plot(120, 70, 50);
    e.left.chart = chart.state();
    return e;
}

// The names and the derived pressure texts stay as Examination makes them. The birth date holds
// only its separators, with blanks for the eight digits.
Examination afterNewExamination()
{
    Examination e;
    e.birthDate = QStringLiteral("  /  /    ");
    e.examinationDate = QStringLiteral("20/12/2026");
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

// The left arm keeps the 100 and 60 of afterNewExamination() with measured false. Only the right
// arm gets results: 150 - 90 = 60, 60 / 150 = 0,4 and (150 + 2 * 90) / 3 = 110.
Examination oneArmExamination()
{
    Examination e = afterNewExamination();
    e.calculatedSinceNew = true;
    // The whole arm is replaced, so the false measured flag from afterNewExamination() does not
    // stay; its chart has to be set afterwards.
    e.right = {QStringLiteral("150"), QStringLiteral("90"),  QStringLiteral("60"),
               QStringLiteral("0,4"), QStringLiteral("110"), {}};
    ArmChart chart;
    chart.plot(150, 90, 60);
    chart.setTitle(QStringLiteral("HTA grade 1"));
    e.right.chart = chart.state();
    chart.reset();
    chart.setTitle(QStringLiteral("Non mesuré"));
    e.left.chart = chart.state();
    e.comparison = ArmComparison::ofOneArm(ArmComparison::Arm::Left);
    return e;
}

// The pointers lead into the sheet's own table, in its order; the caller does not own them.
QVector<const ReportSheet::Printable *> valueLabels()
{
    QVector<const ReportSheet::Printable *> labels;
    for (int i = 0; i < ReportSheet::printableCount(); ++i)
        if (ReportSheet::printable(i).isValueLabel())
            labels << &ReportSheet::printable(i);
    return labels;
}

// The first match in table order wins; an empty name means that no value label shows the field.
QString labelShowing(ReportSheet::Field field)
{
    for (const ReportSheet::Printable *p : valueLabels())
        if (p->field == field)
            return QLatin1String(p->name);
    return QString();
}

// Picks the member that holds the field's text, writes it, then asks fieldText() whether the sheet
// reads that same member. False means that the field has no text here or that the read-back
// differs; in the second case e has already been changed.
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
    // Fields without a case, the two charts among them, are refused and leave e untouched.
    default:
        break;
    }
    if (!target)
        return false;
    *target = text;
    // Read back through the sheet's own table.
    return fieldText(e, field) == text;
}

// Texts are compared first, then the title and points of the two charts, and the first difference
// ends the search. Texts must be equal to the letter: 0,4 and 0,40 differ.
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
        if (a.title != b.title || a.points != b.points)
            return QStringLiteral("chart: \"%1\" %2, expected \"%3\" %4")
                .arg(a.title, ArmChart::describe(a), b.title, ArmChart::describe(b));
    }
    return QString();
}

PrintServiceWording FakePrintService::wording() const
{
    return {QStringLiteral("le service d'essai"), QStringLiteral("dans le réglage d'essai"),
            QStringLiteral("dans la file d'essai")};
}

// Answers at once with what the test put in printer, whatever the deadline.
DefaultPrinter FakePrintService::defaultPrinter(const PrintDeadline &)
{
    return printer;
}

PrinterState FakePrintService::printerState(const QString &, const PrintDeadline &)
{
    return state;
}

// Draws the page, counts the send, hangs if told to, then commits and keeps the page. A page that
// cannot be drawn returns before the count. A send that ends in NoAnswer is counted but not kept,
// so sends() can exceed the number of pages.
PrintOutcome FakePrintService::printPage(const QString &name, const QString &title,
                                         const PagePainter &paint, const PrintDeadline &deadline)
{
    const auto told = [](PrintOutcome::Status status) {
        PrintOutcome said;
        said.status = status;
        return said;
    };
    QByteArray document;
    {
        // The inner block ends the writer and then the buffer, so the PDF is complete in document
        // before it is kept.
        QBuffer buffer(&document);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        if (!drawPage(writer, title, paint))
            return told(PrintOutcome::Status::PageNotMade);
    }
    // Taken only after the drawing, so that hanging() and the other readers do not wait for it.
    std::unique_lock<std::mutex> lock(m_lock);
    ++m_sends;
    if (hangAtSend) {
        m_hanging = true;
        // Once committed, the send no longer heeds the deadline and only release() ends the hang;
        // uncommitted, it also ends when the deadline passes.
        const bool committed = commitBeforeHanging && deadline.commit();
        // wait_for gives up the lock while it sleeps, which lets release() and hanging() in. The
        // sleeps are short because nothing notifies when the deadline passes.
        while (!m_released && (committed || !deadline.passed()))
            m_wake.wait_for(lock, std::chrono::milliseconds(20));
        m_hanging = false;
        if (!m_released)
            return told(PrintOutcome::Status::NoAnswer);
    }
    // As a real service, it takes the page only once committed.
    if (!deadline.commit())
        return told(PrintOutcome::Status::NoAnswer);
    // Only a page the service took is kept, as a printer gives it.
    if (outcome.status == PrintOutcome::Status::Printed ||
        outcome.status == PrintOutcome::Status::Stopped ||
        outcome.status == PrintOutcome::Status::Held ||
        outcome.status == PrintOutcome::Status::Unconfirmed) {
        // The three lists grow together, so one index gives a page with its title and its printer.
        m_pages << document;
        m_titles << title;
        m_printers << name;
    }
    return outcome;
}

// The flag stays set, so a release that comes before a send lets it through without a wait.
void FakePrintService::release()
{
    const std::lock_guard<std::mutex> lock(m_lock);
    m_released = true;
    m_wake.notify_all();
}

bool FakePrintService::hanging() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_hanging;
}

// Returns a copy made under the lock, so the caller can go through it while another send adds
// pages.
QVector<QByteArray> FakePrintService::pages() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_pages;
}

QStringList FakePrintService::titles() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_titles;
}

QStringList FakePrintService::printers() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_printers;
}

int FakePrintService::sends() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_sends;
}

// Sets only the printer; the state, the outcome and the hang switches keep their defaults, for the
// test to change on the returned object.
std::shared_ptr<FakePrintService> readyFakePrintService()
{
    auto service = std::make_shared<FakePrintService>();
    service->printer.status = DefaultPrinter::Status::Found;
    service->printer.name = QStringLiteral("pulsidor-fake");
    return service;
}

// The returned function keeps the pointer, not the string, so asked must outlive it. It may be
// null; after several questions it holds the last one.
std::function<bool(const QString &)> answering(bool yes, QString *asked)
{
    return [yes, asked](const QString &question) {
        if (asked)
            *asked = question;
        return yes;
    };
}

// A word goes to the page read last; one that came before the first page would be dropped.
QVector<PdfPage> readPdfWords(const QString &pdfFile)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-bbox"), pdfFile, QStringLiteral("-")});
    pdftotext.waitForFinished(30000);
    QXmlStreamReader xml(pdftotext.readAllStandardOutput());
    // 72 pt make 25.4 mm, so a word at 36 pt lies at 12.7 mm.
    constexpr double mmPerPt = 25.4 / 72.0;
    QVector<PdfPage> pages;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = xml.attributes();
        if (xml.name() == QLatin1String("page")) {
            PdfPage page;
            page.widthMm = a.value(QLatin1String("width")).toDouble() * mmPerPt;
            page.heightMm = a.value(QLatin1String("height")).toDouble() * mmPerPt;
            pages << page;
        } else if (xml.name() == QLatin1String("word") && !pages.isEmpty()) {
            PdfWord w;
            w.xMin = a.value(QLatin1String("xMin")).toDouble() * mmPerPt;
            w.yMin = a.value(QLatin1String("yMin")).toDouble() * mmPerPt;
            w.xMax = a.value(QLatin1String("xMax")).toDouble() * mmPerPt;
            w.yMax = a.value(QLatin1String("yMax")).toDouble() * mmPerPt;
            w.text = xml.readElementText();
            pages.last().words << w;
        }
    }
    return pages;
}

// Finds the text first and measures it second: the first matching run near the box gives the
// answer, and its first failed check gives the message.
QString checkLabelText(const PdfPage &page, const QString &name, const QString &text)
{
    using namespace ReportSheet;
    const Printable *p = findPrintable(name);
    if (!p)
        return QStringLiteral("no label %1").arg(name);
    const auto [left, top, right, bottom] = pageBoxMm(*p);
    constexpr double tolerance = 0.6;        // mm, for the place of the text
    constexpr double insideTolerance = 0.02; // mm, for the box's edges

    // The page's words are cut at spaces, no-break ones included.
    const QStringList wanted =
        QString(text).replace(QChar(0xa0), u' ').split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (wanted.isEmpty())
        return QString();
    // The run of words of this label: consecutive words on one line inside
    // the box (loosely), matching the wanted words.
    for (int i = 0; i + wanted.size() <= page.words.size(); ++i) {
        bool match = true;
        for (int k = 0; k < wanted.size() && match; ++k) {
            const PdfWord &w = page.words.at(i + k);
            // Loose on purpose: a run up to 2 mm outside the box still matches, and is then
            // reported with its place instead of as not found.
            match = w.text == wanted.at(k) && w.yMin > top - 2 && w.yMax < bottom + 2 &&
                    w.xMin > left - 2 && w.xMax < right + 2;
        }
        if (!match)
            continue;
        const PdfWord &first = page.words.at(i);
        const PdfWord &last = page.words.at(i + wanted.size() - 1);
        // Whole glyphs inside the box: nothing of the text reaches past an
        // edge, where the box would clip it (the title fits its box to its
        // text instead).
        for (int k = 0; k < wanted.size() && !p->autoSize; ++k) {
            const PdfWord &w = page.words.at(i + k);
            if (w.xMin < left - insideTolerance || w.xMax > right + insideTolerance)
                return QStringLiteral("%1: \"%2\" spans %3 to %4 mm, outside its box, %5 to %6 mm")
                    .arg(name, w.text)
                    .arg(w.xMin)
                    .arg(w.xMax)
                    .arg(left)
                    .arg(right);
        }
        // The first word's top stands for the whole run, whose words all lie near the same box.
        const double textTop = first.yMin;
        if (std::abs(textTop - top) > tolerance)
            return QStringLiteral("%1: \"%2\" top at %3 mm, box top at %4 mm")
                .arg(name, text)
                .arg(textTop)
                .arg(top);
        // With the right edge at 150 mm, a last word ending at 148 passes if a trailing space
        // follows it, and fails if none does.
        const bool trailingSpace = text.endsWith(QLatin1Char(' '));
        switch (p->align) {
        case Align::Left:
            if (std::abs(first.xMin - left) > tolerance)
                return QStringLiteral("%1: \"%2\" starts at %3 mm, box left at %4 mm")
                    .arg(name, text)
                    .arg(first.xMin)
                    .arg(left);
            break;
        case Align::Right:
            // A trailing space takes the last room before the right edge.
            if (trailingSpace ? last.xMax > right + tolerance
                              : std::abs(last.xMax - right) > tolerance)
                return QStringLiteral("%1: \"%2\" ends at %3 mm, box right at %4 mm")
                    .arg(name, text)
                    .arg(last.xMax)
                    .arg(right);
            break;
        case Align::Centre: {
            // The run is centred as a whole, from the first word's left to the last word's right:
            // 40 to 61 mm gives 50.5, within tolerance of a box centre at 50.
            const double centre = (first.xMin + last.xMax) / 2;
            if (std::abs(centre - (left + right) / 2) > tolerance)
                return QStringLiteral("%1: \"%2\" centred on %3 mm, box centre at %4 mm")
                    .arg(name, text)
                    .arg(centre)
                    .arg((left + right) / 2);
            break;
        }
        }
        return QString();
    }
    return QStringLiteral("%1: \"%2\" not found in its box").arg(name, text);
}

QString checkSheetOnPage(const PdfPage &page, const TQuickReportImage &sheet)
{
    using namespace ReportSheet;
    for (int i = 0; i < printableCount(); ++i) {
        const Printable &p = printable(i);
        if (p.kind != Kind::Label)
            continue;
        const QString name = QLatin1String(p.name);
        const QString text = printedText(p, sheet.printedExamination());
        // What the label prints: its first line (the title is never broken).
        const QString shown = p.autoSize ? text : reportLabelLines(name, text).value(0);
        // An empty shown text passes, so a blank value label is no problem.
        const QString problem = checkLabelText(page, name, shown);
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

// PULSIDOR_TEST_JOBS must name a folder kept for the jobs alone, because emptyPrintQueue() deletes
// the files in it.
QString keptJobsDir()
{
    return QString::fromLocal8Bit(qgetenv("PULSIDOR_TEST_JOBS"));
}

QStringList keptJobs()
{
    QStringList jobs = QDir(keptJobsDir()).entryList({QStringLiteral("job-*.pdf")}, QDir::Files);
    std::sort(jobs.begin(), jobs.end(), [](const QString &a, const QString &b) {
        // Sorts by number, not by letter: job-10.pdf loses its first four and last four characters
        // to give 10, and so comes after job-2.pdf. This needs the bare names, so the folder is
        // put in front afterwards.
        return a.mid(4).chopped(4).toInt() < b.mid(4).chopped(4).toInt();
    });
    for (QString &job : jobs)
        job = QDir(keptJobsDir()).filePath(job);
    return jobs;
}

// lpstat -o lists the jobs still to be done. An error exit counts as not idle, even with nothing
// listed.
bool printQueueIdle()
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-o")});
    lpstat.waitForFinished(10000);
    return lpstat.exitStatus() == QProcess::NormalExit && lpstat.exitCode() == 0 &&
           lpstat.readAllStandardOutput().trimmed().isEmpty();
}

// The wait comes before the clearing, since a job still in progress could leave its document
// behind afterwards. On a timeout nothing is deleted.
bool emptyPrintQueue()
{
    QElapsedTimer clock;
    clock.start();
    while (!printQueueIdle()) {
        if (clock.elapsed() > 20000)
            return false;
        QThread::msleep(20);
    }
    const QDir jobs(keptJobsDir());
    for (const QString &file : jobs.entryList(QDir::Files))
        QFile::remove(jobs.filePath(file));
    return true;
}

// The title lies beside the document: job-3.pdf has job-3.title. A title that cannot be opened
// gives an empty string.
QString keptJobTitle(const QString &job)
{
    QFile title(QString(job).replace(QLatin1String(".pdf"), QLatin1String(".title")));
    if (!title.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(title.readAll());
}

// Takes words wholly inside the box, with 0.1 mm of slack, in the page's order. An unknown name
// gives an empty list too.
QStringList wordsInBox(const PdfPage &page, const QString &name)
{
    using namespace ReportSheet;
    const Printable *p = findPrintable(name);
    if (!p)
        return {};
    const auto [left, top, right, bottom] = pageBoxMm(*p);
    QStringList words;
    for (const PdfWord &w : page.words)
        if (w.xMin >= left - 0.1 && w.xMax <= right + 0.1 && w.yMin >= top - 0.1 &&
            w.yMax <= bottom + 0.1)
            words << w.text;
    return words;
}

// Counts the widget's paint events that arrive while the print progress box is on show.
PaintsWhilePrinting::PaintsWhilePrinting(QWidget *widget) : m_widget(widget)
{
    widget->installEventFilter(this);
}

// The widget must still exist here, so it has to outlive this object.
PaintsWhilePrinting::~PaintsWhilePrinting()
{
    m_widget->removeEventFilter(this);
}

bool PaintsWhilePrinting::eventFilter(QObject *watched, QEvent *event)
{
    // The progress box is looked up afresh at each paint, by its object name among the visible
    // top-level widgets, so it may come and go while the filter is in place.
    if (event->type() == QEvent::Paint)
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->objectName() == QLatin1String(printProgressBoxName))
                ++paints;
    // The event is only watched; the base class lets it go on to the widget, which paints as
    // usual.
    return QObject::eventFilter(watched, event);
}
