// The bar manager following its form through the messages the form receives: minimising and
// restoring, losing the activation, a display change, context help, and the MDI children of a
// frame whose main menus merge into the frame's. The copy of a form's manager read back from its
// resource.

#include "bars/BarGlobals.h"
#include "bars/SystemMenuSubItem.h"
#include "bars/dxBar.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarDockControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarToolbarControl.h"
#include "bars/dxBars.h"
#include "platform/base/Environment.h"
#include "platform/base/WindowStyles.h"
#include "platform/base/VirtualKeys.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Create.h"
#include "platform/classes/FormStream.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/DisplayInput.h"
#include "platform/win/Help.h"
#include "platform/win/Input.h"
#include "platform/win/MdiClient.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"

#include "tests/bars/CustomizingDialogDouble.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace bars;

// Fixture shared by every test here, including the MDI ones: a headless 800 by 600 screen, one
// shown 600 by 400 form made by the application, and a bar manager owned by that form, so the
// manager's MainForm is form_.
class ManagerFormTest : public ::testing::Test {
protected:
    // The order matters: the environment and window system are reset before the display backend is
    // installed, and the application is initialized before the bars are started. The form is shown
    // before its manager is created, so the manager sees a form that already has a window.
    void SetUp() override
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        // The 800 by 600 size is the screen that the display-change test expects floating toolbars
        // to be pulled back onto.
        display_ = std::make_unique<win::headless::HeadlessDisplay>(win::SIZE { 800, 600 });
        win::SetDisplayBackend(display_.get());
        vcl::Application()->Initialize();
        dxBarStartup();
        // Registering the manager and button classes lets streamed form text name them; the
        // resource test later checks that TdxBarManager is still registered after a copy is freed.
        vcl::RegisterClasses({ TdxBarManager::StaticClass(), TdxBarButton::StaticClass() });
        vcl::Application()->CreateForm(form_);
        form_->SetBounds(0, 0, 600, 400);
        form_->Show();
        manager_ = vcl::Create<TdxBarManager>(form_);
    }
    // Undoes SetUp in reverse: the application and bars are shut down while the backend still
    // exists, and the backend is detached before the display it points to is destroyed.
    void TearDown() override
    {
        vcl::DoneApplication();
        dxBarShutdown();
        win::SetDisplayBackend(nullptr);
        display_.reset();
        win::ResetWindowSystem();
        win::ResetEnvironment();
    }
    // Adds a bar with the given number of buttons, all owned by the manager's main form. For
    // caption "Tools" and 2 buttons, the buttons are named ToolsButton0 and ToolsButton1 with
    // captions "Tools 0" and "Tools 1"; the MDI tests compare menu captions against this pattern.
    static TdxBar* NewBar(TdxBarManager* manager, const std::string& caption, TdxBarDockingStyle style, int buttons)
    {
        TdxBar* bar = manager->Bars()->Add();
        bar->SetCaption(caption);
        // Recent-item usage is switched off for the new bar.
        bar->SetUseRecentItems(false);
        for (int i = 0; i < buttons; ++i) {
            auto* button = vcl::Create<TdxBarButton>(manager->MainForm());
            button->SetName(caption + "Button" + std::to_string(i));
            button->SetCaption(caption + " " + std::to_string(i));
            bar->ItemLinks()->Add()->SetItem(button);
        }
        // The docking style and visibility are set only after the links exist, so the bar is shown
        // with all its buttons already in place.
        bar->SetDockingStyle(style);
        bar->SetVisible(true);
        return bar;
    }
    // Makes a floating (dsNone) bar with two buttons and moves its window to left, top without
    // changing its size. The caption uses the bar count before the bar is added, so the first bar
    // of a manager that has none is "Float0".
    TdxBar* FloatingBar(int left = 100, int top = 100)
    {
        TdxBar* bar = NewBar(manager_, "Float" + std::to_string(manager_->Bars()->Count()), dsNone, 2);
        bar->Control()->SetBounds(left, top, bar->Control()->Width(), bar->Control()->Height());
        return bar;
    }
    // True only when the bar has a window and that window is visible on screen. This differs from
    // bar->Visible(); the tests check both to show that hiding a window leaves the bar's Visible
    // flag alone. A bar with no control counts as not shown.
    static bool Shown(TdxBar* bar)
    {
        return bar->Control() && win::IsWindowVisible(bar->Control()->WindowHandle());
    }
    // Sends a message to form_'s window and returns its result.
    win::LRESULT Send(win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
    {
        return win::SendMessage(form_->Handle(), message, wParam, lParam);
    }

    // Owned by the fixture and installed as the display backend; TearDown detaches it before
    // resetting it.
    std::unique_ptr<win::headless::HeadlessDisplay> display_;
    // Created by the application in SetUp and freed by DoneApplication in TearDown.
    vcl::TForm* form_ = nullptr;
    // Owned by form_; the bars of most tests are added to it.
    TdxBarManager* manager_ = nullptr;
};

