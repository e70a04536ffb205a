/*
 * Builds and tears down the window tree. Creation registers the window under the lock, then sends
 * the creation messages without it; destruction runs in two passes over the tree. Before calling a
 * window procedure, each step copies what it needs out of the Window and releases the lock.
 * Afterwards it checks IsWindow again, because the procedure may have destroyed the window.
 * Owner-only calls check access first, and EnableWindow and SetParent forward themselves to the
 * owning thread. Enumeration takes a snapshot of the handles under the lock and calls back without
 * it.
 */
#include "platform/win/Window.h"

#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/Monitors.h"
#include "platform/win/RectExtent.h"
#include "platform/base/SystemMetrics.h"
#include "platform/win/WindowSystem.h"
#include "platform/win/WindowTreeClasses.h"
#include "platform/win/WindowTreeOrder.h"

#include <algorithm>
#include <cstring>

namespace win {

namespace {

POINT DefaultPosition()
{
    // Shared by every thread and never reset. Each default-placed window moves one
    // caption-plus-frame step down and right, and returns to the work area's corner after eight.
    // Example: with a step of 30, the third window lands at (left+60, top+60) and the ninth back
    // at (left, top).
    static int cascade = 0;
    const RECT work = PrimaryWorkArea();
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    const int n = cascade++ % 8;
    return { work.left + step * n, work.top + step * n };
}

void DestroyTree(HWND hwnd); // WM_DESTROY down the tree
void FreeTree(HWND hwnd); // WM_NCDESTROY up the tree, then the handles die

} // namespace

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
    int cx, int cy, HWND parent, HMENU menu, HINSTANCE instance, void* param)
{
    // Makes the thread's queue before any of its windows exist. On the first call in the process,
    // this also installs the listeners and exports.
    detail::CurrentQueue();
    HWND hwnd;
    bool topLevel = false;
    {
        detail::Lock lock;
        detail::System& s = detail::Sys();
        auto it = s.classes.find(detail::ClassKey(className));
        if (it == s.classes.end())
            return detail::Fail<HWND>(ERROR_CANNOT_FIND_WND_CLASS);
        HWND realParent = s.desktop;
        HWND owner;
        // A child needs an existing parent other than HWND_MESSAGE. That parent becomes its real
        // parent, and the child can never be topmost.
        if (style & WS_CHILD) {
            if (!parent || parent == HWND_MESSAGE)
                return detail::Fail<HWND>(ERROR_TLW_WITH_WSCHILD);
            if (!detail::Find(parent))
                return detail::Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);
            realParent = parent;
            exStyle &= ~WS_EX_TOPMOST;
        } else if (parent && parent != HWND_MESSAGE) {
            if (!detail::Find(parent))
                return detail::Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);
            owner = detail::IsDesktop(parent) ? HWND() : detail::RootOf(parent);
        }
        topLevel = detail::IsDesktop(realParent);
        if (topLevel) {
            style |= WS_CLIPSIBLINGS;
            if (x == CW_USEDEFAULT) {
                const POINT p = DefaultPosition();
                x = p.x;
                y = p.y;
            }
            if (cx == CW_USEDEFAULT) {
                const RECT work = PrimaryWorkArea();
                // The default size is three quarters of the primary work area; a 1600 by 1200 work
                // area gives 1200 by 900. Only cx decides this, and cy is overwritten along with
                // it.
                cx = RectWidth(work) * 3 / 4;
                cy = RectHeight(work) * 3 / 4;
            }
        } else {
            // A child given CW_USEDEFAULT gets zero position or size. Negative sizes are clamped
            // to zero just below.
            if (x == CW_USEDEFAULT)
                x = y = 0;
            if (cx == CW_USEDEFAULT)
                cx = cy = 0;
        }
        cx = std::max(cx, 0);
        cy = std::max(cy, 0);

        auto w = std::make_unique<detail::Window>();
        detail::Window& win = *w;
        win.thread = GetCurrentThreadId();
        win.cls = it->second;
        win.proc = win.cls->proc;
        // The window stays hidden through the creation messages, and the style argument later
        // decides the ShowWindow call.
        win.style = style & ~WS_VISIBLE; // shown below, through ShowWindow
        win.exStyle = exStyle;
        win.parent = realParent;
        win.owner = owner;
        win.rect = { x, y, x + cx, y + cy };
        win.client = win.rect;
        win.normalRect = win.rect;
        win.text = windowName ? windowName : "";
        win.instance = instance;
        // For a child, the menu argument carries its control id.
        win.id = (style & WS_CHILD) ? static_cast<LONG_PTR>(menu.raw()) : 0;
        // Rounds the class's extra bytes up to whole LONG_PTR slots. Example: 12 bytes with 8-byte
        // slots gives (12 + 7) / 8 = 2 slots.
        win.extra.assign((win.cls->cbWndExtra + sizeof(LONG_PTR) - 1) / sizeof(LONG_PTR), 0);
        hwnd = HWND(s.windows.Add(std::move(w)));
        win.handle = hwnd;
        ++win.cls->windows;
        PaintAttach(win);
        detail::Restack(win, HWND_TOP, false);
    }
    // The display is told only after the lock is released, because the display calls require that.
    if (topLevel)
        detail::DisplayCreate(hwnd);

    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.cx = cx;
    cs.cy = cy;
    cs.x = x;
    cs.y = y;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    const LPARAM csParam = reinterpret_cast<LPARAM>(&cs);

    // WM_GETMINMAXINFO goes only to top-level windows, with limits taken from the system metrics,
    // and it comes before WM_NCCREATE.
    if (topLevel) {
        MINMAXINFO mmi;
        mmi.ptMaxSize = { GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED) };
        mmi.ptMinTrackSize = { GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK) };
        mmi.ptMaxTrackSize = { GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK) };
        SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    }
    // Any send may run code that destroys the window, so the handle is checked after each send. A
    // vanished window fails creation with ERROR_INVALID_WINDOW_HANDLE.
    if (!IsWindow(hwnd))
        return detail::Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);
    // If WM_NCCREATE answers zero, creation is aborted and the half-made window is destroyed if it
    // still exists.
    if (!SendMessage(hwnd, WM_NCCREATE, 0, csParam)) {
        if (IsWindow(hwnd))
            DestroyWindow(hwnd);
        return detail::Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);
    }
    if (!IsWindow(hwnd))
        return detail::Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);

    RECT r;
    {
        detail::Lock lock;
        r = detail::Find(hwnd)->rect;
    }
    // WM_NCCALCSIZE turns the copied window rectangle into the client rectangle in place.
    SendMessage(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
    {
        detail::Lock lock;
        detail::Window* w = detail::Find(hwnd);
        if (!w)
            return detail::Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);
        // The answer is clamped inside the window rectangle and kept from going negative. Example:
        // window (0,0,100,80) and answer (-5,20,120,10) give (0,20,100,10); then the bottom is
        // raised to the top, giving (0,20,100,20).
        w->client = { std::clamp(r.left, w->rect.left, w->rect.right),
            std::clamp(r.top, w->rect.top, w->rect.bottom), std::clamp(r.right, w->rect.left, w->rect.right),
            std::clamp(r.bottom, w->rect.top, w->rect.bottom) };
        if (w->client.right < w->client.left)
            w->client.right = w->client.left;
        if (w->client.bottom < w->client.top)
            w->client.bottom = w->client.top;
    }
    // If WM_CREATE answers -1, the window is destroyed and creation fails.
    if (SendMessage(hwnd, WM_CREATE, 0, csParam) == -1) {
        if (IsWindow(hwnd))
            DestroyWindow(hwnd);
        return detail::Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);
    }
    if (!IsWindow(hwnd))
        return detail::Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);

    RECT client;
    DWORD exNow;
    LONG_PTR id;
    {
        detail::Lock lock;
        detail::Window* w = detail::Find(hwnd);
        // Read after WM_CREATE, since the procedure may have changed the client area, the extended
        // style or the id.
        client = w->client;
        exNow = w->exStyle;
        id = w->id;
    }
    // WM_SIZE and WM_MOVE report the client size and the client's top left corner, in the parent's
    // client coordinates.
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
        MAKELPARAM(static_cast<WORD>(RectWidth(client)), static_cast<WORD>(RectHeight(client))));
    SendMessage(hwnd, WM_MOVE, 0, PointToLParam(client.left, client.top));
    if ((style & WS_CHILD) && !(exNow & WS_EX_NOPARENTNOTIFY) && IsWindow(hwnd))
        SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(static_cast<WORD>(WM_CREATE), static_cast<WORD>(id)),
            static_cast<LPARAM>(hwnd.raw()));
    // The style argument decides the showing, not the stored style, from which WS_VISIBLE was
    // removed.
    if ((style & WS_VISIBLE) && IsWindow(hwnd))
        ShowWindow(hwnd, SW_SHOW);
    if (!IsWindow(hwnd))
        return detail::Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);
    return hwnd;
}

