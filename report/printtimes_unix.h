#pragma once

#include <chrono>

// The times of the CUPS print service (printservice_unix.cpp): how long
// each exchange with the scheduler may take. After the page is committed
// they add up to less than the print job's wait for its word
// (PrintTimes::word), so that the service, not the job, says what became
// of the page.
namespace CupsTimes {

using std::chrono::milliseconds;

// A connection to the scheduler: how long it has to accept it.
inline constexpr milliseconds connect{3000};
// How often a wait on the scheduler asks whether to give up (the client
// library's timeout callback), in seconds.
inline constexpr double givingUpCheck = 0.25;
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

} // namespace CupsTimes
