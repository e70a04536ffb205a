#pragma once

// Answers that a caller receives in its own character buffer.

#include <algorithm>
#include <cstring>
#include <string_view>

namespace win {

// Cut to the buffer's `chars` (terminator included) and always terminated; a buffer without room
// for anything is left alone. Answers the characters copied, terminator not counted.
inline int CopyToBuffer(std::string_view text, char* out, int chars)
{
    if (!out || chars <= 0)
        return 0;
    const size_t n = std::min(text.size(), static_cast<size_t>(chars - 1));
    std::memcpy(out, text.data(), n);
    out[n] = 0;
    return static_cast<int>(n);
}

} // namespace win
