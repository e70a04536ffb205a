// The Standard, Enhanced and XP looks beyond the pictures: their measures (the XP ones read from
// the theme), the manager's choice of look with and without visual styles and after a theme
// change, and the details a user notices in pixels: the checkerboard of down buttons, the check
// mark on a black button face, a pressed glyph's shift, the dock's band lines and a progress bar
// that stays inside its frame.

#include "bars/BarGlobals.h"
#include "bars/BarInput.h"
#include "bars/BarPainterAccess.h"
#include "bars/dxBar.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarEdit.h"
#include "bars/dxBarSubItem.h"
#include "bars/dxBarFlatPainter.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarStandardPainter.h"
#include "bars/dxBarToolbarControl.h"
#include "bars/dxBarXPPainter.h"
#include "bars/dxBars.h"
#include "bars/dxDockControl.h"
#include "lookandfeel/cxLookAndFeels.h"
#include "lookandfeel/dxThemeManager.h"
#include "lookandfeel/dxUxTheme.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Surface.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Brush.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Form.h"
#include "platform/win/DisplayBackend.h"
#include "platform/base/Environment.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Paint.h"
#include "platform/base/SysColors.h"
#include "platform/win/ThemeFake.h"
#include "platform/win/ThemeParts.h"
#include "platform/win/ThemeRenderer.h"
#include "platform/win/ThemeService.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace bars;

// The surface's stored pixel is converted to a COLORREF, so it compares directly with the values
// GetSysColor returns.
win::COLORREF PixelOf(const gdi::Surface& s, int x, int y)
{
    return gdi::ColorFromPixel(s.At(x, y));
}

// Red, or the lightened red of a hot or pressed glyph.
bool Reddish(win::COLORREF c)
{
    // The thresholds accept pure red and a lightened red such as (255, 120, 120). The glyph's
    // fuchsia background (255, 0, 255) fails on blue.
    return win::GetRValue(c) > 200 && win::GetGValue(c) < 140 && win::GetBValue(c) < 140;
}

class PainterLooks : public ::testing::Test {
protected:
    // Each test starts with the real theme renderer; tests that need something else call Restart.
    void SetUp() override { Start(win::CreateThemeRenderer()); }
    void TearDown() override { Stop(); }

    // Setup order: reset the environment, install a 640x480 headless display as the backend, then
    // the theme service and theme manager, the application and the bars. Last comes a shown
    // 500x300 form with a manager it owns.
    void Start(std::unique_ptr<win::ThemeService> service)
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        display_ = std::make_unique<win::headless::HeadlessDisplay>(win::SIZE { 640, 480 });
        win::SetDisplayBackend(display_.get());
        win::SetThemeService(std::move(service));
        lookandfeel::dxThemeManagerInitialize();
        vcl::Application()->Initialize();
        dxBarStartup();
        vcl::Application()->CreateForm(form_);
        form_->SetBounds(0, 0, 500, 300);
        form_->Show();
        manager_ = vcl::Create<TdxBarManager>(form_);
        started_ = true;
    }
    // started_ makes Stop run once only, so TearDown after an explicit Restart does not tear down
    // twice. The backend is cleared before display_ is reset, so it never refers to a freed
    // display.
    void Stop()
    {
        if (!started_)
            return;
        started_ = false;
        vcl::DoneApplication();
        dxBarShutdown();
        lookandfeel::dxThemeManagerFinalize();
        win::SetThemeService(nullptr);
        win::SetDisplayBackend(nullptr);
        display_.reset();
        win::ResetWindowSystem();
        win::ResetEnvironment();
    }
    // Restart replaces form_ and manager_. Any pointer taken from the old ones is stale
    // afterwards.
    void Restart(std::unique_ptr<win::ThemeService> service)
    {
        Stop();
        Start(std::move(service));
    }
    // At most 1000 queued messages are dispatched, so a message that keeps being posted cannot
    // hang the test. Pending paints are then processed so the next snapshot shows the drawn
    // windows.
    static void Pump()
    {
        win::MSG msg;
        for (int i = 0; i < 1000 && win::PeekMessage(&msg, win::HWND(), 0, 0, win::PM_REMOVE); ++i)
            win::DispatchMessage(&msg);
        bars::ProcessPaintMessages();
    }
    // A theme service with visual styles absent, used to test the fallbacks.
    static std::unique_ptr<win::ThemeService> Absent() { return std::make_unique<win::ThemeServiceAbsent>(); }

    // The button is owned by the form and freed with it.
    TdxBarButton* Button(const std::string& caption)
    {
        auto* button = vcl::Create<TdxBarButton>(form_);
        button->SetCaption(caption);
        return button;
    }
    // Links are added before the bar is docked and shown. Recent items are off so every link
    // shows.
    TdxBar* NewBar(
        const std::string& caption, TdxBarDockingStyle style, const std::vector<TdxBarItem*>& items, int row = 0)
    {
        TdxBar* bar = manager_->Bars()->Add();
        bar->SetCaption(caption);
        bar->SetRow(row);
        bar->SetUseRecentItems(false);
        for (TdxBarItem* item : items)
            bar->ItemLinks()->Add()->SetItem(item);
        bar->SetDockingStyle(style);
        bar->SetVisible(true);
        return bar;
    }

    // A pixel of a window (its top left corner is 0, 0) as the screen shows it.
    win::COLORREF WindowPixel(vcl::TWinControl* window, int x, int y) const
    {
        // GetWindowRect gives the window's screen position, and x and y are offsets from it. With
        // no snapshot the answer is 0xFFFFFFFF, which differs from every system colour GetSysColor
        // returns.
        win::RECT r {};
        win::GetWindowRect(window->Handle(), &r);
        const auto screen = display_->Snapshot();
        return screen ? PixelOf(*screen, r.left + x, r.top + y) : win::COLORREF(0xFFFFFFFF);
    }
    // A pixel of a window's client area as the screen shows it.
    win::COLORREF ClientPixel(vcl::TWinControl* window, int x, int y) const
    {
        // ClientToScreen maps the client-area point to screen coordinates before the snapshot is
        // read.
        win::POINT p { x, y };
        win::ClientToScreen(window->Handle(), &p);
        const auto screen = display_->Snapshot();
        return screen ? PixelOf(*screen, p.x, p.y) : win::COLORREF(0xFFFFFFFF);
    }

    std::unique_ptr<win::headless::HeadlessDisplay> display_;
    vcl::TForm* form_ = nullptr;
    TdxBarManager* manager_ = nullptr;
    bool started_ = false;
};

