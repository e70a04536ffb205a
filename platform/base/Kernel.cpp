/*
 * Gives each thread its own last-error value and a small id, keeps a process-wide map from kernel
 * handles to waitable descriptors, and wraps thread sleeping.
 */
#include "platform/base/Kernel.h"

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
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

namespace {
std::mutex& WaitableMutex()
{
    static std::mutex m;
    return m;
}
std::map<uintptr_t, int>& Waitables()
{
    static std::map<uintptr_t, int> w;
    return w;
}
} // namespace

void RegisterWaitable(HANDLE object, int fd)
{
    std::lock_guard lock(WaitableMutex());
    // Keyed by the raw handle value; registering the same handle again replaces its descriptor.
    Waitables()[object.raw()] = fd;
}

void UnregisterWaitable(HANDLE object)
{
    std::lock_guard lock(WaitableMutex());
    Waitables().erase(object.raw());
}

int WaitableFd(HANDLE object)
{
    std::lock_guard lock(WaitableMutex());
    auto it = Waitables().find(object.raw());
    return it == Waitables().end() ? -1 : it->second;
}

DWORD GetCurrentThreadId()
{
    static std::atomic<DWORD> next { 1 };
    // A thread is numbered on its first call, not at its creation, so ids follow the order in
    // which threads first ask; the first id is 1.
    thread_local const DWORD id = next++;
    return id;
}

void Sleep(DWORD milliseconds)
{
    // Zero gives up the time slice instead of sleeping.
    if (milliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace win
