// The painters' measures and small drawings: tables of measures per painter, the check mark, the
// combo and spin arrows, the progress bar's guarded range, and what the painters draw for toolbars
// and sub-menus, through windows that answer the painters' questions as test doubles.

#include "bars/BarGlobals.h"
#include "bars/BarPainterSites.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarFlatPainter.h"
#include "bars/dxBarItem.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarSubMenuControl.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Brush.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Form.h"
#include "platform/base/Environment.h"
#include "platform/base/Rects.h"
#include "platform/base/SysColors.h"
#include "platform/win/Window.h"
#include "tests/platform/gdi/GdiFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using namespace bars;

// Returns the shared base painter; tests later tell the two painters apart by comparing these
// pointers, as the size check in MenuMeasuresOfAnEmptyMenu does.
const TdxBarItemControlPainter* Base()
{
    return TdxBarItemControlPainter::Painter();
}

// Returns the shared flat painter, which is used through the same base-class interface as Base().
const TdxBarItemControlFlatPainter* Flat()
{
    return TdxBarItemControlFlatPainter::Painter();
}

// Resets the environment both before and after each test, so a changed setting cannot leak from
// one test into the next.
class PainterOperations : public ::testing::Test {
protected:
    void SetUp() override { win::ResetEnvironment(); }
    void TearDown() override { win::ResetEnvironment(); }
};

// Checks fixed measures that need no control or device, so null and default arguments are passed
// throughout.
TEST_F(PainterOperations, MeasuresPerPainter)
{
    struct Row {
        const TdxBarItemControlPainter* painter;
        // The fields follow the column order of the table below: before-fingers, fingers,
        // begin-group, begin-group side, edit border, lowered border, drop-down border.
        int beforeFingers, fingers, beginGroup, beginGroupSide, editBorder, lowered, dropDownBorder;
    };
    const Row rows[] = {
        { Base(), 0, 0, 6, 2, 6, 0, 0 },
        { Flat(), 1, 6, 5, 2, 7, 1, 2 },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.painter->BeforeFingersSize(), row.beforeFingers);
        EXPECT_EQ(row.painter->FingersSize(), row.fingers);
        EXPECT_EQ(row.painter->BarBeginGroupSize(), row.beginGroup);
        EXPECT_EQ(row.painter->BarBeginGroupSideSize(), row.beginGroupSide);
        EXPECT_EQ(row.painter->EditBorderSize({}), row.editBorder);
        EXPECT_EQ(row.painter->LoweredBorderSize(nullptr), row.lowered);
        EXPECT_EQ(row.painter->DropDownListBoxBorderSize(), row.dropDownBorder);
        // The edit text size is expected to be the edit border plus the given text size: base 6 +
        // 13 = 19, flat 7 + 13 = 20.
        EXPECT_EQ(row.painter->EditTextSize(nullptr, {}, 13), row.editBorder + 13);
    }
    // Height 16 is the largest that still counts as a small bar; 17 already does not.
    EXPECT_TRUE(Base()->BarIsBarSmall(nullptr, win::RECT { 0, 0, 10, 16 }));
    EXPECT_FALSE(Base()->BarIsBarSmall(nullptr, win::RECT { 0, 0, 10, 17 }));
}

TEST_F(PainterOperations, MarkArrowSizeKeepsTheFlatMarkEven)
{
    // Each row is {size, flat result, base result}. For example, size 20 gives 8 in the flat look
    // and 7 in the base look, and size 15 gives 4 in both.
    const int cases[][3] = { { 10, 3, 2 }, { 13, 4, 3 }, { 15, 4, 4 }, { 20, 8, 7 } };
    for (const auto& c : cases) {
        EXPECT_EQ(Flat()->SubMenuControlMarkArrowSize(nullptr, c[0]), c[1]) << c[0];
        EXPECT_EQ(Base()->SubMenuControlMarkArrowSize(nullptr, c[0]), c[2]) << c[0];
    }
}

