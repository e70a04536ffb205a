#pragma once

// Late-bound access to the visual-styles library ("UxTheme.dll"), so that the program runs where
// the library is missing. dxUxThemeInitialize binds the entry points by name once; each wrapper
// forwards its arguments to the bound function. A wrapper whose entry point was not bound answers
// the failure value of that function (E_NOTIMPL, FALSE, 0) and leaves its outputs zeroed, so a
// caller that forgot to ask IsThemeLibraryLoaded gets "no theme", never a crash.
//
// Callers: the theme manager (dxThemeManager.h), the Office 11 colours, the painters and the
// toolbar framework, all on the user-interface thread. Call the wrappers qualified
// (lookandfeel::DrawThemeBackground): the platform's functions of the same names take the same
// handle types and argument lookup would find both.

#include "platform/gdi/TextTypes.h"
#include "platform/win/UxTheme.h"

#include <string>

namespace lookandfeel {

using win::HRESULT;
using win::HTHEME;
using TdxMargins = win::MARGINS;
using TdxIntList = win::INTLIST;
using TdxPropertyOrigin = win::PROPERTYORIGIN;
using TdxBPPaintParams = win::BP_PAINTPARAMS;
using TdxDTTOpts = win::DTTOPTS;

// Counted: the first call asks the operating-system version, initialises the common controls and,
// on Windows XP or later, loads the library and binds its entry points; the last finalize frees it.
void dxUxThemeInitialize();
void dxUxThemeFinalize();

bool IsWindowsXPOrLater();
bool IsThemeLibraryLoaded();
// How many of the entry points were bound (tests).
int BoundThemeFunctionCount();

HRESULT CloseThemeData(HTHEME theme);
HRESULT DrawThemeBackground(HTHEME theme, win::HDC dc, int part, int state, const win::RECT* rect,
    const win::RECT* clip);
HRESULT DrawThemeBackground(
    HTHEME theme, win::HDC dc, int part, int state, const win::RECT& rect, const win::RECT* clip);
HRESULT DrawThemeBackground(
    HTHEME theme, win::HDC dc, int part, int state, const win::RECT& rect, const win::RECT& clip);
HRESULT DrawThemeEdge(HTHEME theme, win::HDC dc, int part, int state, const win::RECT* dest, win::UINT edge,
    win::UINT flags, win::RECT* content);
HRESULT DrawThemeEdge(HTHEME theme, win::HDC dc, int part, int state, const win::RECT& dest, win::UINT edge,
    win::UINT flags, win::RECT& content);
HRESULT DrawThemeEdge(
    HTHEME theme, win::HDC dc, int part, int state, const win::RECT& dest, win::UINT edge, win::UINT flags);
HRESULT DrawThemeIcon(HTHEME theme, win::HDC dc, int part, int state, const win::RECT* rect,
    win::HIMAGELIST images, int index);
// Keeps the font selected in the DC: the library may leave another one there.
HRESULT DrawThemeParentBackground(win::HWND window, win::HDC dc, const win::RECT* rect);
HRESULT DrawThemeText(HTHEME theme, win::HDC dc, int part, int state, const char* text, int count,
    win::DWORD flags, win::DWORD flags2, const win::RECT* rect);
HRESULT DrawThemeText(HTHEME theme, win::HDC dc, int part, int state, const std::string& text, int count,
    win::DWORD flags, win::DWORD flags2, const win::RECT& rect);
HRESULT DrawThemeTextEx(HTHEME theme, win::HDC dc, int part, int state, const std::string& text, int count,
    win::DWORD flags, win::RECT& rect, const TdxDTTOpts& options);
HRESULT EnableThemeDialogTexture(win::HWND window, win::DWORD flags);
HRESULT GetCurrentThemeName(
    char* fileName, int fileChars, char* colorName, int colorChars, char* sizeName, int sizeChars);
win::DWORD GetThemeAppProperties();
HRESULT GetThemeBackgroundContentRect(HTHEME theme, win::HDC dc, int part, int state,
    const win::RECT& bounds, win::RECT& content);
HRESULT GetThemeBackgroundRegion(
    HTHEME theme, win::HDC dc, int part, int state, const win::RECT& rect, win::HRGN& region);
HRESULT GetThemeBackgroundExtent(
    HTHEME theme, win::HDC dc, int part, int state, const win::RECT& content, win::RECT& extent);
HRESULT GetThemeBool(HTHEME theme, int part, int state, int prop, win::BOOL& value);
HRESULT GetThemeColor(HTHEME theme, int part, int state, int prop, win::COLORREF& color);
HRESULT GetThemeDocumentationProperty(const char* themeName, const char* propName, char* value, int chars);
HRESULT GetThemeEnumValue(HTHEME theme, int part, int state, int prop, int& value);
HRESULT GetThemeFilename(HTHEME theme, int part, int state, int prop, char* fileName, int chars);
HRESULT GetThemeFont(HTHEME theme, win::HDC dc, int part, int state, int prop, win::LOGFONT& font);
HRESULT GetThemeInt(HTHEME theme, int part, int state, int prop, int& value);
HRESULT GetThemeIntList(HTHEME theme, int part, int state, int prop, TdxIntList& list);
HRESULT GetThemeMargins(HTHEME theme, win::HDC dc, int part, int state, int prop, const win::RECT* rect,
    TdxMargins& margins);
HRESULT GetThemeMetric(HTHEME theme, win::HDC dc, int part, int state, int prop, int& value);
HRESULT GetThemePartSize(HTHEME theme, win::HDC dc, int part, int state, const win::RECT* rect,
    win::THEMESIZE kind, win::SIZE& size);
HRESULT GetThemePartSize(HTHEME theme, win::HDC dc, int part, int state, const win::RECT& rect,
    win::THEMESIZE kind, win::SIZE& size);
HRESULT GetThemePartSize(
    HTHEME theme, win::HDC dc, int part, int state, win::THEMESIZE kind, win::SIZE& size);
HRESULT GetThemePosition(HTHEME theme, int part, int state, int prop, win::POINT& point);
HRESULT GetThemePropertyOrigin(HTHEME theme, int part, int state, int prop, TdxPropertyOrigin& origin);
HRESULT GetThemeRect(HTHEME theme, int part, int state, int prop, win::RECT& rect);
HRESULT GetThemeString(HTHEME theme, int part, int state, int prop, char* text, int chars);
win::BOOL GetThemeSysBool(HTHEME theme, int boolId);
win::COLORREF GetThemeSysColor(HTHEME theme, int colorId);
win::HBRUSH GetThemeSysColorBrush(HTHEME theme, int colorId);
HRESULT GetThemeSysFont(HTHEME theme, int fontId, win::LOGFONT& font);
HRESULT GetThemeSysInt(HTHEME theme, int intId, int& value);
int GetThemeSysSize(HTHEME theme, int sizeId);
HRESULT GetThemeSysString(HTHEME theme, int stringId, char* text, int chars);
HRESULT GetThemeTextExtent(HTHEME theme, win::HDC dc, int part, int state, const char* text, int count,
    win::DWORD flags, const win::RECT* bounds, win::RECT& extent);
HRESULT GetThemeTextMetrics(HTHEME theme, win::HDC dc, int part, int state, win::TEXTMETRIC& metrics);
HTHEME GetWindowTheme(win::HWND window);
HRESULT HitTestThemeBackground(HTHEME theme, win::HDC dc, int part, int state, win::DWORD options,
    const win::RECT& rect, win::HRGN region, win::POINT point, win::WORD& code);
win::BOOL IsAppThemed();
// False when the entry point is not bound.
win::BOOL IsThemeActive();
win::BOOL IsThemePartDefined(HTHEME theme, int part, int state);
win::BOOL IsThemeBackgroundPartiallyTransparent(HTHEME theme, int part, int state);
win::BOOL IsThemeDialogTextureEnabled(win::HWND window);
HTHEME OpenThemeData(win::HWND window, const char* classList);
void SetThemeAppProperties(win::DWORD flags);
HRESULT SetWindowTheme(win::HWND window, const char* appName, const char* idList);
HRESULT BufferedPaintInit();
HRESULT BufferedPaintUnInit();
win::HPAINTBUFFER BeginBufferedPaint(win::HDC target, const win::RECT& rect, win::BP_BUFFERFORMAT format,
    const TdxBPPaintParams* params, win::HDC& paintDc);
HRESULT EndBufferedPaint(win::HPAINTBUFFER buffer, win::BOOL updateTarget);
HRESULT BufferedPaintSetAlpha(win::HPAINTBUFFER buffer, const win::RECT* rect, win::BYTE alpha);

} // namespace lookandfeel