// ---- measures -----------------------------------------------------------------------------

TEST_F(PainterLooks, MeasuresOfEachLookWithTheXPOnesReadFromTheTheme)
{
    using lookandfeel::OpenTheme;
    // A screen DC for the theme measurements, released after the table is checked.
    const win::HDC screen = win::GetDC(win::HWND());
    // partSize asks the theme for a part's size in the given state, TS_TRUE or TS_MIN.
    auto partSize = [&](lookandfeel::TdxThemedObjectType type, int part, int state, win::THEMESIZE kind) {
        win::SIZE s {};
        lookandfeel::GetThemePartSize(OpenTheme(type), screen, part, state, kind, s);
        return s;
    };
    // content takes a part's content rectangle within a 100x100 rectangle, so 100 minus its width
    // or height is the sum of both margins. For example, content {3, 3, 97, 97} gives 6.
    auto content = [&](lookandfeel::TdxThemedObjectType type, int part) {
        win::RECT c {};
        lookandfeel::GetThemeBackgroundContentRect(OpenTheme(type), screen, part, 1, { 0, 0, 100, 100 }, c);
        return c;
    };
    const int gripper = partSize(lookandfeel::totRebar, win::RP_GRIPPER, 1, win::TS_TRUE).cx;
    const win::SIZE close = partSize(lookandfeel::totWindow, win::WP_SMALLCLOSEBUTTON, 1, win::TS_TRUE);
    const win::RECT button = content(lookandfeel::totToolBar, win::TP_SPLITBUTTON);
    const win::RECT edit = content(lookandfeel::totEdit, win::EP_EDITTEXT);
    const int separator = partSize(lookandfeel::totToolBar, win::TP_SEPARATOR, 1, win::TS_MIN).cx;
    const int menuSeparator = partSize(lookandfeel::totToolBar, win::TP_SEPARATORVERT, 1, win::TS_TRUE).cy;
    const int comboArrow = partSize(lookandfeel::totComboBox, win::CP_DROPDOWNBUTTON, 1, win::TS_TRUE).cx;
    // The XP row is built from these two sizes; without them it would compare zeros.
    ASSERT_GT(gripper, 0);
    ASSERT_GT(comboArrow, 0);
    const int caption = TdxBarItemControlPainter::Painter()->BarCaptionSize();

    struct Row {
        const char* look;
        TdxBarPainterClass painter;
        int beforeFingers, fingers, horSize, topSize, bottomSize;
        int border, closeButton, beginGroup, menuIndent, menuSeparator;
        int comboArrow, editBorder, buttonBorderWidth, buttonBorderHeight, listBorder;
    };
    // Standard and Enhanced differ only in before-fingers (2 and 1), fingers (9 and 6) and
    // sub-menu begin-group indent (2 and 12). The XP edit border is the edit's margins plus 5; for
    // example, a content width of 94 gives 11.
    const Row rows[] = {
        { "Standard", TdxBarItemControlStandardPainter::Painter(), 2, 9, 4, 2, 1, 1, caption, 6, 2, 10, 2 * 7 - 1,
            6, 7, 6, 2 },
        { "Enhanced", TdxBarItemControlEnhancedPainter::Painter(), 1, 6, 4, 2, 1, 1, caption, 6, 12, 10,
            2 * 7 - 1, 6, 7, 6, 2 },
        { "XP", TdxBarItemControlXPPainter::Painter(), 0, gripper + 2, 0, 0, 0, 0, close.cx, separator, 0,
            menuSeparator, comboArrow, 100 - (edit.right - edit.left) + 5, 100 - (button.bottom - button.top),
            100 - (button.bottom - button.top), TdxBarItemControlFlatPainter::Painter()->DropDownListBoxBorderSize() },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.look);
        const TdxBarPainterClass p = r.painter;
        EXPECT_EQ(p->BeforeFingersSize(), r.beforeFingers);
        EXPECT_EQ(p->FingersSize(), r.fingers);
        EXPECT_EQ(p->BarHorSize(), r.horSize);
        EXPECT_EQ(p->BarTopSize(), r.topSize);
        EXPECT_EQ(p->BarBottomSize(), r.bottomSize);
        EXPECT_EQ(p->BarBorderSize(), r.border);
        EXPECT_EQ(p->BarCloseButtonSize().cx, r.closeButton);
        EXPECT_EQ(p->BarBeginGroupSize(), r.beginGroup);
        EXPECT_EQ(p->SubMenuBeginGroupIndent(), r.menuIndent);
        EXPECT_EQ(p->SubMenuControlBeginGroupSize(), r.menuSeparator);
        EXPECT_EQ(p->ComboBoxArrowWidth(nullptr, screen, 7), r.comboArrow);
        EXPECT_EQ(p->EditBorderSize(screen), r.editBorder);
        EXPECT_EQ(p->ButtonBorderWidth(), r.buttonBorderWidth);
        EXPECT_EQ(p->ButtonBorderHeight(), r.buttonBorderHeight);
        EXPECT_EQ(p->DropDownListBoxBorderSize(), r.listBorder);
    }
    win::ReleaseDC(win::HWND(), screen);

    // The manager keeps the look's measures and sizes its buttons by them.
    manager_->SetStyle(bmsXP);
    EXPECT_EQ(manager_->FingersSize(), gripper + 2);
    EXPECT_EQ(manager_->ButtonHeight(), 100 - (button.bottom - button.top) + 16);
    manager_->SetStyle(bmsStandard);
    EXPECT_EQ(manager_->FingersSize(), 9);
    EXPECT_EQ(manager_->SubMenuBeginGroupIndent(), 2);
}

