#include "platform/classes/ClassFactory.h"
#include "platform/vcl/HintWindow.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Panel.h"
#include "platform/base/Clock.h"
#include "platform/base/VirtualKeys.h"
#include "tests/platform/vcl/PanelTestSupport.h"
#include "tests/support/golden/Golden.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vcl;
using paneltest::ContainerTest;

// A panel that rewrites its hint (or refuses it) when asked through CM_HINTSHOW.
class THintProbe : public TPanel {
    VCL_DECLARE_CLASS(THintProbe, TPanel)
    using TPanel::TPanel;
    std::string replacement;
    bool refuse = false;
    int pause = -1;
    void Dispatch(TMessage& m) override
    {
        if (m.Msg == CM_HINTSHOW) {
            auto* info = reinterpret_cast<THintInfo*>(m.LParam);
            EXPECT_EQ(info->HintControl, this);
            if (!replacement.empty())
                info->HintStr = replacement;
            m.Result = refuse ? 1 : 0;
            return;
        }
        if (m.Msg == CM_HINTSHOWPAUSE && pause >= 0)
            *reinterpret_cast<int*>(m.LParam) = pause;
        TPanel::Dispatch(m);
    }
};
VCL_IMPLEMENT_CLASS(THintProbe)

// A hint window whose descendant takes the border away, as a drop-shadowed look does.
class TBorderlessHint : public THintWindow {
    VCL_DECLARE_CLASS(TBorderlessHint, THintWindow)
    using THintWindow::THintWindow;

protected:
    void CreateParams(TCreateParams& params) override
    {
        THintWindow::CreateParams(params);
        params.Style &= ~win::WS_BORDER;
    }
};
VCL_IMPLEMENT_CLASS(TBorderlessHint)

class HintTimingTest : public ContainerTest {
protected:
    void SetUp() override
    {
        ContainerTest::SetUp();
        win::UseVirtualClock(1000);
        form->SetBounds(100, 100, 300, 200);
        a = NewProbe(10, "Connect|Connects the units");
        b = NewProbe(120, "Settings file");
        ShowAndPaint();
    }
    void TearDown() override
    {
        win::UseRealClock();
        ContainerTest::TearDown();
    }
    THintProbe* NewProbe(int left, const std::string& hint)
    {
        THintProbe* p = Create<THintProbe>(form);
        p->SetBounds(left, 10, 100, 50);
        p->SetParent(form);
        p->SetHint(hint);
        p->SetShowHint(true);
        return p;
    }
    void MoveTo(TControl* c)
    {
        display->MoveMouse(c->ClientToScreen({ 5, 5 }));
        Application()->ProcessMessages();
    }
    void Wait(int ms)
    {
        win::AdvanceClock(static_cast<uint64_t>(ms));
        Application()->ProcessMessages();
    }
    bool Showing() const
    {
        THintWindow* w = Application()->HintWindow();
        return w && w->HandleAllocated() && win::IsWindowVisible(w->Handle());
    }
    std::string Shown() const { return Showing() ? Application()->HintWindow()->Caption() : std::string(); }

    THintProbe* a = nullptr;
    THintProbe* b = nullptr;
};

TEST_F(HintTimingTest, PauseShortPauseAndHidePause)
{
    const int pause = Application()->HintPause();
    const int hide = Application()->HintHidePause();
    const int shortPause = Application()->HintShortPause();
    MoveTo(a);
    Wait(pause - 1);
    EXPECT_FALSE(Showing());
    Wait(1);
    EXPECT_EQ(Shown(), "Connect");
    // Below the pointer, not under it.
    const win::POINT cursor = a->ClientToScreen({ 5, 5 });
    EXPECT_GE(Application()->HintWindow()->Top(), cursor.y + 16);
    EXPECT_EQ(Application()->Hint(), "Connects the units");
    Wait(hide - 1);
    EXPECT_TRUE(Showing());
    Wait(1);
    EXPECT_FALSE(Showing());

    // The next control's hint comes after the short pause while hints are "active".
    MoveTo(b);
    EXPECT_EQ(Application()->Hint(), "Settings file");
    Wait(shortPause);
    EXPECT_EQ(Shown(), "Settings file");

    // Leaving our windows ends that; back on a control it is the full pause again.
    display->MoveMouse({ 700, 500 });
    // The move to no window is eaten by the first look at the queue; its leave comes after.
    Application()->ProcessMessages();
    Application()->ProcessMessages();
    EXPECT_FALSE(Showing());
    MoveTo(a);
    Wait(shortPause);
    EXPECT_FALSE(Showing());
    Wait(pause - shortPause);
    EXPECT_EQ(Shown(), "Connect");
    // A click hides it at once.
    display->Click(a->ClientToScreen({ 30, 30 }));
    Application()->ProcessMessages();
    EXPECT_FALSE(Showing());
}

