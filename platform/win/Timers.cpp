/*
 * Keeps each thread's timers in its queue, keyed by (window, id) for window timers and by id alone
 * for thread timers. SetTimer and KillTimer change that list while holding the lock. The detail
 * functions read the same list to pick the earliest due timer as WM_TIMER, to detect a due timer
 * and to time the next wait.
 */
#include "platform/win/Timers.h"

#include "platform/base/Clock.h"
#include "platform/win/WindowSystem.h"

#include <algorithm>

namespace win {

using namespace detail;

namespace {

UINT ClampElapse(UINT elapse)
{
    // For example 0 becomes 10 and 0xFFFFFFFF becomes 0x7FFFFFFF, so a period is never zero.
    return std::clamp(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
}

} // namespace

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    auto me = CurrentQueue();
    Lock lock;
    const uint64_t due = GetTickCount64() + ClampElapse(elapse);
    if (hwnd) {
        Window* w = Find(hwnd);
        if (!w || IsDesktop(hwnd))
            return Fail<UINT_PTR>(ERROR_INVALID_WINDOW_HANDLE);
        if (w->thread != me->thread)
            return Fail<UINT_PTR>(ERROR_ACCESS_DENIED);
        for (Timer& t : me->timers)
            if (t.hwnd == hwnd && t.id == id) {
                t.elapse = ClampElapse(elapse);
                t.proc = proc;
                t.due = due;
                Wake(*me);
                // An id of 0 is a valid window timer, but the answer must be non-zero, so 1 is
                // returned for it.
                return id ? id : 1;
            }
        me->timers.push_back({ hwnd, id, ClampElapse(elapse), proc, due });
        Wake(*me);
        return id ? id : 1;
    }
    if (id)
        for (Timer& t : me->timers)
            if (!t.hwnd && t.id == id) {
                t.elapse = ClampElapse(elapse);
                t.proc = proc;
                t.due = due;
                Wake(*me);
                return id;
            }
    // A fresh id that no thread timer of this thread uses.
    static UINT_PTR next = 1;
    UINT_PTR fresh;
    do {
        fresh = next++;
        // The counter is shared by all threads and skips 0 when it wraps, so 0 is never handed out
        // as a thread timer id.
        if (next == 0)
            next = 1;
    } while (std::any_of(
        me->timers.begin(), me->timers.end(), [&](const Timer& t) { return !t.hwnd && t.id == fresh; }));
    me->timers.push_back({ HWND(), fresh, ClampElapse(elapse), proc, due });
    Wake(*me);
    return fresh;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    auto me = CurrentQueue();
    Lock lock;
    if (hwnd) {
        Window* w = Find(hwnd);
        if (!w)
            return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
        if (w->thread != me->thread)
            return Fail<BOOL>(ERROR_ACCESS_DENIED);
    }
    auto& timers = me->timers;
    auto it = std::find_if(
        timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == timers.end())
        return Fail<BOOL>(ERROR_INVALID_PARAMETER);
    timers.erase(it);
    return TRUE;
}

namespace detail {

bool TakeTimer(ThreadQueue& q, MSG* out, HWND filter, UINT min, UINT max, UINT remove)
{
    // Checks the message range alone first, so a min..max that excludes WM_TIMER returns before
    // the clock is read.
    if (!MatchesFilter(HWND(), WM_TIMER, HWND(), min, max))
        return false;
    const uint64_t now = GetTickCount64();
    Timer* best = nullptr;
    // Among due timers that pass the filter the earliest due time wins; on equal due times the
    // first one in the list is kept because the comparison is strict.
    for (Timer& t : q.timers)
        if (t.due <= now && MatchesFilter(t.hwnd, WM_TIMER, filter, min, max) && (!best || t.due < best->due))
            best = &t;
    if (!best)
        return false;
    *out = MSG();
    out->hwnd = best->hwnd;
    out->message = WM_TIMER;
    out->wParam = best->id;
    out->lParam = reinterpret_cast<LPARAM>(best->proc);
    out->time = static_cast<DWORD>(now);
    out->pt = q.lastPos;
    if (remove & 1) {
        // The next period counts from when the message is taken, not from the old due time: elapse
        // 100, due 1000, taken at 1350 gives due 1450, and missed periods are not caught up.
        // Without the remove bit the timer stays due and is reported again.
        best->due = now + best->elapse;
        q.lastTime = out->time;
    }
    return true;
}

bool HasDueTimer(const ThreadQueue& q)
{
    const uint64_t now = GetTickCount64();
    return std::any_of(q.timers.begin(), q.timers.end(), [&](const Timer& t) { return t.due <= now; });
}

int NextTimerWait(const ThreadQueue& q)
{
    if (q.timers.empty() || IsClockVirtual())
        return -1;
    const uint64_t now = GetTickCount64();
    uint64_t first = UINT64_MAX;
    for (const Timer& t : q.timers)
        first = std::min(first, t.due);
    // Due at 5000 with now at 3000 gives 2000; an overdue timer gives 0, and the cap keeps a far
    // due time from overflowing the int.
    return first <= now ? 0 : static_cast<int>(std::min<uint64_t>(first - now, 0x7FFFFFFF));
}

} // namespace detail

} // namespace win
