/*
 * Drives VCL menus end to end on a headless display: items built from form resources or code are
 * checked against the native menus they create, and menus are opened and chosen with synthesized
 * keys and mouse input. A call-window hook, IdleHook, feeds queued steps into a modal menu loop
 * each time it goes idle and ends the menu once the queue is empty, so no test can stay inside a
 * menu. The fixture resets the window system and installs the display and hook in SetUp, and
 * undoes them in reverse order in TearDown. Item wires each item's OnClick to record its caption
 * in clicks, which the tests compare with what they expect.
 */
#include "platform/vcl/Menus.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/vcl/Action.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/vcl/CustomControl.h"
#include "platform/vcl/Form.h"
#include "platform/classes/FormStream.h"
#include "platform/stdwin/StdClasses.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/DisplayInput.h"
#include "platform/base/Environment.h"
#include "platform/win/Hooks.h"
#include "platform/win/Input.h"
#include "platform/base/Kernel.h"
#include "platform/win/MenuBar.h"
#include "platform/win/MenuTracking.h"
#include "platform/win/Menus.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Paint.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"
#include "tests/support/golden/Golden.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace vcl;

// A windowed control that can hold the focus.
class TProbeBox : public TCustomControl {
    VCL_DECLARE_CLASS(TProbeBox, TCustomControl)
    explicit TProbeBox(TComponent* owner)
        : TCustomControl(owner)
    {
        // The tab stop lets SetFocus give the box the keyboard focus, which the shortcut and
        // Shift+F10 tests rely on.
        SetTabStop(true);
        // Fixed bounds inside the form give the right-click test a known client area; its (20, 20)
        // is where the mouse is pressed.
        SetBounds(10, 10, 100, 60);
    }
};

VCL_IMPLEMENT_CLASS(TProbeBox)

// What the menu loop should do each time it has nothing left to do; with nothing left the menu
// closes, so a test never waits in it.
std::deque<std::function<void()>> steps;

// Runs for each message sent to a window procedure on this thread, but acts only on WM_ENTERIDLE
// from a menu loop. Each idle moment pops and runs one queued step, so steps run one per idle, in
// order; a step usually sends input, after which the loop goes idle again and the next step runs.
// With the queue empty the menu is ended, so Popup and keyboard-opened menus return.
win::LRESULT IdleHook(int code, win::WPARAM wParam, win::LPARAM lParam)
{
    // lParam is read as a CWPSTRUCT only after code is found non-negative and the pointer
    // non-null.
    const auto* cwp = reinterpret_cast<const win::CWPSTRUCT*>(lParam);
    if (code >= 0 && cwp && cwp->message == win::WM_ENTERIDLE && cwp->wParam == win::MSGF_MENU) {
        if (steps.empty()) {
            win::EndMenu();
        } else {
            // The step is moved out and popped before it runs, so a step that queues more steps or
            // makes the loop idle again sees the queue without itself.
            auto step = std::move(steps.front());
            steps.pop_front();
            step();
        }
    }
    // The message is passed on in every case, so the hook never swallows it.
    return win::CallNextHookEx(win::HHOOK(), code, wParam, lParam);
}

class MenusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Everything global is reset before a display is installed, so no window, hook or
        // environment value from an earlier test leaks into this one.
        win::ResetEnvironment();
        win::ResetWindowSystem();
        display = std::make_unique<win::headless::HeadlessDisplay>(win::SIZE { 640, 480 });
        win::SetDisplayBackend(display.get());
        // The probe class is registered, with the menu classes, before Application()->Initialize
        // and before any form resource names them.
        RegisterClasses({ TProbeBox::StaticClass() });
        RegisterMenuClasses();
        Application()->Initialize();
        // The hook is tied to the current thread and installed after the application exists; only
        // menu loops on this thread reach IdleHook.
        hook = win::SetWindowsHookEx(
            win::WH_CALLWNDPROC, &IdleHook, win::HINSTANCE(), win::GetCurrentThreadId());
        // Steps left over from an earlier test would otherwise run in this test's first menu.
        steps.clear();
        clicks.clear();
    }
    void TearDown() override
    {
        // The hook goes first so menus torn down by DoneApplication run no steps; the backend is
        // cleared before the display is destroyed so it never points at a freed display.
        win::UnhookWindowsHookEx(hook);
        steps.clear();
        DoneApplication();
        win::ResetWindowSystem();
        win::SetDisplayBackend(nullptr);
        display.reset();
        win::ResetEnvironment();
    }

    // Creates a form owned by the application, shows it and pumps messages so its window exists
    // before a test adds a menu or controls.
    TForm* ShownForm()
    {
        TForm* form = Create<TForm>(Application());
        form->SetBounds(40, 40, 320, 240);
        form->Show();
        Application()->ProcessMessages();
        return form;
    }
    // Creates an item owned by owner, appends it to parent and makes its OnClick record its
    // caption in clicks. The handler captures this and the item, so it is valid only while the
    // fixture lives; the owning forms are freed in TearDown, before the fixture goes away.
    TMenuItem* Item(
        TComponent* owner, TMenuItem* parent, const std::string& caption, rtl::TShortCut shortCut = 0)
    {
        TMenuItem* item = Create<TMenuItem>(owner);
        item->SetCaption(caption);
        item->SetShortCut(shortCut);
        item->SetOnClick([this, item](rtl::TObject*) { clicks.push_back(item->Caption()); });
        parent->Add(item);
        return item;
    }
    // Sends a full key press, down then up.
    static void Key(int vk)
    {
        win::InputKey(vk, true);
        win::InputKey(vk, false);
    }
    // Holds each modifier down around one tap of vk; the modifiers are released in the order they
    // were pressed, not reversed.
    static void Chord(std::initializer_list<int> keys, int vk)
    {
        for (int k : keys)
            win::InputKey(k, true);
        Key(vk);
        for (int k : keys)
            win::InputKey(k, false);
    }

    // Owned here and lent to the window system as its backend between SetUp and TearDown.
    std::unique_ptr<win::headless::HeadlessDisplay> display;
    win::HHOOK hook;
    // Captions of the items whose OnClick ran, in order; cleared before each checked action.
    std::vector<std::string> clicks;
};

} // namespace

