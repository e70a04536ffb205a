/*
 * Carries messages between threads and into each thread's retrieval loop. Each thread owns a
 * ThreadQueue of posted messages, incoming cross-thread sends, input, timers and a quit flag.
 * Posts append to the target queue and wake it. A send to another thread queues a SentMessage, and
 * the sender serves its own incoming sends while it waits, so two threads sending to each other
 * both make progress. GetMessage and PeekMessage take work through TakeMessage. Waiting is one
 * poll over the queue's wake descriptor, the display's descriptor and any caller descriptors.
 */
#include "platform/win/MessageQueue.h"

#include "platform/base/Clock.h"
#include "platform/win/WaitHandles.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/Input.h"
#include "platform/base/InputState.h"
#include "platform/rtl/Utf8.h"
#include "platform/win/Timers.h"
#include "platform/win/WindowSystem.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <optional>
#include <poll.h>
#include <unistd.h>

namespace win {

using namespace detail;

namespace detail {

// Runs each pending cross-thread call on this thread, one at a time. Each call is taken under the
// lock but run without it, so its handler may itself send or post. serving acts as a stack, so
// ReplyMessage and InSendMessage see the innermost call.
void ServeIncoming(ThreadQueue& q)
{
    for (;;) {
        std::shared_ptr<SentMessage> sm;
        {
            Lock lock;
            if (q.incoming.empty())
                return;
            sm = q.incoming.front();
            q.incoming.pop_front();
            q.serving.push_back(sm);
            // sendDepth and serving grow for the length of the call and shrink after it; a nested
            // ServeIncoming inside the handler pushes and pops above this entry.
            ++q.sendDepth;
        }
        LRESULT result = 0;
        bool failed = false;
        if (sm->work) {
            // A work item is program code, and the count lets GetMessage, PeekMessage, WaitMessage
            // and MsgWaitForMultipleObjects notice that something ran inside them.
            ++ProgramCallsOnThisThread();
            sm->work();
        } else {
            bool ok;
            {
                Lock lock;
                Window* w = Find(sm->hwnd);
                // The window may have been destroyed since the send was queued, or may not belong
                // to this thread; such a send is answered as failed with result 0.
                ok = w && w->thread == q.thread;
            }
            if (ok)
                result = Deliver(sm->hwnd, sm->message, sm->wParam, sm->lParam, false);
            else
                failed = true;
        }
        Lock lock;
        --q.sendDepth;
        q.serving.pop_back();
        if (!sm->done) { // ReplyMessage may have answered already
            sm->result = result;
            sm->failed = failed;
            sm->done = true;
        }
        // A notify send has no waiting sender; otherwise the sender, which may be sleeping in
        // SendAcross, is woken to see done.
        if (!sm->notify)
            if (auto sender = QueueOf(sm->senderThread))
                Wake(*sender);
    }
}

// Clears the posted, input and timer lists and the quit, recheck and key state of every thread's
// queue; incoming sends and the serving stack are left as they are.
void ResetQueues()
{
    for (auto& [id, q] : Sys().queues) {
        q->posted.clear();
        q->input.clear();
        q->quit = false;
        q->quitCode = 0;
        q->recheck = false;
        q->keys = {};
        q->timers.clear();
    }
}

// Drops every posted message and timer naming hwnd from all queues, so none of them is retrieved
// later.
void PurgeQueues(HWND hwnd)
{
    for (auto& [id, q] : Sys().queues) {
        auto& p = q->posted;
        p.erase(std::remove_if(p.begin(), p.end(), [&](const MSG& m) { return m.hwnd == hwnd; }), p.end());
        auto& t = q->timers;
        t.erase(std::remove_if(t.begin(), t.end(), [&](const Timer& x) { return x.hwnd == hwnd; }), t.end());
    }
}

} // namespace detail

namespace {

// Reads 8-byte values until read returns 0 or fails, so every pending wake-up is consumed and the
// next poll sleeps until a new one.
void Drain(int fd)
{
    uint64_t value;
    while (read(fd, &value, sizeof value) > 0) { }
}

// The display's own events are taken by whichever thread waits in its message loop.
void PumpDisplay(bool block, int timeoutMs, ThreadQueue& q, const int* fds = nullptr, DWORD count = 0,
    int* readyFd = nullptr)
{
    // p holds the queue's wake descriptor at 0, the display's at 1 when there is one, then the
    // caller's descriptors from first on. readyFd is reported relative to first, so it indexes the
    // caller's array.
    DisplayBackend* backend = GetDisplayBackend();
    const int displayFd = backend ? backend->EventFd() : -1;
    std::vector<pollfd> p;
    p.push_back({ q.eventFd, POLLIN, 0 });
    if (displayFd >= 0)
        p.push_back({ displayFd, POLLIN, 0 });
    const size_t first = p.size();
    for (DWORD i = 0; i < count; ++i)
        p.push_back({ fds[i], POLLIN, 0 });
    // Pending display output is flushed only before a blocking wait, not before a look without
    // waiting.
    if (block && backend)
        backend->Flush();
    int r;
    do {
        // A poll cut short by a signal is retried with the whole time-out again; a time-out (0) or
        // an error returns with nothing handled.
        r = poll(p.data(), p.size(), block ? timeoutMs : 0);
    } while (r < 0 && errno == EINTR);
    if (r <= 0)
        return;
    if (p[0].revents)
        Drain(q.eventFd);
    if (displayFd >= 0 && p[1].revents && backend)
        backend->ProcessEvents();
    // Only the first ready caller descriptor is reported: with fds {7, 9} both ready, *readyFd
    // becomes 0.
    if (readyFd)
        for (size_t i = first; i < p.size(); ++i)
            if (p[i].revents) {
                *readyFd = static_cast<int>(i - first);
                break;
            }
}

void WaitOnQueue(ThreadQueue& q)
{
    int timeout;
    {
        Lock lock;
        // NextTimerWait gives the milliseconds until the next timer; a negative value makes poll
        // wait without limit.
        timeout = NextTimerWait(q);
    }
    PumpDisplay(true, timeout, q);
}

// Finds one message, in a fixed order: incoming sends are served (never returned), then the first
// matching posted message, then WM_QUIT, then input, then paint, then timers. A quit is therefore
// seen only after every matching posted message.
bool TakeMessage(ThreadQueue& q, MSG* out, HWND filter, UINT min, UINT max, UINT remove)
{
    ServeIncoming(q);
    {
        Lock lock;
        for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
            // A posted message whose window is gone is skipped but left in the list.
            if (it->hwnd && !Find(it->hwnd))
                continue;
            if (!MatchesFilter(it->hwnd, it->message, filter, min, max))
                continue;
            *out = *it;
            // Only a removing take updates what GetMessageTime and GetMessagePos report and
            // invalidates the saved key character, so TranslateMessage cannot match it to a later
            // message.
            if (remove & PM_REMOVE) {
                q.posted.erase(it);
                q.lastTime = out->time;
                q.lastPos = out->pt;
                q.keyChar.valid = false;
            }
            return true;
        }
        // The quit request is answered whatever the window or range filter.
        if (q.quit) {
            *out = MSG();
            out->message = WM_QUIT;
            out->wParam = static_cast<WPARAM>(q.quitCode);
            out->time = GetTickCount();
            if (remove & PM_REMOVE)
                q.quit = false;
            return true;
        }
    }
    if (TakeInput(q, out, filter, min, max, remove))
        return true;
    Lock lock;
    const bool taken = TakePaint(q, out, filter, min, max) || TakeTimer(q, out, filter, min, max, remove);
    if (taken && (remove & PM_REMOVE))
        q.keyChar.valid = false;
    return taken;
}

// Each caller here holds the lock. The message is stamped with the time and cursor position at
// posting, and the result is always true.
bool PostTo(ThreadQueue& q, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG m;
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = GetTickCount();
    GetCursorPos(&m.pt);
    q.posted.push_back(m);
    Wake(q);
    return true;
}

// Queues a call for another thread and serves this thread's own incoming sends until it is done
// (or the time-out on the window-system clock passes).
bool SendAcross(const std::shared_ptr<ThreadQueue>& target, const std::shared_ptr<SentMessage>& sm,
    uint64_t timeoutMs = UINT64_MAX)
{
    auto me = CurrentQueue();
    sm->senderThread = me->thread;
    {
        Lock lock;
        // A target whose thread has ended fails at once, with nothing queued.
        if (!target->alive)
            return false;
        target->incoming.push_back(sm);
        Wake(*target);
    }
    const uint64_t start = GetTickCount64();
    for (;;) {
        ServeIncoming(*me);
        {
            Lock lock;
            if (sm->done)
                return !sm->failed;
            if (timeoutMs != UINT64_MAX && GetTickCount64() - start >= timeoutMs) {
                sm->notify = true; // nobody waits any more
                auto& in = target->incoming;
                // Removing the call means one not yet started never runs; one already being served
                // runs to its end, and with notify set it wakes nobody.
                in.erase(std::remove(in.begin(), in.end(), sm), in.end());
                SetLastError(ERROR_TIMEOUT);
                return false;
            }
        }
        int wait = -1;
        // With a virtual clock the wait has no limit, so the time-out is noticed only when
        // something else wakes the thread. Otherwise each wait is capped at one second: with 2500
        // ms left it polls for 1000.
        if (timeoutMs != UINT64_MAX && !IsClockVirtual())
            wait = static_cast<int>(std::min<uint64_t>(timeoutMs - (GetTickCount64() - start), 1000));
        PumpDisplay(true, wait, *me);
    }
}

} // namespace

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A null window posts a thread message to the caller's own thread.
    if (!hwnd)
        return PostThreadMessage(GetCurrentThreadId(), message, wParam, lParam);
    Lock lock;
    // A broadcast posts to each top-level window's thread and reports success even when there are
    // none.
    if (hwnd == HWND_BROADCAST) {
        for (HWND h : TopLevels())
            if (Window* w = Find(h))
                if (auto q = QueueOf(w->thread))
                    PostTo(*q, h, message, wParam, lParam);
        return TRUE;
    }
    Window* w = Find(hwnd);
    if (!w || IsDesktop(hwnd))
        return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    auto q = QueueOf(w->thread);
    if (!q || !q->alive)
        return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    return PostTo(*q, hwnd, message, wParam, lParam);
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Calling CurrentQueue first gives the calling thread a queue, so a post to oneself finds one.
    if (threadId == GetCurrentThreadId())
        CurrentQueue();
    Lock lock;
    auto q = QueueOf(threadId);
    if (!q || !q->alive)
        return Fail<BOOL>(ERROR_INVALID_THREAD_ID);
    return PostTo(*q, HWND(), message, wParam, lParam);
}

