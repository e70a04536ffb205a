/*
 * Drives DrawText and DrawTextEx on a real device context and checks what they ink. The DrawTextDc
 * fixture makes a 240 by 120 canvas, selects a requested 13-pixel font with a transparent
 * background and reads its metrics. Tests compare the ink against rectangles that DrawText answers
 * or that are built from those metrics. Clear repaints the canvas white between draws within a
 * test. Two golden images pin the exact pixels of a menu line and a button caption.
 */
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Text.h"
#include "tests/support/golden/Golden.h"

#include "GdiFixture.h"
#include "TextFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace win;
using gditest::InkBox;
using gditest::Inside;
using gditest::Request;

namespace {

class DrawTextDc : public testing::Test {
protected:
    DrawTextDc()
        : c(240, 120)
    {
        const LOGFONT lf = Request(-13);
        font = CreateFontIndirect(&lf);
        old = SelectObject(c.dc, font);
        SetBkMode(c.dc, TRANSPARENT);
        GetTextMetrics(c.dc, &tm);
    }
    ~DrawTextDc() override
    {
        // The old object is selected back before DeleteObject, since GDI should not delete a font
        // that is still selected into a DC.
        SelectObject(c.dc, old);
        DeleteObject(font);
    }
    void Clear() { c.Pixels().Fill(0x00FFFFFF); }

    gditest::Canvas c;
    HFONT font;
    HGDIOBJ old;
    TEXTMETRIC tm;
};

} // namespace

TEST_F(DrawTextDc, CalcRectBoundsWhatIsDrawn)
{
    const char* texts[]
        = { "The quick brown fox jumps over the lazy dog", "Jg|", "line one\nline two is longer" };
    const UINT formats[]
        = { DT_WORDBREAK, DT_WORDBREAK | DT_CENTER, DT_SINGLELINE, 0, DT_WORDBREAK | DT_RIGHT };
    for (const char* text : texts) {
        for (UINT format : formats) {
            SCOPED_TRACE(std::string(text) + " / " + std::to_string(format));
            // A zero-height rectangle 120 pixels wide: DT_CALCRECT must grow the bottom to fit the
            // lines at that width.
            RECT calc { 20, 10, 140, 10 };
            const int h = DrawText(c.dc, text, -1, &calc, format | DT_CALCRECT);
            EXPECT_EQ(h, calc.bottom - calc.top);
            // The height is a whole number of font lines.
            EXPECT_EQ(h % tm.tmHeight, 0);
            Clear();
            RECT draw { 20, 10, 140, 110 };
            // Drawing without DT_CENTER and DT_RIGHT into a taller rectangle must answer the same
            // height, since alignment does not change how lines break.
            EXPECT_EQ(DrawText(c.dc, text, -1, &draw, format & ~DT_CENTER & ~DT_RIGHT), h);
            const RECT ink = InkBox(c);
            // A glyph may overhang its advance by a pixel (the "r" that ends a line).
            const RECT bounds { calc.left - 1, calc.top, calc.right + 1, calc.bottom };
            EXPECT_TRUE(Inside(ink, bounds))
                << ink.left << "," << ink.top << "," << ink.right << "," << ink.bottom;
            // The ink reaches down to the last line's descent area, so the calculated rectangle is
            // no taller than the text needs.
            EXPECT_GE(ink.bottom, calc.bottom - tm.tmDescent - 1);
        }
    }
}

