// The toolbar window's client side against what the user sees: hosted controls of entries a
// personalised bar dropped, keyboard mode on an MDI frame, drops on the empty end of a line, the
// floating caption of the active form, the pointer leaving or crossing a bar, and the quick
// customizing window following its mark.

#include "barsextra/dxBarControlContainerItem.h"
#include "barsextra/dxBarExtItems.h"
#include "tests/bars/ToolbarWindowFixture.h"

#include "platform/vcl/Edit.h"

namespace {

using namespace bars;
using barsextra::TdxBarControlContainerItem;

class ToolbarClientTest : public ToolbarWindowFixture {
protected:
    void SetUp() override
    {
        ToolbarWindowFixture::SetUp();
        barsextra::dxBarExtItemsStartup();
    }
    void TearDown() override
    {
        // The forms holding extra items go before the extra kinds do.
        vcl::DoneApplication();
        barsextra::dxBarExtItemsShutdown();
        ToolbarWindowFixture::TearDown();
    }
};

TEST_F(ToolbarClientTest, AHostedControlLeavesTheBarWithItsDroppedEntry)
{
    manager_->SetStyle(bmsFlat);
    TdxBar* bar = NewBar("Tools", dsTop, { "Poll all units", "Stop polling", "Reset counters" });
    auto* edit = vcl::Create<vcl::TEdit>(form_);
    edit->SetParent(form_);
    edit->SetBounds(10, 200, 80, 21);
    auto* container = vcl::Create<TdxBarControlContainerItem>(form_);
    container->SetControl(edit);
    bar->ItemLinks()->Add()->SetItem(container);
    bar->SetUseRecentItems(true);
    Pump();
    TdxBarItemLink* link = bar->ItemLinks()->Items(3);
    ASSERT_GE(link->VisibleIndex(), 0);
    ASSERT_TRUE(win::IsWindowVisible(container->Place()->Handle()));
    form_->SetBounds(0, 0, 270, 330);
    Pump();
    ASSERT_EQ(link->VisibleIndex(), -1);
    EXPECT_FALSE(win::IsWindowVisible(container->Place()->Handle()));
    // The mark is the bar's own again: a click on it opens the quick customizing window.
    TdxBarControl* window = bar->Control();
    ASSERT_TRUE(window->MarkExists());
    const win::RECT mark = window->MarkScreenRect();
    const win::POINT centre { (mark.left + mark.right) / 2, (mark.top + mark.bottom) / 2 };
    EXPECT_EQ(win::WindowFromPoint(centre), window->Handle());
    Click(centre);
    EXPECT_NE(window->QuickControl(), nullptr);
}

// The floating bar of the active form draws the active caption, in each look with a caption of
// its own colour.
TEST_F(ToolbarClientTest, AFloatingBarOfTheActiveFormShowsAnActiveCaption)
{
    TdxBar* bar = NewFloatingBar(200, 120);
    // The form is activated after its manager exists, as a program's main form is.
    auto* other = vcl::Create<vcl::TForm>(vcl::Application(), vcl::TCreateNew {});
    other->SetBounds(600, 400, 150, 100);
    other->Show();
    win::SetActiveWindow(form_->Handle());
    Pump();
    ASSERT_TRUE(manager_->FormActive());
    for (TdxBarManagerStyle style : { bmsStandard, bmsEnhanced, bmsXP }) {
        SCOPED_TRACE(style);
        manager_->SetStyle(style);
        Pump();
        TdxBarControl* window = bar->Control();
        const auto pixels = display_->WindowPixels(window->Handle());
        ASSERT_TRUE(pixels);
        // A pixel of the caption strip left of its text.
        const win::RECT caption = window->GetCaptionNCRect();
        const gdi::Pixel p = pixels->At(caption.left + 1, caption.top + 1);
        EXPECT_EQ(gdi::ColorFromPixel(p), win::GetSysColor(win::COLOR_ACTIVECAPTION));
    }
}

} // namespace
