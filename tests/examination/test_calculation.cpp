// Calculate as one value, without a window: both arms' results and classes,
// the comparison, and the refusal of an arm whose diastolic pressure is
// above its systolic one.
#include "examination/calculation.h"

#include <QTest>

// Needed for the outcome column of the refusals, since addColumn and QFETCH handle the enumeration
// through Qt's meta-type system.
Q_DECLARE_METATYPE(Calculation::Outcome)

class TestCalculation : public QObject {
    Q_OBJECT
private slots:
    void results_data();
    void results();
    void refusals_data();
    void refusals();
    void measuredArms_data();
    void measuredArms();
};

// The expected results are texts, so the digits, their rounding and the decimal separator are
// checked along with the values.
void TestCalculation::results_data()
{
    QTest::addColumn<QList<int>>("pressures"); // right S, D, left S, D
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QStringList>("right"); // pulse, mean, index, class
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("systolicDifference");

    // Right arm: 125 - 80 = 45, (2 x 80 + 125) / 3 = 95 and 45 / 125 = 0,36. Left arm: 50, 260 / 3
    // and 50 / 120, the last two rounded to 15 significant digits. The systolic pressures differ
    // by 5.
    QTest::newRow("start values") << QList<int>{125, 80, 120, 70} << QChar(u',')
                                  << QStringList{"45", "95", "0,36", "Pression normale"}
                                  << QStringList{"50", "86,6666666666667", "0,416666666666667",
                                                 "Pression normale"}
                                  << 5;
    QTest::newRow("after New") << QList<int>{100, 60, 100, 60} << QChar(u',')
                               << QStringList{"40", "73,3333333333333", "0,4", "Normale basse"}
                               << QStringList{"40", "73,3333333333333", "0,4", "Normale basse"}
                               << 0;
    // A diastolic pressure equal to the systolic one is not refused and gives a pulse pressure of
    // 0. On the left, 25 / 61 shows 14 digits because the fifteenth is a zero, which is not
    // written.
    QTest::newRow("equal pressures pass, point separator")
        << QList<int>{80, 80, 61, 36} << QChar(u'.')
        << QStringList{"0", "80", "0", "Hypotension artérielle"}
        << QStringList{"25", "44.3333333333333", "0.40983606557377", "Hypotension artérielle"}
        << 19;
    // Both arms have the same mean, 310 / 3, but not the same class. The left one is in grade 2
    // with a systolic pressure of only 110, so its diastolic pressure of 100 decides.
    QTest::newRow("extremes") << QList<int>{250, 30, 110, 100} << QChar(u',')
                              << QStringList{"220", "103,333333333333", "0,88", "HTA grade 3"}
                              << QStringList{"10", "103,333333333333", "0,0909090909090909",
                                             "HTA grade 2"}
                              << 140;
    // The lowest systolic the spin box allows meets no row of the table.
    QTest::newRow("systolic 50") << QList<int>{50, 30, 125, 86} << QChar(u',')
                                 << QStringList{"20", "36,6666666666667", "0,4",
                                                "Hypotension artérielle"}
                                 << QStringList{"39", "99", "0,312", "Normale haute"} << 75;
}

void TestCalculation::results()
{
    QFETCH(QList<int>, pressures);
    QFETCH(QChar, separator);
    QFETCH(QStringList, right);
    QFETCH(QStringList, left);
    QFETCH(int, systolicDifference);

    // Only the four pressures are given, in the order right systolic, right diastolic, left
    // systolic, left diastolic. The measured flags keep their defaults, with which both arms must
    // be calculated.
    const PressureInputs inputs{{pressures[0], pressures[1], pressures[2], pressures[3]}};
    const Calculation calculation = Calculation::of(inputs, separator);
    QVERIFY(calculation.calculated());
    QVERIFY(!calculation.refusal());
    // One entry for each arm, so that the same checks run on both. The references point to locals
    // of this function, which outlive the loop.
    const struct {
        const ArmResult &result;
        const QStringList &expected;
        int systolic;
        int diastolic;
    } arms[] = {{calculation.right, right, pressures[0], pressures[1]},
                {calculation.left, left, pressures[2], pressures[3]}};
    for (const auto &arm : arms) {
        // The result must carry the pressures it was made from: an exchange of the two arms would
        // show here.
        QCOMPARE(arm.result.reading.systolic, arm.systolic);
        QCOMPARE(arm.result.reading.diastolic, arm.diastolic);
        QCOMPARE(arm.result.pulsePressure, arm.expected[0]);
        QCOMPARE(arm.result.meanPressure, arm.expected[1]);
        QCOMPARE(arm.result.pulsePressureIndex, arm.expected[2]);
        QCOMPARE(pressureClassLabel(arm.result.pressureClass), arm.expected[3]);
    }
    // Checked before the comparison is read through -> and *, since QVERIFY leaves the function
    // when it fails.
    QVERIFY(calculation.comparison.has_value());
    QCOMPARE(calculation.comparison->systolicDifference, systolicDifference);
    // The comparison must be the one made from the two readings, with the right arm as the first
    // argument.
    QCOMPARE(*calculation.comparison,
             ArmComparison::of(calculation.right.reading, calculation.left.reading));
}

