#pragma once

// Thread hooks: the keyboard and mouse hooks run when input is taken from the queue (with
// HC_NOREMOVE when it stays there) and may swallow it or, for the mouse, rewrite its target. A
// message loop that a hook runs and that takes input (a menu's command opening a dialog) drops
// the input the hook runs for, which then reaches no window. The call-window-procedure hook sees
// every sent message before its window procedure.

#include "platform/win/Messages.h"

namespace win {

inline constexpr int WH_KEYBOARD = 2;
inline constexpr int WH_CALLWNDPROC = 4;
inline constexpr int WH_MOUSE = 7;

inline constexpr int HC_ACTION = 0;
inline constexpr int HC_NOREMOVE = 3;

using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);

struct MOUSEHOOKSTRUCT {
    POINT pt; // screen coordinates
    HWND hwnd;
    UINT wHitTestCode = 0;
    ULONG_PTR dwExtraInfo = 0;
};

struct CWPSTRUCT {
    LPARAM lParam = 0;
    WPARAM wParam = 0;
    UINT message = 0;
    HWND hwnd;
};

// threadId 0: every thread. The newest hook of a kind runs first.
HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
// Calls the hook after `hook` in the chain that is running; 0 at the end of the chain.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);

namespace detail {
// Runs the chain of idHook for the calling thread; 0 when there is none.
LRESULT CallHooks(int idHook, int code, WPARAM wParam, LPARAM lParam);
bool HasHooks(int idHook);
void ResetHooks();
} // namespace detail

} // namespace win
