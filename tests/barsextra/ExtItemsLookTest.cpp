// What the extra item kinds look like, in the Flat and the Standard painter: the static text with each
// border and with a glyph, on a toolbar and in a menu; the large button in its four layouts, grey
// and hot; the colour combo closed and open; and the font name list with its outline-font mark.

#include "bars/dxBarPopupMenu.h"
#include "barsextra/dxBarColorCombo.h"
#include "barsextra/dxBarFontNameCombo.h"
#include "barsextra/dxBarLargeButton.h"
#include "barsextra/dxBarStatic.h"
#include "lookandfeel/dxOffice11.h"
#include "platform/base/SysColors.h"
#include "platform/gdi/Surface.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Bitmap.h"
#include "platform/win/Paint.h"
#include "tests/barsextra/ExtItemsSteps.h"
#include "tests/support/golden/Golden.h"

#include <functional>
#include <string>
#include <vector>

namespace barsextra::testing {
namespace {

struct Look {
    TdxBarManagerStyle style;
    const char* name;
};
constexpr Look kLooks[] = { { bmsStandard, "standard" }, { bmsFlat, "flat" } };

// A picture for a large button: a monitor with a blue screen and a green trace, on the
// transparent colour at the bottom-left corner.
vcl::TOwned<vcl::TBitmap> MonitorGlyph(int size, vcl::TColor screen)
{
    auto glyph = vcl::MakeOwned<vcl::TBitmap>();
    glyph->SetSize(size, size);
    vcl::TCanvas* c = glyph->Canvas();
    c->Brush()->SetColor(vcl::clFuchsia);
    c->FillRect({ 0, 0, size, size });
    c->Pen()->SetColor(vcl::clBlack);
    c->Brush()->SetColor(vcl::clSilver);
    c->Rectangle(2, 3, size - 2, size - 8);
    c->Brush()->SetColor(screen);
    c->Rectangle(5, 6, size - 5, size - 11);
    c->Pen()->SetColor(vcl::clLime);
    c->MoveTo(7, size - 15);
    c->LineTo(size / 2 - 2, 10);
    c->LineTo(size / 2 + 2, size - 16);
    c->LineTo(size - 7, 9);
    c->Pen()->SetColor(vcl::clBlack);
    c->Brush()->SetColor(vcl::clGray);
    c->Rectangle(size / 2 - 3, size - 8, size / 2 + 3, size - 5);
    c->Rectangle(size / 2 - 8, size - 5, size / 2 + 8, size - 3);
    return glyph;
}

class ExtItemsLookTest : public ExtItemsStepsFixture { };

TEST_F(ExtItemsLookTest, StaticBorders)
{
    struct Label {
        const char* caption;
        TdxBarStaticBorderStyle border;
    };
    const Label labels[] = { { "Ready", sbsNone }, { "COM1", sbsLowered }, { "57600", sbsRaised },
        { "8N1", sbsEtched }, { "Unit 1", sbsBump } };
    for (const Label& l : labels) {
        auto* s = vcl::Create<TdxBarStatic>(form_);
        s->SetCaption(l.caption);
        s->SetBorderStyle(l.border);
        OnBar(s);
        InMenu(s);
    }
    // A glyph before the caption, and a glyph alone.
    auto led = vcl::MakeOwned<vcl::TBitmap>();
    led->SetSize(16, 16);
    led->Canvas()->Brush()->SetColor(vcl::clFuchsia);
    led->Canvas()->FillRect({ 0, 0, 16, 16 });
    led->Canvas()->Pen()->SetColor(vcl::clGreen);
    led->Canvas()->Brush()->SetColor(vcl::clLime);
    led->Canvas()->Ellipse(3, 3, 13, 13);
    for (const bool caption : { true, false }) {
        auto* s = vcl::Create<TdxBarStatic>(form_);
        s->SetCaption("Online");
        s->SetShowCaption(caption);
        s->SetGlyph(led.get());
        s->SetBorderStyle(sbsLowered);
        OnBar(s);
        InMenu(s);
    }
    for (const Look& look : kLooks) {
        SCOPED_TRACE(look.name);
        manager_->SetStyle(look.style);
        TRowBar* bar = ShowBar();
        EXPECT_GOLDEN(*Shot(bar->Handle(), 0), std::string("barsextra/") + look.name + "-static-toolbar");
        vcl::Free(bar);
        Steps({ [] {},
            [&] { EXPECT_GOLDEN(*MenuPicture(), std::string("barsextra/") + look.name + "-static-menu"); } });
    }
}

TEST_F(ExtItemsLookTest, LargeButtonLayouts)
{
    auto large = MonitorGlyph(32, vcl::clNavy);
    auto hot = MonitorGlyph(32, vcl::clBlue);
    const char* captions[] = { "Left", "Right", "Top", "Bottom" };
    for (int i = glLeft; i <= glBottom; ++i) {
        auto* b = vcl::Create<TdxBarLargeButton>(form_);
        b->SetCaption(captions[i]);
        b->SetLargeGlyph(large.get());
        b->SetHotGlyph(hot.get());
        b->SetGlyphLayout(static_cast<TdxBarGlyphLayout>(i));
        OnBar(b);
    }
    // A drop-down button with its arrow part.
    auto* menu = vcl::Create<TdxBarPopupMenu>(form_);
    auto* read = vcl::Create<TdxBarLargeButton>(form_);
    read->SetCaption("Read");
    read->SetLargeGlyph(large.get());
    read->SetButtonStyle(bsDropDown);
    read->SetDropDownMenu(menu);
    OnBar(read);
    for (const Look& look : kLooks) {
        SCOPED_TRACE(look.name);
        manager_->SetStyle(look.style);
        TRowBar* bar = ShowBar();
        EXPECT_GOLDEN(*Shot(bar->Handle(), 0), std::string("barsextra/") + look.name + "-large-buttons-grey");
        bar->hot = { 0, 1, 2, 3, 4 };
        bar->Invalidate();
        bar->Update();
        EXPECT_GOLDEN(*Shot(bar->Handle(), 0), std::string("barsextra/") + look.name + "-large-buttons-hot");
        vcl::Free(bar);
    }
}

// In the Flat look a large button's caption takes the selected text colour as an ordinary
// button's does: in the high-contrast white scheme already when the button is down, in the usual
// colours only when it is pressed, or down and selected.
TEST_F(ExtItemsLookTest, LargeButtonCaptionColourFollowsTheButtonsRule)
{
    manager_->SetStyle(bmsFlat);
    auto* button = vcl::Create<TdxBarLargeButton>(form_);
    button->SetCaption("Scan");
    button->SetButtonStyle(bsChecked);
    TdxBarItemLink* link = OnBar(button);
    const int indices[] = { win::COLOR_BTNFACE, win::COLOR_HIGHLIGHTTEXT };
    const win::COLORREF saved[] = { win::GetSysColor(indices[0]), win::GetSysColor(indices[1]) };
    const rtl::ScopeExit restore([&] { win::SetSysColors(2, indices, saved); });
    const win::COLORREF marker = win::RGB(0, 200, 0); // the selected text colour, found nowhere else
    struct Case {
        const char* what;
        bool highContrastWhite, down, selectedText;
    };
    const Case cases[] = {
        { "high contrast white, down", true, true, true },
        { "high contrast white, up", true, false, false },
        { "usual colours, down", false, true, false },
        { "usual colours, up", false, false, false },
    };
    for (const Case& c : cases) {
        const win::COLORREF values[] = { c.highContrastWhite ? 0xFFFFFF : saved[0], marker };
        win::SetSysColors(2, indices, values);
        ASSERT_EQ(lookandfeel::IsHighContrastWhite(), c.highContrastWhite) << c.what;
        button->SetDown(c.down);
        TRowBar* bar = ShowBar();
        ASSERT_TRUE(link->Control()) << c.what;
        const win::RECT r = link->Control()->ItemRect();
        const auto shot = Shot(bar->Handle(), 0);
        // The caption's ink, smoothed at its edges: pixels where the marker's green leads.
        int marked = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const win::COLORREF p = gdi::ColorFromPixel(shot->At(x, y));
                marked += win::GetGValue(p) >= 80 && win::GetGValue(p) > win::GetRValue(p) + 40
                    && win::GetGValue(p) > win::GetBValue(p) + 40;
            }
        if (c.selectedText) {
            EXPECT_GT(marked, 20) << c.what;
        } else {
            EXPECT_EQ(marked, 0) << c.what;
        }
        vcl::Free(bar);
    }
}

TEST_F(ExtItemsLookTest, ColorComboClosedAndOpen)
{
    auto* chosen = vcl::Create<TdxBarColorCombo>(form_);
    chosen->SetCaption("&Trace");
    chosen->SetShowCustomColorButton(true);
    chosen->SetColor(vcl::clRed);
    auto* custom = vcl::Create<TdxBarColorCombo>(form_);
    custom->SetCaption("&Grid");
    custom->SetShowAutoColor(true);
    custom->SetColor(0x3080C0); // outside the list
    InMenu(chosen);
    InMenu(custom);
    for (const Look& look : kLooks) {
        SCOPED_TRACE(look.name);
        manager_->SetStyle(look.style);
        const std::string name = std::string("barsextra/") + look.name + "-color-combo-";
        Steps({
            [] {},
            [&] {
                EXPECT_GOLDEN(*MenuPicture(), name + "closed");
                Click(Entry(3));
            },
            [&] {
                if (!chosen->GetDropDownWindow())
                    Key(win::VK_F4);
            },
            [&] {
                ASSERT_TRUE(chosen->GetDropDownWindow());
                win::UpdateWindow(chosen->GetDropDownWindow());
                EXPECT_GOLDEN(*MenuPicture(chosen->GetDropDownWindow()), name + "open");
            },
        });
        EXPECT_FALSE(menu_->SubMenuControl());
    }
}

TEST_F(ExtItemsLookTest, FontNameList)
{
    auto* fonts = vcl::Create<TdxBarFontNameCombo>(form_);
    fonts->SetCaption("&Font");
    // A list of its own, so that the picture does not follow the fonts of the machine.
    static rtl::TObject outline;
    rtl::TStringList* names = fonts->Items();
    names->Clear();
    names->AddObject("Courier", nullptr);
    names->AddObject("DejaVu Sans", &outline);
    names->AddObject("DejaVu Serif", &outline);
    names->AddObject("Fixed", nullptr);
    names->AddObject("Liberation Mono", &outline);
    fonts->SetText("DejaVu Sans");
    InMenu(fonts);
    for (const Look& look : kLooks) {
        SCOPED_TRACE(look.name);
        manager_->SetStyle(look.style);
        Steps({
            [] {},
            [&] { Click(Entry(3)); },
            [&] {
                if (!fonts->GetDropDownWindow()) // a click on a field without an editor opens the list
                    Key(win::VK_F4);
            },
            [&] {
                ASSERT_TRUE(fonts->GetDropDownWindow());
                win::UpdateWindow(fonts->GetDropDownWindow());
                EXPECT_GOLDEN(*MenuPicture(fonts->GetDropDownWindow()),
                    std::string("barsextra/") + look.name + "-font-name-list");
            },
        });
        EXPECT_FALSE(menu_->SubMenuControl());
    }
}

} // namespace
} // namespace barsextra::testing