TEST_F(ManagerFormTest, MinimisingHidesFloatingToolbarsAndRestoringShowsThemKeepingVisible)
{
    TdxBar* floating = FloatingBar();
    TdxBar* docked = NewBar(manager_, "Docked", dsTop, 1);
    ASSERT_TRUE(Shown(floating));
    // Each system command paired with whether the floating bar's window should be visible after
    // it.
    struct Case {
        win::WPARAM command;
        bool shown;
    };
    // The low four bits say how the command was given; the command is the same.
    const Case cases[] = { { win::SC_MINIMIZE, false }, { win::SC_RESTORE, true }, { win::SC_MINIMIZE | 2, false },
        { win::SC_MAXIMIZE | 3, true }, { win::SC_CLOSE | 1, false }, { win::SC_RESTORE | 2, true } };
    // The command goes straight to the manager's main-form window procedure. Minimise and close
    // hide the floating bar; restore and maximise show it again, whatever the low bits hold.
    for (const Case& c : cases) {
        manager_->MainFormWndProc(win::WM_SYSCOMMAND, c.command, 0);
        EXPECT_EQ(Shown(floating), c.shown) << std::hex << c.command;
        // Visible stays true through hiding, which is what lets a restore bring the window back.
        EXPECT_TRUE(floating->Visible()) << std::hex << c.command;
        // Only floating bars follow the minimise; a docked bar is a child of the form.
        EXPECT_TRUE(Shown(docked)) << "docked toolbars stay with the form";
    }
}

TEST_F(ManagerFormTest, DeactivationHidesFloatingToolbarsUnlessTheActivationStaysWithTheProgram)
{
    TdxBar* floating = FloatingBar();
    // A second form of the same program, used as the window that takes the activation.
    auto* other = vcl::Create<vcl::TForm>(vcl::Application(), vcl::TCreateNew {});
    other->Show();
    // A pop-up window of the form that is not a form itself (a drop-down list).
    const win::HWND popup = win::CreateWindowEx(0, "STATIC", "", win::WS_POPUP, 0, 0, 10, 10,
        form_->Handle(), win::HMENU(), win::HINSTANCE(), nullptr);
    // The popup is owned by form_, so it counts as the form's own window rather than another form.
    ASSERT_TRUE(popup);
    struct Case {
        const char* what;
        win::HWND activated;
        bool hideWhenInactive;
        bool shown;
    };
    // activated is the window gaining the activation; a null handle stands for a window of another
    // program.
    const Case cases[] = {
        { "another program (no window of ours)", win::HWND(), true, false },
        { "another form of the program", other->Handle(), true, false },
        { "the form's own pop-up", popup, true, true },
        { "the manager's own floating toolbar", floating->Control()->Handle(), true, true },
        { "another program, HideFloatingBarsWhenInactive off", win::HWND(), false, true },
    };
    for (const Case& c : cases) {
        // The property is set before each case, because the last case switches it off.
        manager_->SetHideFloatingBarsWhenInactive(c.hideWhenInactive);
        // Activating the form first makes every case start with the floating bar shown.
        Send(win::WM_ACTIVATE, win::WA_ACTIVE, 0);
        ASSERT_TRUE(Shown(floating)) << c.what;
        // For WA_INACTIVE, lParam carries the window that becomes active. The bar stays shown when
        // that window is the form's popup or the bar's own window, or when
        // HideFloatingBarsWhenInactive is off.
        Send(win::WM_ACTIVATE, win::WA_INACTIVE, win::ToLParam(c.activated));
        EXPECT_EQ(Shown(floating), c.shown) << c.what;
        // In every case only the window hides; the bar's Visible flag is untouched.
        EXPECT_TRUE(floating->Visible()) << c.what;
    }
    // The application losing the activation hides them too.
    manager_->SetHideFloatingBarsWhenInactive(true);
    Send(win::WM_ACTIVATE, win::WA_ACTIVE, 0);
    // WM_ACTIVATEAPP with wParam 0 means the whole application lost the activation.
    Send(win::WM_ACTIVATEAPP, 0, 0);
    EXPECT_FALSE(Shown(floating));
    // After deactivation the manager no longer counts its form as active.
    EXPECT_FALSE(manager_->FormActive());
    win::DestroyWindow(popup);
}