namespace {

// Sends WM_DESTROY to a parent before its children. Each child is marked destroying before the
// recursion, so a DestroyWindow on it from inside a handler returns at once. The child list is
// copied under the lock because handlers may change it.
void DestroyTree(HWND hwnd)
{
    detail::Deliver(hwnd, WM_DESTROY, 0, 0);
    std::vector<HWND> children;
    {
        detail::Lock lock;
        if (detail::Window* w = detail::Find(hwnd))
            children = w->children;
    }
    for (HWND c : children) {
        {
            detail::Lock lock;
            detail::Window* cw = detail::Find(c);
            if (!cw || cw->destroying)
                continue;
            cw->destroying = true;
        }
        DestroyTree(c);
    }
}

// Frees children before their parent, so WM_NCDESTROY runs bottom-up. Each handle is still valid
// while its own WM_NCDESTROY runs.
void FreeTree(HWND hwnd)
{
    std::vector<HWND> children;
    {
        detail::Lock lock;
        if (detail::Window* w = detail::Find(hwnd))
            children = w->children;
    }
    for (HWND c : children)
        FreeTree(c);
    bool top = false;
    {
        detail::Lock lock;
        detail::Window* w = detail::Find(hwnd);
        if (!w)
            return;
        top = IsTopLevel(*w);
    }
    // Sent without the lock. The window is looked up again afterwards in case the handler already
    // freed it.
    detail::Deliver(hwnd, WM_NCDESTROY, 0, 0);
    {
        detail::Lock lock;
        detail::Window* w = detail::Find(hwnd);
        if (!w)
            return;
        // Focus, capture, timers and queued messages that name the handle are dropped before the
        // handle stops existing.
        detail::OnWindowDestroyed(hwnd);
        detail::PurgeQueues(hwnd);
        if (detail::Window* p = detail::Find(w->parent))
            detail::Unlink(p->children, hwnd);
        // Any children still listed lose their parent instead of keeping a dead handle.
        for (HWND c : w->children)
            if (detail::Window* cw = detail::Find(c))
                cw->parent = HWND();
        if (w->cls)
            --w->cls->windows;
        // Owned windows of other threads lose their owner.
        detail::Sys().windows.ForEach([&](uintptr_t, detail::Window& o) {
            if (o.owner == hwnd)
                o.owner = HWND();
        });
        auto dying = detail::Sys().windows.Remove(hwnd.raw());
        lock.Unlock();
        dying.reset(); // pixels and regions are freed outside the lock
    }
    // A top-level window is removed from the display and the stack redrawn only after the lock is
    // gone.
    if (top) {
        detail::DisplayDestroy(hwnd);
        detail::DisplayRestack();
    }
}

} // namespace