// In each row a diastolic pressure is strictly above the systolic one of the same arm; the message
// names the arm and quotes both values.
void TestCalculation::refusals_data()
{
    QTest::addColumn<QList<int>>("pressures");
    QTest::addColumn<Calculation::Outcome>("outcome");
    QTest::addColumn<QString>("refusal");

    // Ends all three messages. It starts with a space because it is joined directly to the
    // sentence before it.
    const QString nothing = QStringLiteral(" Rien n'a été calculé.");
    QTest::newRow("right arm")
        << QList<int>{100, 120, 120, 70} << Calculation::Outcome::RightRefused
        << QStringLiteral("Bras droit\u00a0: la pression diastolique (120\u00a0mmHg) dépasse la "
                          "pression systolique (100\u00a0mmHg).") +
               nothing;
    // The right arm, 125/80, is in order, so the reading goes on to the left one and names it. One
    // bad arm is enough for nothing to be calculated.
    QTest::newRow("left arm")
        << QList<int>{125, 80, 140, 150} << Calculation::Outcome::LeftRefused
        << QStringLiteral("Bras gauche\u00a0: la pression diastolique (150\u00a0mmHg) dépasse "
                          "la pression systolique (140\u00a0mmHg).") +
               nothing;
    // The right arm is read first: the left one is not looked at.
    QTest::newRow("both arms, the right one named")
        << QList<int>{50, 51, 60, 150} << Calculation::Outcome::RightRefused
        << QStringLiteral("Bras droit\u00a0: la pression diastolique (51\u00a0mmHg) dépasse la "
                          "pression systolique (50\u00a0mmHg).") +
               nothing;
}

void TestCalculation::refusals()
{
    QFETCH(QList<int>, pressures);
    QFETCH(Calculation::Outcome, outcome);
    QFETCH(QString, refusal);

    const PressureInputs inputs{{pressures[0], pressures[1], pressures[2], pressures[3]}};
    const Calculation calculation = Calculation::of(inputs, QChar(u','));
    QVERIFY(!calculation.calculated());
    QCOMPARE(calculation.outcome, outcome);
    // If there is no refusal, a default one takes its place, so that an empty optional is not
    // read.
    QCOMPARE(calculation.refusal().value_or(Refusal()).message, refusal);
    // No comparison may remain after a refusal, even when the other arm's pressures were in order.
    QVERIFY(!calculation.comparison.has_value());
}

// The four combinations of measured and unmeasured arms. The two texts are the lines of the
// comparison between the arms.
void TestCalculation::measuredArms_data()
{
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("left");
    QTest::addColumn<QString>("firstLine"); // empty: no comparison at all
    QTest::addColumn<QString>("secondLine");

    // 165 - 100 = 65 and 95 - 60 = 35. As 65 is above 15 the second line asks for confirmation,
    // and the arm of reference is the right one, which has the higher pressures.
    QTest::newRow("both") << true << true
                          << QStringLiteral("Écart entre les bras\u00a0: PAS 65\u00a0mmHg, "
                                            "PAD 35\u00a0mmHg")
                          << QStringLiteral("Écart supérieur à 15\u00a0mmHg, à confirmer\u00a0; "
                                            "bras de référence\u00a0: droit");
    // With one arm there is no difference to give: the first line names the arm that is missing
    // and the second stays empty.
    QTest::newRow("right only") << true << false
                                << QStringLiteral("Écart entre les bras\u00a0: bras gauche non "
                                                  "mesuré")
                                << QString();
    QTest::newRow("left only") << false << true
                               << QStringLiteral("Écart entre les bras\u00a0: bras droit non "
                                                 "mesuré")
                               << QString();
    // Neither arm measured: nothing to calculate, and it is said.
    QTest::newRow("neither") << false << false << QString() << QString();
}

void TestCalculation::measuredArms()
{
    QFETCH(bool, right);
    QFETCH(bool, left);
    QFETCH(QString, firstLine);
    QFETCH(QString, secondLine);

    // After New both arms stand at 100/60; here the right one was set to
    // 165/95 when it counts as measured.
    const Calculation calculation =
        Calculation::of({{right ? 165 : 100, right ? 95 : 60, 100, 60}, right, left}, QChar(u','));
    // This case ends here: there is no comparison, and the checks further down would read an empty
    // optional.
    if (!right && !left) {
        QCOMPARE(calculation.outcome, Calculation::Outcome::NothingMeasured);
        QCOMPARE(calculation.refusal().value_or(Refusal()).message,
                 QStringLiteral("Aucun bras n'a été mesuré\u00a0: rien n'a été calculé. Réglez les "
                                "pressions d'au moins un bras, puis cliquez sur "
                                "«\u00a0Calculer\u00a0»."));
        QVERIFY(!calculation.comparison);
        return;
    }
    QVERIFY(calculation.calculated());
    // An arm not measured has no result and no class.
    QCOMPARE(calculation.right.measured, right);
    QCOMPARE(calculation.left.measured, left);
    // 165 - 95 = 70 on the right, 100 - 60 = 40 on the left. An arm not measured was still given
    // 100/60 above, so its empty text shows that the flag counts and not the pressures.
    QCOMPARE(calculation.right.pulsePressure, right ? QStringLiteral("70") : QString());
    QCOMPARE(calculation.left.pulsePressure, left ? QStringLiteral("40") : QString());
    QCOMPARE(calculation.left.meanPressure.isEmpty(), !left);
    // One measured arm is enough for a comparison to exist; it then says which arm is missing.
    QVERIFY(calculation.comparison);
    QCOMPARE(calculation.comparison->firstLine(), firstLine);
    QCOMPARE(calculation.comparison->secondLine(), secondLine);
    // The printed block: the differences only when both arms were measured,
    // the verdict row the second line, or the first one for one arm.
    const bool both = right && left;
    // The text is empty, not "0", when an arm is missing: a zero would read as two equal arms.
    QCOMPARE(calculation.comparison->systolicDifferenceText(),
             both ? QStringLiteral("65") : QString());
    QCOMPARE(calculation.comparison->diastolicDifferenceText(),
             both ? QStringLiteral("35") : QString());
    QCOMPARE(calculation.comparison->verdict(), both ? secondLine : firstLine);
}

QTEST_APPLESS_MAIN(TestCalculation)
#include "test_calculation.moc"
