// The menu window: placement inside the work area, scrolling by arrows and keys, the keys that
// leave a menu, personalised menus (the expand mark and its timers) and the opening animation,
// all on the virtual clock.

#include "bars/BarGlobals.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarItem.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarPopupMenu.h"
#include "bars/dxBarSubItem.h"
#include "bars/dxBarSubMenuAnimation.h"
#include "bars/dxBarSubMenuControl.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Surface.h"
#include "platform/win/Paint.h"
#include "platform/rtl/Random.h"
#include "platform/vcl/Application.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/base/Clock.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/DisplayInput.h"
#include "platform/base/Environment.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/Monitors.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace bars;

// ---- placement -------------------------------------------------------------------------------

TEST(SubMenuPlacement, NearEachEdgeOfTheWorkArea)
{
    // The work area is 640 by 450. In each case, owner sizes of 0 and 0 mean the menu opens at a
    // point, a width means it opens beside an item, and a height means it drops below a button.
    const win::RECT area { 0, 0, 640, 450 };
    struct Case {
        const char* what;
        int left, top, width, height, ownerWidth, ownerHeight;
        TdxSubMenuPlacement expected;
    };
    // Worked cases: 600+120 passes 640, so left becomes 640-120=520. Flipping beside an item of
    // width 100 gives 600-100-120=380. Below a button of height 20 at 400, there are 50 rows below
    // and 380 above, so the menu goes to 400-20-100=280 and is flagged up. With 250 rows below
    // against 180 above it stays and is cut to 250. With 150 below against 280 above it flips,
    // reaches past the top, and is cut to 0..280.
    const Case cases[] = {
        { "fits", 100, 100, 120, 80, 0, 0, { 100, 100, 80, false, false } },
        { "at a point near the right edge: shifted left", 600, 100, 120, 80, 0, 0, { 520, 100, 80, false, false } },
        { "at a point near the bottom: opens upward", 100, 420, 120, 80, 0, 0, { 100, 340, 80, false, true } },
        { "at a point, no room above either: pushed up", 100, 60, 120, 400, 0, 0, { 100, 50, 400, false, false } },
        { "at a point left of the area: pushed in", -30, 100, 120, 80, 0, 0, { 0, 100, 80, false, false } },
        { "at a point above the area: pushed down", 100, -20, 120, 80, 0, 0, { 100, 0, 80, false, false } },
        { "taller than the area: cut", 100, 10, 120, 600, 0, 0, { 100, 0, 450, false, false } },
        { "beside an item, more room left: flips", 600, 100, 120, 80, 100, 0, { 380, 100, 80, true, false } },
        { "beside an item, more room right: pushed", 300, 100, 400, 80, 280, 0, { 240, 100, 80, false, false } },
        { "beside an item near the bottom: pushed up", 200, 420, 120, 80, 100, 0, { 200, 370, 80, false, false } },
        { "below a button near the bottom, room above: flips", 100, 400, 120, 100, 0, 20, { 100, 280, 100, false, true } },
        { "below a button, more room below: cut", 100, 200, 120, 400, 0, 20, { 100, 200, 250, false, false } },
        { "below a button, flipped past the top: cut at the top", 100, 300, 120, 400, 0, 20, { 100, 0, 280, false, true } },
        { "below a button near the right edge: shifted left", 600, 100, 120, 80, 0, 20, { 520, 100, 80, false, false } },
    };
    for (const Case& c : cases) {
        const TdxSubMenuPlacement p
            = PlaceSubMenu(c.left, c.top, c.width, c.height, c.ownerWidth, c.ownerHeight, area);
        EXPECT_EQ(p.left, c.expected.left) << c.what;
        EXPECT_EQ(p.top, c.expected.top) << c.what;
        EXPECT_EQ(p.height, c.expected.height) << c.what;
        EXPECT_EQ(p.flippedLeft, c.expected.flippedLeft) << c.what;
        EXPECT_EQ(p.flippedUp, c.expected.flippedUp) << c.what;
    }
}

// ---- the window ------------------------------------------------------------------------------

class SubMenuWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Environment, windows and clock are reset before the display is created, so no state from
        // an earlier test leaks in.
        win::ResetEnvironment();
        win::ResetWindowSystem();
        win::UseVirtualClock(1000);
        display_ = std::make_unique<win::headless::HeadlessDisplay>(win::SIZE { 640, 480 });
        win::SetDisplayBackend(display_.get());
        // One monitor: 640 by 480 on screen, with a work area 30 rows shorter, which the placement
        // tests rely on.
        win::SetMonitors({ { { 0, 0, 640, 480 }, { 0, 0, 640, 450 } } });
        vcl::Application()->Initialize();
        // Bar startup runs after the application is initialized, and shutdown runs after it is
        // done.
        dxBarStartup();
        vcl::Application()->CreateForm(form_);
        form_->SetBounds(0, 0, 300, 200);
        form_->Show();
        manager_ = vcl::Create<TdxBarManager>(form_);
        menu_ = vcl::Create<TdxBarPopupMenu>(form_);
        // Drop-down mode makes Popup return at once, so each test pumps the queue itself.
        menu_->SetDropDownMode(true);
        // The mouse is parked at y 470, below the work area, where no menu the tests open can
        // reach, so it selects no row by accident.
        win::InputMouseMove({ 630, 470 });
        Pump();
    }
    void TearDown() override
    {
        // A menu left open is hidden before the application shuts down.
        if (TdxBarSubMenuControl* window = menu_ ? menu_->SubMenuControl() : nullptr)
            window->Hide();
        Pump();
        vcl::DoneApplication();
        dxBarShutdown();
        // The backend is cleared before the display it points to is destroyed.
        win::SetDisplayBackend(nullptr);
        display_.reset();
        win::ResetWindowSystem();
        win::UseRealClock();
        win::ResetEnvironment();
    }

    void AddEntries(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto* button = vcl::Create<TdxBarButton>(form_);
            // Each caption gets an accelerator on "E", and each click records the entry's index.
            button->SetCaption("&Entry " + std::to_string(i));
            button->OnClick = [this, i](rtl::TObject*) { clicks_.push_back(i); };
            menu_->ItemLinks()->Add()->SetItem(button);
        }
    }
    TdxBarSubMenuControl* Open(int x, int y)
    {
        menu_->Popup(x, y);
        Pump();
        return menu_->SubMenuControl();
    }
    // A child menu opened beside `outer` from its selected entry, as a sub-item opens one; its
    // links belong to `holder`, which the caller frees.
    TdxBarSubMenuControl* OpenChildOf(TdxBarSubMenuControl* outer, TdxBarPopupMenu*& holder)
    {
        holder = vcl::Create<TdxBarPopupMenu>(form_);
        auto* button = vcl::Create<TdxBarButton>(form_);
        button->SetCaption("Inner");
        holder->ItemLinks()->Add()->SetItem(button);
        // The child window is built directly on holder's links, and holder must outlive it. A
        // width with a height of 0 marks it as opened beside an entry, flush with outer's right
        // edge and top. It is linked to its parent in both directions before Show.
        auto* inner = vcl::Create<TdxBarSubMenuControl>(holder->ItemLinks());
        inner->SetParentBar(outer);
        inner->SetOwnerSize(outer->Width(), 0);
        inner->SetLeft(outer->Left() + outer->Width());
        inner->SetTop(outer->Top());
        outer->SetChildBar(inner);
        inner->Show();
        Pump();
        return inner;
    }
    static void Pump()
    {
        win::MSG msg;
        // At most 10000 messages are handled per call, so a message that keeps reposting cannot
        // hang the test. WM_QUIT is dropped, not dispatched.
        for (int i = 0; i < 10000 && win::PeekMessage(&msg, win::HWND(), 0, 0, win::PM_REMOVE); ++i)
            if (msg.message != win::WM_QUIT)
                win::DispatchMessage(&msg);
    }
    static void Advance(int ms)
    {
        win::AdvanceClock(static_cast<uint64_t>(ms));
        Pump();
    }
    static void Key(int vk, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            // Each press is a down followed by an up, and all presses are queued before the single
            // Pump.
            win::InputKey(vk, true);
            win::InputKey(vk, false);
        }
        Pump();
    }
    static win::POINT ScreenOf(TdxBarSubMenuControl* window, win::POINT client)
    {
        win::ClientToScreen(window->Handle(), &client);
        return client;
    }
    int SelectedIndex(TdxBarSubMenuControl* window) const
    {
        // The index counts within menu_'s links, so this only suits windows that show menu_. It
        // returns -1 when nothing is selected.
        return window->SelectedLink() ? menu_->ItemLinks()->IndexOf(window->SelectedLink()) : -1;
    }
    // The selected entry has a row, below the up arrow and above the down arrow.
    static bool SelectionInView(TdxBarSubMenuControl* window)
    {
        TdxBarItemLink* link = window->SelectedLink();
        if (!link)
            return false;
        // For example, with TopIndex 1, 20 rows that fit and both arrows shown, rows 2 through
        // 1+20-1-1=19 are in view.
        const int i = window->ItemLinks()->VisibleIndexOf(link);
        const int first = window->TopIndex() + (window->UpArrowExists() ? 1 : 0);
        const int last = window->TopIndex() + window->GetMaxVisibleCount() - 1 - (window->DownArrowExists() ? 1 : 0);
        return i >= first && i <= last;
    }

    std::unique_ptr<win::headless::HeadlessDisplay> display_;
    vcl::TForm* form_ = nullptr;
    TdxBarManager* manager_ = nullptr;
    TdxBarPopupMenu* menu_ = nullptr;
    std::vector<int> clicks_;
};

TEST_F(SubMenuWindow, OpenedNearTheCornerStaysInTheWorkArea)
{
    AddEntries(3);
    // With 3 entries opened at (630, 440), the menu would pass both the right edge and the 450-row
    // work area.
    TdxBarSubMenuControl* window = Open(630, 440);
    ASSERT_TRUE(window);
    const win::RECT r = window->BoundsRect();
    EXPECT_EQ(r.right, 640) << "shifted left to end at the right edge";
    EXPECT_EQ(r.bottom, 440) << "opened upward from the point";
    // A one-pixel frame on each side makes the client area 2 narrower than the window.
    EXPECT_EQ(window->ClientWidth(), window->Width() - 2) << "a one-pixel frame";
}

