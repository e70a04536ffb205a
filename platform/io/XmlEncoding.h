#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace io {

// 1-based line and column of a place in UTF-8 text; the column counts characters.
struct TextPosition {
    int line = 1;
    int column = 1;
};

TextPosition PositionInUtf8(std::string_view text, std::size_t offset);

// The characters of an XML document's bytes, as UTF-8. The encoding is taken from a byte-order mark
// (UTF-8, UTF-16 LE or BE), from the layout of "<?" in UTF-16 without one, or else from the XML
// declaration of an 8-bit document: UTF-8 (also when none is declared), US-ASCII, ISO-8859-1 or
// Windows-1252. Definition files written on Windows often declare the last one.
// Raises EDOMParseError (without a source name) for truncated or broken UTF-16 and for a declared
// encoding outside that list: guessing would turn names into garbage without a word.
std::string DecodeXmlText(std::string_view bytes);

} // namespace io
