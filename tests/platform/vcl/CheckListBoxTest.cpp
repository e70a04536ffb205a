/*
 * Tests a checkable list box by simulating pointer and keyboard input on a screen fixture.
 * MakeList puts a four-row list on the form and counts OnClickCheck calls in checks, and Box gives
 * the screen point of a row's check box. The first test walks through toggling, selecting,
 * disabled rows and grayed states, and checks that states stay with their rows when rows are
 * inserted, deleted or cleared. The second test compares a cut of the screen against a golden
 * image.
 */
#include "platform/vcl/CheckListBox.h"
#include "platform/base/VirtualKeys.h"
#include "tests/platform/vcl/ListTestSupport.h"
#include "tests/support/golden/Golden.h"

#include <string>
#include <vector>

namespace {

using namespace vcl;
using listtest::ScreenTest;

class CheckListBoxTest : public ScreenTest {
protected:
    // Pump runs after setup so the window is built and laid out before any test asks for item
    // rectangles.
    TCheckListBox* MakeList()
    {
        TCheckListBox* list = Create<TCheckListBox>(form);
        list->SetBounds(8, 8, 140, 90);
        list->SetParent(form);
        for (const char* s : { "Standard", "Formatting", "Status bar", "Main menu" })
            list->Items()->Add(s);
        list->OnClickCheck = [this](rtl::TObject*) { ++checks; };
        Pump();
        return list;
    }
    // Six pixels in from the row's left edge, at its vertical middle, lands on the check box
    // rather than the text.
    win::POINT Box(TCheckListBox* list, int i)
    {
        const win::RECT r = list->ItemRect(i);
        return At(list, r.left + 6, (r.top + r.bottom) / 2);
    }
    // Incremented once per check-box toggle reported through OnClickCheck.
    int checks = 0;
};

TEST_F(CheckListBoxTest, ClicksOnTheBoxAndSpaceToggleRowsThatAreEnabled)
{
    TCheckListBox* list = MakeList();
    display->Click(Box(list, 1));
    Pump();
    EXPECT_TRUE(list->Checked(1));
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(checks, 1);
    // A click on the text only selects.
    display->Click(At(list, 80, (list->ItemRect(2).top + list->ItemRect(2).bottom) / 2));
    Pump();
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_FALSE(list->Checked(2));
    Key(win::VK_SPACE);
    EXPECT_TRUE(list->Checked(2));
    EXPECT_EQ(checks, 2);

    // Row 3 is disabled, so the click below must leave it unchecked and must not raise checks.
    list->SetItemEnabled(3, false);
    display->Click(Box(list, 3));
    Pump();
    EXPECT_FALSE(list->Checked(3)) << "a disabled row keeps its state";
    // A double click on a box is two toggles.
    display->DoubleClick(Box(list, 0));
    Pump();
    EXPECT_FALSE(list->Checked(0));
    EXPECT_EQ(checks, 4);

    // With AllowGrayed, a click on the already checked row 1 moves it to grayed rather than
    // unchecked.
    list->SetAllowGrayed(true);
    display->Click(Box(list, 1));
    Pump();
    EXPECT_EQ(list->State(1), cbGrayed);

    // States follow their rows when rows come and go.
    list->Items()->Insert(0, "New");
    EXPECT_EQ(list->State(2), cbGrayed);
    EXPECT_TRUE(list->Checked(3));
    list->Items()->Delete(1);
    EXPECT_EQ(list->State(1), cbGrayed);
    // An index past the end throws rather than returning a default state.
    EXPECT_THROW(list->Checked(9), rtl::EListError);
    // Clear drops the stored states as well, so a row added afterwards starts unchecked.
    list->Items()->Clear();
    list->Items()->Add("again");
    EXPECT_FALSE(list->Checked(0));
}

TEST_F(CheckListBoxTest, CheckListLooksClassic)
{
    TCheckListBox* list = MakeList();
    list->SetChecked(0, true);
    list->SetAllowGrayed(true);
    list->SetState(2, cbGrayed);
    list->SetItemEnabled(3, false);
    list->SetChecked(3, true);
    list->SetItemIndex(1);
    list->SetFocus();
    auto pixels = Pixels(form->Handle());
    ASSERT_TRUE(pixels);
    auto screen = display->Snapshot();
    const win::POINT origin = form->ClientToScreen({ 0, 0 });
    // 156 by 106 covers the 140 by 90 list placed at 8,8, plus an 8-pixel margin on every side.
    gdi::Surface cut(156, 106);
    for (int y = 0; y < 106; ++y)
        for (int x = 0; x < 156; ++x)
            cut.At(x, y) = screen->At(origin.x + x, origin.y + y);
    EXPECT_GOLDEN(cut, "vcl/list-checkboxes");
}

} // namespace
