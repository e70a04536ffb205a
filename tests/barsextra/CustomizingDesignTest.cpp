// The Customize dialog of a manager in design mode, driven by a designer double: the category
// and command popups with their confirmations and keys, dragging categories, the All commands
// page, the Groups page, and the editors they open.
// The dialogs read their form resources from the clone (TAV_SOURCE_DIR).

#include "tests/barsextra/CustomizingFixture.h"
#include "tests/barsextra/DesignerDouble.h"

#include "bars/dxBarCombo.h"
#include "bars/dxBarGroup.h"
#include "bars/dxBarPopupMenu.h"
#include "barsextra/dxBarStatic.h"
#include "bars/dxBarSubItem.h"
#include "bars/dxBarSubMenuControl.h"
#include "barsextra/dxBarAddGroupItemsEd.h"
#include "barsextra/dxBarItemEd.h"
#include "platform/base/SysColors.h"
#include "barsextra/dxBarNameEd.h"
#include "barsextra/dxBarPopupMenuEd.h"
#include "platform/base/VirtualKeys.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Label.h"
#include "platform/win/ListBoxControl.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarItemLink.h"
#include "platform/vcl/CheckBox.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/SpeedButton.h"
#include "platform/win/Sound.h"
#include "tests/support/golden/Golden.h"

#include <algorithm>
#include <initializer_list>

namespace {

using namespace barsextra;
using namespace barsextra::testing;
using namespace bars;

// Fixture that rebuilds the manager on a form switched to design mode, so the Customize dialog
// shows its design-only pages and popups. The manager starts with one category that the tests read
// as "Default", and three more are added, so the indexes are 0 Default, 1 File, 2 Edit, 3 View.
class CustomizingDesignTest : public CustomizingFixture {
protected:
    // Replaces the fixture's manager with one created after the form was put in design mode, then
    // adds File, Edit and View behind the category the manager starts with. The assertion stops
    // every test at once if the new manager does not report design mode.
    void SetUp() override
    {
        CustomizingFixture::SetUp();
        vcl::Free(manager_);
        form_->SetDesigning(true);
        manager_ = vcl::Create<TdxBarManager>(form_);
        manager_->Categories()->Add("File");
        manager_->Categories()->Add("Edit");
        manager_->Categories()->Add("View");
        ASSERT_TRUE(manager_->IsDesigning());
    }
    // Ends customizing before the fixture tears down, while the manager built in SetUp still
    // exists.
    void TearDown() override
    {
        manager_->Customizing(false);
        CustomizingFixture::TearDown();
    }
    // Reads a list box's rows in order, so a test can compare what the dialog shows with the
    // manager's own state.
    std::vector<std::string> ListTexts(vcl::TListBox* list) const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < list->Count(); ++i)
            texts.push_back(list->Items()->Get(i));
        return texts;
    }
    // Category names straight from the manager, for comparison with the dialog's category list.
    std::vector<std::string> CategoryNames() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < manager_->Categories()->Count(); ++i)
            names.push_back(manager_->Categories()->Get(i));
        return names;
    }
    // Names of the items the manager files under a category index, in the manager's own order;
    // moving commands in the dialog shows up here.
    std::vector<std::string> CommandsOf(int category) const
    {
        std::vector<TdxBarItem*> items;
        manager_->GetItemsByCategory(category, items);
        std::vector<std::string> names;
        for (TdxBarItem* item : items)
            names.push_back(item->Name());
        return names;
    }
    // Member names of a group in its stored order, which is the order the move and add tests
    // check.
    std::vector<std::string> Members(TdxBarGroup* group) const
    {
        std::vector<std::string> names;
        for (int i = 0; i < group->Count(); ++i)
            names.push_back(group->Items(i)->Name());
        return names;
    }
    // Opens the Customize dialog on page 1, which holds the category and command lists, and
    // selects the given category. The click handler is called directly after setting the index so
    // the command list follows the new category, and Pump lets that settle. Returns null when the
    // dialog does not open, so callers can assert on it.
    TdxBarCustomizingForm* OpenOnCategory(int category)
    {
        TdxBarCustomizingForm* dialog = Open();
        if (!dialog)
            return nullptr;
        dialog->SelectPage(1);
        dialog->LCategories->SetItemIndex(category);
        dialog->LCategoriesClick(nullptr);
        Pump();
        return dialog;
    }
    // Focuses the control first so the simulated key reaches it. With ctrl the Control key is held
    // down around the press, giving Ctrl+key, and released afterwards so later presses are plain.
    void PressKeyOn(vcl::TWinControl* control, int vk, bool ctrl = false)
    {
        control->SetFocus();
        if (ctrl)
            display_->KeyDown(win::VK_CONTROL);
        display_->PressKey(vk);
        if (ctrl)
            display_->KeyUp(win::VK_CONTROL);
        Pump();
    }

    // Designer double the dialog talks to in design mode: tests read the items it deleted and its
    // last selection, and fill its refused set to stop given items from being deleted.
    DesignerDouble designer_;
};

// In design mode both extra tab sheets are visible and the two popup buttons beside the category
// and command labels exist.
TEST_F(CustomizingDesignTest, DesignModeShowsThePagesAndPopupButtons)
{
    TdxBarCustomizingForm* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->TabSheet4->TabVisible());
    EXPECT_TRUE(dialog->TabSheet5->TabVisible());
    ASSERT_NE(dialog->CategoriesPopupButton, nullptr);
    ASSERT_NE(dialog->CommandsPopupButton, nullptr);
    EXPECT_EQ(dialog->CategoriesPopupButton->Caption(), "... modify");
    // Each starts 5 pixels after its label and keeps the place holder's right edge.
    EXPECT_EQ(dialog->CategoriesPopupButton->Left(), dialog->LabelCategories->Left() + dialog->LabelCategories->Width() + 5);
    EXPECT_EQ(dialog->CommandsPopupButton->Left() + dialog->CommandsPopupButton->Width(), 207 + 134);
}

