// The data-aware picture over a blob column, and the hidden window controls paint copies with.

#include "platform/dbctrls/DBImage.h"
#include "platform/rtl/Streams.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/PaintControl.h"
#include "platform/win/ButtonControl.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"
#include "tests/platform/vcl/DBControlFixture.h"

namespace {

using namespace vcl;

// Renders a w by h bitmap filled with one colour and returns its saved bytes as a string, ready to
// be written into a blob field or loaded back.
std::string BmpBytes(int w, int h, TColor color)
{
    TOwned<TBitmap> b = MakeOwned<TBitmap>();
    b->SetSize(w, h);
    b->Canvas()->Brush()->SetColor(color);
    b->Canvas()->FillRect({ 0, 0, w, h });
    rtl::TStringStream s;
    b->SaveToStream(s);
    return s.DataString();
}

class DBImageTest : public vcltest::DBControlTest {
protected:
    // The picture column of record 1 gets a 40 by 30 picture before any control exists. The image
    // is created unbound so each test can choose when to bind it, and the edit is there to take
    // focus away from the image.
    void SetUp() override
    {
        DBControlTest::SetUp();
        table->Open();
        table->Edit();
        // Right after Open the cursor is on record 1, so that record gets the picture; First
        // returns there after the Post.
        table->FieldByName("picture")->SetValue(BmpBytes(40, 30, 0x0000FF));
        table->Post();
        table->First();
        image = Create<TDBImage>(form);
        image->SetBounds(10, 10, 100, 80);
        image->SetParent(form);
        other = Create<TEdit>(form);
        other->SetBounds(10, 120, 100, other->Height());
        other->SetParent(form);
    }
    void Bind()
    {
        // The data source is set before the field name, so the field can be looked up as soon as
        // it is named.
        image->SetDataSource(source);
        image->SetDataField("picture");
    }
    std::unique_ptr<gdi::Surface> Shown() { return Pixels(image->Handle()); }

    TDBImage* image = nullptr;
    TEdit* other = nullptr;
};

TEST_F(DBImageTest, ShowsTheBlobsPictureCentredAndFollowsTheRecord)
{
    Bind();
    ShowForm();
    ASSERT_TRUE(image->PictureLoaded());
    EXPECT_EQ(image->Picture()->Width(), 40);
    auto shot = Shown();
    // The picture is 40 by 30 inside a 100 by 80 control, so the centre of the shot falls inside
    // it, while the point at 4, 4 falls outside.
    const int cx = shot->Width() / 2, cy = shot->Height() / 2;
    EXPECT_EQ(vcltest::ColorAt(*shot, cx, cy), 0x0000FFu) << "red in the middle";
    EXPECT_NE(vcltest::ColorAt(*shot, 4, 4), 0x0000FFu) << "centred, not at the corner";
    table->Next();
    EXPECT_EQ(image->Picture()->Graphic(), nullptr) << "a null blob shows nothing";

    // Without AutoDisplay the field's name stands in until the picture is asked for.
    image->SetAutoDisplay(false);
    table->First();
    EXPECT_FALSE(image->PictureLoaded());
    display->DoubleClick(At(image, 20, 20));
    Pump();
    EXPECT_TRUE(image->PictureLoaded());
    EXPECT_EQ(image->Picture()->Width(), 40);
}

TEST_F(DBImageTest, ANewPictureIsPostedAndEscapeTakesItBack)
{
    Bind();
    ShowForm();
    // The 8 by 6 bitmap is kept alive by the owned pointer for the whole test, because SetGraphic
    // only receives its raw pointer.
    TOwned<TBitmap> blue = MakeOwned<TBitmap>();
    rtl::TStringStream bytes(BmpBytes(8, 6, 0xFF0000));
    blue->LoadFromStream(bytes);

    image->SetFocus();
    Pump();
    image->Picture()->SetGraphic(blue.get());
    EXPECT_EQ(table->State(), dsEdit) << "a new picture edits the record";
    // Escape throws away the new picture and loads the 40-wide one from the field again.
    display->PressKey(win::VK_ESCAPE);
    Pump();
    EXPECT_EQ(image->Picture()->Width(), 40) << "Escape reads the field again";

    image->Picture()->SetGraphic(blue.get());
    // Focus moves to the other control before the Post, and Refresh then reads the row back from
    // the file, so the 8 by 6 size comes from the stored blob.
    other->SetFocus();
    Pump();
    table->Post();
    table->Refresh();
    EXPECT_EQ(image->Picture()->Width(), 8);
    EXPECT_EQ(image->Picture()->Height(), 6);

    // Read-only: the picture may change on screen, the record does not.
    image->SetReadOnly(true);
    image->Picture()->SetGraphic(nullptr);
    EXPECT_EQ(table->State(), dsBrowse);
}

TEST_F(DBImageTest, ABlobThatIsNoPictureRaisesAndShowsNothing)
{
    table->Edit();
    // The blob bytes cannot be read as a bitmap.
    table->FieldByName("picture")->SetValue(std::string("not a bitmap"));
    table->Post();
    image->SetDataSource(source);
    // The error surfaces when the field is bound and the blob is read, and the picture is left
    // without a graphic.
    EXPECT_ANY_THROW(image->SetDataField("picture"));
    EXPECT_EQ(image->Picture()->Graphic(), nullptr);
    // The next record's blob is read without an exception, and it shows nothing either.
    table->Next();
    EXPECT_EQ(image->Picture()->Graphic(), nullptr);
}

TEST_F(DBImageTest, PaintControlMakesAHiddenWindowOfItsClassOnDemand)
{
    ShowForm();
    // Constructing the control makes no window; Handle creates a hidden window of the named class
    // as a child of the owner's window.
    TPaintControl paint(other, "BUTTON");
    paint.SetCtl3DButton(true);
    EXPECT_FALSE(paint.HandleAllocated());
    const win::HWND h = paint.Handle();
    ASSERT_TRUE(h);
    EXPECT_EQ(paint.Handle(), h) << "made once";
    EXPECT_FALSE(win::IsWindowVisible(h));
    EXPECT_EQ(win::GetParent(h), other->Handle()) << "under its owner's window";
    // The check state round trip shows the hidden window is a working button.
    win::SendMessage(h, win::BM_SETCHECK, win::BST_CHECKED, 0);
    EXPECT_EQ(win::SendMessage(h, win::BM_GETCHECK, 0, 0), win::BST_CHECKED);
    // Destroying the window does not stop a later Handle call from making a new one.
    paint.DestroyHandle();
    EXPECT_FALSE(win::IsWindow(h));
    EXPECT_TRUE(paint.Handle()) << "made again when asked";
    RegisterDBImageClasses();
    EXPECT_NE(GetClass("TDBImage"), nullptr);
}

} // namespace
