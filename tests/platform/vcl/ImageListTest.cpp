/*
 * Tests TImageList on 4 x 4 cells. The fixture paints an 8 x 4 two-cell strip (red, blue, each
 * with a white top-left pixel) and a 10 x 10 yellow destination, so a transparent pixel reads
 * clYellow after Draw. AddMasked with clWhite cuts the strip into cells and masks those corners.
 * Colours reads each image back through GetBitmap and samples pixel (2,2), so the order of images
 * can be compared as a list of colours. Other tests cover change links and BeginUpdate/EndUpdate
 * batching, drawing styles, loading from registered named bitmaps and files, and whether a handle
 * is owned or shared.
 */
#include "platform/vcl/ImageList.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/BmpFile.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/NamedBitmaps.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/Create.h"
#include "tests/platform/rtl/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using namespace vcl;

// Two 4 x 4 cells side by side: a red square and a blue one, each with a white corner pixel.
void PaintStrip(TBitmap& b)
{
    b.SetSize(8, 4);
    b.Canvas()->Brush()->SetColor(clRed);
    b.Canvas()->FillRect({ 0, 0, 4, 4 });
    b.Canvas()->Brush()->SetColor(clBlue);
    b.Canvas()->FillRect({ 4, 0, 8, 4 });
    b.Canvas()->SetPixels(0, 0, clWhite);
    b.Canvas()->SetPixels(4, 0, clWhite);
}

// A one-cell picture of one colour, with a white top-left corner.
void PaintCell(TBitmap& b, TColor color)
{
    b.SetSize(4, 4);
    b.Canvas()->Brush()->SetColor(color);
    b.Canvas()->FillRect({ 0, 0, 4, 4 });
    b.Canvas()->SetPixels(0, 0, clWhite);
}

class ImageListTest : public ::testing::Test {
protected:
    ImageListTest()
        : list(MakeOwned<TImageList>(nullptr))
    {
        // Cells are 4 x 4, so an 8-pixel-wide picture yields two images.
        list->SetSize(4, 4);
        PaintStrip(strip);
        dest.SetSize(10, 10);
        dest.Canvas()->Brush()->SetColor(clYellow);
        dest.Canvas()->FillRect({ 0, 0, 10, 10 });
    }
    // The colour of each image's middle, in list order.
    std::vector<TColor> Colours() const
    {
        // Pixel (2,2) lies inside every cell and away from the white corner, so it gives the
        // cell's fill colour.
        std::vector<TColor> out;
        for (int i = 0; i < list->Count(); ++i) {
            TBitmap b;
            list->GetBitmap(i, &b);
            out.push_back(b.Canvas()->Pixels(2, 2));
        }
        return out;
    }
    TOwned<TImageList> list;
    TBitmap strip;
    TBitmap dest;
};

TEST_F(ImageListTest, AddMaskedCutsCellsAndDrawsTransparently)
{
    // The return value is the index of the first image added; the strip adds two.
    EXPECT_EQ(list->AddMasked(&strip, clWhite), 0);
    EXPECT_EQ(list->Count(), 2);
    // Image 1 (blue) is drawn at (1,1), so it covers (1,1) to (4,4). Its corner lands on (1,1),
    // and (5,5) is just past it.
    list->Draw(dest.Canvas(), 1, 1, 1);
    EXPECT_EQ(dest.Canvas()->Pixels(1, 1), clYellow); // the white corner is transparent
    EXPECT_EQ(dest.Canvas()->Pixels(2, 2), clBlue);
    EXPECT_EQ(dest.Canvas()->Pixels(5, 5), clYellow); // nothing outside the cell
    // Index 7 is past the two images and -1 is below them; both draws must leave dest untouched.
    list->Draw(dest.Canvas(), 0, 0, 7); // out of range: nothing
    list->Draw(dest.Canvas(), 0, 0, -1);

    TBitmap copy;
    list->GetBitmap(0, &copy);
    ASSERT_EQ(copy.Width(), 4);
    ASSERT_EQ(copy.Height(), 4);
    EXPECT_EQ(copy.Canvas()->Pixels(3, 3), clRed);

    // A null bitmap adds nothing and returns -1 rather than an index.
    EXPECT_EQ(list->AddMasked(nullptr, clWhite), -1);
    list->Delete(0);
    EXPECT_EQ(list->Count(), 1);
    EXPECT_THROW(list->Delete(5), rtl::EInvalidOperation);
    // Changing the cell size clears the list, because existing cells no longer fit.
    list->SetWidth(8); // a new size empties the list
    EXPECT_EQ(list->Count(), 0);
}

