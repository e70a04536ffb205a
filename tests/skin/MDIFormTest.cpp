// The skinned MDI parent on a headless screen with three skinned children: its menu bar follows
// the active child, a maximised child's buttons appear on the bar, tiling and cascading place the
// children its own way, and the window list survives children that go.

#include "skin/SUIMDIForm.h"

#include "platform/base/VirtualKeys.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ShortCuts.h"
#include "platform/vcl/ApplicationEvents.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panel.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"
#include "skin/SUIForm.h"
#include "skin/SUIFormMenuBar.h"
#include "skin/SUISmallButtons.h"
#include "tests/platform/vcl/CommonControlFixture.h"
#include "tests/support/golden/Golden.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace skin;

// Fixture with a 600x440 skinned MDI frame and three skinned 240x160 children at (10, 10), (40,
// 40) and (70, 70). The base fixture's plain form, Pump, ShowForm and Pixels are used alongside
// them.
class SkinnedMDITest : public vcltest::CommonControlTest {
protected:
    void SetUp() override
    {
        CommonControlTest::SetUp();
        // Skinned popup menus are started after the base fixture and shut down after it in
        // TearDown.
        StartSUIPopupMenus();
        vcl::Application()->CreateForm(frame);
        frame->SetFormStyle(vcl::fsMDIForm);
        frame->SetBorderStyle(vcl::bsSizeable);
        frame->SetBounds(0, 0, 600, 440);
        frame->SetCaption("Units");
        // The frame is shown before the skin component is added.
        frame->Show();
        mdi = vcl::Create<TsuiMDIForm>(frame);
        mdi->SetUIStyle(WinXP);
        for (int i = 0; i < 3; ++i) {
            auto* child = vcl::Create<vcl::TForm>(vcl::Application());
            child->SetFormStyle(vcl::fsMDIChild);
            child->SetBorderStyle(vcl::bsSizeable);
            child->SetCaption("Unit " + std::to_string(i + 1));
            child->SetBounds(10 + 30 * i, 10 + 30 * i, 240, 160);
            auto* skinned = vcl::Create<TsuiForm>(child);
            skinned->SetUIStyle(WinXP);
            skinned->SetCaption(child->Caption());
            child->Show();
            children.push_back(child);
        }
        Pump();
    }
    void TearDown() override
    {
        CommonControlTest::TearDown();
        ShutdownSUIPopupMenus();
    }
    // First TsuiForm among the direct controls, or null when the child has none.
    TsuiForm* SkinOf(vcl::TCustomForm* child) const
    {
        for (int i = 0; i < child->ControlCount(); ++i)
            if (auto* s = dynamic_cast<TsuiForm*>(child->Controls(i)))
                return s;
        return nullptr;
    }
    // Each caption becomes a top-level item with one submenu entry named "<caption> entry". All
    // items are created with the given owner.
    vcl::TMainMenu* MenuOf(vcl::TComponent* owner, std::vector<std::string> captions)
    {
        auto* menu = vcl::Create<TsuiMainMenu>(owner);
        for (const std::string& c : captions) {
            auto* item = vcl::Create<vcl::TMenuItem>(owner);
            item->SetCaption(c);
            auto* sub = vcl::Create<vcl::TMenuItem>(owner);
            sub->SetCaption(c + " entry");
            item->Add(sub);
            menu->Items()->Add(item);
        }
        return menu;
    }
    // An empty list when the top panel is hidden, so a hidden bar matches no caption list.
    std::vector<std::string> BarCaptions() const
    {
        std::vector<std::string> out;
        if (!mdi->TopPanel()->Visible())
            return out;
        for (int i = 0; i < mdi->MenuBar()->ButtonCount(); ++i)
            out.push_back(mdi->MenuBar()->Buttons(i)->Caption());
        return out;
    }
    // In button order 1, 2, 3: close, restore and minimise, going by the tags checked in
    // TheBarsButtonsDoNothingWithoutAnActiveChild.
    std::vector<bool> ButtonsShown() const
    {
        return { mdi->ControlButton(1)->Visible(), mdi->ControlButton(2)->Visible(),
            mdi->ControlButton(3)->Visible() };
    }
    // Height of the controls aligned to the top or bottom of the frame.
    int AlignedHeight() const
    {
        int h = 0;
        for (int i = 0; i < frame->ControlCount(); ++i) {
            vcl::TControl* c = frame->Controls(i);
            if (c->Visible() && (c->Align() == vcl::alTop || c->Align() == vcl::alBottom))
                h += c->Height();
        }
        return h;
    }

