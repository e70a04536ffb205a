/*
 * Creates and paints the top-most pop-up windows that show an open menu. The window class is
 * registered on first use. Each window keeps a pointer to its MenuWindowContent in GWLP_USERDATA,
 * and every WM_PAINT hands that content to PaintPopup, so a caller changes the content and then
 * calls RefreshMenuWindow to see it.
 */
#include "platform/win/MenuWindow.h"

#include "platform/win/DefWindowProc.h"
#include "platform/win/MenuTracking.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

namespace win::detail {

namespace {

LRESULT MenuWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        // Null until CreateMenuWindow stores the content; a paint before that draws nothing.
        auto* content = reinterpret_cast<MenuWindowContent*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
        if (dc && content)
            PaintPopup(content->owner, content->menu, dc, content->rows, content->size, content->selected);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // the paint covers everything
    case WM_MOUSEACTIVATE:
        // A click on the menu leaves the owner's window active and focused.
        return MA_NOACTIVATE;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

void EnsureClass()
{
    WNDCLASS wc;
    // The class is registered once; later calls find it and return.
    if (GetClassInfo(HINSTANCE(), kMenuClassName, &wc))
        return;
    wc.style = CS_GLOBALCLASS | CS_SAVEBITS;
    wc.lpfnWndProc = &MenuWindowProc;
    wc.lpszClassName = kMenuClassName;
    RegisterClass(&wc);
}

} // namespace

HWND CreateMenuWindow(HWND owner, MenuWindowContent* content, POINT at)
{
    EnsureClass();
    HWND root = owner ? GetAncestor(owner, GA_ROOT) : HWND();
    HWND w = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kMenuClassName, "", WS_POPUP,
        at.x, at.y, content->size.cx, content->size.cy, root, HMENU(), HINSTANCE(), nullptr);
    if (!w)
        return w;
    // Stored before SWP_SHOWWINDOW below, so the first paint already finds the content.
    SetWindowLongPtr(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(content));
    SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    UpdateWindow(w);
    return w;
}

void RefreshMenuWindow(HWND window)
{
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

} // namespace win::detail
