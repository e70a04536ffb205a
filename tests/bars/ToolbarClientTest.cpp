// The toolbar window's client side against what the user sees: hosted controls of entries a
// personalised bar dropped, keyboard mode on an MDI frame, drops on the empty end of a line, the
// floating caption of the active form, the pointer leaving or crossing a bar, and the quick
// customizing window following its mark.

#include "barsextra/dxBarControlContainerItem.h"
#include "barsextra/dxBarExtItems.h"
#include "bars/dxBarPopupMenu.h"
#include "tests/bars/ToolbarWindowFixture.h"

#include "platform/base/VirtualKeys.h"
#include "platform/base/WindowStyles.h"
#include "platform/win/DefWindowProc.h"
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

// In keyboard mode the selection is the keyboard's: the pointer passing over the bar and leaving
// it takes nothing away.
TEST_F(ToolbarClientTest, ThePointerLeavingAnActiveBarLeavesItsKeyboardSelection)
{
    win::SetActiveWindow(form_->Handle());
    TdxBar* menu = NewBar("Main Menu", dsTop, { "&Connect", "&Poll", "&Print" });
    menu->SetVisible(false);
    menu->SetIsMainMenu(true);
    menu->SetVisible(true);
    Pump();
    win::InputKey(win::VK_MENU, true);
    Pump();
    win::InputKey(win::VK_MENU, false);
    Pump();
    TdxBarControl* window = menu->Control();
    ASSERT_TRUE(window->IsActive());
    TdxBarItemControl* first = menu->ItemLinks()->Items(0)->Control();
    ASSERT_EQ(window->SelectedControl(), first);
    const win::RECT r = first->ItemRect();
    MoveTo(window->ClientToScreen(win::POINT { (r.left + r.right) / 2, (r.top + r.bottom) / 2 }));
    MoveTo(win::POINT { 400, 250 });
    EXPECT_TRUE(window->IsActive());
    EXPECT_EQ(window->SelectedControl(), first);
    window->HideAll();
}

// A docked bar follows the pointer only while its form, or a window it owns, is the active one:
// not while the user works in another program's window.
TEST_F(ToolbarClientTest, ADockedBarOfAnInactiveFormDoesNotHotTrack)
{
    TdxBar* bar = NewBar("Tools", dsTop, { "Connect", "Poll" });
    win::WNDCLASS wc;
    wc.lpfnWndProc = &win::DefWindowProc;
    wc.lpszClassName = "OtherProgramWindow";
    ASSERT_TRUE(win::RegisterClass(&wc));
    const win::HWND elsewhere = win::CreateWindowEx(0, "OtherProgramWindow", "Elsewhere",
        win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE, 600, 400, 150, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(elsewhere);
    auto* owned = vcl::Create<vcl::TForm>(vcl::Application(), vcl::TCreateNew {});
    owned->SetBounds(600, 250, 150, 100);
    owned->Show();
    Pump();
    TdxBarControl* window = bar->Control();
    auto centre = [&](int index) {
        const win::RECT r = bar->ItemLinks()->Items(index)->ItemRect();
        return window->ClientToScreen(win::POINT { (r.left + r.right) / 2, (r.top + r.bottom) / 2 });
    };
    struct Case {
        const char* name;
        win::HWND active;
        bool tracks;
    };
    const Case cases[] = {
        { "another program's window active", elsewhere, false },
        { "its form active", form_->Handle(), true },
        { "a form of the program active", owned->Handle(), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        win::SetActiveWindow(c.active);
        Pump();
        ASSERT_EQ(win::GetActiveWindow(), c.active);
        MoveTo(centre(0));
        MoveTo(centre(1));
        EXPECT_EQ(window->SelectedControl() != nullptr, c.tracks);
        MoveTo(win::POINT { 400, 250 });
    }
    win::DestroyWindow(elsewhere);
}

// A menu bar leaving its keyboard mode closes the drop-down menu its selected button opened.
TEST_F(ToolbarClientTest, LeavingKeyboardModeClosesTheSelectedButtonsDropDownMenu)
{
    win::SetActiveWindow(form_->Handle());
    TdxBar* bar = NewBar("Main Menu", dsTop, { "Export", "Poll" });
    bar->SetVisible(false);
    bar->SetIsMainMenu(true);
    bar->SetVisible(true);
    auto* dropDown = vcl::Create<TdxBarPopupMenu>(form_);
    auto* inner = vcl::Create<TdxBarButton>(form_);
    inner->SetCaption("CSV");
    dropDown->ItemLinks()->Add()->SetItem(inner);
    auto* button = dynamic_cast<TdxBarButton*>(bar->ItemLinks()->Items(0)->Item());
    button->SetButtonStyle(bsDropDown);
    button->SetDropDownMenu(dropDown);
    Pump();
    for (int key : { win::VK_MENU, win::VK_DOWN }) {
        win::InputKey(key, true);
        Pump();
        win::InputKey(key, false);
        Pump();
    }
    TdxBarControl* window = bar->Control();
    ASSERT_TRUE(window->IsActive());
    ASSERT_TRUE(dropDown->SubMenuControl()) << "Down opened the selected button's menu";
    // A press on the bar's empty end leaves the keyboard mode.
    Click(window->ClientToScreen(win::POINT { window->ClientWidth() - 20, window->ClientHeight() / 2 }));
    EXPECT_FALSE(window->IsActive());
    EXPECT_FALSE(dropDown->SubMenuControl());
}

} // namespace