// Dragging the third of four categories onto the first: the manager and the list agree.
TEST_F(CustomizingDesignTest, DraggingACategoryMovesItInTheManagerAndTheList)
{
    // Open goes to File (1) and Copy to Edit (2), so the test can check that items follow their
    // category when the category moves.
    Command("Open", 1);
    Command("Copy", 2);
    TdxBarCustomizingForm* dialog = OpenOnCategory(0);
    ASSERT_NE(dialog, nullptr);
    vcl::TListBox* list = dialog->LCategories;
    // Screen point at the centre of a list row; for a row rectangle from top 32 to bottom 48 the
    // client y is 40 before conversion to the screen.
    auto middle = [&](int index) {
        const win::RECT r = list->ItemRect(index);
        return list->ClientToScreen({ (r.left + r.right) / 2, (r.top + r.bottom) / 2 });
    };
    // Pressed, moved a step at a time and released, each handled before the next.
    const win::POINT from = middle(2);
    const win::POINT to = middle(0);
    display_->Press(win::MouseButton::Left, from);
    Pump();
    // Six intermediate moves from row 2 toward row 0, each i sixths of the way with integer
    // division; for rows 32 pixels apart the steps fall 5, 10, 16, 21, 26 and 32 pixels up, ending
    // on the target.
    for (int i = 1; i <= 6; ++i) {
        display_->MoveMouse({ from.x, from.y + (to.y - from.y) * i / 6 });
        Pump();
    }
    display_->Release(win::MouseButton::Left, to);
    Pump();
    // Edit, at index 2, is dropped on index 0, so Default and File shift down one place: Default
    // File Edit View becomes Edit Default File View.
    const std::vector<std::string> expected { "Edit", "Default", "File", "View" };
    EXPECT_EQ(CategoryNames(), expected);
    EXPECT_EQ(ListTexts(list), expected);
    // The selection follows the moved category to its new index.
    EXPECT_EQ(list->ItemIndex(), 0);
    // The items went with their categories.
    EXPECT_EQ(CommandsOf(0), std::vector<std::string> { "Copy" });
    EXPECT_EQ(CommandsOf(2), std::vector<std::string> { "Open" });
    EXPECT_EQ(dialog->CategoryDragIndex, -1) << "the drag ended";
}

// Deleting a category and clearing its commands ask first (OK/Cancel with the exclamation
// icon); Cancel changes nothing.
TEST_F(CustomizingDesignTest, DeleteAndClearAskFirstAndCancelChangesNothing)
{
    Command("Open", 1);
    Command("Save", 1);
    TdxBarCustomizingForm* dialog = OpenOnCategory(1);
    ASSERT_NE(dialog, nullptr);
    // Pairs a handler, taken as a member pointer so both can run through one loop, with the exact
    // question it must ask.
    struct Case {
        void (TdxBarCustomizingForm::*handler)(rtl::TObject*);
        const char* question;
    };
    for (const Case c : { Case { &TdxBarCustomizingForm::CategoriesDeleteClick, "Are you sure you want to delete the 'File' category?" },
             Case { &TdxBarCustomizingForm::CommandsClearClick,
                 "Are you sure you want to delete all commands in the 'File' category?" } }) {
        SCOPED_TRACE(c.question);
        // The message hook answers Cancel, so each handler sees its question refused.
        messages_.clear();
        answer_ = vcl::IDCANCEL;
        (dialog->*c.handler)(nullptr);
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].text, c.question);
        EXPECT_EQ(messages_[0].flags, 0x31u);
        // Still four categories, two commands in File in both the manager and the list, and no
        // deletion asked of the designer.
        EXPECT_EQ(CategoryNames().size(), 4u);
        EXPECT_EQ(CommandsOf(1).size(), 2u);
        EXPECT_EQ(dialog->LCommands->Count(), 2);
        EXPECT_TRUE(designer_.deleted.empty());
    }

    // Confirmed: the designer deletes every command of the category, the lists follow.
    answer_ = vcl::IDOK;
    dialog->CommandsClearClick(nullptr);
    EXPECT_EQ(designer_.deleted.size(), 2u);
    EXPECT_TRUE(CommandsOf(1).empty());
    EXPECT_EQ(dialog->LCommands->Count(), 0);
    EXPECT_EQ(dialog->LAllCommands->Count(), 0);
    // File, now empty, is deleted; answer_ is still OK, so the question is accepted.
    dialog->CategoriesDeleteClick(nullptr);
    EXPECT_EQ(CategoryNames(), (std::vector<std::string> { "Default", "Edit", "View" }));
    EXPECT_EQ(ListTexts(dialog->LCategories), CategoryNames());
    // The selection stays at index 1, which now holds Edit, the category that followed the deleted
    // one.
    EXPECT_EQ(dialog->LCategories->ItemIndex(), 1);
}

// A designer that refuses to let an item go: the popups offer neither Delete nor Clear, and the
// Delete key of the category list beeps instead of deleting the category with its items.
TEST_F(CustomizingDesignTest, ARefusingDesignerKeepsItemsFromThePopupsAndTheDeleteKey)
{
    // Only Open is marked as refused in the designer double; Save is not, yet the category-wide
    // entries below are still switched off.
    TdxBarButton* open = Command("Open", 1);
    Command("Save", 1);
    designer_.refused.insert(open);
    TdxBarCustomizingForm* dialog = OpenOnCategory(1);
    ASSERT_NE(dialog, nullptr);
    // With the first command selected, Move Up is off because nothing is above it and Move Down is
    // on because Save follows.
    dialog->LCommands->SetItemIndex(0);
    dialog->CommandsPopupMenuPopup(nullptr);
    // Finds a popup entry of the dialog by component name; the dynamic_cast assumes each named
    // component is a bar item.
    auto enabled = [&](const char* name) { return dynamic_cast<TdxBarItem*>(dialog->FindComponent(name))->Enabled(); };
    EXPECT_FALSE(enabled("CommandsDelete"));
    EXPECT_FALSE(enabled("CommandsClear"));
    // The sub-menu editor entry is off for a plain button; for a sub-item it is on, as
    // SubMenuEditorHoldsItsMenuAndGoesWithTheLinksOwner shows.
    EXPECT_FALSE(enabled("CommandsSubMenuEditor"));
    EXPECT_TRUE(enabled("CommandsAdd"));
    EXPECT_FALSE(enabled("CommandsMoveUp"));
    EXPECT_TRUE(enabled("CommandsMoveDown"));
    dialog->CategoriesPopupMenuPopup(nullptr);
    EXPECT_FALSE(enabled("CategoriesDelete"));
    // Rename stays available, since it deletes nothing.
    EXPECT_TRUE(enabled("CategoriesRename"));

    // Drains pending sound events so only the beep from this key press is counted.
    win::TakeSoundEvents();
    messages_.clear();
    PressKeyOn(dialog->LCategories, win::VK_DELETE);
    EXPECT_TRUE(messages_.empty()) << "nothing was asked";
    EXPECT_EQ(CategoryNames().size(), 4u);
    EXPECT_EQ(CommandsOf(1).size(), 2u);
    EXPECT_TRUE(designer_.deleted.empty());
    // The refused Delete key produces exactly one message beep and no question.
    const auto sounds = win::TakeSoundEvents();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].kind, win::SoundEvent::Kind::MessageBeep);

    // Let go, the key deletes after asking.
    designer_.refused.clear();
    answer_ = vcl::IDOK;
    // With nothing refused, the same key asks first, the hook answers OK, and File is removed,
    // leaving three categories.
    PressKeyOn(dialog->LCategories, win::VK_DELETE);
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_EQ(CategoryNames().size(), 3u);
}

