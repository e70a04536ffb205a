/*
 * Keeps a per-thread last-error value, gives each thread an id from a shared counter starting at 1
 * in the order threads first ask for one, and sleeps, where zero only yields.
 */
#include "platform/win/Kernel.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace win {

namespace {
thread_local DWORD lastError = ERROR_SUCCESS;
}

DWORD GetLastError()
{
    return lastError;
}

void SetLastError(DWORD error)
{
    lastError = error;
}

DWORD GetCurrentThreadId()
{
    static std::atomic<DWORD> next { 1 };
    thread_local const DWORD id = next++;
    return id;
}

void Sleep(DWORD milliseconds)
{
    if (milliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace win
