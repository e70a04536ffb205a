/*
 * Builds each glyph as a grid of characters at the size the caller asks for, then paints the '#'
 * cells one pixel at a time. Fixed drawings are centred in that size and clipped. Arrows and lines
 * are computed from the size, and the flip, transpose and blank helpers let one triangle serve
 * four directions. GripDots has no pattern: DrawGlyph fills it straight onto the device context as
 * 2x2 squares.
 */
#include "platform/win/ThemeGlyphs.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/GdiObject.h"

#include <algorithm>

namespace win {

namespace {

using Pattern = std::vector<std::string>;

// Within each drawing every row has the same width, which Transposed and Fit rely on.
const Pattern kCheck = { "......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...." };
const Pattern kDot = { ".###.", "#####", "#####", "#####", ".###." };
const Pattern kClose = { "##...##", "###.###", ".#####.", "..###..", ".#####.", "###.###", "##...##" };
const Pattern kChevronsUp = { "...#...", "..###..", ".##.##.", "...#...", "..###..", ".##.##.", "......." };
const Pattern kChevron = { ".......", "#..#...", ".#..#..", "..#..#.", ".#..#..", "#..#...", "......." };
const Pattern kPin = { "..###..", "..#.#..", "..#.#..", ".#####.", "...#...", "...#...", "...#..." };
const Pattern kMaximize = { "#######", "#######", "#.....#", "#.....#", "#.....#", "#.....#", "#######" };
const Pattern kHelp = { ".###.", "#...#", "....#", "..##.", "..#..", ".....", "..#.." };
const Pattern kRestore = { "..#####", "..#...#", "#####.#", "#...###", "#...#..", "#...#..", "#####.." };

// Negative sizes clamp to zero, giving an empty grid instead of a huge size_t allocation.
Pattern Blank(SIZE size)
{
    return Pattern(static_cast<size_t>(std::max<LONG>(size.cy, 0)),
        std::string(static_cast<size_t>(std::max<LONG>(size.cx, 0)), '.'));
}

Pattern Flipped(Pattern p)
{
    // Reverses the row order, mirroring top and bottom.
    std::reverse(p.begin(), p.end());
    return p;
}

Pattern Transposed(const Pattern& p)
{
    // The column count comes from the first row, so a W-by-H grid becomes H-by-W only when all
    // rows are equally wide.
    Pattern t(p.empty() ? 0 : p[0].size(), std::string(p.size(), '.'));
    for (size_t y = 0; y < p.size(); ++y)
        for (size_t x = 0; x < p[y].size(); ++x)
            t[x][y] = p[y][x];
    return t;
}

// A fixed drawing placed in the middle of the asked size.
Pattern Fit(const Pattern& art, SIZE size)
{
    Pattern out = Blank(size);
    const int h = static_cast<int>(art.size());
    const int w = h ? static_cast<int>(art[0].size()) : 0;
    // Integer division puts any odd pixel on the right and bottom: a 7x7 drawing in 13x13 lands at
    // offset 3, 3. A drawing larger than the size gets negative offsets, and the bounds check
    // clips its edges.
    const int dx = (size.cx - w) / 2, dy = (size.cy - h) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (art[y][x] == '#' && y + dy >= 0 && y + dy < size.cy && x + dx >= 0 && x + dx < size.cx)
                out[y + dy][x + dx] = '#';
    return out;
}

// A filled triangle pointing down, as wide as the size and at most half as high.
Pattern ArrowDown(SIZE size)
{
    Pattern p = Blank(size);
    // Row y inks columns y through cx-1-y. For 7x4 the widths are 7, 5, 3 and 1, so the tip is on
    // the last row; rows past cx/2 stay blank.
    for (int y = 0; y < size.cy; ++y)
        for (int x = y; x < size.cx - y; ++x)
            p[y][x] = '#';
    return p;
}

} // namespace

std::vector<std::string> GlyphPattern(ThemeGlyph glyph, SIZE size)
{
    switch (glyph) {
    case ThemeGlyph::Check:
        return Fit(kCheck, size);
    case ThemeGlyph::Mixed:
        // Mixed inks the whole size.
        return Pattern(size.cy, std::string(size.cx, '#'));
    case ThemeGlyph::Dot:
        return Fit(kDot, size);
    case ThemeGlyph::ArrowDown:
        return ArrowDown(size);
    case ThemeGlyph::ArrowUp:
        return Flipped(ArrowDown(size));
    case ThemeGlyph::ArrowRight:
        // The down arrow is built in the swapped size and transposed back, so the grid is size.cx
        // wide again and the tip, which was on the last row, ends on the last column.
        return Transposed(ArrowDown({ size.cy, size.cx }));
    case ThemeGlyph::ArrowLeft: {
        Pattern p = Transposed(ArrowDown({ size.cy, size.cx }));
        // Mirroring each row of the right arrow turns it to point left.
        for (auto& row : p)
            std::reverse(row.begin(), row.end());
        return p;
    }
    case ThemeGlyph::GripLines: {
        Pattern p = Blank(size);
        for (auto& row : p)
            for (int x = 0; x < size.cx; x += 2)
                row[x] = '#';
        return p;
    }
    case ThemeGlyph::GripLinesVert: {
        Pattern p = Blank(size);
        // Ink on every even row gives horizontal lines.
        for (int y = 0; y < size.cy; y += 2)
            p[y] = std::string(size.cx, '#');
        return p;
    }
    case ThemeGlyph::SizeBox: {
        Pattern p = Blank(size);
        for (int row = 0; row < 3; ++row)
            for (int col = 2 - row; col < 3; ++col)
                for (int y = 0; y < 2; ++y)
                    for (int x = 0; x < 2; ++x) {
                        // Three rows of 2x2 squares on a 4-pixel pitch, anchored 10 pixels in from
                        // the bottom-right corner. Row r holds columns 2-r through 2, which makes
                        // a staircase. In 11x11 the corner square covers pixels 9 and 10 on each
                        // axis; sizes under 10 lose the squares that would fall off the top or
                        // left.
                        const int px = size.cx - 10 + col * 4 + x, py = size.cy - 10 + row * 4 + y;
                        if (px >= 0 && py >= 0 && px < size.cx && py < size.cy)
                            p[py][px] = '#';
                    }
        return p;
    }
    case ThemeGlyph::Close:
        return Fit(kClose, size);
    case ThemeGlyph::Plus: {
        Pattern p = Blank(size);
        // Middle row and middle column: in 5x5 both are index 2.
        p[size.cy / 2] = std::string(size.cx, '#');
        for (auto& row : p)
            row[size.cx / 2] = '#';
        return p;
    }
    case ThemeGlyph::Minus: {
        Pattern p = Blank(size);
        p[size.cy / 2] = std::string(size.cx, '#');
        return p;
    }
    case ThemeGlyph::ChevronsUp:
        return Fit(kChevronsUp, size);
    case ThemeGlyph::ChevronsDown:
        return Fit(Flipped(kChevronsUp), size);
    case ThemeGlyph::Chevron:
        return Fit(kChevron, size);
    case ThemeGlyph::ChevronVert:
        return Fit(Transposed(kChevron), size);
    case ThemeGlyph::Pin:
        return Fit(kPin, size);
    case ThemeGlyph::MinimizeBar: {
        Pattern p = Blank(size);
        // The bottom two rows, or every row when the size is shorter than two.
        for (int y = std::max(0, static_cast<int>(size.cy) - 2); y < size.cy; ++y)
            p[y] = std::string(size.cx, '#');
        return p;
    }
    case ThemeGlyph::Restore:
        return Fit(kRestore, size);
    case ThemeGlyph::Maximize:
        return Fit(kMaximize, size);
    case ThemeGlyph::Help:
        return Fit(kHelp, size);
    case ThemeGlyph::Tics:
    case ThemeGlyph::TicsVert:
        // Tics fill their whole size, so the size the look gives is the mark.
        return Pattern(size.cy, std::string(size.cx, '#'));
    case ThemeGlyph::GripDots:
    case ThemeGlyph::None:
        break;
    }
    // GripDots and None have no pattern.
    return {};
}

RECT GlyphRect(ThemeGlyph glyph, const RECT& rect, SIZE size)
{
    // GripDots repeats over its rectangle, so it uses the rectangle unchanged.
    if (glyph == ThemeGlyph::GripDots)
        return rect;
    RECT r;
    // Centred with integer division: a 7-wide glyph in a 17-wide rectangle starts 5 pixels in. A
    // rectangle smaller than the glyph gives a negative offset, and the glyph overhangs both
    // sides.
    r.left = rect.left + (rect.right - rect.left - size.cx) / 2;
    r.top = rect.top + (rect.bottom - rect.top - size.cy) / 2;
    r.right = r.left + size.cx;
    r.bottom = r.top + size.cy;
    return r;
}

void DrawGlyph(HDC dc, ThemeGlyph glyph, const RECT& rect, SIZE size, COLORREF color)
{
    if (glyph == ThemeGlyph::GripDots) {
        // 2x2 dots every 4 pixels along the longer side, centred across.
        const HBRUSH brush = CreateSolidBrush(color);
        // A square or taller rectangle gets a column of dots.
        const bool column = rect.bottom - rect.top >= rect.right - rect.left;
        const int across = column ? rect.left + (rect.right - rect.left - 2) / 2
                                  : rect.top + (rect.bottom - rect.top - 2) / 2;
        const int from = (column ? rect.top : rect.left) + 2, to = (column ? rect.bottom : rect.right) - 2;
        // Dots start 2 pixels in and continue while a whole dot still ends 2 pixels short of the
        // end. In a 5x20 column, across is 1 and the dots sit at 2, 6, 10 and 14.
        for (int p = from; p + 2 <= to; p += 4) {
            const RECT dot
                = column ? RECT { across, p, across + 2, p + 2 } : RECT { p, across, p + 2, across + 2 };
            FillRect(dc, &dot, brush);
        }
        // The brush is created and deleted within the call, so nothing is held between draws.
        DeleteObject(brush);
        return;
    }
    // The rectangle and the pattern share one size, so the grid lands cell for cell on the centred
    // rectangle.
    const RECT r = GlyphRect(glyph, rect, size);
    const Pattern p = GlyphPattern(glyph, size);
    for (size_t y = 0; y < p.size(); ++y)
        for (size_t x = 0; x < p[y].size(); ++x)
            if (p[y][x] == '#')
                SetPixelV(dc, r.left + static_cast<int>(x), r.top + static_cast<int>(y), color);
}

} // namespace win
