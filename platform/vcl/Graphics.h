#pragma once

#include "platform/classes/ClassInfo.h"
#include "platform/classes/Events.h"
#include "platform/classes/Persistent.h"
#include "platform/classes/PropInfo.h"
#include "platform/base/SysColors.h"
#include "platform/base/Types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Colours of the class framework and the base of its drawing objects (font, brush, pen).
namespace vcl {

// A COLORREF, or a system colour: the top bit set and the COLOR_* index in the low byte.
using TColor = int32_t;

inline constexpr TColor kSysColorFlag = static_cast<TColor>(0x80000000u);
constexpr TColor SysColor(int index)
{
    return kSysColorFlag | index;
}

inline constexpr TColor clScrollBar = SysColor(win::COLOR_SCROLLBAR);
inline constexpr TColor clBackground = SysColor(win::COLOR_BACKGROUND);
inline constexpr TColor clActiveCaption = SysColor(win::COLOR_ACTIVECAPTION);
inline constexpr TColor clInactiveCaption = SysColor(win::COLOR_INACTIVECAPTION);
inline constexpr TColor clMenu = SysColor(win::COLOR_MENU);
inline constexpr TColor clWindow = SysColor(win::COLOR_WINDOW);
inline constexpr TColor clWindowFrame = SysColor(win::COLOR_WINDOWFRAME);
inline constexpr TColor clMenuText = SysColor(win::COLOR_MENUTEXT);
inline constexpr TColor clWindowText = SysColor(win::COLOR_WINDOWTEXT);
inline constexpr TColor clCaptionText = SysColor(win::COLOR_CAPTIONTEXT);
inline constexpr TColor clActiveBorder = SysColor(win::COLOR_ACTIVEBORDER);
inline constexpr TColor clInactiveBorder = SysColor(win::COLOR_INACTIVEBORDER);
inline constexpr TColor clAppWorkSpace = SysColor(win::COLOR_APPWORKSPACE);
inline constexpr TColor clHighlight = SysColor(win::COLOR_HIGHLIGHT);
inline constexpr TColor clHighlightText = SysColor(win::COLOR_HIGHLIGHTTEXT);
inline constexpr TColor clBtnFace = SysColor(win::COLOR_BTNFACE);
inline constexpr TColor clBtnShadow = SysColor(win::COLOR_BTNSHADOW);
inline constexpr TColor clGrayText = SysColor(win::COLOR_GRAYTEXT);
inline constexpr TColor clBtnText = SysColor(win::COLOR_BTNTEXT);
inline constexpr TColor clInactiveCaptionText = SysColor(win::COLOR_INACTIVECAPTIONTEXT);
inline constexpr TColor clBtnHighlight = SysColor(win::COLOR_BTNHIGHLIGHT);
inline constexpr TColor cl3DDkShadow = SysColor(win::COLOR_3DDKSHADOW);
inline constexpr TColor cl3DLight = SysColor(win::COLOR_3DLIGHT);
inline constexpr TColor clInfoText = SysColor(win::COLOR_INFOTEXT);
inline constexpr TColor clInfoBk = SysColor(win::COLOR_INFOBK);
inline constexpr TColor clHotLight = SysColor(win::COLOR_HOTLIGHT);
inline constexpr TColor clGradientActiveCaption = SysColor(win::COLOR_GRADIENTACTIVECAPTION);
inline constexpr TColor clGradientInactiveCaption = SysColor(win::COLOR_GRADIENTINACTIVECAPTION);
inline constexpr TColor clMenuHighlight = SysColor(win::COLOR_MENUHILIGHT);
inline constexpr TColor clMenuBar = SysColor(win::COLOR_MENUBAR);

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clLtGray = clSilver;
inline constexpr TColor clDkGray = clGray;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

// The RGB value of a colour: system colours are looked up now (they follow the environment),
// others lose everything above the low 24 bits.
win::COLORREF ColorToRGB(TColor color);

// The colour names form resources use (clBtnFace, clRed, ...).
TIdentMap ColorIdents();
std::optional<TColor> IdentToColor(std::string_view ident);
// "clRed" for a named colour, otherwise the number in hexadecimal ("$00123456").
std::string ColorToString(TColor color);

// A drawing object whose handle is made on demand from its settings and dropped when they
// change. Owners (canvas, controls) listen through OnChange.
class TGraphicsObject : public TPersistent {
    VCL_DECLARE_CLASS(TGraphicsObject, TPersistent)

    TNotifyEvent OnChange;
    // A canvas that draws with this object is told before a setting changes, so that it can
    // put the object back out of its device context first.
    TNotifyEvent OnChanging;

protected:
    void Changing();
    void Changed();
};

} // namespace vcl
