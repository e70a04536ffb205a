/*
 * Walks a printf-style pattern, copying plain characters and parsing each directive into a
 * Conversion of flags, width and precision before rendering the next argument in order. The type
 * letter selects Integer, Floating, Text or the character path, each of which ends in Pad, and the
 * argument's Kind must suit the letter. A malformed directive or a missing or mismatched argument
 * goes to Invalid, which throws EConvertError naming the whole pattern. Floating texts are built
 * from FloatDigits and the current locale's decimal separator.
 */
#include "platform/rtl/Format.h"

#include "platform/rtl/Consts.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatDigits.h"
#include "platform/rtl/Locale.h"
#include "platform/rtl/Utf8.h"

#include <cmath>
#include <vector>

namespace rtl {

namespace {

// A width of 0 means no padding. A precision of -1 means none was given, which Integer and
// Floating treat differently from an explicit 0.
struct Conversion {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool zero = false;
    bool alt = false;
    int width = 0;
    int precision = -1;
};

[[noreturn]] void Invalid(std::string_view pattern)
{
    // Built by hand: the message itself goes through no Format, so a bad pattern cannot recurse.
    std::string text = msg::InvalidFormat;
    // The pattern is spliced in where the message's "%s" placeholder stands.
    const size_t at = text.find("%s");
    text.replace(at, 2, pattern);
    throw EConvertError(text);
}

size_t CharCount(std::string_view s)
{
    size_t n = 0;
    // Widths are counted in the positions CharNext steps through rather than in bytes.
    for (size_t p = 0; p < s.size(); p = CharNext(s, p))
        ++n;
    return n;
}

// Pads to the width; zero padding goes after a sign or "0x" prefix.
std::string Pad(const Conversion& conv, std::string body, size_t prefixLength, bool zeroAllowed)
{
    const size_t length = CharCount(body);
    if (conv.width <= 0 || length >= static_cast<size_t>(conv.width))
        return body;
    const size_t fill = static_cast<size_t>(conv.width) - length;
    // Left justification wins over the zero flag because it is checked first. With "%06d" and -42,
    // the body is "-42", the prefix length 1 and the fill 3, so the zeros go after the sign:
    // "-00042".
    if (conv.left)
        return body + std::string(fill, ' ');
    if (conv.zero && zeroAllowed)
        return body.insert(prefixLength, fill, '0');
    return std::string(fill, ' ') + body;
}

std::string Integer(const Conversion& conv, const FormatArg& arg, char type)
{
    std::string digits;
    std::string prefix;
    if (type == 'd' || type == 'i' || type == 'u') {
        // Under %u a negative signed argument prints its unsigned 64-bit form, so -1 gives
        // 18446744073709551615.
        const bool isSigned = type != 'u' && arg.kind() != FormatArg::Kind::Unsigned;
        const int64_t s = arg.asSigned();
        uint64_t magnitude = arg.asUnsigned();
        if (isSigned && s < 0) {
            prefix = "-";
            // Negating in unsigned arithmetic keeps INT64_MIN exact, where negating the signed
            // value would overflow.
            magnitude = 0 - static_cast<uint64_t>(s);
        } else if (conv.plus) {
            prefix = "+";
        } else if (conv.space) {
            prefix = " ";
        }
        digits = std::to_string(magnitude);
    } else {
        uint64_t bits = arg.asUnsigned();
        // A negative 32-bit quantity shows its 32-bit pattern, as it did where int was 32 bits.
        if (arg.kind() != FormatArg::Kind::Unsigned && arg.asSigned() < 0 && arg.asSigned() >= INT32_MIN)
            bits &= 0xFFFFFFFFull;
        const unsigned base = type == 'o' ? 8 : 16;
        const char* set = type == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
        // The do-while always emits at least one digit, so zero prints "0". For example, -1 under
        // %x is masked to 32 bits and prints ffffffff, while a value below INT32_MIN keeps all 64
        // bits.
        do {
            digits.insert(digits.begin(), set[bits % base]);
            bits /= base;
        } while (bits != 0);
        // The prefix depends on the argument being non-zero, so "%#x" of 0 prints just "0".
        if (conv.alt && arg.asUnsigned() != 0)
            prefix = type == 'o' ? "0" : (type == 'X' ? "0X" : "0x");
    }
    // Precision is a minimum digit count, zero-padded after any prefix ("%#.4x" of 255 gives
    // "0x00ff"), and precision 0 prints nothing for zero. Zero-flag padding is allowed only when
    // no precision was given.
    if (conv.precision >= 0) {
        while (static_cast<int>(digits.size()) < conv.precision)
            digits.insert(digits.begin(), '0');
        if (conv.precision == 0 && digits == "0")
            digits.clear();
    }
    return Pad(conv, prefix + digits, prefix.size(), conv.precision < 0);
}

std::string Floating(const Conversion& conv, double value, char type)
{
    const auto locale = CurrentLocale();
    const std::string& point = locale->decimalSeparator;
    std::string sign;
    // signbit gives -0.0 a minus. NaN never gets one but can still take "+" or a space.
    if (std::signbit(value) && !std::isnan(value))
        sign = "-";
    else if (conv.plus)
        sign = "+";
    else if (conv.space)
        sign = " ";
    const double magnitude = std::fabs(value);
    if (!std::isfinite(value)) {
        std::string t = std::isnan(value) ? "nan" : "inf";
        if (type >= 'A' && type <= 'Z')
            t = UpperCase(t);
        // Infinity and NaN always pad with spaces, even under the zero flag.
        return Pad(conv, sign + t, sign.size(), false);
    }
    const int precision = conv.precision < 0 ? 6 : conv.precision;
    const bool upper = type == 'E' || type == 'G';

    // The exponent always has at least two digits: 5 gives "e+05" and -123 gives "e-123".
    auto exponentText = [&](int e) {
        std::string t = upper ? "E" : "e";
        t += e < 0 ? '-' : '+';
        std::string n = std::to_string(e < 0 ? -e : e);
        if (n.size() < 2)
            n.insert(n.begin(), '0');
        return t + n;
    };
    // significant counts every mantissa digit, and d.exponent - 1 converts the 0.ddd exponent into
    // the d.ddd one. For example, 1234.5 at 3 digits rounds to "123" with exponent 4 and prints
    // "1.23e+03", while zero keeps exponent 0.
    auto scientific = [&](int significant, bool trimZeros) {
        detail::FloatDigits d = detail::ToDigits(magnitude, 18);
        detail::RoundToSignificant(d, significant);
        std::string mantissa(1, d.digits.empty() ? '0' : d.digits[0]);
        std::string fraction;
        for (int i = 1; i < significant; ++i)
            fraction += i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(i)] : '0';
        if (trimZeros)
            while (!fraction.empty() && fraction.back() == '0')
                fraction.pop_back();
        // The point appears only with fraction digits or under '#', so "%.0e" of 5 prints "5e+00".
        if (!fraction.empty() || conv.alt)
            mantissa += point + fraction;
        return mantissa + exponentText(d.digits.empty() ? 0 : d.exponent - 1);
    };

