/*
 * Tests of TcxBitmap pixel operations and of TcxImageList keeping its native handle and its
 * ImageInfo collection in step. Each test builds bitmaps with known 32-bit pixels, applies one
 * operation, then reads the results back through ScanLine. The Cells and CellNumber helpers give
 * each 16x16 cell a number in its low colour byte, so an image's order can be checked wherever it
 * is read: through the list, its handle, its stored copies or a streamed form. Some tests register
 * named bitmaps and classes for the whole process, and keep the bitmap bytes in static storage so
 * the table's view of them stays valid.
 */
#include "lookandfeel/cxBitmap.h"
#include "lookandfeel/cxImageList.h"
#include "lookandfeel/cxPackedBitmapData.h"

#include "platform/gdi/Icon.h"
#include "platform/gdi/NamedBitmaps.h"
#include "platform/rtl/Exceptions.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormStream.h"
#include "platform/vcl/Icon.h"

#include <gtest/gtest.h>

using namespace lookandfeel;
using vcl::MakeOwned;

namespace {

// Pixel values as 0xAARRGGBB, row 0 at the top.
void Fill(vcl::TBitmap* b, uint32_t value)
{
    // Assumes 32-bit pixels: ScanLine(y) is read as a row of uint32_t values indexed by x.
    for (int y = 0; y < b->Height(); ++y)
        for (int x = 0; x < b->Width(); ++x)
            b->ScanLine(y)[x] = value;
}

TEST(Bitmap, MakeMaskAndFilterClearExactlyTheTransparentPixels)
{
    auto image = MakeOwned<TcxBitmap>(3, 1);
    image->ScanLine(0)[0] = 0xFF00FF00; // green: transparent by the colour list
    image->ScanLine(0)[1] = 0x80123456;
    image->ScanLine(0)[2] = 0x0000FF00; // green with another alpha: still transparent
    auto mask = MakeOwned<TcxBitmap>(3, 1);
    // The mask starts as a copy of the image, so TransformBitmap judges the same pixels the filter
    // later clears.
    mask->CopyBitmap(image.get());
    mask->TransparentPixels().Add(0x00FF00); // TColor green
    // The colour list is matched without alpha, so pixel 2 (alpha 0) counts as transparent just
    // like pixel 0; matches become white and all others 0.
    mask->TransformBitmap(btmMakeMask);
    EXPECT_EQ(mask->ScanLine(0)[0], 0xFFFFFFFFu);
    EXPECT_EQ(mask->ScanLine(0)[1], 0u);
    EXPECT_EQ(mask->ScanLine(0)[2], 0xFFFFFFFFu);
    // Filter zeroes the image wherever the mask is white and leaves pixel 1 untouched.
    image->Filter(mask.get());
    EXPECT_EQ(image->ScanLine(0)[0], 0u);
    EXPECT_EQ(image->ScanLine(0)[1], 0x80123456u);
    EXPECT_EQ(image->ScanLine(0)[2], 0u);
}

TEST(Bitmap, PixelTransformations)
{
    struct Case {
        TcxBitmapTransformationMode mode;
        uint32_t in, out;
    } cases[] = {
        { btmSetOpaque, 0x00102030, 0xFF102030 }, { btmResetAlpha, 0xFF102030, 0x00102030 },
        { btmGrayScale, 0xFF0A141E, 0xFF141414 }, { btmCorrectBlend, 0x00102030, 0xFF102030 },
        { btmCorrectBlend, 0x00000000, 0x00000000 }, // the transparent background stays
        { btmDingy, 0xFF000000, 0xFF4D4D4D }, // opaque: 30 % toward white
        { btmDingy, 0x80FF0000, 0x64C80000 }, // translucent: 200/255 of every byte
        { btmFade, 0xFF0000FF, 0xFF1D1D1D }, // grey of 255 x 0.114
    };
    // A fresh 1x1 bitmap per case keeps one mode's result out of the next case.
    for (const auto& c : cases) {
        auto b = MakeOwned<TcxBitmap>(1, 1);
        b->ScanLine(0)[0] = c.in;
        b->TransformBitmap(c.mode);
        // On failure the message names the mode and the input pixel in hex.
        EXPECT_EQ(b->ScanLine(0)[0], c.out) << c.mode << " " << std::hex << c.in;
    }
}

TEST(Bitmap, HatchAlternatesCellsFromTheBottomLeft)
{
    auto b = MakeOwned<TcxBitmap>(4, 4);
    b->DrawHatch(vcl::clRed, vcl::clBlue, 2, 255, 255);
    std::string s;
    // Rows are read from the top, so the last two groups in the string are the bottom rows.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            s += (b->ScanLine(y)[x] & 0xFFFFFF) == 0xFF0000  ? 'r'
                : (b->ScanLine(y)[x] & 0xFFFFFF) == 0x0000FF ? 'b'
                                                             : '?';
        s += '/';
    }
    EXPECT_EQ(s, "bbrr/bbrr/rrbb/rrbb/"); // the bottom-left cell is the first colour
    auto unchanged = MakeOwned<TcxBitmap>(2, 2);
    unchanged->DrawHatch(vcl::clRed, vcl::clBlue, 0, 255, 255); // a step of 0 draws nothing
    EXPECT_EQ(unchanged->ScanLine(0)[0], 0u);
}