TEST_F(SubMenuWindow, ACutMenuScrollsOneRowPerTickWhileTheMouseRestsOnTheArrow)
{
    AddEntries(40);
    TdxBarSubMenuControl* window = Open(10, 10);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Height(), 450) << "cut to the work area";
    ASSERT_TRUE(window->DownArrowExists());
    EXPECT_FALSE(window->UpArrowExists());
    const int shown = window->GetMaxVisibleCount();
    // The mouse rests 4 pixels above the bottom of the client area, on the down arrow, and stays
    // there for the rest of the test.
    const win::POINT arrow = ScreenOf(window, { window->ClientWidth() / 2, window->ClientHeight() - 4 });
    win::InputMouseMove(arrow);
    Pump();
    ASSERT_TRUE(window->ScrollTimerRunning());
    EXPECT_EQ(window->TopIndex(), 0);
    // The scroll tick comes 80 ms after the mouse reaches the arrow, and each tick moves the top
    // down by one row.
    Advance(79);
    EXPECT_EQ(window->TopIndex(), 0) << "not before 80 ms";
    Advance(1);
    EXPECT_EQ(window->TopIndex(), 1);
    EXPECT_TRUE(window->UpArrowExists());
    for (int i = 0; i < 100 && window->DownArrowExists(); ++i)
        Advance(80);
    EXPECT_FALSE(window->DownArrowExists()) << "scrolled to the end";
    EXPECT_EQ(window->TopIndex() + window->GetMaxVisibleCount(), 40) << "the last row is shown";
    // With the up arrow now taking a row, one row fewer may fit than at the start.
    EXPECT_GE(window->GetMaxVisibleCount(), shown - 1);
    // The mouse has not moved, but no arrow lies under it any more, so the next tick stops the
    // timer.
    Advance(80);
    EXPECT_FALSE(window->ScrollTimerRunning()) << "the tick with no arrow under the mouse ends scrolling";
}

TEST_F(SubMenuWindow, KeysScrollJustEnoughToShowTheSelection)
{
    AddEntries(40);
    TdxBarSubMenuControl* window = Open(10, 10);
    ASSERT_TRUE(window);
    const int shown = window->GetMaxVisibleCount();
    // Down to the last row above the down arrow, then one more.
    Key(win::VK_DOWN, shown - 1);
    EXPECT_EQ(SelectedIndex(window), shown - 2);
    EXPECT_EQ(window->TopIndex(), 0);
    // One more press scrolls by exactly one row: the up arrow now takes the top row, and the
    // selection sits just above the down arrow.
    Key(win::VK_DOWN);
    EXPECT_EQ(SelectedIndex(window), shown - 1);
    EXPECT_TRUE(SelectionInView(window));
    EXPECT_EQ(window->TopIndex(), 1) << "one row further; the up arrow takes the top row";
    Key(win::VK_END);
    EXPECT_EQ(SelectedIndex(window), 39);
    EXPECT_TRUE(SelectionInView(window));
    EXPECT_FALSE(window->DownArrowExists());
    Key(win::VK_HOME);
    EXPECT_EQ(SelectedIndex(window), 0);
    EXPECT_EQ(window->TopIndex(), 0);
    // Up from entry 0 wraps around to entry 39 and scrolls it into view.
    Key(win::VK_UP);
    EXPECT_EQ(SelectedIndex(window), 39) << "up from the first wraps to the last";
    EXPECT_TRUE(SelectionInView(window));
}

TEST_F(SubMenuWindow, AWindowOneRowHighKeepsTheSelectionInView)
{
    AddEntries(6);
    // A work area only 26 rows high leaves room for a single row.
    win::SetMonitors({ { { 0, 0, 640, 480 }, { 0, 0, 640, 26 } } });
    TdxBarSubMenuControl* window = Open(10, 0);
    ASSERT_TRUE(window);
    ASSERT_EQ(window->GetMaxVisibleCount(), 1);
    // Eight Downs wrap around the 6 entries, selecting 0, 1, 2, 3, 4, 5, 0 and then 1, and the
    // selection must be in view after each step.
    for (int i = 0; i < 8; ++i) {
        Key(win::VK_DOWN);
        EXPECT_TRUE(SelectionInView(window)) << "step " << i;
    }
    // Up goes from entry 1 back to entry 0, which Return then chooses.
    Key(win::VK_UP);
    EXPECT_TRUE(SelectionInView(window));
    Key(win::VK_RETURN);
    EXPECT_EQ(clicks_, std::vector<int> { 0 }) << "the entry in view is the one chosen";
}

TEST_F(SubMenuWindow, RightClickInAContextMenuChoosesLikeALeftClick)
{
    AddEntries(3);
    TdxBarSubMenuControl* window = Open(100, 100);
    ASSERT_TRUE(window);
    const win::RECT r = menu_->ItemLinks()->Items(1)->Control()->ItemRect();
    const win::POINT p = ScreenOf(window, { (r.left + r.right) / 2, (r.top + r.bottom) / 2 });
    // The mouse moves onto entry 1 before the right button goes down and up at the same point.
    win::InputMouseMove(p);
    win::InputMouseButton(win::MouseButton::Right, true, p);
    win::InputMouseButton(win::MouseButton::Right, false, p);
    Pump();
    EXPECT_EQ(clicks_, std::vector<int> { 1 });
    EXPECT_FALSE(menu_->SubMenuControl());
}

TEST_F(SubMenuWindow, LeftAndEscapeInANestedMenuCloseOnlyTheInnerMenu)
{
    AddEntries(3);
    TdxBarSubMenuControl* outer = Open(100, 100);
    ASSERT_TRUE(outer);
    // A selection in the outer menu is needed, so that returning to it can be checked to keep one.
    Key(win::VK_DOWN);
    ASSERT_TRUE(outer->SelectedLink());
    for (int key : { win::VK_LEFT, win::VK_ESCAPE }) {
        TdxBarPopupMenu* innerMenu = nullptr;
        TdxBarSubMenuControl* inner = OpenChildOf(outer, innerMenu);
        ASSERT_EQ(ActiveBarControl(), inner);
        // The handle is saved before the key, because the key frees the inner window and inner
        // must not be used afterwards.
        const TBarControlHandle innerHandle = inner->BarHandle();
        Key(key);
        EXPECT_FALSE(BarControlExists(innerHandle)) << "key " << key;
        ASSERT_TRUE(menu_->SubMenuControl()) << "the outer menu stays, key " << key;
        EXPECT_EQ(ActiveBarControl(), outer) << "key " << key;
        EXPECT_TRUE(outer->SelectedLink()) << "key " << key;
        // Each round builds its own child, and frees that child's holder once the child has
        // closed.
        vcl::Free(innerMenu);
    }
    Key(win::VK_ESCAPE);
    EXPECT_FALSE(menu_->SubMenuControl()) << "Esc in the root menu closes it";
}