TEST_F(MenusTest, AFormResourceBuildsTheMenuTreeAndTheFormShowsItAsItsBar)
{
    TForm* form = Create<TForm>(Application());
    // The text form of a resource: the form names its MainMenu1 child as Menu, and the nested
    // objects become the item tree in order. The ShortCut value is checked below against
    // TextToShortCut("Ctrl+O").
    ReadComponentResText(form, R"(object Form1: TForm
  Left = 40
  Top = 40
  Width = 320
  Height = 240
  Menu = MainMenu1
  object MainMenu1: TMainMenu
    AutoHotkeys = maManual
    object File1: TMenuItem
      Caption = '&File'
      object Open1: TMenuItem
        Caption = '&Open...'
        ShortCut = 16463
      end
      object N1: TMenuItem
        Caption = '-'
      end
      object Recent1: TMenuItem
        Caption = 'Recent'
        Checked = True
        RadioItem = True
      end
    end
    object Help1: TMenuItem
      Caption = '&Help'
      Enabled = False
    end
  end
end
)");
    auto* menu = dynamic_cast<TMainMenu*>(form->FindComponent("MainMenu1"));
    ASSERT_TRUE(menu);
    EXPECT_EQ(form->Menu(), menu);
    ASSERT_EQ(menu->Items()->Count(), 2);
    TMenuItem* file = menu->Items()->Items(0);
    EXPECT_EQ(file->Name(), "File1");
    ASSERT_EQ(file->Count(), 3);
    EXPECT_TRUE(file->Items(1)->IsLine());
    // Find matches "&Open..." from "open...", so it ignores both the & marker and letter case.
    EXPECT_EQ(file->Find("open..."), file->Items(0));
    EXPECT_EQ(file->Items(0)->ShortCut(), rtl::TextToShortCut("Ctrl+O"));

    form->Show();
    Application()->ProcessMessages();
    // The native bar exists only once the form has a window, so the form is shown and messages
    // pumped first.
    const win::HMENU bar = win::GetMenu(form->Handle());
    ASSERT_EQ(bar, menu->Handle());
    // Read back the way the toolbar framework reads a menu.
    char text[1024];
    ASSERT_EQ(win::GetMenuItemCount(bar), 2);
    // GetMenuString returns the copied length: five for "&Help", the & included.
    EXPECT_EQ(win::GetMenuString(bar, 1, text, sizeof text, win::MF_BYPOSITION), 5);
    EXPECT_STREQ(text, "&Help");
    EXPECT_EQ(win::GetMenuState(bar, 1, win::MF_BYPOSITION) & win::MF_GRAYED, win::MF_GRAYED);
    const win::HMENU sub = win::GetSubMenu(bar, 0);
    ASSERT_EQ(sub, file->Handle());
    // dwTypeData and cch give the text buffer; cch is reset before each later call because
    // GetMenuItemInfo writes the text's length back into it.
    win::MENUITEMINFO mii;
    mii.cbSize = 44;
    mii.fMask = 31;
    mii.dwTypeData = text;
    mii.cch = sizeof text;
    ASSERT_TRUE(win::GetMenuItemInfo(sub, 0, win::TRUE, &mii));
    // The native text joins the caption and the shortcut's text with a tab.
    EXPECT_STREQ(text, "&Open...\tCtrl+O");
    // The native item ID is the item's Command, the same value FindItem looks up with fkCommand.
    EXPECT_EQ(mii.wID, file->Items(0)->Command());
    mii.cch = sizeof text;
    ASSERT_TRUE(win::GetMenuItemInfo(sub, 1, win::TRUE, &mii));
    EXPECT_TRUE(mii.fType & win::MFT_SEPARATOR);
    mii.cch = sizeof text;
    ASSERT_TRUE(win::GetMenuItemInfo(sub, 2, win::TRUE, &mii));
    EXPECT_EQ(mii.fType & win::MFT_RADIOCHECK, win::MFT_RADIOCHECK);
    EXPECT_EQ(mii.fState & win::MFS_CHECKED, win::MFS_CHECKED);

    // A change shows at once in the native menu.
    file->Items(0)->SetEnabled(false);
    EXPECT_EQ(win::GetMenuState(sub, 0, win::MF_BYPOSITION) & win::MF_GRAYED, win::MF_GRAYED);
    // Freeing the menu takes the bar away.
    Free(menu);
    EXPECT_EQ(form->Menu(), nullptr);
    EXPECT_FALSE(win::GetMenu(form->Handle()));
}

