/*
 * Exercises a bar manager's category list and groups on a real form. It covers the default
 * category and the renumbering of item categories after delete, insert, exchange and move, checked
 * against a string model over random edits. It also covers category and item visibility, and
 * streaming of the visibility lists and group members through form text. Further tests cover group
 * enabling and visibility, cycle refusal, clean-up when members die, and which background changes
 * restyle the bars. SetUp starts the application and the bar library and registers the classes
 * forms need to stream. TearDown closes the application before shutting the library down and
 * resetting the environment.
 */
#include "bars/BarGlobals.h"
#include "bars/dxBarBackgrounds.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarCategories.h"
#include "bars/dxBarGroup.h"
#include "bars/dxBarManager.h"
#include "tests/bars/FormSections.h"
#include "lookandfeel/cxResourceStrings.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Bitmap.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Form.h"
#include "platform/classes/FormStream.h"
#include "platform/classes/WeakLink.h"
#include "platform/base/Environment.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace bars;

class BarCategoriesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        vcl::Application()->Initialize();
        dxBarStartup();
        vcl::RegisterClasses({ TdxBarManager::StaticClass(), TdxBarGroup::StaticClass() });
        vcl::Application()->CreateForm(form_);
        manager_ = vcl::Create<TdxBarManager>(form_);
    }
    void TearDown() override
    {
        vcl::DoneApplication();
        dxBarShutdown();
        lookandfeel::cxResetResourceStrings();
        win::ResetWindowSystem();
        win::ResetEnvironment();
    }
    // Items are created on the fixture form, where the manager already lives, so the manager
    // counts them in ItemCount.
    TdxBarButton* NewItem(int category, TdxBarItemVisible visible = ivAlways)
    {
        auto* item = vcl::Create<TdxBarButton>(form_);
        item->SetCategory(category);
        item->SetVisible(visible);
        return item;
    }
    TdxBarManagerCategories* Categories() const { return manager_->CategoryList(); }

    vcl::TForm* form_ = nullptr;
    TdxBarManager* manager_ = nullptr;
};

TEST_F(BarCategoriesTest, ANewManagerHasTheDefaultCategoryAndDeletingTheLastOneBringsItBack)
{
    ASSERT_EQ(Categories()->Count(), 1);
    EXPECT_EQ(Categories()->Strings(0), "Default");
    // A weak link reads as dead once the item is freed, so deletion can be checked without
    // touching a dangling pointer.
    vcl::TWeakLink<TdxBarItem> item(NewItem(0));
    Categories()->Delete(0);
    EXPECT_FALSE(item.Alive()) << "deleting a category frees its items";
    EXPECT_EQ(manager_->ItemCount(), 0);
    ASSERT_EQ(Categories()->Count(), 1);
    EXPECT_EQ(Categories()->Strings(0), "Default");
    // Indexes out of range are ignored.
    Categories()->Delete(5);
    Categories()->Move(0, 3);
    Categories()->Exchange(-1, 0);
    Categories()->Insert(-1, "Before");
    Categories()->Insert(2, "Past the end");
    EXPECT_EQ(Categories()->Count(), 1);
}

