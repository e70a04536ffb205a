/*
 * Tests how a scroll box derives its scroll ranges from the extents of its visible children and
 * shows a bar only when that range exceeds the client area. Scrolling by position, scroll
 * messages, the wheel, the mouse on the bars and ScrollInView all shift the children by minus the
 * position, so a child's content coordinate is its Left or Top plus the bar's position. The
 * fixture builds a borderless 200 by 100 box so client sizes come out as round numbers. Child,
 * Shows and Scroll are shortcuts for adding panels, reading the bar style bits and sending scroll
 * messages. The final test checks all of these rules together over hundreds of random edits.
 */
#include "platform/vcl/ScrollBox.h"
#include "platform/vcl/Panel.h"
#include "platform/base/Clock.h"
#include "platform/win/ScrollBars.h"
#include "platform/base/SystemMetrics.h"
#include "platform/base/WindowStyles.h"
#include "tests/platform/vcl/PanelTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace vcl;
using paneltest::ContainerTest;

class ScrollBoxTest : public ContainerTest {
protected:
    void SetUp() override
    {
        ContainerTest::SetUp();
        box = Create<TScrollBox>(form);
        // Without a border, the client area is the full 200 by 100 until a bar takes space from
        // it.
        box->SetBorderStyle(bsNone);
        box->SetBounds(0, 0, 200, 100);
        box->SetParent(form);
        ShowAndPaint();
    }
    TPanel* Child(int left, int top, int w, int h)
    {
        // The form owns the panel and frees it; the box is only its parent, and that parenthood is
        // what feeds the box's ranges.
        TPanel* c = Create<TPanel>(form);
        c->SetBounds(left, top, w, h);
        c->SetParent(box);
        return c;
    }
    bool Shows(int style) const
    {
        // A shown bar appears as the WS_VSCROLL or WS_HSCROLL bit in the window style, read here
        // from the window rather than through the wrapper.
        return static_cast<win::DWORD>(win::GetWindowLong(box->Handle(), win::GWL_STYLE)) & style;
    }
    void Scroll(win::UINT msg, win::WORD code, int pos = 0)
    {
        // The code goes in the low word and the thumb position in the high word, cut to 16 bits;
        // lParam 0 addresses the window's own bars rather than a bar control.
        win::SendMessage(box->Handle(), msg, win::MAKEWPARAM(code, static_cast<win::WORD>(pos)), 0);
    }
    TScrollBox* box = nullptr;
};

TEST_F(ScrollBoxTest, RangesFollowTheChildrenAndShowTheBars)
{
    TPanel* a = Child(10, 10, 50, 50);
    // The range is the lowest child edge: top 10 plus height 50 gives 60, within the 100-pixel
    // client height, so no bar is shown.
    EXPECT_EQ(box->VertScrollBar()->Range(), 60);
    EXPECT_FALSE(Shows(win::WS_VSCROLL));
    a->SetTop(280);
    EXPECT_EQ(box->VertScrollBar()->Range(), 330);
    // Moving the child to 280 makes the range 330, over 100, so the vertical bar appears and takes
    // its width out of the client width.
    EXPECT_TRUE(Shows(win::WS_VSCROLL));
    EXPECT_FALSE(Shows(win::WS_HSCROLL));
    const int barWidth = win::GetSystemMetrics(win::SM_CXVSCROLL);
    EXPECT_EQ(box->ClientWidth(), 200 - barWidth);
    win::SCROLLINFO si;
    si.fMask = win::SIF_ALL;
    ASSERT_TRUE(win::GetScrollInfo(box->Handle(), win::SB_VERT, &si));
    EXPECT_EQ(si.nMax, 330);
    // nMax is the range, and the page is reported as the client height plus one, 101, so the
    // largest position is 330 - 101 + 1 = 230, the ScrollPos checked next.
    EXPECT_EQ(si.nPage, 101u);
    EXPECT_EQ(box->VertScrollBar()->ScrollPos(), 230);
    // Wider than the client area that is left beside the vertical bar: both bars.
    Child(150, 0, 200 - barWidth, 10);
    EXPECT_EQ(box->HorzScrollBar()->Range(), 350 - barWidth);
    EXPECT_TRUE(Shows(win::WS_HSCROLL));
    // Children aligned to the far side add their size; a hidden child counts for nothing.
    TPanel* bottom = Create<TPanel>(form);
    bottom->SetHeight(40);
    bottom->SetAlign(alBottom);
    bottom->SetParent(box);
    // The bottom-aligned panel adds its 40 to a's bottom of 330, giving 370; with a hidden, only
    // the new panel's bottom of 10 remains, plus 40, which is 50.
    EXPECT_EQ(box->VertScrollBar()->Range(), 370);
    a->SetVisible(false);
    EXPECT_EQ(box->VertScrollBar()->Range(), 50);
}