void PostQuitMessage(int exitCode)
{
    auto q = CurrentQueue();
    Lock lock;
    // Quit is a flag rather than a posted message: only one is pending, the latest exit code wins,
    // and TakeMessage returns it after matching posted messages.
    q->quit = true;
    q->quitCode = exitCode;
    Wake(*q);
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hwnd == HWND_BROADCAST) {
        // The list is copied and the lock released before sending, because handlers may create or
        // destroy windows; each one is checked again with IsWindow.
        std::vector<HWND> list;
        {
            Lock lock;
            list = TopLevels();
        }
        for (HWND h : list)
            if (IsWindow(h))
                SendMessage(h, message, wParam, lParam);
        return 0;
    }
    DWORD thread;
    std::shared_ptr<ThreadQueue> target;
    {
        Lock lock;
        Window* w = Find(hwnd);
        if (!w || IsDesktop(hwnd))
            return Fail<LRESULT>(ERROR_INVALID_WINDOW_HANDLE);
        thread = w->thread;
        if (thread != GetCurrentThreadId())
            target = QueueOf(thread);
    }
    // A send to a window of this thread calls its procedure directly, with no queueing.
    if (thread == GetCurrentThreadId())
        return Deliver(hwnd, message, wParam, lParam);
    if (!target)
        return Fail<LRESULT>(ERROR_INVALID_WINDOW_HANDLE);
    auto sm = std::make_shared<SentMessage>();
    sm->hwnd = hwnd;
    sm->message = message;
    sm->wParam = wParam;
    sm->lParam = lParam;
    if (!SendAcross(target, sm))
        return Fail<LRESULT>(ERROR_INVALID_WINDOW_HANDLE);
    return sm->result;
}