// With a size unit of 1 at origin (1,1), the expected picture shows the short and long strokes
// each two pixels thick, meeting at the bottom.
TEST_F(PainterOperations, CheckMarkTwoLinesPerSizeUnit)
{
    gditest::Canvas c(12, 10);
    Flat()->DrawCheckMarkLines(c.dc, 1, 1, 1, true);
    EXPECT_EQ(c.Art(),
        gditest::Rows({
            "............",
            "........#...",
            ".......##...",
            "..#...##....",
            "..##.##.....",
            "...###......",
            "....#.......",
            "............",
            "............",
            "............",
        }));
}

// Drawn from (1,1) with width 7, each row loses one pixel at each end: 7, 5, 3, 1. That makes the
// triangle four rows tall.
TEST_F(PainterOperations, ComboArrowIsAFilledTriangle)
{
    gditest::Canvas c(9, 6);
    Base()->ComboControlDrawOneArrow(nullptr, c.dc, 1, 1, 7, win::COLOR_BTNTEXT);
    EXPECT_EQ(c.Art(),
        gditest::Rows({
            ".........",
            ".#######.",
            "..#####..",
            "...###...",
            "....#....",
            ".........",
        }));
}

// Only row 1 is sampled, and a pixel counts as bar when it is exactly the colour 0 passed in. An
// empty range such as 5..5 must draw no bar at all. Positions are clamped: 200 fills all 30 pixels
// and -5 fills none. Halfway, 50 of 0..100, fills 15.
TEST_F(PainterOperations, ProgressBarWithAnEmptyRangeOrAtItsMinimumIsAllBackground)
{
    struct Case {
        int position, min, max;
        int barPixels; // of 30
    };
    const Case cases[] = { { 5, 5, 5, 0 }, { 0, 0, 100, 0 }, { 50, 0, 100, 15 }, { 100, 0, 100, 30 },
        { 200, 0, 100, 30 }, { -5, 0, 100, 0 } };
    for (const Case& k : cases) {
        gditest::Canvas c(30, 4);
        Base()->ProgressControlDrawBar(
            nullptr, c.dc, win::RECT { 0, 0, 30, 4 }, vcl::TColor(0), ptHorz, true, k.position, k.min, k.max);
        int bar = 0;
        for (int x = 0; x < 30; ++x)
            bar += c.At(x, 1) == 0;
        EXPECT_EQ(bar, k.barPixels) << k.position << " in " << k.min << ".." << k.max;
    }
}

// With the smooth flag off, the bar is drawn as blocks. At thickness 6, each block is 4 wide and
// followed by a 2-pixel gap. The last block is cut at the right edge, leaving 2 pixels at x
// 18..19.
TEST_F(PainterOperations, ProgressBlocksAreTwoThirdsOfTheThicknessApart)
{
    gditest::Canvas c(20, 6);
    Base()->ProgressControlDrawBar(
        nullptr, c.dc, win::RECT { 0, 0, 20, 6 }, vcl::TColor(0), ptHorz, false, 100, 0, 100);
    std::string row;
    for (int x = 0; x < 20; ++x)
        row += c.At(x, 2) == 0 ? '#' : '.';
    EXPECT_EQ(row, "####..####..####..##");
}

