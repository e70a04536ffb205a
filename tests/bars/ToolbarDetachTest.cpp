// A sub-menu torn off a menu bar by its detach caption: the caption's frame and hover, and the
// drag that floats the sub-item's toolbar while the menu it started from closes and goes.

#include "ToolbarWindowFixture.h"

#include "bars/dxBarSubItem.h"
#include "bars/dxBarSubMenuControl.h"
#include "platform/base/VirtualKeys.h"
#include "platform/vcl/Control.h"
#include "platform/win/DisplayInput.h"
#include "tests/support/golden/Golden.h"

namespace {

using namespace bars;

// Every test starts from a detachable "Units" sub-item whose tear-off toolbar is hidden. A test
// needing another build calls TearDown and the base SetUp itself, then Build with its own
// arguments, so each pass of its loop begins on a fresh window system rather than on the previous
// pass's bars.
class ToolbarDetachTest : public ToolbarWindowFixture {
protected:
    void SetUp() override
    {
        ToolbarWindowFixture::SetUp();
        Build(true, dsNone);
    }
    // A menu bar with one sub-item "Units" and, at index 1, the toolbar it tears off as
    // ("Unit tools"), hidden until then unless `detachingStyle` docks and shows it.
    void Build(bool detachable, TdxBarDockingStyle detachingStyle)
    {
        menuBar_ = NewBar("Menus", dsTop, {});
        // When hidden, the toolbar still sits docked on top rather than at dsNone, so a shown
        // toolbar with docking style dsNone can only come from the tear-off; the drag test counts
        // on this to catch a float that came too early.
        tools_ = NewBar("Unit tools", detachingStyle == dsNone ? dsTop : detachingStyle, { "Poll", "Stop" }, {}, 1);
        tools_->SetVisible(detachingStyle != dsNone);
        sub_ = vcl::Create<TdxBarSubItem>(form_);
        sub_->SetCaption("Units");
        for (const char* entry : { "Poll", "Stop" }) {
            auto* button = vcl::Create<TdxBarButton>(form_);
            button->SetCaption(entry);
            sub_->ItemLinks()->Add()->SetItem(button);
        }
        sub_->SetDetachable(detachable);
        // The detaching toolbar is named by its index in the manager's bar list; index 1 is
        // tools_, the bar made after menuBar_.
        sub_->SetDetachingBar(1);
        // The sub-item is the menu bar's only link, so Items(0) in OpenMenu and Menu always
        // reaches "Units".
        menuBar_->ItemLinks()->Add()->SetItem(sub_);
        Pump();
    }
    TdxBarSubMenuControl* OpenMenu()
    {
        TdxBarItemControl* control = menuBar_->ItemLinks()->Items(0)->Control();
        // Null when the bar has made no control for its link yet.
        if (!control)
            return nullptr;
        // A click is sent only when no menu is shown yet, and the result is read again through
        // Menu, so a click that opened nothing yields null and the callers' ASSERT_TRUE stops the
        // test.
        if (!Menu()) {
            const win::RECT r = control->ItemRect();
            Click(menuBar_->Control()->ClientToScreen(win::POINT { (r.left + r.right) / 2, (r.top + r.bottom) / 2 }));
        }
        return Menu();
    }
    // The shown sub-menu of "Units", or null.
    TdxBarSubMenuControl* Menu() const
    {
        TdxBarItemControl* control = menuBar_->ItemLinks()->Items(0)->Control();
        // The owned bar control counts only when it is a sub-menu control; any other kind gives
        // null.
        auto* menu = control ? dynamic_cast<TdxBarSubMenuControl*>(control->GetOwnedBarControl()) : nullptr;
        // A menu whose window has no handle or is hidden counts as none, so a closed menu that
        // still exists as an object reads as closed.
        return menu && menu->HandleAllocated() && win::IsWindowVisible(menu->Handle()) ? menu : nullptr;
    }
    static win::RECT ScreenRectOf(win::HWND wnd)
    {
        win::RECT r {};
        win::GetWindowRect(wnd, &r);
        return r;
    }
    static win::POINT CaptionCentre(TdxBarSubMenuControl* menu)
    {
        // DetachCaptionRect is measured from the window's top-left corner, not from the client
        // origin, hence the window rect as base: a window at (100, 50) with a caption rect of (1,
        // 1, 99, 9) gives the point (150, 55).
        const win::RECT w = ScreenRectOf(menu->Handle());
        const win::RECT c = menu->DetachCaptionRect();
        return { w.left + (c.left + c.right) / 2, w.top + (c.top + c.bottom) / 2 };
    }
    TdxBar* menuBar_ = nullptr;
    TdxBar* tools_ = nullptr;
    TdxBarSubItem* sub_ = nullptr;
};

TEST_F(ToolbarDetachTest, ADetachableMenuHasACaptionStripAboveItsRowsThatLightsUnderThePointer)
{
    for (const bool detachable : { true, false }) {
        SCOPED_TRACE(detachable ? "detachable" : "not detachable");
        TearDown();
        ToolbarWindowFixture::SetUp();
        Build(detachable, dsNone);
        TdxBarSubMenuControl* menu = OpenMenu();
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->Detachable(), detachable);
        const win::RECT w = ScreenRectOf(menu->Handle());
        const win::POINT clientOrigin = menu->ClientToScreen(win::POINT { 0, 0 });
        // Without the detach capability the strip takes no room.
        const int area = detachable ? menu->DetachCaptionAreaSize() : 0;
        // One frame pixel plus the strip: with a strip area of 12, the first row starts 13 pixels
        // below the window's top.
        EXPECT_EQ(clientOrigin.y - w.top, 1 + area) << "the rows start below the strip";
        // A frame pixel above and below plus the strip: a client 60 high with a strip area of 12
        // makes a window 74 high.
        EXPECT_EQ(w.bottom - w.top, menu->ClientHeight() + 2 + area);
        if (!detachable)
            continue;
        // Half the height of "Qq", made odd.
        EXPECT_EQ(menu->GetDetachCaptionSize() % 2, 1);
        // The strip's area is taller than the caption drawn in it, which leaves a margin around
        // it.
        EXPECT_GT(menu->DetachCaptionAreaSize(), menu->GetDetachCaptionSize());
        const win::POINT caption = CaptionCentre(menu);
        // The strip answers the hit test as client area, so its mouse messages reach the menu's
        // client handling, where hover and the drag start.
        EXPECT_EQ(win::SendMessage(menu->Handle(), win::WM_NCHITTEST, 0, win::MAKELPARAM(caption.x, caption.y)),
            win::HTCLIENT);
        MoveTo(caption);
        ASSERT_EQ(Menu(), menu);
        EXPECT_TRUE(menu->DetachCaptionSelected());
        EXPECT_EQ(menu->Cursor(), vcl::crSizeAll);
        const TdxBarItemControl* first = menu->ItemLinks()->VisibleItems(0)->Control();
        const win::RECT row = first->ItemRect();
        MoveTo(menu->ClientToScreen(win::POINT { (row.left + row.right) / 2, (row.top + row.bottom) / 2 }));
        EXPECT_FALSE(menu->DetachCaptionSelected()) << "over a row the strip is plain again";
        EXPECT_EQ(menu->Cursor(), vcl::crDefault);
        EXPECT_EQ(menu->SelectedControl(), first);
    }
}