// The command list's keys and popup commands: Ctrl+Down and Ctrl+Up swap commands in the
// manager's item list, Delete has the designer delete the selected one and the next takes its
// place.
TEST_F(CustomizingDesignTest, CommandKeysMoveAndDeleteCommands)
{
    Command("Open", 1);
    Command("Save", 1);
    Command("Close", 1);
    TdxBarCustomizingForm* dialog = OpenOnCategory(1);
    ASSERT_NE(dialog, nullptr);
    TCommandsListBox* list = dialog->LCommands;
    // Ctrl+Down on the first command swaps Open and Save in the manager's item list, and the
    // selection follows Open to index 1.
    list->SetItemIndex(0);
    PressKeyOn(list, win::VK_DOWN, true);
    EXPECT_EQ(CommandsOf(1), (std::vector<std::string> { "Save", "Open", "Close" }));
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(ListTexts(list), (std::vector<std::string> { "Save", "Open", "Close" }));
    // MoveCommand takes a direction, +1 here, and moves the selected command and the selection
    // together: Save Open Close becomes Save Close Open with index 2.
    dialog->MoveCommand(1);
    dialog->MoveCommand(1); // past the end: nothing
    EXPECT_EQ(CommandsOf(1), (std::vector<std::string> { "Save", "Close", "Open" }));
    EXPECT_EQ(list->ItemIndex(), 2);
    // Ctrl+Up moves Open from index 2 back to 1.
    PressKeyOn(list, win::VK_UP, true);
    EXPECT_EQ(CommandsOf(1), (std::vector<std::string> { "Save", "Open", "Close" }));

    // Delete removes Open at index 1 through the designer; Close moves into index 1 and stays
    // selected, and the DeletingCommands flag is clear again once the deletion is over.
    PressKeyOn(list, win::VK_DELETE);
    EXPECT_EQ(designer_.deleted.size(), 1u);
    EXPECT_EQ(CommandsOf(1), (std::vector<std::string> { "Save", "Close" }));
    EXPECT_EQ(ListTexts(list), (std::vector<std::string> { "Save", "Close" }));
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_FALSE(dialog->DeletingCommands);
    // The designer is told to select the command that now holds the list's selection.
    EXPECT_EQ(designer_.LastSelection(), list->SelectedItem());
}

// Items of a class that publishes no "ShortCut" are left out while the box is checked; every
// item with a category is listed without it; the columns are as wide as their widest text.
TEST_F(CustomizingDesignTest, AllCommandsListsWhatMayHaveAShortcutUnlessAskedForEverything)
{
    // Ctrl+O gives Open a shortcut to show; the static label is of a class without one, so with
    // the box checked only Open is listed.
    TdxBarButton* open = Command("Open", 1);
    open->SetShortCut(rtl::MakeShortCut('O', rtl::scCtrl));
    // The label gets category 2, so it is an item with a category and appears once the box is
    // unchecked.
    auto* label = vcl::Create<barsextra::TdxBarStatic>(form_);
    label->SetName("Label1");
    label->SetCategory(2);
    TdxBarCustomizingForm* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->CBShowCommandsWithShortCut->Checked());
    ASSERT_EQ(dialog->LAllCommands->Count(), 1);
    EXPECT_EQ(dialog->LAllCommands->Items()->GetObject(0), open);
    // Open's shortcut text makes the shortcut column wider than zero.
    EXPECT_GT(dialog->ShortCutColumnWidth, 0);
    // Unchecking refills the list at once with both items.
    dialog->CBShowCommandsWithShortCut->SetChecked(false);
    EXPECT_EQ(dialog->LAllCommands->Count(), 2);
    // A click passes the entry's item to the designer; a renamed item is measured again.
    dialog->SelectPage(3);
    Pump();
    // The list's horizontal extent, read from its window with LB_GETHORIZONTALEXTENT, equals the
    // three column widths plus 30, so the list can scroll sideways across its widest row.
    const int extent = static_cast<int>(
        win::SendMessage(dialog->LAllCommands->WindowHandle(), win::LB_GETHORIZONTALEXTENT, 0, 0));
    EXPECT_EQ(extent, dialog->NameColumnWidth + dialog->CaptionColumnWidth + dialog->ShortCutColumnWidth + 30);
    // Row 1 is the label, listed after Open; the click handler passes it to the designer.
    dialog->LAllCommands->SetItemIndex(1);
    dialog->LAllCommandsClick(nullptr);
    EXPECT_EQ(designer_.LastSelection(), label);
    const int nameWidth = dialog->NameColumnWidth;
    // A longer name widens the name column with no explicit refresh, so the dialog follows item
    // renames.
    label->SetName("ALongerNameThanBefore");
    EXPECT_GT(dialog->NameColumnWidth, nameWidth);
}

// Adds helpers for the Groups page: building named groups with members and opening the dialog on
// page 4 with a group selected.
class CustomizingGroupsTest : public CustomizingDesignTest {
protected:
    // Creates a group through the manager, names it and adds the members in the given order, which
    // is the order Members reports.
    TdxBarGroup* NewGroup(const std::string& name, const std::vector<vcl::TComponent*>& members)
    {
        TdxBarGroup* group = manager_->CreateGroup();
        group->SetName(name);
        for (vcl::TComponent* member : members)
            group->Add(member);
        return group;
    }
    // Opens the dialog on page 4 and selects the group there; returns null when the dialog does
    // not open.
    TdxBarCustomizingForm* OpenOnGroups(TdxBarGroup* group)
    {
        TdxBarCustomizingForm* dialog = Open();
        if (!dialog)
            return nullptr;
        dialog->SelectPage(4);
        dialog->SetSelectedGroup(group);
        Pump();
        return dialog;
    }
};

