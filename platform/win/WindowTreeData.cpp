/*
 * Reads and writes per-window data: the long slots, window text, named properties and layered
 * attributes. Most calls find the window under the global lock and touch its fields directly.
 * Style changes, and text on the caller's own thread, go through the window procedure with
 * SendMessage instead. The lock is released around those sends, so the window is looked up again
 * afterwards, since the procedure may have destroyed it. After a style or layer change,
 * DisplaySync pushes the window to the display.
 */
#include "platform/win/Window.h"

#include "platform/win/MessageQueue.h"
#include "platform/win/TextBuffer.h"
#include "platform/win/WindowSystem.h"

#include <algorithm>
#include <cstring>

namespace win {

LONG_PTR GetWindowLongPtr(HWND hwnd, int index)
{
    detail::Lock lock;
    detail::Window* w = detail::Find(hwnd);
    if (!w)
        return detail::Fail<LONG_PTR>(ERROR_INVALID_WINDOW_HANDLE);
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
        // Top-level windows report their owner, child windows their parent.
        return static_cast<LONG_PTR>((IsTopLevel(*w) ? w->owner : w->parent).raw());
    default:
        // Non-negative indexes address the extra slots by byte offset, which must be a multiple of
        // the slot size: with 8-byte slots, index 16 reads slot 2 and needs at least three slots,
        // while index 4 fails.
        if (index >= 0 && index % static_cast<int>(sizeof(LONG_PTR)) == 0
            && static_cast<size_t>(index) / sizeof(LONG_PTR) < w->extra.size())
            return w->extra[static_cast<size_t>(index) / sizeof(LONG_PTR)];
        return detail::Fail<LONG_PTR>(ERROR_INVALID_INDEX);
    }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    DWORD oldStyle = 0, newStyle = 0;
    {
        detail::Lock lock;
        detail::Window* w = detail::Find(hwnd);
        // The desktop's data cannot be changed.
        if (!w || detail::IsDesktop(hwnd))
            return detail::Fail<LONG_PTR>(ERROR_INVALID_WINDOW_HANDLE);
        LONG_PTR old = 0;
        switch (index) {
        case GWL_WNDPROC:
            if (!value)
                return detail::Fail<LONG_PTR>(ERROR_INVALID_PARAMETER);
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
            // On a child window the old owner is returned, but nothing is changed.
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
            // Style indexes leave the switch without storing anything; the value is applied only
            // after WM_STYLECHANGING, so the procedure can edit it first.
            break;
        default:
            if (index >= 0 && index % static_cast<int>(sizeof(LONG_PTR)) == 0
                && static_cast<size_t>(index) / sizeof(LONG_PTR) < w->extra.size()) {
                LONG_PTR& slot = w->extra[static_cast<size_t>(index) / sizeof(LONG_PTR)];
                old = slot;
                slot = value;
                return old;
            }
            return detail::Fail<LONG_PTR>(ERROR_INVALID_INDEX);
        }
    }
    // The procedure may rewrite styleNew during WM_STYLECHANGING, and whatever it leaves is what
    // gets stored.
    STYLESTRUCT ss { oldStyle, newStyle };
    SendMessage(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
    {
        detail::Lock lock;
        // Looked up again because the window may have been destroyed while the lock was released.
        detail::Window* w = detail::Find(hwnd);
        if (!w)
            return detail::Fail<LONG_PTR>(ERROR_INVALID_WINDOW_HANDLE);
        // The topmost bit is taken from the current extended style, so neither the caller nor the
        // procedure can change it here.
        if (index == GWL_STYLE)
            w->style = ss.styleNew;
        else
            w->exStyle = (ss.styleNew & ~WS_EX_TOPMOST) | (w->exStyle & WS_EX_TOPMOST);
    }
    SendMessage(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
    bool top = false;
    {
        detail::Lock lock;
        detail::Window* w = detail::Find(hwnd);
        top = w && IsTopLevel(*w);
    }
    if (top)
        detail::DisplaySync(hwnd);
    // Both style indexes return the value held before the change, not the one that was stored.
    return static_cast<LONG_PTR>(oldStyle);
}

LONG GetWindowLong(HWND hwnd, int index)
{
    return static_cast<LONG>(GetWindowLongPtr(hwnd, index));
}

LONG SetWindowLong(HWND hwnd, int index, LONG value)
{
    if (index == GWL_WNDPROC)
        return detail::Fail<LONG>(ERROR_INVALID_INDEX); // a procedure does not fit: use SetWindowLongPtr
    // Style values are widened through DWORD, so 0x80000000 stays 0x80000000 rather than
    // sign-extending to a negative LONG_PTR; other values keep their sign.
    return static_cast<LONG>(SetWindowLongPtr(hwnd, index,
        index == GWL_STYLE || index == GWL_EXSTYLE ? static_cast<LONG_PTR>(static_cast<DWORD>(value))
                                                   : value));
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A null procedure yields 0 without any call.
    if (!proc)
        return 0;
    return proc(hwnd, message, wParam, lParam);
}

int GetWindowText(HWND hwnd, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    // Cleared first so the caller sees an empty string on every failure path.
    buffer[0] = 0;
    switch (detail::Check(hwnd)) {
    case detail::Access::Dead:
        return detail::Fail<int>(ERROR_INVALID_WINDOW_HANDLE);
    case detail::Access::OtherThread: {
        // For another thread's window the stored text is copied directly, and no message is sent.
        return CopyToBuffer(GetWindowTextOf(hwnd), buffer, size);
    }
    case detail::Access::Ok:
        break;
    }
    return static_cast<int>(
        SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

std::string GetWindowTextOf(HWND hwnd)
{
    if (detail::Check(hwnd) == detail::Access::Ok) {
        // Allocates the length plus one for the terminator: a length of 5 gives a 6-byte buffer,
        // and the string is then cut to the count actually copied.
        const int n = GetWindowTextLength(hwnd);
        std::string r(static_cast<size_t>(std::max(n, 0)) + 1, '\0');
        const int got = GetWindowText(hwnd, r.data(), static_cast<int>(r.size()));
        r.resize(static_cast<size_t>(std::max(got, 0)));
        return r;
    }
    // Another thread's window or a dead handle reads the stored text, giving an empty string when
    // the window is gone.
    detail::Lock lock;
    detail::Window* w = detail::Find(hwnd);
    return w ? w->text : std::string();
}

int GetWindowTextLength(HWND hwnd)
{
    switch (detail::Check(hwnd)) {
    case detail::Access::Dead:
        return detail::Fail<int>(ERROR_INVALID_WINDOW_HANDLE);
    case detail::Access::OtherThread: {
        detail::Lock lock;
        // Another thread's window reports the stored text size without any message.
        return static_cast<int>(detail::Find(hwnd) ? detail::Find(hwnd)->text.size() : 0);
    }
    case detail::Access::Ok:
        break;
    }
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetWindowText(HWND hwnd, const char* text)
{
    if (detail::Check(hwnd) == detail::Access::Dead)
        return detail::Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    // A null text is sent as an empty string, and any nonzero reply to WM_SETTEXT counts as
    // success.
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

BOOL SetProp(HWND hwnd, const char* name, HANDLE data)
{
    detail::Lock lock;
    detail::Window* w = detail::Find(hwnd);
    // A null name fails with the same invalid-handle error as a dead window.
    if (!w || !name)
        return detail::Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    // An existing property of that name is overwritten.
    w->props[name] = data;
    return TRUE;
}

HANDLE GetProp(HWND hwnd, const char* name)
{
    detail::Lock lock;
    detail::Window* w = detail::Find(hwnd);
    if (!w || !name)
        return HANDLE();
    auto it = w->props.find(name);
    // A missing property and one stored as a default HANDLE look the same to the caller.
    return it == w->props.end() ? HANDLE() : it->second;
}

HANDLE RemoveProp(HWND hwnd, const char* name)
{
    detail::Lock lock;
    detail::Window* w = detail::Find(hwnd);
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
        detail::Lock lock;
        detail::Window* w = detail::Find(hwnd);
        if (!w)
            return detail::Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
        // Only windows with WS_EX_LAYERED accept layer attributes.
        if (!(w->exStyle & WS_EX_LAYERED))
            return detail::Fail<BOOL>(ERROR_INVALID_PARAMETER);
        w->layerKey = key;
        w->layerAlpha = alpha;
        w->layerFlags = flags;
    }
    // Pushed to the display after the lock is released.
    detail::DisplaySync(hwnd);
    return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags)
{
    detail::Lock lock;
    detail::Window* w = detail::Find(hwnd);
    if (!w)
        return detail::Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    if (!(w->exStyle & WS_EX_LAYERED))
        return detail::Fail<BOOL>(ERROR_INVALID_PARAMETER);
    if (key)
        *key = w->layerKey;
    if (alpha)
        *alpha = w->layerAlpha;
    if (flags)
        *flags = w->layerFlags;
    return TRUE;
}

} // namespace win
