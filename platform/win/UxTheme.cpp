/*
 * Implements each visual-styles entry point as a thin forward to whatever CurrentThemeService()
 * returns, passing its answer back unchanged. When an argument is only an output (a record, a
 * handle or a text buffer), the wrapper clears it first: Zero for records and handles, ZeroText
 * for buffers. A service that fails or writes nothing therefore leaves zeros, not whatever the
 * caller's memory held. RegisterUxThemeExports hands the addresses of these 52 functions to
 * RegisterExportFn under the module name "uxtheme", once per process, and touches the current
 * service on every call.
 */
#include "platform/win/UxTheme.h"

#include "platform/base/Modules.h"
#include "platform/win/ThemeService.h"

#include <cstring>
#include <type_traits>

namespace win {

namespace {

// Bytes, not members: records handed back must not carry stale padding either.
template<class T> void Zero(T* out)
{
    // memset is only well defined for trivially copyable types, so a record with constructors or
    // virtual members fails to compile here instead of being wiped. A null out is skipped, which
    // lets optional outputs such as DrawThemeEdge's content pass through.
    static_assert(std::is_trivially_copyable_v<T>);
    if (out)
        std::memset(static_cast<void*>(out), 0, sizeof(T));
}

void ZeroText(char* out, int chars)
{
    // A null buffer, or a count of 0 or less, is skipped. Otherwise all chars bytes are cleared,
    // e.g. all 260 bytes of a 260-char buffer, so a shorter answer from the service leaves no tail
    // of old bytes.
    if (out && chars > 0)
        std::memset(out, 0, static_cast<size_t>(chars));
}

} // namespace

HRESULT CloseThemeData(HTHEME theme)
{
    // Every wrapper looks the service up again on each call instead of caching it, so the call
    // reaches whatever CurrentThemeService() returns at that moment.
    return CurrentThemeService().CloseThemeData(theme);
}

HRESULT DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect, const RECT* clip)
{
    return CurrentThemeService().DrawThemeBackground(theme, dc, part, state, rect, clip);
}

HRESULT DrawThemeEdge(
    HTHEME theme, HDC dc, int part, int state, const RECT* dest, UINT edge, UINT flags, RECT* content)
{
    // content is optional. Zero leaves a null pointer alone, and the null reaches the service
    // unchanged.
    Zero(content);
    return CurrentThemeService().DrawThemeEdge(theme, dc, part, state, dest, edge, flags, content);
}

HRESULT DrawThemeIcon(
    HTHEME theme, HDC dc, int part, int state, const RECT* rect, HIMAGELIST images, int index)
{
    return CurrentThemeService().DrawThemeIcon(theme, dc, part, state, rect, images, index);
}

HRESULT DrawThemeParentBackground(HWND window, HDC dc, const RECT* rect)
{
    return CurrentThemeService().DrawThemeParentBackground(window, dc, rect);
}

HRESULT DrawThemeText(HTHEME theme, HDC dc, int part, int state, const char* text, int count, DWORD flags,
    DWORD flags2, const RECT* rect)
{
    return CurrentThemeService().DrawThemeText(theme, dc, part, state, text, count, flags, flags2, rect);
}

HRESULT DrawThemeTextEx(HTHEME theme, HDC dc, int part, int state, const char* text, int count, DWORD flags,
    RECT* rect, const DTTOPTS* options)
{
    // rect is not cleared because it is both the area to draw in and, with DTT_CALCRECT, the
    // measured result. Zeroing it would lose the input.
    return CurrentThemeService().DrawThemeTextEx(theme, dc, part, state, text, count, flags, rect, options);
}

HRESULT EnableThemeDialogTexture(HWND window, DWORD flags)
{
    return CurrentThemeService().EnableThemeDialogTexture(window, flags);
}