// The form's window or a dock site's window made again: the toolbars that went with it come back
// where they were.
TEST_F(ManagerFormTest, ToolbarsComeBackWhenTheirWindowsAreMadeAgain)
{
    // Two rows on top (the second bar on row 1), one bar on the left, a floating bar, a hidden bar
    // and a bar in a bottom dock site cover each kind of placement.
    TdxBar* first = NewBar(manager_, "First", dsTop, 2);
    TdxBar* second = NewBar(manager_, "Second", dsTop, 3);
    second->SetRow(1);
    TdxBar* left = NewBar(manager_, "Left", dsLeft, 1);
    TdxBar* floating = FloatingBar(420, 200);
    TdxBar* hidden = NewBar(manager_, "Hidden", dsTop, 1);
    // The hidden bar is left out of the shown list and must stay hidden through every rebuild.
    hidden->SetVisible(false);
    auto* site = vcl::Create<TdxBarDockControl>(form_);
    site->SetParent(form_);
    site->SetBarManager(manager_);
    site->SetDockAlign(dalBottom);
    TdxBar* placed = NewBar(manager_, "Placed", dsTop, 2);
    // The bar is hidden while its dock control is set and shown again afterwards.
    placed->SetVisible(false);
    placed->SetDockControl(site);
    placed->SetVisible(true);
    // Parallel to places: entry i of places holds the screen rectangle of shown[i].
    const std::vector<TdxBar*> shown { first, second, left, floating, placed };
    auto screenRect = [](TdxBar* bar) {
        win::RECT r {};
        win::GetWindowRect(bar->Control()->WindowHandle(), &r);
        return r;
    };
    // Dispatches queued messages, at most 1000, so that a handler which keeps posting cannot keep
    // the test from finishing.
    auto pump = [] {
        win::MSG msg;
        for (int i = 0; i < 1000 && win::PeekMessage(&msg, win::HWND(), 0, 0, win::PM_REMOVE); ++i)
            win::DispatchMessage(&msg);
    };
    // Layout work posted while building must run before the reference places are recorded.
    pump();
    std::vector<win::RECT> places;
    for (TdxBar* bar : shown) {
        ASSERT_TRUE(Shown(bar)) << bar->Caption();
        places.push_back(screenRect(bar));
    }
    struct Case {
        const char* what;
        vcl::TWinControl* window;
    };
    // The form is rebuilt a second time after the dock site, to check that a rebuilt window can be
    // rebuilt again.
    const Case cases[] = { { "the form", form_ }, { "a dock site", site }, { "the form again", form_ } };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.window) << c.what;
        // Destroys the control's window and makes a new one; the pump then lets the bars' windows
        // return.
        c.window->RecreateWnd();
        pump();
        for (size_t i = 0; i < shown.size(); ++i) {
            TdxBar* bar = shown[i];
            EXPECT_TRUE(bar->Visible()) << c.what << ": " << bar->Caption();
            ASSERT_TRUE(Shown(bar)) << c.what << ": " << bar->Caption();
            const win::RECT now = screenRect(bar);
            // Every bar must come back to exactly the same screen rectangle, all four edges.
            EXPECT_EQ(now.left, places[i].left) << c.what << ": " << bar->Caption();
            EXPECT_EQ(now.top, places[i].top) << c.what << ": " << bar->Caption();
            EXPECT_EQ(now.right, places[i].right) << c.what << ": " << bar->Caption();
            EXPECT_EQ(now.bottom, places[i].bottom) << c.what << ": " << bar->Caption();
        }
        EXPECT_FALSE(hidden->Visible()) << c.what << ": a hidden bar stays hidden";
        // No bars are left waiting to be restored once the pump is done.
        EXPECT_EQ(manager_->RestoringListBarCount(), 0) << c.what;
    }
}

