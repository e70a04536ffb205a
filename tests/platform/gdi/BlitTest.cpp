/*
 * Exercises the blit calls on memory canvases: BitBlt with every ternary raster code and with the
 * named ones, copies between monochrome and colour bitmaps, StretchBlt with mirroring, stretch
 * modes and clipping, overlapping copies, PatBlt, AlphaBlend and TransparentBlt. Each test fills
 * or draws into a Canvas, runs one call on its DC and reads the result back. At gives 0xRRGGBB.
 * Art draws black as '#' and white as '.'. Brushes selected for a test are swapped for the stock
 * white brush before they are deleted.
 */
#include "GdiFixture.h"

#include "platform/gdi/Blit.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Rop.h"

using namespace win;
using gditest::Canvas;
using gditest::Rows;

namespace {

// For code 0xCC (11001100) the set bits are at m = 2, 3, 6 and 7. These are exactly the columns
// where the source is white, so 0xCC copies the source.
TEST(Rop3, EveryCodeFollowsItsIndexByte)
{
    // Destination pixels hold every (pattern, source, destination) combination of all-0 and
    // all-1 bits; the result of code c at minterm (P,S,D) is bit (P<<2|S<<1|D) of c.
    Canvas src(8, 1), dst(8, 1);
    for (int m = 0; m < 8; ++m)
        src.Pixels().At(m, 0) = (m & 2) ? 0x00FFFFFF : 0;
    // One brush pixel per column: the test relies on the pattern at destination column m being
    // pat.At(m, 0).
    HBITMAP patBits = CreateBitmap(8, 1, 1, 32, nullptr);
    gdi::Surface& pat = gdi::ObjectTable::FindAs<gdi::Bitmap>(patBits)->Pixels();
    for (int m = 0; m < 8; ++m)
        pat.At(m, 0) = (m & 4) ? 0x00FFFFFF : 0;
    HBRUSH brush = CreatePatternBrush(patBits);
    SelectObject(dst.dc, brush);
    for (int code = 0; code < 256; ++code) {
        for (int m = 0; m < 8; ++m)
            dst.Pixels().At(m, 0) = (m & 1) ? 0x00FFFFFF : 0;
        // The index byte goes in bits 16 to 23 and the low word stays zero; BitBlt must still
        // accept such a code.
        const DWORD rop = static_cast<DWORD>(code) << 16;
        ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 8, 1, src.dc, 0, 0, rop));
        for (int m = 0; m < 8; ++m)
            ASSERT_EQ(dst.At(m, 0), ((code >> m) & 1) ? 0xFFFFFFu : 0u)
                << "code " << code << " minterm " << m;
    }
    // The stock white brush goes back in first, so the pattern brush is no longer in the DC when
    // it and its bitmap are deleted.
    SelectObject(dst.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
    DeleteObject(patBits);
}

// The bytes F0, CC and AA in each channel run their eight bit positions through all eight (P, S,
// D) combinations. So every channel of the result is the code's own index byte, and SRCCOPY leaves
// CC in each one. M cuts the complements back to 24 bits, because ~ also sets the top byte.
TEST(Rop3, NamedCodesMatchTheirMeaning)
{
    const uint32_t P = 0xF0F0F0, S = 0xCCCCCC, D = 0xAAAAAA, M = 0xFFFFFF;
    struct Case {
        DWORD rop;
        uint32_t want;
    };
    const Case cases[] = {
        { SRCCOPY, S },
        { SRCPAINT, S | D },
        { SRCAND, S & D },
        { SRCINVERT, S ^ D },
        { SRCERASE, S & ~D & M },
        { NOTSRCCOPY, ~S & M },
        { NOTSRCERASE, ~(S | D) & M },
        { MERGECOPY, P & S },
        { MERGEPAINT, (~S | D) & M },
        { PATCOPY, P },
        { PATPAINT, (P | ~S | D) & M },
        { PATINVERT, P ^ D },
        { DSTINVERT, ~D & M },
        { BLACKNESS, 0 },
        { WHITENESS, M },
    };
    for (const Case& k : cases) {
        Canvas src(1, 1), dst(1, 1);
        src.Pixels().Fill(S);
        dst.Pixels().Fill(D);
        HBRUSH b = CreateSolidBrush(RGB(0xF0, 0xF0, 0xF0));
        SelectObject(dst.dc, b);
        BitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, k.rop);
        EXPECT_EQ(dst.At(0, 0), k.want) << std::hex << k.rop;
        SelectObject(dst.dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(b);
    }
    // Only 0xCC depends on the source: 0xF0 sets exactly the bits where P is 1, and 0x55 exactly
    // those where D is 0, whatever S is.
    static_assert(gdi::Rop3UsesSource(0xCC) && !gdi::Rop3UsesSource(0xF0) && !gdi::Rop3UsesSource(0x55));
}

