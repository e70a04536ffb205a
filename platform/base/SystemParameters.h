#pragma once

// SystemParametersInfo and the user settings around it: the work area, the non-client metrics
// with their fonts, the icon title font, wheel lines, the animation and effect switches, and
// the double-click time. Values are those of the classic look at 96 dots per inch.

#include "platform/base/Types.h"

namespace win {

inline constexpr UINT SPI_GETKEYBOARDCUES = 0x100A;
inline constexpr UINT SPI_GETMENUUNDERLINES = SPI_GETKEYBOARDCUES;
inline constexpr UINT SPI_SETKEYBOARDCUES = 0x100B;
inline constexpr UINT SPI_GETICONTITLELOGFONT = 0x001F;
inline constexpr UINT SPI_SETICONTITLELOGFONT = 0x0022;
inline constexpr UINT SPI_SETDRAGFULLWINDOWS = 0x0025;
inline constexpr UINT SPI_GETDRAGFULLWINDOWS = 0x0026;
inline constexpr UINT SPI_GETNONCLIENTMETRICS = 0x0029;
inline constexpr UINT SPI_SETNONCLIENTMETRICS = 0x002A;
inline constexpr UINT SPI_SETWORKAREA = 0x002F;
inline constexpr UINT SPI_GETWORKAREA = 0x0030;
inline constexpr UINT SPI_GETHIGHCONTRAST = 0x0042;
inline constexpr UINT SPI_SETHIGHCONTRAST = 0x0043;
inline constexpr UINT SPI_GETMOUSEHOVERWIDTH = 0x0062;
inline constexpr UINT SPI_GETMOUSEHOVERHEIGHT = 0x0064;
inline constexpr UINT SPI_GETMOUSEHOVERTIME = 0x0066;
inline constexpr UINT SPI_GETWHEELSCROLLLINES = 0x0068;
// SPI_GETWHEELSCROLLLINES answers this when the wheel scrolls a page at a time.
inline constexpr UINT WHEEL_PAGESCROLL = 0xFFFFFFFF;
inline constexpr UINT SPI_SETWHEELSCROLLLINES = 0x0069;
inline constexpr UINT SPI_GETMENUSHOWDELAY = 0x006A;
inline constexpr UINT SPI_GETMENUANIMATION = 0x1002;
inline constexpr UINT SPI_SETMENUANIMATION = 0x1003;
inline constexpr UINT SPI_GETCOMBOBOXANIMATION = 0x1004;
inline constexpr UINT SPI_GETGRADIENTCAPTIONS = 0x1008;
inline constexpr UINT SPI_GETMENUFADE = 0x1012;
inline constexpr UINT SPI_SETMENUFADE = 0x1013;
inline constexpr UINT SPI_GETSELECTIONFADE = 0x1014;
inline constexpr UINT SPI_GETTOOLTIPANIMATION = 0x1016;
inline constexpr UINT SPI_SETTOOLTIPANIMATION = 0x1017;
inline constexpr UINT SPI_GETTOOLTIPFADE = 0x1018;
inline constexpr UINT SPI_SETTOOLTIPFADE = 0x1019;
inline constexpr UINT SPI_GETFLATMENU = 0x1022;
inline constexpr UINT SPI_SETFLATMENU = 0x1023;
inline constexpr UINT SPI_GETDROPSHADOW = 0x1024;
inline constexpr UINT SPI_SETDROPSHADOW = 0x1025;

inline constexpr UINT SPIF_UPDATEINIFILE = 0x01;
inline constexpr UINT SPIF_SENDCHANGE = 0x02;
inline constexpr UINT SPIF_SENDWININICHANGE = SPIF_SENDCHANGE;

inline constexpr DWORD HCF_HIGHCONTRASTON = 0x01;

struct NONCLIENTMETRICS {
    UINT cbSize = sizeof(NONCLIENTMETRICS);
    int iBorderWidth = 0;
    int iScrollWidth = 0;
    int iScrollHeight = 0;
    int iCaptionWidth = 0;
    int iCaptionHeight = 0;
    LOGFONT lfCaptionFont;
    int iSmCaptionWidth = 0;
    int iSmCaptionHeight = 0;
    LOGFONT lfSmCaptionFont;
    int iMenuWidth = 0;
    int iMenuHeight = 0;
    LOGFONT lfMenuFont;
    LOGFONT lfStatusFont;
    LOGFONT lfMessageFont;
};
static_assert(sizeof(LOGFONT) == 60, "the classic font record");
static_assert(sizeof(NONCLIENTMETRICS) == 340, "callers size the record as 340 bytes");

struct HIGHCONTRAST {
    UINT cbSize = sizeof(HIGHCONTRAST);
    DWORD dwFlags = 0;
    // The scheme's name, owned by the environment; valid until the scheme next changes.
    const char* lpszDefaultScheme = nullptr;
};

// Answers FALSE with ERROR_INVALID_PARAMETER for an unknown action, a null buffer or a record
// whose size field is wrong. With SPIF_SENDCHANGE a change is announced as WM_SETTINGCHANGE.
BOOL SystemParametersInfo(UINT action, UINT uiParam, void* pvParam, UINT winIni);

UINT GetDoubleClickTime();
BOOL SetDoubleClickTime(UINT milliseconds); // 0 restores the default 500 ms

// Tests: the high-contrast scheme by name ("" switches high contrast off).
void SetHighContrastScheme(const char* scheme);
void ResetSystemParameters();

} // namespace win