TEST_F(ScrollBoxTest, EveryScrollCodeMovesThePositionAndTheChildren)
{
    TPanel* a = Child(0, 0, 50, 500);
    // A 500-pixel child in a 100-pixel client gives a largest position of 400.
    ASSERT_EQ(box->VertScrollBar()->ScrollPos(), 400);
    const int page = box->ClientHeight();
    struct Step {
        win::WORD code;
        int thumb;
        bool tracking;
        int expected;
    };
    // Each step starts from where the previous one left off: a line is 8, a page is one client
    // height, and positions clamp to 0..400, so PAGEUP from 8 stops at 0 and LINEDOWN at 400 stays
    // put.
    const Step steps[] = {
        { win::SB_LINEDOWN, 0, false, 8 },
        { win::SB_LINEDOWN, 0, false, 16 },
        { win::SB_LINEUP, 0, false, 8 },
        { win::SB_PAGEDOWN, 0, false, 8 + page },
        { win::SB_PAGEUP, 0, false, 8 },
        { win::SB_PAGEUP, 0, false, 0 },
        { win::SB_BOTTOM, 0, false, 400 },
        { win::SB_LINEDOWN, 0, false, 400 },
        { win::SB_TOP, 0, false, 0 },
        { win::SB_THUMBTRACK, 120, false, 0 },
        { win::SB_THUMBPOSITION, 120, false, 120 },
        { win::SB_THUMBTRACK, 200, true, 200 },
        { win::SB_THUMBPOSITION, 999, true, 400 },
        { win::SB_ENDSCROLL, 0, true, 400 },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "code " << s.code << " thumb " << s.thumb);
        // Without tracking, SB_THUMBTRACK leaves the position alone and only SB_THUMBPOSITION
        // applies the thumb; with tracking, the track message moves it too, and the out-of-range
        // thumb of 999 clamps to 400.
        box->VertScrollBar()->SetTracking(s.tracking);
        Scroll(win::WM_VSCROLL, s.code, s.thumb);
        EXPECT_EQ(box->VertScrollBar()->Position(), s.expected);
        // Children move by minus the position, so a child at content top 0 sits at -position.
        EXPECT_EQ(a->Top(), -s.expected);
        EXPECT_EQ(win::GetScrollPos(box->Handle(), win::SB_VERT), s.expected);
    }
}

TEST_F(ScrollBoxTest, HorizontalMessagesMoveTheHorizontalBar)
{
    TPanel* a = Child(0, 0, 450, 20);
    // A 450-pixel-wide child in the 200-pixel client: each line is the default increment of 8
    // until SetIncrement raises it to 30, so the next step gives 8 + 30 = 38.
    Scroll(win::WM_HSCROLL, win::SB_LINERIGHT);
    EXPECT_EQ(box->HorzScrollBar()->Position(), 8);
    EXPECT_EQ(a->Left(), -8);
    box->HorzScrollBar()->SetIncrement(30);
    Scroll(win::WM_HSCROLL, win::SB_LINERIGHT);
    EXPECT_EQ(a->Left(), -38);
    // SB_BOTTOM goes to 450 - 200 = 250; the child is only 20 tall, so the vertical position stays
    // at 0.
    Scroll(win::WM_HSCROLL, win::SB_BOTTOM);
    EXPECT_EQ(box->HorzScrollBar()->Position(), 250);
    EXPECT_EQ(box->VertScrollBar()->Position(), 0);
}