    std::string body;
    if (type == 'f' || type == 'F') {
        detail::FloatDigits d = detail::ToDigits(magnitude, 18);
        // Rounds half away from zero: 0.125 under "%.2f" keeps "12", sees the '5' and prints 0.13.
        detail::RoundToDecimals(d, precision);
        body = detail::FixedText(d, precision, point);
        if (conv.alt && precision == 0)
            body += point;
        if (d.digits.empty() && sign == "-")
            sign.clear(); // a value that rounds to zero prints without a minus
    } else if (type == 'e' || type == 'E') {
        body = scientific(precision + 1, false);
    } else { // g, G
        // %g counts precision as significant digits, with 0 read as 1.
        const int significant = precision == 0 ? 1 : precision;
        detail::FloatDigits d = detail::ToDigits(magnitude, 18);
        detail::RoundToSignificant(d, significant);
        // The decimal exponent is taken after rounding, so 999999.5 under %g rounds to 1000000, x
        // becomes 6 and the text is "1e+06".
        const int x = d.digits.empty() ? 0 : d.exponent - 1;
        if (x < -4 || x >= significant) {
            body = scientific(significant, !conv.alt);
        } else {
            // This gives enough decimals to show `significant` digits: 3.14159265 has x 0 and gets
            // 5 decimals, "3.14159".
            const int decimals = std::max(0, significant - 1 - x);
            detail::FloatDigits r = detail::ToDigits(magnitude, 18);
            detail::RoundToDecimals(r, decimals);
            body = detail::FixedText(r, decimals, point);
            // Trailing zeros are stripped only when a point is present, so "%.3g" of 100 (0
            // decimals) stays "100" and is not cut to "1". Under plain %g, "100.000" drops to
            // "100." and then loses the point.
            if (!conv.alt && body.find(point) != std::string::npos) {
                while (!body.empty() && body.back() == '0')
                    body.pop_back();
                if (body.size() >= point.size()
                    && body.compare(body.size() - point.size(), point.size(), point) == 0)
                    body.resize(body.size() - point.size());
            }
        }
    }
    return Pad(conv, sign + body, sign.size(), true);
}

std::string Text(const Conversion& conv, std::string_view text)
{
    std::string body(text);
    if (conv.precision >= 0) {
        // Precision caps the text at that many CharNext steps, and the zero flag is dropped so
        // text pads only with spaces.
        size_t pos = 0;
        for (int i = 0; i < conv.precision && pos < body.size(); ++i)
            pos = CharNext(body, pos);
        body.resize(pos);
    }
    Conversion plain = conv;
    plain.zero = false;
    return Pad(plain, std::move(body), 0, false);
}

} // namespace

