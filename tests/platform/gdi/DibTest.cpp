/*
 * Tests the bitmap side of the library. It covers DIB sections and their memory order, SetDIBits
 * and GetDIBits in each depth, stretched paletted input, and writing and reading BMP files along
 * with the messages for bad ones. It also covers the named bitmap table and its lazy makers,
 * CopyImage and LoadImage, and the Surface buffer itself. Pictures come from Sample and are
 * compared with SameColours, so only the colour bytes of each pixel matter.
 */
#include "GdiFixture.h"

#include "platform/gdi/Blit.h"
#include "platform/gdi/BmpFile.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/NamedBitmaps.h"

#include <cstring>
#include <filesystem>

using namespace win;
using gditest::Canvas;

namespace {

// A small picture with a few distinct colours.
gdi::Surface Sample(int w, int h)
{
    // (x * 3 + y) % 6 moves by 3 between neighbours in a row, so no two neighbours share a colour.
    gdi::Surface s(w, h);
    const gdi::Pixel colours[] = { 0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x808080 };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.At(x, y) = colours[(x * 3 + y) % 6];
    return s;
}

// Sizes must match, and the top byte of each pixel is masked off, so pixels that differ only in
// alpha still match.
bool SameColours(const gdi::Surface& a, const gdi::Surface& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if ((a.At(x, y) & 0xFFFFFF) != (b.At(x, y) & 0xFFFFFF))
                return false;
    return true;
}

TEST(Dib, DibSectionBitsAreBottomUpForPositiveHeight)
{
    BITMAPINFO bi;
    bi.bmiHeader.biWidth = 2;
    bi.bmiHeader.biHeight = 3;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP up = CreateDIBSection({}, &bi, DIB_RGB_COLORS, &bits, {}, 0);
    ASSERT_TRUE(up);
    ASSERT_TRUE(bits);
    auto* p = static_cast<uint32_t*>(bits);
    p[0] = 0x112233; // first row in memory: the bottom row of the picture
    Canvas c(2, 3);
    HDC mem = CreateCompatibleDC({});
    SelectObject(mem, up);
    BitBlt(c.dc, 0, 0, 2, 3, mem, 0, 0, SRCCOPY);
    EXPECT_EQ(c.At(0, 2), 0x112233u);
    DIBSECTION ds;
    // GetObject fills a DIBSECTION or a BITMAP depending on the size it is given; both carry the
    // same bits pointer.
    ASSERT_EQ(GetObject(up, sizeof ds, &ds), static_cast<int>(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmBits, bits);
    EXPECT_EQ(ds.dsBmih.biHeight, 3);
    BITMAP bm;
    ASSERT_EQ(GetObject(up, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmBits, bits);
    DeleteDC(mem);
    DeleteObject(up);

    bi.bmiHeader.biBitCount = 24;
    // A 24-bit DIB section is refused, and the bits pointer is cleared.
    EXPECT_FALSE(CreateDIBSection({}, &bi, DIB_RGB_COLORS, &bits, {}, 0));
    EXPECT_EQ(bits, nullptr);
}

TEST(Dib, GetAndSetDIBitsRoundTripInEveryDepthAndOrder)
{
    for (int bpp : { 1, 4, 8, 24, 32 }) {
        for (bool topDown : { false, true }) {
            Canvas c(5, 3);
            gdi::Surface pic = Sample(5, 3);
            if (bpp == 1) // two colours only
                for (int y = 0; y < 3; ++y)
                    for (int x = 0; x < 5; ++x)
                        pic.At(x, y) = pic.At(x, y) == 0xFFFFFF ? 0xFFFFFF : 0;
            BITMAPINFO bi;
            bi.bmiHeader.biWidth = 5;
            bi.bmiHeader.biHeight = topDown ? -3 : 3;
            bi.bmiHeader.biBitCount = static_cast<WORD>(bpp);
            const gdi::Pixel table[] = { 0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x808080 };
            for (int i = 0; i < 6 && bpp > 1; ++i) {
                // RGBQUAD order is blue, green, red, so the low byte of 0xRRGGBB is the blue.
                bi.bmiColors[i] = { static_cast<BYTE>(table[i]), static_cast<BYTE>(table[i] >> 8),
                    static_cast<BYTE>(table[i] >> 16), 0 };
            }
            if (bpp == 1) {
                bi.bmiColors[0] = { 0, 0, 0, 0 };
                bi.bmiColors[1] = { 255, 255, 255, 0 };
            }
            // The table holds 2 entries at 1 bit and Sample's 6 at 4 and 8 bits; above 8 bits
            // there is no table.
            bi.bmiHeader.biClrUsed = bpp == 1 ? 2 : bpp <= 8 ? 6 : 0;
            gdi::DibFormat f = gdi::FormatOf(bi);
            const std::vector<uint8_t> rows = gdi::EncodeDib(pic, f);
            // SetDIBits answers the number of scan lines it set, here all 3.
            ASSERT_EQ(SetDIBits(c.dc, c.bitmap, 0, 3, rows.data(), &bi, DIB_RGB_COLORS), 3) << bpp;
            EXPECT_TRUE(SameColours(c.Pixels(), pic)) << bpp << (topDown ? " top-down" : " bottom-up");

            // Only the 24- and 32-bit encodings are read back and compared byte for byte with what
            // was written.
            if (bpp >= 24) {
                BITMAPINFO out;
                out.bmiHeader.biWidth = 5;
                out.bmiHeader.biHeight = topDown ? -3 : 3;
                out.bmiHeader.biBitCount = static_cast<WORD>(bpp);
                std::vector<uint8_t> back(f.ImageBytes());
                ASSERT_EQ(GetDIBits(c.dc, c.bitmap, 0, 3, back.data(), &out, DIB_RGB_COLORS), 3);
                EXPECT_EQ(back, rows) << bpp;
            }
        }
    }
}

TEST(Dib, EightBitPalettedInputStretched)
{
    BITMAPINFO bi;
    bi.bmiHeader.biWidth = 2;
    bi.bmiHeader.biHeight = -1;
    bi.bmiHeader.biBitCount = 8;
    bi.bmiHeader.biClrUsed = 2;
    bi.bmiColors[0] = { 0, 0, 255, 0 }; // red
    bi.bmiColors[1] = { 255, 0, 0, 0 }; // blue
    // Height -1 makes a single top-down row, and its 2 index bytes are padded to 4. Index 1 gives
    // blue at x = 0 and index 0 gives red at x = 1; the stretch to 4 doubles each.
    const uint8_t bits[4] = { 1, 0, 0, 0 };
    Canvas c(4, 1);
    ASSERT_TRUE(StretchDIBits(c.dc, 0, 0, 4, 1, 0, 0, 2, 1, bits, &bi, DIB_RGB_COLORS, SRCCOPY));
    EXPECT_EQ(c.At(0, 0), 0x0000FFu);
    EXPECT_EQ(c.At(1, 0), 0x0000FFu);
    EXPECT_EQ(c.At(2, 0), 0xFF0000u);
    EXPECT_EQ(c.At(3, 0), 0xFF0000u);
}

TEST(Bmp, WriteAndReadBackEveryDepth)
{
    const gdi::Surface pic = Sample(7, 5);
    for (int bpp : { 4, 8, 24, 32 }) {
        const std::vector<uint8_t> file = gdi::WriteBmp(pic, bpp);
        const gdi::BmpImage back = gdi::ReadBmp(file.data(), file.size());
        // The depth a file was written in is the depth read back.
        EXPECT_EQ(back.bitCount, bpp);
        EXPECT_TRUE(SameColours(*back.pixels, pic)) << bpp;
    }
    gdi::Surface mono(9, 2);
    mono.At(3, 1) = 0xFFFFFF;
    const std::vector<uint8_t> file = gdi::WriteBmp(mono, 1);
    EXPECT_TRUE(SameColours(*gdi::ReadBmp(file.data(), file.size()).pixels, mono));
    EXPECT_THROW(gdi::WriteBmp(pic, 1), gdi::DibError); // six colours do not fit
}

TEST(Bmp, BitFieldsAndAlpha)
{
    // A 2x1 32-bit BI_BITFIELDS file with the masks after a 40-byte header.
    std::vector<uint8_t> f = { 'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 66, 0, 0, 0, // file header, pixels at 66
        40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 32, 0, 3, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, // info header
        0, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0,
        0, // masks: red 0xFF000000, green 0x00FF0000, blue 0x0000FF00
        0x00, 0x30, 0x20, 0x10, 0x00, 0x00, 0x00, 0xFF };
    // Pixels start at 66 = 14 bytes of file header + 40 of info header + 12 of masks, and
    // compression 3 tells the reader to use the masks. Pixel 0's bytes 00 30 20 10 read
    // little-endian as 0x10203000, giving red 0x10, green 0x20 and blue 0x30.
    const gdi::BmpImage img = gdi::ReadBmp(f.data(), f.size());
    EXPECT_EQ(img.pixels->At(0, 0), 0x00102030u);
    // Pixel 1 is 0xFF000000, all of it under the red mask.
    EXPECT_EQ(img.pixels->At(1, 0), 0x00FF0000u);
}

TEST(Bmp, BadFilesAreRefusedWithAReason)
{
    const gdi::Surface pic = Sample(4, 4);
    const std::vector<uint8_t> good = gdi::WriteBmp(pic, 8);
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* message;
    };
    // The offsets point into the standard BMP headers: 10 is the pixel offset, 14 the info header
    // size, 18 the width (made 0x40000000 here), 28 the bit count and 30 the compression. Cutting
    // the file to 60 bytes leaves 6 bytes of colour table. 10 bytes is less than the 14-byte file
    // header.
    const Case cases[] = {
        { "magic", [](auto& b) { b[0] = 'X'; }, "Not a bitmap file" },
        { "truncated rows", [](auto& b) { b.resize(b.size() - 3); }, "Bitmap pixel data is truncated" },
        { "offset past end",
            [](auto& b) {
                b[10] = 0xFF;
                b[11] = 0xFF;
            },
            "Bitmap pixel offset is out of the file" },
        { "rle", [](auto& b) { b[30] = 1; }, "RLE-compressed bitmaps are not supported" },
        { "huge width",
            [](auto& b) {
                b[18] = 0;
                b[19] = 0;
                b[20] = 0;
                b[21] = 0x40;
            },
            "Bitmap size out of range" },
        { "depth", [](auto& b) { b[28] = 7; }, "Unsupported bitmap depth 7" },
        { "header size", [](auto& b) { b[14] = 41; }, "Unknown bitmap header size 41" },
        { "colour table", [](auto& b) { b.resize(60); }, "Bitmap colour table is truncated" },
        { "tiny", [](auto& b) { b.resize(10); }, "Not a bitmap file: too short" },
    };
    for (const Case& k : cases) {
        // Each case damages a fresh copy of the good file.
        std::vector<uint8_t> bytes = good;
        k.damage(bytes);
        try {
            gdi::ReadBmp(bytes.data(), bytes.size());
            // Any file that reads without a DibError fails its case.
            ADD_FAILURE() << k.what << ": accepted";
        } catch (const gdi::DibError& e) {
            EXPECT_EQ(e.Message(), k.message) << k.what;
        }
    }
}

TEST(Bitmaps, NamedTableSystemBitmapsAndCopies)
{
    const gdi::Surface pic = Sample(6, 4);
    // Static, so the registered bytes stay valid after the test returns.
    static const std::vector<uint8_t> file = gdi::WriteBmp(pic, 24);
    const gdi::NamedBitmap entries[] = { { "TestGlyph", file.data(), file.size() } };
    gdi::RegisterNamedBitmaps(entries);
    // Names are matched without regard to case.
    HBITMAP bmp = LoadBitmapA({}, "TESTGLYPH");
    ASSERT_TRUE(bmp);
    BITMAP bm;
    GetObject(bmp, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 6);
    EXPECT_FALSE(LoadBitmapA({}, "NOSUCH"));

    HBITMAP boxes = LoadBitmapA({}, OBM_CHECKBOXES);
    ASSERT_TRUE(boxes);
    GetObject(boxes, sizeof bm, &bm);
    // The check-box strip is a 4 by 3 grid of 13-pixel cells.
    EXPECT_EQ(bm.bmWidth / 4, 13);
    EXPECT_EQ(bm.bmHeight / 3, 13);

    HBITMAP dib = HBITMAP(CopyImage(bmp, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    DIBSECTION ds;
    EXPECT_EQ(GetObject(dib, sizeof ds, &ds), static_cast<int>(sizeof ds));
    EXPECT_TRUE(SameColours(gdi::ObjectTable::FindAs<gdi::Bitmap>(dib)->Pixels(), pic));
    HBITMAP big = HBITMAP(CopyImage(bmp, IMAGE_BITMAP, 12, 8, 0));
    GetObject(big, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 12);
    // LR_COPYDELETEORG deletes bmp once the copy is made, so bmp is left out of the final
    // clean-up.
    HBITMAP mono = HBITMAP(CopyImage(bmp, IMAGE_BITMAP, 0, 0, LR_MONOCHROME | LR_COPYDELETEORG));
    GetObject(mono, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(GetObjectType(bmp), 0u); // deleted with the copy

    // The process id keeps runs going at the same time from sharing one file.
    const std::string path = (std::filesystem::temp_directory_path() / ("tav_gdi_dib_test-" + std::to_string(::getpid()) + ".bmp")).string();
    gdi::WriteBmpFile(pic, 32, path);
    HBITMAP fromFile = HBITMAP(LoadImageA({}, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    EXPECT_TRUE(fromFile);
    std::filesystem::remove(path);
    for (HGDIOBJ o : { HGDIOBJ(boxes), HGDIOBJ(dib), HGDIOBJ(big), HGDIOBJ(mono), HGDIOBJ(fromFile) })
        EXPECT_TRUE(DeleteObject(o));
}

// A name registered with a maker is drawn on its first look-up only, its bytes stay valid for
// every later caller, and a later plain entry of the name replaces it.
TEST(Bitmaps, NamedMakerRunsOnceOnFirstLookUp)
{
    int made = 0;
    gdi::RegisterNamedBitmapMaker("LazyGlyph", [&made] {
        ++made;
        return gdi::WriteBmp(Sample(5, 3), 24);
    });
    EXPECT_EQ(made, 0);
    // Look-ups ignore case, and the first one runs the maker.
    const auto first = gdi::FindNamedBitmap("lazyglyph");
    EXPECT_EQ(made, 1);
    ASSERT_FALSE(first.empty());
    const auto second = gdi::FindNamedBitmap("LAZYGLYPH");
    EXPECT_EQ(made, 1);
    // The second look-up gets the same bytes rather than a new drawing.
    EXPECT_EQ(first.data(), second.data());
    HBITMAP bmp = LoadBitmapA({}, "LazyGlyph");
    ASSERT_TRUE(bmp);
    BITMAP bm;
    GetObject(bmp, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 5);
    EXPECT_TRUE(DeleteObject(bmp));

    static const std::vector<uint8_t> file = gdi::WriteBmp(Sample(7, 2), 24);
    gdi::RegisterNamedBitmapMaker("LazyReplaced", [&made] {
        ++made;
        return std::vector<uint8_t>();
    });
    const gdi::NamedBitmap entries[] = { { "LazyReplaced", file.data(), file.size() } };
    gdi::RegisterNamedBitmaps(entries);
    // The plain entry replaced the maker before it ever ran, so made is still 1 from the first
    // maker.
    EXPECT_EQ(gdi::FindNamedBitmap("LazyReplaced").data(), file.data());
    EXPECT_EQ(made, 1);
}

// Surfaces start cleared (large ones come from untouched zero pages), keep their pixels across a
// resize with the new area filled, and hand their buffer over on a move.
TEST(Surface, StartsClearResizesKeepingPixelsAndMovesItsBuffer)
{
    for (const auto order : { gdi::Surface::Order::TopDown, gdi::Surface::Order::BottomUp }) {
        for (const int side : { 3, 1200 }) {
            gdi::Surface s(side, side, order);
            EXPECT_EQ(s.At(0, 0), 0u);
            EXPECT_EQ(s.At(side - 1, side - 1), 0u);
            s.At(1, 2) = 0xFF112233u;
            // Growing by 2 columns and 1 row fills only the new area: column side + 1 and row side
            // take the fill colour, while (0, 0) keeps its 0.
            s.Resize(side + 2, side + 1, 0xFF00FF00u);
            EXPECT_EQ(s.At(1, 2), 0xFF112233u);
            EXPECT_EQ(s.At(0, 0), 0u);
            EXPECT_EQ(s.At(side + 1, 0), 0xFF00FF00u);
            EXPECT_EQ(s.At(0, side), 0xFF00FF00u);
            // Shrinking to 2x3 still keeps (1, 2).
            s.Resize(2, 3);
            EXPECT_EQ(s.At(1, 2), 0xFF112233u);
            const void* bits = s.Bits();
            gdi::Surface moved(std::move(s));
            EXPECT_EQ(moved.Bits(), bits);
            EXPECT_EQ(moved.At(1, 2), 0xFF112233u);
            // A moved-from surface holds no pixels, so it must not claim any.
            EXPECT_FALSE(s.Contains(0, 0));
            gdi::Surface empty(0, 0, order);
            // Filling a 0x0 surface touches no pixel. The move assignment then takes moved's
            // buffer and leaves moved with width 0.
            empty.Fill(1);
            empty = std::move(moved);
            EXPECT_EQ(empty.At(1, 2), 0xFF112233u);
            EXPECT_EQ(moved.Width(), 0);
        }
    }
}

} // namespace