TEST_F(SubMenuWindow, MouseInputOutsideTheActiveChainIsDropped)
{
    AddEntries(2);
    TdxBarSubMenuControl* first = Open(10, 10);
    ASSERT_TRUE(first);
    auto* otherMenu = vcl::Create<TdxBarPopupMenu>(form_);
    auto* button = vcl::Create<TdxBarButton>(form_);
    button->SetCaption("Other");
    int otherClicks = 0;
    button->OnClick = [&](rtl::TObject*) { ++otherClicks; };
    otherMenu->ItemLinks()->Add()->SetItem(button);
    // The second window is created with no parent bar, so it starts a chain of its own and takes
    // the keyboard from the first.
    auto* other = vcl::Create<TdxBarSubMenuControl>(otherMenu->ItemLinks());
    other->SetLeft(300);
    other->SetTop(10);
    other->Show();
    Pump();
    // The second window took the keyboard; the first, outside its chain, takes no clicks.
    ASSERT_EQ(ActiveBarControl(), other);
    const win::RECT r = menu_->ItemLinks()->Items(0)->Control()->ItemRect();
    // Mouse messages carry client coordinates. Sending them straight to the first window's handle
    // bypasses the input queue's hit testing.
    const win::LPARAM at = win::MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    win::SendMessage(first->Handle(), win::WM_LBUTTONDOWN, 0, at);
    win::SendMessage(first->Handle(), win::WM_LBUTTONUP, 0, at);
    EXPECT_TRUE(clicks_.empty());
    other->Hide();
    Pump();
    // otherMenu is freed only after its window has been hidden and the queue drained.
    vcl::Free(otherMenu);
}

TEST_F(SubMenuWindow, EntriesHiddenWhileTheMenuIsOpenLeaveNoEmptyRows)
{
    AddEntries(40);
    TdxBarSubMenuControl* window = Open(10, 10);
    ASSERT_TRUE(window);
    // End selects entry 39 and scrolls to the bottom, so TopIndex is well past the entries about
    // to be hidden.
    Key(win::VK_END);
    ASSERT_FALSE(window->DownArrowExists());
    const int top = window->TopIndex();
    ASSERT_GT(top, 10);
    // Hiding entries frees their controls from inside the item; the menu rebuilds afterwards.
    for (int i = 0; i < 10; ++i)
        menu_->ItemLinks()->Items(i)->Item()->SetVisible(ivNever);
    Pump();
    ASSERT_EQ(menu_->SubMenuControl(), window);
    EXPECT_EQ(window->ItemLinks()->VisibleItemCount(), 30);
    // With 30 entries left, the list is scrolled back so that it still ends on the last row,
    // rather than leaving empty rows below it.
    EXPECT_EQ(window->TopIndex() + window->GetMaxVisibleCount(), 30) << "the last row stays at the bottom";
    EXPECT_FALSE(window->DownArrowExists());
    EXPECT_LT(window->TopIndex(), top);
    // Hiding nearly all of them shrinks the window.
    for (int i = 10; i < 38; ++i)
        menu_->ItemLinks()->Items(i)->Item()->SetVisible(ivNever);
    Pump();
    EXPECT_EQ(window->TopIndex(), 0);
    EXPECT_FALSE(window->UpArrowExists());
    EXPECT_LT(window->Height(), 100);
    Key(win::VK_HOME);
    Key(win::VK_RETURN);
    EXPECT_EQ(clicks_, std::vector<int> { 38 });
}

TEST_F(SubMenuWindow, PrintingTheWindowGivesThePictureOnTheScreen)
{
    AddEntries(4);
    // The flat style is set before the menu opens, and Down makes the picture include a selected
    // row.
    manager_->SetStyle(bmsFlat);
    TdxBarSubMenuControl* window = Open(100, 100);
    ASSERT_TRUE(window);
    Key(win::VK_DOWN);
    Pump();
    // The reference picture is the window's pixels as the headless display shows them.
    const auto shown = display_->WindowPixels(window->Handle());
    ASSERT_TRUE(shown);
    const int w = window->Width(), h = window->Height();
    const win::HDC screen = win::GetDC(win::HWND());
    const win::HDC dc = win::CreateCompatibleDC(screen);
    const win::HBITMAP bitmap = win::CreateCompatibleBitmap(screen, w, h);
    win::ReleaseDC(win::HWND(), screen);
    const win::HGDIOBJ old = win::SelectObject(dc, bitmap);
    // WM_PRINT with both the frame and the client area paints into a memory bitmap of the window's
    // full size. The comparison then counts every pixel that differs, and that count must be 0.
    win::SendMessage(window->Handle(), win::WM_PRINT, static_cast<win::WPARAM>(dc.raw()),
        win::PRF_NONCLIENT | win::PRF_CLIENT);
    int differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            differing += win::GetPixel(dc, x, y) != gdi::ColorFromPixel(shown->At(x, y));
    EXPECT_EQ(differing, 0);
    win::SelectObject(dc, old);
    win::DeleteObject(bitmap);
    win::DeleteDC(dc);
}

