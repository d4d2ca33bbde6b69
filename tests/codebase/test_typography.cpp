// The program's own French texts keep French typography: never a plain
// space before « : ; ? ! » or after « « » and before « » », where a no-break
// space belongs. Looked for in the string literals of the sources, the texts
// of the window descriptions, the help pages and the French manual page.
// The texts kept as they were designed (the two questions of the Quit and
// Print commands, the captions of the about box's links) keep their plain
// spaces, wherever they are quoted.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

const QString sourceDir = QStringLiteral(PULSIDOR_SOURCE_DIR);

// Texts given as they were designed, kept exactly.
const QStringList designedTexts = {
    QStringLiteral("Voulez-vous vraiment quitter le programme ?"),
    QStringLiteral("Imprimer le contenu de la fiche en cours ?"),
    QStringLiteral("E mail :"),
    QStringLiteral("Site Web :"),
};

// The plain spaces misplaced in a text, each as a few characters around it.
QStringList misplacedSpaces(const QString &text)
{
    static const QRegularExpression wrong(QStringLiteral("[^ ] [:;?!»]|« "));
    QStringList found;
    for (auto m = wrong.globalMatch(text); m.hasNext();) {
        const auto match = m.next();
        found << text.mid(std::max<qsizetype>(0, match.capturedStart() - 12),
                          match.capturedLength() + 24);
    }
    return found;
}

QString read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The texts of one file that the user reads.
QStringList textsOf(const QString &path)
{
    const QString content = read(path);
    QStringList texts;
    if (path.endsWith(QLatin1String(".cpp")) || path.endsWith(QLatin1String(".h"))) {
        // String literals, comments left out: a string is on one line.
        static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
        for (QString line : content.split(u'\n')) {
            const auto comment = line.indexOf(QLatin1String("//"));
            if (comment >= 0 && line.left(comment).count(u'"') % 2 == 0)
                line.truncate(comment);
            for (auto m = literal.globalMatch(line); m.hasNext();)
                texts << m.next().captured(1).replace(QLatin1String("\\u00a0"), QChar(0xa0));
        }
    } else if (path.endsWith(QLatin1String(".ui"))) {
        static const QRegularExpression string(QStringLiteral("<string>([^<]*)</string>"));
        for (auto m = string.globalMatch(content); m.hasNext();)
            texts << m.next().captured(1);
    } else if (path.endsWith(QLatin1String(".html"))) {
        // The text between the tags, with no-break spaces as such.
        QString text = content;
        text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        text.replace(QLatin1String("&nbsp;"), QChar(0xa0));
        text.replace(u'\n', u' ');
        texts << text;
    } else {
        // A manual page: groff's "\ " is a no-break space; requests and
        // comments are no text.
        for (QString line : content.split(u'\n')) {
            if (line.startsWith(u'.') || line.startsWith(QLatin1String("'")))
                line = line.section(u' ', 1);
            line.replace(QLatin1String("\\ "), QChar(0xa0));
            texts << line;
        }
    }
    for (QString &text : texts)
        for (const QString &designed : designedTexts)
            text.replace(designed, QString());
    return texts;
}

} // namespace

class TestTypography : public QObject {
    Q_OBJECT
private slots:
    void noPlainSpaceBeforeFrenchPunctuation_data();
    void noPlainSpaceBeforeFrenchPunctuation();
    void theCheckCatchesAFault();
};

void TestTypography::noPlainSpaceBeforeFrenchPunctuation_data()
{
    QTest::addColumn<QString>("path");
    int files = 0;
    for (const char *folder : {"app", "examination", "report", "about", "common"}) {
        QDirIterator it(QDir(sourceDir).filePath(QLatin1String(folder)),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.ui"),
                         QStringLiteral("*.html")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QTest::newRow(qPrintable(QDir(sourceDir).relativeFilePath(path))) << path;
            ++files;
        }
    }
    const QString manual =
        QDir(sourceDir).filePath(QStringLiteral("resources/linux/pulsidor.fr.1.in"));
    QTest::newRow("resources/linux/pulsidor.fr.1.in") << manual;
    QVERIFY(files > 40);
}

void TestTypography::noPlainSpaceBeforeFrenchPunctuation()
{
    QFETCH(QString, path);
    QVERIFY(QFile::exists(path));
    QStringList found;
    for (const QString &text : textsOf(path))
        found << misplacedSpaces(text);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral(" | "))));
}

void TestTypography::theCheckCatchesAFault()
{
    QCOMPARE(misplacedSpaces(QStringLiteral("Bras gauche : la pression")).size(), 1);
    QCOMPARE(misplacedSpaces(QStringLiteral("« Calculer »")).size(), 2);
    QCOMPARE(misplacedSpaces(QStringLiteral("Bras gauche\u00a0: «\u00a0Calculer\u00a0»")).size(),
             0);
    // A space at the start of a line of source text is no fault of the text.
    QCOMPARE(misplacedSpaces(QStringLiteral("mailto:x, 10:30")).size(), 0);
}

QTEST_APPLESS_MAIN(TestTypography)
#include "test_typography.moc"