HRESULT GetCurrentThemeName(
    char* fileName, int fileChars, char* colorName, int colorChars, char* sizeName, int sizeChars)
{
    // Each of the three buffers is cleared by its own count, so a null name with count 0 beside
    // real buffers is accepted. The service then gets the same pointers and counts.
    ZeroText(fileName, fileChars);
    ZeroText(colorName, colorChars);
    ZeroText(sizeName, sizeChars);
    return CurrentThemeService().GetCurrentThemeName(
        fileName, fileChars, colorName, colorChars, sizeName, sizeChars);
}

DWORD GetThemeAppProperties()
{
    return CurrentThemeService().GetThemeAppProperties();
}

HRESULT GetThemeBackgroundContentRect(
    HTHEME theme, HDC dc, int part, int state, const RECT* bounds, RECT* content)
{
    Zero(content);
    return CurrentThemeService().GetThemeBackgroundContentRect(theme, dc, part, state, bounds, content);
}

HRESULT GetThemeBackgroundRegion(HTHEME theme, HDC dc, int part, int state, const RECT* rect, HRGN* region)
{
    // Clearing the handle means a failed call hands back a null region rather than leftover bits
    // of the caller's variable.
    Zero(region);
    return CurrentThemeService().GetThemeBackgroundRegion(theme, dc, part, state, rect, region);
}

HRESULT GetThemeBackgroundExtent(HTHEME theme, HDC dc, int part, int state, const RECT* content, RECT* extent)
{
    Zero(extent);
    return CurrentThemeService().GetThemeBackgroundExtent(theme, dc, part, state, content, extent);
}

HRESULT GetThemeBool(HTHEME theme, int part, int state, int prop, BOOL* value)
{
    // A cleared BOOL reads FALSE, so a caller that ignores a failure sees false rather than an
    // uninitialized value.
    Zero(value);
    return CurrentThemeService().GetThemeBool(theme, part, state, prop, value);
}

HRESULT GetThemeColor(HTHEME theme, int part, int state, int prop, COLORREF* color)
{
    Zero(color);
    return CurrentThemeService().GetThemeColor(theme, part, state, prop, color);
}

HRESULT GetThemeDocumentationProperty(const char* themeName, const char* propName, char* value, int chars)
{
    ZeroText(value, chars);
    return CurrentThemeService().GetThemeDocumentationProperty(themeName, propName, value, chars);
}

HRESULT GetThemeEnumValue(HTHEME theme, int part, int state, int prop, int* value)
{
    Zero(value);
    return CurrentThemeService().GetThemeEnumValue(theme, part, state, prop, value);
}

HRESULT GetThemeFilename(HTHEME theme, int part, int state, int prop, char* fileName, int chars)
{
    ZeroText(fileName, chars);
    return CurrentThemeService().GetThemeFilename(theme, part, state, prop, fileName, chars);
}

HRESULT GetThemeFont(HTHEME theme, HDC dc, int part, int state, int prop, LOGFONT* font)
{
    Zero(font);
    return CurrentThemeService().GetThemeFont(theme, dc, part, state, prop, font);
}

HRESULT GetThemeInt(HTHEME theme, int part, int state, int prop, int* value)
{
    Zero(value);
    return CurrentThemeService().GetThemeInt(theme, part, state, prop, value);
}

HRESULT GetThemeIntList(HTHEME theme, int part, int state, int prop, INTLIST* list)
{
    // INTLIST holds 403 ints, and the whole record is cleared. After a failure, iValueCount is 0
    // and every entry reads 0.
    Zero(list);
    return CurrentThemeService().GetThemeIntList(theme, part, state, prop, list);
}

HRESULT GetThemeMargins(
    HTHEME theme, HDC dc, int part, int state, int prop, const RECT* rect, MARGINS* margins)
{
    Zero(margins);
    return CurrentThemeService().GetThemeMargins(theme, dc, part, state, prop, rect, margins);
}

HRESULT GetThemeMetric(HTHEME theme, HDC dc, int part, int state, int prop, int* value)
{
    Zero(value);
    return CurrentThemeService().GetThemeMetric(theme, dc, part, state, prop, value);
}

