/*
 * Checks that DecodeUtf8 turns UTF-8 bytes into code points and that EncodeUtf8 reverses it. It
 * also checks that DecodeUtf8WithOffsets records where each character starts, and that malformed
 * input decodes to replacement characters.
 */
#include "platform/gdi/TextUtf8.h"

#include <gtest/gtest.h>

using gdi::DecodeUtf8;
using gdi::DecodeUtf8WithOffsets;
using gdi::EncodeUtf8;

TEST(TextUtf8, DecodesAndEncodesEveryLength)
{
    const std::string text = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"; // A é € 😀
    EXPECT_EQ(DecodeUtf8(text), (std::u32string { U'A', U'\u00E9', U'\u20AC', U'\U0001F600' }));
    EXPECT_EQ(EncodeUtf8(DecodeUtf8(text)), text);
    // The four characters take 1, 2, 3 and 4 bytes, so they start at offsets 0, 1, 3 and 6.
    const auto withOffsets = DecodeUtf8WithOffsets(text);
    ASSERT_EQ(withOffsets.size(), 4u);
    EXPECT_EQ(withOffsets[1].offset, 1u);
    EXPECT_EQ(withOffsets[2].offset, 3u);
    EXPECT_EQ(withOffsets[3].offset, 6u);
}

TEST(TextUtf8, MalformedBytesBecomeReplacementCharacters)
{
    struct Case {
        std::string bytes;
        std::u32string decoded;
    };
    // In each case every byte that cannot belong to a valid sequence yields its own U+FFFD.
    // Decoding resumes at the next byte, so a following ASCII character survives.
    const Case cases[] = {
        { "\x80"
          "a",
            U"\uFFFDa" }, // stray continuation byte
        { "\xC3", U"\uFFFD" }, // truncated at the end
        { "\xE2\x82"
          "a",
            U"\uFFFD\uFFFDa" }, // truncated in the middle
        { "\xC0\xAF", U"\uFFFD\uFFFD" }, // overlong
        { "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD" }, // surrogate
        { "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD" }, // beyond U+10FFFF
        { "\xFF", U"\uFFFD" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeUtf8(c.bytes), c.decoded) << testing::PrintToString(c.bytes);
}