TEST(Bitmap, ClearUsesTheTransparentBackground)
{
    auto plain = MakeOwned<TcxBitmap>(2, 1);
    // A new bitmap without a background colour starts black in RGB.
    EXPECT_EQ(plain->ScanLine(0)[1] & 0xFFFFFF, 0u);
    auto keyed = MakeOwned<TcxBitmap>(2, 1, win::RGBQUAD { 1, 2, 3, 4 });
    // RGBQUAD fields run blue, green, red, reserved, so {1, 2, 3, 4} is stored as 0x04030201.
    EXPECT_EQ(keyed->ScanLine(0)[1], 0x04030201u);
    EXPECT_TRUE(keyed->GetIsAlphaUsed());
    EXPECT_FALSE(plain->GetIsAlphaUsed());
    keyed->RecoverAlphaChannel(0x010203); // TColor: red 3, green 2, blue 1
    // The pixel is written after the recovery and is not the key colour, so CorrectBlend treats
    // its zero alpha as unset and makes it opaque.
    keyed->ScanLine(0)[0] = 0x00070707;
    keyed->TransformBitmap(btmCorrectBlend);
    EXPECT_EQ(keyed->ScanLine(0)[0], 0xFF070707u);
}

TEST(Bitmap, UpdateLockReportsOneChange)
{
    auto b = MakeOwned<TcxBitmap>(2, 2);
    int changes = 0;
    b->OnChange = [&](rtl::TObject*) { ++changes; };
    // While locked, both transformations change pixels without raising OnChange.
    b->BeginUpdate();
    b->TransformBitmap(btmSetOpaque);
    b->TransformBitmap(btmResetAlpha);
    EXPECT_EQ(changes, 0);
    b->EndUpdate(false);
    EXPECT_EQ(changes, 1);
    b->EndUpdate(); // not locked: nothing
    EXPECT_EQ(changes, 1);
}

TEST(Bitmap, PackedDataRoundTrip)
{
    auto b = MakeOwned<TcxBitmap>(20, 3);
    Fill(b.get(), 0xFF336699);
    b->ScanLine(1)[4] = 0xFF000000;
    b->SetCompressData(true);
    rtl::TMemoryStream packed;
    struct Access : TcxBitmap {
        // Taking &Access::WriteData through the derived struct is the standard C++ way to reach a
        // protected member of another TcxBitmap object.
        static void Write(const TcxBitmap& b, rtl::TStream& s) { (b.*(&Access::WriteData))(s); }
        static void Read(TcxBitmap& b, rtl::TStream& s) { (b.*(&Access::ReadData))(s); }
    };
    Access::Write(*b, packed);
    // Bytes 4 to 7 of the written data hold the four-character tag checked here.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(packed.Memory()) + 4, 4), "XDBM");
    // The stream must be rewound, or ReadData would start at the end.
    packed.SetPosition(0);
    auto copy = MakeOwned<TcxBitmap>();
    Access::Read(*copy, packed);
    ASSERT_EQ(copy->Width(), 20);
    ASSERT_EQ(copy->Height(), 3);
    // The single black pixel survives compression, and so does the last pixel of the last row.
    EXPECT_EQ(copy->ScanLine(1)[4] & 0xFFFFFF, 0u);
    EXPECT_EQ(copy->ScanLine(2)[19] & 0xFFFFFF, 0x336699u);

    rtl::TMemoryStream damaged;
    damaged.WriteBuffer(packed.Memory(), 14); // cut short after the header
    damaged.SetPosition(0);
    // A header with no pixel data behind it must raise EReadError rather than leave a partial
    // image.
    EXPECT_THROW(Access::Read(*copy, damaged), rtl::EReadError);
}

