// The wheel on a unit's page, as a user turns it over the program's window: the page scrolls
// down and back up with every pixel as a fresh repaint draws it, and it scrolls as well while
// one of its edits has the focus.

#include "tests/app/AppFixture.h"

#include "platform/gdi/PngFile.h"
#include "platform/gdi/Surface.h"
#include "platform/vcl/ScrollBox.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/DisplayInput.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"
#include "skin/SUIEdit.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace apptest {
namespace {

class ScrollTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        AddUnit(0, "AV400.map");
        CreateMain();
        main->Show();
        PressConnect(1);
        ASSERT_TRUE(ReadEnds());
        // The first group's page shows 100 ms after the read.
        Advance(100);
        ASSERT_GT(main->sbMainArea->VertScrollBar()->Range(), main->sbMainArea->ClientHeight())
            << "the page is taller than its area";
        overPage = { main->sbMainArea->ClientWidth() / 2, main->sbMainArea->ClientHeight() / 2 };
        win::ClientToScreen(main->sbMainArea->Handle(), &overPage);
        win::InputMouseMove(overPage);
        Advance(0);
    }
    void Wheel(int notches)
    {
        for (int i = 0; i < std::abs(notches); ++i)
            win::InputMouseWheel(notches < 0 ? -win::WHEEL_DELTA : win::WHEEL_DELTA, overPage);
        Advance(0);
        win::UpdateWindow(main->Handle());
    }
    int Position() const { return main->sbMainArea->VertScrollBar()->Position(); }
    // The pixels of the main window that differ from what a repaint of all of it draws; both
    // pictures go to the test's folder when any do.
    int StalePixels(const std::string& name)
    {
        const auto live = win::GetTopLevelPixels(main->Handle());
        gdi::Surface shown(live->Width(), live->Height());
        std::memcpy(shown.Bits(), live->Bits(), live->StrideBytes() * static_cast<size_t>(live->Height()));
        win::RedrawWindow(main->Handle(), nullptr, win::HRGN(),
            win::RDW_INVALIDATE | win::RDW_ERASE | win::RDW_FRAME | win::RDW_ALLCHILDREN | win::RDW_UPDATENOW);
        int stale = 0;
        for (int y = 0; y < shown.Height(); ++y)
            for (int x = 0; x < shown.Width(); ++x)
                if ((shown.At(x, y) & 0xFFFFFF) != (live->At(x, y) & 0xFFFFFF))
                    ++stale;
        if (stale) {
            gdi::WritePng(shown, name + "-shown.png");
            gdi::WritePng(*live, name + "-repainted.png");
        }
        return stale;
    }
    win::POINT overPage {};
};

TEST_F(ScrollTest, TenNotchesDownAndUpLeaveThePageAsARepaintDrawsIt)
{
    Wheel(-10);
    EXPECT_EQ(Position(), main->sbMainArea->VertScrollBar()->Range() - main->sbMainArea->ClientHeight())
        << "ten notches reach the bottom";
    EXPECT_EQ(StalePixels("scrolled-down"), 0);
    // Back up one notch at a time: each moves the pixels down, over those not yet moved.
    for (int i = 0; i < 10; ++i)
        Wheel(1);
    EXPECT_EQ(Position(), 0);
    EXPECT_EQ(StalePixels("scrolled-back"), 0);
}

TEST_F(ScrollTest, TheWheelScrollsThePageWhileOneOfItsEditsHasTheFocus)
{
    skin::TsuiEdit* edit = nullptr;
    for (int i = 0; i < main->sbMainArea->ControlCount() && !edit; ++i) {
        auto* e = dynamic_cast<skin::TsuiEdit*>(main->sbMainArea->Controls(i));
        if (e && e->Visible() && e->Enabled() && e->Top() >= 0
            && e->Top() + e->Height() <= main->sbMainArea->ClientHeight())
            edit = e;
    }
    ASSERT_NE(edit, nullptr);
    Click(edit);
    Advance(0);
    ASSERT_EQ(win::GetFocus(), edit->Handle());
    const std::string text = edit->Text();

    Wheel(-2);
    EXPECT_GT(Position(), 0);
    const int down = Position();
    Wheel(1);
    EXPECT_LT(Position(), down);
    EXPECT_EQ(win::GetFocus(), edit->Handle()) << "the edit keeps the focus";
    EXPECT_EQ(edit->Text(), text);
}

} // namespace
} // namespace apptest
