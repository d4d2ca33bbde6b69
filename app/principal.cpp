// The form's generated code names its root "Form1" too: include it before
// the program-wide reference is declared.
#include "ui_principal.h"

#include "principal.h"

#include "about/help/hhcomp.h"
#include "about/propos.h"
#include "app/confirmation.h"
#include "app/errorbox.h"
#include "common/config.h"
#include "common/fonts.h"
#include "common/messages.h"
#include "examination/agenote.h"
#include "examination/armchart.h"
#include "examination/birthdate.h"
#include "examination/calculation.h"
#include "examination/classification.h"
#include "examination/numbertext.h"
#include "report/impression.h"
#include "report/printcommand.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDate>
#include <QLabel>
#include <QLocale>

TForm1 *Form1 = nullptr;

namespace {

// The order of day, month and year in the regional short date format, as a
// format of two-digit day, two-digit month and four-digit year: the only
// shape the date template holds. Formats that put the year first keep the
// day-month-year order.
QString regionalDateOrder()
{
    const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    const auto day = format.indexOf(u'd');
    const auto month = format.indexOf(u'M');
    const auto year = format.indexOf(u'y');
    if (day >= 0 && month >= 0 && year > day && year > month && month < day)
        return QStringLiteral("MMddyyyy");
    return QStringLiteral("ddMMyyyy");
}

// Makes a font the application's for as long as it lives, and gives back
// the one it found.
class ApplicationFontWhile {
public:
    explicit ApplicationFontWhile(const QFont &font) : m_previous(QApplication::font())
    {
        QApplication::setFont(font);
    }
    ~ApplicationFontWhile() { QApplication::setFont(m_previous); }
    ApplicationFontWhile(const ApplicationFontWhile &) = delete;
    ApplicationFontWhile &operator=(const ApplicationFontWhile &) = delete;

private:
    QFont m_previous;
};

} // namespace

TForm1::TForm1(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::TForm1>())
{
    // The flags first: changing them re-parents the window, which costs
    // little while it has no children yet.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // The window's font before its controls: each one is made in it, rather
    // than laid out first in the desktop's font (loaded for nothing) and then
    // again in this one. A line edit lays out its empty text in the
    // application's font before any other can be given to it, so that one
    // too is the window's while the controls are made.
    const QFont windowFont = designFont(QStringLiteral("MS Sans Serif"), 11);
    setFont(windowFont);
    {
        const ApplicationFontWhile made(windowFont);
        ui->setupUi(this);
    }
    setFixedSize(792, 566);
    setWindowTitle(QString::fromLatin1(Program::title));
    applyLook();

    // The frame line lies over the strip picture but takes no mouse input.
    ui->Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);

    const QColor cream(255, 255, 232);
    const QFont linkFont = designFont(QStringLiteral("Arial"), 19);
    QFont linkHoverFont = linkFont;
    linkHoverFont.setUnderline(true);
    for (LinkLabel *link : {ui->AsUrlLabel1, ui->AsUrlLabel2}) {
        link->setFont(linkFont);
        link->setTextColor(cream);
        link->setHoverFont(linkHoverFont);
        link->setHoverTextColor(QColor(255, 255, 128));
    }

    for (ArmChartView *view : {ui->Chart1, ui->Chart2})
        view->chart().setTitle(view->property("initialTitle").toString());
    // Screen readers hear what each chart shows.
    ui->MMJPanel1->bindChart(&ui->Chart1->chart());
    ui->MMJPanel2->bindChart(&ui->Chart2->chart());

    connect(ui->Image5, &QAbstractButton::clicked, this,
            [this] { ErrorBox::guard([this] { Image5Click(); }); });
    connect(ui->Image10, &QAbstractButton::clicked, this,
            [this] { ErrorBox::guard([this] { Image10Click(); }); });
    connect(ui->Image11, &QAbstractButton::clicked, this,
            [this] { ErrorBox::guard([this] { Image11Click(); }); });
    connect(ui->Image7, &QAbstractButton::clicked, this,
            [this] { ErrorBox::guard([this] { Image7Click(); }); });
    connect(ui->Image8, &QAbstractButton::clicked, this,
            [this] { ErrorBox::guard([this] { Image8Click(); }); });
    connect(ui->Image3, &QAbstractButton::clicked, this,
            [this] { ErrorBox::guard([this] { PopupMenu1Popup(); }); });

    // The start values count as calculated and as measured. A changed
    // pressure makes the physician's word on its arm no longer hold.
    m_calculated = pressureInputs();
    for (PressureSpinBox *box : {ui->EDITSYSTOLIQUE, ui->EDITDIASTOLIQUE})
        connect(box, &QSpinBox::valueChanged, this,
                [this] { m_measured.pressureChanged(MeasuredArms::Arm::Right); });
    for (PressureSpinBox *box : {ui->EDITSYSTOLIQUEG, ui->EDITDIASTOLIQUEG})
        connect(box, &QSpinBox::valueChanged, this,
                [this] { m_measured.pressureChanged(MeasuredArms::Arm::Left); });

    // A date of birth that cannot be is refused as the field is left.
    ui->EditNAISSANCE->setDateCheck([this](const QString &text) {
        return BirthDate::impossible(text, regionalDateOrder().startsWith(u'M'), examinationDay());
    });
    connect(ui->EditNAISSANCE, &DateField::invalidInput, this,
            [](const QString &message) { ErrorBox::show(message); });
    // The note on the age follows the date of birth as it is typed.
    connect(ui->EditNAISSANCE, &QLineEdit::textChanged, this, [this] { showAgeNote(); });

    FormCreate();
}

