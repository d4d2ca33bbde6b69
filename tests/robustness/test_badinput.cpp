// What a user can put in the identity fields, each printed through the
// real Print command on the private test queue and read back from the page:
// very long names, hyphenated names, control characters and tabs pasted in,
// right-to-left scripts, emoji; and the date of birth under random digits,
// with refused characters typed over parts of it.
// The program must answer at once, keep on screen what was entered (the
// surname in upper case), and print the one page with what fits.
#include "support/dialoganswerer.h"
#include "support/programharness.h"

#include "app/confirmation.h"
#include "app/errorbox.h"
#include "app/startup.h"
#include "common/config.h"
#include "examination/datefield.h"
#include "report/printcommand.h"
#include "report/reportengine.h"
#include "report/reportsheet_table.h"
#include "support/printfixture.h"
#include "support/sheetbox.h"
#include "support/typing.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cstdio>

namespace {

// The sheet label each identity field prints in.
QString labelOf(const QString &field)
{
    if (field == QLatin1String("EditNOM"))
        return QStringLiteral("QRLabel2");
    if (field == QLatin1String("EditPRENOM"))
        return QStringLiteral("QRLabel3");
    return QStringLiteral("QRLabel4");
}

// Whether the event loop runs a timer started now, without delay.
bool answersAtOnce()
{
    bool fired = false;
    QTimer::singleShot(0, qApp, [&fired] { fired = true; });
    QElapsedTimer clock;
    clock.start();
    while (!fired && clock.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return fired;
}

// The letters and digits of a text in their compatibility form (an Arabic
// letter's printed shape reads as the letter), in order of code, so that a
// text and its printed image compare whatever the order the page gives its
// glyphs in (right-to-left scripts).
QString lettersOf(const QString &text)
{
    QString letters;
    for (const QChar c : text.normalized(QString::NormalizationForm_KD))
        if (c.isLetterOrNumber())
            letters += c;
    std::sort(letters.begin(), letters.end());
    return letters;
}

// The letters of the words printed in a label's box (a little loose: the
// page's text layer gives whole glyph boxes).
QString lettersInLabel(const PdfPage &page, const QString &name)
{
    const ReportSheet::Printable *p = ReportSheet::findPrintable(name);
    if (!p)
        return QString();
    const auto [left, top, right, bottom] = pageBoxMm(*p);
    QString text;
    for (const PdfWord &w : page.words)
        if (w.xMin >= left - 1 && w.xMax <= right + 1 && w.yMin >= top - 1 && w.yMax <= bottom + 1)
            text += w.text;
    return lettersOf(text);
}

} // namespace

class TestBadInput : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void identityPrintsWhatFits_data();
    void identityPrintsWhatFits();
    void dateOfBirthUnderRandomDigits();

private:
    // Clicks "Imprimer", answers yes, and returns the page the queue kept.
    QVector<PdfPage> printAndReadBack();

    std::unique_ptr<ProgramHarness> m_program;
};

void TestBadInput::initTestCase()
{
    QVERIFY2(!keptJobsDir().isEmpty(), "run under with-cupsd.sh");
    quietHeadlessPlatform();
}

void TestBadInput::init()
{
    QVERIFY(emptyPrintQueue());
    m_program = std::make_unique<ProgramHarness>();
    QVERIFY(m_program->show());
}

void TestBadInput::cleanup()
{
    m_program.reset();
}

QVector<PdfPage> TestBadInput::printAndReadBack()
{
    const QVector<PdfPage> pages = m_program->printAndReadBack();
    for (const QString &box : std::as_const(m_program->unexpectedBoxes))
        qWarning("unexpected box: %s", qPrintable(box));
    m_program->unexpectedBoxes.clear();
    return pages;
}