// The fourth argument is ignored, and the time-out applies only to another thread. The answer is 1
// with *result set on success; 0 on failure or time-out, where SendAcross sets ERROR_TIMEOUT.
LRESULT SendMessageTimeout(
    HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT, UINT timeout, ULONG_PTR* result)
{
    DWORD thread;
    std::shared_ptr<ThreadQueue> target;
    {
        Lock lock;
        Window* w = Find(hwnd);
        if (!w || IsDesktop(hwnd))
            return Fail<LRESULT>(ERROR_INVALID_WINDOW_HANDLE);
        thread = w->thread;
        target = QueueOf(thread);
    }
    LRESULT r;
    if (thread == GetCurrentThreadId()) {
        r = Deliver(hwnd, message, wParam, lParam);
    } else {
        if (!target)
            return Fail<LRESULT>(ERROR_INVALID_WINDOW_HANDLE);
        auto sm = std::make_shared<SentMessage>();
        sm->hwnd = hwnd;
        sm->message = message;
        sm->wParam = wParam;
        sm->lParam = lParam;
        if (!SendAcross(target, sm, timeout))
            return 0;
        r = sm->result;
    }
    if (result)
        *result = static_cast<ULONG_PTR>(r);
    return 1;
}

// A window of this thread is delivered to directly; another thread's gets the call queued and this
// returns at once, with the result thrown away and the sender never woken.
BOOL SendNotifyMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD thread;
    std::shared_ptr<ThreadQueue> target;
    {
        Lock lock;
        Window* w = Find(hwnd);
        if (!w || IsDesktop(hwnd))
            return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
        thread = w->thread;
        target = QueueOf(thread);
    }
    if (thread == GetCurrentThreadId()) {
        Deliver(hwnd, message, wParam, lParam);
        return TRUE;
    }
    if (!target)
        return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    auto sm = std::make_shared<SentMessage>();
    sm->hwnd = hwnd;
    sm->message = message;
    sm->wParam = wParam;
    sm->lParam = lParam;
    sm->notify = true;
    Lock lock;
    if (!target->alive)
        return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    target->incoming.push_back(sm);
    Wake(*target);
    return TRUE;
}

