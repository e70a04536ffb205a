/*
 * Checks a track bar against its window's own scroll and custom-draw messages, with the clock
 * virtual so auto-repeat advances only when the test says. SetUp wraps the bar's WindowProc to log
 * each reflected scroll message as "code [position] @current", where current is the bar's position
 * read from its window. OnChange calls are counted in changes, and a test can set onNotify to
 * answer CN_NOTIFY itself. The tests drive keys, thumb drags and held clicks, replace drawing
 * stages, and compare a bar with a window against one without under random values. They also read
 * values from form resources and take a golden image.
 */
#include "platform/vcl/TrackBar.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/GdiObject.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormStream.h"
#include "platform/base/Clock.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Notify.h"
#include "platform/base/SysColors.h"
#include "platform/win/TrackBarControl.h"
#include "platform/base/VirtualKeys.h"
#include "tests/platform/vcl/CommonControlFixture.h"
#include "tests/support/golden/Golden.h"

#include <string>
#include <vector>

namespace {

using namespace vcl;
using vcltest::ColorAt;

class TrackBarTest : public vcltest::CommonControlTest {
protected:
    void SetUp() override
    {
        CommonControlTest::SetUp();
        win::UseVirtualClock();
        bar = Create<TTrackBar>(form);
        bar->SetParent(form);
        bar->SetBounds(10, 10, 200, 45);
        bar->OnChange = [this](TObject*) { ++changes; };
        // What the parent hears, as the codes and positions the bar reflects back to itself.
        auto inner = bar->WindowProc;
        // The bar's old handler is captured and runs after the logging, unless onNotify reports
        // the message as handled.
        bar->WindowProc = [this, inner](TMessage& m) {
            if (m.Msg == CN_HSCROLL || m.Msg == CN_VSCROLL) {
                // The low word of WParam holds the scroll code, which indexes codeNames.
                const auto code = static_cast<win::UINT>(m.WParam & 0xFFFF);
                std::string s = codeNames[code];
                // Only the thumb codes carry a position in the high word; for example, a drag to
                // the end logs "thumbtrack 100 @100".
                if (code == win::TB_THUMBTRACK || code == win::TB_THUMBPOSITION)
                    s += " " + std::to_string(static_cast<int>((m.WParam >> 16) & 0xFFFF));
                s += " @" + std::to_string(win::SendMessage(bar->Handle(), win::TBM_GETPOS, 0, 0));
                codes.push_back(s);
            }
            // A handler returning true has set m.Result itself, so the default handling is
            // skipped.
            if (m.Msg == CN_NOTIFY && onNotify) {
                if (onNotify(m))
                    return;
            }
            inner(m);
        };
    }
    void TearDown() override
    {
        // The base teardown runs while the virtual clock is still in use, and the real clock is
        // restored after it.
        CommonControlTest::TearDown();
        win::UseRealClock();
    }
    win::RECT Thumb()
    {
        win::RECT r;
        win::SendMessage(bar->Handle(), win::TBM_GETTHUMBRECT, 0, reinterpret_cast<win::LPARAM>(&r));
        return r;
    }
    win::POINT ThumbCentre()
    {
        const win::RECT r = Thumb();
        return bar->ClientToScreen({ (r.left + r.right) / 2, (r.top + r.bottom) / 2 });
    }
    void Key(int vk)
    {
        display->PressKey(vk);
        Pump();
    }