TEST_F(ToolbarDetachTest, PicturesOfTheCaptionStripPlainAndUnderThePointer)
{
    struct Look {
        TdxBarManagerStyle style;
        const char* golden;
    };
    for (const Look look :
        { Look { bmsStandard, "bars/standard-menu-detach-caption" }, Look { bmsFlat, "bars/flat-menu-detach-caption" } }) {
        SCOPED_TRACE(look.golden);
        TearDown();
        ToolbarWindowFixture::SetUp();
        manager_->SetStyle(look.style);
        Build(true, dsNone);
        TdxBarSubMenuControl* menu = OpenMenu();
        ASSERT_TRUE(menu);
        // Left: the pointer on the caption; right: on the first row.
        MoveTo(CaptionCentre(menu));
        auto hovered = display_->WindowPixels(menu->Handle());
        const win::RECT row = menu->ItemLinks()->VisibleItems(0)->Control()->ItemRect();
        MoveTo(menu->ClientToScreen(win::POINT { (row.left + row.right) / 2, (row.top + row.bottom) / 2 }));
        auto plain = display_->WindowPixels(menu->Handle());
        ASSERT_TRUE(hovered && plain);
        const int gap = 4;
        // Hovered picture on the left, plain picture on the right, 4 pixels between: for a menu
        // 120 wide the sheet is 244 wide and the plain copy starts at x 124.
        gdi::Surface sheet(hovered->Width() * 2 + gap, hovered->Height());
        // Filled white first so the gap has a fixed colour in the golden picture.
        sheet.Fill(0xFFFFFFFFu);
        for (int y = 0; y < hovered->Height(); ++y)
            for (int x = 0; x < hovered->Width(); ++x) {
                sheet.At(x, y) = hovered->At(x, y);
                sheet.At(hovered->Width() + gap + x, y) = plain->At(x, y);
            }
        EXPECT_GOLDEN(sheet, look.golden);
    }
}

