#pragma once

#include <chrono>

// The times of the Windows print service (printservice_windows.cpp).
namespace SpoolerTimes {

using std::chrono::milliseconds;

// Once the spooler has the page: how long its job is watched, and how
// often it is asked for.
inline constexpr milliseconds watch{1500};
inline constexpr milliseconds watchStep{100};

} // namespace SpoolerTimes
