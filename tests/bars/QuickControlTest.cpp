// The quick customizing window behind a toolbar's more-buttons mark: what it lists, its
// "&Add or Remove Buttons" menu, where it opens near the screen's edges, its close timer, and that
// opening it again and again leaves nothing behind.

#include "ToolbarWindowFixture.h"
#include "tests/support/golden/Golden.h"

#include "bars/BarItemServices.h"
#include "bars/dxBarQuickControl.h"
#include "bars/dxBarShadow.h"
#include "bars/dxBarSubItemControl.h"
#include "bars/dxBarSubMenuControl.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/ImageList.h"

namespace {

using namespace bars;

// These tests drive the toolbar's quick customizing window through a headless 800×600 display and
// a virtual clock that only moves when a test advances it. SetUp builds a 300-pixel-wide form with
// one top-docked toolbar of five buttons, so some buttons find no room and the toolbar shows its
// mark. The helpers press the mark, read captions and cut links, and open the window's last entry
// to reach its sub-menu, which they find among all bar controls by its parent bar. Each test opens
// the window, checks one behaviour (contents, ownership, closing, toggling, cleanup, placement,
// storage, pictures, owner edge), then closes it and pumps so the next step starts with nothing
// open.
class QuickControlTest : public ToolbarWindowFixture {
protected:
    void SetUp() override
    {
        // The environment and window system are reset before any window exists, so the golden test
        // can call TearDown and SetUp again and get the same fresh state.
        win::ResetEnvironment();
        win::ResetWindowSystem();
        win::UseVirtualClock(1000);
        // The placement test sets the form's bounds against these numbers: x 500 plus width 300
        // reaches the right edge at 800, and top 400 plus height 200 reaches the bottom at 600.
        display_ = std::make_unique<win::headless::HeadlessDisplay>(win::SIZE { 800, 600 });
        win::SetDisplayBackend(display_.get());
        vcl::Application()->Initialize();
        dxBarStartup();
        vcl::Application()->CreateForm(form_);
        // At 300 pixels wide the toolbar cannot hold all five captions; the first test asserts
        // that Cut() is not empty.
        form_->SetBounds(0, 0, 300, 200);
        form_->Show();
        manager_ = vcl::Create<TdxBarManager>(form_);
        manager_->SetStyle(bmsFlat);
        bar_ = NewBar("Units", dsTop, { "Poll all units", "Stop polling", "Reset counters", "Export log", "Settings" });
        bar_->SetOneOnRow(true);
        // Messages are pumped before reading Control(), so the bar's window has been made and laid
        // out.
        Pump();
        control_ = bar_->Control();
    }
    void PressMark()
    {
        // The press goes to the centre of the mark in screen coordinates, using integer halves;
        // for example, left 280 and right 292 give x 286.
        const win::RECT mark = control_->MarkScreenRect();
        Click(win::POINT { (mark.left + mark.right) / 2, (mark.top + mark.bottom) / 2 });
    }
    // Builds a space-separated list. A "|" goes before a link that begins a group and a "-" after
    // a disabled item, and the control's caption is used when the link has a control. For example,
    // "Settings |&Customize..." means a grouped Customize entry follows Settings.
    static std::string Captions(TdxBarItemLinks* links)
    {
        std::string out;
        for (int i = 0; i < links->Count(); ++i) {
            TdxBarItemLink* link = links->Items(i);
            out += std::string(i ? " " : "") + (link->BeginGroup() ? "|" : "");
            if (link->Control())
                out += link->Control()->GetCaption();
            else
                out += link->Item()->Caption();
            if (!link->Item()->Enabled())
                out += "-";
        }
        return out;
    }
    // The links of the toolbar that found no room on it.
    std::string Cut() const
    {
        std::string out;
        TdxBarItemLinks* links = bar_->ItemLinks();
        for (int i = 0; i < links->Count(); ++i) {
            TdxBarItemLink* link = links->Items(i);
            if (!link->Control() || win::IsRectEmpty(&link->Control()->ItemRect()))
                out += link->Item()->Caption() + " ";
        }
        return out;
    }
    // Clicks the window's last link, the "&Add or Remove Buttons" entry, and then searches every
    // live bar control for a sub-menu whose parent bar is this window. It returns nullptr if no
    // such menu opened. The window must have at least one link, or the index would be -1.
    TdxBarSubMenuControl* OpenAddRemove(TdxBarQuickControl* quick)
    {
        TdxBarItemLinks* links = quick->ItemLinks();
        TdxBarItemLink* last = links->Items(links->Count() - 1);
        const win::RECT& r = last->ItemRect();
        Click(quick->ClientToScreen(win::POINT { (r.left + r.right) / 2, (r.top + r.bottom) / 2 }));
        for (TBarControlHandle h : BarControlHandles())
            if (auto* menu = dynamic_cast<TdxBarSubMenuControl*>(BarControlOf(h)); menu && menu->ParentBar() == quick)
                return menu;
        return nullptr;
    }
    // Tests read control_ again after docking or floating changes, because the bar's control is
    // fetched anew from bar_ at those points.
    TdxBar* bar_ = nullptr;
    TdxBarControl* control_ = nullptr;
};

TEST_F(QuickControlTest, TheMarkOpensTheLinksWithoutRoomThenAddOrRemoveButtons)
{
    // The cut list is taken before the press, to compare with the window's entries in the same
    // format.
    const std::string cut = Cut();
    ASSERT_FALSE(cut.empty()) << "the toolbar is too narrow for all its buttons";
    PressMark();
    TdxBarQuickControl* quick = control_->QuickControl();
    ASSERT_TRUE(quick);
    EXPECT_EQ(ActiveQuickControl(), quick);
    EXPECT_EQ(control_->MarkState(), msPressed);
    std::string listed;
    // The bound i + 1 < Count skips the last entry, which is "&Add or Remove Buttons" and not a
    // cut link.
    for (int i = 0; i + 1 < quick->ItemLinks()->Count(); ++i)
        listed += quick->ItemLinks()->Items(i)->Item()->Caption() + " ";
    EXPECT_EQ(listed, cut);
    for (int i = 0; i + 1 < quick->ItemLinks()->Count(); ++i) {
        TdxBarItemLink* real = quick->ItemLinks()->Items(i)->RealItemLink();
        ASSERT_TRUE(real);
        EXPECT_EQ(real->Owner(), bar_->ItemLinks()) << "each entry stands for the toolbar's own link";
    }
    TdxBarItemLink* last = quick->ItemLinks()->Items(quick->ItemLinks()->Count() - 1);
    EXPECT_EQ(last->Item()->Caption(), "&Add or Remove Buttons");
    EXPECT_TRUE(last->BeginGroup());
    EXPECT_TRUE(last->Item()->Enabled());
    // The window's private bar is never shown as a bar of its own.
    EXPECT_FALSE(quick->PrivateBar()->Visible());

    // Pressing the mark again closes it.
    PressMark();
    EXPECT_FALSE(control_->QuickControl());
    EXPECT_FALSE(ActiveQuickControl());
    Pump();

    // With quick customizing disallowed, the mark may disappear, so the check runs only if it
    // still exists. When it does, the menu entry must be present but disabled.
    bar_->SetAllowQuickCustomizing(false);
    Pump();
    if (control_->MarkExists()) {
        PressMark();
        ASSERT_TRUE(control_->QuickControl());
        TdxBarItemLinks* links = control_->QuickControl()->ItemLinks();
        EXPECT_FALSE(links->Items(links->Count() - 1)->Item()->Enabled()) << "no quick customizing allowed";
        PressMark();
    }
}

TEST_F(QuickControlTest, TheWindowAndItsMenuAreTheFrameworksOwnAndBelongToTheOwnerToolbar)
{
    PressMark();
    TdxBarQuickControl* quick = control_->QuickControl();
    ASSERT_TRUE(quick);
    TdxBarSubMenuControl* menu = OpenAddRemove(quick);
    ASSERT_TRUE(menu);
    // The painters draw the framework's own windows in their own way.
    EXPECT_TRUE(quick->IsInternal());
    EXPECT_TRUE(menu->IsInternal()) << "the menu of \"&Add or Remove Buttons\"";
    EXPECT_FALSE(control_->IsInternal());
    EXPECT_EQ(quick->GetOwnerControl(), control_);
    EXPECT_EQ(quick->GetMainForm(), form_);
    // The window is closed and messages are pumped before the second toolbar is built, so only one
    // quick window exists at a time.
    CloseQuickControl();
    Pump();

    // A toolbar in a placed site on another form: the window belongs to that form, as its
    // toolbar does.
    vcl::TForm* other = nullptr;
    vcl::Application()->CreateForm(other);
    other->SetBounds(320, 0, 300, 120);
    other->Show();
    // A dock control on the second form gives the new bar a site whose main form is that form and
    // not form_.
    auto* site = vcl::Create<TdxBarDockControl>(other);
    site->SetParent(other);
    site->SetBarManager(manager_);
    site->SetDockAlign(dalTop);
    TdxBar* placed
        = NewBar("Placed", dsTop, { "Poll all units", "Stop polling", "Reset counters", "Export log" });
    placed->SetDockControl(site);
    Pump();
    TdxBarControl* window = placed->Control();
    ASSERT_TRUE(window && window->MarkExists());
    // This precondition makes the later ownership check meaningful: the window must follow the
    // toolbar's form and not the application's first form.
    ASSERT_EQ(window->GetMainForm(), other);
    const win::RECT mark = window->MarkScreenRect();
    Click(win::POINT { (mark.left + mark.right) / 2, (mark.top + mark.bottom) / 2 });
    quick = window->QuickControl();
    ASSERT_TRUE(quick);
    EXPECT_EQ(quick->GetMainForm(), other);
    EXPECT_EQ(quick->GetOwnerControl(), window);
    CloseQuickControl();
    Pump();
}

TEST_F(QuickControlTest, APressElsewhereOrARightPressOnTheMarkClosesIt)
{
    PressMark();
    ASSERT_TRUE(control_->QuickControl());
    win::RECT form {};
    win::GetWindowRect(form_->Handle(), &form);
    // The point is 20 pixels inside the form's bottom-left corner, away from the toolbar at the
    // top.
    Click(win::POINT { form.left + 20, form.bottom - 20 });
    EXPECT_FALSE(control_->QuickControl()) << "a press on the form below";
    // Closing by an outside press also returns the mark from pressed to msNone.
    EXPECT_EQ(control_->MarkState(), msNone);

    win::AdvanceClock(1000);
    PressMark();
    ASSERT_TRUE(control_->QuickControl());
    const win::RECT mark = control_->MarkScreenRect();
    const win::POINT onMark { (mark.left + mark.right) / 2, (mark.top + mark.bottom) / 2 };
    // Button down and up are sent as separate events, and the pump afterwards handles both
    // together.
    win::InputMouseButton(win::MouseButton::Right, true, onMark);
    win::InputMouseButton(win::MouseButton::Right, false, onMark);
    Pump();
    EXPECT_FALSE(control_->QuickControl()) << "a right press on the mark";
    EXPECT_FALSE(ActiveQuickControl());
    // The right press on the toolbar opens its toolbars popup instead.
    if (TCustomdxBarControl* active = ActiveBarControl())
        active->HideAll();
    Pump();
}

TEST_F(QuickControlTest, WithItsMenuOpenAPressClosesBothAndOneOnTheMarkDoesNotReopenIt)
{
    // The same sequence runs once with the press on the form and once on the mark, each under its
    // own trace label.
    for (const bool onTheMark : { false, true }) {
        SCOPED_TRACE(onTheMark ? "on the mark" : "on the form");
        win::AdvanceClock(1000);
        PressMark();
        TdxBarQuickControl* quick = control_->QuickControl();
        ASSERT_TRUE(quick);
        // Working in its menu makes the menu chain the active one.
        TdxBarSubMenuControl* menu = OpenAddRemove(quick);
        ASSERT_TRUE(menu);
        ASSERT_EQ(ActiveBarControl(), menu);
        const TBarControlHandle menuHandle = menu->BarHandle();
        win::RECT form {};
        win::GetWindowRect(form_->Handle(), &form);
        const win::RECT mark = control_->MarkScreenRect();
        const win::POINT at = onTheMark ? win::POINT { (mark.left + mark.right) / 2, (mark.top + mark.bottom) / 2 }
                                        : win::POINT { form.left + 20, form.bottom - 20 };
        // The pointer moves first, so the press lands at the target as a real pointer would.
        win::InputMouseMove(at);
        // Only the button-down is sent before the checks: the window and its menu must close on
        // the press itself, before any release.
        win::InputMouseButton(win::MouseButton::Left, true, at);
        Pump();
        EXPECT_FALSE(control_->QuickControl()) << "the press closes the window";
        EXPECT_FALSE(BarControlExists(menuHandle)) << "and its menu";
        EXPECT_FALSE(ActiveBarControl());
        // The release that follows must not reopen the window, even on the mark, and must not
        // leave the control ignoring later releases.
        win::InputMouseButton(win::MouseButton::Left, false, at);
        Pump();
        EXPECT_FALSE(control_->QuickControl()) << "nothing opens it again";
        EXPECT_FALSE(control_->IgnoreMouseUp());
    }
    // After both rounds, a fresh press on the mark still opens the window, so the swallowed
    // release left no lasting state.
    win::AdvanceClock(1000);
    PressMark();
    EXPECT_TRUE(control_->QuickControl()) << "the next press on the mark opens it";
    CloseQuickControl();
    Pump();
}

TEST_F(QuickControlTest, AddOrRemoveButtonsTogglesALinkAndStaysOpen)
{
    PressMark();
    TdxBarQuickControl* quick = control_->QuickControl();
    ASSERT_TRUE(quick);
    TdxBarSubMenuControl* menu = OpenAddRemove(quick);
    ASSERT_TRUE(menu);
    // The menu lists every toolbar link, including those already shown on the toolbar, followed by
    // a grouped "&Customize..." entry.
    EXPECT_EQ(Captions(menu->ItemLinks()),
        "Poll all units Stop polling Reset counters Export log Settings |&Customize...");
    // Index 1 is "Stop polling" both on the toolbar and in the menu, so the entry and the link
    // match.
    TdxBarItemLink* stop = bar_->ItemLinks()->Items(1);
    ASSERT_TRUE(stop->Visible());
    // The entry's rectangle is read once and reused for the second click, because the menu stays
    // open in the same place.
    const win::RECT r = menu->ItemLinks()->Items(1)->ItemRect();
    const TBarControlHandle handle = menu->BarHandle();
    Click(menu->ClientToScreen(win::POINT { (r.left + r.right) / 2, (r.top + r.bottom) / 2 }));
    EXPECT_FALSE(stop->Visible()) << "the entry hides its toolbar link";
    EXPECT_TRUE(BarControlExists(handle)) << "the menu stays open";
    EXPECT_TRUE(ActiveQuickControl());
    Click(menu->ClientToScreen(win::POINT { (r.left + r.right) / 2, (r.top + r.bottom) / 2 }));
    EXPECT_TRUE(stop->Visible());
    // The window is closed only if it is still active, so CloseQuickControl is not called when
    // nothing is open.
    if (ActiveQuickControl())
        CloseQuickControl();
    Pump();
    EXPECT_FALSE(control_->QuickControl());
}

TEST_F(QuickControlTest, OpeningAndClosingAHundredTimesLeavesNothingBehind)
{
    // These baseline counts are compared after all rounds, once the internal item list has been
    // cleared.
    const int components = form_->ComponentCount();
    const int bars = manager_->Bars()->Count();
    for (int round = 0; round < 100; ++round) {
        PressMark();
        TdxBarQuickControl* quick = control_->QuickControl();
        ASSERT_TRUE(quick);
        // Rounds 0, 10, …, 90 also open the sub-menu (ten times in all), so teardown is tested
        // with the menu both open and closed.
        if (round % 10 == 0) {
            ASSERT_TRUE(OpenAddRemove(quick));
        }
        // Round 1 does not open the menu (1 % 10 is not 0). Instead it calls OnPopup directly
        // three times: the component count after the third call must equal the count after the
        // first, so each call replaces the item it made before.
        if (round == 1) {
            // Each opening of the sub-menu makes its entries' item anew; the earlier one goes.
            TdxBarQuickSubItem* sub = quick->QuickSubItem();
            ASSERT_TRUE(sub && sub->OnPopup);
            EXPECT_FALSE(sub->ItemLinks()->IsDesignTimeLinks()) << "refilled at each opening: no change to the design";
            sub->OnPopup(sub);
            const int once = form_->ComponentCount();
            sub->OnPopup(sub);
            sub->OnPopup(sub);
            EXPECT_EQ(form_->ComponentCount(), once);
        }
        CloseQuickControl();
        Pump();
        ASSERT_FALSE(control_->QuickControl());
    }
    // The internal item list is cleared before comparing, and it must be empty afterwards.
    ClearInternalItemList();
    EXPECT_EQ(form_->ComponentCount(), components) << "no item of the quick window stays with the form";
    EXPECT_EQ(manager_->Bars()->Count(), bars) << "the private bar goes with the window";
    EXPECT_TRUE(InternalItemList().empty());
}

TEST_F(QuickControlTest, ItOpensBelowTheMarkOrAboveItNearTheBottom)
{
    struct Case {
        const char* name;
        TdxBarDockingStyle dock;
        int formTop;
        bool above;
        bool leftOfMark;
    };
    // Every case puts the form's right edge at the screen's right (x 500 + 300 = 800). The bottom
    // case also sets top 400, so the form ends at 600.
    const Case cases[] = {
        { "top dock, room below", dsTop, 0, false, false },
        { "bottom dock at the screen's bottom", dsBottom, 600 - 200, true, false },
        { "right dock at the screen's right", dsRight, 0, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form_->SetBounds(800 - 300, c.formTop, 300, 200);
        bar_->SetDockingStyle(c.dock);
        Pump();
        control_ = bar_->Control();
        ASSERT_TRUE(control_->MarkExists());
        const win::RECT mark = control_->MarkScreenRect();
        PressMark();
        TdxBarQuickControl* quick = control_->QuickControl();
        ASSERT_TRUE(quick);
        win::RECT w {};
        win::GetWindowRect(quick->Handle(), &w);
        // Whatever the side, the window never extends past the screen's right or bottom edge.
        EXPECT_LE(w.bottom, 600);
        EXPECT_LE(w.right, 800);
        // Exactly one edge of the window must touch the mark: its bottom to the mark's top, its
        // right to the mark's left, or its top to the mark's bottom.
        if (c.above)
            EXPECT_EQ(w.bottom, mark.top);
        else if (c.leftOfMark)
            EXPECT_EQ(w.right, mark.left);
        else
            EXPECT_EQ(w.top, mark.bottom);
        CloseQuickControl();
        Pump();
    }
}

TEST_F(QuickControlTest, TheSelectionMovingToAnotherToolbarClosesItAfterTwoHundredMilliseconds)
{
    TdxBar* other = NewBar("Log", dsTop, { "Clear" }, {}, 1);
    Pump();
    PressMark();
    ASSERT_TRUE(control_->QuickControl());
    TdxBarItemLink* clear = other->ItemLinks()->Items(0);
    const win::RECT r = clear->ItemRect();
    MoveTo(other->Control()->ClientToScreen(win::POINT { (r.left + r.right) / 2, (r.top + r.bottom) / 2 }));
    // Moving onto the other toolbar's button only starts the timer; the window stays open for now.
    EXPECT_TRUE(QuickControlTimerRunning());
    // 150 ms is short of the 200 ms delay. The next 60 ms bring the total to 210 ms, so the window
    // then closes and its timer stops.
    win::AdvanceClock(150);
    Pump();
    EXPECT_TRUE(control_->QuickControl()) << "still open before the delay";
    win::AdvanceClock(60);
    Pump();
    EXPECT_FALSE(control_->QuickControl());
    EXPECT_FALSE(QuickControlTimerRunning());
}

TEST_F(QuickControlTest, TheQuickWindowsBarIsNeverStored)
{
    PressMark();
    ASSERT_TRUE(control_->QuickControl());
    rtl::TStringStream stream;
    manager_->SaveToStream(stream);
    const std::string text = stream.DataString();
    // While the window is open, Bars() counts its private bar, but the saved text does not. For
    // example, with a count of 2, the text must hold "BarCount=1" and no "Bar1]" section.
    EXPECT_NE(text.find("BarCount=" + std::to_string(manager_->Bars()->Count() - 1)), std::string::npos) << text;
    EXPECT_EQ(text.find("Bar" + std::to_string(manager_->Bars()->Count() - 1) + "]"), std::string::npos) << text;
    CloseQuickControl();
    Pump();
}

} // namespace

namespace {

// The part of the screen that holds the given windows.
gdi::Surface ScreenPart(const win::headless::HeadlessDisplay& display, std::initializer_list<win::HWND> windows)
{
    // The start rectangle is inverted, so it is empty and UnionRect takes the first window's
    // rectangle as it is.
    win::RECT area { 10000, 10000, -10000, -10000 };
    for (win::HWND w : windows) {
        win::RECT r {};
        win::GetWindowRect(w, &r);
        win::UnionRect(&area, &area, &r);
    }
    // The area grows by 4 pixels on each side to catch borders and shadows, then is clipped to the
    // screen. For example, windows spanning x 500..800 give 496..804, clipped to 496..800, which
    // is 304 pixels wide.
    win::InflateRect(&area, 4, 4);
    auto screen = display.Snapshot();
    area.left = std::max<long>(area.left, 0);
    area.top = std::max<long>(area.top, 0);
    area.right = std::min<long>(area.right, screen->Width());
    area.bottom = std::min<long>(area.bottom, screen->Height());
    // The pixels are copied one by one from the snapshot into a surface of the clipped size.
    gdi::Surface part(area.right - area.left, area.bottom - area.top);
    for (int y = 0; y < part.Height(); ++y)
        for (int x = 0; x < part.Width(); ++x)
            part.At(x, y) = screen->At(area.left + x, area.top + y);
    return part;
}

// Discs of 16 pixels on a transparent background, one per colour.
vcl::TImageList* QuickDiscs(vcl::TComponent* owner, std::initializer_list<vcl::TColor> colors)
{
    auto* list = vcl::Create<vcl::TImageList>(owner);
    list->SetWidth(16);
    list->SetHeight(16);
    for (const vcl::TColor c : colors) {
        auto bitmap = vcl::MakeOwned<vcl::TBitmap>();
        bitmap->SetSize(16, 16);
        // Fuchsia fills the bitmap and is then passed as the mask colour to AddMasked, so only the
        // black-outlined 12-pixel disc from 2 to 14 is visible.
        bitmap->Canvas()->Brush()->SetColor(vcl::clFuchsia);
        bitmap->Canvas()->FillRect({ 0, 0, 16, 16 });
        bitmap->Canvas()->Pen()->SetColor(vcl::clBlack);
        bitmap->Canvas()->Brush()->SetColor(c);
        bitmap->Canvas()->Ellipse(2, 2, 14, 14);
        list->AddMasked(bitmap.get(), vcl::clFuchsia);
    }
    return list;
}

TEST_F(QuickControlTest, TheQuickWindowWithItsMenuShowsEachButtonsPictureInEveryLook)
{
    struct Look {
        TdxBarManagerStyle style;
        const char* golden;
    };
    for (const Look look : { Look { bmsFlat, "bars/flat-quick-customizing" },
             Look { bmsOffice11, "bars/office11-quick-customizing" } }) {
        SCOPED_TRACE(look.golden);
        // Each look starts from a fresh fixture, so the first look's clicks and hidden link do not
        // carry into the second.
        TearDown();
        SetUp();
        manager_->SetStyle(look.style);
        // The buttons' pictures, which the entries of "&Add or Remove Buttons" show too.
        manager_->SetImages(QuickDiscs(form_, { vcl::clRed, vcl::clLime, vcl::clBlue, vcl::clYellow, vcl::clAqua }));
        // Link i gets image i, so each disc colour identifies one button.
        for (int i = 0; i < bar_->ItemLinks()->Count(); ++i)
            bar_->ItemLinks()->Items(i)->Item()->SetImageIndex(i);
        Pump();
        // "Export log" and "Settings" find no room: the window lists them above the menu's entry.
        ASSERT_EQ(Cut(), "Export log Settings ");
        PressMark();
        TdxBarQuickControl* quick = control_->QuickControl();
        ASSERT_TRUE(quick);
        TdxBarSubMenuControl* menu = OpenAddRemove(quick);
        ASSERT_TRUE(menu);
        // Each entry shows the picture of the button it stands for.
        for (int i = 0; i < 5; ++i) {
            TdxBarItemControl* entry = menu->ItemLinks()->Items(i)->Control();
            ASSERT_TRUE(entry);
            EXPECT_EQ(entry->GetImageIndex(), i);
            EXPECT_EQ(entry->GetImages(false), manager_->Images());
        }
        // "Export log" switched off from the menu makes room for "Settings" on the toolbar.
        const win::RECT e = menu->ItemLinks()->Items(3)->ItemRect();
        Click(menu->ClientToScreen(win::POINT { (e.left + e.right) / 2, (e.top + e.bottom) / 2 }));
        CloseQuickControl();
        Pump();
        ASSERT_EQ(Cut(), "Export log ") << "only the hidden button is off the toolbar";

        // The picture: the window opened on that state, its menu open, the pointer on the second
        // entry.
        win::AdvanceClock(1000);
        PressMark();
        quick = control_->QuickControl();
        ASSERT_TRUE(quick);
        menu = OpenAddRemove(quick);
        ASSERT_TRUE(menu);
        const win::RECT r = menu->ItemLinks()->Items(1)->ItemRect();
        // The pointer rests on the second entry, and the clock and pump move on before the
        // snapshot so the hovered state is what gets painted.
        MoveTo(menu->ClientToScreen(win::POINT { (r.left + r.right) / 2, (r.top + r.bottom) / 2 }));
        win::AdvanceClock(1000);
        Pump();
        // The golden picture covers the form, the window and the menu together, plus the 4-pixel
        // margin.
        EXPECT_GOLDEN(ScreenPart(*display_, { form_->Handle(), quick->Handle(), menu->Handle() }), look.golden);
        CloseQuickControl();
        Pump();
    }
}

// Moving a floating bar whose quick customizing window is open takes the window's joined edge
// and shadow along with the mark.
TEST_F(QuickControlTest, ItsOwnerEdgeAndShadowFollowAMovedFloatingBar)
{
    // The bar is hidden while its docking style and float position change, and shown again
    // afterwards.
    bar_->SetVisible(false);
    bar_->SetDockingStyle(dsNone);
    bar_->SetFloatLeft(300);
    bar_->SetFloatTop(200);
    bar_->SetVisible(true);
    Pump();
    control_ = bar_->Control();
    ASSERT_TRUE(control_->MarkExists());
    PressMark();
    TdxBarQuickControl* quick = control_->QuickControl();
    ASSERT_TRUE(quick);
    const win::RECT before = control_->MarkScreenRect();
    // When the window opens, its owner bounds equal the mark's screen rectangle.
    ASSERT_TRUE(win::EqualRect(&quick->OwnerBounds(), &before));
    // Moving the bar by 40 and 30 pixels must leave the same window open and move its owner bounds
    // to the new mark.
    control_->SetBounds(control_->Left() + 40, control_->Top() + 30, control_->Width(), control_->Height());
    Pump();
    ASSERT_EQ(control_->QuickControl(), quick);
    const win::RECT after = control_->MarkScreenRect();
    ASSERT_NE(after.left, before.left);
    EXPECT_TRUE(win::EqualRect(&quick->OwnerBounds(), &after));
    // The shadow is checked only when the window has one.
    if (quick->HasShadow()) {
        // The mark no longer touches the window: its shadow is made anew, without the old mark.
        const TdxBarShadow* shadow = quick->Shadow();
        EXPECT_FALSE(win::EqualRect(&shadow->OwnerBounds(), &before));
        EXPECT_FALSE(win::EqualRect(&shadow->Bounds(), &before));
    }
}

// A docked bar pushed down a row by a bar docked above it takes the open window's owner edge
// along too.
TEST_F(QuickControlTest, ItsOwnerEdgeFollowsADockedBarPushedDownARow)
{
    ASSERT_TRUE(control_->MarkExists());
    PressMark();
    TdxBarQuickControl* quick = control_->QuickControl();
    ASSERT_TRUE(quick);
    const win::RECT before = control_->MarkScreenRect();
    ASSERT_TRUE(win::EqualRect(&quick->OwnerBounds(), &before));
    // A new bar on row 0, with bar_ moved to row 1, pushes bar_ down while its window stays open.
    TdxBar* above = manager_->Bars()->Add();
    above->SetCaption("Above");
    above->SetRow(0);
    above->SetOneOnRow(true);
    above->SetDockingStyle(dsTop);
    bar_->SetRow(1);
    above->SetVisible(true);
    Pump();
    ASSERT_EQ(control_->QuickControl(), quick);
    const win::RECT after = control_->MarkScreenRect();
    // This precondition confirms the mark actually moved, so the owner-bounds check below tests
    // something.
    ASSERT_GT(after.top, before.top) << "the bar went down a row";
    EXPECT_TRUE(win::EqualRect(&quick->OwnerBounds(), &after));
}

} // namespace