TEST_F(ImageListTest, DisabledImagesAreEmbossedInTheThreeDColours)
{
    list->AddMasked(&strip, clWhite);
    // Image 0 is drawn at (2,2) with enabled false. Cell pixel (1,1) lands on (3,3) in the shadow
    // colour. The highlight copy sits one pixel down and right, so cell pixel (3,3) lights (6,6)
    // outside the 2..5 cell.
    list->Draw(dest.Canvas(), 2, 2, 0, false);
    const TColor shadow = static_cast<TColor>(ColorToRGB(clBtnShadow));
    const TColor light = static_cast<TColor>(ColorToRGB(clBtnHighlight));
    EXPECT_EQ(dest.Canvas()->Pixels(3, 3), shadow);
    EXPECT_EQ(dest.Canvas()->Pixels(6, 6), light); // the highlight shows one pixel down and right
    EXPECT_EQ(dest.Canvas()->Pixels(2, 2), clYellow); // the transparent corner stays
    EXPECT_EQ(dest.Canvas()->Pixels(8, 8), clYellow);
    // The canvas's own brush is in force again afterwards.
    dest.Canvas()->FillRect({ 0, 0, 1, 1 });
    EXPECT_EQ(dest.Canvas()->Pixels(0, 0), clYellow);
}

TEST_F(ImageListTest, ChangeLinksHearEveryChangeAndOutliveTheList)
{
    std::string log;
    TChangeLink a;
    auto b = std::make_unique<TChangeLink>();
    a.OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, list.get());
        log += 'a';
    };
    b->OnChange = [&](TObject*) { log += 'b'; };
    list->RegisterChanges(&a);
    list->RegisterChanges(b.get());
    // Registering the same link twice must not make it hear each change twice, so "ab" and not
    // "aab".
    list->RegisterChanges(&a); // once only
    list->AddMasked(&strip, clWhite);
    EXPECT_EQ(log, "ab");

    // Between BeginUpdate and EndUpdate three changes are held back; EndUpdate sends one notice to
    // each link.
    list->BeginUpdate();
    list->Add(&strip, nullptr);
    list->SetBkColor(clBlack);
    list->Delete(0);
    EXPECT_EQ(log, "ab");
    list->EndUpdate();
    EXPECT_EQ(log, "abab"); // one notice for the whole update

    // Destroying link b unregisters it, so Clear notifies only a.
    b.reset(); // a freed link leaves the list
    list->Clear();
    EXPECT_EQ(log, "ababa");

    // A handler that takes another link away: that link is not called any more.
    TChangeLink c;
    c.OnChange = [&](TObject*) { log += 'c'; };
    a.OnChange = [&](TObject*) {
        log += 'a';
        // Link a is registered before c and is called first. Removing c during that notice must
        // stop c being called in the same round.
        list->UnRegisterChanges(&c);
    };
    list->RegisterChanges(&c);
    log.clear();
    list->Add(&strip, nullptr);
    EXPECT_EQ(log, "a");

    list.reset();
    // Destroying the list clears the sender each link holds.
    EXPECT_EQ(a.Sender(), nullptr); // the list told its links it is gone
}

