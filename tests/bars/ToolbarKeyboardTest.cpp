// The keyboard reaching toolbars: Alt alone and F10 give the keys to the main menu bar, Alt+letter
// runs a toolbar entry with a unique accelerator and walks entries that share one, a shortcut
// runs a toolbar button, and Esc leaves the menu bar's keyboard mode.

#include "ToolbarWindowFixture.h"

#include "bars/dxBarItem.h"
#include "bars/dxBarSubItem.h"
#include "platform/base/VirtualKeys.h"
#include "platform/classes/ClassFactory.h"
#include "platform/rtl/ShortCuts.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/vcl/CustomControl.h"

#include <functional>

// A control of the form with a mouse mode of its own: it counts the requests to end it.
class TModalProbe : public vcl::TCustomControl {
    VCL_DECLARE_CLASS(TModalProbe, vcl::TCustomControl)
    explicit TModalProbe(vcl::TComponent* owner)
        : vcl::TCustomControl(owner)
    {
        SetTabStop(true);
        SetBounds(10, 200, 80, 20);
    }
    void Dispatch(vcl::TMessage& m) override
    {
        if (m.Msg == vcl::CM_CANCELMODE)
            ++cancels;
        vcl::TCustomControl::Dispatch(m);
    }
    int cancels = 0;
};

VCL_IMPLEMENT_CLASS(TModalProbe)

