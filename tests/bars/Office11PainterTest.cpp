// The Office 11 look in pixels and colours: the rounded end of a bordered toolbar step by step
// (against the gradients it continues), the colours of selected and pressed states and of the
// drop-down arrows, the main menu bar's border, and the high-contrast schemes.

#include "bars/BarGlobals.h"
#include "bars/BarPainterSites.h"
#include "bars/dxBar.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/BarPainterAccess.h"
#include "bars/dxBars.h"
#include "bars/dxBarOffice11Painter.h"
#include "lookandfeel/dxOffice11.h"
#include "platform/gdi/Brush.h"
#include "platform/vcl/Application.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Form.h"
#include "platform/base/Environment.h"
#include "platform/base/Rects.h"
#include "platform/base/SysColors.h"
#include "platform/win/Window.h"
#include "tests/platform/gdi/GdiFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace bars;
using namespace lookandfeel;
using O = TdxBarItemControlOffice11Painter;

const O* Office11()
{
    return O::Painter();
}

// 0xRRGGBB, as the canvas answers pixels.
uint32_t Office11Rgb(vcl::TColor color)
{
    const win::COLORREF c = vcl::ColorToRGB(color);
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// A docked toolbar as the painter sees it, outside any dock: its dock background is the brush
// it is given, and the dock gradient it blends with is asked over the empty rectangle of a dock
// it does not have, which answers the first dock colour.
class Office11Toolbar : public TCustomdxBarControl, public TdxBarToolbarPainterSite {
public:
    Office11Toolbar()
        : TCustomdxBarControl(nullptr, nullptr)
    {
    }
    TdxBarDockingStyle DockingStyle() const override { return vertical ? dsLeft : dsTop; }
    bool IsVertical() const override { return vertical; }
    bool MarkExists() const override { return mark; }
    bool IsMainMenu() const override { return mainMenu; }
    bool Borderless() const override { return borderless; }
    TdxBarMarkState MarkState() const override { return markState; }

    bool vertical = false;
    bool mark = false;
    bool mainMenu = false;
    bool borderless = false;
    TdxBarMarkState markState = msNone;
};

// A window the framework opened for its own menus, or one of the user's.
class Office11Window : public TCustomdxBarControl {
public:
    Office11Window()
        : TCustomdxBarControl(nullptr, nullptr)
    {
    }
    bool IsInternal() const override { return internal; }
    bool internal = false;
};

class Office11Painting : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        vcl::Application()->Initialize();
        dxBarStartup();
        CreateOffice11Colors();
    }
    void TearDown() override
    {
        ReleaseOffice11Colors();
        vcl::DoneApplication();
        dxBarShutdown();
        win::ResetWindowSystem();
        win::ResetEnvironment();
    }
    template<class T> std::unique_ptr<T, void (*)(T*)> Make()
    {
        return { vcl::Create<T>(), [](T* t) { vcl::Free(t); } };
    }
};