// Each case ends the same drag differently: a drop, a return over the caption, or Esc; only a drop
// leaves the toolbar shown, and only the two undone drags reopen the menu.
TEST_F(ToolbarDetachTest, DraggingTheCaptionOffFloatsTheToolbarUnderThePointer)
{
    enum class End { Drop, BackOverCaption, Esc };
    struct Case {
        const char* name;
        TdxBarDockingStyle toolsBefore; // dsNone: hidden
        End end;
        bool floats;
        bool menuReopens;
    };
    const Case cases[] = {
        { "dropped", dsNone, End::Drop, true, false },
        { "dropped, the toolbar docked before", dsLeft, End::Drop, true, false },
        { "brought back over the caption", dsNone, End::BackOverCaption, false, true },
        { "ended with Esc", dsNone, End::Esc, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        ToolbarWindowFixture::SetUp();
        Build(true, c.toolsBefore);
        TdxBarSubMenuControl* menu = OpenMenu();
        ASSERT_TRUE(menu);
        ASSERT_TRUE(menu->CanDetach());
        // The handle is kept before the drag because the drag frees the menu object;
        // BarControlExists later checks the handle, not the freed pointer.
        const TBarControlHandle menuHandle = menu->BarHandle();
        const win::POINT caption = CaptionCentre(menu);
        // 150 and 120 pixels off the caption, well past the 15-pixel threshold.
        const win::POINT away { caption.x + 150, caption.y + 120 };
        MoveTo(caption);
        win::InputMouseButton(win::MouseButton::Left, true, caption);
        // These flags and the rect are filled inside the steps, during the drag, since afterwards
        // the menu, the capture and the floating bar's place have all changed.
        bool menuClosedDuringDrag = false;
        bool barHeldTheMouse = false;
        win::RECT floatingRect {};
        int captionArea = 0;
        bool floatingTooEarly = false;
        std::vector<std::function<void()>> steps {
            // Within 15 pixels of the caption nothing happens yet.
            [&] { win::InputMouseMove(win::POINT { caption.x + 10, caption.y + 10 }); },
            [&] {
                // Taken after the first move only, 10 and 10 pixels off, about 14 pixels away: a
                // shown toolbar at dsNone here means the tear-off began inside the threshold.
                floatingTooEarly = tools_->Visible() && tools_->DockingStyle() == dsNone;
                win::InputMouseMove(away);
            },
            [&] {
                // Read while the button is still down and the pointer is at away.
                menuClosedDuringDrag = !Menu();
                TdxBarControl* control = tools_->Control();
                barHeldTheMouse = control && win::GetCapture() == control->Handle();
                if (control) {
                    floatingRect = ScreenRectOf(control->Handle());
                    // Kept for the check that the pointer's y lies inside the floating bar's
                    // caption row.
                    captionArea = control->Painter()->BarCaptionAreaSize();
                }
                switch (c.end) {
                case End::Drop:
                    win::InputMouseButton(win::MouseButton::Left, false, away);
                    break;
                case End::BackOverCaption:
                    win::InputMouseMove(caption);
                    break;
                case End::Esc:
                    win::InputKey(win::VK_ESCAPE, true);
                    win::InputKey(win::VK_ESCAPE, false);
                    break;
                }
            },
            // Backstop: a drag the last step failed to end ends with the capture.
            [&] { win::ReleaseCapture(); },
        };
        Script(std::move(steps));
        win::AdvanceClock(10);
        Pump();
        // Moving back over the caption left the button down, so in that case alone it is released
        // on the caption afterwards.
        if (c.end == End::BackOverCaption)
            win::InputMouseButton(win::MouseButton::Left, false, caption);
        Pump();
        EXPECT_FALSE(floatingTooEarly) << "within 15 pixels of the caption nothing floats";
        EXPECT_TRUE(menuClosedDuringDrag) << "the menu closes when its caption is torn off";
        EXPECT_TRUE(barHeldTheMouse) << "the floating bar holds the mouse for the rest of the drag";
        EXPECT_FALSE(BarControlExists(menuHandle)) << "the closed menu was freed";
        EXPECT_FALSE(win::GetCapture());
        // While dragged the bar is centred across the pointer, its caption under it.
        EXPECT_EQ((floatingRect.left + floatingRect.right) / 2, away.x);
        EXPECT_LE(floatingRect.top, away.y);
        // With the line above: the pointer's y lies in [top, top + captionArea).
        EXPECT_GT(floatingRect.top + captionArea, away.y);
        EXPECT_EQ(tools_->Visible(), c.floats);
        if (c.floats) {
            ASSERT_TRUE(tools_->Control());
            EXPECT_EQ(tools_->DockingStyle(), dsNone);
            // A dropped bar stays where the drag last placed it.
            EXPECT_EQ(ScreenRectOf(tools_->Control()->Handle()).left, floatingRect.left);
        }
        EXPECT_EQ(Menu() != nullptr, c.menuReopens);
    }
}

TEST_F(ToolbarDetachTest, AMenuOpenedFromItsOwnDetachingToolbarCannotTearOff)
{
    // The sub-item on the very toolbar it would become.
    sub_->SetDetachingBar(0);
    TdxBarSubMenuControl* menu = OpenMenu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->Detachable());
    // Detachable as set, yet it cannot tear off from its own detaching toolbar.
    EXPECT_FALSE(menu->CanDetach());
    const win::POINT caption = CaptionCentre(menu);
    MoveTo(caption);
    win::InputMouseButton(win::MouseButton::Left, true, caption);
    Pump();
    EXPECT_FALSE(win::GetCapture()) << "no drag starts";
    win::InputMouseButton(win::MouseButton::Left, false, caption);
    Pump();
    // The very same menu object stays open after the press and the release.
    EXPECT_EQ(Menu(), menu);
}