void TestBadInput::identityPrintsWhatFits_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("paste");
    // The page reads back word for word (no script or sign that the page's
    // text layer gives in another form).
    QTest::addColumn<bool>("exactWords");

    QString longName;
    while (longName.size() < 10000)
        longName += QStringLiteral("Abcdefghij");
    QTest::newRow("surname of 10,000 characters") << "EditNOM" << longName << true << true;
    QString longWords;
    while (longWords.size() < 10000)
        longWords += QStringLiteral("de la ");
    longWords.truncate(10000);
    QTest::newRow("surname of 10,000 characters in words")
        << "EditNOM" << longWords << true << true;
    QTest::newRow("surname typed, words joined by hyphens")
        << "EditNOM" << QString::fromUtf8("de-la-tour-d'auvergne-lauraguais-saint-hélier") << false
        << true;
    QTest::newRow("first name typed, one word wider than its box")
        << "EditPRENOM" << QStringLiteral("Wolfeschlegelsteinhausenbergerdorffvoralternwaren")
        << false << true;
    QTest::newRow("first name typed, words joined by hyphens")
        << "EditPRENOM" << QStringLiteral("Jean-Marie-Pierre-Paul-Jacques") << false << true;
    QTest::newRow("tabs pasted in the surname")
        << "EditNOM" << QStringLiteral("Martin\tDurand\t\tPetit") << true << false;
    QTest::newRow("control characters pasted in the first name")
        << "EditPRENOM" << QStringLiteral("Anne\x01\x07\x1b[31m\x7f\x08Lise") << true << false;
    QTest::newRow("line breaks pasted in the first name")
        << "EditPRENOM" << QStringLiteral("Paul\r\nHenri\nLouis") << true << true;
    QTest::newRow("a line break pasted before the surname")
        << "EditNOM" << QStringLiteral("\r\nDUPONT") << true << true;
    QTest::newRow("a line break pasted inside the surname")
        << "EditNOM" << QStringLiteral("B10\r\nDUPONT") << true << true;
    QTest::newRow("Hebrew surname typed")
        << "EditNOM" << QString::fromUtf8("כהן לוי") << false << false;
    QTest::newRow("Arabic first name typed")
        << "EditPRENOM" << QString::fromUtf8("محمد عبد الله") << false << false;
    QTest::newRow("Latin and Arabic mixed, pasted")
        << "EditPRENOM" << QString::fromUtf8("Leila ليلى Benali") << true << false;
    QTest::newRow("emoji typed in the first name")
        << "EditPRENOM" << QString::fromUtf8("Zoé 😀 👩‍⚕️ Lou") << false << false;
    QTest::newRow("emoji pasted in the surname")
        << "EditNOM" << QString::fromUtf8("🏥Durand🩺") << true << false;
    // Thousands of combining marks stacked before a name too wide for its
    // box: only what the box shows is laid out.
    QTest::newRow("first name of 5,901 combining marks pasted, then a long name")
        << "EditPRENOM"
        << QString(5901, QChar(0x0301)) + QStringLiteral("Wolfeschlegelsteinhausenbergerdorff")
        << true << false;
}

void TestBadInput::identityPrintsWhatFits()
{
    QFETCH(QString, field);
    QFETCH(QString, input);
    QFETCH(bool, paste);
    QFETCH(bool, exactWords);
    auto *edit = m_program->child<QLineEdit>(field);
    QVERIFY(edit);
    const QStringList othersBefore = [&] {
        QStringList all = m_program->snapshot();
        all.removeIf([&](const QString &s) { return s.startsWith(field + u'='); });
        return all;
    }();

    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    QElapsedTimer clock;
    clock.start();
    if (paste) {
        QApplication::clipboard()->setText(input);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
        // One event per character, a character outside the basic plane in
        // one event, as an input method gives it.
        for (int i = 0; i < input.size(); ++i) {
            const int n = input.at(i).isHighSurrogate() && i + 1 < input.size() ? 2 : 1;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, input.mid(i, n));
            QApplication::sendEvent(edit, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, input.mid(i, n));
            QApplication::sendEvent(edit, &release);
            i += n - 1;
        }
    }
    const qint64 entered = clock.elapsed();
    QVERIFY(answersAtOnce());

    // On screen: what was entered, the surname in upper case.
    // A line break becomes a space in the field itself, so that the page
    // prints what the field shows.
    QString oneLine = input;
    oneLine.replace(QStringLiteral("\r\n"), QStringLiteral(" "))
        .replace(u'\r', u' ')
        .replace(u'\n', u' ');
    const QString expected = field == QLatin1String("EditNOM") ? oneLine.toUpper() : oneLine;
    QCOMPARE(edit->text(), expected);
    QCOMPARE(m_program->fieldText(field), expected);

    const QVector<PdfPage> pages = printAndReadBack();
    const qint64 printed = clock.elapsed() - entered;
    std::fprintf(stderr, "  %s: entered in %lld ms, printed in %lld ms\n", QTest::currentDataTag(),
                 entered, printed);
    QVERIFY(answersAtOnce());
    QCOMPARE(pages.size(), 1);
    // The field and the rest of the sheet as they were.
    QCOMPARE(edit->text(), expected);
    QStringList othersAfter = m_program->snapshot();
    othersAfter.removeIf([&](const QString &s) { return s.startsWith(field + u'='); });
    QCOMPARE(othersAfter, othersBefore);

    // The page: the label's first line, what fits of the text.
    const QString label = labelOf(field);
    QCOMPARE(printedLabelText(*m_program->sheet, label), expected);
    const QString line = reportLabelLines(label, expected).value(0);
    const QStringList words = wordsInBox(pages.first(), label);
    const QString region = lettersInLabel(pages.first(), label);
    QVERIFY2(!line.isEmpty() || expected.trimmed().isEmpty(), "nothing of the text fits");
    QCOMPARE(region, lettersOf(line));
    if (exactWords) {
        const QString problem = checkLabelText(pages.first(), label, line);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    // Only the leading part of a text too long for its box.
    QVERIFY(expected.startsWith(line));
}

