/*
 * Runs thread hook chains for the keyboard, mouse and call-window-procedure hooks. Each chain is a
 * snapshot of the registered hooks, newest first, that apply to the calling thread. Running chains
 * are kept on a per-thread stack, so CallNextHookEx continues the innermost one. Hook procedures
 * are called with the lock released, so they may call back into the window system or unhook
 * themselves.
 */
#include "platform/win/Hooks.h"

#include "platform/win/WindowSystem.h"

#include <algorithm>

namespace win {

using namespace detail;

namespace {

// One running chain: the hook handles as they stood when CallHooks began.
struct Frame {
    std::vector<HHOOK> chain;
};

// Innermost chain last; a hook that runs a loop which calls hooks again pushes a nested frame.
thread_local std::vector<Frame*> running;

// Calls the first hook from `index` on that is still registered; a hook unhooked since the
// snapshot is skipped. Returns 0 when no such hook is left.
LRESULT CallFrom(Frame& f, size_t index, int code, WPARAM wParam, LPARAM lParam)
{
    for (; index < f.chain.size(); ++index) {
        HOOKPROC proc = nullptr;
        {
            // The lookup is done under the lock, but the procedure is called after the lock is
            // released.
            Lock lock;
            if (Hook* h = Sys().hooks.Find(f.chain[index].raw()))
                proc = h->proc;
        }
        if (proc)
            return proc(code, wParam, lParam);
    }
    return 0;
}

// hookOrder is newest first, so the chain is too. A hook with thread 0 applies to every thread, so
// it joins every thread's chain.
std::vector<HHOOK> ChainOf(int idHook)
{
    Lock lock;
    std::vector<HHOOK> chain;
    const DWORD me = GetCurrentThreadId();
    for (HHOOK h : Sys().hookOrder)
        if (Hook* hook = Sys().hooks.Find(h.raw());
            hook && hook->id == idHook && (!hook->thread || hook->thread == me))
            chain.push_back(h);
    return chain;
}

} // namespace

namespace detail {

LRESULT CallHooks(int idHook, int code, WPARAM wParam, LPARAM lParam)
{
    Frame f { ChainOf(idHook) };
    // With no hooks there is no frame and nothing is counted.
    if (f.chain.empty())
        return 0;
    ++ProgramCallsOnThisThread();
    running.push_back(&f);
    const LRESULT r = CallFrom(f, 0, code, wParam, lParam);
    running.pop_back();
    return r;
}

// Builds a full chain just to test whether it is empty.
bool HasHooks(int idHook)
{
    return !ChainOf(idHook).empty();
}

void ResetHooks()
{
    System& s = Sys();
    for (HHOOK h : s.hookOrder)
        s.hooks.Remove(h.raw());
    s.hookOrder.clear();
}

} // namespace detail

HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, HINSTANCE, DWORD threadId)
{
    if (!proc || (idHook != WH_KEYBOARD && idHook != WH_MOUSE && idHook != WH_CALLWNDPROC))
        return Fail<HHOOK>(ERROR_INVALID_PARAMETER);
    // Makes sure the calling thread has a queue, so that hooking itself passes the QueueOf check
    // below.
    if (threadId == GetCurrentThreadId())
        CurrentQueue();
    Lock lock;
    if (threadId && !QueueOf(threadId))
        return Fail<HHOOK>(ERROR_INVALID_PARAMETER);
    auto hook = std::make_unique<Hook>();
    hook->id = idHook;
    hook->proc = proc;
    hook->thread = threadId;
    HHOOK h(Sys().hooks.Add(std::move(hook)));
    // Inserted at the front, so the newest hook of a kind runs first.
    Sys().hookOrder.insert(Sys().hookOrder.begin(), h);
    return h;
}

BOOL UnhookWindowsHookEx(HHOOK hook)
{
    Lock lock;
    System& s = Sys();
    // A chain that is running still holds the handle, but CallFrom then skips it.
    if (!s.hooks.Remove(hook.raw()))
        return Fail<BOOL>(ERROR_INVALID_HOOK_HANDLE);
    s.hookOrder.erase(std::remove(s.hookOrder.begin(), s.hookOrder.end(), hook), s.hookOrder.end());
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam)
{
    // Outside any hook call there is no chain to continue, so the result is 0.
    if (running.empty())
        return 0;
    Frame& f = *running.back();
    auto it = std::find(f.chain.begin(), f.chain.end(), hook);
    // A handle that is not in the innermost chain also gives 0.
    if (it == f.chain.end())
        return 0;
    return CallFrom(f, static_cast<size_t>(it - f.chain.begin()) + 1, code, wParam, lParam);
}

} // namespace win
