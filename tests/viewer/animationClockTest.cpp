// The viewer's clock step: sum in double, narrowed to float, wrapped on the float.
#include <gtest/gtest.h>

#include "animationClock.h"

namespace {

struct ClockCase {
    const char* what;
    float clock;
    double frameTime;
    float expected;
};

// Expected sums repeat the double addition and the narrowing, so they can be compared exactly.
// Floats just below 48 are about 0.0000038 apart, so 47.9999999 rounds up to 48 and wraps, though
// the double sum is still below it.
const ClockCase kClockCases[] = {
    {"the update before the loop sees no time", 0.f, 0.0, 0.f},
    {"an ordinary frame adds its time", 1.5f, 0.25, 1.75f},
    {"the sum is narrowed to float", 0.1f, 0.2, static_cast<float>(double(0.1f) + 0.2)},
    {"just below the wrap stays", 47.5f, 0.4, static_cast<float>(double(47.5f) + 0.4)},
    {"47.99 + 0.02 wraps to 0, the overshoot is dropped", 47.99f, 0.02, 0.f},
    {"a double sum below 48 that rounds to 48.0f wraps", 47.f, 0.9999999, 0.f},
    {"exactly 48 wraps", 47.f, 1.0, 0.f},
    {"a first frame of a long load goes straight to 0", 0.f, 48.5, 0.f},
};

class AnimationClockTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(AnimationClockTest, StepsAndWraps) {
    const ClockCase& c = GetParam();
    EXPECT_EQ(advanceAnimationClock(c.clock, c.frameTime), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimationClockTest, ::testing::ValuesIn(kClockCases));

// 10000 frames of 1/60 s make about 167 s, enough for three wraps at 48.
TEST(AnimationClockRange, StaysBelowTheWrapOverManyFrames) {
    float clock = 0;
    bool wrapped = false;
    for (int frame = 0; frame < 10000; ++frame) {
        float next = advanceAnimationClock(clock, 1.0 / 60.0);
        ASSERT_GE(next, 0.f);
        ASSERT_LT(next, kAnimationClockWrapSeconds);
        // Frame time is positive, so the clock can only go down by wrapping.
        if (next < clock) wrapped = true;
        clock = next;
    }
    EXPECT_TRUE(wrapped);
}

}  // namespace
