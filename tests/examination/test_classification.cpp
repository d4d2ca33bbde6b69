/*
 * Table-driven check of the class given to a systolic and a diastolic pressure. thresholds() runs
 * once for each row that thresholds_data() adds and sends the pair through classify() and then
 * pressureClassLabel(), so the class and its French text are tested together. rowsWriteInTurn()
 * looks at the list behind a class, as classificationRows() returns it for a pair. No application
 * object is created, since nothing here needs widgets or an event loop.
 */
#include "examination/classification.h"

#include <QTest>

class TestClassification : public QObject {
    Q_OBJECT
private slots:
    void thresholds_data();
    void thresholds();
    void rowsWriteInTurn();
};

void TestClassification::thresholds_data()
{
    QTest::addColumn<int>("systolic");
    QTest::addColumn<int>("diastolic");
    QTest::addColumn<QString>("label");

    const QString hypo = QStringLiteral("Hypotension artérielle");
    const QString low = QStringLiteral("Normale basse");
    const QString normal = QStringLiteral("Pression normale");
    const QString high = QStringLiteral("Normale haute");
    const QString g1 = QStringLiteral("HTA grade 1");
    const QString g2 = QStringLiteral("HTA grade 2");
    const QString g3 = QStringLiteral("HTA grade 3");

    QTest::newRow("50/30 lowest reading") << 50 << 30 << hypo;
    QTest::newRow("50/50") << 50 << 50 << hypo;
    QTest::newRow("51/30") << 51 << 30 << hypo;
    QTest::newRow("61/36") << 61 << 36 << hypo;
    QTest::newRow("80/80") << 80 << 80 << hypo;
    QTest::newRow("99/60") << 99 << 60 << hypo;
    QTest::newRow("100/60") << 100 << 60 << low;
    QTest::newRow("119/85") << 119 << 85 << low;
    // One diastolic step is enough to change the class: 119/85 keeps the class of its systolic
    // value, while 119/86 skips the normal class and lands in the high one.
    QTest::newRow("119/86") << 119 << 86 << high;
    QTest::newRow("120/85") << 120 << 85 << normal;
    QTest::newRow("125/80") << 125 << 80 << normal;
    QTest::newRow("120/70") << 120 << 70 << normal;
    QTest::newRow("125/85") << 125 << 85 << normal;
    QTest::newRow("125/86") << 125 << 86 << high;
    QTest::newRow("129/85") << 129 << 85 << normal;
    QTest::newRow("130/60") << 130 << 60 << high;
    QTest::newRow("139/89") << 139 << 89 << high;
    QTest::newRow("139/90") << 139 << 90 << g1;
    QTest::newRow("140/60") << 140 << 60 << g1;
    // A low systolic value does not hide a high diastolic one: 99/60 is hypotension, but 99/99 is
    // grade 1.
    QTest::newRow("99/99") << 99 << 99 << g1;
    QTest::newRow("159/99") << 159 << 99 << g1;
    QTest::newRow("160/60") << 160 << 60 << g2;
    QTest::newRow("110/100") << 110 << 100 << g2;
    QTest::newRow("179/109") << 179 << 109 << g2;
    QTest::newRow("180/70") << 180 << 70 << g3;
    QTest::newRow("150/110") << 150 << 110 << g3;
    QTest::newRow("250/30") << 250 << 30 << g3;
    QTest::newRow("250/150") << 250 << 150 << g3;
}

void TestClassification::thresholds()
{
    QFETCH(int, systolic);
    QFETCH(int, diastolic);
    QFETCH(QString, label);
    QCOMPARE(pressureClassLabel(classify(systolic, diastolic)), label);
}

void TestClassification::rowsWriteInTurn()
{
    // 99/99: row 1 by the systolic value, rows 4 and 5 by the diastolic one.
    const auto rows = classificationRows(99, 99);
    // Order counts in this comparison: Grade1 comes last, and it is also the class that
    // thresholds() expects for 99/99.
    const std::vector<PressureClass> expected = {PressureClass::Hypotension,
                                                 PressureClass::HighNormal, PressureClass::Grade1};
    QVERIFY(rows == expected);
    // The cast gives QCOMPARE two arguments of the same type.
    QCOMPARE(classificationRows(250, 150).size(), std::size_t(7));
}

QTEST_APPLESS_MAIN(TestClassification)
#include "test_classification.moc"