// ---- the manager's choice -------------------------------------------------------------------

TEST_F(PainterLooks, EachStyleAndLookAndFeelPaintsWithItsLookWithAndWithoutVisualStyles)
{
    const TdxBarPainterClass standard = TdxBarItemControlStandardPainter::Painter();
    const TdxBarPainterClass enhanced = TdxBarItemControlEnhancedPainter::Painter();
    const TdxBarPainterClass flat = TdxBarItemControlFlatPainter::Painter();
    const TdxBarPainterClass xp = TdxBarItemControlXPPainter::Painter();
    struct Case {
        TdxBarManagerStyle style;
        lookandfeel::TcxLookAndFeelKind kind; // for bmsUseLookAndFeel
        bool native;
        TdxBarPainterClass withStyles, withoutStyles;
    };
    // The explicit styles choose their own look, except XP, which falls back to Enhanced without
    // visual styles. For bmsUseLookAndFeel, Standard maps to standard, Flat to enhanced and
    // UltraFlat to flat, and native style gives XP only when visual styles are present.
    const Case cases[] = {
        { bmsStandard, lookandfeel::lfFlat, false, standard, standard },
        { bmsEnhanced, lookandfeel::lfFlat, false, enhanced, enhanced },
        { bmsFlat, lookandfeel::lfFlat, false, flat, flat },
        { bmsXP, lookandfeel::lfFlat, false, xp, enhanced },
        { bmsUseLookAndFeel, lookandfeel::lfStandard, false, standard, standard },
        { bmsUseLookAndFeel, lookandfeel::lfFlat, false, enhanced, enhanced },
        { bmsUseLookAndFeel, lookandfeel::lfUltraFlat, false, flat, flat },
        { bmsUseLookAndFeel, lookandfeel::lfStandard, true, xp, standard },
        { bmsUseLookAndFeel, lookandfeel::lfFlat, true, xp, enhanced },
    };
    // Each pass restarts with or without visual styles, so the manager is new, and its default
    // look is Enhanced either way.
    for (const bool visualStyles : { true, false }) {
        Restart(visualStyles ? win::CreateThemeRenderer() : Absent());
        EXPECT_EQ(manager_->VisualStylesAvailable(), visualStyles);
        EXPECT_EQ(manager_->PainterClass(), visualStyles ? enhanced : enhanced) << "the default style";
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.style) + " kind " + std::to_string(c.kind) + (c.native ? " native" : "")
                + (visualStyles ? " with" : " without") + " visual styles");
            // Kind and native style are set before the style, so the style change sees them.
            manager_->LookAndFeel()->SetKind(c.kind);
            manager_->LookAndFeel()->SetNativeStyle(c.native);
            manager_->SetStyle(c.style);
            EXPECT_EQ(manager_->PainterClass(), visualStyles ? c.withStyles : c.withoutStyles);
        }
    }
}

