#include "skin/SUIPublic.h"

#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Regions.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/CustomControl.h"
#include "platform/vcl/Picture.h"
#include "platform/vcl/Shape.h"
#include "platform/win/ComboBoxControl.h"
#include "platform/win/Input.h"
#include "platform/base/Modules.h"
#include "platform/win/ScrollBars.h"
#include "platform/base/SystemParameters.h"
#include "tests/platform/vcl/CommonControlFixture.h"

#include <functional>

namespace {

using namespace skin;

// Every pixel its own colour (blue fixed, so never the key colour).
uint32_t Unique(int x, int y)
{
    return 0xFF000040u | uint32_t(x * 9) << 16 | uint32_t(y * 9) << 8;
}

void FillUnique(vcl::TBitmap& b, int w, int h)
{
    b.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.ScanLine(y)[x] = Unique(x, y);
}

uint32_t At(vcl::TBitmap& b, int x, int y)
{
    return b.ScanLine(y)[x] | 0xFF000000u;
}

void ExpectPixels(vcl::TBitmap& out, int w, int h, const std::function<uint32_t(int, int)>& expected)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(At(out, x, y), expected(x, y) | 0xFF000000u) << "pixel " << x << "," << y;
}

TEST(SkinSpitBitmap, CutsOneFrameOrNothing)
{
    vcl::TBitmap strip, frame;
    FillUnique(strip, 54, 21);
    SpitBitmap(&strip, &frame, 3, 3);
    ASSERT_EQ(frame.Width(), 18);
    ASSERT_EQ(frame.Height(), 21);
    ExpectPixels(frame, 18, 21, [](int x, int y) { return Unique(36 + x, y); });

    // No frame 0, no frame past the strip, no count 0: an empty picture, no division by zero.
    for (auto [count, index] : { std::pair { 0, 1 }, { 3, 0 }, { 3, 4 }, { -1, 1 } }) {
        SpitBitmap(&strip, &frame, count, index);
        EXPECT_TRUE(frame.Empty()) << count << "/" << index;
    }
}

class SkinSpitDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        FillUnique(skinPicture, 18, 21);
        out.SetSize(48, 40);
        out.Canvas()->Brush()->SetColor(0x123456);
        out.Canvas()->FillRect({ 0, 0, 48, 40 });
    }
    vcl::TBitmap skinPicture, out;
};

TEST_F(SkinSpitDraw, AtItsOwnSizeEveryPieceLandsWhereTheLayoutSays)
{
    SpitDraw(&skinPicture, out.Canvas(), { 0, 0, 18, 21 }, false);
    // Corners 9x10 at (0,0), 9x9 at (0,12), 8x10 at (10,0), 8x9 at (10,12); the left edge
    // repeats row 10 over rows 10-11, the right edge row 11; the top edge and the centre are
    // column 9; the bottom edge (drawn last) stretches column 9 over columns 8-9 from row 11.
    ExpectPixels(out, 18, 21, [](int x, int y) {
        if ((x == 8 || x == 9) && y >= 11)
            return Unique(9, y);
        if (x <= 8 && (y == 10 || y == 11))
            return Unique(x, 10);
        if (x >= 10 && (y == 10 || y == 11))
            return Unique(x, 11);
        return Unique(x, y);
    });
    EXPECT_EQ(At(out, 18, 0), 0xFF563412u); // nothing beyond the rectangle
}

TEST_F(SkinSpitDraw, LargerRectanglesKeepTheCornersAndStretchTheMiddle)
{
    SpitDraw(&skinPicture, out.Canvas(), { 0, 0, 40, 30 }, false);
    ExpectPixels(out, 40, 30, [](int x, int y) {
        if (x >= 8 && x < 32 && y >= 20)
            return Unique(9, y - 9); // bottom edge: source rows 11-20
        if (x < 9 && y >= 21)
            return Unique(x, y - 9); // bottom-left corner
        if (x >= 32 && y >= 21)
            return Unique(x - 22, y - 9); // bottom-right corner
        if (x < 9 && y >= 10)
            return Unique(x, 10); // left edge
        if (x >= 32 && y >= 10)
            return Unique(x - 22, 11); // right edge
        if (x >= 32)
            return Unique(x - 22, y); // top-right corner
        if (x >= 9 && y < 10)
            return Unique(9, y); // top edge
        if (x >= 9)
            return Unique(9, 10); // centre
        return Unique(x, y); // top-left corner
    });
}

