/*
 * Checks how the bar hooks follow the managers and menus. The first live manager installs the
 * keyboard, mouse and call-window-procedure hooks and one shared hint window, and the last one
 * removes them. While a menu is up, help asked on any window reaches the menu's form handler. A
 * form that loses the activation closes its menus, except to a pop-up it owns. A press outside a
 * menu chain opened from a toolbar closes the whole chain. Each fixture resets the headless window
 * system around its test, so no hook, window or manager carries over between tests.
 */
#include "tests/bars/PopupMenuFixture.h"
#include "tests/bars/ToolbarWindowFixture.h"

#include "bars/dxBarSubItem.h"

#include "platform/classes/ClassFactory.h"
#include "platform/vcl/CustomControl.h"
#include "platform/win/Hooks.h"
#include "platform/win/DefWindowProc.h"
#include "platform/base/WindowStyles.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using namespace bars;

// Count of live TTestHintWindow objects, raised by the constructor and lowered by the destructor.
// The test can then see that exactly one hint window exists and that the last manager frees it.
int g_hintWindows = 0;

// Minimal control put in place of the hint window class through dxBarHintWindowClass, so that its
// creation and destruction can be counted.
class TTestHintWindow : public vcl::TCustomControl {
    VCL_DECLARE_CLASS(TTestHintWindow, vcl::TCustomControl)
    explicit TTestHintWindow(vcl::TComponent* owner)
        : vcl::TCustomControl(owner)
    {
        ++g_hintWindows;
    }
    ~TTestHintWindow() override { --g_hintWindows; }
};

VCL_IMPLEMENT_CLASS(TTestHintWindow)

// Managers on forms of their own, with no menus: the hooks follow the managers alone.
class BarHooksTest : public ::testing::Test {
protected:
    // The environment and window system are reset before the headless display is attached. The
    // hint window class is set after startup and before any manager exists, so the first manager's
    // hint window is a TTestHintWindow.
    void SetUp() override
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        display_ = std::make_unique<win::headless::HeadlessDisplay>(win::SIZE { 640, 480 });
        win::SetDisplayBackend(display_.get());
        vcl::Application()->Initialize();
        dxBarStartup();
        dxBarHintWindowClass = TTestHintWindow::StaticClass();
    }
    // Undoes SetUp in roughly reverse order. The display backend is detached before the display is
    // destroyed, so the window system keeps no pointer to a freed display.
    void TearDown() override
    {
        dxBarHintWindowClass = nullptr;
        vcl::DoneApplication();
        dxBarShutdown();
        win::SetDisplayBackend(nullptr);
        display_.reset();
        win::ResetWindowSystem();
        win::ResetEnvironment();
    }
    // Each call makes a new form through the application and puts a manager on it. The form is
    // left to the application to free.
    TdxBarManager* NewManager()
    {
        vcl::TForm* form = nullptr;
        vcl::Application()->CreateForm(form);
        return vcl::Create<TdxBarManager>(form);
    }

    std::unique_ptr<win::headless::HeadlessDisplay> display_;
};

TEST_F(BarHooksTest, TheFirstManagerInstallsTheHooksAndHintWindowAndTheLastRemovesThem)
{
    // The second round checks that the hooks and the hint window can be installed again after the
    // last manager removed them.
    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(BarHooksInstalled());
        TdxBarManager* first = NewManager();
        EXPECT_TRUE(BarHooksInstalled());
        EXPECT_TRUE(win::detail::HasHooks(win::WH_KEYBOARD));
        EXPECT_TRUE(win::detail::HasHooks(win::WH_MOUSE));
        EXPECT_TRUE(win::detail::HasHooks(win::WH_CALLWNDPROC));
        ASSERT_TRUE(dxBarHintWindow());
        EXPECT_EQ(dxBarHintWindow()->ClassType(), TTestHintWindow::StaticClass());
        vcl::TCustomControl* hint = dxBarHintWindow();
        TdxBarManager* second = NewManager();
        EXPECT_EQ(dxBarHintWindow(), hint) << "one hint window for all managers";
        EXPECT_EQ(g_hintWindows, 1);
        EXPECT_EQ(dxBarManagerList().size(), 2u);

        // With one manager left, the hooks and the same hint window must stay. Only freeing the
        // second manager, which empties the manager list, removes them.
        vcl::Free(first);
        EXPECT_TRUE(BarHooksInstalled()) << "another manager is left";
        EXPECT_EQ(dxBarHintWindow(), hint);
        vcl::Free(second);
        EXPECT_FALSE(BarHooksInstalled());
        EXPECT_FALSE(win::detail::HasHooks(win::WH_KEYBOARD));
        EXPECT_FALSE(win::detail::HasHooks(win::WH_MOUSE));
        EXPECT_FALSE(win::detail::HasHooks(win::WH_CALLWNDPROC));
        EXPECT_EQ(dxBarHintWindow(), nullptr);
        EXPECT_EQ(g_hintWindows, 0);
        EXPECT_TRUE(dxBarManagerList().empty());
    }
}

