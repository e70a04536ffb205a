// The Office 11 look in pixels and colours: the rounded end of a bordered toolbar step by step
// (against the gradients it continues), the colours of selected and pressed states and of the
// drop-down arrows, the main menu bar's border, and the high-contrast schemes.

#include "bars/BarGlobals.h"
#include "bars/BarPainterSites.h"
#include "bars/dxBar.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarManager.h"
#include "bars/dxBars.h"
#include "bars/dxBarOffice11Painter.h"
#include "lookandfeel/dxOffice11.h"
#include "platform/gdi/Brush.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Create.h"
#include "platform/vcl/Form.h"
#include "platform/win/Environment.h"
#include "platform/win/Rects.h"
#include "platform/win/SysColors.h"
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
    const int W = 80, H = 26;
    const vcl::TColor dock = dxOffice11DockColor1;
    const vcl::TColor bc1 = dxOffice11BarBorderColors[1];
    const uint32_t shadow = Office11Rgb(dxOffice11BarBorderColors[0]);
    const vcl::TColor mb = dxOffice11BarBorderMarkColors[0];
    const vcl::TColor mc2 = dxOffice11BarMarkColors2[0];
    auto mid = [](vcl::TColor a, vcl::TColor b) { return Office11Rgb(GetMiddleRGB(a, b, 50)); };
    const win::HBRUSH dockBrush = win::CreateSolidBrush(vcl::ColorToRGB(dock));
    for (const bool vertical : { false, true })
        for (const bool mark : { false, true }) {
            SCOPED_TRACE(std::string(vertical ? "vertical" : "horizontal") + (mark ? " with mark" : " without"));
            auto bar = Make<Office11Toolbar>();
            bar->vertical = vertical;
            bar->mark = mark;
            const int w = vertical ? H : W, h = vertical ? W : H;
            bar->SetBounds(0, 0, w, h);
            gditest::Canvas c(w, h);
            Office11()->BarDrawDockedBarBorder(bar.get(), c.dc, win::RECT { 0, 0, w, h }, dockBrush);
            const win::RECT g = O::GetBarGradientRect(bar.get());
            auto barAt = [&](int v) {
                return GetGradientColorRect(g, v, dxOffice11ToolbarsColor1, dxOffice11ToolbarsColor2, vertical);
            };
            struct Pixel {
                int x, y;
                uint32_t colour;
            };
            std::vector<Pixel> expected;
            const int Rt = w, B = h;
            if (!vertical) {
                const int L = 2, T = 1;
                for (int y = 0; y < B; ++y)
                    expected.push_back({ 0, y, Office11Rgb(dock) });
                expected.push_back({ 40, 0, Office11Rgb(dock) });
                expected.insert(expected.end(),
                    { { L + 1, B - 3, Office11Rgb(bc1) }, { L, B - 3, mid(dock, bc1) }, { L + 1, B - 2, mid(dock, bc1) },
                        { L, T + 1, mid(dock, barAt(T + 1)) }, { L + 1, T, mid(dock, barAt(T + 1)) },
                        { L, T, Office11Rgb(dock) }, { Rt - 1, T, Office11Rgb(dock) }, { L, B - 1, Office11Rgb(dock) },
                        { Rt - 1, B - 1, Office11Rgb(dock) } });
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
                for (int x = L + 2; x < end; ++x)
                    expected.push_back({ x, B - 1, shadow });
            } else {
                const int L = 1, T = 2;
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
                for (int y = T + 2; y < end; ++y)
                    expected.push_back({ Rt - 1, y, shadow });
            }
            for (const Pixel& p : expected)
                EXPECT_EQ(c.At(p.x, p.y), p.colour) << "(" << p.x << "," << p.y << ")";
            // Past the shadow line's end the mark's gradient takes over.
            if (mark && !vertical)
                EXPECT_NE(c.At(Rt - 6, B - 1), shadow);
            if (mark && vertical)
                EXPECT_NE(c.At(Rt - 1, B - 6), shadow);
        }
    win::DeleteObject(dockBrush);
}

TEST_F(Office11Painting, MainMenuBorderSizesPerSide)
{
    vcl::TForm* form = nullptr;
    vcl::Application()->CreateForm(form);
    auto* manager = vcl::Create<TdxBarManager>(form);
    TdxBar* bar = manager->Bars()->Add();
    bar->SetIsMainMenu(true);
    struct Case {
        TdxBarDockingStyle style;
        win::RECT sizes;
    };
    for (const Case& c : { Case { dsTop, { 0, 2, 0, 2 } }, Case { dsBottom, { 0, 2, 0, 2 } },
             Case { dsLeft, { 2, 0, 2, 0 } }, Case { dsRight, { 2, 0, 2, 0 } } }) {
        win::RECT r {};
        Office11()->BarBorderSizes(bar, c.style, r);
        EXPECT_TRUE(win::EqualRect(&r, &c.sizes)) << c.style << ": " << r.left << "," << r.top << "," << r.right
                                                  << "," << r.bottom;
    }
    bar->SetIsMainMenu(false);
    win::RECT r {};
    Office11()->BarBorderSizes(bar, dsTop, r);
    EXPECT_EQ(r.left, 2) << "other bars keep the common border";
}

} // namespace