TEST_F(ManagerFormTest, ADisplayChangePullsFloatingToolbarsBackOntoTheScreen)
{
    // Placed at 1500, 900, which lies wholly outside the 800 by 600 screen.
    TdxBar* outside = FloatingBar(1500, 900);
    TdxBar* inside = FloatingBar(50, 60);
    TdxBar* tall = FloatingBar(100, 100);
    // The bar is 900 pixels tall and starts 50 pixels above the screen, so it cannot fit on a
    // 600-pixel screen in any position.
    tall->Control()->SetBounds(100, -50, tall->Control()->Width(), 900);
    const win::RECT before = inside->Control()->BoundsRect();
    // WM_DISPLAYCHANGE carries the bit depth in wParam (32 here) and the new width and height in
    // lParam, here 800 and 600.
    Send(win::WM_DISPLAYCHANGE, 32, win::MAKELPARAM(800, 600));
    const win::RECT r = outside->Control()->BoundsRect();
    EXPECT_LE(r.right, 800);
    EXPECT_LE(r.bottom, 600);
    EXPECT_GE(r.left, 0);
    EXPECT_GE(r.top, 0);
    EXPECT_EQ(inside->Control()->BoundsRect().left, before.left) << "a toolbar on the screen stays put";
    EXPECT_EQ(inside->Control()->BoundsRect().top, before.top);
    // A bar taller than the screen is aligned to top 0, so its bottom stays at 900, beyond the
    // screen.
    EXPECT_EQ(tall->Control()->BoundsRect().top, 0) << "taller than the screen: its top shows";
    EXPECT_EQ(tall->Control()->Height(), 900) << "it is moved, not shrunk";
}

TEST_F(ManagerFormTest, HelpOnAToolbarButtonGoesToTheProgramsHandler)
{
    std::vector<std::pair<unsigned, intptr_t>> asked;
    // Records every help request in place of a help system: callHelp = false and returning true
    // mean no real help is called.
    vcl::Application()->OnHelp = [&](unsigned command, intptr_t data, bool& callHelp) {
        asked.emplace_back(command, data);
        callHelp = false;
        return true;
    };
    // Each case builds its own form and manager, because the help button is a border icon set
    // before the form is shown.
    for (bool helpButton : { false, true }) {
        SCOPED_TRACE(helpButton ? "help button in the caption" : "no help button");
        auto* form = vcl::Create<vcl::TForm>(vcl::Application(), vcl::TCreateNew {});
        if (helpButton)
            form->SetBorderIcons(vcl::TBorderIcons { vcl::biSystemMenu, vcl::biHelp });
        form->SetBounds(0, 0, 400, 300);
        form->Show();
        auto* manager = vcl::Create<TdxBarManager>(form);
        TdxBar* bar = NewBar(manager, "Tools", dsTop, 2);
        // Manager item 1 is the second button made by NewBar. It is the one link 1 shows, and the
        // test aims at that link and expects context 42.
        manager->Items(1)->SetHelpContext(42);
        TdxBarControl* window = bar->Control();
        ASSERT_TRUE(window);
        const win::RECT r = bar->ItemLinks()->Items(1)->ItemRect();
        win::HELPINFO info;
        info.hItemHandle = window->Handle();
        // The pointer is at the centre of the second button, in screen coordinates.
        info.MousePos = window->ClientToScreen(win::POINT { (r.left + r.right) / 2, (r.top + r.bottom) / 2 });
        // Bottom centre of the button: the place where the help popup is expected to open.
        const win::POINT below = window->ClientToScreen(win::POINT { (r.left + r.right) / 2, r.bottom });

        asked.clear();
        // The lParam points to the HELPINFO, which must stay alive until SendMessage returns.
        win::SendMessage(form->Handle(), win::WM_HELP, 0, reinterpret_cast<win::LPARAM>(&info));
        if (helpButton) {
            // A pop-up under the button.
            ASSERT_EQ(asked.size(), 2u);
            EXPECT_EQ(asked[0].first, win::HELP_SETPOPUP_POS);
            EXPECT_EQ(asked[0].second, static_cast<intptr_t>(win::PointToLParam(below.x, below.y)));
            EXPECT_EQ(asked[1].first, win::HELP_CONTEXTPOPUP);
            EXPECT_EQ(asked[1].second, 42);
        } else {
            // The program's ordinary context help.
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].first, win::HELP_CONTEXT);
            EXPECT_EQ(asked[0].second, 42);
        }

        // A button without a help context, and help asked of a menu item, ask nothing.
        asked.clear();
        // The first button's help context was never set, so pointing at it asks nothing.
        const win::RECT first = bar->ItemLinks()->Items(0)->ItemRect();
        info.MousePos = window->ClientToScreen(win::POINT { first.left + 2, first.top + 2 });
        win::SendMessage(form->Handle(), win::WM_HELP, 0, reinterpret_cast<win::LPARAM>(&info));
        info.MousePos = window->ClientToScreen(win::POINT { (r.left + r.right) / 2, (r.top + r.bottom) / 2 });
        // Same point as the second button, but marked as coming from a menu item, which also asks
        // nothing.
        info.iContextType = win::HELPINFO_MENUITEM;
        win::SendMessage(form->Handle(), win::WM_HELP, 0, reinterpret_cast<win::LPARAM>(&info));
        EXPECT_TRUE(asked.empty());
        // Freeing the form also frees its manager and bar before the next case.
        vcl::Free(form);
    }
}

