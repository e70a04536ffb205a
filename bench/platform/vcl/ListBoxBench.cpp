// The list box standard class: filling a sorted list with many rows (with and without drawing
// turned off around the filling) and painting a scrolled list of many rows.

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObject.h"
#include "platform/stdwin/StdClasses.h"
#include "platform/win/DefWindowProc.h"
#include "platform/base/Environment.h"
#include "platform/win/ListBoxControl.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace win;

// List starts from a reset environment and window system, then creates a plain host window and a
// sorted, string-holding list box child of 300 by 400 inside it.
struct List {
    List()
    {
        ResetEnvironment();
        ResetWindowSystem();
        vcl::RegisterStdClasses();
        WNDCLASS wc;
        // The host only needs default message handling, so its class uses DefWindowProc directly.
        wc.lpfnWndProc = &DefWindowProc;
        wc.lpszClassName = "BenchHost";
        RegisterClass(&wc);
        host = CreateWindowEx(
            0, "BenchHost", "", WS_POPUP, 0, 0, 400, 500, HWND(), HMENU(), HINSTANCE(), nullptr);
        hwnd = CreateWindowEx(0, "LISTBOX", "",
            WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_SORT | LBS_HASSTRINGS | LBS_NOTIFY, 0, 0, 300, 400, host,
            HMENU(), HINSTANCE(), nullptr);
    }
    ~List() { ResetWindowSystem(); }
    // Rows in an order far from sorted, so that every insertion searches.
    void Fill(int count)
    {
        for (int i = 0; i < count; ++i) {
            // 7919 is prime and divides neither 1000 nor 10000, so i -> (i * 7919) % count hits
            // each number below count exactly once; for count 1000 the rows begin "Command 0",
            // "Command 919", "Command 838", "Command 757".
            const std::string text = "Command " + std::to_string((i * 7919) % count);
            // With LBS_SORT the list box places each added string at its sorted position, which is
            // the search being measured.
            SendMessage(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
    }
    HWND host;
    HWND hwnd;
};

void BM_FillSorted(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const bool quiet = state.range(1) != 0;
    // The List is built inside the loop, so each pass fills an empty list, and the setup is part
    // of the timed work.
    for (auto _ : state) {
        List list;
        if (quiet)
            SendMessage(list.hwnd, WM_SETREDRAW, FALSE, 0);
        list.Fill(count);
        if (quiet)
            SendMessage(list.hwnd, WM_SETREDRAW, TRUE, 0);
        benchmark::DoNotOptimize(SendMessage(list.hwnd, LB_GETCOUNT, 0, 0));
    }
    state.SetLabel(quiet ? "drawing off while filling" : "drawing on");
}
// ArgsProduct gives four runs: 1000 and 10000 rows, each with drawing on and off.
BENCHMARK(BM_FillSorted)
    ->ArgNames({ "rows", "quiet" })
    ->ArgsProduct({ { 1000, 10000 }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond);

void BM_PaintScrolled(benchmark::State& state)
{
    List list;
    // The 10000 rows are filled with drawing off so the setup stays short; only the paint is
    // timed.
    SendMessage(list.hwnd, WM_SETREDRAW, FALSE, 0);
    list.Fill(10000);
    SendMessage(list.hwnd, WM_SETREDRAW, TRUE, 0);
    // Row 5000 becomes the top row, so the paint draws rows from the middle of the list.
    SendMessage(list.hwnd, LB_SETTOPINDEX, 5000, 0);
    // The screen DC is only needed to make a compatible DC and bitmap, so it is released before
    // the loop.
    const HDC screen = GetDC(list.hwnd);
    const HDC dc = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 300, 400);
    ReleaseDC(list.hwnd, screen);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    for (auto _ : state)
        SendMessage(list.hwnd, WM_PRINTCLIENT, ToWParam(dc), 0);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}
BENCHMARK(BM_PaintScrolled)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