// Every pixel the rounded border's steps set, for a horizontal and a vertical bar with and
// without the mark: the dock background in the indent, the top (left) row and the four corners,
// the blended corner pixels, the mark's border pixels and the shadow line along the far edge.
TEST_F(Office11Painting, RoundedToolbarBorderPixelByPixel)
{
    // W is the long side and H the short side of the bar; for a vertical bar the two are swapped
    // at the line that sets w and h, so the same pixel formulas serve both orientations.
    const int W = 80, H = 26;
    const vcl::TColor dock = dxOffice11DockColor1;
    const vcl::TColor bc1 = dxOffice11BarBorderColors[1];
    const uint32_t shadow = Office11Rgb(dxOffice11BarBorderColors[0]);
    const vcl::TColor mb = dxOffice11BarBorderMarkColors[0];
    const vcl::TColor mc2 = dxOffice11BarMarkColors2[0];
    // mid blends two colours half and half with GetMiddleRGB at 50 percent and then converts the
    // result to 0xRRGGBB, the form in which canvas pixels are compared.
    auto mid = [](vcl::TColor a, vcl::TColor b) { return Office11Rgb(GetMiddleRGB(a, b, 50)); };
    // One solid brush in the dock colour serves all four cases and is deleted after the loops, so
    // the painter fills the indent with exactly the colour the expectations call dock.
    const win::HBRUSH dockBrush = win::CreateSolidBrush(vcl::ColorToRGB(dock));
    // Four cases in all, horizontal and vertical, each with and without the mark; SCOPED_TRACE
    // names the case in any failure message.
    for (const bool vertical : { false, true })
        for (const bool mark : { false, true }) {
            SCOPED_TRACE(std::string(vertical ? "vertical" : "horizontal") + (mark ? " with mark" : " without"));
            // A fresh toolbar for each case, freed at the end of the iteration by Make's deleter.
            auto bar = Make<Office11Toolbar>();
            bar->vertical = vertical;
            bar->mark = mark;
            const int w = vertical ? H : W, h = vertical ? W : H;
            bar->SetBounds(0, 0, w, h);
            gditest::Canvas c(w, h);
            // The painter draws into the canvas's DC over the whole bar rectangle; only the pixels
            // listed in expected are checked afterwards.
            Office11()->BarDrawDockedBarBorder(bar.get(), c.dc, win::RECT { 0, 0, w, h }, dockBrush);
            // g is the rectangle the bar's gradient runs over. barAt(v) answers the gradient
            // colour at offset v within g, from ToolbarsColor1 to ToolbarsColor2, and is used
            // where a rounded corner blends the dock with the bar body.
            const win::RECT g = O::GetBarGradientRect(bar.get());
            auto barAt = [&](int v) {
                return GetGradientColorRect(g, v, dxOffice11ToolbarsColor1, dxOffice11ToolbarsColor2, vertical);
            };
            struct Pixel {
                int x, y;
                uint32_t colour;
            };
            std::vector<Pixel> expected;
            // Rt and B are the exclusive right and bottom edges, so Rt - 1 and B - 1 are the last
            // column and the last row.
            const int Rt = w, B = h;
            if (!vertical) {
                // In a horizontal bar the rounded border starts two pixels in from the left and
                // one pixel down from the top.
                const int L = 2, T = 1;
                // The whole leftmost column is dock background. The single pixel at (40, 0)
                // samples the top row, which is also dock.
                for (int y = 0; y < B; ++y)
                    expected.push_back({ 0, y, Office11Rgb(dock) });
                expected.push_back({ 40, 0, Office11Rgb(dock) });
                // The four corner pixels (L, T), (Rt - 1, T), (L, B - 1) and (Rt - 1, B - 1) keep
                // the dock colour. The pixels next to them are half blends of the dock with border
                // colour bc1 or with the gradient; for W = 80 and H = 26 the far corner is (79,
                // 25).
                expected.insert(expected.end(),
                    { { L + 1, B - 3, Office11Rgb(bc1) }, { L, B - 3, mid(dock, bc1) }, { L + 1, B - 2, mid(dock, bc1) },
                        { L, T + 1, mid(dock, barAt(T + 1)) }, { L + 1, T, mid(dock, barAt(T + 1)) },
                        { L, T, Office11Rgb(dock) }, { Rt - 1, T, Office11Rgb(dock) }, { L, B - 1, Office11Rgb(dock) },
                        { Rt - 1, B - 1, Office11Rgb(dock) } });
                // With the mark, the right end is drawn in the mark's colours mb and mc2. The
                // columns Rt - 12 and Rt - 13, which are 68 and 67 for W = 80, are where the mark
                // meets the bar's own border.
                if (mark)
                    expected.insert(expected.end(),
                        { { Rt - 12, T, Office11Rgb(mb) }, { Rt - 2, T + 1, Office11Rgb(mb) },
                            { Rt - 13, T, mid(mb, barAt(T + 1)) }, { Rt - 2, T, mid(mb, dock) },
                            { Rt - 1, B - 2, mid(mc2, dock) }, { Rt - 13, B - 1, mid(mc2, bc1) },
                            { Rt - 12, B - 2, mid(mc2, bc1) }, { Rt - 13, B - 2, Office11Rgb(bc1) } });
                else
                    expected.insert(expected.end(),
                        { { Rt - 2, T, mid(dock, barAt(T + 1)) }, { Rt - 1, T + 1, mid(dock, barAt(T + 1)) },
                            { Rt - 2, B - 1, mid(bc1, dock) }, { Rt - 1, B - 2, mid(bc1, dock) },
                            { Rt - 2, B - 2, Office11Rgb(bc1) } });
                // The shadow line: from two pixels right of the indent to 2 (13 with the mark)
                // before the right end.
                const int end = Rt - (mark ? 13 : 2);
                // The shadow runs along the bottom row y = 25. Without the mark it covers x from 4
                // up to 77 (the end is 78); with the mark it covers x from 4 up to 66 (the end is
                // 67).
                for (int x = L + 2; x < end; ++x)
                    expected.push_back({ x, B - 1, shadow });
            } else {
                // The vertical bar mirrors the horizontal one: the canvas is 26 wide and 80 tall,
                // and the indent becomes one pixel on the left and two at the top.
                const int L = 1, T = 2;
                // The whole top row is dock background. The single pixel at (0, 40) samples the
                // left column.
                for (int x = 0; x < Rt; ++x)
                    expected.push_back({ x, 0, Office11Rgb(dock) });
                expected.push_back({ 0, 40, Office11Rgb(dock) });
                expected.insert(expected.end(),
                    { { Rt - 2, T + 1, Office11Rgb(bc1) }, { Rt - 2, T, mid(dock, bc1) }, { Rt - 1, T + 1, mid(dock, bc1) },
                        { L, T + 1, mid(dock, barAt(L)) }, { L + 1, T, mid(dock, barAt(L)) },
                        { L, T, Office11Rgb(dock) }, { Rt - 1, T, Office11Rgb(dock) }, { L, B - 1, Office11Rgb(dock) },
                        { Rt - 1, B - 1, Office11Rgb(dock) } });
                if (mark)
                    expected.insert(expected.end(),
                        { { L, B - 13, mid(mb, barAt(L + 1)) }, { L, B - 12, Office11Rgb(mb) },
                            { L + 1, B - 2, Office11Rgb(mb) }, { L, B - 2, mid(mb, dock) },
                            { Rt - 1, B - 2, mid(mc2, dock) }, { Rt - 2, B - 12, mid(mc2, bc1) },
                            { Rt - 1, B - 13, mid(mc2, bc1) }, { Rt - 2, B - 13, Office11Rgb(bc1) } });
                else
                    expected.insert(expected.end(),
                        { { L, B - 2, mid(dock, barAt(L + 1)) }, { L + 1, B - 1, mid(dock, barAt(L + 1)) },
                            { Rt - 2, B - 1, mid(bc1, dock) }, { Rt - 1, B - 2, mid(bc1, dock) },
                            { Rt - 2, B - 2, Office11Rgb(bc1) } });
                const int end = B - (mark ? 13 : 2);
                // The shadow runs down the rightmost column x = 25. Without the mark it covers y
                // from 4 to 77; with the mark it covers y from 4 to 66.
                for (int y = T + 2; y < end; ++y)
                    expected.push_back({ Rt - 1, y, shadow });
            }
            // Each expected pixel is checked separately, and a failure names its coordinates.
            for (const Pixel& p : expected)
                EXPECT_EQ(c.At(p.x, p.y), p.colour) << "(" << p.x << "," << p.y << ")";
            // Past the shadow line's end the mark's gradient takes over.
            if (mark) {
                // A pixel six from the far end lies inside the mark, which begins 13 from the end.
                // For the horizontal case that is x = 74, well past the shadow's end at 67.
                const uint32_t beyond = vertical ? c.At(Rt - 1, B - 6) : c.At(Rt - 6, B - 1);
                EXPECT_NE(beyond, shadow);
            }
        }
    // The shared brush is freed only here, after all four cases have used it.
    win::DeleteObject(dockBrush);
}