// Each item remembers its category by name in a model; after every operation on the list, each
// surviving item's number must be the place of that name, and the items of a deleted category
// must be gone.
TEST_F(BarCategoriesTest, RenumberingFollowsAModelThroughRandomEdits)
{
    std::vector<std::string> model { "Default" };
    int made = 0;
    // Every new category gets a fresh name (C0, C1, …), so a name identifies one category for the
    // whole run and the model can find it by name.
    auto freshName = [&made] { return "C" + std::to_string(made++); };
    for (int i = 0; i < 3; ++i) {
        model.push_back(freshName());
        Categories()->Add(model.back());
    }
    struct Tracked {
        vcl::TWeakLink<TdxBarItem> item;
        std::string category;
    };
    std::vector<Tracked> tracked;
    // Two items per category, each remembered with its category's name at creation time.
    auto addItems = [&](int category) {
        for (int n = 0; n < 2; ++n)
            tracked.push_back({ NewItem(category), model[static_cast<size_t>(category)] });
    };
    for (int c = 0; c < 4; ++c)
        addItems(c);

    // The fixed seed makes the 300 steps run the same sequence every time, so a failure's "what"
    // text points at a repeatable step.
    std::mt19937 random(20261212);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int step = 0; step < 300; ++step) {
        const int count = static_cast<int>(model.size());
        std::string what;
        // pick(5) chooses delete, insert and exchange once each and move for the remaining two
        // values, so moves come up twice as often.
        switch (pick(5)) {
        case 0: { // delete
            const int i = pick(count);
            what = "Delete(" + std::to_string(i) + ")";
            Categories()->Delete(i);
            model.erase(model.begin() + i);
            // Deleting the only category makes the list bring back "Default", and the model does
            // the same.
            if (model.empty())
                model.push_back("Default");
            break;
        }
        case 1: { // insert at an existing place or append
            // count + 1 lets the insert place be one past the end, which appends.
            const int i = pick(count + 1);
            const std::string name = freshName();
            what = "Insert(" + std::to_string(i) + ")";
            Categories()->Insert(i, name);
            model.insert(model.begin() + i, name);
            // New items go into the inserted category at its new place.
            addItems(i);
            break;
        }
        case 2: { // exchange
            // a and b may be equal, in which case neither the list nor the model's swap changes
            // anything.
            const int a = pick(count), b = pick(count);
            what = "Exchange(" + std::to_string(a) + ", " + std::to_string(b) + ")";
            Categories()->Exchange(a, b);
            std::swap(model[static_cast<size_t>(a)], model[static_cast<size_t>(b)]);
            break;
        }
        default: { // move
            const int from = pick(count), to = pick(count);
            what = "Move(" + std::to_string(from) + ", " + std::to_string(to) + ")";
            Categories()->Move(from, to);
            // Move is modelled as erase, then insert at the target index in the shortened list.
            // For example, [A,B,C,D] with Move(0,2) gives [B,C,A,D].
            const std::string name = model[static_cast<size_t>(from)];
            model.erase(model.begin() + from);
            model.insert(model.begin() + to, name);
            break;
        }
        }
        ASSERT_EQ(Categories()->Count(), static_cast<int>(model.size())) << what;
        for (int i = 0; i < Categories()->Count(); ++i)
            ASSERT_EQ(Categories()->Strings(i), model[static_cast<size_t>(i)]) << what;
        int alive = 0;
        // A tracked item must be alive exactly when its category name is still in the model. Its
        // category number must then equal that name's index.
        for (const Tracked& t : tracked) {
            const auto place = std::find(model.begin(), model.end(), t.category);
            if (place == model.end()) {
                ASSERT_FALSE(t.item.Alive()) << what << ": an item of a deleted category lives on";
                continue;
            }
            ASSERT_TRUE(t.item.Alive()) << what;
            ASSERT_EQ(t.item->Category(), place - model.begin()) << what << " " << t.category;
            ++alive;
        }
        // The manager must hold no items beyond the tracked survivors.
        ASSERT_EQ(manager_->ItemCount(), alive) << what;
        // Topping up keeps at least two categories, so the next step has more than one place to
        // choose from.
        if (model.size() < 2) {
            model.push_back(freshName());
            Categories()->Add(model.back());
        }
    }
}

TEST_F(BarCategoriesTest, MovingTheFirstOfFourCategoriesToThirdPlaceShiftsTheTwoBetween)
{
    for (const char* name : { "B", "C", "D" })
        Categories()->Add(name);
    std::vector<TdxBarItem*> items;
    for (int c = 0; c < 4; ++c)
        items.push_back(NewItem(c));
    // Default moves from index 0 to 2, B and C each drop one place, and D stays at 3. The items'
    // numbers follow the same shift.
    Categories()->Move(0, 2);
    EXPECT_EQ(Categories()->Strings(2), "Default");
    EXPECT_EQ(items[1]->Category(), 0);
    EXPECT_EQ(items[2]->Category(), 1);
    EXPECT_EQ(items[0]->Category(), 2);
    EXPECT_EQ(items[3]->Category(), 3);
}

