#include "platform/vcl/UtilWindow.h"

#include "platform/rtl/Exceptions.h"
#include "platform/win/DefWindowProc.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace vcl {

namespace {

constexpr const char* kUtilWindowClass = "TPUtilWindow";

struct MethodRegistry {
    std::mutex mutex;
    std::unordered_map<uintptr_t, std::shared_ptr<TWndMethod>> methods;
};

MethodRegistry& Methods()
{
    static MethodRegistry registry;
    return registry;
}

std::shared_ptr<TWndMethod> MethodOf(win::HWND hwnd)
{
    MethodRegistry& r = Methods();
    std::lock_guard lock(r.mutex);
    auto it = r.methods.find(hwnd.raw());
    return it == r.methods.end() ? nullptr : it->second;
}

win::LRESULT UtilWindowProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    // Held by a copy: the method may deallocate its own window.
    std::shared_ptr<TWndMethod> method = MethodOf(hwnd);
    if (msg == win::WM_NCDESTROY) {
        MethodRegistry& r = Methods();
        std::lock_guard lock(r.mutex);
        r.methods.erase(hwnd.raw());
    }
    if (!method || !*method)
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    TMessage m { msg, wParam, lParam, 0 };
    (*method)(m);
    return m.Result;
}

} // namespace

win::HWND AllocateHWnd(TWndMethod method)
{
    win::WNDCLASS wc;
    wc.lpfnWndProc = &UtilWindowProc;
    wc.lpszClassName = kUtilWindowClass;
    win::RegisterClass(&wc); // fails harmlessly once the class exists
    // Messages before the method is known (creation) get the default handling.
    const win::HWND hwnd = win::CreateWindowEx(win::WS_EX_TOOLWINDOW, kUtilWindowClass, "", win::WS_POPUP, 0,
        0, 0, 0, win::HWND(), win::HMENU(), win::HINSTANCE(), nullptr);
    if (hwnd == win::HWND())
        throw rtl::EOutOfResources("Error creating window");
    MethodRegistry& r = Methods();
    std::lock_guard lock(r.mutex);
    r.methods[hwnd.raw()] = std::make_shared<TWndMethod>(std::move(method));
    return hwnd;
}

void DeallocateHWnd(win::HWND wnd)
{
    {
        MethodRegistry& r = Methods();
        std::lock_guard lock(r.mutex);
        if (!r.methods.contains(wnd.raw()))
            return;
    }
    win::DestroyWindow(wnd);
    // A window the window system dropped without a last message is forgotten all the same.
    MethodRegistry& r = Methods();
    std::lock_guard lock(r.mutex);
    r.methods.erase(wnd.raw());
}

} // namespace vcl
