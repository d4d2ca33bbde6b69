// The patient's age at the examination and the notes it gives, without a
// window.
#include "examination/agenote.h"

#include <QTest>

#include <optional>

// Makes std::optional<int> known to Qt's meta-type system, so that addColumn and QFETCH below can
// store it in a row and read it back. The macro has to stand outside any class and before the
// first use of the type.
Q_DECLARE_METATYPE(std::optional<int>)

class TestAgeNote : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs each slot with the one of the same name ending in _data: that one fills the
    // table, then the test runs once for each row.
    void age_data();
    void age();
    void note_data();
    void note();
    void isolatedSystolic_data();
    void isolatedSystolic();
};

// Both dates are given as the field's text, with a space for each position not typed, so the rows
// also cover what a half-filled field holds.
void TestAgeNote::age_data()
{
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("examination");
    QTest::addColumn<bool>("monthFirst");
    QTest::addColumn<std::optional<int>>("age");

    // The empty optional means that no age can be told. It differs from an age of 0, which the row
    // of a child born on the day of the examination expects.
    const std::optional<int> none;
    // 2027 - 1971 is 56, but the birthday of 12 September is not reached on 3 January, so the age
    // is 55.
    QTest::newRow("the start-up patient") << "12/09/1971"
                                          << "03/01/2027" << false << std::optional<int>(55);
    QTest::newRow("on the birthday") << "03/01/2011"
                                     << "03/01/2027" << false << std::optional<int>(16);
    // Born on 4 January 2011 and examined on 3 January 2027: one day short of 16, so still 15.
    QTest::newRow("the day before") << "04/01/2011"
                                    << "03/01/2027" << false << std::optional<int>(15);
    QTest::newRow("born this morning") << "03/01/2027"
                                       << "03/01/2027" << false << std::optional<int>(0);
    // 29 February: a year more on 1 March of a common year.
    QTest::newRow("29/02, on 28/02 of a common year")
        << "29/02/1960"
        << "28/02/2025" << false << std::optional<int>(64);
    QTest::newRow("29/02, on 01/03 of a common year")
        << "29/02/1960"
        << "01/03/2025" << false << std::optional<int>(65);
    QTest::newRow("29/02, on 29/02") << "29/02/1960"
                                     << "29/02/2024" << false << std::optional<int>(64);
    QTest::newRow("month first") << "09/12/1971"
                                 << "01/03/2027" << true << std::optional<int>(55);
    // No age without whole dates that can be, in order.
    QTest::newRow("empty") << "  /  /    "
                           << "03/01/2027" << false << none;
    QTest::newRow("year alone") << "  /  /1971"
                                << "03/01/2027" << false << none;
    QTest::newRow("day left blank") << "  /09/1971"
                                    << "03/01/2027" << false << none;
    QTest::newRow("year half typed") << "12/09/19  "
                                     << "03/01/2027" << false << none;
    // Every position is filled, yet the day does not exist: the text must be checked as a date and
    // not only for blanks.
    QTest::newRow("31 February") << "31/02/1971"
                                 << "03/01/2027" << false << none;
    QTest::newRow("after the examination") << "04/01/2027"
                                           << "03/01/2027" << false << none;
}

void TestAgeNote::age()
{
    QFETCH(QString, birth);
    QFETCH(QString, examination);
    QFETCH(bool, monthFirst);
    QFETCH(std::optional<int>, age);
    // The optionals are compared whole: an expected empty one matches only an empty result, and an
    // age must be both present and equal.
    QCOMPARE(AgeNote::ageAtExamination(birth, examination, monthFirst), age);
}

