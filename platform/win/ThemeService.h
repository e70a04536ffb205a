#pragma once

// The visual-styles service behind the "uxtheme" entry points (UxTheme.h). One service is
// current at a time: the procedural renderer (ThemeRenderer.h) by default, the absent service
// when TAV_VISUAL_STYLES=absent is in the environment (the library then cannot be loaded), or a
// scripted fake (ThemeFake.h) that a test installs.
//
// Every method mirrors the entry point of the same name. The entry point has already zeroed the
// outputs; the base class answers every call with its failure value, so an implementation
// overrides only what it offers.

#include "platform/win/UxTheme.h"

#include <memory>

namespace win {

class ThemeService {
public:
    virtual ~ThemeService() = default;

    // False: LoadLibrary("UxTheme.dll") fails while this service is current.
    virtual bool Loadable() const { return true; }

    virtual HRESULT CloseThemeData(HTHEME theme);
    virtual HRESULT DrawThemeBackground(
        HTHEME theme, HDC dc, int part, int state, const RECT* rect, const RECT* clip);
    virtual HRESULT DrawThemeEdge(
        HTHEME theme, HDC dc, int part, int state, const RECT* dest, UINT edge, UINT flags, RECT* content);
    virtual HRESULT DrawThemeIcon(
        HTHEME theme, HDC dc, int part, int state, const RECT* rect, HIMAGELIST images, int index);
    virtual HRESULT DrawThemeParentBackground(HWND window, HDC dc, const RECT* rect);
    virtual HRESULT DrawThemeText(HTHEME theme, HDC dc, int part, int state, const char* text, int count,
        DWORD flags, DWORD flags2, const RECT* rect);
    virtual HRESULT DrawThemeTextEx(HTHEME theme, HDC dc, int part, int state, const char* text, int count,
        DWORD flags, RECT* rect, const DTTOPTS* options);
    virtual HRESULT EnableThemeDialogTexture(HWND window, DWORD flags);
    virtual HRESULT GetCurrentThemeName(
        char* fileName, int fileChars, char* colorName, int colorChars, char* sizeName, int sizeChars);
    virtual DWORD GetThemeAppProperties();
    virtual HRESULT GetThemeBackgroundContentRect(
        HTHEME theme, HDC dc, int part, int state, const RECT* bounds, RECT* content);
    virtual HRESULT GetThemeBackgroundRegion(
        HTHEME theme, HDC dc, int part, int state, const RECT* rect, HRGN* region);
    virtual HRESULT GetThemeBackgroundExtent(
        HTHEME theme, HDC dc, int part, int state, const RECT* content, RECT* extent);
    virtual HRESULT GetThemeBool(HTHEME theme, int part, int state, int prop, BOOL* value);
    virtual HRESULT GetThemeColor(HTHEME theme, int part, int state, int prop, COLORREF* color);
    virtual HRESULT GetThemeDocumentationProperty(
        const char* themeName, const char* propName, char* value, int chars);
    virtual HRESULT GetThemeEnumValue(HTHEME theme, int part, int state, int prop, int* value);
    virtual HRESULT GetThemeFilename(HTHEME theme, int part, int state, int prop, char* fileName, int chars);
    virtual HRESULT GetThemeFont(HTHEME theme, HDC dc, int part, int state, int prop, LOGFONT* font);
    virtual HRESULT GetThemeInt(HTHEME theme, int part, int state, int prop, int* value);
    virtual HRESULT GetThemeIntList(HTHEME theme, int part, int state, int prop, INTLIST* list);
    virtual HRESULT GetThemeMargins(
        HTHEME theme, HDC dc, int part, int state, int prop, const RECT* rect, MARGINS* margins);
    virtual HRESULT GetThemeMetric(HTHEME theme, HDC dc, int part, int state, int prop, int* value);
    virtual HRESULT GetThemePartSize(
        HTHEME theme, HDC dc, int part, int state, const RECT* rect, THEMESIZE kind, SIZE* size);
    virtual HRESULT GetThemePosition(HTHEME theme, int part, int state, int prop, POINT* point);
    virtual HRESULT GetThemePropertyOrigin(
        HTHEME theme, int part, int state, int prop, PROPERTYORIGIN* origin);
    virtual HRESULT GetThemeRect(HTHEME theme, int part, int state, int prop, RECT* rect);
    virtual HRESULT GetThemeString(HTHEME theme, int part, int state, int prop, char* text, int chars);
    virtual BOOL GetThemeSysBool(HTHEME theme, int boolId);
    virtual COLORREF GetThemeSysColor(HTHEME theme, int colorId);
    virtual HBRUSH GetThemeSysColorBrush(HTHEME theme, int colorId);
    virtual HRESULT GetThemeSysFont(HTHEME theme, int fontId, LOGFONT* font);
    virtual HRESULT GetThemeSysInt(HTHEME theme, int intId, int* value);
    virtual int GetThemeSysSize(HTHEME theme, int sizeId);
    virtual HRESULT GetThemeSysString(HTHEME theme, int stringId, char* text, int chars);
    virtual HRESULT GetThemeTextExtent(HTHEME theme, HDC dc, int part, int state, const char* text, int count,
        DWORD flags, const RECT* bounds, RECT* extent);
    virtual HRESULT GetThemeTextMetrics(HTHEME theme, HDC dc, int part, int state, TEXTMETRIC* metrics);
    virtual HTHEME GetWindowTheme(HWND window);
    virtual HRESULT HitTestThemeBackground(HTHEME theme, HDC dc, int part, int state, DWORD options,
        const RECT* rect, HRGN region, POINT point, WORD* code);
    virtual BOOL IsAppThemed();
    virtual BOOL IsThemeActive();
    virtual BOOL IsThemePartDefined(HTHEME theme, int part, int state);
    virtual BOOL IsThemeBackgroundPartiallyTransparent(HTHEME theme, int part, int state);
    virtual BOOL IsThemeDialogTextureEnabled(HWND window);
    virtual HTHEME OpenThemeData(HWND window, const char* classList);
    virtual void SetThemeAppProperties(DWORD flags);
    virtual HRESULT SetWindowTheme(HWND window, const char* appName, const char* idList);
    virtual HRESULT BufferedPaintInit();
    virtual HRESULT BufferedPaintUnInit();
    virtual HPAINTBUFFER BeginBufferedPaint(
        HDC target, const RECT* rect, BP_BUFFERFORMAT format, const BP_PAINTPARAMS* params, HDC* paintDc);
    virtual HRESULT EndBufferedPaint(HPAINTBUFFER buffer, BOOL updateTarget);
    virtual HRESULT BufferedPaintSetAlpha(HPAINTBUFFER buffer, const RECT* rect, BYTE alpha);
};

// The library that cannot be loaded: every call fails and leaves its outputs zero.
class ThemeServiceAbsent final : public ThemeService {
public:
    bool Loadable() const override { return false; }
};

// The current service; the default one (from TAV_VISUAL_STYLES) is made on first use.
ThemeService& CurrentThemeService();
// Makes the service current (null: the default one again) and returns the previous one. The
// module "uxtheme" becomes loadable or not accordingly. Handles of the previous service die with it.
std::unique_ptr<ThemeService> SetThemeService(std::unique_ptr<ThemeService> service);
// The service that TAV_VISUAL_STYLES chooses: "absent" gives ThemeServiceAbsent, anything else
// (or nothing) the renderer.
std::unique_ptr<ThemeService> CreateDefaultThemeService();

} // namespace win
