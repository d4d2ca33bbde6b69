#pragma once

#include "examination/armreading.h"
#include "examination/calculation.h"
#include "examination/examination.h"
#include "examination/measuredarms.h"

#include <QDate>
#include <QWidget>

#include <memory>

namespace Ui {
class TForm1;
}
class ArmChart;
class HHComp;
class TProposForm;
class TQuickReportImage;

// The main window: the frame with its decoration, command bar and footer,
// and the examination sheet with both arms' charts.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    ArmChart &rightChart();
    ArmChart &leftChart();

    // The examination as the window shows it now: the fourteen field texts
    // and what both charts show. The printed page is made from it.
    Examination examination() const;

    // The working values of the last Calculate.
    const ArmReading &rightReading() const { return m_right; }
    const ArmReading &leftReading() const { return m_left; }

    // What Calculate reads now: the four pressures, and which arms hold a
    // reading (an arm at New's values not yet asked about holds none).
    PressureInputs pressureInputs() const;

    // The command bar, icons and captions, in the window's coordinates: the
    // part of the window that must lie on the screen.
    QRect commandBarArea() const;

    // The object name of the warning box of a refused Calculate.
    static constexpr const char *refusedCalculateBoxName = "CalculateRefusedBox";
    // The object name of Calculate's question about the arms at New's
    // values.
    static constexpr const char *measuredQuestionName = "MeasuredQuestion";

    // What the commands act on, each handed over by the start-up once it is
    // made: the about box ("A propos"), the report sheet ("Imprimer"), and
    // the help component ("Aide", F1, the viewer closed at exit), which
    // becomes the window's. A command whose object was not given does
    // nothing.
    void setAboutBox(TProposForm *aboutBox) { m_aboutBox = aboutBox; }
    void setReportSheet(TQuickReportImage *reportSheet) { m_reportSheet = reportSheet; }
    void setHelp(HHComp *help);
    HHComp *help() const { return m_help; }

    // The question of the quit command, eleven spaces included.
    static QString quitQuestion();

public slots:
    void FormCreate();
    void Image5Click();     // New
    void Image10Click();    // Calculate
    void Image11Click();    // Print
    void Image7Click();     // About
    void Image8Click();     // Help
    void PopupMenu1Popup(); // Quit

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // The colours and fonts of the window and of its texts.
    void applyLook();

    std::unique_ptr<Ui::TForm1> ui;
    TProposForm *m_aboutBox = nullptr;
    TQuickReportImage *m_reportSheet = nullptr;
    HHComp *m_help = nullptr;
    SheetPressures shownPressures() const;
    // The examination's date as its field holds it, today when not whole.
    QDate examinationDay() const;
    // Whether an arm holds a reading, as its pressures stand now.
    MeasuredArms::State measuredState(MeasuredArms::Arm arm) const;
    // Asks about the arms that stand at New's values, and keeps the
    // answer.
    void askWhichArmsWereMeasured();
    // The note on the patient's age for the date of birth as it stands and
    // the arms of the last Calculate, and its showing on the window.
    QString ageNote() const;
    void showAgeNote();

    ArmReading m_right;
    ArmReading m_left;
    // What the last Calculate that ran read (New, or the start-up), and
    // whether one ran since New.
    PressureInputs m_calculated;
    bool m_calculatedSinceNew = true;
    // Which arms hold a reading.
    MeasuredArms m_measured;
    bool m_shownOnce = false;
};

// The program's one main window, set at start-up and valid until the end.
extern TForm1 *Form1;