HRESULT GetThemePartSize(
    HTHEME theme, HDC dc, int part, int state, const RECT* rect, THEMESIZE kind, SIZE* size)
{
    Zero(size);
    return CurrentThemeService().GetThemePartSize(theme, dc, part, state, rect, kind, size);
}

HRESULT GetThemePosition(HTHEME theme, int part, int state, int prop, POINT* point)
{
    Zero(point);
    return CurrentThemeService().GetThemePosition(theme, part, state, prop, point);
}

HRESULT GetThemePropertyOrigin(HTHEME theme, int part, int state, int prop, PROPERTYORIGIN* origin)
{
    // A cleared origin reads PO_STATE (0), not PO_NOTFOUND, so only the HRESULT tells whether the
    // property was found.
    Zero(origin);
    return CurrentThemeService().GetThemePropertyOrigin(theme, part, state, prop, origin);
}

HRESULT GetThemeRect(HTHEME theme, int part, int state, int prop, RECT* rect)
{
    Zero(rect);
    return CurrentThemeService().GetThemeRect(theme, part, state, prop, rect);
}

HRESULT GetThemeString(HTHEME theme, int part, int state, int prop, char* text, int chars)
{
    ZeroText(text, chars);
    return CurrentThemeService().GetThemeString(theme, part, state, prop, text, chars);
}

BOOL GetThemeSysBool(HTHEME theme, int boolId)
{
    // The answer is the return value itself, so there is no output to clear. Whatever the service
    // returns when it has no value is what the caller sees.
    return CurrentThemeService().GetThemeSysBool(theme, boolId);
}

COLORREF GetThemeSysColor(HTHEME theme, int colorId)
{
    return CurrentThemeService().GetThemeSysColor(theme, colorId);
}

HBRUSH GetThemeSysColorBrush(HTHEME theme, int colorId)
{
    return CurrentThemeService().GetThemeSysColorBrush(theme, colorId);
}

HRESULT GetThemeSysFont(HTHEME theme, int fontId, LOGFONT* font)
{
    Zero(font);
    return CurrentThemeService().GetThemeSysFont(theme, fontId, font);
}

HRESULT GetThemeSysInt(HTHEME theme, int intId, int* value)
{
    Zero(value);
    return CurrentThemeService().GetThemeSysInt(theme, intId, value);
}

int GetThemeSysSize(HTHEME theme, int sizeId)
{
    return CurrentThemeService().GetThemeSysSize(theme, sizeId);
}

HRESULT GetThemeSysString(HTHEME theme, int stringId, char* text, int chars)
{
    ZeroText(text, chars);
    return CurrentThemeService().GetThemeSysString(theme, stringId, text, chars);
}

HRESULT GetThemeTextExtent(HTHEME theme, HDC dc, int part, int state, const char* text, int count,
    DWORD flags, const RECT* bounds, RECT* extent)
{
    // Only extent is cleared. bounds is an input and is passed through untouched.
    Zero(extent);
    return CurrentThemeService().GetThemeTextExtent(
        theme, dc, part, state, text, count, flags, bounds, extent);
}

HRESULT GetThemeTextMetrics(HTHEME theme, HDC dc, int part, int state, TEXTMETRIC* metrics)
{
    Zero(metrics);
    return CurrentThemeService().GetThemeTextMetrics(theme, dc, part, state, metrics);
}

HTHEME GetWindowTheme(HWND window)
{
    return CurrentThemeService().GetWindowTheme(window);
}

HRESULT HitTestThemeBackground(HTHEME theme, HDC dc, int part, int state, DWORD options, const RECT* rect,
    HRGN region, POINT point, WORD* code)
{
    // A cleared code equals HTNOWHERE_THEME, so a hit test the service does not answer reads as a
    // miss.
    Zero(code);
    return CurrentThemeService().HitTestThemeBackground(
        theme, dc, part, state, options, rect, region, point, code);
}

BOOL IsAppThemed()
{
    return CurrentThemeService().IsAppThemed();
}

