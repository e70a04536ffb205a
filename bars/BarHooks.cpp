#include "bars/BarHooks.h"

#include "bars/BarGlobals.h"
#include "bars/dxBarControl.h"
#include "platform/win/Hooks.h"
#include "platform/win/Kernel.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"

namespace bars {

namespace {

int g_installCount = 0;
win::HHOOK g_keyboardHook;
win::HHOOK g_mouseHook;

bool IsMouseDown(win::WPARAM message)
{
    switch (message) {
    case win::WM_LBUTTONDOWN:
    case win::WM_RBUTTONDOWN:
    case win::WM_MBUTTONDOWN:
    case win::WM_NCLBUTTONDOWN:
    case win::WM_NCRBUTTONDOWN:
    case win::WM_NCMBUTTONDOWN:
        return true;
    default:
        return false;
    }
}

// Whether the window belongs to a bar window of the active chain (the active window and the
// parent bars it hangs from).
bool InActiveChain(TCustomdxBarControl* active, win::HWND wnd)
{
    for (int depth = 0; active && depth < 64; ++depth) {
        if (active->HandleAllocated()) {
            const win::HWND own = active->WindowHandle();
            if (wnd == own || win::IsChild(own, wnd))
                return true;
        }
        active = active->ParentBar();
    }
    return false;
}

win::LRESULT KeyboardHook(int code, win::WPARAM wParam, win::LPARAM lParam)
{
    const bool keyDown = (static_cast<uint32_t>(lParam) & 0x80000000u) == 0;
    if (code == win::HC_ACTION) {
        if (TCustomdxBarControl* active = ActiveBarControl()) {
            // While a menu is up it owns the keyboard: the keys it uses and their releases stay
            // away from the focused control.
            if (!keyDown || active->KeyDownFromHook(wParam))
                return 1;
        }
    }
    return win::CallNextHookEx(g_keyboardHook, code, wParam, lParam);
}

win::LRESULT MouseHook(int code, win::WPARAM wParam, win::LPARAM lParam)
{
    if (code == win::HC_ACTION && IsMouseDown(wParam)) {
        const auto* info = reinterpret_cast<const win::MOUSEHOOKSTRUCT*>(lParam);
        TCustomdxBarControl* active = ActiveBarControl();
        if (active && info && !InActiveChain(active, info->hwnd))
            active->HideAll();
    }
    return win::CallNextHookEx(g_mouseHook, code, wParam, lParam);
}

} // namespace

void InstallBarHooks()
{
    if (g_installCount++ > 0)
        return;
    const win::DWORD thread = win::GetCurrentThreadId();
    g_keyboardHook = win::SetWindowsHookEx(win::WH_KEYBOARD, &KeyboardHook, win::HINSTANCE(), thread);
    g_mouseHook = win::SetWindowsHookEx(win::WH_MOUSE, &MouseHook, win::HINSTANCE(), thread);
}

void RemoveBarHooks()
{
    if (g_installCount == 0 || --g_installCount > 0)
        return;
    win::UnhookWindowsHookEx(g_mouseHook);
    win::UnhookWindowsHookEx(g_keyboardHook);
    g_mouseHook = {};
    g_keyboardHook = {};
}

bool BarHooksInstalled()
{
    return g_installCount > 0;
}

} // namespace bars