BOOL InSendMessage()
{
    auto q = CurrentQueue();
    Lock lock;
    // TRUE only while the innermost call being served has a sender waiting for it.
    return !q->serving.empty() && !q->serving.back()->notify ? TRUE : FALSE;
}

// Answers the innermost served send early, so its sender may go on while the handler keeps
// running; ServeIncoming later keeps this result because done is set. FALSE when nothing is
// served, the call is already answered, or it is a notify.
BOOL ReplyMessage(LRESULT result)
{
    auto q = CurrentQueue();
    Lock lock;
    if (q->serving.empty())
        return FALSE;
    auto& sm = q->serving.back();
    if (sm->done || sm->notify)
        return FALSE;
    sm->result = result;
    sm->done = true;
    if (auto sender = QueueOf(sm->senderThread))
        Wake(*sender);
    return TRUE;
}

namespace {

// A message that does nothing, for a loop that must look at its own state again.
void NullMessage(MSG* msg)
{
    *msg = MSG();
    msg->message = WM_NULL;
    msg->time = GetTickCount();
    GetCursorPos(&msg->pt);
}

} // namespace

BOOL GetMessage(MSG* msg, HWND hwnd, UINT min, UINT max)
{
    // Bad arguments give -1, so a loop testing only for nonzero keeps going.
    if (!msg)
        return Fail<BOOL>(ERROR_INVALID_PARAMETER, -1);
    // HWND(~0) passes without the window check; MatchesFilter decides what it selects.
    if (hwnd && hwnd != HWND(~uintptr_t(0)) && !IsWindow(hwnd))
        return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE, -1);
    auto q = CurrentQueue();
    const uint64_t calls = ProgramCallsOnThisThread();
    for (;;) {
        if (TakeMessage(*q, msg, hwnd, min, max, PM_REMOVE)) {
            q->recheck = false;
            // FALSE only for WM_QUIT; taking any message clears a pending recheck.
            return msg->message == WM_QUIT ? FALSE : TRUE;
        }
        // A hook, a window procedure or a call from another thread that ran in here may have
        // ended the caller's loop (a click on a close box ends the tracking of the box in a
        // mouse hook): the caller gets a message that does nothing rather than a wait for input
        // that may never come.
        if (q->recheck || ProgramCallsOnThisThread() != calls) {
            q->recheck = false;
            NullMessage(msg);
            return TRUE;
        }
        // Sleeps until a wake, a display event or the next timer, then tries again.
        WaitOnQueue(*q);
    }
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT min, UINT max, UINT removeFlags)
{
    if (!msg)
        return Fail<BOOL>(ERROR_INVALID_PARAMETER);
    if (hwnd && hwnd != HWND(~uintptr_t(0)) && !IsWindow(hwnd))
        return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    auto q = CurrentQueue();
    const uint64_t calls = ProgramCallsOnThisThread();
    // A display with its own event source is looked at without waiting.
    if (DisplayBackend* b = GetDisplayBackend(); b && b->EventFd() >= 0)
        PumpDisplay(false, 0, *q);
    if (TakeMessage(*q, msg, hwnd, min, max, removeFlags)) {
        if (removeFlags & PM_REMOVE)
            q->recheck = false; // the loop looks at its state once it has handled this one
        return TRUE;
    }
    // What ran in here may have ended the caller's loop: its next wait must not block.
    if (ProgramCallsOnThisThread() != calls)
        q->recheck = true;
    // An unfiltered peek that finds nothing ends a turn of the loop: what it painted goes out.
    if (!hwnd && min == 0 && max == 0)
        if (DisplayBackend* b = GetDisplayBackend())
            b->Flush();
    return FALSE;
}