TEST_F(SkinSpitDraw, TransparentCornersLeaveTheKeyOut)
{
    skinPicture.ScanLine(0)[0] = 0xFFFF00FF;
    skinPicture.ScanLine(5)[9] = 0xFFFF00FF; // in the top edge: always left out
    SpitDraw(&skinPicture, out.Canvas(), { 0, 0, 18, 21 }, true);
    EXPECT_EQ(At(out, 0, 0), 0xFF563412u);
    EXPECT_EQ(At(out, 9, 5), 0xFF563412u);
    EXPECT_EQ(At(out, 1, 0), Unique(1, 0));
    SpitDraw(&skinPicture, out.Canvas(), { 0, 0, 18, 21 }, false);
    EXPECT_EQ(At(out, 0, 0), 0xFFFF00FFu);
}

TEST_F(SkinSpitDraw, TinyPicturesAndRectanglesStayInsideBoth)
{
    // Pictures 2 pixels or less high give edge rectangles outside the picture; rectangles too
    // small for a corner leave the edges to the rectangle's sides. Nothing is read or written
    // out of range (the sanitizers watch) and nothing lands outside the rectangle.
    for (auto [bw, bh] : { std::pair { 18, 2 }, { 18, 1 }, { 1, 1 }, { 3, 3 } }) {
        vcl::TBitmap small;
        FillUnique(small, bw, bh);
        for (auto [w, h] : { std::pair { 3, 3 }, { 1, 1 }, { 2, 30 }, { 30, 2 }, { 40, 30 } }) {
            out.Canvas()->FillRect({ 0, 0, 48, 40 });
            SpitDraw(&small, out.Canvas(), { 0, 0, w, h }, true);
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 48; ++x) {
                    if (x >= w || y >= h) {
                        ASSERT_EQ(At(out, x, y), 0xFF563412u) << bw << "x" << bh << " into " << w << "x" << h;
                    }
                }
        }
    }
}

TEST(SkinSpitDrawHorizontal, EndsKeptMiddleStretchedOrLeftEndCut)
{
    vcl::TBitmap strip, out;
    FillUnique(strip, 15, 4); // frames of 5 x 4
    out.SetSize(30, 4);
    SpitDrawHorizontal(&strip, out.Canvas(), { 0, 0, 23, 4 }, false, false);
    // Ends as they are; the middle frame's columns stretched, in order, first and last shown.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(At(out, x, y), Unique(x, y));
            EXPECT_EQ(At(out, 18 + x, y), Unique(10 + x, y));
        }
        int column = 5;
        for (int x = 5; x < 18; ++x) {
            while (column < 10 && At(out, x, y) != Unique(column, y))
                ++column;
            ASSERT_LT(column, 10) << "pixel " << x << "," << y;
        }
        EXPECT_EQ(At(out, 5, y), Unique(5, y));
        EXPECT_EQ(At(out, 17, y), Unique(9, y));
    }

    vcl::TBitmap narrow;
    narrow.SetSize(10, 4);
    narrow.Canvas()->Brush()->SetColor(0x123456);
    narrow.Canvas()->FillRect({ 0, 0, 10, 4 });
    SpitDrawHorizontal(&strip, narrow.Canvas(), { 0, 0, 3, 4 }, false, false);
    ExpectPixels(narrow, 3, 4, [](int x, int y) { return Unique(x, y); });
    EXPECT_EQ(At(narrow, 3, 0), 0xFF563412u);

    // The key from the bottom-left pixel: that colour is left out wherever it is.
    strip.ScanLine(3)[0] = 0xFF0000FF;
    strip.ScanLine(1)[12] = 0xFF0000FF;
    out.Canvas()->Brush()->SetColor(0x123456);
    out.Canvas()->FillRect({ 0, 0, 30, 4 });
    SpitDrawHorizontal(&strip, out.Canvas(), { 0, 0, 15, 4 }, true, false);
    EXPECT_EQ(At(out, 0, 3), 0xFF563412u);
    EXPECT_EQ(At(out, 12, 1), 0xFF563412u);
    EXPECT_EQ(At(out, 1, 3), Unique(1, 3));
}

TEST(SkinRoundPicture, TurnsAndComesBack)
{
    vcl::TBitmap b;
    FillUnique(b, 3, 2);
    RoundPicture(&b);
    ASSERT_EQ(b.Width(), 2);
    ASSERT_EQ(b.Height(), 3);
    // Counter-clockwise: (x, y) goes to (y, width - 1 - x).
    EXPECT_EQ(At(b, 0, 2), Unique(0, 0));
    EXPECT_EQ(At(b, 1, 0), Unique(2, 1));
    for (int i = 0; i < 3; ++i)
        RoundPicture(&b);
    ExpectPixels(b, 3, 2, Unique);

    RoundPicture3(&b); // clockwise undoes counter-clockwise
    RoundPicture(&b);
    ExpectPixels(b, 3, 2, Unique);
    RoundPicture2(&b);
    EXPECT_EQ(At(b, 0, 0), Unique(2, 1));
    RoundPicture2(&b);
    ExpectPixels(b, 3, 2, Unique);
}