BOOL DestroyWindow(HWND hwnd)
{
    // Only the owning thread may destroy a window. The desktop and unknown handles fail with
    // ERROR_INVALID_WINDOW_HANDLE.
    switch (detail::Check(hwnd)) {
    case detail::Access::Dead:
        return detail::Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    case detail::Access::OtherThread:
        return detail::Fail<BOOL>(ERROR_ACCESS_DENIED);
    case detail::Access::Ok:
        break;
    }
    bool visible;
    bool child;
    HWND parent;
    LONG_PTR id;
    DWORD ex;
    {
        detail::Lock lock;
        detail::Window* w = detail::Find(hwnd);
        // A repeated call during destruction succeeds and does nothing. This covers calls from a
        // handler and children already marked by DestroyTree.
        if (w->destroying)
            return TRUE;
        w->destroying = true;
        visible = w->style & WS_VISIBLE;
        child = w->style & WS_CHILD;
        parent = w->parent;
        id = w->id;
        ex = w->exStyle;
    }
    // Hidden first without activating anything, so it leaves the screen before any destruction
    // message.
    if (visible)
        SetWindowPos(hwnd, HWND(), 0, 0, 0, 0,
            SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    if (!IsWindow(hwnd))
        return TRUE;
    // Owned windows go first.
    std::vector<HWND> owned;
    {
        detail::Lock lock;
        // Destroys only this thread's owned top-level windows. Owned windows of other threads just
        // lose their owner in FreeTree.
        for (HWND h : detail::TopLevels()) {
            detail::Window* o = detail::Find(h);
            if (o && o->owner == hwnd && o->thread == GetCurrentThreadId())
                owned.push_back(h);
        }
    }
    for (HWND h : owned)
        if (IsWindow(h))
            DestroyWindow(h);
    // Give up capture, focus and activation held inside the tree while it still exists.
    HWND capture = GetCapture();
    if (capture && (capture == hwnd || IsChild(hwnd, capture)))
        ReleaseCapture();
    HWND focus = GetFocus();
    // Focus inside the tree is dropped by clearing the system field directly, not through
    // SetFocus.
    if (focus && (focus == hwnd || IsChild(hwnd, focus))) {
        detail::Lock lock;
        detail::Sys().focus = HWND();
    }
    if (GetActiveWindow() == hwnd) {
        detail::ActivateOtherWindow(hwnd);
    }
    // Sent before any WM_DESTROY, using the parent and id read at the start.
    if (child && !(ex & WS_EX_NOPARENTNOTIFY) && IsWindow(parent))
        SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(static_cast<WORD>(WM_DESTROY), static_cast<WORD>(id)),
            static_cast<LPARAM>(hwnd.raw()));
    if (!IsWindow(hwnd))
        return TRUE;
    // Every window in the tree gets WM_DESTROY before any gets WM_NCDESTROY. Handles die only in
    // the second pass.
    DestroyTree(hwnd);
    FreeTree(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd)
{
    detail::Lock lock;
    return detail::Find(hwnd) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd)
{
    detail::Lock lock;
    return detail::IsVisibleChain(hwnd) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    detail::Lock lock;
    detail::Window* w = detail::Find(hwnd);
    if (!w)
        return detail::Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    return (w->style & WS_DISABLED) ? FALSE : TRUE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    switch (detail::Check(hwnd)) {
    case detail::Access::Dead:
        return detail::Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    case detail::Access::OtherThread: {
        BOOL r = FALSE;
        // From another thread, the call runs on the window's thread and its answer is carried
        // back.
        RunOnWindowThread(hwnd, [&] { r = EnableWindow(hwnd, enable); });
        return r;
    }
    case detail::Access::Ok:
        break;
    }
    bool wasDisabled;
    {
        detail::Lock lock;
        detail::Window* w = detail::Find(hwnd);
        wasDisabled = w->style & WS_DISABLED;
        // If the window is already in the asked state, nothing is sent. The answer is always the
        // earlier disabled state, so TRUE means it was disabled.
        if (wasDisabled == !enable)
            return wasDisabled;
        if (enable)
            w->style &= ~WS_DISABLED;
        else
            w->style |= WS_DISABLED;
    }
    // Disabling sends WM_CANCELMODE and takes the focus away from the window and its descendants
    // before WM_ENABLE.
    if (!enable) {
        SendMessage(hwnd, WM_CANCELMODE, 0, 0);
        HWND focus = GetFocus();
        if (focus && (focus == hwnd || IsChild(hwnd, focus)))
            SetFocus(HWND());
    }
    if (IsWindow(hwnd))
        SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsChild(HWND parent, HWND hwnd)
{
    detail::Lock lock;
    detail::Window* w = detail::Find(hwnd);
    if (!w || !detail::Find(parent))
        return FALSE;
    // Only WS_CHILD links count. An owned pop-up is never a child of its owner, and the climb
    // stops at the first non-child.
    while (w && (w->style & WS_CHILD)) {
        if (w->parent == parent)
            return TRUE;
        w = detail::Find(w->parent);
    }
    return FALSE;
}

BOOL IsIconic(HWND hwnd)
{
    detail::Lock lock;
    detail::Window* w = detail::Find(hwnd);
    return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd)
{
    detail::Lock lock;
    detail::Window* w = detail::Find(hwnd);
    return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId)
{
    detail::Lock lock;
    detail::Window* w = detail::Find(hwnd);
    if (!w)
        return detail::Fail<DWORD>(ERROR_INVALID_WINDOW_HANDLE);
    // Every window reports process id 1.
    if (processId)
        *processId = 1;
    return w->thread;
}

HWND GetDesktopWindow()
{
    return detail::Sys().desktop;
}

HWND GetParent(HWND hwnd)
{
    detail::Lock lock;
    detail::Window* w = detail::Find(hwnd);
    if (!w)
        return detail::Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);
    // A child answers its parent, a pop-up its owner, and an overlapped window null.
    if (w->style & WS_CHILD)
        return w->parent;
    if (w->style & WS_POPUP)
        return w->owner;
    return HWND();
}

HWND GetAncestor(HWND hwnd, UINT flags)
{
    detail::Lock lock;
    detail::Window* w = detail::Find(hwnd);
    if (!w || detail::IsDesktop(hwnd))
        return HWND();
    // GA_PARENT for a top-level window answers the desktop, not the owner.
    switch (flags) {
    case GA_PARENT:
        return w->parent;
    case GA_ROOT:
        return detail::RootOf(hwnd);
    case GA_ROOTOWNER: {
        detail::Window* r = detail::Find(detail::RootOf(hwnd));
        // Climbs owners from the root until a window has no owner, or its owner no longer exists.
        while (r && r->owner && detail::Find(r->owner))
            r = detail::Find(r->owner);
        return r ? r->handle : HWND();
    }
    default:
        return HWND();
    }
}

HWND GetWindow(HWND hwnd, UINT command)
{
    detail::Lock lock;
    detail::Window* w = detail::Find(hwnd);
    if (!w)
        return detail::Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);
    if (command == GW_CHILD)
        return w->children.empty() ? HWND() : w->children.front();
    if (command == GW_OWNER)
        return w->owner;
    // Sibling commands search the parent's list, which is topmost first, so GW_HWNDNEXT moves down
    // the z-order. A window whose parent is gone has no siblings.
    detail::Window* p = detail::Find(w->parent);
    if (!p)
        return HWND();
    const auto& list = p->children;
    auto it = std::find(list.begin(), list.end(), hwnd);
    switch (command) {
    case GW_HWNDFIRST:
        return list.empty() ? HWND() : list.front();
    case GW_HWNDLAST:
        return list.empty() ? HWND() : list.back();
    case GW_HWNDNEXT:
        return (it == list.end() || it + 1 == list.end()) ? HWND() : *(it + 1);
    case GW_HWNDPREV:
        return (it == list.end() || it == list.begin()) ? HWND() : *(it - 1);
    default:
        return HWND();
    }
}

