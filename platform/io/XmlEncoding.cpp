/*
 * Turns the raw bytes of an XML document into UTF-8 text, and finds places in that text by line
 * and column. DecodeXmlText picks the encoding in a fixed order: first a byte-order mark, then the
 * UTF-16 layout of "<?" when there is no mark, then the encoding named in an 8-bit document's
 * declaration. It then hands the bytes to DecodeUtf16 or DecodeSingleByte, or returns them
 * unchanged. Decoding failures go through FailDecoding, which reports the place reached in the
 * text decoded so far, counting characters the same way as PositionInUtf8.
 */
#include "platform/io/XmlEncoding.h"

#include "platform/io/XmlError.h"
#include "platform/rtl/Utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace io {

namespace {

[[noreturn]] void FailDecoding(const std::string& decoded, const std::string& reason)
{
    const TextPosition at = PositionInUtf8(decoded, decoded.size());
    throw EDOMParseError("", reason, at.line, at.column);
}

std::string DecodeUtf16(std::string_view bytes, bool bigEndian)
{
    std::string out;
    out.reserve(bytes.size());
    // Builds one 16-bit unit from the byte pair at i, in the requested byte order. The loop
    // condition ensures that i + 1 is in range.
    const auto unit = [&](std::size_t i) -> char16_t {
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char16_t>(bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0);
    };
    std::size_t i = 0;
    // Steps one unit at a time while a whole pair remains. A lone trailing byte leaves i one short
    // of the size, and the check after the loop catches it.
    for (; i + 1 < bytes.size(); i += 2) {
        const char16_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF) {
            // The low half needs bytes i + 2 and i + 3, so i + 3 must fall inside the text.
            if (i + 3 >= bytes.size())
                FailDecoding(out, "UTF-16 text ends inside a surrogate pair");
            const char16_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF)
                FailDecoding(out, "UTF-16 high surrogate without its low half");
            // Combines the two halves. For D83D DE00 this is (0x3D << 10) + 0x200 + 0x10000, which
            // gives U+1F600.
            rtl::AppendChar(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (low - 0xDC00));
            // Skips the low half that was just consumed; the loop step alone would only move past
            // the high half.
            i += 2;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            FailDecoding(out, "UTF-16 low surrogate without its high half");
        } else {
            rtl::AppendChar(out, u);
        }
    }
    if (i != bytes.size())
        FailDecoding(out, "UTF-16 text with an odd number of bytes");
    return out;
}

// Windows-1252 differs from ISO-8859-1 only in 0x80-0x9F; its five unassigned codes map to
// themselves, as the system's own conversion does.
constexpr std::array<char16_t, 32> kCp1252High = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020,
    0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C,
    0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };

std::string DecodeSingleByte(std::string_view bytes, bool cp1252)
{
    std::string out;
    // Some bytes above 0x7F take two or three bytes in UTF-8, so extra room is reserved up front.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // Only in cp1252 mode does a byte in 0x80-0x9F go through the table, indexed from 0x80
        // (0x85 reads entry 5). Every other byte becomes the code point of the same value.
        if (cp1252 && b >= 0x80 && b <= 0x9F)
            rtl::AppendChar(out, kCp1252High[b - 0x80]);
        else
            rtl::AppendChar(out, b);
    }
    return out;
}

// The encoding named by the XML declaration at the very start of an 8-bit document, or "".
std::string DeclaredEncoding(std::string_view bytes)
{
    // "<?xml-stylesheet ...?>" and the like are processing instructions, not the declaration.
    if (!bytes.starts_with("<?xml") || bytes.size() < 6
        || (bytes[5] != ' ' && bytes[5] != '\t' && bytes[5] != '\r' && bytes[5] != '\n'))
        return {};
    // Only the text before the first "?>" is searched, so an "encoding" further into the document
    // is not mistaken for the declaration's.
    const std::size_t end = bytes.find("?>");
    const std::string_view decl = bytes.substr(0, end == std::string_view::npos ? bytes.size() : end);
    std::size_t at = decl.find("encoding");
    if (at == std::string_view::npos)
        return {};
    // Moves past the word itself, then past optional whitespace, the '=' and more whitespace, as
    // the declaration grammar allows.
    at += 8;
    while (at < decl.size() && (decl[at] == ' ' || decl[at] == '\t' || decl[at] == '\r' || decl[at] == '\n'))
        ++at;
    if (at >= decl.size() || decl[at] != '=')
        return {};
    ++at;
    while (at < decl.size() && (decl[at] == ' ' || decl[at] == '\t' || decl[at] == '\r' || decl[at] == '\n'))
        ++at;
    if (at >= decl.size() || (decl[at] != '"' && decl[at] != '\''))
        return {};
    const char quote = decl[at++];
    const std::size_t close = decl.find(quote, at);
    if (close == std::string_view::npos)
        return {};
    // Lowercased so that "UTF-8" and "utf-8" compare equal in DecodeXmlText.
    return rtl::LowerCase(decl.substr(at, close - at));
}

} // namespace

// Counts one column per character by skipping UTF-8 continuation bytes (10xxxxxx). A newline
// starts the next line at column 1. An offset past the end is clamped to the end.
TextPosition PositionInUtf8(std::string_view text, std::size_t offset)
{
    TextPosition pos;
    offset = std::min(offset, text.size());
    for (std::size_t i = 0; i < offset; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == '\n') {
            ++pos.line;
            pos.column = 1;
        } else if ((b & 0xC0) != 0x80) {
            ++pos.column;
        }
    }
    return pos;
}

std::string DecodeXmlText(std::string_view bytes)
{
    // A UTF-8 mark is dropped and the rest is returned unchanged, whatever the declaration says.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return std::string(bytes.substr(3));
    if (bytes.starts_with("\xFF\xFE"))
        return DecodeUtf16(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF"))
        return DecodeUtf16(bytes.substr(2), true);
    // Without a mark, "<?" with a zero byte after each character means little-endian, and a zero
    // before each means big-endian. These bytes are decoded from the very start.
    if (bytes.starts_with(std::string_view("<\0?\0", 4)))
        return DecodeUtf16(bytes, false);
    if (bytes.starts_with(std::string_view("\0<\0?", 4)))
        return DecodeUtf16(bytes, true);

    const std::string encoding = DeclaredEncoding(bytes);
    // No declared encoding, or a UTF-8 or ASCII one, returns the bytes as they are.
    if (encoding.empty() || encoding == "utf-8" || encoding == "utf8" || encoding == "us-ascii"
        || encoding == "ascii")
        return std::string(bytes);
    if (encoding == "iso-8859-1" || encoding == "latin1" || encoding == "latin-1" || encoding == "iso8859-1")
        return DecodeSingleByte(bytes, false);
    if (encoding == "windows-1252" || encoding == "cp1252")
        return DecodeSingleByte(bytes, true);
    throw EDOMParseError("", "unsupported encoding \"" + encoding + "\"", 1, 1);
}

} // namespace io