// --- image lists ------------------------------------------------------------------------------

// A strip of cells, each filled with its own colour 0xFF0000nn (nn = the cell's number from 1).
vcl::TOwned<TcxBitmap> Cells(int columns, int rows, int cell = 16)
{
    // Each cell gets number row x columns + column + 1; in Cells(2, 2), row 1 column 0 gives 1 x 2
    // + 0 + 1 = 3.
    auto b = MakeOwned<TcxBitmap>(columns * cell, rows * cell);
    for (int y = 0; y < rows * cell; ++y)
        for (int x = 0; x < columns * cell; ++x)
            b->ScanLine(y)[x] = 0xFF000000u | static_cast<uint32_t>((y / cell) * columns + x / cell + 1);
    return b;
}

int CellNumber(TcxImageList* list, int index)
{
    auto image = MakeOwned<TcxBitmap>();
    list->GetImage(index, image.get());
    // Pixel (8, 8) lies inside the first 16x16 cell, and its low byte is the cell number; this
    // only works for numbers up to 255. An empty result gives -1.
    return image->Empty() ? -1 : static_cast<int>(image->ScanLine(8)[8] & 0xFF);
}

TEST(ImageList, CutsImagesRowByRowIntoCells)
{
    auto list = MakeOwned<TcxImageList>(nullptr);
    // Add returns the index of the first image it added.
    EXPECT_EQ(list->Add(Cells(3, 1).get(), nullptr), 0); // 48 x 16: three images
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(list->ImageInfo()->Count(), 3);
    auto odd = MakeOwned<TcxBitmap>(20, 16); // not a multiple: one item, whole
    list->Add(odd.get(), nullptr);
    EXPECT_EQ(list->ImageInfo()->Count(), 4);
    // The odd-sized item keeps its full width of 20.
    EXPECT_EQ(list->ImageInfo()->Items(3)->Image()->Width(), 20);

    auto grid = MakeOwned<TcxImageList>(nullptr);
    grid->Add(Cells(2, 2).get(), nullptr); // 32 x 32: four images, row by row
    ASSERT_EQ(grid->Count(), 4);
    ASSERT_EQ(grid->ImageInfo()->Count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(CellNumber(grid.get(), i), i + 1);
    // A null bitmap adds nothing and returns -1.
    EXPECT_EQ(grid->Add(nullptr, nullptr), -1);
}

TEST(ImageList, MoveInsertDeleteKeepHandleAndCollectionTogether)
{
    auto list = MakeOwned<TcxImageList>(nullptr);
    list->Add(Cells(4, 1).get(), nullptr);
    // Moving index 0 to 3 takes cell 1 out and puts it last: 1234 becomes 2341.
    list->Move(0, 3);
    std::string order;
    for (int i = 0; i < 4; ++i)
        order += std::to_string(CellNumber(list.get(), i));
    EXPECT_EQ(order, "2341");
    // Reads through the native handle rather than the collection, checking that both hold the same
    // order.
    auto handleCell = [&](int index) {
        auto image = MakeOwned<TcxBitmap>();
        TcxImageList::GetImageInfo(list->Handle(), index, image.get(), nullptr);
        return static_cast<int>(image->ScanLine(8)[8] & 0xFF);
    };
    EXPECT_EQ(handleCell(0), 2);
    EXPECT_EQ(handleCell(3), 1);

    list->Insert(1, Cells(1, 1).get(), nullptr); // cell 1 again, at 1
    EXPECT_EQ(list->Count(), 5);
    EXPECT_EQ(CellNumber(list.get(), 1), 1);
    EXPECT_EQ(handleCell(1), 1);
    list->Insert(9, Cells(1, 1).get(), nullptr); // out of range: ignored
    EXPECT_EQ(list->Count(), 5);
    // The order is now 2,1,3,4,1; deleting index 0 leaves cell 1 in front.
    list->Delete(0);
    EXPECT_EQ(CellNumber(list.get(), 0), 1);
    EXPECT_EQ(list->ImageInfo()->Count(), 4);
    // Index -1 clears every image, in the handle and in the collection.
    list->Delete(-1);
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(list->ImageInfo()->Count(), 0);
    EXPECT_EQ(CellNumber(list.get(), 0), -1); // a bad index gives nothing
}

TEST(ImageList, CopiesImagesFromAnotherList)
{
    auto source = MakeOwned<TcxImageList>(nullptr);
    source->Add(Cells(3, 1).get(), nullptr);
    auto target = MakeOwned<TcxImageList>(nullptr);
    // Copying starts at source index 1, so only cells 2 and 3 arrive.
    target->CopyImages(source.get(), 1);
    ASSERT_EQ(target->Count(), 2);
    EXPECT_EQ(CellNumber(target.get(), 0), 2);
    auto assigned = MakeOwned<TcxImageList>(nullptr);
    // Assign copies all three images.
    assigned->Assign(source.get());
    EXPECT_EQ(assigned->Count(), 3);
    EXPECT_EQ(CellNumber(assigned.get(), 2), 3);
}

} // namespace

