#include "bars/BarGlobals.h"
#include "bars/dxBarButton.h"
#include "bars/BarHooks.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarHintWindow.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarManagerHints.h"
#include "lookandfeel/cxResourceStrings.h"
#include "platform/rtl/ShortCuts.h"
#include "platform/vcl/Action.h"
#include "platform/vcl/Application.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Form.h"
#include "platform/gdi/Draw.h"
#include "platform/win/Paint.h"
#include "platform/base/Clock.h"
#include "platform/base/Environment.h"
#include "platform/base/InputState.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace bars;

// Records what the hint window was asked to show.
class TFakeHintDisplay : public TdxBarHintDisplay {
public:
    void ActivateHint(win::POINT p, const std::string& text, TdxBarManager*) override
    {
        visible = true;
        at = p;
        shown = text;
        ++activations;
    }
    void HideHint() override { visible = false; }
    bool IsHintVisible() const override { return visible; }

    bool visible = false;
    win::POINT at {};
    std::string shown;
    int activations = 0;
};

// A plain bar window whose rows the test places itself.
class TTestBar : public TCustomdxBarControl {
public:
    using TCustomdxBarControl::TCustomdxBarControl;
    using TCustomdxBarControl::CreateControls;
};

class BarManagerOnABar : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        win::UseVirtualClock(5000);
        vcl::Application()->Initialize();
        dxBarStartup();
        auto display = std::make_unique<TFakeHintDisplay>();
        display_ = display.get();
        SetBarHintDisplay(std::move(display));
        vcl::Application()->CreateForm(form_);
        form_->SetBounds(100, 100, 300, 200);
        manager_ = vcl::Create<TdxBarManager>(form_);
        links_ = std::make_unique<TdxBarItemLinks>(manager_);
        open_ = Button("Open|Opens a settings file");
        save_ = Button("Save");
        links_->Add()->SetItem(open_);
        links_->Add()->SetItem(save_);
        bar_ = vcl::Create<TTestBar>(form_, links_.get());
        bar_->SetParent(form_);
        bar_->SetBounds(10, 10, 100, 40);
        bar_->SetVisible(true);
        form_->Show();
        bar_->HandleNeeded();
        bar_->CreateControls();
        Row(open_)->SetItemRect({ 0, 0, 100, 20 });
        Row(save_)->SetItemRect({ 0, 20, 100, 40 });
    }
    void TearDown() override
    {
        // The bar window goes before the links it shows.
        if (bar_)
            vcl::Free(bar_);
        bar_ = nullptr;
        links_.reset();
        vcl::DoneApplication();
        dxBarShutdown();
        lookandfeel::cxResetResourceStrings();
        win::UseRealClock();
        win::ResetWindowSystem();
        win::ResetEnvironment();
    }
    TdxBarButton* Button(const std::string& hint)
    {
        auto* item = vcl::Create<TdxBarButton>(form_);
        item->SetCategory(0);
        item->SetCaption(hint.substr(0, hint.find('|')));
        item->SetHint(hint);
        return item;
    }
    TdxBarItemControl* Row(TdxBarItem* item) { return item->GetLinks(0)->Control(); }
    // The pointer rests on the item's row and the bar selects it.
    void Hover(TdxBarItem* item)
    {
        const win::RECT r = Row(item)->ItemRect();
        win::POINT p { r.left + 5, r.top + 5 };
        win::ClientToScreen(bar_->Handle(), &p);
        win::SetCursorPos(p.x, p.y);
        cursor_ = p;
        manager_->SetSelectedItem(Row(item));
        manager_->HintActivate(true, std::string());
    }
    void Leave()
    {
        manager_->SetSelectedItem(nullptr);
        manager_->HintActivate(true, std::string());
    }
    void Advance(uint64_t ms)
    {
        win::AdvanceClock(ms);
        win::MSG m;
        while (win::PeekMessage(&m, win::HWND(), 0, 0, win::PM_REMOVE))
            win::DispatchMessage(&m);
    }
    // The text shown once the pause has passed, or nullopt.
    std::optional<std::string> HintAfterPause(TdxBarItem* item)
    {
        display_->visible = false;
        display_->shown.clear();
        KillHintTimer();
        KillHintReshowTimer();
        Hover(item);
        Advance(kHintShowPause);
        if (!display_->visible)
            return std::nullopt;
        return display_->shown;
    }

    TFakeHintDisplay* display_ = nullptr;
    vcl::TForm* form_ = nullptr;
    TdxBarManager* manager_ = nullptr;
    std::unique_ptr<TdxBarItemLinks> links_;
    TTestBar* bar_ = nullptr;
    TdxBarButton* open_ = nullptr;
    TdxBarButton* save_ = nullptr;
    win::POINT cursor_ {};
};