TEST_F(ScrollBoxTest, AlignedChildrenStayAlignedToTheScrolledContent)
{
    TPanel* top = Create<TPanel>(form);
    top->SetHeight(30);
    top->SetAlign(alTop);
    top->SetParent(box);
    TPanel* tall = Child(0, 40, 20, 300);
    // An alTop panel scrolls with the content like any other child: at position 100 the panel at
    // content 0 sits at -100, and the child at content 40 sits at -60.
    box->VertScrollBar()->SetPosition(100);
    EXPECT_EQ(top->Top(), -100);
    EXPECT_EQ(tall->Top(), -60);
    // A child added while scrolled is placed in view coordinates and counts from there.
    TPanel* late = Child(0, 50, 20, 20);
    EXPECT_EQ(box->VertScrollBar()->Range(), 340);
    box->VertScrollBar()->SetPosition(0);
    EXPECT_EQ(late->Top(), 150);
    EXPECT_EQ(top->Top(), 0);
}

TEST_F(ScrollBoxTest, TheWheelScrollsUnlessAHandlerTakesIt)
{
    Child(0, 0, 50, 500);
    // One notch down, -120 in the high word, moves the position by 24; the sign comes from the
    // 16-bit value.
    win::SendMessage(box->Handle(), win::WM_MOUSEWHEEL, win::MAKEWPARAM(0, static_cast<win::WORD>(-120)), 0);
    EXPECT_EQ(box->VertScrollBar()->Position(), 24);
    // Half notches add up to one.
    win::SendMessage(box->Handle(), win::WM_MOUSEWHEEL, win::MAKEWPARAM(0, static_cast<win::WORD>(-60)), 0);
    // The first -60 alone leaves the position unchanged; the remainder carries over to the next
    // message.
    EXPECT_EQ(box->VertScrollBar()->Position(), 24);
    win::SendMessage(box->Handle(), win::WM_MOUSEWHEEL, win::MAKEWPARAM(0, static_cast<win::WORD>(-60)), 0);
    EXPECT_EQ(box->VertScrollBar()->Position(), 48);
    win::SendMessage(box->Handle(), win::WM_MOUSEWHEEL, win::MAKEWPARAM(0, 120), 0);
    EXPECT_EQ(box->VertScrollBar()->Position(), 24);

    // The program's own handler moves the position by the delta and says it handled it.
    int seen = 0;
    // The handler gets the raw delta; setting handled suppresses the built-in scroll, so the
    // result is 24 - (-120) = 144, with no further 24 added.
    box->OnMouseWheel = [&](TObject*, TShiftState, int delta, win::POINT, bool& handled) {
        seen = delta;
        box->VertScrollBar()->SetPosition(box->VertScrollBar()->Position() - delta);
        handled = true;
    };
    win::SendMessage(box->Handle(), win::WM_MOUSEWHEEL, win::MAKEWPARAM(0, static_cast<win::WORD>(-120)), 0);
    EXPECT_EQ(seen, -120);
    EXPECT_EQ(box->VertScrollBar()->Position(), 144);
}

TEST_F(ScrollBoxTest, TheWheelOverAChildReachesTheBoxThroughTheDisplay)
{
    TPanel* inner = Child(10, 10, 50, 500);
    inner->SetTabStop(true);
    inner->SetFocus();
    // Taking the focus scrolled as much of the child into view as fits.
    ASSERT_EQ(box->VertScrollBar()->Position(), 10);
    // The point 5,5 inside the child is turned into screen coordinates, so the display delivers
    // the wheel over the child and the box still scrolls: 10 + 24 = 34, which puts the child's
    // content top of 10 at -24.
    const win::POINT at = inner->ClientToScreen({ 5, 5 });
    display->Wheel(-120, at);
    Application()->ProcessMessages();
    EXPECT_EQ(box->VertScrollBar()->Position(), 34);
    EXPECT_EQ(inner->Top(), -24);
}

