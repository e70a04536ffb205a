/*
 * Checks drawing rules of the look-and-feel painters on a 60 by 40 white TcxBitmap. It covers the
 * fixed border and mark sizes of the standard, flat and ultra-flat painters, and the pixels the
 * standard and Office 11 painters draw for buttons, scroll bars, headers and expand buttons. It
 * also checks which theme parts the Windows XP painter asks the ThemeFake for. SetUp initialises
 * the theme manager, Office 11, graphics and painters in that order, then creates the Office 11
 * colours; TearDown frees the bitmap first and undoes the rest in reverse.
 */
#include "lookandfeel/cxBitmap.h"
#include "lookandfeel/cxFlatPainter.h"
#include "lookandfeel/cxGraphicsSystem.h"
#include "lookandfeel/cxLookAndFeelPainterResources.h"
#include "lookandfeel/cxOffice11Painter.h"
#include "lookandfeel/cxStandardPainter.h"
#include "lookandfeel/cxUltraFlatPainter.h"
#include "lookandfeel/cxWinXPPainter.h"
#include "lookandfeel/dxOffice11.h"
#include "lookandfeel/dxOffice11Glyphs.h"
#include "lookandfeel/dxThemeManager.h"
#include "platform/classes/Create.h"
#include "platform/base/Environment.h"
#include "platform/win/ThemeFake.h"

#include <gtest/gtest.h>

#include <memory>

using namespace lookandfeel;

namespace {

class PainterRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::ResetEnvironment();
        auto fake = std::make_unique<win::ThemeFake>();
        fake_ = fake.get();
        fake_->fileName = "C:\\Themes\\Luna\\Luna.msstyles";
        // Only these four window classes are set to open theme data in the ThemeFake.
        for (const char* cls : { "Button", "Header", "ScrollBar", "Tab" })
            fake_->SetOpens(cls);
        win::SetThemeService(std::move(fake));
        dxThemeManagerInitialize();
        dxOffice11Initialize();
        cxGraphicsInitialize();
        cxLookAndFeelPaintersInitialize();
        CreateOffice11Colors();
        bitmap_ = vcl::MakeOwned<TcxBitmap>(60, 40);
        canvas_ = bitmap_->cxCanvas();
        canvas_->FillRect(TRect { 0, 0, 60, 40 }, vcl::clWhite);
    }
    void TearDown() override
    {
        bitmap_.reset();
        ReleaseOffice11Colors();
        cxLookAndFeelPaintersFinalize();
        cxGraphicsFinalize();
        dxOffice11Finalize();
        dxThemeManagerFinalize();
        win::SetThemeService(nullptr);
        win::ResetEnvironment();
    }
    // Scan-line pixels are 0x00RRGGBB; swapping red and blue gives a TColor comparable with the
    // painters' colours, e.g. 0x00FF8000 becomes 0x000080FF.
    TColor At(int x, int y)
    {
        const uint32_t p = bitmap_->ScanLine(y)[x];
        return static_cast<TColor>(((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16));
    }
    win::ThemeFake* fake_ = nullptr;
    vcl::TOwned<TcxBitmap> bitmap_;
    TcxCanvas* canvas_ = nullptr;
};

