#pragma once

// Formatted text in a rectangle. Text is UTF-8; a count is in bytes, -1 meaning the whole text.
// The std::string overloads take DT_MODIFYSTRING: the text then becomes what was shown (with
// its ellipsis), sized from the text itself.

#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/TextTypes.h"

#include <string>
#include <string_view>

namespace win {

// Answers the height of the text (with DT_VCENTER or DT_BOTTOM: from the rectangle's top to the
// text's bottom), 0 on failure. DT_CALCRECT measures only and sets rect to the text's bounds.
int DrawText(HDC dc, std::string_view text, int count, RECT* rect, UINT format);
int DrawText(HDC dc, std::string& text, int count, RECT* rect, UINT format);
int DrawTextEx(HDC dc, std::string_view text, int count, RECT* rect, UINT format, DRAWTEXTPARAMS* params);
int DrawTextEx(HDC dc, std::string& text, int count, RECT* rect, UINT format, DRAWTEXTPARAMS* params);

inline int DrawTextA(HDC dc, std::string_view text, int count, RECT* rect, UINT format)
{
    return DrawText(dc, text, count, rect, format);
}
inline int DrawTextA(HDC dc, std::string& text, int count, RECT* rect, UINT format)
{
    return DrawText(dc, text, count, rect, format);
}

} // namespace win