TEST_F(PainterLooks, AThemeChangeWhileAToolbarShowsRepaintsItInTheNewLook)
{
    auto owned = std::make_unique<win::ThemeFake>();
    win::ThemeFake& fake = *owned;
    // The fake opens these theme classes, so the XP look can draw its themed parts.
    for (const char* cls : { "ComboBox", "Edit", "Progress", "Rebar", "ScrollBar", "Spin", "Status", "ToolBar", "Window" })
        fake.SetOpens(cls);
    // A 5x5 gripper makes XP's fingers size 7, distinct from Enhanced's 6, which is checked after
    // the change.
    fake.SetPartSize("Rebar", win::RP_GRIPPER, 1, { 5, 5 });
    Restart(std::move(owned));
    manager_->SetStyle(bmsXP);
    TdxBar* bar = NewBar("Standard", dsTop, { Button("Connect"), Button("Poll") });
    Pump();
    ASSERT_EQ(manager_->PainterClass(), TdxBarItemControlXPPainter::Painter());
    TdxBarControl* window = bar->Control();
    ASSERT_TRUE(window);
    const win::COLORREF light = win::GetSysColor(win::COLOR_BTNHIGHLIGHT);
    // corner reads the screen again on every call, so the later check sees the repaint.
    auto corner = [&] { return WindowPixel(window, 0, 0); };
    EXPECT_NE(corner(), light) << "the themed toolbar has no raised edge";

    // After the theme change and the pump, the manager reports no visual styles and switches to
    // the Enhanced look.
    fake.ChangeTheme(false);
    Pump();
    EXPECT_FALSE(manager_->VisualStylesAvailable());
    EXPECT_EQ(manager_->PainterClass(), TdxBarItemControlEnhancedPainter::Painter());
    EXPECT_EQ(manager_->FingersSize(), 6);
    // The same window object remains, so the raised edge comes from repainting it, not from a new
    // window.
    ASSERT_EQ(bar->Control(), window);
    EXPECT_EQ(corner(), light) << "repainted with the Enhanced raised edge";
}

// ---- pixels -------------------------------------------------------------------------------

// The checkerboard says "on and usable": only an enabled down button shows it, and only while the
// mouse is elsewhere; the XP look keeps its themed face.
TEST_F(PainterLooks, CheckerboardOnlyBehindAnEnabledDownButtonWithoutTheMouse)
{
    manager_->SetStyle(bmsStandard);
    TdxBarButton* on = Button("Grid");
    on->SetButtonStyle(bsChecked);
    on->SetDown(true);
    TdxBarButton* off = Button("Lock");
    off->SetButtonStyle(bsChecked);
    off->SetDown(true);
    off->SetEnabled(false);
    TdxBar* bar = NewBar("Standard", dsTop, { on, off });
    Pump();
    TdxBarControl* window = bar->Control();
    ASSERT_TRUE(window);
    // Two horizontally neighbouring pixels inside the cell differ only on a checkerboard.
    auto checkered = [&](TdxBarButton* button, bool selected) {
        // Link 0 is the enabled button and link 1 the disabled one.
        TdxBarItemControl* control = bar->ItemLinks()->Items(button == on ? 0 : 1)->Control();
        if (!control)
            return false;
        // The cell is a fixed client-area rectangle. DrawGlyph draws straight into the window, and
        // the result is read back from the screen.
        const win::RECT cell { 40, 2, 64, 24 };
        window->Painter()->DrawGlyph(
            control, cell, nullptr, ptHorz, true, selected, true, false, false, false, false, false);
        return ClientPixel(window, 50, 12) != ClientPixel(window, 51, 12);
    };
    struct Case {
        TdxBarButton* button;
        bool selected;
        bool checkerboard;
    };
    // Only the enabled down button without the mouse shows the checkerboard; selecting it or
    // disabling it removes the pattern.
    const Case cases[] = { { on, false, true }, { on, true, false }, { off, false, false }, { off, true, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button->Caption()) + (c.selected ? " under the mouse" : ""));
        EXPECT_EQ(checkered(c.button, c.selected), c.checkerboard);
    }
}

