#include "tests/bars/PopupMenuFixture.h"
#include "tests/platform/vcl/FormKeyWitnesses.h"
#include "tests/platform/vcl/TypedAheadDialog.h"

#include "bars/BarInput.h"
#include "bars/dxBarPopupMenuLinks.h"
#include "platform/rtl/Exceptions.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormStream.h"
#include "platform/classes/PropInfo.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Screen.h"
#include "platform/win/Cursor.h"

#include <gtest/gtest.h>

namespace {

using namespace bars;
using PopupMenuTest = bars::testing::PopupMenuFixture;

TEST_F(PopupMenuTest, ClickOnAnEntryClosesTheMenuThenRunsTheItemInsideTheLoop)
{
    EXPECT_TRUE(BarHooksInstalled());
    bool menuGoneInHandler = false;
    buttons_[1]->OnClick = [&](rtl::TObject*) {
        clicks_.push_back(1);
        menuGoneInHandler = !menu_->SubMenuControl() && !menu_->Shown();
    };
    onShown_ = [&] {
        TdxBarSubMenuControl* window = menu_->SubMenuControl();
        ASSERT_TRUE(window);
        EXPECT_EQ(window->Left(), 40);
        EXPECT_EQ(window->Top(), 50);
        EXPECT_TRUE(window->GetIsContextMenu());
        EXPECT_EQ(window->Painter(), manager_->PainterClass());
        // One column; the group gap before the third entry.
        const win::RECT a = menu_->ItemLinks()->Items(1)->Control()->ItemRect();
        const win::RECT b = menu_->ItemLinks()->Items(2)->Control()->ItemRect();
        EXPECT_EQ(a.left, b.left);
        EXPECT_EQ(a.right, b.right);
        EXPECT_EQ(b.top - a.bottom, window->BeginGroupSize());
        Click(Entry(1));
        Backstop();
    };
    menu_->Popup(40, 50);
    EXPECT_EQ(clicks_, std::vector<int> { 1 });
    EXPECT_TRUE(menuGoneInHandler);
    EXPECT_EQ(popups_, 1);
    EXPECT_EQ(closeUps_, 1);
    EXPECT_FALSE(menu_->SubMenuControl());
    EXPECT_EQ(ActiveBarControl(), nullptr);
    EXPECT_FALSE(Drain()) << "the backstop had to end the menu";
    EXPECT_TRUE(BarControlHandles().empty()) << "the window freed itself";
}

TEST_F(PopupMenuTest, DisabledEntryIsNotChosenAndTheMenuStaysOpen)
{
    buttons_[0]->SetEnabled(false);
    onShown_ = [&] {
        Click(Entry(0));
        Key(win::VK_ESCAPE);
        Backstop();
    };
    menu_->Popup(10, 10);
    EXPECT_TRUE(clicks_.empty());
    EXPECT_EQ(closeUps_, 1) << "Esc closed it";
    Drain();
}

TEST_F(PopupMenuTest, ClickOutsideClosesWithoutClickAndReachesItsWindow)
{
    int formDowns = 0;
    const win::POINT outside { 250, 150 };
    onShown_ = [&] {
        Click(outside);
        Backstop();
    };
    menu_->Popup(10, 10);
    EXPECT_TRUE(clicks_.empty());
    EXPECT_EQ(closeUps_, 1);
    // The press that closed the menu was put back for the application's loop.
    win::MSG msg;
    bool found = false;
    for (int i = 0; i < 100 && win::PeekMessage(&msg, win::HWND(), 0, 0, win::PM_REMOVE); ++i) {
        if (msg.message == win::WM_LBUTTONDOWN && msg.hwnd == form_->Handle())
            found = true;
        if (msg.message == win::WM_QUIT)
            break;
    }
    EXPECT_TRUE(found);
    (void)formDowns;
}

TEST_F(PopupMenuTest, KeysMoveTheSelectionAndEnterChooses)
{
    struct Case {
        std::vector<int> keys;
        std::vector<int> clicks;
    };
    const Case cases[] = {
        { { win::VK_DOWN, win::VK_RETURN }, { 0 } },
        { { win::VK_DOWN, win::VK_DOWN, win::VK_DOWN, win::VK_RETURN }, { 2 } },
        { { win::VK_UP, win::VK_RETURN }, { 0 } }, // from nothing selected, up starts at the first
        { { win::VK_DOWN, win::VK_UP, win::VK_RETURN }, { 2 } }, // up from the first wraps to the last
        { { win::VK_DOWN, win::VK_DOWN, win::VK_DOWN, win::VK_DOWN, win::VK_RETURN }, { 0 } }, // wraps
        { { 'S' }, { 1 } }, // an accelerator no other entry shares chooses at once
        { { win::VK_ESCAPE }, {} },
    };
    for (const Case& c : cases) {
        clicks_.clear();
        onShown_ = [&] {
            for (int k : c.keys)
                Key(k);
            Backstop();
        };
        menu_->Popup(10, 10);
        EXPECT_EQ(clicks_, c.clicks) << "keys: " << c.keys.size();
        EXPECT_FALSE(menu_->SubMenuControl());
        EXPECT_FALSE(Drain()) << "the backstop had to end the menu";
    }
}

TEST_F(PopupMenuTest, HandlerThatFreesTheMenuEndsTheLoopSafely)
{
    buttons_[2]->OnClick = [&](rtl::TObject*) {
        clicks_.push_back(2);
        vcl::Free(menu_);
        menu_ = nullptr;
    };
    TdxBarPopupMenu* menu = menu_;
    onShown_ = [&] {
        Click(Entry(2));
        Backstop();
    };
    menu->Popup(10, 10);
    EXPECT_EQ(clicks_, std::vector<int> { 2 });
    EXPECT_EQ(menu_, nullptr);
    Drain();
}

TEST_F(PopupMenuTest, QuitWhileOpenEndsTheLoopAndStaysQueued)
{
    onShown_ = [] { win::PostQuitMessage(3); };
    menu_->Popup(10, 10);
    win::MSG msg;
    ASSERT_TRUE(win::PeekMessage(&msg, win::HWND(), 0, 0, win::PM_REMOVE));
    EXPECT_EQ(msg.message, win::WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
    // The menu is still up: the application is ending and frees it with the form.
    EXPECT_TRUE(menu_->SubMenuControl());
    menu_->SubMenuControl()->Hide();
}

TEST_F(PopupMenuTest, PopupWhileShownDoesNothingAndCommandsAreDropped)
{
    int nested = 0;
    int commands = 0;
    onShown_ = [&] {
        ++nested;
        menu_->Popup(0, 0); // re-entrant: the window exists
        win::PostMessage(form_->Handle(), win::WM_COMMAND, 1, 0);
        Key(win::VK_ESCAPE);
        Backstop();
    };
    menu_->Popup(10, 10);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(popups_, 1);
    win::MSG msg;
    for (int i = 0; i < 100 && win::PeekMessage(&msg, win::HWND(), 0, 0, win::PM_REMOVE); ++i)
        if (msg.message == win::WM_COMMAND)
            ++commands;
    EXPECT_EQ(commands, 0);
}

TEST_F(PopupMenuTest, ShortCutKeysMatchTheMenusItems)
{
    // Shift adds 0x2000 and Ctrl 0x4000 as the thread's key state has them; Alt adds 0x8000 from
    // the message's context bit.
    struct Case {
        bool shift, ctrl, alt;
        rtl::TShortCut shortCut;
    };
    const Case cases[] = {
        { false, false, false, 'L' },
        { true, false, false, 0x2000 | 'L' },
        { false, true, false, 0x4000 | 'L' },
        { false, false, true, 0x8000 | 'L' },
        { true, true, true, 0xE000 | 'L' },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dxBarShortCutOf('L', c.shift, c.ctrl, c.alt), c.shortCut);
        buttons_[0]->SetShortCut(c.shortCut);
        clicks_.clear();
        if (c.shift)
            win::InputKey(win::VK_SHIFT, true);
        if (c.ctrl)
            win::InputKey(win::VK_CONTROL, true);
        Drain();
        vcl::TMessage key { win::WM_KEYDOWN, 'L', c.alt ? 0x20000000 : 0, 0 };
        EXPECT_TRUE(menu_->IsShortCutKey(key)) << c.shortCut;
        EXPECT_EQ(clicks_, std::vector<int> { 0 }) << c.shortCut;
        vcl::TMessage other { win::WM_KEYDOWN, 'K', c.alt ? 0x20000000 : 0, 0 };
        EXPECT_FALSE(menu_->IsShortCutKey(other)) << c.shortCut;
        win::InputKey(win::VK_SHIFT, false);
        win::InputKey(win::VK_CONTROL, false);
        Drain();
    }
    // A key whose low byte is 0 is no shortcut, whatever is held.
    EXPECT_EQ(dxBarShortCutOf(0x100, true, true, true), 0);
    vcl::TMessage none { win::WM_KEYDOWN, 0x100, 0x20000000, 0 };
    EXPECT_FALSE(menu_->IsShortCutKey(none));
}

TEST_F(PopupMenuTest, ShortCutsRunThroughTheKeyboardHookForTheFocusedBoundControl)
{
    auto* edit = vcl::Create<vcl::TEdit>(form_);
    edit->SetParent(form_);
    edit->SetBounds(10, 10, 100, 24);
    auto* other = vcl::Create<vcl::TEdit>(form_);
    other->SetParent(form_);
    other->SetBounds(10, 40, 100, 24);
    TdxBarPopupMenuLink* link = manager_->PopupMenuLinks()->Add();
    link->SetControl(edit);
    link->SetPopupMenu(menu_);
    buttons_[1]->SetShortCut(0x4000 | 'S');
    auto ctrlS = [] {
        win::InputKey(win::VK_CONTROL, true);
        Drain();
        Key('S');
        Drain();
        win::InputKey(win::VK_CONTROL, false);
        Drain();
    };
    other->SetFocus();
    Drain();
    ctrlS();
    EXPECT_TRUE(clicks_.empty()) << "a control bound to no menu runs none of its shortcuts";
    edit->SetFocus();
    Drain();
    ctrlS();
    EXPECT_EQ(clicks_, std::vector<int> { 1 });
    Key('S');
    Drain();
    EXPECT_EQ(clicks_, std::vector<int> { 1 }) << "S alone is not Ctrl+S";
}

TEST_F(PopupMenuTest, OwnFontIsTakenOnChangeAndDroppedForTheManagers)
{
    EXPECT_FALSE(menu_->UseOwnFont());
    EXPECT_FALSE(menu_->FontHandle());
    const int managerSize = manager_->Font()->Size();
    menu_->Font()->SetSize(managerSize + 6);
    EXPECT_TRUE(menu_->UseOwnFont()) << "changing the font makes it the menu's own";
    EXPECT_TRUE(menu_->FontHandle());
    int shownSize = 0;
    onShown_ = [&] {
        shownSize = menu_->SubMenuControl()->Font()->Size();
        Key(win::VK_ESCAPE);
        Backstop();
    };
    menu_->Popup(10, 10);
    EXPECT_EQ(shownSize, managerSize + 6);
    // The manager's font changes do not reach a menu with a font of its own, and reach it again
    // once it gives its font up.
    menu_->ManagerFontChanged();
    EXPECT_EQ(menu_->Font()->Size(), managerSize + 6);
    menu_->SetUseOwnFont(false);
    EXPECT_EQ(menu_->Font()->Size(), managerSize);
    EXPECT_FALSE(menu_->FontHandle());
    EXPECT_FALSE(menu_->UseOwnFont());
    menu_->Popup(10, 10);
    EXPECT_EQ(shownSize, managerSize);
}

// A menu handed to another manager leaves the old one's list with its links, shows through the
// new one, and dies with the new one; each form's teardown then frees what it owns once.
TEST_F(PopupMenuTest, MenuMovedToAnotherManagerTakesItsLinksAndDiesWithIt)
{
    vcl::TForm* second = nullptr;
    vcl::Application()->CreateForm(second);
    auto* secondManager = vcl::Create<TdxBarManager>(second);
    secondManager->SetStyle(bmsFlat);
    menu_->SetBarManager(nullptr);
    EXPECT_EQ(menu_->BarManager(), manager_) << "a live menu keeps a manager";

    menu_->SetBarManager(secondManager);
    EXPECT_EQ(menu_->BarManager(), secondManager);
    EXPECT_EQ(manager_->PopupMenuCount(), 0);
    ASSERT_EQ(secondManager->PopupMenuCount(), 1);
    EXPECT_EQ(secondManager->PopupMenus(0), menu_);
    EXPECT_EQ(menu_->ItemLinks()->BarManager(), secondManager);
    EXPECT_EQ(menu_->ItemLinks()->Items(0)->BarManager(), secondManager);

    TdxBarPainterClass painter = nullptr;
    onShown_ = [&] {
        painter = menu_->SubMenuControl()->Painter();
        Key(win::VK_ESCAPE);
        Backstop();
    };
    menu_->Popup(10, 10);
    EXPECT_EQ(painter, secondManager->PainterClass()) << "the menu shows through its new manager";

    vcl::TWeakLink<TdxBarPopupMenu> menu(menu_);
    vcl::Free(second);
    EXPECT_FALSE(menu) << "the new manager frees the menu";
    EXPECT_EQ(manager_->PopupMenuCount(), 0);
    for (TdxBarButton* button : buttons_)
        EXPECT_EQ(button->GetLinkCount(), 0) << "the freed menu's links left their items";
    menu_ = nullptr;
}

// Every change of the manager's font reaches a menu without a font of its own, which stays so.
TEST_F(PopupMenuTest, ManagersFontChangesKeepReachingAMenuWithoutItsOwnFont)
{
    // Unscaled, so that the manager keeps the size it is given.
    manager_->SetScaled(false);
    const int size = manager_->Font()->Size();
    for (int step = 1; step <= 2; ++step) {
        manager_->Font()->SetSize(size + 2 * step);
        EXPECT_EQ(menu_->Font()->Size(), size + 2 * step) << "change " << step;
        EXPECT_FALSE(menu_->UseOwnFont()) << "change " << step;
        EXPECT_FALSE(menu_->FontHandle());
    }
    int shownSize = 0;
    onShown_ = [&] {
        shownSize = menu_->SubMenuControl()->Font()->Size();
        Key(win::VK_ESCAPE);
        Backstop();
    };
    menu_->Popup(10, 10);
    EXPECT_EQ(shownSize, size + 4);
}

// A menu's window belongs to the window the menu was made for, else to its manager's form.
TEST_F(PopupMenuTest, MenuWindowIsOwnedByItsFormEvenWhenMadeForNoWindow)
{
    auto* loose = vcl::Create<TdxBarPopupMenu>(nullptr);
    EXPECT_EQ(loose->BarManager(), manager_);
    loose->ItemLinks()->Add()->SetItem(buttons_[0]);
    for (TdxBarPopupMenu* menu : { menu_, loose }) {
        menu->SetDropDownMode(true);
        menu->Popup(10, 10);
        ASSERT_TRUE(menu->SubMenuControl());
        EXPECT_EQ(win::GetWindow(menu->SubMenuControl()->Handle(), win::GW_OWNER), form_->Handle());
        menu->SubMenuControl()->HideAll();
        Drain();
    }
}

// Forms bind a menu's side-strip painting and a binding's action to their own methods.
TEST_F(PopupMenuTest, PaintBarAndLinkActionEventsAreStreamed)
{
    EXPECT_TRUE(vcl::IsPublishedProp(menu_, "OnPaintBar"));
    EXPECT_TRUE(vcl::IsPublishedProp(manager_->PopupMenuLinks()->Add(), "OnAction"));
}

TEST_F(PopupMenuTest, LinkAssignedFromAnotherFormTakesTheComponentsOfTheSameNames)
{
    vcl::TForm* second = nullptr;
    vcl::Application()->CreateForm(second);
    auto* secondManager = vcl::Create<TdxBarManager>(second);
    auto* secondMenu = vcl::Create<TdxBarPopupMenu>(second);
    secondMenu->SetName("ContextMenu");
    auto* secondPanel = vcl::Create<vcl::TPanel>(second);
    secondPanel->SetName("Target");
    secondPanel->SetParent(second);
    TdxBarPopupMenuLink* source = secondManager->PopupMenuLinks()->Add();
    source->SetControl(secondPanel);
    source->SetPopupMenu(secondMenu);
    source->SetProcessChildren(false);

    menu_->SetName("ContextMenu");
    auto* panel = vcl::Create<vcl::TPanel>(form_);
    panel->SetName("Target");
    panel->SetParent(form_);
    TdxBarPopupMenuLink* link = manager_->PopupMenuLinks()->Add();
    link->Assign(source);
    EXPECT_EQ(link->Control(), panel);
    EXPECT_EQ(link->PopupMenu(), menu_);
    EXPECT_FALSE(link->ProcessChildren());

    // A name that means another kind of component here is refused.
    panel->SetName("Other");
    buttons_[0]->SetName("Target");
    EXPECT_THROW(link->Assign(source), rtl::EComponentError);
    // Nothing of that name: none.
    buttons_[0]->SetName("Gone");
    link->Assign(source);
    EXPECT_EQ(link->Control(), nullptr);
}

TEST_F(PopupMenuTest, BoundControlsOpenTheirMenuByRightClickAndContextKeys)
{
    auto* panel = vcl::Create<vcl::TPanel>(form_);
    panel->SetParent(form_);
    panel->SetBounds(100, 20, 150, 150);
    auto* edit = vcl::Create<vcl::TEdit>(form_);
    edit->SetParent(panel);
    edit->SetBounds(10, 10, 100, 24);
    TdxBarPopupMenuLink* link = manager_->PopupMenuLinks()->Add();
    link->SetControl(panel);
    link->SetPopupMenu(menu_);
    std::vector<win::POINT> shownAt;
    onShown_ = [&] {
        TdxBarSubMenuControl* window = menu_->SubMenuControl();
        shownAt.push_back({ window->Left(), window->Top() });
        Key(win::VK_ESCAPE);
        Backstop();
    };
    auto rightClick = [&](win::POINT p) {
        win::InputMouseMove(p);
        win::InputMouseButton(win::MouseButton::Right, true, p);
        win::InputMouseButton(win::MouseButton::Right, false, p);
        Drain();
    };
    win::POINT inEdit { 0, 0 };
    win::ClientToScreen(edit->Handle(), &inEdit);
    inEdit.x += 5;
    inEdit.y += 5;

    // A child of a control bound with ProcessChildren opens the menu where it was clicked.
    rightClick(inEdit);
    ASSERT_EQ(shownAt.size(), 1u);
    EXPECT_EQ(shownAt[0].x, inEdit.x);
    EXPECT_EQ(shownAt[0].y, inEdit.y);
    // Without ProcessChildren the child opens nothing.
    link->SetProcessChildren(false);
    rightClick(inEdit);
    EXPECT_EQ(shownAt.size(), 1u);
    link->SetProcessChildren(true);

    // Shift+F10 with the focus in the edit: the menu opens at its caret, inside the edit.
    edit->SetFocus();
    Drain();
    // (The hooks read the keys held as they are now, so Shift stays down until F10 is handled.)
    win::InputKey(win::VK_SHIFT, true);
    Key(win::VK_F10);
    Drain();
    win::InputKey(win::VK_SHIFT, false);
    Drain();
    ASSERT_EQ(shownAt.size(), 2u);
    win::RECT er {};
    win::GetWindowRect(edit->Handle(), &er);
    EXPECT_GE(shownAt[1].x, er.left);
    EXPECT_LT(shownAt[1].x, er.right);

    // OnAction may forbid the menu; then the menu's shortcuts do not work for the control either.
    buttons_[0]->SetShortCut(0x4000 | 'L');
    bool forbid = true;
    link->OnAction = [&](TdxBarPopupMenuLink*, int&, int&, bool, bool& allow) {
        if (forbid)
            allow = false;
    };
    rightClick(inEdit);
    EXPECT_EQ(shownAt.size(), 2u);
    EXPECT_FALSE(manager_->PopupMenuLinks()->IsShortCut(edit, 0x4000 | 'L'));
    forbid = false;
    EXPECT_TRUE(manager_->PopupMenuLinks()->IsShortCut(edit, 0x4000 | 'L'));
    EXPECT_EQ(clicks_, std::vector<int> { 0 });

    // A bound control that goes away leaves the link.
    vcl::Free(panel);
    EXPECT_EQ(link->Control(), nullptr);
}

TEST_F(PopupMenuTest, FailureWhileShowingClosesTheMenuAndReachesTheCaller)
{
    onShown_ = [] { throw rtl::Exception("no room"); };
    EXPECT_THROW(menu_->Popup(10, 10), rtl::Exception);
    EXPECT_FALSE(menu_->SubMenuControl());
    EXPECT_FALSE(menu_->Shown());
    EXPECT_EQ(closeUps_, 1);
    EXPECT_EQ(ActiveBarControl(), nullptr);
    EXPECT_TRUE(BarControlHandles().empty());
    // The menu can be shown again.
    onShown_ = [] { Key(win::VK_ESCAPE); };
    menu_->Popup(10, 10);
    EXPECT_EQ(popups_, 2);
    EXPECT_EQ(closeUps_, 2);
}

TEST(PopupMenuStreamTest, TheMainWindowsMenuStreamsInWithItsLinks)
{
    win::ResetEnvironment();
    win::ResetWindowSystem();
    vcl::Application()->Initialize();
    dxBarStartup();
    vcl::RegisterClasses({ TdxBarManager::StaticClass(), TdxBarPopupMenu::StaticClass() });
    vcl::TForm* form = nullptr;
    vcl::Application()->CreateForm(form);
    vcl::ReadComponentResText(form, R"(object fmMain: TForm
  object dxBarManager1: TdxBarManager
    Categories.Strings = (
      'Default')
    Style = bmsFlat
  end
  object dxBarButton1: TdxBarButton
    Caption = '&Load'
    Category = 0
  end
  object dxBarButton2: TdxBarButton
    Caption = '&Save'
    Category = 0
  end
  object dxBarButton3: TdxBarButton
    Caption = '&Refresh'
    Category = 0
  end
  object PopupMenu: TdxBarPopupMenu
    ItemLinks = <
      item
        Item = dxBarButton1
        Visible = True
      end
      item
        Item = dxBarButton2
        Visible = True
      end
      item
        BeginGroup = True
        Item = dxBarButton3
        Visible = True
      end>
    UseOwnFont = False
  end
end
)");
    auto* menu = dynamic_cast<TdxBarPopupMenu*>(form->FindComponent("PopupMenu"));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->ItemLinks()->Count(), 3);
    EXPECT_EQ(menu->ItemLinks()->VisibleItemCount(), 3);
    EXPECT_EQ(menu->ItemLinks()->Items(2)->Caption(), "&Refresh");
    EXPECT_TRUE(menu->ItemLinks()->Items(2)->BeginGroup());
    EXPECT_EQ(menu->BarManager(), form->FindComponent("dxBarManager1"));
    vcl::DoneApplication();
    dxBarShutdown();
    win::ResetWindowSystem();
    win::ResetEnvironment();
}

