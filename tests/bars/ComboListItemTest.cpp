// The combo and list items without a shown menu: the nearest string, the list's entry numbers and
// data index, the combo's index and text, where its drop-down goes on two monitors, and the
// built-in item kinds at start-up.

#include "bars/BarGlobals.h"
#include "bars/ItemRegistry.h"
#include "bars/dxBarCombo.h"
#include "bars/dxBarContainerItem.h"
#include "bars/dxBarListItem.h"
#include "bars/dxBarManager.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/vcl/Application.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Form.h"
#include "platform/win/DisplayBackend.h"
#include "platform/base/Environment.h"
#include "platform/base/Monitors.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace bars;

// Each test gets its own headless 640 x 480 display, an initialized application, and a form that
// owns one bar manager, one combo and one list item. TearDown takes all of it down again, so no
// test sees windows or settings another left behind.
class ComboListItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        display_ = std::make_unique<win::headless::HeadlessDisplay>(win::SIZE { 640, 480 });
        // The backend goes in before the application initializes and before any form exists.
        // TearDown removes it only once the application is done.
        win::SetDisplayBackend(display_.get());
        vcl::Application()->Initialize();
        // Runs before the manager is created; the last test checks the item kinds that are
        // registered once SetUp has run.
        dxBarStartup();
        vcl::Application()->CreateForm(form_);
        manager_ = vcl::Create<TdxBarManager>(form_);
        combo_ = vcl::Create<TdxBarCombo>(form_);
        list_ = vcl::Create<TdxBarListItem>(form_);
    }
    void TearDown() override
    {
        vcl::DoneApplication();
        dxBarShutdown();
        // The backend is cleared before the display is destroyed, so it never points at a freed
        // display.
        win::SetDisplayBackend(nullptr);
        display_.reset();
        win::ResetWindowSystem();
        win::ResetEnvironment();
    }
    // Replaces the whole list: it is cleared first, then filled in the given order, so an empty
    // vector leaves no strings.
    void SetStrings(rtl::TStrings* strings, const std::vector<std::string>& values)
    {
        strings->Clear();
        for (const std::string& s : values)
            strings->Add(s);
    }

    std::unique_ptr<win::headless::HeadlessDisplay> display_;
    vcl::TForm* form_ = nullptr;
    TdxBarManager* manager_ = nullptr;
    TdxBarCombo* combo_ = nullptr;
    TdxBarListItem* list_ = nullptr;
};

// Matching ignores case. For "alpi", "Alpha" and "alps" share three characters and "ALPINE" shares
// four, so index 1 wins. For "ALPS", "alps" shares four against three for the others, so the
// result is 2.
TEST_F(ComboListItemTest, NearestStringIsTheFirstWithTheLongestCommonPrefix)
{
    SetStrings(combo_->Items(), { "Alpha", "ALPINE", "alps", "Beta", "be" });
    struct Case {
        const char* text;
        int nearest;
    };
    const Case cases[] = {
        { "al", 0 },     // equal prefixes in other cases: the first
        { "alp", 0 },    // still all three: the first
        { "alpi", 1 },   // only the second goes on
        { "ALPS", 2 },
        { "alx", 0 },    // the longest match is "al"
        { "b", 3 },      // whole text matched: the search stops at the first
        { "bet", 3 },
        { "zulu", -1 },  // no common first character
        { "", -1 },
    };
    // The streamed text names the failing case.
    for (const Case& c : cases)
        EXPECT_EQ(combo_->GetNearestItemIndex(c.text), c.nearest) << c.text;
}