TEST_F(PainterRulesTest, ClassicSizesAndGroupBorders)
{
    const auto* standard = TcxStandardLookAndFeelPainter::Instance();
    const auto* flat = TcxFlatLookAndFeelPainter::Instance();
    const auto* ultra = TcxUltraFlatLookAndFeelPainter::Instance();
    EXPECT_EQ(standard->ButtonBorderSize(cxbsDefault), 3);
    EXPECT_EQ(standard->ButtonBorderSize(cxbsNormal), 2);
    EXPECT_EQ(flat->ButtonBorderSize(cxbsDefault), 2);
    EXPECT_EQ(ultra->ButtonBorderSize(cxbsHot), 1);
    // In a group of three the outer edges get 2 and inner joins 1: the first button has left 2,
    // the last right 2, the middle 1 on both sides, and top and bottom stay 2.
    EXPECT_EQ(ultra->ButtonGroupBorderSizes(3, 0), (TRect { 2, 2, 1, 2 }));
    EXPECT_EQ(ultra->ButtonGroupBorderSizes(3, 1), (TRect { 1, 2, 1, 2 }));
    EXPECT_EQ(ultra->ButtonGroupBorderSizes(3, 2), (TRect { 1, 2, 2, 2 }));
    // Ultra-flat draws a disabled symbol as a normal one, and a pressed symbol in clHighlightText.
    EXPECT_EQ(ultra->ButtonSymbolState(cxbsDisabled), cxbsNormal);
    EXPECT_EQ(ultra->ButtonSymbolColor(cxbsPressed), vcl::clHighlightText);
    EXPECT_EQ(ultra->FilterCloseButtonSize(), (TPoint { 16, 15 }));
    EXPECT_EQ(ultra->FooterBorders(), (TcxBorders { bRight, bBottom }));
    EXPECT_EQ(ultra->HeaderBorders(TcxNeighbors { nLeft, nTop }), (TcxBorders { bRight, bBottom }));
    // Sorting marks differ in shape: 8 wide by 7 high for standard, 7 by 8 for ultra-flat.
    EXPECT_EQ(standard->SortingMarkSize(), (TPoint { 8, 7 }));
    EXPECT_EQ(ultra->SortingMarkSize(), (TPoint { 7, 8 }));
}

TEST_F(PainterRulesTest, StandardDefaultButtonIsFramedInBlackAroundTheNormalEdge)
{
    // The default state adds a black outer frame, so the corners are black and the normal
    // highlight and dark-shadow edge sits one pixel further in.
    TcxStandardLookAndFeelPainter::Instance()->DrawButtonBorder(canvas_, TRect { 0, 0, 20, 20 }, cxbsDefault);
    EXPECT_EQ(vcl::ColorToRGB(At(0, 0)), 0u);
    EXPECT_EQ(vcl::ColorToRGB(At(19, 19)), 0u);
    EXPECT_EQ(vcl::ColorToRGB(At(1, 1)), vcl::ColorToRGB(vcl::clBtnHighlight));
    EXPECT_EQ(vcl::ColorToRGB(At(18, 18)), vcl::ColorToRGB(vcl::cl3DDkShadow));
}

TEST_F(PainterRulesTest, ClassicScrollBarHotArrowIsTheNormalOneUltraFlatIsNot)
{
    // Repaints white before each draw and samples (8, 3) in the line-up part, so two states can be
    // compared by one pixel.
    auto draw = [&](TcxCustomLookAndFeelPainterClass p, TcxButtonState state) {
        canvas_->FillRect(TRect { 0, 0, 60, 40 }, vcl::clWhite);
        p->DrawScrollBarPart(canvas_, false, TRect { 0, 0, 16, 16 }, sbpLineUp, state);
        return At(8, 3);
    };
    const auto* standard = TcxStandardLookAndFeelPainter::Instance();
    // Standard draws the hot line-up arrow exactly as the normal one; ultra-flat changes it.
    EXPECT_EQ(draw(standard, cxbsHot), draw(standard, cxbsNormal));
    const auto* ultra = TcxUltraFlatLookAndFeelPainter::Instance();
    EXPECT_NE(draw(ultra, cxbsHot), draw(ultra, cxbsNormal));
    // A disabled thumb draws nothing.
    canvas_->FillRect(TRect { 0, 0, 60, 40 }, vcl::clWhite);
    ultra->DrawScrollBarPart(canvas_, false, TRect { 0, 0, 16, 16 }, sbpThumbnail, cxbsDisabled);
    EXPECT_EQ(vcl::ColorToRGB(At(8, 8)), 0xFFFFFFu);
}

