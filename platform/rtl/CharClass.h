#pragma once

// What the string routines trim and split on: space and every control character.

namespace rtl {

inline bool IsBlankOrControl(char c) noexcept
{
    return static_cast<unsigned char>(c) <= ' ';
}

} // namespace rtl
