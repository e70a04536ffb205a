/*
 * Tests TIcon and form icons against a freshly reset window system. HalfBlue builds a raw icon
 * through the GDI layer. The first test saves that icon to a memory stream, loads it into a second
 * TIcon and reads pixels back through DrawnAt. The second test registers the saved bytes as the
 * program's MAINICON before Application()->Initialize. It then asks each form's window for its big
 * icon with WM_GETICON while the form's own icon and the program icon change.
 */
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Icon.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Icon.h"
#include "platform/base/Environment.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSystem.h"

#include <gtest/gtest.h>

namespace {

using namespace vcl;

// A 32 x 32 icon: a blue square with a masked-out left half.
win::HICON HalfBlue()
{
    win::HBITMAP color = win::CreateBitmap(32, 32, 1, 32, nullptr);
    win::HBITMAP mask = win::CreateBitmap(32, 32, 1, 1, nullptr);
    gdi::Surface& c = gdi::ObjectTable::FindAs<gdi::Bitmap>(color)->Pixels();
    gdi::Surface& m = gdi::ObjectTable::FindAs<gdi::Bitmap>(mask)->Pixels();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            c.At(x, y) = x < 16 ? 0 : 0x000000FFu;
            // A white mask bit keeps the background, so columns 0 to 15 are transparent. The right
            // half has a black mask and the surface value 0x000000FF, which later reads back as
            // blue.
            m.At(x, y) = x < 16 ? gdi::kMonoWhite : 0;
        }
    win::ICONINFO info;
    info.hbmColor = color;
    info.hbmMask = mask;
    const win::HICON icon = win::CreateIconIndirect(&info);
    // The icon is still drawn after both bitmaps are deleted, so it must hold its own pixels.
    win::DeleteObject(color);
    win::DeleteObject(mask);
    return icon;
}

class IconTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts from a fresh environment and window system, so windows and
        // registrations from earlier tests do not carry over.
        win::ResetEnvironment();
        win::ResetWindowSystem();
    }
    void TearDown() override
    {
        // The application is ended while the window system its forms live in still exists. The
        // resets then run in the reverse order of SetUp.
        DoneApplication();
        win::ResetWindowSystem();
        win::ResetEnvironment();
    }

    static TColor DrawnAt(TIcon* icon, int x, int y)
    {
        TOwned<TBitmap> b = MakeOwned<TBitmap>();
        b->SetSize(32, 32);
        // A transparent icon pixel shows this white fill, so a masked pixel reads clWhite.
        b->Canvas()->Brush()->SetColor(clWhite);
        b->Canvas()->FillRect({ 0, 0, 32, 32 });
        b->Canvas()->Draw(0, 0, icon);
        return b->Canvas()->Pixels(x, y);
    }
};

TEST_F(IconTest, AnIconSavesToAFileThatLoadsBackAndBadBytesChangeNothing)
{
    TOwned<TIcon> icon = MakeOwned<TIcon>();
    icon->SetHandle(HalfBlue());
    rtl::TMemoryStream file;
    icon->SaveToStream(file);

    TOwned<TIcon> again = MakeOwned<TIcon>();
    file.SetPosition(0);
    again->LoadFromStream(file);
    EXPECT_EQ(again->Width(), 32);
    EXPECT_EQ(DrawnAt(again.get(), 5, 5), clWhite) << "the masked half shows the background";
    EXPECT_EQ(DrawnAt(again.get(), 20, 5), TColor(0xFF0000)) << "blue, as a TColor";

    rtl::TMemoryStream junk;
    junk.WriteBuffer("not an icon", 11);
    junk.SetPosition(0);
    try {
        // Eleven bytes that are not an icon must throw EInvalidGraphic with this message and keep
        // the earlier picture, which the draw below checks.
        again->LoadFromStream(junk);
        FAIL() << "junk loaded";
    } catch (const EInvalidGraphic& e) {
        EXPECT_STREQ(e.what(), "Invalid icon: Not an icon file");
    }
    EXPECT_EQ(DrawnAt(again.get(), 20, 5), TColor(0xFF0000)) << "the icon it had is kept";
}

TEST_F(IconTest, FormsShowTheirOwnIconOrTheProgramsMainIcon)
{
    // The program's "MAINICON", as the program registers it before the application starts.
    TOwned<TIcon> source = MakeOwned<TIcon>();
    source->SetHandle(HalfBlue());
    rtl::TMemoryStream file;
    source->SaveToStream(file);
    // This is static so the byte pointer handed to RegisterNamedIcons stays valid after the test
    // body returns.
    static std::vector<uint8_t> bytes;
    bytes = file.Bytes();
    const gdi::NamedIcon entry { "MAINICON", bytes.data(), bytes.size() };
    gdi::RegisterNamedIcons({ &entry, 1 });

    Application()->Initialize();
    ASSERT_FALSE(Application()->Icon()->Empty());
    // MDI children too: their icon shows in their caption and, maximised, on the frame's menu bar.
    TForm* frame = nullptr;
    Application()->CreateForm(frame);
    // The frame is an MDI form, shown first, so the fsMDIChild pass of the loop has a frame to
    // open in.
    frame->SetFormStyle(fsMDIForm);
    frame->Show();
    for (TFormStyle style : { fsNormal, fsMDIChild }) {
        SCOPED_TRACE(style == fsNormal ? "form" : "MDI child");
        TForm* form = Create<TForm>(Application());
        form->SetFormStyle(style);
        form->Show();
        auto shown = [&] {
            // WM_GETICON returns the handle as an LRESULT; it goes through uintptr_t to become an
            // HICON.
            return win::HICON(
                static_cast<uintptr_t>(win::SendMessage(form->Handle(), win::WM_GETICON, win::ICON_BIG, 0)));
        };
        EXPECT_EQ(shown(), Application()->Icon()->Handle());

        form->Icon()->SetHandle(HalfBlue());
        EXPECT_EQ(shown(), form->Icon()->Handle());
        // A null handle empties the form's icon, and the form must then show the program's icon
        // again.
        form->Icon()->SetHandle(win::HICON());
        EXPECT_EQ(shown(), Application()->Icon()->Handle()) << "an emptied icon gives the program's back";

        Application()->Icon()->SetHandle(HalfBlue());
        EXPECT_EQ(shown(), Application()->Icon()->Handle()) << "forms follow a new program icon";
        Free(form);
    }
}

} // namespace
