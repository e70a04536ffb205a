// The painters' measures and small drawings that need no bar window: tables of measures per
// painter, the check mark, the combo and spin arrows, and the progress bar's guarded range.

#include "bars/dxBarFlatPainter.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Surface.h"
#include "platform/win/Environment.h"
#include "tests/platform/gdi/GdiFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace bars;

const TdxBarItemControlPainter* Base()
{
    return TdxBarItemControlPainter::Painter();
}

const TdxBarItemControlFlatPainter* Flat()
{
    return TdxBarItemControlFlatPainter::Painter();
}

class PainterOperations : public ::testing::Test {
protected:
    void SetUp() override { win::ResetEnvironment(); }
    void TearDown() override { win::ResetEnvironment(); }
};

TEST_F(PainterOperations, MeasuresPerPainter)
{
    struct Row {
        const TdxBarItemControlPainter* painter;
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
        EXPECT_EQ(row.painter->EditTextSize(nullptr, {}, 13), row.editBorder + 13);
    }
    EXPECT_TRUE(Base()->BarIsBarSmall(nullptr, win::RECT { 0, 0, 10, 16 }));
    EXPECT_FALSE(Base()->BarIsBarSmall(nullptr, win::RECT { 0, 0, 10, 17 }));
}

TEST_F(PainterOperations, MarkArrowSizeKeepsTheFlatMarkEven)
{
    const int cases[][3] = { { 10, 3, 2 }, { 13, 4, 3 }, { 15, 4, 4 }, { 20, 8, 7 } };
    for (const auto& c : cases) {
        EXPECT_EQ(Flat()->SubMenuControlMarkArrowSize(nullptr, c[0]), c[1]) << c[0];
        EXPECT_EQ(Base()->SubMenuControlMarkArrowSize(nullptr, c[0]), c[2]) << c[0];
    }
}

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

TEST_F(PainterOperations, ComboArrowBoxIsTwoCharactersLessOne)
{
    EXPECT_EQ(Flat()->ComboBoxArrowWidth(nullptr, {}, 6), 11);
}

} // namespace