// The check mark's body is black on a grey face and white on a black one, where black would vanish.
TEST_F(PainterLooks, TheStandardCheckMarkStandsOutFromABlackButtonFace)
{
    manager_->SetStyle(bmsStandard);
    TdxBarButton* grid = Button("Grid");
    NewBar("Standard", dsTop, { grid });
    Pump();
    TdxBarItemControl* control = manager_->Bars()->Items(0)->ItemLinks()->Items(0)->Control();
    ASSERT_TRUE(control);
    struct Case {
        win::COLORREF face;
        win::COLORREF body;
    };
    // A grey face (COLORREF 0xC8D0D4) expects a black body; a black face expects white.
    for (const Case c : { Case { 0xC8D0D4, 0x000000 }, Case { 0x000000, 0xFFFFFF } }) {
        SCOPED_TRACE(c.face);
        const int index = win::COLOR_BTNFACE;
        // The system face colour and the bitmap's fill are set to the same value, so the painter
        // sees the face it is drawn on.
        win::SetSysColors(1, &index, &c.face);
        auto bitmap = vcl::MakeOwned<vcl::TBitmap>();
        bitmap->SetSize(16, 16);
        bitmap->Canvas()->Brush()->SetColor(static_cast<vcl::TColor>(c.face));
        bitmap->Canvas()->FillRect({ 0, 0, 16, 16 });
        const win::HDC dc = bitmap->Canvas()->Handle();
        // s = 1: strokes 0 grey, 1 and 2 the body, 3 the rim; the stroke's middle point is (x + 3, y + k + 4).
        TdxBarItemControlStandardPainter::Painter()->DrawGlyphCheckMark(control, dc, 4, 4, 1);
        // With x = 4, y = 4 and s = 1, the body strokes k = 1 and k = 2 have their middle points
        // at (7, 9) and (7, 10), and the grey stroke k = 0 at (7, 8).
        EXPECT_EQ(win::GetPixel(dc, 7, 4 + 1 + 4), c.body);
        EXPECT_EQ(win::GetPixel(dc, 7, 4 + 2 + 4), c.body);
        EXPECT_EQ(win::GetPixel(dc, 7, 4 + 0 + 4), 0xC0C0C0u);
    }
}

// A pressed glyph moves one pixel; a down one has moved already and does not move further in the
// XP look, while the Standard look pushes it once more.
TEST_F(PainterLooks, APressedGlyphMovesOncePerLook)
{
    // A 16x16 glyph: a fuchsia background with a red square covering 4 to 11 in both directions.
    TdxBarButton* button = Button("Grid");
    auto glyph = vcl::MakeOwned<vcl::TBitmap>();
    glyph->SetSize(16, 16);
    glyph->Canvas()->Brush()->SetColor(vcl::clFuchsia);
    glyph->Canvas()->FillRect({ 0, 0, 16, 16 });
    glyph->Canvas()->Brush()->SetColor(vcl::clRed);
    glyph->Canvas()->FillRect({ 4, 4, 12, 12 });
    button->SetGlyph(glyph.get());
    button->SetPaintStyle(psStandard);
    struct Case {
        TdxBarManagerStyle style;
        bool down;
        bool pressed;
        int shift;
    };
    // Standard adds one pixel for down and one for pressed, so both give 2. XP shifts by 1
    // whenever down or pressed, and never by 2.
    const Case cases[] = {
        { bmsStandard, false, false, 0 },
        { bmsStandard, false, true, 1 },
        { bmsStandard, true, false, 1 },
        { bmsStandard, true, true, 2 },
        { bmsXP, false, true, 1 },
        { bmsXP, true, false, 1 },
        { bmsXP, true, true, 1 },
    };
    TdxBar* bar = NewBar("Standard", dsTop, { button });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.style) + (c.down ? " down" : "") + (c.pressed ? " pressed" : ""));
        // The style changes per case, so the bar's window and control are fetched again after the
        // pump rather than kept from an earlier case.
        manager_->SetStyle(c.style);
        Pump();
        TdxBarControl* window = bar->Control();
        ASSERT_TRUE(window);
        TdxBarItemControl* control = bar->ItemLinks()->Items(0)->Control();
        ASSERT_TRUE(control);
        const win::RECT cell { 0, 0, manager_->ButtonWidth(), manager_->ButtonHeight() };
        window->Painter()->DrawGlyph(
            control, cell, nullptr, ptHorz, false, false, c.down, c.pressed, false, false, false, false);
        // The red square's left edge: it starts 4 pixels into the centred glyph.
        const int left = cell.left + (manager_->ButtonWidth() - 16) / 2 + 4;
        // y is the square's middle row, 8 pixels into the centred glyph, moved down by the same
        // shift.
        const int y = (manager_->ButtonHeight() - 16) / 2 + 8 + c.shift;
        // The pixel just left of the expected edge must not be red while the edge itself is, which
        // pins the horizontal shift exactly.
        EXPECT_FALSE(Reddish(ClientPixel(window, left + c.shift - 1, y)));
        EXPECT_TRUE(Reddish(ClientPixel(window, left + c.shift, y)));
    }
}

