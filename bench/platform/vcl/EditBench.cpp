// Typing into a large multi-line edit: every character is laid out again before the next one.

#include "platform/gdi/Font.h"
#include "platform/gdi/GdiObject.h"
#include "platform/stdwin/EditWindow.h"
#include "platform/win/EditControl.h"
#include "platform/base/Environment.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

using namespace win;

// About 100 kB of text in lines of prose.
std::string LargeText()
{
    std::string text;
    // Lines are appended until the text reaches 100 kB; the CRLF ends give the edit real line
    // breaks, and each line is long enough to wrap at 400 pixels.
    for (int i = 0; text.size() < 100 * 1024; ++i)
        text += "Line " + std::to_string(i) + " of a long memo with words enough to wrap at the edge\r\n";
    return text;
}

void TypeIntoLargeMemo(benchmark::State& state, DWORD style)
{
    // The window system is reset here and again at the end, so each benchmark starts from, and
    // leaves behind, an empty window system.
    ResetWindowSystem();
    vcl::RegisterEditClass();
    HWND top = CreateWindowEx(0, "EDIT", "", WS_POPUP | WS_VISIBLE | ES_MULTILINE | WS_VSCROLL | style, 0, 0,
        400, 300, HWND(), HMENU(), HINSTANCE(), nullptr);
    LOGFONT lf;
    lf.lfHeight = -11;
    std::strcpy(lf.lfFaceName, "Tahoma");
    HFONT font = CreateFontIndirect(&lf);
    SendMessage(top, WM_SETFONT, ToWParam(font), 0);
    const std::string text = LargeText();
    SetWindowText(top, text.c_str());
    // Start and end of the selection are both the middle of the text, an empty selection there, so
    // each typed character is inserted in the middle of the memo.
    SendMessage(top, EM_SETSEL, text.size() / 2, static_cast<LPARAM>(text.size() / 2));
    // Scrolls the caret into view so that the repaint after each character covers the text around
    // the insertion point.
    SendMessage(top, EM_SCROLLCARET, 0, 0);
    for (auto _ : state) {
        // A repeat count of 1 in lParam types one 'a'; UpdateWindow makes the edit paint the
        // change before the next character is sent.
        SendMessage(top, WM_CHAR, 'a', 1);
        UpdateWindow(top);
    }
    state.SetItemsProcessed(state.iterations());
    DestroyWindow(top);
    DeleteObject(font);
    ResetWindowSystem();
}

void BM_TypeIntoWrappedMemo(benchmark::State& state)
{
    TypeIntoLargeMemo(state, 0);
}
void BM_TypeIntoUnwrappedMemo(benchmark::State& state)
{
    // ES_AUTOHSCROLL with a horizontal scroll bar turns off word wrapping, the case that
    // BM_TypeIntoWrappedMemo lacks.
    TypeIntoLargeMemo(state, ES_AUTOHSCROLL | WS_HSCROLL);
}

BENCHMARK(BM_TypeIntoWrappedMemo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeIntoUnwrappedMemo)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
