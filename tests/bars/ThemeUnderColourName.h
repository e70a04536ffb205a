/*
 * Owns one renderer, created when the wrapper is built and kept for its whole life, and sends
 * every ThemeService call straight to it with the caller's arguments and its result unchanged.
 * Only GetCurrentThemeName adds a step: the renderer fills the caller's buffers first, then the
 * colour-name buffer is overwritten with the fixed name, cut to fit. The renderer's result code is
 * returned as it came, so the name is replaced even when the renderer reported a failure, as long
 * as a colour buffer is given.
 */
#pragma once

// The program's own visual styles under another colour name: every call goes to the renderer,
// only the current theme's colour name is the one given. The Office 11 colours follow that name,
// so a test can show the Office 11 look in each of its colour schemes.

#include "platform/win/ThemeRenderer.h"
#include "platform/win/ThemeService.h"

#include <cstring>
#include <memory>
#include <string>

namespace bars_test {

using namespace win;

// Beyond the renderer and the fixed name it keeps no state, so every call with the same arguments
// goes the same way.
class ThemeUnderColourName final : public ThemeService {
public:
    // The name is taken by value and moved in; each wrapper creates its own renderer rather than
    // sharing one.
    explicit ThemeUnderColourName(std::string colorName)
        : inner_(CreateThemeRenderer())
        , colorName_(std::move(colorName))
    {
    }

    // Worked example with the name "Metallic" and colorChars 6: strncpy copies five characters,
    // "Metal", and the next line writes the terminator at index 5. With colorChars 1 nothing is
    // copied and the buffer becomes empty. With a null buffer or colorChars 0 the buffer is left
    // as the renderer wrote it.
    HRESULT GetCurrentThemeName(char* fileName, int fileChars, char* colorName, int colorChars,
        char* sizeName, int sizeChars) override
    {
        // Called first so the file and size names still come from the renderer; the colour buffer
        // is overwritten only afterwards.
        const HRESULT result
            = inner_->GetCurrentThemeName(fileName, fileChars, colorName, colorChars, sizeName, sizeChars);
        if (colorName && colorChars > 0) {
            std::strncpy(colorName, colorName_.c_str(), static_cast<size_t>(colorChars) - 1);
            // strncpy does not terminate the copy when the name is as long as the limit or longer,
            // so the last slot is set by hand.
            colorName[colorChars - 1] = '\0';
        }
        return result;
    }

