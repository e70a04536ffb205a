// Bar window shadows: the strips around a window (and the element it drops from), their alpha,
// and how they stand on the screen, translucent or solid.

#include "bars/BarGlobals.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarPopupMenu.h"
#include "bars/dxBarShadow.h"
#include "bars/dxBarSubMenuAnimation.h"
#include "bars/dxBarSubMenuControl.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/vcl/Application.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Form.h"
#include "platform/base/Clock.h"
#include "platform/win/DisplayInput.h"
#include "platform/base/Environment.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/Modules.h"
#include "platform/base/Monitors.h"
#include "platform/win/Paint.h"
#include "platform/base/SysColors.h"
#include "platform/win/Timers.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace bars;
using win::RECT;

// An all-zero rectangle given as owner bounds means the window drops from no element; the layout
// cases show it leaves only the strip below and the strip at the right.
constexpr RECT kNone {};

// Across a strip's thickness the alpha drops by 15 per pixel going outward from the window. A
// strip 4 thick reads 60, 45, 30, 15, and one 2 thick reads 30, 15.
TEST(ShadowStripsTest, AlphaFadesOutwardsAndAtTheEndsThatStickOut)
{
    using Rows = std::vector<std::vector<int>>;
    // One strip to render: its size in pixels, its kind, which ends fade, and the expected alpha,
    // one row per y.
    struct Case {
        const char* name;
        int width, height;
        TdxBarShadowPartKind kind;
        TdxBarShadowCorners corners;
        Rows alpha;
    };
    // Along the strip, a fading end scales the first size pixels by (n+1)/(size+1). With size 4,
    // the top rows of "vertical, fading top" are 60·1/5 = 12, then 60·2/5 = 24, and the fifth row
    // is full. Vertical strips ignore scLeft and scRight. In the 5-wide overlapping case both end
    // factors apply at once, about 15·3/5·3/5 ≈ 5 in the middle.
    const Case cases[] = {
        { "vertical, no fading end", 4, 2, spVertical, {}, { { 60, 45, 30, 15 }, { 60, 45, 30, 15 } } },
        { "vertical, fading top", 4, 5, spVertical, { scTop },
            { { 12, 9, 6, 3 }, { 24, 18, 12, 6 }, { 36, 27, 18, 9 }, { 48, 36, 24, 12 },
                { 60, 45, 30, 15 } } },
        { "vertical: only the top counts", 4, 1, spVertical, { scLeft, scRight }, { { 60, 45, 30, 15 } } },
        { "horizontal, both ends", 9, 4, spHorizontal, { scLeft, scRight },
            { { 12, 24, 36, 48, 60, 48, 36, 24, 12 }, { 9, 18, 27, 36, 45, 36, 27, 18, 9 },
                { 6, 12, 18, 24, 30, 24, 18, 12, 6 }, { 3, 6, 9, 12, 15, 12, 9, 6, 3 } } },
        { "horizontal, ends overlapping", 5, 1, spHorizontal, { scLeft, scRight }, { { 3, 5, 5, 5, 3 } } },
        { "horizontal, right end only", 5, 1, spHorizontal, { scRight }, { { 15, 12, 9, 6, 3 } } },
        { "solid size: a ramp of two", 2, 1, spVertical, {}, { { 30, 15 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Size 2 matches the solid shadow's width and is asked for only by the two-pixel case; the
        // others use 4.
        const int size = c.width == 2 ? 2 : 4;
        const std::vector<uint8_t> got = ShadowStripAlpha(c.width, c.height, c.kind, c.corners, size);
        // Reshapes the flat buffer, width bytes per row, so a mismatch prints as a grid.
        Rows rows(static_cast<size_t>(c.height));
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                rows[static_cast<size_t>(y)].push_back(got[static_cast<size_t>(y * c.width + x)]);
        EXPECT_EQ(rows, c.alpha);
    }
}

// A bar window stand-in: a borderless popup, topmost when asked, filled white.
class BarWindow : public vcl::TCustomControl {
public:
    BarWindow(vcl::TComponent* owner, bool topmost)
        : vcl::TCustomControl(owner)
        , topmost_(topmost)
    {
        SetColor(vcl::clWhite);
    }

protected:
    // A bare WS_POPUP has no border or caption, so the window rectangle equals the bounds given to
    // SetBounds, which the strip positions are checked against. The extended style is overwritten,
    // and WS_EX_TOPMOST is what the strips are expected to copy.
    void CreateParams(vcl::TCreateParams& params) override
    {
        vcl::TCustomControl::CreateParams(params);
        params.Style = win::WS_POPUP;
        params.ExStyle = topmost_ ? win::WS_EX_TOPMOST : 0;
    }

private:
    // Read by CreateParams when the handle is made, so it must be set before Handle() is first
    // called.
    bool topmost_;
};

class ShadowWindowsTest : public ::testing::Test {
protected:
    // Each test gets a fresh environment, window system and 320 by 240 headless screen. The screen
    // is installed before any window exists, so all drawing lands where At can read it.
    void SetUp() override
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        display_ = std::make_unique<win::headless::HeadlessDisplay>(win::SIZE { 320, 240 });
        win::SetDisplayBackend(display_.get());
    }
    // Kept apart from SetUp so a test can change the environment first, as the solid-strip test
    // does by hiding UpdateLayeredWindow before dxBarStartup and the windows are made.
    void Start()
    {
        vcl::Application()->Initialize();
        dxBarStartup();
        // Something for the mouse to reach through the strips, in a grey the shadow darkens.
        back_ = vcl::Create<BarWindow>(nullptr, false);
        back_->SetColor(vcl::TColor(0xC0C0C0));
        back_->SetBounds(0, 0, 320, 240);
        win::ShowWindow(back_->Handle(), win::SW_SHOWNA);
        win::UpdateWindow(back_->Handle());
        // The bar ends up at screen rectangle (100, 50, 180, 150); the expected strip positions
        // below come from it, e.g. the right strip at x 180..184.
        bar_ = vcl::Create<BarWindow>(nullptr, true);
        bar_->SetBounds(100, 50, 80, 100);
        // Raised into the topmost band and shown without activation, so it stays above back_ and
        // takes no focus.
        win::SetWindowPos(bar_->Handle(), win::HWND_TOPMOST, 0, 0, 0, 0,
            win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE | win::SWP_SHOWWINDOW);
        win::UpdateWindow(bar_->Handle());
    }
    // The bar windows are freed before the application is done, and the display backend is
    // unhooked before it is destroyed. ResetModuleAvailability undoes SetExportAvailable so a
    // hidden export does not carry into later tests.
    void TearDown() override
    {
        vcl::Free(bar_);
        vcl::Free(back_);
        vcl::DoneApplication();
        dxBarShutdown();
        win::SetDisplayBackend(nullptr);
        display_.reset();
        win::ResetWindowSystem();
        win::ResetEnvironment();
        win::ResetModuleAvailability();
    }
    // A form's command menu in the Flat style, with two entries.
    TdxBarPopupMenu* CommandMenu(TdxBarMenuAnimations animation = maNone)
    {
        // The form owns the manager, the menu and both buttons. The maNone default keeps the menu
        // from animating unless a test asks for it.
        vcl::TForm* form = nullptr;
        vcl::Application()->CreateForm(form);
        form->SetBounds(0, 0, 200, 150);
        form->Show();
        manager_ = vcl::Create<TdxBarManager>(form);
        manager_->SetStyle(bmsFlat);
        manager_->SetMenuAnimations(animation);
        auto* menu = vcl::Create<TdxBarPopupMenu>(form);
        for (const char* caption : { "&Load", "&Save" }) {
            auto* button = vcl::Create<TdxBarButton>(form);
            button->SetCaption(caption);
            // Each button is linked into the menu in caption order, Load first.
            menu->ItemLinks()->Add()->SetItem(button);
        }
        return menu;
    }
    // Dispatches only what is already queued, without waiting. The cap of 10000 ends the loop if
    // handling keeps posting new messages, and a WM_QUIT is dropped rather than dispatched.
    static void Pump()
    {
        win::MSG msg;
        for (int i = 0; i < 10000 && win::PeekMessage(&msg, win::HWND(), 0, 0, win::PM_REMOVE); ++i)
            if (msg.message != win::WM_QUIT)
                win::DispatchMessage(&msg);
    }
    // The windows of the shadow's strips that are on the screen, and where.
    static std::vector<RECT> ShownStrips(const TdxBarShadow& shadow)
    {
        std::vector<RECT> shown;
        for (int i = 0; i < TdxBarShadow::kPartCount; ++i)
            if (TdxBarShadowPart* p = shadow.Parts(i);
                p && p->HandleAllocated() && win::IsWindowVisible(p->WindowHandle())) {
                win::RECT r {};
                win::GetWindowRect(p->WindowHandle(), &r);
                shown.push_back(r);
            }
        return shown;
    }
    // Reads one pixel of the current screen image; the top byte is masked off so the result
    // compares directly with COLORREF values such as 0xC0C0C0.
    win::COLORREF At(int x, int y) const
    {
        return gdi::ColorFromPixel(display_->Snapshot()->At(x, y)) & 0xFFFFFF;
    }
    std::unique_ptr<win::headless::HeadlessDisplay> display_;
    BarWindow* bar_ = nullptr;
    BarWindow* back_ = nullptr;
    TdxBarManager* manager_ = nullptr;
};

TEST_F(ShadowWindowsTest, StripsFollowTheOutlineOfTheWindowAndItsOwner)
{
    // What SetOwnerBounds lays out for (owner, window): every strip with its kind and fading
    // ends, in slot order.
    struct Case {
        const char* name;
        RECT owner, window;
        std::vector<TdxBarShadowStrip> strips;
    };
    // Strips stand 4 pixels off and start 4 in from the corner, so a window (100,100,200,300)
    // alone gets a bottom strip (104,300,204,304) and a right strip (200,104,204,300). In "below a
    // wider button" the owner juts 40 pixels past the window's right edge. A horizontal strip
    // (160,100,204,104) runs under that overhang, fading only at its right end, and the window's
    // right strip starts flush at y 100 with no fading end.
    const Case cases[] = {
        { "menu at a point: below, shifted right, and at the right, below the top", kNone,
            { 100, 100, 200, 300 },
            { { { 104, 300, 204, 304 }, spHorizontal, { scLeft, scRight } },
                { { 200, 104, 204, 300 }, spVertical, { scTop } } } },
        { "below a narrower button", { 100, 80, 150, 100 }, { 100, 100, 250, 300 },
            { { { 150, 84, 154, 100 }, spVertical, { scTop } },
                { { 104, 300, 254, 304 }, spHorizontal, { scLeft, scRight } },
                { { 250, 104, 254, 300 }, spVertical, { scTop } } } },
        { "below a wider button", { 100, 80, 200, 100 }, { 100, 100, 160, 300 },
            { { { 200, 84, 204, 100 }, spVertical, { scTop } },
                { { 104, 300, 164, 304 }, spHorizontal, { scLeft, scRight } },
                { { 160, 100, 204, 104 }, spHorizontal, { scRight } },
                { { 160, 100, 164, 300 }, spVertical, {} } } },
        { "below a button that starts further left", { 40, 80, 120, 100 }, { 100, 100, 200, 300 },
            { { { 120, 84, 124, 100 }, spVertical, { scTop } },
                { { 104, 300, 204, 304 }, spHorizontal, { scLeft, scRight } },
                { { 44, 100, 100, 104 }, spHorizontal, { scLeft } },
                { { 200, 104, 204, 300 }, spVertical, { scTop } } } },
        { "above its button: the two swap", { 100, 300, 150, 320 }, { 100, 100, 250, 300 },
            { { { 250, 104, 254, 300 }, spVertical, { scTop } },
                { { 104, 320, 154, 324 }, spHorizontal, { scLeft, scRight } },
                { { 150, 300, 254, 304 }, spHorizontal, { scRight } },
                { { 150, 300, 154, 320 }, spVertical, {} } } },
        { "right of its entry", { 50, 120, 100, 140 }, { 100, 100, 200, 300 },
            { { { 200, 104, 204, 300 }, spVertical, { scTop } },
                { { 54, 140, 100, 144 }, spHorizontal, { scLeft } },
                { { 104, 300, 204, 304 }, spHorizontal, { scLeft, scRight } } } },
        { "left of its entry: the two swap; five strips", { 200, 120, 260, 140 }, { 100, 100, 200, 300 },
            { { { 260, 124, 264, 140 }, spVertical, { scTop } },
                { { 200, 104, 204, 120 }, spVertical, { scTop } },
                { { 104, 300, 204, 304 }, spHorizontal, { scLeft, scRight } },
                { { 200, 140, 204, 300 }, spVertical, {} },
                { { 200, 140, 264, 144 }, spHorizontal, { scRight } } } },
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TdxBarShadow shadow(bar_); // hidden: the strips get no windows
        shadow.SetOwnerBounds(c.owner, c.window);
        std::vector<TdxBarShadowStrip> strips;
        // Empty slots may only trail the filled ones; checking the next slot makes a gap fail.
        for (int i = 0; i < TdxBarShadow::kPartCount; ++i) {
            if (TdxBarShadowPart* p = shadow.Parts(i)) {
                strips.push_back({ p->BoundsRect(), p->Kind(), p->Corners() });
            } else if (i + 1 < TdxBarShadow::kPartCount) {
                EXPECT_FALSE(shadow.Parts(i + 1)) << "the slots fill from the first";
            }
        }
        EXPECT_EQ(strips, c.strips);
    }
}

TEST_F(ShadowWindowsTest, TranslucentStripsStandRightBehindTheBarAndLetTheMouseThrough)
{
    Start();
    TdxBarShadow shadow(bar_);
    // With UpdateLayeredWindow available, the shadow is translucent by default.
    ASSERT_TRUE(shadow.GetTransparent());
    shadow.SetOwnerBounds(kNone, bar_->BoundsRect());
    shadow.SetVisible(true);
    // Slot 0 holds the strip below and slot 1 the strip at the right, as in the layout case for a
    // window alone.
    TdxBarShadowPart* below = shadow.Parts(0);
    TdxBarShadowPart* right = shadow.Parts(1);
    ASSERT_TRUE(below && right);
    EXPECT_FALSE(shadow.Parts(2));

    // Each strip is owned by the bar and copies its topmost style.
    for (TdxBarShadowPart* part : { below, right }) {
        const win::HWND h = part->WindowHandle();
        ASSERT_TRUE(win::IsWindowVisible(h));
        const auto ex = static_cast<win::DWORD>(win::GetWindowLong(h, win::GWL_EXSTYLE));
        EXPECT_TRUE(ex & win::WS_EX_LAYERED);
        EXPECT_TRUE(ex & win::WS_EX_TOPMOST) << "the bar window is topmost";
        EXPECT_EQ(win::GetWindow(h, win::GW_OWNER), bar_->WindowHandle());
    }
    win::RECT r {};
    win::GetWindowRect(right->WindowHandle(), &r);
    // The bar spans (100,50,180,150), so its right strip starts 4 below the top and runs 4 wide
    // past the right edge.
    EXPECT_EQ(r, (RECT { 180, 54, 184, 150 }));
    // The stacking list runs from the top down; both strips must follow the bar directly, with
    // nothing between.
    const auto order = display_->StackingOrder();
    const auto at = std::find(order.begin(), order.end(), bar_->WindowHandle());
    ASSERT_NE(at, order.end());
    ASSERT_LT(at + 2, order.end());
    EXPECT_EQ(at[1], right->WindowHandle()) << "the last strip shown stands right behind the bar";
    EXPECT_EQ(at[2], below->WindowHandle());

    vcl::Application()->ProcessMessages(); // painting must not cover the image
    // What lies below shows through, darkened by the ramp: 60 of 255 next to the window, 15 at
    // the outer edge; the faded top end is lighter still.
    const win::COLORREF desk = 0xC0C0C0;
    // Black at alpha a over the grey leaves each channel at 0xC0·(255−a)/255. For a = 60 that is
    // 192·195/255 ≈ 146, and the tolerance of 1 covers rounding.
    auto dark = [&](int alpha) { return 0xC0 * (255 - alpha) / 255; };
    EXPECT_NEAR(win::GetRValue(At(180, 100)), dark(60), 1);
    EXPECT_NEAR(win::GetRValue(At(183, 100)), dark(15), 1);
    // (180, 54) is the first row of the right strip, its fading top, where 60 is scaled by 1/5 to
    // 12.
    EXPECT_NEAR(win::GetRValue(At(180, 54)), dark(12), 1);
    EXPECT_EQ(At(180, 53), desk & 0xFFFFFF) << "the top S pixels have no shadow";
    // ScanLine(0)[0] is that same pixel in the strip's own image: colour channels 0, alpha 12 in
    // the top byte.
    EXPECT_EQ(shadow.Parts(1)->Image()->ScanLine(0)[0], 12u << 24) << "premultiplied black";

    // The mouse reaches what lies below.
    EXPECT_EQ(win::WindowFromPoint({ 181, 100 }), back_->WindowHandle());

    // Hiding must take the strip windows off the screen, so the grey comes back unchanged.
    shadow.SetVisible(false);
    EXPECT_FALSE(win::IsWindowVisible(right->WindowHandle()));
    EXPECT_EQ(At(180, 100), desk & 0xFFFFFF);
}

TEST_F(ShadowWindowsTest, WithoutPerPixelAlphaTheStripsAreTwoSolidPixels)
{
    // (The screen's device context answers 32 bits per pixel whatever the display, so of the
    // two ways to lose translucency only the missing system function can be set up here.)
    win::SetExportAvailable("user32", "UpdateLayeredWindow", false);
    Start();
    TdxBarShadow shadow(bar_);
    EXPECT_FALSE(shadow.GetTransparent());
    // Without per-pixel alpha the strips are 2 pixels thick instead of 4.
    EXPECT_EQ(shadow.GetShadowSize(), 2);
    shadow.SetOwnerBounds(kNone, bar_->BoundsRect());
    shadow.SetVisible(true);
    TdxBarShadowPart* right = shadow.Parts(1);
    ASSERT_TRUE(right);
    const win::HWND h = right->WindowHandle();
    EXPECT_FALSE(static_cast<win::DWORD>(win::GetWindowLong(h, win::GWL_EXSTYLE)) & win::WS_EX_LAYERED);
    // Forces the plain window's paint before the screen is read.
    win::UpdateWindow(h);
    const win::COLORREF solid = win::GetSysColor(win::COLOR_BTNSHADOW);
    // With size 2 the right strip is (180, 52, 182, 150): it starts 2 below the bar's top, (181,
    // 149) is in its last row, and x 182 is already past it.
    EXPECT_EQ(At(180, 52), solid);
    EXPECT_EQ(At(181, 149), solid);
    EXPECT_EQ(At(182, 100), 0xC0C0C0u);
    EXPECT_EQ(win::WindowFromPoint({ 180, 100 }), back_->WindowHandle()) << "clicks reach the window below";
}

TEST_F(ShadowWindowsTest, LayoutFollowsTheBarAndShortFadingStripsStayHidden)
{
    Start();
    TdxBarShadow shadow(bar_);
    shadow.SetVisible(true);
    // A window 6 pixels tall: its right strip, 2 pixels below the fading top, is too short.
    shadow.SetOwnerBounds(kNone, { 100, 50, 180, 56 });
    ASSERT_TRUE(shadow.Parts(0) && shadow.Parts(1));
    EXPECT_TRUE(win::IsWindowVisible(shadow.Parts(0)->WindowHandle()));
    // CanShow reports the strip as too short to show, although its slot is filled.
    EXPECT_FALSE(shadow.Parts(1)->CanShow());
    EXPECT_FALSE(shadow.Parts(1)->HandleAllocated() && win::IsWindowVisible(shadow.Parts(1)->WindowHandle()));

    // Laid out again while visible: the new strips show at once, the old ones are gone.
    const win::HWND old = shadow.Parts(0)->WindowHandle();
    // The owner (100,30,140,50) is a button above the bar's left part, narrower than the bar.
    shadow.SetOwnerBounds({ 100, 30, 140, 50 }, bar_->BoundsRect());
    // Laying out again destroys the earlier strip windows rather than moving them.
    EXPECT_FALSE(win::IsWindow(old));
    int shown = 0;
    for (int i = 0; i < TdxBarShadow::kPartCount; ++i)
        if (TdxBarShadowPart* p = shadow.Parts(i))
            shown += p->HandleAllocated() && win::IsWindowVisible(p->WindowHandle());
    EXPECT_EQ(shown, 3) << "the button's right, the bar's bottom and the bar's right";
}

TEST_F(ShadowWindowsTest, AShadowOfAWindowThatIsNotTopmostIsNotTopmost)
{
    Start();
    auto* plain = vcl::Create<BarWindow>(nullptr, false);
    plain->SetBounds(20, 20, 40, 40);
    win::ShowWindow(plain->Handle(), win::SW_SHOWNA);
    {
        TdxBarShadow shadow(plain);
        shadow.SetOwnerBounds(kNone, plain->BoundsRect());
        shadow.SetVisible(true);
        ASSERT_TRUE(shadow.Parts(0));
        // plain lacks WS_EX_TOPMOST, so its strips must lack it too, or they would float above
        // ordinary windows.
        EXPECT_FALSE(
            static_cast<win::DWORD>(win::GetWindowLong(shadow.Parts(0)->WindowHandle(), win::GWL_EXSTYLE))
            & win::WS_EX_TOPMOST);
    }
    vcl::Free(plain);
}

// The command menu of a form, opened at a point: while it is up its window casts the shadow,
// and the shadow goes with it.
TEST_F(ShadowWindowsTest, AMenuCastsItsShadowWhileItIsOpen)
{
    Start();
    TdxBarPopupMenu* menu = CommandMenu();

    // Looked at once the menu is on the screen: a timer comes after the showing.
    static std::function<void()> whileOpen;
    std::vector<win::HWND> strips;
    win::RECT window {};
    // Records the visible strips and checks that they stand 4 off the menu window's bottom and
    // right edges. It then presses and releases Escape to close the menu.
    whileOpen = [&] {
        TdxBarSubMenuControl* w = menu->SubMenuControl();
        ASSERT_TRUE(w);
        win::GetWindowRect(w->Handle(), &window);
        TdxBarShadow* shadow = w->Shadow();
        EXPECT_TRUE(shadow->Visible());
        std::vector<RECT> shown;
        for (int i = 0; i < TdxBarShadow::kPartCount; ++i)
            if (TdxBarShadowPart* p = shadow->Parts(i);
                p && p->HandleAllocated() && win::IsWindowVisible(p->WindowHandle())) {
                win::RECT r {};
                win::GetWindowRect(p->WindowHandle(), &r);
                shown.push_back(r);
                strips.push_back(p->WindowHandle());
            }
        const std::vector<RECT> expected { { window.left + 4, window.bottom, window.right + 4,
                                               window.bottom + 4 },
            { window.right, window.top + 4, window.right + 4, window.bottom } };
        EXPECT_EQ(shown, expected);
        win::InputKey(win::VK_ESCAPE, true);
        win::InputKey(win::VK_ESCAPE, false);
    };
    // A zero-delay timer set when the menu pops up fires from the loop that runs the open menu, so
    // the check sees the window and its shadow already shown. KillTimer keeps it to one firing.
    menu->OnPopup = [](rtl::TObject*) {
        win::SetTimer(win::HWND(), 0, 0, [](win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
            win::KillTimer(win::HWND(), id);
            whileOpen();
        });
    };
    // Popup returns only after the Escape sent from the timer has closed the menu; the size check
    // below proves the callback ran.
    menu->Popup(40, 30);
    whileOpen = nullptr;
    ASSERT_EQ(strips.size(), 2u);
    for (win::HWND h : strips)
        EXPECT_FALSE(win::IsWindow(h) && win::IsWindowVisible(h)) << "the shadow closes with the menu";
    // Once the menu is closed, the pixel just right of it matches one 20 pixels further out, so no
    // shadow is left drawn.
    EXPECT_EQ(At(window.right + 1, (window.top + window.bottom) / 2),
        At(window.right + 20, (window.top + window.bottom) / 2));
}

TEST_F(ShadowWindowsTest, AMenuShowsItsShadowOnceItsOpeningAnimationHasEnded)
{
    // With a virtual clock, the animation moves only when AdvanceClock is called, one frame
    // interval at a time.
    win::UseVirtualClock(1000);
    Start();
    TdxBarPopupMenu* menu = CommandMenu(maUnfold);
    menu->SetDropDownMode(true); // opens and returns: the test runs the frames
    menu->Popup(40, 30);
    // Lets the menu handle its showing before the first frame is checked.
    Pump();
    TdxBarSubMenuControl* window = menu->SubMenuControl();
    ASSERT_TRUE(window && window->Animating());
    int frames = 0;
    // The cap of 200 frames stops the loop if the animation never ends; each frame must show no
    // strip.
    for (; window->Animating() && frames < 200; ++frames) {
        EXPECT_TRUE(ShownStrips(*window->Shadow()).empty()) << "frame " << frames;
        win::AdvanceClock(kMenuAnimationFrameInterval);
        Pump();
    }
    // More than one frame proves the shadow was held back across a real animation.
    EXPECT_GT(frames, 1);
    ASSERT_FALSE(window->Animating());
    win::RECT r {};
    win::GetWindowRect(window->Handle(), &r);
    EXPECT_EQ(ShownStrips(*window->Shadow()),
        (std::vector<RECT> { { r.left + 4, r.bottom, r.right + 4, r.bottom + 4 },
            { r.right, r.top + 4, r.right + 4, r.bottom } }))
        << "the strips stand around the window at its final size";
    // Hidden and pumped so the menu is closed before TearDown frees the windows.
    window->Hide();
    Pump();
}

} // namespace