TEST_F(PainterOperations, VerticalCaptionMarksItsAcceleratorWithALineAsLongAsTheLetter)
{
    // With the caption laid along the bar, the text moves half the rectangle's width right; the
    // accelerator's line stays near the left, alone in its column.
    struct Case {
        // The caption as passed in; '&' marks the accelerator and '&&' stands for a literal
        // ampersand.
        const char* caption;
        const char* before; // the text before the accelerator letter
        const char* letter; // empty: no line
    };
    const Case cases[] = { { "Ab&cd", "Ab", "c" }, { "&Wide", "", "W" }, { "A&&b", "", "" },
        { "&Ölen", "", "Ö" }, { "Ü&ber", "Ü", "b" } };
    for (const Case& k : cases) {
        gditest::Canvas c(20, 100);
        win::TEXTMETRIC metrics {};
        // The font metrics and the width of "0" are read from the same DC the painter draws on, so
        // the expected column follows whatever font is selected.
        win::GetTextMetricsA(c.dc, &metrics);
        win::SIZE zero {};
        win::GetTextExtentPoint32A(c.dc, "0", 1, &zero);
        Base()->DrawItemText(
            nullptr, c.dc, k.caption, win::RECT { 0, 0, 20, 100 }, 0, true, false, true, false, false);
        // This is the column where the accelerator line is expected. For example, with a
        // 16-pixel-high "0" and a descent of 3, x = (20 - 16) / 2 + 3 - 2 = 3.
        const int x = (20 - zero.cy) / 2 + metrics.tmDescent - 2;
        int first = -1, count = 0;
        // Counts the non-white pixels in that one column and remembers the first row that has any.
        for (int y = 0; y < 100; ++y)
            if (c.At(x, y) != 0xFFFFFF) {
                first = first < 0 ? y : first;
                ++count;
            }
        win::SIZE before {}, letter {};
        // The text before the accelerator and the letter itself are measured on the same DC. The
        // line should start where the text before it ends and be as long as the letter is wide.
        win::GetTextExtentPoint32A(c.dc, k.before, static_cast<int>(std::string(k.before).size()), &before);
        win::GetTextExtentPoint32A(c.dc, k.letter, static_cast<int>(std::string(k.letter).size()), &letter);
        EXPECT_EQ(count, letter.cx) << k.caption;
        // For "A&&b" the letter is empty, so its width is 0 and only the count of zero is checked;
        // there is no start position to compare.
        if (letter.cx > 0) {
            EXPECT_EQ(first, before.cx) << k.caption;
        }
    }
}

TEST_F(PainterOperations, ComboArrowBoxIsTwoCharactersLessOne)
{
    // With a character width of 6, the box is two characters less one: 2 × 6 - 1 = 11.
    EXPECT_EQ(Flat()->ComboBoxArrowWidth(nullptr, {}, 6), 11);
}

// A toolbar window as the painters see it: every answer is a field the test sets.
class ToolbarDouble : public TCustomdxBarControl, public TdxBarToolbarPainterSite {
public:
    // Built with null owner and parent; the painters only read it through the overridden site
    // methods below.
    ToolbarDouble()
        : TCustomdxBarControl(nullptr, nullptr)
    {
    }
    TdxBarDockingStyle DockingStyle() const override { return docking; }
    bool IsVertical() const override { return vertical; }
    bool CanClose() const override { return canClose; }
    bool CanMoving() const override { return canMoving; }
    bool HasHiddenItems() const override { return hiddenItems; }
    TdxBarMarkState CloseButtonState() const override { return closeState; }
    win::RECT CaptionRect() const override { return caption; }
    bool MarkExists() const override { return markExists; }
    std::string Caption() const override { return "Tools"; }
    // The drawing hooks only count their calls, so tests can check that the painter asked for a
    // close button or a mark without any pixels being drawn.
    void DrawCloseButton(win::HDC) const override { ++closeDrawn; }
    void DrawMark(win::HDC) const override { ++markDrawn; }

    TdxBarDockingStyle docking = dsTop;
    bool markExists = false;
    // These counters are mutable because the drawing hooks they count are const.
    mutable int closeDrawn = 0;
    mutable int markDrawn = 0;
    bool vertical = false;
    bool canClose = false;
    bool canMoving = false;
    bool hiddenItems = false;
    TdxBarMarkState closeState = msNone;
    win::RECT caption {};
};

// A personalised menu's expand mark, as the painters see it.
class MenuDouble : public TdxBarSubMenuControl {
public:
    // Constructed without an owner. The mark always exists, and its height and arrow size come
    // from the public fields below.
    MenuDouble()
        : TdxBarSubMenuControl(nullptr)
    {
    }
    bool MarkExists() const override { return true; }
    int MarkHeight() const override { return markHeight; }
    int MarkArrowSize() const override { return arrowSize; }

    int markHeight = 12;
    int arrowSize = 4;
};