TEST_F(MenusTest, TheMenuBarRunsTheChosenItemsOnClick)
{
    TForm* form = ShownForm();
    auto* menu = Create<TMainMenu>(form);
    TMenuItem* file = Item(form, menu->Items(), "&File");
    Item(form, file, "&Open");
    Item(form, file, "E&xit");
    TMenuItem* view = Item(form, menu->Items(), "&View");
    TMenuItem* grid = Item(form, view, "&Grid");
    grid->SetAutoCheck(true);
    form->SetMenu(menu);
    Application()->ProcessMessages();
    // Anything recorded before the keys are sent is dropped, so only the keyed choices are
    // compared.
    clicks.clear();

    // Alt+F opens File through its mnemonic; X then picks E&xit inside the open sub-menu.
    Chord({ win::VK_MENU }, 'F');
    Key('X');
    Application()->ProcessMessages();
    // Opening a sub-menu runs its parent's OnClick first.
    EXPECT_EQ(clicks, (std::vector<std::string> { "&File", "E&xit" }));

    clicks.clear();
    // Alt+V opens View; Return then chooses Grid, its only entry.
    Chord({ win::VK_MENU }, 'V');
    Key(win::VK_RETURN);
    Application()->ProcessMessages();
    EXPECT_EQ(clicks, (std::vector<std::string> { "&View", "&Grid" }));
    EXPECT_TRUE(grid->Checked()) << "AutoCheck";
}

TEST_F(MenusTest, ShortcutsRunTheirItemsThroughTheFormsKeyHandling)
{
    TForm* form = ShownForm();
    // The probe box takes the focus, so the keys reach the form through the box, and the box's
    // popup menu is the one searched for Ctrl+C.
    TProbeBox* box = Create<TProbeBox>(form);
    box->SetParent(form);
    auto* menu = Create<TMainMenu>(form);
    TMenuItem* file = Item(form, menu->Items(), "&File");
    Item(form, file, "&Open", rtl::TextToShortCut("Ctrl+O"));
    // Save is disabled, so Ctrl+S must find no item to run.
    Item(form, file, "&Save", rtl::TextToShortCut("Ctrl+S"))->SetEnabled(false);
    TMenuItem* deep = Item(form, file, "&More");
    Item(form, deep, "&Refresh", rtl::TextToShortCut("F5"));
    form->SetMenu(menu);
    auto* popup = Create<TPopupMenu>(form);
    Item(form, popup->Items(), "&Copy", rtl::TextToShortCut("Ctrl+C"));
    box->SetPopupMenu(popup);
    box->SetFocus();
    Application()->ProcessMessages();

    // Each case holds the modifiers held down, the key tapped and the captions expected in clicks,
    // parents first.
    struct Case {
        std::initializer_list<int> modifiers;
        int key;
        std::vector<std::string> clicked;
    };
    const Case cases[] = {
        // The parents' OnClick run first, as when the user opens their sub-menus.
        { { win::VK_CONTROL }, 'O', { "&File", "&Open" } },
        { { win::VK_CONTROL }, 'S', {} }, // disabled: the key goes on
        { {}, win::VK_F5, { "&File", "&More", "&Refresh" } },
        { { win::VK_CONTROL }, 'C', { "&Copy" } }, // the focused control's popup menu
        { { win::VK_SHIFT }, 'O', {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        clicks.clear();
        Chord(c.modifiers, c.key);
        Application()->ProcessMessages();
        EXPECT_EQ(clicks, c.clicked);
    }
    // File and More were made with a zero shortcut, yet IsShortCut still returns false for zero.
    EXPECT_FALSE(menu->IsShortCut(rtl::TShortCut { 0 }));
}

TEST_F(MenusTest, ARightClickPopsUpTheControlsMenuWithItAsPopupComponent)
{
    TForm* form = ShownForm();
    TProbeBox* box = Create<TProbeBox>(form);
    box->SetParent(form);
    auto* popup = Create<TPopupMenu>(form);
    Item(form, popup->Items(), "&Alpha");
    Item(form, popup->Items(), "&Beta");
    int popups = 0;
    // Counts each showing of the popup; the counts below expect right-click and Shift+F10 to fire
    // it once each and a disabled AutoPopup not to fire it.
    popup->SetOnPopup([&](rtl::TObject*) { ++popups; });
    box->SetPopupMenu(popup);
    Application()->ProcessMessages();

    // The click point in screen coordinates; the menu's window is expected to open with its
    // top-left corner there.
    const win::POINT at = box->ClientToScreen({ 20, 20 });
    std::vector<win::RECT> shown;
    // Runs on the first idle of the popup's menu loop: records every open menu window's screen
    // rectangle, then presses B to choose &Beta by its mnemonic.
    steps.push_back([&] {
        for (win::HWND w : win::detail::OpenMenuWindows()) {
            win::RECT r;
            win::GetWindowRect(w, &r);
            shown.push_back(r);
        }
        Key('B');
    });
    win::InputMouseMove(at);
    win::InputMouseButton(win::MouseButton::Right, true, at);
    win::InputMouseButton(win::MouseButton::Right, false, at);
    Application()->ProcessMessages();
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(popup->PopupComponent(), box);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].left, at.x);
    EXPECT_EQ(shown[0].top, at.y);
    EXPECT_EQ(clicks, (std::vector<std::string> { "&Beta" }));

    // Shift+F10 asks from the keyboard: the menu comes at the control's corner.
    shown.clear();
    clicks.clear();
    // The focus decides which control Shift+F10 asks for its popup menu.
    box->SetFocus();
    Application()->ProcessMessages();
    steps.push_back([&] {
        for (win::HWND w : win::detail::OpenMenuWindows()) {
            win::RECT r;
            win::GetWindowRect(w, &r);
            shown.push_back(r);
        }
        Key('A');
    });
    Chord({ win::VK_SHIFT }, win::VK_F10);
    Application()->ProcessMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].left, box->ClientToScreen({ 0, 0 }).x);
    EXPECT_EQ(shown[0].top, box->ClientToScreen({ 0, 0 }).y);
    EXPECT_EQ(clicks, (std::vector<std::string> { "&Alpha" }));
    EXPECT_EQ(popups, 2);

    // Without AutoPopup the click shows nothing.
    popup->SetAutoPopup(false);
    // No step is queued, so any menu that did open would be ended at once by IdleHook; the check
    // rests on the OnPopup count staying at 2.
    win::InputMouseButton(win::MouseButton::Right, true, at);
    win::InputMouseButton(win::MouseButton::Right, false, at);
    Application()->ProcessMessages();
    EXPECT_EQ(popups, 2);

    Free(box);
    EXPECT_EQ(popup->PopupComponent(), nullptr) << "free notification";
}