// ---- the base window: owner link, focus, menu keys -------------------------------------------

TEST_F(SubMenuWindow, TheEdgeThatTouchesTheOwnerElement)
{
    AddEntries(3);
    struct Case {
        const char* what;
        win::POINT at;
        int ownerWidth, ownerHeight;
        win::RECT owner;
        bool linked;
        // In screen coordinates, relative to the window's top-left corner (x) and to its top or
        // bottom edge (y: 0 is the window's top row, -1 the row above; 1000 stands for its height).
        win::RECT expected;
    };
    // First case worked through: at (100, 100) below an owner spanning x 100 to 160, the edge runs
    // from screen x 101 to 159, one pixel in from each side of the owner, on the row above the
    // window's top. In the unlinked case, want stays empty and is not offset.
    const Case cases[] = {
        { "dropped below a button", { 100, 100 }, 0, 20, { 100, 80, 160, 100 }, true, { 1, -1, 59, 0 } },
        { "flipped above a button", { 100, 440 }, 0, 20, { 100, 420, 160, 440 }, true, { 1, 1000, 59, 1001 } },
        { "opened right of an entry", { 100, 100 }, 60, 0, { 40, 100, 100, 120 }, true, { -1, 1, 0, 19 } },
        { "opened away from its owner", { 100, 100 }, 0, 20, { 0, 0, 10, 10 }, false, {} },
    };
    for (const Case& c : cases) {
        menu_->PopupEx(c.at.x, c.at.y, c.ownerWidth, c.ownerHeight, false, &c.owner);
        Pump();
        TdxBarSubMenuControl* window = menu_->SubMenuControl();
        ASSERT_TRUE(window) << c.what;
        EXPECT_EQ(window->IsLinkedToOwner(), c.linked) << c.what;
        win::RECT got = window->GetOwnerLinkBounds(true);
        win::RECT want = c.expected;
        if (c.linked) {
            // An expected y of 1000 or more is measured from the window's bottom edge (1000 lands
            // on Top+Height). Any other value is measured from its top edge.
            auto place = [&](int& y) { y = y >= 1000 ? window->Top() + window->Height() + y - 1000 : window->Top() + y; };
            want.left += window->Left();
            want.right += window->Left();
            place(want.top);
            place(want.bottom);
        }
        EXPECT_EQ(got.left, want.left) << c.what;
        EXPECT_EQ(got.top, want.top) << c.what;
        EXPECT_EQ(got.right, want.right) << c.what;
        EXPECT_EQ(got.bottom, want.bottom) << c.what;
        // Each case hides its menu so the next PopupEx opens a fresh one.
        window->Hide();
        Pump();
    }
}

TEST_F(SubMenuWindow, TheMenuNeverTakesTheFocusOrTheActivation)
{
    AddEntries(3);
    auto* edit = vcl::Create<vcl::TEdit>(form_);
    edit->SetParent(form_);
    edit->SetBounds(10, 10, 100, 24);
    edit->SetFocus();
    ASSERT_EQ(win::GetFocus(), edit->Handle());
    TdxBarSubMenuControl* window = Open(150, 50);
    ASSERT_TRUE(window);
    // Opening the menu leaves the form active and the edit focused.
    EXPECT_EQ(win::GetActiveWindow(), form_->Handle());
    EXPECT_EQ(win::GetFocus(), edit->Handle());
    // Focus forced onto the menu goes back to the form.
    win::SetFocus(window->Handle());
    Pump();
    const win::HWND focus = win::GetFocus();
    EXPECT_NE(focus, window->Handle());
    // Focus may land on the form or on any of its child windows.
    EXPECT_TRUE(focus == form_->Handle() || win::IsChild(form_->Handle(), focus));
    ASSERT_EQ(menu_->SubMenuControl(), window) << "the menu stays open";
    // A click on an entry leaves the focus alone too.
    const win::RECT r = menu_->ItemLinks()->Items(0)->Control()->ItemRect();
    const win::POINT p = ScreenOf(window, { (r.left + r.right) / 2, (r.top + r.bottom) / 2 });
    win::InputMouseMove(p);
    win::InputMouseButton(win::MouseButton::Left, true, p);
    // The active window is checked while the button is still down, before the click completes.
    Pump();
    EXPECT_EQ(win::GetActiveWindow(), form_->Handle());
    win::InputMouseButton(win::MouseButton::Left, false, p);
    Pump();
    EXPECT_EQ(clicks_, std::vector<int> { 0 });
}

TEST_F(SubMenuWindow, TheMenuKeyClosesTheWholeChain)
{
    AddEntries(2);
    struct Case {
        int key;
        bool useF10;
        bool closes;
    };
    // Alt always closes the chain. F10 closes it only when the manager has UseF10ForMenu set;
    // otherwise the chain stays open and is hidden by hand.
    const Case cases[] = {
        { win::VK_MENU, false, true },
        { win::VK_F10, false, false },
        { win::VK_F10, true, true },
    };
    for (const Case& c : cases) {
        manager_->SetUseF10ForMenu(c.useF10);
        TdxBarSubMenuControl* outer = Open(100, 100);
        ASSERT_TRUE(outer);
        TdxBarPopupMenu* innerMenu = nullptr;
        TdxBarSubMenuControl* inner = OpenChildOf(outer, innerMenu);
        ASSERT_EQ(ActiveBarControl(), inner);
        Key(c.key);
        // Closing must reach the root window, not only the inner one.
        EXPECT_EQ(menu_->SubMenuControl() == nullptr, c.closes) << "key " << c.key;
        EXPECT_EQ(ActiveBarControl() == nullptr, c.closes) << "key " << c.key;
        if (TdxBarSubMenuControl* left = menu_->SubMenuControl())
            left->Hide();
        Pump();
        vcl::Free(innerMenu);
    }
}

