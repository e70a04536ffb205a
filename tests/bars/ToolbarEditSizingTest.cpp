// Sizing an edit item's width with the mouse on a toolbar in customizing mode: the zones at the
// ends of the selected edit item, the narrowest width, and a release at the old width.

#include "ToolbarWindowFixture.h"

#include "bars/dxBarEdit.h"
#include "bars/dxBarWinControl.h"
#include "platform/win/Input.h"

namespace {

using namespace bars;

class ToolbarEditSizingTest : public ToolbarWindowFixture {
protected:
    void SetUp() override
    {
        ToolbarWindowFixture::SetUp();
        // Customizing: a designed form's manager.
        vcl::Application()->CreateForm(designed_);
        designed_->SetBounds(0, 0, 500, 200);
        designed_->SetDesigning(true);
        designed_->Show();
        designer_ = vcl::Create<TdxBarManager>(designed_);
        ASSERT_TRUE(designer_->GetIsCustomizing());
        bar_ = designer_->Bars()->Add();
        bar_->SetCaption("Units");
        bar_->SetUseRecentItems(false);
        auto* edit = vcl::Create<TdxBarEdit>(designed_);
        edit->SetCaption("Unit");
        edit->SetWidth(80);
        bar_->ItemLinks()->Add()->SetItem(edit);
        bar_->SetDockingStyle(dsTop);
        bar_->SetVisible(true);
        Pump();
        control_ = bar_->Control();
        ASSERT_TRUE(control_);
        link_ = bar_->ItemLinks()->Items(0);
        editControl_ = dynamic_cast<TdxBarEditControl*>(link_->Control());
        ASSERT_TRUE(editControl_);
        // Selecting the edit control is what makes its end zones answer, and the assertion below
        // confirms the bar now treats it as the selected control.
        control_->BarGetFocus(editControl_);
        ASSERT_EQ(control_->SelectedControl(), editControl_);
    }
    // Drags the item's right end by `dx` pixels.
    void DragRightEnd(int dx)
    {
        const win::RECT r = link_->ItemRect();
        // The grab point is two pixels inside the item's right end and halfway down it, converted
        // to screen coordinates for the synthetic input.
        const win::POINT from = control_->ClientToScreen(win::POINT { r.right - 2, (r.top + r.bottom) / 2 });
        const win::POINT to { from.x + dx, from.y };
        MoveTo(from);
        // `EditSizing` must already be set after a plain move, before any button goes down.
        ASSERT_TRUE(control_->EditSizing()) << "the pointer is on the sizing zone";
        win::InputMouseButton(win::MouseButton::Left, true, from);
        Pump();
        // From here on the bar owns mouse capture, so the later move reaches it even outside the
        // item.
        ASSERT_EQ(win::GetCapture(), control_->Handle());
        MoveTo(to);
        // Read while the button is still down, because the release resets `EditSizingWidth` to
        // zero.
        frameWidth_ = control_->EditSizingWidth();
        win::InputMouseButton(win::MouseButton::Left, false, to);
        Pump();
    }
    vcl::TForm* designed_ = nullptr;
    TdxBarManager* designer_ = nullptr;
    TdxBar* bar_ = nullptr;
    TdxBarControl* control_ = nullptr;
    TdxBarItemLink* link_ = nullptr;
    TdxBarEditControl* editControl_ = nullptr;
    // The sizing width the bar showed just before the release, kept for comparison with the width
    // the release stores.
    int frameWidth_ = 0;
};

TEST_F(ToolbarEditSizingTest, TheRightEndSizesTheFieldNeverBelowTwentyPixels)
{
    const int caption = editControl_->GetCaptionWidth();
    // The field's own width: the item rectangle minus the caption part.
    const int before = link_->ItemRect().right - link_->ItemRect().left - caption;
    struct Case {
        const char* name;
        int dx;
        int width;
    };
    const Case cases[] = {
        // Grabbed two pixels inside the end: the end lands 28 pixels further out.
        { "wider", 30, before + 28 },
        { "far narrower than the least", -500, 20 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DragRightEnd(c.dx);
        EXPECT_EQ(link_->UserWidth(), c.width);
        EXPECT_EQ(frameWidth_, c.width) << "the frame showed the width the release leaves";
        EXPECT_EQ(control_->EditSizingWidth(), 0);
        EXPECT_FALSE(win::GetCapture());
        // After each release the bar's control, link and edit control are fetched again and the
        // edit reselected, so the next case starts from a fresh selected item.
        Pump();
        control_ = bar_->Control();
        link_ = bar_->ItemLinks()->Items(0);
        editControl_ = dynamic_cast<TdxBarEditControl*>(link_->Control());
        ASSERT_TRUE(editControl_);
        control_->BarGetFocus(editControl_);
    }
}

TEST_F(ToolbarEditSizingTest, ALostCaptureEndsTheSizingAndLeavesTheWidth)
{
    const int userWidth = link_->UserWidth();
    const win::RECT r = link_->ItemRect();
    const win::POINT from = control_->ClientToScreen(win::POINT { r.right - 2, (r.top + r.bottom) / 2 });
    MoveTo(from);
    ASSERT_TRUE(control_->EditSizing());
    win::InputMouseButton(win::MouseButton::Left, true, from);
    Pump();
    MoveTo(win::POINT { from.x + 40, from.y });
    EXPECT_GT(control_->EditSizingWidth(), 0);
    // Taking capture away mid-drag stands for a lost capture; sizing must stop with the width
    // unchanged.
    win::ReleaseCapture();
    Pump();
    EXPECT_FALSE(control_->EditSizing());
    EXPECT_EQ(control_->EditSizingWidth(), 0);
    EXPECT_EQ(link_->UserWidth(), userWidth);
    // The button-up that follows the lost capture must not apply the 40-pixel drag either.
    win::InputMouseButton(win::MouseButton::Left, false, win::POINT { from.x + 40, from.y });
    Pump();
    EXPECT_EQ(link_->UserWidth(), userWidth);
}

} // namespace