namespace {

using namespace bars;

class ToolbarKeyboardTest : public ToolbarWindowFixture {
protected:
    void SetUp() override
    {
        ToolbarWindowFixture::SetUp();
        win::SetActiveWindow(form_->Handle());
        menu_ = NewBar("Main Menu", dsTop, { "&Connect", "&Poll", "&Print" });
        menu_->SetVisible(false);
        menu_->SetIsMainMenu(true);
        menu_->SetWholeRow(true);
        menu_->SetVisible(true);
        for (int i = 0; i < menu_->ItemLinks()->Count(); ++i)
            menu_->ItemLinks()->Items(i)->Item()->OnClick = [this, i](rtl::TObject*) { clicks_.push_back(i); };
        Pump();
    }
    static void Chord(int modifier, int vk)
    {
        Type(modifier, true);
        Key(vk);
        Type(modifier, false);
    }
    bool MenuActive() const { return menu_->Control() && menu_->Control()->IsActive(); }
    TdxBar* menu_ = nullptr;
    std::vector<int> clicks_;
};

TEST_F(ToolbarKeyboardTest, AltAloneOrF10ActivateTheMainMenuBar)
{
    struct Case {
        const char* name;
        bool useF10;
        std::function<void()> press;
        bool active;
    };
    const Case cases[] = {
        { "Alt alone", false, [] { Key(win::VK_MENU); }, true },
        { "Alt with another key first", false, [] { Chord(win::VK_MENU, 'Z'); }, false },
        { "F10 without UseF10ForMenu", false, [] { Key(win::VK_F10); }, false },
        { "F10 with UseF10ForMenu", true, [] { Key(win::VK_F10); }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager_->SetUseF10ForMenu(c.useF10);
        c.press();
        EXPECT_EQ(MenuActive(), c.active);
        if (MenuActive()) {
            Key(win::VK_ESCAPE);
            EXPECT_FALSE(MenuActive()) << "Esc leaves the keyboard mode";
        }
        EXPECT_TRUE(clicks_.empty());
    }
}

TEST_F(ToolbarKeyboardTest, AltLetterRunsAUniqueEntryAndWalksSharedOnes)
{
    Chord(win::VK_MENU, 'C');
    EXPECT_EQ(clicks_, std::vector<int> { 0 }) << "a unique accelerator runs its button";
    // Two entries share P: the menu bar takes the keys with the first selected, none runs.
    clicks_.clear();
    Chord(win::VK_MENU, 'P');
    EXPECT_TRUE(clicks_.empty());
    ASSERT_TRUE(MenuActive());
    EXPECT_EQ(menu_->Control()->SelectedControl(), menu_->ItemLinks()->Items(1)->Control());
    // The active menu bar takes the letter alone.
    Key('P');
    EXPECT_EQ(menu_->Control()->SelectedControl(), menu_->ItemLinks()->Items(2)->Control());
    EXPECT_TRUE(clicks_.empty());
    Key(win::VK_ESCAPE);
    EXPECT_FALSE(MenuActive());
}

TEST_F(ToolbarKeyboardTest, AShortcutRunsAButtonOnAToolbar)
{
    TdxBar* tools = NewBar("Tools", dsTop, { "Export" }, {}, 1);
    int exports = 0;
    TdxBarItem* item = tools->ItemLinks()->Items(0)->Item();
    item->SetShortCut(static_cast<rtl::TShortCut>(rtl::scCtrl | 'E'));
    item->OnClick = [&](rtl::TObject*) { ++exports; };
    Pump();
    Chord(win::VK_CONTROL, 'E');
    EXPECT_EQ(exports, 1);
    // A hidden toolbar runs nothing.
    tools->SetVisible(false);
    Chord(win::VK_CONTROL, 'E');
    EXPECT_EQ(exports, 1);
}

} // namespace

namespace {

TEST_F(ToolbarKeyboardTest, CtrlTabMovesToTheNextToolbarAndArrowsRunAlongAnUprightOne)
{
    TdxBar* side = NewBar("Units", dsLeft, { "Unit 1", "Unit 2", "Unit 3" });
    Pump();
    Key(win::VK_MENU);
    ASSERT_TRUE(MenuActive());
    Chord(win::VK_CONTROL, win::VK_TAB);
    EXPECT_FALSE(MenuActive());
    ASSERT_TRUE(side->Control()->IsActive()) << "the next toolbar takes the keys";
    EXPECT_EQ(side->Control()->SelectedControl(), side->ItemLinks()->Items(0)->Control());
    // Down runs along the upright bar, Up back.
    Key(win::VK_DOWN);
    EXPECT_EQ(side->Control()->SelectedControl(), side->ItemLinks()->Items(1)->Control());
    Key(win::VK_UP);
    EXPECT_EQ(side->Control()->SelectedControl(), side->ItemLinks()->Items(0)->Control());
    // Ctrl+Shift+Tab goes back, wrapping round.
    Type(win::VK_CONTROL, true);
    Chord(win::VK_SHIFT, win::VK_TAB);
    Type(win::VK_CONTROL, false);
    EXPECT_TRUE(MenuActive());
    Key(win::VK_ESCAPE);
    EXPECT_FALSE(MenuActive());
    EXPECT_FALSE(side->Control()->IsActive());
}

} // namespace

namespace {

// A menu bar of sub-menus opened from the keyboard.
class ToolbarMenuKeysTest : public ToolbarKeyboardTest {
protected:
    void SetUp() override
    {
        ToolbarKeyboardTest::SetUp();
        menuBar_ = manager_->Bars()->Add();
        menuBar_->SetCaption("Menus");
        menuBar_->SetUseRecentItems(false);
        for (const char* caption : { "&File", "&View" }) {
            auto* sub = vcl::Create<TdxBarSubItem>(form_);
            sub->SetCaption(caption);
            for (const char* entry : { "Open", "Close" }) {
                auto* button = vcl::Create<TdxBarButton>(form_);
                button->SetCaption(entry);
                sub->ItemLinks()->Add()->SetItem(button);
            }
            menuBar_->ItemLinks()->Add()->SetItem(sub);
            subs_.push_back(sub);
        }
        menuBar_->SetDockingStyle(dsTop);
        menuBar_->SetRow(1);
        menuBar_->SetVisible(true);
        Pump();
    }
    TCustomdxBarControl* OpenMenuOf(int i) const
    {
        TdxBarItemControl* control = menuBar_->ItemLinks()->Items(i)->Control();
        TCustomdxBarControl* owned = control ? control->GetOwnedBarControl() : nullptr;
        return owned && owned->HandleAllocated() && win::IsWindowVisible(owned->Handle()) ? owned : nullptr;
    }
    TdxBar* menuBar_ = nullptr;
    std::vector<TdxBarSubItem*> subs_;
};

TEST_F(ToolbarMenuKeysTest, AltLetterOpensASubMenuAndRightAndLeftMoveAlongTheBar)
{
    Chord(win::VK_MENU, 'F');
    ASSERT_TRUE(OpenMenuOf(0)) << "Alt+F opens the File menu";
    Key(win::VK_RIGHT);
    EXPECT_FALSE(OpenMenuOf(0));
    EXPECT_TRUE(OpenMenuOf(1)) << "Right goes on to the View menu";
    Key(win::VK_LEFT);
    EXPECT_TRUE(OpenMenuOf(0)) << "Left comes back to the File menu";
    Key(win::VK_ESCAPE);
    EXPECT_FALSE(OpenMenuOf(0));
    EXPECT_TRUE(menuBar_->Control()->IsActive()) << "Esc closes the menu and leaves the bar active";
    Key(win::VK_ESCAPE);
    EXPECT_FALSE(menuBar_->Control()->IsActive());
}

TEST_F(ToolbarMenuKeysTest, DropDownOpensTheSubMenuAsTheKeyboardDoes)
{
    subs_[1]->DropDown();
    ASSERT_TRUE(OpenMenuOf(1)) << "the View menu opens from its toolbar entry";
    TdxBarControl* bar = menuBar_->Control();
    EXPECT_TRUE(bar->IsActive()) << "the toolbar took the keyboard";
    EXPECT_EQ(bar->SelectedLink(), menuBar_->ItemLinks()->Items(1));
    Key(win::VK_LEFT);
    EXPECT_TRUE(OpenMenuOf(0)) << "moving along the bar opens the next menu";
    Key(win::VK_ESCAPE);
    Key(win::VK_ESCAPE);
    ASSERT_FALSE(bar->IsActive());

    // A sub item shown on no toolbar window opens nothing.
    auto* loose = vcl::Create<TdxBarSubItem>(form_);
    loose->SetCaption("&Loose");
    loose->DropDown();
    EXPECT_FALSE(ActiveBarControl());
    menuBar_->SetVisible(false);
    Pump();
    subs_[0]->DropDown();
    EXPECT_FALSE(ActiveBarControl()) << "nor one whose toolbar is hidden";
}

// Keyboard mode takes over from the mouse: the form's control leaves its mouse mode and another
// bar's hot entry goes; when keyboard mode ends, the entry under the pointer is hot again at once.
TEST_F(ToolbarKeyboardTest, KeyboardModeTakesOverFromTheMouseAndGivesItBack)
{
    auto* probe = vcl::Create<TModalProbe>(form_);
    probe->SetParent(form_);
    form_->SetActiveControl(probe);
    TdxBar* tools = NewBar("Tools", dsTop, { "Export", "Settings" }, {}, 1);
    Pump();
    TdxBarControl* menu = menu_->Control();
    TdxBarControl* other = tools->Control();
    TdxBarItemControl* hovered = tools->ItemLinks()->Items(1)->Control();
    const win::RECT r = hovered->ItemRect();
    MoveTo(other->ClientToScreen(win::POINT { (r.left + r.right) / 2, (r.top + r.bottom) / 2 }));
    ASSERT_EQ(other->SelectedControl(), hovered) << "the entry under the pointer is hot";
    menu->BarGetFocus(nullptr);
    Pump();
    EXPECT_EQ(probe->cancels, 1) << "the form's control left its mouse mode";
    EXPECT_FALSE(other->SelectedControl()) << "the other bar's hot entry went";
    menu->HideAll();
    Pump();
    EXPECT_EQ(other->SelectedControl(), hovered) << "the entry under the pointer is hot again";
    // The same on the bar of the keyboard mode: its key selection left the entry under the
    // pointer.
    TdxBarItemControl* print = menu_->ItemLinks()->Items(2)->Control();
    const win::RECT p = print->ItemRect();
    MoveTo(menu->ClientToScreen(win::POINT { (p.left + p.right) / 2, (p.top + p.bottom) / 2 }));
    ASSERT_EQ(menu->SelectedControl(), print);
    menu->BarGetFocus(nullptr);
    ASSERT_NE(menu->SelectedControl(), print);
    menu->HideAll();
    Pump();
    EXPECT_EQ(menu->SelectedControl(), print) << "the entry under the pointer is hot again";
}

} // namespace
