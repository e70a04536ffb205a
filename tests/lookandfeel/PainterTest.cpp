/*
 * Tests the base look-and-feel painter by measuring the geometry it computes and the pixels it
 * draws onto sheets. Each test resets the environment, then initialises the painters, and tears
 * both down in reverse order. Base() hands out the shared base painter. TMarkedPainter gives that
 * painter a sorting mark and one-pixel header borders, so the header routines that depend on them
 * can be checked. The last test draws every element onto one sheet and compares it with a stored
 * golden image, read through Pixels.
 */
#include "lookandfeel/cxLookAndFeelPainterResources.h"
#include "lookandfeel/cxLookAndFeelPainters.h"
#include "tests/lookandfeel/LfSheet.h"
#include "tests/support/golden/Golden.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/GdiObject.h"
#include "platform/rtl/DateTime.h"
#include "platform/base/Environment.h"

#include <gtest/gtest.h>

using namespace lookandfeel;
using lftest::Rows;
using lftest::Sheet;

namespace {

// Dereferences the shared instance without a check, so it is called only from test bodies, after
// SetUp has initialised the painters.
const TcxCustomLookAndFeelPainter& Base()
{
    return *TcxCustomLookAndFeelPainter::Instance();
}

// The base painter with a sorting mark and one-pixel header borders, to show the shared routines
// that the style painters build on.
class TMarkedPainter : public TcxCustomLookAndFeelPainter {
public:
    // A function-local static, so the painter is built on first use and the same object serves
    // every test.
    static const TMarkedPainter& Get()
    {
        static const TMarkedPainter p;
        return p;
    }
    // With these two overrides, HeaderHeight(13) is expected to be 19 rather than the base
    // painter's 17, two more pixels for the one-pixel borders.
    TPoint SortingMarkSize() const override { return { 7, 4 }; }
    int HeaderBorderSize() const override { return 1; }
    // Draws through the base painter's shared arrow routine, in the shadow and highlight colours,
    // pointing according to ascending.
    void DrawSortingMark(TcxCanvas* canvas, const TRect& r, bool ascending) const override
    {
        DrawSortingArrow(canvas, r, vcl::clBtnShadow, vcl::clBtnHighlight, ascending);
    }
    // The neighbours are ignored; only the sides named in borders get a frame line, highlight and
    // shadow colours as DrawComplexFrame assigns them.
    void DrawHeaderBorder(TcxCanvas* canvas, const TRect& r, TcxNeighbors, TcxBorders borders) const override
    {
        canvas->DrawComplexFrame(r, vcl::clBtnHighlight, vcl::clBtnShadow, borders);
    }
};

class Painter : public ::testing::Test {
protected:
    // Resetting the environment before initialising means each test starts from default system
    // colours and metrics, whatever the previous test changed.
    void SetUp() override
    {
        win::ResetEnvironment();
        cxLookAndFeelPaintersInitialize();
    }
    // Finalises before the reset, mirroring SetUp's order.
    void TearDown() override
    {
        cxLookAndFeelPaintersFinalize();
        win::ResetEnvironment();
    }
    // Looks the sheet's bitmap handle up in the GDI object table to reach its pixel surface, which
    // the golden comparison reads.
    static const gdi::Surface& Pixels(Sheet& s)
    {
        return gdi::ObjectTable::FindAs<gdi::Bitmap>(s.bitmap->Handle())->Pixels();
    }
};

// A downward arrow in a 9 x 9 rect is 5 wide and 3 high, with its tip p[1] at (4, 5).
TEST_F(Painter, ArrowPointsFollowTheirRules)
{
    TcxArrowPoints p;
    Base().CalculateArrowPoints({ 0, 0, 9, 9 }, p, adDown, false);
    EXPECT_EQ(p[0].x - p[2].x + 1, 5); // 5 wide
    EXPECT_EQ(p[1].y - p[0].y + 1, 3); // 3 high
    EXPECT_EQ(p[1], (TPoint { 4, 5 }));
    Base().CalculateArrowPoints({ 0, 0, 20, 10 }, p, adUp, true); // narrowed to 10 x 10 first
    EXPECT_EQ(p[2].x - p[0].x + 1, 5);
    EXPECT_EQ(p[0].x, 7);
    // A rightward arrow swaps the proportions: 3 wide and 5 high.
    Base().CalculateArrowPoints({ 0, 0, 9, 9 }, p, adRight, false);
    EXPECT_EQ(p[1].x - p[0].x + 1, 3);
    EXPECT_EQ(p[2].y - p[0].y + 1, 5);
    // A horizontal bar's line-up part points left; a vertical bar's page-down part points down.
    EXPECT_EQ(Base().GetArrowDirection(true, sbpLineUp), adLeft);
    EXPECT_EQ(Base().GetArrowDirection(false, sbpPageDown), adDown);
}

TEST_F(Painter, SizesAndDefaults)
{
    EXPECT_EQ(Base().HeaderHeight(13), 17);
    EXPECT_EQ(TMarkedPainter::Get().HeaderHeight(13), 19);
    // With every border drawn, the header bounds stay the rect that was passed in.
    EXPECT_EQ(
        TMarkedPainter::Get().HeaderBounds({ 10, 10, 20, 20 }, {}, cxBordersAll), (TRect { 10, 10, 20, 20 }));
    // Only the left and bottom borders are listed, so the content loses one pixel on the left (10
    // to 11) and one at the bottom (20 to 19).
    EXPECT_EQ(TMarkedPainter::Get().HeaderContentBounds({ 10, 10, 20, 20 }, { bLeft, bBottom }),
        (TRect { 11, 10, 20, 19 }));
    Sheet s(10, 10);
    const int plain = Base().HeaderWidth(s.c(), cxBordersAll, "abc", nullptr);
    // Left and right borders of one pixel each add 2 to the measured width; a top border adds
    // nothing to a width.
    EXPECT_EQ(TMarkedPainter::Get().HeaderWidth(s.c(), { bLeft, bRight }, "abc", nullptr), plain + 2);
    EXPECT_EQ(TMarkedPainter::Get().HeaderWidth(s.c(), { bTop }, "abc", nullptr), plain);
    // A 20 x 10 button gets its focus rect inset by 4 on every side, giving {4, 4, 16, 6}; an 8 x
    // 8 button comes back unchanged.
    EXPECT_EQ(Base().ButtonFocusRect(nullptr, { 0, 0, 20, 10 }), (TRect { 4, 4, 16, 6 }));
    EXPECT_EQ(Base().ButtonFocusRect(nullptr, { 0, 0, 8, 8 }), (TRect { 0, 0, 8, 8 }));
    // A disabled button's symbol takes the shadow colour whatever colour was passed in.
    EXPECT_EQ(Base().ButtonSymbolColor(cxbsDisabled, vcl::clRed), vcl::clBtnShadow);
    EXPECT_EQ(Base().ButtonSymbolColor(cxbsHot), vcl::clBtnText);
    EXPECT_EQ(Base().DefaultRecordSeparatorColor(), Base().DefaultGridLineColor());
    EXPECT_EQ(Base().DefaultSchedulerBorderColor(), 0x009D9DA1);
    EXPECT_EQ(Base().SortingMarkAreaSize(), (TPoint { 16, 0 }));
    EXPECT_EQ(Base().CheckButtonSize(), (TSize { 13, 13 }));
    // The text rect is the given rect inset by 2 on each side.
    EXPECT_EQ(cxTextRect({ 0, 0, 10, 10 }), (TRect { 2, 2, 8, 8 }));
}

// A grayed check box in the normal state draws no mark, while a disabled checked one draws its
// mark in clGrayText.
TEST_F(Painter, CheckMarksByState)
{
    Sheet grayed(13, 13), disabled(13, 13);
    Base().DrawCheckButton(grayed.c(), { 0, 0, 13, 13 }, cxbsNormal, cbsGrayed);
    Base().DrawCheckButton(disabled.c(), { 0, 0, 13, 13 }, cxbsDisabled, true);
    const uint32_t window = lftest::kWhite; // clWindow of the default scheme
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 13; ++x)
            EXPECT_EQ(grayed.At(x, y), window) << "no mark for grayed";
    // At() is compared against 0xRRGGBB values, so the COLORREF's channels are repacked in that
    // order.
    const win::COLORREF gray = vcl::ColorToRGB(vcl::clGrayText);
    const uint32_t grayRgb
        = (win::GetRValue(gray) << 16) | (win::GetGValue(gray) << 8) | win::GetBValue(gray);
    int marks = 0;
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 13; ++x)
            marks += disabled.At(x, y) == grayRgb;
    // More than 10 gray pixels count as a drawn check mark.
    EXPECT_GT(marks, 10);
}