namespace {

// The desktop's selection (what a middle click pastes elsewhere), when the
// program holds it: a patient's name, a pressure. Given up when the sheet
// is cleared and when the program ends, so that no past patient's name is
// left to paste.
void giveUpTheSelection()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard && clipboard->supportsSelection() && clipboard->ownsSelection())
        clipboard->clear(QClipboard::Selection);
}

} // namespace

TForm1::~TForm1()
{
    giveUpTheSelection();
}

namespace {

// The look of each kind of text of the window, the "kind" its description
// gives each label: the font (the design's family, its size in pixels,
// bold or not) and the colour, on a transparent ground unless said.
struct TextLook {
    const char *kind;
    int pixels;
    bool bold;
    QRgb colour;
    bool keepsColour; // the desktop's window-text colour
    bool whiteGround;
};

const TextLook textLooks[] = {
    {"plain", 11, false, qRgb(255, 255, 255), false, false},
    {"unit", 11, false, qRgb(255, 255, 255), false, false},
    {"caption", 11, false, qRgb(255, 255, 255), false, false},
    {"heading", 11, true, qRgb(255, 209, 87), false, false},
    {"note", 10, false, qRgb(255, 209, 87), false, false},
    {"title", 24, false, qRgb(255, 255, 232), false, false},
    {"credit", 19, false, qRgb(255, 255, 232), false, false},
    {"panel-caption", 19, false, 0, true, true},
};

} // namespace

void TForm1::applyLook()
{
    // The window's dark green, whatever the desktop's colours.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(36, 94, 36));
    setPalette(colours);
    setAutoFillBackground(true);

    QPalette frame = ui->Shape1->palette();
    frame.setColor(QPalette::WindowText, Qt::black);
    ui->Shape1->setPalette(frame);

    for (QLabel *label : findChildren<QLabel *>()) {
        const QByteArray kind = label->property("kind").toString().toLatin1();
        for (const TextLook &look : textLooks) {
            if (kind != look.kind)
                continue;
            label->setFont(designFont(QStringLiteral("Arial"), look.pixels, look.bold));
            QPalette text = label->palette();
            if (!look.keepsColour)
                text.setColor(QPalette::WindowText, QColor(look.colour));
            if (look.whiteGround) {
                text.setColor(QPalette::Window, Qt::white);
                label->setAutoFillBackground(true);
            }
            label->setPalette(text);
        }
    }

    // The two pulse-pressure indices on pale yellow.
    for (FlatField *field : {ui->EDITRATIO, ui->EDITRATIOG}) {
        QPalette ground = field->palette();
        ground.setColor(QPalette::Base, QColor(255, 255, 176));
        field->setPalette(ground);
    }
}

