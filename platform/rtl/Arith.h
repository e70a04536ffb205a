#pragma once

#include <cstdint>

// Integer and rounding rules that drawing and layout code depends on to the pixel.
namespace rtl {

// number * numerator / denominator with a 64-bit intermediate, rounded half away from zero.
// Answers -1 when the denominator is 0 or the result does not fit in 32 bits.
int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator) noexcept;

// Nearest integer, halves to the even neighbour. Raises EInvalidOp for NaN, infinities and values
// outside the 64-bit range.
int64_t Round(double value);

// The integer part, toward zero. Raises EInvalidOp like Round.
int64_t Trunc(double value);

// The fractional part, with the sign of the value.
double Frac(double value) noexcept;

} // namespace rtl
