// A form carrying a title bar on a private X server: dragged by the bar, minimised, maximised,
// restored and closed through the bar's buttons and through its system menu, with real pointer
// input.

#include "platform/vcl/Application.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Form.h"
#include "platform/win/CaptionTracking.h"
#include "platform/win/Hooks.h"
#include "platform/base/Kernel.h"
#include "platform/win/MenuTracking.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Window.h"
#include "skin/SUITitleBar.h"
#include "tests/support/x11/X11AppTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

using namespace skin;

namespace {

// Run once when the menu's loop first has nothing to do: the menu is open then.
std::function<void()> menuOpened;

win::LRESULT MenuOpenedHook(int code, win::WPARAM wParam, win::LPARAM lParam)
{
    const auto* cwp = reinterpret_cast<const win::CWPSTRUCT*>(lParam);
    if (code >= 0 && cwp && cwp->message == win::WM_ENTERIDLE && cwp->wParam == win::MSGF_MENU && menuOpened)
        std::exchange(menuOpened, nullptr)();
    return win::CallNextHookEx(win::HHOOK(), code, wParam, lParam);
}

class TitleBarX11Test : public testsupport::X11AppTest {
protected:
    void SetUp() override
    {
        StartX({ 640, 480 }, "the title bar is used on a private Xvfb server.");
        if (!server_)
            return;
        StartSUIPopupMenus();
        hook_ = win::SetWindowsHookEx(
            win::WH_CALLWNDPROC, &MenuOpenedHook, win::HINSTANCE(), win::GetCurrentThreadId());
    }
    void TearDown() override
    {
        if (!server_)
            return;
        win::UnhookWindowsHookEx(hook_);
        menuOpened = nullptr;
        vcl::DoneApplication();
        ShutdownSUIPopupMenus();
        StopX();
    }
    // Its steps may take longer than the base gives them.
    bool PumpUntil(const std::function<bool()>& done)
    {
        return X11AppTest::PumpUntil(done, std::chrono::seconds(5));
    }
    win::RECT Rect() const
    {
        win::RECT r {};
        win::GetWindowRect(form_->Handle(), &r);
        return r;
    }
    // A screen point of the bar.
    win::POINT At(int x, int y) const { return bar_->ClientToScreen({ x, y }); }
    void MakeForm()
    {
        form_ = vcl::Create<vcl::TForm>(vcl::Application());
        form_->SetBorderStyle(vcl::bsNone);
        form_->SetBounds(60, 50, 360, 240);
        bar_ = vcl::Create<TsuiTitleBar>(form_);
        bar_->SetParent(form_);
        bar_->SetUIStyle(WinXP);
        bar_->SetCaption("Tavrinox Live Status");
        form_->Show();
        ASSERT_TRUE(PumpUntil([&] { return win::IsWindowVisible(form_->Handle()); }));
    }
    // Right edges of the WinXP buttons: close, maximise, minimise from the right.
    win::POINT CloseButton() const { return At(bar_->Width() - 13, 15); }
    win::POINT MaxButton() const { return At(bar_->Width() - 35, 15); }
    win::POINT MinButton() const { return At(bar_->Width() - 57, 15); }
    // Opens the system menu by the control box and clicks its entry `row` (0 "Mi&nimize",
    // 1 "Ma&ximize/Restore", 3 "&Close"), once the menu is open.
    void SystemMenu(int row)
    {
        static constexpr int kRowMiddle[] = { 13, 34, 0, 60 };
        menuOpened = [this, row] {
            win::RECT r {};
            win::GetWindowRect(win::detail::OpenMenuWindows().at(0), &r);
            server_->Click({ r.left + 40, r.top + kRowMiddle[row] });
        };
        server_->Click(At(10, 15));
        ASSERT_TRUE(PumpUntil([] { return !menuOpened && win::detail::OpenMenuWindows().empty(); }));
    }

    vcl::TForm* form_ = nullptr;
    TsuiTitleBar* bar_ = nullptr;
    win::HHOOK hook_;
};

TEST_F(TitleBarX11Test, DraggedMinimisedMaximisedRestoredAndClosedByTheBar)
{
    MakeForm();
    // Dragged by the caption.
    const win::POINT grab = At(150, 15);
    server_->MoveTo(grab);
    server_->ButtonDown(1);
    ASSERT_TRUE(PumpUntil([&] { return win::detail::SizeMoveWindow() == form_->Handle(); }));
    for (int step = 1; step <= 4; ++step) {
        server_->MoveTo({ grab.x + 10 * step, grab.y + 8 * step });
        PumpUntil([&] { return Rect().left == 60 + 10 * step; });
    }
    server_->ButtonUp(1);
    ASSERT_TRUE(PumpUntil([&] { return Rect().left == 100 && Rect().top == 82; }))
        << "at " << Rect().left << ", " << Rect().top;

    // Maximised and restored by the maximise button.
    server_->Click(MaxButton());
    ASSERT_TRUE(PumpUntil([&] { return form_->WindowState() == vcl::wsMaximized; }));
    ASSERT_TRUE(PumpUntil([&] { return Rect().right - Rect().left >= 640; }));
    server_->Click(MaxButton());
    ASSERT_TRUE(PumpUntil([&] { return form_->WindowState() == vcl::wsNormal; }));
    ASSERT_TRUE(PumpUntil([&] { return Rect().left == 100 && Rect().right - Rect().left == 360; }));

    // Minimised by its button, shown again.
    server_->Click(MinButton());
    ASSERT_TRUE(PumpUntil([&] { return win::IsIconic(form_->Handle()); }));
    form_->SetWindowState(vcl::wsNormal);
    ASSERT_TRUE(
        PumpUntil([&] { return !win::IsIconic(form_->Handle()) && win::IsWindowVisible(form_->Handle()); }));

    // The system menu: maximise, restore, minimise.
    SystemMenu(1); // Ma&ximize/Restore
    ASSERT_TRUE(PumpUntil([&] { return form_->WindowState() == vcl::wsMaximized; }));
    SystemMenu(1);
    ASSERT_TRUE(PumpUntil([&] { return form_->WindowState() == vcl::wsNormal; }));
    SystemMenu(0); // Mi&nimize
    ASSERT_TRUE(PumpUntil([&] { return win::IsIconic(form_->Handle()); }));
    form_->SetWindowState(vcl::wsNormal);
    ASSERT_TRUE(
        PumpUntil([&] { return win::IsWindowVisible(form_->Handle()) && !win::IsIconic(form_->Handle()); }));

    // Closed by the system menu, shown again, closed by the close button.
    SystemMenu(3); // &Close
    ASSERT_TRUE(PumpUntil([&] { return !win::IsWindowVisible(form_->Handle()); }));
    form_->Show();
    ASSERT_TRUE(PumpUntil([&] { return win::IsWindowVisible(form_->Handle()); }));
    server_->Click(CloseButton());
    ASSERT_TRUE(PumpUntil([&] { return !win::IsWindowVisible(form_->Handle()); }));
}

} // namespace