ArmChart &TForm1::rightChart()
{
    return ui->Chart1->chart();
}
ArmChart &TForm1::leftChart()
{
    return ui->Chart2->chart();
}

QString TForm1::quitQuestion()
{
    return QStringLiteral("Voulez-vous vraiment quitter le programme ?           ");
}

void TForm1::FormCreate()
{
    ui->EditNAISSANCE->setDateText(QStringLiteral("12/09/1971"));
    // Today's date in the regional order of day, month and year, fitted into
    // the two-digit day, two-digit month, four-digit year template.
    ui->EditEXAMEN->setDateText(QDate::currentDate().toString(regionalDateOrder()));
}

void TForm1::Image5Click()
{
    giveUpTheSelection();
    ui->EditNOM->clear();
    ui->EditPRENOM->clear();
    ui->EditNAISSANCE->clearDate();

    ui->EDITSYSTOLIQUE->setValue(MeasuredArms::newSystolic);
    ui->EDITDIASTOLIQUE->setValue(MeasuredArms::newDiastolic);
    ui->EDITPULSEE->clear();
    ui->EDITRATIO->clear();
    ui->EDITMOYENNE->clear();

    ui->EDITSYSTOLIQUEG->setValue(MeasuredArms::newSystolic);
    ui->EDITDIASTOLIQUEG->setValue(MeasuredArms::newDiastolic);
    ui->EDITPULSEEG->clear();
    ui->EDITRATIOG->clear();
    ui->EDITMOYENNEG->clear();

    rightChart().reset();
    leftChart().reset();
    ui->ComparisonNote->setComparison(std::nullopt);
    // A new patient: both arms at New's values, no word on them yet, and
    // nothing stale to print.
    m_measured.clear();
    m_calculated = pressureInputs();
    m_calculatedSinceNew = false;

    showAgeNote();

    ui->EditNOM->setFocus(Qt::OtherFocusReason);
}

QString TForm1::ageNote() const
{
    // From the arms of the last Calculate, none since New.
    if (!m_calculatedSinceNew)
        return QString();
    const std::optional<int> age =
        AgeNote::ageAtExamination(ui->EditNAISSANCE->fieldText(), ui->EditEXAMEN->fieldText(),
                                  regionalDateOrder().startsWith(u'M'));
    const SheetPressures &p = m_calculated.pressures;
    return AgeNote::noteFor(age, {m_calculated.rightMeasured, p.rightSystolic, p.rightDiastolic},
                            {m_calculated.leftMeasured, p.leftSystolic, p.leftDiastolic});
}

void TForm1::showAgeNote()
{
    const QString note = ageNote();
    if (note == ui->AgeNote->text())
        return;
    ui->AgeNote->setText(note);
    ui->AgeNote->setAccessibleDescription(note);
}

QDate TForm1::examinationDay() const
{
    const QDate day =
        BirthDate::calendarDate(ui->EditEXAMEN->fieldText(), regionalDateOrder().startsWith(u'M'));
    return day.isValid() ? day : QDate::currentDate();
}

SheetPressures TForm1::shownPressures() const
{
    return {ui->EDITSYSTOLIQUE->value(), ui->EDITDIASTOLIQUE->value(), ui->EDITSYSTOLIQUEG->value(),
            ui->EDITDIASTOLIQUEG->value()};
}

