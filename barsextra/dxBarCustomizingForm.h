#pragma once

// The Customize dialog of a bar manager: a modeless tool window, at most one in the process, in
// which the user shows, hides, creates, renames, deletes and resets toolbars, browses the
// commands by category and drags them onto toolbars, and sets the manager's options. The
// manager's customizing mode opens and closes it through dxBarCustomizing (its start-up hands
// that to the framework, dxBarCustomizingFormStartup); while it is open the main form of every
// bar manager is disabled. The framework tells the open dialog of changes through the refresh
// routines below, which do nothing while no dialog is open. Outside design mode (and in design
// mode without an installed designer) the designer is never called. User-interface thread only.

#include "barsextra/dxBarCustomizingFormPainter.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/OwnerDrawState.h"
#include "platform/rtl/ResString.h"
#include "platform/win/Messages.h"

namespace vcl {
class TBevel;
class TBitBtn;
class TButton;
class TCheckBox;
class TComboBox;
class TLabel;
class TListBox;
class TPageControl;
class TPanel;
class TTabSheet;
} // namespace vcl
namespace bars {
class TdxBar;
class TdxBarButton;
class TdxBarCombo;
class TdxBarGroup;
class TdxBarItem;
class TdxBarManager;
class TdxBarPopupMenu;
} // namespace bars
namespace vcl {
class TBitmap;
class TGroupBox;
class TSpeedButton;
} // namespace vcl

#include <functional>
#include <vector>

namespace barsextra {

class TCheckListBox;
class TCheckableButton;
class TCommandsListBox;

class TdxBarCustomizingForm : public vcl::TForm {
    VCL_DECLARE_CLASS(TdxBarCustomizingForm, vcl::TForm)
    // The class registry's constructor; the dialog is made with its manager.
    explicit TdxBarCustomizingForm(vcl::TComponent* owner);
    explicit TdxBarCustomizingForm(bars::TdxBarManager* manager);
    ~TdxBarCustomizingForm() override;
    static void Publish(vcl::TPublisher<TdxBarCustomizingForm>& p);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    bars::TdxBarManager* BarManager() const noexcept { return barManager_; }
    TdxBarCustomizingFormPainterClass GetPainterClass() const;
    void SelectPage(int index);
    // Shown or hidden with the form it customizes.
    void UpdateVisibility(const win::WINDOWPOS& pos);
    void UpdateHelpButton();
    void UpdateOptions();
    void BarManagerStyleChanged();

    // Event handlers of the form resource.
    void FormClose(rtl::TObject* sender, vcl::TCloseAction& action);
    void PageControlChange(rtl::TObject* sender);
    void BCloseClick(rtl::TObject* sender);
    void BHelpClick(rtl::TObject* sender);
    void BarsListBoxClick(rtl::TObject* sender);
    void BBarNewClick(rtl::TObject* sender);
    void BBarRenameClick(rtl::TObject* sender);
    void BBarDeleteClick(rtl::TObject* sender);
    void BBarResetClick(rtl::TObject* sender);
    void LCategoriesClick(rtl::TObject* sender);
    void LCommandsClick(rtl::TObject* sender);
    void CBMenusShowRecentItemsFirstClick(rtl::TObject* sender);
    void CBShowFullMenusAfterDelayClick(rtl::TObject* sender);
    void BResetUsageDataClick(rtl::TObject* sender);
    void CBLargeIconsClick(rtl::TObject* sender);
    void CBHint1Click(rtl::TObject* sender);
    void CBHint1ExClick(rtl::TObject* sender);
    void CBHint2Click(rtl::TObject* sender);
    void ComboBoxMenuAnimationsClick(rtl::TObject* sender);

    // Design mode: the category and command popups and their keys, the All commands and Groups
    // pages. The designer is asked and told through dxBarDesigner.
    void CategoriesPopupMenuPopup(rtl::TObject* sender);
    void CategoriesAddClick(rtl::TObject* sender);
    void CategoriesInsertClick(rtl::TObject* sender);
    void CategoriesRenameClick(rtl::TObject* sender);
    void CategoriesVisibleClick(rtl::TObject* sender);
    void CategoriesItemsVisibleChange(rtl::TObject* sender);
    void CategoriesDeleteClick(rtl::TObject* sender);
    void CommandsPopupMenuPopup(rtl::TObject* sender);
    void CommandsAddClick(rtl::TObject* sender);
    void CommandsDeleteClick(rtl::TObject* sender);
    void CommandsClearClick(rtl::TObject* sender);
    void CommandsMoveUpClick(rtl::TObject* sender);
    void CommandsMoveDownClick(rtl::TObject* sender);
    void CommandsSubMenuEditorClick(rtl::TObject* sender);
    // Swaps the selected command with its neighbour (-1 above, +1 below) in the manager and the list.
    void MoveCommand(int delta);
    // Whether the designer lets every item of the category be deleted; false for -1.
    bool CanDeleteCategoryItems(int category) const;

