/*
 * Exercises the look-and-feel painters on a controlled visual-styles service. The fixture
 * initializes the library's units on that service and finalizes them in reverse in TearDown.
 * DrawSheet paints one painter's elements in a fixed layout onto a bitmap. Tests check which
 * painter a look-and-feel picks for each kind and native setting, compare sheets by checksum or
 * against golden images, and inspect the fake service's call log.
 */
#include "lookandfeel/cxBitmap.h"
#include "lookandfeel/cxFlatPainter.h"
#include "lookandfeel/cxGraphicsSystem.h"
#include "lookandfeel/cxLookAndFeelPainterResources.h"
#include "lookandfeel/cxLookAndFeels.h"
#include "lookandfeel/cxOffice11Painter.h"
#include "lookandfeel/cxStandardPainter.h"
#include "lookandfeel/cxStylePainters.h"
#include "lookandfeel/cxUltraFlatPainter.h"
#include "lookandfeel/cxWinXPPainter.h"
#include "lookandfeel/dxOffice11.h"
#include "lookandfeel/dxThemeManager.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/GdiObject.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Font.h"
#include "platform/base/Environment.h"
#include "platform/win/ThemeFake.h"
#include "tests/support/golden/Golden.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace lookandfeel;

namespace {

// The library started as a program starts it, on a chosen visual-styles service.
class StylePaintersTest : public ::testing::Test {
protected:
    // Resets the environment and installs the service before any unit initializes, so
    // initialization already sees it; started_ is set only after every initializer has returned.
    void Start(std::unique_ptr<win::ThemeService> service)
    {
        win::ResetEnvironment();
        win::SetThemeService(std::move(service));
        dxThemeManagerInitialize();
        dxOffice11Initialize();
        cxGraphicsInitialize();
        cxLookAndFeelPaintersInitialize();
        cxLookAndFeelsInitialize();
        CreateOffice11Colors();
        cxStylePaintersInitialize();
        started_ = true;
    }
    // Finalizers run in the reverse of Start's order and only when Start completed. The service is
    // cleared and the environment reset in every case, so each test begins from the same state.
    void TearDown() override
    {
        if (started_) {
            cxStylePaintersFinalize();
            ReleaseOffice11Colors();
            cxLookAndFeelsFinalize();
            cxLookAndFeelPaintersFinalize();
            cxGraphicsFinalize();
            dxOffice11Finalize();
            dxThemeManagerFinalize();
        }
        win::SetThemeService(nullptr);
        win::ResetEnvironment();
    }
    bool started_ = false;
};

// Every element in every state, in rows, on a 32-bit bitmap.
vcl::TOwned<TcxBitmap> DrawSheet(TcxCustomLookAndFeelPainterClass p, bool standardFallbacksOnly = false)
{
    // A 300 by 236 sheet whose rows start at y 4, 32, 52, 78, 104, 126, 156, 180 and 200. With
    // standardFallbacksOnly the button captions, the sorting marks and every row after the tabs
    // are left out.
    auto bitmap = vcl::MakeOwned<TcxBitmap>(300, 236);
    TcxCanvas* c = bitmap->cxCanvas();
    // Filling the whole sheet first gives untouched pixels a fixed value, so checksums and golden
    // images stay stable.
    c->FillRect(TRect { 0, 0, 300, 236 }, static_cast<TColor>(0xE8E8E8));
    auto font = vcl::MakeOwned<vcl::TFont>();
    // A fixed font name and a negative height (a character height in pixels) keep caption
    // rendering the same across runs.
    font->SetName("Liberation Sans");
    font->SetHeight(-11);
    c->SetFont(font.get());
    // Buttons are 52 wide and 58 apart, at x 4, 62, 120, 178 and 236; the last one ends at 288,
    // inside the 300-wide sheet.
    const TcxButtonState states[] = { cxbsDefault, cxbsNormal, cxbsHot, cxbsPressed, cxbsDisabled };
    int x = 4;
    for (TcxButtonState s : states) { // buttons
        // The themed painter never shifts a pressed caption: that part of its look is its own.
        p->DrawButton(c, TRect { x, 4, x + 52, 26 }, standardFallbacksOnly ? "" : "OK", s);
        x += 58;
    }
    x = 4;
    // Each state gets three 15-pixel boxes 18 apart plus a 4-pixel gap, 58 per state, so the
    // groups line up under the buttons; the last box ends at 4 + 4*58 + 2*18 + 15 = 287.
    for (TcxButtonState s : states) { // check boxes: unchecked, checked, grayed
        for (TcxCheckBoxState check : { cbsUnchecked, cbsChecked, cbsGrayed }) {
            p->DrawCheckButton(c, TRect { x, 32, x + 15, 47 }, s, check);
            x += 18;
        }
        x += 4;
    }
    x = 4;
    // Headers are 92 wide at x 4, 100 and 196. The text rectangle stops 16 pixels short of the
    // right edge to leave room for the sorting mark.
    for (TcxButtonState s : { cxbsNormal, cxbsHot, cxbsPressed }) { // headers with sorting marks
        const TRect r { x, 52, x + 92, 72 };
        p->DrawHeader(c, r, TRect { r.left + 4, r.top, r.right - 16, r.bottom }, TcxNeighbors { nRight },
            cxBordersAll, s, vcl::taLeftJustify, vaCenter, false, false, "Name", font.get(), vcl::clBtnText,
            vcl::clBtnFace);
        // The mark's size comes from the painter and it sits 14 pixels in from the right and 6
        // down. Its last argument is true only for the hot header.
        const TPoint mark = p->SortingMarkSize();
        if (!standardFallbacksOnly) // the themed painter's marks are always the UltraFlat ones
            p->DrawSortingMark(c,
                TRect { r.right - 14, r.top + 6, r.right - 14 + mark.x, r.top + 6 + mark.y }, s == cxbsHot);
        x += 96;
    }
    x = 4;
    // Four parts times four states give 16 cells 18 apart; the last one spans 274 to 290.
    for (TcxScrollBarPart part : { sbpLineUp, sbpThumbnail, sbpPageUp, sbpLineDown }) { // scroll bars
        for (TcxButtonState s : { cxbsNormal, cxbsHot, cxbsPressed, cxbsDisabled }) {
            p->DrawScrollBarPart(c, false, TRect { x, 78, x + 16, 98 }, part, s);
            x += 18;
        }
    }
    x = 4;
    // Each state draws a pair, the second with the flag set. After three pairs x is 4 + 3*38 =
    // 118, so the footer cell, footer border and border occupy 118-178, 182-218 and 222-258.
    for (TcxButtonState s : { cxbsNormal, cxbsHot, cxbsPressed }) { // filter drop-down buttons
        p->DrawFilterDropDownButton(c, TRect { x, 104, x + 15, 120 }, s, false);
        p->DrawFilterDropDownButton(c, TRect { x + 18, 104, x + 33, 120 }, s, true);
        x += 38;
    }
    p->DrawFooterCell(c, TRect { x, 104, x + 60, 120 }, vcl::taRightJustify, vaCenter, false, "42",
        font.get(), vcl::clBtnText, vcl::clBtnFace);
    p->DrawFooterBorder(c, TRect { x + 64, 104, x + 100, 120 });
    p->DrawBorder(c, TRect { x + 104, 104, x + 140, 120 });
    x = 4;
    // Arrows land at x 4, 24, 44 and 64, which leaves x at 84; the tab strip then spans 84 to 274.
    for (TcxButtonState s : { cxbsNormal, cxbsHot, cxbsPressed, cxbsDisabled }) { // arrows in borders
        p->DrawArrow(c, TRect { x, 126, x + 16, 142 }, s, adDown, true);
        x += 20;
    }
    const TRect tabs { x, 126, x + 190, 150 };
    // The root strip runs from 2 pixels above the tabs' bottom to 4 below it, and it is drawn
    // before the tabs so they paint over it.
    p->DrawTabsRoot(
        c, TRect { tabs.left, tabs.bottom - 2, tabs.right, tabs.bottom + 4 }, TcxBorders { bTop }, false);
    // The first tab is assembled from three separate border calls on one 50-wide rectangle. The
    // next two are whole tabs, one normal and one hot.
    for (TcxBorder side : { bLeft, bTop, bRight })
        p->DrawTabBorder(
            c, TRect { tabs.left, tabs.top, tabs.left + 50, tabs.bottom }, side, cxBordersAll, false);
    p->DrawTab(c, TRect { tabs.left + 56, tabs.top, tabs.left + 110, tabs.bottom }, cxBordersAll, "Tab",
        cxbsNormal, false, font.get(), vcl::clBtnText, vcl::clBtnFace);
    p->DrawTab(c, TRect { tabs.left + 114, tabs.top, tabs.left + 170, tabs.bottom }, cxBordersAll, "Hot",
        cxbsHot, false, font.get(), vcl::clBtnText, vcl::clBtnFace);
    // The fallback-only sheet stops here, so the grip, radio and expand rows keep the background
    // colour.
    if (standardFallbacksOnly)
        return bitmap;
    // Expand buttons (those draw through the clip, so they come last), group buttons, radio buttons, grips.
    x = 4;
    p->DrawSizeGrip(c, TRect { x, 156, x + 16, 172 }, vcl::clBtnFace);
    x += 20;
    for (TcxButtonState s : { cxbsNormal, cxbsHot, cxbsPressed, cxbsDisabled }) {
        // Radio buttons take a top-left point instead of a rectangle. The unchecked and checked
        // buttons sit 16 apart, and each state takes 34 pixels.
        p->DrawRadioButton(c, x, 156, s, false, false, vcl::clDefault);
        p->DrawRadioButton(c, x + 16, 156, s, true, false, vcl::clDefault);
        x += 34;
    }
    x = 4;
    for (bool expanded : { false, true }) {
        p->DrawGroupExpandButton(c, TRect { x, 180, x + 15, 195 }, expanded, cxbsNormal);
        x += 20;
    }
    for (bool expanded : { false, true }) {
        // Expand buttons are sized by the painter itself, so the rest of this row shifts with each
        // painter's size plus a 6-pixel gap.
        const int size = p->ExpandButtonSize();
        p->DrawExpandButton(c, TRect { x, 180, x + size, 180 + size }, expanded);
        x += size + 6;
    }
    for (bool expanded : { false, true }) {
        const int size = p->SmallExpandButtonSize();
        p->DrawSmallExpandButton(c, TRect { x, 200, x + size, 200 + size }, expanded, vcl::clBtnShadow);
        x += size + 6;
    }
    return bitmap;
}

// Finds the GDI bitmap registered under the VCL bitmap's handle and returns its pixel surface. The
// lookup result is used directly, so the handle must belong to a gdi::Bitmap.
const gdi::Surface& Pixels(vcl::TBitmap* bitmap)
{
    return gdi::ObjectTable::FindAs<gdi::Bitmap>(bitmap->Handle())->Pixels();
}

// Opening the Button, ScrollBar and Header classes lets the native style choose the themed
// painter. Before any change, the root look-and-feel and the current painter class are the
// UltraFlat painter.
TEST_F(StylePaintersTest, LookAndFeelChoosesEveryPainterOfTheLibrary)
{
    auto fake = std::make_unique<win::ThemeFake>();
    win::ThemeFake* service = fake.get();
    for (const char* cls : { "Button", "ScrollBar", "Header" })
        service->SetOpens(cls);
    Start(std::move(fake));
    const struct {
        TcxLookAndFeelKind kind;
        const char* painter;
    } kinds[] = { { lfFlat, "TcxFlatLookAndFeelPainter" }, { lfStandard, "TcxStandardLookAndFeelPainter" },
        { lfUltraFlat, "TcxUltraFlatLookAndFeelPainter" }, { lfOffice11, "TcxOffice11LookAndFeelPainter" } };
    // Created without an owner; TOwned holds it for the rest of the test.
    vcl::TOwned<TcxLookAndFeel> lf(vcl::Create<TcxLookAndFeel>(nullptr));
    EXPECT_EQ(RootLookAndFeel()->GetPainter()->ClassName(), "TcxUltraFlatLookAndFeelPainter");
    EXPECT_EQ(GetCurrentPainterClass(), TcxUltraFlatLookAndFeelPainter::Instance());
    for (const auto& k : kinds) {
        lf->SetKind(k.kind);
        lf->SetNativeStyle(false);
        EXPECT_EQ(lf->GetPainter()->ClassName(), k.painter);
        lf->SetNativeStyle(true);
        EXPECT_EQ(lf->GetPainter()->ClassName(), "TcxWinXPLookAndFeelPainter") << k.painter;
        EXPECT_EQ(lf->GetActiveStyle(), lfsNative);
    }
    // Visual styles switched off: the native style falls back to the kind's painter.
    service->ChangeTheme(false);
    for (const auto& k : kinds) {
        lf->SetKind(k.kind);
        // NativeStyle is still true from the last pass of the first loop. Refresh makes the
        // look-and-feel choose again, and with visual styles off each kind's own painter must come
        // back.
        lf->Refresh();
        EXPECT_EQ(lf->GetPainter()->ClassName(), k.painter);
    }
}

TEST_F(StylePaintersTest, ThemedPainterWithoutVisualStylesDrawsAsTheStandardPainter)
{
    // Without a theme library the comparison below says nothing, so the test stops if the library
    // is loaded.
    Start(std::make_unique<win::ThemeServiceAbsent>());
    ASSERT_FALSE(IsThemeLibraryLoaded());
    auto themed = DrawSheet(TcxWinXPLookAndFeelPainter::Instance(), true);
    auto standard = DrawSheet(TcxStandardLookAndFeelPainter::Instance(), true);
    // Both sheets are drawn with fallbacks only and must give identical pixel checksums.
    EXPECT_EQ(golden::Checksum(Pixels(themed.get())), golden::Checksum(Pixels(standard.get())));
}

TEST_F(StylePaintersTest, ThemedPainterNeverDrawsWithANullThemeForAMissingPart)
{
    // Visual styles on, but only buttons open: everything else takes its fallback.
    auto fake = std::make_unique<win::ThemeFake>();
    // Only Button is opened. Every themed background or text call in the log must name BUTTON, and
    // at least one must occur, so the test cannot pass by drawing nothing themed.
    fake->SetOpens("Button");
    win::ThemeFake* service = fake.get();
    Start(std::move(fake));
    auto sheet = DrawSheet(TcxWinXPLookAndFeelPainter::Instance());
    int themed = 0;
    for (const auto& call : service->Log()) {
        if (call.function == "DrawThemeBackground" || call.function == "DrawThemeText") {
            EXPECT_EQ(call.className, "BUTTON") << call.function;
            ++themed;
        }
    }
    EXPECT_GT(themed, 0);
}

// The parameter names the painter whose sheet is checked against its golden image.
class PainterSheetTest : public StylePaintersTest, public ::testing::WithParamInterface<const char*> { };

TEST_P(PainterSheetTest, EveryElementInEveryState)
{
    // A null service leaves the platform's own renderer in place, as the comment states.
    Start(nullptr); // the platform's own visual-styles renderer
    const std::string name = GetParam();
    // Any name other than the four listed selects the themed painter, which is how "themed"
    // reaches it.
    TcxCustomLookAndFeelPainterClass painter = name == "standard" ? TcxStandardLookAndFeelPainter::Instance()
        : name == "flat"                                          ? TcxFlatLookAndFeelPainter::Instance()
        : name == "ultraflat"                                     ? TcxUltraFlatLookAndFeelPainter::Instance()
        : name == "office11"                                      ? TcxOffice11LookAndFeelPainter::Instance()
                                                                  : TcxWinXPLookAndFeelPainter::Instance();
    auto sheet = DrawSheet(painter);
    // Each painter has its own golden image, named after the parameter.
    EXPECT_GOLDEN(Pixels(sheet.get()), "lookandfeel/painter-" + name);
}

// Five instances, one for each painter the library offers.
INSTANTIATE_TEST_SUITE_P(
    Painters, PainterSheetTest, ::testing::Values("standard", "flat", "ultraflat", "office11", "themed"));

} // namespace