HWND GetTopWindow(HWND hwnd)
{
    // A null handle means the desktop, so GetTopWindow(null) is the frontmost top-level window.
    return GetWindow(hwnd ? hwnd : GetDesktopWindow(), GW_CHILD);
}

HWND SetParent(HWND hwnd, HWND newParent)
{
    switch (detail::Check(hwnd)) {
    case detail::Access::Dead:
        return detail::Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);
    case detail::Access::OtherThread: {
        HWND r;
        RunOnWindowThread(hwnd, [&] { r = SetParent(hwnd, newParent); });
        return r;
    }
    case detail::Access::Ok:
        break;
    }
    bool wasVisible;
    HWND old;
    {
        detail::Lock lock;
        // A null new parent means the desktop.
        if (!newParent)
            newParent = detail::Sys().desktop;
        if (!detail::Find(newParent))
            return detail::Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);
        // Not into itself or its own descendants.
        for (detail::Window* p = detail::Find(newParent); p; p = detail::Find(p->parent))
            if (p->handle == hwnd)
                return detail::Fail<HWND>(ERROR_INVALID_PARAMETER);
        detail::Window* w = detail::Find(hwnd);
        old = w->parent;
        wasVisible = w->style & WS_VISIBLE;
    }
    // If the parent is unchanged, nothing happens and the old parent is answered.
    if (old == newParent)
        return old;
    // A visible window is hidden before the move and shown again with SW_SHOWNA, so the move does
    // not activate it.
    if (wasVisible)
        ShowWindow(hwnd, SW_HIDE);
    bool wasTop = false, isTop = false;
    {
        detail::Lock lock;
        detail::Window* w = detail::Find(hwnd);
        if (!w)
            return detail::Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);
        wasTop = IsTopLevel(*w);
        if (detail::Window* p = detail::Find(w->parent))
            detail::Unlink(p->children, hwnd);
        w->parent = newParent;
        isTop = IsTopLevel(*w);
        if (isTop)
            w->exStyle &= (w->style & WS_CHILD) ? ~WS_EX_TOPMOST : ~DWORD(0);
        // Painting state is attached again for the new parent, and the window goes to the top of
        // its new siblings.
        PaintAttach(*w);
        detail::Restack(*w, HWND_TOP, false);
    }
    // The display is updated after the lock is released, depending on whether the window entered
    // or left the top level.
    if (wasTop && !isTop)
        detail::DisplayDestroy(hwnd);
    if (!wasTop && isTop)
        detail::DisplayCreate(hwnd);
    detail::DisplayRestack();
    if (wasVisible && IsWindow(hwnd))
        ShowWindow(hwnd, SW_SHOWNA);
    {
        detail::Lock lock;
        return detail::IsDesktop(old) ? detail::Sys().desktop : old;
    }
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam)
{
    std::vector<HWND> list;
    {
        detail::Lock lock;
        list = detail::TopLevels();
    }
    // Windows destroyed after the snapshot are skipped, and windows created after it are not seen.
    // A callback answering FALSE stops the walk, and the function answers FALSE.
    for (HWND h : list)
        if (IsWindow(h) && !proc(h, lParam))
            return FALSE;
    return TRUE;
}