    void CreateAllCommandsListBoxItems();
    void RefreshAllCommandsListBox();
    void LAllCommandsClick(rtl::TObject* sender);
    void CBShowCommandsWithShortCutClick(rtl::TObject* sender);

    void CreateGroupsListBoxItems();
    void RefreshGroupsListBox() { CreateGroupsListBoxItems(); }
    void CreateGroupItemsListBoxItems();
    void RefreshGroupItemsListBox();
    bars::TdxBarGroup* GetSelectedGroup() const;
    void SetSelectedGroup(bars::TdxBarGroup* group);
    std::vector<vcl::TComponent*> GetSelectedGroupItems() const;
    void SetSelectedGroupItems(const std::vector<vcl::TComponent*>& members);
    void SelectedGroupChanged(bool rebuild);
    void SelectedGroupItemsChanged();
    void BeginRefreshGroupsEnables();
    void EndRefreshGroupsEnables();
    void RefreshGroupsEnables();
    void btnGroupAddClick(rtl::TObject* sender);
    void btnGroupDeleteClick(rtl::TObject* sender);
    void btnGroupItemAddClick(rtl::TObject* sender);
    void btnGroupItemDeleteClick(rtl::TObject* sender);
    void btnMoveUpClick(rtl::TObject* sender);
    void btnMoveDownClick(rtl::TObject* sender);

    // The category list: its entry of a manager category (-1 when the category is not listed)
    // and the manager category of an entry (-1 for none).
    int CategoryListIndex(int category) const;
    int CategoryOfListIndex(int index) const;

    // Controls of the form resource and the lists made in place of their place holders.
    vcl::TPageControl* PageControl = nullptr;
    vcl::TTabSheet* TabSheet1 = nullptr;
    vcl::TTabSheet* TabSheet2 = nullptr;
    vcl::TTabSheet* TabSheet3 = nullptr;
    vcl::TTabSheet* TabSheet4 = nullptr;
    vcl::TTabSheet* TabSheet5 = nullptr;
    vcl::TPanel* Panel1 = nullptr;
    vcl::TPanel* Panel3 = nullptr;
    vcl::TButton* BClose = nullptr;
    vcl::TBitBtn* BHelp = nullptr;
    vcl::TLabel* LabelToobars = nullptr;
    vcl::TButton* BBarNew = nullptr;
    vcl::TButton* BBarRename = nullptr;
    vcl::TButton* BBarDelete = nullptr;
    vcl::TButton* BBarReset = nullptr;
    vcl::TLabel* LabelCategories = nullptr;
    vcl::TLabel* LabelCommands = nullptr;
    vcl::TLabel* LabelDescription = nullptr;
    vcl::TLabel* DescriptionLabel = nullptr;
    vcl::TListBox* LCategories = nullptr;
    vcl::TPanel* StandardOptionsPanel = nullptr;
    vcl::TPanel* EnhancedOptionsPanel = nullptr;
    vcl::TCheckBox* CBLargeIcons = nullptr;
    vcl::TCheckBox* CBHint1 = nullptr;
    vcl::TCheckBox* CBHint2 = nullptr;
    vcl::TLabel* LabelMenuAnimations = nullptr;
    vcl::TComboBox* ComboBoxMenuAnimations = nullptr;
    vcl::TLabel* Label1 = nullptr;
    vcl::TLabel* Label2 = nullptr;
    vcl::TLabel* Label3 = nullptr;
    vcl::TCheckBox* CBMenusShowRecentItemsFirst = nullptr;
    vcl::TCheckBox* CBShowFullMenusAfterDelay = nullptr;
    vcl::TButton* BResetUsageData = nullptr;
    vcl::TCheckBox* CBLargeIconsEx = nullptr;
    vcl::TCheckBox* CBHint1Ex = nullptr;
    vcl::TCheckBox* CBHint2Ex = nullptr;
    vcl::TComboBox* ComboBoxMenuAnimationsEx = nullptr;
    bars::TdxBarManager* BarManager1 = nullptr;
    bars::TdxBarPopupMenu* CategoriesPopupMenu = nullptr;
    bars::TdxBarPopupMenu* CommandsPopupMenu = nullptr;
    bars::TdxBarButton* CategoriesVisible = nullptr;
    bars::TdxBarCombo* CategoriesItemsVisible = nullptr;
    vcl::TListBox* LAllCommands = nullptr;
    vcl::TCheckBox* CBShowCommandsWithShortCut = nullptr;
    vcl::TListBox* lbGroups = nullptr;
    vcl::TListBox* lbGroupItems = nullptr;
    vcl::TButton* btnGroupAdd = nullptr;
    vcl::TButton* btnGroupDelete = nullptr;
    vcl::TButton* btnGroupItemAdd = nullptr;
    vcl::TButton* btnGroupItemDelete = nullptr;
    vcl::TSpeedButton* btnMoveUp = nullptr;
    vcl::TSpeedButton* btnMoveDown = nullptr;
    TCheckableButton* CategoriesPopupButton = nullptr;
    TCheckableButton* CommandsPopupButton = nullptr;

