/*
 * Keeps the registry of window classes, keyed by a lower-cased copy of the name, and serves the
 * class-level getters and setters. RegisterClass checks a WNDCLASS and copies it into a shared
 * WindowClass record. Windows then hold that record, so a change made through SetClassLongPtr is
 * seen by every window of the class. UnregisterClass refuses while the record's window count is
 * above zero. Every lookup and change happens under the global lock, and failures go through Fail
 * with an error code.
 */
#include "platform/win/Window.h"

#include "platform/win/TextBuffer.h"
#include "platform/win/WindowSystem.h"
#include "platform/win/WindowTreeClasses.h"

#include <algorithm>
#include <cctype>

namespace win {

// Lower-cases byte by byte through unsigned char, so "MyClass" and "MYCLASS" both give "myclass";
// a null name gives the empty key.
std::string detail::ClassKey(const char* s)
{
    std::string r = s ? s : "";
    std::transform(
        r.begin(), r.end(), r.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return r;
}

ATOM RegisterClass(const WNDCLASS* wc)
{
    // Checked before the lock is taken: a missing or empty name, a missing procedure and a
    // negative extra size all fail with the same error.
    if (!wc || !wc->lpszClassName || !*wc->lpszClassName || !wc->lpfnWndProc || wc->cbWndExtra < 0)
        return detail::Fail<ATOM>(ERROR_INVALID_PARAMETER);
    detail::Lock lock;
    detail::System& s = detail::Sys();
    const std::string key = detail::ClassKey(wc->lpszClassName);
    // Names that differ only in case collide here, since both reduce to the same key.
    if (s.classes.count(key))
        return detail::Fail<ATOM>(ERROR_CLASS_ALREADY_EXISTS);
    auto cls = std::make_shared<detail::WindowClass>();
    cls->name = wc->lpszClassName;
    cls->style = wc->style;
    cls->proc = wc->lpfnWndProc;
    cls->cbWndExtra = wc->cbWndExtra;
    cls->instance = wc->hInstance;
    cls->icon = wc->hIcon;
    cls->cursor = wc->hCursor;
    cls->background = wc->hbrBackground;
    s.classes[key] = cls;
    // Hands out the counter's current value; when the increment wraps to zero the counter restarts
    // at 0xC000, so zero is not handed out after a wrap.
    const ATOM atom = s.nextAtom++;
    if (s.nextAtom == 0)
        s.nextAtom = 0xC000;
    return atom;
}

BOOL UnregisterClass(const char* className, HINSTANCE)
{
    detail::Lock lock;
    auto& classes = detail::Sys().classes;
    auto it = classes.find(detail::ClassKey(className));
    if (it == classes.end())
        return detail::Fail<BOOL>(ERROR_CLASS_DOES_NOT_EXIST);
    if (it->second->windows > 0)
        return detail::Fail<BOOL>(1412); // ERROR_CLASS_HAS_WINDOWS
    classes.erase(it);
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE, const char* className, WNDCLASS* wc)
{
    if (!wc)
        return detail::Fail<BOOL>(ERROR_INVALID_PARAMETER);
    detail::Lock lock;
    auto& classes = detail::Sys().classes;
    auto it = classes.find(detail::ClassKey(className));
    if (it == classes.end())
        return detail::Fail<BOOL>(ERROR_CLASS_DOES_NOT_EXIST);
    const detail::WindowClass& c = *it->second;
    wc->style = c.style;
    wc->lpfnWndProc = c.proc;
    wc->cbWndExtra = c.cbWndExtra;
    wc->hInstance = c.instance;
    wc->hIcon = c.icon;
    wc->hCursor = c.cursor;
    wc->hbrBackground = c.background;
    // Points into the registered record's own string, so the caller's pointer lasts only as long
    // as that record does.
    wc->lpszClassName = c.name.c_str();
    return TRUE;
}

std::string GetClassNameOf(HWND hwnd)
{
    detail::Lock lock;
    detail::Window* w = detail::Find(hwnd);
    if (!w)
        return detail::Fail<std::string>(ERROR_INVALID_WINDOW_HANDLE);
    // The desktop reports a fixed class name, whatever its record holds.
    if (detail::IsDesktop(hwnd))
        return "#32769";
    return w->cls ? w->cls->name : std::string();
}

int GetClassName(HWND hwnd, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return detail::Fail<int>(ERROR_INVALID_PARAMETER);
    if (!IsWindow(hwnd))
        return detail::Fail<int>(ERROR_INVALID_WINDOW_HANDLE);
    return CopyToBuffer(GetClassNameOf(hwnd), buffer, size);
}

ULONG_PTR GetClassLongPtr(HWND hwnd, int index)
{
    detail::Lock lock;
    detail::Window* w = detail::Find(hwnd);
    if (!w || !w->cls)
        return detail::Fail<ULONG_PTR>(ERROR_INVALID_WINDOW_HANDLE);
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
        return detail::Fail<ULONG_PTR>(ERROR_INVALID_INDEX);
    }
}

ULONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    detail::Lock lock;
    detail::Window* w = detail::Find(hwnd);
    if (!w || !w->cls)
        return detail::Fail<ULONG_PTR>(ERROR_INVALID_WINDOW_HANDLE);
    // Writes go to the shared class record, so every window of this class sees the new value; the
    // procedure can be read by GetClassLongPtr but not set here, and any other index fails.
    detail::WindowClass& c = *w->cls;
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
        return detail::Fail<ULONG_PTR>(ERROR_INVALID_INDEX);
    }
}

} // namespace win
