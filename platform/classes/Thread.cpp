#include "platform/classes/Thread.h"

#include "platform/win/DefWindowProc.h"
#include "platform/base/Kernel.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/Synch.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <array>
#include <deque>

#include <sys/eventfd.h>
#include <unistd.h>

namespace vcl {

namespace {

constexpr const char* kSyncWindowClass = "TThreadSyncWindow";
constexpr win::UINT kWakeMessage = win::WM_USER + 0x7F00;

// What the user-interface thread owes to the workers: the queued calls, the eventfd that tells
// WaitFor about them, and the hidden window whose message tells any message loop.
struct SyncState {
    std::mutex lock;
    std::deque<TThreadMethod> queued;
    std::atomic<win::DWORD> mainThread { 0 };
    std::atomic<uintptr_t> window { 0 };
    int queueFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
};

SyncState& Sync()
{
    static SyncState state;
    return state;
}

win::LRESULT SyncWndProc(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    if (message == kWakeMessage) {
        CheckSynchronize();
        return 0;
    }
    return win::DefWindowProc(hwnd, message, wParam, lParam);
}

void Signal(int fd)
{
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(fd, &one, sizeof one);
}

void Drain(int fd)
{
    uint64_t count;
    [[maybe_unused]] ssize_t n = read(fd, &count, sizeof count);
}

bool OnMainThread()
{
    const win::DWORD main = Sync().mainThread.load();
    return main == 0 || main == win::GetCurrentThreadId();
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
    win::GetQueueStatus(0); // the thread's message queue, so that other threads can reach it
    const win::HWND old = win::FromParam<win::HWND>(s.window.load());
    if (old != win::HWND() && win::IsWindow(old))
        return;
    win::WNDCLASS wc;
    wc.lpfnWndProc = &SyncWndProc;
    wc.lpszClassName = kSyncWindowClass;
    win::RegisterClass(&wc); // fails harmlessly once the class exists
    const win::HWND hwnd = win::CreateWindowEx(
        0, kSyncWindowClass, "", 0, 0, 0, 0, 0, win::HWND_MESSAGE, win::HMENU(), win::HINSTANCE(), nullptr);
    s.window.store(win::ToWParam(hwnd));
}

bool CheckSynchronize()
{
    SyncState& s = Sync();
    if (s.mainThread.load() != win::GetCurrentThreadId())
        return false;
    Drain(s.queueFd);
    bool ran = false;
    for (;;) {
        TThreadMethod call;
        {
            std::lock_guard guard(s.lock);
            if (s.queued.empty())
                return ran;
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
        if (thread_.joinable())
            thread_.join();
    }
    win::CloseHandle(handle_);
    if (doneFd_ >= 0)
        close(doneFd_);
}

void TThread::BeforeDestruction()
{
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
        if (!fatal_)
            fatal_ = std::current_exception();
    }
    finished_.store(true);
    Signal(doneFd_);
}

void TThread::DoTerminate()
{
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
    if (threadId_.load() == win::GetCurrentThreadId())
        throw EThread("Cannot wait for a thread from the thread itself");
    if (!started_)
        return ReturnValue();
    SyncState& s = Sync();
    if (s.mainThread.load() == win::GetCurrentThreadId()) {
        // Keep serving the workers: one of them may be this thread's reason to wait.
        const std::array<int, 2> fds { doneFd_, s.queueFd };
        while (!finished_.load()) {
            CheckSynchronize();
            const win::DWORD r = win::MsgWaitForMultipleObjects(static_cast<win::DWORD>(fds.size()),
                fds.data(), win::FALSE, win::INFINITE, win::QS_SENDMESSAGE);
            if (r == win::WAIT_OBJECT_0 + fds.size()) {
                // Serves the calls sent to this thread; the filter matches no posted message.
                win::MSG m;
                win::PeekMessage(&m, win::HWND(), kWakeMessage + 1, kWakeMessage + 1, win::PM_NOREMOVE);
            } else if (r == win::WAIT_FAILED) {
                break;
            }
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
    const bool ran = win::RunOnThread(MainThreadID(), [&] {
        try {
            method();
        } catch (...) {
            error = std::current_exception();
        }
    });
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
    SyncState& s = Sync();
    {
        std::lock_guard guard(s.lock);
        s.queued.push_back(std::move(method));
    }
    Signal(s.queueFd);
    const win::HWND hwnd = win::FromParam<win::HWND>(s.window.load());
    if (hwnd != win::HWND())
        win::PostMessage(hwnd, kWakeMessage, 0, 0);
}

} // namespace vcl