TEST_F(Office11Painting, MainMenuBorderSizesPerSide)
{
    vcl::TForm* form = nullptr;
    // CreateForm fills form. The manager is created with the form as its owner.
    vcl::Application()->CreateForm(form);
    auto* manager = vcl::Create<TdxBarManager>(form);
    TdxBar* bar = manager->Bars()->Add();
    bar->SetIsMainMenu(true);
    struct Case {
        TdxBarDockingStyle style;
        win::RECT sizes;
    };
    // A main menu bar has a border of 2 on the two sides across its docking direction and 0 along
    // it: top and bottom for dsTop and dsBottom, left and right for dsLeft and dsRight.
    for (const Case& c : { Case { dsTop, { 0, 2, 0, 2 } }, Case { dsBottom, { 0, 2, 0, 2 } },
             Case { dsLeft, { 2, 0, 2, 0 } }, Case { dsRight, { 2, 0, 2, 0 } } }) {
        win::RECT r {};
        Office11()->BarBorderSizes(bar, c.style, r);
        // EqualRect compares all four sides at once, so the message prints the style and the sizes
        // the painter actually returned.
        EXPECT_TRUE(win::EqualRect(&r, &c.sizes)) << c.style << ": " << r.left << "," << r.top << "," << r.right
                                                  << "," << r.bottom;
    }
    // After the main menu flag is cleared, the same bar at dsTop gets a left border of 2. Only
    // that side is checked.
    bar->SetIsMainMenu(false);
    win::RECT r {};
    Office11()->BarBorderSizes(bar, dsTop, r);
    EXPECT_EQ(r.left, 2) << "other bars keep the common border";
}

