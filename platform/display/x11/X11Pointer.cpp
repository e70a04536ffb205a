#include "platform/display/x11/X11DisplayImpl.h"

#include "platform/win/Cursor.h"

#include <X11/cursorfont.h>

namespace win::x11 {

namespace {

bool Inside(const RECT& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

unsigned int CursorGlyph(uintptr_t shape)
{
    switch (shape) {
    case IDC_IBEAM:
        return XC_xterm;
    case IDC_WAIT:
    case IDC_APPSTARTING:
        return XC_watch;
    case IDC_CROSS:
        return XC_crosshair;
    case IDC_UPARROW:
        return XC_center_ptr;
    case IDC_SIZENWSE:
    case IDC_SIZENESW:
        return XC_sizing;
    case IDC_SIZEWE:
        return XC_sb_h_double_arrow;
    case IDC_SIZENS:
        return XC_sb_v_double_arrow;
    case IDC_SIZEALL:
        return XC_fleur;
    case IDC_NO:
        return XC_X_cursor;
    case IDC_HAND:
        return XC_hand2;
    case IDC_HELP:
        return XC_question_arrow;
    default:
        return XC_left_ptr;
    }
}

} // namespace

Cursor X11Display::Impl::CursorFor(HCURSOR cursor)
{
    CursorInfo info;
    if (!cursor || !GetCursorInfoOf(cursor, &info)) {
        if (!blank) {
            const char none = 0;
            Pixmap p = XCreateBitmapFromData(dpy, root, &none, 1, 1);
            XColor black {};
            blank = XCreatePixmapCursor(dpy, p, p, &black, &black, 0, 0);
            XFreePixmap(dpy, p);
        }
        return blank;
    }
    const unsigned glyph = CursorGlyph(info.shape);
    auto it = cursors.find(glyph);
    if (it == cursors.end())
        it = cursors.emplace(glyph, XCreateFontCursor(dpy, glyph)).first;
    return it->second;
}

void X11Display::Impl::Grab(HWND top)
{
    Top* t = top ? FindTop(top) : nullptr;
    if (t && t->xid && t->mapped) {
        const unsigned mask
            = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;
        XGrabPointer(dpy, t->xid, False, mask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
        XGrabKeyboard(dpy, t->xid, False, GrabModeAsync, GrabModeAsync, CurrentTime);
        grabbed = true;
    } else if (grabbed) {
        XUngrabPointer(dpy, CurrentTime);
        XUngrabKeyboard(dpy, CurrentTime);
        grabbed = false;
    }
    XFlush(dpy);
}

HWND X11Display::Impl::ShownMenu()
{
    for (auto& [key, t] : tops)
        if (t.menu && t.mapped)
            return t.hwnd;
    return HWND();
}

// The grab on the root window, with owner events: our windows get their own events as
// without it, a press anywhere else comes to us. The capture's grab replaces it while it
// lasts. Called after every change of the windows, the capture or the marks.
void X11Display::Impl::UpdateMenuGrab()
{
    const bool want = ShownMenu() && !grabbed;
    if (!want) {
        if (menuGrab && !grabbed)
            XUngrabPointer(dpy, CurrentTime);
        menuGrab = false;
        if (!ShownMenu())
            menuGrabTried = false;
        return;
    }
    if (menuGrab || menuGrabTried)
        return;
    menuGrabTried = true;
    // Another client holding the pointer (AlreadyGrabbed) leaves the menu without outside
    // presses; it still works by its own window and the keyboard.
    menuGrab = XGrabPointer(dpy, root, True, ButtonPressMask | ButtonReleaseMask, GrabModeAsync,
                   GrabModeAsync, None, None, CurrentTime)
        == GrabSuccess;
}

bool X11Display::Impl::OverOurWindows(int x, int y)
{
    for (auto& [key, t] : tops)
        if (t.mapped && Inside(t.state.rect, x, y))
            return true;
    return false;
}

} // namespace win::x11