BOOL IsThemeActive()
{
    return CurrentThemeService().IsThemeActive();
}

BOOL IsThemePartDefined(HTHEME theme, int part, int state)
{
    return CurrentThemeService().IsThemePartDefined(theme, part, state);
}

BOOL IsThemeBackgroundPartiallyTransparent(HTHEME theme, int part, int state)
{
    return CurrentThemeService().IsThemeBackgroundPartiallyTransparent(theme, part, state);
}

BOOL IsThemeDialogTextureEnabled(HWND window)
{
    return CurrentThemeService().IsThemeDialogTextureEnabled(window);
}

HTHEME OpenThemeData(HWND window, const char* classList)
{
    return CurrentThemeService().OpenThemeData(window, classList);
}

void SetThemeAppProperties(DWORD flags)
{
    CurrentThemeService().SetThemeAppProperties(flags);
}

HRESULT SetWindowTheme(HWND window, const char* appName, const char* idList)
{
    return CurrentThemeService().SetWindowTheme(window, appName, idList);
}

HRESULT BufferedPaintInit()
{
    return CurrentThemeService().BufferedPaintInit();
}

HRESULT BufferedPaintUnInit()
{
    return CurrentThemeService().BufferedPaintUnInit();
}

HPAINTBUFFER BeginBufferedPaint(
    HDC target, const RECT* rect, BP_BUFFERFORMAT format, const BP_PAINTPARAMS* params, HDC* paintDc)
{
    Zero(paintDc);
    // The paint DC is cleared before the call, so when no buffer is begun the caller holds a null
    // DC beside whatever handle the service returns.
    return CurrentThemeService().BeginBufferedPaint(target, rect, format, params, paintDc);
}

HRESULT EndBufferedPaint(HPAINTBUFFER buffer, BOOL updateTarget)
{
    return CurrentThemeService().EndBufferedPaint(buffer, updateTarget);
}

HRESULT BufferedPaintSetAlpha(HPAINTBUFFER buffer, const RECT* rect, BYTE alpha)
{
    return CurrentThemeService().BufferedPaintSetAlpha(buffer, rect, alpha);
}