// An MDI frame with a main menu bar and two children, each with its own main menu bar.
class ManagerMdiTest : public ManagerFormTest {
protected:
    // The base fixture runs first, so form_ and manager_ also exist beside the MDI frame. The
    // frame is made the application's main form before any child is created, because the
    // fsMDIChild forms go into the main form's client window.
    void SetUp() override
    {
        ManagerFormTest::SetUp();
        frame_ = vcl::Create<vcl::TForm>(vcl::Application(), vcl::TCreateNew {});
        frame_->SetFormStyle(vcl::fsMDIForm);
        frame_->SetBounds(0, 0, 640, 480);
        frame_->Show();
        vcl::Application()->SetMainForm(frame_);
        frameManager_ = vcl::Create<TdxBarManager>(frame_);
        // The frame's main menu bar holds one item, captioned "FrameMenu 0".
        frameMenu_ = NewBar(frameManager_, "FrameMenu", dsTop, 1);
        frameMenu_->SetIsMainMenu(true);
        for (int i = 0; i < 2; ++i) {
            auto* child = vcl::Create<vcl::TForm>(vcl::Application(), vcl::TCreateNew {});
            child->SetFormStyle(vcl::fsMDIChild);
            child->SetBounds(10, 10, 300, 200);
            child->Show();
            auto* manager = vcl::Create<TdxBarManager>(child);
            // Child i's main menu bar has two items, "Childi 0" and "Childi 1".
            TdxBar* menu = NewBar(manager, "Child" + std::to_string(i), dsTop, 2);
            menu->SetIsMainMenu(true);
            children_.push_back(child);
            childMenus_.push_back(menu);
        }
    }
    // The captions of the frame's main menu bar; the child's system menu shows as "[system]".
    std::vector<std::string> FrameMenu() const
    {
        // Walks the frame menu bar's links in order. An item that is a system-menu sub-item is
        // shown as "[system]", so the merged child's icon can be compared by position.
        std::vector<std::string> captions;
        TdxBarItemLinks* links = frameMenu_->ItemLinks();
        for (int i = 0; i < links->Count(); ++i) {
            TdxBarItem* item = links->Items(i)->Item();
            captions.push_back(dynamic_cast<TSystemMenuSubItem*>(item) ? "[system]" : item->Caption());
        }
        return captions;
    }
    // The MDI client window; the WM_MDI* messages in these tests go to it.
    win::HWND Client() const { return frame_->ClientHandle(); }

    vcl::TForm* frame_ = nullptr;
    TdxBarManager* frameManager_ = nullptr;
    TdxBar* frameMenu_ = nullptr;
    // Parallel to childMenus_: entry i of each belongs to the same child.
    std::vector<vcl::TForm*> children_;
    std::vector<TdxBar*> childMenus_;
};

TEST_F(ManagerMdiTest, AMaximisedChildsMenuMergesIntoTheFramesAndLeavesOnRestore)
{
    using V = std::vector<std::string>;
    ASSERT_EQ(FrameMenu(), (V { "FrameMenu 0" }));
    // Maximising child 1 puts its system-menu icon first, then the frame's item, then the child's
    // items, and hides the child's own menu bar.
    win::SendMessage(Client(), win::WM_MDIMAXIMIZE, win::ToWParam(children_[1]->Handle()), 0);
    EXPECT_EQ(FrameMenu(), (V { "[system]", "FrameMenu 0", "Child1 0", "Child1 1" }));
    EXPECT_FALSE(childMenus_[1]->Visible()) << "the child's own menu bar gives way";

    // Another child becomes active and stays maximised, as MDI children do.
    win::SendMessage(Client(), win::WM_MDIACTIVATE, win::ToWParam(children_[0]->Handle()), 0);
    EXPECT_EQ(FrameMenu(), (V { "[system]", "FrameMenu 0", "Child0 0", "Child0 1" }));
    EXPECT_TRUE(childMenus_[1]->Visible()) << "the first child has its menu back";
    EXPECT_FALSE(childMenus_[0]->Visible());

    // Restoring unmerges: the frame's bar returns to its own single item, and both children show
    // their own bars.
    win::SendMessage(Client(), win::WM_MDIRESTORE, win::ToWParam(children_[0]->Handle()), 0);
    EXPECT_EQ(FrameMenu(), (V { "FrameMenu 0" }));
    EXPECT_TRUE(childMenus_[0]->Visible());
    EXPECT_TRUE(childMenus_[1]->Visible());
}

