/*
 * Backs every kernel handle with an eventfd that is readable while the object is signalled. Each
 * object is a shared SynchObject kept in a tagged handle table guarded by one mutex. AddSynch also
 * registers the descriptor with RegisterWaitable, so message-queue waits watch the same fd as
 * WaitForSingleObject. Threads and manual events stay readable once signalled, while an auto-reset
 * event's signal is consumed by reading the counter. CreateThread runs a start handshake over
 * startMutex and startCv, so the new thread's id is known before the handle exists.
 */
#include "platform/base/Synch.h"

#include "platform/base/HandleTable.h"
#include "platform/base/Kernel.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace win {

namespace {

// Foreign marks a caller's descriptor wrapped by WaitableHandleOf; only AutoEvent is ever read by
// the waits.
enum class SynchKind { Thread, ManualEvent, AutoEvent, Foreign };

// What a handle stands for; threads share it with the thread they run, so that it outlives a
// handle closed early.
struct SynchObject {
    SynchKind kind;
    int fd = -1;
    // False for wrapped descriptors, so the destructor leaves them open for their owner.
    bool ownsFd = true;
    // Atomic because the thread stores its result while GetExitCodeThread may read it from another
    // thread.
    std::atomic<DWORD> exitCode { STILL_ACTIVE };
    std::mutex startMutex;
    std::condition_variable startCv;
    // Guarded by startMutex; the started thread calls start only once this reaches 0.
    int suspendCount = 0;
    // Zero until the new thread stores its own id; CreateThread waits for that change.
    DWORD threadId = 0;
    ~SynchObject()
    {
        if (ownsFd && fd >= 0)
            close(fd);
    }
};

struct SynchEntry {
    std::shared_ptr<SynchObject> object;
};

// Kernel objects tag their handle indexes so that they never look like a file handle of the
// serial-line table.
constexpr uint32_t kSynchTag = 0x40000000u;

std::mutex& SynchMutex()
{
    static std::mutex m;
    return m;
}

HandleTable<SynchEntry>& SynchTable()
{
    static HandleTable<SynchEntry> table(kSynchTag);
    return table;
}

std::shared_ptr<SynchObject> FindSynch(HANDLE h)
{
    std::lock_guard lock(SynchMutex());
    SynchEntry* e = SynchTable().Find(h.raw());
    return e ? e->object : nullptr;
}

HANDLE AddSynch(std::shared_ptr<SynchObject> object)
{
    // Read before the object is moved into the entry.
    const int fd = object->fd;
    std::lock_guard lock(SynchMutex());
    const HANDLE h(SynchTable().Add(std::make_unique<SynchEntry>(SynchEntry { std::move(object) })));
    RegisterWaitable(h, fd);
    return h;
}

void Signal(int fd)
{
    const uint64_t one = 1;
    while (write(fd, &one, sizeof one) < 0 && errno == EINTR) { }
}

// Takes an auto-reset event's signal; false when it had none.
bool Take(int fd)
{
    uint64_t value = 0;
    return read(fd, &value, sizeof value) == static_cast<ssize_t>(sizeof value);
}

template<class R> R FailWith(DWORD error, R result)
{
    SetLastError(error);
    return result;
}

} // namespace

HANDLE CreateThread(void*, size_t, LPTHREAD_START_ROUTINE start, void* parameter, DWORD flags, DWORD* threadId)
{
    if (!start)
        return FailWith(ERROR_INVALID_PARAMETER, HANDLE());
    auto object = std::make_shared<SynchObject>();
    object->kind = SynchKind::Thread;
    object->fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (object->fd < 0)
        return FailWith(ERROR_NOT_ENOUGH_MEMORY, HANDLE());
    object->suspendCount = (flags & CREATE_SUSPENDED) ? 1 : 0;
    // The thread holds its own share of the object, so it can still store the exit code and signal
    // after CloseHandle has removed the table entry.
    std::thread([object, start, parameter] {
        {
            std::unique_lock lock(object->startMutex);
            object->threadId = GetCurrentThreadId();
            object->startCv.notify_all();
            object->startCv.wait(lock, [&] { return object->suspendCount == 0; });
        }
        object->exitCode = start(parameter);
        // Stored before the signal, so a waiter that wakes reads the real exit code rather than
        // STILL_ACTIVE.
        Signal(object->fd);
    }).detach();
    {
        std::unique_lock lock(object->startMutex);
        object->startCv.wait(lock, [&] { return object->threadId != 0; });
        if (threadId)
            *threadId = object->threadId;
    }
    return AddSynch(std::move(object));
}

