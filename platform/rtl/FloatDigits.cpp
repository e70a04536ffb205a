/*
 * Turns a double into a string of decimal digits and an exponent, rounds it either to a number of
 * places after the point or to a number of significant digits, and lays it out in fixed notation.
 * ToDigits takes its correctly rounded digits from std::to_chars, and both rounding paths end in
 * Trim, so the form with no leading or trailing zeros holds after every call.
 */
#include "platform/rtl/FloatDigits.h"

#include <charconv>
#include <cstdlib>

namespace rtl::detail {

namespace {

void Trim(FloatDigits& d)
{
    // Each leading zero removed shifts the point, so the exponent drops by one per zero; a string
    // of only zeros ends as the empty zero form with exponent 0.
    size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0')
        ++lead;
    d.digits.erase(0, lead);
    d.exponent -= static_cast<int>(lead);
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty())
        d.exponent = 0;
}

// Keeps the first `keep` digits, rounding half away from zero on the next one.
void KeepDigits(FloatDigits& d, int keep)
{
    if (keep >= static_cast<int>(d.digits.size()))
        return;
    if (keep < 0) {
        d.digits.clear();
        d.exponent = 0;
        return;
    }
    // Worked case: digits "1995" with exponent 1 (1.995), keeping 3. The dropped '5' rounds up,
    // the carry turns "199" into "200", and Trim leaves "2" with exponent 1. When every kept digit
    // is 9, as with 0.999 kept to 2, a leading '1' is added and the exponent rises, giving "1"
    // with exponent 1.
    const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') {
            d.digits[static_cast<size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[static_cast<size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    Trim(d);
}

} // namespace

FloatDigits ToDigits(double value, int significant)
{
    FloatDigits d;
    if (significant < 1)
        significant = 1;
    if (significant > 40)
        significant = 40;
    d.negative = value < 0;
    if (value == 0)
        return d;
    char buf[80];
    const auto result = std::to_chars(
        buf, buf + sizeof buf, value < 0 ? -value : value, std::chars_format::scientific, significant - 1);
    const std::string text(buf, result.ptr);
    const size_t e = text.find('e');
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            d.digits += text[i];
    // The text's exponent belongs to the d.ddd form, and adding one converts it to the 0.ddd form,
    // so "1.2346e+03" becomes digits "12346" with exponent 4.
    d.exponent = std::atoi(text.c_str() + e + 1) + 1;
    Trim(d);
    return d;
}

void RoundToDecimals(FloatDigits& d, int decimals)
{
    if (d.digits.empty())
        return;
    // keep counts the digits left before the cut. For 1234.56 (exponent 4), 1 decimal keeps 5
    // digits and gives 1234.6, while -2 keeps 2 and gives 1200. A negative keep means the value is
    // under a tenth of the last kept place, so it becomes zero.
    const int keep = d.exponent + decimals;
    if (keep < 0) {
        d.digits.clear();
        d.exponent = 0;
        return;
    }
    if (keep == 0) {
        // Only the rounding digit remains: 0.5 and up rounds to one unit of the last place.
        const bool up = d.digits[0] >= '5';
        d.digits = up ? "1" : "";
        d.exponent = up ? d.exponent + 1 : 0;
        return;
    }
    KeepDigits(d, keep);
}

void RoundToSignificant(FloatDigits& d, int significant)
{
    KeepDigits(d, significant);
}

std::string FixedText(const FloatDigits& d, int decimals, const std::string& point)
{
    std::string out;
    if (d.negative && !d.digits.empty())
        out += '-';
    const int n = static_cast<int>(d.digits.size());
    auto digitAt = [&](int position) { // position 0 = first digit after the point's left side
        return position >= 0 && position < n ? d.digits[static_cast<size_t>(position)] : '0';
    };
    if (d.exponent <= 0) {
        out += '0';
    } else {
        for (int i = 0; i < d.exponent; ++i)
            out += digitAt(i);
    }
    if (decimals > 0) {
        out += point;
        for (int i = 0; i < decimals; ++i)
            out += digitAt(d.exponent + i);
    }
    return out;
}

} // namespace rtl::detail
