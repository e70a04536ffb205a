// Scroll boxes full of rows: placing the rows of a page with and without holding back the
// scroll ranges, and scrolling a line through many children.

#include "platform/vcl/Application.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/ScrollBox.h"
#include "platform/base/Environment.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/Window.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace vcl;

// Page starts from a reset environment and window system, then builds an application, a 1000 by
// 700 form and a client-aligned scroll box in it.
struct Page {
    Page()
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        Application()->Initialize();
        form = Create<TForm>(Application());
        form->SetBounds(0, 0, 1000, 700);
        box = Create<TScrollBox>(form);
        box->SetAlign(alClient);
        box->SetParent(form);
        // Creating the form's handle gives the scroll box a window too; BM_ScrollALine sends its
        // messages to that handle.
        form->HandleNeeded();
    }
    // Teardown runs in the reverse order of the constructor's setup.
    ~Page()
    {
        DoneApplication();
        win::ResetWindowSystem();
        win::ResetEnvironment();
    }
    // A row as the settings lay them out: a caption and a value label, 40 pixels apart.
    void AddRows(int rows)
    {
        for (int i = 0; i < rows; ++i) {
            TLabel* caption = Create<TLabel>(box);
            caption->SetParent(box);
            // Rows sit 40 pixels apart from y = 70, so 50 rows end near y = 2030 and 250 near y =
            // 10030, both well below the 700-pixel form, which gives the box a vertical range.
            caption->SetBounds(35, 70 + 40 * i, 65, 17);
            caption->SetCaption("Group " + std::to_string(i));
            TLabel* value = Create<TLabel>(box);
            value->SetParent(box);
            value->SetBounds(155, 70 + 40 * i, 140, 17);
            value->SetCaption("1234");
        }
    }
    void Clear()
    {
        // Frees from the last control back, reading the count again on each pass, so the loop ends
        // when the box holds no controls.
        while (box->ControlCount() > 0)
            Free(box->Controls(box->ControlCount() - 1));
    }
    TForm* form = nullptr;
    TScrollBox* box = nullptr;
};

void BM_LayOutRows(benchmark::State& state)
{
    const bool held = state.range(0) != 0;
    const int rows = static_cast<int>(state.range(1));
    Page page;
    for (auto _ : state) {
        // Between Begin and End the box holds back its scroll ranges, so the rows are placed
        // without recomputing the range for each one.
        if (held)
            page.box->BeginScrollRangeUpdate();
        page.AddRows(rows);
        if (held)
            page.box->EndScrollRangeUpdate();
        benchmark::DoNotOptimize(page.box->VertScrollBar()->Range());
        // Removing the rows is taken out of the timing, so only the placing is measured.
        state.PauseTiming();
        page.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
// Four runs: 50 and 250 rows, each with and without the ranges held back.
BENCHMARK(BM_LayOutRows)->ArgNames({ "held", "rows" })->ArgsProduct({ { 0, 1 }, { 50, 250 } });

void BM_ScrollALine(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    Page page;
    page.AddRows(rows);
    const win::HWND h = page.box->Handle();
    bool down = true;
    for (auto _ : state) {
        // The direction alternates on each pass, so the position moves between two values and
        // never stops at the end of the range; each step moves every child.
        win::SendMessage(h, win::WM_VSCROLL, down ? win::SB_LINEDOWN : win::SB_LINEUP, 0);
        down = !down;
    }
    benchmark::DoNotOptimize(page.box->VertScrollBar()->Position());
}
BENCHMARK(BM_ScrollALine)->ArgName("rows")->Arg(50)->Arg(250);

} // namespace

BENCHMARK_MAIN();