// A combo item's list as the painters see it.
class ComboDouble : public TdxBarItem, public TdxBarComboPainterSite {
public:
    explicit ComboDouble(vcl::TComponent* owner)
        : TdxBarItem(owner)
    {
    }
    // Only index 1 has a string. Every other index, including ones past the list, yields an empty
    // string.
    std::string ItemText(int index) const override { return index == 1 ? "Second" : ""; }
    std::string Text() const override { return "Current"; }
};

// One character per pixel from a legend of colours; '?' for any other.
std::string Art(gditest::Canvas& c, const std::map<win::COLORREF, char>& legend)
{
    // Builds the picture one row at a time, ending each row with a newline.
    std::string s;
    for (int y = 0; y < c.Pixels().Height(); ++y) {
        for (int x = 0; x < c.Pixels().Width(); ++x) {
            // Any colour missing from the legend becomes '?', so a stray colour makes the
            // comparison with the expected picture fail.
            auto it = legend.find(gdi::ColorFromPixel(c.Pixels().At(x, y)));
            s += it == legend.end() ? '?' : it->second;
        }
        s += '\n';
    }
    return s;
}

// Changes one system colour; the PainterWindows fixture resets the environment in TearDown.
void SetColor(int index, win::COLORREF color)
{
    win::SetSysColors(1, &index, &color);
}

class PainterWindows : public ::testing::Test {
protected:
    // Resets the environment and the window system before initialising the application, then
    // starts the bars library last.
    void SetUp() override
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        vcl::Application()->Initialize();
        dxBarStartup();
    }
    void TearDown() override
    {
        // Finishes the application before shutting down the bars library, then resets the window
        // system and the environment.
        vcl::DoneApplication();
        dxBarShutdown();
        win::ResetWindowSystem();
        win::ResetEnvironment();
    }
    // The returned pointer's deleter calls vcl::Free, so objects made with vcl::Create are
    // released when the test's scope ends. The arguments are passed by value.
    template<class T, class... A> std::unique_ptr<T, void (*)(T*)> Make(A... args)
    {
        return { vcl::Create<T>(args...), [](T* t) { vcl::Free(t); } };
    }
};

// The bar is 120 × 24. Docked top or bottom, the mark is the rightmost 11 columns at full height.
// Docked left or right, it is the bottom 11 rows at full width.
TEST_F(PainterWindows, FlatMarkItemRectFollowsTheDockingStyle)
{
    auto bar = Make<ToolbarDouble>();
    bar->SetBounds(0, 0, 120, 24);
    // The close button width is read from the painter, so the floating cases do not hard-code it.
    const int close = Flat()->BarCloseButtonSize().cx;
    struct Case {
        TdxBarDockingStyle docking;
        bool canClose;
        win::RECT caption;
        win::RECT mark;
    };
    // Floating with caption 4..100 × 3..17: the mark is a square of the caption's height, 14, so
    // left = 100 - 14 = 86. A close button moves it left by its width plus 1. In the last case the
    // caption is only 10 wide, so the left edge stays at 90.
    const Case cases[] = {
        { dsTop, false, {}, { 109, 0, 120, 24 } },
        { dsBottom, false, {}, { 109, 0, 120, 24 } },
        { dsLeft, false, {}, { 0, 13, 120, 24 } },
        { dsRight, false, {}, { 0, 13, 120, 24 } },
        // Floating: the square right end of the caption, left of the close button when there is
        // one, and never left of the caption.
        { dsNone, false, { 4, 3, 100, 17 }, { 86, 3, 100, 17 } },
        { dsNone, true, { 4, 3, 100, 17 }, { 86 - close - 1, 3, 100 - close - 1, 17 } },
        { dsNone, true, { 90, 3, 100, 17 }, { 90, 3, 100 - close - 1, 17 } },
    };
    for (const Case& c : cases) {
        bar->docking = c.docking;
        bar->canClose = c.canClose;
        bar->caption = c.caption;
        const win::RECT r = Flat()->BarMarkItemRect(bar.get());
        EXPECT_TRUE(win::EqualRect(&r, &c.mark)) << c.docking << " " << c.canClose << ": " << r.left << ","
                                                 << r.top << "," << r.right << "," << r.bottom;
    }
    // The base painter gives an empty rectangle, which the test reads as having no mark at all.
    const win::RECT none = Base()->BarMarkItemRect(bar.get());
    EXPECT_TRUE(win::IsRectEmpty(&none)) << "the base look has no mark";
}

