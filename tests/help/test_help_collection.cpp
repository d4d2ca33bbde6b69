// The compiled help, read as the viewer reads it: F1's identifier leads to a
// topic, the index knows every class, and the numbers that the pages show
// are the program's own.
#include "examination/classification.h"
#include "examination/numbertext.h"

#include <QHelpEngineCore>
#include <QHelpLink>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString helpNamespace = QStringLiteral("pulsidor.aide");

QUrl topic(const QString &page)
{
    return QUrl(QStringLiteral("qthelp://pulsidor.aide/aide/html/") + page);
}

// The rows of every table of a page, each as its cells' plain texts.
QList<QStringList> tableRows(const QString &html)
{
    static const QRegularExpression row(QStringLiteral("<tr>(.*?)</tr>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cell(QStringLiteral("<td[^>]*>(.*?)</td>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QList<QStringList> rows;
    for (auto r = row.globalMatch(html); r.hasNext();) {
        QStringList cells;
        const QString inner = r.next().captured(1);
        for (auto c = cell.globalMatch(inner); c.hasNext();) {
            QString text = c.next().captured(1);
            text.remove(tag);
            text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
            text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
            cells.append(text.simplified());
        }
        if (!cells.isEmpty())
            rows.append(cells);
    }
    return rows;
}

// "125 / 80" -> {125, 80}
bool reading(const QString &text, int &systolic, int &diastolic)
{
    static const QRegularExpression pair(QStringLiteral("^(\\d+) / (\\d+)$"));
    const auto m = pair.match(text);
    if (!m.hasMatch())
        return false;
    systolic = m.captured(1).toInt();
    diastolic = m.captured(2).toInt();
    return true;
}

QStringList classLabels()
{
    QStringList labels;
    for (int c = int(PressureClass::Hypotension); c <= int(PressureClass::Grade3); ++c)
        labels.append(pressureClassLabel(PressureClass(c)));
    return labels;
}

} // namespace

class TestHelpCollection : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void f1IdentifierLeadsToATopic();
    void indexKnowsEveryClass();
    void classExamplesAreTheProgramsClasses();
    void thresholdsAreTheProgramsThresholds();
    void indexExamplesAreTheProgramsNumbers();

private:
    QString page(const QString &name);

    QTemporaryDir m_copy;
    std::unique_ptr<QHelpEngineCore> m_engine;
};

void TestHelpCollection::initTestCase()
{
    // Read a copy, beside its documentation, as the viewer does.
    QVERIFY(m_copy.isValid());
    for (const char *name : {"Pulsidor.qhc", "Pulsidor.qch"}) {
        QVERIFY2(QFile::copy(QStringLiteral(BUILT_HELP_DIR "/") + QLatin1String(name),
                             m_copy.filePath(QLatin1String(name))),
                 name);
    }
    m_engine = std::make_unique<QHelpEngineCore>(m_copy.filePath(QStringLiteral("Pulsidor.qhc")));
    QVERIFY2(m_engine->setupData(), qPrintable(m_engine->error()));
    QCOMPARE(m_engine->registeredDocumentations(), QStringList{helpNamespace});
}

QString TestHelpCollection::page(const QString &name)
{
    return QString::fromUtf8(m_engine->fileData(topic(name)));
}

void TestHelpCollection::f1IdentifierLeadsToATopic()
{
    const QList<QHelpLink> links = m_engine->documentsForIdentifier(QStringLiteral("context-0"));
    QCOMPARE(links.size(), 1);
    QCOMPARE(links.first().url, topic(QStringLiteral("presentation.html")));
    QVERIFY(page(QStringLiteral("presentation.html"))
                .contains(QStringLiteral("interprétation des chiffres tensionnels")));
}

void TestHelpCollection::indexKnowsEveryClass()
{
    for (const QString &label : classLabels()) {
        const QList<QHelpLink> links = m_engine->documentsForKeyword(label);
        QVERIFY2(links.size() == 1, qPrintable(label));
        QCOMPARE(links.first().url, topic(QStringLiteral("classes.html")));
    }
}

void TestHelpCollection::classExamplesAreTheProgramsClasses()
{
    int examples = 0;
    for (const QStringList &cells : tableRows(page(QStringLiteral("classes.html")))) {
        int s = 0, d = 0;
        if (cells.size() != 2 || !reading(cells[0], s, d))
            continue;
        ++examples;
        QCOMPARE(cells[1], pressureClassLabel(classify(s, d)));
    }
    QVERIFY(examples > 0);
}

void TestHelpCollection::thresholdsAreTheProgramsThresholds()
{
    // Each row "from S = n, or D = m": at that value (the other pressure too
    // low to matter) the reading is in the row's class, one below it is not.
    static const QRegularExpression from(QStringLiteral("([SD]) = (\\d+)"));
    QStringList seen;
    for (const QStringList &cells : tableRows(page(QStringLiteral("classes.html")))) {
        if (cells.size() != 4)
            continue;
        const QString label = cells[3];
        seen.append(label);
        for (auto m = from.globalMatch(cells[2]); m.hasNext();) {
            const auto match = m.next();
            const int value = match.captured(2).toInt();
            const bool systolic = match.captured(1) == QLatin1String("S");
            const int s = systolic ? value : 100;
            const int d = systolic ? 30 : value;
            QCOMPARE(pressureClassLabel(classify(s, d)), label);
            if (label != pressureClassLabel(PressureClass::Hypotension))
                QVERIFY2(pressureClassLabel(classify(systolic ? s - 1 : s, systolic ? d : d - 1)) !=
                             label,
                         qPrintable(cells[2]));
        }
    }
    QCOMPARE(seen, classLabels());
}

void TestHelpCollection::indexExamplesAreTheProgramsNumbers()
{
    int examples = 0;
    for (const QStringList &cells : tableRows(page(QStringLiteral("indices.html")))) {
        int s = 0, d = 0;
        if (cells.size() != 4 || !reading(cells[0], s, d))
            continue;
        ++examples;
        const QChar comma(QLatin1Char(','));
        QCOMPARE(cells[1], pulsePressureText(s, d, comma));
        QCOMPARE(cells[2], meanPressureText(s, d, comma));
        QCOMPARE(cells[3], pulsePressureIndexText(s, d, comma));
    }
    QVERIFY(examples > 0);
}

QTEST_MAIN(TestHelpCollection)
#include "test_help_collection.moc"
