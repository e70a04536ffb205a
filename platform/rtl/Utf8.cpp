/*
 * Implements the UTF-8 helpers. SequenceLength checks one encoded character, and the walking,
 * decoding and comparing functions all build on it: a byte it rejects counts as a one-byte
 * character (U+FFFD when decoded), so every loop still advances. Case mapping below U+0080 is done
 * by hand. Above that it goes through towlower_l/towupper_l with a lazily created UTF-8 locale,
 * and characters stay unchanged when no such locale exists. CompareText, SameText, UpperCase,
 * LowerCase and the Trim functions work byte by byte, while the Ansi functions decode characters
 * first.
 */
#include "platform/rtl/Utf8.h"

#include "platform/rtl/CharClass.h"

#include <cwctype>
#include <locale.h>

namespace rtl {

namespace {

// Length of a well-formed sequence starting at pos, or 0 when the bytes there are malformed.
size_t SequenceLength(std::string_view t, size_t pos) noexcept
{
    const auto b0 = static_cast<unsigned char>(t[pos]);
    size_t len = 0;
    char32_t min = 0;
    if (b0 < 0x80)
        return 1;
    // Lead bytes C0, C1 and F5–FF fall through to the rejecting branch. min is the smallest value
    // a sequence of this length may encode, so overlong forms fail the check below; for example E0
    // 80 80 decodes to 0, which is below 0x800.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as malformed, which also keeps the loop
    // below from reading past t.
    if (pos + len > t.size())
        return 0;
    // Worked example with E2 82 AC: len is 3, so the mask 0xFF >> 4 keeps the lead's low four bits
    // (0x2). Then (0x2 << 6) | 0x02 = 0x82 and (0x82 << 6) | 0x2C = 0x20AC, which is at least
    // 0x800, so 3 is returned.
    char32_t c = b0 & (0xFF >> (len + 1));
    for (size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(t[pos + i]);
        if ((b & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (b & 0x3F);
    }
    // Values past U+10FFFF, such as F4 90 80 80, and UTF-16 surrogate values are refused as well.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return len;
}

locale_t Utf8Locale()
{
    // Created once, on first use. C.UTF-8 is tried before en_US.UTF-8, and the result stays null
    // when neither exists.
    static const locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        if (l == static_cast<locale_t>(nullptr))
            l = newlocale(LC_CTYPE_MASK, "en_US.UTF-8", static_cast<locale_t>(nullptr));
        return l;
    }();
    return loc;
}

template<class Map> std::string MapChars(std::string_view text, Map map)
{
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t len = SequenceLength(text, pos);
        if (len == 0) {
            out += text[pos++]; // a malformed byte passes through untouched
            continue;
        }
        // DecodeChar advances the index it is given, so it gets a copy. pos then moves by the
        // length already validated here, which is the same length DecodeChar decodes.
        size_t p = pos;
        AppendChar(out, map(DecodeChar(text, p)));
        pos += len;
    }
    return out;
}

int Sign(long v) noexcept
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

} // namespace

size_t CharLength(std::string_view text, size_t pos) noexcept
{
    // At or past the end the length is 0; a malformed byte reports 1 so callers always make
    // progress.
    if (pos >= text.size())
        return 0;
    const size_t len = SequenceLength(text, pos);
    return len == 0 ? 1 : len;
}

size_t CharNext(std::string_view text, size_t pos) noexcept
{
    if (pos >= text.size())
        return text.size();
    return pos + CharLength(text, pos);
}

size_t CharPrev(std::string_view text, size_t pos) noexcept
{
    if (pos > text.size())
        pos = text.size();
    if (pos == 0)
        return 0;
    // Step back over at most three continuation bytes to a lead byte whose sequence ends at pos.
    for (size_t back = 2; back <= 4 && back <= pos; ++back) {
        // Example with 61 C3 A9 and pos 3: back 2 reaches the lead C3, whose 2-byte sequence ends
        // exactly at pos, so 1 is returned. When the lead's sequence does not end at pos, the byte
        // just before pos is treated as one character.
        const size_t start = pos - back;
        const auto b = static_cast<unsigned char>(text[start]);
        if ((b & 0xC0) == 0x80)
            continue;
        if (SequenceLength(text, start) == back)
            return start;
        break;
    }
    return pos - 1;
}

char32_t DecodeChar(std::string_view text, size_t& pos) noexcept
{
    // Past the end it answers 0 without moving pos.
    if (pos >= text.size())
        return 0;
    const size_t len = SequenceLength(text, pos);
    if (len == 0) {
        ++pos;
        return 0xFFFD;
    }
    const auto b0 = static_cast<unsigned char>(text[pos]);
    char32_t c = len == 1 ? b0 : (b0 & (0xFF >> (len + 1)));
    for (size_t i = 1; i < len; ++i)
        c = (c << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
    pos += len;
    return c;
}

void AppendChar(std::string& out, char32_t c)
{
    // Values no UTF-8 sequence may hold are written as U+FFFD, so the output stays well-formed.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char32_t CharLower(char32_t c) noexcept
{
    // ASCII is mapped by hand, so it works even without the locale.
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    const locale_t loc = Utf8Locale();
    if (loc == static_cast<locale_t>(nullptr))
        return c;
    return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), loc));
}

