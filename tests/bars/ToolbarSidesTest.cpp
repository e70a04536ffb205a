// Toolbars on the left and right dock sites and the alignment of a whole-row bar's last item.

#include "ToolbarWindowFixture.h"

#include "bars/dxBarEdit.h"
#include "bars/dxBarItem.h"
#include "bars/dxBarItemControl.h"

namespace {

using namespace bars;

using ToolbarSidesTest = ToolbarWindowFixture;

// Both side bars are made before a single Pump, so the two sites are laid out together. Each case
// checks the bar's dock control, its vertical flag, its upright shape, its flush edge and the
// stacking of its first two items.
TEST_F(ToolbarSidesTest, SideSitesStandTheirBarsUprightAtTheFormsEdges)
{
    TdxBar* left = NewBar("Units", dsLeft, { "Unit 1", "Unit 2" });
    TdxBar* right = NewBar("Registers", dsRight, { "Read", "Write", "Compare" });
    Pump();
    struct Case {
        const char* name;
        TdxBar* bar;
        TdxBarDockingStyle style;
    };
    // The client rect is mapped to screen coordinates because WindowRect reports the bar in screen
    // coordinates. The two corners are passed as two POINTs.
    const win::RECT form = [&] {
        win::RECT r {};
        win::GetClientRect(form_->Handle(), &r);
        win::MapWindowPoints(form_->Handle(), win::HWND(), reinterpret_cast<win::POINT*>(&r), 2);
        return r;
    }();
    for (const Case& c : { Case { "left", left, dsLeft }, Case { "right", right, dsRight } }) {
        SCOPED_TRACE(c.name);
        TdxBarControl* control = c.bar->Control();
        ASSERT_TRUE(control);
        EXPECT_EQ(control->DockControl(), Dock(c.style));
        EXPECT_TRUE(control->GetVertical());
        const win::RECT r = WindowRect(c.bar);
        // The bar being taller than wide shows the bar really turned, not only its flag.
        EXPECT_GT(r.bottom - r.top, r.right - r.left) << "upright";
        // A left bar's left edge meets the client's left edge, and a right bar's right edge meets
        // the client's right edge.
        if (c.style == dsLeft)
            EXPECT_EQ(r.left, form.left);
        else
            EXPECT_EQ(r.right, form.right);
        // The items run down the bar, one under the other.
        const win::RECT first = c.bar->ItemLinks()->Items(0)->ItemRect();
        const win::RECT second = c.bar->ItemLinks()->Items(1)->ItemRect();
        // The second item starts exactly at the first one's bottom, with the same left edge: no
        // gap and no sideways shift.
        EXPECT_EQ(second.top, first.bottom);
        EXPECT_EQ(second.left, first.left);
    }
}

TEST_F(ToolbarSidesTest, ARightAlignedLastItemOfAWholeRowBarSitsAtItsEnd)
{
    TdxBar* bar = NewBar("Status", dsTop, { "Ready", "Unit 1" });
    // The settings change while the bar is hidden, and it is shown again afterwards, so the layout
    // checked is the one made with all of them in place.
    bar->SetVisible(false);
    bar->SetWholeRow(true);
    // With no mark at the row's end, the right-aligned item is expected to end exactly at the
    // client width.
    bar->SetShowMark(false);
    bar->ItemLinks()->Items(1)->Item()->SetAlign(iaRight);
    bar->SetVisible(true);
    Pump();
    TdxBarControl* control = bar->Control();
    ASSERT_TRUE(control);
    const win::RECT last = bar->ItemLinks()->Items(1)->ItemRect();
    EXPECT_EQ(last.right, control->ClientWidth());
    // A gap of more than 100 pixels after "Ready" shows the item was pushed to the row's end
    // rather than placed next to it.
    EXPECT_GT(last.left, bar->ItemLinks()->Items(0)->ItemRect().right + 100);
}

// Only a bar's last control may align; a client-aligned one counts with its minimum along the
// row (on a side bar that does not turn its controls: its minimum height) and is then stretched
// over the rest of the row.
TEST_F(ToolbarSidesTest, AClientAlignedLastItemCountsWithItsMinimumAndTakesTheRestOfTheRow)
{
    struct Case {
        const char* name;
        TdxBarDockingStyle style;
        bool rotate;
    };
    const Case cases[] = {
        { "top", dsTop, true },
        { "left, turning its controls", dsLeft, true },
        { "left, upright controls", dsLeft, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TdxBar* bar = NewBar(c.name, c.style, { "Poll" });
        bar->SetVisible(false);
        bar->SetRotateWhenVertical(c.rotate);
        bar->SetWholeRow(true);
        bar->SetShowMark(false);
        bar->ItemLinks()->Items(0)->Item()->SetAlign(iaRight);
        auto* edit = vcl::Create<TdxBarEdit>(form_);
        edit->SetCaption("Unit");
        // A fixed width of 60 gives the edit a definite minimum to count with.
        edit->SetWidth(60);
        edit->SetAlign(iaClient);
        bar->ItemLinks()->Add()->SetItem(edit);
        bar->SetVisible(true);
        Pump();
        TdxBarControl* control = bar->Control();
        ASSERT_TRUE(control);
        TdxBarItemControl* first = bar->ItemLinks()->Items(0)->Control();
        TdxBarItemControl* last = bar->ItemLinks()->Items(1)->Control();
        ASSERT_TRUE(first && last);
        EXPECT_EQ(first->GetAlign(), iaLeft) << "not the last control";
        EXPECT_EQ(last->GetAlign(), iaClient);
        const bool vertical = c.style == dsLeft;
        // Along the row: top gives the minimum width, and left with turning also gives the minimum
        // width. Left with upright controls gives the minimum height.
        const int expected = !vertical ? last->GetMinWidth() : c.rotate ? last->GetMinWidth() : last->GetMinHeight();
        EXPECT_EQ(vertical ? last->GetRealHeight() : last->GetRealWidth(), expected);
        const win::RECT r = last->ItemRect();
        const win::RECT before = first->ItemRect();
        // The edit starts where the button ends: its left edge on a lying bar, its top edge on a
        // side bar.
        EXPECT_EQ(vertical ? r.top : r.left, vertical ? before.bottom : before.right);
        EXPECT_EQ(vertical ? r.bottom : r.right, vertical ? control->ClientHeight() : control->ClientWidth())
            << "stretched to the row's end";
        // Hiding the bar keeps it from sharing the left site with the next case's bar, which is
        // made on the same site.
        bar->SetVisible(false);
    }
}

} // namespace