// Members 2 and 4 moved up take the places 1 and 2, the others keeping their order; moved down
// again they go back one place each.
TEST_F(CustomizingGroupsTest, SelectedMembersMoveAsOneBlock)
{
    // Five commands A to E in category 1 make up the group, so block moves have items on both
    // sides.
    std::vector<vcl::TComponent*> items;
    for (const char* name : { "A", "B", "C", "D", "E" })
        items.push_back(Command(name, 1));
    TdxBarGroup* group = NewGroup("Edits", items);
    TdxBarCustomizingForm* dialog = OpenOnGroups(group);
    ASSERT_NE(dialog, nullptr);
    // The member list is marked as focused before the selection is set, as if the user had clicked
    // into it.
    dialog->GroupItemsFocused = true;
    // B and D, at positions 1 and 3, are selected.
    dialog->SetSelectedGroupItems({ items[1], items[3] });
    EXPECT_TRUE(dialog->btnMoveUp->Enabled());
    // Moved up as a block, B and D take positions 0 and 1 and A, C and E follow in their old
    // order: A B C D E becomes B D A C E.
    dialog->btnMoveUpClick(nullptr);
    EXPECT_EQ(Members(group), (std::vector<std::string> { "B", "D", "A", "C", "E" }));
    EXPECT_EQ(dialog->GetSelectedGroupItems(), (std::vector<vcl::TComponent*> { items[1], items[3] }));
    EXPECT_FALSE(dialog->btnMoveUp->Enabled()) << "already the first ones";
    EXPECT_TRUE(dialog->btnMoveDown->Enabled());
    // Moving down shifts each selected member one place, B from 0 to 1 and D from 1 to 2, giving A
    // B D C E rather than the original order.
    dialog->btnMoveDownClick(nullptr);
    EXPECT_EQ(Members(group), (std::vector<std::string> { "A", "B", "D", "C", "E" }));
}

// One selected member is selected in the designer; two select the group itself.
TEST_F(CustomizingGroupsTest, MemberSelectionsGoToTheDesigner)
{
    TdxBarButton* a = Command("A", 1);
    TdxBarButton* b = Command("B", 1);
    TdxBarGroup* group = NewGroup("Edits", { a, b });
    TdxBarCustomizingForm* dialog = OpenOnGroups(group);
    ASSERT_NE(dialog, nullptr);
    // Opening on the group selects the group itself in the designer.
    EXPECT_EQ(designer_.LastSelection(), group);
    dialog->SetSelectedGroupItems({ b });
    EXPECT_EQ(designer_.LastSelection(), b);
    dialog->SetSelectedGroupItems({ a, b });
    EXPECT_EQ(designer_.LastSelection(), group);
    // With two members selected, Delete is enabled.
    EXPECT_TRUE(dialog->btnGroupItemDelete->Enabled());
}

// Group buttons: a new group is named by the designer and selected; deleting members selects
// the first one left after them; deleting a group selects the next.
TEST_F(CustomizingGroupsTest, AddAndDeleteGroupsAndMembers)
{
    TdxBarButton* a = Command("A", 1);
    TdxBarButton* b = Command("B", 1);
    TdxBarButton* c = Command("C", 1);
    TdxBarGroup* first = NewGroup("First", { a, b, c });
    TdxBarCustomizingForm* dialog = OpenOnGroups(first);
    ASSERT_NE(dialog, nullptr);
    // The add button creates a second group, named dxBarGroup1 by the designer double, and selects
    // it.
    dialog->btnGroupAddClick(nullptr);
    ASSERT_EQ(manager_->GroupCount(), 2);
    TdxBarGroup* added = manager_->Groups(1);
    EXPECT_EQ(added->Name(), "dxBarGroup1");
    EXPECT_EQ(dialog->GetSelectedGroup(), added);
    EXPECT_EQ(ListTexts(dialog->lbGroups), (std::vector<std::string> { "First", "dxBarGroup1" }));

    // Back on First, A and B are selected as the members to remove.
    dialog->SetSelectedGroup(first);
    dialog->lbGroupItems->SetItemIndex(0);
    dialog->SetSelectedGroupItems({ a, b });
    // Removing A and B leaves C, which becomes the selection as the first member after them.
    dialog->btnGroupItemDeleteClick(nullptr);
    EXPECT_EQ(Members(first), std::vector<std::string> { "C" });
    EXPECT_EQ(dialog->GetSelectedGroupItems(), std::vector<vcl::TComponent*> { c });

    // Deleting First selects the group that followed it in the list.
    dialog->btnGroupDeleteClick(nullptr);
    EXPECT_EQ(manager_->GroupCount(), 1);
    EXPECT_EQ(dialog->GetSelectedGroup(), added);
    EXPECT_EQ(ListTexts(dialog->lbGroups), std::vector<std::string> { "dxBarGroup1" });
}