QRect TForm1::commandBarArea() const
{
    // The row runs from New to Quit, each caption under its icon.
    return ui->Image5->geometry() | ui->Label30->geometry() | ui->Image3->geometry() |
           ui->Label28->geometry();
}

MeasuredArms::State TForm1::measuredState(MeasuredArms::Arm arm) const
{
    const SheetPressures p = shownPressures();
    return arm == MeasuredArms::Arm::Right
               ? m_measured.state(arm, p.rightSystolic, p.rightDiastolic)
               : m_measured.state(arm, p.leftSystolic, p.leftDiastolic);
}

PressureInputs TForm1::pressureInputs() const
{
    using State = MeasuredArms::State;
    return {shownPressures(), measuredState(MeasuredArms::Arm::Right) == State::Measured,
            measuredState(MeasuredArms::Arm::Left) == State::Measured};
}

void TForm1::askWhichArmsWereMeasured()
{
    MeasuredQuestion question;
    question.right = measuredState(MeasuredArms::Arm::Right) == MeasuredArms::State::ToAsk;
    question.left = measuredState(MeasuredArms::Arm::Left) == MeasuredArms::State::ToAsk;
    if (!question.asks())
        return;
    const Messages::Answer answer =
        Messages::show({Messages::Kind::Question, QLatin1String(measuredQuestionName),
                        question.text(), QString(), question.alternatives()},
                       this);
    // "&Oui" for every arm asked about, "&Non" for none, or one arm alone.
    const bool yes = answer == Messages::Answer::Yes;
    if (question.right)
        m_measured.answer(MeasuredArms::Arm::Right,
                          yes || answer == Messages::Answer::FirstAlternative);
    if (question.left)
        m_measured.answer(MeasuredArms::Arm::Left,
                          yes || answer == Messages::Answer::SecondAlternative);
}

void TForm1::Image10Click()
{
    // An arm refused for its pressures is said at once, before any question
    // about the other one.
    Calculation calculation = Calculation::of(pressureInputs(), regionalDecimalSeparator());
    if (calculation.outcome == Calculation::Outcome::RightRefused ||
        calculation.outcome == Calculation::Outcome::LeftRefused) {
        Messages::show({Messages::Kind::Warning, QLatin1String(refusedCalculateBoxName),
                        calculation.refusal()->message},
                       this);
        return;
    }
    askWhichArmsWereMeasured();
    const PressureInputs inputs = pressureInputs();
    calculation = Calculation::of(inputs, regionalDecimalSeparator());
    // No arm measured leaves everything as it was, and says why.
    if (!calculation.calculated()) {
        Messages::show({Messages::Kind::Warning, QLatin1String(refusedCalculateBoxName),
                        calculation.refusal()->message},
                       this);
        return;
    }
    m_calculated = inputs;
    m_calculatedSinceNew = true;
    m_right = calculation.right.reading;
    m_left = calculation.left.reading;

    const struct {
        const ArmResult &result;
        FlatField *pulsePressure;
        FlatField *meanPressure;
        FlatField *index;
        ArmChart &chart;
    } arms[] = {
        {calculation.right, ui->EDITPULSEE, ui->EDITMOYENNE, ui->EDITRATIO, rightChart()},
        {calculation.left, ui->EDITPULSEEG, ui->EDITMOYENNEG, ui->EDITRATIOG, leftChart()},
    };
    auto show = [](QLineEdit *field, const QString &text) {
        field->setText(text);
        field->setCursorPosition(0); // show the leading digits, not the tail
    };
    // An arm not measured shows no result: its fields empty, its chart at
    // three zero bars under "Non mesuré".
    for (const auto &arm : arms) {
        show(arm.pulsePressure, arm.result.pulsePressure);
        show(arm.meanPressure, arm.result.meanPressure);
        show(arm.index, arm.result.pulsePressureIndex);
    }
    for (const auto &arm : arms) {
        const ArmReading &reading = arm.result.reading;
        if (arm.result.measured) {
            arm.chart.plot(reading.systolic, reading.diastolic, reading.pulsePressure);
            arm.chart.setTitle(pressureClassLabel(arm.result.pressureClass));
            arm.chart.setNote(AgeNote::isolatedSystolic(reading.systolic, reading.diastolic)
                                  ? AgeNote::isolatedSystolicText()
                                  : QString());
        } else {
            arm.chart.showNoReading(notMeasuredTitle());
        }
    }
    ui->ComparisonNote->setComparison(calculation.comparison);
    showAgeNote();
}

