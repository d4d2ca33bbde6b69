// French typography in the print messages of our own: a no-break space
// before « : ; ? ! », inside « », between a number and its unit. The
// question asked first keeps its own text, spaces and all.
#include "report/printcommand.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

class TestPrintTypography : public QObject {
    Q_OBJECT
private slots:
    void noPlainSpaceWhereFrenchWantsAFixedOne_data();
    void noPlainSpaceWhereFrenchWantsAFixedOne();
};

void TestPrintTypography::noPlainSpaceWhereFrenchWantsAFixedOne_data()
{
    QTest::addColumn<QString>("source");
    for (const char *file : {"report/printcommand.cpp", "report/printservice_unix.cpp"})
        QTest::newRow(file) << QStringLiteral(PULSIDOR_SOURCE_DIR "/") + QLatin1String(file);
}

void TestPrintTypography::noPlainSpaceWhereFrenchWantsAFixedOne()
{
    QFETCH(QString, source);
    QFile file(source);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(source));
    QString code = QString::fromUtf8(file.readAll());
    // A text written over several lines is one text.
    code.replace(QRegularExpression(QStringLiteral("\"\\s*\\n\\s*\"")), QString());
    const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
    const QRegularExpression wrong(
        QStringLiteral("( [:;?!])|(« )|( »)|(\\d (mmHg|s|ms|mm|Mo|Ko)\\b)"));
    int texts = 0;
    for (const QRegularExpressionMatch &m : literal.globalMatch(code)) {
        const QString text =
            m.captured(1).replace(QStringLiteral("\\u00a0"), QStringLiteral("\u00a0"));
        if (text == printQuestion())
            continue;
        if (!text.contains(QRegularExpression(QStringLiteral("[a-zé]{3}"))))
            continue; // not a French text
        ++texts;
        const QRegularExpressionMatch bad = wrong.match(text);
        QVERIFY2(!bad.hasMatch(),
                 qPrintable(
                     QStringLiteral("\"%1\": a plain space in \"%2\"").arg(text, bad.captured(0))));
    }
    QVERIFY(texts > 5);
}

QTEST_MAIN(TestPrintTypography)
#include "test_printtypography.moc"
