#pragma once

#include <QString>

#include <optional>

// Why something the physician asked for cannot be done, in French, said
// instead of doing it: a Calculate whose arm reads no pressure that can be,
// a date that cannot be, a page that would contradict itself, a help that
// cannot open. Every refusal of the program is a std::optional<Refusal>:
// none when the thing can be done.
struct Refusal {
    QString message;
    // Where the text at fault begins, for a refusal of a typed text (the
    // part of a date); -1 when the refusal is of no place in a text.
    int position = -1;
};