TEST_F(ImageListTest, ImagesAreInsertedMovedAndReplacedInPlace)
{
    int changes = 0;
    // changes counts OnChange calls; it is zeroed after setup so only the six calls below count.
    list->OnChange = [&](TObject*) { ++changes; };
    list->AddMasked(&strip, clWhite); // red, blue
    TBitmap green, yellow;
    PaintCell(green, clLime);
    PaintCell(yellow, clYellow);
    changes = 0;
    list->Insert(1, &green, nullptr);
    EXPECT_EQ(Colours(), (std::vector<TColor> { clRed, clLime, clBlue }));
    // Move takes image 0 out and puts it at index 2: red, lime, blue becomes lime, blue, red.
    // Move(2, 0) undoes it.
    list->Move(0, 2);
    EXPECT_EQ(Colours(), (std::vector<TColor> { clLime, clBlue, clRed }));
    list->Move(2, 0);
    EXPECT_EQ(Colours(), (std::vector<TColor> { clRed, clLime, clBlue }));
    list->InsertMasked(3, &strip, clWhite); // a strip inserts every cell, in order
    EXPECT_EQ(Colours(), (std::vector<TColor> { clRed, clLime, clBlue, clRed, clBlue }));
    // Yellow goes in at 0: yellow, red, lime, blue, red, blue. Then index 4 (red) is replaced by
    // lime.
    list->InsertMasked(0, &yellow, clWhite);
    list->ReplaceMasked(4, &green, clWhite);
    EXPECT_EQ(Colours(), (std::vector<TColor> { clYellow, clRed, clLime, clBlue, clLime, clBlue }));
    EXPECT_EQ(changes, 6) << "one notice per call";
    // The masked corners stay transparent wherever the images went.
    list->Draw(dest.Canvas(), 0, 0, 0);
    // Image 4 is now lime. Drawn at (5,5), its masked corner leaves (5,5) yellow while (6,6) shows
    // lime.
    list->Draw(dest.Canvas(), 5, 5, 4);
    EXPECT_EQ(dest.Canvas()->Pixels(0, 0), clYellow);
    EXPECT_EQ(dest.Canvas()->Pixels(5, 5), clYellow);
    EXPECT_EQ(dest.Canvas()->Pixels(6, 6), clLime);

    // With six images, index 7 is out of range for Insert, 6 for Move's target and -1 for
    // ReplaceMasked. None of the three may change the count.
    EXPECT_THROW(list->Insert(7, &green, nullptr), rtl::EInvalidOperation);
    EXPECT_THROW(list->Move(0, 6), rtl::EInvalidOperation);
    EXPECT_THROW(list->ReplaceMasked(-1, &green, clWhite), rtl::EInvalidOperation);
    EXPECT_EQ(list->Count(), 6);
}

TEST_F(ImageListTest, DrawingStyleBlendsAndImageTypeDrawsTheMask)
{
    list->AddMasked(&strip, clWhite);
    list->SetBlendColor(clBlack);
    list->SetDrawingStyle(dsSelected);
    list->Draw(dest.Canvas(), 0, 0, 0);
    // The pixel is read as a COLORREF: the low byte is red. With black as blend colour, dsSelected
    // leaves red at about half, and green and blue at zero.
    const win::COLORREF half = static_cast<win::COLORREF>(dest.Canvas()->Pixels(2, 2));
    EXPECT_NEAR(static_cast<int>(half & 0xFF), 0x80, 1) << "red blended half with black";
    EXPECT_EQ(half & 0xFFFF00, 0u);
    EXPECT_EQ(dest.Canvas()->Pixels(0, 0), clYellow);

    list->SetDrawingStyle(dsNormal);
    // itMask draws the mask instead of the image: masked pixels white, kept pixels black.
    list->SetImageType(itMask);
    list->Draw(dest.Canvas(), 5, 5, 1);
    EXPECT_EQ(dest.Canvas()->Pixels(5, 5), clWhite) << "transparent in the mask";
    EXPECT_EQ(dest.Canvas()->Pixels(7, 7), clBlack);
}