TEST_F(DrawTextDc, ClipsToTheRectangleUnlessNoClip)
{
    // A rectangle 30 by 15 pixels, far shorter than the caption.
    const RECT r { 30, 30, 60, 45 };
    RECT rr = r;
    DrawText(c.dc, "A long caption that overflows", -1, &rr, DT_SINGLELINE | DT_VCENTER);
    EXPECT_TRUE(Inside(InkBox(c), r));
    Clear();
    rr = r;
    DrawText(c.dc, "A long caption that overflows", -1, &rr, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
    // Unclipped, the caption runs well past x 100, beyond the rectangle's right edge at 60.
    EXPECT_GT(InkBox(c).right, 100);
    // Vertical centring answers the offset to the text's bottom.
    rr = { 0, 0, 100, 40 };
    EXPECT_EQ(DrawText(c.dc, "x", -1, &rr, DT_SINGLELINE | DT_VCENTER | DT_CALCRECT), tm.tmHeight);
    rr = { 0, 0, 100, 40 };
    // Worked: with a 16-pixel font the line starts at (40 - 16) / 2 = 12, and the answer is 12 +
    // 16 = 28, while DT_CALCRECT answers only 16.
    EXPECT_EQ(DrawText(c.dc, "x", -1, &rr, DT_SINGLELINE | DT_VCENTER), (40 - tm.tmHeight) / 2 + tm.tmHeight);
}

TEST_F(DrawTextDc, PrefixUnderline)
{
    int widthF = 0;
    GetCharWidth(c.dc, 'F', 'F', &widthF);
    // Scans from the baseline to the cell's bottom and answers the first row whose pixels in [x0,
    // x1) are all black, or -1 when none is.
    const auto underlineRow = [&](int x0, int x1) {
        // The row below the baseline where the underline goes; only the marked letter's part
        // is inked.
        for (int y = tm.tmAscent; y < tm.tmHeight; ++y) {
            bool full = true;
            for (int x = x0; x < x1; ++x)
                full = full && c.At(x, y) == 0;
            if (full)
                return y;
        }
        return -1;
    };
    RECT r { 0, 0, 200, 30 };
    DrawText(c.dc, "&File", -1, &r, DT_SINGLELINE);
    const int row = underlineRow(0, widthF);
    ASSERT_GE(row, 0);
    // Two pixels past F's advance the row is white, so the underline covers only the marked
    // letter.
    EXPECT_EQ(c.At(widthF + 2, row), 0xFFFFFFu);
    Clear();
    DrawText(c.dc, "&File", -1, &r, DT_SINGLELINE | DT_HIDEPREFIX);
    EXPECT_EQ(underlineRow(0, widthF), -1);
    Clear();
    DrawText(c.dc, "&File", -1, &r, DT_SINGLELINE | DT_PREFIXONLY);
    // With DT_PREFIXONLY the only ink is the underline: one row tall and as wide as the F.
    EXPECT_EQ(InkBox(c), (RECT { 0, row, widthF, row + 1 }));
}

TEST_F(DrawTextDc, ModifyStringWritesTheShownText)
{
    std::string path = "/home/operator/settings/archive/2026/unit-1.RUV";
    const std::string original = path;
    RECT r { 0, 0, 120, 100 };
    // With DT_MODIFYSTRING the string is rewritten in place, even under DT_CALCRECT where nothing
    // is drawn.
    DrawText(
        c.dc, path, -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX | DT_PATH_ELLIPSIS | DT_MODIFYSTRING);
    EXPECT_NE(path, original);
    EXPECT_NE(path.find(".../unit-1.RUV"), std::string::npos);
    EXPECT_LE(r.right, 120);
    SIZE shown;
    GetTextExtentPoint32(c.dc, path, -1, &shown);
    // The written text itself measures within the 120 pixels.
    EXPECT_LE(shown.cx, 120);
    // Without the flag, or on a text that cannot be written, nothing changes.
    std::string kept = original;
    r = { 0, 0, 120, 100 };
    DrawText(c.dc, kept, -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_PATH_ELLIPSIS);
    EXPECT_EQ(kept, original);
    // A count leaves the rest of the text as it was.
    std::string counted = "abcdefghijklmnopqrstuvwxyz|tail";
    r = { 0, 0, 40, 20 };
    // A count of 26 covers only the letters; the write-back stays within them and leaves "|tail"
    // untouched.
    DrawText(c.dc, counted, 26, &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING);
    EXPECT_EQ(counted.substr(counted.size() - 5), "|tail");
    EXPECT_NE(counted.find("..."), std::string::npos);
}

TEST_F(DrawTextDc, DrawTextExMarginsAndLengthDrawn)
{
    DRAWTEXTPARAMS params;
    params.iLeftMargin = 10;
    params.iRightMargin = 20;
    RECT r { 0, 0, 200, 30 };
    DrawTextEx(c.dc, "ab\xC3\xA9", -1, &r, DT_SINGLELINE | DT_RIGHT, &params);
    // The length drawn is counted in characters: "ab" plus the two-byte é makes 3, not 4.
    EXPECT_EQ(params.uiLengthDrawn, 3u);
    const RECT ink = InkBox(c);
    // The right margin of 20 moves the right edge to 180; the ink may end a few pixels short of
    // it, within the glyph's side bearing.
    EXPECT_LE(ink.right, 180);
    EXPECT_GE(ink.right, 176);
}

TEST(DrawTextTurned, AFontTurnedClockwiseRunsDownFromTheRectanglesCorner)
{
    // The vertical caption of a toolbar: a font turned a quarter clockwise, drawn single-line
    // without clipping from the rectangle's top-left, runs down the page with its glyph tops
    // to the right of that corner's x.
    gditest::Canvas c(60, 120);
    LOGFONT lf = Request(-13);
    // Escapement is in tenths of a degree, so -900 turns the text a quarter clockwise.
    lf.lfEscapement = lf.lfOrientation = -900;
    lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    const HFONT font = CreateFontIndirect(&lf);
    const HGDIOBJ old = SelectObject(c.dc, font);
    SetBkMode(c.dc, TRANSPARENT);
    TEXTMETRIC tm;
    GetTextMetrics(c.dc, &tm);
    SIZE ext;
    GetTextExtentPoint32(c.dc, "Hxgj", -1, &ext);
    RECT r { 40, 10, 60, 120 };
    // The answered height is still one line's tmHeight, though the line runs vertically.
    EXPECT_EQ(DrawText(c.dc, "Hxgj", -1, &r, DT_SINGLELINE | DT_NOCLIP), tm.tmHeight);
    const RECT ink = InkBox(c);
    EXPECT_TRUE(Inside(ink, { 40 - tm.tmHeight, 10, 40, 10 + ext.cx }));
    // The ink runs nearly the whole text extent down the page, allowing 3 pixels for side
    // bearings.
    EXPECT_GE(ink.bottom - ink.top, ext.cx - 3);
    SelectObject(c.dc, old);
    DeleteObject(font);
}

TEST(DrawTextGolden, MenuLineAndButtonCaption)
{
    // A menu line: the dialog font on the menu colour, the accelerator underlined, the
    // shortcut right-aligned.
    {
        gditest::Canvas c(160, 20);
        const HBRUSH menu = CreateSolidBrush(RGB(240, 240, 240));
        RECT all { 0, 0, 160, 20 };
        FillRect(c.dc, &all, menu);
        DeleteObject(menu);
        const HGDIOBJ old = SelectObject(c.dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(c.dc, TRANSPARENT);
        SetTextColor(c.dc, RGB(0, 0, 0));
        // The caption starts at x 24, leaving room at the left of the menu line.
        RECT caption { 24, 0, 160, 20 };
        DrawText(c.dc, "&Open settings...", -1, &caption, DT_VCENTER | DT_SINGLELINE);
        RECT shortcut { 0, 0, 156, 20 };
        // The shortcut's right edge at 156 leaves a 4-pixel gap from the canvas edge.
        DrawText(c.dc, "Ctrl+O", -1, &shortcut, DT_VCENTER | DT_SINGLELINE | DT_RIGHT);
        SelectObject(c.dc, old);
        EXPECT_GOLDEN(c.Pixels(), "text/menu-line");
    }
    // A button caption: centred both ways in a 75 x 23 face.
    {
        gditest::Canvas c(75, 23);
        const HBRUSH face = CreateSolidBrush(RGB(212, 208, 200));
        RECT all { 0, 0, 75, 23 };
        FillRect(c.dc, &all, face);
        DeleteObject(face);
        const LOGFONT lf = Request(-11, "MS Sans Serif");
        const HFONT font = CreateFontIndirect(&lf);
        const HGDIOBJ old = SelectObject(c.dc, font);
        SetBkMode(c.dc, TRANSPARENT);
        // The whole face is the rectangle, so DT_CENTER and DT_VCENTER centre the caption in 75 by
        // 23.
        DrawText(c.dc, "&Connect", -1, &all, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(c.dc, old);
        DeleteObject(font);
        EXPECT_GOLDEN(c.Pixels(), "text/button-caption");
    }
}