using BarHooksMenuTest = bars::testing::PopupMenuFixture;

// Pairs of (manager, message) appended by RecordFormMessage in arrival order, and cleared in each
// FormMessagesTest SetUp.
std::vector<std::pair<TdxBarManager*, win::UINT>> g_formMessages;

void RecordFormMessage(TdxBarManager* manager, win::UINT message, win::WPARAM, win::LPARAM)
{
    g_formMessages.emplace_back(manager, message);
}

// The command menu, and a second form without a manager.
class FormMessagesTest : public bars::testing::PopupMenuFixture {
protected:
    void SetUp() override
    {
        PopupMenuFixture::SetUp();
        g_formMessages.clear();
        // Installed after the base SetUp and removed in TearDown before the base TearDown, so the
        // handler only records messages during the test body.
        SetBarFormMessageHandler(&RecordFormMessage);
        vcl::Application()->CreateForm(other_);
        other_->SetBounds(400, 0, 100, 100);
        // A window of no form that answers help requests itself (unanswered, they would go up to
        // its owner).
        win::WNDCLASS wc;
        // A lambda that captures nothing converts to a plain function pointer, as lpfnWndProc
        // needs. WM_HELP returns 1 and so counts as answered here.
        wc.lpfnWndProc = [](win::HWND wnd, win::UINT msg, win::WPARAM w, win::LPARAM l) -> win::LRESULT {
            return msg == win::WM_HELP ? 1 : win::DefWindowProc(wnd, msg, w, l);
        };
        wc.lpszClassName = "HelpAnswering";
        win::RegisterClass(&wc);
        // The window has no parent or owner, so it belongs to no form; only the open menu can tie
        // its help request to a manager.
        tool_ = win::CreateWindowEx(0, "HelpAnswering", "", win::WS_POPUP, 400, 200, 50, 50, nullptr, nullptr,
            nullptr, nullptr);
    }
    void TearDown() override
    {
        SetBarFormMessageHandler(nullptr);
        PopupMenuFixture::TearDown();
    }
    // How many messages of this kind reached the handler for the manager.
    static int Seen(TdxBarManager* manager, win::UINT message)
    {
        int n = 0;
        for (const auto& [m, msg] : g_formMessages)
            n += m == manager && msg == message ? 1 : 0;
        return n;
    }

    vcl::TForm* other_ = nullptr;
    win::HWND tool_;
};

TEST_F(FormMessagesTest, EachManagerSeesItsFormsMessagesAndHelpInAMenuGoesToTheMenusForm)
{
    // A message from the WM_USER range, used only as a probe of which manager a form's messages
    // reach.
    const win::UINT probe = win::WM_USER + 7;
    win::SendMessage(form_->Handle(), probe, 0, 0);
    EXPECT_EQ(Seen(manager_, probe), 1);
    win::SendMessage(other_->Handle(), probe, 0, 0);
    EXPECT_EQ(Seen(manager_, probe), 1) << "a form without a manager reaches none";

    // No menu: help asked on a window of no form is not the manager's.
    win::SendMessage(tool_, win::WM_HELP, 0, 0);
    EXPECT_EQ(Seen(manager_, win::WM_HELP), 0);
    // With the menu up, the same request is the menu's form's.
    menu_->SetDropDownMode(true);
    menu_->Popup(10, 10);
    ASSERT_TRUE(ActiveBarControl());
    win::SendMessage(tool_, win::WM_HELP, 0, 0);
    EXPECT_EQ(Seen(manager_, win::WM_HELP), 1);
    // The menu is closed and the queue drained, so TearDown starts with no menu open.
    menu_->SubMenuControl()->HideAll();
    Drain();
}

