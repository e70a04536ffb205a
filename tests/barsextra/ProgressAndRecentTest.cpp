// The progress item's range, steps and bar, and the recent-entries list's order, limit, texts and
// removal on click.

#include "bars/dxBarButton.h"
#include "barsextra/dxBarMRUListItem.h"
#include "barsextra/dxBarProgressItem.h"
#include "platform/classes/FormStream.h"
#include "tests/barsextra/ExtItemsFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace barsextra::testing {
namespace {

// Tests the progress item and the recent-entries list item, each created on the fixture's form.
// The progress tests set a range, step and position and check StepIt and StepBy, including
// wrapping, clamping and sums near the int limits. They then put items on a bar with OnBar and
// ShowBar to measure and count the pixels of the drawn bar. The recent-entries tests build each
// list with the List helper and read it back with Texts, newest entry first. They cover order,
// limits, reading from form text, removal after a click and shortened captions.
class ProgressItemTest : public ExtItemsFixture { };

TEST_F(ProgressItemTest, StepItWrapsAtEitherEndAndClamps)
{
    // The expected column is the position after one StepIt. A step past the maximum wraps to the
    // excess, then clamps up to the minimum: 95 + 10 = 105 is 5 over 100, and with minimum 50 the
    // 5 becomes 50. In the last case the true sum 2·INT_MIN + 5 lies 2^31 − 5 below the minimum,
    // and INT_MAX minus that is 4.
    struct Case {
        const char* name;
        int min, max, step, position, expected;
    };
    const Case cases[] = {
        { "past the maximum wraps to the excess", 0, 100, 10, 95, 5 },
        { "the wrapped value is clamped to the minimum", 50, 100, 10, 95, 50 },
        { "inside the range", 0, 100, 10, 50, 60 },
        { "below the minimum wraps from the maximum", 0, 100, -10, 5, 95 },
        { "an empty range stays put", 7, 7, 10, 7, 7 },
        { "near 2^31 the sum does not overflow", 0, INT_MAX, INT_MAX, INT_MAX - 1, INT_MAX - 1 },
        { "nor the difference below", INT_MIN, INT_MAX, INT_MIN, INT_MIN + 5, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh item for each case, so no range or position carries over from the case before.
        auto* p = vcl::Create<TdxBarProgressItem>(form_);
        p->SetParams(c.min, c.max);
        p->SetStep(c.step);
        p->SetPosition(c.position);
        // Checks that the start position was taken as given, so the expected value tests only the
        // step.
        ASSERT_EQ(p->Position(), c.position);
        p->StepIt();
        EXPECT_EQ(p->Position(), c.expected);
        // Whatever the wrap does, the result must stay inside [Min, Max].
        EXPECT_LE(p->Min(), p->Position());
        EXPECT_LE(p->Position(), p->Max());
    }
}

TEST_F(ProgressItemTest, LimitsKeepThePositionInside)
{
    // The defaults come first: lowered border, maximum 100, step 10.
    auto* p = vcl::Create<TdxBarProgressItem>(form_);
    EXPECT_EQ(p->BorderStyle(), sbsLowered);
    EXPECT_EQ(p->Max(), 100);
    EXPECT_EQ(p->Step(), 10);
    // A maximum of −5 pulls the minimum and the position down to −5 with it.
    p->SetMax(-5);
    EXPECT_EQ(p->Min(), -5);
    EXPECT_EQ(p->Max(), -5);
    EXPECT_EQ(p->Position(), -5);
    // A minimum of 150 lifts the maximum and the position to 150.
    p->SetMin(150);
    EXPECT_EQ(p->Max(), 150);
    EXPECT_EQ(p->Position(), 150);
    // The position of 150 clamps to the new maximum of 10.
    p->SetParams(0, 10);
    EXPECT_EQ(p->Position(), 10);
    p->SetParams(20, 5); // a maximum below the minimum lowers the minimum
    EXPECT_EQ(p->Min(), 5);
    EXPECT_EQ(p->Position(), 5);
    p->SetParams(INT_MIN, INT_MAX);
    p->SetPosition(INT_MAX - 1);
    // From INT_MAX − 1, a StepBy of 10 stops at INT_MAX. StepIt in the first test wraps instead.
    p->StepBy(10);
    EXPECT_EQ(p->Position(), INT_MAX);
    p->SetPosition(INT_MIN + 1);
    p->StepBy(INT_MIN);
    EXPECT_EQ(p->Position(), INT_MIN);
}

TEST_F(ProgressItemTest, AZeroWidthItemGetsAHundredAndFiftyPixelBar)
{
    // Two items keep the zero width: one with a caption and one without. The third has a fixed
    // width of 200.
    auto* withCaption = vcl::Create<TdxBarProgressItem>(form_);
    withCaption->SetCaption("Reading");
    auto* bare = vcl::Create<TdxBarProgressItem>(form_);
    bare->SetShowCaption(false);
    auto* fixed = vcl::Create<TdxBarProgressItem>(form_);
    fixed->SetCaption("Reading");
    fixed->SetSize(TdxBarStatic::siWidth, 200);
    for (TdxBarItem* item : std::initializer_list<TdxBarItem*> { withCaption, bare, fixed })
        OnBar(item);
    ShowBar();
    // Links are looked up by index, in the order the items were put on the bar.
    auto control = [&](int i) { return dynamic_cast<TdxBarProgressControl*>(links_->Items(i)->Control()); };
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(control(i));
    EXPECT_EQ(control(0)->BarWidth(), 150);
    EXPECT_EQ(control(1)->BarWidth(), 150);
    // Over the static control's width, the default width adds the 150-pixel bar plus 2 with a
    // caption, or plus 4 without one.
    EXPECT_EQ(control(0)->GetDefaultWidth() - control(0)->TdxBarStaticControl::GetDefaultWidth(), 152);
    EXPECT_EQ(control(1)->GetDefaultWidth() - control(1)->TdxBarStaticControl::GetDefaultWidth(), 154);
    // With a fixed width, the bar gets what is left of 200 after the caption's auto width and 2
    // more pixels.
    EXPECT_EQ(control(2)->BarWidth(), 200 - control(2)->GetAutoWidth() - 2);
    // The bar ends at the row's right edge inside the border, centred across the row.
    const win::RECT row = control(0)->ItemRect();
    const win::RECT bar = control(0)->BarRect();
    EXPECT_EQ(bar.right, row.right - control(0)->GetBorderWidth() - 2);
    EXPECT_EQ(bar.right - bar.left, 150);
    // Equal gaps above and below mean the bar is centred vertically in the row.
    EXPECT_EQ(bar.top - row.top, row.bottom - bar.bottom);
}

TEST_F(ProgressItemTest, AnEmptyRangeDrawsAnEmptyBar)
{
    auto* p = vcl::Create<TdxBarProgressItem>(form_);
    p->SetSmooth(true);
    p->SetColor(vcl::clRed);
    p->SetParams(5, 5);
    OnBar(p);
    // Each style pass shows a new bar and frees it at the end, so the next ShowBar starts fresh.
    for (const TdxBarManagerStyle style : { bmsStandard, bmsFlat }) {
        manager_->SetStyle(style);
        TRowBar* bar = ShowBar();
        auto* control = dynamic_cast<TdxBarProgressControl*>(links_->Items(0)->Control());
        ASSERT_TRUE(control);
        // Counts the pixels that are exactly red, ignoring the top byte of each value.
        auto redPixels = [&] {
            bar->Invalidate();
            bar->Update();
            const auto shot = Picture(bar->Handle(), 0);
            int red = 0;
            for (int y = 0; y < shot->Height(); ++y)
                for (int x = 0; x < shot->Width(); ++x)
                    red += (shot->At(x, y) & 0xFFFFFF) == 0xFF0000 ? 1 : 0;
            return red;
        };
        EXPECT_EQ(redPixels(), 0) << "Min = Max: nothing filled";
        p->SetParams(0, 10);
        p->SetPosition(10);
        const win::RECT b = control->BarRect();
        // At full position every pixel of BarRect is red, and no red falls outside it.
        EXPECT_EQ(redPixels(), (b.right - b.left) * (b.bottom - b.top)) << "full: the whole bar";
        // Puts the range back to empty so the next style starts with an empty bar.
        p->SetParams(5, 5);
        vcl::Free(bar);
    }
}

class RecentEntriesTest : public ExtItemsFixture {
protected:
    // The limit is 0 while the texts go in, so none are dropped; the requested limit is applied
    // afterwards.
    TdxBarMRUListItem* List(const std::vector<std::string>& texts, int max = 5)
    {
        auto* list = vcl::Create<TdxBarMRUListItem>(form_);
        list->SetMaxItemCount(0);
        for (const std::string& t : texts)
            list->Items()->Add(t);
        list->SetMaxItemCount(max);
        return list;
    }
    // Copies the entries in list order; index 0 is the newest.
    static std::vector<std::string> Texts(const TdxBarMRUListItem* list)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list->Items()->Count(); ++i)
            out.push_back(list->Items()->Get(i));
        return out;
    }
    using Strings = std::vector<std::string>;
};

