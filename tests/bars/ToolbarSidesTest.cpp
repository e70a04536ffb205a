// Toolbars on the left and right dock sites and the alignment of a whole-row bar's last item.

#include "ToolbarWindowFixture.h"

#include "bars/dxBarItem.h"

namespace {

using namespace bars;

using ToolbarSidesTest = ToolbarWindowFixture;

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
        EXPECT_GT(r.bottom - r.top, r.right - r.left) << "upright";
        if (c.style == dsLeft)
            EXPECT_EQ(r.left, form.left);
        else
            EXPECT_EQ(r.right, form.right);
        // The items run down the bar, one under the other.
        const win::RECT first = c.bar->ItemLinks()->Items(0)->ItemRect();
        const win::RECT second = c.bar->ItemLinks()->Items(1)->ItemRect();
        EXPECT_EQ(second.top, first.bottom);
        EXPECT_EQ(second.left, first.left);
    }
}

TEST_F(ToolbarSidesTest, ARightAlignedLastItemOfAWholeRowBarSitsAtItsEnd)
{
    TdxBar* bar = NewBar("Status", dsTop, { "Ready", "Unit 1" });
    bar->SetVisible(false);
    bar->SetWholeRow(true);
    bar->SetShowMark(false);
    bar->ItemLinks()->Items(1)->Item()->SetAlign(iaRight);
    bar->SetVisible(true);
    Pump();
    TdxBarControl* control = bar->Control();
    ASSERT_TRUE(control);
    const win::RECT last = bar->ItemLinks()->Items(1)->ItemRect();
    EXPECT_EQ(last.right, control->ClientWidth());
    EXPECT_GT(last.left, bar->ItemLinks()->Items(0)->ItemRect().right + 100);
}

} // namespace