TEST_F(BarManagerOnABar, PauseShowTimeAndQuickReshowRunOnTheClock)
{
    Hover(open_);
    Advance(kHintShowPause - 1);
    EXPECT_FALSE(display_->visible) << "the pause has not passed";
    Advance(1);
    ASSERT_TRUE(display_->visible);
    EXPECT_EQ(display_->shown, "Open");
    EXPECT_EQ(display_->at.x, cursor_.x);
    EXPECT_EQ(display_->at.y, cursor_.y + kHintOffsetY);
    Advance(kHintHidePause - 1);
    EXPECT_TRUE(display_->visible);
    Advance(1);
    EXPECT_FALSE(display_->visible) << "hidden after the show time";
    EXPECT_FALSE(HintTimerRunning());

    // Shown again, then the pointer leaves the items and comes back onto another within 400 ms:
    // no pause.
    Hover(open_);
    Advance(kHintShowPause);
    ASSERT_TRUE(display_->visible);
    Leave();
    EXPECT_FALSE(display_->visible);
    EXPECT_TRUE(HintQuickReshow());
    Advance(kHintReshowPause - 1);
    Hover(save_);
    EXPECT_TRUE(display_->visible) << "the next item's hint shows at once";
    EXPECT_EQ(display_->shown, "Save");

    // Moving straight from one shown hint to the next item replaces it at once.
    Hover(open_);
    EXPECT_EQ(display_->shown, "Open");

    // After more than 400 ms away from the items the pause applies again.
    Leave();
    Advance(kHintReshowPause);
    EXPECT_FALSE(HintQuickReshow());
    Hover(save_);
    EXPECT_FALSE(display_->visible);
    Advance(kHintShowPause);
    EXPECT_TRUE(display_->visible);
}

TEST_F(BarManagerOnABar, TheTextIsTheShortHintWithTheShortCutWhereAsked)
{
    struct Case {
        const char* hint;
        bool enabled;
        bool showForDisabled;
        bool shortCutInHint;
        bool applicationShortCuts;
        std::optional<std::string> shown;
    };
    const Case cases[] = {
        { "Open|Opens a settings file", true, true, false, false, "Open" },
        { "|Only a long part", true, true, false, false, std::nullopt },
        { "", true, true, false, false, std::nullopt },
        { "Open", false, false, false, false, std::nullopt },
        { "Open", false, true, false, false, "Open" },
        { "Open", true, true, false, true, "Open (Ctrl+O)" },
        { "Open", true, true, true, false, "Open (Ctrl+O)" },
    };
    open_->SetShortCut(rtl::MakeShortCut('O', rtl::scCtrl));
    for (const Case& c : cases) {
        open_->SetHint(c.hint);
        open_->SetEnabled(c.enabled);
        manager_->SetShowHintForDisabledItems(c.showForDisabled);
        manager_->SetShowShortCutInHint(c.shortCutInHint);
        vcl::Application()->SetHintShortCuts(c.applicationShortCuts);
        EXPECT_EQ(HintAfterPause(open_), c.shown) << c.hint << " enabled " << c.enabled;
    }
    open_->SetShortCut(0);
    vcl::Application()->SetHintShortCuts(true);
    EXPECT_EQ(HintAfterPause(open_), "Open") << "no shortcut, no suffix";
}

TEST_F(BarManagerOnABar, NoHintWhereItWouldGetInTheWay)
{
    // The hint of an item in an open menu chain (an active bar window).
    bar_->SetIsActive(true);
    EXPECT_EQ(HintAfterPause(open_), std::nullopt);
    bar_->SetIsActive(false);
    // The manager's hints are off.
    manager_->SetShowHint(false);
    EXPECT_EQ(HintAfterPause(open_), std::nullopt);
    EXPECT_FALSE(HintTimerRunning());
    manager_->SetShowHint(true);
    // An action that refuses the hint silences every item bound to it.
    auto* action = vcl::Create<vcl::TAction>(form_);
    action->SetHint("From the action");
    bool allow = false;
    action->SetOnHint([&allow](std::string&, bool& canShow) { canShow = allow; });
    open_->SetAction(action);
    EXPECT_EQ(HintAfterPause(open_), std::nullopt);
    allow = true;
    EXPECT_EQ(HintAfterPause(open_), "From the action");
    // The pointer has moved off the selected row by the time the pause ends.
    display_->visible = false;
    Hover(open_);
    win::SetCursorPos(cursor_.x, cursor_.y + 20);
    Advance(kHintShowPause);
    EXPECT_FALSE(display_->visible);
}

TEST_F(BarManagerOnABar, ACustomTextShowsWithoutASelectedItem)
{
    manager_->SetSelectedItem(nullptr);
    manager_->HintActivate(true, "Toolbar options");
    Advance(kHintShowPause);
    ASSERT_TRUE(display_->visible);
    EXPECT_EQ(display_->shown, "Toolbar options");
    manager_->HintActivate(false, std::string());
    EXPECT_FALSE(display_->visible);
    EXPECT_FALSE(HintQuickReshow()) << "a hint switched off goes idle";
}