// The dialog disables the frame, which then takes the clicks over the children: those over the
// customized child's toolbars reach them.
TEST_F(ManagerMdiTest, TheCustomizedChildsToolbarsTakeTheMouseThroughTheDisabledFrame)
{
    // Moving child 0 to x 320 keeps it clear of child 1, which spans 10 to 310, so a click hits
    // exactly one child.
    children_[0]->SetBounds(320, 10, 300, 200);
    TdxBarManager* customized = GetBarManagerByForm(children_[0]);
    TdxBarManager* other = GetBarManagerByForm(children_[1]);
    CustomizingDialogDouble dialog(win::RECT { 650, 0, 790, 120 });
    // Customizing child 0's manager disables the frame, as the assertion checks.
    customized->Customizing(true);
    ASSERT_FALSE(win::IsWindowEnabled(frame_->Handle()));
    // Sends a real move, press and release at the link's centre in screen coordinates, then
    // dispatches the queued mouse messages.
    auto click = [](TdxBarItemLink* link) {
        const win::RECT& r = link->ItemRect();
        const win::POINT p = link->BarControl()->ClientToScreen(
            win::POINT { (r.left + r.right) / 2, (r.top + r.bottom) / 2 });
        win::InputMouseMove(p);
        win::InputMouseButton(win::MouseButton::Left, true, p);
        win::InputMouseButton(win::MouseButton::Left, false, p);
        win::MSG msg;
        for (int i = 0; i < 1000 && win::PeekMessage(&msg, win::HWND(), 0, 0, win::PM_REMOVE); ++i)
            win::DispatchMessage(&msg);
    };
    // A click on child 1's toolbar must select nothing in either manager.
    click(childMenus_[1]->ItemLinks()->Items(0));
    EXPECT_EQ(customized->SelectedItem(), nullptr) << "another child's toolbar takes nothing";
    EXPECT_EQ(other->SelectedItem(), nullptr);
    TdxBarItemLink* link = childMenus_[0]->ItemLinks()->Items(1);
    click(link);
    // The click on child 0's link selects that link's control for customizing.
    EXPECT_EQ(customized->SelectedItem(), link->Control());
    // The dialog keeps the activation through the click.
    EXPECT_EQ(win::GetActiveWindow(), dialog.Form()->Handle());
    customized->Customizing(false);
}

// A floating toolbar of an MDI child shows when the child is the frame's active child (the
// frame, not the child, is the active window), and not for another child.
TEST_F(ManagerMdiTest, AFloatingBarOfTheActiveChildShows)
{
    // The frame is the active window and child 1 the frame's active child.
    win::SetActiveWindow(frame_->Handle());
    win::SendMessage(Client(), win::WM_MDIACTIVATE, win::ToWParam(children_[1]->Handle()), 0);
    ASSERT_EQ(frame_->ActiveMDIChild(), children_[1]);
    // Child 1 is the active child, so only its new floating bar is visible; child 0's is created
    // hidden.
    for (int i : { 1, 0 }) {
        SCOPED_TRACE(i);
        TdxBarManager* manager = childMenus_[static_cast<size_t>(i)]->BarManager();
        ASSERT_TRUE(manager->HideFloatingBarsWhenInactive());
        TdxBar* palette = NewBar(manager, "Palette" + std::to_string(i), dsNone, 1);
        ASSERT_TRUE(palette->Control());
        EXPECT_EQ(win::IsWindowVisible(palette->Control()->Handle()) != 0, i == 1);
    }
}

// Alt on the frame of a maximised child: the keyboard starts on the first real menu, not on the
// child's system-menu icon, and opens nothing.
TEST_F(ManagerMdiTest, AltStartsOnTheFirstRealMenuBesideAMaximisedChildsIcon)
{
    win::SetActiveWindow(frame_->Handle());
    win::SendMessage(Client(), win::WM_MDIMAXIMIZE, win::ToWParam(children_[1]->Handle()), 0);
    // With child 1 maximised, link 0 of the frame's bar is the child's system-menu icon.
    ASSERT_EQ(FrameMenu().front(), "[system]");
    auto pump = [] {
        win::MSG msg;
        for (int i = 0; i < 1000 && win::PeekMessage(&msg, win::HWND(), 0, 0, win::PM_REMOVE); ++i)
            win::DispatchMessage(&msg);
    };
    // Alt is tried with UseF10ForMenu off and F10 with it on. Each key is pressed and released
    // with pumps between, as a user would.
    for (int key : { win::VK_MENU, win::VK_F10 }) {
        SCOPED_TRACE(key);
        frameManager_->SetUseF10ForMenu(key == win::VK_F10);
        win::InputKey(key, true);
        pump();
        win::InputKey(key, false);
        pump();
        TdxBarControl* bar = frameMenu_->Control();
        ASSERT_TRUE(bar->IsActive());
        // Link 1, the frame's own item, is selected, skipping the system icon at link 0.
        EXPECT_EQ(bar->SelectedControl(), frameMenu_->ItemLinks()->Items(1)->Control());
        EXPECT_EQ(bar->ChildBar(), nullptr) << "no menu opened";
        // Leaves the menu bar's keyboard mode, so the next key starts fresh.
        bar->HideAll();
        pump();
    }
}

