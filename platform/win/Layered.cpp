/*
 * Updates a layered top-level window. It checks the handle and styles, moves or sizes the window
 * through SetWindowPos, records the blend and colour-key state on the window, copies the source
 * pixels into the window's surface and presents it. The window lock is released around
 * SetWindowPos, so the window is looked up again afterwards and may have gone by then.
 */
#include "platform/win/Layered.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Surface.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/Paint.h"
#include "platform/win/WindowSystem.h"

#include <algorithm>

namespace win {

using namespace detail;

BOOL UpdateLayeredWindow(HWND hwnd, HDC, const POINT* dstPoint, const SIZE* size, HDC src,
    const POINT* srcPoint, COLORREF key, const BLENDFUNCTION* blend, DWORD flags)
{
    if (Check(hwnd) != Access::Ok)
        return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    {
        Lock lock;
        Window* w = Find(hwnd);
        if (!(w->exStyle & WS_EX_LAYERED) || !IsTopLevel(*w))
            return Fail<BOOL>(ERROR_INVALID_PARAMETER);
    }
    // A missing point or size becomes SWP_NOMOVE or SWP_NOSIZE; SWP_NOREDRAW is set because the
    // pixels arrive below.
    if (dstPoint || size) {
        const UINT f = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW
            | (dstPoint ? 0u : static_cast<UINT>(SWP_NOMOVE)) | (size ? 0u : static_cast<UINT>(SWP_NOSIZE));
        SetWindowPos(hwnd, HWND(), dstPoint ? dstPoint->x : 0, dstPoint ? dstPoint->y : 0,
            size ? size->cx : 0, size ? size->cy : 0, f);
    }
    std::shared_ptr<gdi::Surface> surface;
    {
        Lock lock;
        Window* w = Find(hwnd);
        if (!w)
            return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
        // Each call starts from no layering, so any flag not given is cleared. With ULW_OPAQUE
        // alone the alpha stays 255 and there is no colour key.
        w->layerFlags = 0;
        w->perPixelAlpha = false;
        w->layerAlpha = 255;
        if ((flags & ULW_ALPHA) && blend) {
            w->layerFlags |= LWA_ALPHA;
            w->layerAlpha = blend->SourceConstantAlpha;
            w->perPixelAlpha = blend->AlphaFormat & AC_SRC_ALPHA;
        }
        if (flags & ULW_COLORKEY) {
            w->layerFlags |= LWA_COLORKEY;
            w->layerKey = key;
        }
        surface = w->surface;
    }
    // Fills the whole surface from srcPoint, mapped to the source's surface coordinates. Pixels
    // beyond the source become 0: a 100-wide surface read from x 90 of a 150-wide source gets 60
    // real columns and 40 zero ones.
    if (src && surface) {
        gdi::DeviceContext* dc = gdi::DeviceContext::Find(src);
        if (!dc)
            return Fail<BOOL>(ERROR_INVALID_HANDLE);
        const POINT from = dc->LogicalToSurface(srcPoint ? *srcPoint : POINT {});
        const gdi::Surface& pixels = dc->Target();
        for (int y = 0; y < surface->Height(); ++y) {
            const int sy = from.y + y;
            for (int x = 0; x < surface->Width(); ++x) {
                const int sx = from.x + x;
                surface->At(x, y) = pixels.Contains(sx, sy) ? pixels.At(sx, sy) : 0;
            }
        }
    }
    DisplaySync(hwnd);
    if (surface)
        if (DisplayBackend* b = GetDisplayBackend())
            b->Present(hwnd, surface, surface->Bounds());
    return TRUE;
}

} // namespace win