namespace {
// Walks depth-first, each child followed by its own descendants before the next sibling. The
// caller holds the lock.
void CollectDescendants(HWND hwnd, std::vector<HWND>& out)
{
    detail::Window* w = detail::Find(hwnd);
    if (!w)
        return;
    for (HWND c : w->children) {
        out.push_back(c);
        CollectDescendants(c, out);
    }
}
} // namespace

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam)
{
    std::vector<HWND> list;
    {
        detail::Lock lock;
        // A null parent lists every window under the desktop, at any depth.
        CollectDescendants(parent ? parent : detail::Sys().desktop, list);
    }
    for (HWND h : list)
        if (IsWindow(h) && !proc(h, lParam))
            return FALSE;
    return TRUE;
}

BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM lParam)
{
    std::vector<HWND> list;
    {
        detail::Lock lock;
        // Only the thread's top-level windows, front to back.
        for (HWND h : detail::TopLevels())
            if (detail::Window* w = detail::Find(h); w && w->thread == threadId)
                list.push_back(h);
    }
    for (HWND h : list)
        if (IsWindow(h) && !proc(h, lParam))
            return FALSE;
    return TRUE;
}

HWND FindWindow(const char* className, const char* windowName)
{
    detail::Lock lock;
    for (HWND h : detail::TopLevels()) {
        detail::Window* w = detail::Find(h);
        if (!w)
            continue;
        // Class names are compared through ClassKey, so case is ignored; window names must match
        // exactly. A null argument matches anything, and the first match front to back wins.
        if (className && (!w->cls || detail::ClassKey(className) != detail::ClassKey(w->cls->name.c_str())))
            continue;
        if (windowName && w->text != windowName)
            continue;
        return h;
    }
    return HWND();
}