char32_t CharUpper(char32_t c) noexcept
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') ? c - 32 : c;
    const locale_t loc = Utf8Locale();
    if (loc == static_cast<locale_t>(nullptr))
        return c;
    return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), loc));
}

std::string CharLowerBuff(std::string_view text)
{
    return MapChars(text, CharLower);
}
std::string CharUpperBuff(std::string_view text)
{
    return MapChars(text, CharUpper);
}
std::string AnsiUpperCase(std::string_view text)
{
    return CharUpperBuff(text);
}
std::string AnsiLowerCase(std::string_view text)
{
    return CharLowerBuff(text);
}

std::string UpperCase(std::string_view text)
{
    // Only a–z change; every byte of a multi-byte character lies outside that range and is copied
    // unchanged.
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return out;
}

std::string LowerCase(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return out;
}

int CompareStr(std::string_view a, std::string_view b) noexcept
{
    return Sign(a.compare(b));
}

int CompareText(std::string_view a, std::string_view b) noexcept
{
    // Bytes are compared as unsigned values with only A–Z folded. For example, "abc" against "ABD"
    // differs at the third byte, c < d, giving -1. When one text is a prefix of the other, the
    // shorter sorts first.
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        auto ca = static_cast<unsigned char>(a[i]);
        auto cb = static_cast<unsigned char>(b[i]);
        if (ca >= 'A' && ca <= 'Z')
            ca += 32;
        if (cb >= 'A' && cb <= 'Z')
            cb += 32;
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool SameText(std::string_view a, std::string_view b) noexcept
{
    // Unequal lengths are answered without scanning.
    return a.size() == b.size() && CompareText(a, b) == 0;
}

int AnsiCompareText(std::string_view a, std::string_view b) noexcept
{
    size_t pa = 0;
    size_t pb = 0;
    // The loop stops as soon as either text runs out, and two different malformed bytes both
    // decode to U+FFFD and count as equal. For example, "a" against "ab" leaves part of b unread,
    // giving -1.
    while (pa < a.size() && pb < b.size()) {
        const char32_t ca = CharLower(DecodeChar(a, pa));
        const char32_t cb = CharLower(DecodeChar(b, pb));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (pa < a.size())
        return 1;
    if (pb < b.size())
        return -1;
    return 0;
}

int AnsiCompareStr(std::string_view a, std::string_view b) noexcept
{
    // Example: "a" against "A" folds equal. At the first differing character, a is its own lower
    // case and A is not, so -1.
    if (const int folded = AnsiCompareText(a, b); folded != 0)
        return folded;
    // Same letters: the first difference in case decides, lower case first.
    size_t pa = 0;
    size_t pb = 0;
    while (pa < a.size() && pb < b.size()) {
        const char32_t ca = DecodeChar(a, pa);
        const char32_t cb = DecodeChar(b, pb);
        if (ca != cb) {
            const bool aLower = CharLower(ca) == ca;
            const bool bLower = CharLower(cb) == cb;
            if (aLower != bLower)
                return aLower ? -1 : 1;
            return ca < cb ? -1 : 1;
        }
    }
    return 0;
}

bool AnsiSameText(std::string_view a, std::string_view b) noexcept
{
    return AnsiCompareText(a, b) == 0;
}

std::string Trim(std::string_view text)
{
    size_t b = 0;
    size_t e = text.size();
    // Bytes are tested one at a time from each end; an all-blank text gives an empty string
    // because b meets e.
    while (b < e && IsBlankOrControl(text[b]))
        ++b;
    while (e > b && IsBlankOrControl(text[e - 1]))
        --e;
    return std::string(text.substr(b, e - b));
}

std::string TrimLeft(std::string_view text)
{
    size_t b = 0;
    while (b < text.size() && IsBlankOrControl(text[b]))
        ++b;
    return std::string(text.substr(b));
}

std::string TrimRight(std::string_view text)
{
    size_t e = text.size();
    while (e > 0 && IsBlankOrControl(text[e - 1]))
        --e;
    return std::string(text.substr(0, e));
}

} // namespace rtl
