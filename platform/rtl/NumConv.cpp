/*
 * Converts integers and floating-point numbers to and from text. Integer texts go through
 * ParseInteger, whose bit width decides between the 32- and 64-bit entry points. Float texts are
 * rebuilt as plain ASCII with a "." point and handed to strtod_l under a C locale, so the
 * process's setlocale state never changes the result. FloatToStr and the float parsers read the
 * decimal separator from CurrentLocale on each call. The throwing and fallback variants wrap the
 * Try functions or the same parser.
 */
#include "platform/rtl/NumConv.h"

#include "platform/rtl/CharClass.h"
#include "platform/rtl/Consts.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatDigits.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Locale.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace rtl {

namespace {

bool IsBlank(char c)
{
    // Only these four count as blanks; any other whitespace, such as a form feed, makes a parse
    // fail.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Parses into the 64-bit range; `bits` (32 or 64) bounds decimal values and wraps hexadecimal ones.
bool ParseInteger(std::string_view text, int bits, int64_t& out)
{
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < text.size() && text[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // Nothing left after the sign or prefix is a failure: "", "-", "$" and "0x" are all rejected.
    if (i >= text.size())
        return false;
    // Hexadecimal may use the full unsigned width, which is 8 significant digits for 32 bits.
    // Leading zeros cost nothing because magnitude stays 0.
    const uint64_t width = bits == 32 ? 0xFFFFFFFFull : ~0ull;
    uint64_t magnitude = 0;
    if (hex) {
        for (; i < text.size(); ++i) {
            const int v = HexDigitValue(text[i]);
            // Checking before the shift keeps magnitude within width: for 32 bits, anything above
            // 0x0FFFFFFF would lose bits, so a ninth significant digit fails.
            if (v < 0 || magnitude > (width >> 4))
                return false;
            magnitude = (magnitude << 4) | static_cast<uint64_t>(v);
        }
        // The unsigned pattern is reread as signed, so "$FFFFFFFF" gives -1 for 32 bits and
        // "$FFFFFFFFFFFFFFFF" gives -1 for 64.
        int64_t value = bits == 32
            ? static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(magnitude)))
            : static_cast<int64_t>(magnitude);
        // A minus sign negates the wrapped value in unsigned arithmetic and, for 32 bits,
        // truncates again, so "-$80000000" stays -2147483648 instead of leaving the int32 range.
        out = negative ? static_cast<int64_t>(0 - static_cast<uint64_t>(value)) : value;
        if (bits == 32)
            out = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(out)));
        return true;
    }
    // The limit depends on the sign so the most negative value is reachable: "-2147483648" passes,
    // "2147483648" fails.
    const uint64_t limit = bits == 32 ? (negative ? 0x80000000ull : 0x7FFFFFFFull)
                                      : (negative ? 0x8000000000000000ull : 0x7FFFFFFFFFFFFFFFull);
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        const auto digit = static_cast<uint64_t>(c - '0');
        // Rejects before overflowing. With limit 2147483647 and magnitude 214748364, digit 7
        // passes because (2147483647-7)/10 = 214748364, but digit 8 fails against 214748363.
        if (magnitude > (limit - digit) / 10)
            return false;
        magnitude = magnitude * 10 + digit;
    }
    // Negating in unsigned arithmetic turns a magnitude of 2^63 into INT64_MIN without signed
    // overflow.
    out = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

locale_t CLocale()
{
    // Created once on first use and kept for the process; under it strtod_l reads "." as the point
    // whatever setlocale has set.
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

bool ParseFloat(std::string_view text, const std::string& point, double& out)
{
    size_t b = 0;
    size_t e = text.size();
    while (b < e && IsBlank(text[b]))
        ++b;
    // Unlike the integer parser, this one also trims trailing blanks.
    while (e > b && IsBlank(text[e - 1]))
        --e;
    text = text.substr(b, e - b);
    // ascii receives only a sign, digits, "." and exponent characters, so strtod_l never sees
    // texts like "inf", "nan" or hexadecimal floats.
    std::string ascii;
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ascii += text[i++];
    // Digits on both sides of the point count together, so "5." and ".5" parse but a lone point
    // does not.
    size_t mantissaDigits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ascii += text[i++];
        ++mantissaDigits;
    }
    // The separator may be several bytes long, and an empty one allows no fractional part. In a
    // "," locale, "1.5" stops at "." and fails the end check.
    if (!point.empty() && text.substr(i, point.size()) == point) {
        ascii += '.';
        i += point.size();
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ascii += text[i++];
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ascii += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ascii += text[i++];
        size_t expDigits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ascii += text[i++];
            ++expDigits;
        }
        // An "e" needs at least one digit after it: "1e" and "1e+" fail.
        if (expDigits == 0)
            return false;
    }
    if (i != text.size())
        return false;
    const double value = strtod_l(ascii.c_str(), nullptr, CLocale());
    // Overflow such as "1e999" gives infinity, and the text is rejected rather than stored.
    if (!std::isfinite(value))
        return false;
    out = value;
    return true;
}

} // namespace