// Inside the menu's own loop the entry under the pointer hands its long hint to the application
// (for a status line); the hint window stays hidden over an open menu, even past the pause.
TEST_F(PopupMenuTest, EntryUnderThePointerGivesTheApplicationItsLongHint)
{
    struct Seen {
        std::string applicationHint;
        bool hintWindowShown = true;
    };
    static Seen seen;
    seen = Seen {};
    buttons_[1]->SetHint("Save|Writes the settings to a file");
    vcl::Application()->SetHint("before");
    onShown_ = [&] {
        win::InputMouseMove(Entry(1));
        // Runs after the move, past the hint pause.
        win::SetTimer(win::HWND(), 0, 1100, [](win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
            win::KillTimer(win::HWND(), id);
            seen.applicationHint = vcl::Application()->Hint();
            vcl::TCustomControl* window = dxBarHintWindow();
            seen.hintWindowShown = window && window->HandleAllocated() && win::IsWindowVisible(window->Handle());
            Key(win::VK_ESCAPE);
            Backstop();
        });
    };
    menu_->Popup(10, 10);
    EXPECT_EQ(seen.applicationHint, "Writes the settings to a file");
    EXPECT_FALSE(seen.hintWindowShown);
    EXPECT_EQ(closeUps_, 1);
    EXPECT_FALSE(Drain()) << "the backstop had to end the menu";
}

