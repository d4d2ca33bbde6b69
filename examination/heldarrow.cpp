#include "heldarrow.h"

#include <cmath>

namespace HeldArrow {

namespace {

using Seconds = std::chrono::duration<double>;

// Steps made by the repeat `t` seconds after the first repeat: the pace
// rises evenly from the slow to the fast rate over the ramp, then stays.
double repeatsBy(double t)
{
    const double rampSeconds = Seconds(ramp).count();
    if (t <= rampSeconds)
        return slowRate * t + (fastRate - slowRate) * t * t / (2 * rampSeconds);
    return slowRate * rampSeconds + (fastRate - slowRate) * rampSeconds / 2 +
           fastRate * (t - rampSeconds);
}

// The inverse: when the repeat has made `k` steps.
double timeOfRepeats(double k)
{
    const double rampSeconds = Seconds(ramp).count();
    const double inRamp = repeatsBy(rampSeconds);
    if (k <= inRamp) {
        const double a = (fastRate - slowRate) / (2 * rampSeconds);
        return (-slowRate + std::sqrt(slowRate * slowRate + 4 * a * k)) / (2 * a);
    }
    return rampSeconds + (k - inRamp) / fastRate;
}

} // namespace

std::chrono::microseconds stepDue(int n)
{
    if (n <= 0)
        return std::chrono::microseconds(0);
    // The first repeat at the pause's end, each next one when the repeat
    // has made one more step.
    const double seconds = Seconds(firstRepeat).count() + timeOfRepeats(n - 1);
    return std::chrono::microseconds(std::llround(seconds * 1e6));
}

int stepsDueBy(std::chrono::microseconds held)
{
    // Steps 0 to n - 1 are due: the press's own, the first repeat, then
    // those the repeat has made since.
    int n = 1;
    if (held >= firstRepeat)
        n = 2 + int(std::floor(repeatsBy(Seconds(held - firstRepeat).count())));
    // stepDue()'s rounding has the last word.
    while (n > 1 && stepDue(n - 1) > held)
        --n;
    while (stepDue(n) <= held)
        ++n;
    return n;
}

int valueWhenLetGo(const QVector<Shown> &shown, std::chrono::microseconds held)
{
    if (shown.isEmpty())
        return 0;
    const std::chrono::microseconds seen = held - takeBack;
    int value = shown.first().value;
    for (const Shown &step : shown) {
        if (step.at > seen)
            break;
        value = step.value;
    }
    return value;
}

} // namespace HeldArrow
