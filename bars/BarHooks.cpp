#include "bars/BarHooks.h"

#include "bars/BarGlobals.h"
#include "bars/BarInput.h"
#include "bars/BarWindowServices.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarPopupMenuLinks.h"
#include "platform/vcl/Form.h"
#include "platform/win/Hooks.h"
#include "platform/win/Input.h"
#include "platform/win/InputState.h"
#include "platform/win/Kernel.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Messages.h"
#include "platform/win/VirtualKeys.h"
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
    case win::WM_LBUTTONDBLCLK:
    case win::WM_RBUTTONDBLCLK:
    case win::WM_MBUTTONDBLCLK:
    case win::WM_NCLBUTTONDBLCLK:
    case win::WM_NCRBUTTONDBLCLK:
    case win::WM_NCMBUTTONDBLCLK:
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

// The popup-menu links of the manager of the control's form, or null.
TdxBarPopupMenuLinks* PopupMenuLinksOf(vcl::TWinControl* control)
{
    vcl::TCustomForm* form = control ? vcl::GetParentForm(control) : nullptr;
    TdxBarManager* manager = form ? GetBarManagerByForm(form) : nullptr;
    return manager ? manager->PopupMenuLinks() : nullptr;
}

bool ShiftDown()
{
    return win::GetAsyncKeyState(win::VK_SHIFT) < 0;
}
bool CtrlDown()
{
    return win::GetAsyncKeyState(win::VK_CONTROL) < 0;
}
bool AltDown()
{
    return win::GetAsyncKeyState(win::VK_MENU) < 0;
}

// A key the focused control's bound popup menus use: the context-menu keys open the menu, a
// shortcut runs its item.
bool DispatchToPopupMenuLinks(win::WPARAM key, bool released)
{
    vcl::TWinControl* control = FindControlOfWindow(win::GetFocus());
    TdxBarPopupMenuLinks* links = PopupMenuLinksOf(control);
    if (!links)
        return false;
    const bool contextKey = (key == static_cast<win::WPARAM>(win::VK_APPS) && released)
        || (key == static_cast<win::WPARAM>(win::VK_F10) && !released && ShiftDown() && !CtrlDown()
            && !AltDown());
    if (contextKey)
        return links->DoAction(control, win::GetFocus(), { -1, -1 });
    if (released)
        return false;
    const rtl::TShortCut shortCut = dxBarShortCutOf(key, ShiftDown(), CtrlDown(), AltDown());
    return shortCut != 0 && links->IsShortCut(control, shortCut);
}

// A key whose key-down went to the active bar window: its key-up is swallowed too, even when the
// key closed the menu.
int g_forwardedKey = 0;

win::LRESULT KeyboardHook(int code, win::WPARAM key, win::LPARAM keyData)
{
    if (code == win::HC_NOREMOVE || code < 0 || key == static_cast<win::WPARAM>(win::VK_PROCESSKEY))
        return win::CallNextHookEx(g_keyboardHook, code, key, keyData);
    const bool released = (static_cast<uint32_t>(keyData) & 0x80000000u) != 0;
    if (g_forwardedKey != 0 && released && key == static_cast<win::WPARAM>(g_forwardedKey)) {
        g_forwardedKey = 0;
        return 1;
    }
    if (TCustomdxBarControl* active = ActiveBarControl()) {
        // While a menu is up it owns the keyboard; the focused control sees none of the keys.
        if (!released)
            g_forwardedKey = static_cast<int>(key);
        win::SendMessage(active->Handle(), released ? win::WM_KEYUP : win::WM_KEYDOWN, key, keyData);
        if (ActiveBarControl() || win::GetAsyncKeyState(static_cast<int>(key)) >= 0)
            g_forwardedKey = 0;
        return 1;
    }
    if (!win::GetCapture() && DispatchToPopupMenuLinks(key, released))
        return 1;
    return win::CallNextHookEx(g_keyboardHook, code, key, keyData);
}

bool IsRightOrMiddleRelease(win::WPARAM message)
{
    return message == win::WM_RBUTTONUP || message == win::WM_NCRBUTTONUP || message == win::WM_MBUTTONUP
        || message == win::WM_NCMBUTTONUP;
}

bool g_mouseBusy = false;

win::LRESULT MouseHook(int code, win::WPARAM message, win::LPARAM lParam)
{
    win::LRESULT result = 0;
    const auto* info = reinterpret_cast<const win::MOUSEHOOKSTRUCT*>(lParam);
    if (!g_mouseBusy && code >= 0 && info && ActiveBarControl()) {
        g_mouseBusy = true;
        if (IsRightOrMiddleRelease(message) && !InActiveChain(ActiveBarControl(), info->hwnd)) {
            // The release of the press that closed a menu reaches no one.
            g_mouseBusy = false;
            return 1;
        }
        // Each press outside closes the active chain; a chain below may become active then. The
        // bound guards against a chain that keeps reopening.
        for (int round = 0; round < 64 && IsMouseDown(message); ++round) {
            TCustomdxBarControl* active = ActiveBarControl();
            if (!active || InActiveChain(active, info->hwnd))
                break;
            active->HideAll();
        }
        g_mouseBusy = false;
        if (info->hwnd && !win::IsWindowVisible(info->hwnd))
            result = 1;
    } else if (code >= 0 && info && (message == win::WM_RBUTTONUP || message == win::WM_NCRBUTTONUP)) {
        // A right click on a bound control opens its menu.
        vcl::TWinControl* control = FindControlOfWindow(info->hwnd);
        TdxBarPopupMenuLinks* links = PopupMenuLinksOf(control);
        if (links && control->HandleAllocated() && win::IsWindowEnabled(control->WindowHandle()))
            links->DoAction(control, info->hwnd, info->pt);
    }
    const win::LRESULT next = win::CallNextHookEx(g_mouseHook, code, message, lParam);
    return result != 0 ? result : next;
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
