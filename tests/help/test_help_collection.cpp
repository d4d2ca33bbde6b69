// The compiled help, read as the viewer reads it: F1's identifier leads to a
// topic, the index knows every class, the numbers that the pages show are
// the program's own, and the about box's ways out are told. The page on the gap between the arms is
// in the contents and the index, and its tables give the note's exact texts.
#include "examination/armcomparison.h"
#include "examination/classification.h"
#include "examination/numbertext.h"
#include "support/timelimits.h"
#include "typedwords.h"

#include <cstdlib>

#include <QHelpContentModel>
#include <QHelpEngine>
#include <QHelpEngineCore>
#include <QHelpIndexModel>
#include <QHelpLink>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString helpNamespace = QStringLiteral("pulsidor.aide");

QUrl topic(const QString &page)
{
    return QUrl(QStringLiteral("qthelp://pulsidor.aide/aide/html/") + page);
}

// The rows of every table of a page, each as its cells' plain texts; the
// lines of a cell broken by <br> are kept apart by "\n".
QList<QStringList> tableRows(const QString &html)
{
    static const QRegularExpression row(QStringLiteral("<tr>(.*?)</tr>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cell(QStringLiteral("<td[^>]*>(.*?)</td>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>"));
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QList<QStringList> rows;
    for (auto r = row.globalMatch(html); r.hasNext();) {
        QStringList cells;
        const QString inner = r.next().captured(1);
        for (auto c = cell.globalMatch(inner); c.hasNext();) {
            QStringList lines = c.next().captured(1).split(lineBreak);
            for (QString &text : lines) {
                text.remove(tag);
                text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
                text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
                text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
                text = text.simplified();
            }
            cells.append(lines.join(QLatin1Char('\n')));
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

// The source of the table row of a page whose first cell is firstCell.
QString rawRow(const QString &html, const QString &firstCell)
{
    static const QRegularExpression row(QStringLiteral("<tr>(.*?)</tr>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    const QString start = QStringLiteral("<td>") + firstCell + QStringLiteral("</td>");
    for (auto r = row.globalMatch(html); r.hasNext();) {
        const QString inner = r.next().captured(1);
        if (inner.startsWith(start))
            return inner;
    }
    return {};
}

// The note's two lines for a right and a left arm, as the page on the gap
// between the arms words them.
// The note's lines as the program writes them, with plain spaces as the
// page reads once its no-break spaces are undone.
ArmComparison gapOf(int rightSystolic, int rightDiastolic, int leftSystolic, int leftDiastolic)
{
    return ArmComparison::of(ArmReading::from(rightSystolic, rightDiastolic).value(),
                             ArmReading::from(leftSystolic, leftDiastolic).value());
}
QString plain(QString text)
{
    return text.replace(QChar(0xa0), u' ');
}
QString gapFirstLine(int rightSystolic, int rightDiastolic, int leftSystolic, int leftDiastolic)
{
    return plain(gapOf(rightSystolic, rightDiastolic, leftSystolic, leftDiastolic).firstLine());
}
QString gapSecondLine(int rightSystolic, int rightDiastolic, int leftSystolic, int leftDiastolic)
{
    return plain(gapOf(rightSystolic, rightDiastolic, leftSystolic, leftDiastolic).secondLine());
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
    void typedWordFindsItsPage_data();
    void typedWordFindsItsPage();
    void noEntryTwiceButForItsAccents();
    void f1IdentifierLeadsToATopic();
    void indexKnowsEveryClass();
    void classExamplesAreTheProgramsClasses();
    void thresholdsAreTheProgramsThresholds();
    void indexExamplesAreTheProgramsNumbers();
    void gapPageFollowsTheClassesInTheContents();
    void gapKeywordsLeadToTheGapPage_data();
    void gapKeywordsLeadToTheGapPage();
    void gapBandsGiveTheNotesTexts_data();
    void gapBandsGiveTheNotesTexts();
    void gapExamplesFollowTheBands();
    void pagesLinkToTheGapPage_data();
    void pagesLinkToTheGapPage();
    void calculateRowLinksToTheGapPage();
    void aboutBoxSaysHowToClose_data();
    void aboutBoxSaysHowToClose();

private:
    QString page(const QString &name);
    // The index as the viewer builds it, on an engine of its own (filtering
    // the index changes it); none when it could not be built.
    std::unique_ptr<QHelpEngine> viewerIndex();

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

std::unique_ptr<QHelpEngine> TestHelpCollection::viewerIndex()
{
    auto engine = std::make_unique<QHelpEngine>(m_copy.filePath(QStringLiteral("Pulsidor.qhc")));
    engine->setReadOnly(true);
    if (!engine->setupData())
        return nullptr;
    QHelpIndexModel *index = engine->indexModel();
    QSignalSpy created(index, &QHelpIndexModel::indexCreated);
    index->createIndex(QString());
    if (!created.wait(TimeLimits::done) && created.count() != 1)
        return nullptr;
    return engine;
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
    // Each row "class | its systolic range | and/or its diastolic range", in
    // mmHg as a physician reads them ("130 à 139", "180 et plus", "moins de
    // 100", "et/ou 86 à 89", "et 85 au plus"), the most severe first. Each
    // end of a range, the other pressure too low to matter, is in the row's
    // class; one past it is not.
    static const QRegularExpression range(
        QStringLiteral("^(?:et/ou |et )?(?:(\\d+) à (\\d+)|(\\d+) et plus|moins de (\\d+)|"
                       "(\\d+) au plus)$"));
    struct Range {
        int low, high;
    };
    const auto parse = [](const QString &text, int lowest, int highest, Range *r) {
        const QRegularExpressionMatch m = range.match(text);
        if (!m.hasMatch())
            return false;
        if (!m.captured(1).isEmpty())
            *r = {m.captured(1).toInt(), m.captured(2).toInt()};
        else if (!m.captured(3).isEmpty())
            *r = {m.captured(3).toInt(), highest};
        else if (!m.captured(4).isEmpty())
            *r = {lowest, m.captured(4).toInt() - 1};
        else
            *r = {lowest, m.captured(5).toInt()};
        return true;
    };
    QStringList seen;
    for (const QStringList &cells : tableRows(page(QStringLiteral("classes.html")))) {
        Range systolic{}, diastolic{};
        if (cells.size() != 3 || !parse(cells[1], 50, 250, &systolic) ||
            !parse(cells[2], 30, 150, &diastolic))
            continue;
        const QString label = cells[0];
        seen.prepend(label);
        const bool andOr = cells[2].startsWith(QLatin1String("et/ou"));
        for (const int s : {systolic.low, systolic.high}) {
            QCOMPARE(pressureClassLabel(classify(s, 60)), label);
            for (const int beyond : {systolic.low - 1, systolic.high + 1})
                if (beyond >= 50 && beyond <= 250)
                    QVERIFY2(pressureClassLabel(classify(beyond, 60)) != label,
                             qPrintable(cells[1]));
        }
        // The diastolic range alone gives the class of the four highest;
        // below them it only bounds the class of the systolic.
        if (andOr) {
            for (const int d : {diastolic.low, diastolic.high}) {
                QCOMPARE(pressureClassLabel(classify(100, d)), label);
                for (const int beyond : {diastolic.low - 1, diastolic.high + 1})
                    if (beyond >= 30 && beyond <= 150)
                        QVERIFY2(pressureClassLabel(classify(100, beyond)) != label,
                                 qPrintable(cells[2]));
            }
        } else {
            QCOMPARE(pressureClassLabel(classify(systolic.low, diastolic.high)), label);
            QVERIFY(pressureClassLabel(classify(systolic.low, diastolic.high + 1)) != label);
        }
    }
    QCOMPARE(seen, classLabels());
}

void TestHelpCollection::indexExamplesAreTheProgramsNumbers()
{
    // Each row "S / D | the three results, one a line".
    int examples = 0;
    for (const QStringList &cells : tableRows(page(QStringLiteral("indices.html")))) {
        int s = 0, d = 0;
        if (cells.size() != 2 || !reading(cells[0], s, d))
            continue;
        ++examples;
        const QChar comma(QLatin1Char(','));
        QCOMPARE(cells[1].split(QLatin1Char('\n')),
                 QStringList({QStringLiteral("Pression pulsée : ") + pulsePressureText(s, d, comma),
                              QStringLiteral("Pression moyenne : ") + meanPressureText(s, d, comma),
                              QStringLiteral("Indice : ") + pulsePressureIndexText(s, d, comma)}));
    }
    QVERIFY(examples > 0);
}

void TestHelpCollection::gapPageFollowsTheClassesInTheContents()
{
    QVERIFY(page(QStringLiteral("ecart.html"))
                .contains(QStringLiteral("<h1>Écart entre les bras</h1>")));

    QHelpEngine engine(m_copy.filePath(QStringLiteral("Pulsidor.qhc")));
    QHelpContentModel *contents = engine.contentModel();
    QSignalSpy created(contents, &QHelpContentModel::contentsCreated);
    QVERIFY2(engine.setupData(), qPrintable(engine.error()));
    if (created.isEmpty() && !contents->isCreatingContents())
        contents->createContents(QString());
    QVERIFY(!created.isEmpty() || created.wait(TimeLimits::done));

    QStringList titles;
    QList<QUrl> urls;
    for (int row = 0; row < contents->rowCount(); ++row) {
        const QHelpContentItem *item = contents->contentItemAt(contents->index(row, 0));
        QVERIFY(item);
        titles.append(item->title());
        urls.append(item->url());
    }
    const qsizetype at = titles.indexOf(QStringLiteral("Écart entre les bras"));
    QVERIFY2(at > 0, qPrintable(titles.join(QStringLiteral(" | "))));
    QCOMPARE(titles.count(QStringLiteral("Écart entre les bras")), 1);
    QCOMPARE(urls[at], topic(QStringLiteral("ecart.html")));
    QCOMPARE(urls[at - 1], topic(QStringLiteral("classes.html")));
}

void TestHelpCollection::gapKeywordsLeadToTheGapPage_data()
{
    QTest::addColumn<QString>("keyword");
    for (const char *keyword :
         {"Écart entre les bras", "Différence entre les bras", "Comparaison des deux bras",
          "Bras de référence", "Écart systolique", "Écart diastolique", "Sténose sous-clavière",
          "Mesure simultanée"})
        QTest::newRow(keyword) << QString::fromUtf8(keyword);
}

void TestHelpCollection::gapKeywordsLeadToTheGapPage()
{
    QFETCH(QString, keyword);
    const QList<QHelpLink> links = m_engine->documentsForKeyword(keyword);
    QCOMPARE(links.size(), 1);
    QCOMPARE(links.first().url.adjusted(QUrl::RemoveFragment), topic(QStringLiteral("ecart.html")));
}

void TestHelpCollection::gapBandsGiveTheNotesTexts_data()
{
    QTest::addColumn<QString>("band");
    QTest::addColumn<QString>("secondLine");
    QTest::addColumn<QString>("colour");
    // The right arm the higher, as the table says.
    QTest::newRow("below 10") << "dS < 10" << gapSecondLine(125, 80, 120, 80) << "Blanc";
    QTest::newRow("10 to 15") << "10 ≤ dS ≤ 15" << gapSecondLine(130, 80, 120, 80)
                              << "Jaune des titres";
    QTest::newRow("above 15") << "dS > 15" << gapSecondLine(140, 80, 120, 80)
                              << "Orange clair, en gras";
}

void TestHelpCollection::gapBandsGiveTheNotesTexts()
{
    QFETCH(QString, band);
    QFETCH(QString, secondLine);
    QFETCH(QString, colour);
    QList<QStringList> found;
    for (const QStringList &cells : tableRows(page(QStringLiteral("ecart.html")))) {
        if (cells.size() == 3 && cells[0] == band)
            found.append(cells);
    }
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first()[1], secondLine);
    QCOMPARE(found.first()[2], colour);
}

void TestHelpCollection::gapExamplesFollowTheBands()
{
    // Each row "right arm, then left arm | the note's first line, then its
    // second", one a line.
    int examples = 0;
    QSet<QString> secondLines;
    for (const QStringList &cells : tableRows(page(QStringLiteral("ecart.html")))) {
        int rs = 0, rd = 0, ls = 0, ld = 0;
        const QStringList arms = cells.value(0).split(QLatin1Char('\n'));
        const QStringList note = cells.value(1).split(QLatin1Char('\n'));
        if (cells.size() != 2 || arms.size() != 2 || note.size() != 2 ||
            !reading(arms[0], rs, rd) || !reading(arms[1], ls, ld))
            continue;
        ++examples;
        QCOMPARE(note[0], gapFirstLine(rs, rd, ls, ld));
        QCOMPARE(note[1], gapSecondLine(rs, rd, ls, ld));
        secondLines.insert(note[1]);
    }
    QVERIFY(examples > 0);
    // The first band, and the two others for either arm.
    QCOMPARE(secondLines.size(), 5);
}

void TestHelpCollection::pagesLinkToTheGapPage_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("presentation") << "presentation.html";
    QTest::newRow("printing") << "impression.html";
}

void TestHelpCollection::pagesLinkToTheGapPage()
{
    QFETCH(QString, name);
    QVERIFY(page(name).contains(QStringLiteral("<a href=\"ecart.html\">")));
}

void TestHelpCollection::calculateRowLinksToTheGapPage()
{
    const QString row =
        rawRow(page(QStringLiteral("presentation.html")), QStringLiteral("Calculer"));
    QVERIFY(!row.isEmpty());
    QVERIFY(row.contains(QStringLiteral("<a href=\"ecart.html\">")));
    QVERIFY(row.contains(QStringLiteral("compare aussi les deux bras"), Qt::CaseInsensitive));
}

void TestHelpCollection::aboutBoxSaysHowToClose_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::newRow("about") << "A propos";
    QTest::newRow("closing") << "Fermer la fenêtre A propos";
}

void TestHelpCollection::aboutBoxSaysHowToClose()
{
    // The index leads to the section of a page on the about box, which gives
    // the three ways out of it: it has no button.
    QFETCH(QString, keyword);
    const QList<QHelpLink> links = m_engine->documentsForKeyword(keyword);
    QCOMPARE(links.size(), 1);
    const QUrl target = links.first().url;
    QVERIFY2(!target.fragment().isEmpty(), qPrintable(target.toString()));
    QUrl file = target;
    file.setFragment(QString());
    const QString html = QString::fromUtf8(m_engine->fileData(file));
    const qsizetype section =
        html.indexOf(QStringLiteral("id=\"") + target.fragment() + QLatin1Char('"'));
    QVERIFY2(section >= 0, qPrintable(target.toString()));
    const qsizetype end = html.indexOf(QStringLiteral("<h2"), section);
    const QString about = html.mid(section, end < 0 ? -1 : end - section);
    for (const char *way : {"clic droit", "<span class=\"touche\">Menu</span>",
                            "<span class=\"touche\">Échap</span>"})
        QVERIFY2(about.contains(QString::fromUtf8(way)), way);

    // The keyboard page says it too.
    const QString keys = page(QStringLiteral("clavier.html"));
    for (const QString &key : {QStringLiteral("Échap"), QStringLiteral("Menu")}) {
        const QString row = rawRow(keys, QStringLiteral("<span class=\"touche\">") + key +
                                             QStringLiteral("</span>"));
        QVERIFY2(row.contains(QStringLiteral("Ferme la fenêtre «&nbsp;A propos&nbsp;»")),
                 qPrintable(key));
    }
}

void TestHelpCollection::typedWordFindsItsPage_data()
{
    addTypedWordRows();
}

void TestHelpCollection::typedWordFindsItsPage()
{
    QFETCH(QString, typed);
    QFETCH(QString, page);
    // The index as the viewer builds it and filters it while a word is
    // typed: the entry it selects, and the page that entry opens.
    std::unique_ptr<QHelpEngine> engine = viewerIndex();
    QVERIFY(engine);
    QHelpIndexModel *index = engine->indexModel();
    const QModelIndex chosen = index->filter(typed);
    QVERIFY2(chosen.isValid(), qPrintable(typed));
    const QString keyword = chosen.data().toString();
    const QList<QHelpLink> links = engine->documentsForKeyword(keyword);
    QCOMPARE(links.size(), 1);
    QCOMPARE(links.first().url.adjusted(QUrl::RemoveFragment).fileName(), page);
}

void TestHelpCollection::noEntryTwiceButForItsAccents()
{
    // An entry written again without its accents only where the accent
    // comes in its first word (« Écart », « Prénom »): where it comes later,
    // the words typed before it reach the entry, and the list shows no
    // near-twin (« Calcul refuse » beside « Calcul refusé »).
    std::unique_ptr<QHelpEngine> engine = viewerIndex();
    QVERIFY(engine);
    QHelpIndexModel *index = engine->indexModel();
    const QStringList entries = index->stringList();
    QVERIFY(entries.size() > 50);
    const auto folded = [](const QString &entry) {
        QString plain;
        for (const QChar c : entry.normalized(QString::NormalizationForm_D))
            if (c.category() != QChar::Mark_NonSpacing)
                plain += c;
        return plain.toLower();
    };
    const auto firstAccent = [](const QString &entry) {
        const QString split = entry.normalized(QString::NormalizationForm_D);
        for (qsizetype i = 0; i < split.size(); ++i)
            if (split.at(i).category() == QChar::Mark_NonSpacing)
                return i;
        return qsizetype(-1);
    };
    for (const QString &accented : entries) {
        const qsizetype accent = firstAccent(accented);
        if (accent < 0)
            continue;
        for (const QString &other : entries) {
            if (other == accented || folded(other) != folded(accented))
                continue;
            QVERIFY2(!accented.normalized(QString::NormalizationForm_D).left(accent).contains(u' '),
                     qPrintable(other + QStringLiteral(" beside ") + accented));
        }
    }
}

QTEST_MAIN(TestHelpCollection)
#include "test_help_collection.moc"
