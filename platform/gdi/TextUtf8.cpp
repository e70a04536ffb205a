/*
 * Converts between UTF-8 bytes and UTF-32 characters with the rtl decoder and encoder, and cuts a
 * text to a count of its leading bytes.
 */
#include "platform/gdi/TextUtf8.h"

#include "platform/rtl/Utf8.h"

namespace gdi {

std::vector<DecodedChar> DecodeUtf8WithOffsets(std::string_view text)
{
    std::vector<DecodedChar> out;
    // Each character takes at least one byte, so the byte count is an upper bound on the
    // characters produced.
    out.reserve(text.size());
    // The loop has no increment: DecodeChar moves i past the bytes it consumed, and offset is
    // taken before the call so it names the character's first byte.
    for (size_t i = 0; i < text.size();) {
        const auto offset = static_cast<uint32_t>(i);
        out.push_back({ rtl::DecodeChar(text, i), offset });
    }
    return out;
}

std::u32string DecodeUtf8(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();)
        out.push_back(rtl::DecodeChar(text, i));
    return out;
}

std::string EncodeUtf8(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t ch : text)
        rtl::AppendChar(out, ch);
    return out;
}

std::string_view TextPrefix(std::string_view text, int count)
{
    // A count equal to or beyond the size returns the whole text, e.g. 10 on a 4-byte text gives
    // those 4 bytes.
    if (count < 0 || static_cast<size_t>(count) >= text.size())
        return text;
    return text.substr(0, static_cast<size_t>(count));
}

} // namespace gdi