namespace {
// Whether q holds work of the kinds in mask, a QS_ bit set. A pending quit counts as posted work.
bool HasWork(ThreadQueue& q, DWORD mask)
{
    Lock lock;
    if ((mask & QS_SENDMESSAGE) && !q.incoming.empty())
        return true;
    if ((mask & QS_POSTMESSAGE) && (!q.posted.empty() || q.quit))
        return true;
    if ((mask & QS_INPUT) && !q.input.empty())
        return true;
    if ((mask & QS_PAINT) && HasPaint(q))
        return true;
    if ((mask & QS_TIMER) && HasDueTimer(q))
        return true;
    return false;
}

// A loop's state may have changed since it last looked at its queue: a retrieval ran the
// program's code and found nothing, or the loop's end was decided outside its own turn.
bool TakeRecheck(ThreadQueue& q)
{
    // Reading and clearing together makes one recheck end exactly one wait.
    const bool recheck = q.recheck;
    q.recheck = false;
    return recheck;
}
} // namespace

BOOL WaitMessage()
{
    auto q = CurrentQueue();
    // A pending recheck returns at once; otherwise waits until work of any kind is queued or
    // program code ran during a wait. Always TRUE.
    if (TakeRecheck(*q))
        return TRUE;
    // The display's events may run the program's code too (a window placed, a focus lost).
    const uint64_t calls = ProgramCallsOnThisThread();
    while (!HasWork(*q, QS_ALLINPUT) && ProgramCallsOnThisThread() == calls)
        WaitOnQueue(*q);
    return TRUE;
}

void WakeMessageLoop()
{
    // The next GetMessage that finds nothing returns WM_NULL rather than waiting, and the next
    // WaitMessage returns at once.
    CurrentQueue()->recheck = true;
}

DWORD GetQueueStatus(UINT flags)
{
    auto q = CurrentQueue();
    DWORD s = 0;
    for (DWORD bit :
        { QS_SENDMESSAGE, QS_POSTMESSAGE, QS_KEY, QS_MOUSEMOVE, QS_MOUSEBUTTON, QS_PAINT, QS_TIMER })
        if ((flags & bit) && HasWork(*q, bit))
            s |= bit;
    // The current status goes in both halves: with a posted message and flags QS_POSTMESSAGE, both
    // the high and low words hold QS_POSTMESSAGE.
    return (s << 16) | s;
}