// The chooser offers only groups the group may take; a header row chosen alone adds nothing;
// the chosen items join the group and are selected.
TEST_F(CustomizingGroupsTest, TheChooserOffersWhatTheGroupMayTake)
{
    // A is filed under File (1) and B under Edit (2), so the chooser lists them under separate
    // header rows.
    TdxBarButton* a = Command("A", 1);
    TdxBarButton* b = Command("B", 2);
    // Inner holds A and is itself held by Outer; Other is unrelated. Inner is the group being
    // edited, so neither Inner nor Outer may be added to it.
    TdxBarGroup* inner = NewGroup("Inner", { a });
    TdxBarGroup* outer = NewGroup("Outer", { inner });
    TdxBarGroup* other = NewGroup("Other", {});
    TdxBarCustomizingForm* dialog = OpenOnGroups(inner);
    ASSERT_NE(dialog, nullptr);

    std::vector<std::string> rows;
    int pass = 0;
    gdi::Pixel belowRows = 0;
    // The callback returns true until the chooser is shown, then works the chooser, clicks OK and
    // returns false.
    WhileModal([&] {
        auto* chooser = ShownForm<TfrmAddGroupItems>();
        if (!chooser)
            return true;
        rows = ListTexts(chooser->lbGroupItems);
        vcl::TListBox* list = chooser->lbGroupItems;
        if (pass++ == 0) {
            // The chooser colours the list below its last row itself.
            list->Update();
            EXPECT_LT(list->ItemRect(list->Count() - 1).bottom, list->ClientHeight() - 4);
            const auto shot = Picture(list->WindowHandle());
            belowRows = shot->At(shot->Width() / 2, shot->Height() - 4) & 0xFFFFFFu;
            list->SetSelected(0, true); // "< Groups >" alone
        } else {
            list->SetSelected(list->Items()->IndexOfObject(b), true);
            list->SetSelected(list->Items()->IndexOfObject(other), true);
        }
        // Clicking 5 pixels inside OK's corner closes the chooser with the current selection.
        display_->Click(chooser->btnOk->ClientToScreen({ 5, 5 }));
        return false;
    });
    // The header alone was chosen, so Inner still holds only A.
    dialog->btnGroupItemAddClick(nullptr);
    EXPECT_EQ(Members(inner), std::vector<std::string> { "A" }) << "a header adds nothing";
    EXPECT_EQ(belowRows, gdi::PixelFromColor(win::GetSysColor(win::COLOR_BTNFACE)));
    // Neither the group itself nor the group that holds it is offered.
    EXPECT_EQ(rows, (std::vector<std::string> { "~< Groups >", "Other", "~File", "A", "~Edit", "B" }));

    // An item whose caption begins with "~" is an item all the same.
    b->SetCaption("~Tilde");
    // Rows are found by their objects, not their text, so B is found though its caption now starts
    // with the "~" the header rows carry.
    WhileModal([&] {
        auto* chooser = ShownForm<TfrmAddGroupItems>();
        if (!chooser)
            return true;
        vcl::TListBox* list = chooser->lbGroupItems;
        list->SetSelected(list->Items()->IndexOfObject(b), true);
        list->SetSelected(list->Items()->IndexOfObject(other), true);
        display_->Click(chooser->btnOk->ClientToScreen({ 5, 5 }));
        return false;
    });
    dialog->btnGroupItemAddClick(nullptr);
    // Chosen entries are appended in list order: Other, listed above B, joins before it.
    EXPECT_EQ(Members(inner), (std::vector<std::string> { "A", "Other", "B" }));
    // Both new members are left selected.
    EXPECT_EQ(dialog->GetSelectedGroupItems().size(), 2u);
    // Outer is untouched; it still holds only Inner.
    EXPECT_EQ(Members(outer), std::vector<std::string> { "Inner" });

    // A group that came to hold this one while the chooser was open is refused: named once, the
    // other choices kept and shown.
    TdxBarButton* c = Command("C", 2);
    // Late is created empty, so it passes the chooser's filter when the list is built.
    TdxBarGroup* late = NewGroup("Late", {});
    WhileModal([&] {
        auto* chooser = ShownForm<TfrmAddGroupItems>();
        if (!chooser)
            return true;
        vcl::TListBox* list = chooser->lbGroupItems;
        list->SetSelected(list->Items()->IndexOfObject(late), true);
        list->SetSelected(list->Items()->IndexOfObject(c), true);
        // Late is made to hold Inner while the chooser is open, so choosing Late would put Inner
        // inside itself through Late.
        late->Add(inner);
        display_->Click(chooser->btnOk->ClientToScreen({ 5, 5 }));
        return false;
    });
    // Adding raises an rtl::Exception with the recursion message; reaching ADD_FAILURE means
    // nothing was thrown.
    try {
        dialog->btnGroupItemAddClick(nullptr);
        ADD_FAILURE() << "the refusal was not reported";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "You cannot create recursive groups");
    }
    // C, the other choice, was still added and is the only selected member, while Late was left
    // out.
    EXPECT_EQ(Members(inner), (std::vector<std::string> { "A", "Other", "B", "C" }));
    EXPECT_EQ(ListTexts(dialog->lbGroupItems), (std::vector<std::string> { "A", "Other", "B", "C" }));
    EXPECT_EQ(dialog->GetSelectedGroupItems(), std::vector<vcl::TComponent*> { c });
}

// An item deleted while the Groups page lists it as a member leaves the member list at once.
TEST_F(CustomizingGroupsTest, ADeletedItemLeavesTheMemberList)
{
    TdxBarButton* a = Command("A", 1);
    TdxBarButton* b = Command("B", 1);
    TdxBarGroup* group = NewGroup("Edits", { a, b });
    TdxBarCustomizingForm* dialog = OpenOnGroups(group);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->lbGroupItems->Count(), 2);
    // Freeing A directly, outside the dialog, drops it from the member list before any Pump.
    vcl::Free(a);
    EXPECT_EQ(ListTexts(dialog->lbGroupItems), std::vector<std::string> { "B" });
    Pump();
    // Reselecting page 4 after pumping shows the group itself no longer holds A.
    dialog->SelectPage(4);
    Pump();
    EXPECT_EQ(Members(group), std::vector<std::string> { "B" });
}

// The editor's close button hides its sub-menu and closes the editor.
TEST_F(CustomizingDesignTest, SubMenuEditorsCloseButtonHidesTheMenu)
{
    auto* recent = vcl::Create<TdxBarSubItem>(form_);
    recent->SetName("Recent");
    recent->SetCategory(1);
    recent->ItemLinks()->Add()->SetItem(Command("Open", 1));
    // The editor is opened on Recent's links without the Customize dialog; FormActivate is called
    // directly and the sub-menu exists afterwards.
    ShowdxBarSubMenuEditor(recent->ItemLinks());
    TdxBarSubMenuEditor* editor = dxBarSubMenuEditor();
    ASSERT_NE(editor, nullptr);
    editor->FormActivate(nullptr);
    Pump();
    ASSERT_NE(editor->SubMenu(), nullptr);
    win::RECT e {};
    win::GetWindowRect(editor->WindowHandle(), &e);
    int hit = 0;
    win::POINT close {};
    // Scans leftward from 2 pixels inside the right edge, 10 pixels below the top, for up to 38
    // pixels, asking the window with WM_NCHITTEST until a point reports HTCLOSE; that point is the
    // close button.
    for (int x = e.right - 2; x > e.right - 40 && hit != win::HTCLOSE; --x) {
        close = { x, e.top + 10 };
        hit = static_cast<int>(win::SendMessage(editor->WindowHandle(), win::WM_NCHITTEST, 0, win::PointToLParam(close.x, close.y)));
    }
    ASSERT_EQ(hit, win::HTCLOSE);
    // The click is pumped twice before checking; afterwards the links have no bar control and no
    // editor is left.
    display_->Click(close);
    Pump();
    Pump();
    EXPECT_EQ(recent->ItemLinks()->BarControl(), nullptr);
    EXPECT_EQ(dxBarSubMenuEditor(), nullptr);
}