TEST_F(MenusTest, APopupMenuIsChosenByTheMouseThroughItsSubMenus)
{
    TForm* form = ShownForm();
    auto* popup = Create<TPopupMenu>(form);
    Item(form, popup->Items(), "&Alpha");
    TMenuItem* more = Item(form, popup->Items(), "&More");
    Item(form, more, "&Inner");
    Item(form, more, "&Deep");
    Item(form, popup->Items(), "&Gone")->SetEnabled(false);
    // Moves to a screen point, then presses and releases the left button there.
    auto click = [](win::POINT p) {
        win::InputMouseMove(p);
        win::InputMouseButton(win::MouseButton::Left, true, p);
        win::InputMouseButton(win::MouseButton::Left, false, p);
    };
    // Centre of an entry's screen rectangle, found by its position in the native menu; a failed
    // lookup leaves the zero rectangle and so the point (0, 0).
    auto middle = [](win::HMENU menu, win::UINT position) {
        win::RECT r {};
        EXPECT_TRUE(win::GetMenuItemRect(win::HWND(), menu, position, &r));
        return win::POINT { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
    };
    // A click on a disabled entry keeps the menu open; hovering opens the sub-menu; a click in
    // it chooses.
    steps.push_back([&] { click(middle(popup->Handle(), 2)); });
    // Position 1 is &More; hovering over it opens its sub-menu, whose window is the second one
    // counted in the next step.
    steps.push_back([&] { win::InputMouseMove(middle(popup->Handle(), 1)); });
    steps.push_back([&] {
        EXPECT_EQ(win::detail::OpenMenuWindows().size(), 2u);
        click(middle(more->Handle(), 1)); // outside, and so closing, when not open
    });
    clicks.clear();
    popup->Popup(100, 80);
    Application()->ProcessMessages();
    // Choosing &Deep runs its parent's OnClick first, as opening the sub-menu from the keyboard
    // does.
    EXPECT_EQ(clicks, (std::vector<std::string> { "&More", "&Deep" }));
    // No menu window is left open once the loop has returned.
    EXPECT_TRUE(win::detail::OpenMenuWindows().empty());
}

TEST_F(MenusTest, OwnerDrawnItemsAreMeasuredAndDrawnThroughTheirEvents)
{
    TForm* form = ShownForm();
    auto* popup = Create<TPopupMenu>(form);
    // With OwnerDraw set, a's OnMeasureItem and OnDrawItem and b's OnAdvancedDrawItem are called
    // while the popup shows.
    popup->SetOwnerDraw(true);
    TMenuItem* a = Item(form, popup->Items(), "&Alpha");
    TMenuItem* b = Item(form, popup->Items(), "&Beta");
    std::vector<std::pair<int, int>> measured;
    // The handler receives the default size in w and h and replaces it with 150 by 25; it is
    // expected to run once for this popup.
    a->SetOnMeasureItem([&](rtl::TObject*, TCanvas* canvas, int& w, int& h) {
        EXPECT_TRUE(canvas);
        measured.push_back({ w, h });
        w = 150;
        h = 25;
    });
    std::vector<std::pair<win::RECT, bool>> plain;
    std::vector<TOwnerDrawState> advanced;
    std::string drawnOn;
    // The plain draw event gets only the item's rectangle and whether it is selected.
    a->SetOnDrawItem([&](rtl::TObject*, TCanvas* canvas, win::RECT r, bool selected) {
        plain.push_back({ r, selected });
        // A flat look frames the menu's own window, found from the canvas.
        drawnOn = win::GetClassNameOf(win::WindowFromDC(canvas->Handle()));
    });
    // The advanced event gets the full owner-draw state; a state is recorded each time b is drawn.
    b->SetOnAdvancedDrawItem(
        [&](rtl::TObject*, TCanvas*, win::RECT, TOwnerDrawState s) { advanced.push_back(s); });
    // Up from no selection goes to the last entry, b, which is redrawn selected; Escape then
    // closes the menu without choosing anything.
    steps.push_back([] { Key(win::VK_UP); });
    steps.push_back([] { Key(win::VK_ESCAPE); });
    popup->Popup(100, 100);
    Application()->ProcessMessages();
    ASSERT_EQ(measured.size(), 1u);
    EXPECT_GT(measured[0].first, 0) << "the default size comes first";
    ASSERT_FALSE(plain.empty());
    // The drawn height is the one set in the measure event; for the width only a lower bound is
    // checked.
    EXPECT_EQ(plain[0].first.bottom - plain[0].first.top, 25);
    EXPECT_GE(plain[0].first.right - plain[0].first.left, 150);
    EXPECT_FALSE(plain[0].second);
    EXPECT_EQ(drawnOn, "#32768");
    ASSERT_GE(advanced.size(), 2u);
    // b is drawn unselected when the menu first appears and selected after Up, so the first and
    // last recorded states differ.
    EXPECT_FALSE(advanced.front().Contains(odSelected));
    EXPECT_TRUE(advanced.back().Contains(odSelected)) << "Up selects the last entry";
    EXPECT_TRUE(clicks.empty());
}

TEST_F(MenusTest, ItemsKeepTheirTreeRadioGroupsAndMnemonics)
{
    TForm* form = ShownForm();
    auto* popup = Create<TPopupMenu>(form);
    TMenuItem* root = popup->Items();
    TMenuItem* red = Item(form, root, "Red");
    TMenuItem* green = Item(form, root, "Green");
    TMenuItem* other = Item(form, root, "Grey");
    // Red and Green keep the same group; Grey is moved to group 1, so checking it leaves the other
    // two alone.
    for (TMenuItem* i : { red, green })
        i->SetRadioItem(true);
    other->SetRadioItem(true);
    other->SetGroupIndex(1);
    other->SetChecked(true);
    red->SetChecked(true);
    green->SetChecked(true);
    EXPECT_FALSE(red->Checked()) << "one checked radio item per group";
    EXPECT_TRUE(green->Checked());
    EXPECT_TRUE(other->Checked()) << "another group";

    EXPECT_EQ(root->IndexOf(green), 1);
    // Moving Green to index 0 gives the order Green, Red, Grey that the mnemonics below follow.
    green->SetMenuIndex(0);
    EXPECT_EQ(root->Items(0), green);
    EXPECT_EQ(green->MenuIndex(), 0);
    // Only indexes 0 to 2 exist, so 3 throws.
    EXPECT_THROW(root->Items(3), rtl::Exception);
    EXPECT_THROW(root->Add(green), rtl::Exception) << "already in a menu";
    EXPECT_THROW(red->Add(root), rtl::Exception) << "a menu inside itself";

    // Automatic mnemonics: first free letter of each caption.
    const win::HMENU h = popup->Handle();
    char text[64];
    std::vector<std::string> shown;
    for (int p = 0; p < win::GetMenuItemCount(h); ++p) {
        win::GetMenuString(h, static_cast<win::UINT>(p), text, sizeof text, win::MF_BYPOSITION);
        shown.push_back(text);
    }
    EXPECT_EQ(shown, (std::vector<std::string> { "&Green", "&Red", "Gr&ey" }));
    // Manual hotkeys show the captions as they were set, with no & added.
    popup->SetAutoHotkeys(maManual);
    win::GetMenuString(h, 0, text, sizeof text, win::MF_BYPOSITION);
    EXPECT_STREQ(text, "Green");

    // A hidden item drops out of the native menu while it stays in the tree.
    red->SetVisible(false);
    EXPECT_EQ(win::GetMenuItemCount(h), 2);
    // Green's command is read while Green still exists, so that after the deletion it can be
    // checked that no item answers it.
    const win::UINT command = green->Command();
    EXPECT_EQ(popup->FindItem(command, fkCommand), green);
    // Index 0 is Green after the move.
    root->Delete(0);
    EXPECT_EQ(root->Count(), 2);
    EXPECT_EQ(popup->FindItem(command, fkCommand), nullptr);
    // Clear empties the tree and also the native menu.
    root->Clear();
    EXPECT_EQ(win::GetMenuItemCount(h), 0);
}

TEST_F(MenusTest, TheReadingOrderFollowsTheOwnerUntilTheMenuSetsItsOwn)
{
    TForm* form = ShownForm();
    auto* popup = Create<TPopupMenu>(form);
    auto* loose = Create<TPopupMenu>(nullptr);
    EXPECT_EQ(popup->BiDiMode(), bdLeftToRight);
    // The form's change is not copied into the popup; BiDiMode reads the owner's value each time
    // while ParentBiDiMode holds.
    form->SetBiDiMode(bdRightToLeft);
    EXPECT_EQ(popup->BiDiMode(), bdRightToLeft) << "followed without notice";
    EXPECT_EQ(loose->BiDiMode(), bdLeftToRight) << "no owner to follow";
    // Setting the menu's own mode turns ParentBiDiMode off.
    popup->SetBiDiMode(bdLeftToRight);
    EXPECT_FALSE(popup->ParentBiDiMode());
    EXPECT_EQ(popup->BiDiMode(), bdLeftToRight);
    // Turning ParentBiDiMode back on drops the menu's own value and takes the form's right-to-left
    // again.
    popup->SetParentBiDiMode(true);
    EXPECT_EQ(popup->BiDiMode(), bdRightToLeft);
    Free(loose);

    // Stored only when the menu has its own; read back either way.
    popup->SetName("Popup1");
    // Writes the whole form and keeps only the text from the popup's object on, so the form's own
    // BiDiMode line is not mistaken for the popup's.
    const auto menuPart = [&] {
        const std::string text = WriteComponentResText(form);
        return text.substr(text.find("object Popup1"));
    };
    EXPECT_EQ(menuPart().find("BiDiMode"), std::string::npos) << menuPart();
    popup->SetBiDiMode(bdRightToLeftNoAlign);
    EXPECT_NE(menuPart().find("BiDiMode = bdRightToLeftNoAlign"), std::string::npos) << menuPart();
    EXPECT_NE(menuPart().find("ParentBiDiMode = False"), std::string::npos) << menuPart();
    // The written text is read into a second form; the popup must come back with its own mode and
    // with ParentBiDiMode off.
    const std::string text = WriteComponentResText(form);
    TForm* copy = Create<TForm>(Application());
    ReadComponentResText(copy, text);
    auto* read = dynamic_cast<TPopupMenu*>(copy->FindComponent("Popup1"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->BiDiMode(), bdRightToLeftNoAlign);
    EXPECT_FALSE(read->ParentBiDiMode());
}

// Long random runs of adding, inserting, moving, hiding, disabling, renaming, removing and freeing
// items, with the menu popped up and chosen from now and then; after every step the native menus
// show exactly the visible items, in order, with their captions, states and sub-menus.
TEST_F(MenusTest, RandomEditsKeepTheNativeMenusInStepWithTheItems)
{
    TForm* form = ShownForm();
    for (const unsigned seed : { 3u, 11u, 99u }) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto* popup = Create<TPopupMenu>(form);
        popup->SetAutoHotkeys(maManual);
        TMenuItem* root = popup->Items();
        std::vector<TMenuItem*> loose; // taken out, still owned by the form
        // A 64-bit linear congruential generator seeded per run, so each seed replays the same
        // edits; rnd(n) takes the high bits modulo n, giving 0 to n-1.
        uint64_t state = seed;
        auto rnd = [&state](int n) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            return static_cast<int>((state >> 33) % static_cast<uint64_t>(n));
        };
        int serial = 0;
        // Every item in the popup's tree except the root, gathered depth-first with a stack; loose
        // items are not part of the tree and are not listed.
        auto all = [&] {
            std::vector<TMenuItem*> out;
            std::vector<TMenuItem*> stack { root };
            while (!stack.empty()) {
                TMenuItem* m = stack.back();
                stack.pop_back();
                if (m != root)
                    out.push_back(m);
                for (int i = 0; i < m->Count(); ++i)
                    stack.push_back(m->Items(i));
            }
            return out;
        };
        // Checks one item's native menu against its children, recursing into sub-menus. Only
        // visible children take native positions, so children A, hidden B and C put C at position
        // 1. Items whose native menu was never made are skipped.
        auto check = [&](auto&& self, TMenuItem* item) -> void {
            if (!item->HandleAllocated())
                return;
            const win::HMENU h = item->Handle();
            int pos = 0;
            for (int i = 0; i < item->Count(); ++i) {
                TMenuItem* child = item->Items(i);
                if (!child->Visible())
                    continue;
                char text[256] = {};
                win::GetMenuString(h, static_cast<win::UINT>(pos), text, sizeof text, win::MF_BYPOSITION);
                if (child->IsLine()) {
                    // A line shows as a separator, not as text, so its caption is not compared.
                    EXPECT_TRUE(win::GetMenuState(h, static_cast<win::UINT>(pos), win::MF_BYPOSITION)
                        & win::MF_SEPARATOR);
                } else {
                    EXPECT_EQ(text, child->Caption());
                }
                const win::UINT itemState
                    = win::GetMenuState(h, static_cast<win::UINT>(pos), win::MF_BYPOSITION);
                EXPECT_EQ((itemState & win::MF_GRAYED) != 0, !child->Enabled()) << child->Caption();
                const win::HMENU sub = win::GetSubMenu(h, pos);
                // A native sub-menu must exist when, and only when, the item has children, hidden
                // ones included.
                EXPECT_EQ(static_cast<bool>(sub), child->Count() > 0) << child->Caption();
                if (sub) {
                    EXPECT_EQ(sub, child->Handle());
                    self(self, child);
                } else {
                    // A leaf's native ID must lead back to that same item through FindItem.
                    EXPECT_EQ(popup->FindItem(win::GetMenuItemID(h, pos), fkCommand), child);
                }
                ++pos;
            }
            // The native menu has no entries beyond the visible children.
            EXPECT_EQ(win::GetMenuItemCount(h), pos) << item->Caption();
        };

        for (int step = 0; step < 250; ++step) {
            const std::vector<TMenuItem*> items = all();
            // Returns null only for an empty tree; the roll below then allows only the two add
            // operations, which never call pick.
            auto pick = [&]() -> TMenuItem* {
                return items.empty() ? nullptr
                                     : items[static_cast<size_t>(rnd(static_cast<int>(items.size())))];
            };
            // The parent is the root one time in three, and also whenever the pick is null or a
            // line, so a line never gets children.
            auto parentPick = [&]() -> TMenuItem* {
                TMenuItem* p = rnd(3) == 0 ? nullptr : pick();
                return p && !p->IsLine() ? p : root;
            };
            // Adding is the likeliest, so that the menus grow a few levels deep.
            const int roll = rnd(items.empty() ? 2 : 16);
            const int op = roll < 6 ? roll % 2 : roll - 4;
            std::string what;
            switch (op) {
            case 0:
            case 1: {
                TMenuItem* parent = parentPick();
                auto* item = Create<TMenuItem>(form);
                // One caption in six is "-", which makes a line.
                item->SetCaption(rnd(6) == 0 ? "-" : "Item " + std::to_string(serial++));
                if (op == 0)
                    parent->Add(item);
                else
                    parent->Insert(rnd(parent->Count() + 1), item);
                what = "add";
                break;
            }
            case 2:
                // The item ends up visible two times in three.
                pick()->SetVisible(rnd(3) != 0);
                what = "visible";
                break;
            case 3:
                pick()->SetEnabled(rnd(2) == 0);
                what = "enabled";
                break;
            case 4: {
                TMenuItem* item = pick();
                // Lines are not renamed, so a line stays a line.
                if (!item->IsLine())
                    item->SetCaption("Renamed " + std::to_string(serial++));
                what = "rename";
                break;
            }
            case 5: {
                TMenuItem* item = pick();
                // Every picked item has a parent, at least the root, so the new index stays within
                // 0 to Count-1 of that parent.
                item->SetMenuIndex(rnd(item->Parent()->Count()));
                what = "move";
                break;
            }
            case 6: {
                TMenuItem* item = pick();
                // The removed item and its subtree leave the tree but stay owned by the form;
                // loose keeps them for adding back or freeing.
                item->Parent()->Remove(item);
                loose.push_back(item);
                what = "remove";
                break;
            }
            case 7: {
                if (loose.empty())
                    break;
                TMenuItem* item = loose.back();
                loose.pop_back();
                TMenuItem* parent = parentPick();
                // Walks up from the chosen parent; when the loose item is the parent or one of its
                // ancestors, Add is expected to throw and the item goes back to loose.
                bool inside = false;
                for (TMenuItem* p = parent; p; p = p->Parent())
                    inside = inside || p == item;
                if (inside) {
                    EXPECT_THROW(parent->Add(item), rtl::Exception);
                    loose.push_back(item);
                } else {
                    parent->Add(item);
                }
                what = "add back";
                break;
            }
            case 8:
                Free(pick());
                what = "free";
                break;
            case 9: {
                TMenuItem* item = pick();
                // An item with children is cleared only one time in three.
                if (item->Count() && rnd(3) == 0)
                    item->Clear();
                what = "clear";
                break;
            }
            case 10:
                // The native sub-menu of an item is made on demand.
                pick()->Handle();
                what = "handle";
                break;
            default:
                // Three keys are queued for the popup's loop; any still queued when the loop ends
                // are cleared, so they cannot run in a later menu.
                steps.push_back([] { Key(win::VK_DOWN); });
                steps.push_back([] { Key(win::VK_RIGHT); });
                steps.push_back([] { Key(win::VK_RETURN); });
                popup->Popup(50, 50);
                Application()->ProcessMessages();
                steps.clear();
                what = "popup";
                break;
            }
            SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
            // Makes the root's native menu exist, so that check compares it instead of skipping
            // it.
            popup->Handle();
            check(check, root);
            // The run stops at the first step that fails, so the trace names the step that broke.
            if (::testing::Test::HasFailure())
                return;
        }
        // Loose items are freed by hand before the popup, so each seed starts with a fresh popup
        // and nothing left over.
        for (TMenuItem* item : loose)
            Free(item);
        Free(popup);
    }
}

