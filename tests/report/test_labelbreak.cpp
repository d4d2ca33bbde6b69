// Breaking a label's text into lines, measured with fixed-width stand-ins
// (10 px a character, so a piece of n characters counts 10n + 1 px; then
// 10.4 px, as printed glyphs measure in screen pixels).
#include "report/labelbreak.h"

#include <QtTest>

class TestLabelBreak : public QObject {
    Q_OBJECT
private slots:
    void breaks_data();
    void breaks();
    void fractionsOfAPixelCount_data();
    void fractionsOfAPixelCount();
    void linesThatFitTheBox_data();
    void linesThatFitTheBox();
    void onlyTheLinesThatShowAreMeasured_data();
    void onlyTheLinesThatShowAreMeasured();
};

namespace {
int tenPerChar(const QString &piece)
{
    return 10 * int(piece.size());
}
} // namespace

void TestLabelBreak::breaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("boxWidth");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("empty") << "" << 100 << QStringList();
    QTest::newRow("fits") << "ABC" << 100 << QStringList{"ABC"};
    // 10 chars measure 101: more than a box of 100.
    QTest::newRow("exactly at most the width") << "ABCDEFGHI" << 91 << QStringList{"ABCDEFGHI"};
    QTest::newRow("words after a space") << "AB CD EF" << 61 << QStringList{"AB CD ", "EF"};
    QTest::newRow("space stays with its word") << "ABCD EFG" << 51 << QStringList{"ABCD ", "EFG"};
    QTest::newRow("after a hyphen") << "JEAN-PIERRE" << 81 << QStringList{"JEAN-", "PIERRE"};
    QTest::newRow("carriage return ends the line") << "AB\rCD" << 200 << QStringList{"AB", "CD"};
    QTest::newRow("line feeds removed") << "AB\nCD" << 200 << QStringList{"ABCD"};
    QTest::newRow("crlf") << "AB\r\nCD" << 200 << QStringList{"AB", "CD"};
    QTest::newRow("empty line between returns") << "A\r\rB" << 200 << QStringList{"A", "", "B"};
    // A word alone and too wide: its leading part measuring strictly less
    // than the box (41 < 45; 51 is not), the rest dropped.
    QTest::newRow("over-wide first word cut") << "ABCDEFGH" << 45 << QStringList{"ABCD"};
    QTest::newRow("cut is strictly less") << "ABCDEFGH" << 41 << QStringList{"ABC"};
    QTest::newRow("over-wide word after others")
        << "AB ABCDEFGH XY" << 45 << QStringList{"AB ", "ABCD", "XY"};
    QTest::newRow("long number") << "86,6666666666667" << 65 << QStringList{"86,666"};
    QTest::newRow("date with blanks") << "  /  /    " << 201 << QStringList{"  /  /    "};
}

void TestLabelBreak::fractionsOfAPixelCount_data()
{
    // Printed glyphs are fractions of a screen pixel wide: 10.4 px a
    // character here. Four measure 41.6 + 1 = 42.6 px, which a box of
    // 42.3 px cannot hold, though rounding down would let them in.
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("boxWidth");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("cut before the fourth") << "ABCDEFGH" << 42.3 << QStringList{"ABC"};
    QTest::newRow("fourth fits a wider box") << "ABCDEFGH" << 42.7 << QStringList{"ABCD"};
    QTest::newRow("word left for the next line") << "ABC DEF" << 72.5 << QStringList{"ABC ", "DEF"};
    QTest::newRow("word joins a box just wide enough")
        << "ABC DEF" << 73.9 << QStringList{"ABC DEF"};
}

void TestLabelBreak::fractionsOfAPixelCount()
{
    QFETCH(QString, text);
    QFETCH(double, boxWidth);
    QFETCH(QStringList, lines);
    const auto tenPointFour = [](const QString &piece) { return 10.4 * double(piece.size()); };
    QCOMPARE(breakLabelText(text, boxWidth, tenPointFour), lines);
}

void TestLabelBreak::breaks()
{
    QFETCH(QString, text);
    QFETCH(int, boxWidth);
    QFETCH(QStringList, lines);
    QCOMPARE(breakLabelText(text, boxWidth, tenPerChar), lines);
}

void TestLabelBreak::linesThatFitTheBox_data()
{
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<double>("lineHeight");
    QTest::addColumn<double>("boxHeight");
    QTest::addColumn<int>("fit");
    QTest::newRow("one of two") << 2 << 4.06 << 5.03 << 1;
    QTest::newRow("exactly two") << 3 << 2.5 << 5.0 << 2;
    QTest::newRow("none when taller") << 1 << 6.0 << 5.03 << 0;
    QTest::newRow("no lines") << 0 << 4.0 << 5.0 << 0;
}

void TestLabelBreak::linesThatFitTheBox()
{
    QFETCH(int, lineCount);
    QFETCH(double, lineHeight);
    QFETCH(double, boxHeight);
    QFETCH(int, fit);
    QCOMPARE(linesThatFit(lineCount, lineHeight, boxHeight), fit);
}

void TestLabelBreak::onlyTheLinesThatShowAreMeasured_data()
{
    // A pasted text of some thousands of characters, in a box of one line
    // of ten M (a mark measures nothing): the first line as without a
    // bound, and the characters measured in all bounded by what the box
    // holds, never the text over and over.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<int>("maxMeasured");
    const QString marks(5000, QChar(0x0301));
    QTest::newRow("one word of marks, then letters")
        << marks + QString(20, u'M') << marks + QString(9, u'M') << 20 * 5020;
    QTest::newRow("many short words") << QStringLiteral("AB ").repeated(2000) << "AB AB AB " << 200;
    QTest::newRow("many returns") << QStringLiteral("AB\r").repeated(3000) << "AB" << 200;
}

void TestLabelBreak::onlyTheLinesThatShowAreMeasured()
{
    QFETCH(QString, text);
    QFETCH(QString, firstLine);
    QFETCH(int, maxMeasured);
    qsizetype measured = 0;
    const auto lettersOnly = [](const QString &piece) {
        return 10.0 * double(piece.size() - piece.count(QChar(0x0301)));
    };
    const auto counting = [&](const QString &piece) {
        measured += piece.size();
        return lettersOnly(piece);
    };
    QCOMPARE(breakLabelText(text, 100, counting, 1), QStringList{firstLine});
    QVERIFY2(measured <= maxMeasured, qPrintable(QString::number(measured)));
    QCOMPARE(breakLabelText(text, 100, lettersOnly).value(0), firstLine);
}

QTEST_APPLESS_MAIN(TestLabelBreak)
#include "test_labelbreak.moc"