    TCheckListBox* BarsListBox = nullptr;
    TCommandsListBox* LCommands = nullptr;
    // Set while the dialog itself changes the selections.
    bool Updating = false;
    // Set while the group-item list is rebuilt.
    bool GroupItemsRefreshing = false;
    // The category being dragged to a new place.
    int CategoryDragIndex = -1;
    // Set while the dialog deletes commands: the item notifications then leave the lists alone.
    bool DeletingCommands = false;
    int GroupsEnablesLock = 0;
    // The member list, not the group list, was entered last: the move buttons move members.
    bool GroupItemsFocused = false;
    int NameColumnWidth = 0;
    int CaptionColumnWidth = 0;
    int ShortCutColumnWidth = 0;

protected:
    void CreateParams(vcl::TCreateParams& params) override;
    void MouseWheelHandler(vcl::TMessage& message) override;
    void Dispatch(vcl::TMessage& message) override;

private:
    void BindControls();
    void BindDesignControls();
    void Build();
    // The confirmation of a design-mode deletion, formatted with the name.
    bool ConfirmDeletion(const rtl::TResStringRec& format, const std::string& name) const;
    void CategoriesMouseDown(vcl::TMouseButton button, int x, int y);
    void CategoriesDragOver(rtl::TObject* source, int x, int y, bool& accept);
    void CategoriesKeyDown(uint16_t& key, vcl::TShiftState shift);
    void DrawAllCommandsEntry(int index, win::RECT rect, vcl::TOwnerDrawState state);
    void DrawAllCommandsLinesBelow();
    void DrawGroupsEntry(vcl::TListBox* list, int index, win::RECT rect, vcl::TOwnerDrawState state);
    void MeasureGroupsEntry(vcl::TListBox* list, int& height);
    void GroupsKeyDown(uint16_t& key, vcl::TShiftState shift, vcl::TButton* add, vcl::TButton* remove);
    void MoveGroupMembers(int delta);
    bars::TdxBarItem* SelectedCommand() const;
    void PlaceAnimationCombo(vcl::TLabel* label, vcl::TComboBox* combo);
    bars::TdxBar* SelectedBar() const;
    bool Designing() const;

    bars::TdxBarManager* barManager_ = nullptr;
    bool destroying_ = false;
    // The help button's own picture, kept for a manager without one.
    vcl::TBitmap* resourceHelpGlyph_ = nullptr;
    // The All commands list's own window procedure, which the dialog's wraps.
    std::function<void(vcl::TMessage&)> allCommandsWindowProc_;
    bool activating_ = false;
};

// The open dialog, or null.
TdxBarCustomizingForm* dxBarCustomizingForm();
// Shows (once) or closes the dialog for the manager.
void dxBarCustomizing(bars::TdxBarManager* manager, bool show);
// Disables the enabled main forms of every bar manager and remembers them, or enables again the
// remembered ones that still exist.
void EnableBarManagerForms(bool enable);

// Refresh routines: the framework tells the open dialog what changed.
void HostBarManagerStyleChanged();
void UpdateHelpButton();
void DeleteCustomizingBar(bars::TdxBar* bar);
void UpdateCustomizingBars(bars::TdxBar* bar);
void UpdateCustomizingBarItems();
void UpdateCustomizingBarItemsEx(bars::TdxBarItem* item, bool force);
void FullUpdateCustomizingBarItems();
void UpdateBarManagerOptions();
void UpdateCustomizingCommands(bars::TdxBarItem* item);
void UpdateCustomizingAllCommands();
void UpdateGroups();
void UpdateGroupItems();

// The dialog's destruction: unless dxBarCustomizing is freeing it, the manager's customizing mode
// ends first; afterwards the instance is forgotten.
void CustomizingFormDestroying(TdxBarCustomizingForm* form);
void CustomizingFormDestroyed(bars::TdxBarManager* manager);

// Registers the dialogs' classes and hands the dialog to the framework's customizing mode;
// shutdown takes it back. Counted.
void dxBarCustomizingFormStartup();
void dxBarCustomizingFormShutdown();

} // namespace barsextra
