/*
 * Declares the HRESULT type and codes, the records and flag sets that the visual-styles calls read
 * or fill, and the prototypes of those calls, which UxTheme.cpp defines. A caller opens an HTHEME
 * with OpenThemeData, passes it with part and state numbers to the drawing and Get* calls, and
 * releases it with CloseThemeData. Results come back as HRESULTs tested with SUCCEEDED or FAILED,
 * with values in the pointed-to records. Buffered painting is a separate bracket:
 * BufferedPaintInit, then BeginBufferedPaint and EndBufferedPaint around drawing to the returned
 * DC, then BufferedPaintUnInit.
 */
#pragma once

// The visual-styles library's entry points, offered to late binding under the module "uxtheme"
// ("UxTheme.dll" through LoadLibrary). Each call zeroes its outputs, then asks the current
// ThemeService (ThemeService.h); without visual styles the calls fail and leave the outputs zero.
// Texts are UTF-8; a character count of -1 means "up to the terminating zero".

#include "platform/gdi/TextTypes.h"
#include "platform/base/Types.h"

namespace win {

using HRESULT = int32_t;
// S_FALSE is a success code too, so test results with SUCCEEDED rather than with == S_OK.
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT E_HANDLE = static_cast<HRESULT>(0x80070006u);
// "Element not found": the theme does not define the asked property.
inline constexpr HRESULT E_PROP_ID_UNSUPPORTED = static_cast<HRESULT>(0x80070490u);
// A sign test on the 32-bit value. Error codes have the top bit set, so E_FAIL (0x80004005) is
// negative and fails, while S_OK and S_FALSE succeed.
constexpr bool SUCCEEDED(HRESULT hr)
{
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr)
{
    return hr < 0;
}

using HPAINTBUFFER = Handle<struct PaintBufferTag>;

// Picks which size GetThemePartSize answers: the smallest, the natural one, or the one the part
// would be drawn at within the given rect.
enum THEMESIZE { TS_MIN = 0, TS_TRUE = 1, TS_DRAW = 2 };
// Where GetThemePropertyOrigin found a property, from the most specific level to the global one,
// or PO_NOTFOUND.
enum PROPERTYORIGIN { PO_STATE = 0, PO_PART = 1, PO_CLASS = 2, PO_GLOBAL = 3, PO_NOTFOUND = 4 };

struct MARGINS {
    int cxLeftWidth = 0;
    int cxRightWidth = 0;
    int cyTopHeight = 0;
    int cyBottomHeight = 0;
};

// iValueCount tells how many leading entries of iValues are meaningful, from 0 up to
// MAX_INTLIST_COUNT. The rest keep the zeros from the initializer.
inline constexpr int MAX_INTLIST_COUNT = 402;
struct INTLIST {
    int iValueCount = 0;
    int iValues[MAX_INTLIST_COUNT] = {};
};

// DrawThemeTextEx options; dwFlags says which fields count.
inline constexpr DWORD DTT_TEXTCOLOR = 0x1;
inline constexpr DWORD DTT_BORDERCOLOR = 0x2;
inline constexpr DWORD DTT_SHADOWCOLOR = 0x4;
inline constexpr DWORD DTT_FONTPROP = 0x40;
inline constexpr DWORD DTT_COLORPROP = 0x80;
inline constexpr DWORD DTT_CALCRECT = 0x200;
struct DTTOPTS {
    // Preset to the record's own size, so a default-constructed DTTOPTS carries a correct size
    // without the caller setting it.
    DWORD dwSize = sizeof(DTTOPTS);
    DWORD dwFlags = 0;
    COLORREF crText = 0;
    COLORREF crBorder = 0;
    COLORREF crShadow = 0;
    int iTextShadowType = 0;
    POINT ptShadowOffset {};
    int iBorderSize = 0;
    int iFontPropId = 0;
    int iColorPropId = 0;
    int iStateId = 0;
    BOOL fApplyOverlay = FALSE;
    int iGlowSize = 0;
    void* pfnDrawTextCallback = nullptr;
    LPARAM lParam = 0;
};

enum BP_BUFFERFORMAT {
    BPBF_COMPATIBLEBITMAP = 0,
    BPBF_DIB = 1,
    BPBF_TOPDOWNDIB = 2,
    BPBF_TOPDOWNMONODIB = 3
};
inline constexpr DWORD BPPF_ERASE = 0x1;
inline constexpr DWORD BPPF_NOCLIP = 0x2;
inline constexpr DWORD BPPF_NONCLIENT = 0x4;
struct BP_PAINTPARAMS {
    // Preset to the record's own size, in the same way as DTTOPTS::dwSize.
    DWORD cbSize = sizeof(BP_PAINTPARAMS);
    DWORD dwFlags = 0;
    const RECT* prcExclude = nullptr;
    const void* pBlendFunction = nullptr;
};

// Application properties (Get/SetThemeAppProperties).
inline constexpr DWORD STAP_ALLOW_NONCLIENT = 0x1;
inline constexpr DWORD STAP_ALLOW_CONTROLS = 0x2;
inline constexpr DWORD STAP_ALLOW_WEBCONTENT = 0x4;

// EnableThemeDialogTexture flags.
inline constexpr DWORD ETDT_DISABLE = 0x1;
inline constexpr DWORD ETDT_ENABLE = 0x2;
inline constexpr DWORD ETDT_USETABTEXTURE = 0x4;
// Combines enable and tab texture: 0x2 | 0x4 = 0x6.
inline constexpr DWORD ETDT_ENABLETAB = ETDT_ENABLE | ETDT_USETABTEXTURE;

// HitTestThemeBackground answers.
inline constexpr WORD HTNOWHERE_THEME = 0;
inline constexpr WORD HTCLIENT_THEME = 1;

// The 52 entry points, in the order the look-and-feel binds them.
HRESULT CloseThemeData(HTHEME theme);
HRESULT DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect, const RECT* clip);
HRESULT DrawThemeEdge(
    HTHEME theme, HDC dc, int part, int state, const RECT* dest, UINT edge, UINT flags, RECT* content);
