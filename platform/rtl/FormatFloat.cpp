// FormatFloat: number pictures ("#,##0.00", "0.0E+00", "0.00;(0.00);zero").
#include "platform/rtl/NumConv.h"

#include "platform/rtl/FloatDigits.h"
#include "platform/rtl/Locale.h"

#include <cmath>
#include <vector>

namespace rtl {

namespace {

// One piece of a parsed picture: a digit placeholder before or after the point, the point itself,
// merged literal text, or the exponent marker, whose text keeps the 'E' or 'e' as written.
struct Token {
    enum Kind { IntDigit, FracDigit, Point, Literal, Exponent } kind;
    char placeholder = '0'; // '0' or '#'
    std::string text; // literal text
};

struct Section {
    std::vector<Token> tokens;
    int intCount = 0;
    // minInt counts the placeholders from the first integer '0' up to the point, so "#,#00.0#" has
    // intCount 4 and minInt 2.
    int minInt = 0;
    int fracCount = 0;
    // minFrac is the position of the last fraction '0', so "0.0#" shows at least one decimal and
    // at most two.
    int minFrac = 0;
    bool grouping = false;
    bool scientific = false;
    bool exponentAlwaysSigned = false;
    // exponentDigits is the minimum exponent width, the count of '0's after "E+" or "E-".
    int exponentDigits = 0;
};

std::vector<std::string_view> SplitSections(std::string_view pattern)
{
    std::vector<std::string_view> sections;
    size_t start = 0;
    char quote = 0;
    // Only a ';' outside quotes splits, and at most twice, so any later ';' stays in the third
    // section. An unclosed quote runs to the end.
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';' && sections.size() < 2) {
            sections.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(pattern.substr(start));
    return sections;
}

Section Parse(std::string_view text)
{
    Section s;
    bool afterPoint = false;
    int firstZero = -1;
    auto literal = [&](std::string t) {
        if (!s.tokens.empty() && s.tokens.back().kind == Token::Literal)
            s.tokens.back().text += t;
        else
            s.tokens.push_back({ Token::Literal, '0', std::move(t) });
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Once the exponent is read, every later character, digits included, is literal text.
        if (s.scientific) {
            literal(std::string(1, c));
            continue;
        }
        if (c == '0' || c == '#') {
            if (afterPoint) {
                s.tokens.push_back({ Token::FracDigit, c, {} });
                ++s.fracCount;
                if (c == '0')
                    s.minFrac = s.fracCount;
            } else {
                if (c == '0' && firstZero < 0)
                    firstZero = s.intCount;
                s.tokens.push_back({ Token::IntDigit, c, {} });
                ++s.intCount;
            }
        } else if (c == '.' && !afterPoint) {
            // Only the first '.' is the point; a second one falls through to literal text.
            afterPoint = true;
            s.tokens.push_back({ Token::Point, '0', {} });
        } else if (c == ',') {
            // A comma anywhere only switches grouping on and prints nothing itself.
            s.grouping = true;
        } else if ((c == 'E' || c == 'e') && i + 1 < text.size()
            && (text[i + 1] == '+' || text[i + 1] == '-')) {
            s.scientific = true;
            s.exponentAlwaysSigned = text[i + 1] == '+';
            i += 2;
            while (i < text.size() && text[i] == '0') {
                ++s.exponentDigits;
                ++i;
            }
            // Steps back onto the last exponent zero (or onto the sign when none follow), since
            // the loop's ++i moves past it.
            --i;
            s.tokens.push_back({ Token::Exponent, '0', std::string(1, c) });
        } else if (c == '\'' || c == '"') {
            // Quoted text is copied without its quotes, and an unclosed quote takes the rest of
            // the section.
            const size_t end = text.find(c, i + 1);
            const size_t stop = end == std::string_view::npos ? text.size() : end;
            literal(std::string(text.substr(i + 1, stop - i - 1)));
            i = stop;
        } else {
            literal(std::string(1, c));
        }
    }
    s.minInt = firstZero < 0 ? 0 : s.intCount - firstZero;
    return s;
}

std::string Render(const Section& s, double magnitude, bool withMinus, const LocaleInfo& locale)
{
    detail::FloatDigits d;
    int exponent = 0;
    if (s.scientific) {
        // Scientific pictures round to as many significant digits as they have placeholders, then
        // move the point so exactly intDigits digits sit before it. For example, 1234.5 with
        // "0.00E+00" rounds to "123" with exponent 4, leaving exponent 3 and printing 1.23E+03.
        const int intDigits = std::max(1, s.intCount);
        d = detail::ToDigits(magnitude, 18);
        detail::RoundToSignificant(d, intDigits + s.fracCount);
        if (!d.digits.empty()) {
            exponent = d.exponent - intDigits;
            d.exponent = intDigits;
        }
    } else {
        d = detail::ToDigits(magnitude, 18);
        detail::RoundToDecimals(d, s.fracCount);
    }
    // The sign comes only from withMinus or from the negative section's own literals.
    d.negative = false;

    // Integer digits, without leading zeros, padded to the picture's required count.
    std::string intDigits;
    // A value below one yields no integer digits, so "#.##" prints 0.5 as ".5" unless minInt asks
    // for zeros.
    for (int i = 0; i < d.exponent; ++i)
        intDigits += i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(i)] : '0';
    while (static_cast<int>(intDigits.size()) < s.minInt)
        intDigits.insert(intDigits.begin(), '0');
    std::string fracDigits;
    for (int i = 0; i < s.fracCount; ++i) {
        const int at = d.exponent + i;
        fracDigits
            += at >= 0 && at < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(at)] : '0';
    }
    // Trailing fraction zeros are dropped down to minFrac, so under "0.0#" the fraction "50" of
    // 1.5 becomes "5" and prints 1.5.
    while (static_cast<int>(fracDigits.size()) > s.minFrac && fracDigits.back() == '0')
        fracDigits.pop_back();

