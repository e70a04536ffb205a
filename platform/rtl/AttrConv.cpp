/*
 * Converts between attribute text and integers, booleans and floats. The readers trim surrounding
 * whitespace, accept only a fixed grammar and raise EConvertError quoting the text as it was
 * given. The writers give decimal integers, "true" or "false", and the shortest round-trip form of
 * a float.
 */
#include "platform/rtl/AttrConv.h"

#include "platform/rtl/Consts.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/NumConv.h"
#include "platform/rtl/Utf8.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace rtl {

int32_t AttributeToInt(std::string_view text)
{
    int32_t value = 0;
    // The error message quotes the untrimmed text.
    if (!TryStrToInt(Trim(text), value))
        throw EConvertError(Format(msg::InvalidInteger, { text }));
    return value;
}

bool AttributeToBool(std::string_view text)
{
    const std::string t = Trim(text);
    if (SameText(t, "true"))
        return true;
    if (SameText(t, "false"))
        return false;
    int64_t number = 0;
    // Any other text that TryStrToInt64 reads counts as a number: "0" is false, while "2" and "-1"
    // are true.
    if (TryStrToInt64(t, number))
        return number != 0;
    throw EConvertError(Format(msg::InvalidBoolean, { text }));
}

float AttributeToSingle(std::string_view text)
{
    const std::string t = Trim(text);
    // The grammar is checked here; from_chars alone would accept "inf", "nan" and hexadecimal forms.
    size_t i = 0;
    // The grammar is an optional sign, then digits with an optional fraction, with at least one
    // digit in total. So ".5" and "5." pass, while "." and "" do not.
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
        ++i;
        ++digits;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            ++i;
            ++digits;
        }
    }
    bool ok = digits > 0;
    // An exponent needs at least one digit: "1e3" passes and "1e" fails.
    if (ok && i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        size_t expDigits = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            ++i;
            ++expDigits;
        }
        ok = expDigits > 0;
    }
    ok = ok && i == t.size();
    double value = 0;
    if (ok) {
        // from_chars accepts a leading '-' but not a '+', so a plus sign is skipped.
        const char* begin = t.data() + (t[0] == '+' ? 1 : 0);
        const auto result = std::from_chars(begin, t.data() + t.size(), value);
        // Underflow reads as zero; overflow of the single range is an error.
        if (result.ec == std::errc::result_out_of_range) {
            // A '-' after the exponent mark means the value was too small, which reads as 0
            // ("1e-400"). Otherwise the value was too large ("1e400") and conversion fails.
            const size_t e = t.find_first_of("eE");
            ok = e != std::string::npos && t.find('-', e) != std::string::npos;
            value = 0;
        } else {
            ok = result.ec == std::errc() && result.ptr == t.data() + t.size();
        }
    }
    // A value that fits a double but not a float, such as "1e39", fails here.
    if (ok && std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        ok = false;
    if (!ok)
        throw EConvertError(Format(msg::InvalidFloat, { text }));
    return static_cast<float>(value);
}

std::string AttributeFromInt(int64_t value)
{
    return std::to_string(value);
}

std::string AttributeFromBool(bool value)
{
    return value ? "true" : "false";
}

std::string AttributeFromSingle(float value)
{
    char buf[64];
    // The float overload writes the shortest text that reads back as the same float; for example,
    // 0.1f gives "0.1". The 64-character buffer is longer than any such result.
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

} // namespace rtl