// waitAll is ignored. The answer is WAIT_OBJECT_0 + i for the first ready descriptor,
// WAIT_OBJECT_0 + count for queue work, or WAIT_TIMEOUT.
DWORD MsgWaitForMultipleObjects(DWORD count, const int* fds, BOOL, DWORD milliseconds, DWORD wakeMask)
{
    if (count > 0 && !fds)
        return Fail<DWORD>(ERROR_INVALID_PARAMETER, WAIT_FAILED);
    auto q = CurrentQueue();
    const uint64_t start = GetTickCount64();
    const uint64_t calls = ProgramCallsOnThisThread();
    for (;;) {
        // Handles first, without waiting.
        std::vector<pollfd> p;
        for (DWORD i = 0; i < count; ++i)
            p.push_back({ fds[i], POLLIN, 0 });
        if (count && poll(p.data(), p.size(), 0) > 0)
            for (DWORD i = 0; i < count; ++i)
                if (p[i].revents)
                    return WAIT_OBJECT_0 + i;
        // A recheck or program code run counts as queue work only when wakeMask is nonzero.
        if (HasWork(*q, wakeMask) || (wakeMask && (TakeRecheck(*q) || ProgramCallsOnThisThread() != calls)))
            return WAIT_OBJECT_0 + count;
        int timeout = -1;
        if (milliseconds != INFINITE) {
            const uint64_t spent = GetTickCount64() - start;
            if (spent >= milliseconds)
                return WAIT_TIMEOUT;
            // With a virtual clock the wait has no limit, and the time-out is noticed on a later
            // pass.
            timeout = IsClockVirtual() ? -1 : static_cast<int>(milliseconds - spent);
        }
        {
            Lock lock;
            // A timer shortens the wait only with QS_TIMER: 500 ms left and a timer due in 120
            // give a poll of 120.
            const int t = (wakeMask & QS_TIMER) ? NextTimerWait(*q) : -1;
            if (t >= 0 && (timeout < 0 || t < timeout))
                timeout = t;
        }
        int ready = -1;
        // The caller's descriptors are in this poll too, so one becoming ready during the wait
        // ends it.
        PumpDisplay(true, timeout, *q, fds, count, &ready);
        if (ready >= 0)
            return WAIT_OBJECT_0 + static_cast<DWORD>(ready);
    }
}

DWORD MsgWaitForMultipleObjects(
    DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds, DWORD wakeMask)
{
    if (count > 0 && !handles)
        return Fail<DWORD>(ERROR_INVALID_PARAMETER, WAIT_FAILED);
    std::vector<int> fds;
    for (DWORD i = 0; i < count; ++i) {
        // A handle without a descriptor fails the whole call.
        const int fd = WaitableFd(handles[i]);
        if (fd < 0)
            return Fail<DWORD>(ERROR_INVALID_HANDLE, WAIT_FAILED);
        fds.push_back(fd);
    }
    const uint64_t start = GetTickCount64();
    for (;;) {
        // The time left is recomputed on each pass: a 300 ms wait with 120 already spent passes
        // 180.
        DWORD left = milliseconds;
        if (milliseconds != INFINITE) {
            const uint64_t spent = GetTickCount64() - start;
            left = spent >= milliseconds ? 0 : static_cast<DWORD>(milliseconds - spent);
        }
        const DWORD r = MsgWaitForMultipleObjects(count, fds.data(), waitAll, left, wakeMask);
        // An auto-reset event is taken by the waiter it wakes; another may have been first.
        if (r >= WAIT_OBJECT_0 + count || TakeSignal(handles[r - WAIT_OBJECT_0]))
            return r;
    }
}

