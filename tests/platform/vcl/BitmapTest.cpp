/*
 * Tests bitmaps and pictures. Resizing keeps the pixels the old and new sizes share, and ScanLine
 * gives row access that the canvas sees, with a check on the row index. Pictures make the round
 * trip through streams, files and registered named bitmaps in each pixel format, and a failed load
 * leaves the old picture in place. The file also covers automatic and fixed transparent colours
 * when drawing, Assign as a deep copy, streamed data that carries its own length, and pictures
 * that pick a graphic class from the file extension.
 */
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/BmpFile.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/NamedBitmaps.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Picture.h"
#include "tests/platform/rtl/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using namespace vcl;

// A 4 x 3 picture: a red row, a green row, a blue row with one white pixel.
void Paint(TBitmap& b)
{
    // Any earlier picture is replaced by a 4 x 3 one before painting.
    b.SetSize(4, 3);
    TCanvas* c = b.Canvas();
    const TColor rows[] = { clRed, clLime, clBlue };
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            c->SetPixels(x, y, rows[y]);
    // The only pixel off its row's colour, so a picture that comes back mirrored or shifted fails
    // the comparison.
    c->SetPixels(3, 2, clWhite);
}

// The sizes are compared first with ASSERT, so on a mismatch the helper returns before the pixel
// loop reads past the smaller bitmap; each differing pixel is reported with its x,y.
void ExpectSamePicture(TBitmap& a, TBitmap& b)
{
    ASSERT_EQ(a.Width(), b.Width());
    ASSERT_EQ(a.Height(), b.Height());
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            EXPECT_EQ(a.Canvas()->Pixels(x, y), b.Canvas()->Pixels(x, y)) << x << "," << y;
}

TEST(Bitmap, SizeKeepsThePictureAndScanLineSeesThePixels)
{
    TBitmap b;
    EXPECT_TRUE(b.Empty());
    Paint(b);
    // Width 4 to 6 and height 3 to 2: the shared 4 x 2 area keeps red row 0 and lime row 1, and
    // the two new columns come up black.
    b.SetSize(6, 2);
    EXPECT_EQ(b.Canvas()->Pixels(0, 0), clRed);
    EXPECT_EQ(b.Canvas()->Pixels(3, 1), clLime);
    EXPECT_EQ(b.Canvas()->Pixels(5, 1), clBlack); // new pixels

    // A 32-bit row pointer; writes through it show up in Canvas reads at once.
    uint32_t* row = b.ScanLine(1);
    EXPECT_EQ(row[0] & 0xFFFFFF, 0x00FF00u); // 0xRRGGBB in memory order B, G, R
    row[1] = 0x0000FF; // blue
    EXPECT_EQ(b.Canvas()->Pixels(1, 1), clBlue);
    // Rows run 0..Height-1, so with height 2 both row 2 and row -1 throw.
    EXPECT_THROW(b.ScanLine(2), EInvalidGraphic);
    EXPECT_THROW(b.ScanLine(-1), EInvalidGraphic);

    // Either side at zero makes the bitmap empty and drops its handle.
    b.SetSize(0, 5);
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.Handle(), win::HBITMAP());
}

TEST(Bitmap, SidesSetOneByOneOnAnEmptyBitmapMakeThePicture)
{
    struct Case {
        const char* name;
        bool widthFirst;
    };
    for (const Case& c : { Case { "width, then height", true }, Case { "height, then width", false } }) {
        SCOPED_TRACE(c.name);
        TBitmap b;
        if (c.widthFirst)
            b.SetWidth(5);
        else
            b.SetHeight(3);
        // One side alone leaves the bitmap empty with no handle; the handle appears only once both
        // sides are non-zero.
        EXPECT_TRUE(b.Empty());
        EXPECT_EQ(b.Handle(), win::HBITMAP());
        if (c.widthFirst)
            b.SetHeight(3);
        else
            b.SetWidth(5);
        EXPECT_FALSE(b.Empty());
        EXPECT_EQ(b.Width(), 5);
        EXPECT_EQ(b.Height(), 3);
        ASSERT_NE(b.Handle(), win::HBITMAP());
        // The bottom-right pixel (4,2) proves the whole 5 x 3 area exists.
        b.Canvas()->SetPixels(4, 2, clRed);
        EXPECT_EQ(b.Canvas()->Pixels(4, 2), clRed);
    }
}