TEST_F(PainterWindows, FlatCloseButtonCrossIsOnePixelNarrowerForAnOddWidth)
{
    auto bar = Make<ToolbarDouble>();
    const win::COLORREF face = win::GetSysColor(win::COLOR_INACTIVECAPTION);
    const win::COLORREF text = win::GetSysColor(win::COLOR_CAPTIONTEXT);
    // 13 wide shrinks to an odd 7 and draws 6 wide; 14 shrinks to 8.
    for (const auto& [width, crossWidth] : { std::pair { 13, 6 }, std::pair { 14, 8 } }) {
        gditest::Canvas c(width, 14);
        Flat()->BarDrawCloseButton(bar.get(), c.dc, win::RECT { 0, 0, width, 14 });
        // Finds the leftmost and rightmost pixels in the caption-text colour; their span is taken
        // as the width of the cross.
        int left = width, right = -1;
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < width; ++x)
                if (gdi::ColorFromPixel(c.Pixels().At(x, y)) == text) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        EXPECT_EQ(right - left + 1, crossWidth) << width;
        EXPECT_EQ(gdi::ColorFromPixel(c.Pixels().At(0, 0)), face) << "the caption colour behind it";
    }
}

// The bar is made movable, and the expected picture contains the grip stripes.
TEST_F(PainterWindows, FlatDockedBorderHasRoundedCornersAndAStripedGrip)
{
    auto bar = Make<ToolbarDouble>();
    bar->canMoving = true;
    const win::COLORREF face = win::GetSysColor(win::COLOR_BTNFACE);
    const win::COLORREF shadow = win::GetSysColor(win::COLOR_BTNSHADOW);
    gditest::Canvas c(12, 14);
    Flat()->BarDrawDockedBarBorder(
        bar.get(), c.dc, win::RECT { 0, 0, 12, 14 }, win::GetSysColorBrush(win::COLOR_WINDOW));
    // Face and shadow come from the current system colours. White stands for the window brush
    // passed in as the background.
    const std::map<win::COLORREF, char> legend { { face, 'f' }, { shadow, 's' }, { 0xFFFFFF, '.' } };
    // Each corner has two face pixels along the top or bottom row and one more inward on the next
    // row, which rounds the corners. The grip is two 3-pixel shadow stripes at x 3..5, on rows 5
    // and 7.
    EXPECT_EQ(Art(c, legend),
        gditest::Rows({
            "ffffffffffff",
            "ff........ff",
            "f..........f",
            "f..........f",
            "f..........f",
            "f..sss.....f",
            "f..........f",
            "f..sss.....f",
            "f..........f",
            "f..........f",
            "f..........f",
            "f..........f",
            "ff........ff",
            "ffffffffffff",
        }));
}

TEST_F(PainterWindows, ToolbarGroupSeparatorIsAShadowLineInFlatAndAnEtchedEdgeInTheBase)
{
    auto bar = Make<ToolbarDouble>();
    const win::COLORREF shadow = win::GetSysColor(win::COLOR_BTNSHADOW);
    const win::COLORREF highlight = win::GetSysColor(win::COLOR_BTNHIGHLIGHT);
    const std::map<win::COLORREF, char> legend { { shadow, 's' }, { highlight, 'h' }, { 0, '#' } };
    gditest::Canvas flat(5, 4);
    // The black brush fills the background, so only the separator's own pixels show up as 's' or
    // 'h'.
    Flat()->BarDrawBeginGroup(bar.get(), flat.dc, win::RECT { 0, 0, 5, 4 },
        win::HBRUSH(win::GetStockObject(win::BLACK_BRUSH)), false);
    EXPECT_EQ(Art(flat, legend), gditest::Rows({ "##s##", "##s##", "##s##", "##s##" }));
    gditest::Canvas base(6, 4);
    Base()->BarDrawBeginGroup(bar.get(), base.dc, win::RECT { 0, 0, 6, 4 },
        win::HBRUSH(win::GetStockObject(win::BLACK_BRUSH)), false);
    // The base look draws a shadow column followed by a highlight column at x 2..3 of 6. The flat
    // look draws a single shadow column at x 2 of 5.
    EXPECT_EQ(Art(base, legend), gditest::Rows({ "##sh##", "##sh##", "##sh##", "##sh##" }));
}

