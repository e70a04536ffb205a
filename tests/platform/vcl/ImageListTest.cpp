#include "platform/vcl/ImageList.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Create.h"

#include <gtest/gtest.h>

#include <string>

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

class ImageListTest : public ::testing::Test {
protected:
    ImageListTest()
        : list(MakeOwned<TImageList>(nullptr))
    {
        list->SetSize(4, 4);
        PaintStrip(strip);
        dest.SetSize(10, 10);
        dest.Canvas()->Brush()->SetColor(clYellow);
        dest.Canvas()->FillRect({ 0, 0, 10, 10 });
    }
    TOwned<TImageList> list;
    TBitmap strip;
    TBitmap dest;
};

TEST_F(ImageListTest, AddMaskedCutsCellsAndDrawsTransparently)
{
    EXPECT_EQ(list->AddMasked(&strip, clWhite), 0);
    EXPECT_EQ(list->Count(), 2);
    list->Draw(dest.Canvas(), 1, 1, 1);
    EXPECT_EQ(dest.Canvas()->Pixels(1, 1), clYellow); // the white corner is transparent
    EXPECT_EQ(dest.Canvas()->Pixels(2, 2), clBlue);
    EXPECT_EQ(dest.Canvas()->Pixels(5, 5), clYellow); // nothing outside the cell
    list->Draw(dest.Canvas(), 0, 0, 7); // out of range: nothing
    list->Draw(dest.Canvas(), 0, 0, -1);

    TBitmap copy;
    list->GetBitmap(0, &copy);
    ASSERT_EQ(copy.Width(), 4);
    ASSERT_EQ(copy.Height(), 4);
    EXPECT_EQ(copy.Canvas()->Pixels(3, 3), clRed);

    EXPECT_EQ(list->AddMasked(nullptr, clWhite), -1);
    list->Delete(0);
    EXPECT_EQ(list->Count(), 1);
    EXPECT_THROW(list->Delete(5), rtl::EInvalidOperation);
    list->SetWidth(8); // a new size empties the list
    EXPECT_EQ(list->Count(), 0);
}

TEST_F(ImageListTest, DisabledImagesAreEmbossedInTheThreeDColours)
{
    list->AddMasked(&strip, clWhite);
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
    list->RegisterChanges(&a); // once only
    list->AddMasked(&strip, clWhite);
    EXPECT_EQ(log, "ab");

    list->BeginUpdate();
    list->Add(&strip, nullptr);
    list->SetBkColor(clBlack);
    list->Delete(0);
    EXPECT_EQ(log, "ab");
    list->EndUpdate();
    EXPECT_EQ(log, "abab"); // one notice for the whole update

    b.reset(); // a freed link leaves the list
    list->Clear();
    EXPECT_EQ(log, "ababa");

    // A handler that takes another link away: that link is not called any more.
    TChangeLink c;
    c.OnChange = [&](TObject*) { log += 'c'; };
    a.OnChange = [&](TObject*) {
        log += 'a';
        list->UnRegisterChanges(&c);
    };
    list->RegisterChanges(&c);
    log.clear();
    list->Add(&strip, nullptr);
    EXPECT_EQ(log, "a");

    list.reset();
    EXPECT_EQ(a.Sender(), nullptr); // the list told its links it is gone
}

} // namespace