TEST(Bitmap, StreamRoundTripInEveryPixelFormat)
{
    for (TPixelFormat format : { pf1bit, pf4bit, pf8bit, pf24bit, pf32bit, pfDevice }) {
        SCOPED_TRACE(format);
        TBitmap b;
        Paint(b);
        if (format == pf1bit) {
            b.SetPixelFormat(pf1bit);
            EXPECT_TRUE(b.Monochrome());
        } else {
            b.SetPixelFormat(format);
        }
        rtl::TMemoryStream s;
        b.SaveToStream(s);
        s.SetPosition(0);
        TBitmap back;
        back.LoadFromStream(s);
        // pfDevice is saved as 24-bit, so it loads back as pf24bit; every other format comes back
        // as it was saved.
        EXPECT_EQ(back.PixelFormat(), format == pfDevice ? pf24bit : format);
        // b is compared as it stands after SetPixelFormat, so only the save and load have to be
        // lossless.
        ExpectSamePicture(b, back);
    }
}

TEST(Bitmap, FormatsWithTooFewColoursKeepThemAll)
{
    TBitmap b;
    b.SetSize(5, 5);
    for (int i = 0; i < 25; ++i)
        b.Canvas()->SetPixels(i % 5, i / 5, static_cast<TColor>(i * 0x0A0B0C));
    b.SetPixelFormat(pf4bit); // 25 colours do not fit 16
    rtl::TMemoryStream s;
    b.SaveToStream(s);
    s.SetPosition(0);
    TBitmap back;
    back.LoadFromStream(s);
    // A pixel-for-pixel match shows that all 25 colours survived the save.
    ExpectSamePicture(b, back);
}

TEST(Bitmap, FilesResourcesAndBadData)
{
    TempDir dir;
    TBitmap b;
    Paint(b);
    // operator/ joins the directory and the file name with a slash.
    b.SaveToFile(dir / "a.bmp");
    TBitmap back;
    back.LoadFromFile(dir / "a.bmp");
    ExpectSamePicture(b, back);

    EXPECT_THROW(back.LoadFromFile(dir / "missing.bmp"), rtl::EFOpenError);
    rtl::TMemoryStream junk;
    // Starts with the two signature letters, but nothing after them is a valid bitmap.
    junk.WriteText("BM not a bitmap at all");
    junk.SetPosition(0);
    EXPECT_THROW(back.LoadFromStream(junk), EInvalidGraphic);
    ExpectSamePicture(b, back); // a failed load leaves the picture as it was

    // b's pixels as 24-bit BMP file bytes, read from the gdi object behind b's handle; static so
    // they stay alive after the test, since the registered entry holds only a pointer and a size.
    static const std::vector<uint8_t> bytes
        = gdi::WriteBmp(gdi::ObjectTable::FindAs<gdi::Bitmap>(b.Handle())->Pixels(), 24);
    const std::array entries { gdi::NamedBitmap { "VCL_TEST_BITMAP", bytes.data(), bytes.size() } };
    gdi::RegisterNamedBitmaps(entries);
    TBitmap res;
    // Looked up in lower case although registered in upper case, so names match regardless of
    // case.
    res.LoadFromResourceName(win::HINSTANCE(), "vcl_test_bitmap");
    ExpectSamePicture(b, res);
    // An unregistered name throws EResNotFound.
    EXPECT_THROW(res.LoadFromResourceName(win::HINSTANCE(), "NO_SUCH_BITMAP"), EResNotFound);
}

TEST(Bitmap, TransparentColourAutomaticAndFixed)
{
    TBitmap b;
    Paint(b);
    // Automatic: the bottom-left pixel, flagged as taken from the picture.
    EXPECT_EQ(b.TransparentMode(), tmAuto);
    // The bottom-left pixel is (0,2) in the blue row.
    EXPECT_EQ(b.TransparentColor(), clBlue | 0x02000000);
    // Setting a colour switches the mode to tmFixed.
    b.SetTransparentColor(clLime);
    EXPECT_EQ(b.TransparentMode(), tmFixed);
    EXPECT_EQ(b.TransparentColor(), clLime);

    TBitmap dest;
    dest.SetSize(4, 3);
    dest.Canvas()->Brush()->SetColor(clYellow);
    dest.Canvas()->FillRect({ 0, 0, 4, 3 });
    b.SetTransparent(true);
    // With lime transparent, the green row lets the yellow ground through while the red and blue
    // rows are copied.
    dest.Canvas()->Draw(0, 0, &b);
    EXPECT_EQ(dest.Canvas()->Pixels(0, 0), clRed);
    EXPECT_EQ(dest.Canvas()->Pixels(1, 1), clYellow); // the green row let the background through
    EXPECT_EQ(dest.Canvas()->Pixels(0, 2), clBlue);

    b.SetTransparentMode(tmAuto);
    EXPECT_EQ(b.TransparentColor(), clBlue | 0x02000000);
    // Now blue is transparent: the lime row covers the yellow left by the first draw, and the
    // white pixel at (3,2) is drawn over the blue already there.
    dest.Canvas()->StretchDraw({ 0, 0, 4, 3 }, &b);
    EXPECT_EQ(dest.Canvas()->Pixels(1, 1), clLime);
    EXPECT_EQ(dest.Canvas()->Pixels(3, 2), clWhite);
}

