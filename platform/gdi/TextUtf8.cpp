#include "platform/gdi/TextUtf8.h"

namespace gdi {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one character at text[i]; answers its length in bytes (at least 1).
size_t DecodeOne(std::string_view text, size_t i, char32_t& out)
{
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
        out = b0;
        return 1;
    }
    size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        value = b0 & 0x1F;
        minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        value = b0 & 0x0F;
        minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        value = b0 & 0x07;
        minimum = 0x10000;
    } else {
        out = kReplacement;
        return 1;
    }
    if (i + length > text.size()) {
        out = kReplacement;
        return 1;
    }
    for (size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) {
            out = kReplacement;
            return 1;
        }
        value = (value << 6) | (b & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        out = kReplacement;
        return 1;
    }
    out = value;
    return length;
}

} // namespace

std::vector<DecodedChar> DecodeUtf8WithOffsets(std::string_view text)
{
    std::vector<DecodedChar> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t ch = 0;
        const size_t n = DecodeOne(text, i, ch);
        out.push_back({ ch, static_cast<uint32_t>(i) });
        i += n;
    }
    return out;
}

std::u32string DecodeUtf8(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t ch = 0;
        i += DecodeOne(text, i, ch);
        out.push_back(ch);
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t ch)
{
    if (ch < 0x80) {
        out.push_back(static_cast<char>(ch));
    } else if (ch < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else if (ch < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
}

std::string EncodeUtf8(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t ch : text)
        AppendUtf8(out, ch);
    return out;
}

std::string_view TextPrefix(std::string_view text, int count)
{
    if (count < 0 || static_cast<size_t>(count) >= text.size())
        return text;
    return text.substr(0, static_cast<size_t>(count));
}

} // namespace gdi