    vcl::TForm* frame = nullptr;
    TsuiMDIForm* mdi = nullptr;
    std::vector<vcl::TForm*> children;
};

TEST(SkinnedMDIForm, RaisesBeforeItMakesAnythingOffAForm)
{
    // A panel is not a form, so construction must throw.
    auto owner = vcl::MakeOwned<vcl::TPanel>(nullptr);
    try {
        vcl::Create<TsuiMDIForm>(owner.get());
        FAIL() << "no exception";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Sorry, TsuiMDIForm must be placed on a form");
    }
    // Nothing was added to the owner, as components or as controls, before the throw.
    EXPECT_EQ(owner->ComponentCount(), 0);
    EXPECT_EQ(owner->ControlCount(), 0);
}

// Runs on the base fixture's plain form, which has no MDI client window.
TEST_F(SkinnedMDITest, OnAFormWithoutAClientItSubclassesNothing)
{
    // The window procedure read before the component exists must be the same after it is freed,
    // with Tile and Cascade called in between.
    const win::LONG_PTR before = win::GetWindowLongPtr(form->Handle(), win::GWLP_WNDPROC);
    auto* plain = vcl::Create<TsuiMDIForm>(form);
    EXPECT_EQ(form->ClientHandle(), win::HWND());
    plain->Tile();
    plain->Cascade();
    vcl::Free(plain);
    EXPECT_EQ(win::GetWindowLongPtr(form->Handle(), win::GWLP_WNDPROC), before);
}

TEST_F(SkinnedMDITest, MaximisingAChildShowsTheButtonsItsTitleBarHasAndRestoringHidesThem)
{
    vcl::TForm* child = children.back();
    EXPECT_EQ(ButtonsShown(), (std::vector<bool> { false, false, false }));
    child->SetWindowState(vcl::wsMaximized);
    Pump();
    EXPECT_TRUE(win::IsZoomed(child->Handle()));
    EXPECT_EQ(ButtonsShown(), (std::vector<bool> { true, true, true }));
    // While maximised, the child's own title bar is hidden and its contents are scrolled.
    EXPECT_FALSE(SkinOf(child)->TitleBarVisible());
    EXPECT_TRUE(SkinOf(child)->ContentsScrolled());
    child->SetWindowState(vcl::wsNormal);
    Pump();
    EXPECT_EQ(ButtonsShown(), (std::vector<bool> { false, false, false }));
    EXPECT_TRUE(SkinOf(child)->TitleBarVisible());
    EXPECT_FALSE(SkinOf(child)->ContentsScrolled());
    // A child without a minimise button shows no minimise button on the bar.
    TsuiTitleBarButtons* buttons = SkinOf(child)->TitleBar()->Buttons();
    // Hiding the child's minimise button on its title bar must hide button 3 on the frame's bar.
    for (int i = 0; i < buttons->Count(); ++i)
        if (buttons->Items(i)->ButtonType() == suiMin)
            buttons->Items(i)->SetVisible(false);
    child->SetWindowState(vcl::wsMaximized);
    Pump();
    EXPECT_EQ(ButtonsShown(), (std::vector<bool> { true, true, false }));
}

TEST_F(SkinnedMDITest, SwitchingMaximisedChildrenKeepsEachOnesContentsInPlace)
{
    auto* label = vcl::Create<vcl::TPanel>(children[0]);
    label->SetBounds(10, 40, 50, 20);
    label->SetParent(SkinOf(children[0]));
    children[0]->SetWindowState(vcl::wsMaximized);
    Pump();
    const int th = SkinOf(children[0])->TitleBar()->Height();
    // When maximised, the contents move up by the title bar's height less 3 px.
    EXPECT_EQ(label->Top(), 40 + 3 - th);
    // The next child shows maximised in its turn, the first one is restored.
    win::SendMessage(
        frame->ClientHandle(), win::WM_MDIACTIVATE, static_cast<win::WPARAM>(children[1]->Handle().raw()), 0);
    Pump();
    // The newly active child is maximised in turn and takes the scrolled contents; the first child
    // is restored and the label returns to 40.
    EXPECT_TRUE(win::IsZoomed(children[1]->Handle()));
    EXPECT_TRUE(SkinOf(children[1])->ContentsScrolled());
    EXPECT_FALSE(SkinOf(children[0])->ContentsScrolled());
    EXPECT_EQ(label->Top(), 40);
}