namespace {

// The character a key gives with the thread's key state (the installed layout); 0 for none.
int CharOfKey(int vk, const std::array<BYTE, 256>& keys)
{
    // A high bit means the key is held; the low bit of the lock key is its toggle state.
    const bool shift = keys[0x10] & 0x80;
    const bool ctrl = keys[0x11] & 0x80;
    const bool caps = keys[0x14] & 0x01;
    if (ctrl) {
        // Ctrl with a letter gives its control code: 'C' (0x43) gives 0x43 - 0x41 + 1 = 3.
        if (vk >= 'A' && vk <= 'Z')
            return vk - 'A' + 1;
        switch (vk) {
        case 0x08:
            return 0x7F;
        case 0x0D:
            return 0x0A;
        case 0x1B:
            return 0x1B;
        case 0xDB:
            return 0x1B;
        case 0xDC:
            return 0x1C;
        case 0xDD:
            return 0x1D;
        case 0x20:
            return 0x20;
        default:
            return 0;
        }
    }
    char32_t c = LayoutCharacter(vk, shift);
    // With levels 'a' and 'A' and no shift, c is 'a', other is 'A', CharUpper('a') equals 'A', so
    // 'A' results; a key with '1' and '!' keeps '1'.
    if (caps) {
        // Caps Lock swaps the case of a letter only: the other level of the key is its other case.
        const char32_t other = LayoutCharacter(vk, !shift);
        if (other && other != c && (rtl::CharUpper(c) == other || rtl::CharLower(c) == other))
            c = other;
    }
    return static_cast<int>(c);
}

} // namespace

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg)
        return FALSE;
    const UINT m = msg->message;
    if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN && m != WM_KEYUP && m != WM_SYSKEYUP)
        return FALSE;
    // Key-ups are accepted but post nothing.
    if (m == WM_KEYUP || m == WM_SYSKEYUP)
        return TRUE;
    auto q = CurrentQueue();
    std::array<BYTE, 256> keys;
    std::optional<char32_t> layoutChar;
    {
        Lock lock;
        // The key state is copied under the lock and used after it is released.
        keys = q->keys;
        // The key-down just taken from the input, whose character the display's layout gave.
        const KeyChar& k = q->keyChar;
        if (k.valid && k.msg.message == m && k.msg.hwnd == msg->hwnd && k.msg.wParam == msg->wParam
            && k.msg.lParam == msg->lParam && k.msg.time == msg->time)
            layoutChar = k.ch;
    }
    // Alt with a character key gives WM_SYSCHAR; Ctrl+Alt gives nothing.
    if (m == WM_SYSKEYDOWN && (keys[0x11] & 0x80))
        return TRUE;
    // The display layout's character is preferred; CharOfKey is used only when none was saved for
    // this very message.
    const char32_t ch
        = layoutChar ? *layoutChar : static_cast<char32_t>(CharOfKey(static_cast<int>(msg->wParam), keys));
    if (ch) {
        Lock lock;
        // The character goes to the end of the posted list, after messages already posted.
        PostTo(
            *q, msg->hwnd, m == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR, static_cast<WPARAM>(ch), msg->lParam);
    }
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg)
        return 0;
    // A WM_TIMER carrying a callback in lParam calls it on this thread instead of the window
    // procedure, even when hwnd is null.
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    // Thread messages have no window to dispatch to and give 0.
    if (!msg->hwnd)
        return 0;
    WNDPROC proc;
    {
        Lock lock;
        Window* w = Find(msg->hwnd);
        if (!w || IsDesktop(msg->hwnd))
            return Fail<LRESULT>(ERROR_INVALID_WINDOW_HANDLE);
        // Only the window's own thread may dispatch to it.
        if (w->thread != GetCurrentThreadId())
            return Fail<LRESULT>(ERROR_WINDOW_OF_OTHER_THREAD);
        proc = w->proc;
    }
    return proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

DWORD GetMessageTime()
{
    auto q = CurrentQueue();
    Lock lock;
    return q->lastTime;
}

DWORD GetMessagePos()
{
    auto q = CurrentQueue();
    Lock lock;
    // x goes in the low word and y in the high, each cut to 16 bits: (-5, 20) packs as low 0xFFFB,
    // high 20.
    return MAKELONG(static_cast<WORD>(q->lastPos.x), static_cast<WORD>(q->lastPos.y));
}

// Names compare without case, each byte lowered with std::tolower. Ids are handed out in order
// from 0xC000, so the third distinct name gets 0xC002 and a repeated name returns its first id; at
// most 0x4000 names fit.
UINT RegisterWindowMessage(const char* name)
{
    if (!name || !*name)
        return Fail<UINT>(ERROR_INVALID_PARAMETER);
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    Lock lock;
    auto& map = Sys().registeredMessages;
    auto it = map.find(key);
    if (it != map.end())
        return it->second;
    const UINT id = 0xC000 + static_cast<UINT>(map.size());
    if (id > 0xFFFF)
        return Fail<UINT>(ERROR_NOT_ENOUGH_MEMORY);
    map.emplace(key, id);
    return id;
}

bool RunOnThread(DWORD threadId, const std::function<void()>& work)
{
    // A call for the current thread runs inline. Otherwise the work goes through SendAcross with
    // no time-out, and this thread serves its own incoming sends meanwhile.
    if (threadId == GetCurrentThreadId()) {
        work();
        return true;
    }
    std::shared_ptr<ThreadQueue> target;
    {
        Lock lock;
        target = QueueOf(threadId);
    }
    if (!target)
        return false;
    auto sm = std::make_shared<SentMessage>();
    sm->work = work;
    return SendAcross(target, sm);
}

// The thread is looked up once, so the work still runs on that thread if the window is destroyed
// afterwards.
bool RunOnWindowThread(HWND hwnd, const std::function<void()>& work)
{
    DWORD thread;
    {
        Lock lock;
        Window* w = Find(hwnd);
        if (!w)
            return false;
        thread = w->thread;
    }
    return RunOnThread(thread, work);
}

} // namespace win
