#pragma once

// Capture, focus and activation, the thread's key state, mouse tracking, and the keyboard
// layout queries. A key goes to the window that has the focus when the key is taken from the
// queue (the active window when none has it), never into a window a modal box has disabled.

#include "platform/win/KeyboardLayout.h" // VkKeyScan, MapVirtualKey
#include "platform/win/Messages.h"

namespace win {

HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

HWND SetFocus(HWND hwnd); // null: no window has the focus
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();

// As of the message the thread took last (high bit: down; low bit: toggled).
SHORT GetKeyState(int vk);
BOOL GetKeyboardState(BYTE* state256);
BOOL SetKeyboardState(const BYTE* state256);

inline constexpr DWORD TME_HOVER = 0x00000001;
inline constexpr DWORD TME_LEAVE = 0x00000002;
inline constexpr DWORD TME_NONCLIENT = 0x00000010;
inline constexpr DWORD TME_QUERY = 0x40000000;
inline constexpr DWORD TME_CANCEL = 0x80000000;
inline constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF;

struct TRACKMOUSEEVENT {
    DWORD cbSize = sizeof(TRACKMOUSEEVENT);
    DWORD dwFlags = 0;
    HWND hwndTrack;
    DWORD dwHoverTime = 0;
};

// WM_MOUSELEAVE is posted once when the pointer leaves the window (its client area unless
// TME_NONCLIENT); the request then ends.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme);

// Captures the mouse and watches the queue until the pointer leaves the drag rectangle around
// pt (TRUE) or the left button comes up or Esc is pressed (FALSE).
BOOL DragDetect(HWND hwnd, POINT pt);

} // namespace win