TEST_F(ToolbarDetachTest, TheDetachingToolbarIsKeptByItselfNotByItsIndex)
{
    struct Case {
        const char* name;
        int set;
        int reads;
    };
    // With two bars, 0 and 1, index 2 is past the end and -2 is below -1; both read back as -1
    // with no bar.
    for (const Case c : { Case { "the second toolbar", 1, 1 }, Case { "past the last toolbar", 2, -1 },
             Case { "below -1", -2, -1 }, Case { "none", -1, -1 } }) {
        SCOPED_TRACE(c.name);
        sub_->SetDetachingBar(c.set);
        EXPECT_EQ(sub_->DetachingBar(), c.reads);
        EXPECT_EQ(sub_->GetDetachingBar(), c.reads < 0 ? nullptr : tools_);
    }
    sub_->SetDetachingBar(1);
    // The bars are now the new bar at 0, menuBar_ at 1 and tools_ at 2, so the stored bar reads as
    // index 2.
    manager_->Bars()->Insert(0);
    EXPECT_EQ(sub_->DetachingBar(), 2) << "a toolbar inserted before it moves it on";
    EXPECT_EQ(sub_->GetDetachingBar(), tools_);
    // After the free the list is the new bar at 0 and menuBar_ at 1.
    vcl::Free(tools_);
    tools_ = nullptr;
    EXPECT_EQ(sub_->DetachingBar(), -1) << "a freed toolbar is none";
    EXPECT_FALSE(sub_->GetDetachingBar());

    // Read from a form resource, the index waits until the whole form has loaded.
    auto* loaded = vcl::Create<TdxBarSubItem>(form_);
    // While loading, the set index is kept as a number, not resolved to a bar.
    loaded->SetLoading(true);
    loaded->SetDetachingBar(1);
    EXPECT_EQ(loaded->DetachingBar(), 1);
    loaded->SetLoading(false);
    loaded->Loaded();
    // Resolved at Loaded against the list as it is then, where index 1 is menuBar_.
    EXPECT_EQ(loaded->GetDetachingBar(), manager_->Bars()->Items(1));
}

} // namespace