DWORD ResumeThread(HANDLE thread)
{
    auto object = FindSynch(thread);
    if (!object || object->kind != SynchKind::Thread)
        return FailWith(ERROR_INVALID_HANDLE, DWORD(0xFFFFFFFF));
    std::lock_guard lock(object->startMutex);
    const int previous = object->suspendCount;
    // At 0 nothing changes and 0 is answered; from 1 the count drops to 0, the waiting thread is
    // woken and 1 is answered.
    if (object->suspendCount > 0 && --object->suspendCount == 0)
        object->startCv.notify_all();
    return static_cast<DWORD>(previous);
}

BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode)
{
    auto object = FindSynch(thread);
    if (!object || object->kind != SynchKind::Thread || !exitCode)
        return FailWith(ERROR_INVALID_HANDLE, FALSE);
    *exitCode = object->exitCode;
    return TRUE;
}

HANDLE CreateEvent(void*, BOOL manualReset, BOOL initialState, const char*)
{
    auto object = std::make_shared<SynchObject>();
    object->kind = manualReset ? SynchKind::ManualEvent : SynchKind::AutoEvent;
    object->fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (object->fd < 0)
        return FailWith(ERROR_NOT_ENOUGH_MEMORY, HANDLE());
    if (initialState)
        Signal(object->fd);
    return AddSynch(std::move(object));
}

BOOL SetEvent(HANDLE event)
{
    auto object = FindSynch(event);
    if (!object || (object->kind != SynchKind::ManualEvent && object->kind != SynchKind::AutoEvent))
        return FailWith(ERROR_INVALID_HANDLE, FALSE);
    // One signal at most: setting a set event changes nothing.
    pollfd p { object->fd, POLLIN, 0 };
    if (poll(&p, 1, 0) <= 0)
        Signal(object->fd);
    return TRUE;
}

BOOL ResetEvent(HANDLE event)
{
    auto object = FindSynch(event);
    if (!object || (object->kind != SynchKind::ManualEvent && object->kind != SynchKind::AutoEvent))
        return FailWith(ERROR_INVALID_HANDLE, FALSE);
    // Discards any pending signal; on an unset event the non-blocking read simply fails.
    Take(object->fd);
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE h, DWORD milliseconds)
{
    auto object = FindSynch(h);
    if (!object)
        return FailWith(ERROR_INVALID_HANDLE, WAIT_FAILED);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        // -1 makes poll block without limit for INFINITE. Otherwise the time left is recomputed
        // each round, so an EINTR restart does not extend the wait. It is clamped at 0, so a
        // passed deadline polls once without blocking.
        int timeout = -1;
        if (milliseconds != INFINITE) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now())
                                  .count();
            timeout = static_cast<int>(std::max<long long>(0, left));
        }
        pollfd p { object->fd, POLLIN, 0 };
        const int r = poll(&p, 1, timeout);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return FailWith(ERROR_INVALID_HANDLE, WAIT_FAILED);
        if (r == 0)
            return WAIT_TIMEOUT;
        // Threads, manual events and wrapped descriptors stay readable and are not consumed.
        if (object->kind != SynchKind::AutoEvent || Take(object->fd))
            return WAIT_OBJECT_0;
        // Another waiter took the event first: wait on.
    }
}

bool TakeSignal(HANDLE h)
{
    auto object = FindSynch(h);
    // An unknown handle counts as taken, as does any kind that a wait never resets.
    return !object || object->kind != SynchKind::AutoEvent || Take(object->fd);
}

HANDLE WaitableHandleOf(int fd)
{
    auto object = std::make_shared<SynchObject>();
    object->kind = SynchKind::Foreign;
    object->fd = fd;
    object->ownsFd = false;
    return AddSynch(std::move(object));
}

BOOL CloseHandle(HANDLE h)
{
    // The entry is destroyed when this function returns, outside the table lock. The eventfd
    // closes with the last holder of the object, which may be a thread that is still running.
    std::unique_ptr<SynchEntry> entry;
    {
        std::lock_guard lock(SynchMutex());
        entry = SynchTable().Remove(h.raw());
    }
    if (!entry)
        return FailWith(ERROR_INVALID_HANDLE, FALSE);
    UnregisterWaitable(h);
    return TRUE;
}

} // namespace win
