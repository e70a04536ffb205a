/*
 * Measures, locates and draws the menu bar of top-level windows, and keeps for each window which
 * bar entry the menu loop has selected. Height and rectangle come from the window record, read
 * under the window-system lock. Painting reads the menu's rows, lays them out and paints them with
 * the stored selection. SetMenuBarSelection stores or clears the selection under its own mutex and
 * then repaints only the bar strip, while ForgetMenuBarSelection drops the entry without
 * repainting.
 */
#include "platform/win/MenuBar.h"

#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/win/MenuLayout.h"
#include "platform/win/Paint.h"
#include "platform/base/SystemMetrics.h"
#include "platform/win/WindowSystem.h"

#include <map>
#include <mutex>

namespace win::detail {

namespace {

struct BarSelection {
    int item = -1;
    bool pressed = false;
};

struct BarState {
    std::mutex mutex;
    // Keyed by the raw handle value; a window with no entry has no selection.
    std::map<uintptr_t, BarSelection> selections;
};

BarState& Bars()
{
    static BarState s;
    return s;
}

BarSelection SelectionOf(HWND hwnd)
{
    std::lock_guard lock(Bars().mutex);
    auto it = Bars().selections.find(hwnd.raw());
    // Returns a copy, so the mutex is released before the caller paints with it.
    return it == Bars().selections.end() ? BarSelection {} : it->second;
}

} // namespace

int MenuBarHeight(HWND hwnd)
{
    DWORD style;
    {
        Lock lock;
        Window* w = Find(hwnd);
        // Child windows never get a bar, so they answer 0.
        if (!w || (w->style & WS_CHILD))
            return 0;
        // The style is copied out so the lock is released before GetMenu and GetSystemMetrics run.
        style = w->style;
    }
    if (style & WS_MINIMIZE)
        return 0;
    return GetMenu(hwnd) ? GetSystemMetrics(SM_CYMENU) : 0;
}

RECT MenuBarRect(HWND hwnd)
{
    const int height = MenuBarHeight(hwnd);
    if (!height)
        return {};
    Lock lock;
    Window* w = Find(hwnd);
    if (!w)
        return {};
    // The frame and the caption come before the bar; client edges and scroll bars after it.
    const RECT in = NonClientInsets(
        w->style & ~(WS_VSCROLL | WS_HSCROLL), w->exStyle & ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
    const int width = w->rect.right - w->rect.left;
    // For example, a window 400 wide with insets left 4, top 23, right 4 and a bar 19 high gives
    // {4, 23, 396, 42}.
    return { in.left, in.top, width - in.right, in.top + height };
}

bool InMenuBar(HWND hwnd, POINT screen)
{
    const RECT bar = MenuBarRect(hwnd);
    if (bar.right <= bar.left)
        return false;
    Lock lock;
    const POINT o = WindowOrigin(hwnd);
    // The point is moved from screen to window coordinates, the same coordinates the bar rectangle
    // uses.
    const POINT p { screen.x - o.x, screen.y - o.y };
    return p.x >= bar.left && p.x < bar.right && p.y >= bar.top && p.y < bar.bottom;
}

int PaintMenuBar(HWND hwnd, HDC dc, const RECT& inner)
{
    const int height = MenuBarHeight(hwnd);
    if (!height)
        return 0;
    const HMENU menu = GetMenu(hwnd);
    const RECT bar { inner.left, inner.top, inner.right, inner.top + height };
    std::vector<MenuRow> rows = ReadMenuRows(menu);
    LayoutBar(hwnd, rows, bar);
    const BarSelection sel = SelectionOf(hwnd);
    PaintBar(hwnd, menu, dc, rows, bar, sel.item, sel.pressed);
    return height;
}

void RedrawMenuBar(HWND hwnd)
{
    const RECT bar = MenuBarRect(hwnd);
    if (bar.right <= bar.left)
        return;
    HDC dc = GetWindowDC(hwnd);
    if (!dc)
        return;
    // Clipping keeps the repaint inside the bar strip. Passing the bar itself as `inner` makes
    // PaintMenuBar draw exactly there.
    IntersectClipRect(dc, bar.left, bar.top, bar.right, bar.bottom);
    PaintMenuBar(hwnd, dc, bar);
    ReleaseDC(hwnd, dc);
}

void SetMenuBarSelection(HWND hwnd, int item, bool pressed)
{
    {
        std::lock_guard lock(Bars().mutex);
        // A negative item clears the selection, as ForgetMenuBarSelection does, but the bar is
        // still redrawn below.
        if (item < 0)
            Bars().selections.erase(hwnd.raw());
        else
            Bars().selections[hwnd.raw()] = { item, pressed };
    }
    RedrawMenuBar(hwnd);
}

void ForgetMenuBarSelection(HWND hwnd)
{
    std::lock_guard lock(Bars().mutex);
    Bars().selections.erase(hwnd.raw());
}

} // namespace win::detail
