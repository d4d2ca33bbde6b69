#pragma once

#include <chrono>

// The times of one print job, as the window's thread keeps them (the
// services keep their own, each in its file's header).
namespace PrintTimes {

using std::chrono::milliseconds;

// From "Oui" to the moment the progress box adds that the service has not
// answered yet: a print that goes well is over long before.
inline constexpr milliseconds stillWaiting{5000};
// From "Oui" to the page committed to paper: the printer looked up, its
// state asked, the page painted and sent. Past it, a page not committed is
// given up.
inline constexpr milliseconds answer{30000};
// Once the page is given up at that limit: how long the service has to say
// what became of a job it had made for it (cancelled, or perhaps left in the
// queue).
inline constexpr milliseconds afterGivingUp{1500};
// Once the page is committed: how much longer the service has to say what
// became of it, before the physician is told that it may have gone. Longer
// than any service takes after its commit when it answers at all.
inline constexpr milliseconds word{25000};
// Once the page was left on its way, waiting or printing: how often it is
// looked at again, for as long as the service has it, so that a page kept
// by a printer that cannot be reached is told even after the progress box
// has gone.
inline constexpr milliseconds followUp{5000};
// How long the service has to answer each such look.
inline constexpr milliseconds followUpAnswer{5000};

} // namespace PrintTimes
