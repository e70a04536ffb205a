#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

// Integer and floating-point texts, with the class framework's rules. Conversions that fail raise
// EConvertError with the framework's message; the Try variants answer false instead.
namespace rtl {

std::string IntToStr(int64_t value);
// Upper-case hexadecimal, at least `digits` digits. Negative values show their two's complement
// in 32 bits when they fit, else in 64.
std::string IntToHex(int64_t value, int digits);

// Decimal with an optional sign, or hexadecimal after "$" or "0x"; leading blanks are allowed,
// trailing characters are not. Hexadecimal texts wrap to the type's width ("$FFFFFFFF" is -1).
int32_t StrToInt(std::string_view text);
int64_t StrToInt64(std::string_view text);
int32_t StrToIntDef(std::string_view text, int32_t fallback) noexcept;
int64_t StrToInt64Def(std::string_view text, int64_t fallback) noexcept;
bool TryStrToInt(std::string_view text, int32_t& value) noexcept;
bool TryStrToInt64(std::string_view text, int64_t& value) noexcept;

// The shortest text with 15 significant digits: fixed notation, or "1.5E20" style when the value
// has more than 15 integer digits or is below 0.00001. The locale's decimal separator.
std::string FloatToStr(double value);

// Blanks around the number are allowed; the decimal separator is the locale's; an exponent may
// follow ("1,5E3" in a comma locale). No thousands separators.
double StrToFloat(std::string_view text);
double StrToFloatDef(std::string_view text, double fallback) noexcept;
bool TryStrToFloat(std::string_view text, double& value) noexcept;

// Formats with a picture: "0" digit, "#" optional digit, "." decimal separator, "," thousands
// grouping, "E+"/"E-"/"e+"/"e-" exponent, '...' and "..." literal text, up to three sections
// "positive;negative;zero". Rounds half away from zero.
std::string FormatFloat(std::string_view pattern, double value);

} // namespace rtl
