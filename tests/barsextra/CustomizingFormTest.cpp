// The Customize dialog: construction in each paint style, options both ways, the toolbar page,
// the category list at run time, the wheel and the single instance with its disabled forms.

// The dialogs read their form resources from the clone (TAV_SOURCE_DIR).
#include "tests/barsextra/CustomizingFixture.h"

#include "platform/vcl/BitBtn.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/CheckBox.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/Screen.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/Sound.h"
#include "platform/base/SystemParameters.h"
#include "platform/base/WindowStyles.h"
#include "barsextra/dxBarNameEd.h"
#include "bars/dxBarCustomizingPopup.h"
#include "bars/dxBarPopupMenu.h"
#include "bars/dxBarStrs.h"
#include "platform/base/InputState.h"
#include "platform/base/VirtualKeys.h"
#include "platform/rtl/Format.h"

namespace {

using namespace barsextra;
using namespace barsextra::testing;
using namespace bars;

using CustomizingFormTest = CustomizingFixture;

TEST_F(CustomizingFormTest, OpensFromCustomizingModeWithItsTextsAndDisablesTheForm)
{
    NewBar("Standard");
    Command("Open", 0);
    TdxBarCustomizingForm* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Caption(), "Customize");
    EXPECT_EQ(dialog->ClientWidth(), 366);
    EXPECT_EQ(dialog->ClientHeight(), 310);
    EXPECT_FALSE(win::IsWindowEnabled(form_->WindowHandle()));
    manager_->Customizing(false);
    EXPECT_EQ(dxBarCustomizingForm(), nullptr);
    EXPECT_TRUE(win::IsWindowEnabled(form_->WindowHandle()));
}


// Construction in each paint style: which options panel shows, the texts the string table gives,
// the animation combo's entries and the pages shown outside design mode.
TEST_F(CustomizingFormTest, EachStyleBuildsItsOptionsPanelAndTexts)
{
    struct Case {
        TdxBarManagerStyle style;
        bool standardPanel;
    };
    for (const Case c : { Case { bmsStandard, true }, Case { bmsEnhanced, false }, Case { bmsFlat, false },
             Case { bmsXP, false }, Case { bmsOffice11, false } }) {
        SCOPED_TRACE(static_cast<int>(c.style));
        manager_->SetStyle(c.style);
        TdxBarCustomizingForm* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->StandardOptionsPanel->Visible(), c.standardPanel);
        EXPECT_EQ(dialog->EnhancedOptionsPanel->Visible(), !c.standardPanel);
        const std::vector<std::pair<std::string, std::string>> texts {
            { dialog->TabSheet1->Caption(), " Toolbars " },
            { dialog->TabSheet2->Caption(), " Commands " },
            { dialog->TabSheet3->Caption(), " Options " },
            { dialog->BClose->Caption(), "Close" },
            { dialog->LabelToobars->Caption(), "Toolb&ars:" },
            { dialog->BBarNew->Caption(), "&New..." },
            { dialog->BBarRename->Caption(), "R&ename..." },
            { dialog->BBarDelete->Caption(), "&Delete" },
            { dialog->BBarReset->Caption(), "&Reset..." },
            { dialog->LabelCategories->Caption(), "Cate&gories:" },
            { dialog->LabelCommands->Caption(), "Comman&ds:" },
            { dialog->LabelDescription->Caption(), "Description  " },
        };
        for (const auto& [actual, expected] : texts)
            EXPECT_EQ(actual, expected);
        vcl::TComboBox* combo = c.standardPanel ? dialog->ComboBoxMenuAnimations : dialog->ComboBoxMenuAnimationsEx;
        ASSERT_EQ(combo->Items()->Count(), 5);
        EXPECT_EQ(combo->Items()->Get(0), "(None)");
        EXPECT_EQ(combo->Items()->Get(4), "Fade");
        if (!c.standardPanel) {
            EXPECT_EQ(dialog->Label3->Caption(), "Personalized Menus and Toolbars  ");
            EXPECT_EQ(dialog->CBMenusShowRecentItemsFirst->Caption(), "Me&nus show recently used commands first");
        }
        // "Close" sits at the right, as wide as its text and 49 pixels.
        EXPECT_EQ(dialog->BClose->Left() + dialog->BClose->Width(), dialog->Panel1->Width() - 6);
        EXPECT_FALSE(dialog->TabSheet4->TabVisible());
        EXPECT_FALSE(dialog->TabSheet5->TabVisible());
        EXPECT_EQ(dialog->CategoriesPopupButton, nullptr);
        // The window is the manager's form's tool window.
        const auto style = static_cast<win::DWORD>(win::GetWindowLong(dialog->WindowHandle(), win::GWL_STYLE));
        EXPECT_EQ(style & ~win::WS_VISIBLE & 0xFFFF0000u, 0x84C80000u);
        EXPECT_EQ(win::GetWindow(dialog->WindowHandle(), win::GW_OWNER), form_->WindowHandle());
        manager_->Customizing(false);
    }
}

