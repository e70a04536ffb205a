/*
 * Keeps one process-wide clock state behind a mutex. Reads answer either the steady clock in
 * milliseconds or a stored virtual time, and tests switch between the two and move the virtual
 * time forward. Advancing copies the registered listeners under the lock and calls them after
 * releasing it, so a listener can read the clock or register another without deadlocking.
 */
#include "platform/base/Clock.h"

#include <chrono>
#include <map>
#include <mutex>
#include <vector>

namespace win {

namespace {

struct ClockState {
    std::mutex mutex;
    bool isVirtual = false;
    uint64_t virtualNow = 0;
    // Ids start at 1 and only grow, so removing one id never affects a listener added later.
    int nextListener = 1;
    std::map<int, std::function<void()>> listeners;
};

ClockState& TheClock()
{
    // A function-local static is built on first use, and every function here shares this one
    // instance.
    static ClockState state;
    return state;
}

uint64_t RealNow()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

uint64_t GetTickCount64()
{
    ClockState& s = TheClock();
    std::lock_guard lock(s.mutex);
    // UseRealClock keeps the virtual time but stops reading it, so switching back jumps straight
    // to the steady clock's value.
    return s.isVirtual ? s.virtualNow : RealNow();
}

DWORD GetTickCount()
{
    // Keeps the low 32 bits: at 4294967396 ms this answers 100.
    return static_cast<DWORD>(GetTickCount64());
}

void UseVirtualClock(uint64_t startMs)
{
    ClockState& s = TheClock();
    std::lock_guard lock(s.mutex);
    s.isVirtual = true;
    s.virtualNow = startMs;
}

void UseRealClock()
{
    ClockState& s = TheClock();
    std::lock_guard lock(s.mutex);
    s.isVirtual = false;
}

bool IsClockVirtual()
{
    ClockState& s = TheClock();
    std::lock_guard lock(s.mutex);
    return s.isVirtual;
}

void AdvanceClock(uint64_t milliseconds)
{
    ClockState& s = TheClock();
    std::vector<std::function<void()>> toCall;
    {
        std::lock_guard lock(s.mutex);
        // On the real clock nothing moves and no listener runs.
        if (!s.isVirtual)
            return;
        s.virtualNow += milliseconds;
        // Copies are taken so that a listener removed during the callbacks still runs in this
        // round.
        for (auto& [id, f] : s.listeners)
            toCall.push_back(f);
    }
    // Outside the lock: a listener may read the clock.
    for (auto& f : toCall)
        f();
}

int AddClockListener(std::function<void()> listener)
{
    ClockState& s = TheClock();
    std::lock_guard lock(s.mutex);
    const int id = s.nextListener++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void RemoveClockListener(int id)
{
    ClockState& s = TheClock();
    std::lock_guard lock(s.mutex);
    s.listeners.erase(id);
}

} // namespace win