    // The names are in the order of the TB_ codes 0 to 8, so the code indexes the array directly.
    const char* codeNames[9] = { "lineup", "linedown", "pageup", "pagedown", "thumbposition", "thumbtrack",
        "top", "bottom", "endtrack" };
    TTrackBar* bar = nullptr;
    std::vector<std::string> codes;
    int changes = 0;
    std::function<bool(TMessage&)> onNotify;
};

TEST_F(TrackBarTest, KeysMoveByLinesPagesAndToTheEnds)
{
    ShowForm();
    bar->SetFocus();
    Key(win::VK_RIGHT);
    Key(win::VK_END);
    Key(win::VK_PRIOR);
    Key(win::VK_UP);
    Key(win::VK_HOME);
    Key(win::VK_LEFT);
    Key(win::VK_NEXT);
    // Traced from 0 in the default range 0 to 10: Right gives 1 and End gives 10. PgUp gives 8 (a
    // page of 2), Up gives 7, Home gives 0, Left stays at 0 and PgDn gives 2. Each key ends with
    // endtrack.
    EXPECT_EQ(codes,
        (std::vector<std::string> { "linedown @1", "endtrack @1", "bottom @10", "endtrack @10", "pageup @8",
            "endtrack @8", "lineup @7", "endtrack @7", "top @0", "endtrack @0", "lineup @0", "endtrack @0",
            "pagedown @2", "endtrack @2" }));
    EXPECT_EQ(bar->Position(), 2);
    // That is 7 keys, each giving a move message and an endtrack, and each message firing OnChange
    // once.
    EXPECT_EQ(changes, 14) << "every message the bar hears ends in OnChange";
}

TEST_F(TrackBarTest, DraggingTheThumbTracksThenSettles)
{
    bar->SetMax(100);
    bar->SetPosition(20);
    ShowForm();
    changes = 0;
    const win::POINT from = ThumbCentre();
    display->Press(win::MouseButton::Left, from);
    Pump();
    EXPECT_TRUE(codes.empty()) << "taking the thumb moves nothing";
    // The mouse goes 40 px right and 15 px below the bar; the thumb keeps following while the
    // button is held.
    display->MoveMouse({ from.x + 40, from.y + 15 }); // off the bar across: the thumb still follows
    Pump();
    display->MoveMouse({ from.x + 1000, from.y });
    Pump();
    display->Release(win::MouseButton::Left, { from.x + 1000, from.y });
    Pump();
    ASSERT_EQ(codes.size(), 4u);
    // Skips the 11 characters of "thumbtrack " to read the tracked position of the first move.
    const int mid = std::stoi(codes[0].substr(11));
    EXPECT_GT(mid, 20);
    EXPECT_LT(mid, 100);
    EXPECT_EQ(codes[1], "thumbtrack 100 @100");
    EXPECT_EQ(codes[2], "thumbposition 100 @100");
    EXPECT_EQ(codes[3], "endtrack @100");
    EXPECT_EQ(bar->Position(), 100);
    EXPECT_EQ(changes, 4);

    // The thumb's centre follows the mouse: dragging back to where it started gives 20 again.
    codes.clear();
    const win::POINT at = ThumbCentre();
    // A three-step drag back to the starting point must give position 20 again, so the thumb's
    // centre tracks the mouse.
    display->Drag(at, from, 3);
    Pump();
    EXPECT_EQ(codes.back(), "endtrack @20");
}

TEST_F(TrackBarTest, HoldingBesideTheThumbPagesUntilItArrives)
{
    bar->SetMax(100);
    bar->SetPageSize(10);
    ShowForm();
    // At x = 150, the point lies right of the thumb at position 0, level with its middle.
    const win::POINT target = bar->ClientToScreen({ 150, (Thumb().top + Thumb().bottom) / 2 });
    display->Press(win::MouseButton::Left, target);
    Pump();
    EXPECT_EQ(codes, std::vector<std::string> { "pagedown @10" });
    // Twenty 100 ms ticks give the held press time to repeat pages until the thumb reaches the
    // mouse.
    for (int i = 0; i < 20; ++i) {
        win::AdvanceClock(100);
        Pump();
    }
    display->Release(win::MouseButton::Left, target);
    Pump();
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes.back(), "endtrack @" + std::to_string(bar->Position()));
    const win::RECT thumb = Thumb();
    EXPECT_LE(thumb.left, 150) << "stopped once under the mouse";
    // The thumb's right edge, plus a 10 px margin, must reach the mouse's x.
    EXPECT_GE(thumb.right + 10, 150);
    EXPECT_GT(bar->Position(), 50);
}