// The add-item dialog: a category index out of range preselects the first category; a name the
// form refuses keeps the dialog open, frees the half-made item and offers a fresh name.
TEST_F(CustomizingDesignTest, AddItemDialogKeepsItsPromises)
{
    // An existing dxBarButton1 makes the dialog propose dxBarButton2 as the next free name.
    Command("dxBarButton1", 1);
    TdxBarCustomizingForm* dialog = OpenOnCategory(1);
    ASSERT_NE(dialog, nullptr);
    const int itemsBefore = manager_->ItemCount();

    // -2 marks an index never read, apart from -1, which a combo box reports for no selection.
    int preselected = -2;
    std::string proposed;
    std::vector<std::string> kinds;
    WhileModal([&] {
        auto* editor = ShownForm<TdxBarItemAddEditor>();
        if (!editor)
            return true;
        preselected = editor->ComboBox2->ItemIndex();
        proposed = editor->Edit1->Text();
        for (int i = 0; i < editor->ComboBox1->Items()->Count(); ++i)
            kinds.push_back(editor->ComboBox1->Items()->Get(i));
        display_->Click(editor->BCancel->ClientToScreen({ 5, 5 }));
        return false;
    });
    // Category 5 is past the last index (four categories, 0 to 3), so the first category is
    // preselected; Cancel makes the call return null.
    EXPECT_EQ(dxBarItemAddEditor(manager_, 5), nullptr);
    EXPECT_EQ(preselected, 0);
    EXPECT_EQ(proposed, "dxBarButton2");
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds[0], "TdxBarButton");
    // The kind list holds as many entries as dxBarVisibleItemCount reports, with TdxBarButton
    // first.
    EXPECT_EQ(static_cast<int>(kinds.size()), dxBarVisibleItemCount());

    // A duplicate name: refused, reported, the item freed, a new name offered, still open.
    int step = 0;
    std::string offered;
    bool stillOpen = false;
    int itemsWhileOpen = -1;
    WhileModal([&] {
        auto* editor = ShownForm<TdxBarItemAddEditor>();
        if (!editor)
            return true;
        // First visit: category 2, the taken name dxBarButton1 and caption Paste, then OK.
        // Returning true keeps waiting while the refusal is reported and the dialog stays open.
        if (step == 0) {
            editor->ComboBox2->SetItemIndex(2);
            editor->Edit1->SetText("dxBarButton1");
            editor->Edit2->SetText("Paste");
            display_->Click(editor->BOk->ClientToScreen({ 5, 5 }));
            step = 1;
            return true;
        }
        // A second visit means the dialog survived the refusal; the name box now holds
        // dxBarButton2 and the item count is back at its earlier value.
        stillOpen = true;
        offered = editor->Edit1->Text();
        itemsWhileOpen = manager_->ItemCount();
        display_->Click(editor->BOk->ClientToScreen({ 5, 5 }));
        return false;
    });
    messages_.clear();
    // Called with category 1, but the item gets category 2, the one chosen in the combo on the
    // first visit.
    TdxBarItem* item = dxBarItemAddEditor(manager_, 1);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(itemsWhileOpen, itemsBefore) << "the refused item was freed";
    EXPECT_EQ(offered, "dxBarButton2");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Name(), "dxBarButton2");
    EXPECT_EQ(item->Caption(), "Paste");
    EXPECT_EQ(item->Category(), 2);
}

// Add... of the command popup: the new item shows selected in its category and in All commands.
TEST_F(CustomizingDesignTest, AddingACommandShowsIt)
{
    TdxBarCustomizingForm* dialog = OpenOnCategory(2);
    ASSERT_NE(dialog, nullptr);
    WhileModal([&] {
        auto* editor = ShownForm<TdxBarItemAddEditor>();
        if (!editor)
            return true;
        display_->Click(editor->BOk->ClientToScreen({ 5, 5 }));
        return false;
    });
    // OK with the defaults creates an item captioned New Item in the dialog's current category 2;
    // it is selected in the command list and is the first row of All commands.
    dialog->CommandsAddClick(nullptr);
    TdxBarItem* item = dialog->LCommands->SelectedItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Category(), 2);
    EXPECT_EQ(item->Caption(), "New Item");
    EXPECT_EQ(dialog->LCategories->ItemIndex(), 2);
    EXPECT_EQ(dialog->LAllCommands->Items()->IndexOfObject(item), 0);
}

// With no Customize dialog open the add-item and name dialogs take the manager's font.
TEST_F(CustomizingDesignTest, EditorsWithoutTheCustomizeDialogTakeTheManagersFont)
{
    // A distinct font name is set on the manager and then looked for on each editor.
    manager_->Font()->SetName("DejaVu Serif");
    std::string addItemFont;
    WhileModal([&] {
        auto* editor = ShownForm<TdxBarItemAddEditor>();
        if (!editor)
            return true;
        addItemFont = editor->Font()->Name();
        display_->Click(editor->BCancel->ClientToScreen({ 5, 5 }));
        return false;
    });
    // Opened on category 0 and cancelled, the add-item dialog returns null.
    EXPECT_EQ(dxBarItemAddEditor(manager_, 0), nullptr);
    EXPECT_EQ(addItemFont, "DejaVu Serif");
    std::string nameFont;
    WhileModal([&] {
        auto* editor = ShownForm<TdxBarNameEd>();
        if (!editor)
            return true;
        nameFont = editor->Font()->Name();
        display_->Click(editor->BCancel->ClientToScreen({ 5, 5 }));
        return false;
    });
    std::string name = "Edit";
    // Cancelled, dxBarEditName returns false.
    EXPECT_FALSE(dxBarEditName(name, 1, 2, manager_, nullptr));
    EXPECT_EQ(nameFont, "DejaVu Serif");
}

