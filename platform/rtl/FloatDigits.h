#pragma once

#include <string>

// Decimal digits of a double, shared by the number formatters so that every text of one value
// rounds the same way.
namespace rtl::detail {

// value = (negative ? -1 : 1) * 0.d1 d2 d3 ... * 10^exponent; digits has no leading or trailing
// zeros and is empty for zero.
struct FloatDigits {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// The value correctly rounded to `significant` digits (1..40). The value must be finite.
FloatDigits ToDigits(double value, int significant);

// Rounds half away from zero so that no digit is left beyond `decimals` places after the point
// (decimals may be negative: -2 rounds to hundreds).
void RoundToDecimals(FloatDigits& d, int decimals);

// Rounds half away from zero to at most `significant` digits.
void RoundToSignificant(FloatDigits& d, int significant);

// Fixed notation with exactly `decimals` places, using `point` as the decimal separator.
std::string FixedText(const FloatDigits& d, int decimals, const std::string& point);

} // namespace rtl::detail
