/*
 * Implements the MDI client window: its procedure answers the WM_MDI* messages and the window-list
 * commands, and the helpers behind it activate, cycle and arrange the children. The client keeps
 * its state as window properties: the active child, the frame menu, the window menu whose tail
 * lists the children, and the menu currently carrying a maximised child's decorations. Children
 * are the client's direct children with WS_EX_MDICHILD, taken front first. The helpers reach each
 * other by sending messages to the client, so activation, restoring and menu refreshes all pass
 * through MdiClientProc.
 */
#include "platform/win/MdiClient.h"

#include "platform/win/DefWindowProc.h"
#include "platform/win/Menus.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Paint.h"
#include "platform/base/SysColors.h"
#include "platform/base/SystemMetrics.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <algorithm>
#include <string>

namespace win {

namespace {

constexpr const char* kMdiActive = "MdiActive";
constexpr const char* kMdiFrameMenu = "MdiFrameMenu";
constexpr const char* kMdiWindowMenu = "MdiWindowMenu";
// The frame menu that carries a maximised child's system menu and caption buttons.
constexpr const char* kMdiDecoratedMenu = "MdiDecoratedMenu";

HANDLE PropOf(HWND hwnd, const char* name)
{
    return GetProp(hwnd, name);
}

HWND ActiveMdiChild(HWND client)
{
    // The property is not cleared when a child goes away or moves, so the stored handle is checked
    // again and a stale one yields a null handle.
    const HWND active(PropOf(client, kMdiActive).raw());
    return IsWindow(active) && GetParent(active) == client ? active : HWND();
}

// The children that take part in arranging and cycling: visible, and enabled if asked.
std::vector<HWND> ArrangedChildren(HWND client, bool skipDisabled, bool skipMinimised)
{
    std::vector<HWND> out;
    for (HWND h : MdiChildren(client)) {
        if (!IsWindowVisible(h) || (skipDisabled && !IsWindowEnabled(h)) || (skipMinimised && IsIconic(h)))
            continue;
        out.push_back(h);
    }
    return out;
}

// A maximised active child is restored before the children are arranged.
void RestoreMaximised(HWND client)
{
    // Sent as a message rather than calling ShowWindow, so the frame menu's decorations are
    // updated as well.
    if (const HWND active = ActiveMdiChild(client); active && IsZoomed(active))
        SendMessage(client, WM_MDIRESTORE, static_cast<WPARAM>(active.raw()), 0);
}

bool AnyMinimised(HWND client)
{
    const auto all = MdiChildren(client);
    return std::any_of(all.begin(), all.end(), [](HWND h) { return IsWindowVisible(h) && IsIconic(h); });
}

// The height a minimised child takes at the bottom of the client.
int IconRowHeight()
{
    return GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME);
}

// Stores the new active child before any notification, so handlers asking WM_MDIGETACTIVE already
// see it. The previous child is deactivated first; then the next is raised without activation and
// notified. Both get WM_MDIACTIVATE with the same pair: previous in wParam, next in lParam. A null
// next only deactivates. The closing refresh moves the window list's check mark and the maximised
// decorations.
void Activate(HWND client, HWND next)
{
    const HWND prev = ActiveMdiChild(client);
    if (next == prev)
        return;
    SetProp(client, kMdiActive, HANDLE(next.raw()));
    // A maximised child hands its state on: the next one shows maximised, the previous restored.
    const bool keepMaximised = prev && IsZoomed(prev) && next && !IsIconic(next)
        && (GetWindowLong(next, GWL_STYLE) & WS_MAXIMIZEBOX);
    if (prev) {
        if (keepMaximised)
            ShowWindow(prev, SW_SHOWNOACTIVATE);
        SendMessage(prev, WM_NCACTIVATE, FALSE, 0);
        SendMessage(prev, WM_MDIACTIVATE, static_cast<WPARAM>(prev.raw()), static_cast<LPARAM>(next.raw()));
    }
    if (next && IsWindow(next)) {
        SetWindowPos(next, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if (keepMaximised)
            ShowWindow(next, SW_SHOWMAXIMIZED);
        SendMessage(next, WM_NCACTIVATE, TRUE, 0);
        SendMessage(next, WM_MDIACTIVATE, static_cast<WPARAM>(prev.raw()), static_cast<LPARAM>(next.raw()));
    }
    SendMessage(client, WM_MDIREFRESHMENU, 0, 0);
}

// Cycles among visible, enabled children. Nothing happens with fewer than two, or when from (the
// active child when null) is not among them. With A active and the order A, B, C, B is activated
// and raised (B, A, C), then A goes to the bottom (B, C, A); the next call activates C, giving C,
// A, B, and the one after it A.
void Next(HWND client, HWND from, bool previous)
{
    const auto children = ArrangedChildren(client, true, false);
    if (children.size() < 2)
        return;
    if (!from)
        from = ActiveMdiChild(client);
    auto it = std::find(children.begin(), children.end(), from);
    if (it == children.end())
        return;
    if (previous) {
        // Going back takes the back-most child whatever from is; Activate raises it to the front,
        // so repeating walks the children in reverse.
        SendMessage(client, WM_MDIACTIVATE, static_cast<WPARAM>(children.back().raw()), 0);
        return;
    }
    const HWND next = std::next(it) == children.end() ? children.front() : *std::next(it);
    SendMessage(client, WM_MDIACTIVATE, static_cast<WPARAM>(next.raw()), 0);
    // The one left goes to the back, so that repeating walks through all of them.
    if (IsWindow(from))
        SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Minimised children are left out; when any visible child is minimised, the height of the icon row
// is taken off the client's. Returns FALSE when there is nothing to tile. With three children
// across a width of 100, step is 33 and the columns span 0 to 33, 33 to 66 and 66 to 100.
BOOL Tile(HWND client, WPARAM how)
{
    RestoreMaximised(client);
    auto children = ArrangedChildren(client, how & MDITILE_SKIPDISABLED, true);
    if (children.empty())
        return FALSE;
    RECT r;
    GetClientRect(client, &r);
    const int width = r.right;
    const int height = std::max(1, r.bottom - (AnyMinimised(client) ? IconRowHeight() : 0));
    const int n = static_cast<int>(children.size());
    // The front window takes the first place; the remainder of a division goes to the last.
    for (int i = 0; i < n; ++i) {
        RECT place;
        if (how & MDITILE_HORIZONTAL) {
            const int step = height / n;
            place = { 0, i * step, width, i == n - 1 ? height : (i + 1) * step };
        } else {
            const int step = width / n;
            place = { i * step, 0, i == n - 1 ? width : (i + 1) * step, height };
        }
        SetWindowPos(children[static_cast<size_t>(i)], HWND(), place.left, place.top,
            std::max<LONG>(1, place.right - place.left), std::max<LONG>(1, place.bottom - place.top),
            SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE;
}

// Each child gets three quarters of the client and sits one caption-plus-frame step further down
// and right. For a 400 by 300 client and a step of 25, the windows are 300 by 225 and land at 0,
// 25, 50 and 75; the fifth would reach 325 at the bottom and goes back to 0.
BOOL Cascade(HWND client, WPARAM how)
{
    RestoreMaximised(client);
    auto children = ArrangedChildren(client, how & MDITILE_SKIPDISABLED, true);
    if (children.empty())
        return FALSE;
    RECT r;
    GetClientRect(client, &r);
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    const int width = std::max(1, r.right * 3 / 4);
    const int height = std::max(1, (r.bottom - (AnyMinimised(client) ? IconRowHeight() : 0)) * 3 / 4);
    // Back to front, so that the front window ends furthest down and keeps its place on top.
    int i = 0;
    for (auto it = children.rbegin(); it != children.rend(); ++it, ++i) {
        int offset = i * step;
        // i is reset as well, so after the loop's increment the following window continues one
        // step down.
        if (offset + height > r.bottom || offset + width > r.right)
            offset = 0, i = 0;
        SetWindowPos(*it, HWND(), offset, offset, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE;
}

// The children in the order they joined the client, numbered from MDI_FIRST_CHILD_ID by their
// window ids (a newcomer takes the next number; the numbers close up when a child goes).
std::vector<HWND> ListedChildren(HWND client)
{
    // Rewrites every child's window id on each call. Children whose ids already lie in the list's
    // range keep their relative order, and the others follow. With ids MDI_FIRST_CHILD_ID and
    // MDI_FIRST_CHILD_ID + 2 plus one newcomer, the three end with MDI_FIRST_CHILD_ID, + 1 and +
    // 2.
    std::vector<std::pair<UINT, HWND>> numbered;
    std::vector<HWND> fresh;
    for (HWND h : MdiChildren(client)) {
        const auto id = static_cast<UINT>(GetWindowLong(h, GWL_ID));
        if (id >= MDI_FIRST_CHILD_ID && id < MDI_FIRST_CHILD_ID + 0x100)
            numbered.emplace_back(id, h);
        else
            fresh.push_back(h);
    }
    std::sort(numbered.begin(), numbered.end());
    std::vector<HWND> out;
    for (const auto& [id, h] : numbered)
        out.push_back(h);
    // Newcomers found together joined back to front.
    out.insert(out.end(), fresh.rbegin(), fresh.rend());
    UINT next = MDI_FIRST_CHILD_ID;
    for (HWND h : out)
        SetWindowLong(h, GWL_ID, static_cast<LONG>(next++));
    return out;
}

// Entries added by UpdateMaximisedChild are recognised only by their bitmap, so any item with one
// of these bitmaps counts as a decoration.
bool IsDecoration(HMENU menu, int position)
{
    MENUITEMINFO mii;
    mii.fMask = MIIM_BITMAP;
    if (!GetMenuItemInfo(menu, static_cast<UINT>(position), TRUE, &mii))
        return false;
    const HBITMAP b = mii.hbmpItem;
    return b == HBMMENU_SYSTEM || b == HBMMENU_MBAR_MINIMIZE || b == HBMMENU_MBAR_RESTORE || b == HBMMENU_MBAR_CLOSE;
}

// Takes the entries away again; the system menu stays the child's.
void Undecorate(HMENU menu)
{
    if (!menu || GetMenuItemCount(menu) < 0)
        return;
    // Walks from the end, so removing an entry does not shift the positions still to be visited.
    for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i)
        if (IsDecoration(menu, i))
            RemoveMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
}

void AddEntry(HMENU menu, UINT position, UINT type, UINT id, HMENU sub, HBITMAP bitmap, HWND child)
{
    MENUITEMINFO mii;
    mii.cbSize = kMenuItemInfoSize;
    mii.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_BITMAP | MIIM_DATA;
    mii.fType = type;
    mii.wID = id;
    mii.hSubMenu = sub;
    mii.hbmpItem = bitmap;
    mii.dwItemData = static_cast<ULONG_PTR>(child.raw());
    InsertMenuItem(menu, position, TRUE, &mii);
}

// A maximised child has no caption of its own: the frame's menu bar shows its system menu (its
// icon) first and its minimise, restore and close buttons at the right end. A frame without a
// menu bar shows none of them; whoever draws the frame's bars then shows its own.
void UpdateMaximisedChild(HWND client, HWND leaving = HWND())
{
    // Decorations are first removed from the menu that last carried them and from the frame's
    // current menu; the two differ when the frame's menu was replaced meanwhile. They are added
    // again only for an active, maximised child other than leaving, so a child passed as leaving
    // loses its entries even while it is still active. The property then names the decorated menu
    // for the next call.
    const HWND frame = GetParent(client);
    const HMENU old(PropOf(client, kMdiDecoratedMenu).raw());
    const HMENU menu = frame ? GetMenu(frame) : HMENU();
    Undecorate(old);
    if (menu != old)
        Undecorate(menu);
    RemoveProp(client, kMdiDecoratedMenu);
    const HWND active = ActiveMdiChild(client);
    if (menu && active && active != leaving && IsZoomed(active)) {
        const LONG style = GetWindowLong(active, GWL_STYLE);
        if (style & WS_SYSMENU)
            AddEntry(menu, 0, MFT_STRING, 0, GetSystemMenu(active, FALSE), HBMMENU_SYSTEM, active);
        // Only the first button added carries MFT_RIGHTJUSTIFY, which puts the whole group at the
        // right end; the lambda clears it after its first use.
        UINT type = MFT_STRING | MFT_RIGHTJUSTIFY;
        auto button = [&](UINT id, HBITMAP glyph) {
            AddEntry(menu, static_cast<UINT>(GetMenuItemCount(menu)), type, id, HMENU(), glyph, active);
            type = MFT_STRING;
        };
        if (style & WS_MINIMIZEBOX)
            button(SC_MINIMIZE, HBMMENU_MBAR_MINIMIZE);
        button(SC_RESTORE, HBMMENU_MBAR_RESTORE);
        if (style & WS_SYSMENU)
            button(SC_CLOSE, HBMMENU_MBAR_CLOSE);
        SetProp(client, kMdiDecoratedMenu, HANDLE(menu.raw()));
    }
    if (frame && (old || menu))
        DrawMenuBar(frame);
}

// The window list: a separator and one entry per visible child after what the menu had of its own;
// the active child's entry is checked.
HMENU RefreshWindowMenu(HWND client)
{
    // Old list entries are found by their id range and deleted from the end. The rebuilt list has
    // at most nine entries, &1 to &9, with ids MDI_FIRST_CHILD_ID + n in ListedChildren order.
    // Returns the frame menu, the answer to WM_MDIREFRESHMENU.
    const HMENU frameMenu(PropOf(client, kMdiFrameMenu).raw());
    const HMENU windowMenu(PropOf(client, kMdiWindowMenu).raw());
    if (windowMenu && GetMenuItemCount(windowMenu) >= 0) {
        bool hadList = false;
        for (int i = GetMenuItemCount(windowMenu) - 1; i >= 0; --i) {
            const UINT id = GetMenuItemID(windowMenu, i);
            if (id != 0xFFFFFFFF && id >= MDI_FIRST_CHILD_ID && id < MDI_FIRST_CHILD_ID + 0x100) {
                DeleteMenu(windowMenu, static_cast<UINT>(i), MF_BYPOSITION);
                hadList = true;
            }
        }
        // The separator the list brought with it.
        if (const int last = GetMenuItemCount(windowMenu) - 1;
            hadList && last >= 0 && (GetMenuState(windowMenu, static_cast<UINT>(last), MF_BYPOSITION) & MF_SEPARATOR))
            DeleteMenu(windowMenu, static_cast<UINT>(last), MF_BYPOSITION);
        const HWND active = ActiveMdiChild(client);
        std::vector<HWND> children;
        for (HWND h : ListedChildren(client))
            if (IsWindowVisible(h))
                children.push_back(h);
        // A separator only divides the list from the menu's own items, so a menu with no items of
        // its own gets none.
        if (!children.empty() && GetMenuItemCount(windowMenu) > 0)
            AppendMenu(windowMenu, MF_SEPARATOR, 0, nullptr);
        UINT n = 0;
        for (HWND h : children) {
            if (n >= 9)
                break;
            std::string text = "&" + std::to_string(n + 1) + " " + GetWindowTextOf(h);
            AppendMenu(windowMenu, MF_STRING | (h == active ? MF_CHECKED : 0), MDI_FIRST_CHILD_ID + n, text.c_str());
            ++n;
        }
    }
    UpdateMaximisedChild(client);
    return frameMenu;
}

HWND ChildOfCommand(HWND client, UINT id)
{
    std::vector<HWND> children;
    for (HWND h : ListedChildren(client))
        if (IsWindowVisible(h))
            children.push_back(h);
    // Must filter and order the children exactly as RefreshWindowMenu does, so that the command id
    // of entry n picks the same child. An index past the visible children gives a null handle.
    const size_t index = id - MDI_FIRST_CHILD_ID;
    return index < children.size() ? children[index] : HWND();
}

LRESULT MdiClientProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const HWND child(static_cast<uintptr_t>(wParam));
    switch (msg) {
    case WM_MDIGETACTIVE: {
        const HWND active = ActiveMdiChild(hwnd);
        if (lParam)
            *reinterpret_cast<BOOL*>(lParam) = active && IsZoomed(active);
        return static_cast<LRESULT>(active.raw());
    }
    case WM_MDIACTIVATE:
        // A null child deactivates the current one; a child of another window is ignored.
        if (!child || (IsWindow(child) && GetParent(child) == hwnd))
            Activate(hwnd, child);
        return 0;
    case WM_MDIMAXIMIZE:
        if (IsWindow(child) && GetParent(child) == hwnd) {
            ShowWindow(child, SW_SHOWMAXIMIZED);
            // Activate returns at once when the child is already active, so the decorations are
            // refreshed explicitly afterwards.
            SendMessage(hwnd, WM_MDIACTIVATE, wParam, 0);
            UpdateMaximisedChild(hwnd);
        }
        return 0;
    case WM_MDIRESTORE:
        if (IsWindow(child) && GetParent(child) == hwnd) {
            ShowWindow(child, SW_RESTORE);
            UpdateMaximisedChild(hwnd);
        }
        return 0;
    case WM_MDINEXT:
        Next(hwnd, child, lParam != 0);
        return 0;
    case WM_MDITILE:
        return Tile(hwnd, wParam);
    case WM_MDICASCADE:
        return Cascade(hwnd, wParam);
    case WM_MDISETMENU: {
        // Returns the previous frame menu. A zero wParam or lParam leaves that menu unchanged, and
        // the window list is rebuilt either way.
        const HANDLE old = PropOf(hwnd, kMdiFrameMenu);
        if (wParam) {
            SetProp(hwnd, kMdiFrameMenu, HANDLE(static_cast<uintptr_t>(wParam)));
            if (const HWND frame = GetParent(hwnd))
                SetMenu(frame, HMENU(static_cast<uintptr_t>(wParam)));
        }
        if (lParam)
            SetProp(hwnd, kMdiWindowMenu, HANDLE(static_cast<uintptr_t>(lParam)));
        RefreshWindowMenu(hwnd);
        return static_cast<LRESULT>(old.raw());
    }
    case WM_MDIREFRESHMENU:
        return static_cast<LRESULT>(RefreshWindowMenu(hwnd).raw());
    case WM_MDIDESTROY:
        if (IsWindow(child) && GetParent(child) == hwnd)
            DestroyWindow(child);
        return 0;
    case WM_COMMAND: {
        const UINT id = LOWORD(wParam);
        if (id >= MDI_FIRST_CHILD_ID && id < MDI_FIRST_CHILD_ID + 0x100) {
            if (const HWND target = ChildOfCommand(hwnd, id)) {
                if (IsIconic(target))
                    SendMessage(hwnd, WM_MDIRESTORE, static_cast<WPARAM>(target.raw()), 0);
                SendMessage(hwnd, WM_MDIACTIVATE, static_cast<WPARAM>(target.raw()), 0);
            }
            return 0;
        }
        // The maximised child's system menu and caption buttons on the frame's bar.
        if (id >= SC_SIZE && id < MDI_FIRST_CHILD_ID) {
            if (const HWND active = ActiveMdiChild(hwnd); active && IsZoomed(active))
                SendMessage(active, WM_SYSCOMMAND, id, 0);
            return 0;
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case WM_SIZE:
        // A maximised child keeps filling the client.
        if (const HWND active = ActiveMdiChild(hwnd); active && IsZoomed(active))
            ShowWindow(active, SW_SHOWMAXIMIZED);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

void RegisterMdiClientClass()
{
    WNDCLASS wc;
    // Registers only once: a later call finds the class and returns. The background is a
    // system-colour index plus one, the Win32 form for a class brush.
    if (GetClassInfo(HINSTANCE(), MDI_CLIENT_CLASS, &wc))
        return;
    wc = WNDCLASS();
    wc.lpfnWndProc = &MdiClientProc;
    wc.lpszClassName = MDI_CLIENT_CLASS;
    wc.hbrBackground = HBRUSH(static_cast<uintptr_t>(COLOR_APPWORKSPACE + 1));
    RegisterClass(&wc);
}

void MdiChildChanged(HWND child, bool leaving)
{
    // Windows without a parent or without WS_EX_MDICHILD are ignored; leaving takes the child out
    // of the maximised decorations.
    const HWND client = GetParent(child);
    if (!client || !(GetWindowLong(child, GWL_EXSTYLE) & WS_EX_MDICHILD))
        return;
    UpdateMaximisedChild(client, leaving ? child : HWND());
}

std::vector<HWND> MdiChildren(HWND client)
{
    std::vector<HWND> out;
    // Non-MDI children of the client are skipped; the order is the one GetWindow walks from
    // GW_CHILD through GW_HWNDNEXT.
    for (HWND h = GetWindow(client, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        if (GetWindowLong(h, GWL_EXSTYLE) & WS_EX_MDICHILD)
            out.push_back(h);
    return out;
}

} // namespace win