// A down button's caption sits one pixel lower and to the right; pressing it moves it once more
// in the Standard look, but not in the XP look, where pressed and down look alike.
TEST_F(PainterLooks, CaptionsOfDownAndPressedButtons)
{
    TdxBarButton* button = Button("Grid");
    // The checked style is what makes SetDown mark the button down for the painter.
    button->SetButtonStyle(bsChecked);
    TdxBar* bar = NewBar("Standard", dsTop, { button });
    Pump();
    TdxBarItemControl* control = bar->ItemLinks()->Items(0)->Control();
    ASSERT_TRUE(control);
    struct Case {
        TdxBarPainterClass painter;
        bool down, pressed;
        int shift;
    };
    const TdxBarPainterClass standard = TdxBarItemControlStandardPainter::Painter();
    const TdxBarPainterClass xp = TdxBarItemControlXPPainter::Painter();
    const Case cases[] = { { standard, false, false, 0 }, { standard, false, true, 1 }, { standard, true, false, 1 },
        { standard, true, true, 2 }, { xp, false, true, 1 }, { xp, true, false, 1 }, { xp, true, true, 1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.painter == xp ? "XP" : "Standard") + (c.down ? " down" : "")
            + (c.pressed ? " pressed" : ""));
        button->SetDown(c.down);
        win::RECT r { 10, 20, 50, 40 };
        // OffsetCaptionBounds moves r in place, by the same amount horizontally and vertically,
        // from its start at (10, 20).
        c.painter->OffsetCaptionBounds(control, c.pressed, r);
        EXPECT_EQ(r.left, 10 + c.shift);
        EXPECT_EQ(r.top, 20 + c.shift);
    }
}

// Light above each row and dark below it, but none along the dock's outer edges and none for a row
// of borderless toolbars.
TEST_F(PainterLooks, XPBandLinesBetweenTheRowsOfATopDock)
{
    manager_->SetStyle(bmsXP);
    // Each takes a row of its own, but ends short of the dock's right edge.
    for (const char* name : { "First", "Second", "Third" })
        NewBar(name, dsTop, { Button(name) })->SetWholeRow(true);
    Pump();
    TdxDockControl* dock = manager_->Bars()->GetDockControl(dsTop);
    ASSERT_TRUE(dock);
    ASSERT_EQ(dock->RowCount(), 3);
    const win::COLORREF light = win::GetSysColor(win::COLOR_BTNHIGHLIGHT);
    const win::COLORREF dark = win::GetSysColor(win::COLOR_BTNSHADOW);
    // The lines run the dock's width in its cached background, which the toolbars show through.
    auto lineAt = [&](int y) {
        // The line colour is read from the dock's background cache at x = 3. A missing or empty
        // cache answers 0xFFFFFFFF.
        vcl::TBitmap* cache = dock->BackgroundCache();
        return cache && cache->Width() > 0 ? win::GetPixel(cache->Canvas()->Handle(), 3, y) : win::COLORREF(0xFFFFFFFF);
    };
    // Row rectangles in the dock's coordinates: the top line of a row is rows[i].top and the
    // bottom line is bottom - 1.
    const win::RECT rows[3] = { dock->GetRectForRow(0), dock->GetRectForRow(1), dock->GetRectForRow(2) };
    EXPECT_NE(lineAt(rows[0].top), light) << "none above the first row";
    EXPECT_EQ(lineAt(rows[0].bottom - 1), dark);
    EXPECT_EQ(lineAt(rows[1].top), light);
    EXPECT_EQ(lineAt(rows[1].bottom - 1), dark);
    EXPECT_EQ(lineAt(rows[2].top), light);
    EXPECT_NE(lineAt(rows[2].bottom - 1), dark) << "none below the last row";

    // The middle row's toolbar becomes borderless. ResetBackground drops the cache so it is
    // rebuilt, and Invalidate with the pump repaints the dock.
    dock->Rows(1)->Cols(0)->BarControl()->Bar()->SetBorderStyle(bbsNone);
    dock->ResetBackground();
    dock->Invalidate();
    Pump();
    const win::RECT middle = dock->GetRectForRow(1);
    EXPECT_NE(lineAt(middle.top), light) << "a borderless row has no lines";
    EXPECT_NE(lineAt(middle.bottom - 1), dark) << "a borderless row has no lines";
}