Examination TForm1::examination() const
{
    Examination shown;
    shown.surname = ui->EditNOM->fieldText();
    shown.firstName = ui->EditPRENOM->fieldText();
    shown.birthDate = ui->EditNAISSANCE->fieldText();
    shown.examinationDate = ui->EditEXAMEN->fieldText();
    const struct {
        ArmExamination &arm;
        const PressureSpinBox *systolic;
        const PressureSpinBox *diastolic;
        const FlatField *pulsePressure;
        const FlatField *index;
        const FlatField *meanPressure;
        const ArmChartView *chart;
    } arms[] = {
        {shown.right, ui->EDITSYSTOLIQUE, ui->EDITDIASTOLIQUE, ui->EDITPULSEE, ui->EDITRATIO,
         ui->EDITMOYENNE, ui->Chart1},
        {shown.left, ui->EDITSYSTOLIQUEG, ui->EDITDIASTOLIQUEG, ui->EDITPULSEEG, ui->EDITRATIOG,
         ui->EDITMOYENNEG, ui->Chart2},
    };
    for (const auto &source : arms) {
        source.arm.systolic = source.systolic->fieldText();
        source.arm.diastolic = source.diastolic->fieldText();
        source.arm.pulsePressure = source.pulsePressure->fieldText();
        source.arm.pulsePressureIndex = source.index->fieldText();
        source.arm.meanPressure = source.meanPressure->fieldText();
        source.arm.chart = source.chart->chart().state();
    }
    shown.comparison = ui->ComparisonNote->comparison();
    shown.ageNote = ageNote();
    shown.right.measured = m_calculated.rightMeasured;
    shown.left.measured = m_calculated.leftMeasured;
    shown.calculatedSinceNew = m_calculatedSinceNew;
    // An arm at New's values whose word no longer holds (one of its
    // pressures changed) is to be asked about again by a Calculate.
    const bool toAsk = measuredState(MeasuredArms::Arm::Right) == MeasuredArms::State::ToAsk ||
                       measuredState(MeasuredArms::Arm::Left) == MeasuredArms::State::ToAsk;
    shown.pressuresCalculated = pressureInputs() == m_calculated && !toAsk;
    shown.monthFirst = regionalDateOrder().startsWith(u'M');
    return shown;
}

void TForm1::setHelp(HHComp *help)
{
    m_help = help;
    if (m_help)
        m_help->attachTo(this);
}

void TForm1::Image11Click()
{
    if (!m_reportSheet)
        return;
    runPrintCommand(
        *m_reportSheet, examination(),
        [this](const QString &question) { return askConfirmation(question, this); }, this);
}

void TForm1::Image7Click()
{
    if (m_aboutBox)
        m_aboutBox->showModalOver(this);
}

void TForm1::Image8Click()
{
    if (m_help)
        m_help->display();
}

void TForm1::PopupMenu1Popup()
{
    if (askConfirmation(quitQuestion(), this))
        QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    ErrorBox::guard([this] { Image10Click(); });
    ui->MMJPanel1->setFocus(Qt::OtherFocusReason);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // The window closes only as the program ends: the help viewer is asked
    // to close now, and goes while the window goes, rather than after it.
    if (m_help)
        m_help->askViewerToClose();
    QWidget::closeEvent(event);
}

void TForm1::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    ErrorBox::guard([this] { PopupMenu1Popup(); });
}