TEST_F(PopupMenuTest, TheMenuWindowsCursorHitTestCaptureAndHandleMessages)
{
    struct Seen {
        win::LRESULT setCursor = 0;
        bool iBeam = false;
        bool trackedOverEntry = false;
        bool trackedAfterFrameHit = true;
        bool selectedAfterFrameHit = true;
        bool dragLinkKept = true;
        bool trackedAfterHandleWent = true;
        TdxBarMarkState markAfterHandleWent = msPressed;
    } seen;
    std::function<void(TdxBarSubMenuControl*, win::HWND)> rest;
    onShown_ = [&] {
        TdxBarSubMenuControl* window = menu_->SubMenuControl();
        ASSERT_TRUE(window);
        const win::HWND wnd = window->Handle();
        // The client area shows the window's own cursor; elsewhere the default handling decides.
        window->SetCursor(vcl::crIBeam);
        win::SetCursor(vcl::Screen()->Cursors(vcl::crDefault));
        seen.setCursor = win::SendMessage(wnd, win::WM_SETCURSOR, static_cast<win::WPARAM>(wnd.raw()),
            win::MAKELPARAM(static_cast<win::WORD>(win::HTCLIENT), win::WM_MOUSEMOVE));
        seen.iBeam = win::GetCursor() == vcl::Screen()->Cursors(vcl::crIBeam);
        window->SetCursor(vcl::crDefault);

        // A hit test outside the client area ends the watch for the pointer leaving: the entry
        // under the pointer loses its selection at once.
        win::InputMouseMove(Entry(1));
        static std::function<void()> afterMove;
        afterMove = [&, window, wnd] { rest(window, wnd); };
        win::SetTimer(win::HWND(), 0, 0, [](win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
            win::KillTimer(win::HWND(), id);
            afterMove();
        });
    };
    rest = [&](TdxBarSubMenuControl* window, win::HWND wnd) {
        seen.trackedOverEntry = IsMouseLeaveTracked(wnd) && window->SelectedControl();
        win::RECT frame {};
        win::GetWindowRect(wnd, &frame);
        win::SendMessage(wnd, win::WM_NCHITTEST, 0, win::MAKELPARAM(frame.right + 20, frame.bottom + 20));
        seen.trackedAfterFrameHit = IsMouseLeaveTracked(wnd);
        seen.selectedAfterFrameHit = window->SelectedControl() != nullptr;

        // Losing the capture forgets a drag that had not started.
        manager_->SetDraggingItemLink(menu_->ItemLinks()->Items(0));
        win::SendMessage(wnd, win::WM_CAPTURECHANGED, 0, 0);
        seen.dragLinkKept = manager_->DraggingItemLink() != nullptr;

        // The handle goes while the window stays: nothing watches the old handle and the mark
        // is back at rest.
        win::POINT client = Entry(1);
        win::ScreenToClient(wnd, &client);
        window->Perform(win::WM_MOUSEMOVE, 0, win::MAKELPARAM(client.x + 1, client.y));
        window->SetMarkState(msSelected);
        window->RecreateWnd();
        seen.trackedAfterHandleWent = IsMouseLeaveTracked(wnd);
        seen.markAfterHandleWent = window->MarkState();
        Key(win::VK_ESCAPE);
        Backstop();
    };
    menu_->Popup(10, 10);
    EXPECT_EQ(seen.setCursor, 1);
    EXPECT_TRUE(seen.iBeam);
    EXPECT_TRUE(seen.trackedOverEntry);
    EXPECT_FALSE(seen.trackedAfterFrameHit);
    EXPECT_FALSE(seen.selectedAfterFrameHit);
    EXPECT_FALSE(seen.dragLinkKept);
    EXPECT_FALSE(seen.trackedAfterHandleWent);
    EXPECT_EQ(seen.markAfterHandleWent, msNone);
    Drain();
}