TEST_F(RecentEntriesTest, NewestFirstWithinTheLimit)
{
    // It is static so the lambdas, which capture nothing, can still refer to it.
    static rtl::TObject unitB;
    struct Case {
        const char* name;
        Strings initial;
        int max;
        std::function<void(TdxBarMRUListItem*)> change;
        Strings expected;
    };
    const Case cases[] = {
        { "a known text moves to the top", { "a", "b", "c" }, 5, [](auto* l) { l->AddItem("b", nullptr); },
            { "b", "a", "c" } },
        { "a new text drops the oldest", { "a", "b", "c", "d", "e" }, 5, [](auto* l) { l->AddItem("f", nullptr); },
            { "f", "a", "b", "c", "d" } },
        { "no limit keeps every entry", { "a", "b", "c", "d", "e" }, 0, [](auto* l) { l->AddItem("f", nullptr); },
            { "f", "a", "b", "c", "d", "e" } },
        { "a lower limit deletes from the end", { "a", "b", "c", "d", "e" }, 5,
            [](auto* l) { l->SetMaxItemCount(2); }, { "a", "b" } },
        { "a negative limit is no limit", { "a", "b", "c" }, 5,
            [](auto* l) {
                // A negative limit is stored as 0, the value that means no limit.
                l->SetMaxItemCount(-3);
                EXPECT_EQ(l->MaxItemCount(), 0);
                l->AddItem("d", nullptr);
            },
            { "d", "a", "b", "c" } },
        { "found by its object, the entry keeps its text", { "a", "b", "c" }, 5,
            [](auto* l) {
                // The object is tied to entry "b". AddItem finds that entry by the object and
                // moves it to the top, and the entry keeps the text "b".
                l->Items()->SetObjects(1, &unitB);
                l->AddItem("B renamed", &unitB);
            },
            { "b", "a", "c" } },
        { "removed by text, then by object", { "a", "b", "c" }, 5,
            [](auto* l) {
                // The object goes on "c". "a" is then removed by its text and "c" by the object,
                // leaving only "b".
                l->Items()->SetObjects(2, &unitB);
                l->RemoveItem("a", nullptr);
                l->RemoveItem("", &unitB);
            },
            { "b" } },
        { "an empty text and no object remove nothing", { "a", "b" }, 5, [](auto* l) { l->RemoveItem("", nullptr); },
            { "a", "b" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TdxBarMRUListItem* list = List(c.initial, c.max);
        c.change(list);
        EXPECT_EQ(Texts(list), c.expected);
    }
}

// A form holds at most MaxItemCount entries once read, in whichever order its properties come.
TEST_F(RecentEntriesTest, AListReadFromAFormKeepsItsLimit)
{
    // Eight entries, 'a' to 'h', in the text form of a form resource.
    const std::string eight
        = "    Items.Strings = (\n      'a'\n      'b'\n      'c'\n      'd'\n      'e'\n      'f'\n"
          "      'g'\n      'h')\n";
    struct Case {
        const char* name;
        std::string properties;
        size_t count;
    };
    // Without a MaxItemCount line the limit is 5. A limit of 3 keeps three entries whether it is
    // read before or after the entries.
    const Case cases[] = {
        { "the default limit", eight, 5 },
        { "a limit read before the entries", "    MaxItemCount = 3\n" + eight, 3 },
        { "a limit read after the entries", eight + "    MaxItemCount = 3\n", 3 },
        { "no limit", eight + "    MaxItemCount = 0\n", 8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vcl::TForm* holder = nullptr;
        // Each case reads into a new holder form, freed at the end of the case.
        vcl::Application()->CreateForm(holder);
        vcl::ReadComponentResText(holder,
            "object Holder: TForm\n  object Recent: TdxBarMRUListItem\n" + c.properties + "  end\nend\n");
        auto* list = dynamic_cast<TdxBarMRUListItem*>(holder->FindComponent("Recent"));
        ASSERT_TRUE(list);
        const Strings all { "a", "b", "c", "d", "e", "f", "g", "h" };
        // The entries kept are always the first count of 'a'..'h'; the extra ones are dropped from
        // the end.
        EXPECT_EQ(Texts(list), Strings(all.begin(), all.begin() + static_cast<long>(c.count)));
        vcl::Free(holder);
    }
}

TEST_F(RecentEntriesTest, AChosenEntryIsRemovedAfterItsClick)
{
    struct Case {
        const char* name;
        bool removeOnClick;
        bool customizing;
        std::function<void(TdxBarMRUListItem*)> handler;
        Strings expected;
    };
    // Removal goes by the chosen text, not by the index. After the handler adds "z", "b" sits at
    // index 2 and is still the one removed. If the handler already removed it, nothing else goes.
    const Case cases[] = {
        { "removed", true, false, nullptr, { "a", "c" } },
        { "kept without RemoveItemOnClick", false, false, nullptr, { "a", "b", "c" } },
        { "kept while customizing", true, true, nullptr, { "a", "b", "c" } },
        { "a handler that clears the list", true, false, [](auto* l) { l->Items()->Clear(); }, {} },
        { "a handler that adds an entry: the chosen text goes", true, false,
            [](auto* l) { l->AddItem("z", nullptr); }, { "z", "a", "c" } },
        { "a handler that already removed it", true, false, [](auto* l) { l->RemoveItem("b", nullptr); },
            { "a", "c" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three entries under the default limit of 5.
        TdxBarMRUListItem* list = List({ "a", "b", "c" });
        list->SetRemoveItemOnClick(c.removeOnClick);
        std::vector<int> chosen;
        // Records ItemIndex at the moment of the click, then runs the case's handler, which may
        // change the list before the removal.
        list->OnClick = [&](rtl::TObject*) {
            chosen.push_back(list->ItemIndex());
            if (c.handler)
                c.handler(list);
        };
        // The entries as a menu shows them; the menu closes before the chosen one runs.
        TdxBarItemLinks entries(manager_);
        // One button per entry is created. The links are deleted before the click, while the
        // buttons stay in Buttons().
        list->AddListedItemLinks(&entries, 0, nullptr, true);
        ASSERT_EQ(list->Buttons().size(), 3u);
        list->DeleteListedItemLinks(&entries, 0);
        if (c.customizing)
            manager_->Customizing(true);
        // Clicks the second entry, "b", at index 1.
        list->Buttons()[1]->DirectClick();
        if (c.customizing)
            manager_->Customizing(false);
        // In every case the handler ran exactly once, with index 1.
        EXPECT_EQ(chosen, std::vector<int> { 1 });
        EXPECT_EQ(Texts(list), c.expected);
        // After a removal the selection is reset to −1.
        if (c.removeOnClick && !c.customizing) {
            EXPECT_EQ(list->ItemIndex(), -1);
        }
        // Clears the item list before the next case.
        list->ClearItemList();
    }
}

TEST_F(RecentEntriesTest, LongPathsShowShortened)
{
    // A path of more than 10000 characters.
    const std::string huge = "/srv/" + std::string(10000, 'x') + "/unit.RUV";
    TdxBarMRUListItem* list = List({ "Devices.xml", huge });
    TdxBarItemLinks entries(manager_);
    list->AddListedItemLinks(&entries, 0, nullptr, true);
    ASSERT_EQ(list->Buttons().size(), 2u);
    // Captions get a numbered accelerator prefix, here "&1 ".
    EXPECT_EQ(list->Buttons()[0]->Caption(), "&1 Devices.xml");
    const std::string shown = list->Buttons()[1]->Caption();
    // The shown caption is cut to under 400 characters with an ellipsis.
    EXPECT_LT(shown.size(), 400u);
    EXPECT_NE(shown.find("..."), std::string::npos);
    EXPECT_EQ(list->Items()->Get(1), huge) << "the list keeps the whole text";
    list->DeleteListedItemLinks(&entries, 0);
}

} // namespace
} // namespace barsextra::testing