    // From here on each method forwards unchanged, so what is loadable, drawn or reported is
    // exactly what the renderer does.
    bool Loadable() const override { return inner_->Loadable(); }
    // Theme handles come from the renderer's OpenThemeData and are handed straight back to it, so
    // the handle and the renderer always match.
    HRESULT CloseThemeData(HTHEME theme) override { return inner_->CloseThemeData(theme); }
    // Drawing calls pass the device context and rectangles through untouched; colours drawn depend
    // only on what the renderer reads, including the overridden colour name.
    HRESULT DrawThemeBackground(
        HTHEME theme, HDC dc, int part, int state, const RECT* rect, const RECT* clip) override
    {
        return inner_->DrawThemeBackground(theme, dc, part, state, rect, clip);
    }
    HRESULT DrawThemeEdge(HTHEME theme, HDC dc, int part, int state, const RECT* dest, UINT edge, UINT flags,
        RECT* content) override
    {
        return inner_->DrawThemeEdge(theme, dc, part, state, dest, edge, flags, content);
    }
    HRESULT DrawThemeIcon(
        HTHEME theme, HDC dc, int part, int state, const RECT* rect, HIMAGELIST images, int index) override
    {
        return inner_->DrawThemeIcon(theme, dc, part, state, rect, images, index);
    }
    HRESULT DrawThemeParentBackground(HWND window, HDC dc, const RECT* rect) override
    {
        return inner_->DrawThemeParentBackground(window, dc, rect);
    }
    HRESULT DrawThemeText(HTHEME theme, HDC dc, int part, int state, const char* text, int count, DWORD flags,
        DWORD flags2, const RECT* rect) override
    {
        return inner_->DrawThemeText(theme, dc, part, state, text, count, flags, flags2, rect);
    }
    HRESULT DrawThemeTextEx(HTHEME theme, HDC dc, int part, int state, const char* text, int count,
        DWORD flags, RECT* rect, const DTTOPTS* options) override
    {
        return inner_->DrawThemeTextEx(theme, dc, part, state, text, count, flags, rect, options);
    }
    HRESULT EnableThemeDialogTexture(HWND window, DWORD flags) override
    {
        return inner_->EnableThemeDialogTexture(window, flags);
    }
    DWORD GetThemeAppProperties() override { return inner_->GetThemeAppProperties(); }
    HRESULT GetThemeBackgroundContentRect(
        HTHEME theme, HDC dc, int part, int state, const RECT* bounds, RECT* content) override
    {
        return inner_->GetThemeBackgroundContentRect(theme, dc, part, state, bounds, content);
    }
    HRESULT GetThemeBackgroundRegion(
        HTHEME theme, HDC dc, int part, int state, const RECT* rect, HRGN* region) override
    {
        return inner_->GetThemeBackgroundRegion(theme, dc, part, state, rect, region);
    }
    HRESULT GetThemeBackgroundExtent(
        HTHEME theme, HDC dc, int part, int state, const RECT* content, RECT* extent) override
    {
        return inner_->GetThemeBackgroundExtent(theme, dc, part, state, content, extent);
    }
    // Property queries write into the caller's out-parameters exactly as the renderer does; none
    // of them is rewritten here, only the theme name's colour part is.
    HRESULT GetThemeBool(HTHEME theme, int part, int state, int prop, BOOL* value) override
    {
        return inner_->GetThemeBool(theme, part, state, prop, value);
    }
    HRESULT GetThemeColor(HTHEME theme, int part, int state, int prop, COLORREF* color) override
    {
        return inner_->GetThemeColor(theme, part, state, prop, color);
    }
    HRESULT GetThemeDocumentationProperty(
        const char* themeName, const char* propName, char* value, int chars) override
    {
        return inner_->GetThemeDocumentationProperty(themeName, propName, value, chars);
    }
    HRESULT GetThemeEnumValue(HTHEME theme, int part, int state, int prop, int* value) override
    {
        return inner_->GetThemeEnumValue(theme, part, state, prop, value);
    }
    HRESULT GetThemeFilename(HTHEME theme, int part, int state, int prop, char* fileName, int chars) override
    {
        return inner_->GetThemeFilename(theme, part, state, prop, fileName, chars);
    }
    HRESULT GetThemeFont(HTHEME theme, HDC dc, int part, int state, int prop, LOGFONT* font) override
    {
        return inner_->GetThemeFont(theme, dc, part, state, prop, font);
    }
    HRESULT GetThemeInt(HTHEME theme, int part, int state, int prop, int* value) override
    {
        return inner_->GetThemeInt(theme, part, state, prop, value);
    }
    HRESULT GetThemeIntList(HTHEME theme, int part, int state, int prop, INTLIST* list) override
    {
        return inner_->GetThemeIntList(theme, part, state, prop, list);
    }
    HRESULT GetThemeMargins(
        HTHEME theme, HDC dc, int part, int state, int prop, const RECT* rect, MARGINS* margins) override
    {
        return inner_->GetThemeMargins(theme, dc, part, state, prop, rect, margins);
    }
    HRESULT GetThemeMetric(HTHEME theme, HDC dc, int part, int state, int prop, int* value) override
    {
        return inner_->GetThemeMetric(theme, dc, part, state, prop, value);
    }
    HRESULT GetThemePartSize(
        HTHEME theme, HDC dc, int part, int state, const RECT* rect, THEMESIZE kind, SIZE* size) override
    {
        return inner_->GetThemePartSize(theme, dc, part, state, rect, kind, size);
    }
    HRESULT GetThemePosition(HTHEME theme, int part, int state, int prop, POINT* point) override
    {
        return inner_->GetThemePosition(theme, part, state, prop, point);
    }
    HRESULT GetThemePropertyOrigin(
        HTHEME theme, int part, int state, int prop, PROPERTYORIGIN* origin) override
    {
        return inner_->GetThemePropertyOrigin(theme, part, state, prop, origin);
    }
    HRESULT GetThemeRect(HTHEME theme, int part, int state, int prop, RECT* rect) override
    {
        return inner_->GetThemeRect(theme, part, state, prop, rect);
    }
    HRESULT GetThemeString(HTHEME theme, int part, int state, int prop, char* text, int chars) override
    {
        return inner_->GetThemeString(theme, part, state, prop, text, chars);
    }
    // System-level lookups go through too, so sizes, fonts and colours of the system come from the
    // renderer unchanged.
    BOOL GetThemeSysBool(HTHEME theme, int boolId) override { return inner_->GetThemeSysBool(theme, boolId); }
    COLORREF GetThemeSysColor(HTHEME theme, int colorId) override
    {
        return inner_->GetThemeSysColor(theme, colorId);
    }
    HBRUSH GetThemeSysColorBrush(HTHEME theme, int colorId) override
    {
        return inner_->GetThemeSysColorBrush(theme, colorId);
    }
    HRESULT GetThemeSysFont(HTHEME theme, int fontId, LOGFONT* font) override
    {
        return inner_->GetThemeSysFont(theme, fontId, font);
    }
    HRESULT GetThemeSysInt(HTHEME theme, int intId, int* value) override
    {
        return inner_->GetThemeSysInt(theme, intId, value);
    }
    int GetThemeSysSize(HTHEME theme, int sizeId) override { return inner_->GetThemeSysSize(theme, sizeId); }
    HRESULT GetThemeSysString(HTHEME theme, int stringId, char* text, int chars) override
    {
        return inner_->GetThemeSysString(theme, stringId, text, chars);
    }
    HRESULT GetThemeTextExtent(HTHEME theme, HDC dc, int part, int state, const char* text, int count,
        DWORD flags, const RECT* bounds, RECT* extent) override
    {
        return inner_->GetThemeTextExtent(theme, dc, part, state, text, count, flags, bounds, extent);
    }
    HRESULT GetThemeTextMetrics(HTHEME theme, HDC dc, int part, int state, TEXTMETRIC* metrics) override
    {
        return inner_->GetThemeTextMetrics(theme, dc, part, state, metrics);
    }
    // Window-level calls see the same theme the renderer gives each window.
    HTHEME GetWindowTheme(HWND window) override { return inner_->GetWindowTheme(window); }
    HRESULT HitTestThemeBackground(HTHEME theme, HDC dc, int part, int state, DWORD options, const RECT* rect,
        HRGN region, POINT point, WORD* code) override
    {
        return inner_->HitTestThemeBackground(theme, dc, part, state, options, rect, region, point, code);
    }
    BOOL IsAppThemed() override { return inner_->IsAppThemed(); }
    BOOL IsThemeActive() override { return inner_->IsThemeActive(); }
    BOOL IsThemePartDefined(HTHEME theme, int part, int state) override
    {
        return inner_->IsThemePartDefined(theme, part, state);
    }
    BOOL IsThemeBackgroundPartiallyTransparent(HTHEME theme, int part, int state) override
    {
        return inner_->IsThemeBackgroundPartiallyTransparent(theme, part, state);
    }
    BOOL IsThemeDialogTextureEnabled(HWND window) override
    {
        return inner_->IsThemeDialogTextureEnabled(window);
    }
    HTHEME OpenThemeData(HWND window, const char* classList) override
    {
        return inner_->OpenThemeData(window, classList);
    }
    // A void call returned from a void function is allowed in C++; it just forwards.
    void SetThemeAppProperties(DWORD flags) override { return inner_->SetThemeAppProperties(flags); }
    HRESULT SetWindowTheme(HWND window, const char* appName, const char* idList) override
    {
        return inner_->SetWindowTheme(window, appName, idList);
    }
    // Buffered painting starts and ends on the renderer, so buffers it issues are only ever handed
    // back to it.
    HRESULT BufferedPaintInit() override { return inner_->BufferedPaintInit(); }
    HRESULT BufferedPaintUnInit() override { return inner_->BufferedPaintUnInit(); }
    HPAINTBUFFER BeginBufferedPaint(HDC target, const RECT* rect, BP_BUFFERFORMAT format,
        const BP_PAINTPARAMS* params, HDC* paintDc) override
    {
        return inner_->BeginBufferedPaint(target, rect, format, params, paintDc);
    }
    HRESULT EndBufferedPaint(HPAINTBUFFER buffer, BOOL updateTarget) override
    {
        return inner_->EndBufferedPaint(buffer, updateTarget);
    }
    HRESULT BufferedPaintSetAlpha(HPAINTBUFFER buffer, const RECT* rect, BYTE alpha) override
    {
        return inner_->BufferedPaintSetAlpha(buffer, rect, alpha);
    }

private:
    // Created in the constructor and released with the wrapper; every forwarded call goes through
    // it.
    std::unique_ptr<ThemeService> inner_;
    // Fixed for the wrapper's life; every GetCurrentThemeName call reports this name.
    std::string colorName_;
};

} // namespace bars_test