// An empty text in the last column means that no note is due. The rows stand on both sides of each
// limit: 15 and 16 years, 64 and 65 years, a pulse pressure of 59 and of 60.
void TestAgeNote::note_data()
{
    QTest::addColumn<std::optional<int>>("age");
    QTest::addColumn<QList<int>>("arms"); // right measured, S, D, then left
    QTest::addColumn<QString>("note");

    const QString child = QStringLiteral(
        "Moins de 16\u00a0ans\u00a0: les classes sont celles de l'adulte\u00a0; chez l'enfant et "
        "l'adolescent, la pression s'interprète selon les percentiles de l'âge, du sexe et de la "
        "taille.");
    // Builds the expected note on stiff arteries. The argument takes the place of %1 and brings
    // its own leading space, so an empty one, used when both arms are wide, leaves no double
    // space.
    const auto stiff = [](const char *where) {
        return QStringLiteral("Pression pulsée ≥\u00a060\u00a0mmHg%1 après 65\u00a0ans\u00a0: "
                              "signe de rigidité artérielle (ESC/ESH 2018).")
            .arg(QString::fromUtf8(where));
    };
    // Pulse pressures of 45 on the right and 50 on the left, both under 60.
    const QList<int> normal{1, 125, 80, 1, 120, 70};
    // Right 165 - 72 = 93, left 150 - 100 = 50: only the right arm reaches 60.
    const QList<int> wide{1, 165, 72, 1, 150, 100};

    QTest::newRow("no age") << std::optional<int>() << wide << QString();
    QTest::newRow("8 years") << std::optional<int>(8) << normal << child;
    // The right arm is wide here, but under 16 years the note for children is the one expected,
    // without the one on stiffness.
    QTest::newRow("15 years") << std::optional<int>(15) << wide << child;
    QTest::newRow("16 years") << std::optional<int>(16) << normal << QString();
    QTest::newRow("64 years, wide") << std::optional<int>(64) << wide << QString();
    // At 65 exactly the note is already due. The pulse pressures are 93 and 60, so no arm is
    // named.
    QTest::newRow("65 years, both arms wide")
        << std::optional<int>(65) << QList<int>{1, 165, 72, 1, 160, 100} << stiff("");
    QTest::newRow("78 years, the right arm alone wide")
        << std::optional<int>(78) << wide << stiff(" au bras droit");
    // Right 150 - 95 = 55, left 160 - 100 = 60: the left arm alone is named.
    QTest::newRow("78 years, the left arm alone wide")
        << std::optional<int>(78) << QList<int>{1, 150, 95, 1, 160, 100}
        << stiff(" au bras gauche");
    QTest::newRow("pulse pressure 59")
        << std::optional<int>(70) << QList<int>{1, 149, 90, 1, 120, 70} << QString();
    // 150 - 90 = 60 is enough for the note, while the 59 of the row before is not.
    QTest::newRow("pulse pressure 60")
        << std::optional<int>(70) << QList<int>{1, 150, 90, 1, 120, 70} << stiff(" au bras droit");
    // An arm not measured has no pulse pressure.
    QTest::newRow("the wide arm not measured")
        << std::optional<int>(78) << QList<int>{0, 165, 72, 1, 120, 70} << QString();
}

void TestAgeNote::note()
{
    QFETCH(std::optional<int>, age);
    QFETCH(QList<int>, arms);
    QFETCH(QString, note);
    // The six numbers are split into two arms of flag, systolic and diastolic, so a row must hold
    // all six. An arm whose flag is 0 still hands over its pressures: 165/72 would give 93, and
    // must be ignored.
    QCOMPARE(
        AgeNote::noteFor(age, {arms[0] != 0, arms[1], arms[2]}, {arms[3] != 0, arms[4], arms[5]}),
        note);
}

// Isolated means a systolic pressure of 140 or more with a diastolic one under 90. 139/60 fails by
// the first condition alone and 140/90 by the second alone.
void TestAgeNote::isolatedSystolic_data()
{
    QTest::addColumn<int>("systolic");
    QTest::addColumn<int>("diastolic");
    QTest::addColumn<bool>("isolated");
    QTest::newRow("140/89") << 140 << 89 << true;
    QTest::newRow("165/72") << 165 << 72 << true;
    QTest::newRow("139/60") << 139 << 60 << false;
    QTest::newRow("140/90") << 140 << 90 << false;
    QTest::newRow("250/30") << 250 << 30 << true;
}

void TestAgeNote::isolatedSystolic()
{
    QFETCH(int, systolic);
    QFETCH(int, diastolic);
    QFETCH(bool, isolated);
    QCOMPARE(AgeNote::isolatedSystolic(systolic, diastolic), isolated);
}

QTEST_APPLESS_MAIN(TestAgeNote)
#include "test_agenote.moc"