// Random moves between controls with and without hints, out of the window and back, random waits,
// clicks and keys: a hint shows only the short hint of the control under the pointer, never before
// the short pause has passed since the pointer came, and never longer than the hide pause.
TEST_F(HintTimingTest, RandomMovesAndWaitsShowOnlyTheHintUnderThePointer)
{
    THintProbe* silent = NewProbe(10, "Silent");
    silent->SetBounds(10, 100, 100, 50);
    silent->SetShowHint(false);
    THintProbe* empty = NewProbe(120, "");
    empty->SetBounds(120, 100, 100, 50);
    ShowAndPaint();
    uint64_t state = 41;
    auto rnd = [&state](int n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((state >> 33) % static_cast<uint64_t>(n));
    };
    const int shortPause = Application()->HintShortPause();
    const int hide = Application()->HintHidePause();
    TControl* under = nullptr;
    int sinceArrival = 0; // ms since the pointer came to `under`
    int shownFor = 0; // ms the current hint has shown
    std::string lastShown;
    int showingSteps = 0;
    for (int step = 0; step < 500; ++step) {
        const int op = rnd(20);
        std::string what;
        if (op < 6) {
            TControl* targets[] = { a, b, silent, empty, form, nullptr };
            TControl* to = targets[rnd(6)];
            if (to == form) // right of every control
                display->MoveMouse(form->ClientToScreen({ 235 + rnd(50), 10 + rnd(170) }));
            else if (to)
                display->MoveMouse(to->ClientToScreen({ 3 + rnd(40), 3 + rnd(30) }));
            else
                display->MoveMouse({ 700, 500 });
            Application()->ProcessMessages();
            Application()->ProcessMessages();
            if (to != under)
                sinceArrival = 0;
            under = to;
            what = "move";
        } else if (op < 18) {
            const int ms = rnd(3) == 0 ? rnd(3000) : rnd(200);
            Wait(ms);
            sinceArrival += ms;
            if (Showing())
                shownFor += ms;
            what = "wait " + std::to_string(ms);
        } else if (op == 18 && under && under != form) {
            display->Click(under->ClientToScreen({ 20, 20 }));
            Application()->ProcessMessages();
            what = "click";
        } else {
            display->PressKey(win::VK_SHIFT);
            Application()->ProcessMessages();
            what = "key";
        }
        SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
        if (!Showing()) {
            shownFor = 0;
            lastShown.clear();
            continue;
        }
        ++showingSteps;
        if (Shown() != lastShown)
            shownFor = 0;
        lastShown = Shown();
        ASSERT_TRUE(under == a || under == b) << "a hint over a control without one: " << Shown();
        EXPECT_EQ(Shown(), GetShortHint(static_cast<THintProbe*>(under)->Hint()));
        EXPECT_GE(sinceArrival, shortPause) << "shown before the pause";
        EXPECT_LT(shownFor, hide) << "shown past the hide pause";
    }
    EXPECT_GT(showingSteps, 20) << "the runs show hints";
}