TEST_F(BarManagerOnABar, AManagerThatDiesWhileItsHintWaitsLeavesNothingBehind)
{
    Hover(open_);
    EXPECT_TRUE(HintTimerRunning());
    vcl::Free(bar_);
    bar_ = nullptr;
    links_.reset();
    vcl::Free(form_);
    EXPECT_FALSE(HintTimerRunning());
    Advance(kHintShowPause + kHintHidePause);
    EXPECT_EQ(display_->activations, 0);
}

// The pointer alone drives the hint: moving onto a row selects it, and after the pause the one
// hint window that the managers share shows the row's hint below the pointer.
TEST_F(BarManagerOnABar, ThePointerRestingOnARowShowsItsHintInTheSharedWindow)
{
    SetBarHintDisplay(nullptr);
    display_ = nullptr;
    auto* window = dynamic_cast<TdxBarHintWindow*>(dxBarHintWindow());
    ASSERT_NE(window, nullptr) << "the manager made the shared hint window";
    auto moveTo = [this](TdxBarItem* item) {
        const win::RECT r = Row(item)->ItemRect();
        win::POINT p { r.left + 5, r.top + 5 };
        win::POINT screen = p;
        win::ClientToScreen(bar_->Handle(), &screen);
        win::SetCursorPos(screen.x, screen.y);
        win::SendMessage(bar_->Handle(), win::WM_MOUSEMOVE, 0, win::PointToLParam(p.x, p.y));
        return screen;
    };
    const win::POINT at = moveTo(save_);
    EXPECT_EQ(manager_->SelectedItem(), Row(save_));
    EXPECT_EQ(bar_->Hint(), "Save") << "a hint without a long part is its own long hint";
    Advance(kHintShowPause - 1);
    EXPECT_FALSE(win::IsWindowVisible(window->Handle()));
    Advance(1);
    ASSERT_TRUE(win::IsWindowVisible(window->Handle()));
    EXPECT_EQ(window->Caption(), "Save");
    win::RECT bounds {};
    win::GetWindowRect(window->Handle(), &bounds);
    EXPECT_EQ(bounds.left, at.x);
    EXPECT_EQ(bounds.top, at.y + kHintOffsetY);
    TdxBarHintDisplay* display = BarHintDisplay();
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->IsHintVisible()) << "the display shows through the shared window";

    // The next row within the quick-reshow time: at once, in the same window; its long hint
    // becomes the bar window's.
    moveTo(open_);
    EXPECT_EQ(manager_->SelectedItem(), Row(open_));
    EXPECT_TRUE(win::IsWindowVisible(window->Handle()));
    EXPECT_EQ(window->Caption(), "Open");
    EXPECT_EQ(bar_->Hint(), "Opens a settings file");
    EXPECT_EQ(dxBarHintWindow(), window);

    // The bar window becoming active (a menu chain opening) hides the hint first.
    bar_->SetIsActive(true);
    EXPECT_FALSE(win::IsWindowVisible(window->Handle()));
    bar_->SetIsActive(false);
}

// Where customizing mode's insertion mark goes for a control of a bar with two rows (Open above
// Save): it inverts a band of the bar window, and a second identical call puts it back.
TEST_F(BarManagerOnABar, TheDraggingLineMarksTheEdgeItIsAskedFor)
{
    struct Case {
        const char* what;
        bool onSave;
        bool atPrevious;
        bool after;
        bool saveBeginsGroup;
        int markTop; // the mark's first row in the bar window
    };
    const Case cases[] = {
        { "after the previous row is before this one", true, true, true, false, 14 },
        { "at this row's bottom", true, true, false, false, 34 },
        { "at this row's top", false, false, true, false, 0 },
        { "before the next row", false, false, false, false, 20 },
        { "the next row begins a group: this row's bottom", false, false, false, true, 14 },
    };
    win::HDC dc = win::GetDC(bar_->Handle());
    // The column at x = 50, top to bottom.
    auto column = [dc] {
        std::vector<win::COLORREF> pixels;
        for (int y = 0; y < 40; ++y)
            pixels.push_back(win::GetPixel(dc, 50, y));
        return pixels;
    };
    for (const Case& c : cases) {
        save_->GetLinks(0)->SetBeginGroup(c.saveBeginsGroup);
        Row(save_)->SetItemRect({ 0, 20, 100, 40 });
        TdxBarItemControl* control = Row(c.onSave ? save_ : open_);
        const std::vector<win::COLORREF> before = column();
        manager_->DrawDraggingLine(control, c.atPrevious, c.after, true);
        const std::vector<win::COLORREF> marked = column();
        std::vector<int> changed;
        for (int y = 0; y < 40; ++y)
            if (marked[static_cast<size_t>(y)] != before[static_cast<size_t>(y)])
                changed.push_back(y);
        EXPECT_EQ(changed, (std::vector<int> { c.markTop + 2, c.markTop + 3 })) << c.what;
        manager_->DrawDraggingLine(control, c.atPrevious, c.after, true);
        EXPECT_EQ(column(), before) << c.what << ": the second call erases";
    }
    win::ReleaseDC(bar_->Handle(), dc);
}

} // namespace
