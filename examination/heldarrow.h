#pragma once

#include <QVector>

#include <chrono>

// How a held arrow of a pressure box steps, for a person who watches the
// number and lets go when the wanted value shows.
//
// The press makes one step of 1 mmHg at once; a click ends there. Held
// on, the arrow repeats after a pause, slowly at first, then faster for
// the long distances, always by 1 mmHg. A person lets go a reaction time
// after the value shows: when the arrow is let go it stops at the value it
// showed a fastest reaction time before, so that it stops where the eye
// said, and never before the press's own step.
namespace HeldArrow {

using Clock = std::chrono::milliseconds;

inline constexpr Clock firstRepeat{350}; // after the press's own step
inline constexpr double slowRate = 12.0; // steps a second, at the first repeat
inline constexpr double fastRate = 45.0; // steps a second, from the end of the ramp on
inline constexpr Clock ramp{800};        // from the first repeat to the fast pace
inline constexpr Clock takeBack{200};    // the fastest reaction to a value seen

// When step `n` of a hold is due, from the press: 0 for the press's own,
// then the repeats.
std::chrono::microseconds stepDue(int n);

// How many steps a hold of `held` has made by then, the press's own
// included (1 at the press).
int stepsDueBy(std::chrono::microseconds held);

// One value a hold showed, and when, from the press.
struct Shown {
    std::chrono::microseconds at;
    int value = 0;
};

// The value a hold stops at when let go after `held`: the one it showed
// `takeBack` before, or the press's own step's when that is earlier.
// `shown` holds the values in the order shown, the press's own first.
int valueWhenLetGo(const QVector<Shown> &shown, std::chrono::microseconds held);

} // namespace HeldArrow