TEST_F(BarCategoriesTest, CategoryItemsVisibilityTouchesOnlyItemsThatFollowedTheCategory)
{
    Categories()->Add("Other");
    TdxBarItem* follows = NewItem(0);
    // Created with a visibility different from its category's setting, this item does not follow
    // later category changes.
    TdxBarItem* apart = NewItem(0, ivInCustomizing);
    TdxBarItem* elsewhere = NewItem(1);

    manager_->SetCategoryItemsVisible(0, ivNever);
    EXPECT_EQ(manager_->GetCategoryItemsVisible(0), ivNever);
    EXPECT_EQ(follows->Visible(), ivNever);
    EXPECT_EQ(apart->Visible(), ivInCustomizing) << "an item set apart keeps its visibility";
    EXPECT_EQ(elsewhere->Visible(), ivAlways);
    manager_->SetCategoryItemsVisible(0, ivAlways);
    EXPECT_EQ(follows->Visible(), ivAlways);
    EXPECT_EQ(apart->Visible(), ivInCustomizing);

    // Out of range: reads ivNever / false, writes are ignored.
    EXPECT_EQ(manager_->GetCategoryItemsVisible(7), ivNever);
    EXPECT_FALSE(manager_->GetCategoryVisible(-1));
    manager_->SetCategoryVisible(7, false);
    manager_->SetCategoryItemsVisible(7, ivNever);
    // Category 1 was never given a setting, so it reads visible.
    EXPECT_TRUE(manager_->GetCategoryVisible(1));
    EXPECT_EQ(Categories()->Data(1), nullptr) << "reading makes no record";
}

TEST_F(BarCategoriesTest, VisibilityStreamsWithTheNamesAndAppliesOnceTheFormHasLoaded)
{
    vcl::RegisterClasses({ TdxBarButton::StaticClass() });
    vcl::TForm* form = nullptr;
    vcl::Application()->CreateForm(form);
    const std::string text = R"(object fmStream: TForm
  object Manager: TdxBarManager
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'Tahoma'
    Font.Style = []
    Categories.Strings = (
      'File'
      'Hidden'
      'Tools')
    Categories.ItemsVisibles = (
      2
      0
      1)
    Categories.Visibles = (
      True
      False
      True)
    UseSystemFont = True
    DockControlHeights = (
      0
      0
      0
      0)
    object Open: TdxBarButton
      Category = 1
      Visible = ivAlways
    end
    object Kept: TdxBarButton
      Category = 1
      Visible = ivInCustomizing
    end
  end
end
)";
    // The ItemsVisibles numbers map as the checks below show: 2 reads ivAlways, 0 ivNever, 1
    // ivInCustomizing. Open is streamed as ivAlways but ends ivNever, because the category setting
    // is applied after the form has loaded. Kept differs from its category and keeps
    // ivInCustomizing.
    vcl::ReadComponentResText(form, text);
    auto* manager = static_cast<TdxBarManager*>(form->FindComponent("Manager"));
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetCategoryItemsVisible(0), ivAlways);
    EXPECT_EQ(manager->GetCategoryItemsVisible(1), ivNever);
    EXPECT_EQ(manager->GetCategoryItemsVisible(2), ivInCustomizing);
    EXPECT_FALSE(manager->GetCategoryVisible(1));
    EXPECT_TRUE(manager->GetCategoryVisible(2));
    EXPECT_EQ(manager->GetItemByName("open")->Visible(), ivNever) << "the category's setting reached it";
    EXPECT_EQ(manager->GetItemByName("Kept")->Visible(), ivInCustomizing);
    // Run-time lookups list visible categories only.
    EXPECT_EQ(manager->GetCategoryRealIndex(1), 2);
    EXPECT_EQ(manager->GetCategoryRealIndex(2), -1);

    // Written back: the lists follow the names. The item hidden by its category is written with
    // the visibility it has now.
    std::string expected = text;
    expected.replace(expected.find("      Category = 1\n      Visible = ivAlways"),
        std::string("      Category = 1\n      Visible = ivAlways").size(),
        "      Category = 1\n      Visible = ivNever");
    // Only the Manager sections are compared, each cut out of its text by the shared helper.
    EXPECT_EQ(test::ObjectSection(vcl::WriteComponentResText(form), "Manager"),
        test::ObjectSection(expected, "Manager"));
}

