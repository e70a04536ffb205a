// Message round trips: a send on the same thread, a post taken by the loop, a send to another
// thread's window, a peek in a window tree of many windows (the paint and input scans), and keys
// taken through a keyboard hook, as while a menu's hooks are installed.

#include "platform/base/Kernel.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/DefWindowProc.h"
#include "platform/win/DisplayInput.h"
#include "platform/win/Hooks.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Window.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

using namespace win;

namespace {

LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_USER)
        return static_cast<LRESULT>(w) + 1;
    return DefWindowProc(h, m, w, l);
}

void Register()
{
    static bool done = false;
    if (done)
        return;
    WNDCLASS wc;
    wc.lpfnWndProc = &Proc;
    wc.lpszClassName = "BenchWindow";
    RegisterClass(&wc);
    done = true;
}

HWND Make(HWND parent = HWND(), DWORD style = WS_POPUP)
{
    Register();
    return CreateWindowEx(0, "BenchWindow", "", style, 0, 0, 100, 100, parent, HMENU(), HINSTANCE(), nullptr);
}

void BM_SendSameThread(benchmark::State& state)
{
    HWND w = Make();
    WPARAM i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(SendMessage(w, WM_USER, i++, 0));
    DestroyWindow(w);
}
BENCHMARK(BM_SendSameThread);

void BM_PostPeekDispatch(benchmark::State& state)
{
    HWND w = Make();
    MSG m;
    for (auto _ : state) {
        PostMessage(w, WM_USER, 1, 0);
        PeekMessage(&m, HWND(), 0, 0, PM_REMOVE);
        benchmark::DoNotOptimize(DispatchMessage(&m));
    }
    DestroyWindow(w);
}
BENCHMARK(BM_PostPeekDispatch);

// `Arg` + 1 key presses typed ahead, each taken through a hook that passes it on: the hooks' run
// marks the key in the queue, and each take checks that the key still goes to the focus.
void BM_KeysThroughAHook(benchmark::State& state)
{
    HWND w = Make(HWND(), WS_POPUP | WS_VISIBLE);
    SetActiveWindow(w);
    SetFocus(w);
    static HHOOK hook;
    hook = SetWindowsHookEx(
        WH_KEYBOARD, [](int code, WPARAM wp, LPARAM lp) { return CallNextHookEx(hook, code, wp, lp); },
        HINSTANCE(), GetCurrentThreadId());
    MSG m;
    for (auto _ : state) {
        for (int i = 0; i <= state.range(0); ++i)
            InputKey('A', true);
        for (int i = 0; i <= state.range(0); ++i) {
            PeekMessage(&m, HWND(), 0, 0, PM_REMOVE);
            benchmark::DoNotOptimize(DispatchMessage(&m));
        }
    }
    UnhookWindowsHookEx(hook);
    DestroyWindow(w);
    InputKey('A', false);
    while (PeekMessage(&m, HWND(), 0, 0, PM_REMOVE)) { }
}
BENCHMARK(BM_KeysThroughAHook)->Arg(0)->Arg(16);

void BM_SendCrossThread(benchmark::State& state)
{
    // This thread owns the window and serves; a worker sends as fast as it is answered.
    HWND w = Make();
    std::atomic<long> done { 0 };
    std::atomic<bool> go { true };
    std::atomic<bool> finished { false };
    std::thread worker([&] {
        while (go.load()) {
            SendMessage(w, WM_USER, 1, 0);
            ++done;
        }
        finished = true;
    });
    MSG m;
    for (auto _ : state) {
        const long before = done.load();
        while (done.load() == before) {
            MsgWaitForMultipleObjects(0, static_cast<const int*>(nullptr), FALSE, 10, QS_SENDMESSAGE);
            PeekMessage(&m, HWND(), 0, 0, PM_NOREMOVE);
        }
    }
    go = false;
    while (!finished.load()) {
        MsgWaitForMultipleObjects(0, static_cast<const int*>(nullptr), FALSE, 10, QS_SENDMESSAGE);
        PeekMessage(&m, HWND(), 0, 0, PM_NOREMOVE);
    }
    worker.join();
    DestroyWindow(w);
}
BENCHMARK(BM_SendCrossThread)->UseRealTime();

void BM_PeekAmongManyWindows(benchmark::State& state)
{
    HWND top = Make(HWND(), WS_POPUP | WS_VISIBLE);
    for (int i = 0; i < state.range(0); ++i)
        Make(top, WS_CHILD | WS_VISIBLE);
    MSG m;
    while (PeekMessage(&m, HWND(), 0, 0, PM_REMOVE))
        DispatchMessage(&m);
    for (auto _ : state)
        benchmark::DoNotOptimize(PeekMessage(&m, HWND(), 0, 0, PM_REMOVE));
    DestroyWindow(top);
}
BENCHMARK(BM_PeekAmongManyWindows)->Arg(10)->Arg(100)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
