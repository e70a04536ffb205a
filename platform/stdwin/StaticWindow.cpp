/*
 * Implements the "STATIC" window class for bitmaps only. STM_SETIMAGE stores a bitmap handle in
 * the window's single extra pointer slot and repaints, and STM_GETIMAGE reads that handle back.
 * WM_PAINT copies the bitmap, unscaled, to the top left of the client area when the window has the
 * SS_BITMAP style. Image types other than IMAGE_BITMAP get a return of 0. The window never deletes
 * the bitmap, and STM_SETIMAGE hands the previous handle back to the caller.
 */
#include "platform/stdwin/StaticWindow.h"

#include "platform/gdi/Blit.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/win/Cursor.h"
#include "platform/win/DefWindowProc.h"
#include "platform/win/Paint.h"
#include "platform/base/SysColors.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

namespace vcl {

namespace {

// The bitmap is the caller's: the window only remembers its handle (window data slot 0).
win::HBITMAP StaticBitmap(win::HWND hwnd)
{
    return win::HBITMAP(static_cast<uintptr_t>(win::GetWindowLongPtr(hwnd, 0)));
}

void PaintStatic(win::HWND hwnd, win::HDC dc)
{
    const win::HBITMAP bitmap = StaticBitmap(hwnd);
    // Nothing is drawn unless there is both a stored bitmap and the SS_BITMAP style.
    if (!bitmap || !(win::GetWindowLong(hwnd, win::GWL_STYLE) & SS_BITMAP))
        return;
    win::BITMAP info {};
    // GetObject supplies the bitmap's width and height; if it fails, the handle is not a usable
    // bitmap and painting stops.
    if (!win::GetObject(bitmap, sizeof(info), &info))
        return;
    const win::HDC source = win::CreateCompatibleDC(dc);
    const win::HGDIOBJ old = win::SelectObject(source, bitmap);
    win::BitBlt(dc, 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, win::SRCCOPY);
    // The memory DC's original bitmap is put back before DeleteDC, so the caller's bitmap is not
    // left selected into a deleted DC.
    win::SelectObject(source, old);
    win::DeleteDC(source);
}

win::LRESULT StaticProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    switch (msg) {
    case STM_SETIMAGE: {
        if (wParam != IMAGE_BITMAP)
            return 0;
        const win::HBITMAP old = StaticBitmap(hwnd);
        win::SetWindowLongPtr(hwnd, 0, static_cast<win::LONG_PTR>(lParam));
        win::InvalidateRect(hwnd, nullptr, win::TRUE);
        // Returning the old handle lets the caller free it, since the window never does.
        return static_cast<win::LRESULT>(old.raw());
    }
    case STM_GETIMAGE:
        return wParam == IMAGE_BITMAP ? static_cast<win::LRESULT>(StaticBitmap(hwnd).raw()) : 0;
    case win::WM_NCHITTEST:
        // A child reports HTTRANSPARENT so that mouse input goes to the window beneath it; a
        // top-level static window keeps the default hit test.
        if (win::GetWindowLong(hwnd, win::GWL_STYLE) & win::WS_CHILD)
            return win::HTTRANSPARENT;
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    case win::WM_PAINT: {
        win::PAINTSTRUCT ps;
        // A nonzero wParam is a DC to draw into, with no BeginPaint; BeginPaint and EndPaint are
        // paired only when no DC is given.
        const win::HDC dc = wParam ? win::HDC(static_cast<uintptr_t>(wParam)) : win::BeginPaint(hwnd, &ps);
        PaintStatic(hwnd, dc);
        if (!wParam)
            win::EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

void RegisterStaticClass()
{
    win::WNDCLASS wc;
    wc.style = win::CS_GLOBALCLASS;
    wc.lpfnWndProc = &StaticProc;
    // This is the one LONG_PTR slot at offset 0 that StaticBitmap reads and STM_SETIMAGE writes.
    wc.cbWndExtra = sizeof(win::LONG_PTR);
    wc.hCursor = win::LoadCursor(win::HINSTANCE(), win::IDC_ARROW);
    wc.hbrBackground = win::GetSysColorBrush(win::COLOR_BTNFACE);
    wc.lpszClassName = "STATIC";
    win::RegisterClass(&wc);
}

} // namespace vcl
