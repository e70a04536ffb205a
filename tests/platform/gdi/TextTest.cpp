/*
 * Tests font objects, text metrics and extents, TextOut and ExtTextOut placement, clipping and
 * rendering, and font family enumeration on pixel canvases. TextCanvas extends the shared Canvas:
 * its constructor creates a font from a LOGFONT, selects it, turns the background transparent and
 * caches the metrics. Its destructor reselects the previous font before deleting the created one.
 * Drawn text is measured with InkBox, the bounding box of pixels that are not background, and is
 * compared with the expected cell through Inside. For this reason a canvas is refilled white
 * before each drawing it measures.
 */
#include "platform/gdi/Text.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/FontEnum.h"

#include "GdiFixture.h"
#include "TextFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace win;
using gditest::InkBox;
using gditest::Inside;
using gditest::Request;

namespace {

// Formats a rectangle as (left,top,right,bottom), both for failure messages and for comparing
// boxes as strings.
std::string Str(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + ","
        + std::to_string(r.bottom) + ")";
}

// A canvas with a font selected (deleted with the canvas).
class TextCanvas : public gditest::Canvas {
public:
    TextCanvas(int width, int height, const LOGFONT& lf)
        : Canvas(width, height)
    {
        font = CreateFontIndirect(&lf);
        oldFont = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        GetTextMetrics(dc, &tm);
    }
    // The old font goes back in first, so the created font is no longer selected when it is
    // deleted.
    ~TextCanvas()
    {
        SelectObject(dc, oldFont);
        DeleteObject(font);
    }
    // A count of -1 measures the whole string.
    SIZE Extent(std::string_view text)
    {
        SIZE s;
        GetTextExtentPoint32(dc, text, -1, &s);
        return s;
    }

    HFONT font;
    HGDIOBJ oldFont;
    TEXTMETRIC tm;
};

} // namespace

// A font object hands back its LOGFONT byte for byte, including weight, italic and escapement.
// GetObject with no buffer reports the size it needs. After deletion the handle has no object
// type, and a null LOGFONT creates nothing.
TEST(Font, ObjectGivesItsLogFontBackAndStockFontsExist)
{
    LOGFONT lf = Request(-13, "Tahoma");
    lf.lfWeight = FW_BOLD;
    lf.lfItalic = 1;
    lf.lfEscapement = -900;
    lf.lfOrientation = -900;
    lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    const HFONT font = CreateFontIndirect(&lf);
    ASSERT_TRUE(font);
    EXPECT_EQ(GetObjectType(font), OBJ_FONT);
    EXPECT_EQ(GetObject(font, 0, nullptr), static_cast<int>(sizeof(LOGFONT)));
    LOGFONT back;
    EXPECT_EQ(GetObject(font, sizeof back, &back), static_cast<int>(sizeof(LOGFONT)));
    EXPECT_EQ(std::memcmp(&back, &lf, sizeof lf), 0);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_EQ(GetObjectType(font), 0u);
    EXPECT_FALSE(CreateFontIndirect(nullptr));

    for (int stock : { DEFAULT_GUI_FONT, SYSTEM_FONT, ANSI_VAR_FONT, ANSI_FIXED_FONT }) {
        const HGDIOBJ obj = GetStockObject(stock);
        ASSERT_TRUE(obj) << stock;
        EXPECT_EQ(GetObjectType(obj), OBJ_FONT);
        LOGFONT slf;
        GetObject(obj, sizeof slf, &slf);
        EXPECT_NE(slf.lfHeight, 0);
        EXPECT_GT(std::strlen(slf.lfFaceName), 0u);
    }
    LOGFONT gui;
    GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui);
    EXPECT_EQ(gui.lfHeight, -11);
}

