#include "platform/win/Window.h"

#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/Monitors.h"
#include "platform/win/Paint.h"
#include "platform/win/RectExtent.h"
#include "platform/base/Rects.h"
#include "platform/base/SystemMetrics.h"
#include "platform/win/TextBuffer.h"
#include "platform/win/WindowSystem.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace win {

using namespace detail;

namespace {

std::string Lower(const char* s)
{
    std::string r = s ? s : "";
    std::transform(
        r.begin(), r.end(), r.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return r;
}

size_t FirstNonTopmost(const std::vector<HWND>& list)
{
    for (size_t i = 0; i < list.size(); ++i) {
        Window* w = Find(list[i]);
        if (w && !(w->exStyle & WS_EX_TOPMOST))
            return i;
    }
    return list.size();
}

void Unlink(std::vector<HWND>& list, HWND hwnd)
{
    list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
}

// Places hwnd in its parent's z-order; lock held.
void Restack(Window& w, HWND after, bool ownedFollow)
{
    Window* parent = Find(w.parent);
    if (!parent)
        return;
    auto& list = parent->children;
    Unlink(list, w.handle);
    const bool top = IsTopLevel(w);
    size_t at;
    if (after == HWND_TOPMOST) {
        if (top)
            w.exStyle |= WS_EX_TOPMOST;
        at = 0;
    } else if (after == HWND_NOTOPMOST) {
        if (top)
            w.exStyle &= ~WS_EX_TOPMOST;
        at = top ? FirstNonTopmost(list) : 0;
    } else if (after == HWND_TOP) {
        at = (top && !(w.exStyle & WS_EX_TOPMOST)) ? FirstNonTopmost(list) : 0;
    } else if (after == HWND_BOTTOM) {
        if (top)
            w.exStyle &= ~WS_EX_TOPMOST;
        at = list.size();
    } else {
        auto it = std::find(list.begin(), list.end(), after);
        at = it == list.end() ? 0 : static_cast<size_t>(it - list.begin()) + 1;
        if (top) {
            // A window stays in its band: topmost ones above the others.
            const size_t band = FirstNonTopmost(list);
            if (w.exStyle & WS_EX_TOPMOST)
                at = std::min(at, band);
            else
                at = std::max(at, band);
        }
    }
    list.insert(list.begin() + static_cast<long>(std::min(at, list.size())), w.handle);

    if (!top || !ownedFollow)
        return;
    // Owned windows stay above their owner.
    std::vector<HWND> owned;
    for (HWND h : list) {
        Window* o = Find(h);
        for (Window* chain = o; chain && chain->owner; chain = Find(chain->owner))
            if (chain->owner == w.handle) {
                owned.push_back(h);
                break;
            }
    }
    if (owned.empty())
        return;
    for (HWND h : owned)
        Unlink(list, h);
    auto self = std::find(list.begin(), list.end(), w.handle);
    list.insert(self, owned.begin(), owned.end());
}

POINT DefaultPosition()
{
    static int cascade = 0;
    const RECT work = PrimaryWorkArea();
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    const int n = cascade++ % 8;
    return { work.left + step * n, work.top + step * n };
}

void DestroyTree(HWND hwnd); // WM_DESTROY down the tree
void FreeTree(HWND hwnd); // WM_NCDESTROY up the tree, then the handles die

} // namespace

ATOM RegisterClass(const WNDCLASS* wc)
{
    if (!wc || !wc->lpszClassName || !*wc->lpszClassName || !wc->lpfnWndProc || wc->cbWndExtra < 0)
        return Fail<ATOM>(ERROR_INVALID_PARAMETER);
    Lock lock;
    System& s = Sys();
    const std::string key = Lower(wc->lpszClassName);
    if (s.classes.count(key))
        return Fail<ATOM>(ERROR_CLASS_ALREADY_EXISTS);
    auto cls = std::make_shared<WindowClass>();
    cls->name = wc->lpszClassName;
    cls->style = wc->style;
    cls->proc = wc->lpfnWndProc;
    cls->cbWndExtra = wc->cbWndExtra;
    cls->instance = wc->hInstance;
    cls->icon = wc->hIcon;
    cls->cursor = wc->hCursor;
    cls->background = wc->hbrBackground;
    s.classes[key] = cls;
    const ATOM atom = s.nextAtom++;
    if (s.nextAtom == 0)
        s.nextAtom = 0xC000;
    return atom;
}

BOOL UnregisterClass(const char* className, HINSTANCE)
{
    Lock lock;
    auto& classes = Sys().classes;
    auto it = classes.find(Lower(className));
    if (it == classes.end())
        return Fail<BOOL>(ERROR_CLASS_DOES_NOT_EXIST);
    if (it->second->windows > 0)
        return Fail<BOOL>(1412); // ERROR_CLASS_HAS_WINDOWS
    classes.erase(it);
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE, const char* className, WNDCLASS* wc)
{
    if (!wc)
        return Fail<BOOL>(ERROR_INVALID_PARAMETER);
    Lock lock;
    auto& classes = Sys().classes;
    auto it = classes.find(Lower(className));
    if (it == classes.end())
        return Fail<BOOL>(ERROR_CLASS_DOES_NOT_EXIST);
    const WindowClass& c = *it->second;
    wc->style = c.style;
    wc->lpfnWndProc = c.proc;
    wc->cbWndExtra = c.cbWndExtra;
    wc->hInstance = c.instance;
    wc->hIcon = c.icon;
    wc->hCursor = c.cursor;
    wc->hbrBackground = c.background;
    wc->lpszClassName = c.name.c_str();
    return TRUE;
}

std::string GetClassNameOf(HWND hwnd)
{
    Lock lock;
    Window* w = Find(hwnd);
    if (!w)
        return Fail<std::string>(ERROR_INVALID_WINDOW_HANDLE);
    if (IsDesktop(hwnd))
        return "#32769";
    return w->cls ? w->cls->name : std::string();
}

int GetClassName(HWND hwnd, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return Fail<int>(ERROR_INVALID_PARAMETER);
    if (!IsWindow(hwnd))
        return Fail<int>(ERROR_INVALID_WINDOW_HANDLE);
    return CopyToBuffer(GetClassNameOf(hwnd), buffer, size);
}

ULONG_PTR GetClassLongPtr(HWND hwnd, int index)
{
    Lock lock;
    Window* w = Find(hwnd);
    if (!w || !w->cls)
        return Fail<ULONG_PTR>(ERROR_INVALID_WINDOW_HANDLE);
    switch (index) {
    case GCL_STYLE:
        return w->cls->style;
    case GCLP_HCURSOR:
        return w->cls->cursor.raw();
    case GCLP_HBRBACKGROUND:
        return w->cls->background.raw();
    case GCLP_WNDPROC:
        return reinterpret_cast<ULONG_PTR>(w->cls->proc);
    default:
        return Fail<ULONG_PTR>(ERROR_INVALID_INDEX);
    }
}

ULONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    Lock lock;
    Window* w = Find(hwnd);
    if (!w || !w->cls)
        return Fail<ULONG_PTR>(ERROR_INVALID_WINDOW_HANDLE);
    WindowClass& c = *w->cls;
    ULONG_PTR old = 0;
    switch (index) {
    case GCL_STYLE:
        old = c.style;
        c.style = static_cast<UINT>(value);
        return old;
    case GCLP_HCURSOR:
        old = c.cursor.raw();
        c.cursor = HCURSOR(static_cast<uintptr_t>(value));
        return old;
    case GCLP_HBRBACKGROUND:
        old = c.background.raw();
        c.background = HBRUSH(static_cast<uintptr_t>(value));
        return old;
    default:
        return Fail<ULONG_PTR>(ERROR_INVALID_INDEX);
    }
}

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
    int cx, int cy, HWND parent, HMENU menu, HINSTANCE instance, void* param)
{
    CurrentQueue();
    HWND hwnd;
    bool topLevel = false;
    {
        Lock lock;
        System& s = Sys();
        auto it = s.classes.find(Lower(className));
        if (it == s.classes.end())
            return Fail<HWND>(ERROR_CANNOT_FIND_WND_CLASS);
        HWND realParent = s.desktop;
        HWND owner;
        if (style & WS_CHILD) {
            if (!parent || parent == HWND_MESSAGE)
                return Fail<HWND>(ERROR_TLW_WITH_WSCHILD);
            if (!Find(parent))
                return Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);
            realParent = parent;
            exStyle &= ~WS_EX_TOPMOST;
        } else if (parent && parent != HWND_MESSAGE) {
            if (!Find(parent))
                return Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);
            owner = IsDesktop(parent) ? HWND() : RootOf(parent);
        }
        topLevel = IsDesktop(realParent);
        if (topLevel) {
            style |= WS_CLIPSIBLINGS;
            if (x == CW_USEDEFAULT) {
                const POINT p = DefaultPosition();
                x = p.x;
                y = p.y;
            }
            if (cx == CW_USEDEFAULT) {
                const RECT work = PrimaryWorkArea();
                cx = RectWidth(work) * 3 / 4;
                cy = RectHeight(work) * 3 / 4;
            }
        } else {
            if (x == CW_USEDEFAULT)
                x = y = 0;
            if (cx == CW_USEDEFAULT)
                cx = cy = 0;
        }
        cx = std::max(cx, 0);
        cy = std::max(cy, 0);

        auto w = std::make_unique<Window>();
        Window& win = *w;
        win.thread = GetCurrentThreadId();
        win.cls = it->second;
        win.proc = win.cls->proc;
        win.style = style & ~WS_VISIBLE; // shown below, through ShowWindow
        win.exStyle = exStyle;
        win.parent = realParent;
        win.owner = owner;
        win.rect = { x, y, x + cx, y + cy };
        win.client = win.rect;
        win.normalRect = win.rect;
        win.text = windowName ? windowName : "";
        win.instance = instance;
        win.id = (style & WS_CHILD) ? static_cast<LONG_PTR>(menu.raw()) : 0;
        win.extra.assign((win.cls->cbWndExtra + sizeof(LONG_PTR) - 1) / sizeof(LONG_PTR), 0);
        hwnd = HWND(s.windows.Add(std::move(w)));
        win.handle = hwnd;
        ++win.cls->windows;
        PaintAttach(win);
        Restack(win, HWND_TOP, false);
    }
    if (topLevel)
        DisplayCreate(hwnd);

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

    if (topLevel) {
        MINMAXINFO mmi;
        mmi.ptMaxSize = { GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED) };
        mmi.ptMinTrackSize = { GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK) };
        mmi.ptMaxTrackSize = { GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK) };
        SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    }
    if (!IsWindow(hwnd))
        return Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);
    if (!SendMessage(hwnd, WM_NCCREATE, 0, csParam)) {
        if (IsWindow(hwnd))
            DestroyWindow(hwnd);
        return Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);
    }
    if (!IsWindow(hwnd))
        return Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);

    RECT r;
    {
        Lock lock;
        r = Find(hwnd)->rect;
    }
    SendMessage(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
    {
        Lock lock;
        Window* w = Find(hwnd);
        if (!w)
            return Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);
        w->client = { std::clamp(r.left, w->rect.left, w->rect.right),
            std::clamp(r.top, w->rect.top, w->rect.bottom), std::clamp(r.right, w->rect.left, w->rect.right),
            std::clamp(r.bottom, w->rect.top, w->rect.bottom) };
        if (w->client.right < w->client.left)
            w->client.right = w->client.left;
        if (w->client.bottom < w->client.top)
            w->client.bottom = w->client.top;
    }
    if (SendMessage(hwnd, WM_CREATE, 0, csParam) == -1) {
        if (IsWindow(hwnd))
            DestroyWindow(hwnd);
        return Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);
    }
    if (!IsWindow(hwnd))
        return Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);

    RECT client;
    DWORD exNow;
    LONG_PTR id;
    {
        Lock lock;
        Window* w = Find(hwnd);
        client = w->client;
        exNow = w->exStyle;
        id = w->id;
    }
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
        MAKELPARAM(static_cast<WORD>(RectWidth(client)), static_cast<WORD>(RectHeight(client))));
    SendMessage(hwnd, WM_MOVE, 0, PointToLParam(client.left, client.top));
    if ((style & WS_CHILD) && !(exNow & WS_EX_NOPARENTNOTIFY) && IsWindow(hwnd))
        SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(static_cast<WORD>(WM_CREATE), static_cast<WORD>(id)),
            static_cast<LPARAM>(hwnd.raw()));
    if ((style & WS_VISIBLE) && IsWindow(hwnd))
        ShowWindow(hwnd, SW_SHOW);
    if (!IsWindow(hwnd))
        return Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);
    return hwnd;
}