namespace {

TEST(ImageList, LoadsBitmapsOfTheProgramsTableIntoHandleAndCollection)
{
    auto strip = Cells(3, 1);
    rtl::TMemoryStream bmp;
    strip->SaveToStream(bmp);
    static std::vector<uint8_t> bytes; // the table keeps a view of them
    bytes = bmp.Bytes();
    const gdi::NamedBitmap entry { "LF_TEST_STRIP", bytes.data(), bytes.size() };
    // The registration holds for the whole process and points into the static bytes above.
    gdi::RegisterNamedBitmaps({ &entry, 1 });

    auto list = MakeOwned<TcxImageList>(nullptr);
    // The list starts at 8x8; loading with width 16 resizes it, so the 48-wide strip becomes three
    // images.
    list->SetSize(8, 8);
    ASSERT_TRUE(list->GetResource(vcl::rtBitmap, "LF_TEST_STRIP", 16, {}, vcl::clNone));
    EXPECT_EQ(list->Width(), 16);
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(list->ImageInfo()->Count(), 3);
    EXPECT_EQ(CellNumber(list.get(), 2), 3);
    // LoadImage appends the same strip again, giving six images.
    EXPECT_TRUE(list->LoadImage(win::HINSTANCE(), "LF_TEST_STRIP", vcl::clNone, 16, {}));
    EXPECT_EQ(list->Count(), 6);
    // An unknown name returns false and leaves the collection at six.
    EXPECT_FALSE(list->ResourceLoad(vcl::rtBitmap, "LF_NO_SUCH_BITMAP", vcl::clNone));
    EXPECT_EQ(list->ImageInfo()->Count(), 6);
}

} // namespace