std::string IntToStr(int64_t value)
{
    return std::to_string(value);
}

std::string IntToHex(int64_t value, int digits)
{
    uint64_t bits = static_cast<uint64_t>(value);
    // Negatives that fit in 32 bits show 32-bit two's complement, so -1 gives "FFFFFFFF", while
    // -2147483649 keeps all 64 bits.
    if (value < 0 && value >= std::numeric_limits<int32_t>::min())
        bits &= 0xFFFFFFFFull;
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // The do loop always emits at least one digit, so 0 gives "0". digits only adds leading zeros,
    // up to 32: 255 with 4 gives "00FF".
    do {
        out.insert(out.begin(), hex[bits & 15]);
        bits >>= 4;
    } while (bits != 0);
    if (digits > 32)
        digits = 32;
    while (static_cast<int>(out.size()) < digits)
        out.insert(out.begin(), '0');
    return out;
}

bool TryStrToInt(std::string_view text, int32_t& value) noexcept
{
    int64_t v = 0;
    if (!ParseInteger(text, 32, v))
        return false;
    // ParseInteger already bounded the value to 32 bits, so this narrowing loses nothing.
    value = static_cast<int32_t>(v);
    return true;
}

bool TryStrToInt64(std::string_view text, int64_t& value) noexcept
{
    return ParseInteger(text, 64, value);
}

int32_t StrToInt(std::string_view text)
{
    int32_t v = 0;
    if (!TryStrToInt(text, v))
        throw EConvertError(Format(msg::InvalidInteger, { text }));
    return v;
}

int64_t StrToInt64(std::string_view text)
{
    int64_t v = 0;
    if (!TryStrToInt64(text, v))
        throw EConvertError(Format(msg::InvalidInteger, { text }));
    return v;
}

int32_t StrToIntDef(std::string_view text, int32_t fallback) noexcept
{
    int32_t v = 0;
    return TryStrToInt(text, v) ? v : fallback;
}

int64_t StrToInt64Def(std::string_view text, int64_t fallback) noexcept
{
    int64_t v = 0;
    return TryStrToInt64(text, v) ? v : fallback;
}

std::string FloatToStr(double value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    const auto locale = CurrentLocale();
    detail::FloatDigits d = detail::ToDigits(value, 15);
    if (d.digits.empty())
        return "0";
    // The scientific form writes the first digit, the rest after the separator, then E and
    // exponent-1. Digits "15" with exponent 21 give "1.5E20"; exponent -4 goes here as E-5, while
    // -3 stays fixed.
    if (d.exponent > 15 || d.exponent < -3) {
        std::string out = d.negative ? "-" : "";
        out += d.digits[0];
        if (d.digits.size() > 1) {
            out += locale->decimalSeparator;
            out += d.digits.substr(1);
        }
        out += 'E';
        out += std::to_string(d.exponent - 1);
        return out;
    }
    // Digits beyond exponent become decimals: "15" with exponent 1 needs 1 decimal (1.5). When
    // every digit lies before the point, the count is 0.
    const int decimals = std::max(0, static_cast<int>(d.digits.size()) - d.exponent);
    return detail::FixedText(d, decimals, locale->decimalSeparator);
}

bool TryStrToFloat(std::string_view text, double& value) noexcept
{
    // The catch keeps this noexcept function from terminating if reading the locale or building
    // the text throws; StrToFloat lets such errors through.
    try {
        return ParseFloat(text, CurrentLocale()->decimalSeparator, value);
    } catch (...) {
        return false;
    }
}

double StrToFloat(std::string_view text)
{
    double v = 0;
    if (!ParseFloat(text, CurrentLocale()->decimalSeparator, v))
        throw EConvertError(Format(msg::InvalidFloat, { text }));
    return v;
}

double StrToFloatDef(std::string_view text, double fallback) noexcept
{
    double v = 0;
    return TryStrToFloat(text, v) ? v : fallback;
}

} // namespace rtl