std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args)
{
    std::string out;
    const FormatArg* next = args.begin();
    // Arguments are consumed strictly in order. Running out throws, while any arguments left over
    // are ignored.
    auto take = [&]() -> const FormatArg& {
        if (next == args.end())
            Invalid(pattern);
        return *next++;
    };
    auto takeCount = [&]() {
        const FormatArg& a = take();
        // Star values must come from the Signed or Unsigned kind, so a char, float or text
        // argument fails here. The value is clamped to the range -4096..4096.
        if (a.kind() != FormatArg::Kind::Signed && a.kind() != FormatArg::Kind::Unsigned)
            Invalid(pattern);
        const int64_t v = a.asSigned();
        return static_cast<int>(std::min<int64_t>(std::max<int64_t>(v, -4096), 4096));
    };
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c != '%') {
            out += c;
            continue;
        }
        // A lone '%' at the end of the pattern is invalid.
        if (++i >= pattern.size())
            Invalid(pattern);
        if (pattern[i] == '%') {
            out += '%';
            continue;
        }
        Conversion conv;
        // Flags may repeat and come in any order; a pattern that ends inside them is invalid.
        for (;; ++i) {
            if (i >= pattern.size())
                Invalid(pattern);
            const char f = pattern[i];
            if (f == '-')
                conv.left = true;
            else if (f == '+')
                conv.plus = true;
            else if (f == ' ')
                conv.space = true;
            else if (f == '0')
                conv.zero = true;
            else if (f == '#')
                conv.alt = true;
            else
                break;
        }
        if (pattern[i] == '*') {
            conv.width = takeCount();
            // A negative star width means left justification using its absolute value.
            if (conv.width < 0) {
                conv.left = true;
                conv.width = -conv.width;
            }
            ++i;
        } else {
            while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9') {
                // Literal widths are capped at 4096, like star widths.
                conv.width = std::min(conv.width * 10 + (pattern[i] - '0'), 4096);
                ++i;
            }
        }
        if (i < pattern.size() && pattern[i] == '.') {
            ++i;
            // A bare '.' means precision 0, and a negative star precision counts as none given.
            conv.precision = 0;
            if (i < pattern.size() && pattern[i] == '*') {
                conv.precision = takeCount();
                if (conv.precision < 0)
                    conv.precision = -1;
                ++i;
            } else {
                while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9') {
                    conv.precision = std::min(conv.precision * 10 + (pattern[i] - '0'), 4096);
                    ++i;
                }
            }
        }
        // Length modifiers carry no meaning with checked arguments.
        while (i < pattern.size()
            && (pattern[i] == 'l' || pattern[i] == 'h' || pattern[i] == 'L' || pattern[i] == 'z'))
            ++i;
        if (i >= pattern.size())
            Invalid(pattern);
        const char type = pattern[i];
        switch (type) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'o': {
            const FormatArg& a = take();
            // Integer letters accept every integer kind, char and bool included, but reject floats
            // and text, so "%d" of 'A' prints 65.
            if (a.kind() == FormatArg::Kind::Float || a.kind() == FormatArg::Kind::Text)
                Invalid(pattern);
            out += Integer(conv, a, type);
            break;
        }
        case 'c': {
            const FormatArg& a = take();
            if (a.kind() == FormatArg::Kind::Float || a.kind() == FormatArg::Kind::Text)
                Invalid(pattern);
            std::string ch;
            // The value is cut to 21 bits and appended as one character, and its padding is always
            // spaces.
            AppendChar(ch, static_cast<char32_t>(a.asUnsigned() & 0x1FFFFF));
            Conversion plain = conv;
            plain.zero = false;
            out += Pad(plain, ch, 0, false);
            break;
        }
        case 's': {
            const FormatArg& a = take();
            // Only the text kind passes, so a char argument under %s is rejected.
            if (a.kind() != FormatArg::Kind::Text)
                Invalid(pattern);
            out += Text(conv, a.asText());
            break;
        }
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G': {
            const FormatArg& a = take();
            // Integers are not widened here, so "%f" with an int argument raises.
            if (a.kind() != FormatArg::Kind::Float)
                Invalid(pattern);
            out += Floating(conv, a.asFloat(), type);
            break;
        }
        default:
            Invalid(pattern);
        }
    }
    return out;
}

} // namespace rtl