TEST_F(MenusTest, DefaultOwnerDrawnLookWithChecksAndShortcuts)
{
    TForm* form = ShownForm();
    auto* popup = Create<TPopupMenu>(form);
    popup->SetOwnerDraw(true);
    Item(form, popup->Items(), "&New", rtl::TextToShortCut("Ctrl+N"));
    Item(form, popup->Items(), "&Wrap")->SetChecked(true);
    Item(form, popup->Items(), "-");
    Item(form, popup->Items(), "&Print")->SetEnabled(false);
    Item(form, popup->Items(), "&Close")->SetDefault(true);
    std::unique_ptr<gdi::Surface> pixels;
    // Down selects an entry so the image includes a selected one; the next step captures the open
    // menu window and ends the menu.
    steps.push_back([] { Key(win::VK_DOWN); });
    steps.push_back([&] {
        pixels = display->WindowPixels(win::detail::OpenMenuWindows().at(0));
        win::EndMenu();
    });
    // Popup runs the whole menu loop before it returns, so pixels is already set when it is
    // checked.
    popup->Popup(60, 60);
    ASSERT_TRUE(pixels);
    EXPECT_GOLDEN(*pixels, "vcl/menu-owner-drawn");
}

// A maximised MDI child's icon opens the frame's bar, its buttons close it at the right end.
TEST_F(MenusTest, TheMaximisedMdiChildsCaptionOnTheFramesBar)
{
    TForm* frame = nullptr;
    Application()->CreateForm(frame);
    frame->SetFormStyle(fsMDIForm);
    frame->SetBounds(20, 20, 360, 200);
    auto* menu = Create<TMainMenu>(frame);
    Item(frame, menu->Items(), "&File");
    Item(frame, menu->Items(), "&Window");
    frame->SetMenu(menu);
    frame->Show();
    auto* child = Create<TForm>(Application());
    child->SetFormStyle(fsMDIChild);
    child->SetCaption("Sheet");
    child->Show();
    child->SetWindowState(wsMaximized);
    Application()->ProcessMessages();
    // The frame is painted now so that the captured pixels include the bar with the child's icon
    // and buttons.
    win::UpdateWindow(frame->Handle());
    const auto window = display->WindowPixels(frame->Handle());
    ASSERT_TRUE(window);
    // The bar's rectangle is taken in the window image's own coordinates: the strip copies the
    // rows from bar.top for the bar's height, across the whole window width.
    const win::RECT bar = win::detail::MenuBarRect(frame->Handle());
    gdi::Surface strip(window->Width(), bar.bottom - bar.top);
    for (int y = 0; y < strip.Height(); ++y)
        for (int x = 0; x < strip.Width(); ++x)
            strip.At(x, y) = window->At(x, bar.top + y);
    EXPECT_GOLDEN(strip, "vcl/menu-bar-mdi-maximised-child");
}