// The menu over a form with a default and a cancel button, the focus in an edit of the form (so
// that Enter would click the default button and Esc the cancel one). The key that chooses an
// entry or closes the menu reaches no control of the form, even when the entry's command runs a
// modal dialog: the dialog gets the keys typed into it, and its Esc closes it alone.
TEST_F(PopupMenuTest, AKeyTheMenuTakesReachesNoOtherControlEvenWhenItsCommandOpensADialog)
{
    vcltest::FormKeyWitnesses<> witnesses(form_, 10, 100);
    form_->SetActiveControl(witnesses.edit);
    ASSERT_EQ(win::GetFocus(), witnesses.edit->Handle());

    // The second entry's command: a modal dialog whose edit takes what is typed, closed by Esc.
    vcltest::TypedAheadDialogRun dialog;
    buttons_[1]->OnClick = [&](rtl::TObject*) {
        clicks_.push_back(1);
        dialog = vcltest::RunTypedAheadDialog(form_);
    };
    struct Case {
        const char* what;
        std::vector<int> keys;
        std::vector<int> clicks;
    };
    const Case cases[] = {
        { "Enter on an entry", { win::VK_DOWN, win::VK_RETURN }, { 0 } },
        { "Esc", { win::VK_ESCAPE }, {} },
        { "Enter on an entry that opens a dialog", { win::VK_DOWN, win::VK_DOWN, win::VK_RETURN, 'R', win::VK_ESCAPE },
            { 1 } },
        { "its letter, for an entry that opens a dialog", { 'S', 'R', win::VK_ESCAPE }, { 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks_.clear();
        popups_ = closeUps_ = 0;
        witnesses.Reset();
        dialog = {};
        onShown_ = [&] {
            for (int k : c.keys)
                Key(k);
            Backstop();
        };
        menu_->Popup(10, 10);
        EXPECT_FALSE(Drain()) << "the backstop had to end the menu";
        EXPECT_EQ(clicks_, c.clicks);
        EXPECT_EQ(popups_, 1) << "the menu opened again";
        EXPECT_EQ(witnesses.defaultClicks, 0) << "the form's default button was clicked";
        EXPECT_EQ(witnesses.cancelClicks, 0) << "the form's cancel button was clicked";
        EXPECT_EQ(witnesses.edit->Text(), "") << "the form's edit got a key";
        if (c.clicks == std::vector<int> { 1 }) {
            EXPECT_EQ(dialog.typed, "r");
            EXPECT_EQ(dialog.result, vcl::mrCancel);
        }
    }
}

} // namespace
