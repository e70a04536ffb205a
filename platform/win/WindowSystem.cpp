/*
 * Holds the process-wide window state behind one recursive mutex, and the per-thread message
 * queues that other units read and wake. Lock takes the mutex and keeps a thread-local depth, so
 * Deliver can assert that no window procedure or hook is entered while the mutex is held. The
 * geometry helpers climb the parent chain through Find, adding up offsets, because each rectangle
 * is stored in its parent's client coordinates. A thread's queue is made on first use and torn
 * down by a thread-local holder when the thread ends; that teardown fails any sends still waiting
 * on it.
 */
#include "platform/win/WindowSystem.h"

#include "platform/base/Clock.h"

#include <cassert>
#include <sys/eventfd.h>
#include <unistd.h>

namespace win::detail {

namespace {
// Counts the Locks this thread holds. The mutex is recursive, so each nested Lock adds one.
thread_local int lockDepth = 0;
}

System& Sys()
{
    // Never destroyed: it outlives every thread's queue holder at exit.
    static System* system = [] {
        // The desktop is the first window in the table. Top-level windows name it as their parent,
        // and the geometry helpers stop when they reach it.
        auto* s = new System;
        auto desktop = std::make_unique<Window>();
        desktop->style = WS_VISIBLE | WS_POPUP | WS_CLIPCHILDREN;
        Window* d = desktop.get();
        s->desktop = HWND(s->windows.Add(std::move(desktop)));
        d->handle = s->desktop;
        return s;
    }();
    return *system;
}

Lock::Lock()
{
    Sys().mutex.lock();
    held_ = true;
    ++lockDepth;
}

Lock::~Lock()
{
    // A Lock that was released with Unlock and not relocked leaves the mutex alone here.
    if (held_)
        Unlock();
}

void Lock::Unlock()
{
    assert(held_);
    held_ = false;
    --lockDepth;
    Sys().mutex.unlock();
}

void Lock::Relock()
{
    assert(!held_);
    Sys().mutex.lock();
    held_ = true;
    ++lockDepth;
}

bool LockHeldByThisThread()
{
    return lockDepth > 0;
}

Window* Find(HWND hwnd)
{
    return hwnd ? Sys().windows.Find(hwnd.raw()) : nullptr;
}

Window* FindLive(HWND hwnd)
{
    return Find(hwnd);
}

bool IsDesktop(HWND hwnd)
{
    return hwnd && hwnd == Sys().desktop;
}

bool IsTopLevel(const Window& w)
{
    return IsDesktop(w.parent);
}

HWND RootOf(HWND hwnd)
{
    Window* w = Find(hwnd);
    // Stops at the first window whose parent is the desktop. If the chain is broken because a
    // parent is already gone, it answers the last window reached.
    while (w && !IsTopLevel(*w) && !IsDesktop(w->handle)) {
        Window* p = Find(w->parent);
        if (!p)
            break;
        w = p;
    }
    return w ? w->handle : HWND();
}

POINT ClientOrigin(HWND hwnd)
{
    POINT p;
    // Each client rectangle is in its parent's client coordinates, so summing up the chain gives
    // screen coordinates. Example: a child with client.left 4 inside a top-level window with
    // client.left 100 has its client origin at x 104.
    for (Window* w = Find(hwnd); w && !IsDesktop(w->handle); w = Find(w->parent)) {
        p.x += w->client.left;
        p.y += w->client.top;
    }
    return p;
}

POINT WindowOrigin(HWND hwnd)
{
    Window* w = Find(hwnd);
    if (!w || IsDesktop(hwnd))
        return {};
    // rect is relative to the parent's client area, so the parent's client origin plus
    // rect.left/top gives the screen position. For a top-level window the desktop adds nothing.
    POINT p = ClientOrigin(w->parent);
    p.x += w->rect.left;
    p.y += w->rect.top;
    return p;
}

RECT ScreenRect(HWND hwnd)
{
    Window* w = Find(hwnd);
    if (!w)
        return {};
    const POINT o = WindowOrigin(hwnd);
    return { o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top) };
}

bool IsVisibleChain(HWND hwnd)
{
    for (Window* w = Find(hwnd); w && !IsDesktop(w->handle); w = Find(w->parent))
        if (!(w->style & WS_VISIBLE))
            return false;
    // An unknown handle is not visible, even though the loop found no hidden window.
    return Find(hwnd) != nullptr;
}

std::vector<HWND> TopLevels()
{
    Window* d = Find(Sys().desktop);
    return d ? d->children : std::vector<HWND> {};
}

ThreadQueue::~ThreadQueue()
{
    if (eventFd >= 0)
        close(eventFd);
}

