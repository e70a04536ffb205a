#pragma once

// Per-thread message queues: posting, sending (re-entrant and across threads), retrieval with
// filters, translation and dispatch, and the waits that wake on an eventfd.

#include "platform/base/Synch.h"
#include "platform/win/Messages.h"

#include <functional>

namespace win {

inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;
inline constexpr UINT PM_NOYIELD = 0x0002;

inline constexpr DWORD QS_KEY = 0x0001;
inline constexpr DWORD QS_MOUSEMOVE = 0x0002;
inline constexpr DWORD QS_MOUSEBUTTON = 0x0004;
inline constexpr DWORD QS_POSTMESSAGE = 0x0008;
inline constexpr DWORD QS_TIMER = 0x0010;
inline constexpr DWORD QS_PAINT = 0x0020;
inline constexpr DWORD QS_SENDMESSAGE = 0x0040;
inline constexpr DWORD QS_HOTKEY = 0x0080;
inline constexpr DWORD QS_MOUSE = QS_MOUSEMOVE | QS_MOUSEBUTTON;
inline constexpr DWORD QS_INPUT = QS_MOUSE | QS_KEY;
inline constexpr DWORD QS_ALLEVENTS = QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY;
inline constexpr DWORD QS_ALLINPUT = QS_ALLEVENTS | QS_SENDMESSAGE;

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Same thread: calls the window procedure at once. Another thread: queues the call and waits,
// serving sends addressed to this thread meanwhile. 0 with last error for a dead window.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Like SendMessage for this thread's windows; another thread's window gets it without waiting.
BOOL SendNotifyMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
inline constexpr UINT SMTO_NORMAL = 0x0000;
inline constexpr UINT SMTO_BLOCK = 0x0001;
inline constexpr UINT SMTO_ABORTIFHUNG = 0x0002;
// The time-out is measured on the window system's clock.
LRESULT SendMessageTimeout(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeout,
    ULONG_PTR* result = nullptr);
BOOL InSendMessage();
BOOL ReplyMessage(LRESULT result);

// hwnd: null = everything of this thread, HWND(-1) = thread messages only, else the window and
// its descendants. min = max = 0: every message. WM_QUIT comes whatever the filter.
// GetMessage answers 0 for WM_QUIT, -1 for a bad window filter.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT min, UINT max);
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT min, UINT max, UINT removeFlags);
// Returns at once when the last retrieval that found nothing ran the program's code (a hook, a
// window procedure, a call sent from another thread), or after WakeMessageLoop; else when a
// message comes. GetMessage answers such a retrieval with WM_NULL (whatever its filter) instead
// of waiting; MsgWaitForMultipleObjects answers it as input. So a loop whose end was decided
// inside a retrieval looks at its state again without waiting for input.
BOOL WaitMessage();
// The calling thread's loop has something to look at again (its end was decided outside its own
// turn, in an idle handler say): its next wait returns at once.
void WakeMessageLoop();
DWORD GetQueueStatus(UINT flags);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
DWORD GetMessageTime();
DWORD GetMessagePos();

// Waits for one of the handles (event objects of the kernel layer, given as file descriptors
// that become readable) or for input of the kinds in wakeMask. Answers WAIT_OBJECT_0 + i for
// handle i, WAIT_OBJECT_0 + count for input, WAIT_TIMEOUT, or WAIT_FAILED.
DWORD MsgWaitForMultipleObjects(
    DWORD count, const int* fds, BOOL waitAll, DWORD milliseconds, DWORD wakeMask);

UINT RegisterWindowMessage(const char* name); // 0xC000..0xFFFF, the same number for the same name

// Runs `work` on the thread that owns hwnd and waits for it (at once on that thread), serving
// sends meanwhile; the window system uses it for calls made from other threads. False when the
// window is gone or its thread has ended.
bool RunOnWindowThread(HWND hwnd, const std::function<void()>& work);
// Queues `work` for the given thread's message loop and waits; false when the thread has no
// queue. Used by the class framework's Synchronize.
bool RunOnThread(DWORD threadId, const std::function<void()>& work);

} // namespace win