// While a maximised child's menu bar is hidden for the merge, the child records where its window
// really is; afterwards it has its own bounds back, and its window stays where it is.
TEST_F(ManagerMdiTest, TheChildsBoundsFixRecordsItsWindowAndMovesNothing)
{
    // Compares all four edges of two rectangles.
    auto Same = [](const win::RECT& a, const win::RECT& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    vcl::TForm* child = children_[1];
    const win::RECT before = child->BoundsRect();
    win::RECT during {}, window {};
    // Runs when the merge hides the child's menu bar. It records the child's bounds and its window
    // rectangle, mapped from screen into client coordinates, the same coordinates as the bounds.
    childMenus_[1]->BarManager()->OnBarVisibleChange = [&](TdxBarManager*, TdxBar*) {
        during = child->BoundsRect();
        win::GetWindowRect(child->Handle(), &window);
        win::MapWindowPoints(win::HWND(), Client(), reinterpret_cast<win::POINT*>(&window), 2);
    };
    win::SendMessage(Client(), win::WM_MDIMAXIMIZE, win::ToWParam(child->Handle()), 0);
    ASSERT_FALSE(childMenus_[1]->Visible());
    // Maximising moved the window, so a match in the next check does not just repeat the old
    // bounds.
    ASSERT_FALSE(Same(window, before)) << "the maximised window is elsewhere";
    // At the moment the menu bar is hidden, the child's bounds already match its real window.
    EXPECT_TRUE(Same(during, window));
    // Controls follow what the window system does to their windows, maximising included.
    EXPECT_TRUE(Same(child->BoundsRect(), window));
    win::RECT after {};
    win::GetWindowRect(child->Handle(), &after);
    win::MapWindowPoints(win::HWND(), Client(), reinterpret_cast<win::POINT*>(&after), 2);
    EXPECT_TRUE(Same(after, window)) << "the window was not moved";
    // The child is still maximised after the bounds work.
    EXPECT_TRUE(win::IsZoomed(child->Handle()));
}

TEST_F(ManagerMdiTest, AlwaysMergeMergesTheActiveChildMaximisedOrNot)
{
    using V = std::vector<std::string>;
    // AlwaysMerge merges the active child's items even when the child is not maximised.
    frameManager_->SetAlwaysMerge(true);
    // Activation alone merges child 0's items, with no system icon because the child is not
    // maximised.
    win::SendMessage(Client(), win::WM_MDIACTIVATE, win::ToWParam(children_[0]->Handle()), 0);
    EXPECT_EQ(FrameMenu(), (V { "FrameMenu 0", "Child0 0", "Child0 1" }));
    win::SendMessage(Client(), win::WM_MDIMAXIMIZE, win::ToWParam(children_[0]->Handle()), 0);
    // Maximising adds only the system icon in front.
    EXPECT_EQ(FrameMenu(), (V { "[system]", "FrameMenu 0", "Child0 0", "Child0 1" }));
    win::SendMessage(Client(), win::WM_MDIRESTORE, win::ToWParam(children_[0]->Handle()), 0);
    // Restoring removes only the icon; the merge stays.
    EXPECT_EQ(FrameMenu(), (V { "FrameMenu 0", "Child0 0", "Child0 1" }));
    win::SendMessage(Client(), win::WM_MDIACTIVATE, win::ToWParam(children_[1]->Handle()), 0);
    // A newly active child's items replace the old child's items.
    EXPECT_EQ(FrameMenu(), (V { "FrameMenu 0", "Child1 0", "Child1 1" }));
}

// The copy of the manager read back from the form's resource.
class TFormWithBars : public vcl::TForm {
    // Registers the form class so streamed text can create it by name.
    VCL_DECLARE_CLASS(TFormWithBars, vcl::TForm)
    using vcl::TForm::TForm;
    // Publishing OpenClick by name lets the resource's "OnClick = OpenClick" line bind to it when
    // the form is loaded.
    static void Publish(vcl::TPublisher<TFormWithBars>& p) { p.Method("OpenClick", &TFormWithBars::OpenClick); }
    void OpenClick(rtl::TObject*) { }
};
VCL_IMPLEMENT_CLASS(TFormWithBars)

const char* const kFormWithBars = R"(object FormWithBars: TFormWithBars
  Left = 0
  Top = 0
  Width = 500
  Height = 300
  Caption = 'Bars'
  object Manager: TdxBarManager
    Bars = <
      item
        Caption = 'Tools'
        DockingStyle = dsTop
        ItemLinks = <
          item
            Item = Open
            Visible = True
          end>
        Name = 'Tools'
        OneOnRow = True
        Row = 0
        Visible = True
      end>
    Categories.Strings = (
      'Default')
    object Open: TdxBarButton
      Caption = 'Open'
      Category = 0
      OnClick = OpenClick
    end
  end
end
)";

