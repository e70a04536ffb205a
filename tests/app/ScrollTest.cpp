// The wheel on a unit's page, as a user turns it over the program's window: the page scrolls
// down and back up with every pixel as a fresh repaint draws it, and it scrolls as well while
// one of its rows has the focus, unless the pointer rests on that row. With three units the list
// of group selectors scrolls too: the wheel turns whichever lies under the pointer.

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
#include "platform/base/VirtualKeys.h"
#include "settings/Device.h"
#include "settings/SettingDropDown.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "skin/SUIComboBox.h"
#include "skin/SUIEdit.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace apptest {
namespace {

class ScrollTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        AddUnits(unitCount);
        CreateMain();
        main->Show();
        PressConnect(unitCount);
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
    int unitCount = 1;
};

// Three units: the list of group selectors is longer than its area.
class ScrollThreeUnitsTest : public ScrollTest {
protected:
    ScrollThreeUnitsTest() { unitCount = 3; }
    static win::POINT CentreOf(vcl::TWinControl* control)
    {
        win::POINT p { control->ClientWidth() / 2, control->ClientHeight() / 2 };
        win::ClientToScreen(control->Handle(), &p);
        return p;
    }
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

// The wheel comes to the focused row wherever the pointer is. Turned over an empty part of the
// page it scrolls the page by the wheel's own amount, once per notch, and changes no setting:
// neither the focused edit nor a drop-down whose list was opened and closed again with Esc.
// Over the focused drop-down it steps the choice and the page stays.
TEST_F(ScrollTest, TheWheelScrollsThePageUnderThePointerAndStepsOnlyTheDropDownUnderIt)
{
    const std::string saved = ::testing::TempDir() + "/scroll-" + std::to_string(::getpid()) + ".RUV";
    auto save = [&] {
        settings::SaveSettingsFile(main->CurrentDevice()->GetSettings(), saved);
        std::ifstream in(saved);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    settings::TSettings& unit = main->CurrentDevice()->GetSettings();
    auto& fanMode = dynamic_cast<settings::TSettingDropDown&>(unit.FindSettingByName("Fan Mode"));
    ASSERT_NE(fanMode.GetCombo(), nullptr);
    skin::TsuiEdit* edit = nullptr;
    for (int i = 0; i < main->sbMainArea->ControlCount() && !edit; ++i) {
        auto* e = dynamic_cast<skin::TsuiEdit*>(main->sbMainArea->Controls(i));
        if (e && e->Visible() && e->Enabled() && e->Top() >= 0
            && e->Top() + e->Height() <= main->sbMainArea->ClientHeight())
            edit = e;
    }
    ASSERT_NE(edit, nullptr);
    // A column of the page that no row covers, so that none scrolls under the pointer.
    win::POINT empty {};
    for (int x = main->sbMainArea->ClientWidth() - 5; x > 0 && !empty.x; x -= 5) {
        bool covered = false;
        for (int i = 0; i < main->sbMainArea->ControlCount(); ++i) {
            const vcl::TControl* c = main->sbMainArea->Controls(i);
            covered = covered || (c->Visible() && x >= c->Left() && x < c->Left() + c->Width());
        }
        if (!covered)
            empty = { x, main->sbMainArea->ClientHeight() / 2 };
    }
    ASSERT_NE(empty.x, 0);
    win::ClientToScreen(main->sbMainArea->Handle(), &empty);

    struct Case {
        const char* what;
        vcl::TWinControl* row;
        bool closeAList; // the click opens the row's list; Esc closes it
        bool overRow; // the pointer rests on the row, else on the empty column
    };
    const Case cases[] = {
        { "edit, pointer away", edit, false, false },
        { "drop-down after Esc, pointer away", fanMode.GetCombo(), true, false },
        { "drop-down after Esc, pointer over it", fanMode.GetCombo(), true, true },
    };
    for (const Case& c : cases) {
        main->sbMainArea->VertScrollBar()->SetPosition(0);
        Advance(0);
        Click(c.row);
        Advance(0);
        if (c.closeAList)
            PressKey(win::VK_ESCAPE);
        Advance(0);
        ASSERT_EQ(win::GetFocus(), c.row->Handle()) << c.what;
        const std::string text = edit->Text();
        const int fan = fanMode.GetValue();
        const std::string before = save();
        if (c.overRow) {
            overPage = { c.row->Width() / 2, c.row->Height() / 2 };
            win::ClientToScreen(c.row->Handle(), &overPage);
        } else {
            overPage = empty;
        }
        win::InputMouseMove(overPage);
        Advance(0);

        const int notch = c.overRow ? 0 : win::WHEEL_DELTA;
        Wheel(-1);
        EXPECT_EQ(Position(), notch) << c.what;
        EXPECT_EQ(fanMode.GetValue() != fan, c.overRow) << c.what;
        Wheel(-1);
        EXPECT_EQ(Position(), 2 * notch) << c.what;
        Wheel(1);
        EXPECT_EQ(Position(), notch) << c.what;
        EXPECT_EQ(win::GetFocus(), c.row->Handle()) << c.what << ": the row keeps the focus";
        EXPECT_EQ(edit->Text(), text) << c.what;
        if (!c.overRow) {
            EXPECT_EQ(fanMode.GetValue(), fan) << c.what;
            EXPECT_EQ(save(), before) << c.what << ": a save writes what it wrote before";
        }
    }
    std::filesystem::remove(saved);
}

// With the focus on the page or on a selector, the wheel scrolls what lies under the pointer: the
// selector list over the list, else the page (the device-wide strip below has nothing to
// scroll), one notch of 120 px at a time as far as the area goes, and only that area.
TEST_F(ScrollThreeUnitsTest, TheWheelScrollsTheSelectorListOrThePageUnderThePointer)
{
    // A lower window leaves the list more to scroll than one notch.
    main->SetHeight(main->Height() - 200);
    Advance(0);
    vcl::TScrollBox* list = main->sbSettingsGroups;
    vcl::TScrollBox* page = main->sbMainArea;
    ASSERT_TRUE(list->VertScrollBar()->IsScrollBarVisible());
    ASSERT_EQ(list->VertScrollBar()->Position(), 0);
    // The list scrolls as far as the bottom of its lowest selector: more than one notch, less
    // than two, so that the second notch scrolls only what is left.
    int listBottom = 0;
    for (int i = 0; i < list->ControlCount(); ++i)
        if (list->Controls(i)->Visible())
            listBottom = std::max(listBottom, list->Controls(i)->Top() + list->Controls(i)->Height());
    const int listEnd = listBottom - list->ClientHeight();
    ASSERT_GT(listEnd, win::WHEEL_DELTA);
    ASSERT_LT(listEnd, 2 * win::WHEEL_DELTA);
    ASSERT_EQ(list->VertScrollBar()->Range() - list->ClientHeight(), listEnd) << "the list's end";
    ASSERT_FALSE(main->sbGlobalArea->VertScrollBar()->IsScrollBarVisible());
    vcl::TWinControl* edit = nullptr;
    for (int i = 0; i < page->ControlCount() && !edit; ++i) {
        auto* e = dynamic_cast<skin::TsuiEdit*>(page->Controls(i));
        if (e && e->Visible() && e->Enabled() && e->Top() >= 0
            && e->Top() + e->Height() <= page->ClientHeight())
            edit = e;
    }
    ASSERT_NE(edit, nullptr);
    auto* selector = dynamic_cast<vcl::TWinControl*>(list->Controls(0));
    ASSERT_NE(selector, nullptr);

    struct Case {
        const char* what;
        vcl::TWinControl* focus;
        vcl::TScrollBox* pointer; // the area the pointer rests on
        vcl::TScrollBox* scrolled;
    };
    const Case cases[] = {
        { "page focused, pointer on the list", edit, list, list },
        { "page focused, pointer on the page", edit, page, page },
        { "page focused, pointer on the strip", edit, main->sbGlobalArea, page },
        { "selector focused, pointer on the page", selector, page, page },
        { "selector focused, pointer on the list", selector, list, list },
    };
    for (const Case& c : cases) {
        list->VertScrollBar()->SetPosition(0);
        page->VertScrollBar()->SetPosition(0);
        Click(c.focus);
        Advance(0);
        ASSERT_EQ(win::GetFocus(), c.focus->Handle()) << c.what;
        ASSERT_EQ(list->VertScrollBar()->Position(), 0) << c.what;
        ASSERT_EQ(page->VertScrollBar()->Position(), 0) << c.what;
        ASSERT_GT(page->VertScrollBar()->Range() - page->ClientHeight(), 120) << c.what << ": the page's end";
        overPage = CentreOf(c.pointer);
        win::InputMouseMove(overPage);
        Advance(0);
        vcl::TScrollBox* still = c.scrolled == list ? page : list;
        // Two notches down reach the list's end: the second scrolls only what is left of it.
        const int end = c.scrolled->VertScrollBar()->Range() - c.scrolled->ClientHeight();
        const int positions[] = { 120, std::min(240, end), std::min(240, end) - 120 };
        const int notches[] = { -1, -1, 1 };
        for (int i = 0; i < 3; ++i) {
            Wheel(notches[i]);
            EXPECT_EQ(c.scrolled->VertScrollBar()->Position(), positions[i]) << c.what << ", notch " << i;
            EXPECT_EQ(still->VertScrollBar()->Position(), 0) << c.what << ", notch " << i;
        }
        EXPECT_EQ(win::GetFocus(), c.focus->Handle()) << c.what << ": the focus stays";
    }
}

} // namespace
} // namespace apptest