TEST_F(PainterWindows, FloatingCaptionWithoutRoomDrawsNoTextButItsLineCloseButtonAndMark)
{
    auto bar = Make<ToolbarDouble>();
    bar->docking = dsNone;
    bar->canClose = true;
    bar->markExists = true;
    // Caption colours are set to white and black, so any non-white pixel in rows 0..17 counts as
    // caption ink. The close button and mark draw nothing, because their hooks only count calls.
    SetColor(win::COLOR_INACTIVECAPTION, 0xFFFFFF);
    SetColor(win::COLOR_CAPTIONTEXT, 0);
    for (const int width : { 0, 80 }) {
        gditest::Canvas c(100, 24);
        const int captionSize = Base()->BarCaptionSize();
        // The close button takes its width from the caption: a caption as wide as it leaves none.
        win::RECT caption { 0, 0, width + captionSize, 18 };
        win::RECT client {};
        bar->closeDrawn = bar->markDrawn = 0;
        Base()->BarDrawFloatingBarCaption(
            bar.get(), c.dc, caption, client, win::HBRUSH(win::GetStockObject(win::BLACK_BRUSH)));
        // The caption rectangle is passed by reference, and its right edge is expected to be
        // reduced by the caption size.
        EXPECT_EQ(caption.right, width) << "the close button's room is taken off";
        EXPECT_EQ(bar->closeDrawn, 1);
        EXPECT_EQ(bar->markDrawn, 1);
        // Checks row 18 just under the caption. For width 0 the test samples x 0.
        EXPECT_EQ(c.At(std::max(width, 1) - 1, 18), 0u) << "the line below the caption";
        int ink = 0;
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 100; ++x)
                ink += c.At(x, y) != 0xFFFFFF;
        // Ink must appear exactly when some width remains for the caption text.
        EXPECT_EQ(ink > 0, width > 0) << width;
    }
}

TEST_F(PainterWindows, BaseMarkArrowIsASevenByFourTriangle)
{
    auto bar = Make<ToolbarDouble>();
    gditest::Canvas c(11, 8);
    SetColor(win::COLOR_CAPTIONTEXT, 0);
    // The expected triangle is 7 wide and 4 rows tall: rows of 7, 5, 3 and 1 pixels, starting at
    // (2,2) in an 11 × 8 rectangle.
    Base()->BarDrawMark(bar.get(), c.dc, win::RECT { 0, 0, 11, 8 });
    EXPECT_EQ(c.Art(),
        gditest::Rows({
            "...........",
            "...........",
            "..#######..",
            "...#####...",
            "....###....",
            ".....#.....",
            "...........",
            "...........",
        }));
}

TEST_F(PainterWindows, ExpandMarkIsTwoChevrons)
{
    auto menu = Make<MenuDouble>();
    gditest::Canvas c(9, 12);
    SetColor(win::COLOR_BTNTEXT, 0);
    // The two chevrons are each 5 wide and four rows tall, the same as the double's arrow size of
    // 4. They are stacked with no gap, on rows 2..5 and 6..9.
    Base()->SubMenuControlDrawMark(menu.get(), c.dc, win::RECT { 0, 0, 9, 12 }, false);
    EXPECT_EQ(c.Art(),
        gditest::Rows({
            ".........",
            ".........",
            "..#...#..",
            "..##.##..",
            "...###...",
            "....#....",
            "..#...#..",
            "..##.##..",
            "...###...",
            "....#....",
            ".........",
            ".........",
        }));
}