HRESULT DrawThemeIcon(
    HTHEME theme, HDC dc, int part, int state, const RECT* rect, HIMAGELIST images, int index);
HRESULT DrawThemeParentBackground(HWND window, HDC dc, const RECT* rect);
HRESULT DrawThemeText(HTHEME theme, HDC dc, int part, int state, const char* text, int count, DWORD flags,
    DWORD flags2, const RECT* rect);
HRESULT DrawThemeTextEx(HTHEME theme, HDC dc, int part, int state, const char* text, int count, DWORD flags,
    RECT* rect, const DTTOPTS* options);
HRESULT EnableThemeDialogTexture(HWND window, DWORD flags);
HRESULT GetCurrentThemeName(
    char* fileName, int fileChars, char* colorName, int colorChars, char* sizeName, int sizeChars);
DWORD GetThemeAppProperties();
HRESULT GetThemeBackgroundContentRect(
    HTHEME theme, HDC dc, int part, int state, const RECT* bounds, RECT* content);
HRESULT GetThemeBackgroundRegion(HTHEME theme, HDC dc, int part, int state, const RECT* rect, HRGN* region);
HRESULT GetThemeBackgroundExtent(
    HTHEME theme, HDC dc, int part, int state, const RECT* content, RECT* extent);
HRESULT GetThemeBool(HTHEME theme, int part, int state, int prop, BOOL* value);
HRESULT GetThemeColor(HTHEME theme, int part, int state, int prop, COLORREF* color);
HRESULT GetThemeDocumentationProperty(const char* themeName, const char* propName, char* value, int chars);
HRESULT GetThemeEnumValue(HTHEME theme, int part, int state, int prop, int* value);
HRESULT GetThemeFilename(HTHEME theme, int part, int state, int prop, char* fileName, int chars);
HRESULT GetThemeFont(HTHEME theme, HDC dc, int part, int state, int prop, LOGFONT* font);
HRESULT GetThemeInt(HTHEME theme, int part, int state, int prop, int* value);
HRESULT GetThemeIntList(HTHEME theme, int part, int state, int prop, INTLIST* list);
HRESULT GetThemeMargins(
    HTHEME theme, HDC dc, int part, int state, int prop, const RECT* rect, MARGINS* margins);
