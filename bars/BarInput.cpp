/*
 * Reads the button and key state, pumps chosen ranges of queued messages, plays menu sounds,
 * builds shortcut values and notices when the mouse leaves a window. When TrackMouseEventProc
 * gives no function, leave tracking keeps one window and its timer in a static record. The timer
 * procedure and the Is, Begin and End tracking functions all share that record.
 */
#include "bars/BarInput.h"

#include "bars/BarGlobals.h"
#include "bars/BarWindowServices.h"
#include "platform/win/Input.h"
#include "platform/base/InputState.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Messages.h"
#include "platform/win/Sound.h"
#include "platform/base/SystemMetrics.h"
#include "platform/win/Timers.h"
#include "platform/base/VirtualKeys.h"

namespace bars {

namespace {

bool Down(int vk)
{
    // The high bit is set while the key is down at the moment of the call, not as the message
    // queue has it.
    return (win::GetAsyncKeyState(vk) & 0x8000) != 0;
}

bool Swapped()
{
    return win::GetSystemMetrics(win::SM_SWAPBUTTON) != 0;
}

void ProcessMessages(win::UINT first, win::UINT last)
{
    win::MSG msg;
    // The peek leaves the message queued and ends the loop once the range is empty, so the
    // GetMessage that takes the found message never waits.
    while (win::PeekMessage(&msg, win::HWND(), first, last, win::PM_NOREMOVE)) {
        const win::BOOL got = win::GetMessage(&msg, win::HWND(), first, last);
        if (got == -1)
            return;
        if (got == 0 || msg.message == win::WM_QUIT) {
            win::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        win::DispatchMessage(&msg);
    }
}

// The fall-back tracking: one tracked window and its timer.
struct LeaveTracking {
    win::HWND wnd;
    win::UINT_PTR timer = 0;
};

LeaveTracking& Fallback()
{
    static LeaveTracking tracking;
    return tracking;
}

// Polls every 50 ms: once the cursor is over another window, or over none, the tracking ends.
void TrackTimerProc(win::HWND, win::UINT, win::UINT_PTR, win::DWORD)
{
    const win::HWND tracked = Fallback().wnd;
    if (!tracked)
        return;
    win::POINT p;
    win::GetCursorPos(&p);
    if (GetWindowAtPos(p) != tracked)
        EndMouseLeaveTracking(tracked);
}

} // namespace

bool GetLoopMessage(win::MSG& msg)
{
    const win::BOOL got = win::GetMessage(&msg, win::HWND(), 0, 0);
    if (got == 0)
        win::PostQuitMessage(static_cast<int>(msg.wParam));
    return got > 0;
}

bool LeftButtonPressed()
{
    return Down(Swapped() ? win::VK_RBUTTON : win::VK_LBUTTON);
}

bool RightButtonPressed()
{
    return Down(Swapped() ? win::VK_LBUTTON : win::VK_RBUTTON);
}

void ProcessMouseMessages()
{
    ProcessMessages(win::WM_MOUSEFIRST, win::WM_MOUSELAST);
}

void ProcessPaintMessages()
{
    ProcessMessages(win::WM_PAINT, win::WM_PAINT);
}

void PlayMenuSound(TdxMenuSound sound)
{
    const int index = static_cast<int>(sound);
    // The setting is checked first, so while sounds are off even msNone leaves a playing sound
    // alone.
    if (!dxBarPlaySound)
        return;
    static const char* const kAliases[] = { "MenuPopup", "MenuCommand", nullptr };
    const char* alias = index >= 0 && index < 3 ? kAliases[index] : nullptr;
    win::PlaySound(
        alias, win::HMODULE(), win::SND_ALIAS | win::SND_NODEFAULT | win::SND_ASYNC | win::SND_NOWAIT);
}

void StopMenuSound()
{
    PlayMenuSound(TdxMenuSound::msNone);
}

rtl::TShortCut dxBarShortCutOf(win::WPARAM keyCode, bool shift, bool ctrl, bool alt)
{
    // Example: key 0x53 with Shift and Ctrl gives 0x53 | 0x2000 | 0x4000 = 0x6053; key code 0x100
    // has low byte 0 and gives no shortcut.
    const auto key = static_cast<rtl::TShortCut>(keyCode & 0xFF);
    if (key == 0)
        return 0;
    return static_cast<rtl::TShortCut>(
        key | (shift ? rtl::scShift : 0) | (ctrl ? rtl::scCtrl : 0) | (alt ? rtl::scAlt : 0));
}

bool IsMouseLeaveTracked(win::HWND wnd)
{
    if (TTrackMouseEventProc track = TrackMouseEventProc()) {
        win::TRACKMOUSEEVENT tme;
        tme.dwFlags = win::TME_QUERY;
        tme.hwndTrack = wnd;
        if (!track(&tme))
            return false;
        // TME_QUERY fills tme with the thread's current request; it counts only as a leave request
        // for this same window.
        return (tme.dwFlags & win::TME_LEAVE) != 0 && tme.hwndTrack == wnd;
    }
    return wnd && Fallback().wnd == wnd;
}

void BeginMouseLeaveTracking(win::HWND wnd)
{
    if (IsMouseLeaveTracked(wnd))
        return;
    if (TTrackMouseEventProc track = TrackMouseEventProc()) {
        win::TRACKMOUSEEVENT tme;
        tme.dwFlags = win::TME_LEAVE;
        tme.hwndTrack = wnd;
        track(&tme);
        return;
    }
    // Only one window is followed: the previous one is ended first and gets its WM_MOUSELEAVE.
    if (Fallback().wnd)
        EndMouseLeaveTracking(Fallback().wnd);
    Fallback().wnd = wnd;
    // With no window the id argument is ignored and SetTimer returns a new id, kept for KillTimer.
    Fallback().timer = win::SetTimer(win::HWND(), 0, 50, &TrackTimerProc);
}

void EndMouseLeaveTracking(win::HWND wnd)
{
    if (!IsMouseLeaveTracked(wnd))
        return;
    if (TTrackMouseEventProc track = TrackMouseEventProc()) {
        win::TRACKMOUSEEVENT tme;
        tme.dwFlags = win::TME_CANCEL | win::TME_LEAVE;
        tme.hwndTrack = wnd;
        track(&tme);
    } else {
        win::KillTimer(win::HWND(), Fallback().timer);
        Fallback() = {};
    }
    win::SendMessage(wnd, win::WM_MOUSELEAVE, 0, 0);
}

} // namespace bars
