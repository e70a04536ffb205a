/*
 * Checks the run time's integer arithmetic: MulDiv's rounding and its -1 answer on a zero divisor
 * or an overflow, and how Round, Trunc and Frac treat doubles, including the values they refuse.
 */
#include "platform/rtl/Arith.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct MulDivCase {
    int32_t number, numerator, denominator, expected;
};

// Each case is a product and a quotient with the expected rounded result; 2000000000 * 2000000000
// is 4e18, which only fits the 64-bit intermediate before the division brings it back to
// 2000000000.
TEST(Arith, MulDivRoundsHalfAwayFromZeroWithA64BitIntermediate)
{
    const MulDivCase cases[] = {
        { 10, 3, 4, 8 }, // 7.5 -> 8
        { -10, 3, 4, -8 }, // -7.5 -> -8
        { 10, -3, 4, -8 },
        { -10, -3, -4, -8 },
        { 5, 1, 4, 1 }, // 1.25 -> 1
        { 7, 1, 4, 2 }, // 1.75 -> 2
        { -7, 1, 4, -2 },
        { 1, 1, 2, 1 }, // 0.5 -> 1
        { -1, 1, 2, -1 }, // -0.5 -> -1
        { 96, 120, 96, 120 }, // the DPI scaling identity
        { 13, 72, 96, 10 }, // 9.75 -> 10
        { 2000000000, 2000000000, 2000000000, 2000000000 }, // the product needs 64 bits
        { 2147483647, 2, 2, 2147483647 },
        { -2147483647 - 1, 1, 1, -2147483647 - 1 },
        { 0, 123, 7, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(rtl::MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}

// -1 is the failure answer; 2147483647 * 2 = 4294967294 does not fit in 32 bits.
TEST(Arith, MulDivAnswersMinusOneOnZeroDivisorAndOverflow)
{
    EXPECT_EQ(rtl::MulDiv(10, 10, 0), -1);
    EXPECT_EQ(rtl::MulDiv(0, 0, 0), -1);
    EXPECT_EQ(rtl::MulDiv(2147483647, 2, 1), -1);
    EXPECT_EQ(rtl::MulDiv(-2147483647 - 1, -1, 1), -1); // 2^31 does not fit
    EXPECT_EQ(rtl::MulDiv(-2147483647 - 1, 1, -1), -1);
}

// Round breaks ties toward the even integer (2.5 becomes 2, 3.5 becomes 4), while Trunc drops the
// fraction toward zero.
TEST(Arith, RoundHalvesToEvenAndTruncTowardZero)
{
    const struct {
        double value;
        int64_t round, trunc;
    } cases[] = {
        { 0.5, 0, 0 },
        { 1.5, 2, 1 },
        { 2.5, 2, 2 },
        { 3.5, 4, 3 },
        { -0.5, 0, 0 },
        { -1.5, -2, -1 },
        { -2.5, -2, -2 },
        { 2.4999999, 2, 2 },
        { 2.5000001, 3, 2 },
        { -2.7, -3, -2 },
        { 1e15 + 0.5, 1000000000000000, 1000000000000000 },
        { 4503599627370497.0, 4503599627370497, 4503599627370497 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rtl::Round(c.value), c.round) << c.value;
        EXPECT_EQ(rtl::Trunc(c.value), c.trunc) << c.value;
    }
    EXPECT_DOUBLE_EQ(rtl::Frac(-2.25), -0.25);
}

// NaN, infinity and magnitudes beyond the int64 range (9.3e18 lies above about 9.22e18) raise
// EInvalidOp, while -9.2e18 is still in range.
TEST(Arith, RoundAndTruncRefuseWhatNoIntegerHolds)
{
    for (double bad : { std::nan(""), std::numeric_limits<double>::infinity(), -1e19, 9.3e18 }) {
        EXPECT_THROW(rtl::Round(bad), rtl::EInvalidOp) << bad;
        EXPECT_THROW(rtl::Trunc(bad), rtl::EInvalidOp) << bad;
    }
    EXPECT_EQ(rtl::Trunc(-9.2e18), static_cast<int64_t>(-9.2e18));
}

} // namespace
