/*
 * Tests the image-list functions against the in-memory GDI. Images are cut from bitmaps into cells
 * of the list's size, drawn onto a Canvas in each draw style, and checked pixel by pixel. Strip
 * numbers its cells, so each drawn pixel shows which image was drawn. BytesStream round-trips
 * lists through ImageList_Write and ImageList_Read. The last test checks rectangle gradients. Each
 * test creates and destroys its own lists and bitmaps.
 */
#include "GdiFixture.h"

#include "platform/gdi/Gradient.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/NamedBitmaps.h"
#include "platform/base/SysColors.h"

using namespace win;
using gditest::Canvas;

namespace {

// A strip of w x h cells, cell i filled with colour i + 1 and a magenta corner pixel.
HBITMAP Strip(int cells, int w, int h, int rows = 1)
{
    // A 32-bit bitmap with no initial bits; its pixels are then written straight into its surface,
    // found through the object table.
    HBITMAP b = CreateBitmap(cells * w, rows * h, 1, 32, nullptr);
    gdi::Surface& s = gdi::ObjectTable::FindAs<gdi::Bitmap>(b)->Pixels();
    // Cells are numbered row by row. With 3 cells per row, row 1 cell 1 gets 1 * 3 + 1 + 1 = 5,
    // which the first test expects after drawing image 4.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cells; ++c)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    s.At(c * w + x, r * h + y)
                        = (x == 0 && y == 0) ? 0xFF00FF : static_cast<gdi::Pixel>(r * cells + c + 1);
    return b;
}

TEST(ImageLists, AddCutsRowByRowAndCountsImages)
{
    // Cells are 4 x 3, so a bitmap is cut into as many 4 x 3 images as fit.
    HIMAGELIST list = ImageList_Create(4, 3, ILC_COLOR32 | ILC_MASK, 4, 4);
    HBITMAP grid = Strip(3, 4, 3, 2); // 3 x 2 cells
    // Add returns the index of the first image it added, here 0 on an empty list, and takes the
    // cells left to right, then top to bottom.
    EXPECT_EQ(ImageList_Add(list, grid, {}), 0);
    EXPECT_EQ(ImageList_GetImageCount(list), 6);
    Canvas c(4, 3);
    // Pixel (0, 0) is the magenta corner, so (1, 1) is where the cell's own value shows.
    ImageList_Draw(list, 4, c.dc, 0, 0, ILD_NORMAL); // second row, second cell
    EXPECT_EQ(c.At(1, 1), 5u);
    // The second add of six images starts at index 6, making twelve.
    EXPECT_EQ(ImageList_Add(list, grid, {}), 6);
    EXPECT_TRUE(ImageList_Remove(list, 0));
    EXPECT_EQ(ImageList_GetImageCount(list), 11);
    // An index of -1 removes every image at once.
    EXPECT_TRUE(ImageList_Remove(list, -1));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    // The list is empty, so index 0 no longer exists.
    EXPECT_FALSE(ImageList_Remove(list, 0));
    // 99 is not a list handle, so nothing is added and -1 comes back.
    EXPECT_EQ(ImageList_Add(HIMAGELIST(99), grid, {}), -1);
    DeleteObject(grid);
    EXPECT_TRUE(ImageList_Destroy(list));
    // The handle is dead after the first destroy.
    EXPECT_FALSE(ImageList_Destroy(list));
}

TEST(ImageLists, MaskedDrawingStylesAndSwap)
{
    HIMAGELIST list = ImageList_Create(3, 2, ILC_COLOR24 | ILC_MASK, 2, 2);
    HBITMAP strip = Strip(2, 3, 2);
    // Pixels matching magenta become transparent in the mask. Only the corner pixels match.
    ASSERT_EQ(ImageList_AddMasked(list, strip, RGB(255, 0, 255)), 0);
    Canvas c(3, 2);
    c.Pixels().Fill(0x00ABCDEF);
    ImageList_Draw(list, 1, c.dc, 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(c.At(0, 0), 0xABCDEFu); // the masked corner is left alone
    EXPECT_EQ(c.At(1, 0), 2u);
    // ILD_MASK draws the mask itself: transparent pixels white, opaque pixels black.
    ImageList_Draw(list, 1, c.dc, 0, 0, ILD_MASK);
    EXPECT_EQ(c.At(0, 0), 0xFFFFFFu);
    EXPECT_EQ(c.At(1, 0), 0u);
    // The canvas reads RGB(0, 0, 0x10) back as 0x000010, blue in the low byte.
    ImageList_SetBkColor(list, RGB(0, 0, 0x10));
    ImageList_Draw(list, 0, c.dc, 0, 0, ILD_NORMAL); // a background colour fills the mask
    EXPECT_EQ(c.At(0, 0), 0x000010u);

    // Selected images are blended half and half with the highlight colour.
    const int idx = COLOR_HIGHLIGHT;
    const COLORREF hl = RGB(0, 0, 200);
    // Pinning the highlight colour makes the blend predictable. ResetSysColors below restores the
    // defaults for later tests.
    SetSysColors(1, &idx, &hl);
    ImageList_Draw(list, 0, c.dc, 0, 0, ILD_SELECTED);
    // Pixel (1, 0) of image 0 is 1, and the highlight's blue is 200: (128 + 25600) >> 8 = 100.
    EXPECT_EQ(c.At(1, 0), (1u * 128 + 200u * 128) >> 8);
    ResetSysColors();

    // ILCF_SWAP exchanges images 0 and 1 in place, so image 0 now draws the value 2.
    EXPECT_TRUE(ImageList_Copy(list, 0, list, 1, ILCF_SWAP));
    ImageList_Draw(list, 0, c.dc, 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(c.At(1, 0), 2u);
    IMAGEINFO info;
    // Images sit side by side in one shared bitmap, 3 pixels wide each, so image 1 spans x 3 to 6.
    ASSERT_TRUE(ImageList_GetImageInfo(list, 1, &info));
    EXPECT_EQ(info.rcImage, (RECT { 3, 0, 6, 2 }));
    // After the swap, image 1's cell holds the old image 0's value 1. The alpha byte is masked
    // off.
    EXPECT_EQ(gdi::ObjectTable::FindAs<gdi::Bitmap>(info.hbmImage)->Pixels().At(4, 0) & 0xFFFFFF, 1u);
    EXPECT_TRUE(gdi::ObjectTable::FindAs<gdi::Bitmap>(info.hbmMask)->Monochrome());
    // The list holds two images, so index 2 is out of range.
    EXPECT_FALSE(ImageList_GetImageInfo(list, 2, &info));
    DeleteObject(strip);
    ImageList_Destroy(list);
}

TEST(ImageLists, PerPixelAlphaImagesBlend)
{
    HIMAGELIST list = ImageList_Create(1, 1, ILC_COLOR32, 1, 1);
    HBITMAP px = CreateBitmap(1, 1, 1, 32, nullptr);
    // Red at full strength with an alpha byte of 0x80.
    gdi::ObjectTable::FindAs<gdi::Bitmap>(px)->Pixels().At(0, 0) = 0x80FF0000; // half-transparent red
    ImageList_Add(list, px, {});
    Canvas c(1, 1);
    c.Pixels().Fill(0x000000FF);
    ImageList_Draw(list, 0, c.dc, 0, 0, ILD_NORMAL);
    // Over the blue background, the result keeps about half of each colour: red 0x80 and blue
    // 0x7F.
    EXPECT_EQ(c.At(0, 0), 0x80007Fu);
    DeleteObject(px);
    ImageList_Destroy(list);
}

// A stream over a byte vector, read from where the last read stopped.
class BytesStream : public IStream {
public:
    std::vector<uint8_t> bytes;
    size_t pos = 0;
    // A short stream returns fewer bytes than asked, and a read at the end returns 0.
    size_t Read(void* buffer, size_t size) override
    {
        // Read never moves pos past the end, so this subtraction does not wrap.
        const size_t n = std::min(size, bytes.size() - pos);
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(pos), n, static_cast<uint8_t*>(buffer));
        pos += n;
        return n;
    }
    // Writes always append at the end whatever pos is, and report the full size as written.
    size_t Write(const void* buffer, size_t size) override
    {
        const auto* p = static_cast<const uint8_t*>(buffer);
        bytes.insert(bytes.end(), p, p + size);
        return size;
    }
};

// Every image of each list drawn in each style onto the same background looks the same.
void ExpectSameImages(HIMAGELIST a, HIMAGELIST b)
{
    // A failed ASSERT here returns only from this helper; the calling test goes on.
    ASSERT_EQ(ImageList_GetImageCount(a), ImageList_GetImageCount(b));
    int ax = 0, ay = 0, bx = 0, by = 0;
    ImageList_GetIconSize(a, &ax, &ay);
    ImageList_GetIconSize(b, &bx, &by);
    ASSERT_EQ(ax, bx);
    ASSERT_EQ(ay, by);
    EXPECT_EQ(ImageList_GetBkColor(a), ImageList_GetBkColor(b));
    for (int i = 0; i < ImageList_GetImageCount(a); ++i)
        for (UINT style : { ILD_NORMAL, ILD_TRANSPARENT, ILD_MASK }) {
            Canvas ca(ax, ay), cb(ax, ay);
            // Both canvases share a background, so any difference in which pixels are masked shows
            // up.
            ca.Pixels().Fill(0x00123456);
            cb.Pixels().Fill(0x00123456);
            ImageList_Draw(a, i, ca.dc, 0, 0, style);
            ImageList_Draw(b, i, cb.dc, 0, 0, style);
            for (int y = 0; y < ay; ++y)
                for (int x = 0; x < ax; ++x)
                    ASSERT_EQ(ca.At(x, y), cb.At(x, y))
                        << "image " << i << " style " << style << " at " << x << "," << y;
        }
}

TEST(ImageLists, WrittenListReadsBackEqualAndWritesTheSameBytes)
{
    HIMAGELIST list = ImageList_Create(3, 2, ILC_COLOR24 | ILC_MASK, 2, 2);
    HBITMAP strip = Strip(3, 3, 2);
    ASSERT_EQ(ImageList_AddMasked(list, strip, RGB(255, 0, 255)), 0);
    ImageList_SetBkColor(list, RGB(10, 20, 30));
    // A list with no images checks that sizes and flags round-trip without any bitmap data.
    HIMAGELIST empty = ImageList_Create(5, 4, ILC_COLOR32, 1, 1);

    for (HIMAGELIST original : { list, empty }) {
        BytesStream s;
        ASSERT_TRUE(ImageList_Write(original, &s));
        const size_t end = s.bytes.size();
        // Bytes after the list let the test check that reading stops exactly at the list's end.
        s.Write("tail", 4); // what follows the list in the stream is left for the caller
        HIMAGELIST copy = ImageList_Read(&s);
        ASSERT_TRUE(copy);
        EXPECT_EQ(s.pos, end);
        ExpectSameImages(original, copy);
        BytesStream again;
        ASSERT_TRUE(ImageList_Write(copy, &again));
        // Writing the copy gives back exactly the first write's bytes, so the format is
        // deterministic.
        EXPECT_EQ(again.bytes,
            std::vector<uint8_t>(s.bytes.begin(), s.bytes.begin() + static_cast<std::ptrdiff_t>(end)));
        ImageList_Destroy(copy);
    }

    // A changed image changes the bytes.
    BytesStream before, after;
    ImageList_Write(list, &before);
    HBITMAP other = Strip(1, 3, 2);
    // A pixel away from the magenta corner, so the new image differs from the old one in colour.
    gdi::ObjectTable::FindAs<gdi::Bitmap>(other)->Pixels().At(2, 1) = 0x00777777;
    ASSERT_TRUE(ImageList_Replace(list, 2, other, {}));
    ImageList_Write(list, &after);
    EXPECT_NE(before.bytes, after.bytes);

    EXPECT_FALSE(ImageList_Write(HIMAGELIST(99), &before));
    // A null stream is refused just as the bad handle above is.
    EXPECT_FALSE(ImageList_Write(list, nullptr));
    DeleteObject(other);
    DeleteObject(strip);
    ImageList_Destroy(list);
    ImageList_Destroy(empty);
}

TEST(ImageLists, ReadingRefusesDataThatIsNotAWholeList)
{
    HIMAGELIST list = ImageList_Create(2, 2, ILC_COLOR32 | ILC_MASK, 1, 1);
    HBITMAP strip = Strip(2, 2, 2);
    ImageList_Add(list, strip, {});
    BytesStream good;
    ASSERT_TRUE(ImageList_Write(list, &good));
    DeleteObject(strip);
    ImageList_Destroy(list);

    // Cut anywhere short of the end.
    for (size_t cut = 0; cut < good.bytes.size(); ++cut) {
        BytesStream s;
        s.bytes.assign(good.bytes.begin(), good.bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(ImageList_Read(&s)) << "cut at " << cut;
    }
    // Fields out of range; the fields follow the 4-byte tag: cx, cy, flags, colour, count.
    struct Case {
        const char* what;
        size_t offset;
        uint32_t value;
    };
    for (const Case& c :
        { Case { "tag", 0, 0x12345678 }, Case { "zero width", 4, 0 }, Case { "huge height", 8, 1u << 20 },
            Case { "more images than a list holds", 20, 0x7FFFFFFF } }) {
        // Each case starts from a copy of the good bytes, with pos at 0.
        BytesStream s = good;
        // The value is written little-endian: byte i is value >> (8 * i).
        for (int i = 0; i < 4; ++i)
            s.bytes[c.offset + static_cast<size_t>(i)] = static_cast<uint8_t>(c.value >> (8 * i));
        EXPECT_FALSE(ImageList_Read(&s)) << c.what;
    }
    EXPECT_FALSE(ImageList_Read(nullptr));
}

TEST(Gradients, RectanglesRunFromFirstVertexToSecond)
{
    Canvas c(5, 2);
    // Colour channels are 16-bit, with the colour in the high byte: red 0xFF00 and blue 0x8000 end
    // as 0xFF and 0x80.
    TRIVERTEX v[2] = { { 0, 0, 0, 0, 0, 0 }, { 4, 2, 0xFF00, 0, 0x8000, 0 } };
    GRADIENT_RECT r { 0, 1 };
    ASSERT_TRUE(GradientFill(c.dc, v, 2, &r, 1, GRADIENT_FILL_RECT_H));
    EXPECT_EQ(c.At(0, 0), 0x000000u);
    // At x = 2, half way from 0 to 4: red 0xFF * 2 / 4 rounds down to 0x7F, and blue 0x80 / 2 =
    // 0x40.
    EXPECT_EQ(c.At(2, 1), 0x7F0040u);
    // At x = 3: red 0xFF * 3 / 4 = 0xBF, and blue 0x80 * 3 / 4 = 0x60.
    EXPECT_EQ(c.At(3, 0), 0xBF0060u);
    EXPECT_EQ(c.At(4, 0), 0xFFFFFFu); // the right edge is exclusive
    Canvas d(1, 4);
    TRIVERTEX w[2]
        = { { 0, 4, 0xFF00, 0xFF00, 0xFF00, 0 }, { 1, 0, 0, 0, 0, 0 } }; // reversed: bottom is white
    // The rectangle spans y 0 to 4 whichever vertex comes first. The top takes the colour of the
    // vertex whose y is 0.
    ASSERT_TRUE(GradientFill(d.dc, w, 2, &r, 1, GRADIENT_FILL_RECT_V));
    EXPECT_EQ(d.At(0, 0), 0x000000u);
    // Row 3 is three quarters of the way to white: 0xFF * 3 / 4 = 0xBF.
    EXPECT_EQ(d.At(0, 3), 0xBFBFBFu);
    GRADIENT_RECT bad { 0, 5 };
    // Vertex index 5 is beyond the two vertices given.
    EXPECT_FALSE(GradientFill(d.dc, w, 2, &bad, 1, GRADIENT_FILL_RECT_V));
}

} // namespace