TEST_F(ManagerFormTest, TheResourceCopyLeavesEventBindingsOutButKeepsOneOnRow)
{
    // The class and its resource text are registered under the same name, so creating the form
    // reads kFormWithBars.
    vcl::RegisterClass(TFormWithBars::StaticClass());
    vcl::RegisterFormResource("TFormWithBars", kFormWithBars);
    auto* form = vcl::Create<TFormWithBars>(vcl::Application());
    // The manager is found by the name given in the resource.
    auto* manager = static_cast<TdxBarManager*>(form->FindComponent("Manager"));
    ASSERT_TRUE(manager);
    ASSERT_TRUE(manager->Bars()->Items(0)->OneOnRow());
    // The runtime value is changed, so that reading true from the copy proves it came from the
    // resource.
    manager->Bars()->Items(0)->SetOneOnRow(false);

    // Reads the form's resource again into a separate copy owned by the unique_ptr; the copy's
    // manager is not the live one.
    std::unique_ptr<TdxBarManagerFormCopy> copy = manager->LoadMainFormFromBin();
    ASSERT_TRUE(copy && copy->Manager());
    TdxBarManager* original = copy->Manager();
    EXPECT_NE(original, manager);
    ASSERT_EQ(original->Bars()->Count(), 1);
    EXPECT_TRUE(original->Bars()->Items(0)->OneOnRow());
    // The copy does not store to the registry.
    EXPECT_FALSE(original->StoreInRegistry());
    ASSERT_TRUE(original->GetItemByName("Open"));
    // OpenClick is not bound in the copy, although the live form publishes it.
    EXPECT_FALSE(original->GetItemByName("Open")->OnClick) << "the copy's form has no handlers to bind";
    EXPECT_TRUE(vcl::GetClass("TdxBarManager")) << "a class the program registered stays registered";
    // Saved before the copy is freed, because the copy and its links go with it.
    const int designUseCount = original->Bars()->Items(0)->ItemLinks()->Items(0)->UseCount();
    copy.reset();

    // The usage data go back to the resource's.
    EXPECT_TRUE(manager->CanReset());
    TdxBarItemLink* link = manager->Bars()->Items(0)->ItemLinks()->Items(0);
    // For example, with a design count of 0 the link is set to 7, and ResetUsageData must put it
    // back to 0.
    link->SetUseCount(designUseCount + 7);
    manager->ResetUsageData();
    EXPECT_EQ(manager->Bars()->Items(0)->ItemLinks()->Items(0)->UseCount(), designUseCount);

    // Resetting the toolbar brings the design-time value back.
    manager->Bars()->Items(0)->Reset();
    // Without full reset a bar reset need not restore OneOnRow, so only the case with UseFullReset
    // on is required to bring it back.
    EXPECT_TRUE(manager->Bars()->Items(0)->OneOnRow() || !manager->UseFullReset());
    // With full reset on, OneOnRow is cleared again and then reset, so the design-time true must
    // return.
    manager->SetUseFullReset(true);
    manager->Bars()->Items(0)->SetOneOnRow(false);
    manager->Bars()->Items(0)->Reset();
    EXPECT_TRUE(manager->Bars()->Items(0)->OneOnRow());

    // A resource without the manager gives no copy.
    vcl::RegisterFormResource("TFormWithBars", "object FormWithBars: TFormWithBars\nend\n");
    EXPECT_FALSE(manager->LoadMainFormFromBin());
    vcl::UnregisterFormResource("TFormWithBars");
    EXPECT_FALSE(manager->LoadMainFormFromBin());
    // Freeing the form also frees the manager that was read from the resource.
    vcl::Free(form);
}

} // namespace