namespace {

void DestroyTree(HWND hwnd)
{
    Deliver(hwnd, WM_DESTROY, 0, 0);
    std::vector<HWND> children;
    {
        Lock lock;
        if (Window* w = Find(hwnd))
            children = w->children;
    }
    for (HWND c : children) {
        {
            Lock lock;
            Window* cw = Find(c);
            if (!cw || cw->destroying)
                continue;
            cw->destroying = true;
        }
        DestroyTree(c);
    }
}

void FreeTree(HWND hwnd)
{
    std::vector<HWND> children;
    {
        Lock lock;
        if (Window* w = Find(hwnd))
            children = w->children;
    }
    for (HWND c : children)
        FreeTree(c);
    bool top = false;
    {
        Lock lock;
        Window* w = Find(hwnd);
        if (!w)
            return;
        top = IsTopLevel(*w);
    }
    Deliver(hwnd, WM_NCDESTROY, 0, 0);
    {
        Lock lock;
        Window* w = Find(hwnd);
        if (!w)
            return;
        OnWindowDestroyed(hwnd);
        PurgeQueues(hwnd);
        if (Window* p = Find(w->parent))
            Unlink(p->children, hwnd);
        for (HWND c : w->children)
            if (Window* cw = Find(c))
                cw->parent = HWND();
        if (w->cls)
            --w->cls->windows;
        // Owned windows of other threads lose their owner.
        Sys().windows.ForEach([&](uintptr_t, Window& o) {
            if (o.owner == hwnd)
                o.owner = HWND();
        });
        auto dying = Sys().windows.Remove(hwnd.raw());
        lock.Unlock();
        dying.reset(); // pixels and regions are freed outside the lock
    }
    if (top) {
        DisplayDestroy(hwnd);
        DisplayRestack();
    }
}

} // namespace

