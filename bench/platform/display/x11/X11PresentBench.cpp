// Frames per second of a full repaint of a 1000 x 723 window pushed to a private Xvfb server,
// through shared memory and through plain requests. Each frame repaints the whole client area
// with GDI, and the window system presents it; the frame counts once the server has the pixels.

#include "platform/display/x11/X11Display.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/win/DefWindowProc.h"
#include "platform/base/Environment.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSystemInit.h"
#include "tests/support/x11/XvfbServer.h"

#include <benchmark/benchmark.h>

using namespace win;

namespace {

int frame = 0;

LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        // A different picture each frame: bands whose colours move.
        for (int band = 0; band < 8; ++band) {
            const RECT r { 0, client.bottom * band / 8, client.right, client.bottom * (band + 1) / 8 };
            HBRUSH b = CreateSolidBrush(RGB(static_cast<BYTE>(frame * 7 + band * 30),
                static_cast<BYTE>(band * 20), static_cast<BYTE>(255 - frame % 256)));
            FillRect(dc, &r, b);
            DeleteObject(b);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void FullRepaint(benchmark::State& state)
{
    auto server = testsupport::XvfbServer::Start({ 1280, 1024 });
    if (!server) {
        state.SkipWithError("Xvfb is not installed");
        return;
    }
    ResetEnvironment();
    ResetWindowSystem();
    x11::X11Display display(server->Name().c_str(), state.range(0) != 0);
    display.Attach();
    WNDCLASS wc;
    wc.lpfnWndProc = &Proc;
    wc.lpszClassName = "BenchWindow";
    RegisterClass(&wc);
    HWND hwnd = CreateWindowEx(
        0, "BenchWindow", "bench", WS_POPUP, 10, 10, 1000, 723, HWND(), HMENU(), HINSTANCE(), nullptr);
    ShowWindow(hwnd, SW_SHOWNA);
    UpdateWindow(hwnd);
    MSG m;
    for (auto _ : state) {
        ++frame;
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
        while (PeekMessage(&m, HWND(), 0, 0, PM_REMOVE))
            DispatchMessage(&m);
        display.Sync();
    }
    // The number only counts if the server shows the last frame.
    const COLORREF expected = RGB(static_cast<BYTE>(frame * 7 + 4 * 30), static_cast<BYTE>(4 * 20),
        static_cast<BYTE>(255 - frame % 256));
    if (server->PixelAt({ 10 + 500, 10 + 723 * 4 / 8 + 5 }) != expected)
        state.SkipWithError("the screen does not show the last frame");
    state.counters["fps"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    DestroyWindow(hwnd);
    SetDisplayBackend(nullptr);
    ResetWindowSystem();
}

} // namespace

BENCHMARK(FullRepaint)->ArgName("shm")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