namespace {

// Ends the thread's queue with the thread: waiting senders are released with a failure.
struct QueueHolder {
    std::shared_ptr<ThreadQueue> queue;
    ~QueueHolder()
    {
        if (!queue)
            return;
        std::vector<std::shared_ptr<SentMessage>> orphans;
        {
            Lock lock;
            // The queue is marked dead, emptied and erased under one lock. Each send still queued
            // is then flagged failed and done, and its sender's queue is woken.
            queue->alive = false;
            orphans.assign(queue->incoming.begin(), queue->incoming.end());
            queue->incoming.clear();
            Sys().queues.erase(queue->thread);
            for (auto& m : orphans) {
                m->failed = true;
                m->done = true;
                if (auto sender = QueueOf(m->senderThread))
                    Wake(*sender);
            }
        }
    }
};

thread_local QueueHolder holder;

} // namespace

std::shared_ptr<ThreadQueue> CurrentQueue()
{
    if (!holder.queue) {
        auto q = std::make_shared<ThreadQueue>();
        q->thread = GetCurrentThreadId();
        // Nonblocking, so Wake never stalls when the counter is full. Close-on-exec, so child
        // processes do not inherit it.
        q->eventFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        Lock lock;
        Sys().queues[q->thread] = q;
        holder.queue = q;
        // Only the first queue in the process registers the clock listener, the environment
        // listener and the exports. Later calls find clockListener set and skip this.
        if (!Sys().clockListener) {
            Sys().clockListener = AddClockListener([] {
                Lock l;
                WakeAll();
            });
            InstallEnvironmentListener();
            RegisterWindowSystemExports();
        }
    }
    return holder.queue;
}

std::shared_ptr<ThreadQueue> QueueOf(DWORD thread)
{
    auto& queues = Sys().queues;
    auto it = queues.find(thread);
    return it == queues.end() ? nullptr : it->second;
}

void Wake(ThreadQueue& q)
{
    if (q.eventFd < 0)
        return;
    const uint64_t one = 1;
    // Adds one to the eventfd counter so that the owning thread's wait returns. The result of the
    // write is not checked.
    [[maybe_unused]] ssize_t n = write(q.eventFd, &one, sizeof one);
}

void WakeAll()
{
    for (auto& [id, q] : Sys().queues)
        Wake(*q);
}

WNDPROC ProcOf(HWND hwnd)
{
    Lock lock;
    Window* w = Find(hwnd);
    return w ? w->proc : nullptr;
}

uint64_t& ProgramCallsOnThisThread()
{
    thread_local uint64_t calls = 0;
    return calls;
}

LRESULT Deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool fromThisThread)
{
    assert(!LockHeldByThisThread());
    // Counted before any hook or procedure runs, so a retrieval sees that program code ran even
    // when no procedure is found.
    ++ProgramCallsOnThisThread();
    if (HasHooks(WH_CALLWNDPROC)) {
        CWPSTRUCT cwp { lParam, wParam, message, hwnd };
        CallHooks(WH_CALLWNDPROC, HC_ACTION, fromThisThread ? 1 : 0, reinterpret_cast<LPARAM>(&cwp));
    }
    // The procedure is looked up under the lock and called without it. That lets a procedure
    // destroy its own window or call any other function.
    WNDPROC proc = ProcOf(hwnd);
    if (!proc)
        return Fail<LRESULT>(ERROR_INVALID_WINDOW_HANDLE);
    return proc(hwnd, message, wParam, lParam);
}

bool IsDescendantLocked(HWND ancestor, HWND hwnd)
{
    for (Window* w = Find(hwnd); w && (w->style & WS_CHILD); w = Find(w->parent))
        if (w->parent == ancestor)
            return true;
    return false;
}

bool MatchesFilter(HWND msgHwnd, UINT message, HWND filter, UINT min, UINT max)
{
    // A range applies only when min or max is non-zero and min <= max. Example: min 0x100 and max
    // 0x108 reject 0x200, but min 0x200 with max 0x100 lets every message through.
    if ((min || max) && min <= max && (message < min || message > max))
        return false;
    if (!filter)
        return true;
    // The all-ones filter selects only messages that have no window.
    if (filter == HWND(~uintptr_t(0)))
        return !msgHwnd;
    // Any other filter window also matches messages for its WS_CHILD descendants, at any depth.
    return msgHwnd == filter || IsDescendantLocked(filter, msgHwnd);
}

Access Check(HWND hwnd)
{
    Lock lock;
    Window* w = Find(hwnd);
    // The desktop counts as dead, so no owner-only call can change or destroy it.
    if (!w || IsDesktop(hwnd))
        return Access::Dead;
    return w->thread == GetCurrentThreadId() ? Access::Ok : Access::OtherThread;
}

} // namespace win::detail