// Add, Insert and Rename of the category popup ask for the name and change the manager and the
// list alike; Visible and Items Visible write the category's settings.
TEST_F(CustomizingDesignTest, CategoryCommandsAddInsertRenameAndSetVisibility)
{
    TdxBarCustomizingForm* dialog = OpenOnCategory(1);
    ASSERT_NE(dialog, nullptr);
    struct Case {
        void (TdxBarCustomizingForm::*handler)(rtl::TObject*);
        const char* typed;
        const char* caption;
        std::vector<std::string> categories;
        int selected;
    };
    // Starting on File (1): Add appends Tools at the end and selects it; Insert puts Help at index
    // 4, ahead of the selected Tools; Rename turns the selected Help into Window.
    const Case cases[] = {
        { &TdxBarCustomizingForm::CategoriesAddClick, "Tools", "Add Category", { "Default", "File", "Edit", "View", "Tools" }, 4 },
        { &TdxBarCustomizingForm::CategoriesInsertClick, "Help", "Insert Category",
            { "Default", "File", "Edit", "View", "Help", "Tools" }, 4 },
        { &TdxBarCustomizingForm::CategoriesRenameClick, "Window", "Rename Category",
            { "Default", "File", "Edit", "View", "Window", "Tools" }, 4 },
    };
    // Each case types its name into the name dialog and clicks OK; the dialog's caption tells
    // which command opened it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        std::string caption;
        WhileModal([&] {
            auto* editor = ShownForm<TdxBarNameEd>();
            if (!editor)
                return true;
            caption = editor->Caption();
            editor->EName->SetText(c.typed);
            display_->Click(editor->BOK->ClientToScreen({ 5, 5 }));
            return false;
        });
        (dialog->*c.handler)(nullptr);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(CategoryNames(), c.categories);
        EXPECT_EQ(ListTexts(dialog->LCategories), c.categories);
        EXPECT_EQ(dialog->LCategories->ItemIndex(), c.selected);
    }

    // Opening the popup reads the selected category's settings into the Visible button and the
    // Items Visible combo.
    dialog->CategoriesPopupMenuPopup(nullptr);
    EXPECT_TRUE(dialog->CategoriesVisible->Down());
    // The button's state is flipped before its click handler is called, which writes it to
    // category 4, Window.
    dialog->CategoriesVisible->SetDown(false);
    dialog->CategoriesVisibleClick(nullptr);
    EXPECT_FALSE(manager_->GetCategoryVisible(4));
    // Setting the combo's index writes ivInCustomizing to the category at once.
    dialog->CategoriesItemsVisible->SetItemIndex(static_cast<int>(ivInCustomizing));
    EXPECT_EQ(manager_->GetCategoryItemsVisible(4), ivInCustomizing);
    // Opened again, the popup shows the stored values.
    dialog->CategoriesPopupMenuPopup(nullptr);
    EXPECT_FALSE(dialog->CategoriesVisible->Down());
    EXPECT_EQ(dialog->CategoriesItemsVisible->ItemIndex(), static_cast<int>(ivInCustomizing));
}

// The sub-menu editor: its sub-menu hangs below it; it goes when the owner of its links goes.
TEST_F(CustomizingDesignTest, SubMenuEditorHoldsItsMenuAndGoesWithTheLinksOwner)
{
    auto* recent = vcl::Create<TdxBarSubItem>(form_);
    recent->SetName("Recent");
    recent->SetCategory(1);
    TdxBarButton* open = Command("Open", 1);
    recent->ItemLinks()->Add()->SetItem(open);
    TdxBarCustomizingForm* dialog = OpenOnCategory(1);
    ASSERT_NE(dialog, nullptr);
    // Recent is selected by its object, so the sub-menu editor entry applies to a sub-item.
    dialog->LCommands->SetItemIndex(dialog->LCommands->Items()->IndexOfObject(recent));
    dialog->CommandsPopupMenuPopup(nullptr);
    EXPECT_TRUE(dynamic_cast<TdxBarItem*>(dialog->FindComponent("CommandsSubMenuEditor"))->Enabled());
    dialog->CommandsSubMenuEditorClick(nullptr);
    Pump();
    TdxBarSubMenuEditor* editor = dxBarSubMenuEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Caption(), "Quorvik SubMenu Editor");
    // Before FormActivate the editor window has a client height of zero.
    EXPECT_EQ(editor->ClientHeight(), 0);
    editor->FormActivate(nullptr);
    Pump();
    TdxBarSubMenuControl* sub = editor->SubMenu();
    ASSERT_NE(sub, nullptr);
    win::RECT e {}, s {};
    win::GetWindowRect(editor->WindowHandle(), &e);
    win::GetWindowRect(sub->WindowHandle(), &s);
    // The sub-menu hangs below the editor: same left edge, top at the editor's bottom, same width.
    EXPECT_EQ(s.left, e.left);
    EXPECT_EQ(s.top, e.bottom);
    EXPECT_EQ(e.right - e.left, s.right - s.left);

    // Moved, the menu follows.
    editor->SetBounds(e.left + 30, e.top + 20, e.right - e.left, e.bottom - e.top);
    // After the editor moves 30 pixels right and 20 down, the menu is checked at the new place.
    Pump();
    win::GetWindowRect(editor->WindowHandle(), &e);
    win::GetWindowRect(sub->WindowHandle(), &s);
    EXPECT_EQ(s.left, e.left);
    EXPECT_EQ(s.top, e.bottom);

    // Freeing the sub-item that owns the links closes the editor.
    vcl::Free(recent);
    Pump();
    EXPECT_EQ(dxBarSubMenuEditor(), nullptr);
}

// An item given another category while the dialog shows is shown selected in its new one.
TEST_F(CustomizingDesignTest, AnItemMovedToAnotherCategoryIsShownThere)
{
    TdxBarButton* open = Command("Open", 1);
    TdxBarCustomizingForm* dialog = OpenOnCategory(1);
    ASSERT_NE(dialog, nullptr);
    // Moving Open to category 3 (View) moves the dialog's category selection to 3 with Open
    // selected there.
    open->SetCategory(3);
    EXPECT_EQ(dialog->LCategories->ItemIndex(), 3);
    EXPECT_EQ(dialog->LCommands->SelectedItem(), open);
}

