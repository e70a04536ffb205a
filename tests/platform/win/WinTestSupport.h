#pragma once

// A recording window class and a clean window system for each test.

#include "platform/win/DefWindowProc.h"
#include "platform/base/Environment.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace wintest {

using win::HWND;
using win::LPARAM;
using win::LRESULT;
using win::UINT;
using win::WPARAM;

struct Entry {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Per-window handlers answer a message themselves (a value) or let DefWindowProc have it.
using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

class Recorder {
    friend class WindowTest;

public:
    static Recorder& Get();
    void Clear();
    std::vector<Entry> Entries();
    // Message numbers for one window (or all when hwnd is null), leaving out the noisy ones
    // (hit tests and cursor queries) unless asked.
    std::vector<UINT> Messages(HWND hwnd = HWND(), bool withNoise = false);
    void SetHandler(HWND hwnd, Handler handler);
    void SetClassHandler(Handler handler); // for messages before the handle is known
    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    std::mutex mutex_;
    std::vector<Entry> entries_;
    std::map<uintptr_t, Handler> handlers_;
    Handler classHandler_;
};

inline constexpr const char* kClass = "RecordedWindow";
inline constexpr const char* kDblClass = "RecordedDblClkWindow";

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    HWND Top(
        int x, int y, int w, int h, win::DWORD style = win::WS_POPUP, win::DWORD ex = 0, HWND owner = HWND());
    HWND Child(HWND parent, int x, int y, int w, int h, win::DWORD style = win::WS_CHILD | win::WS_VISIBLE,
        const char* cls = kClass);
    // Takes and dispatches every message waiting, as a message loop would (with TranslateMessage).
    void Pump();
    Recorder& rec = Recorder::Get();
};

} // namespace wintest