// An item control in a window, as the item-control operations see it.
struct Office11Entry {
    explicit Office11Entry(TdxBarManager* manager, TCustomdxBarControl* window)
        : links(manager)
    {
        // The window is attached as the links' bar control before Add, so the new link belongs to
        // a collection that already has its window.
        links.SetBarControl(window);
        // control wraps the link that Add returns; the entry owns the control through the
        // unique_ptr.
        control = std::make_unique<TdxBarItemControl>(links.Add());
    }
    // The window is the test's: the links must not free it.
    ~Office11Entry()
    {
        // The control is destroyed explicitly, ahead of the member order's own teardown, so it
        // goes while its link still has the window attached. Only after that is the bar control
        // cleared.
        control.reset();
        links.SetBarControl(nullptr);
    }
    TdxBarItemLinks links;
    std::unique_ptr<TdxBarItemControl> control;
};

TEST_F(Office11Painting, SelectedAndPressedGradientColours)
{
    vcl::TForm* form = nullptr;
    vcl::Application()->CreateForm(form);
    auto* manager = vcl::Create<TdxBarManager>(form);
    auto window = Make<Office11Window>();
    Office11Entry entry(manager, window.get());
    // A pressed gradient of two colours, as the schemes have it.
    const vcl::TColor savedDown1 = dxOffice11SelectedDownColor1, savedDown2 = dxOffice11SelectedDownColor2;
    // Two different pressed colours are set so the test can tell Color1 from Color2 in the
    // answers. The cases array is built afterwards, so it captures these two values.
    dxOffice11SelectedDownColor1 = 0x8ED3FF;
    dxOffice11SelectedDownColor2 = 0x4E91FE;
    // down1 keeps the first pressed colour. Every case sets Color1 again from it or from Color2,
    // so an equal-colour case cannot leak into the cases after it.
    const vcl::TColor down1 = dxOffice11SelectedDownColor1;
    struct Case {
        const char* what;
        bool internal, pressed, selected, equalDownColours;
        vcl::TColor color1, color2;
    };
    // Internal windows get a single flat colour: the owner-control downed colour when pressed,
    // selected colour 1 when selected. User windows get a gradient: Selected1 to Selected2 when
    // selected, Down1 to Down2 when pressed, and the reverse, Down2 to Down1, when both. When the
    // two down colours are equal, pressed alone falls back to DownedColor, while pressed and
    // selected give Down2 twice.
    const Case cases[] = {
        { "internal, pressed", true, true, false, false, dxOffice11OwnerControlDownedColor,
            dxOffice11OwnerControlDownedColor },
        { "internal, selected", true, false, true, false, dxOffice11SelectedColor1, dxOffice11SelectedColor1 },
        { "selected", false, false, true, false, dxOffice11SelectedColor1, dxOffice11SelectedColor2 },
        { "pressed and selected", false, true, true, false, dxOffice11SelectedDownColor2,
            dxOffice11SelectedDownColor1 },
        { "pressed", false, true, false, false, dxOffice11SelectedDownColor1, dxOffice11SelectedDownColor2 },
        { "pressed, equal colours", false, true, false, true, dxOffice11DownedColor, dxOffice11DownedColor },
        { "pressed and selected, equal colours", false, true, true, true, dxOffice11SelectedDownColor2,
            dxOffice11SelectedDownColor2 },
    };
    for (const Case& c : cases) {
        window->internal = c.internal;
        // In the equal-colour cases Color1 is made equal to Color2 before the call; otherwise it
        // gets back its saved value.
        dxOffice11SelectedDownColor1 = c.equalDownColours ? dxOffice11SelectedDownColor2 : down1;
        // Both outputs start as clNone, so a branch that leaves one unset shows up as a mismatch
        // instead of a stale value.
        vcl::TColor color1 = vcl::clNone, color2 = vcl::clNone;
        O::GetSelectedColors(entry.control.get(), c.pressed, c.selected, color1, color2);
        EXPECT_EQ(color1, c.color1) << c.what;
        EXPECT_EQ(color2, c.color2) << c.what;
    }
    // Both globals are put back to their values from before the test.
    dxOffice11SelectedDownColor1 = savedDown1;
    dxOffice11SelectedDownColor2 = savedDown2;
}