TEST_F(ScrollBoxTest, HeldRangesAreComputedOnceWhenReleased)
{
    // While updates are held, ten children with bottoms up to 9 * 40 + 30 = 390 leave the range at
    // 0 and the bar hidden; End brings both up to date in one step.
    box->BeginScrollRangeUpdate();
    for (int i = 0; i < 10; ++i)
        Child(0, i * 40, 30, 30);
    EXPECT_EQ(box->VertScrollBar()->Range(), 0);
    EXPECT_FALSE(Shows(win::WS_VSCROLL));
    box->EndScrollRangeUpdate();
    EXPECT_EQ(box->VertScrollBar()->Range(), 390);
    EXPECT_TRUE(Shows(win::WS_VSCROLL));
}

TEST_F(ScrollBoxTest, ScrollInViewBringsAControlAndTheMarginIntoView)
{
    // The second child at 600 keeps the range large enough for the box to scroll far down to the
    // bottom of the view.
    TPanel* far = Child(0, 300, 40, 30);
    Child(0, 600, 40, 30);
    box->VertScrollBar()->SetMargin(5);
    // A control below the view is scrolled up until its bottom plus the margin, 300 + 30 + 5 =
    // 335, meets the client bottom.
    box->ScrollInView(far);
    EXPECT_EQ(box->VertScrollBar()->Position(), 335 - box->ClientHeight());
    EXPECT_EQ(far->Top() + far->Height() + 5, box->ClientHeight());
    // Already in view: nothing moves.
    box->ScrollInView(far);
    EXPECT_EQ(box->VertScrollBar()->Position(), 335 - box->ClientHeight());
    // Above the view: its top (less the margin) comes to the top.
    TPanel* first = Child(0, -50, 10, 10);
    box->ScrollInView(first);
    EXPECT_EQ(first->Top(), 5);
}

TEST_F(ScrollBoxTest, AFixedRangeStopsFollowingTheChildren)
{
    Child(0, 0, 10, 500);
    // Setting a range explicitly turns AutoScroll off, so children added later no longer change
    // it.
    box->VertScrollBar()->SetRange(150);
    EXPECT_FALSE(box->AutoScroll());
    Child(0, 900, 10, 10);
    EXPECT_EQ(box->VertScrollBar()->Range(), 150);
    // 1000 clamps to 150 - 100 = 50, the largest position for the fixed range.
    box->VertScrollBar()->SetPosition(1000);
    EXPECT_EQ(box->VertScrollBar()->Position(), 50);
    // Hiding the bar clears its style bit and returns the position to 0.
    box->VertScrollBar()->SetVisible(false);
    EXPECT_FALSE(Shows(win::WS_VSCROLL));
    EXPECT_EQ(box->VertScrollBar()->Position(), 0);
}

TEST_F(ScrollBoxTest, TheMouseOnTheBarsScrollsTheChildren)
{
    // Time does not move on its own, so a held arrow does not repeat between press and release.
    win::UseVirtualClock(1000);
    TPanel* a = Child(0, 0, 50, 500);
    ShowAndPaint();
    win::SCROLLBARINFO bar;
    ASSERT_TRUE(win::GetScrollBarInfo(box->Handle(), win::OBJID_VSCROLL, &bar));
    // x is the horizontal middle of the vertical bar; each click below uses it at a different
    // height.
    const int x = (bar.rcScrollBar.left + bar.rcScrollBar.right) / 2;
    auto click = [&](win::POINT p) {
        display->Press(win::MouseButton::Left, p);
        Application()->ProcessMessages();
        display->Release(win::MouseButton::Left, p);
        Application()->ProcessMessages();
    };
    // The down arrow: a line.
    click({ x, bar.rcScrollBar.bottom - 3 });
    EXPECT_EQ(box->VertScrollBar()->Position(), 8);
    EXPECT_EQ(a->Top(), -8);
    // Below the thumb: a page.
    click({ x, bar.rcScrollBar.bottom - bar.dxyLineButton - 3 });
    EXPECT_EQ(box->VertScrollBar()->Position(), 8 + box->ClientHeight());
    // The up arrow: a line back.
    click({ x, bar.rcScrollBar.top + 3 });
    EXPECT_EQ(box->VertScrollBar()->Position(), box->ClientHeight());

    // Dragging the thumb with Tracking moves the children while the mouse moves, and the
    // release leaves them where the thumb ends.
    box->VertScrollBar()->SetTracking(true);
    // The thumb has moved since the first lookup, so its place is read again before it is grabbed.
    ASSERT_TRUE(win::GetScrollBarInfo(box->Handle(), win::OBJID_VSCROLL, &bar));
    const win::POINT grab { x, bar.rcScrollBar.top + bar.xyThumbTop + 2 };
    display->Press(win::MouseButton::Left, grab);
    Application()->ProcessMessages();
    const int before = box->VertScrollBar()->Position();
    display->MoveMouse({ grab.x, grab.y + 10 });
    Application()->ProcessMessages();
    EXPECT_GT(box->VertScrollBar()->Position(), before);
    EXPECT_EQ(a->Top(), -box->VertScrollBar()->Position());
    display->MoveMouse({ grab.x, grab.y + 400 });
    Application()->ProcessMessages();
    display->Release(win::MouseButton::Left, { grab.x, grab.y + 400 });
    Application()->ProcessMessages();
    // Releasing 400 pixels down, past the end of the track, leaves the position at its largest,
    // 400.
    EXPECT_EQ(box->VertScrollBar()->Position(), 400);
    EXPECT_EQ(a->Top(), -400);
    win::UseRealClock();
}

