/*
 * Tests TImage on a ContainerTest form: how DestRect places a picture, how transparency and
 * stretching show in painted pixels, and how Canvas() creates a bitmap. AutoSize takes the size of
 * a picture loaded from a file, and a click reaches OnClick. NewImage puts an image at (10,10) on
 * the form. Picture paints a red bitmap with a blue middle half, so a sampled screen pixel tells
 * frame from middle. Rgb values are in COLORREF order: red is 0x0000FF, blue 0xFF0000.
 */
#include "platform/vcl/Image.h"
#include "platform/vcl/Panel.h"
#include "platform/base/InputState.h"
#include "tests/platform/vcl/PanelTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

using namespace vcl;
using paneltest::ContainerTest;

class ImageTest : public ContainerTest {
protected:
    TImage* NewImage(int w, int h)
    {
        TImage* i = Create<TImage>(form);
        i->SetBounds(10, 10, w, h);
        i->SetParent(form);
        return i;
    }
    // A picture of the size given: red, with a blue square of half its size in the middle.
    static TOwned<TBitmap> Picture(int w, int h)
    {
        TOwned<TBitmap> b = MakeOwned<TBitmap>();
        b->SetSize(w, h);
        b->Canvas()->Brush()->SetColor(clRed);
        b->Canvas()->FillRect({ 0, 0, w, h });
        b->Canvas()->Brush()->SetColor(clBlue);
        // The blue square runs from a quarter to three quarters of each side; for 40 x 40 that is
        // 10..30.
        b->Canvas()->FillRect({ w / 4, h / 4, w - w / 4, h - h / 4 });
        return b;
    }
};

TEST_F(ImageTest, ThePictureIsPlacedByStretchProportionalAndCenter)
{
    struct Case {
        int pw, ph;
        bool stretch, proportional, center;
        win::RECT expected;
    };
    // In a 100 x 60 control.
    const Case cases[] = {
        { 40, 20, false, false, false, { 0, 0, 40, 20 } },
        { 40, 20, false, false, true, { 30, 20, 70, 40 } },
        { 40, 20, true, false, false, { 0, 0, 100, 60 } },
        { 40, 20, true, true, false, { 0, 0, 100, 50 } },
        { 40, 20, true, true, true, { 0, 5, 100, 55 } },
        { 40, 20, false, true, false, { 0, 0, 40, 20 } }, // small pictures do not grow
        { 300, 60, false, true, false, { 0, 0, 100, 20 } },
        { 30, 90, false, true, true, { 40, 0, 60, 60 } },
        { 200, 200, false, false, true, { -50, -70, 150, 130 } },
        { 0, 0, true, true, false, { 0, 0, 100, 60 } },
    };
    TImage* image = NewImage(100, 60);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pw << "x" << c.ph << " stretch " << c.stretch << " proportional "
                                        << c.proportional << " center " << c.center);
        // A width of 0 means no picture: the graphic is cleared instead of given an empty bitmap.
        if (c.pw > 0)
            image->Picture()->SetBitmap(Picture(c.pw, c.ph).get());
        else
            image->Picture()->SetGraphic(nullptr);
        image->SetStretch(c.stretch);
        image->SetProportional(c.proportional);
        image->SetCenter(c.center);
        EXPECT_EQ(image->DestRect(), c.expected);
    }
}

TEST_F(ImageTest, TransparentPixelsShowTheParent)
{
    form->SetColor(clYellow);
    TImage* image = NewImage(40, 40);
    image->Picture()->SetBitmap(Picture(40, 40).get());
    auto pixels = Pixels();
    // The image starts at (10,10), so screen (12,12) is picture pixel (2,2) in the red frame.
    // (30,30) is (20,20), inside the blue 10..30 middle.
    EXPECT_EQ(Rgb(*pixels, 12, 12), 0x0000FFu) << "the red frame";
    EXPECT_EQ(Rgb(*pixels, 30, 30), 0xFF0000u) << "the blue middle";
    // The bottom-left pixel's colour (red) becomes transparent.
    image->SetTransparent(true);
    EXPECT_TRUE(image->Picture()->Graphic()->Transparent());
    pixels = Pixels();
    // With red transparent, (12,12) shows the yellow form, 0x00FFFF.
    EXPECT_EQ(Rgb(*pixels, 12, 12), 0x00FFFFu);
    EXPECT_EQ(Rgb(*pixels, 30, 30), 0xFF0000u);
    // A picture assigned later takes the image's transparency too.
    image->Picture()->SetBitmap(Picture(40, 40).get());
    EXPECT_TRUE(image->Picture()->Graphic()->Transparent());
    // Stretched, the picture covers the whole control.
    image->SetTransparent(false);
    image->Picture()->SetBitmap(Picture(8, 8).get());
    image->SetStretch(true);
    pixels = Pixels();
    // An 8 x 8 picture stretched to 40 x 40: screen (45,45) is control pixel (35,35), picture
    // column 7, which is red. (30,30) maps to 4, inside the blue 2..6.
    EXPECT_EQ(Rgb(*pixels, 45, 45), 0x0000FFu);
    EXPECT_EQ(Rgb(*pixels, 30, 30), 0xFF0000u);
}

TEST_F(ImageTest, TheCanvasMakesTheImageABitmapOfItsSize)
{
    form->SetColor(clYellow);
    TImage* image = NewImage(50, 30);
    EXPECT_EQ(image->Picture()->Graphic(), nullptr);
    // Asking for the canvas creates a bitmap graphic of the control's 50 x 30 size where there was
    // none.
    TCanvas* canvas = image->Canvas();
    ASSERT_NE(image->Picture()->Graphic(), nullptr);
    EXPECT_EQ(image->Picture()->Width(), 50);
    EXPECT_EQ(image->Picture()->Height(), 30);
    // Text is measured in a named font at the canvas's default size.
    canvas->Font()->SetName("MS Sans Serif");
    const int narrow = canvas->TextWidth("Group");
    EXPECT_GT(narrow, 10);
    // Trailing spaces and digits must add width, so the measure counts every character.
    EXPECT_GT(canvas->TextWidth("Group 12   "), narrow);
    // Drawing shows at once.
    canvas->Brush()->SetColor(clLime);
    canvas->FillRect({ 0, 0, 50, 30 });
    auto pixels = Pixels();
    EXPECT_EQ(Rgb(*pixels, 20, 20), 0x00FF00u);
}

TEST_F(ImageTest, AutoSizeAndPicturesFromFilesAndAClick)
{
    // The process id keeps the file name apart from other runs of this test.
    const std::string path = (std::filesystem::temp_directory_path() / ("tav-image-test-" + std::to_string(::getpid()) + ".bmp")).string();
    Picture(33, 21)->SaveToFile(path);
    TImage* image = NewImage(10, 10);
    image->SetAutoSize(true);
    image->Picture()->LoadFromFile(path);
    // The file is removed right after loading, so the load at the end must throw.
    std::filesystem::remove(path);
    EXPECT_EQ(image->Width(), 33);
    EXPECT_EQ(image->Height(), 21);
    int clicks = 0;
    image->OnClick = [&](TObject*) { ++clicks; };
    ShowAndPaint();
    // Client point (5,5) of the image is turned into a screen point for the simulated click.
    display->Click(image->ClientToScreen({ 5, 5 }));
    Application()->ProcessMessages();
    EXPECT_EQ(clicks, 1);
    EXPECT_THROW(image->Picture()->LoadFromFile(path), rtl::Exception);
}

} // namespace