TEST(Blit, MonochromeAndColourConversions)
{
    // Monochrome into colour: 0 bits in the text colour, 1 bits in the background colour.
    const uint8_t bits[] = { 0xA0, 0x00 }; // 1010 in a 16-bit row
    // A 1-bit row is padded to 16 bits. 0xA0 is 1010 0000, so pixels 0 and 2 are 1 bits and take
    // the background blue, while pixel 1 is a 0 bit and takes the text red. RGB builds 0x00BBGGRR
    // but At reads 0xRRGGBB, which is why blue shows as 0x0000FF.
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, bits);
    HDC mdc = CreateCompatibleDC({});
    SelectObject(mdc, mono);
    Canvas dst(4, 1);
    SetTextColor(dst.dc, RGB(255, 0, 0));
    SetBkColor(dst.dc, RGB(0, 0, 255));
    BitBlt(dst.dc, 0, 0, 4, 1, mdc, 0, 0, SRCCOPY);
    EXPECT_EQ(dst.At(0, 0), 0x0000FFu);
    EXPECT_EQ(dst.At(1, 0), 0xFF0000u);
    EXPECT_EQ(dst.At(2, 0), 0x0000FFu);

    // Colour into monochrome: the source's background colour becomes white, the rest black.
    Canvas src(4, 1);
    // Pixels 0 and 2 equal the source's background colour and become 1 bits. White at 1 and black
    // at 3 both become 0, giving 1010 again, that is 0xA0.
    src.Pixels().At(0, 0) = 0x00123456;
    src.Pixels().At(1, 0) = 0x00FFFFFF;
    src.Pixels().At(2, 0) = 0x00123456;
    src.Pixels().At(3, 0) = 0x00000000;
    SetBkColor(src.dc, RGB(0x12, 0x34, 0x56));
    BitBlt(mdc, 0, 0, 4, 1, src.dc, 0, 0, SRCCOPY);
    uint8_t out[2] = {};
    GetBitmapBits(mono, 2, out);
    EXPECT_EQ(out[0], 0xA0);
    DeleteDC(mdc);
    DeleteObject(mono);
}

TEST(Blit, StretchMirrorsOnNegativeExtents)
{
    Canvas src(4, 1), dst(4, 2);
    for (int x = 0; x < 4; ++x)
        src.Pixels().At(x, 0) = static_cast<uint32_t>(x + 1);
    // The rectangle between the corners (x, y) and (x + width, y + height), mirrored.
    StretchBlt(dst.dc, 4, 0, -4, 1, src.dc, 0, 0, 4, 1, SRCCOPY);
    // A source origin of 4 with width -4 reads columns 3 down to 0, so this row also comes out as
    // 4, 3, 2, 1.
    StretchBlt(dst.dc, 0, 1, 4, 1, src.dc, 4, 0, -4, 1, SRCCOPY);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(dst.At(x, 0), static_cast<uint32_t>(4 - x)) << x;
        EXPECT_EQ(dst.At(x, 1), static_cast<uint32_t>(4 - x)) << x;
    }
}

TEST(Blit, StretchModes)
{
    Canvas src(4, 1);
    const uint32_t px[] = { 0x000000, 0xFFFFFF, 0xFFFFFF, 0x808080 };
    for (int x = 0; x < 4; ++x)
        src.Pixels().At(x, 0) = px[x];
    struct Case {
        int mode;
        uint32_t first, second; // 4 -> 2 pixels
    };
    // Halving pairs source pixels (0, 1) and (2, 3). BLACKONWHITE ANDs each pair (0 & FFFFFF = 0)
    // and WHITEONBLACK ORs it. COLORONCOLOR takes the pixel under each centre: 0.5 maps to source
    // 1.0 and 1.5 to 3.0. HALFTONE averages, rounding up: (0 + 255) / 2 gives 0x80 and (255 + 128)
    // / 2 gives 0xC0.
    const Case cases[] = {
        { BLACKONWHITE, 0x000000, 0x808080 }, { WHITEONBLACK, 0xFFFFFF, 0xFFFFFF },
        { COLORONCOLOR, 0xFFFFFF, 0x808080 }, // the pixel under each centre
        { HALFTONE, 0x808080, 0xC0C0C0 }, // averages
    };
    for (const Case& k : cases) {
        Canvas dst(2, 1);
        SetStretchBltMode(dst.dc, k.mode);
        StretchBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, 4, 1, SRCCOPY);
        EXPECT_EQ(dst.At(0, 0), k.first) << k.mode;
        EXPECT_EQ(dst.At(1, 0), k.second) << k.mode;
    }
    // Doubling with the DC's default mode repeats each source pixel: destinations 0 and 1 take
    // source 0, 2 takes source 1, and 7 takes source 3.
    Canvas big(8, 1);
    StretchBlt(big.dc, 0, 0, 8, 1, src.dc, 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(big.At(0, 0), 0u);
    EXPECT_EQ(big.At(1, 0), 0u);
    EXPECT_EQ(big.At(2, 0), 0xFFFFFFu);
    EXPECT_EQ(big.At(7, 0), 0x808080u);
}

