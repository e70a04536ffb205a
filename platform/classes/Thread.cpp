/*
 * Carries calls from worker threads to the user-interface thread and runs the thread objects
 * themselves. Workers push calls into one process-wide queue guarded by a mutex and signal an
 * eventfd. The user-interface thread empties the queue in CheckSynchronize, and WaitFor keeps
 * doing so while it polls that eventfd and the thread's own done eventfd. When a message loop has
 * installed hooks, Synchronize goes through runOnMain and each queued call also wakes the loop. A
 * TThread runs Execute and then DoTerminate, keeps the first exception either throws, and only
 * then sets finished_ and signals doneFd_.
 */
#include "platform/classes/Thread.h"

#include "platform/base/Kernel.h"
#include "platform/base/Synch.h"
#include "platform/rtl/ScopeGuard.h"

#include <array>
#include <condition_variable>
#include <deque>

#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace vcl {

namespace {

// What the user-interface thread owes to the workers: the queued calls and the eventfd that tells
// CheckSynchronize and WaitFor about them; and the message loop's hooks, when there is one.
struct SyncState {
    std::mutex lock;
    std::deque<TThreadMethod> queued;
    std::atomic<win::DWORD> mainThread { 0 };
    std::atomic<const TThreadSyncHooks*> hooks { nullptr };
    int queueFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
};

SyncState& Sync()
{
    // A function-local static is built once under the language's thread-safe initialisation, so
    // workers and the user-interface thread share one state however early either reaches it.
    static SyncState state;
    return state;
}

void Signal(int fd)
{
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(fd, &one, sizeof one);
}

void Drain(int fd)
{
    // Reading an eventfd answers its whole counter and resets it to zero, so one read clears any
    // number of signals; with EFD_NONBLOCK it returns at once when the counter is already zero.
    uint64_t count;
    [[maybe_unused]] ssize_t n = read(fd, &count, sizeof count);
}

bool OnMainThread()
{
    const win::DWORD main = Sync().mainThread.load();
    // Until some thread claims the role (mainThread 0), every caller counts as the user-interface
    // thread, so Synchronize and Queue run calls at once rather than queueing them for no one.
    return main == 0 || main == win::GetCurrentThreadId();
}

// Waits (timeout in milliseconds, -1 for ever) until one of fds is readable; false when waiting
// failed.
bool PollAny(const int* fds, int count, int timeout)
{
    // Two slots cover the most any caller here passes: WaitFor's done descriptor and queue
    // descriptor.
    std::array<pollfd, 2> set {};
    for (int i = 0; i < count && i < static_cast<int>(set.size()); ++i)
        set[static_cast<size_t>(i)] = pollfd { fds[i], POLLIN, 0 };
    const int r = poll(set.data(), static_cast<nfds_t>(count), timeout);
    // An interrupted poll counts as a wake-up; callers check their own condition again.
    return r >= 0 || errno == EINTR;
}

void Enqueue(TThreadMethod method)
{
    SyncState& s = Sync();
    {
        std::lock_guard guard(s.lock);
        // The call is in the queue before the eventfd is signalled, so a thread woken by the
        // signal finds it there.
        s.queued.push_back(std::move(method));
    }
    Signal(s.queueFd);
    if (const TThreadSyncHooks* hooks = s.hooks.load(); hooks && hooks->wake)
        hooks->wake();
}

// Without a message loop to send it to, a synchronised call waits in the queue until the
// user-interface thread serves it.
bool RunQueuedAndWait(const std::function<void()>& call)
{
    struct Done {
        std::mutex lock;
        std::condition_variable signal;
        bool done = false;
    };
    // Shared ownership keeps the flag alive while the queued call still runs its ScopeExit after
    // the worker has woken and returned.
    auto done = std::make_shared<Done>();
    // The worker waits until done is set, so call outlives the queued run.
    Enqueue([&call, done] {
        // The flag is set on scope exit, so the worker also wakes when call throws.
        rtl::ScopeExit finish([&done] {
            std::lock_guard guard(done->lock);
            done->done = true;
            done->signal.notify_all();
        });
        call();
    });
    std::unique_lock guard(done->lock);
    // The predicate covers a notify that comes before the wait starts, and spurious wake-ups.
    done->signal.wait(guard, [&done] { return done->done; });
    return true;
}

} // namespace

win::DWORD MainThreadID()
{
    return Sync().mainThread.load();
}

void SetMainThread()
{
    SyncState& s = Sync();
    s.mainThread.store(win::GetCurrentThreadId());
    if (const TThreadSyncHooks* hooks = s.hooks.load(); hooks && hooks->attach)
        hooks->attach();
}

void SetThreadSyncHooks(const TThreadSyncHooks* hooks)
{
    SyncState& s = Sync();
    s.hooks.store(hooks);
    // When the user-interface thread installs hooks after SetMainThread, it attaches here;
    // otherwise SetMainThread attaches later.
    if (hooks && hooks->attach && s.mainThread.load() == win::GetCurrentThreadId())
        hooks->attach();
}