TEST(Bitmap, AssignCopiesAndDormantKeepsPixels)
{
    TBitmap a;
    Paint(a);
    a.SetTransparentColor(clRed);
    TBitmap b;
    int changes = 0;
    b.OnChange = [&](TObject*) { ++changes; };
    // Copies the pixels and the transparent colour, and reports at least one change.
    b.Assign(&a);
    EXPECT_GE(changes, 1);
    ExpectSamePicture(a, b);
    EXPECT_EQ(b.TransparentColor(), clRed);
    b.Canvas()->SetPixels(0, 0, clBlack);
    EXPECT_EQ(a.Canvas()->Pixels(0, 0), clRed); // a copy, not a share

    // After Dormant the canvas still reads the pixels, here the white one at (3,2).
    a.Dormant();
    EXPECT_EQ(a.Canvas()->Pixels(3, 2), clWhite);
}

TEST(Bitmap, StreamedDataCarriesItsLength)
{
    // Makes ReadData and WriteData callable from the test.
    struct Exposed : TBitmap {
        using TBitmap::ReadData;
        using TBitmap::WriteData;
    };
    Exposed a;
    Paint(a);
    rtl::TMemoryStream s;
    a.WriteData(s);
    s.SetPosition(0);
    Exposed b;
    b.ReadData(s);
    ExpectSamePicture(a, b);
    // ReadData uses exactly what WriteData wrote, ending at the stream's end.
    EXPECT_EQ(s.Position(), s.Size());

    // Ten bytes fewer than the data claims, so the read throws EInvalidGraphic.
    s.SetSize(s.Size() - 10); // cut short
    s.SetPosition(0);
    Exposed c;
    EXPECT_THROW(c.ReadData(s), EInvalidGraphic);

    // An empty bitmap reads back its own data, as data and as a stream, and a picture read
    // over an existing one empties it.
    Exposed empty;
    rtl::TMemoryStream e;
    empty.WriteData(e);
    e.SetPosition(0);
    b.ReadData(e);
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(e.Position(), e.Size());
    rtl::TMemoryStream raw;
    empty.SaveToStream(raw);
    raw.SetPosition(0);
    // An empty bitmap saved as a plain stream also loads back, emptying the 4 x 3 picture in a.
    a.LoadFromStream(raw);
    EXPECT_TRUE(a.Empty());
    EXPECT_EQ(a.Width(), 0);
}

TEST(Picture, LoadsBitmapsByExtensionAndCopiesGraphics)
{
    TempDir dir;
    TBitmap b;
    Paint(b);
    b.SaveToFile(dir / "p.BMP");

    TPicture pic;
    int changes = 0;
    pic.OnChange = [&](TObject*) { ++changes; };
    // The extension is upper case, yet the file loads as a bitmap.
    pic.LoadFromFile(dir / "p.BMP");
    EXPECT_EQ(pic.Width(), 4);
    EXPECT_EQ(pic.Height(), 3);
    EXPECT_GE(changes, 1);
    ExpectSamePicture(b, *pic.Bitmap());

    const int before = changes;
    pic.Bitmap()->Canvas()->SetPixels(0, 0, clBlack); // drawing on the graphic tells the picture
    EXPECT_EQ(changes, before + 1);
    // The 2 x 2 size is what other.Width() reads after the copy.
    pic.Bitmap()->SetSize(2, 2);

    // p.png does not exist, yet the error is EInvalidGraphic and not EFOpenError, so the extension
    // is judged before any file is opened.
    EXPECT_THROW(pic.LoadFromFile(dir / "p.png"), EInvalidGraphic);
    EXPECT_THROW(pic.LoadFromFile(dir / "none.bmp"), rtl::EFOpenError);

    TPicture other;
    other.Assign(&pic);
    ASSERT_NE(other.Graphic(), nullptr);
    // Assign gives other a graphic of its own instead of sharing pic's.
    EXPECT_NE(other.Graphic(), pic.Graphic());
    EXPECT_EQ(other.Width(), 2);
    // Assigning nullptr clears the graphic.
    other.Assign(nullptr);
    EXPECT_EQ(other.Graphic(), nullptr);
}

} // namespace