BOOL DestroyWindow(HWND hwnd)
{
    switch (Check(hwnd)) {
    case Access::Dead:
        return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    case Access::OtherThread:
        return Fail<BOOL>(ERROR_ACCESS_DENIED);
    case Access::Ok:
        break;
    }
    bool visible;
    bool child;
    HWND parent;
    LONG_PTR id;
    DWORD ex;
    {
        Lock lock;
        Window* w = Find(hwnd);
        if (w->destroying)
            return TRUE;
        w->destroying = true;
        visible = w->style & WS_VISIBLE;
        child = w->style & WS_CHILD;
        parent = w->parent;
        id = w->id;
        ex = w->exStyle;
    }
    if (visible)
        SetWindowPos(hwnd, HWND(), 0, 0, 0, 0,
            SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    if (!IsWindow(hwnd))
        return TRUE;
    // Owned windows go first.
    std::vector<HWND> owned;
    {
        Lock lock;
        for (HWND h : TopLevels()) {
            Window* o = Find(h);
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
    if (focus && (focus == hwnd || IsChild(hwnd, focus))) {
        Lock lock;
        Sys().focus = HWND();
    }
    if (GetActiveWindow() == hwnd) {
        ActivateOtherWindow(hwnd);
    }
    if (child && !(ex & WS_EX_NOPARENTNOTIFY) && IsWindow(parent))
        SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(static_cast<WORD>(WM_DESTROY), static_cast<WORD>(id)),
            static_cast<LPARAM>(hwnd.raw()));
    if (!IsWindow(hwnd))
        return TRUE;
    DestroyTree(hwnd);
    FreeTree(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd)
{
    Lock lock;
    return Find(hwnd) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd)
{
    Lock lock;
    return IsVisibleChain(hwnd) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    Lock lock;
    Window* w = Find(hwnd);
    if (!w)
        return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    return (w->style & WS_DISABLED) ? FALSE : TRUE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    switch (Check(hwnd)) {
    case Access::Dead:
        return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    case Access::OtherThread: {
        BOOL r = FALSE;
        RunOnWindowThread(hwnd, [&] { r = EnableWindow(hwnd, enable); });
        return r;
    }
    case Access::Ok:
        break;
    }
    bool wasDisabled;
    {
        Lock lock;
        Window* w = Find(hwnd);
        wasDisabled = w->style & WS_DISABLED;
        if (wasDisabled == !enable)
            return wasDisabled;
        if (enable)
            w->style &= ~WS_DISABLED;
        else
            w->style |= WS_DISABLED;
    }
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
    Lock lock;
    Window* w = Find(hwnd);
    if (!w || !Find(parent))
        return FALSE;
    while (w && (w->style & WS_CHILD)) {
        if (w->parent == parent)
            return TRUE;
        w = Find(w->parent);
    }
    return FALSE;
}

BOOL IsIconic(HWND hwnd)
{
    Lock lock;
    Window* w = Find(hwnd);
    return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd)
{
    Lock lock;
    Window* w = Find(hwnd);
    return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId)
{
    Lock lock;
    Window* w = Find(hwnd);
    if (!w)
        return Fail<DWORD>(ERROR_INVALID_WINDOW_HANDLE);
    if (processId)
        *processId = 1;
    return w->thread;
}

HWND GetDesktopWindow()
{
    return Sys().desktop;
}

HWND GetParent(HWND hwnd)
{
    Lock lock;
    Window* w = Find(hwnd);
    if (!w)
        return Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);
    if (w->style & WS_CHILD)
        return w->parent;
    if (w->style & WS_POPUP)
        return w->owner;
    return HWND();
}

HWND GetAncestor(HWND hwnd, UINT flags)
{
    Lock lock;
    Window* w = Find(hwnd);
    if (!w || IsDesktop(hwnd))
        return HWND();
    switch (flags) {
    case GA_PARENT:
        return w->parent;
    case GA_ROOT:
        return RootOf(hwnd);
    case GA_ROOTOWNER: {
        Window* r = Find(RootOf(hwnd));
        while (r && r->owner && Find(r->owner))
            r = Find(r->owner);
        return r ? r->handle : HWND();
    }
    default:
        return HWND();
    }
}

HWND GetWindow(HWND hwnd, UINT command)
{
    Lock lock;
    Window* w = Find(hwnd);
    if (!w)
        return Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);
    if (command == GW_CHILD)
        return w->children.empty() ? HWND() : w->children.front();
    if (command == GW_OWNER)
        return w->owner;
    Window* p = Find(w->parent);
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
    return GetWindow(hwnd ? hwnd : GetDesktopWindow(), GW_CHILD);
}

HWND SetParent(HWND hwnd, HWND newParent)
{
    switch (Check(hwnd)) {
    case Access::Dead:
        return Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);
    case Access::OtherThread: {
        HWND r;
        RunOnWindowThread(hwnd, [&] { r = SetParent(hwnd, newParent); });
        return r;
    }
    case Access::Ok:
        break;
    }
    bool wasVisible;
    HWND old;
    {
        Lock lock;
        if (!newParent)
            newParent = Sys().desktop;
        if (!Find(newParent))
            return Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);
        // Not into itself or its own descendants.
        for (Window* p = Find(newParent); p; p = Find(p->parent))
            if (p->handle == hwnd)
                return Fail<HWND>(ERROR_INVALID_PARAMETER);
        Window* w = Find(hwnd);
        old = w->parent;
        wasVisible = w->style & WS_VISIBLE;
    }
    if (old == newParent)
        return old;
    if (wasVisible)
        ShowWindow(hwnd, SW_HIDE);
    bool wasTop = false, isTop = false;
    {
        Lock lock;
        Window* w = Find(hwnd);
        if (!w)
            return Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);
        wasTop = IsTopLevel(*w);
        if (Window* p = Find(w->parent))
            Unlink(p->children, hwnd);
        w->parent = newParent;
        isTop = IsTopLevel(*w);
        if (isTop)
            w->exStyle &= (w->style & WS_CHILD) ? ~WS_EX_TOPMOST : ~DWORD(0);
        PaintAttach(*w);
        Restack(*w, HWND_TOP, false);
    }
    if (wasTop && !isTop)
        DisplayDestroy(hwnd);
    if (!wasTop && isTop)
        DisplayCreate(hwnd);
    DisplayRestack();
    if (wasVisible && IsWindow(hwnd))
        ShowWindow(hwnd, SW_SHOWNA);
    {
        Lock lock;
        return IsDesktop(old) ? Sys().desktop : old;
    }
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    switch (Check(hwnd)) {
    case Access::Dead:
        return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    case Access::OtherThread: {
        BOOL r = FALSE;
        if (!RunOnWindowThread(hwnd, [&] { r = SetWindowPos(hwnd, insertAfter, x, y, cx, cy, flags); }))
            return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
        return r;
    }
    case Access::Ok:
        break;
    }
    WINDOWPOS wp;
    wp.hwnd = hwnd;
    wp.hwndInsertAfter = insertAfter;
    bool wasVisible;
    {
        Lock lock;
        Window* w = Find(hwnd);
        if (insertAfter && insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST
            && insertAfter != HWND_BOTTOM && (insertAfter == hwnd || !Find(insertAfter)))
            flags |= SWP_NOZORDER;
        wp.x = (flags & SWP_NOMOVE) ? w->rect.left : x;
        wp.y = (flags & SWP_NOMOVE) ? w->rect.top : y;
        wp.cx = (flags & SWP_NOSIZE) ? RectWidth(w->rect) : std::max(cx, 0);
        wp.cy = (flags & SWP_NOSIZE) ? RectHeight(w->rect) : std::max(cy, 0);
        wasVisible = w->style & WS_VISIBLE;
        if ((flags & SWP_SHOWWINDOW) && wasVisible)
            flags &= ~SWP_SHOWWINDOW;
        if ((flags & SWP_HIDEWINDOW) && !wasVisible)
            flags &= ~SWP_HIDEWINDOW;
        if (wp.x == w->rect.left && wp.y == w->rect.top)
            flags |= SWP_NOMOVE;
        if (wp.cx == RectWidth(w->rect) && wp.cy == RectHeight(w->rect))
            flags |= SWP_NOSIZE;
        wp.flags = flags;
    }
    if (!(flags & SWP_NOSENDCHANGING)) {
        SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
        if (!IsWindow(hwnd))
            return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
        flags = wp.flags;
    }
    RECT oldRect, oldClient, newRect;
    bool top;
    {
        Lock lock;
        Window* w = Find(hwnd);
        oldRect = w->rect;
        oldClient = w->client;
        top = IsTopLevel(*w);
        newRect = { wp.x, wp.y, wp.x + std::max(wp.cx, 0), wp.y + std::max(wp.cy, 0) };
        if (flags & SWP_NOMOVE)
            newRect = { oldRect.left, oldRect.top, oldRect.left + RectWidth(newRect),
                oldRect.top + RectHeight(newRect) };
        if (flags & SWP_NOSIZE) {
            newRect.right = newRect.left + RectWidth(oldRect);
            newRect.bottom = newRect.top + RectHeight(oldRect);
        }
    }
    const bool sized = RectWidth(newRect) != RectWidth(oldRect) || RectHeight(newRect) != RectHeight(oldRect);
    const bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
    RECT newClient
        = { oldClient.left + newRect.left - oldRect.left, oldClient.top + newRect.top - oldRect.top,
              oldClient.right + newRect.left - oldRect.left, oldClient.bottom + newRect.top - oldRect.top };
    if (sized || (flags & SWP_FRAMECHANGED)) {
        NCCALCSIZE_PARAMS p;
        p.rgrc[0] = newRect;
        p.rgrc[1] = oldRect;
        p.rgrc[2] = oldClient;
        p.lppos = &wp;
        SendMessage(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
        if (!IsWindow(hwnd))
            return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
        newClient = p.rgrc[0];
        newClient.left = std::clamp(newClient.left, newRect.left, newRect.right);
        newClient.top = std::clamp(newClient.top, newRect.top, newRect.bottom);
        newClient.right = std::clamp(newClient.right, newClient.left, newRect.right);
        newClient.bottom = std::clamp(newClient.bottom, newClient.top, newRect.bottom);
    }
    bool nowVisible;
    HWND parent;
    {
        Lock lock;
        Window* w = Find(hwnd);
        w->rect = newRect;
        w->client = newClient;
        if (!(flags & SWP_NOZORDER))
            Restack(*w, wp.hwndInsertAfter, !(flags & SWP_NOOWNERZORDER));
        if (flags & SWP_SHOWWINDOW)
            w->style |= WS_VISIBLE;
        if (flags & SWP_HIDEWINDOW)
            w->style &= ~WS_VISIBLE;
        nowVisible = w->style & WS_VISIBLE;
        parent = w->parent;
        if (sized && top)
            PaintResize(*w);
        if (RectWidth(newClient) == RectWidth(oldClient) && RectHeight(newClient) == RectHeight(oldClient))
            wp.flags |= SWP_NOCLIENTSIZE;
        if (newClient.left - newRect.left == oldClient.left - oldRect.left
            && newClient.top - newRect.top == oldClient.top - oldRect.top && !moved)
            wp.flags |= SWP_NOCLIENTMOVE;
        wp.x = newRect.left;
        wp.y = newRect.top;
        wp.cx = RectWidth(newRect);
        wp.cy = RectHeight(newRect);
    }
    if (top) {
        DisplaySync(hwnd);
        if (!(flags & SWP_NOZORDER))
            DisplayRestack();
    }
    if (!(flags & SWP_NOREDRAW)) {
        const bool shown = nowVisible && !wasVisible;
        const bool hidden = wasVisible && !nowVisible;
        const bool geometry = sized || (moved && !top) || (flags & SWP_FRAMECHANGED);
        if (nowVisible && (shown || geometry || (!(flags & SWP_NOZORDER) && !top)))
            PaintInvalidate(hwnd, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        if (!top && (hidden || (wasVisible && (sized || moved)))) {
            // Uncover what the window hid in its parent.
            PaintInvalidate(parent, &oldRect, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        }
    }
    if (top && nowVisible && !(flags & SWP_NOACTIVATE))
        SetActiveWindow(hwnd);
    if (top && (flags & SWP_HIDEWINDOW) && GetActiveWindow() == hwnd) {
        ActivateOtherWindow(hwnd);
    }
    if (IsWindow(hwnd))
        SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    // A child window placed without SWP_NOACTIVATE hears of it (MDI children rely on it).
    if (!top && !(flags & SWP_NOACTIVATE) && IsWindow(hwnd))
        SendMessage(hwnd, WM_CHILDACTIVATE, 0, 0);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint)
{
    return SetWindowPos(hwnd, HWND(), x, y, cx, cy,
        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : static_cast<UINT>(SWP_NOREDRAW)));
}

BOOL BringWindowToTop(HWND hwnd)
{
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL ShowWindow(HWND hwnd, int command)
{
    switch (Check(hwnd)) {
    case Access::Dead:
        return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    case Access::OtherThread: {
        BOOL r = FALSE;
        RunOnWindowThread(hwnd, [&] { r = ShowWindow(hwnd, command); });
        return r;
    }
    case Access::Ok:
        break;
    }
    bool wasVisible, child, minimized, maximized;
    RECT rect, normal;
    HWND parent;
    {
        Lock lock;
        Window* w = Find(hwnd);
        wasVisible = w->style & WS_VISIBLE;
        child = w->style & WS_CHILD;
        minimized = w->style & WS_MINIMIZE;
        maximized = w->style & WS_MAXIMIZE;
        rect = w->rect;
        normal = w->normalRect;
        parent = w->parent;
    }
    UINT flags = SWP_NOSIZE | SWP_NOMOVE;
    bool show = true;
    RECT target = rect;
    enum { Keep, Minimize, Maximize, Restore } state = Keep;
    switch (command) {
    case SW_HIDE:
        if (!wasVisible)
            return FALSE;
        show = false;
        flags = SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        state = Minimize;
        flags = SWP_SHOWWINDOW | SWP_FRAMECHANGED;
        if (command != SW_SHOWMINIMIZED)
            flags |= SWP_NOACTIVATE;
        break;
    case SW_SHOWMAXIMIZED:
        state = Maximize;
        flags = SWP_SHOWWINDOW | SWP_FRAMECHANGED;
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
    case SW_SHOWNOACTIVATE:
        if (minimized || maximized)
            state = Restore;
        flags = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
        if (command == SW_SHOWNOACTIVATE)
            flags |= SWP_NOACTIVATE;
        break;
    case SW_SHOW:
        flags = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
        break;
    case SW_SHOWNA:
        flags = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER;
        break;
    default:
        return Fail<BOOL>(ERROR_INVALID_PARAMETER);
    }
    if (state != Keep) {
        Lock lock;
        Window* w = Find(hwnd);
        if (!minimized && !maximized)
            w->normalRect = w->rect;
        normal = w->normalRect;
        w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        if (state == Minimize) {
            w->style |= WS_MINIMIZE;
            const int mw = 160, mh = GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME);
            if (child) {
                Window* p = Find(parent);
                const LONG ph = p ? RectHeight(p->client) : 0;
                target = { 0, ph - mh, mw, ph };
            } else {
                target = { -32000, -32000, -32000 + mw, -32000 + mh };
            }
        } else if (state == Maximize) {
            w->style |= WS_MAXIMIZE;
            if (child) {
                Window* p = Find(parent);
                target = p ? RECT { 0, 0, RectWidth(p->client), RectHeight(p->client) } : rect;
                // A maximised MDI child shows its client alone: frame and caption lie outside
                // its parent (the frame's menu bar stands in for them).
                if (p && (w->exStyle & WS_EX_MDICHILD)) {
                    const RECT in = NonClientInsets(w->style & ~(WS_VSCROLL | WS_HSCROLL),
                        w->exStyle & ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
                    target = { target.left - in.left, target.top - in.top, target.right + in.right,
                        target.bottom + in.bottom };
                }
            } else {
                const RECT work = PrimaryWorkArea();
                const int fx = (w->style & WS_THICKFRAME) ? GetSystemMetrics(SM_CXFRAME) : 0;
                const int fy = (w->style & WS_THICKFRAME) ? GetSystemMetrics(SM_CYFRAME) : 0;
                target = { work.left - fx, work.top - fy, work.right + fx, work.bottom + fy };
            }
        } else {
            target = normal;
        }
        flags &= ~(SWP_NOSIZE | SWP_NOMOVE);
        flags |= SWP_FRAMECHANGED;
    }
    if (state == Maximize) {
        // The window may place and size itself otherwise, as it may in the sizing loop.
        MINMAXINFO mmi {};
        mmi.ptMaxSize = { RectWidth(target), RectHeight(target) };
        mmi.ptMaxPosition = { target.left, target.top };
        mmi.ptMinTrackSize = { GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK) };
        mmi.ptMaxTrackSize = { GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK) };
        SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        if (!IsWindow(hwnd))
            return wasVisible;
        target = { mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
            mmi.ptMaxPosition.y + mmi.ptMaxSize.y };
    }
    if (child)
        flags |= SWP_NOACTIVATE | SWP_NOZORDER;
    if (show != wasVisible) {
        SendMessage(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (!IsWindow(hwnd))
            return wasVisible;
    }
    SetWindowPos(hwnd, HWND_TOP, target.left, target.top, RectWidth(target), RectHeight(target), flags);
    if (!show && child) {
        HWND focus = GetFocus();
        if (focus && (focus == hwnd || IsChild(hwnd, focus)))
            SetFocus(HWND());
    }
    return wasVisible;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect)
{
    if (!rect)
        return Fail<BOOL>(ERROR_INVALID_PARAMETER);
    Lock lock;
    if (IsDesktop(hwnd)) {
        *rect = PrimaryMonitorRect();
        return TRUE;
    }
    if (!Find(hwnd))
        return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    *rect = ScreenRect(hwnd);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect)
{
    if (!rect)
        return Fail<BOOL>(ERROR_INVALID_PARAMETER);
    Lock lock;
    if (IsDesktop(hwnd)) {
        const RECT s = PrimaryMonitorRect();
        *rect = { 0, 0, RectWidth(s), RectHeight(s) };
        return TRUE;
    }
    Window* w = Find(hwnd);
    if (!w)
        return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    *rect = { 0, 0, RectWidth(w->client), RectHeight(w->client) };
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point)
{
    Lock lock;
    if (!point || !Find(hwnd))
        return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    const POINT o = ClientOrigin(hwnd);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point)
{
    Lock lock;
    if (!point || !Find(hwnd))
        return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    const POINT o = ClientOrigin(hwnd);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count)
{
    Lock lock;
    if ((from && !Find(from)) || (to && !Find(to)))
        return Fail<int>(ERROR_INVALID_WINDOW_HANDLE);
    const POINT a = from ? ClientOrigin(from) : POINT {};
    const POINT b = to ? ClientOrigin(to) : POINT {};
    const int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    SetLastError(ERROR_SUCCESS);
    return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD exStyle)
{
    if (!rect)
        return Fail<BOOL>(ERROR_INVALID_PARAMETER);
    const RECT in = NonClientInsets(style, exStyle);
    rect->left -= in.left;
    rect->top -= in.top;
    rect->right += in.right;
    rect->bottom += in.bottom;
    return TRUE;
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags)
{
    RECT r;
    // No window lies on no monitor: only a default gives one, the primary.
    if (!GetWindowRect(hwnd, &r))
        return flags == MONITOR_DEFAULTTONULL ? HMONITOR() : MonitorFromPoint({ 0, 0 }, MONITOR_DEFAULTTOPRIMARY);
    return MonitorFromRect(r, flags);
}

HWND ChildWindowFromPointEx(HWND parent, POINT pt, UINT flags)
{
    Lock lock;
    Window* p = Find(parent);
    if (!p)
        return Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);
    const RECT client = IsDesktop(parent) ? PrimaryMonitorRect()
                                          : RECT { 0, 0, RectWidth(p->client), RectHeight(p->client) };
    if (!PtInRect(&client, pt))
        return HWND();
    for (HWND h : p->children) {
        Window* c = Find(h);
        if (!c)
            continue;
        if ((flags & CWP_SKIPINVISIBLE) && !(c->style & WS_VISIBLE))
            continue;
        if ((flags & CWP_SKIPDISABLED) && (c->style & WS_DISABLED))
            continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (c->exStyle & WS_EX_TRANSPARENT))
            continue;
        if (PtInRect(&c->rect, pt))
            return h;
    }
    return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT pt)
{
    return ChildWindowFromPointEx(parent, pt, CWP_ALL);
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index)
{
    Lock lock;
    Window* w = Find(hwnd);
    if (!w)
        return Fail<LONG_PTR>(ERROR_INVALID_WINDOW_HANDLE);
    switch (index) {
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_STYLE:
        return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(w->exStyle);
    case GWL_USERDATA:
        return w->userData;
    case GWL_ID:
        return w->id;
    case GWL_HINSTANCE:
        return static_cast<LONG_PTR>(w->instance.raw());
    case GWL_HWNDPARENT:
        return static_cast<LONG_PTR>((IsTopLevel(*w) ? w->owner : w->parent).raw());
    default:
        if (index >= 0 && index % static_cast<int>(sizeof(LONG_PTR)) == 0
            && static_cast<size_t>(index) / sizeof(LONG_PTR) < w->extra.size())
            return w->extra[static_cast<size_t>(index) / sizeof(LONG_PTR)];
        return Fail<LONG_PTR>(ERROR_INVALID_INDEX);
    }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    DWORD oldStyle = 0, newStyle = 0;
    {
        Lock lock;
        Window* w = Find(hwnd);
        if (!w || IsDesktop(hwnd))
            return Fail<LONG_PTR>(ERROR_INVALID_WINDOW_HANDLE);
        LONG_PTR old = 0;
        switch (index) {
        case GWL_WNDPROC:
            if (!value)
                return Fail<LONG_PTR>(ERROR_INVALID_PARAMETER);
            old = reinterpret_cast<LONG_PTR>(w->proc);
            w->proc = reinterpret_cast<WNDPROC>(value);
            return old;
        case GWL_USERDATA:
            old = w->userData;
            w->userData = value;
            return old;
        case GWL_ID:
            old = w->id;
            w->id = value;
            return old;
        case GWL_HINSTANCE:
            old = static_cast<LONG_PTR>(w->instance.raw());
            w->instance = HINSTANCE(static_cast<uintptr_t>(value));
            return old;
        case GWL_HWNDPARENT:
            old = static_cast<LONG_PTR>(w->owner.raw());
            if (IsTopLevel(*w))
                w->owner = HWND(static_cast<uintptr_t>(value));
            return old;
        case GWL_STYLE:
        case GWL_EXSTYLE:
            oldStyle = index == GWL_STYLE ? w->style : w->exStyle;
            newStyle = static_cast<DWORD>(value);
            if (index == GWL_EXSTYLE)
                newStyle = (newStyle & ~WS_EX_TOPMOST)
                    | (oldStyle & WS_EX_TOPMOST); // only SetWindowPos moves bands
            break;
        default:
            if (index >= 0 && index % static_cast<int>(sizeof(LONG_PTR)) == 0
                && static_cast<size_t>(index) / sizeof(LONG_PTR) < w->extra.size()) {
                LONG_PTR& slot = w->extra[static_cast<size_t>(index) / sizeof(LONG_PTR)];
                old = slot;
                slot = value;
                return old;
            }
            return Fail<LONG_PTR>(ERROR_INVALID_INDEX);
        }
    }
    STYLESTRUCT ss { oldStyle, newStyle };
    SendMessage(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
    {
        Lock lock;
        Window* w = Find(hwnd);
        if (!w)
            return Fail<LONG_PTR>(ERROR_INVALID_WINDOW_HANDLE);
        if (index == GWL_STYLE)
            w->style = ss.styleNew;
        else
            w->exStyle = (ss.styleNew & ~WS_EX_TOPMOST) | (w->exStyle & WS_EX_TOPMOST);
    }
    SendMessage(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
    bool top = false;
    {
        Lock lock;
        Window* w = Find(hwnd);
        top = w && IsTopLevel(*w);
    }
    if (top)
        DisplaySync(hwnd);
    return static_cast<LONG_PTR>(oldStyle);
}

LONG GetWindowLong(HWND hwnd, int index)
{
    return static_cast<LONG>(GetWindowLongPtr(hwnd, index));
}

LONG SetWindowLong(HWND hwnd, int index, LONG value)
{
    if (index == GWL_WNDPROC)
        return Fail<LONG>(ERROR_INVALID_INDEX); // a procedure does not fit: use SetWindowLongPtr
    return static_cast<LONG>(SetWindowLongPtr(hwnd, index,
        index == GWL_STYLE || index == GWL_EXSTYLE ? static_cast<LONG_PTR>(static_cast<DWORD>(value))
                                                   : value));
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!proc)
        return 0;
    return proc(hwnd, message, wParam, lParam);
}

int GetWindowText(HWND hwnd, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = 0;
    switch (Check(hwnd)) {
    case Access::Dead:
        return Fail<int>(ERROR_INVALID_WINDOW_HANDLE);
    case Access::OtherThread: {
        return CopyToBuffer(GetWindowTextOf(hwnd), buffer, size);
    }
    case Access::Ok:
        break;
    }
    return static_cast<int>(
        SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

std::string GetWindowTextOf(HWND hwnd)
{
    if (Check(hwnd) == Access::Ok) {
        const int n = GetWindowTextLength(hwnd);
        std::string r(static_cast<size_t>(std::max(n, 0)) + 1, '\0');
        const int got = GetWindowText(hwnd, r.data(), static_cast<int>(r.size()));
        r.resize(static_cast<size_t>(std::max(got, 0)));
        return r;
    }
    Lock lock;
    Window* w = Find(hwnd);
    return w ? w->text : std::string();
}

int GetWindowTextLength(HWND hwnd)
{
    switch (Check(hwnd)) {
    case Access::Dead:
        return Fail<int>(ERROR_INVALID_WINDOW_HANDLE);
    case Access::OtherThread: {
        Lock lock;
        return static_cast<int>(Find(hwnd) ? Find(hwnd)->text.size() : 0);
    }
    case Access::Ok:
        break;
    }
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetWindowText(HWND hwnd, const char* text)
{
    if (Check(hwnd) == Access::Dead)
        return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

BOOL SetProp(HWND hwnd, const char* name, HANDLE data)
{
    Lock lock;
    Window* w = Find(hwnd);
    if (!w || !name)
        return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    w->props[name] = data;
    return TRUE;
}

HANDLE GetProp(HWND hwnd, const char* name)
{
    Lock lock;
    Window* w = Find(hwnd);
    if (!w || !name)
        return HANDLE();
    auto it = w->props.find(name);
    return it == w->props.end() ? HANDLE() : it->second;
}

HANDLE RemoveProp(HWND hwnd, const char* name)
{
    Lock lock;
    Window* w = Find(hwnd);
    if (!w || !name)
        return HANDLE();
    auto it = w->props.find(name);
    if (it == w->props.end())
        return HANDLE();
    HANDLE h = it->second;
    w->props.erase(it);
    return h;
}

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags)
{
    {
        Lock lock;
        Window* w = Find(hwnd);
        if (!w)
            return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
        if (!(w->exStyle & WS_EX_LAYERED))
            return Fail<BOOL>(ERROR_INVALID_PARAMETER);
        w->layerKey = key;
        w->layerAlpha = alpha;
        w->layerFlags = flags;
    }
    DisplaySync(hwnd);
    return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags)
{
    Lock lock;
    Window* w = Find(hwnd);
    if (!w)
        return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    if (!(w->exStyle & WS_EX_LAYERED))
        return Fail<BOOL>(ERROR_INVALID_PARAMETER);
    if (key)
        *key = w->layerKey;
    if (alpha)
        *alpha = w->layerAlpha;
    if (flags)
        *flags = w->layerFlags;
    return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam)
{
    std::vector<HWND> list;
    {
        Lock lock;
        list = TopLevels();
    }
    for (HWND h : list)
        if (IsWindow(h) && !proc(h, lParam))
            return FALSE;
    return TRUE;
}

namespace {
void CollectDescendants(HWND hwnd, std::vector<HWND>& out)
{
    Window* w = Find(hwnd);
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
        Lock lock;
        CollectDescendants(parent ? parent : Sys().desktop, list);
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
        Lock lock;
        for (HWND h : TopLevels())
            if (Window* w = Find(h); w && w->thread == threadId)
                list.push_back(h);
    }
    for (HWND h : list)
        if (IsWindow(h) && !proc(h, lParam))
            return FALSE;
    return TRUE;
}

HWND FindWindow(const char* className, const char* windowName)
{
    Lock lock;
    for (HWND h : TopLevels()) {
        Window* w = Find(h);
        if (!w)
            continue;
        if (className && (!w->cls || Lower(className) != Lower(w->cls->name.c_str())))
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
        Lock lock;
        for (HWND h : TopLevels())
            if (Window* w = Find(h); w && w->thread == GetCurrentThreadId())
                mine.push_back(h);
    }
    for (HWND h : mine)
        if (IsWindow(h))
            DestroyWindow(h);
    std::vector<std::unique_ptr<Window>> dropped;
    {
        Lock lock;
        System& s = Sys();
        std::vector<uintptr_t> rest;
        s.windows.ForEach([&](uintptr_t h, Window&) {
            if (HWND(h) != s.desktop)
                rest.push_back(h);
        });
        for (uintptr_t h : rest)
            dropped.push_back(s.windows.Remove(h));
        Find(s.desktop)->children.clear();
        s.classes.clear();
        s.registeredMessages.clear();
        s.focus = s.active = s.capture = s.foreground = HWND();
        s.tracking = {};
        s.lastClick = {};
        s.lastMouseWindow = HWND();
        ResetHooks();
        ResetInput();
        ResetQueues();
    }
    dropped.clear();
    ResetCaret();
}

} // namespace win