TEST_F(SkinnedMDITest, TheBarShowsTheActiveChildsMenuOnlyWhenAsked)
{
    mdi->SetMenu(MenuOf(frame, { "&Units", "&Window" }));
    SkinOf(children[2])->SetMenu(MenuOf(children[2], { "&Registers", "&View", "&Help" }));
    // Activating children[1] first makes activating children[2] a switch from another child.
    win::SendMessage(
        frame->ClientHandle(), win::WM_MDIACTIVATE, static_cast<win::WPARAM>(children[1]->Handle().raw()), 0);
    win::SendMessage(
        frame->ClientHandle(), win::WM_MDIACTIVATE, static_cast<win::WPARAM>(children[2]->Handle().raw()), 0);
    Pump();
    EXPECT_EQ(mdi->GetMainMenu(), SkinOf(children[2])->Menu());
    EXPECT_EQ(BarCaptions(), (std::vector<std::string> { "&Registers", "&View", "&Help" }));
    // A child without a menu of its own shows the frame's.
    win::SendMessage(
        frame->ClientHandle(), win::WM_MDIACTIVATE, static_cast<win::WPARAM>(children[0]->Handle().raw()), 0);
    Pump();
    EXPECT_EQ(BarCaptions(), (std::vector<std::string> { "&Units", "&Window" }));
    // With child menus turned off, the bar keeps the frame's menu even for a child that has its
    // own.
    mdi->SetTitleBarDrawChildMenus(false);
    win::SendMessage(
        frame->ClientHandle(), win::WM_MDIACTIVATE, static_cast<win::WPARAM>(children[2]->Handle().raw()), 0);
    Pump();
    EXPECT_EQ(BarCaptions(), (std::vector<std::string> { "&Units", "&Window" }));
}

TEST_F(SkinnedMDITest, TilingLeavesRoomForMinimisedChildrenAndNeverGoesNegative)
{
    children[0]->SetWindowState(vcl::wsMinimized);
    Pump();
    frame->SetTileMode(vcl::tbHorizontal);
    frame->Tile();
    Pump();
    // A minimised child leaves 25 px at the bottom. Each tile is h / 2 - 2 high: for h = 300, step
    // = 148, children[2] spans rows 0..148 and children[1] 148..296, both w - 4 wide.
    const int h = frame->ClientHeight() - AlignedHeight() - 25;
    const int w = frame->ClientWidth();
    const int step = h / 2 - 2;
    // The last child comes first.
    EXPECT_EQ(children[2]->BoundsRect(), (win::RECT { 0, 0, w - 4, step }));
    EXPECT_EQ(children[1]->BoundsRect(), (win::RECT { 0, step, w - 4, 2 * step }));
    EXPECT_LE(children[1]->Top() + children[1]->Height(), frame->ClientHeight() - AlignedHeight() - 25);
    frame->SetTileMode(vcl::tbVertical);
    frame->Tile();
    Pump();
    // Vertical tiling gives each of the two children w / 2 - 2 columns and the height h - 4.
    EXPECT_EQ(children[2]->BoundsRect(), (win::RECT { 0, 0, w / 2 - 2, h - 4 }));
    EXPECT_EQ(children[1]->BoundsRect(), (win::RECT { w / 2 - 2, 0, 2 * (w / 2 - 2), h - 4 }));
    // A frame too low for its children gives them no negative heights.
    frame->SetBounds(0, 0, 300, 60);
    Pump();
    // The component's own Tile is called here, not the frame's.
    mdi->Tile();
    for (vcl::TForm* child : { children[1], children[2] }) {
        EXPECT_GE(child->Width(), 0);
        EXPECT_GE(child->Height(), 0);
    }
}

