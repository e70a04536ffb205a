#pragma once

// Text metrics and text output on a device context. Text is UTF-8; a count is in bytes, -1
// (or any negative count) meaning the whole text. Per-character arrays (spacing, partial
// extents, fit counts) count decoded characters.

#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/TextTypes.h"

#include <string_view>

namespace win {

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
inline BOOL GetTextMetricsA(HDC dc, TEXTMETRIC* metrics)
{
    return GetTextMetrics(dc, metrics);
}

BOOL GetTextExtentPoint32(HDC dc, std::string_view text, int count, SIZE* size);
inline BOOL GetTextExtentPoint32A(HDC dc, std::string_view text, int count, SIZE* size)
{
    return GetTextExtentPoint32(dc, text, count, size);
}

// fit (optional) receives how many characters fit in maxExtent; partialExtents (optional, one
// per character) the extent up to and including each character.
BOOL GetTextExtentExPoint(
    HDC dc, std::string_view text, int count, int maxExtent, int* fit, int* partialExtents, SIZE* size);
inline BOOL GetTextExtentExPointA(
    HDC dc, std::string_view text, int count, int maxExtent, int* fit, int* partialExtents, SIZE* size)
{
    return GetTextExtentExPoint(dc, text, count, maxExtent, fit, partialExtents, size);
}

// Advances of the code points first..last.
BOOL GetCharWidth(HDC dc, UINT first, UINT last, int* widths);
inline BOOL GetCharWidth32(HDC dc, UINT first, UINT last, int* widths)
{
    return GetCharWidth(dc, first, last, widths);
}
inline BOOL GetCharWidthA(HDC dc, UINT first, UINT last, int* widths)
{
    return GetCharWidth(dc, first, last, widths);
}

// The reference point (x, y) is placed by the DC's text alignment; the text is drawn in the
// text colour, on the background colour when the background mode is OPAQUE. ETO_OPAQUE fills
// rect with the background colour first, ETO_CLIPPED clips to it; spacing (optional) gives
// each character's advance.
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, std::string_view text, int count = -1,
    const INT* spacing = nullptr);
inline BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, std::string_view text,
    int count = -1, const INT* spacing = nullptr)
{
    return ExtTextOut(dc, x, y, options, rect, text, count, spacing);
}
BOOL TextOut(HDC dc, int x, int y, std::string_view text, int count = -1);
inline BOOL TextOutA(HDC dc, int x, int y, std::string_view text, int count = -1)
{
    return TextOut(dc, x, y, text, count);
}

} // namespace win