TEST_F(Painter, ContentHandlerKeepsTheBackgroundButTheTextIsDrawn)
{
    Sheet s(40, 16);
    bool asked = false;
    // The handler returns true by assigning asked; the expectations below show that the red
    // background is then left undrawn, while the text is still drawn in blue.
    Base().DrawContent(s.c(), { 0, 0, 40, 16 }, { 0, 0, 40, 16 }, cxbsNormal, vcl::taLeftJustify, vaTop,
        false, false, "Wg", nullptr, vcl::clBlue, vcl::clRed,
        [&](TcxCanvas*, const TRect&) { return asked = true; });
    EXPECT_TRUE(asked);
    int red = 0, blue = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 40; ++x) {
            red += s.At(x, y) == lftest::kRed;
            blue += s.At(x, y) == lftest::kBlue;
        }
    EXPECT_EQ(red, 0);
    EXPECT_GT(blue, 0);
}

// A navigation button without a caption gets an empty text rect, and its bounds become 21 + 12 =
// 33 high, centred in the 200-pixel room: top = (200 - 33) / 2 = 83.
TEST_F(Painter, SchedulerButtonRectsAndClockHands)
{
    TRect bounds { 0, 0, 20, 200 }, text, arrow;
    Base().CalculateSchedulerNavigationButtonRects(false, true, { 50, 10 }, { 60, 10 }, bounds, text, arrow);
    EXPECT_EQ(text, cxNullRect);
    EXPECT_EQ(cxRectHeight(bounds), 21 + 12);
    EXPECT_EQ(bounds.top, (200 - 12 - 21) / 2);
    bounds = { 0, 0, 20, 200 };
    // When the captions fit, the bounds keep their size, and the text starts at 6 + 21 + 5 = 32.
    Base().CalculateSchedulerNavigationButtonRects(true, false, { 50, 10 }, { 60, 10 }, bounds, text, arrow);
    EXPECT_EQ(bounds, (TRect { 0, 0, 20, 200 })); // captions shorter than the room: nothing moves
    EXPECT_EQ(text.top, 6 + 21 + 5);

    Sheet three(50, 50), midnight(50, 50);
    // At three o'clock the hour hand points right and the minute hand points up. At midnight both
    // point up, so (38, 25) is left without the teal of the hands.
    Base().DrawClock(three.c(), { 0, 0, 50, 50 }, rtl::EncodeTime(3, 0, 0, 0), vcl::clWhite);
    Base().DrawClock(midnight.c(), { 0, 0, 50, 50 }, 0.0, vcl::clWhite);
    const uint32_t teal = 0x008080;
    EXPECT_EQ(three.At(38, 25), teal); // hour hand to the right
    EXPECT_EQ(three.At(24, 12), teal); // minute hand up (the second hand covers its middle)
    EXPECT_EQ(midnight.At(24, 12), teal);
    EXPECT_EQ(midnight.At(25, 10), lftest::kRed); // the second hand up too
    EXPECT_NE(midnight.At(38, 25), teal);
}