TEST_F(SubMenuWindow, ALetterSharedByTwoEntriesOnlySelectsTheNextOne)
{
    const char* captions[] = { "&Load", "&List", "&Save" };
    for (int i = 0; i < 3; ++i) {
        auto* button = vcl::Create<TdxBarButton>(form_);
        button->SetCaption(captions[i]);
        button->OnClick = [this, i](rtl::TObject*) { clicks_.push_back(i); };
        menu_->ItemLinks()->Add()->SetItem(button);
    }
    TdxBarSubMenuControl* window = Open(100, 100);
    ASSERT_TRUE(window);
    // "L" is shared by Load and List, so each press moves the selection between them, 0, 1 and
    // then 0 again, without running either.
    Key('L');
    EXPECT_EQ(SelectedIndex(window), 0);
    Key('L');
    EXPECT_EQ(SelectedIndex(window), 1);
    Key('L');
    EXPECT_EQ(SelectedIndex(window), 0);
    EXPECT_TRUE(clicks_.empty());
    Key('X');
    EXPECT_EQ(SelectedIndex(window), 0) << "a letter no entry has changes nothing";
    // "S" belongs only to Save, so it runs Save at once and closes the menu.
    Key('S');
    EXPECT_EQ(clicks_, std::vector<int> { 2 }) << "a letter with one entry carries it out";
    EXPECT_FALSE(menu_->SubMenuControl());
}

// ---- personalised menus ---------------------------------------------------------------------

class PersonalisedMenu : public SubMenuWindow {
protected:
    void SetUp() override
    {
        SubMenuWindow::SetUp();
        // The enhanced style, recent items shown first, and recent items used by this menu: all
        // three are set before the entries are added.
        manager_->SetStyle(bmsEnhanced);
        manager_->SetMenusShowRecentItemsFirst(true);
        menu_->SetUseRecentItems(true);
        AddEntries(5);
        // Entries 3 and 4 are marked as not recently used, so a collapsed menu shows 3 entries.
        for (int i : { 3, 4 })
            menu_->ItemLinks()->Items(i)->SetMostRecentlyUsed(false);
    }
    static win::POINT MarkPoint(TdxBarSubMenuControl* window)
    {
        // The centre of the expand mark, in screen coordinates, for mouse moves and clicks.
        const win::RECT m = window->MarkRect();
        return ScreenOf(window, { (m.left + m.right) / 2, (m.top + m.bottom) / 2 });
    }
};

TEST_F(PersonalisedMenu, ShowsTheRecentEntriesAndExpandsAfterFourSeconds)
{
    TdxBarSubMenuControl* window = Open(100, 100);
    ASSERT_TRUE(window);
    EXPECT_EQ(menu_->ItemLinks()->VisibleItemCount(), 3);
    ASSERT_TRUE(window->MarkExists());
    EXPECT_FALSE(MenusExpanded());
    const int collapsedHeight = window->Height();
    EXPECT_EQ(window->ExpandTimer(), kSubMenuExpandTimer);
    // 3999 ms after opening the mark is still there, and at 4000 ms the menu expands.
    Advance(3999);
    EXPECT_TRUE(window->MarkExists());
    Advance(1);
    ASSERT_EQ(menu_->SubMenuControl(), window) << "expanded in place, the same window";
    EXPECT_TRUE(MenusExpanded());
    EXPECT_FALSE(window->MarkExists());
    EXPECT_EQ(menu_->ItemLinks()->VisibleItemCount(), 5);
    EXPECT_GT(window->Height(), collapsedHeight);
    // The window grows downward, so its top stays at the point it opened from.
    EXPECT_EQ(window->Top(), 100);
    // The hidden entries are shown on the light background, the first of them starts a block.
    TdxBarItemControl* recent = menu_->ItemLinks()->Items(2)->Control();
    TdxBarItemControl* hidden = menu_->ItemLinks()->Items(3)->Control();
    // Entry 2 is recent. Entry 3, the first hidden one, starts a block, and entry 4 continues it.
    EXPECT_FALSE(window->IsNonRecentRow(recent));
    EXPECT_TRUE(window->IsNonRecentRow(hidden));
    EXPECT_TRUE(window->IsBlockStartRow(hidden));
    EXPECT_FALSE(window->IsBlockStartRow(menu_->ItemLinks()->Items(4)->Control()));

    // The next chain starts collapsed again.
    window->Hide();
    Pump();
    window = Open(100, 100);
    ASSERT_TRUE(window);
    EXPECT_FALSE(MenusExpanded());
    EXPECT_TRUE(window->MarkExists());
}

TEST_F(PersonalisedMenu, TheMarkUnderTheMouseExpandsAfterOneSecond)
{
    TdxBarSubMenuControl* window = Open(100, 100);
    ASSERT_TRUE(window);
    Key(win::VK_DOWN);
    // A change of selection switches the timer to the highlight one.
    EXPECT_EQ(window->ExpandTimer(), kSubMenuHighlightMarkTimer) << "a selection change re-arms the highlight";
    win::InputMouseMove(MarkPoint(window));
    Pump();
    EXPECT_EQ(window->MarkState(), msSelected);
    // With the mouse over the mark, the mark is selected and the timer switches back to expand,
    // which fires 1000 ms later.
    EXPECT_EQ(window->ExpandTimer(), kSubMenuExpandTimer);
    Advance(999);
    EXPECT_TRUE(window->MarkExists());
    Advance(1);
    EXPECT_FALSE(window->MarkExists());
    EXPECT_TRUE(MenusExpanded());
}

