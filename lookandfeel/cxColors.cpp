/*
 * Maps colour names to TColor values and back through one fixed table, searched from the top, with
 * names matched regardless of case. Builds light shades by weighting the button-face, highlight
 * and window system colours in percent, clamping each channel, and snapping the result to the
 * nearest colour the screen can show. Also converts any TColor, system colours included, to an
 * RGBQUAD.
 */
#include "lookandfeel/cxColors.h"

#include "platform/gdi/NearestColor.h"
#include "platform/rtl/Arith.h"
#include "platform/win/Paint.h"
#include "platform/base/SysColors.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace lookandfeel {

namespace {

struct NamedColor {
    const char* name;
    TColor color;
};

// Written as #RRGGBB, stored as a TColor (red in the lowest byte).
constexpr TColor Rgb(uint32_t rrggbb)
{
    // Swaps the outer bytes of the written value: Rgb(0x0000FF) gives ((0 >> 16) & 0xFF) | 0 |
    // (0xFF << 16) = 0xFF0000.
    return static_cast<TColor>(((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) | ((rrggbb & 0xFF) << 16));
}

constexpr TColor Sys(int index)
{
    // System rows hold the value vcl::SysColor gives for the index. Rows sharing an index, such as
    // buttonface and threedface, share that value, and cxNameByColor returns the earlier one.
    return vcl::SysColor(index);
}

// The web colour names (one spelling per grey; "mediumpurple" stands twice, as the table always
// had it, and five rows keep the values the table always had), then the system colours.
constexpr std::array<NamedColor, 169> kColorsByName = { {
    { "aliceblue", Rgb(0xF0F8FF) },
    { "antiquewhite", Rgb(0xFAEBD7) },
    { "aqua", Rgb(0x00FFFF) },
    { "aquamarine", Rgb(0xFFD47F) },
    { "azure", Rgb(0xF0FFFF) },
    { "beige", Rgb(0xF5F5DC) },
    { "bisque", Rgb(0xFFE4C4) },
    { "black", Rgb(0x000000) },
    { "blanchedalmond", Rgb(0xFFFFCD) },
    { "blue", Rgb(0x0000FF) },
    { "blueviolet", Rgb(0x8A2BE2) },
    { "brown", Rgb(0xA52A2A) },
    { "burlywood", Rgb(0xDEB887) },
    { "cadetblue", Rgb(0x5F9EA0) },
    { "chartreuse", Rgb(0x7FFF00) },
    { "chocolate", Rgb(0xD2691E) },
    { "coral", Rgb(0xFF7F50) },
    { "cornflowerblue", Rgb(0x6495ED) },
    { "cornsilk", Rgb(0xFFF8DC) },
    { "crimson", Rgb(0xDC143C) },
    { "cyan", Rgb(0x00FFFF) },
    { "darkblue", Rgb(0x00008B) },
    { "darkcyan", Rgb(0x008B8B) },
    { "darkgoldenrod", Rgb(0xB8860B) },
    { "darkgray", Rgb(0xA9A9A9) },
    { "darkgreen", Rgb(0x006400) },
    { "darkkhaki", Rgb(0xBDB76B) },
    { "darkmagenta", Rgb(0x8B008B) },
    { "darkolivegreen", Rgb(0x556B2F) },
    { "darkorange", Rgb(0xFF8C00) },
    { "darkorchid", Rgb(0x9932CC) },
    { "darkred", Rgb(0x8B0000) },
    { "darksalmon", Rgb(0xE9967A) },
    { "darkseagreen", Rgb(0x8FBC8F) },
    { "darkslateblue", Rgb(0x483D8B) },
    { "darkslategray", Rgb(0x2F4F4F) },
    { "darkturquoise", Rgb(0x00CED1) },
    { "darkviolet", Rgb(0x9400D3) },
    { "deeppink", Rgb(0xFF1493) },
    { "deepskyblue", Rgb(0x00BFFF) },
    { "dimgray", Rgb(0x696969) },
    { "dodgerblue", Rgb(0x1E90FF) },
    { "firebrick", Rgb(0xB22222) },
    { "floralwhite", Rgb(0xFFFAF0) },
    { "forestgreen", Rgb(0x228B22) },
    { "fuchsia", Rgb(0xFF00FF) },
    { "gainsboro", Rgb(0xDCDCDC) },
    { "ghostwhite", Rgb(0xF8F8FF) },
    { "gold", Rgb(0xFFD700) },
    { "goldenrod", Rgb(0xDAA520) },
    { "gray", Rgb(0x808080) },
    { "green", Rgb(0x008000) },
    { "greenyellow", Rgb(0xADFF2F) },
    { "honeydew", Rgb(0xF0FFF0) },
    { "hotpink", Rgb(0xFF69B4) },
    { "indianred", Rgb(0xCD5C5C) },
    { "indigo", Rgb(0x4B0082) },
    { "ivory", Rgb(0xFFF0F0) },
    { "khaki", Rgb(0xF0E68C) },
    { "lavender", Rgb(0xE6E6FA) },
    { "lavenderblush", Rgb(0xFFF0F5) },
    { "lawngreen", Rgb(0x7CFC00) },
    { "lemonchiffon", Rgb(0xFFFACD) },
    { "lightblue", Rgb(0xADD8E6) },
    { "lightcoral", Rgb(0xF08080) },
    { "lightcyan", Rgb(0xE0FFFF) },
    { "lightgoldenrodyellow", Rgb(0xFAFAD2) },
    { "lightgreen", Rgb(0x90EE90) },
    { "lightgrey", Rgb(0xD3D3D3) },
    { "lightpink", Rgb(0xFFB6C1) },
    { "lightsalmon", Rgb(0xFFA07A) },
    { "lightseagreen", Rgb(0x20B2AA) },
    { "lightskyblue", Rgb(0x87CEFA) },
    { "lightslategray", Rgb(0x778899) },
    { "lightsteelblue", Rgb(0xB0C4DE) },
    { "lightyellow", Rgb(0xFFFFE0) },
    { "lime", Rgb(0x00FF00) },
    { "limegreen", Rgb(0x32CD32) },
    { "linen", Rgb(0xFAF0E6) },
    { "magenta", Rgb(0xFF00FF) },
    { "maroon", Rgb(0x800000) },
    { "mediumaquamarine", Rgb(0x66CDAA) },
    { "mediumblue", Rgb(0x0000CD) },
    { "mediumorchid", Rgb(0xBA55D3) },
    { "mediumpurple", Rgb(0x9370DB) },
    { "mediumseagreen", Rgb(0x3CB371) },
    { "mediumpurple", Rgb(0x9370DB) },
    { "mediumslateblue", Rgb(0x7B68EE) },
    { "mediumspringgreen", Rgb(0x00FA9A) },
    { "mediumturquoise", Rgb(0x48D1CC) },
    { "mediumvioletred", Rgb(0xC71585) },
    { "midnightblue", Rgb(0x191970) },
    { "mintcream", Rgb(0xF5FFFA) },
    { "mistyrose", Rgb(0xFFE4E1) },
    { "moccasin", Rgb(0xFFE4B5) },
    { "navajowhite", Rgb(0xFFDEAD) },
    { "navy", Rgb(0x000080) },
    { "oldlace", Rgb(0xFDF5E6) },
    { "olive", Rgb(0x808000) },
    { "olivedrab", Rgb(0x6B8E23) },
    { "orange", Rgb(0xFFA500) },
    { "orangered", Rgb(0xFF4500) },
    { "orchid", Rgb(0xDA70D6) },
    { "palegoldenrod", Rgb(0xEEE8AA) },
    { "palegreen", Rgb(0x98FB98) },
    { "paleturquoise", Rgb(0xAFEEEE) },
    { "palevioletred", Rgb(0xDB7093) },
    { "papayawhip", Rgb(0xFFEFD5) },
    { "peachpuff", Rgb(0xFFDBBD) },
    { "peru", Rgb(0xCD853F) },
    { "pink", Rgb(0xFFC0CB) },
    { "plum", Rgb(0xDDA0DD) },
    { "powderblue", Rgb(0xB0E0E6) },
    { "purple", Rgb(0x800080) },
    { "red", Rgb(0xFF0000) },
    { "rosybrown", Rgb(0xBC8F8F) },
    { "royalblue", Rgb(0x4169E1) },
    { "saddlebrown", Rgb(0x8B4513) },
    { "salmon", Rgb(0xFA8072) },
    { "sandybrown", Rgb(0xF4A460) },
    { "seagreen", Rgb(0x2E8B57) },
    { "seashell", Rgb(0xFFF5EE) },
    { "sienna", Rgb(0xA0522D) },
    { "silver", Rgb(0xC0C0C0) },
    { "skyblue", Rgb(0x87CEEB) },
    { "slateblue", Rgb(0x6A5ACD) },
    { "slategray", Rgb(0x708090) },
    { "snow", Rgb(0xFFFAFA) },
    { "springgreen", Rgb(0x00FF7F) },
    { "steelblue", Rgb(0x4682B4) },
    { "tan", Rgb(0xD2B48C) },
    { "teal", Rgb(0x008080) },
    { "thistle", Rgb(0xD8BFD8) },
    { "tomato", Rgb(0xFD6347) },
    { "turquoise", Rgb(0x40E0D0) },
    { "violet", Rgb(0xEE82EE) },
    { "wheat", Rgb(0xF5DEB3) },
    { "white", Rgb(0xFFFFFF) },
    { "whitesmoke", Rgb(0xF5F5F5) },
    { "yellow", Rgb(0xFFFF00) },
    { "yellowgreen", Rgb(0x9ACD32) },
    { "activeborder", Sys(10) },
    { "activecaption", Sys(2) },
    { "appworkspace", Sys(12) },
    { "background", Sys(1) },
    { "buttonface", Sys(15) },
    { "buttonhighlight", Sys(20) },
    { "buttonshadow", Sys(16) },
    { "buttontext", Sys(18) },
    { "captiontext", Sys(9) },
    { "graytext", Sys(17) },
    { "highlight", Sys(13) },
    { "highlighttext", Sys(14) },
    { "inactiveborder", Sys(11) },
    { "inactivecaption", Sys(3) },
    { "inactivecaptiontext", Sys(19) },
    { "infobackground", Sys(24) },
    { "infotext", Sys(23) },
    { "menu", Sys(4) },
    { "menutext", Sys(7) },
    { "scrollbar", Sys(0) },
    { "threeddarkshadow", Sys(21) },
    { "threedface", Sys(15) },
    { "threedhighlight", Sys(14) },
    { "threedlightshadow", Sys(22) },
    { "threedshadow", Sys(16) },
    { "window", Sys(5) },
    { "windowframe", Sys(6) },
    { "windowtext", Sys(8) },
} };
// Because the size is written in the type, one row too few would leave the last row zero-filled
// with a null name and fail this check; one row too many fails to compile.
static_assert(kColorsByName.back().name != nullptr, "every row of the name table is filled");

bool SameName(const char* a, const std::string& b)
{
    // Compares a against b without regard to case, and b running out first or being longer is a
    // mismatch: "Red" matches "red" but not "reds".
    size_t i = 0;
    for (; a[i] != '\0'; ++i)
        if (i >= b.size()
            || std::tolower(static_cast<unsigned char>(a[i]))
                != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == b.size();
}

int ClampChannel(int v)
{
    // Keeps mixed channels within 0 to 255, since negative or large weights can push them outside
    // a byte.
    return std::clamp(v, 0, 255);
}

TColor FromChannels(int r, int g, int b)
{
    return static_cast<TColor>(win::RGB(static_cast<win::BYTE>(ClampChannel(r)),
        static_cast<win::BYTE>(ClampChannel(g)), static_cast<win::BYTE>(ClampChannel(b))));
}

} // namespace

TColor GetRealColor(TColor color)
{
    // A null window gives the screen's device context, which is released right after the lookup.
    const win::HDC screen = win::GetDC(win::HWND {});
    const win::COLORREF real = win::GetNearestColor(screen, vcl::ColorToRGB(color));
    win::ReleaseDC(win::HWND {}, screen);
    // Without a screen the colour stands as it is.
    return real == win::CLR_INVALID ? static_cast<TColor>(vcl::ColorToRGB(color)) : static_cast<TColor>(real);
}

TColor GetLightColor(int btnFacePercent, int highlightPercent, int windowPercent)
{
    const win::COLORREF face = win::GetSysColor(win::COLOR_BTNFACE);
    const win::COLORREF highlight = win::GetSysColor(win::COLOR_HIGHLIGHT);
    const win::COLORREF window = win::GetSysColor(win::COLOR_WINDOW);
    // A pure black or pure white button face returns the highlight colour itself, unmixed.
    if (face == 0 || face == 0xFFFFFF)
        return static_cast<TColor>(highlight);
    // Each channel is a weighted sum in percent. Face 200, highlight 100 and window 200 with
    // weights 11, 9 and 73 give 22 + 9 + 146 = 177.
    auto mix = [&](win::BYTE f, win::BYTE h, win::BYTE w) {
        return rtl::MulDiv(f, btnFacePercent, 100) + rtl::MulDiv(h, highlightPercent, 100)
            + rtl::MulDiv(w, windowPercent, 100);
    };
    return FromChannels(mix(win::GetRValue(face), win::GetRValue(highlight), win::GetRValue(window)),
        mix(win::GetGValue(face), win::GetGValue(highlight), win::GetGValue(window)),
        mix(win::GetBValue(face), win::GetBValue(highlight), win::GetBValue(window)));
}

TColor GetLightBtnFaceColor()
{
    const win::COLORREF face = win::GetSysColor(win::COLOR_BTNFACE);
    // Each channel moves 16 percent of its distance toward 255, so 155 becomes 155 + 16 = 171.
    auto lift = [](int c) { return c + rtl::MulDiv(255 - c, 16, 100); };
    return GetRealColor(
        FromChannels(lift(win::GetRValue(face)), lift(win::GetGValue(face)), lift(win::GetBValue(face))));
}

TColor GetLightDownedColor()
{
    return GetRealColor(GetLightColor(11, 9, 73));
}

TColor GetLightDownedSelColor()
{
    return GetRealColor(GetLightColor(14, 44, 40));
}

TColor GetLightSelColor()
{
    // The negative face weight subtracts a little of the button face, and FromChannels clamps any
    // channel that drops below zero.
    return GetRealColor(GetLightColor(-2, 30, 72));
}

bool cxColorByName(const std::string& name, TColor& color)
{
    // The first row whose name matches wins.
    for (const NamedColor& row : kColorsByName)
        if (SameName(row.name, name)) {
            color = row.color;
            return true;
        }
    return false;
}

bool cxNameByColor(TColor color, std::string& name)
{
    // The first row with an equal value wins, so a colour listed under two names comes back as the
    // earlier one: Rgb(0x00FFFF) gives aqua, not cyan.
    for (const NamedColor& row : kColorsByName)
        if (row.color == color) {
            name = row.name;
            return true;
        }
    return false;
}

int cxColorNameCount()
{
    // Counts rows, so a name that appears twice is counted twice.
    return static_cast<int>(kColorsByName.size());
}

TRGBQuad cxColorToRGBQuad(TColor color, win::BYTE reserved)
{
    // ColorToRGB resolves system colours to their current RGB first. The quad then stores blue,
    // green and red in that order, with the caller's fourth byte.
    const win::COLORREF rgb = vcl::ColorToRGB(color);
    TRGBQuad q;
    q.rgbBlue = win::GetBValue(rgb);
    q.rgbGreen = win::GetGValue(rgb);
    q.rgbRed = win::GetRValue(rgb);
    q.rgbReserved = reserved;
    return q;
}

} // namespace lookandfeel