bool CheckSynchronize(int timeout)
{
    SyncState& s = Sync();
    if (s.mainThread.load() != win::GetCurrentThreadId())
        return false;
    if (timeout > 0) {
        bool empty;
        {
            std::lock_guard guard(s.lock);
            empty = s.queued.empty();
        }
        if (empty)
            PollAny(&s.queueFd, 1, timeout);
    }
    // Draining before the calls are taken means a signal for a call pushed during the loop stays
    // pending, so the next wait still wakes for it.
    Drain(s.queueFd);
    bool ran = false;
    for (;;) {
        TThreadMethod call;
        {
            std::lock_guard guard(s.lock);
            if (s.queued.empty())
                return ran;
            // The lock is released before the call runs, so a call may queue more work; a call
            // that throws leaves the rest in the queue.
            call = std::move(s.queued.front());
            s.queued.pop_front();
        }
        ran = true;
        call();
    }
}

TThread::TThread(bool createSuspended)
    : suspended_(createSuspended)
{
    if (MainThreadID() == 0)
        SetMainThread();
    doneFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (doneFd_ < 0)
        throw EThread("Cannot create a thread: no event descriptor available");
    handle_ = win::WaitableHandleOf(doneFd_);
}
TThread::~TThread()
{
    {
        std::lock_guard guard(joinLock_);
        // joinLock_ keeps the destructor and WaitFor from joining the same std::thread at once.
        if (thread_.joinable())
            thread_.join();
    }
    win::CloseHandle(handle_);
    if (doneFd_ >= 0)
        close(doneFd_);
}

void TThread::BeforeDestruction()
{
    // Terminate and wait here, while Execute's overrides still exist; started_ without finished_
    // means Execute may still be running.
    if (started_ && !finished_.load()) {
        Terminate();
        WaitFor();
    }
}

void TThread::AfterConstruction()
{
    if (!suspended_)
        Start();
}

void TThread::Start()
{
    if (started_)
        return;
    // started_ is set first, so a second Start does nothing.
    started_ = true;
    thread_ = std::thread([this] { Run(); });
}

void TThread::Run()
{
    threadId_.store(win::GetCurrentThreadId());
    try {
        Execute();
    } catch (...) {
        std::lock_guard guard(fatalLock_);
        fatal_ = std::current_exception();
    }
    try {
        DoTerminate();
    } catch (...) {
        std::lock_guard guard(fatalLock_);
        // An exception from Execute wins over one from DoTerminate.
        if (!fatal_)
            fatal_ = std::current_exception();
    }
    // finished_ is stored before the signal, so WaitFor, woken by doneFd_, sees it set.
    finished_.store(true);
    Signal(doneFd_);
}

void TThread::DoTerminate()
{
    // OnTerminate runs through Synchronize before finished_ is set, which is why WaitFor on the
    // user-interface thread must keep serving calls until then.
    if (OnTerminate)
        Synchronize([this] { OnTerminate(this); });
}

std::exception_ptr TThread::FatalException() const
{
    std::lock_guard guard(fatalLock_);
    return fatal_;
}

int TThread::WaitFor()
{
    // Joining its own std::thread would never return.
    if (threadId_.load() == win::GetCurrentThreadId())
        throw EThread("Cannot wait for a thread from the thread itself");
    if (!started_)
        return ReturnValue();
    SyncState& s = Sync();
    if (s.mainThread.load() == win::GetCurrentThreadId()) {
        // Keep serving the workers: one of them may be this thread's reason to wait.
        const TThreadSyncHooks* hooks = s.hooks.load();
        const std::array<int, 2> fds { doneFd_, s.queueFd };
        const int count = static_cast<int>(fds.size());
        while (!finished_.load()) {
            // Queued calls, such as this thread's OnTerminate, run before each wait; a thread
            // waiting elsewhere simply joins below.
            CheckSynchronize();
            const bool waited
                = hooks && hooks->wait ? hooks->wait(fds.data(), count) : PollAny(fds.data(), count, -1);
            // When waiting fails the loop stops and the join below blocks until the thread ends.
            if (!waited)
                break;
        }
    }
    {
        std::lock_guard guard(joinLock_);
        if (thread_.joinable())
            thread_.join();
    }
    return ReturnValue();
}

void TThread::Synchronize(const TThreadMethod& method)
{
    Synchronize(this, method);
}

void TThread::Synchronize(TThread*, const TThreadMethod& method)
{
    if (OnMainThread()) {
        method();
        return;
    }
    std::exception_ptr error;
    // The call's exception is caught on the user-interface thread and rethrown on the worker
    // below.
    const auto call = [&] {
        try {
            method();
        } catch (...) {
            error = std::current_exception();
        }
    };
    const TThreadSyncHooks* hooks = Sync().hooks.load();
    const bool ran = hooks && hooks->runOnMain ? hooks->runOnMain(MainThreadID(), call) : RunQueuedAndWait(call);
    if (!ran)
        throw EThread("The user-interface thread cannot run synchronised calls");
    if (error)
        std::rethrow_exception(error);
}

void TThread::Queue(TThreadMethod method)
{
    Queue(this, std::move(method));
}

void TThread::Queue(TThread*, TThreadMethod method)
{
    if (OnMainThread()) {
        method();
        return;
    }
    Enqueue(std::move(method));
}

} // namespace vcl
