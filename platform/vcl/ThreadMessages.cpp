#include "platform/vcl/ThreadMessages.h"

#include "platform/base/Kernel.h"
#include "platform/base/WindowStyles.h"
#include "platform/classes/Thread.h"
#include "platform/win/DefWindowProc.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Window.h"

#include <atomic>

namespace vcl {

namespace {

constexpr const char* kSyncWindowClass = "TThreadSyncWindow";
constexpr win::UINT kWakeMessage = win::WM_USER + 0x7F00;

// The hidden window of the user-interface thread whose message tells any message loop that
// calls are queued.
std::atomic<uintptr_t> syncWindow { 0 };

win::LRESULT SyncWndProc(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    if (message == kWakeMessage) {
        CheckSynchronize();
        return 0;
    }
    return win::DefWindowProc(hwnd, message, wParam, lParam);
}

void Attach()
{
    win::GetQueueStatus(0); // the thread's message queue, so that other threads can reach it
    const win::HWND old = win::FromParam<win::HWND>(syncWindow.load());
    if (old != win::HWND() && win::IsWindow(old))
        return;
    win::WNDCLASS wc;
    wc.lpfnWndProc = &SyncWndProc;
    wc.lpszClassName = kSyncWindowClass;
    win::RegisterClass(&wc); // fails harmlessly once the class exists
    const win::HWND hwnd = win::CreateWindowEx(
        0, kSyncWindowClass, "", 0, 0, 0, 0, 0, win::HWND_MESSAGE, win::HMENU(), win::HINSTANCE(), nullptr);
    syncWindow.store(win::ToWParam(hwnd));
}

bool RunOnMain(win::DWORD mainThread, const std::function<void()>& call)
{
    return win::RunOnThread(mainThread, call);
}

void Wake()
{
    const win::HWND hwnd = win::FromParam<win::HWND>(syncWindow.load());
    if (hwnd != win::HWND())
        win::PostMessage(hwnd, kWakeMessage, 0, 0);
}

bool Wait(const int* fds, int count)
{
    const win::DWORD r = win::MsgWaitForMultipleObjects(
        static_cast<win::DWORD>(count), fds, win::FALSE, win::INFINITE, win::QS_SENDMESSAGE);
    if (r == win::WAIT_OBJECT_0 + static_cast<win::DWORD>(count)) {
        // Serves the calls sent to this thread; the filter matches no posted message.
        win::MSG m;
        win::PeekMessage(&m, win::HWND(), kWakeMessage + 1, kWakeMessage + 1, win::PM_NOREMOVE);
    }
    return r != win::WAIT_FAILED;
}

constexpr TThreadSyncHooks kHooks { &Attach, &RunOnMain, &Wake, &Wait };

} // namespace

void ServeThreadsFromMessageLoop()
{
    SetThreadSyncHooks(&kHooks);
}

} // namespace vcl
