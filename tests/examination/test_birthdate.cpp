// A date of birth that cannot be, as the field holds it (a space for each
// position not typed), against an examination on 21/12/2026.
#include "examination/birthdate.h"

#include <QtTest>

// Both tests pass the field's text straight to BirthDate. One asks whether what is typed can still
// be a date, the other whether something is missing from it, so a text may be incomplete without
// being impossible.
class TestBirthDate : public QObject {
    Q_OBJECT
private slots:
    void impossible_data();
    void impossible();
    void incomplete_data();
    void incomplete();
};

void TestBirthDate::impossible_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("monthFirst");
    QTest::addColumn<QString>("message"); // empty: the date can be
    // Index in the text of the part at fault: 0 for the first pair of digits, 3 for the second, 6
    // for the year. In the rows without a message the 0 only fills the column and is not compared.
    QTest::addColumn<int>("position");

    const QString impossible = QStringLiteral("Date de naissance impossible\u00a0: ");
    const QString after =
        QStringLiteral("La date de naissance est postérieure à la date de l'examen.");
    QTest::newRow("a date") << "12/09/1971" << false << QString() << 0;
    QTest::newRow("day and month blank") << "  /  /1931" << false << QString() << 0;
    // A part with one digit typed may still become another number, so it gives no message yet.
    QTest::newRow("a day half typed is not judged") << " 4/09/1971" << false << QString() << 0;
    // 2035 is also later than the examination, but the day that does not exist is what the message
    // must tell.
    QTest::newRow("31 February") << "31/02/2035" << false
                                 << impossible + QStringLiteral("le 31/02 n'existe pas.") << 0;
    // April has 30 days in every year, so the refusal need not wait for the year.
    QTest::newRow("31 April, the year not yet typed")
        << "31/04/    " << false << impossible + QStringLiteral("le 31/04 n'existe pas.") << 0;
    // Only the year makes this day impossible, so the message names it, unlike the one for 31
    // February.
    QTest::newRow("29 February of a common year")
        << "29/02/2023" << false << impossible + QStringLiteral("le 29/02 n'existe pas en 2023.")
        << 0;
    QTest::newRow("29 February of a leap year") << "29/02/2024" << false << QString() << 0;
    // A year that divides by 100 is common but one that divides by 400.
    QTest::newRow("29 February of 2000, a leap year by its 400 years")
        << "29/02/2000" << false << QString() << 0;
    QTest::newRow("29 February of 1900, no leap year")
        << "29/02/1900" << false << impossible + QStringLiteral("le 29/02 n'existe pas en 1900.")
        << 0;
    QTest::newRow("day 00") << "00/05/1990" << false
                            << impossible + QStringLiteral("le jour 00 n'existe pas.") << 0;
    // The month is still blank: a day above 31 fits no month and is refused by itself.
    QTest::newRow("day 32") << "32/  /1990" << false
                            << impossible + QStringLiteral("le jour 32 n'existe pas.") << 0;
    QTest::newRow("month 00") << "12/00/1990" << false
                              << impossible + QStringLiteral("le mois 00 n'existe pas.") << 3;
    QTest::newRow("month 13") << "  /13/1990" << false
                              << impossible + QStringLiteral("le mois 13 n'existe pas.") << 3;
    // With the month first the day is the second part, hence position 3. The message keeps the
    // order in which the date was typed.
    QTest::newRow("month first, 31 February")
        << "02/31/1990" << true << impossible + QStringLiteral("le 02/31 n'existe pas.") << 3;
    QTest::newRow("month first, month 13")
        << "13/01/1990" << true << impossible + QStringLiteral("le mois 13 n'existe pas.") << 0;
    // The year alone settles it: whatever the day and month, 2030 comes after 2026, and the
    // position is that of the year.
    QTest::newRow("a later year") << "  /  /2030" << false << after << 6;
    QTest::newRow("the year after the examination's") << "  /  /2027" << false << after << 6;
    QTest::newRow("a later month") << "01/12/2026" << false << QString() << 0;
    // The year is the examination's own, so only the whole date shows that it is a day too late.
    // The position is then the start of the text, not the year.
    QTest::newRow("the day after the examination") << "22/12/2026" << false << after << 0;
    // A child may be examined on the day of its birth: only a later date is refused.
    QTest::newRow("the examination's day") << "21/12/2026" << false << QString() << 0;
}

void TestBirthDate::impossible()
{
    QFETCH(QString, text);
    QFETCH(bool, monthFirst);
    QFETCH(QString, message);
    QFETCH(int, position);
    // The examination's date is fixed, so the results do not change with the day on which the
    // tests run.
    const std::optional<Refusal> refusal =
        BirthDate::impossible(text, monthFirst, QDate(2026, 12, 21));
    // Whether there is a refusal is compared first. The return below then keeps the rows without
    // one from reading the message and position of an empty optional.
    QCOMPARE(refusal.has_value(), !message.isEmpty());
    if (!refusal)
        return;
    QCOMPARE(refusal->message, message);
    QCOMPARE(refusal->position, position);
}

// A field left wholly blank does not count as incomplete; one begun and not finished does, even
// when only half of the year is there.
void TestBirthDate::incomplete_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("incomplete");
    QTest::newRow("empty") << "  /  /    " << false;
    QTest::newRow("whole") << "12/09/1971" << false;
    QTest::newRow("no year") << "12/09/    " << true;
    QTest::newRow("half a year") << "  /  /19  " << true;
}

void TestBirthDate::incomplete()
{
    QFETCH(QString, text);
    QFETCH(bool, incomplete);
    QCOMPARE(BirthDate::incomplete(text), incomplete);
}

QTEST_APPLESS_MAIN(TestBirthDate)
#include "test_birthdate.moc"