TEST_F(CustomizingFormTest, OptionsFollowTheManagerAndWriteIntoIt)
{
    manager_->SetStyle(bmsFlat);
    manager_->SetMenusShowRecentItemsFirst(true);
    manager_->SetShowFullMenusAfterDelay(true);
    manager_->SetShowHint(true);
    manager_->SetShowShortCutInHint(false);
    manager_->SetMenuAnimations(maSlide);
    TdxBarCustomizingForm* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->CBMenusShowRecentItemsFirst->Checked());
    EXPECT_TRUE(dialog->CBShowFullMenusAfterDelay->Enabled());
    EXPECT_TRUE(dialog->CBHint1Ex->Checked());
    EXPECT_FALSE(dialog->CBHint2Ex->Checked());
    EXPECT_EQ(dialog->ComboBoxMenuAnimationsEx->ItemIndex(), static_cast<int>(maSlide));

    // The boxes write into the manager; unchecking one disables the box that depends on it.
    dialog->CBMenusShowRecentItemsFirst->SetChecked(false);
    EXPECT_FALSE(manager_->MenusShowRecentItemsFirst());
    EXPECT_FALSE(dialog->CBShowFullMenusAfterDelay->Enabled());
    dialog->CBHint1Ex->SetChecked(false);
    EXPECT_FALSE(manager_->ShowHint());
    EXPECT_FALSE(dialog->CBHint2Ex->Enabled());
    dialog->CBLargeIconsEx->SetChecked(true);
    EXPECT_TRUE(manager_->LargeIcons());
    dialog->ComboBoxMenuAnimationsEx->SetItemIndex(static_cast<int>(maFade));
    dialog->ComboBoxMenuAnimationsClick(dialog->ComboBoxMenuAnimationsEx);
    EXPECT_EQ(manager_->MenuAnimations(), maFade);

    // A change made elsewhere reaches the open dialog, and a new style its options panel.
    manager_->SetShowShortCutInHint(true);
    EXPECT_TRUE(dialog->CBHint2Ex->Checked());
    manager_->SetStyle(bmsStandard);
    EXPECT_TRUE(dialog->StandardOptionsPanel->Visible());
    EXPECT_TRUE(dialog->CBHint2->Checked());
    manager_->Customizing(false);
}

// The toolbar list with real input: a press on the text selects, on the check column toggles;
// a double click on the text toggles once, on the check box twice; the main menu bar cannot be
// hidden and beeps.
// Activation refreshes the page (here the toolbar buttons' states), but not while a quick-customizing
// popup is open over the lists.
TEST_F(CustomizingFormTest, ActivationRefreshesThePageUnlessAQuickCustomizingPopupIsOpen)
{
    TdxBar* standard = NewBar("Standard");
    TdxBarCustomizingForm* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    dialog->BarsListBox->SetItemIndex(0);
    dialog->BarsListBoxClick(nullptr);
    ASSERT_TRUE(dialog->BBarRename->Enabled());
    const auto activate = [&] {
        dialog->BBarRename->SetEnabled(false);
        win::SendMessage(dialog->WindowHandle(), win::WM_ACTIVATE, win::WA_ACTIVE, 0);
    };
    activate();
    EXPECT_TRUE(dialog->BBarRename->Enabled()) << "the page was refreshed";
    ShowCustomizingPopup(manager_, nullptr, standard->ItemLinks(), { 200, 200 });
    ASSERT_TRUE(dxBarCustomizingPopup());
    activate();
    EXPECT_FALSE(dialog->BBarRename->Enabled()) << "left alone under the popup";
    vcl::Free(dxBarCustomizingPopup());
    Pump();
}

