#pragma once

// Kernel objects a thread can wait for: threads made with CreateThread, events, and any
// descriptor a library wraps as a handle (a class-framework thread's end). Each is signalled
// through an eventfd, so that WaitForSingleObject and the message queue's MsgWaitForMultipleObjects
// (which also wakes for messages) wait for them alike. Every function may be called from any thread.

#include "platform/base/Types.h"

#include <cstddef>

namespace win {

using LPTHREAD_START_ROUTINE = DWORD (*)(void* parameter);
inline constexpr DWORD CREATE_SUSPENDED = 0x00000004;
inline constexpr DWORD STILL_ACTIVE = 259;
inline constexpr DWORD WAIT_ABANDONED = 0x00000080;
inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

// Starts `start(parameter)` on a new thread (CREATE_SUSPENDED: only once ResumeThread is
// called); the handle is signalled when it returns, and keeps its exit code until closed.
// Closing the handle does not stop the thread.
HANDLE CreateThread(void* securityAttributes, size_t stackSize, LPTHREAD_START_ROUTINE start, void* parameter,
    DWORD creationFlags, DWORD* threadId);
DWORD ResumeThread(HANDLE thread); // the previous suspend count, or 0xFFFFFFFF
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode); // STILL_ACTIVE while it runs

// An event: a manual-reset one stays signalled until ResetEvent; an auto-reset one lets one
// wait through and is reset by it. Names are not shared between processes (ignored).
HANDLE CreateEvent(void* securityAttributes, BOOL manualReset, BOOL initialState, const char* name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// WAIT_OBJECT_0, WAIT_TIMEOUT, or WAIT_FAILED (ERROR_INVALID_HANDLE) for a handle that cannot be
// waited for. Real time, whatever clock the window system's tests inject.
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);

// Closes a handle of this file (an unknown one: FALSE, ERROR_INVALID_HANDLE).
BOOL CloseHandle(HANDLE object);

// Wraps a descriptor that becomes readable when something is done as a handle to wait for; the
// descriptor stays the caller's, and is never read (it stays signalled).
HANDLE WaitableHandleOf(int fd);

// MsgWaitForMultipleObjects found `object` signalled: an auto-reset event is taken (reset) for
// the waiter. False when another waiter took it first.
bool TakeSignal(HANDLE object);

} // namespace win