TEST_F(MenusTest, AnItemFollowsItsActionAndRunsIt)
{
    TForm* form = ShownForm();
    auto* menu = Create<TMainMenu>(form);
    TMenuItem* file = Item(form, menu->Items(), "&File");
    TMenuItem* save = Create<TMenuItem>(form);
    file->Add(save);
    auto* action = Create<TAction>(form);
    action->SetCaption("&Save");
    action->SetShortCut(rtl::TextToShortCut("Ctrl+S"));
    int executed = 0;
    action->SetOnExecute([&](rtl::TObject*) { ++executed; });
    // Linking the action copies its caption and shortcut into the item, as checked next.
    save->SetAction(action);
    form->SetMenu(menu);
    Application()->ProcessMessages();
    EXPECT_EQ(save->Caption(), "&Save");
    EXPECT_EQ(save->ShortCut(), rtl::TextToShortCut("Ctrl+S"));

    // save has no OnClick of its own; the shortcut that came from the action runs the action's
    // OnExecute.
    Chord({ win::VK_CONTROL }, 'S');
    Application()->ProcessMessages();
    EXPECT_EQ(executed, 1);

    // Disabling the action also disables the item and greys its native entry, while the native
    // text keeps the action's caption and shortcut.
    action->SetEnabled(false);
    EXPECT_FALSE(save->Enabled());
    char text[64];
    EXPECT_EQ(win::GetMenuState(file->Handle(), 0, win::MF_BYPOSITION) & win::MF_GRAYED, win::MF_GRAYED);
    win::GetMenuString(file->Handle(), 0, text, sizeof text, win::MF_BYPOSITION);
    EXPECT_STREQ(text, "&Save\tCtrl+S");

    // Freeing the action clears the item's link to it.
    Free(action);
    EXPECT_EQ(save->Action(), nullptr);
}
