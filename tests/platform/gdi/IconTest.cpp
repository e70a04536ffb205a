/*
 * Tests loading, copying, drawing and listing icons built from icon files made in memory. MakeIco
 * writes the file header, a directory and 32-bit DIB pictures whose pixels come from callbacks.
 * TwoSizes gives a red 16-pixel and a blue 32-pixel picture, so one drawn pixel shows which
 * picture was used. The tests cover the destroy rules for shared and copied icons, and mask and
 * alpha compositing over grey. They also check that damaged files are refused with
 * ERROR_INVALID_DATA, and that the built-in system icons exist.
 */
#include "GdiFixture.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/IcoFile.h"
#include "platform/gdi/Icon.h"
#include "platform/gdi/ImageList.h"
#include "platform/base/Kernel.h"

#include <cstring>
#include <functional>
#include <vector>

using namespace win;
using gditest::Canvas;

namespace {

// An icon file made in memory: each picture a 32-bit DIB (colour rows bottom up, then the
// 1-bit mask) whose pixels come from a function.
struct IcoPicture {
    // Width and height in pixels. The DIB header records twice this height to cover the colour and
    // mask halves.
    int size;
    std::function<uint32_t(int x, int y)> argb; // 0xAARRGGBB
    std::function<bool(int x, int y)> masked; // true: background shows
};

// Little-endian: the low byte is written first.
void Put16(std::vector<uint8_t>& v, uint16_t x)
{
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}

void Put32(std::vector<uint8_t>& v, uint32_t x)
{
    Put16(v, static_cast<uint16_t>(x));
    Put16(v, static_cast<uint16_t>(x >> 16));
}

// Each picture starts with a 40-byte header: size, width, doubled height, 1 plane, 32 bits per
// pixel, then six zero fields of 4 bytes each. After the header come the colour rows and then the
// mask rows, both bottom up.
std::vector<uint8_t> MakeIco(const std::vector<IcoPicture>& pictures)
{
    std::vector<std::vector<uint8_t>> images;
    for (const IcoPicture& p : pictures) {
        std::vector<uint8_t> d;
        Put32(d, 40);
        Put32(d, static_cast<uint32_t>(p.size));
        Put32(d, static_cast<uint32_t>(p.size * 2));
        Put16(d, 1);
        Put16(d, 32);
        for (int i = 0; i < 6; ++i)
            Put32(d, 0);
        for (int y = p.size - 1; y >= 0; --y)
            for (int x = 0; x < p.size; ++x)
                Put32(d, p.argb(x, y));
        // Mask rows are padded to whole 32-bit words. Both 16 and 32 pixels give 4 bytes per row.
        const int stride = ((p.size + 31) / 32) * 4;
        for (int y = p.size - 1; y >= 0; --y) {
            std::vector<uint8_t> row(static_cast<size_t>(stride), 0);
            for (int x = 0; x < p.size; ++x)
                if (p.masked(x, y))
                    row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
            d.insert(d.end(), row.begin(), row.end());
        }
        images.push_back(std::move(d));
    }
    std::vector<uint8_t> file;
    // The header is reserved 0, type 1 and the picture count.
    Put16(file, 0);
    Put16(file, 1);
    Put16(file, static_cast<uint16_t>(images.size()));
    // Pictures start after the 6-byte header and one 16-byte directory entry per picture. With two
    // pictures the first lands at byte 38.
    uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        file.push_back(static_cast<uint8_t>(pictures[i].size));
        file.push_back(static_cast<uint8_t>(pictures[i].size));
        // The colour count and reserved bytes are zero.
        file.push_back(0);
        file.push_back(0);
        Put16(file, 1);
        Put16(file, 32);
        Put32(file, static_cast<uint32_t>(images[i].size()));
        Put32(file, offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (const auto& d : images)
        file.insert(file.end(), d.begin(), d.end());
    return file;
}

// Two pictures told apart by colour: 16 x 16 red, 32 x 32 blue; both leave their left column
// transparent through the mask only (black there, alpha 0 everywhere: a mask-shaped icon).
std::vector<uint8_t> TwoSizes()
{
    // The left column is black and masked, so it keeps the background, as checked at (0, 5).
    auto left = [](int x, int) { return x == 0; };
    return MakeIco({ { 16, [](int x, int) { return x ? 0x00FF0000u : 0u; }, left },
        { 32, [](int x, int) { return x ? 0x000000FFu : 0u; }, left } });
}

TEST(Icons, TheBestPictureIsTakenForEachSizeAndCopiesFromTheResourceRatherThanStretch)
{
    // The registered entry refers to ico.data(), so the bytes are static and outlive the test.
    static const std::vector<uint8_t> ico = TwoSizes();
    const gdi::NamedIcon entry { "MainIcon", ico.data(), ico.size() };
    gdi::RegisterNamedIcons({ &entry, 1 });

    // Lookup ignores case: "MAINICON" finds "MainIcon", and "mainicon" returns the same handle.
    const HICON big = LoadIcon(HINSTANCE(), "MAINICON");
    ASSERT_TRUE(big);
    SIZE size {};
    ASSERT_TRUE(GetIconSize(big, &size));
    EXPECT_EQ(size.cx, 32) << "the system icon size";
    EXPECT_EQ(LoadIcon(HINSTANCE(), "mainicon"), big) << "named icons are shared";
    EXPECT_TRUE(DestroyIcon(big));
    EXPECT_TRUE(GetIconSize(big, &size)) << "a shared icon outlives DestroyIcon";

    // With LR_COPYFROMRESOURCE the 16-pixel red picture is taken. Without it, the 32-pixel blue
    // one is scaled down, so pixels (5,5) and (25,5) tell them apart.
    const HICON small = CopyImage(big, IMAGE_ICON, 16, 16, LR_COPYFROMRESOURCE);
    const HICON stretched = CopyImage(big, IMAGE_ICON, 16, 16, 0);
    Canvas c(40, 20);
    ASSERT_TRUE(DrawIconEx(c.dc, 0, 0, small, 0, 0, 0, HBRUSH(), DI_NORMAL));
    ASSERT_TRUE(DrawIconEx(c.dc, 20, 0, stretched, 0, 0, 0, HBRUSH(), DI_NORMAL));
    EXPECT_EQ(c.At(5, 5), 0xFF0000u) << "the 16-pixel picture of the file";
    EXPECT_EQ(c.At(25, 5), 0x0000FFu) << "the 32-pixel picture made smaller";
    EXPECT_EQ(c.At(0, 5), 0xFFFFFFu) << "masked pixels keep the background";
    EXPECT_TRUE(DestroyIcon(small));
    EXPECT_FALSE(DestroyIcon(small)) << "a copy dies once";
    DestroyIcon(stretched);

    // Clearing the code first means the value checked comes from this LoadIcon.
    SetLastError(0);
    EXPECT_FALSE(LoadIcon(HINSTANCE(), "NOSUCHICON"));
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

TEST(Icons, MaskAndAlphaDecideWhatReachesTheBackground)
{
    // Masked pixels over a black colour keep the background, over white invert it; an alpha
    // picture blends by its alpha.
    const std::vector<uint8_t> maskIco = MakeIco({ { 4,
        [](int x, int) { return x == 1 ? 0x00FFFFFFu : x == 2 ? 0x0000FF00u : 0u; },
        [](int x, int) { return x < 2; } } });
    // Column 0 has alpha 0. Column 1 is half blue, blending to about 0x80 + 0x7F * 0x80 / 0xFF =
    // 0xBF, hence the tolerance of 1. Column 2 is opaque blue.
    const std::vector<uint8_t> alphaIco = MakeIco({ { 4,
        [](int x, int) { return x == 0 ? 0u : x == 1 ? 0x800000FFu : 0xFF0000FFu; },
        [](int, int) { return false; } } });
    const HICON maskIcon = CreateIconFromIcoBytes(maskIco.data(), maskIco.size(), 0, 0);
    const HICON alphaIcon = CreateIconFromIcoBytes(alphaIco.data(), alphaIco.size(), 0, 0);
    ASSERT_TRUE(maskIcon);
    ASSERT_TRUE(alphaIcon);

    Canvas c(8, 4);
    c.Pixels().Fill(0x00808080);
    DrawIconEx(c.dc, 0, 0, maskIcon, 0, 0, 0, HBRUSH(), DI_NORMAL);
    DrawIconEx(c.dc, 4, 0, alphaIcon, 0, 0, 0, HBRUSH(), DI_NORMAL);
    EXPECT_EQ(c.At(0, 0), 0x808080u) << "masked over black: background";
    EXPECT_EQ(c.At(1, 0), 0x7F7F7Fu) << "masked over white: inverted";
    EXPECT_EQ(c.At(2, 0), 0x00FF00u) << "opaque";
    EXPECT_EQ(c.At(4, 0), 0x808080u) << "alpha 0";
    EXPECT_NEAR(static_cast<int>(c.At(5, 0) & 0xFF), 0xBF, 1) << "half blue over grey";
    EXPECT_EQ(c.At(6, 0), 0x0000FFu);

    // The parts alone, and a brush that fills first.
    Canvas parts(4, 4);
    // DI_MASK draws the mask alone: masked columns 0 and 1 come out white and the rest black.
    DrawIconEx(parts.dc, 0, 0, maskIcon, 0, 0, 0, HBRUSH(), DI_MASK);
    EXPECT_EQ(parts.Art().substr(0, 5), "..##\n");
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // The brush fills the cell before the icon is drawn, so the masked column 0 shows red instead
    // of white.
    DrawIconEx(parts.dc, 0, 0, maskIcon, 0, 0, 0, red, DI_NORMAL);
    EXPECT_EQ(parts.At(0, 0), 0xFF0000u);
    DeleteObject(red);

    // Round trip through the bitmaps.
    ICONINFO info;
    // The icon info hands back two bitmaps, which are deleted after CreateIconIndirect rebuilds
    // the icon from them.
    ASSERT_TRUE(GetIconInfo(maskIcon, &info));
    const HICON again = CreateIconIndirect(&info);
    Canvas d(4, 4);
    d.Pixels().Fill(0x00808080);
    DrawIconEx(d.dc, 0, 0, again, 0, 0, 0, HBRUSH(), DI_NORMAL);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(d.At(x, 0), c.At(x, 0)) << x;
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(again);
    DestroyIcon(maskIcon);
    DestroyIcon(alphaIcon);
}

TEST(Icons, DamagedFilesAreRefusedWithTheReason)
{
    const std::vector<uint8_t> good = TwoSizes();
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // Offsets follow the TwoSizes layout. Byte 2 is the type, and byte 4 is the count. Twenty
    // bytes cut off the second directory entry. Byte 20 is the third byte of the first entry's
    // offset field, pushing it far past the end. The 200 bytes removed come from the end of the
    // 32-pixel picture. Byte 46 is the first picture's height, which should be 32.
    const Case cases[] = {
        { "not an icon", [](auto& v) { v[2] = 7; } },
        { "no pictures", [](auto& v) { v[4] = 0; } },
        { "directory cut", [](auto& v) { v.resize(20); } },
        { "picture past the end", [](auto& v) { v[6 + 12 + 2] = 0x7F; } },
        { "picture cut", [](auto& v) { v.resize(v.size() - 200); } },
        { "odd height", [](auto& v) { v[38 + 8] = 33; } },
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        EXPECT_THROW(gdi::ReadIco(bytes.data(), bytes.size()), gdi::IcoError) << c.what;
        SetLastError(0);
        EXPECT_FALSE(CreateIconFromIcoBytes(bytes.data(), bytes.size(), 0, 0)) << c.what;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA) << c.what;
    }
}

TEST(Icons, ImageListsTakeIconsAtTheirSizeAndSystemIconsExist)
{
    const std::vector<uint8_t> ico = TwoSizes();
    // The list is 16 x 16, so it takes the red 16-pixel picture although the icon was made at 32.
    const HICON icon = CreateIconFromIcoBytes(ico.data(), ico.size(), 32, 32);
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
    EXPECT_EQ(ImageList_AddIcon(list, icon), 0);
    // Replacing image 0 keeps the count at 1.
    EXPECT_EQ(ImageList_ReplaceIcon(list, 0, icon), 0);
    EXPECT_EQ(ImageList_GetImageCount(list), 1);
    Canvas c(16, 16);
    ImageList_Draw(list, 0, c.dc, 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(c.At(5, 5), 0xFF0000u) << "the 16-pixel picture";
    EXPECT_EQ(c.At(0, 5), 0xFFFFFFu);
    ImageList_Destroy(list);
    DestroyIcon(icon);

    // System icons are shared: loading again returns the same handle, while a different system
    // icon gets its own handle.
    const HICON app = LoadIcon(HINSTANCE(), IDI_APPLICATION);
    ASSERT_TRUE(app);
    EXPECT_EQ(LoadIcon(HINSTANCE(), IDI_APPLICATION), app);
    EXPECT_NE(LoadIcon(HINSTANCE(), IDI_ERROR), app);
}

TEST(Icons, ASmallCopyOfTheApplicationIconKeepsItsWholeFrame)
{
    // Shrunk from the large picture, the window's right and bottom lines would fall out.
    const HICON small = CopyImage(LoadIcon(HINSTANCE(), IDI_APPLICATION), IMAGE_ICON, 16, 16, LR_COPYFROMRESOURCE);
    ASSERT_TRUE(small);
    Canvas c(16, 16);
    DrawIconEx(c.dc, 0, 0, small, 0, 0, 0, HBRUSH(), DI_NORMAL);
    // Checks one point on each side of the drawn window, the title bar, the inside and a
    // transparent corner.
    EXPECT_EQ(c.At(1, 8), 0x000000u) << "left side";
    EXPECT_EQ(c.At(14, 8), 0x000000u) << "right side";
    EXPECT_EQ(c.At(8, 2), 0x000000u) << "top";
    EXPECT_EQ(c.At(8, 13), 0x000000u) << "bottom";
    EXPECT_EQ(c.At(8, 3), 0x000080u) << "title bar";
    EXPECT_EQ(c.At(8, 8), 0xFFFFFFu) << "the window";
    EXPECT_EQ(c.At(0, 0), 0xFFFFFFu) << "transparent corner";
    DestroyIcon(small);
}

} // namespace