TEST_F(HintTimingTest, TheControlAndOnShowHintDecideTheText)
{
    a->replacement = "From the control";
    MoveTo(a);
    Wait(Application()->HintPause());
    EXPECT_EQ(Shown(), "From the control");

    std::vector<std::string> asked;
    Application()->OnShowHint = [&](std::string& text, bool& canShow, THintInfo& info) {
        asked.push_back(text);
        canShow = info.HintControl != b;
        text += "!";
    };
    MoveTo(b);
    Wait(Application()->HintPause());
    EXPECT_FALSE(Showing());
    MoveTo(a);
    Wait(Application()->HintPause());
    EXPECT_EQ(Shown(), "From the control!");
    EXPECT_EQ(asked, (std::vector<std::string> { "Settings file", "From the control" }));

    Application()->OnShowHint = nullptr;
    b->refuse = true;
    MoveTo(b);
    Wait(Application()->HintPause());
    EXPECT_FALSE(Showing());
    // The control may ask for its own pause.
    a->pause = 50;
    MoveTo(a);
    Wait(50);
    EXPECT_TRUE(Showing());
}

TEST_F(HintTimingTest, ShowHintComesFromTheParentsAndTheApplication)
{
    THintProbe* panel = NewProbe(10, "Panel hint");
    panel->SetBounds(10, 80, 200, 80);
    TLabel* inner = Create<TLabel>(form);
    inner->SetBounds(10, 10, 60, 20);
    inner->SetParent(panel);
    inner->SetCaption("label");
    ShowAndPaint();
    // The label shows hints as its parent does, and has no hint of its own: the panel's.
    EXPECT_TRUE(inner->ShowHint());
    MoveTo(inner);
    Wait(Application()->HintPause());
    EXPECT_EQ(Shown(), "Panel hint");

    // A label that shows no hints leaves it to the parent that does.
    MoveTo(a);
    inner->SetShowHint(false);
    inner->SetHint("Label hint");
    MoveTo(inner);
    EXPECT_EQ(Application()->Hint(), "Label hint");
    Wait(Application()->HintPause());
    EXPECT_EQ(Shown(), "Panel hint");

    // No hints at all while the application shows none.
    Application()->SetShowHint(false);
    MoveTo(b);
    Wait(Application()->HintPause());
    EXPECT_FALSE(Showing());
}

TEST_F(HintTimingTest, TheHintWindowLooksLikeATooltip)
{
    b->SetHint("Settings file|Loads, saves or restores the settings");
    MoveTo(b);
    Wait(Application()->HintPause());
    ASSERT_TRUE(Showing());
    THintWindow* hint = Application()->HintWindow();
    // The whole text fits on one line at the screen's width.
    EXPECT_EQ(hint->Caption(), "Settings file");
    auto pixels = display->WindowPixels(hint->Handle());
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->Width(), hint->Width());
    EXPECT_GOLDEN(*pixels, "vcl/hint-window");
    // A hint near the screen's right and bottom edges stays on the screen.
    win::RECT r = hint->CalcHintRect(300, "Settings file");
    hint->ActivateHint({ 790 - 5, 590 - 5, 790 - 5 + r.right, 590 - 5 + r.bottom }, "Settings file");
    EXPECT_LE(hint->Left() + hint->Width(), 800);
    EXPECT_LE(hint->Top() + hint->Height(), 600);

    // Without the border the whole window is the tooltip's colour up to its edges, also after
    // its frame is asked to repaint.
    auto* borderless = Create<TBorderlessHint>(form);
    borderless->ActivateHint({ 100, 100, 100 + r.right, 100 + r.bottom }, "Settings file");
    Application()->ProcessMessages();
    win::SendMessage(borderless->Handle(), win::WM_NCPAINT, 1, 0);
    auto plain = display->WindowPixels(borderless->Handle());
    ASSERT_NE(plain, nullptr);
    const win::COLORREF info = ColorToRGB(clInfoBk);
    for (const auto& [x, y] : { std::pair { 0, 0 }, { plain->Width() - 1, plain->Height() - 1 } })
        EXPECT_EQ(gdi::ColorFromPixel(plain->At(x, y)) & 0xFFFFFF, info) << x << "," << y;
}

} // namespace