namespace {

// A form holding one image list, streamed as form text and read back.
class TImageForm : public vcl::TComponent {
    // GetChildren reports the owned components only when this form is the root being written, so
    // the image list is streamed as its child.
    VCL_DECLARE_CLASS(TImageForm, vcl::TComponent)
    using vcl::TComponent::TComponent;
    void GetChildren(const vcl::TGetChildProc& proc, vcl::TComponent* root) override
    {
        if (root == this)
            for (int i = 0; i < ComponentCount(); ++i)
                proc(Components(i));
    }
};
VCL_IMPLEMENT_CLASS(TImageForm)

TEST(ImageList, StreamsItsImagesWithTheForm)
{
    // The reader creates components by class name, so TcxImageList must be registered first.
    vcl::RegisterClass(TcxImageList::StaticClass());
    auto form = MakeOwned<TImageForm>(nullptr);
    form->SetName("Form1");
    auto* list = vcl::Create<TcxImageList>(form.get());
    list->SetName("Images");
    list->SetCompressData(true);
    list->Add(Cells(2, 1).get(), nullptr);
    const std::string text = vcl::WriteComponentResText(form.get());
    // The form text must carry the ImageInfo property and FormatVersion 1.
    EXPECT_NE(text.find("ImageInfo"), std::string::npos) << text;
    EXPECT_NE(text.find("FormatVersion = 1"), std::string::npos) << text;

    auto copy = MakeOwned<TImageForm>(nullptr);
    vcl::ReadComponentResText(copy.get(), text);
    // The copy is found by the name given before writing.
    auto* read = dynamic_cast<TcxImageList*>(copy->FindComponent("Images"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->FormatVersion(), 1);
    ASSERT_EQ(read->Count(), 2);
    EXPECT_EQ(read->ImageInfo()->Count(), 2);
    EXPECT_EQ(CellNumber(read, 1), 2);
}

} // namespace

namespace {

// An icon of one cell whose every pixel is 0xFF0000nn.
win::HICON CellIcon(int number)
{
    // Cells(1, 1) only supplies a 16x16 bitmap; every pixel is then overwritten with the given
    // number.
    auto colour = Cells(1, 1);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            colour->ScanLine(y)[x] = 0xFF000000u | static_cast<uint32_t>(number);
    auto mask = MakeOwned<vcl::TBitmap>();
    mask->SetMonochrome(true);
    mask->SetSize(16, 16);
    // An all-black AND mask makes every colour pixel of the icon show as drawn.
    mask->Canvas()->Brush()->SetColor(vcl::clBlack);
    mask->Canvas()->FillRect({ 0, 0, 16, 16 });
    win::ICONINFO info;
    info.hbmMask = mask->Handle();
    info.hbmColor = colour->Handle();
    return win::CreateIconIndirect(&info);
}

// Icons, replacements and a handle taken over reach the stored copies too, so that what the list
// reads back, copies and streams is what it draws.
TEST(ImageList, IconsAndHandlesKeepTheStoredCopiesInStep)
{
    auto list = MakeOwned<TcxImageList>(nullptr);
    list->Add(Cells(2, 1).get(), nullptr);
    auto icon = MakeOwned<vcl::TIcon>();
    icon->SetHandle(CellIcon(7));
    // The icon goes in at index 1, between cells 1 and 2.
    list->InsertIcon(1, icon.get());
    ASSERT_EQ(list->Count(), 3);
    ASSERT_EQ(list->ImageInfo()->Count(), 3);
    EXPECT_EQ(CellNumber(list.get(), 0), 1);
    EXPECT_EQ(CellNumber(list.get(), 1), 7);
    EXPECT_EQ(CellNumber(list.get(), 2), 2);
    list->InsertIcon(9, icon.get()); // out of range: ignored
    EXPECT_EQ(list->ImageInfo()->Count(), 3);

    icon->SetHandle(CellIcon(9));
    // Replacing index 0 must change both the drawn image and the stored copy.
    list->ReplaceIcon(0, icon.get());
    ASSERT_EQ(list->ImageInfo()->Count(), 3);
    EXPECT_EQ(CellNumber(list.get(), 0), 9);
    auto info = MakeOwned<TcxImageInfo>();
    list->GetImageInfo(0, info.get());
    // The stored copy, read through TcxImageInfo, also carries number 9.
    EXPECT_EQ(info->Image()->ScanLine(3)[3] & 0xFF, 9u);

    // Another list's handle, taken over: its images are stored as well, and copy on.
    auto other = MakeOwned<vcl::TImageList>(nullptr);
    other->Add(Cells(2, 1).get(), nullptr);
    auto taken = MakeOwned<TcxImageList>(nullptr);
    // Taking over the handle fills the collection from the images already in it.
    taken->SetHandle(other->Handle());
    other->SetShareImages(true); // the handle belongs to `taken` now
    ASSERT_EQ(taken->Count(), 2);
    ASSERT_EQ(taken->ImageInfo()->Count(), 2);
    EXPECT_EQ(CellNumber(taken.get(), 1), 2);
    auto copy = MakeOwned<TcxImageList>(nullptr);
    // Assign copies from the collection built off the taken handle.
    copy->Assign(taken.get());
    EXPECT_EQ(copy->Count(), 2);
    EXPECT_EQ(CellNumber(copy.get(), 1), 2);
    taken->Dormant();
    EXPECT_EQ(CellNumber(taken.get(), 0), 1); // dormant images still read back
}

TEST(ImageList, DesignInfoAndImagesAreWrittenWhereTheyDifferFromAnAncestor)
{
    vcl::RegisterClass(TcxImageList::StaticClass());
    auto form = MakeOwned<TImageForm>(nullptr);
    form->SetName("Form1");
    auto* list = vcl::Create<TcxImageList>(form.get());
    list->SetName("Images");
    // 0x00280010 is 2621456 in decimal, the form the text writer uses.
    list->SetDesignInfo(0x00280010);
    const std::string text = vcl::WriteComponentResText(form.get());
    EXPECT_NE(text.find("DesignInfo = 2621456"), std::string::npos) << text;
    EXPECT_EQ(text.find("ImageInfo"), std::string::npos) << "no images, nothing to write: " << text;
    auto read = MakeOwned<TImageForm>(nullptr);
    vcl::ReadComponentResText(read.get(), text);
    EXPECT_EQ(dynamic_cast<TcxImageList*>(read->FindComponent("Images"))->DesignInfo(), 0x00280010);

    auto ancestor = MakeOwned<TcxImageList>(nullptr);
    ancestor->SetDesignInfo(0x00280010);
    // DesignInfo equal to the ancestor's is not written; with no ancestor it is.
    EXPECT_FALSE(list->WritesDesignInfo(ancestor.get()));
    EXPECT_TRUE(list->WritesDesignInfo(nullptr));
    list->Add(Cells(2, 1).get(), nullptr);
    EXPECT_TRUE(list->WritesImageInfo(nullptr));
    // The ancestor has no images yet, so the list's two images differ and are written.
    EXPECT_TRUE(list->WritesImageInfo(ancestor.get()));
    ancestor->Assign(list);
    // After Assign the ancestor holds the same images, so nothing is written.
    EXPECT_FALSE(list->WritesImageInfo(ancestor.get())) << "the same images as the ancestor";
    auto plain = MakeOwned<vcl::TImageList>(nullptr);
    plain->Add(Cells(2, 1).get(), nullptr);
    // A plain TImageList holding the same images also counts as equal.
    EXPECT_FALSE(list->WritesImageInfo(plain.get()));
    plain->Delete(0);
    // With one image deleted the plain list differs, so the images are written.
    EXPECT_TRUE(list->WritesImageInfo(plain.get()));
}

TEST(ImageList, LoadsABitmapByIdentifier)
{
    auto strip = Cells(2, 1);
    rtl::TMemoryStream bmp;
    strip->SaveToStream(bmp);
    static std::vector<uint8_t> bytes;
    bytes = bmp.Bytes();
    // The name "#4711" follows the Windows convention for a numeric resource identifier, here
    // 4711.
    const gdi::NamedBitmap entry { "#4711", bytes.data(), bytes.size() };
    gdi::RegisterNamedBitmaps({ &entry, 1 });
    auto list = MakeOwned<TcxImageList>(nullptr);
    ASSERT_TRUE(list->GetInstRes(win::HINSTANCE(), vcl::rtBitmap, 4711u, 16, {}, vcl::clNone));
    EXPECT_EQ(list->ImageInfo()->Count(), 2);
    EXPECT_EQ(CellNumber(list.get(), 1), 2);
    // Identifier 4712 was never registered, so loading fails.
    EXPECT_FALSE(list->GetInstRes(win::HINSTANCE(), vcl::rtBitmap, 4712u, 16, {}, vcl::clNone));
}

} // namespace
