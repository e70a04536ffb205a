#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Character helpers over UTF-8 text. Positions are byte offsets; a malformed byte counts as one
// character so that walking a damaged text always ends.
namespace rtl {

// Offset of the character after the one at pos (the text's size at its end).
size_t CharNext(std::string_view text, size_t pos) noexcept;
// Offset of the character before pos (0 at the start).
size_t CharPrev(std::string_view text, size_t pos) noexcept;
// Byte length of the character at pos (0 at the end).
size_t CharLength(std::string_view text, size_t pos) noexcept;

// Decodes the character at pos (U+FFFD for a malformed sequence) and advances pos past it.
char32_t DecodeChar(std::string_view text, size_t& pos) noexcept;
void AppendChar(std::string& out, char32_t c);

// Unicode lower/upper case of every character (the system's character case mapping).
std::string CharLowerBuff(std::string_view text);
std::string CharUpperBuff(std::string_view text);
char32_t CharLower(char32_t c) noexcept;
char32_t CharUpper(char32_t c) noexcept;

// ASCII letters only, as the framework's UpperCase/LowerCase.
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);
// Every letter, as the framework's Ansi variants.
std::string AnsiUpperCase(std::string_view text);
std::string AnsiLowerCase(std::string_view text);

// Comparisons answer <0, 0 or >0. CompareText/SameText ignore ASCII case only; the Ansi variants
// compare characters, ignoring case by the Unicode mapping; AnsiCompareStr orders a letter's lower
// case before its upper case when the texts differ only in case.
int CompareStr(std::string_view a, std::string_view b) noexcept;
int CompareText(std::string_view a, std::string_view b) noexcept;
bool SameText(std::string_view a, std::string_view b) noexcept;
int AnsiCompareText(std::string_view a, std::string_view b) noexcept;
int AnsiCompareStr(std::string_view a, std::string_view b) noexcept;
bool AnsiSameText(std::string_view a, std::string_view b) noexcept;

// Remove characters up to and including the blank (control characters and spaces).
std::string Trim(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);

} // namespace rtl