// The bar fills the part of its frame's content that the position stands for, and never more;
// an empty range (Min = Max) leaves it empty.
TEST_F(PainterLooks, XPProgressBarStaysInsideItsFrame)
{
    const TdxBarPainterClass xp = TdxBarItemControlXPPainter::Painter();
    const vcl::TColor fill = vcl::clRed;
    struct Case {
        int min, max, position;
        int percent; // of the content width
    };
    // The position is clamped to the range: 250 fills 100 percent and -20 fills 0. An empty range,
    // where min equals max, fills nothing even when the position lies outside it.
    const Case cases[] = { { 0, 100, 50, 50 }, { 0, 100, 100, 100 }, { 0, 100, 250, 100 }, { 0, 100, -20, 0 },
        { 10, 10, 10, 0 }, { 5, 5, 7, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) + " at " + std::to_string(c.position));
        auto bitmap = vcl::MakeOwned<vcl::TBitmap>();
        bitmap->SetSize(120, 20);
        const win::HDC dc = bitmap->Canvas()->Handle();
        const win::RECT bar { 0, 0, 120, 20 };
        win::RECT content = bar;
        // The content rectangle of the progress bar part is computed on the same DC. The expected
        // count of red pixels is its width times the percentage, with integer division; for
        // example, a width of 116 at 50 percent gives 58.
        lookandfeel::GetThemeBackgroundContentRect(
            lookandfeel::OpenTheme(lookandfeel::totProgress), dc, win::PP_BAR, 0, bar, content);
        xp->ProgressControlDrawBar(nullptr, dc, bar, fill, ptHorz, true, c.position, c.min, c.max);
        int red = 0;
        // Red pixels are counted along row 10. 0x0000FF is clRed as a COLORREF.
        for (int x = 0; x < 120; ++x)
            if (win::GetPixel(dc, x, 10) == 0x0000FFu)
                ++red;
        EXPECT_EQ(red, (content.right - content.left) * c.percent / 100);
    }
}

// ---- the themed parts and states the XP look asks for ------------------------------------------

class XPThemedStates : public PainterLooks {
protected:
    void SetUp() override
    {
        // The fake is owned by the theme service after Start; fake_ keeps a pointer to it for
        // inspecting the calls.
        auto owned = std::make_unique<win::ThemeFake>();
        fake_ = owned.get();
        for (const char* cls :
            { "ComboBox", "Edit", "Progress", "Rebar", "ScrollBar", "Spin", "Status", "ToolBar", "Window" })
            fake_->SetOpens(cls);
        // Margins of 2 on every side of the edit text part. This is why EditFramesOnToolbars
        // expects the text area to begin at left 2.
        fake_->SetContentMargins("Edit", win::EP_EDITTEXT, -1, { 2, 2, 2, 2 });
        Start(std::move(owned));
        manager_->SetStyle(bmsXP);
    }
    // The parts and states drawn of a class since the last look (names compare without case).
    std::vector<std::pair<int, int>> Drawn(const std::string& className)
    {
        // The unsigned char cast keeps tolower defined for characters with the high bit set.
        auto lower = [](std::string text) {
            for (char& ch : text)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            return text;
        };
        std::vector<std::pair<int, int>> drawn;
        // Only DrawThemeBackground calls of the named class are kept, as part and state pairs in
        // call order.
        for (const win::ThemeFake::Call& call : fake_->CallsOf("DrawThemeBackground"))
            if (lower(call.className) == lower(className))
                drawn.push_back({ call.part, call.state });
        // The log is cleared, so the next call to Drawn reports only what was drawn after this
        // one.
        fake_->ClearLog();
        return drawn;
    }
    win::ThemeFake* fake_ = nullptr;
};

