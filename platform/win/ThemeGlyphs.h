#pragma once

// The small marks the visual style draws on its parts: check marks, arrows, crosses, grippers.

#include "platform/win/ThemeLook.h"
#include "platform/base/Types.h"

#include <string>
#include <vector>

namespace win {

// The glyph as rows of '#' (ink) and '.' (untouched), size.cx by size.cy; empty for
// ThemeGlyph::None and GripDots (which repeats along its rectangle).
std::vector<std::string> GlyphPattern(ThemeGlyph glyph, SIZE size);
// Where in rect the glyph lands: centred at its size.
RECT GlyphRect(ThemeGlyph glyph, const RECT& rect, SIZE size);
void DrawGlyph(HDC dc, ThemeGlyph glyph, const RECT& rect, SIZE size, COLORREF color);

} // namespace win