// Without a handler of the manager's own, the hook closes the menus of a form that loses the
// activation to a window that is not a pop-up of its own.
TEST_F(BarHooksMenuTest, AFormThatLosesTheActivationClosesItsMenus)
{
    vcl::TForm* owned = nullptr; // the program's other forms (its dialogs) are owned by its main form
    vcl::Application()->CreateForm(owned);
    owned->SetBounds(400, 0, 100, 100);
    const win::HWND ownedWnd = owned->Handle();
    win::WNDCLASS wc;
    wc.lpfnWndProc = &win::DefWindowProc;
    wc.lpszClassName = "OwnedPopUp";
    win::RegisterClass(&wc);
    // The form's handle is passed as the owner, which makes this window a pop-up of form_ rather
    // than a separate form.
    const win::HWND popUp = win::CreateWindowEx(
        0, "OwnedPopUp", "", win::WS_POPUP, 400, 200, 50, 50, form_->Handle(), nullptr, nullptr, nullptr);
    struct Case {
        const char* what;
        win::UINT message;
        win::WPARAM wParam;
        win::LPARAM lParam;
        bool closes;
    };
    // For WA_INACTIVE the lParam is the window gaining the activation. For example, popUp is owned
    // by form_ so the menu stays, while ownedWnd is a separate form so the menu closes.
    const Case cases[] = {
        { "activated", win::WM_ACTIVATE, win::WA_ACTIVE, 0, false },
        { "to a pop-up of its own", win::WM_ACTIVATE, win::WA_INACTIVE, win::ToLParam(popUp), false },
        { "to a dialog it owns", win::WM_ACTIVATE, win::WA_INACTIVE, win::ToLParam(ownedWnd), true },
        { "to another program", win::WM_ACTIVATE, win::WA_INACTIVE, 0, true },
        { "the program deactivated", win::WM_ACTIVATEAPP, 0, 0, true },
        { "the program activated", win::WM_ACTIVATEAPP, 1, 0, false },
    };
    // Each case reopens the menu, sends one message and drains the queue before checking. A menu
    // left open is then closed, so the next case starts with none.
    for (const Case& c : cases) {
        menu_->SetDropDownMode(true);
        menu_->Popup(10, 10);
        ASSERT_TRUE(menu_->SubMenuControl()) << c.what;
        win::SendMessage(form_->Handle(), c.message, c.wParam, c.lParam);
        Drain();
        EXPECT_EQ(menu_->SubMenuControl() == nullptr, c.closes) << c.what;
        EXPECT_EQ(ActiveBarControl() == nullptr, c.closes) << c.what;
        if (TdxBarSubMenuControl* window = menu_->SubMenuControl())
            window->HideAll();
        Drain();
    }
    // Closing menus by activation changes must not click any item.
    EXPECT_TRUE(clicks_.empty());
    win::DestroyWindow(popUp);
}

using ToolbarMenuHooksTest = ToolbarWindowFixture;

// A press outside the menus that a toolbar opened ends their chain at once: the toolbar stays,
// without its sub-menus and no longer active.
TEST_F(ToolbarMenuHooksTest, APressOutsideAMenuOpenedFromAToolbarEndsTheChain)
{
    // The bar starts with the "Connect" item, so the View sub-item added below sits at index 1.
    TdxBar* bar = NewBar("Units", dsTop, { "Connect" });
    auto* view = vcl::Create<TdxBarSubItem>(form_);
    view->SetCaption("View");
    auto* columns = vcl::Create<TdxBarSubItem>(form_);
    columns->SetCaption("Columns");
    auto* grid = vcl::Create<TdxBarButton>(form_);
    grid->SetCaption("Grid");
    columns->ItemLinks()->Add()->SetItem(grid);
    view->ItemLinks()->Add()->SetItem(columns);
    bar->SetVisible(false);
    bar->ItemLinks()->Add()->SetItem(view);
    bar->SetVisible(true);
    Pump();
    // The middle of a rectangle; for example, {0, 0, 40, 20} gives (20, 10).
    auto centre = [](const win::RECT& r) { return win::POINT { (r.left + r.right) / 2, (r.top + r.bottom) / 2 }; };
    struct Case {
        const char* what;
        win::MouseButton button;
        bool nested;
    };
    const Case cases[] = {
        { "left press under one menu", win::MouseButton::Left, false },
        { "right press under one menu", win::MouseButton::Right, false },
        { "left press under two menus", win::MouseButton::Left, true },
    };
    // A screen point on the form, away from the toolbar and both menus.
    const win::POINT away { 400, 250 };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Click(centre(bar->ItemLinks()->Items(1)->Control()->ScreenRect()));
        // The open sub-menu is owned by the View item's control, which is how the test later sees
        // that it has closed.
        auto* menu = dynamic_cast<TdxBarSubMenuControl*>(bar->ItemLinks()->Items(1)->Control()->GetOwnedBarControl());
        ASSERT_TRUE(menu);
        if (c.nested) {
            Click(centre(view->ItemLinks()->Items(0)->Control()->ScreenRect()));
            ASSERT_TRUE(columns->ItemLinks()->BarControl()) << "the inner menu opened";
        }
        ASSERT_EQ(ActiveBarControl()->RootBar(), bar->Control());
        // The pointer moves first so that the press and release both land at the away point.
        win::InputMouseMove(away);
        win::InputMouseButton(c.button, true, away);
        win::InputMouseButton(c.button, false, away);
        Pump();
        EXPECT_FALSE(bar->ItemLinks()->Items(1)->Control()->GetOwnedBarControl()) << "the menu closed";
        EXPECT_FALSE(columns->ItemLinks()->BarControl()) << "the inner menu closed";
        EXPECT_FALSE(ActiveBarControl());
        // The toolbar loses its active state but its window stays visible.
        EXPECT_FALSE(bar->Control()->IsActive());
        EXPECT_TRUE(win::IsWindowVisible(bar->Control()->Handle())) << "the toolbar stays";
    }
}

} // namespace