TEST(SkinTileDraw, TilesFromTheOriginAndIgnoresEmptyPictures)
{
    vcl::TBitmap tile;
    FillUnique(tile, 3, 2);
    vcl::TPicture picture;
    picture.SetBitmap(&tile);
    vcl::TBitmap out;
    out.SetSize(8, 5);
    TileDraw(out.Canvas(), &picture, { 0, 0, 8, 5 });
    ExpectPixels(out, 8, 5, [](int x, int y) { return Unique(x % 3, y % 2); });

    vcl::TBitmap empty;
    vcl::TPicture nothing;
    nothing.SetBitmap(&empty);
    TileDraw(out.Canvas(), &nothing, { 0, 0, 8, 5 }); // returns instead of looping forever
}

TEST(SkinInRect, EdgesCountAsInside)
{
    const win::RECT r { 0, 0, 10, 10 };
    EXPECT_TRUE(InRect(win::POINT { 10, 10 }, r));
    EXPECT_TRUE(InRect(0, 0, r));
    EXPECT_FALSE(InRect(11, 5, r));
    EXPECT_FALSE(InRect(5, -1, r));
}

class SkinWindows : public vcltest::CommonControlTest { };

// A parent that paints a known pattern: its x in red and its y in green.
class PatternParent : public vcl::TCustomControl {
public:
    using TCustomControl::TCustomControl;
    int paints = 0;

protected:
    void Paint() override
    {
        ++paints;
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x)
                Canvas()->SetPixels(x, y, vcl::TColor(x | y << 8));
    }
};

TEST_F(SkinWindows, DoTransPaintsTheParentAndItsWindowlessControlsOnly)
{
    auto* parent = vcl::Create<PatternParent>(form);
    parent->SetBounds(0, 0, 100, 60);
    parent->SetParent(form);
    auto* shape = vcl::Create<vcl::TShape>(form); // windowless, partly behind the child
    shape->SetBounds(30, 20, 10, 10);
    shape->Brush()->SetColor(0x0000FF);
    shape->Pen()->SetColor(0x0000FF);
    shape->SetParent(parent);
    auto* sibling = vcl::Create<PatternParent>(form); // windowed, behind the child too
    sibling->SetBounds(12, 6, 4, 4);
    sibling->SetParent(parent);
    auto* child = vcl::Create<PatternParent>(form);
    child->SetBounds(10, 5, 40, 30);
    child->SetParent(parent);
    ShowForm();

    vcl::TBitmap behind;
    behind.SetSize(40, 30);
    const int siblingPaints = sibling->paints, childPaints = child->paints;
    DoTrans(behind.Canvas(), child);
    EXPECT_EQ(vcl::ColorToRGB(behind.Canvas()->Pixels(0, 0)), win::COLORREF(10 | 5 << 8));
    EXPECT_EQ(vcl::ColorToRGB(behind.Canvas()->Pixels(39, 29)), win::COLORREF(49 | 34 << 8));
    EXPECT_EQ(vcl::ColorToRGB(behind.Canvas()->Pixels(25, 20)), win::COLORREF(0x0000FF)); // the shape
    EXPECT_EQ(vcl::ColorToRGB(behind.Canvas()->Pixels(3, 2)), win::COLORREF(13 | 7 << 8)); // not the sibling
    EXPECT_EQ(sibling->paints, siblingPaints);
    EXPECT_EQ(child->paints, childPaints);
}

TEST_F(SkinWindows, BitmapRegionKeepsEveryPixelThatIsNotTheColour)
{
    auto* target = vcl::Create<PatternParent>(form);
    target->SetBounds(0, 0, 4, 2);
    target->SetParent(form);
    vcl::TBitmap mask;
    mask.SetSize(4, 2);
    mask.Canvas()->Brush()->SetColor(0xFFFFFF);
    mask.Canvas()->FillRect({ 0, 0, 4, 2 });
    mask.Canvas()->SetPixels(0, 0, 0x00FF00);
    mask.Canvas()->SetPixels(1, 1, 0x00FF00);
    SetBitmapWindow(target->Handle(), &mask, 0x00FF00);
    const win::HRGN region = win::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(win::GetWindowRgn(target->Handle(), region), 0);
    EXPECT_FALSE(win::PtInRegion(region, 0, 0));
    EXPECT_TRUE(win::PtInRegion(region, 1, 0));
    EXPECT_TRUE(win::PtInRegion(region, 3, 0)); // the rightmost column belongs too
    EXPECT_TRUE(win::PtInRegion(region, 0, 1));
    EXPECT_FALSE(win::PtInRegion(region, 1, 1));
    EXPECT_TRUE(win::PtInRegion(region, 3, 1));
    win::DeleteObject(region);
}