TEST(Font, MetricsAndExtentsOfTheSelectedFont)
{
    TextCanvas c(10, 10, Request(-11, "Arial"));
    // Arial is Liberation Sans: an 11-pixel em in a 12-pixel cell.
    EXPECT_EQ(c.tm.tmHeight, 12);
    EXPECT_EQ(c.tm.tmAscent, 10);
    EXPECT_EQ(c.tm.tmAveCharWidth, 5);
    EXPECT_EQ(c.Extent("Hello, World").cx, 58);
    EXPECT_EQ(c.Extent("Hello, World").cy, 12);
    EXPECT_EQ(c.Extent("").cx, 0);

    // Character extra widens every character.
    SetTextCharacterExtra(c.dc, 2);
    EXPECT_EQ(c.Extent("Hello, World").cx, 58 + 12 * 2);
    SetTextCharacterExtra(c.dc, 0);

    int fit = -1;
    int partial[5] = {};
    SIZE size;
    // With a 13-pixel limit the running widths 6, 12, 18 let only two characters fit, yet partial
    // and size still cover all five.
    ASSERT_TRUE(GetTextExtentExPoint(c.dc, "aaaaa", -1, 13, &fit, partial, &size));
    EXPECT_EQ(fit, 2); // a is 6 pixels wide
    EXPECT_EQ(std::vector<int>(partial, partial + 5), (std::vector<int> { 6, 12, 18, 24, 30 }));
    EXPECT_EQ(size.cx, 30);
    // A count cuts the text; multi-byte characters count once.
    GetTextExtentPoint32(c.dc, "aaaaa", 2, &size);
    EXPECT_EQ(size.cx, 12);
    // The four bytes form two two-byte characters, so fit counts 2.
    GetTextExtentExPoint(c.dc, "\xC3\xA9\xC3\xA9", -1, 1000, &fit, nullptr, &size);
    EXPECT_EQ(fit, 2);

    int widths[3] = {};
    ASSERT_TRUE(GetCharWidth(c.dc, 'a', 'c', widths));
    EXPECT_EQ(widths[0], 6);
    // A reversed character range is refused, as is a null DC.
    EXPECT_FALSE(GetCharWidth(c.dc, 'c', 'a', widths));
    EXPECT_FALSE(GetTextMetrics(HDC(), &c.tm));
}

TEST(Font, AFreshDcUsesTheSystemFont)
{
    gditest::Canvas c(4, 4);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(c.dc, &tm));
    // A DC with no font selected reports a bold system font no taller than 16 pixels.
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_LE(tm.tmHeight, 16);
}

TEST(TextOut, AlignmentPlacesTheTextCellAroundTheReferencePoint)
{
    TextCanvas c(200, 80, Request(-16));
    const SIZE ext = c.Extent("Hxgj");
    struct Case {
        UINT align;
        RECT cell; // relative to the reference point
    };
    // Each cell is the extent placed around the reference point. Centring gives cx / 2 to the left
    // and the rest to the right, so a 37-pixel extent spans -18 to 19. Baseline alignment puts
    // tmAscent above the point and tmDescent below it.
    const Case cases[] = {
        { TA_LEFT | TA_TOP, { 0, 0, ext.cx, ext.cy } },
        { TA_RIGHT | TA_TOP, { -ext.cx, 0, 0, ext.cy } },
        { TA_CENTER | TA_TOP, { -ext.cx / 2, 0, ext.cx - ext.cx / 2, ext.cy } },
        { TA_LEFT | TA_BASELINE, { 0, -c.tm.tmAscent, ext.cx, c.tm.tmDescent } },
        { TA_LEFT | TA_BOTTOM, { 0, -ext.cy, ext.cx, 0 } },
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.align);
        // InkBox measures everything drawn so far, so each case starts from a white canvas.
        c.Pixels().Fill(0x00FFFFFF);
        SetTextAlign(c.dc, cs.align);
        ASSERT_TRUE(TextOut(c.dc, 100, 40, "Hxgj"));
        const RECT ink = InkBox(c);
        const RECT cell { 100 + cs.cell.left, 40 + cs.cell.top, 100 + cs.cell.right, 40 + cs.cell.bottom };
        EXPECT_TRUE(Inside(ink, cell)) << Str(ink) << " in " << Str(cell);
        // The ink reaches near every side of the cell: the ascender of H, the descenders of g, j.
        EXPECT_LE(ink.left - cell.left, 2);
        EXPECT_LE(cell.right - ink.right, 2);
        // The top allows for the internal leading, which the H need not reach.
        EXPECT_LE(ink.top - cell.top, c.tm.tmInternalLeading + 1);
        EXPECT_LE(cell.bottom - ink.bottom, 1);
    }
}