TEST_F(PainterWindows, ButtonArrowWidthIsOddAndOneLessInFlat)
{
    vcl::TForm* form = nullptr;
    // The manager is owned by a form created through the application. Neither is freed by the test
    // itself.
    vcl::Application()->CreateForm(form);
    auto* manager = vcl::Create<TdxBarManager>(form);
    manager->SetButtonArrowWidth(11);
    struct Case {
        bool large;
        int base;
    };
    // The arrow width is set to 11. The base look gives 11 with small icons and 23 = 2 × 11 + 1
    // with large ones. The flat look gives one less in each case: 10 and 22.
    for (const Case c : { Case { false, 11 }, Case { true, 23 } }) {
        manager->SetLargeIcons(c.large);
        EXPECT_EQ(Base()->RealButtonArrowWidth(manager), c.base) << c.large;
        EXPECT_EQ(Flat()->RealButtonArrowWidth(manager), c.base - 1) << c.large;
    }
    EXPECT_EQ(Flat()->RealLargeButtonArrowWidth(manager), manager->LargeButtonArrowWidth() - 1);
}

TEST_F(PainterWindows, ComboListEntriesShowTheirTextLowerInFlatWhenAsked)
{
    vcl::TForm* form = nullptr;
    vcl::Application()->CreateForm(form);
    auto* combo = vcl::Create<ComboDouble>(form);
    // The first row with ink, and whether anything was written at all.
    auto firstInkRow = [&](const TdxBarItemControlPainter* painter, int index, bool flag) {
        gditest::Canvas c(80, 20);
        vcl::TCanvas canvas;
        canvas.SetHandle(c.dc);
        canvas.Brush()->SetColor(vcl::clWhite);
        canvas.Font()->SetColor(vcl::clBlack);
        painter->CustomComboDrawItem(combo, &canvas, index, win::RECT { 0, 0, 80, 20 }, 0, flag);
        // Detaches the device context, so the TCanvas no longer refers to the DC owned by c once
        // drawing is done.
        canvas.SetHandle({});
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 80; ++x)
                if (c.At(x, y) != 0xFFFFFF)
                    return y;
        return -1;
    };
    const int base = firstInkRow(Base(), 1, true);
    ASSERT_GE(base, 0) << "the list's string is written";
    EXPECT_EQ(firstInkRow(Flat(), 1, false), base);
    // Only the flat painter with the flag set moves the text, and then by 2 rows. The base painter
    // with the flag set draws where the flat painter without it does.
    EXPECT_EQ(firstInkRow(Flat(), 1, true), base + 2);
    EXPECT_GE(firstInkRow(Base(), -1, false), 0) << "index -1 writes the current text";
    // Index 5 gets an empty string from the double, so nothing is drawn.
    EXPECT_EQ(firstInkRow(Base(), 5, false), -1) << "an index outside the list writes nothing";
}

TEST_F(PainterWindows, MenuMeasuresOfAnEmptyMenu)
{
    auto menu = Make<TdxBarSubMenuControl>(nullptr);
    // Called before TextSize so that the measure the expectations use is computed first.
    menu->CalcDrawingConsts();
    const int t = menu->TextSize();
    for (const TdxBarItemControlPainter* painter :
        { Base(), static_cast<const TdxBarItemControlPainter*>(Flat()) }) {
        win::POINT size { 0, 0 };
        win::RECT last { 0, 1, 0, 1 };
        painter->SubMenuControlCalcSize(menu.get(), &size, last);
        EXPECT_EQ(size.x, 100) << "an empty menu proposes 100 pixels";
        // The height of an empty menu is 1 + text size + 4 in the base look and 1 + text size + 3
        // in the flat look.
        EXPECT_EQ(size.y, 1 + t + (painter == Base() ? 4 : 3));
        win::POINT position { 7, 7 };
        win::RECT first {};
        int limit = 0;
        painter->SubMenuControlCalcRect(menu.get(), &position, first, limit);
        EXPECT_EQ(position.x, 0);
        // The starting x of 7 is reset to 0. The limit comes back as the largest int, so an empty
        // menu imposes no limit.
        EXPECT_EQ(limit, 2147483647);
    }
}

} // namespace