// A down button stays checked under the mouse (the theme's hot-checked face would look pressed), a
// disabled one is disabled whatever else holds, and the arrow part of a split button has a part
// of its own.
TEST_F(XPThemedStates, ToolbarButtonFaces)
{
    TdxBarButton* enabled = Button("Grid");
    TdxBarButton* disabled = Button("Lock");
    disabled->SetEnabled(false);
    TdxBar* bar = NewBar("Standard", dsTop, { enabled, disabled });
    Pump();
    TdxBarControl* window = bar->Control();
    ASSERT_TRUE(window);
    ASSERT_EQ(window->Painter(), TdxBarItemControlXPPainter::Painter());
    struct Case {
        int index;
        bool selected, down, pressed, splitButton;
        int part, state;
    };
    // A down button stays checked under the mouse and shows as pressed only while pressed. A split
    // button uses its own part. A disabled button is disabled whether down or pressed.
    const Case cases[] = {
        { 0, false, false, false, false, win::TP_BUTTON, win::TS_NORMAL },
        { 0, true, false, false, false, win::TP_BUTTON, win::TS_HOT },
        { 0, true, true, false, false, win::TP_BUTTON, win::TS_CHECKED },
        { 0, false, true, false, false, win::TP_BUTTON, win::TS_CHECKED },
        { 0, true, true, true, false, win::TP_BUTTON, win::TS_PRESSED },
        { 0, true, false, false, true, win::TP_SPLITBUTTON, win::TS_HOT },
        { 1, false, true, false, false, win::TP_BUTTON, win::TS_DISABLED },
        { 1, true, true, true, false, win::TP_BUTTON, win::TS_DISABLED },
    };
    const win::HDC dc = window->Canvas()->Handle();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + (c.selected ? " selected" : "") + (c.down ? " down" : "")
            + (c.pressed ? " pressed" : "") + (c.splitButton ? " split" : ""));
        TdxBarItemControl* control = bar->ItemLinks()->Items(c.index)->Control();
        // The log is cleared before each draw, so exactly one ToolBar background is expected from
        // that draw.
        fake_->ClearLog();
        window->Painter()->DrawGlyphBorder(control, dc, ItemBrushOf(control), true, { 0, 0, 23, 22 }, ptHorz, true,
            c.selected, c.down, c.pressed, false, c.splitButton);
        EXPECT_EQ(Drawn("ToolBar"), (std::vector<std::pair<int, int>> { { c.part, c.state } }));
    }
}

// An entry of a main menu bar is highlighted like a menu title, not drawn as a button.
TEST_F(XPThemedStates, ASelectedEntryOfTheMainMenuBarIsHighlighted)
{
    auto* file = vcl::Create<TdxBarSubItem>(form_);
    // The ampersand marks the caption's accelerator letter.
    file->SetCaption("&File");
    TdxBar* bar = NewBar("Main Menu", dsTop, { file });
    bar->SetIsMainMenu(true);
    Pump();
    TdxBarControl* window = bar->Control();
    ASSERT_TRUE(window);
    TdxBarItemControl* control = bar->ItemLinks()->Items(0)->Control();
    // The main menu entry counts as a menu item, which is what sends it to the highlight path
    // instead of the button path.
    ASSERT_TRUE(window->Painter()->IsMenuItem(control));
    fake_->ClearLog();
    window->Painter()->DrawGlyphBorder(control, window->Canvas()->Handle(), ItemBrushOf(control), true,
        { 2, 2, 20, 20 }, ptHorz, true, true, false, false, false, false);
    // No toolbar part is drawn at all, and the rectangle's inside at (10, 10) shows the system
    // highlight colour.
    EXPECT_TRUE(Drawn("ToolBar").empty());
    EXPECT_EQ(ClientPixel(window, 10, 10), win::GetSysColor(win::COLOR_HIGHLIGHT));
}

// An edit on a toolbar shows its themed frame only under the mouse; a disabled one always shows
// the disabled frame, a read-only one the read-only frame, and an edit in a menu always its frame.
TEST_F(XPThemedStates, EditFramesOnToolbars)
{
    auto* normal = vcl::Create<TdxBarEdit>(form_);
    auto* disabled = vcl::Create<TdxBarEdit>(form_);
    disabled->SetEnabled(false);
    auto* readOnly = vcl::Create<TdxBarEdit>(form_);
    readOnly->SetReadOnly(true);
    TdxBar* bar = NewBar("Fields", dsTop, { normal, disabled, readOnly });
    Pump();
    TdxBarControl* window = bar->Control();
    ASSERT_TRUE(window);
    struct Case {
        int index;
        TdxBarPaintType type;
        bool selected;
        std::vector<std::pair<int, int>> drawn;
    };
    // An empty list means no Edit background is drawn: a toolbar edit not under the mouse shows no
    // frame.
    const Case cases[] = {
        { 0, ptHorz, false, {} },
        { 0, ptHorz, true, { { win::EP_EDITTEXT, win::ETS_NORMAL } } },
        { 0, ptMenu, false, { { win::EP_EDITTEXT, win::ETS_NORMAL } } },
        { 1, ptHorz, false, { { win::EP_EDITTEXT, win::ETS_DISABLED } } },
        { 2, ptHorz, true, { { win::EP_EDITTEXT, win::ETS_READONLY } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + (c.type == ptMenu ? " menu" : "") + (c.selected ? " selected" : ""));
        TdxBarItemControl* control = bar->ItemLinks()->Items(c.index)->Control();
        fake_->ClearLog();
        win::RECT r { 0, 0, 80, 20 };
        // EditControlDrawBorder shrinks r in place to the text area, here 2 in from the left
        // because of the fake's margins.
        window->Painter()->EditControlDrawBorder(control, window->Canvas()->Handle(), r, c.type, c.selected);
        EXPECT_EQ(Drawn("Edit"), c.drawn);
        EXPECT_EQ(r.left, 2) << "the text area within the frame";
    }
}

} // namespace