// The design-mode pages, popups and editors as the user sees them.
class CustomizingDesignLookTest : public CustomizingDesignTest {
protected:
    // Five commands for the pictures: Open, Save and Print in File, Copy and Paste in Edit; three
    // have Ctrl shortcuts and Print's caption carries an accelerator and an ellipsis.
    void Commands()
    {
        TdxBarButton* open = Command("Open", 1);
        open->SetShortCut(rtl::MakeShortCut('O', rtl::scCtrl));
        TdxBarButton* save = Command("Save", 1);
        save->SetShortCut(rtl::MakeShortCut('S', rtl::scCtrl));
        Command("Print", 1)->SetCaption("&Print...");
        TdxBarButton* copy = Command("Copy", 2);
        copy->SetShortCut(rtl::MakeShortCut('C', rtl::scCtrl));
        Command("Paste", 2);
    }
    // The screen over the union of the windows.
    std::unique_ptr<gdi::Surface> PictureOf(std::initializer_list<win::HWND> windows) const
    {
        // Starts from an inverted rectangle, left and top 1 << 20 and right and bottom -(1 << 20),
        // so the first window replaces it; windows spanning x 100..300 and 120..320 give 100..320.
        win::RECT all { 1 << 20, 1 << 20, -(1 << 20), -(1 << 20) };
        for (win::HWND w : windows) {
            win::RECT r {};
            win::GetWindowRect(w, &r);
            all = { std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
                std::max(all.bottom, r.bottom) };
        }
        // The union is copied pixel by pixel from one snapshot of the whole screen, so overlapping
        // windows appear as drawn.
        const auto screen = display_->Snapshot();
        auto out = std::make_unique<gdi::Surface>(all.right - all.left, all.bottom - all.top);
        for (int y = 0; y < out->Height(); ++y)
            for (int x = 0; x < out->Width(); ++x)
                out->At(x, y) = screen->At(all.left + x, all.top + y);
        return out;
    }
};

TEST_F(CustomizingDesignLookTest, AllCommandsAndGroupsPages)
{
    Commands();
    TdxBarGroup* group = manager_->CreateGroup();
    group->SetName("FileCommands");
    group->Add(manager_->GetItemByName("Open"));
    group->Add(manager_->GetItemByName("Save"));
    TdxBarGroup* other = manager_->CreateGroup();
    other->SetName("Clipboard");
    // Clipboard becomes a member of FileCommands, so the group shows both items and a nested
    // group.
    group->Add(other);
    TdxBarCustomizingForm* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    dialog->SelectPage(3);
    // Row 1 is selected so the picture shows a highlighted row.
    dialog->LAllCommands->SetItemIndex(1);
    Pump();
    EXPECT_GOLDEN(*Picture(dialog->WindowHandle()), "barsextra/customize-all-commands");
    dialog->SelectPage(4);
    dialog->SetSelectedGroup(group);
    dialog->GroupItemsFocused = true;
    // Save alone is selected in the member list, with that list marked as focused.
    dialog->SetSelectedGroupItems({ manager_->GetItemByName("Save") });
    Pump();
    EXPECT_GOLDEN(*Picture(dialog->WindowHandle()), "barsextra/customize-groups");
}

TEST_F(CustomizingDesignLookTest, CategoryAndCommandPopups)
{
    Commands();
    TdxBarCustomizingForm* dialog = OpenOnCategory(1);
    ASSERT_NE(dialog, nullptr);
    // The second command, Save, is selected, so the command popup is shown for a command.
    dialog->LCommands->SetItemIndex(1);
    Pump();
    for (auto [menu, name] : { std::pair { dialog->CategoriesPopupMenu, "customize-category-popup" },
             std::pair { dialog->CommandsPopupMenu, "customize-command-popup" } }) {
        SCOPED_TRACE(name);
        // Each menu is opened in drop-down mode at screen point 200,200, pictured through its
        // sub-menu control and closed with HideAll before the next.
        menu->SetDropDownMode(true);
        menu->Popup(200, 200);
        Pump();
        TdxBarSubMenuControl* sub = menu->SubMenuControl();
        ASSERT_NE(sub, nullptr);
        EXPECT_GOLDEN(*Picture(sub->WindowHandle()), std::string("barsextra/") + name);
        sub->HideAll();
        Pump();
    }
}

TEST_F(CustomizingDesignLookTest, Editors)
{
    Commands();
    TdxBarCustomizingForm* dialog = OpenOnCategory(1);
    ASSERT_NE(dialog, nullptr);
    std::unique_ptr<gdi::Surface> picture;
    WhileModal([&] {
        auto* editor = ShownForm<TdxBarItemAddEditor>();
        if (!editor)
            return true;
        picture = Picture(editor->WindowHandle());
        display_->Click(editor->BCancel->ClientToScreen({ 5, 5 }));
        return false;
    });
    // Opened directly with category 1 while the Customize dialog is open.
    dxBarItemAddEditor(manager_, 1);
    ASSERT_NE(picture, nullptr);
    EXPECT_GOLDEN(*picture, "barsextra/add-item-dialog");

    TdxBarGroup* group = manager_->CreateGroup();
    group->SetName("FileCommands");
    group->Add(manager_->GetItemByName("Open"));
    // Clipboard is left without members; FileCommands holds Open.
    manager_->CreateGroup()->SetName("Clipboard");
    picture.reset();
    WhileModal([&] {
        auto* chooser = ShownForm<TfrmAddGroupItems>();
        if (!chooser)
            return true;
        // Copy is selected so the picture shows a selected row.
        chooser->lbGroupItems->SetSelected(chooser->lbGroupItems->Items()->IndexOfObject(manager_->GetItemByName("Copy")), true);
        Pump();
        picture = Picture(chooser->WindowHandle());
        display_->Click(chooser->btnCancel->ClientToScreen({ 5, 5 }));
        return false;
    });
    std::vector<vcl::TComponent*> chosen;
    // Cancelled, dxBarChooseGroupItem returns false.
    EXPECT_FALSE(dxBarChooseGroupItem(group, chosen));
    ASSERT_NE(picture, nullptr);
    EXPECT_GOLDEN(*picture, "barsextra/add-group-items");

    auto* recent = vcl::Create<TdxBarSubItem>(form_);
    recent->SetName("Recent");
    recent->SetCaption("Recent");
    recent->SetCategory(1);
    recent->ItemLinks()->Add()->SetItem(manager_->GetItemByName("Open"));
    recent->ItemLinks()->Add()->SetItem(manager_->GetItemByName("Save"));
    ShowdxBarSubMenuEditor(recent->ItemLinks());
    TdxBarSubMenuEditor* editor = dxBarSubMenuEditor();
    ASSERT_NE(editor, nullptr);
    // The editor is placed at 600,100 so the picture is taken at a fixed place.
    editor->SetBounds(600, 100, editor->Width(), editor->Height());
    editor->FormActivate(nullptr);
    Pump();
    ASSERT_NE(editor->SubMenu(), nullptr);
    // One picture covers the editor and its sub-menu together.
    EXPECT_GOLDEN(*PictureOf({ editor->WindowHandle(), editor->SubMenu()->WindowHandle() }), "barsextra/submenu-editor");
}

} // namespace