void ResetWindowSystem()
{
    // Windows of this thread are destroyed properly; others' are dropped without messages.
    std::vector<HWND> mine;
    {
        detail::Lock lock;
        for (HWND h : detail::TopLevels())
            if (detail::Window* w = detail::Find(h); w && w->thread == GetCurrentThreadId())
                mine.push_back(h);
    }
    // This thread's windows go through DestroyWindow, so their procedures get the destruction
    // messages.
    for (HWND h : mine)
        if (IsWindow(h))
            DestroyWindow(h);
    std::vector<std::unique_ptr<detail::Window>> dropped;
    {
        detail::Lock lock;
        detail::System& s = detail::Sys();
        std::vector<uintptr_t> rest;
        // Every remaining window except the desktop is taken out under the lock. They are
        // destroyed only after the lock is released.
        s.windows.ForEach([&](uintptr_t h, detail::Window&) {
            if (HWND(h) != s.desktop)
                rest.push_back(h);
        });
        for (uintptr_t h : rest)
            dropped.push_back(s.windows.Remove(h));
        // The desktop survives, but it forgets its children.
        detail::Find(s.desktop)->children.clear();
        s.classes.clear();
        s.registeredMessages.clear();
        s.focus = s.active = s.capture = s.foreground = HWND();
        s.tracking = {};
        s.lastClick = {};
        s.lastMouseWindow = HWND();
        detail::ResetHooks();
        detail::ResetInput();
        detail::ResetQueues();
    }
    dropped.clear();
    detail::ResetCaret();
}

} // namespace win