// One sheet of every element the base painter draws, as a user would see them.
TEST_F(Painter, GoldenSheetOfTheBaseLook)
{
    // The sheet is filled with the button face first and the font is pinned, so the image depends
    // only on the painter and not on the default font.
    Sheet s(330, 150);
    TcxCanvas* c = s.c();
    c->FillRect(TRect { 0, 0, 330, 150 }, vcl::clBtnFace);
    c->Font()->SetName("Liberation Sans");
    c->Font()->SetHeight(-11);
    const TcxButtonState states[] = { cxbsNormal, cxbsHot, cxbsPressed, cxbsDisabled };
    // Row 1: buttons in every state, group expand buttons, small expand buttons.
    for (int i = 0; i < 4; ++i)
        Base().DrawButton(c, cxRectBounds(4 + i * 46, 4, 42, 20), "Button", states[i]);
    Base().DrawGroupExpandButton(c, cxRectBounds(192, 6, 15, 15), true, cxbsNormal);
    Base().DrawGroupExpandButton(c, cxRectBounds(210, 6, 15, 15), false, cxbsNormal);
    Base().DrawSmallExpandButton(c, cxRectBounds(230, 9, 9, 9), true, vcl::clBtnShadow, vcl::clWindow);
    Base().DrawSmallExpandButton(c, cxRectBounds(242, 9, 9, 9), false, vcl::clBtnShadow, vcl::clWindow);
    Base().DrawSizeGrip(c, cxRectBounds(300, 4, 17, 17), vcl::clBtnFace);
    // Row 2: check boxes, radio buttons of the four styles, filter buttons.
    int x = 4;
    for (TcxCheckBoxState cs : { cbsUnchecked, cbsChecked, cbsGrayed }) {
        Base().DrawCheckButton(c, cxRectBounds(x, 30, 13, 13), cxbsNormal, cs);
        x += 16;
    }
    Base().DrawCheckButton(c, cxRectBounds(x, 30, 13, 13), cxbsDisabled, true);
    x += 20;
    // Four radio styles in each of the four button states, 14 pixels apart.
    for (int style = 0; style < 4; ++style)
        for (TcxButtonState st : states) {
            cxDrawRadioButtonImage(c->Canvas(), x, 30, style, st, st != cxbsHot, false, false);
            x += 14;
        }
    Base().DrawFilterCloseButton(c, cxRectBounds(x + 4, 30, 16, 14), cxbsNormal);
    Base().DrawFilterActivateButton(c, cxRectBounds(x + 24, 30, 13, 13), cxbsNormal, true);
    // Row 3: headers with sorting marks, a footer cell, the indicator images.
    TcxViewParams face { nullptr, vcl::clBtnFace, nullptr, vcl::clBtnText };
    // Headers come from TMarkedPainter, so that they get visible borders and sorting marks.
    const TMarkedPainter& marked = TMarkedPainter::Get();
    marked.DrawHeader(c, cxRectBounds(4, 50, 70, 19), cxRectBounds(8, 52, 50, 15), {}, cxBordersAll,
        cxbsNormal, vcl::taLeftJustify, vaCenter, false, false, "Name", nullptr, vcl::clBtnText,
        vcl::clBtnFace);
    marked.DrawSortingMark(c, cxRectBounds(58, 50, 14, 19), true);
    marked.DrawHeader(c, cxRectBounds(74, 50, 70, 19), cxRectBounds(78, 52, 50, 15), {}, cxBordersAll,
        cxbsNormal, vcl::taLeftJustify, vaCenter, false, false, "Value", nullptr, vcl::clBtnText,
        vcl::clBtnFace);
    marked.DrawSortingMark(c, cxRectBounds(128, 50, 14, 19), false);
    Base().DrawFooterCell(c, cxRectBounds(150, 50, 60, 19), vcl::taRightJustify, vaCenter, false, "Sum 42",
        nullptr, vcl::clBtnText, vcl::clWindow);
    // One indicator image for each kind from ikArrow through ikFilter, placed 18 pixels apart.
    for (int k = ikArrow; k <= ikFilter; ++k)
        Base().DrawIndicatorItem(c, cxRectBounds(214 + (k - 1) * 18, 50, 16, 19),
            static_cast<TcxIndicatorKind>(k), vcl::clBtnFace);
    // Row 4: scroll-bar arrows, drop-down arrow, month header, event progress.
    x = 4;
    for (TcxButtonState st : { cxbsNormal, cxbsDisabled })
        for (TcxArrowDirection d : { adUp, adDown, adLeft, adRight }) {
            Base().DrawScrollBarArrow(c, cxRectBounds(x, 76, 15, 15), st, d);
            x += 17;
        }
    Base().DrawButtonArrow(c, cxRectBounds(x + 2, 76, 15, 15), vcl::clBtnText);
    TcxViewParams header { nullptr, vcl::clBtnFace, c->Font(), vcl::clBtnText };
    Base().DrawMonthHeader(c, cxRectBounds(160, 74, 110, 19), "December 2026", {}, header, haBoth, 10);
    Base().DrawSchedulerEventProgress(
        c, cxRectBounds(276, 78, 48, 10), cxRectBounds(278, 80, 20, 6), face, false);
    // Row 5: navigation buttons, the clock, a header separator and customisation mark.
    TRect prev { 4, 98, 22, 148 }, next { 26, 98, 44, 148 }, text, arrow;
    // Each navigation button's text and arrow rects are computed from its bounds before it is
    // drawn.
    Base().CalculateSchedulerNavigationButtonRects(false, true, {}, {}, prev, text, arrow);
    Base().DrawSchedulerNavigationButton(c, prev, false, cxbsNormal, "", text, arrow);
    Base().CalculateSchedulerNavigationButtonRects(true, true, {}, {}, next, text, arrow);
    Base().DrawSchedulerNavigationButton(c, next, true, cxbsPressed, "", text, arrow);
    Base().DrawClock(c, cxRectBounds(56, 98, 50, 50), rtl::EncodeTime(10, 8, 30, 0), vcl::clWindow);
    Base().DrawHeaderSeparator(c, cxRectBounds(120, 120, 80, 3), 4, vcl::clBtnShadow, face);
    Base().DrawIndicatorCustomizationMark(c, cxRectBounds(210, 110, 16, 19), vcl::clBtnText);
    // The whole sheet must match the stored image pixel for pixel.
    EXPECT_GOLDEN(Pixels(s), "lookandfeel/base-painter");
}

} // namespace
