/*
 * Binds the visual-styles entry points of UxTheme.dll at run time and wraps each in a function
 * that answers a fixed failure value when its slot is empty. dxUxThemeInitialize is counted: it
 * checks the system version and initialises common controls. Only on a version that passes does it
 * load the library and fill one slot per entry point; dxUxThemeFinalize undoes this on the last
 * count. Every wrapper reads the shared slots through Fn(), resets its out-parameters, then calls
 * the slot or returns the failure value. Callers therefore get zeroed results before
 * initialisation, after finalisation, or where the library is absent.
 */
#include "lookandfeel/dxUxTheme.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/win/CommCtrl.h"
#include "platform/base/Modules.h"
#include "platform/base/Version.h"

#include <array>
#include <cstring>

namespace lookandfeel {

namespace {

// The entry points in binding order; each slot's type is the platform function of that name.
#define DX_UXTHEME_FUNCTIONS(X)                                                                              \
    X(CloseThemeData)                                                                                        \
    X(DrawThemeBackground)                                                                                   \
    X(DrawThemeEdge)                                                                                         \
    X(DrawThemeIcon)                                                                                         \
    X(DrawThemeParentBackground)                                                                             \
    X(DrawThemeText)                                                                                         \
    X(DrawThemeTextEx)                                                                                       \
    X(EnableThemeDialogTexture)                                                                              \
    X(GetCurrentThemeName)                                                                                   \
    X(GetThemeAppProperties)                                                                                 \
    X(GetThemeBackgroundContentRect)                                                                         \
    X(GetThemeBackgroundRegion)                                                                              \
    X(GetThemeBackgroundExtent)                                                                              \
    X(GetThemeBool)                                                                                          \
    X(GetThemeColor)                                                                                         \
    X(GetThemeDocumentationProperty)                                                                         \
    X(GetThemeEnumValue)                                                                                     \
    X(GetThemeFilename)                                                                                      \
    X(GetThemeFont)                                                                                          \
    X(GetThemeInt)                                                                                           \
    X(GetThemeIntList)                                                                                       \
    X(GetThemeMargins)                                                                                       \
    X(GetThemeMetric)                                                                                        \
    X(GetThemePartSize)                                                                                      \
    X(GetThemePosition)                                                                                      \
    X(GetThemePropertyOrigin)                                                                                \
    X(GetThemeRect)                                                                                          \
    X(GetThemeString)                                                                                        \
    X(GetThemeSysBool)                                                                                       \
    X(GetThemeSysColor)                                                                                      \
    X(GetThemeSysColorBrush)                                                                                 \
    X(GetThemeSysFont)                                                                                       \
    X(GetThemeSysInt)                                                                                        \
    X(GetThemeSysSize)                                                                                       \
    X(GetThemeSysString)                                                                                     \
    X(GetThemeTextExtent)                                                                                    \
    X(GetThemeTextMetrics)                                                                                   \
    X(GetWindowTheme)                                                                                        \
    X(HitTestThemeBackground)                                                                                \
    X(IsAppThemed)                                                                                           \
    X(IsThemeActive)                                                                                         \
    X(IsThemePartDefined)                                                                                    \
    X(IsThemeBackgroundPartiallyTransparent)                                                                 \
    X(IsThemeDialogTextureEnabled)                                                                           \
    X(OpenThemeData)                                                                                         \
    X(SetThemeAppProperties)                                                                                 \
    X(SetWindowTheme)                                                                                        \
    X(BufferedPaintInit)                                                                                     \
    X(BufferedPaintUnInit)                                                                                   \
    X(BeginBufferedPaint)                                                                                    \
    X(EndBufferedPaint)                                                                                      \
    X(BufferedPaintSetAlpha)

// One function pointer per entry point, typed from the platform declaration of the same name and
// null until bound; value-initialising Bound resets all of them at once.
struct Bound {
#define DX_SLOT(name) decltype(&win::name) name = nullptr;
    DX_UXTHEME_FUNCTIONS(DX_SLOT)
#undef DX_SLOT
};

// initCount nests initialise and finalize calls; library is non-null only while UxTheme.dll is
// loaded, and fn is filled only after a load succeeded.
struct UxThemeState {
    int initCount = 0;
    bool xpOrLater = false;
    win::HMODULE library;
    Bound fn;
};

// A function-local static, so the state exists on first use, even before any initialise.
UxThemeState& State()
{
    static UxThemeState state;
    return state;
}

const Bound& Fn()
{
    return State().fn;
}

// The slot takes whatever GetProcAs answers for the name; a null slot makes the matching wrapper
// return its failure value.
template<class F> void Bind(win::HMODULE library, const char* name, F& slot)
{
    slot = win::GetProcAs<F>(library, name);
}

} // namespace

void dxUxThemeInitialize()
{
    UxThemeState& s = State();
    // Only the first of nested calls probes the version and binds; later calls just count.
    if (s.initCount++ > 0)
        return;
    // The size field is filled before the call, because GetVersionEx reads it to learn which
    // structure it was given.
    win::OSVERSIONINFO version;
    version.dwOSVersionInfoSize = 148;
    // Major version 5 counts only with a nonzero minor, so 5.0 gives false while 5.1 and 6.0 give
    // true; a failed query gives false.
    if (win::GetVersionEx(&version))
        s.xpOrLater
            = version.dwMajorVersion >= 6 || (version.dwMajorVersion == 5 && version.dwMinorVersion != 0);
    else
        s.xpOrLater = false;
    // Common controls are initialised on every system, before the version gate.
    win::InitCommonControls();
    // Below the version gate nothing is loaded, so IsThemeLibraryLoaded stays false and every
    // wrapper answers its failure value.
    if (!s.xpOrLater)
        return;
    win::RegisterUxThemeExports();
    // A failed load returns here with every slot still null.
    s.library = win::LoadLibrary("UxTheme.dll");
    if (!s.library)
        return;
// Each entry point is bound separately in list order, so one name that cannot be found leaves only
// its own slot null.
#define DX_BIND(name) Bind(s.library, #name, s.fn.name);
    DX_UXTHEME_FUNCTIONS(DX_BIND)
#undef DX_BIND
}

void dxUxThemeFinalize()
{
    UxThemeState& s = State();
    // A finalize with a zero count is ignored; only the call that drops the count to 0 frees the
    // library.
    if (s.initCount == 0 || --s.initCount > 0)
        return;
    if (s.library)
        win::FreeLibrary(s.library);
    s.library = nullptr;
    // Slots are cleared together with the library handle, so wrappers called after the last
    // finalize take their failure branch. xpOrLater is reset as well, so IsWindowsXPOrLater reads
    // false again.
    s.fn = Bound {};
    s.xpOrLater = false;
}

// False before the first initialise and after the last finalize.
bool IsWindowsXPOrLater()
{
    return State().xpOrLater;
}

// The theme manager gates its receiver window, notificator list and availability answers on this
// flag.
bool IsThemeLibraryLoaded()
{
    return static_cast<bool>(State().library);
}

// Counts the non-null slots: 52 with every entry point bound, and 0 before initialise or when the
// library did not load.
int BoundThemeFunctionCount()
{
    int count = 0;
#define DX_COUNT(name) count += Fn().name != nullptr ? 1 : 0;
    DX_UXTHEME_FUNCTIONS(DX_COUNT)
#undef DX_COUNT
    return count;
}

#undef DX_UXTHEME_FUNCTIONS

// A missing entry point answers like the library does for a theme it does not know.
#define DX_CALL(name, failure, ...) (Fn().name ? Fn().name(__VA_ARGS__) : (failure))

// Every wrapper below takes the same path. Out-parameters and text buffers are reset first; then
// the bound slot is called, or the listed failure value (mostly E_NOTIMPL) is returned.
HRESULT CloseThemeData(HTHEME theme)
{
    return DX_CALL(CloseThemeData, win::E_NOTIMPL, theme);
}

// Both rect and clip go through as given, so either may be null.
HRESULT DrawThemeBackground(
    HTHEME theme, win::HDC dc, int part, int state, const win::RECT* rect, const win::RECT* clip)
{
    return DX_CALL(DrawThemeBackground, win::E_NOTIMPL, theme, dc, part, state, rect, clip);
}

// The reference overloads pass addresses to the pointer version, so only that version reaches the
// slot.
HRESULT DrawThemeBackground(
    HTHEME theme, win::HDC dc, int part, int state, const win::RECT& rect, const win::RECT* clip)
{
    return lookandfeel::DrawThemeBackground(theme, dc, part, state, &rect, clip);
}

HRESULT DrawThemeBackground(
    HTHEME theme, win::HDC dc, int part, int state, const win::RECT& rect, const win::RECT& clip)
{
    return lookandfeel::DrawThemeBackground(theme, dc, part, state, &rect, &clip);
}

// content may be null; when it is given, it is zeroed first, so a missing entry point leaves an
// empty rectangle.
HRESULT DrawThemeEdge(HTHEME theme, win::HDC dc, int part, int state, const win::RECT* dest, win::UINT edge,
    win::UINT flags, win::RECT* content)
{
    if (content)
        *content = {};
    return DX_CALL(DrawThemeEdge, win::E_NOTIMPL, theme, dc, part, state, dest, edge, flags, content);
}

HRESULT DrawThemeEdge(HTHEME theme, win::HDC dc, int part, int state, const win::RECT& dest, win::UINT edge,
    win::UINT flags, win::RECT& content)
{
    return lookandfeel::DrawThemeEdge(theme, dc, part, state, &dest, edge, flags, &content);
}

// For callers that do not want the content rectangle: it is received into a local and dropped.
HRESULT DrawThemeEdge(
    HTHEME theme, win::HDC dc, int part, int state, const win::RECT& dest, win::UINT edge, win::UINT flags)
{
    win::RECT dropped;
    return lookandfeel::DrawThemeEdge(theme, dc, part, state, &dest, edge, flags, &dropped);
}

HRESULT DrawThemeIcon(
    HTHEME theme, win::HDC dc, int part, int state, const win::RECT* rect, win::HIMAGELIST images, int index)
{
    return DX_CALL(DrawThemeIcon, win::E_NOTIMPL, theme, dc, part, state, rect, images, index);
}

// The font selected in dc before the call is selected again after it, so the DC keeps its font
// whatever the parent painting selected. Nothing is restored when no font was found.
HRESULT DrawThemeParentBackground(win::HWND window, win::HDC dc, const win::RECT* rect)
{
    const win::HGDIOBJ font = win::GetCurrentObject(dc, win::OBJ_FONT);
    const HRESULT result = DX_CALL(DrawThemeParentBackground, win::E_NOTIMPL, window, dc, rect);
    if (font)
        win::SelectObject(dc, font);
    return result;
}

// count goes through unchanged, so its meaning for the text length is the library's.
HRESULT DrawThemeText(HTHEME theme, win::HDC dc, int part, int state, const char* text, int count,
    win::DWORD flags, win::DWORD flags2, const win::RECT* rect)
{
    return DX_CALL(DrawThemeText, win::E_NOTIMPL, theme, dc, part, state, text, count, flags, flags2, rect);
}

HRESULT DrawThemeText(HTHEME theme, win::HDC dc, int part, int state, const std::string& text, int count,
    win::DWORD flags, win::DWORD flags2, const win::RECT& rect)
{
    return lookandfeel::DrawThemeText(theme, dc, part, state, text.c_str(), count, flags, flags2, &rect);
}

// The slot reads from a local copy of text; rect goes by address so the call can update it, and
// options is passed by address.
HRESULT DrawThemeTextEx(HTHEME theme, win::HDC dc, int part, int state, const std::string& text, int count,
    win::DWORD flags, win::RECT& rect, const TdxDTTOpts& options)
{
    const std::string copy = text;
    return DX_CALL(
        DrawThemeTextEx, win::E_NOTIMPL, theme, dc, part, state, copy.c_str(), count, flags, &rect, &options);
}

HRESULT EnableThemeDialogTexture(win::HWND window, win::DWORD flags)
{
    return DX_CALL(EnableThemeDialogTexture, win::E_NOTIMPL, window, flags);
}

// Each of the three buffers that is non-null with a positive size gets an empty string first, so a
// missing entry point leaves empty names rather than old contents.
HRESULT GetCurrentThemeName(
    char* fileName, int fileChars, char* colorName, int colorChars, char* sizeName, int sizeChars)
{
    for (auto [buffer, chars] : { std::pair { fileName, fileChars }, std::pair { colorName, colorChars },
             std::pair { sizeName, sizeChars } })
        if (buffer && chars > 0)
            buffer[0] = '\0';
    return DX_CALL(
        GetCurrentThemeName, win::E_NOTIMPL, fileName, fileChars, colorName, colorChars, sizeName, sizeChars);
}

// This entry has no HRESULT: 0 stands for no properties when the entry point is missing.
win::DWORD GetThemeAppProperties()
{
    return DX_CALL(GetThemeAppProperties, 0u);
}

// content is zeroed before the call, so the E_NOTIMPL path hands back an empty rectangle.
HRESULT GetThemeBackgroundContentRect(
    HTHEME theme, win::HDC dc, int part, int state, const win::RECT& bounds, win::RECT& content)
{
    content = {};
    return DX_CALL(GetThemeBackgroundContentRect, win::E_NOTIMPL, theme, dc, part, state, &bounds, &content);
}

HRESULT GetThemeBackgroundRegion(
    HTHEME theme, win::HDC dc, int part, int state, const win::RECT& rect, win::HRGN& region)
{
    region = {};
    return DX_CALL(GetThemeBackgroundRegion, win::E_NOTIMPL, theme, dc, part, state, &rect, &region);
}

HRESULT GetThemeBackgroundExtent(
    HTHEME theme, win::HDC dc, int part, int state, const win::RECT& content, win::RECT& extent)
{
    extent = {};
    return DX_CALL(GetThemeBackgroundExtent, win::E_NOTIMPL, theme, dc, part, state, &content, &extent);
}

// value is reset to 0, so a missing entry point reads as false as well as failing.
HRESULT GetThemeBool(HTHEME theme, int part, int state, int prop, win::BOOL& value)
{
    value = 0;
    return DX_CALL(GetThemeBool, win::E_NOTIMPL, theme, part, state, prop, &value);
}

HRESULT GetThemeColor(HTHEME theme, int part, int state, int prop, win::COLORREF& color)
{
    color = 0;
    return DX_CALL(GetThemeColor, win::E_NOTIMPL, theme, part, state, prop, &color);
}

HRESULT GetThemeDocumentationProperty(const char* themeName, const char* propName, char* value, int chars)
{
    if (value && chars > 0)
        value[0] = '\0';
    return DX_CALL(GetThemeDocumentationProperty, win::E_NOTIMPL, themeName, propName, value, chars);
}

HRESULT GetThemeEnumValue(HTHEME theme, int part, int state, int prop, int& value)
{
    value = 0;
    return DX_CALL(GetThemeEnumValue, win::E_NOTIMPL, theme, part, state, prop, &value);
}

HRESULT GetThemeFilename(HTHEME theme, int part, int state, int prop, char* fileName, int chars)
{
    if (fileName && chars > 0)
        fileName[0] = '\0';
    return DX_CALL(GetThemeFilename, win::E_NOTIMPL, theme, part, state, prop, fileName, chars);
}

HRESULT GetThemeFont(HTHEME theme, win::HDC dc, int part, int state, int prop, win::LOGFONT& font)
{
    font = {};
    return DX_CALL(GetThemeFont, win::E_NOTIMPL, theme, dc, part, state, prop, &font);
}

HRESULT GetThemeInt(HTHEME theme, int part, int state, int prop, int& value)
{
    value = 0;
    return DX_CALL(GetThemeInt, win::E_NOTIMPL, theme, part, state, prop, &value);
}

// The whole list is value-initialised before the call, so a failed lookup leaves it empty.
HRESULT GetThemeIntList(HTHEME theme, int part, int state, int prop, TdxIntList& list)
{
    list = {};
    return DX_CALL(GetThemeIntList, win::E_NOTIMPL, theme, part, state, prop, &list);
}

HRESULT GetThemeMargins(
    HTHEME theme, win::HDC dc, int part, int state, int prop, const win::RECT* rect, TdxMargins& margins)
{
    margins = {};
    return DX_CALL(GetThemeMargins, win::E_NOTIMPL, theme, dc, part, state, prop, rect, &margins);
}

// The metric is reset to 0 before the call; dc passes through and may be null.
HRESULT GetThemeMetric(HTHEME theme, win::HDC dc, int part, int state, int prop, int& value)
{
    value = 0;
    return DX_CALL(GetThemeMetric, win::E_NOTIMPL, theme, dc, part, state, prop, &value);
}

// rect may be null; the reference overload and the overload without a rectangle both forward here.
HRESULT GetThemePartSize(HTHEME theme, win::HDC dc, int part, int state, const win::RECT* rect,
    win::THEMESIZE kind, win::SIZE& size)
{
    size = {};
    return DX_CALL(GetThemePartSize, win::E_NOTIMPL, theme, dc, part, state, rect, kind, &size);
}

HRESULT GetThemePartSize(HTHEME theme, win::HDC dc, int part, int state, const win::RECT& rect,
    win::THEMESIZE kind, win::SIZE& size)
{
    return lookandfeel::GetThemePartSize(theme, dc, part, state, &rect, kind, size);
}

HRESULT GetThemePartSize(HTHEME theme, win::HDC dc, int part, int state, win::THEMESIZE kind, win::SIZE& size)
{
    return lookandfeel::GetThemePartSize(theme, dc, part, state, nullptr, kind, size);
}

HRESULT GetThemePosition(HTHEME theme, int part, int state, int prop, win::POINT& point)
{
    point = {};
    return DX_CALL(GetThemePosition, win::E_NOTIMPL, theme, part, state, prop, &point);
}

// The origin is preset to PO_STATE rather than zero, and keeps that value when the entry point is
// missing.
HRESULT GetThemePropertyOrigin(HTHEME theme, int part, int state, int prop, TdxPropertyOrigin& origin)
{
    origin = win::PO_STATE;
    return DX_CALL(GetThemePropertyOrigin, win::E_NOTIMPL, theme, part, state, prop, &origin);
}

HRESULT GetThemeRect(HTHEME theme, int part, int state, int prop, win::RECT& rect)
{
    rect = {};
    return DX_CALL(GetThemeRect, win::E_NOTIMPL, theme, part, state, prop, &rect);
}

HRESULT GetThemeString(HTHEME theme, int part, int state, int prop, char* text, int chars)
{
    if (text && chars > 0)
        text[0] = '\0';
    return DX_CALL(GetThemeString, win::E_NOTIMPL, theme, part, state, prop, text, chars);
}

// The Sys queries return their answer directly, so the failure value is the answer itself: FALSE,
// colour 0, a null brush or size 0, with nothing to tell it apart from a real answer of that
// value.
win::BOOL GetThemeSysBool(HTHEME theme, int boolId)
{
    return DX_CALL(GetThemeSysBool, win::FALSE, theme, boolId);
}

win::COLORREF GetThemeSysColor(HTHEME theme, int colorId)
{
    return DX_CALL(GetThemeSysColor, 0u, theme, colorId);
}

win::HBRUSH GetThemeSysColorBrush(HTHEME theme, int colorId)
{
    return DX_CALL(GetThemeSysColorBrush, win::HBRUSH {}, theme, colorId);
}

// The font record is value-initialised before the call, so a failure leaves every field zero.
HRESULT GetThemeSysFont(HTHEME theme, int fontId, win::LOGFONT& font)
{
    font = {};
    return DX_CALL(GetThemeSysFont, win::E_NOTIMPL, theme, fontId, &font);
}

HRESULT GetThemeSysInt(HTHEME theme, int intId, int& value)
{
    value = 0;
    return DX_CALL(GetThemeSysInt, win::E_NOTIMPL, theme, intId, &value);
}

int GetThemeSysSize(HTHEME theme, int sizeId)
{
    return DX_CALL(GetThemeSysSize, 0, theme, sizeId);
}

HRESULT GetThemeSysString(HTHEME theme, int stringId, char* text, int chars)
{
    if (text && chars > 0)
        text[0] = '\0';
    return DX_CALL(GetThemeSysString, win::E_NOTIMPL, theme, stringId, text, chars);
}

HRESULT GetThemeTextExtent(HTHEME theme, win::HDC dc, int part, int state, const char* text, int count,
    win::DWORD flags, const win::RECT* bounds, win::RECT& extent)
{
    extent = {};
    return DX_CALL(
        GetThemeTextExtent, win::E_NOTIMPL, theme, dc, part, state, text, count, flags, bounds, &extent);
}

HRESULT GetThemeTextMetrics(HTHEME theme, win::HDC dc, int part, int state, win::TEXTMETRIC& metrics)
{
    metrics = {};
    return DX_CALL(GetThemeTextMetrics, win::E_NOTIMPL, theme, dc, part, state, &metrics);
}

// A null theme when the entry point is missing, the same answer as for a window with no theme.
HTHEME GetWindowTheme(win::HWND window)
{
    return DX_CALL(GetWindowTheme, HTHEME {}, window);
}

// code is reset to 0; rect goes by address, point by value, and region goes through as given.
HRESULT HitTestThemeBackground(HTHEME theme, win::HDC dc, int part, int state, win::DWORD options,
    const win::RECT& rect, win::HRGN region, win::POINT point, win::WORD& code)
{
    code = 0;
    return DX_CALL(
        HitTestThemeBackground, win::E_NOTIMPL, theme, dc, part, state, options, &rect, region, point, &code);
}

win::BOOL IsAppThemed()
{
    return DX_CALL(IsAppThemed, win::FALSE);
}

// With the entry point missing this answers FALSE, which keeps the theme manager's themes-active
// flag false.
win::BOOL IsThemeActive()
{
    return DX_CALL(IsThemeActive, win::FALSE);
}

win::BOOL IsThemePartDefined(HTHEME theme, int part, int state)
{
    return DX_CALL(IsThemePartDefined, win::FALSE, theme, part, state);
}

win::BOOL IsThemeBackgroundPartiallyTransparent(HTHEME theme, int part, int state)
{
    return DX_CALL(IsThemeBackgroundPartiallyTransparent, win::FALSE, theme, part, state);
}

win::BOOL IsThemeDialogTextureEnabled(win::HWND window)
{
    return DX_CALL(IsThemeDialogTextureEnabled, win::FALSE, window);
}

// A null handle when the entry point is missing; OpenTheme then caches no handle and clears the
// type's class list.
HTHEME OpenThemeData(win::HWND window, const char* classList)
{
    return DX_CALL(OpenThemeData, HTHEME {}, window, classList);
}

// There is no result to report, so a missing entry point just skips the call.
void SetThemeAppProperties(win::DWORD flags)
{
    if (Fn().SetThemeAppProperties)
        Fn().SetThemeAppProperties(flags);
}

HRESULT SetWindowTheme(win::HWND window, const char* appName, const char* idList)
{
    return DX_CALL(SetWindowTheme, win::E_NOTIMPL, window, appName, idList);
}

// The buffered-paint entries follow the same rule: E_NOTIMPL when their slot is empty.
HRESULT BufferedPaintInit()
{
    return DX_CALL(BufferedPaintInit, win::E_NOTIMPL);
}

HRESULT BufferedPaintUnInit()
{
    return DX_CALL(BufferedPaintUnInit, win::E_NOTIMPL);
}

// paintDc is zeroed first. When the entry point is missing, the answer is a null buffer together
// with a null paintDc.
win::HPAINTBUFFER BeginBufferedPaint(win::HDC target, const win::RECT& rect, win::BP_BUFFERFORMAT format,
    const TdxBPPaintParams* params, win::HDC& paintDc)
{
    paintDc = {};
    return DX_CALL(BeginBufferedPaint, win::HPAINTBUFFER {}, target, &rect, format, params, &paintDc);
}

// buffer goes through as given, including a null one from BeginBufferedPaint.
HRESULT EndBufferedPaint(win::HPAINTBUFFER buffer, win::BOOL updateTarget)
{
    return DX_CALL(EndBufferedPaint, win::E_NOTIMPL, buffer, updateTarget);
}

// rect may be null and passes through; alpha goes through unchanged.
HRESULT BufferedPaintSetAlpha(win::HPAINTBUFFER buffer, const win::RECT* rect, win::BYTE alpha)
{
    return DX_CALL(BufferedPaintSetAlpha, win::E_NOTIMPL, buffer, rect, alpha);
}

#undef DX_CALL

} // namespace lookandfeel
