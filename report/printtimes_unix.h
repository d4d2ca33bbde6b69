#pragma once

#include "printtimes.h"

#include <algorithm>
#include <chrono>

// The times of the CUPS print service (printservice_unix.cpp): how long
// each exchange with the scheduler may take.
namespace CupsTimes {

using std::chrono::milliseconds;

// A connection to the scheduler: how long it has to accept it.
inline constexpr milliseconds connect{3000};
// How often a wait on the scheduler asks whether to give up (the client
// library's timeout callback): a wait ends at most this long after its
// time is over.
inline constexpr milliseconds givingUpCheck{250};
// A job cancelled at once: how long the scheduler has to confirm it.
inline constexpr milliseconds cancel{3000};
// A job whose cancellation was not confirmed is cancelled again later, for
// as long as the program runs: how long each attempt waits, and the pause
// between two attempts.
inline constexpr milliseconds laterCancel{5000};
inline constexpr milliseconds laterCancelPause{2000};
// After a failed step of the send: how long the scheduler has to show that
// it is still there.
inline constexpr milliseconds stillThere{2000};
// Once the page is committed: how long the scheduler has to answer the
// document's end.
inline constexpr milliseconds finishAnswer{10000};
// Once it took the job: how long the job is watched, how often it is asked
// for, and how long the scheduler has to answer one such question.
inline constexpr milliseconds watch{3000};
inline constexpr milliseconds watchStep{100};
inline constexpr milliseconds watchAnswer{5000};

// Once the page is committed, the longest the service may take to say what
// became of it: the document's end answered, then the longest of what
// follows (the scheduler asked whether it is still there, the job refused
// cancelled, or the job watched), each wait ending within one check of its
// time.
inline constexpr milliseconds afterCommit = finishAnswer + givingUpCheck +
                                            std::max({stillThere, cancel, watch + watchAnswer}) +
                                            givingUpCheck;
// So that the service, not the print job, says what became of the page.
static_assert(afterCommit < PrintTimes::word,
              "the service's waits after the commit must end before the print job stops "
              "waiting for its word");

} // namespace CupsTimes
