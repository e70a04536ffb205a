#pragma once

// The extra item kinds driven step by step: the steps run one after the other from the message
// loop, each once the input the one before queued has been handled, in the shown menu or on the
// toolbar-like row bar; and what the screen shows under a window.

#include "tests/barsextra/ExtItemsFixture.h"

#include <functional>
#include <memory>
#include <vector>

namespace barsextra::testing {

class ExtItemsStepsFixture : public ExtItemsFixture {
protected:
    ExtItemsStepsFixture() { current_ = this; }
    ~ExtItemsStepsFixture() override { current_ = nullptr; }
    void SetUp() override
    {
        ExtItemsFixture::SetUp();
        form_->SetBounds(0, 0, 600, 300); // room for a row of large buttons
    }

    // Pops the menu up and runs the steps; a menu still open at the end is closed.
    void Steps(std::vector<std::function<void()>> steps) { Run(std::move(steps), true); }
    // Runs the steps without a menu (on the row bar); a menu they opened is closed at the end.
    void BarSteps(std::vector<std::function<void()>> steps) { Run(std::move(steps), false); }

private:
    void Run(std::vector<std::function<void()>> steps, bool popup)
    {
        steps_ = std::move(steps);
        next_ = 0;
        done_ = false;
        // A run that hangs ends here instead of hanging the test.
        const win::UINT_PTR guard
            = win::SetTimer(win::HWND(), 0, 30000, [](win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
                  win::KillTimer(win::HWND(), id);
                  ADD_FAILURE() << "the steps did not end";
                  win::PostQuitMessage(0);
              });
        if (popup) {
            onShown_ = [this] { RunNext(); };
            menu_->Popup(40, 40);
        } else {
            RunNext();
        }
        // Until every step ran and the menus are closed.
        win::MSG msg;
        while ((!done_ || ActiveBarControl()) && win::GetMessage(&msg, win::HWND(), 0, 0) > 0)
            win::DispatchMessage(&msg);
        win::KillTimer(win::HWND(), guard);
        onShown_ = nullptr;
        Drain();
    }
    void RunNext()
    {
        if (next_ >= steps_.size()) {
            // Escape, once the one before has been handled, until the menus are closed.
            done_ = true;
            if (!ActiveBarControl() || ++escapes_ > 5)
                return;
            Key(win::VK_ESCAPE);
        } else {
            escapes_ = 0;
            steps_[next_++]();
        }
        win::SetTimer(win::HWND(), 0, 0, [](win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
            win::KillTimer(win::HWND(), id);
            if (current_)
                current_->RunNext();
        });
    }

protected:
    // The screen under a window and, when it shows, a second one (a drop-down list), grown by
    // `margin`.
    std::unique_ptr<gdi::Surface> Shot(win::HWND window, int margin, win::HWND extra = {}) const
    {
        win::RECT r {};
        win::GetWindowRect(window, &r);
        if (extra && win::IsWindowVisible(extra)) {
            win::RECT e {};
            win::GetWindowRect(extra, &e);
            win::UnionRect(&r, &r, &e);
        }
        win::InflateRect(&r, margin, margin);
        const auto screen = display_->Snapshot();
        r.left = std::max<int>(r.left, 0);
        r.top = std::max<int>(r.top, 0);
        r.right = std::min<int>(r.right, screen->Width());
        r.bottom = std::min<int>(r.bottom, screen->Height());
        auto out = std::make_unique<gdi::Surface>(r.right - r.left, r.bottom - r.top);
        for (int y = 0; y < out->Height(); ++y)
            for (int x = 0; x < out->Width(); ++x)
                out->At(x, y) = screen->At(r.left + x, r.top + y);
        return out;
    }
    // The menu window as the screen shows it, with `extra` (a drop-down list) when it is open.
    std::unique_ptr<gdi::Surface> MenuPicture(win::HWND extra = {})
    {
        TdxBarSubMenuControl* window = menu_->SubMenuControl();
        EXPECT_TRUE(window);
        if (!window)
            return std::make_unique<gdi::Surface>(1, 1);
        window->Update();
        return Shot(window->Handle(), 4, extra);
    }

    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
    bool done_ = false;
    int escapes_ = 0;
    static inline ExtItemsStepsFixture* current_ = nullptr;
};

} // namespace barsextra::testing