TEST(TextOut, UpdateCpSpacingArrayAndCharacterCells)
{
    TextCanvas c(200, 40, Request(-16));
    const SIZE ext = c.Extent("ab");
    // With TA_UPDATECP, TextOut ignores its coordinates and draws at the current position (10,5).
    // It then advances that position by the extent and keeps y.
    SetTextAlign(c.dc, TA_UPDATECP);
    MoveToEx(c.dc, 10, 5, nullptr);
    TextOut(c.dc, 0, 0, "ab");
    POINT cp;
    GetCurrentPositionEx(c.dc, &cp);
    EXPECT_EQ(cp.x, 10 + ext.cx);
    EXPECT_EQ(cp.y, 5);
    // Alignment is reset so the next ExtTextOut draws at its own coordinates.
    SetTextAlign(c.dc, TA_LEFT | TA_TOP);

    // A spacing array moves each character by its own advance.
    c.Pixels().Fill(0x00FFFFFF);
    const INT spacing[] = { 40, 40 };
    ExtTextOut(c.dc, 10, 5, 0, nullptr, "II", -1, spacing);
    // An inked column starts a new run when the last inked column is more than one away; -100
    // makes the first inked column a start. Two I's with 40-pixel advances must give two runs 40
    // apart.
    int lastInk = -100;
    std::vector<int> starts;
    for (int x = 0; x < 200; ++x) {
        bool ink = false;
        for (int y = 0; y < 40; ++y)
            ink = ink || c.At(x, y) != 0xFFFFFF;
        if (ink && x > lastInk + 1)
            starts.push_back(x);
        if (ink)
            lastInk = x;
    }
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1] - starts[0], 40);
}

TEST(TextOut, BackgroundOpaqueRectangleAndClipping)
{
    TextCanvas c(120, 40, Request(-16));
    const SIZE ext = c.Extent("Hello");
    // OPAQUE mode paints exactly the text cell in the background colour.
    SetBkMode(c.dc, OPAQUE);
    SetBkColor(c.dc, RGB(0, 0, 255));
    SetTextColor(c.dc, RGB(255, 255, 0));
    TextOut(c.dc, 10, 5, "Hello");
    // In OPAQUE mode the ink box is exactly the text cell, and its corner is the blue background.
    // At reports 0xRRGGBB.
    EXPECT_EQ(Str(InkBox(c)), Str({ 10, 5, 10 + ext.cx, 5 + ext.cy }));
    EXPECT_EQ(c.At(10, 5), 0x0000FFu);

    // ETO_OPAQUE fills the rectangle; ETO_CLIPPED keeps the text inside it.
    c.Pixels().Fill(0x00FFFFFF);
    SetBkMode(c.dc, TRANSPARENT);
    const RECT r { 20, 8, 40, 20 };
    ExtTextOut(c.dc, 10, 5, ETO_OPAQUE | ETO_CLIPPED, &r, "Hello");
    // All ink lies within r, even though the text starts at x 10, and r holds both the blue fill
    // and at least one other colour.
    EXPECT_EQ(Str(InkBox(c)), Str(r));
    std::set<uint32_t> colours;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            colours.insert(c.At(x, y));
    EXPECT_TRUE(colours.count(0x0000FF));
    EXPECT_GT(colours.size(), 1u); // the text is there too

    // Without ETO_CLIPPED the text runs past the rectangle; the DC's clip still holds.
    c.Pixels().Fill(0x00FFFFFF);
    // Without flags, r is neither filled nor used to clip. Only the DC clip below x 25 cuts the
    // text, which still begins left of r.
    IntersectClipRect(c.dc, 0, 0, 25, 40);
    ExtTextOut(c.dc, 10, 5, 0, &r, "Hello");
    const RECT ink = InkBox(c);
    EXPECT_LE(ink.right, 25);
    EXPECT_LT(ink.left, 20);
}