TEST_F(CustomizingFormTest, ToolbarListTogglesOnlyFromTheCheckColumnOrADoubleClick)
{
    TdxBar* standard = NewBar("Standard");
    TdxBar* menu = NewBar("Main Menu");
    menu->SetIsMainMenu(true);
    TdxBarCustomizingForm* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    TCheckListBox* list = dialog->BarsListBox;
    Pump();
    const win::RECT row = list->ItemRect(0);
    const int check = list->CheckWidth();
    ASSERT_GT(check, 0);
    auto at = [&](int x, const win::RECT& r) { return list->ClientToScreen({ x, (r.top + r.bottom) / 2 }); };

    display_->Click(at(check + 20, row));
    Pump();
    EXPECT_EQ(list->ItemIndex(), 0);
    EXPECT_TRUE(standard->Visible());

    display_->Click(at(check / 2, row));
    Pump();
    EXPECT_FALSE(standard->Visible());
    // A bar renamed elsewhere is renamed in the list.
    standard->SetCaption("Main");
    EXPECT_EQ(list->Items()->Get(0), "Main");

    display_->DoubleClick(at(check + 20, row));
    Pump();
    EXPECT_TRUE(standard->Visible()) << "a double click on the text toggles once";

    display_->DoubleClick(at(check / 2, row));
    Pump();
    EXPECT_TRUE(standard->Visible()) << "a double click on the check box toggles twice";

    win::TakeSoundEvents();
    const win::RECT menuRow = list->ItemRect(1);
    display_->Click(at(check / 2, menuRow));
    Pump();
    EXPECT_TRUE(menu->Visible());
    const auto sounds = win::TakeSoundEvents();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].kind, win::SoundEvent::Kind::MessageBeep);
    manager_->Customizing(false);
}

TEST_F(CustomizingFormTest, NewToolbarGetsAUniqueNameAndFloatsBesideTheDialog)
{
    NewBar("Custom 1");
    TdxBarCustomizingForm* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // Near the left edge of the work area: the new bar floats at the dialog's right + 10.
    dialog->SetBounds(20, 100, dialog->Width(), dialog->Height());
    Pump();
    std::string proposed;
    WhileModal([&] {
        auto* editor = ShownForm<TdxBarNameEd>();
        if (!editor)
            return true;
        proposed = editor->EName->Text();
        display_->Click(editor->BOK->ClientToScreen({ 5, 5 }));
        return false;
    });
    dialog->BBarNewClick(nullptr);
    EXPECT_EQ(proposed, "Custom 2");
    ASSERT_EQ(manager_->Bars()->Count(), 2);
    TdxBar* bar = manager_->Bars()->Items(1);
    EXPECT_EQ(bar->Caption(), "Custom 2");
    win::RECT r {};
    win::GetWindowRect(dialog->WindowHandle(), &r);
    EXPECT_EQ(bar->FloatLeft(), r.right + 10);
    EXPECT_EQ(bar->FloatTop(), r.top);
    EXPECT_TRUE(bar->Visible());
    EXPECT_EQ(dialog->BarsListBox->ItemIndex(), 1);
    manager_->Customizing(false);
}

// Rename offers the toolbar's caption and renames the bar and its entry; Reset asks first.
TEST_F(CustomizingFormTest, RenameAndResetFromTheToolbarsPage)
{
    NewBar("Formatting");
    TdxBar* standard = NewBar("Standard");
    TdxBarCustomizingForm* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    dialog->BarsListBox->SetItemIndex(1);
    dialog->BarsListBoxClick(nullptr);
    ASSERT_TRUE(dialog->BBarRename->Enabled());
    std::string proposed;
    WhileModal([&] {
        auto* editor = ShownForm<TdxBarNameEd>();
        if (!editor)
            return true;
        proposed = editor->EName->Text();
        editor->EName->SetText("Tools");
        display_->Click(editor->BOK->ClientToScreen({ 5, 5 }));
        return false;
    });
    display_->Click(dialog->BBarRename->ClientToScreen({ 5, 5 }));
    Pump();
    EXPECT_EQ(proposed, "Standard");
    EXPECT_EQ(standard->Caption(), "Tools");
    EXPECT_EQ(dialog->BarsListBox->Items()->Get(1), "Tools");
    EXPECT_EQ(dialog->BarsListBox->ItemIndex(), 1) << "the renamed entry stays selected";

    answer_ = vcl::IDCANCEL;
    dialog->BBarResetClick(nullptr);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, rtl::Format(dxBarStr(dxSBAR_WANTTORESETTOOLBAR), { "Tools" }));
    EXPECT_EQ(messages_[0].flags, 0x31u);
    EXPECT_EQ(standard->Caption(), "Tools");
    manager_->Customizing(false);
}

