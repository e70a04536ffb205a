#pragma once

// Input and sound routines of the bar windows: the physical mouse buttons, pumping the mouse or
// paint messages already queued, the menu sounds, and noticing that the mouse left a bar window
// (through the system's TrackMouseEvent, or, when the system lacks it, a 50 ms thread timer that
// looks for the window under the cursor). User-interface thread only; the timer runs in that
// thread's message loop.

#include "platform/win/Types.h"

namespace bars {

// The physical left (right) button is down, whatever the button swap says.
bool LeftButtonPressed();
bool RightButtonPressed();

// Dispatch the mouse (paint) messages already queued; a WM_QUIT taken on the way is posted again.
void ProcessMouseMessages();
void ProcessPaintMessages();

enum TdxMenuSound { msMenuPopup = 0, msMenuCommand = 1, msNone = 2 };
// Plays the system sound of the entry while dxBarPlaySound is set; msNone stops a sound playing.
// (The platform records the request; it plays nothing.)
void PlayMenuSound(int index);
void StopMenuSound();

bool IsMouseLeaveTracked(win::HWND wnd);
void BeginMouseLeaveTracking(win::HWND wnd);
// Ends the tracking and sends WM_MOUSELEAVE to the window, so its leave handling runs at once.
void EndMouseLeaveTracking(win::HWND wnd);

} // namespace bars