// A stretched copy reads each pixel in place, an inverted one goes through a scaled copy of
// the source, and a see-through copy through its own reading: each destination pixel takes
// the same source pixel all three ways, grown, shrunk, mirrored and clipped.
TEST(Blit, StretchedCopiesPickTheSamePixelsWhicheverWayTheyAreMade)
{
    // Every pixel differs, with x stepping by 0x10 and y by 0x1000, so a pick from a wrong column
    // or row shows up. None of them equals the magenta key, so TransparentBlt copies them all.
    Canvas src(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            src.Pixels().At(x, y) = static_cast<uint32_t>(0x102030 + x * 0x10 + y * 0x1000);
    struct Case {
        int x, y, w, h, sx, sy, sw, sh;
    };
    const Case cases[] = {
        { 0, 0, 13, 9, 0, 0, 7, 5 }, // grown
        { 1, 1, 4, 3, 0, 0, 7, 5 }, // shrunk
        { 2, 1, 7, 5, 0, 0, 7, 5 }, // as it is
        { 12, 8, -13, -9, 0, 0, 7, 5 }, // mirrored both ways
        { 1, 2, 9, 6, 6, 4, -5, -3 }, // mirrored from the source's side
    };
    for (bool clipped : { false, true })
        for (const Case& k : cases) {
            Canvas copy(14, 10), inverted(14, 10), seeThrough(14, 10);
            for (Canvas* c : { &copy, &inverted, &seeThrough }) {
                SetStretchBltMode(c->dc, COLORONCOLOR);
                if (clipped)
                    IntersectClipRect(c->dc, 2, 1, 9, 7);
            }
            // Inverted starts black so that, once complemented, its untouched pixels read white
            // like the copy's.
            inverted.Pixels().Fill(0);
            StretchBlt(copy.dc, k.x, k.y, k.w, k.h, src.dc, k.sx, k.sy, k.sw, k.sh, SRCCOPY);
            StretchBlt(inverted.dc, k.x, k.y, k.w, k.h, src.dc, k.sx, k.sy, k.sw, k.sh, NOTSRCCOPY);
            const bool mirrored = k.w < 0 || k.h < 0 || k.sw < 0 || k.sh < 0;
            if (!mirrored)
                TransparentBlt(
                    seeThrough.dc, k.x, k.y, k.w, k.h, src.dc, k.sx, k.sy, k.sw, k.sh, RGB(255, 0, 255));
            int differing = 0, seeThroughDiffering = 0;
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 14; ++x) {
                    // NOTSRCCOPY complements each source pixel. The complement of inverted must
                    // therefore equal copy wherever the same source pixel was picked, and outside
                    // the blit as well.
                    differing += copy.At(x, y) != (~inverted.At(x, y) & 0xFFFFFF);
                    seeThroughDiffering += !mirrored && copy.At(x, y) != seeThrough.At(x, y);
                }
            EXPECT_EQ(differing, 0) << k.x << "," << k.y << " " << k.w << "x" << k.h << " clipped "
                                    << clipped;
            EXPECT_EQ(seeThroughDiffering, 0)
                << k.x << "," << k.y << " " << k.w << "x" << k.h << " clipped " << clipped;
        }
}

TEST(Blit, OverlappingCopyOnOneSurface)
{
    Canvas c(6, 1);
    for (int x = 0; x < 6; ++x)
        c.Pixels().At(x, 0) = static_cast<uint32_t>(x);
    // Source and destination overlap on one surface. A plain left-to-right copy would smear pixel
    // 0 across the row; the expected 0, 0, 1, 2, 3, 4 needs each source pixel read before it is
    // overwritten.
    BitBlt(c.dc, 1, 0, 5, 1, c.dc, 0, 0, SRCCOPY); // scroll right by one
    const uint32_t want[] = { 0, 0, 1, 2, 3, 4 };
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(c.At(x, 0), want[x]) << x;
}

