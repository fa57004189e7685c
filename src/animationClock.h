#pragma once

// The viewer's animation clock, in seconds, runs from 0 up to this value and then
// starts again at 0.
constexpr float kAnimationClockWrapSeconds = 48;

// One step of the clock: the frame time is added in double, the sum narrowed to
// float, and the wrap tested on that float, so a sum that rounds up to 48 wraps too.
// Time beyond the wrap is dropped, not carried into the next cycle.
inline float advanceAnimationClock(float clockSeconds, double frameSeconds) {
    float t = static_cast<float>(static_cast<double>(clockSeconds) + frameSeconds);
    if (t >= kAnimationClockWrapSeconds) t = 0;
    return t;
}
