/*
 * Keeps the one current visual-styles service and gives ThemeService its do-nothing defaults. The
 * current service sits in a function-local static slot. CurrentThemeService fills that slot on
 * first use by calling SetThemeService(nullptr), which builds the default from the environment.
 * SetThemeService sets the "uxtheme" module availability from the incoming service, swaps it in
 * and hands the previous owner back to the caller. Every base method below answers E_NOTIMPL,
 * FALSE, zero or a null handle and ignores its arguments.
 */
#include "platform/win/ThemeService.h"

#include "platform/base/Modules.h"
#include "platform/win/ThemeRenderer.h"

#include <cstdlib>
#include <cstring>

namespace win {

namespace {

// The slot is built on the first call and lives until static destruction; it stays empty until
// CurrentThemeService or SetThemeService fills it.
std::unique_ptr<ThemeService>& Current()
{
    static std::unique_ptr<ThemeService> current;
    return current;
}

} // namespace

std::unique_ptr<ThemeService> CreateDefaultThemeService()
{
    // Only the exact, case-sensitive value "absent" selects the absent service; an unset variable,
    // an empty value or "Absent" all give the renderer. The variable is read each time a default
    // is made, so a change takes effect at the next SetThemeService(nullptr).
    const char* choice = std::getenv("TAV_VISUAL_STYLES");
    if (choice && std::strcmp(choice, "absent") == 0)
        return std::make_unique<ThemeServiceAbsent>();
    return CreateThemeRenderer();
}

ThemeService& CurrentThemeService()
{
    // Installs the default and drops the empty previous owner. The reference handed back stays
    // valid only while that service is current or still owned by whoever took it out through
    // SetThemeService.
    if (!Current())
        SetThemeService(nullptr);
    return *Current();
}

std::unique_ptr<ThemeService> SetThemeService(std::unique_ptr<ThemeService> service)
{
    if (!service)
        service = CreateDefaultThemeService();
    // Loadable is asked of the incoming service, so installing ThemeServiceAbsent makes the module
    // unloadable and installing any other service makes it loadable again.
    SetModuleAvailable("uxtheme", service->Loadable());
    // After the swap the slot owns the new service and service holds the previous one, which is
    // empty on the first call; a caller that ignores the result destroys the previous service at
    // once.
    std::swap(service, Current());
    return service;
}

HRESULT ThemeService::CloseThemeData(HTHEME)
{
    return E_NOTIMPL;
}

HRESULT ThemeService::DrawThemeBackground(HTHEME, HDC, int, int, const RECT*, const RECT*)
{
    return E_NOTIMPL;
}

HRESULT ThemeService::DrawThemeEdge(HTHEME, HDC, int, int, const RECT*, UINT, UINT, RECT*)
{
    return E_NOTIMPL;
}

HRESULT ThemeService::DrawThemeIcon(HTHEME, HDC, int, int, const RECT*, HIMAGELIST, int)
{
    return E_NOTIMPL;
}

HRESULT ThemeService::DrawThemeParentBackground(HWND, HDC, const RECT*)
{
    return E_NOTIMPL;
}

HRESULT ThemeService::DrawThemeText(HTHEME, HDC, int, int, const char*, int, DWORD, DWORD, const RECT*)
{
    return E_NOTIMPL;
}

HRESULT ThemeService::DrawThemeTextEx(HTHEME, HDC, int, int, const char*, int, DWORD, RECT*, const DTTOPTS*)
{
    return E_NOTIMPL;
}

HRESULT ThemeService::EnableThemeDialogTexture(HWND, DWORD)
{
    return E_NOTIMPL;
}

HRESULT ThemeService::GetCurrentThemeName(char*, int, char*, int, char*, int)
{
    return E_NOTIMPL;
}

// Zero means no application properties; SetThemeAppProperties below drops its argument, so nothing
// set through the base class ever comes back here.
DWORD ThemeService::GetThemeAppProperties()
{
    return 0;
}

HRESULT ThemeService::GetThemeBackgroundContentRect(HTHEME, HDC, int, int, const RECT*, RECT*)
{
    return E_NOTIMPL;
}

HRESULT ThemeService::GetThemeBackgroundRegion(HTHEME, HDC, int, int, const RECT*, HRGN*)
{
    return E_NOTIMPL;
}

HRESULT ThemeService::GetThemeBackgroundExtent(HTHEME, HDC, int, int, const RECT*, RECT*)
{
    return E_NOTIMPL;
}

HRESULT ThemeService::GetThemeBool(HTHEME, int, int, int, BOOL*)
{
    return E_NOTIMPL;
}

HRESULT ThemeService::GetThemeColor(HTHEME, int, int, int, COLORREF*)
{
    return E_NOTIMPL;
}

HRESULT ThemeService::GetThemeDocumentationProperty(const char*, const char*, char*, int)
{
    return E_NOTIMPL;
}

HRESULT ThemeService::GetThemeEnumValue(HTHEME, int, int, int, int*)
{
    return E_NOTIMPL;
}

HRESULT ThemeService::GetThemeFilename(HTHEME, int, int, int, char*, int)
{
    return E_NOTIMPL;
}

HRESULT ThemeService::GetThemeFont(HTHEME, HDC, int, int, int, LOGFONT*)
{
    return E_NOTIMPL;
}

HRESULT ThemeService::GetThemeInt(HTHEME, int, int, int, int*)
{
    return E_NOTIMPL;
}

HRESULT ThemeService::GetThemeIntList(HTHEME, int, int, int, INTLIST*)
{
    return E_NOTIMPL;
}

HRESULT ThemeService::GetThemeMargins(HTHEME, HDC, int, int, int, const RECT*, MARGINS*)
{
    return E_NOTIMPL;
}

HRESULT ThemeService::GetThemeMetric(HTHEME, HDC, int, int, int, int*)
{
    return E_NOTIMPL;
}

HRESULT ThemeService::GetThemePartSize(HTHEME, HDC, int, int, const RECT*, THEMESIZE, SIZE*)
{
    return E_NOTIMPL;
}

HRESULT ThemeService::GetThemePosition(HTHEME, int, int, int, POINT*)
{
    return E_NOTIMPL;
}

HRESULT ThemeService::GetThemePropertyOrigin(HTHEME, int, int, int, PROPERTYORIGIN*)
{
    return E_NOTIMPL;
}

HRESULT ThemeService::GetThemeRect(HTHEME, int, int, int, RECT*)
{
    return E_NOTIMPL;
}

HRESULT ThemeService::GetThemeString(HTHEME, int, int, int, char*, int)
{
    return E_NOTIMPL;
}

BOOL ThemeService::GetThemeSysBool(HTHEME, int)
{
    return FALSE;
}

COLORREF ThemeService::GetThemeSysColor(HTHEME, int)
{
    return 0;
}

HBRUSH ThemeService::GetThemeSysColorBrush(HTHEME, int)
{
    return {};
}

HRESULT ThemeService::GetThemeSysFont(HTHEME, int, LOGFONT*)
{
    return E_NOTIMPL;
}

HRESULT ThemeService::GetThemeSysInt(HTHEME, int, int*)
{
    return E_NOTIMPL;
}

int ThemeService::GetThemeSysSize(HTHEME, int)
{
    return 0;
}

HRESULT ThemeService::GetThemeSysString(HTHEME, int, char*, int)
{
    return E_NOTIMPL;
}

HRESULT ThemeService::GetThemeTextExtent(HTHEME, HDC, int, int, const char*, int, DWORD, const RECT*, RECT*)
{
    return E_NOTIMPL;
}

HRESULT ThemeService::GetThemeTextMetrics(HTHEME, HDC, int, int, TEXTMETRIC*)
{
    return E_NOTIMPL;
}

HTHEME ThemeService::GetWindowTheme(HWND)
{
    return {};
}

HRESULT ThemeService::HitTestThemeBackground(HTHEME, HDC, int, int, DWORD, const RECT*, HRGN, POINT, WORD*)
{
    return E_NOTIMPL;
}

BOOL ThemeService::IsAppThemed()
{
    return FALSE;
}

BOOL ThemeService::IsThemeActive()
{
    return FALSE;
}

BOOL ThemeService::IsThemePartDefined(HTHEME, int, int)
{
    return FALSE;
}

BOOL ThemeService::IsThemeBackgroundPartiallyTransparent(HTHEME, int, int)
{
    return FALSE;
}

BOOL ThemeService::IsThemeDialogTextureEnabled(HWND)
{
    return FALSE;
}

HTHEME ThemeService::OpenThemeData(HWND, const char*)
{
    return {};
}

void ThemeService::SetThemeAppProperties(DWORD) { }

HRESULT ThemeService::SetWindowTheme(HWND, const char*, const char*)
{
    return E_NOTIMPL;
}

HRESULT ThemeService::BufferedPaintInit()
{
    return E_NOTIMPL;
}

HRESULT ThemeService::BufferedPaintUnInit()
{
    return E_NOTIMPL;
}

// Answers a null buffer handle and leaves *paintDc as the caller had it, so the handle has to be
// checked before the paint DC is used.
HPAINTBUFFER ThemeService::BeginBufferedPaint(HDC, const RECT*, BP_BUFFERFORMAT, const BP_PAINTPARAMS*, HDC*)
{
    return {};
}

HRESULT ThemeService::EndBufferedPaint(HPAINTBUFFER, BOOL)
{
    return E_NOTIMPL;
}

HRESULT ThemeService::BufferedPaintSetAlpha(HPAINTBUFFER, const RECT*, BYTE)
{
    return E_NOTIMPL;
}

} // namespace win