TEST_F(TrackBarTest, CustomDrawStagesArriveAndCanReplaceParts)
{
    std::vector<std::string> stages;
    // Each custom-draw notification is logged with its stage and item. The item name is indexed by
    // dwItemSpec: 0 for the whole bar, then the tics, thumb and channel codes.
    onNotify = [&](TMessage& m) {
        const auto* cd = reinterpret_cast<const win::NMCUSTOMDRAW*>(m.LParam);
        if (cd->hdr.code != win::NM_CUSTOMDRAW)
            return false;
        EXPECT_EQ(cd->hdr.hwndFrom, bar->Handle());
        const char* items[] = { "bar", "tics", "thumb", "channel" };
        stages.push_back(std::string(cd->dwDrawStage == win::CDDS_PREPAINT   ? "pre "
                                 : cd->dwDrawStage == win::CDDS_POSTPAINT    ? "post "
                                 : cd->dwDrawStage == win::CDDS_ITEMPREPAINT ? "itempre "
                                                                             : "itempost ")
            + items[cd->dwItemSpec]);
        // Asking for item and post-paint notifications here is what makes the item stages arrive
        // at all.
        if (cd->dwDrawStage == win::CDDS_PREPAINT)
            m.Result = win::CDRF_NOTIFYITEMDRAW | win::CDRF_NOTIFYPOSTPAINT;
        else if (cd->dwDrawStage == win::CDDS_ITEMPREPAINT && cd->dwItemSpec == win::TBCD_THUMB) {
            // The thumb becomes a red block of our own.
            const win::HBRUSH red = win::CreateSolidBrush(win::RGB(255, 0, 0));
            win::FillRect(cd->hdc, &cd->rc, red);
            win::DeleteObject(red);
            // Skipping the default means the thumb gets no itempost stage and no default drawing
            // over the red block.
            m.Result = win::CDRF_SKIPDEFAULT;
        } else if (cd->dwDrawStage == win::CDDS_ITEMPREPAINT)
            m.Result = win::CDRF_NOTIFYPOSTPAINT;
        else
            m.Result = win::CDRF_DODEFAULT;
        return true;
    };
    ShowForm();
    stages.clear();
    bar->Invalidate();
    const auto px = Pixels(bar->Handle());
    ASSERT_FALSE(stages.empty());
    EXPECT_EQ(stages,
        (std::vector<std::string> { "pre bar", "itempre tics", "itempost tics", "itempre channel",
            "itempost channel", "itempre thumb", "post bar" }));
    const win::RECT t = Thumb();
    EXPECT_EQ(ColorAt(*px, (t.left + t.right) / 2, (t.top + t.bottom) / 2), win::RGB(255, 0, 0));
    // The corner is red as well, so no default thumb was drawn over the block.
    EXPECT_EQ(ColorAt(*px, t.left, t.top), win::RGB(255, 0, 0)) << "no default thumb over it";
}

