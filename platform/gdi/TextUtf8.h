#pragma once

// Text is kept as UTF-8 everywhere and decoded only where it is measured or drawn.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gdi {

// A decoded character and the byte offset of its first byte in the source.
struct DecodedChar {
    char32_t ch;
    uint32_t offset;
};

// Malformed bytes (stray continuation bytes, truncated or overlong sequences, surrogates) each
// become U+FFFD, so nothing is lost silently and decoding never reads past the end.
std::vector<DecodedChar> DecodeUtf8WithOffsets(std::string_view text);
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

// The byte count of a classic character count: a negative count means the whole text, a
// count beyond the text is cut to it.
std::string_view TextPrefix(std::string_view text, int count);

} // namespace gdi
