#include "pdfpage.h"

#include "examinations.h"
#include "sheetbox.h"
#include "tools.h"

#include "report/impression.h"
#include "report/reportengine.h"

#include <QXmlStreamReader>

#include <cmath>

QVector<PdfPage> readPdfWords(const QString &pdfFile)
{
    // A tool that failed, or said nothing a page could be read from, fails
    // the test: its empty list of words is no page without words.
    const ToolRun pdftotext = runTool(QStringLiteral("pdftotext"),
                                      {QStringLiteral("-bbox"), pdfFile, QStringLiteral("-")});
    if (!pdftotext.ok()) {
        failTheTest(QStringLiteral("the page could not be read: ") + pdftotext.failure);
        return {};
    }
    QXmlStreamReader xml(pdftotext.output);
    constexpr double mmPerPt = 25.4 / 72.0;
    QVector<PdfPage> pages;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = xml.attributes();
        if (xml.name() == QLatin1String("page")) {
            PdfPage page;
            page.widthMm = a.value(QLatin1String("width")).toDouble() * mmPerPt;
            page.heightMm = a.value(QLatin1String("height")).toDouble() * mmPerPt;
            pages << page;
        } else if (xml.name() == QLatin1String("word") && !pages.isEmpty()) {
            PdfWord w;
            w.xMin = a.value(QLatin1String("xMin")).toDouble() * mmPerPt;
            w.yMin = a.value(QLatin1String("yMin")).toDouble() * mmPerPt;
            w.xMax = a.value(QLatin1String("xMax")).toDouble() * mmPerPt;
            w.yMax = a.value(QLatin1String("yMax")).toDouble() * mmPerPt;
            w.text = xml.readElementText();
            pages.last().words << w;
        }
    }
    if (xml.hasError() || pages.isEmpty()) {
        failTheTest(QStringLiteral("pdftotext -bbox %1: no page in what it wrote%2")
                        .arg(pdfFile, xml.hasError() ? QStringLiteral(" (") + xml.errorString() +
                                                           QLatin1Char(')')
                                                     : QString()));
        return {};
    }
    return pages;
}

// The first run of words that matches near the box is the one judged: when it is misplaced, a
// later run with the same words is not tried.
QString checkLabelText(const PdfPage &page, const QString &name, const QString &text)
{
    using namespace ReportSheet;
    const Printable *p = findPrintable(name);
    if (!p)
        return QStringLiteral("no label %1").arg(name);
    const auto [left, top, right, bottom] = pageBoxMm(*p);
    constexpr double tolerance = 0.6;        // mm, for the place of the text
    constexpr double insideTolerance = 0.02; // mm, for the box's edges

    // The page's words are cut at spaces, no-break ones included.
    const QStringList wanted =
        QString(text).replace(QChar(0xa0), u' ').split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Blank text prints no word to look for, so it passes. Past this point a run has at least one
    // word, which first and last rely on.
    if (wanted.isEmpty())
        return QString();
    // The run of words of this label: consecutive words on one line inside
    // the box (loosely), matching the wanted words.
    for (int i = 0; i + wanted.size() <= page.words.size(); ++i) {
        bool match = true;
        for (int k = 0; k < wanted.size() && match; ++k) {
            const PdfWord &w = page.words.at(i + k);
            // The 2 mm of slack lets a slightly misplaced label match, so that the checks below
            // can tell how far off it lies.
            match = w.text == wanted.at(k) && w.yMin > top - 2 && w.yMax < bottom + 2 &&
                    w.xMin > left - 2 && w.xMax < right + 2;
        }
        if (!match)
            continue;
        const PdfWord &first = page.words.at(i);
        const PdfWord &last = page.words.at(i + wanted.size() - 1);
        // Whole glyphs inside the box: nothing of the text reaches past an
        // edge, where the box would clip it (the title fits its box to its
        // text instead).
        for (int k = 0; k < wanted.size() && !p->autoSize; ++k) {
            const PdfWord &w = page.words.at(i + k);
            if (w.xMin < left - insideTolerance || w.xMax > right + insideTolerance)
                return QStringLiteral("%1: \"%2\" spans %3 to %4 mm, outside its box, %5 to %6 mm")
                    .arg(name, w.text)
                    .arg(w.xMin)
                    .arg(w.xMax)
                    .arg(left)
                    .arg(right);
        }
        const double textTop = first.yMin;
        if (std::abs(textTop - top) > tolerance)
            return QStringLiteral("%1: \"%2\" top at %3 mm, box top at %4 mm")
                .arg(name, text)
                .arg(textTop)
                .arg(top);
        // The space belongs to no word of the page, so the last word may end short of the edge.
        // With the right edge at 100 mm, a word ending at 98 passes with a trailing space and
        // fails without.
        const bool trailingSpace = text.endsWith(QLatin1Char(' '));
        switch (p->align) {
        case Align::Left:
            if (std::abs(first.xMin - left) > tolerance)
                return QStringLiteral("%1: \"%2\" starts at %3 mm, box left at %4 mm")
                    .arg(name, text)
                    .arg(first.xMin)
                    .arg(left);
            break;
        case Align::Right:
            // A trailing space takes the last room before the right edge.
            if (trailingSpace ? last.xMax > right + tolerance
                              : std::abs(last.xMax - right) > tolerance)
                return QStringLiteral("%1: \"%2\" ends at %3 mm, box right at %4 mm")
                    .arg(name, text)
                    .arg(last.xMax)
                    .arg(right);
            break;
        case Align::Centre: {
            // In a box from 20 to 60 mm, words from 30 to 51 centre on 40.5 and pass; from 30 to
            // 52 they centre on 41 and fail.
            const double centre = (first.xMin + last.xMax) / 2;
            if (std::abs(centre - (left + right) / 2) > tolerance)
                return QStringLiteral("%1: \"%2\" centred on %3 mm, box centre at %4 mm")
                    .arg(name, text)
                    .arg(centre)
                    .arg((left + right) / 2);
            break;
        }
        }
        return QString();
    }
    return QStringLiteral("%1: \"%2\" not found in its box").arg(name, text);
}

QString checkSheetOnPage(const PdfPage &page, const TQuickReportImage &sheet)
{
    using namespace ReportSheet;
    for (int i = 0; i < printableCount(); ++i) {
        const Printable &p = printable(i);
        // Only what prints for the examination: a label kept for an arm
        // not measured, or for a note, prints nothing otherwise.
        if (p.kind != Kind::Label || !printsFor(p, sheet.printedExamination()))
            continue;
        const QString name = QLatin1String(p.name);
        const QString text = printedText(p, sheet.printedExamination());
        // What the label prints: its first line (the title is never broken).
        const QString shown = p.autoSize ? text : reportLabelLines(p, text).value(0);
        const QString problem = checkLabelText(page, name, shown);
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

QStringList wordsInBox(const PdfPage &page, const QString &name)
{
    using namespace ReportSheet;
    const Printable *p = findPrintable(name);
    // An unknown name gives the same empty list as a box without words.
    if (!p)
        return {};
    const auto [left, top, right, bottom] = pageBoxMm(*p);
    QStringList words;
    // A word must lie wholly inside, give or take 0.1 mm; one that straddles an edge is left out.
    for (const PdfWord &w : page.words)
        if (w.xMin >= left - 0.1 && w.xMax <= right + 0.1 && w.yMin >= top - 0.1 &&
            w.yMax <= bottom + 0.1)
            words << w.text;
    return words;
}