TEST_F(ComboListItemTest, ItemIndexFollowsTheStringsAndTheText)
{
    SetStrings(combo_->Items(), { "one", "two", "three" });
    int changes = 0;
    combo_->OnChange = [&](rtl::TObject*) { ++changes; };
    combo_->SetItemIndex(1);
    EXPECT_EQ(combo_->Text(), "two");
    combo_->SetItemIndex(5);
    EXPECT_EQ(combo_->ItemIndex(), -1) << "an index past the strings selects nothing";
    EXPECT_EQ(combo_->Text(), "") << "and empties the text";
    combo_->SetText("THREE");
    EXPECT_EQ(combo_->ItemIndex(), 2) << "the text is looked up ignoring case";
    combo_->SetText("four");
    EXPECT_EQ(combo_->ItemIndex(), -1);
    // These calls leave "x" as the field's text before the strings are replaced, so
    // SetItemIndex(0) below picks a string equal to what the field already shows.
    combo_->SetText("two");
    combo_->SetItemIndex(-1);
    combo_->SetText("x");
    SetStrings(combo_->Items(), { "x", "y" });
    // Reset after the strings are filled, so only the change from SetItemIndex counts.
    changes = 0;
    combo_->SetItemIndex(0);
    EXPECT_EQ(changes, 1) << "choosing the string the field already shows is still a change";
    // With index 0 selected, removing both strings leaves the index beyond a count of zero.
    combo_->Items()->Delete(1);
    combo_->Items()->Delete(0);
    EXPECT_EQ(combo_->ItemIndex(), -1) << "the strings shrank below the index";
}

// Sorting turns pear, apple, fig into apple, fig, pear. The selected "pear" moves from 0 to 2 and
// the text stays.
TEST_F(ComboListItemTest, SortingKeepsTheSelectedText)
{
    SetStrings(combo_->Items(), { "pear", "apple", "fig" });
    combo_->SetItemIndex(0);
    combo_->SetSorted(true);
    EXPECT_EQ(combo_->Items()->Get(0), "apple");
    EXPECT_EQ(combo_->ItemIndex(), 2);
    EXPECT_EQ(combo_->Text(), "pear");
}

