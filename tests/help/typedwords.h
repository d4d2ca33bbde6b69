#pragma once

// What a physician types in the help viewer's index, accents or not, main
// word first, and the page each must lead to: the rows of the tests that
// type them, in process and in the real viewer. Without accents, a word
// whose accent comes after the first word is typed up to its accent: the
// entry shows from there (the viewer's index keeps the entries that hold
// what is typed, accents counted).

#include <QString>
#include <QTest>

// Adds the columns "typed" and "page" and a row for each word.
inline void addTypedWordRows()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("page");
    const struct {
        const char *typed;
        const char *page;
    } rows[] = {
        {"ecart", "ecart.html"},
        {"écart", "ecart.html"},
        {"bras", "ecart.html"},
        {"reference", "ecart.html"},
        {"un seul bras", "ecart.html"},
        {"pression puls", "indices.html"},
        {"PP", "indices.html"},
        {"indice de pression", "indices.html"},
        {"moyenne", "indices.html"},
        {"pression art", "indices.html"},
        {"classes", "classes.html"},
        {"hta", "classes.html"},
        {"hypertension", "classes.html"},
        {"imprimer", "impression.html"},
        {"systolique", "saisie.html"},
        {"calcul refus", "saisie.html"},
        {"echap", "clavier.html"},
        {"non mesur", "ecart.html"},
        {"non mesuré", "ecart.html"},
        {"optimale", "classes.html"},
        {"hypertension systolique", "notes.html"},
        {"hta systolique", "notes.html"},
        {"date impossible", "saisie.html"},
        {"enfant", "notes.html"},
        {"âge", "notes.html"},
        {"age", "notes.html"},
    };
    for (const auto &row : rows)
        QTest::newRow(row.typed) << QString::fromUtf8(row.typed) << QString::fromUtf8(row.page);
}