// Long random runs of adding, moving, sizing, hiding and freeing children, scrolling by position,
// messages, the wheel and ScrollInView, resizing the box and changing margins, some in held
// range updates: after every step each child keeps its place in the content, the ranges are the
// content's extent, the positions stay in range, and a bar shows exactly when its range exceeds
// the client area.
TEST_F(ScrollBoxTest, RandomEditsKeepTheContentTheRangesAndTheBarsInStep)
{
    struct Placed {
        TPanel* panel;
        int x, y; // in the content
    };
    std::vector<Placed> kids;
    uint64_t state = 31;
    // A 64-bit linear congruential generator with a fixed seed; its upper bits modulo n give a
    // value in 0..n-1, the same sequence on every run.
    auto rnd = [&state](int n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((state >> 33) % static_cast<uint64_t>(n));
    };
    TControlScrollBar* h = box->HorzScrollBar();
    TControlScrollBar* v = box->VertScrollBar();
    auto add = [&] {
        const int x = rnd(500), y = rnd(700);
        // Content coordinates become view coordinates by subtracting the current positions,
        // because a new child is placed where the view shows it.
        TPanel* c = Child(x - h->Position(), y - v->Position(), 5 + rnd(120), 5 + rnd(90));
        kids.push_back({ c, x, y });
    };
    for (int step = 0; step < 400; ++step) {
        Placed* pick
            = kids.empty() ? nullptr : &kids[static_cast<size_t>(rnd(static_cast<int>(kids.size())))];
        // With no children only op 0, add, can be drawn; ops 12 and 13 fall to the default case,
        // held adds.
        const int op = rnd(pick ? 14 : 1);
        std::string what;
        switch (op) {
        case 0:
            add();
            what = "add";
            break;
        case 1:
            pick->x = rnd(500);
            pick->y = rnd(700);
            // A move keeps the size and places the new content coordinates in view terms, as add
            // does.
            pick->panel->SetBounds(pick->x - h->Position(), pick->y - v->Position(), pick->panel->Width(),
                pick->panel->Height());
            what = "move";
            break;
        case 2:
            // Sizing keeps Left and Top, so the content position stored in kids stays valid.
            pick->panel->SetBounds(pick->panel->Left(), pick->panel->Top(), 5 + rnd(200), 5 + rnd(150));
            what = "size";
            break;
        case 3:
            pick->panel->SetVisible(!pick->panel->Visible());
            what = "visible";
            break;
        case 4: {
            Free(pick->panel);
            // pick points into kids, so its index is its offset from data(); pick must not be used
            // after this erase.
            kids.erase(kids.begin() + (pick - kids.data()));
            what = "free";
            break;
        }
        case 5:
            (rnd(2) ? h : v)->SetPosition(rnd(900) - 100);
            what = "position";
            break;
        case 6: {
            const win::WORD codes[] = { win::SB_LINEUP, win::SB_LINEDOWN, win::SB_PAGEUP, win::SB_PAGEDOWN,
                win::SB_TOP, win::SB_BOTTOM, win::SB_THUMBPOSITION };
            // The thumb value of 0..599 matters only for SB_THUMBPOSITION.
            Scroll(rnd(2) ? win::WM_HSCROLL : win::WM_VSCROLL, codes[rnd(7)], rnd(600));
            what = "scroll message";
            break;
        }
        case 7:
            // Perform delivers one notch in either direction straight to the box's own handler.
            box->Perform(win::WM_MOUSEWHEEL,
                win::MAKEWPARAM(0, static_cast<win::WORD>((rnd(2) ? 1 : -1) * 120)), win::MAKELPARAM(10, 10));
            what = "wheel";
            break;
        case 8:
        case 9: {
            box->ScrollInView(pick->panel);
            const TPanel* c = pick->panel;
            // The child is checked only when it is visible and fits with a margin on each side; a
            // larger one cannot lie wholly inside the client area.
            if (c->Visible() && c->Width() + 2 * h->Margin() <= box->ClientWidth()
                && c->Height() + 2 * v->Margin() <= box->ClientHeight()) {
                EXPECT_GE(c->Left(), 0);
                EXPECT_LE(c->Left() + c->Width(), box->ClientWidth());
                EXPECT_GE(c->Top(), 0);
                EXPECT_LE(c->Top() + c->Height(), box->ClientHeight());
            }
            what = "scroll in view";
            break;
        }
        case 10:
            box->SetBounds(0, 0, 60 + rnd(260), 40 + rnd(160));
            what = "resize box";
            break;
        case 11:
            (rnd(2) ? h : v)->SetMargin(rnd(3) * 7);
            what = "margin";
            break;
        default: {
            box->BeginScrollRangeUpdate();
            // One to four children are added while range updates are held, and End must bring the
            // ranges up to date.
            for (int i = rnd(4); i >= 0; --i)
                add();
            box->EndScrollRangeUpdate();
            what = "held adds";
            break;
        }
        }
        ShowAndPaint();
        SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
        // The expected extent is the far edge of the visible children in content coordinates;
        // hidden children must still keep their place.
        int right = 0, bottom = 0;
        for (const Placed& k : kids) {
            ASSERT_EQ(k.panel->Left() + h->Position(), k.x);
            ASSERT_EQ(k.panel->Top() + v->Position(), k.y);
            if (k.panel->Visible()) {
                right = std::max(right, k.x + k.panel->Width());
                bottom = std::max(bottom, k.y + k.panel->Height());
            }
        }
        // Each range is the content extent plus that bar's margin.
        ASSERT_EQ(h->Range(), right + h->Margin());
        ASSERT_EQ(v->Range(), bottom + v->Margin());
        for (TControlScrollBar* bar : { h, v }) {
            const bool vertical = bar == v;
            const int client = vertical ? box->ClientHeight() : box->ClientWidth();
            const bool shown = Shows(vertical ? win::WS_VSCROLL : win::WS_HSCROLL);
            EXPECT_EQ(shown, bar->Range() > client) << (vertical ? "vertical" : "horizontal");
            // ScrollPos is the largest position: the range less the client size, or 0 when the
            // content fits.
            EXPECT_EQ(bar->ScrollPos(), std::max(bar->Range() - client, 0))
                << (vertical ? "vertical" : "horizontal");
            EXPECT_GE(bar->Position(), 0);
            EXPECT_LE(bar->Position(), bar->ScrollPos());
            if (shown) {
                win::SCROLLINFO si;
                si.fMask = win::SIF_ALL;
                ASSERT_TRUE(win::GetScrollInfo(box->Handle(), vertical ? win::SB_VERT : win::SB_HORZ, &si));
                // Whenever the bar is shown, the window's own scroll position must match the
                // wrapper's.
                EXPECT_EQ(si.nPos, bar->Position());
            }
        }
        // Returning at the first failure keeps the trace at the step where the rules first broke.
        if (::testing::Test::HasFailure())
            return;
    }
}

} // namespace