TEST_F(PainterRulesTest, Office11HeaderFacesAndTheHandlerItDrops)
{
    const auto* o11
        = static_cast<const TcxOffice11LookAndFeelPainter*>(TcxOffice11LookAndFeelPainter::Instance());
    bool handlerCalled = false;
    // The handler only records that it ran; DrawHeader must not call it, while DrawMonthHeader
    // must.
    const TcxDrawBackgroundEvent handler = [&](TcxCanvas*, const TRect&) { return handlerCalled = true; };
    const TRect r { 0, 0, 50, 20 };
    o11->DrawHeader(canvas_, r, r, {}, cxBordersAll, cxbsNormal, vcl::taLeftJustify, vaCenter, false, false,
        "", nullptr, vcl::clBtnText, vcl::clBtnFace, handler);
    EXPECT_FALSE(handlerCalled);
    EXPECT_EQ(vcl::ColorToRGB(At(20, 8)), vcl::ColorToRGB(o11->HeaderTopColor())); // the plain face
    EXPECT_NE(
        vcl::ColorToRGB(At(20, 17)), vcl::ColorToRGB(o11->HeaderTopColor())); // the gradient at the bottom

    // Hot: one flat colour and the selected bar along the bottom.
    o11->DrawContent(canvas_, r, r, cxbsHot, vcl::taLeftJustify, vaCenter, false, false, "", nullptr,
        vcl::clBtnText, vcl::clBtnFace);
    // Hot stays ToolbarsColor1 down to y = 16 and changes only near the bottom, by y = 19.
    EXPECT_EQ(vcl::ColorToRGB(At(20, 8)), vcl::ColorToRGB(dxOffice11ToolbarsColor1));
    EXPECT_EQ(vcl::ColorToRGB(At(20, 16)), vcl::ColorToRGB(dxOffice11ToolbarsColor1));
    EXPECT_NE(vcl::ColorToRGB(At(20, 19)), vcl::ColorToRGB(dxOffice11ToolbarsColor1));

    // A footer cell is one colour, no gradient.
    o11->DrawContent(canvas_, r, r, cxbsNormal, vcl::taLeftJustify, vaCenter, false, false, "", nullptr,
        vcl::clBtnText, vcl::clBtnFace, {}, true);
    // The trailing true marks a footer cell, so even the bottom row keeps HeaderTopColor.
    EXPECT_EQ(vcl::ColorToRGB(At(20, 19)), vcl::ColorToRGB(o11->HeaderTopColor()));

    // The month header does call its handler.
    handlerCalled = false;
    TcxViewParams params;
    params.Color = vcl::clWindow;
    o11->DrawMonthHeader(canvas_, r, "", {}, params, haNone, 0, handler);
    EXPECT_TRUE(handlerCalled);
}

TEST_F(PainterRulesTest, Office11HeaderCornersJoinOrBlend)
{
    const auto* o11
        = static_cast<const TcxOffice11LookAndFeelPainter*>(TcxOffice11LookAndFeelPainter::Instance());
    const TRect r { 0, 0, 30, 20 };
    // Without neighbours the top-right pixel is a 50 per cent blend of the top colour and the dark
    // edge, and the right column below it is the dark edge.
    o11->DrawHeaderBorder(canvas_, r, {}, cxBordersAll);
    EXPECT_EQ(vcl::ColorToRGB(At(29, 0)),
        vcl::ColorToRGB(GetMiddleRGB(o11->HeaderTopColor(), o11->HeaderDarkEdgeColor(), 50)));
    EXPECT_EQ(vcl::ColorToRGB(At(29, 10)), vcl::ColorToRGB(o11->HeaderDarkEdgeColor()));
    // With a right neighbour the right column carries the face colours, top and bottom, instead of
    // an edge, so the header joins the next one.
    o11->DrawHeaderBorder(canvas_, r, TcxNeighbors { nRight }, cxBordersAll);
    EXPECT_EQ(vcl::ColorToRGB(At(29, 1)), vcl::ColorToRGB(o11->HeaderTopColor()));
    EXPECT_EQ(vcl::ColorToRGB(At(29, 18)), vcl::ColorToRGB(o11->HeaderBottomColor()));
}