// A press on the checked button closes its menu; that same press does not check it again. A menu
// closed otherwise leaves the next press alone.
TEST_F(CustomizingFormTest, APressThatClosesTheButtonsMenuDoesNotReopenIt)
{
    auto* menu = vcl::Create<TdxBarPopupMenu>(form_);
    auto* button = vcl::Create<TCheckableButton>(form_);
    button->SetParent(form_);
    button->SetBounds(10, 10, 80, 22);
    Pump();
    const win::POINT on = button->ClientToScreen({ 5, 5 });
    const win::POINT off = button->ClientToScreen({ 5, 40 });
    struct Case {
        win::POINT cursor;
        bool leftDown;
        bool ignored;
    };
    for (const Case& c : { Case { on, true, true }, Case { off, true, false }, Case { on, false, false } }) {
        // Checked before the menu is attached, so that no menu opens here.
        button->SetPopupMenu(nullptr);
        button->SetChecked(true);
        button->SetPopupMenu(menu);
        win::SetCursorPos(c.cursor.x, c.cursor.y);
        win::SetAsyncKeyDown(win::VK_LBUTTON, c.leftDown);
        menu->OnCloseUp(menu);
        win::SetAsyncKeyDown(win::VK_LBUTTON, false);
        EXPECT_FALSE(button->Checked());
        EXPECT_EQ(button->IgnoreNextDown(), c.ignored);
        button->SetPopupMenu(nullptr);
        display_->Click(on);
        Pump();
        EXPECT_EQ(button->Checked(), !c.ignored) << "the next press";
        EXPECT_FALSE(button->IgnoreNextDown());
    }
}

TEST_F(CustomizingFormTest, DeleteAsksFirstAndCancelKeepsTheToolbar)
{
    NewBar("Standard");
    TdxBarCustomizingForm* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // A bar made at run time (not loaded with the form) may be deleted.
    dialog->BarsListBox->SetItemIndex(0);
    dialog->BarsListBoxClick(nullptr);
    ASSERT_TRUE(dialog->BBarDelete->Enabled());
    answer_ = vcl::IDCANCEL;
    dialog->BBarDeleteClick(nullptr);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, "Are you sure you want to delete the 'Standard' toolbar?");
    EXPECT_EQ(messages_[0].flags, 0x31u);
    EXPECT_EQ(manager_->Bars()->Count(), 1);
    EXPECT_EQ(dialog->BarsListBox->Count(), 1);
    answer_ = vcl::IDOK;
    dialog->BBarDeleteClick(nullptr);
    EXPECT_EQ(manager_->Bars()->Count(), 0);
    EXPECT_EQ(dialog->BarsListBox->Count(), 0);
    EXPECT_FALSE(dialog->BBarDelete->Enabled());
    manager_->Customizing(false);
}

// At run time the category list leaves hidden categories out: list indexes and category numbers
// differ, and an item of a hidden category selects nothing.
TEST_F(CustomizingFormTest, CategoryListMapsBothWaysAroundAHiddenCategory)
{
    Command("Open", 1);
    TdxBarButton* copy = Command("Copy", 2);
    TdxBarButton* zoom = Command("Zoom", 3);
    manager_->SetCategoryVisible(1, false);
    TdxBarCustomizingForm* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->LCategories->Count(), 3); // Default, Edit, View
    EXPECT_EQ(dialog->LCategories->Items()->Get(1), "Edit");
    UpdateCustomizingBarItemsEx(zoom, true);
    EXPECT_EQ(dialog->LCategories->ItemIndex(), 2);
    ASSERT_EQ(dialog->LCommands->Count(), 1);
    EXPECT_EQ(dialog->LCommands->SelectedItem(), zoom);
    UpdateCustomizingBarItemsEx(copy, false);
    EXPECT_EQ(dialog->LCategories->ItemIndex(), 1);
    EXPECT_EQ(dialog->LCommands->SelectedItem(), copy);
    UpdateCustomizingBarItemsEx(manager_->Items(0), true); // Open: category 1 is hidden
    EXPECT_EQ(dialog->LCategories->ItemIndex(), -1);
    EXPECT_EQ(dialog->LCommands->Count(), 0);
    manager_->Customizing(false);
}

// The wheel over the command list while the focus is elsewhere scrolls it by the system's line
// count; a page-wise wheel scrolls one page instead of looping billions of times.
TEST_F(CustomizingFormTest, WheelScrollsTheListUnderThePointerBoundedByAPage)
{
    for (int i = 0; i < 40; ++i)
        Command("Command" + std::to_string(i), 0);
    TdxBarCustomizingForm* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    dialog->SelectPage(1);
    Pump();
    dialog->BClose->SetFocus();
    Pump();
    TCommandsListBox* list = dialog->LCommands;
    const win::POINT over = list->ClientToScreen({ 20, 20 });
    struct Case {
        win::UINT lines;
        int delta;
        int top;
    };
    const int page = list->ClientHeight() / 22;
    for (const Case c : { Case { 3, -120, 3 }, Case { 3, 120, 0 }, Case { win::WHEEL_PAGESCROLL, -120, page } }) {
        SCOPED_TRACE(c.lines);
        win::SystemParametersInfo(win::SPI_SETWHEELSCROLLLINES, c.lines, nullptr, 0);
        list->SetTopIndex(0);
        if (c.delta > 0)
            list->SetTopIndex(3);
        display_->Wheel(c.delta, over);
        Pump();
        EXPECT_EQ(list->TopIndex(), c.top);
    }
    win::SystemParametersInfo(win::SPI_SETWHEELSCROLLLINES, 3, nullptr, 0);
    manager_->Customizing(false);
}