HRESULT GetThemeMetric(HTHEME theme, HDC dc, int part, int state, int prop, int* value);
HRESULT GetThemePartSize(
    HTHEME theme, HDC dc, int part, int state, const RECT* rect, THEMESIZE kind, SIZE* size);
HRESULT GetThemePosition(HTHEME theme, int part, int state, int prop, POINT* point);
HRESULT GetThemePropertyOrigin(HTHEME theme, int part, int state, int prop, PROPERTYORIGIN* origin);
HRESULT GetThemeRect(HTHEME theme, int part, int state, int prop, RECT* rect);
HRESULT GetThemeString(HTHEME theme, int part, int state, int prop, char* text, int chars);
BOOL GetThemeSysBool(HTHEME theme, int boolId);
COLORREF GetThemeSysColor(HTHEME theme, int colorId);
HBRUSH GetThemeSysColorBrush(HTHEME theme, int colorId);
HRESULT GetThemeSysFont(HTHEME theme, int fontId, LOGFONT* font);
HRESULT GetThemeSysInt(HTHEME theme, int intId, int* value);
int GetThemeSysSize(HTHEME theme, int sizeId);
HRESULT GetThemeSysString(HTHEME theme, int stringId, char* text, int chars);
HRESULT GetThemeTextExtent(HTHEME theme, HDC dc, int part, int state, const char* text, int count,
    DWORD flags, const RECT* bounds, RECT* extent);
HRESULT GetThemeTextMetrics(HTHEME theme, HDC dc, int part, int state, TEXTMETRIC* metrics);
HTHEME GetWindowTheme(HWND window);
HRESULT HitTestThemeBackground(HTHEME theme, HDC dc, int part, int state, DWORD options, const RECT* rect,
    HRGN region, POINT point, WORD* code);
BOOL IsAppThemed();
BOOL IsThemeActive();
BOOL IsThemePartDefined(HTHEME theme, int part, int state);
BOOL IsThemeBackgroundPartiallyTransparent(HTHEME theme, int part, int state);
BOOL IsThemeDialogTextureEnabled(HWND window);
// classList: class names separated by ';', the first the theme knows wins. Null when none opens.
HTHEME OpenThemeData(HWND window, const char* classList);
void SetThemeAppProperties(DWORD flags);
HRESULT SetWindowTheme(HWND window, const char* appName, const char* idList);
HRESULT BufferedPaintInit();
HRESULT BufferedPaintUnInit();
// Returns the buffer handle. The DC to draw on comes back through paintDc and belongs to that
// buffer until EndBufferedPaint.
HPAINTBUFFER BeginBufferedPaint(
    HDC target, const RECT* rect, BP_BUFFERFORMAT format, const BP_PAINTPARAMS* params, HDC* paintDc);
// A non-zero updateTarget copies the buffer to the target DC; zero discards it.
HRESULT EndBufferedPaint(HPAINTBUFFER buffer, BOOL updateTarget);
// An alpha of 255 makes the pixels fully opaque, and a null rect means the whole buffer.
HRESULT BufferedPaintSetAlpha(HPAINTBUFFER buffer, const RECT* rect, BYTE alpha);

// Offers the entry points above under "uxtheme" and installs the default service (see
// ThemeService.h) when none was set. Idempotent; the window system calls it on first use.
void RegisterUxThemeExports();

} // namespace win