TEST(TextOut, EscapementTurnsTheTextCell)
{
    for (int turn = 0; turn < 4; ++turn) {
        const LONG escapement[] = { 900, -900, 1800, 2700 };
        LOGFONT lf = Request(-16);
        lf.lfEscapement = lf.lfOrientation = escapement[turn];
        TextCanvas c(160, 160, lf);
        const SIZE ext = c.Extent("Hxgj");
        const int w = ext.cx, h = c.tm.tmHeight;
        // Each cell is the upright w by h cell turned about (80,80). 900 runs up the page, -900
        // and 2700 both run down it, and 1800 lies to the left of the point and above it.
        const RECT cells[] = {
            { 0, -w, h, 0 }, // up the page, glyph tops to the left
            { -h, 0, 0, w }, // down the page
            { -w, -h, 0, 0 }, // upside down
            { -h, 0, 0, w }, // 270 counter-clockwise is 90 clockwise
        };
        SCOPED_TRACE(escapement[turn]);
        ASSERT_TRUE(TextOut(c.dc, 80, 80, "Hxgj"));
        const RECT ink = InkBox(c);
        const RECT cell { 80 + cells[turn].left, 80 + cells[turn].top, 80 + cells[turn].right,
            80 + cells[turn].bottom };
        EXPECT_TRUE(Inside(ink, cell)) << Str(ink) << " in " << Str(cell);
        // Turned text is as long as upright text.
        const bool vertical = turn != 2;
        // Along the direction of writing the ink must still cover at least w - 3 pixels.
        EXPECT_GE((vertical ? ink.bottom - ink.top : ink.right - ink.left), w - 3);
    }
    // Any angle: 45 degrees climbs to the right.
    LOGFONT lf = Request(-16);
    lf.lfEscapement = 450;
    TextCanvas c(160, 160, lf);
    // At 45 degrees, text started at (20,140) must spread more than 40 pixels across and upward.
    // It must not drop more than a cell below its start.
    TextOut(c.dc, 20, 140, "HHHHHHHH");
    const RECT ink = InkBox(c);
    EXPECT_GT(ink.right - ink.left, 40);
    EXPECT_GT(ink.bottom - ink.top, 40);
    EXPECT_LE(ink.bottom, 141 + c.tm.tmHeight);
}

TEST(TextOut, MonochromeAndAliasedTextHaveNoGreys)
{
    // Counts pixels that are neither pure black nor pure white, which is where antialiasing shows.
    const auto greys = [](gditest::Canvas& c) {
        int n = 0;
        for (int y = 0; y < c.Pixels().Height(); ++y)
            for (int x = 0; x < c.Pixels().Width(); ++x)
                n += (c.At(x, y) != 0 && c.At(x, y) != 0xFFFFFF) ? 1 : 0;
        return n;
    };
    LOGFONT lf = Request(-16);
    TextCanvas smooth(100, 30, lf);
    TextOut(smooth.dc, 2, 2, "Sage");
    EXPECT_GT(greys(smooth), 0);
    lf.lfQuality = NONANTIALIASED_QUALITY;
    TextCanvas aliased(100, 30, lf);
    TextOut(aliased.dc, 2, 2, "Sage");
    EXPECT_EQ(greys(aliased), 0);
    EXPECT_NE(InkBox(aliased), RECT {});

    // A monochrome bitmap: black and white only, even with an antialiased font and colours.
    const HDC dc = CreateCompatibleDC({});
    const HBITMAP mono = CreateBitmap(100, 30, 1, 1, nullptr);
    const HGDIOBJ old = SelectObject(dc, mono);
    lf.lfQuality = DEFAULT_QUALITY;
    const HFONT smoothFont = CreateFontIndirect(&lf);
    const HGDIOBJ oldFont = SelectObject(dc, smoothFont);
    RECT all { 0, 0, 100, 30 };
    SetBkColor(dc, RGB(255, 255, 255));
    // Empty text with ETO_OPAQUE paints the whole bitmap white, so every pixel starts in a known
    // state.
    ExtTextOut(dc, 0, 0, ETO_OPAQUE, &all, "");
    // A dark grey text colour must come out black on a 1-bit bitmap; more than 20 black pixels
    // show the text was drawn.
    SetTextColor(dc, RGB(40, 40, 40));
    TextOut(dc, 2, 2, "Sage");
    int black = 0, other = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 100; ++x) {
            const COLORREF p = GetPixel(dc, x, y);
            black += p == RGB(0, 0, 0);
            other += p != RGB(0, 0, 0) && p != RGB(255, 255, 255);
        }
    }
    EXPECT_GT(black, 20);
    EXPECT_EQ(other, 0);
    // The old font and bitmap go back in before the created objects and the DC are deleted.
    SelectObject(dc, oldFont);
    SelectObject(dc, old);
    DeleteObject(smoothFont);
    DeleteObject(mono);
    DeleteDC(dc);
}