TEST_F(CustomizingFormTest, AShowEventThatRaisesLeavesEveryFormEnabled)
{
    manager_->OnShowCustomizingForm = [](rtl::TObject*) { throw rtl::Exception("no"); };
    bool reported = false;
    vcl::Application()->OnException = [&](rtl::TObject*, const std::exception& e) {
        reported = std::string(e.what()) == "no";
    };
    manager_->Customizing(true);
    EXPECT_TRUE(reported);
    EXPECT_EQ(dxBarCustomizingForm(), nullptr);
    EXPECT_FALSE(manager_->GetIsCustomizing());
    EXPECT_TRUE(win::IsWindowEnabled(form_->WindowHandle()));
    vcl::Application()->OnException = nullptr;
}

// The open dialog follows the framework: a command deleted while customizing leaves the list, the
// help button setting and picture, a bar made the main menu, a bar deleted and a command added
// from the customizing popup.
TEST_F(CustomizingFormTest, TheOpenDialogFollowsItemsBarsAndTheHelpButton)
{
    TdxBar* standard = NewBar("Standard");
    NewBar("Formatting");
    Command("Open", 1);
    TdxBarButton* save = Command("Save", 1);
    TdxBarCustomizingForm* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    dialog->SelectPage(1);
    dialog->LCategories->SetItemIndex(1);
    dialog->LCategoriesClick(nullptr);
    dialog->LCommands->SetItemIndex(1);
    Pump();

    // A command freed while it is listed: the list is made again without it.
    vcl::Free(save);
    ASSERT_EQ(dialog->LCommands->Count(), 1);
    EXPECT_EQ(dialog->LCommands->Items()->Get(0), "Open");
    EXPECT_EQ(dialog->LCommands->ItemIndex(), 0);
    Pump();

    // The help button shows when the manager asks for it, with the resource's picture until the
    // manager gives one.
    EXPECT_FALSE(dialog->BHelp->Visible());
    ASSERT_FALSE(dialog->BHelp->Glyph()->Empty()) << "the resource draws one";
    manager_->SetShowHelpButton(true);
    EXPECT_TRUE(dialog->BHelp->Visible());
    vcl::TBitmap picture;
    picture.SetSize(12, 12);
    manager_->SetHelpButtonGlyph(&picture);
    EXPECT_EQ(dialog->BHelp->Glyph()->Width(), 12);

    // A bar that becomes the main menu may no longer be deleted or unchecked.
    dialog->SelectPage(0);
    dialog->BarsListBox->SetItemIndex(0);
    dialog->BarsListBoxClick(nullptr);
    ASSERT_TRUE(dialog->BBarDelete->Enabled());
    standard->SetIsMainMenu(true);
    EXPECT_FALSE(dialog->BBarDelete->Enabled());

    // The customizing popup deleted a bar, or added a command to the listed category.
    ASSERT_TRUE(dxBarCustomizingServices().BarDeleted);
    dxBarCustomizingServices().BarDeleted(standard);
    EXPECT_EQ(dialog->BarsListBox->Count(), 1);
    EXPECT_EQ(dialog->BarsListBox->Items()->Get(0), "Formatting");
    TdxBarButton* added = Command("Added", 1);
    ASSERT_TRUE(dxBarCustomizingServices().CommandAdded);
    dxBarCustomizingServices().CommandAdded(added);
    EXPECT_EQ(dialog->LCommands->Count(), 2);
    manager_->Customizing(false);
}

TEST_F(CustomizingFormTest, ClosingTheDialogEndsCustomizingAndEnablesTheForms)
{
    TdxBarCustomizingForm* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    display_->Click(dialog->BClose->ClientToScreen({ 5, 5 }));
    Pump();
    Pump();
    EXPECT_EQ(dxBarCustomizingForm(), nullptr);
    EXPECT_FALSE(manager_->GetIsCustomizing());
    EXPECT_TRUE(win::IsWindowEnabled(form_->WindowHandle()));
}

} // namespace