TEST_F(SkinnedMDITest, CascadingStepsByTwentyTwoPixels)
{
    frame->Cascade();
    Pump();
    // Cascaded children take 80% of the client width and 60% of its height, rounded to the nearest
    // pixel: a 590 px client gives 472.
    const int w = static_cast<int>(std::nearbyint(frame->ClientWidth() * 0.8));
    const int h = static_cast<int>(std::nearbyint(frame->ClientHeight() * 0.6));
    EXPECT_EQ(children[2]->BoundsRect(), (win::RECT { 0, 0, w, h }));
    EXPECT_EQ(children[1]->BoundsRect(), (win::RECT { 22, 22, 22 + w, 22 + h }));
    EXPECT_EQ(children[0]->BoundsRect(), (win::RECT { 44, 44, 44 + w, 44 + h }));
}

TEST_F(SkinnedMDITest, TheWindowListSurvivesAChildThatGoes)
{
    vcl::TMainMenu* menu = MenuOf(frame, { "&Units", "&Window" });
    frame->SetWindowMenu(menu->Items()->Items(1));
    mdi->SetMenu(menu);
    win::SendMessage(
        frame->ClientHandle(), win::WM_MDIACTIVATE, static_cast<win::WPARAM>(children[0]->Handle().raw()), 0);
    Pump();
    // The list is a separator followed by the children, newest first: Unit 3, Unit 2, Unit 1.
    auto items = mdi->WindowMenuItems();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0]->Caption(), "-");
    EXPECT_EQ(items[1]->Caption(), "Unit 3");
    EXPECT_EQ(items[3]->Caption(), "Unit 1");
    vcl::TMenuItem* gone = items[1];
    vcl::TMenuItem* second = items[2];
    // children[2] is freed while its entry is still held. That stale entry is clicked, then the
    // entry for Unit 2, and the frame must end with children[1] active.
    vcl::Free(children[2]);
    children.pop_back();
    gone->Click();
    second->Click();
    Pump();
    EXPECT_EQ(frame->ActiveMDIChild(), children[1]);
}

TEST_F(SkinnedMDITest, TheBarsButtonsDoNothingWithoutAnActiveChild)
{
    // With every child freed there is no active child, so the bar's buttons act on nothing.
    for (vcl::TForm* child : children)
        vcl::Free(child);
    children.clear();
    Pump();
    ASSERT_EQ(frame->ActiveMDIChild(), nullptr);
    // Each button's OnClick is called directly; afterwards each still carries its tag: close,
    // restore and minimise.
    for (int i = 1; i <= 3; ++i)
        mdi->ControlButton(i)->OnClick(mdi->ControlButton(i));
    EXPECT_EQ(mdi->ControlButton(1)->Tag(), SUI_MDI_CLOSE_TAG);
    EXPECT_EQ(mdi->ControlButton(2)->Tag(), SUI_MDI_RESTORE_TAG);
    EXPECT_EQ(mdi->ControlButton(3)->Tag(), SUI_MDI_MINIMIZE_TAG);
}

TEST_F(SkinnedMDITest, TheCloseButtonClosesTheMaximisedChild)
{
    vcl::TForm* child = children.back();
    // The weak link reports whether the child has been freed, without touching a freed object.
    vcl::TWeakLink<vcl::TForm> link(child);
    // caFree makes closing free the child.
    child->OnClose = [](rtl::TObject*, vcl::TCloseAction& action) { action = vcl::caFree; };
    child->SetWindowState(vcl::wsMaximized);
    Pump();
    mdi->ControlButton(1)->OnClick(mdi->ControlButton(1));
    Pump();
    EXPECT_FALSE(link.Alive());
    // The freed child is taken off the fixture's list.
    children.pop_back();
}

TEST_F(SkinnedMDITest, AWinXPFrameWithThreeChildrenGolden)
{
    mdi->SetMenu(MenuOf(frame, { "&Units", "&Window" }));
    Pump();
    // The frame's window pixels are compared with the stored golden image.
    EXPECT_GOLDEN(*Pixels(frame->Handle()), "skin/mdi-form-winxp");
}