// The drop-down arrow's colour is an RGB colour of the scheme; under high contrast white a
// selected arrow is white.
TEST_F(Office11Painting, ArrowParamsPerState)
{
    vcl::TForm* form = nullptr;
    vcl::Application()->CreateForm(form);
    auto* manager = vcl::Create<TdxBarManager>(form);
    auto window = Make<Office11Window>();
    Office11Entry entry(manager, window.get());
    TdxBarItemControl* control = entry.control.get();
    // This is the system button-face brush, expected for the disabled case. That case is then
    // checked by the brush's colour, not by this handle.
    const win::HBRUSH face = win::GetSysColorBrush(win::COLOR_BTNFACE);
    struct Case {
        const char* what;
        bool highContrastWhite, enabled, selected, droppedDown;
        win::COLORREF colour;
        win::HBRUSH brush;
    };
    // A disabled arrow uses the disabled text colour and an enabled one the enabled text colour,
    // except when dropped down, where it uses the highlight text colour. The brush is the item's
    // own brush, the toolbar's selection brush, or its downed selection brush. Under high contrast
    // white only a selected arrow turns white.
    const Case cases[] = {
        { "disabled", false, false, true, false, vcl::ColorToRGB(dxOffice11TextDisabledColor), face },
        { "enabled", false, true, false, false, vcl::ColorToRGB(dxOffice11TextEnabledColor), ItemBrushOf(control) },
        { "selected", false, true, true, false, vcl::ColorToRGB(dxOffice11TextEnabledColor),
            ToolbarSelBrushOf(window.get()) },
        { "selected, dropped down", false, true, true, true, win::GetSysColor(win::COLOR_HIGHLIGHTTEXT),
            ToolbarDownedSelBrushOf(window.get()) },
        { "high contrast white, selected", true, true, true, false, 0xFFFFFF, ToolbarSelBrushOf(window.get()) },
        { "high contrast white, selected, dropped down", true, true, true, true, 0xFFFFFF,
            ToolbarDownedSelBrushOf(window.get()) },
        { "high contrast white, not selected", true, true, false, false, vcl::ColorToRGB(dxOffice11TextEnabledColor),
            ItemBrushOf(control) },
    };
    // The original button face is read once. Each case then sets the face either to white, to
    // enter high contrast white, or back to this value.
    const win::COLORREF savedFace = win::GetSysColor(win::COLOR_BTNFACE);
    for (const Case& c : cases) {
        const int index = win::COLOR_BTNFACE;
        const win::COLORREF value = c.highContrastWhite ? 0xFFFFFF : savedFace;
        win::SetSysColors(1, &index, &value);
        // ASSERT stops the test if setting the face does not switch IsHighContrastWhite as the
        // case intends, since every later expectation depends on that mode.
        ASSERT_EQ(IsHighContrastWhite(), c.highContrastWhite);
        win::HBRUSH brush {};
        // colour starts at -1 and is cast to COLORREF for the comparison, so an output left unset
        // cannot match any expected colour.
        int colour = -1;
        Office11()->GetArrowParams(control, ptHorz, c.enabled, c.selected, c.droppedDown, brush, colour);
        EXPECT_EQ(static_cast<win::COLORREF>(colour), c.colour) << c.what;
        // Enabled cases compare brush handles. The disabled case compares only the brush's colour
        // with the original face colour.
        if (c.enabled) {
            EXPECT_EQ(brush, c.brush) << c.what;
        } else {
            EXPECT_EQ(BrushColorOf(brush), savedFace) << c.what;
        }
    }
}