TEST_F(ImageListTest, ImagesLoadFromTheProgramsBitmapsAndFiles)
{
    TBitmap wide;
    wide.SetSize(12, 4);
    wide.Canvas()->Brush()->SetColor(clRed);
    wide.Canvas()->FillRect({ 0, 0, 4, 4 });
    wide.Canvas()->Brush()->SetColor(clLime);
    wide.Canvas()->FillRect({ 4, 0, 8, 4 });
    wide.Canvas()->Brush()->SetColor(clBlue);
    wide.Canvas()->FillRect({ 8, 0, 12, 4 });
    wide.Canvas()->SetPixels(0, 0, clWhite);
    // The 12 x 4 red/lime/blue picture is written as a 24-bit BMP and registered under a name. The
    // bytes are static so the registered pointer stays valid after the test.
    static const std::vector<uint8_t> bytes
        = gdi::WriteBmp(gdi::ObjectTable::FindAs<gdi::Bitmap>(wide.Handle())->Pixels(), 24);
    const std::array entries { gdi::NamedBitmap { "IMAGELIST_TEST_STRIP", bytes.data(), bytes.size() } };
    gdi::RegisterNamedBitmaps(entries);

    // GetResource makes the list the resource's size.
    list->AddMasked(&strip, clWhite);
    // The lower-case name still finds the bitmap registered in upper case. The two strip images
    // added first are gone afterwards, leaving the three cells of the resource.
    ASSERT_TRUE(list->GetResource(rtBitmap, "imagelist_test_strip", 4, {}, clWhite));
    EXPECT_EQ(Colours(), (std::vector<TColor> { clRed, clLime, clBlue }));
    list->Draw(dest.Canvas(), 0, 0, 0);
    EXPECT_EQ(dest.Canvas()->Pixels(0, 0), clYellow) << "masked by the colour asked for";

    // ResourceLoad adds at the list's own size; FileLoad reads a file.
    ASSERT_TRUE(list->ResourceLoad(rtBitmap, "IMAGELIST_TEST_STRIP", clNone));
    EXPECT_EQ(list->Count(), 6);
    TempDir dir;
    wide.SaveToFile(dir / "strip.bmp");
    ASSERT_TRUE(list->FileLoad(rtBitmap, dir / "strip.bmp", clNone));
    EXPECT_EQ(list->Count(), 9);
    EXPECT_EQ(Colours()[8], clBlue);

    // What is not there, or not a bitmap, loads nothing and changes nothing.
    EXPECT_FALSE(list->GetResource(rtBitmap, "NO_SUCH_BITMAP", 8, {}, clNone));
    // The name exists, but as a bitmap, so asking for an icon fails.
    EXPECT_FALSE(list->ResourceLoad(rtIcon, "IMAGELIST_TEST_STRIP", clNone));
    EXPECT_FALSE(list->FileLoad(rtBitmap, dir / "missing.bmp", clNone));
    EXPECT_EQ(list->Count(), 9);
    EXPECT_EQ(list->Width(), 4);
}

TEST_F(ImageListTest, AListTakesAHandleAndLeavesASharedOneAlone)
{
    // TImageList derives from TDragImageList.
    EXPECT_TRUE(TImageList::StaticClass()->InheritsFrom(TDragImageList::StaticClass()));
    const win::HIMAGELIST raw = win::ImageList_Create(8, 6, win::ILC_COLOR32 | win::ILC_MASK, 2, 2);
    TBitmap cell;
    cell.SetSize(8, 6);
    win::ImageList_Add(raw, cell.Handle(), win::HBITMAP());
    {
        TOwned<TImageList> shared = MakeOwned<TImageList>(nullptr);
        // Sharing is set before the handle is taken, so the component does not destroy it when
        // freed.
        shared->SetShareImages(true);
        shared->SetHandle(raw);
        // Width, height and count are read from the raw handle: 8 x 6 and the one image added
        // above.
        EXPECT_EQ(shared->Width(), 8);
        EXPECT_EQ(shared->Height(), 6);
        EXPECT_EQ(shared->Count(), 1);
    }
    EXPECT_EQ(win::ImageList_GetImageCount(raw), 1) << "a shared handle outlives the component";
    // This list does not share, so the handle is its own. Once the list is freed, the handle
    // reports no images.
    list->SetHandle(raw);
    list.reset();
    EXPECT_EQ(win::ImageList_GetImageCount(raw), 0) << "an owned handle goes with it";
}

} // namespace