TEST_F(BarCategoriesTest, GroupsPassEnabledAndVisibleToNestedMembersAndRefuseCycles)
{
    TdxBarItem* a = NewItem(0);
    TdxBarItem* b = NewItem(0);
    TdxBarGroup* outer = manager_->CreateGroup();
    TdxBarGroup* inner = manager_->CreateGroup();
    EXPECT_EQ(outer->Owner(), form_);
    EXPECT_EQ(manager_->GroupCount(), 2);
    outer->Add(a);
    outer->Add(inner);
    inner->Add(b);
    outer->Add(a);
    outer->Add(form_); // neither an item nor a group
    outer->Add(nullptr);
    // The second add of a, the form and null are all ignored, leaving a and inner.
    EXPECT_EQ(outer->Count(), 2);

    outer->SetEnabled(false);
    EXPECT_FALSE(a->Enabled());
    EXPECT_FALSE(b->Enabled()) << "the member group's items too";
    EXPECT_FALSE(manager_->LockUpdate()) << "the update lock is given back";
    outer->SetVisible(ivInCustomizing);
    EXPECT_EQ(b->Visible(), ivInCustomizing);

    // Adding outer to inner would close a loop through outer, and adding inner to itself is a
    // direct loop. Both throw and leave inner with its one member.
    for (TdxBarGroup* cycle : { outer, inner }) {
        try {
            inner->Add(cycle);
            ADD_FAILURE() << "a recursive group was accepted";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), "You cannot create recursive groups");
        }
    }
    EXPECT_EQ(inner->Count(), 1);

    // A member that dies leaves its groups; a group that dies leaves the manager and its parent.
    vcl::Free(b);
    EXPECT_EQ(inner->Count(), 0);
    vcl::Free(inner);
    EXPECT_EQ(outer->Count(), 1);
    EXPECT_EQ(manager_->GroupCount(), 1);
    EXPECT_EQ(outer->Index(), 0);
}

TEST_F(BarCategoriesTest, GroupsStreamTheirMembersByName)
{
    vcl::RegisterClasses({ TdxBarButton::StaticClass() });
    vcl::TForm* form = nullptr;
    vcl::Application()->CreateForm(form);
    const std::string text = R"(object fmGroups: TForm
  object Manager: TdxBarManager
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'Tahoma'
    Font.Style = []
    Categories.Strings = (
      'Default')
    UseSystemFont = True
    DockControlHeights = (
      0
      0
      0
      0)
    object Open: TdxBarButton
      Category = 0
      Visible = ivAlways
    end
    object Save: TdxBarButton
      Category = 0
      Visible = ivAlways
    end
    object FileGroup: TdxBarGroup
      Enabled = False
      Items = (
        'Save'
        'Missing'
        'Open')
    end
    object EmptyGroup: TdxBarGroup
    end
  end
end
)";
    vcl::ReadComponentResText(form, text);
    auto* manager = static_cast<TdxBarManager*>(form->FindComponent("Manager"));
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->GroupCount(), 2);
    TdxBarGroup* group = manager->Groups(0);
    ASSERT_EQ(group->Count(), 2) << "a name the form lacks is skipped";
    EXPECT_EQ(group->Items(0), form->FindComponent("Save"));
    EXPECT_EQ(group->Items(1), form->FindComponent("Open"));
    EXPECT_FALSE(group->Enabled());

    std::string expected = text;
    const std::string missing = "        'Missing'\n";
    // Only members that resolved are written back, so the expected text drops the unknown name.
    // EmptyGroup still counts as a group.
    expected.erase(expected.find(missing), missing.size());
    EXPECT_EQ(test::ObjectSection(vcl::WriteComponentResText(form), "Manager"),
        test::ObjectSection(expected, "Manager"));
}

TEST_F(BarCategoriesTest, OnlyAPictureChangingRestylesTheBars)
{
    TdxBarBackgrounds* backgrounds = manager_->Backgrounds();
    vcl::TBitmap empty;
    vcl::TBitmap picture;
    picture.SetSize(4, 4);
    int restyles = 0;
    // The bar picture's changes reach the manager's style change through the backgrounds.
    vcl::TNotifyEvent count = [&restyles](rtl::TObject*) { ++restyles; };
    const vcl::TNotifyEvent original = backgrounds->Bar()->OnChange;
    // The handler is wrapped rather than replaced, so the manager's own change handler still runs
    // after the counter.
    backgrounds->Bar()->OnChange = [&](rtl::TObject* sender) {
        count(sender);
        original(sender);
    };
    backgrounds->SetBar(&empty);
    EXPECT_EQ(restyles, 0) << "empty over empty";
    backgrounds->SetBar(&picture);
    EXPECT_EQ(restyles, 1);
    EXPECT_FALSE(backgrounds->Bar()->Empty());
    backgrounds->SetBar(nullptr);
    EXPECT_EQ(restyles, 2) << "clearing a picture repaints";
    EXPECT_TRUE(backgrounds->Bar()->Empty());
    backgrounds->SetSubMenu(&picture);
    EXPECT_EQ(restyles, 2) << "the sub-menu picture is read when a sub-menu next shows";
    EXPECT_FALSE(backgrounds->SubMenu()->Empty());
}

} // namespace
