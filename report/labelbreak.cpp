#include "labelbreak.h"

namespace {

bool endsWord(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('\r');
}

QStringList wordsOf(const QString &text)
{
    QStringList words;
    QString word;
    for (QChar c : text) {
        if (c == QLatin1Char('\n'))
            continue;
        word += c;
        if (endsWord(c)) {
            words << word;
            word.clear();
        }
    }
    if (!word.isEmpty())
        words << word;
    return words;
}

} // namespace

QStringList breakLabelText(const QString &text, double boxWidth, const TextExtent &extent,
                           int maxLines)
{
    const auto width = [&](const QString &piece) { return extent(piece) + 1; };

    QStringList lines;
    QString line;
    bool open = false; // a line has been started and not yet ended
    const auto endLine = [&] {
        lines << line;
        line.clear();
        open = false;
    };

    const auto full = [&] { return maxLines >= 0 && lines.size() >= maxLines; };
    for (QString word : wordsOf(text)) {
        if (full())
            break;
        const bool endsLine = word.endsWith(QLatin1Char('\r'));
        if (endsLine)
            word.chop(1);

        if (open && !line.isEmpty() && width(line + word) > boxWidth) {
            endLine();
            if (full())
                break;
        }

        if (line.isEmpty() && width(word) > boxWidth) {
            // Alone and still too wide: keep its longest leading part that
            // measures less than the box, drop the rest. A leading part is
            // never narrower than a shorter one: the cut is found by halves.
            qsizetype keep = 0;
            qsizetype tooWide = word.size();
            while (tooWide - keep > 1) {
                const qsizetype middle = keep + (tooWide - keep) / 2;
                if (width(word.left(middle)) < boxWidth)
                    keep = middle;
                else
                    tooWide = middle;
            }
            line = word.left(keep);
        } else {
            line += word;
        }
        open = true;
        if (endsLine)
            endLine();
    }
    if (open)
        endLine();
    return lines;
}

int linesThatFit(int lineCount, double lineHeight, double boxHeight)
{
    if (lineHeight <= 0)
        return 0;
    int fit = 0;
    while (fit < lineCount && (fit + 1) * lineHeight <= boxHeight + 1e-9)
        ++fit;
    return fit;
}
