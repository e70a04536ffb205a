#pragma once

// Character classes the string and number routines share: what they trim and split on (space and
// every control character) and what they read as a hexadecimal digit.

namespace rtl {

inline bool IsBlankOrControl(char c) noexcept
{
    return static_cast<unsigned char>(c) <= ' ';
}

// The value of a hexadecimal digit (either case), or -1 for any other character.
constexpr int HexDigitValue(char c) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace rtl
