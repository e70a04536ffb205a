/*
 * Implements the rounding rules of Arith.h. MulDiv works on 64-bit magnitudes and applies the sign
 * afterwards. Round and Trunc share CheckIntegral, which refuses any rounded result that an int64
 * cannot hold.
 */
#include "platform/rtl/Arith.h"

#include "platform/rtl/Consts.h"
#include "platform/rtl/Exceptions.h"

#include <cmath>
#include <limits>

namespace rtl {

int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator) noexcept
{
    if (denominator == 0)
        return -1;
    const int64_t product = static_cast<int64_t>(number) * numerator;
    // |product| < 2^62 and |denominator| <= 2^31, so neither the doubling nor the sum overflows.
    const bool negative = (product < 0) != (denominator < 0);
    const uint64_t magnitude = product < 0 ? static_cast<uint64_t>(-product) : static_cast<uint64_t>(product);
    const uint64_t divisor = denominator < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(denominator))
                                             : static_cast<uint64_t>(denominator);
    // Rounds half away from zero on the magnitude. For 7 * 1 / 2, (14 + 2) / 4 = 4, and with a
    // negative sign the result would be -4.
    const uint64_t quotient = (magnitude * 2 + divisor) / (divisor * 2);
    if (negative) {
        // The negative side allows one more than the positive side, so -2^31 can still be
        // returned.
        if (quotient > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) + 1)
            return -1;
        return static_cast<int32_t>(-static_cast<int64_t>(quotient));
    }
    if (quotient > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
        return -1;
    return static_cast<int32_t>(quotient);
}

namespace {

void CheckIntegral(double value)
{
    // 2^63 is exactly representable; every double below it in magnitude fits an int64.
    constexpr double limit = 9223372036854775808.0;
    // -2^63 itself passes, because it is the smallest int64.
    if (!std::isfinite(value) || value >= limit || value < -limit)
        throw EInvalidOp(msg::InvalidOp);
}

} // namespace

int64_t Round(double value)
{
    // Round(2.5) is 2, Round(3.5) is 4 and Round(-2.5) is -2. The check runs after rounding, so a
    // value just below the limit that rounds up to it is refused.
    const double rounded = std::nearbyint(value); // the default rounding mode: to nearest, ties to even
    CheckIntegral(rounded);
    return static_cast<int64_t>(rounded);
}

int64_t Trunc(double value)
{
    const double truncated = std::trunc(value);
    CheckIntegral(truncated);
    return static_cast<int64_t>(truncated);
}

double Frac(double value) noexcept
{
    // Frac(-1.75) is -0.75.
    return value - std::trunc(value);
}

} // namespace rtl