TEST(TextOut, UnderlineAndStrikeOutSpanTheText)
{
    LOGFONT lf = Request(-16);
    lf.lfUnderline = 1;
    lf.lfStrikeOut = 1;
    TextCanvas c(120, 30, lf);
    const SIZE ext = c.Extent("a  b");
    TextOut(c.dc, 10, 2, "a  b");
    // The rows of both lines are inked across the whole extent, the blanks included.
    int fullRows = 0;
    for (int y = 0; y < 30; ++y) {
        bool full = true;
        for (int x = 10; x < 10 + ext.cx; ++x)
            full = full && c.At(x, y) == 0;
        fullRows += full ? 1 : 0;
        EXPECT_EQ(c.At(9, y), 0xFFFFFFu);
    }
    EXPECT_GE(fullRows, 2);
}

TEST(FontEnum, EnumeratesTheInstalledTrueTypeFamilies)
{
    std::set<std::string> names;
    std::set<DWORD> types;
    LOGFONT all;
    all.lfCharSet = DEFAULT_CHARSET;
    // The lParam of 42 reaches each call, every family is reported as TrueType, and the callback's
    // last return of 1 becomes the result.
    const int answer = EnumFontFamiliesEx(
        {}, &all,
        [&](const LOGFONT* lf, const TEXTMETRIC* tm, DWORD type, LPARAM data) {
            EXPECT_EQ(data, 42);
            EXPECT_GT(tm->tmHeight, 0);
            names.insert(lf->lfFaceName);
            types.insert(type);
            // The record behind the LOGFONT is the whole enumeration record; a family name
            // longer than a face name holds is cut short there, whole in the full name.
            const std::string full = reinterpret_cast<const ENUMLOGFONTEX*>(lf)->elfFullName;
            EXPECT_EQ(full.rfind(lf->lfFaceName, 0), 0u) << full;
            EXPECT_EQ(full.size() < sizeof lf->lfFaceName, full == lf->lfFaceName) << full;
            return 1;
        },
        42, 0);
    EXPECT_EQ(answer, 1);
    EXPECT_TRUE(names.count("Liberation Sans"));
    EXPECT_TRUE(names.count("DejaVu Sans"));
    EXPECT_EQ(types, std::set<DWORD> { TRUETYPE_FONTTYPE });

    // The callback's 0 ends the enumeration; a face name (classic or not) picks its family.
    int calls = 0;
    // Returning 0 from the first call stops the enumeration there, and that 0 is the result.
    EXPECT_EQ(
        EnumFontFamiliesEx(
            {}, &all, [&](const LOGFONT*, const TEXTMETRIC*, DWORD, LPARAM) { return ++calls, 0; }, 0, 0),
        0);
    EXPECT_EQ(calls, 1);
    LOGFONT arial = Request(0, "Arial");
    std::vector<std::string> found;
    EnumFontFamiliesEx(
        {}, &arial,
        [&](const LOGFONT* lf, const TEXTMETRIC*, DWORD, LPARAM) {
            return found.push_back(lf->lfFaceName), 1;
        },
        0, 0);
    // A request for the classic face name enumerates exactly one family, the installed one it maps
    // to.
    EXPECT_EQ(found, std::vector<std::string> { "Liberation Sans" });
}