// A new border style makes the frame's window, and with it the client window, anew: the bar still
// follows the new client (its children's maximising, the active child's menu, its own tiling).
TEST_F(SkinnedMDITest, TheFrameKeepsFollowingItsClientAfterItsWindowIsMadeAgain)
{
    mdi->SetMenu(MenuOf(frame, { "&Units", "&Window" }));
    SkinOf(children[2])->SetMenu(MenuOf(children[2], { "&Registers", "&View", "&Help" }));
    // The border style changes twice, to bsDialog and back to bsSizeable, and each change must
    // give the frame a new client window.
    for (const vcl::TFormBorderStyle border : { vcl::bsDialog, vcl::bsSizeable }) {
        SCOPED_TRACE(border == vcl::bsDialog ? "bsDialog" : "bsSizeable");
        const win::HWND old = frame->ClientHandle();
        frame->SetBorderStyle(border);
        ASSERT_NE(frame->ClientHandle(), old);
        // The children lost their windows with the old client window.
        for (vcl::TForm* child : children)
            child->HandleNeeded();
        Pump();

        vcl::TForm* child = children.back();
        child->SetWindowState(vcl::wsMaximized);
        Pump();
        ASSERT_TRUE(win::IsZoomed(child->Handle()));
        EXPECT_EQ(ButtonsShown(), (std::vector<bool> { true, true, true }));
        EXPECT_EQ(BarCaptions(), (std::vector<std::string> { "&Registers", "&View", "&Help" }));
        child->SetWindowState(vcl::wsNormal);
        Pump();
        EXPECT_EQ(ButtonsShown(), (std::vector<bool> { false, false, false }));

        win::SendMessage(frame->ClientHandle(), win::WM_MDIACTIVATE,
            static_cast<win::WPARAM>(children[0]->Handle().raw()), 0);
        Pump();
        EXPECT_EQ(BarCaptions(), (std::vector<std::string> { "&Units", "&Window" }));

        frame->SetTileMode(vcl::tbVertical);
        frame->Tile();
        Pump();
        // Three children tiled vertically, each a third of the client width less 2 px. The last
        // child is on the left and the first one is at 2 * w. The height leaves out only the
        // aligned panels and 4 px, since no child is minimised.
        const int w = frame->ClientWidth() / 3 - 2;
        EXPECT_EQ(
            children[2]->BoundsRect(), (win::RECT { 0, 0, w, frame->ClientHeight() - AlignedHeight() - 4 }));
        EXPECT_EQ(children[0]->Left(), 2 * w);
    }
}

// The bar's menu takes the shortcuts typed in the frame or one of its children, never those of
// another form.
TEST_F(SkinnedMDITest, TheMenuTakesOnlyShortcutsTypedInTheFrameOrItsChildren)
{
    vcl::TMainMenu* menu = MenuOf(frame, { "&Units", "&Window" });
    vcl::TMenuItem* remove = menu->Items()->Items(0)->Items(0);
    remove->SetShortCut(rtl::MakeShortCut(win::VK_DELETE, 0));
    int removed = 0;
    remove->SetOnClick([&](rtl::TObject*) { ++removed; });
    mdi->SetMenu(menu);
    // The base fixture's form is moved beside the frame and shown, to serve as "another form".
    form->SetBounds(620, 0, 200, 150);
    ShowForm();
    struct Case {
        const char* where;
        win::HWND hwnd;
        bool taken;
    };
    // Each case names the window a Delete key press is typed in and whether the frame's menu must
    // take it.
    const Case cases[] = { { "another form", form->Handle(), false }, { "the frame", frame->Handle(), true },
        { "a child", children[1]->Handle(), true },
        { "a control on a child", SkinOf(children[2])->TitleBar()->Handle(), true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        removed = 0;
        // The message is built by hand and handed to the application's message event; handled
        // reports whether the menu took the key, and removed whether the item ran.
        win::MSG msg {};
        msg.hwnd = c.hwnd;
        msg.message = win::WM_KEYDOWN;
        msg.wParam = win::VK_DELETE;
        bool handled = false;
        vcl::ApplicationEventsMessage(msg, handled);
        EXPECT_EQ(handled, c.taken);
        EXPECT_EQ(removed, c.taken ? 1 : 0);
    }
}

} // namespace