TEST_F(PersonalisedMenu, WithoutTheDelayTheMarkOnlyExplainsItself)
{
    manager_->SetShowFullMenusAfterDelay(false);
    TdxBarSubMenuControl* window = Open(100, 100);
    ASSERT_TRUE(window);
    // With ShowFullMenusAfterDelay off, no expand timer is armed when the menu opens.
    EXPECT_EQ(window->ExpandTimer(), 0u);
    win::InputMouseMove(MarkPoint(window));
    Pump();
    EXPECT_EQ(window->MarkState(), msSelected);
    EXPECT_EQ(window->Hint(), "Expand (Ctrl-Down)");
    // Even 10000 ms later the menu is still collapsed.
    Advance(10000);
    EXPECT_TRUE(window->MarkExists()) << "no timer expands it";
    // A click on the highlighted mark expands.
    const win::POINT p = MarkPoint(window);
    win::InputMouseButton(win::MouseButton::Left, true, p);
    win::InputMouseButton(win::MouseButton::Left, false, p);
    Pump();
    EXPECT_FALSE(window->MarkExists());
}

TEST_F(PersonalisedMenu, KeysExpandTheMenu)
{
    struct Case {
        const char* what;
        std::vector<int> keys;
        int selectedAfter;
    };
    const Case cases[] = {
        { "Down on the last recent row goes on into the hidden rows", { win::VK_DOWN, win::VK_DOWN, win::VK_DOWN, win::VK_DOWN }, 3 },
        { "an accelerator shared with a hidden entry", { 'E', 'E', 'E', 'E' }, -2 },
    };
    for (const Case& c : cases) {
        manager_->SetShowFullMenusAfterDelay(false);
        TdxBarSubMenuControl* window = Open(100, 100);
        ASSERT_TRUE(window) << c.what;
        for (int k : c.keys)
            Key(k);
        EXPECT_FALSE(window->MarkExists()) << c.what;
        EXPECT_TRUE(MenusExpanded()) << c.what;
        if (c.selectedAfter >= 0) {
            EXPECT_EQ(SelectedIndex(window), c.selectedAfter) << c.what;
        }
        window->Hide();
        Pump();
    }
    // Ctrl+Down.
    TdxBarSubMenuControl* window = Open(100, 100);
    ASSERT_TRUE(window);
    // Control is held down across the press of Down, then released.
    win::InputKey(win::VK_CONTROL, true);
    Key(win::VK_DOWN);
    win::InputKey(win::VK_CONTROL, false);
    Pump();
    EXPECT_FALSE(window->MarkExists());
}

TEST_F(PersonalisedMenu, SubMenusFollowTheExpansionOfTheirChain)
{
    manager_->SetShowFullMenusAfterDelay(false);
    auto* more = vcl::Create<TdxBarSubItem>(form_);
    more->SetCaption("&More");
    for (int i = 0; i < 4; ++i) {
        auto* button = vcl::Create<TdxBarButton>(form_);
        button->SetCaption("&Inner " + std::to_string(i));
        more->ItemLinks()->Add()->SetItem(button);
    }
    // The inner entry 3 is not recently used, and "More" becomes entry 5 of the top menu.
    more->ItemLinks()->Items(3)->SetMostRecentlyUsed(false);
    menu_->ItemLinks()->Add()->SetItem(more);
    auto child = [&] { return dynamic_cast<TdxBarSubMenuControl*>(more->ItemLinks()->BarControl()); };

    // Collapsed: the sub-menu opens collapsed too; a double click on its entry expands it.
    TdxBarSubMenuControl* window = Open(100, 100);
    ASSERT_TRUE(window);
    // End selects "More" and Right opens its child collapsed, showing the mark.
    Key(win::VK_END);
    Key(win::VK_RIGHT);
    ASSERT_TRUE(child());
    EXPECT_TRUE(child()->MarkExists());
    const win::RECT r = menu_->ItemLinks()->Items(5)->Control()->ItemRect();
    const win::LPARAM at = win::MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // A double-click sent straight to "More"'s row in the parent expands the chain, and with it
    // the child that is already open.
    win::SendMessage(window->Handle(), win::WM_LBUTTONDBLCLK, 0, at);
    Pump();
    ASSERT_TRUE(child());
    EXPECT_FALSE(child()->MarkExists());
    EXPECT_TRUE(MenusExpanded());
    window->Hide();
    Pump();

    // Expanded first, the sub-menu opens with all its entries.
    window = Open(100, 100);
    ASSERT_TRUE(window);
    ASSERT_FALSE(MenusExpanded());
    // Here the chain is expanded with Ctrl+Down before the child opens, so the child opens with
    // all 4 of its entries.
    win::InputKey(win::VK_CONTROL, true);
    Key(win::VK_DOWN);
    win::InputKey(win::VK_CONTROL, false);
    Pump();
    ASSERT_TRUE(MenusExpanded());
    Key(win::VK_END);
    Key(win::VK_RIGHT);
    ASSERT_TRUE(child());
    EXPECT_FALSE(child()->MarkExists());
    EXPECT_EQ(more->ItemLinks()->VisibleItemCount(), 4);
}

// ---- animation -------------------------------------------------------------------------------

