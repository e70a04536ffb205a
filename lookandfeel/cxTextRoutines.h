#pragma once

// Text measuring and drawing of the look-and-feel library: thin wrappers of the platform's text
// calls (a character count of -1 means the whole text), the library's own text-flag bits, the
// smallest rectangle for a text in a number of rows, line breaking and end ellipses. The toolbar
// framework calls cxDrawText, cxExtTextOut, cxGetTextExtentPoint32 and cxGetWritingDirection;
// the canvas and the painters call the rest. User-interface thread only.

#include "platform/gdi/TextTypes.h"
#include "platform/rtl/StringList.h"
#include "platform/vcl/Font.h"
#include "platform/base/Types.h"

#include <string>

namespace lookandfeel {

class TcxCanvas;

// The library's text-flag bits (combined by callers, translated by cxFlagsToDTFlags).
inline constexpr int CXTO_LEFT = 1;
inline constexpr int CXTO_RIGHT = 2;
inline constexpr int CXTO_CENTER_HORIZONTALLY = 4;
inline constexpr int CXTO_TOP = 8;
inline constexpr int CXTO_BOTTOM = 16;
inline constexpr int CXTO_CENTER_VERTICALLY = 32;
inline constexpr int CXTO_SINGLELINE = 64;
inline constexpr int CXTO_NOCLIP = 128;
inline constexpr int CXTO_EXPANDTABS = 256;
inline constexpr int CXTO_SHOWPREFIX = 512;
inline constexpr int CXTO_WORDBREAK = 1024;
inline constexpr int CXTO_END_ELLIPSIS = 2048;
inline constexpr int CXTO_CALCRECT = 4096;
inline constexpr int CXTO_PATH_ELLIPSIS = 8192;
inline constexpr int CXTO_DONT_BREAK_INSIDE_WORDS = 16384;

enum TcxAlignmentVert { vaTop, vaBottom, vaCenter };
// Indexed by the class framework's alignment (left, right, centre) and by TcxAlignmentVert.
inline constexpr int cxAlignmentsHorz[3] = { CXTO_LEFT, CXTO_RIGHT, CXTO_CENTER_HORIZONTALLY };
inline constexpr int cxAlignmentsVert[3] = { CXTO_TOP, CXTO_BOTTOM, CXTO_CENTER_VERTICALLY };
inline constexpr win::UINT SystemAlignmentsHorz[3] = { win::DT_LEFT, win::DT_RIGHT, win::DT_CENTER };
inline constexpr win::UINT SystemAlignmentsVert[3] = { win::DT_TOP, win::DT_BOTTOM, win::DT_VCENTER };

inline constexpr win::RECT cxEmptyRect { 0, 0, 0, 0 };

// DrawText's answer (the text height, 0 on failure); with DT_CALCRECT the rectangle gets the bounds.
int cxDrawText(win::HDC dc, const std::string& text, win::RECT& rect, win::UINT format, int count = -1);
bool cxExtTextOut(win::HDC dc, const std::string& text, const win::POINT& point, const win::RECT& clip,
    win::UINT options, int count = -1);
bool cxExtTextOut(
    win::HDC dc, const std::string& text, const win::POINT& point, win::UINT options, int count = -1);
bool cxGetTextExtentPoint32(win::HDC dc, const std::string& text, win::SIZE& size, int count = -1);
// 1 (right to left) or 0; DEFAULT_CHARSET stands for the screen font's character set.
int cxGetWritingDirection(win::BYTE charset, const std::string& text);
win::UINT cxFlagsToDTFlags(int flags);

// Measured on the screen with the font (its size replaced by `fontSize` when that is not 0).
win::SIZE cxTextExtent(const vcl::TFont* font, const std::string& text, int fontSize = 0);
int cxTextWidth(const vcl::TFont* font, const std::string& text, int fontSize = 0);
int cxTextHeight(const vcl::TFont* font, const std::string& text = "Wg", int fontSize = 0);
win::SIZE cxTextSize(win::HDC dc, const std::string& text);
// The smallest rectangle (from 0, 0) that holds the text in at most `rows` rows; empty for rows <= 0.
// With fullHeight the bottom is the height of all the rows.
win::RECT cxGetTextRect(win::HDC dc, const std::string& text, int rows, bool fullHeight = false);
win::RECT cxGetTextRect(const vcl::TFont* font, const std::string& text, int rows, bool fullHeight = false);
// Appends the lines into which the text breaks at the rectangle's width.
void cxGetTextLines(const std::string& text, win::HDC dc, const win::RECT& rect, rtl::TStrings* lines);
void cxGetTextLines(const std::string& text, TcxCanvas* canvas, const win::RECT& rect, rtl::TStrings* lines);
// The text cut with an end ellipsis to fit `width` on one line ("" for width < 1). dc 0: the
// screen; font 0: the DC's own font.
std::string cxGetStringAdjustedToWidth(win::HDC dc, win::HFONT font, const std::string& text, int width);
std::string cxGetStringAdjustedToWidth(const vcl::TFont* font, const std::string& text, int width);
int cxGetScreenPixelsPerInch(bool horizontal);

} // namespace lookandfeel