// Under high contrast black every selection frame is drawn in the highlight text colour; in the
// scheme's colours it is the selected border colour.
TEST_F(Office11Painting, SelectionFrameUnderHighContrast)
{
    // Each case sets three system colours at once: button face, button text and highlight text.
    const int indices[] = { win::COLOR_BTNFACE, win::COLOR_BTNTEXT, win::COLOR_HIGHLIGHTTEXT };
    struct Case {
        const char* what;
        win::COLORREF face, text;
        uint32_t frame;
    };
    // The scheme's selected border colour, converted to 0xRRGGBB, is the frame expected outside
    // high contrast.
    const uint32_t border = Office11Rgb(dxOffice11SelectedBorderColor);
    // The first row reads the current system colours, which are captured before any case changes
    // them. The two high-contrast rows differ only in the text colour yet expect the same frame,
    // so the frame follows the highlight text colour and not the button text.
    const Case cases[] = {
        { "scheme colours", win::GetSysColor(win::COLOR_BTNFACE), win::GetSysColor(win::COLOR_BTNTEXT), border },
        { "high contrast black", 0x000000, 0xFFFFFF, 0x00FFFF },
        { "second high contrast", 0x000000, 0x00FF00, 0x00FFFF },
    };
    for (const Case& c : cases) {
        const win::COLORREF values[] = { c.face, c.text, 0xFFFF00 }; // highlight text: cyan (0x00FFFF as RGB)
        win::SetSysColors(3, indices, values);
        gditest::Canvas canvas(10, 10);
        // The frame covers columns and rows 1 to 8. The checks read its top-left corner, a pixel
        // on its right edge and one inside it, which must stay white.
        Office11()->FrameFlatSelRect(canvas.dc, win::RECT { 1, 1, 9, 9 });
        EXPECT_EQ(canvas.At(1, 1), c.frame) << c.what;
        EXPECT_EQ(canvas.At(8, 5), c.frame) << c.what;
        EXPECT_EQ(canvas.At(4, 4), 0xFFFFFFu) << c.what << ": only a frame";
    }
}

} // namespace