// Entries 0 to 8 get the digits 1 to 9, each after an ampersand. Entries 9 to 34 get the letters A
// to Z: entry 9 is A and entry 34, which is 9 + 25, is Z. From 35 on, the caption is left bare.
TEST_F(ComboListItemTest, EntriesAreNumberedOneToNineThenAToZThenNotAtAll)
{
    struct Case {
        int entry;
        const char* caption;
    };
    const Case cases[] = {
        { 0, "&1 s" }, { 8, "&9 s" }, { 9, "&A s" }, { 10, "&B s" }, { 34, "&Z s" }, { 35, "s" }, { 39, "s" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(list_->EntryCaption(c.entry, "s"), c.caption) << c.entry;
    list_->SetShowNumbers(false);
    EXPECT_EQ(list_->EntryCaption(0, "s"), "s");
}

// Each "-" is a separator and gets no data index. a, b, c and d are numbered 0 to 3, so item 5
// ("d") is data index 3, and item 6, past the six strings, gives -1.
TEST_F(ComboListItemTest, DataIndexCountsEntriesNotSeparators)
{
    SetStrings(list_->Items(), { "a", "-", "b", "c", "-", "d" });
    struct Case {
        int itemIndex;
        int dataIndex;
    };
    for (const Case& c : { Case { 0, 0 }, Case { 2, 1 }, Case { 3, 2 }, Case { 5, 3 }, Case { -1, -1 }, Case { 6, -1 } }) {
        list_->SetItemIndex(c.itemIndex);
        EXPECT_EQ(list_->DataIndex(), c.dataIndex) << c.itemIndex;
    }
    for (const Case& c : { Case { 0, 0 }, Case { 2, 1 }, Case { 5, 3 } }) {
        list_->SetDataIndex(c.dataIndex);
        EXPECT_EQ(list_->ItemIndex(), c.itemIndex) << c.dataIndex;
    }
    // Only four entries exist, numbered 0 to 3.
    list_->SetDataIndex(4);
    EXPECT_EQ(list_->ItemIndex(), -1) << "a number no entry has selects nothing";
    list_->Items()->Clear();
    list_->SetDataIndex(0);
    EXPECT_EQ(list_->ItemIndex(), -1);
}

TEST_F(ComboListItemTest, GetDataChangesStayQuietOnlyWhileTheHandlerRuns)
{
    // The list's own strings change inside OnGetData; after the handler, changes are heard again.
    auto* links = vcl::Create<TdxBarListItem>(form_);
    // Inside the handler the flag is up, and the list's own strings are changed from there.
    links->OnGetData = [&](rtl::TObject*) {
        EXPECT_TRUE(links->InGetData());
        links->Items()->Add("inside");
    };
    // The collection and the link are null; only the handler and the flag are looked at here.
    links->AddListedItemLinks(nullptr, 0, nullptr, true);
    EXPECT_FALSE(links->InGetData()) << "cleared after a handler that returned";
    links->OnGetData = [&](rtl::TObject*) { throw std::runtime_error("no data"); };
    // The call is not wrapped in a try, so the test passes only if the exception stays inside it;
    // gtest reports an escaping exception as a failure.
    links->AddListedItemLinks(nullptr, 0, nullptr, true);
    EXPECT_FALSE(links->InGetData()) << "and after one that raised";
}

TEST_F(ComboListItemTest, DropDownStaysOnTheMonitorThatHoldsItsPoint)
{
    // Two monitors side by side, each with a task bar at the bottom.
    ASSERT_TRUE(win::SetMonitors({ { { 0, 0, 640, 480 }, { 0, 0, 640, 450 } },
        { { 640, 0, 1280, 480 }, { 640, 0, 1280, 450 } } }));
    struct Case {
        win::POINT at;
        win::POINT expected;
        const char* what;
    };
    // The list is 120 x 100 and no row is active. Beside a menu it flips to the left when there is
    // more room there, is shifted up at the bottom, and never goes past the left or top.
    const Case cases[] = {
        { { 300, 100 }, { 300, 100 }, "fits" },
        { { 600, 100 }, { 480, 100 }, "past the first monitor's right: opens on the left" },
        { { 1250, 100 }, { 1130, 100 }, "past the second monitor's right" },
        { { 300, 420 }, { 300, 350 }, "past the bottom: shifted up" },
        { { 700, 430 }, { 700, 350 }, "the second monitor's bottom" },
        { { 660, -5 }, { 660, 0 }, "above the top" },
    };
    // Each monitor is 640 x 480 with a work area 450 high. For x = 600, adding the 120 width
    // reaches 720, past 640, so the list opens to the left at 600 - 120 = 480. For y = 420, adding
    // 100 gives 520, past 450, so the list moves up to 450 - 100 = 350. A y of -5 is moved to the
    // top, 0.
    for (const Case& c : cases) {
        int x = c.at.x, y = c.at.y;
        // x and y are changed in place; 120 and 100 are the list's width and height.
        combo_->CheckDropDownPoint(x, y, 120, 100);
        EXPECT_EQ(x, c.expected.x) << c.what;
        EXPECT_EQ(y, c.expected.y) << c.what;
    }
}

TEST_F(ComboListItemTest, TheBuiltInKindsAreRegisteredWithTheirControls)
{
    // The registry answers by position; index 7, one past the last, gives null.
    ASSERT_EQ(dxBarVisibleItemCount(), 7);
    const char* names[] = { "TdxBarButton", "TdxBarEdit", "TCustomdxBarCombo", "TdxBarCombo", "TdxBarSubItem",
        "TdxBarListItem", "TdxBarContainerItem" };
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(dxBarVisibleItemClass(i)) << i;
        EXPECT_EQ(dxBarVisibleItemClass(i)->ClassName(), names[i]);
        // Each kind must map to a control class.
        EXPECT_TRUE(dxBarControlClassOf(dxBarVisibleItemClass(i))) << names[i] << " shows somewhere";
    }
    EXPECT_EQ(dxBarVisibleItemClass(6), TdxBarContainerItem::StaticClass());
    EXPECT_FALSE(dxBarVisibleItemClass(7));
}

} // namespace
