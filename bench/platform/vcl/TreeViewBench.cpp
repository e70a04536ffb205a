// The tree view standard class: filling it with many items (with and without drawing turned
// off around the filling) and painting a scrolled tree of many rows.

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObject.h"
#include "platform/stdwin/StdClasses.h"
#include "platform/win/DefWindowProc.h"
#include "platform/base/Environment.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/TreeViewControl.h"
#include "platform/win/Window.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace win;

// Tree starts from a reset environment and window system, then creates a plain host window and a
// 300 by 400 tree view child with buttons and lines.
struct Tree {
    Tree()
    {
        ResetEnvironment();
        ResetWindowSystem();
        vcl::RegisterStdClasses();
        WNDCLASS wc;
        wc.lpfnWndProc = &DefWindowProc;
        wc.lpszClassName = "BenchHost";
        RegisterClass(&wc);
        host = CreateWindowEx(
            0, "BenchHost", "", WS_POPUP, 0, 0, 400, 500, HWND(), HMENU(), HINSTANCE(), nullptr);
        hwnd = CreateWindowEx(0, WC_TREEVIEW, "",
            WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, 0, 0, 300, 400, host,
            HMENU(), HINSTANCE(), nullptr);
    }
    ~Tree() { ResetWindowSystem(); }
    // Inserts one text-only item as the last child of parent, TVI_ROOT for a top-level item, and
    // returns the new item's handle.
    HTREEITEM Add(const std::string& text, HTREEITEM parent)
    {
        TVINSERTSTRUCT is;
        is.hParent = parent;
        is.hInsertAfter = TVI_LAST;
        is.item.mask = TVIF_TEXT;
        is.item.pszText = const_cast<char*>(text.c_str());
        return HTreeItemFromLParam(SendMessage(hwnd, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&is)));
    }
    // 100 groups of 99 children each: 10,000 items, every group expanded.
    void Fill()
    {
        // Each group is one item plus 99 children, so 100 groups make 10,000 items; each group is
        // expanded after its children are added.
        for (int g = 0; g < 100; ++g) {
            const HTREEITEM group = Add("Group " + std::to_string(g), TVI_ROOT);
            for (int i = 0; i < 99; ++i)
                Add("Item " + std::to_string(g) + "." + std::to_string(i), group);
            SendMessage(hwnd, TVM_EXPAND, TVE_EXPAND, HTreeItemToLParam(group));
        }
    }
    HWND host;
    HWND hwnd;
};

// range(0) picks whether drawing is turned off while filling; a new Tree on each pass means every
// fill starts from an empty tree.
void BM_Fill10000(benchmark::State& state)
{
    const bool quiet = state.range(0) != 0;
    for (auto _ : state) {
        Tree tree;
        if (quiet)
            SendMessage(tree.hwnd, WM_SETREDRAW, FALSE, 0);
        tree.Fill();
        if (quiet)
            SendMessage(tree.hwnd, WM_SETREDRAW, TRUE, 0);
        benchmark::DoNotOptimize(SendMessage(tree.hwnd, TVM_GETCOUNT, 0, 0));
    }
    state.SetLabel(quiet ? "drawing off while filling" : "drawing on");
}
BENCHMARK(BM_Fill10000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PaintScrolled(benchmark::State& state)
{
    Tree tree;
    // The tree is filled with drawing off so the setup stays short; only the paint is timed.
    SendMessage(tree.hwnd, WM_SETREDRAW, FALSE, 0);
    tree.Fill();
    SendMessage(tree.hwnd, WM_SETREDRAW, TRUE, 0);
    // The position 5000 goes in the high word of wParam; with every group expanded there are
    // 10,000 rows, so this lands about halfway down.
    SendMessage(tree.hwnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 5000), 0);
    // The screen DC is only needed to make a compatible DC and bitmap, so it is released before
    // the loop.
    const HDC screen = GetDC(tree.hwnd);
    const HDC dc = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 300, 400);
    ReleaseDC(tree.hwnd, screen);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    for (auto _ : state)
        SendMessage(tree.hwnd, WM_PRINTCLIENT, ToWParam(dc), 0);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}
BENCHMARK(BM_PaintScrolled)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