class MenuAnimation : public SubMenuWindow {
protected:
    void SetUp() override
    {
        SubMenuWindow::SetUp();
        // Every animation test shows the same 6 entries.
        AddEntries(6);
    }
};

TEST_F(MenuAnimation, SlideAndUnfoldGrowFrameByFrameAndEndAtTheExactSize)
{
    for (TdxBarMenuAnimations kind : { maSlide, maUnfold }) {
        manager_->SetMenuAnimations(kind);
        TdxBarSubMenuControl* window = Open(100, 100);
        ASSERT_TRUE(window);
        ASSERT_EQ(AnimatedControl(), window) << kind;
        const win::RECT final = window->BoundsRect();
        const int clientW = window->ClientWidth(), clientH = window->ClientHeight();
        int previousHeight = 0, frames = 0;
        const win::HWND wnd = window->Handle();
        // Each tick of kMenuAnimationFrameInterval should grow the window without moving its top.
        // The tick that ends the animation breaks out before frames is incremented, so frames
        // counts only the ticks that left it running. The cap of 200 makes sure the loop ends.
        for (; AnimatedControl() == window && frames < 200; ++frames) {
            Advance(kMenuAnimationFrameInterval);
            const win::RECT r = display_->WindowRect(wnd);
            if (AnimatedControl() != window)
                break;
            EXPECT_GE(r.bottom - r.top, previousHeight) << kind;
            EXPECT_EQ(r.top, final.top) << "grows downward from its top edge";
            previousHeight = r.bottom - r.top;
        }
        // A slide has one frame per kMenuSlideStep of client height. An unfold steps over the
        // smaller of client height and width, by kMenuUnfoldStep.
        const int expectedFrames = kind == maSlide ? clientH / kMenuSlideStep
                                                   : (clientH - clientW < 1 ? clientH : clientW) / kMenuUnfoldStep;
        EXPECT_EQ(frames, expectedFrames) << kind;
        EXPECT_FALSE(window->Animating());
        // Once the animation is done, the window on the display has exactly its final bounds.
        const win::RECT shown = display_->WindowRect(wnd);
        EXPECT_EQ(shown.left, final.left);
        EXPECT_EQ(shown.top, final.top);
        EXPECT_EQ(shown.right, final.right);
        EXPECT_EQ(shown.bottom, final.bottom);
        window->Hide();
        Pump();
    }
}

TEST_F(MenuAnimation, AKeyDuringUnfoldEndsItAtTheFinalSizeFirst)
{
    manager_->SetMenuAnimations(maUnfold);
    TdxBarSubMenuControl* window = Open(100, 100);
    ASSERT_TRUE(window);
    const win::RECT final = window->BoundsRect();
    Advance(kMenuAnimationFrameInterval);
    ASSERT_EQ(AnimatedControl(), window);
    // One frame in, the unfolding window is still narrower than its final width.
    EXPECT_LT(display_->WindowRect(window->Handle()).right - final.left, final.right - final.left);
    // The key ends the animation at the final size before it is handled, and then selects entry 0.
    Key(win::VK_DOWN);
    EXPECT_EQ(AnimatedControl(), nullptr);
    const win::RECT shown = display_->WindowRect(window->Handle());
    EXPECT_EQ(shown.right, final.right);
    EXPECT_EQ(shown.bottom, final.bottom);
    EXPECT_EQ(SelectedIndex(window), 0) << "the key is handled after the animation ended";
}

TEST_F(MenuAnimation, AMenuFlippedLeftGrowsFromItsRightEdge)
{
    manager_->SetMenuAnimations(maUnfold);
    // Opened beside an item at the right edge: it flips to the item's left.
    menu_->PopupEx(620, 100, 100, 0, true, nullptr);
    Pump();
    TdxBarSubMenuControl* window = menu_->SubMenuControl();
    ASSERT_TRUE(window);
    ASSERT_EQ(AnimatedControl(), window);
    const win::RECT final = window->BoundsRect();
    EXPECT_LT(final.right, 620) << "flipped to the left of its item";
    Advance(kMenuAnimationFrameInterval);
    const win::RECT r = display_->WindowRect(window->Handle());
    // Growing from the right edge keeps that edge fixed while the width is still short of its
    // final value.
    EXPECT_EQ(r.right, final.right) << "the right edge stays";
    EXPECT_LT(r.right - r.left, final.right - final.left);
}

TEST_F(MenuAnimation, FadeAndNoAnimationShowAtOnceAndRandomPicksEachKindAThirdOfTheTime)
{
    for (TdxBarMenuAnimations kind : { maNone, maFade }) {
        manager_->SetMenuAnimations(kind);
        TdxBarSubMenuControl* window = Open(100, 100);
        ASSERT_TRUE(window);
        // With no animation or with a fade, no window is animated and the menu is visible as soon
        // as it opens.
        EXPECT_EQ(AnimatedControl(), nullptr);
        EXPECT_TRUE(win::IsWindowVisible(window->Handle())) << kind;
        window->Hide();
        Pump();
    }
    // A fixed seed makes the 3000 draws repeat from run to run.
    rtl::SetRandSeed(42);
    int counts[5] {};
    for (int i = 0; i < 3000; ++i)
        ++counts[ResolveMenuAnimation(maRandom)];
    // Resolving the random choice never gives no animation and never gives the random kind again.
    EXPECT_EQ(counts[maNone] + counts[maRandom], 0);
    for (TdxBarMenuAnimations kind : { maUnfold, maSlide, maFade })
        EXPECT_NEAR(counts[kind], 1000, 100) << kind;
}

} // namespace