    std::string out;
    if (withMinus && (!d.digits.empty()))
        out += '-';
    const int n = static_cast<int>(intDigits.size());
    auto emitInt = [&](int from, int to) { // digits [from, to) of intDigits, with grouping
        for (int j = from; j < to; ++j) {
            out += intDigits[static_cast<size_t>(j)];
            const int remaining = n - 1 - j;
            // A separator follows any digit that has a positive multiple of three digits to its
            // right, so 1234567 gives 1,234,567.
            if (s.grouping && remaining > 0 && remaining % 3 == 0)
                out += locale.thousandSeparator;
        }
    };
    int intSeen = 0;
    int fracSeen = 0;
    bool intEmitted = false;
    for (const Token& t : s.tokens) {
        switch (t.kind) {
        case Token::IntDigit: {
            // Placeholder k shows digit n - intCount + k; the first also shows any surplus digits.
            const int at = n - s.intCount + intSeen;
            // With "#0" and 12345, n is 5 and intCount is 2, so the first placeholder prints "123"
            // then "4" and the second prints "5". When there are fewer digits than placeholders,
            // the leading ones get a negative index and print nothing.
            if (intSeen == 0 && at > 0)
                emitInt(0, at);
            if (at >= 0)
                emitInt(at, at + 1);
            ++intSeen;
            intEmitted = true;
            break;
        }
        case Token::Point:
            // A picture with no integer placeholders, such as ".00", prints its integer digits at
            // the point.
            if (!intEmitted) {
                emitInt(0, n);
                intEmitted = true;
            }
            // The separator appears only if fraction digits survived trimming, so "0.##" prints
            // 3.0 as "3".
            if (!fracDigits.empty())
                out += locale.decimalSeparator;
            break;
        case Token::FracDigit:
            if (fracSeen < static_cast<int>(fracDigits.size()))
                out += fracDigits[static_cast<size_t>(fracSeen)];
            ++fracSeen;
            break;
        case Token::Literal:
            out += t.text;
            break;
        case Token::Exponent: {
            if (!intEmitted) {
                emitInt(0, n);
                intEmitted = true;
            }
            out += t.text;
            // A '-' is always written for negative exponents, and a '+' only when the picture used
            // "E+".
            if (exponent < 0)
                out += '-';
            else if (s.exponentAlwaysSigned)
                out += '+';
            std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
            while (static_cast<int>(e.size()) < s.exponentDigits)
                e.insert(e.begin(), '0');
            out += e;
            break;
        }
        }
    }
    return out;
}

} // namespace

std::string FormatFloat(std::string_view pattern, double value)
{
    // An empty pattern, infinity and NaN fall back to FloatToStr.
    if (pattern.empty() || !std::isfinite(value))
        return FloatToStr(value);
    const auto locale = CurrentLocale();
    const auto sections = SplitSections(pattern);
    const Section first = Parse(sections[0]);
    // Zero, -0.0 included, takes a non-empty third section. A negative value takes a non-empty
    // second section and prints its magnitude without a minus, so "0.00;(0.00);zero" gives (1.50)
    // for -1.5 and zero for 0. Empty sections fall back to the first, which then adds the minus.
    if (value == 0 && sections.size() >= 3 && !sections[2].empty())
        return Render(Parse(sections[2]), 0, false, *locale);
    // A negative value that rounds to zero still uses this section, so -0.001 prints (0.00).
    if (value < 0 && sections.size() >= 2 && !sections[1].empty())
        return Render(Parse(sections[1]), -value, false, *locale);
    return Render(first, std::fabs(value), value < 0, *locale);
}

} // namespace rtl