void TestBadInput::dateOfBirthUnderRandomDigits()
{
    bool ok = false;
    const quint32 envSeed = qEnvironmentVariableIntValue("PULSIDOR_DATE_SEED", &ok);
    const quint32 seed = ok ? envSeed : 1971u;
    std::fprintf(stderr, "date of birth: seed %u (replay with PULSIDOR_DATE_SEED)\n", seed);
    QRandomGenerator rng(seed);
    auto *date = m_program->child<DateField>(QStringLiteral("EditNAISSANCE"));
    const int digitPositions[] = {0, 1, 3, 4, 6, 7, 8, 9};
    const QStringList refusedCharacters = {
        "x", "-", "/", " ", "_", ".", QString::fromUtf8("é"), QString::fromUtf8("²")};

    for (int round = 0; round < 6; ++round) {
        date->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(date->hasFocus());
        date->selectAll();
        QTest::keyClick(date, Qt::Key_Backspace);
        // Digits with a few letters and signs among them, which the field
        // refuses; now and then more digits than it holds.
        const int count = int(rng.bounded(13));
        QString typed;
        QString expected = QStringLiteral("  /  /    ");
        int filled = 0;
        for (int i = 0; i < count; ++i) {
            if (rng.bounded(5) == 0)
                typed += QStringLiteral("axzq!").at(rng.bounded(5));
            const QChar digit = QChar(u'0' + rng.bounded(10));
            typed += digit;
            if (filled < 8)
                expected[digitPositions[filled++]] = digit;
        }
        QTest::keyClicks(date, typed);
        QVERIFY(answersAtOnce());
        QVERIFY2(date->fieldText() == expected,
                 qPrintable(QStringLiteral("typed \"%1\": shows \"%2\", expected \"%3\"")
                                .arg(typed, date->fieldText(), expected)));

        // A refused character typed over a part of the date changes nothing,
        // the selection included.
        const int from = int(rng.bounded(DateField::length));
        date->setSelection(from, 1 + int(rng.bounded(DateField::length - from)));
        const QString selected = date->selectedText();
        const QString refusedCharacter =
            refusedCharacters.at(int(rng.bounded(refusedCharacters.size())));
        typeText(date, refusedCharacter);
        QVERIFY2(date->fieldText() == expected && date->selectedText() == selected,
                 qPrintable(QStringLiteral("\"%1\" typed over \"%2\": shows \"%3\"")
                                .arg(refusedCharacter, selected, date->fieldText())));

        // A date that is one: none typed, or a whole one of the calendar
        // up to today (the sheet reads day, month, year).
        const QDate whole = QDate::fromString(expected, QStringLiteral("dd/MM/yyyy"));
        const bool aDate =
            filled == 0 || (filled == 8 && whole.isValid() && whole <= QDate::currentDate());

        // Printed while the field still has the focus: the page gets the
        // date as it stands, when it is one; else Print says why and prints
        // nothing.
        if (aDate) {
            const QVector<PdfPage> pages = printAndReadBack();
            QCOMPARE(pages.size(), 1);
            QCOMPARE(date->fieldText(), expected);
            QCOMPARE(printedLabelText(*m_program->sheet, QStringLiteral("QRLabel4")), expected);
            QCOMPARE(lettersInLabel(pages.first(), QStringLiteral("QRLabel4")),
                     lettersOf(expected));
            const QString problem =
                checkLabelText(pages.first(), QStringLiteral("QRLabel4"),
                               reportLabelLines(QStringLiteral("QRLabel4"), expected).value(0));
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        } else {
            const auto keptBefore = keptJobs().size();
            QStringList said;
            DialogAnswerer answerer([&](const SeenBox &box) {
                said << box.name + u':' + box.text;
                return Reply::ok();
            });
            QTest::mouseClick(m_program->child(QStringLiteral("Image11")), Qt::LeftButton);
            answerer.stop();
            QCOMPARE(said.size(), 1);
            QVERIFY2(said.first().startsWith(QLatin1String(printErrorBoxName) + u':') &&
                         said.first().contains(QStringLiteral("naissance")),
                     qPrintable(said.first()));
            QVERIFY(printQueueIdle());
            QCOMPARE(keptJobs().size(), keptBefore);
            QCOMPARE(date->fieldText(), expected);
        }

        // Leaving the field: a year not typed in full, or a date that cannot
        // be, is refused, and the refusal keeps what was typed.
        bool refused = false;
        DialogAnswerer answerer([&](const SeenBox &box) {
            refused = refused || box.name == QLatin1String(ErrorBox::objectName);
            return Reply::ok();
        });
        QTest::keyClick(date, Qt::Key_Tab);
        QVERIFY(answersAtOnce());
        QVERIFY(answersAtOnce());
        answerer.stop();
        QCOMPARE(refused, !(filled == 8 && aDate));
        QCOMPARE(date->fieldText(), expected);
        QVERIFY(!QApplication::activeModalWidget());
    }
}

int main(int argc, char *argv[])
{
    useFrenchSettings();
    QApplication app(argc, argv);
    nameTheApplication();
    TestBadInput test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_badinput.moc"