void RegisterUxThemeExports()
{
    // A function-local static is initialized once, even when first calls race on several threads.
    // The 52 registrations therefore run a single time, and later calls go straight to the service
    // lookup below.
    static const bool registered = [] {
        // Each export name is paired with the wrapper of the same name above. The function
        // pointers are registered, not the service, so every later call still goes through Zero
        // and the per-call service lookup.
        RegisterExportFn("uxtheme", "CloseThemeData", &CloseThemeData);
        RegisterExportFn("uxtheme", "DrawThemeBackground", &DrawThemeBackground);
        RegisterExportFn("uxtheme", "DrawThemeEdge", &DrawThemeEdge);
        RegisterExportFn("uxtheme", "DrawThemeIcon", &DrawThemeIcon);
        RegisterExportFn("uxtheme", "DrawThemeParentBackground", &DrawThemeParentBackground);
        RegisterExportFn("uxtheme", "DrawThemeText", &DrawThemeText);
        RegisterExportFn("uxtheme", "DrawThemeTextEx", &DrawThemeTextEx);
        RegisterExportFn("uxtheme", "EnableThemeDialogTexture", &EnableThemeDialogTexture);
        RegisterExportFn("uxtheme", "GetCurrentThemeName", &GetCurrentThemeName);
        RegisterExportFn("uxtheme", "GetThemeAppProperties", &GetThemeAppProperties);
        RegisterExportFn("uxtheme", "GetThemeBackgroundContentRect", &GetThemeBackgroundContentRect);
        RegisterExportFn("uxtheme", "GetThemeBackgroundRegion", &GetThemeBackgroundRegion);
        RegisterExportFn("uxtheme", "GetThemeBackgroundExtent", &GetThemeBackgroundExtent);
        RegisterExportFn("uxtheme", "GetThemeBool", &GetThemeBool);
        RegisterExportFn("uxtheme", "GetThemeColor", &GetThemeColor);
        RegisterExportFn("uxtheme", "GetThemeDocumentationProperty", &GetThemeDocumentationProperty);
        RegisterExportFn("uxtheme", "GetThemeEnumValue", &GetThemeEnumValue);
        RegisterExportFn("uxtheme", "GetThemeFilename", &GetThemeFilename);
        RegisterExportFn("uxtheme", "GetThemeFont", &GetThemeFont);
        RegisterExportFn("uxtheme", "GetThemeInt", &GetThemeInt);
        RegisterExportFn("uxtheme", "GetThemeIntList", &GetThemeIntList);
        RegisterExportFn("uxtheme", "GetThemeMargins", &GetThemeMargins);
        RegisterExportFn("uxtheme", "GetThemeMetric", &GetThemeMetric);
        RegisterExportFn("uxtheme", "GetThemePartSize", &GetThemePartSize);
        RegisterExportFn("uxtheme", "GetThemePosition", &GetThemePosition);
        RegisterExportFn("uxtheme", "GetThemePropertyOrigin", &GetThemePropertyOrigin);
        RegisterExportFn("uxtheme", "GetThemeRect", &GetThemeRect);
        RegisterExportFn("uxtheme", "GetThemeString", &GetThemeString);
        RegisterExportFn("uxtheme", "GetThemeSysBool", &GetThemeSysBool);
        RegisterExportFn("uxtheme", "GetThemeSysColor", &GetThemeSysColor);
        RegisterExportFn("uxtheme", "GetThemeSysColorBrush", &GetThemeSysColorBrush);
        RegisterExportFn("uxtheme", "GetThemeSysFont", &GetThemeSysFont);
        RegisterExportFn("uxtheme", "GetThemeSysInt", &GetThemeSysInt);
        RegisterExportFn("uxtheme", "GetThemeSysSize", &GetThemeSysSize);
        RegisterExportFn("uxtheme", "GetThemeSysString", &GetThemeSysString);
        RegisterExportFn("uxtheme", "GetThemeTextExtent", &GetThemeTextExtent);
        RegisterExportFn("uxtheme", "GetThemeTextMetrics", &GetThemeTextMetrics);
        RegisterExportFn("uxtheme", "GetWindowTheme", &GetWindowTheme);
        RegisterExportFn("uxtheme", "HitTestThemeBackground", &HitTestThemeBackground);
        RegisterExportFn("uxtheme", "IsAppThemed", &IsAppThemed);
        RegisterExportFn("uxtheme", "IsThemeActive", &IsThemeActive);
        RegisterExportFn("uxtheme", "IsThemePartDefined", &IsThemePartDefined);
        RegisterExportFn(
            "uxtheme", "IsThemeBackgroundPartiallyTransparent", &IsThemeBackgroundPartiallyTransparent);
        RegisterExportFn("uxtheme", "IsThemeDialogTextureEnabled", &IsThemeDialogTextureEnabled);
        RegisterExportFn("uxtheme", "OpenThemeData", &OpenThemeData);
        RegisterExportFn("uxtheme", "SetThemeAppProperties", &SetThemeAppProperties);
        RegisterExportFn("uxtheme", "SetWindowTheme", &SetWindowTheme);
        RegisterExportFn("uxtheme", "BufferedPaintInit", &BufferedPaintInit);
        RegisterExportFn("uxtheme", "BufferedPaintUnInit", &BufferedPaintUnInit);
        RegisterExportFn("uxtheme", "BeginBufferedPaint", &BeginBufferedPaint);
        RegisterExportFn("uxtheme", "EndBufferedPaint", &EndBufferedPaint);
        RegisterExportFn("uxtheme", "BufferedPaintSetAlpha", &BufferedPaintSetAlpha);
        return true;
    }();
    (void)registered;
    // Called only for its effect on the current service; the returned reference is discarded. It
    // runs on every call, after the one-time registration.
    CurrentThemeService();
}

} // namespace win
