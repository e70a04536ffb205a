#pragma once

// Input and sound routines of the bar windows: the physical mouse buttons, pumping the mouse or
// paint messages already queued, the menu sounds, and noticing that the mouse left a bar window
// (through the system's TrackMouseEvent, or, when the system lacks it, a 50 ms thread timer that
// looks for the window under the cursor). User-interface thread only; the timer runs in that
// thread's message loop.

#include "platform/rtl/ShortCuts.h"
#include "platform/win/Input.h"
#include "platform/base/Types.h"

namespace bars {

// The key is down as the thread's messages so far have it (GetKeyState).
inline bool IsKeyDown(int vk)
{
    return win::GetKeyState(vk) < 0;
}

// The physical left (right) button is down, whatever the button swap says.
bool LeftButtonPressed();
bool RightButtonPressed();

// Takes the next message for one of the bar windows' own loops (a drag, a pressed button):
// false when the queue fails or WM_QUIT comes, which is posted again so the application's loop
// still ends.
bool GetLoopMessage(win::MSG& msg);

// Dispatch the mouse (paint) messages already queued; a WM_QUIT taken on the way is posted again.
void ProcessMouseMessages();
void ProcessPaintMessages();

// Scoped: the bar windows' mark states have an msNone of their own.
enum class TdxMenuSound { msMenuPopup = 0, msMenuCommand = 1, msNone = 2 };
// Plays the system sound of the entry while dxBarPlaySound is set; msNone stops a sound playing.
// (The platform records the request; it plays nothing.)
void PlayMenuSound(TdxMenuSound sound);
void StopMenuSound();

// The shortcut a key makes with the modifiers held: the low byte of the key code plus 0x2000 for
// Shift, 0x4000 for Ctrl and 0x8000 for Alt; 0 (no shortcut) when the low byte is 0. The hooks and
// the popup menus match shortcuts by it.
rtl::TShortCut dxBarShortCutOf(win::WPARAM keyCode, bool shift, bool ctrl, bool alt);

bool IsMouseLeaveTracked(win::HWND wnd);
void BeginMouseLeaveTracking(win::HWND wnd);
// Ends the tracking and sends WM_MOUSELEAVE to the window, so its leave handling runs at once.
void EndMouseLeaveTracking(win::HWND wnd);

} // namespace bars