TEST(Blit, ClippedWithOriginsAndSourceOutside)
{
    Canvas src(3, 3), dst(6, 6);
    src.Pixels().Fill(0);
    SetViewportOrgEx(dst.dc, 2, 2, nullptr);
    IntersectClipRect(dst.dc, 0, 0, 2, 3); // logical, i.e. surface x 2..3, y 2..4
    // Logical (0, 0) is surface (2, 2), and destination logical x reads the same source x. The
    // clip keeps logical 0..1 by 0..2, which reads source pixels inside the 3x3 black bitmap, so
    // surface 2..3 by 2..4 turns black.
    BitBlt(dst.dc, -1, -1, 6, 6, src.dc, -1, -1, SRCCOPY); // the source covers only 3x3
    EXPECT_EQ(dst.Art(), Rows({ "......", "......", "..##..", "..##..", "..##..", "......" }));
}

TEST(Blit, PatBltUsesTheBrushAndNormalisesNegativeSizes)
{
    Canvas c(5, 1);
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    // Width -3 from x = 4 covers columns 1 to 3.
    PatBlt(c.dc, 4, 0, -3, 1, PATCOPY);
    EXPECT_EQ(c.Art(), ".###.\n");
    PatBlt(c.dc, 0, 0, 5, 1, DSTINVERT);
    EXPECT_EQ(c.Art(), "#...#\n");
    // SRCCOPY reads a source, and PatBlt has none, so the call fails.
    EXPECT_FALSE(PatBlt(c.dc, 0, 0, 1, 1, SRCCOPY));
}

TEST(AlphaBlend, ConstantAndPremultipliedPerPixel)
{
    struct Case {
        uint32_t src, dst;
        BYTE constant;
        bool perPixel;
        uint32_t want;
    };
    // At constant 128, red becomes 255 * 128 / 255 = 0x80 and blue 255 * 127 / 255 = 0x7F. Per
    // pixel, the premultiplied source is added as it stands, and the blue keeps (255 - 0x80) / 255
    // of itself, which is 0x7F. At constant 128 the source is first scaled to alpha and red 0x40,
    // and the blue keeps (255 - 0x40) / 255 of 255, which is 0xBF.
    const Case cases[] = {
        { 0x00FF0000, 0x000000FF, 255, false, 0x00FF0000 }, { 0x00FF0000, 0x000000FF, 0, false, 0x000000FF },
        { 0x00FF0000, 0x000000FF, 128, false, 0x0080007F },
        { 0xFF00FF00, 0x00FFFFFF, 255, true, 0xFF00FF00 }, // opaque
        { 0x00000000, 0x00123456, 255, true, 0x00123456 }, // fully transparent
        { 0x80800000, 0x000000FF, 255, true, 0x8080007F }, // half: premultiplied red over blue
        { 0x80800000, 0x000000FF, 128, true, 0x404000BF }, // and at half strength
    };
    for (const Case& k : cases) {
        Canvas s(1, 1), d(1, 1);
        s.Pixels().Fill(k.src);
        d.Pixels().Fill(k.dst);
        BLENDFUNCTION bf { AC_SRC_OVER, 0, k.constant, static_cast<BYTE>(k.perPixel ? AC_SRC_ALPHA : 0) };
        ASSERT_TRUE(AlphaBlend(d.dc, 0, 0, 1, 1, s.dc, 0, 0, 1, 1, bf));
        EXPECT_EQ(d.Pixels().At(0, 0), k.want) << std::hex << k.src << " over " << k.dst;
    }
    Canvas s(2, 2), d(2, 2);
    BLENDFUNCTION bf { AC_SRC_OVER, 0, 255, 0 };
    EXPECT_FALSE(AlphaBlend(d.dc, 0, 0, 2, 2, s.dc, 1, 1, 2, 2, bf)); // source outside its bitmap
    // A negative width is refused here, whereas StretchBlt mirrors on one.
    EXPECT_FALSE(AlphaBlend(d.dc, 0, 0, -2, 2, s.dc, 0, 0, 2, 2, bf));
}

TEST(TransparentBlt, SkipsTheKeyColour)
{
    Canvas s(3, 1), d(3, 1);
    s.Pixels().At(0, 0) = 0x00FF00FF;
    s.Pixels().At(1, 0) = 0x00000000;
    s.Pixels().At(2, 0) = 0x00FF00FF;
    // Magenta at 0 and 2 is skipped, so the destination keeps its white there; only the black at 1
    // is copied.
    TransparentBlt(d.dc, 0, 0, 3, 1, s.dc, 0, 0, 3, 1, RGB(255, 0, 255));
    EXPECT_EQ(d.Art(), ".#.\n");
}

} // namespace
