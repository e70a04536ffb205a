/*
 * Checks that rtl::Random(n) stays within 0..n-1 and spreads evenly, answers 0 for n of zero or
 * below, and that reseeding with SetRandSeed repeats the same draws.
 */
#include "platform/rtl/Random.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(Random, StaysInItsRangeAndReachesEveryValueEvenly)
{
    rtl::SetRandSeed(12345);
    std::array<int, 3> counts {};
    for (int i = 0; i < 30000; ++i) {
        const int r = rtl::Random(3);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 3);
        ++counts[static_cast<size_t>(r)];
    }
    // 30000 draws over 3 values average 10000 each, and 400 is the drift the test allows.
    for (int count : counts)
        EXPECT_NEAR(count, 10000, 400);
    EXPECT_EQ(rtl::Random(0), 0);
    EXPECT_EQ(rtl::Random(-5), 0);
}

TEST(Random, TheSameSeedGivesTheSameSequence)
{
    rtl::SetRandSeed(7);
    const int a = rtl::Random(1000), b = rtl::Random(1000);
    rtl::SetRandSeed(7);
    EXPECT_EQ(rtl::Random(1000), a);
    EXPECT_EQ(rtl::Random(1000), b);
    EXPECT_NE(rtl::RandSeed(), 7u);
}

} // namespace