// The same random values given to a bar with a window and to one without leave both at the
// same place and tell OnChange as often, window recreations included.
TEST_F(TrackBarTest, WithAndWithoutAWindowTheSameValuesGiveTheSamePositions)
{
    // This bar never gets a parent, so it keeps no window while the other has one.
    auto* bare = Create<TTrackBar>(form);
    int bareChanges = 0;
    bare->OnChange = [&](TObject*) { ++bareChanges; };
    ShowForm();
    ASSERT_TRUE(bar->HandleAllocated());
    ASSERT_FALSE(bare->HandleAllocated());
    // Fixed seed with the same generator as the tool bar test; each step applies one operation to
    // both bars.
    uint64_t state = 21;
    auto rnd = [&state](int n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((state >> 33) % static_cast<uint64_t>(n));
    };
    for (int step = 0; step < 2000; ++step) {
        const int op = rnd(5);
        // Values run from -20 to 39, so minimums above maximums and positions outside the range
        // both occur.
        const int v = rnd(60) - 20;
        std::string what;
        for (TTrackBar* b : { bar, bare }) {
            switch (op) {
            case 0:
                b->SetMin(v);
                what = "min " + std::to_string(v);
                break;
            case 1:
                b->SetMax(v);
                what = "max " + std::to_string(v);
                break;
            case 2:
            case 3:
                b->SetPosition(v);
                what = "position " + std::to_string(v);
                break;
            default:
                // Toggling the tick style rebuilds the window, which must keep the range and
                // position and add no extra OnChange.
                b->SetTickStyle(b->TickStyle() == tsAuto ? tsNone : tsAuto); // a new window
                what = "recreate";
                break;
            }
        }
        SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
        ASSERT_EQ(bar->Min(), bare->Min());
        ASSERT_EQ(bar->Max(), bare->Max());
        ASSERT_LE(bar->Min(), bar->Max());
        ASSERT_EQ(bar->Position(), bare->Position());
        ASSERT_GE(bar->Position(), bar->Min());
        ASSERT_LE(bar->Position(), bar->Max());
        ASSERT_EQ(changes, bareChanges);
    }
}

TEST_F(TrackBarTest, ValuesReadFromAFormResourceSettleIntoOneRange)
{
    struct Case {
        const char* values;
        int min, max, position;
    };
    // The properties are read in the order written. A position of 30 beyond Max 20 settles at 20,
    // and -4 settles at the later Min of 2. Min 8 followed by Max 5 collapses all three values to
    // 8.
    const Case cases[] = {
        { "Max = 20\n    Min = 5\n    Position = 30", 5, 20, 20 },
        { "Position = -4\n    Min = 2\n    Max = 9", 2, 9, 2 },
        { "Min = 8\n    Max = 5\n    Position = 6", 8, 8, 8 },
    };
    RegisterClasses({ TTrackBar::StaticClass() });
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        TForm* f = Create<TForm>(Application());
        // Each case gets its own form name and a fresh form owned by the application, which is
        // freed at the end of the pass.
        ReadComponentResText(f,
            "object Form" + std::to_string(++n) + ": TForm\n  object Bar: TTrackBar\n    " + c.values
                + "\n  end\nend\n");
        auto* b = dynamic_cast<TTrackBar*>(f->FindComponent("Bar"));
        ASSERT_TRUE(b);
        EXPECT_FALSE(b->HandleAllocated());
        EXPECT_EQ(b->Min(), c.min);
        EXPECT_EQ(b->Max(), c.max);
        EXPECT_EQ(b->Position(), c.position);
        Free(f);
    }
}

TEST_F(TrackBarTest, ClassicLook)
{
    // Four bars go into the golden image: a default one, one with ticks on top every 5, one with
    // both tick rows, a manual tick at 4 and a selection from 2 to 6, and a vertical one.
    form->SetColor(clBtnFace);
    bar->SetBounds(4, 4, 150, 34);
    bar->SetPosition(3);
    auto* top = Create<TTrackBar>(form);
    top->SetParent(form);
    top->SetBounds(4, 44, 150, 34);
    top->SetTickMarks(tmTopLeft);
    top->SetMax(20);
    top->SetFrequency(5);
    top->SetPosition(15);
    auto* both = Create<TTrackBar>(form);
    both->SetParent(form);
    both->SetBounds(4, 84, 150, 40);
    both->SetTickMarks(tmBoth);
    both->SetTickStyle(tsManual);
    both->SetTick(4);
    both->SetSelStart(2);
    both->SetSelEnd(6);
    both->SetPosition(6);
    auto* up = Create<TTrackBar>(form);
    up->SetParent(form);
    up->SetOrientation(trVertical);
    up->SetBounds(160, 4, 34, 120);
    up->SetPosition(7);
    ShowForm();
    EXPECT_GOLDEN(*Crop({ 0, 0, 200, 128 }), "vcl/trackbar");
    EXPECT_NE(GetClass("TTrackBar"), nullptr);
}

} // namespace