TEST_F(PainterRulesTest, Office11ExpandButtonBlendsOnlyTheCornersOfItsOwnGlyph)
{
    const auto* o11 = TcxOffice11LookAndFeelPainter::Instance();
    ASSERT_EQ(dxOffice11ExpandButtonBitmap2->Width(), kExpandButtonGlyphSize);
    // A red background makes both the blended corners and the untouched pixels around the glyph
    // visible.
    canvas_->FillRect(TRect { 0, 0, 60, 40 }, vcl::clRed);
    o11->DrawExpandButton(canvas_, TRect { 5, 5, 16, 16 }, false);
    // After drawing, the shared glyph bitmap is 11 by 11, the size of the target rectangle.
    EXPECT_EQ(dxOffice11ExpandButtonBitmap2->Width(), 11);
    EXPECT_EQ(dxOffice11ExpandButtonBitmap2->Height(), 11);
    // The glyph's corner pixel is 25 per cent ExpandButtonColor1 and 75 per cent the red beneath,
    // while (4, 4) outside the rectangle stays red.
    EXPECT_EQ(vcl::ColorToRGB(At(5, 5)),
        vcl::ColorToRGB(GetMiddleRGB(dxOffice11ExpandButtonColor1, vcl::clRed, 25)));
    EXPECT_EQ(vcl::ColorToRGB(At(4, 4)), vcl::ColorToRGB(vcl::clRed));
    EXPECT_EQ(vcl::ColorToRGB(At(16, 16)), vcl::ColorToRGB(vcl::clRed)); // nothing past 11 x 11
}

TEST_F(PainterRulesTest, ThemedHeaderPartTextShiftAndThumbSize)
{
    const auto* xp = TcxWinXPLookAndFeelPainter::Instance();
    const TRect r { 0, 0, 50, 20 };
    // Clears the call log, draws one header with the given state and last flag, and returns the
    // part number of the first DrawThemeBackground call.
    auto header = [&](TcxButtonState state, bool last) {
        fake_->ClearLog();
        xp->DrawHeader(canvas_, r, r, {}, cxBordersAll, state, vcl::taLeftJustify, vaCenter, false, false,
            "H", nullptr, vcl::clBtnText, vcl::clBtnFace, {}, last);
        return fake_->CallsOf("DrawThemeBackground").at(0).part;
    };
    RefreshOffice11Colors(); // Luna, normal colour
    ASSERT_EQ(GetOffice11Scheme(), schNormalColor);
    // Under NormalColor a normal last header uses part 3, while a hot one and a non-last one use
    // part 1; under Metallic even the normal last header uses part 1.
    EXPECT_EQ(header(cxbsNormal, true), 3);
    EXPECT_EQ(header(cxbsHot, true), 1);
    EXPECT_EQ(header(cxbsNormal, false), 1);
    fake_->colorName = "Metallic";
    RefreshOffice11Colors();
    EXPECT_EQ(header(cxbsNormal, true), 1);

    // A pressed header shifts its text rectangle one pixel right and down, from r's origin (0, 0)
    // to (1, 1).
    header(cxbsPressed, false);
    const auto text = fake_->CallsOf("DrawThemeText");
    ASSERT_EQ(text.size(), 1u);
    ASSERT_TRUE(text[0].rect);
    EXPECT_EQ(text[0].rect->left, 1);
    EXPECT_EQ(text[0].rect->top, 1);

    EXPECT_GE(xp->ScrollBarMinimalThumbSize(true), 8);
    EXPECT_GE(xp->ScrollBarMinimalThumbSize(false), 8);
    // Reporting a 2 by 2 size for that scroll-bar part still gives 8, so in the cases checked the
    // minimal thumb size does not drop below 8.
    fake_->SetPartSize("ScrollBar", 8, 1, win::SIZE { 2, 2 });
    EXPECT_EQ(xp->ScrollBarMinimalThumbSize(true), 8);
}

} // namespace