TEST_F(SkinWindows, BoundFunctionsMissingOnceStayMissing)
{
    ResetSUIBoundFunctions();
    win::SetExportAvailable("user32", "GetComboBoxInfo", false);
    win::COMBOBOXINFO combo;
    win::SCROLLBARINFO bar;
    EXPECT_FALSE(SUIGetComboBoxInfo(form->Handle(), &combo));
    // Looked up once: the verdict holds after the function comes back, and covers its partner.
    win::ResetModuleAvailability();
    EXPECT_FALSE(SUIGetComboBoxInfo(form->Handle(), &combo));
    EXPECT_FALSE(SUIGetScrollBarInfo(form->Handle(), win::OBJID_VSCROLL, &bar));

    ResetSUIBoundFunctions();
    win::SetExportAvailable("user32", "AnimateWindow", false);
    EXPECT_FALSE(SUIAnimateWindow(form->Handle(), 10, 0));
    win::ResetModuleAvailability();
    EXPECT_FALSE(SUIAnimateWindow(form->Handle(), 10, 0));
    ResetSUIBoundFunctions();
}

// The two info functions share one verdict: a partner bound before the failed lookup is given up too.
TEST_F(SkinWindows, FailedComboInfoLookupDisablesABoundScrollBarInfo)
{
    ResetSUIBoundFunctions();
    auto* target = vcl::Create<PatternParent>(form);
    target->SetBounds(0, 0, 50, 50);
    target->SetParent(form);
    win::SCROLLBARINFO bar;
    win::COMBOBOXINFO combo;
    ASSERT_TRUE(SUIGetScrollBarInfo(target->Handle(), win::OBJID_VSCROLL, &bar));
    win::SetExportAvailable("user32", "GetComboBoxInfo", false);
    EXPECT_FALSE(SUIGetComboBoxInfo(form->Handle(), &combo));
    EXPECT_FALSE(SUIGetScrollBarInfo(target->Handle(), win::OBJID_VSCROLL, &bar));
    win::ResetModuleAvailability();
    ResetSUIBoundFunctions();
}

TEST_F(SkinWindows, BoundScrollBarInfoAnswersThroughTheWindowSystem)
{
    ResetSUIBoundFunctions();
    auto* target = vcl::Create<PatternParent>(form);
    target->SetBounds(0, 0, 50, 50);
    target->SetParent(form);
    win::SCROLLBARINFO bar;
    EXPECT_TRUE(SUIGetScrollBarInfo(target->Handle(), win::OBJID_VSCROLL, &bar));
    ResetSUIBoundFunctions();
}

TEST_F(SkinWindows, ControlBorderFramesTheWholeWindow)
{
    auto* target = vcl::Create<PatternParent>(form);
    target->SetBounds(10, 10, 40, 30);
    target->SetParent(form);
    ShowForm();
    DrawControlBorder(target, 0x0000FF, 0xFF0000, true);
    win::RECT r;
    win::GetWindowRect(target->Handle(), &r);
    auto pixels = Crop(r);
    EXPECT_EQ(vcltest::ColorAt(*pixels, 0, 0), 0x0000FFu);
    EXPECT_EQ(vcltest::ColorAt(*pixels, 39, 29), 0x0000FFu);
    EXPECT_EQ(vcltest::ColorAt(*pixels, 1, 1), 0xFF0000u);
    EXPECT_EQ(vcltest::ColorAt(*pixels, 38, 15), 0xFF0000u);
}

TEST_F(SkinWindows, FormFocusAndWorkArea)
{
    ShowForm();
    // Without a main form a form is active when it says so.
    EXPECT_EQ(FormHasFocus(form), form->Active());
    vcl::Application()->SetMainForm(form);
    EXPECT_TRUE(FormHasFocus(nullptr) || !win::GetActiveWindow());
    EXPECT_EQ(FormHasFocus(form), static_cast<bool>(win::GetActiveWindow()));
    win::RECT expected {};
    win::SystemParametersInfo(win::SPI_GETWORKAREA, 0, &expected, 0);
    EXPECT_EQ(GetWorkAreaRect(), expected);
    vcl::Application()->SetMainForm(nullptr);
    EXPECT_EQ(GetWorkAreaRect(), expected);
    EXPECT_EQ(PCharToStr(nullptr), "");
    EXPECT_EQ(PCharToStr("abc"), "abc");
}

} // namespace
