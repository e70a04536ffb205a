// The Customize dialog in design mode: the category and command popups with their keys, the
// reordering of categories by dragging, the All commands page and the Groups page. Everything
// here is reached only while the manager is designed and a designer is installed.

#include "barsextra/dxBarCustomizingForm.h"

#include "bars/BarDrawRoutines.h"
#include "bars/BarGlobals.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarCombo.h"
#include "bars/dxBarContainerItem.h"
#include "bars/dxBarDesigner.h"
#include "bars/dxBarGroup.h"
#include "bars/dxBarItem.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarPopupMenu.h"
#include "bars/dxBarStrs.h"
#include "bars/dxBarSubItem.h"
#include "barsextra/dxBarAddGroupItemsEd.h"
#include "barsextra/dxBarCustomizingLists.h"
#include "barsextra/dxBarItemEd.h"
#include "barsextra/dxBarNameEd.h"
#include "barsextra/dxBarPopupMenuEd.h"
#include "lookandfeel/cxTextRoutines.h"
#include "platform/gdi/Dc.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/ShortCuts.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Brush.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/Create.h"
#include "platform/vcl/CheckBox.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/Pen.h"
#include "platform/vcl/SpeedButton.h"
#include "platform/win/ListBoxControl.h"
#include "platform/win/Sound.h"
#include "platform/win/Window.h"
#include "platform/win/Paint.h"
#include "platform/win/MessageQueue.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Pen.h"

#include <algorithm>
#include <utility>

namespace barsextra {

using bars::dxBarStr;

namespace {

// Finds a form component by name and requires the given type. A missing or wrongly typed component
// raises an Exception here, at binding time, instead of causing a null access later.
template<class T> T* DesignControl(vcl::TComponent* form, const char* name)
{
    auto* control = dynamic_cast<T*>(form->FindComponent(name));
    if (!control)
        throw rtl::Exception(std::string("The Customize dialog's form resource has no ") + name + ".");
    return control;
}

// Replaces only the first "%s". For example, the format "Delete %s?" with the name "Item1" gives
// "Delete Item1?". A format without "%s" comes back unchanged.
std::string FormatWithName(const rtl::TResStringRec& format, const std::string& name)
{
    std::string text = dxBarStr(format);
    if (const auto at = text.find("%s"); at != std::string::npos)
        text = text.substr(0, at) + name + text.substr(at + 2);
    return text;
}

// Searches linearly by pointer; the result is -1 when the manager has no such item.
int ManagerItemIndex(bars::TdxBarManager* manager, const bars::TdxBarItem* item)
{
    for (int i = 0; i < manager->ItemCount(); ++i)
        if (manager->Items(i) == item)
            return i;
    return -1;
}

// Compares pointers only and never dereferences the object, so it can be asked about an item that
// may already be freed.
bool IsManagerItem(bars::TdxBarManager* manager, const rtl::TObject* object)
{
    for (int i = 0; i < manager->ItemCount(); ++i)
        if (manager->Items(i) == object)
            return true;
    return false;
}

// These are the Windows virtual-key codes for Insert and Delete.
constexpr uint16_t kDesignKeyInsert = 0x2D;
constexpr uint16_t kDesignKeyDelete = 0x2E;

// Focuses only when CanFocus allows it, so a hidden or disabled list is left alone.
void FocusIfPossible(vcl::TWinControl* control)
{
    if (control->CanFocus())
        control->SetFocus();
}

} // namespace

// Every lookup raises when a component is missing, so the form resource must hold all of these
// before any handler below can run.
void TdxBarCustomizingForm::BindDesignControls()
{
    CategoriesVisible = DesignControl<bars::TdxBarButton>(this, "CategoriesVisible");
    CategoriesItemsVisible = DesignControl<bars::TdxBarCombo>(this, "CategoriesItemsVisible");
    LAllCommands = DesignControl<vcl::TListBox>(this, "LAllCommands");
    CBShowCommandsWithShortCut = DesignControl<vcl::TCheckBox>(this, "CBShowCommandsWithShortCut");
    lbGroups = DesignControl<vcl::TListBox>(this, "lbGroups");
    lbGroupItems = DesignControl<vcl::TListBox>(this, "lbGroupItems");
    btnGroupAdd = DesignControl<vcl::TButton>(this, "btnGroupAdd");
    btnGroupDelete = DesignControl<vcl::TButton>(this, "btnGroupDelete");
    btnGroupItemAdd = DesignControl<vcl::TButton>(this, "btnGroupItemAdd");
    btnGroupItemDelete = DesignControl<vcl::TButton>(this, "btnGroupItemDelete");
    btnMoveUp = DesignControl<vcl::TSpeedButton>(this, "btnMoveUp");
    btnMoveDown = DesignControl<vcl::TSpeedButton>(this, "btnMoveDown");

    // Turns a member-function pointer into an OnClick closure on the named bar item, which keeps
    // the wiring lines below uniform.
    auto click = [this](const char* name, void (TdxBarCustomizingForm::*handler)(rtl::TObject*)) {
        DesignControl<bars::TdxBarItem>(this, name)->OnClick = [this, handler](rtl::TObject* s) { (this->*handler)(s); };
    };
    click("CategoriesAdd", &TdxBarCustomizingForm::CategoriesAddClick);
    click("CategoriesInsert", &TdxBarCustomizingForm::CategoriesInsertClick);
    click("CategoriesRename", &TdxBarCustomizingForm::CategoriesRenameClick);
    click("CategoriesVisible", &TdxBarCustomizingForm::CategoriesVisibleClick);
    click("CategoriesDelete", &TdxBarCustomizingForm::CategoriesDeleteClick);
    click("CommandsAdd", &TdxBarCustomizingForm::CommandsAddClick);
    click("CommandsDelete", &TdxBarCustomizingForm::CommandsDeleteClick);
    click("CommandsClear", &TdxBarCustomizingForm::CommandsClearClick);
    click("CommandsMoveUp", &TdxBarCustomizingForm::CommandsMoveUpClick);
    click("CommandsMoveDown", &TdxBarCustomizingForm::CommandsMoveDownClick);
    click("CommandsSubMenuEditor", &TdxBarCustomizingForm::CommandsSubMenuEditorClick);
    // The popups call their setup handlers before showing, so the enabled states match the
    // selection at that moment.
    CategoriesItemsVisible->OnChange = [this](rtl::TObject* s) { CategoriesItemsVisibleChange(s); };
    CategoriesPopupMenu->OnPopup = [this](rtl::TObject* s) { CategoriesPopupMenuPopup(s); };
    CommandsPopupMenu->OnPopup = [this](rtl::TObject* s) { CommandsPopupMenuPopup(s); };

    LCategories->OnMouseDown = [this](rtl::TObject*, vcl::TMouseButton button, vcl::TShiftState, int x, int y) {
        CategoriesMouseDown(button, x, y);
    };
    LCategories->OnDragOver
        = [this](rtl::TObject*, rtl::TObject* source, int x, int y, vcl::TDragState, bool& accept) {
              CategoriesDragOver(source, x, y, accept);
          };
    // Ending a drag resets the index to -1, which makes CategoriesDragOver refuse any later drag
    // that did not start with a fresh press.
    LCategories->OnEndDrag = [this](rtl::TObject*, rtl::TObject*, int, int) { CategoryDragIndex = -1; };
    LCategories->OnKeyDown = [this](rtl::TObject*, uint16_t& key, vcl::TShiftState shift) { CategoriesKeyDown(key, shift); };

    LAllCommands->OnDrawItem = [this](vcl::TWinControl*, int index, win::RECT rect, vcl::TOwnerDrawState state) {
        DrawAllCommandsEntry(index, rect, state);
    };
    LAllCommands->OnClick = [this](rtl::TObject* s) { LAllCommandsClick(s); };
    // The list's own window procedure is saved before being replaced. It runs first, and the
    // column lines below the entries are drawn after it has painted.
    allCommandsWindowProc_ = LAllCommands->WindowProc;
    LAllCommands->WindowProc = [this](vcl::TMessage& m) {
        allCommandsWindowProc_(m);
        if (m.Msg == win::WM_PAINT)
            DrawAllCommandsLinesBelow();
    };
    CBShowCommandsWithShortCut->OnClick = [this](rtl::TObject* s) { CBShowCommandsWithShortCutClick(s); };

    // Both group lists share the same drawing and measuring code, keyed by the list passed in.
    for (vcl::TListBox* list : { lbGroups, lbGroupItems }) {
        list->OnDrawItem = [this, list](vcl::TWinControl*, int index, win::RECT rect, vcl::TOwnerDrawState state) {
            DrawGroupsEntry(list, index, rect, state);
        };
        list->OnMeasureItem = [this, list](vcl::TWinControl*, int, int& height) { MeasureGroupsEntry(list, height); };
    }
    lbGroups->OnClick = [this](rtl::TObject*) { SelectedGroupChanged(true); };
    lbGroupItems->OnClick = [this](rtl::TObject*) { SelectedGroupItemsChanged(); };
    // GroupItemsFocused decides whether the move buttons and their enabled states apply to whole
    // groups or to the members of one group.
    lbGroups->OnEnter = [this](rtl::TObject*) {
        GroupItemsFocused = false;
        RefreshGroupsEnables();
    };
    lbGroupItems->OnEnter = [this](rtl::TObject*) {
        GroupItemsFocused = true;
        RefreshGroupsEnables();
    };
    lbGroups->OnKeyDown = [this](rtl::TObject*, uint16_t& key, vcl::TShiftState shift) {
        GroupsKeyDown(key, shift, btnGroupAdd, btnGroupDelete);
    };
    lbGroupItems->OnKeyDown = [this](rtl::TObject*, uint16_t& key, vcl::TShiftState shift) {
        GroupsKeyDown(key, shift, btnGroupItemAdd, btnGroupItemDelete);
    };
    btnGroupAdd->OnClick = [this](rtl::TObject* s) { btnGroupAddClick(s); };
    btnGroupDelete->OnClick = [this](rtl::TObject* s) { btnGroupDeleteClick(s); };
    btnGroupItemAdd->OnClick = [this](rtl::TObject* s) { btnGroupItemAddClick(s); };
    btnGroupItemDelete->OnClick = [this](rtl::TObject* s) { btnGroupItemDeleteClick(s); };
    btnMoveUp->OnClick = [this](rtl::TObject* s) { btnMoveUpClick(s); };
    btnMoveDown->OnClick = [this](rtl::TObject* s) { btnMoveDownClick(s); };
}

// Returns true only when the user chose OK; Cancel or closing the box keeps the data.
bool TdxBarCustomizingForm::ConfirmDeletion(const rtl::TResStringRec& format, const std::string& name) const
{
    vcl::TApplication* application = vcl::Application();
    return application->MessageBox(FormatWithName(format, name), application->Title(),
               win::MB_OKCANCEL | win::MB_ICONEXCLAMATION)
        == vcl::IDOK;
}

bars::TdxBarItem* TdxBarCustomizingForm::SelectedCommand() const
{
    return LCommands ? LCommands->SelectedItem() : nullptr;
}

// Categories.

void TdxBarCustomizingForm::CategoriesPopupMenuPopup(rtl::TObject*)
{
    // Updating stays true while the controls are set, so the change handlers this may fire
    // (CategoriesVisibleClick, CategoriesItemsVisibleChange) do not write back to the manager.
    // ScopeExit restores the previous value, even on an exception.
    const int category = CategoryOfListIndex(LCategories->ItemIndex());
    const bool selected = category >= 0;
    const bool wasUpdating = std::exchange(Updating, true);
    rtl::ScopeExit restore([&] { Updating = wasUpdating; });
    DesignControl<bars::TdxBarItem>(this, "CategoriesInsert")->SetEnabled(selected);
    DesignControl<bars::TdxBarItem>(this, "CategoriesRename")->SetEnabled(selected);
    CategoriesVisible->SetEnabled(selected);
    CategoriesVisible->SetDown(selected && barManager_->GetCategoryVisible(category));
    CategoriesItemsVisible->SetEnabled(selected);
    // The combo's entry index is the enum value; -1 shows no entry when no category is selected.
    CategoriesItemsVisible->SetItemIndex(selected ? static_cast<int>(barManager_->GetCategoryItemsVisible(category)) : -1);
    DesignControl<bars::TdxBarItem>(this, "CategoriesDelete")->SetEnabled(CanDeleteCategoryItems(category));
}

void TdxBarCustomizingForm::CategoriesAddClick(rtl::TObject*)
{
    std::string name;
    // dxBarEditName returns false when the user cancels; nothing changes then.
    if (!dxBarEditName(name, 1, 0, barManager_, nullptr))
        return;
    // The manager and the list are changed in step. LCategoriesClick then shows the new category's
    // commands.
    barManager_->Categories()->Add(name);
    LCategories->Items()->Add(name);
    LCategories->SetItemIndex(LCategories->Count() - 1);
    LCategoriesClick(nullptr);
    FocusIfPossible(LCategories);
}

void TdxBarCustomizingForm::CategoriesInsertClick(rtl::TObject*)
{
    const int index = LCategories->ItemIndex();
    if (index < 0)
        return;
    std::string name;
    if (!dxBarEditName(name, 1, 1, barManager_, nullptr))
        return;
    // The new category goes in at the selected position in both the manager and the list, pushing
    // the selected one down.
    barManager_->Categories()->Insert(index, name);
    LCategories->Items()->Insert(index, name);
    LCategories->SetItemIndex(index);
    LCategoriesClick(nullptr);
    FocusIfPossible(LCategories);
}

void TdxBarCustomizingForm::CategoriesRenameClick(rtl::TObject*)
{
    const int index = LCategories->ItemIndex();
    if (index < 0)
        return;
    std::string name = barManager_->Categories()->Get(index);
    if (!dxBarEditName(name, 1, 2, barManager_, nullptr))
        return;
    barManager_->Categories()->Put(index, name);
    LCategories->Items()->Put(index, name);
    LCategories->SetItemIndex(index);
    bars::dxBarDesignerModified(barManager_);
}

void TdxBarCustomizingForm::CategoriesVisibleClick(rtl::TObject*)
{
    const int index = LCategories->ItemIndex();
    // Updating set means the button is being set by the popup's setup, so its state is not written
    // back.
    if (index >= 0 && !Updating)
        barManager_->SetCategoryVisible(index, CategoriesVisible->Down());
}

void TdxBarCustomizingForm::CategoriesItemsVisibleChange(rtl::TObject*)
{
    const int index = LCategories->ItemIndex();
    const int value = CategoriesItemsVisible->ItemIndex();
    // The range check ignores -1 (a cleared combo) and any index outside the enum.
    if (index >= 0 && !Updating && value >= static_cast<int>(bars::ivNever) && value <= static_cast<int>(bars::ivAlways))
        barManager_->SetCategoryItemsVisible(index, static_cast<bars::TdxBarItemVisible>(value));
}

void TdxBarCustomizingForm::CategoriesDeleteClick(rtl::TObject*)
{
    const int index = LCategories->ItemIndex();
    // The last remaining category cannot be deleted.
    if (index < 0 || barManager_->Categories()->Count() <= 1)
        return;
    if (!ConfirmDeletion(bars::dxSBAR_WANTTODELETECATEGORY, barManager_->Categories()->Get(index)))
        return;
    // Selects the manager in the designer before the category and its items go.
    if (Designing())
        bars::dxBarDesigner->SelectComponent(barManager_, barManager_);
    // The category's items go with it: the command list lets go of them first.
    LCommands->Items()->Clear();
    barManager_->Categories()->Delete(index);
    LCategories->Items()->Delete(index);
    // Keeps the same position, or the new last entry when the last was deleted. For example,
    // deleting index 3 of 4 selects index 2.
    LCategories->SetItemIndex(std::min(index, LCategories->Count() - 1));
    LCategoriesClick(nullptr);
    FocusIfPossible(LCategories);
}

// A category with no items counts as deletable while designing, because all_of on an empty list is
// true.
bool TdxBarCustomizingForm::CanDeleteCategoryItems(int category) const
{
    if (category < 0 || !Designing())
        return false;
    std::vector<bars::TdxBarItem*> items;
    barManager_->GetAllItemsByCategory(category, items);
    return std::all_of(items.begin(), items.end(),
        [this](bars::TdxBarItem* item) { return bars::dxBarDesigner->CanDeleteComponent(barManager_, item); });
}

void TdxBarCustomizingForm::CategoriesMouseDown(vcl::TMouseButton button, int x, int y)
{
    if (!Designing())
        return;
    // Passing true makes ItemAtPos return -1 when the point is below the last entry.
    const int index = LCategories->ItemAtPos({ x, y }, true);
    if (button == vcl::mbLeft) {
        // The left press records the entry to drag; -1 (off the entries) makes every later
        // drag-over refuse.
        CategoryDragIndex = index;
        if (index >= 0)
            LCategories->BeginDrag(false);
        return;
    }
    if (button != vcl::mbRight)
        return;
    // A right click first selects the entry under the pointer and shows its commands, so the
    // popup's enables reflect it.
    FocusIfPossible(LCategories);
    if (index >= 0)
        LCategories->SetItemIndex(index);
    LCategoriesClick(nullptr);
    const win::POINT screen = LCategories->ClientToScreen({ x, y });
    CategoriesPopupMenu->Popup(screen.x, screen.y);
}

void TdxBarCustomizingForm::CategoriesDragOver(rtl::TObject* source, int x, int y, bool& accept)
{
    // Reordering happens while the drag is over the list, not on the drop. The drag index follows
    // the entry, so the next move starts from its new place: dragging entry 0 over entry 2 moves
    // it to 2 and records 2.
    accept = source == LCategories && CategoryDragIndex >= 0;
    if (!accept)
        return;
    const int index = LCategories->ItemAtPos({ x, y }, true);
    if (index < 0 || index == CategoryDragIndex)
        return;
    barManager_->Categories()->Move(CategoryDragIndex, index);
    LCategories->Items()->Move(CategoryDragIndex, index);
    LCategories->SetItemIndex(index);
    CategoryDragIndex = index;
}

void TdxBarCustomizingForm::CategoriesKeyDown(uint16_t& key, vcl::TShiftState shift)
{
    // Only Insert or Delete without modifiers act, and only while designing.
    if (!Designing() || !shift.Empty())
        return;
    if (key == kDesignKeyInsert) {
        CategoriesInsertClick(nullptr);
    } else if (key == kDesignKeyDelete) {
        // The key asks the designer as the popup does: items it may not delete stay.
        if (CanDeleteCategoryItems(CategoryOfListIndex(LCategories->ItemIndex())))
            CategoriesDeleteClick(nullptr);
        else
            win::MessageBeep(0);
    }
}

// Commands.

void TdxBarCustomizingForm::CommandsPopupMenuPopup(rtl::TObject*)
{
    const bool designing = Designing();
    bars::TdxBarItem* item = SelectedCommand();
    const int index = LCommands->ItemIndex();
    DesignControl<bars::TdxBarItem>(this, "CommandsAdd")->SetEnabled(designing && bars::dxBarDesigner->CanAddComponent(barManager_));
    const bool canDelete = designing && item && bars::dxBarDesigner->CanDeleteComponent(barManager_, item);
    DesignControl<bars::TdxBarItem>(this, "CommandsDelete")->SetEnabled(canDelete);
    DesignControl<bars::TdxBarItem>(this, "CommandsClear")
        ->SetEnabled(LCategories->ItemIndex() >= 0 && CanDeleteCategoryItems(CategoryOfListIndex(LCategories->ItemIndex())));
    // Move up needs a row above the selection. Move down needs a selection that is not the last
    // row; the item check covers index -1.
    DesignControl<bars::TdxBarItem>(this, "CommandsMoveUp")->SetEnabled(index >= 1);
    DesignControl<bars::TdxBarItem>(this, "CommandsMoveDown")->SetEnabled(item && index < LCommands->Count() - 1);
    // The submenu editor is offered only for a sub item or a container item that the designer
    // would also let be deleted.
    DesignControl<bars::TdxBarItem>(this, "CommandsSubMenuEditor")
        ->SetEnabled(canDelete
            && (dynamic_cast<bars::TdxBarSubItem*>(item) || dynamic_cast<bars::TdxBarContainerItem*>(item)));
}

void TdxBarCustomizingForm::CommandsAddClick(rtl::TObject*)
{
    if (!Designing() || !bars::dxBarDesigner->CanAddComponent(barManager_))
        return;
    bars::TdxBarItem* item = dxBarItemAddEditor(barManager_, CategoryOfListIndex(LCategories->ItemIndex()));
    if (!item)
        return;
    // After the editor adds an item, the command list, the selection and the All commands page are
    // all refreshed.
    UpdateCustomizingBarItemsEx(item, true);
    LCommandsClick(nullptr);
    CreateAllCommandsListBoxItems();
    FocusIfPossible(LCommands);
}

void TdxBarCustomizingForm::CommandsDeleteClick(rtl::TObject*)
{
    bars::TdxBarItem* item = SelectedCommand();
    if (!item || !Designing())
        return;
    const int index = LCommands->ItemIndex();
    {
        // DeletingCommands stays true while the designer deletes; ScopeExit clears it even if
        // DeleteComponent raises.
        DeletingCommands = true;
        rtl::ScopeExit done([this] { DeletingCommands = false; });
        bars::dxBarDesigner->DeleteComponent(barManager_, item);
        // The item's going usually took its entry; a designer that kept the item keeps it.
        if (index < LCommands->Count() && LCommands->Items()->GetObject(index) == item && !IsManagerItem(barManager_, item))
            LCommands->Items()->Delete(index);
        bars::dxBarDesignerModified(barManager_);
        // Selects the next row, or the new last row; this is -1 when the list became empty.
        LCommands->SetItemIndex(std::min(index, LCommands->Count() - 1));
        LCommandsClick(nullptr);
    }
    FocusIfPossible(LCommands);
}

void TdxBarCustomizingForm::CommandsClearClick(rtl::TObject*)
{
    const int category = CategoryOfListIndex(LCategories->ItemIndex());
    if (category < 0 || !Designing())
        return;
    if (!ConfirmDeletion(bars::dxSBAR_WANTTOCLEARCOMMANDS, barManager_->Categories()->Get(category)))
        return;
    {
        DeletingCommands = true;
        rtl::ScopeExit done([this] { DeletingCommands = false; });
        std::vector<bars::TdxBarItem*> items;
        // Only the entries that are bar items are collected for deletion; other objects are
        // skipped.
        for (int i = 0; i < LCommands->Count(); ++i)
            if (auto* item = dynamic_cast<bars::TdxBarItem*>(LCommands->Items()->GetObject(i)))
                items.push_back(item);
        // The list forgets them first: its entries would point at freed items.
        LCommands->Items()->Clear();
        for (bars::TdxBarItem* item : items)
            bars::dxBarDesigner->DeleteComponent(barManager_, item);
        bars::dxBarDesignerModified(barManager_);
        // LCategoriesClick rebuilds the command list for the same category from what the manager
        // still has.
        LCategoriesClick(nullptr);
    }
    FocusIfPossible(LCommands);
}

void TdxBarCustomizingForm::CommandsMoveUpClick(rtl::TObject*)
{
    MoveCommand(-1);
    FocusIfPossible(LCommands);
}

void TdxBarCustomizingForm::CommandsMoveDownClick(rtl::TObject*)
{
    MoveCommand(1);
    FocusIfPossible(LCommands);
}

void TdxBarCustomizingForm::MoveCommand(int delta)
{
    // Swaps the selected command with its neighbour in the manager's item order and in the list.
    // For example, index 2 with delta -1 swaps rows 2 and 1 and selects 1. Nothing moves unless
    // both are manager items.
    const int index = LCommands->ItemIndex();
    const int other = index + delta;
    if (index < 0 || other < 0 || other >= LCommands->Count())
        return;
    auto* item = dynamic_cast<bars::TdxBarItem*>(LCommands->Items()->GetObject(index));
    auto* neighbour = dynamic_cast<bars::TdxBarItem*>(LCommands->Items()->GetObject(other));
    const int itemIndex = ManagerItemIndex(barManager_, item);
    const int neighbourIndex = ManagerItemIndex(barManager_, neighbour);
    if (itemIndex < 0 || neighbourIndex < 0)
        return;
    barManager_->ExchangeItems(itemIndex, neighbourIndex);
    LCommands->Items()->Exchange(index, other);
    LCommands->SetItemIndex(other);
}

void TdxBarCustomizingForm::CommandsSubMenuEditorClick(rtl::TObject*)
{
    FocusIfPossible(LCommands);
    if (auto* subItem = dynamic_cast<bars::TCustomdxBarSubItem*>(SelectedCommand()))
        ShowdxBarSubMenuEditor(subItem->ItemLinks());
}

// All commands.

void TdxBarCustomizingForm::CreateAllCommandsListBoxItems()
{
    if (!LAllCommands)
        return;
    // Redrawing is switched off only when the list has a window. ScopeExit switches it back on and
    // invalidates the list even if the rebuild raises.
    const bool redraw = LAllCommands->HandleAllocated();
    if (redraw)
        win::SendMessage(LAllCommands->WindowHandle(), win::WM_SETREDRAW, 0, 0);
    rtl::ScopeExit redrawAgain([&] {
        if (redraw) {
            win::SendMessage(LAllCommands->WindowHandle(), win::WM_SETREDRAW, 1, 0);
            LAllCommands->Invalidate();
        }
    });
    // The scroll position and the selection are kept by row number, not by item.
    const int top = LAllCommands->TopIndex();
    const int selected = LAllCommands->ItemIndex();
    const bool shortCutsOnly = CBShowCommandsWithShortCut->Checked();
    LAllCommands->Items()->Clear();
    for (int i = 0; i < barManager_->ItemCount(); ++i) {
        bars::TdxBarItem* item = barManager_->Items(i);
        // Items with a negative category are left out of the list.
        if (item->Category() < 0)
            continue;
        // The filter tests whether the item's class has a ShortCut property, not whether a
        // shortcut is actually set.
        if (shortCutsOnly && !item->ClassType()->FindProperty("ShortCut"))
            continue;
        LAllCommands->Items()->AddObject("", item);
    }
    // Both values are clamped to the new count. For example, top 40 with 10 entries becomes 9. An
    // empty list gets top 0 and selection -1.
    LAllCommands->SetTopIndex(std::min(top, std::max(0, LAllCommands->Count() - 1)));
    LAllCommands->SetItemIndex(selected < LAllCommands->Count() ? selected : LAllCommands->Count() - 1);
    RefreshAllCommandsListBox();
}

void TdxBarCustomizingForm::RefreshAllCommandsListBox()
{
    if (!LAllCommands)
        return;
    // Each column's width is the widest text of that column, measured on a screen DC with the
    // list's font. The old font is selected back before the DC is released.
    NameColumnWidth = CaptionColumnWidth = ShortCutColumnWidth = 0;
    const win::HDC dc = win::GetDC(win::HWND());
    const win::HGDIOBJ old = win::SelectObject(dc, LAllCommands->Font()->Handle());
    auto width = [dc](const std::string& text) {
        win::SIZE size {};
        lookandfeel::cxGetTextExtentPoint32(dc, text, size);
        return static_cast<int>(size.cx);
    };
    for (int i = 0; i < LAllCommands->Count(); ++i) {
        auto* item = dynamic_cast<bars::TdxBarItem*>(LAllCommands->Items()->GetObject(i));
        if (!item)
            continue;
        NameColumnWidth = std::max(NameColumnWidth, width(item->Name()));
        CaptionColumnWidth = std::max(CaptionColumnWidth, width(item->Caption()));
        ShortCutColumnWidth = std::max(ShortCutColumnWidth, width(rtl::ShortCutToText(item->ShortCut())));
    }
    win::SelectObject(dc, old);
    win::ReleaseDC(win::HWND(), dc);
    LAllCommands->Invalidate();
    // The list keeps the extent for a window it makes later (the page may not show yet).
    LAllCommands->SetScrollWidth(NameColumnWidth + CaptionColumnWidth + ShortCutColumnWidth + 30);
}

void TdxBarCustomizingForm::DrawAllCommandsEntry(int index, win::RECT rect, vcl::TOwnerDrawState)
{
    // The entry's rectangle is cleared even when the index has no item, so stale drawing never
    // stays.
    auto* item = index >= 0 && index < LAllCommands->Count()
        ? dynamic_cast<bars::TdxBarItem*>(LAllCommands->Items()->GetObject(index))
        : nullptr;
    vcl::TCanvas* canvas = LAllCommands->Canvas();
    canvas->FillRect(rect);
    if (!item)
        return;
    const win::HDC dc = canvas->Handle();
    const win::UINT format = win::DT_SINGLELINE | win::DT_VCENTER;
    // The column lines sit 10 pixels past each column's width, and each text starts 5 pixels right
    // of its line. For example, with left 0, name width 60 and caption width 80, the lines are at
    // 70 and 160.
    const int firstLine = rect.left + NameColumnWidth + 10;
    const int secondLine = firstLine + CaptionColumnWidth + 10;
    auto text = [&](int left, int right, const std::string& s, win::UINT prefix) {
        win::RECT r { left, rect.top, right, rect.bottom };
        win::SetBkMode(dc, win::TRANSPARENT);
        win::SetTextColor(dc, vcl::ColorToRGB(canvas->Font()->Color()));
        lookandfeel::cxDrawText(dc, s, r, format | prefix);
    };
    // The caption shows its accelerator as a menu would; names and shortcuts have none.
    text(rect.left + 5, firstLine, item->Name(), win::DT_NOPREFIX);
    text(firstLine + 5, secondLine, item->Caption(), 0);
    text(secondLine + 5, rect.right, rtl::ShortCutToText(item->ShortCut()), win::DT_NOPREFIX);
    canvas->Pen()->SetColor(canvas->Font()->Color());
    for (int x : { firstLine, secondLine }) {
        canvas->MoveTo(x, rect.top);
        canvas->LineTo(x, rect.bottom);
    }
}

void TdxBarCustomizingForm::DrawAllCommandsLinesBelow()
{
    // The columns' lines go on below the last entry, to the list's bottom. The list fills that
    // part after its entries, so they are drawn once it has painted.
    if (!LAllCommands || !LAllCommands->HandleAllocated() || LAllCommands->Count() == 0)
        return;
    // Lines are drawn only when the last entry ends above the list's client bottom.
    const win::RECT last = LAllCommands->ItemRect(LAllCommands->Count() - 1);
    const int bottom = LAllCommands->ClientHeight();
    if (last.bottom >= bottom)
        return;
    const int firstLine = last.left + NameColumnWidth + 10;
    const int secondLine = firstLine + CaptionColumnWidth + 10;
    const win::HWND window = LAllCommands->WindowHandle();
    const win::HDC dc = win::GetDC(window);
    // A pen is created for each paint and deleted after the old pen has been selected back into
    // the DC.
    const win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, vcl::ColorToRGB(vcl::clWindowText));
    const win::HGDIOBJ old = win::SelectObject(dc, pen);
    for (int x : { firstLine, secondLine }) {
        win::MoveToEx(dc, x, last.bottom, nullptr);
        win::LineTo(dc, x, bottom);
    }
    win::SelectObject(dc, old);
    win::DeleteObject(pen);
    win::ReleaseDC(window, dc);
}

void TdxBarCustomizingForm::LAllCommandsClick(rtl::TObject*)
{
    // While Updating or outside design nothing is selected in the designer. With no entry
    // selected, the manager is selected.
    if (!Designing() || Updating)
        return;
    const int index = LAllCommands->ItemIndex();
    auto* item = index >= 0 ? dynamic_cast<bars::TdxBarItem*>(LAllCommands->Items()->GetObject(index)) : nullptr;
    bars::dxBarDesigner->SelectComponent(barManager_, item ? static_cast<rtl::TPersistent*>(item) : barManager_);
}

void TdxBarCustomizingForm::CBShowCommandsWithShortCutClick(rtl::TObject*)
{
    CreateAllCommandsListBoxItems();
    PageControlChange(nullptr);
}

// Groups.

void TdxBarCustomizingForm::MeasureGroupsEntry(vcl::TListBox* list, int& height)
{
    // The entry height is the height of "Qq" in the list's font plus 2.
    const win::HDC dc = win::GetDC(win::HWND());
    const win::HGDIOBJ old = win::SelectObject(dc, list->Font()->Handle());
    win::SIZE size {};
    lookandfeel::cxGetTextExtentPoint32(dc, "Qq", size);
    win::SelectObject(dc, old);
    win::ReleaseDC(win::HWND(), dc);
    height = size.cy + 2;
}

void TdxBarCustomizingForm::DrawGroupsEntry(vcl::TListBox* list, int index, win::RECT rect, vcl::TOwnerDrawState)
{
    vcl::TCanvas* canvas = list->Canvas();
    const bool inside = index >= 0 && index < list->Count();
    rtl::TObject* object = inside ? list->Items()->GetObject(index) : nullptr;
    const win::HDC dc = canvas->Handle();
    // Groups, and members that are groups, in bold.
    vcl::TOwned<vcl::TFont> bold;
    win::HGDIOBJ old {};
    if (dynamic_cast<bars::TdxBarGroup*>(object)) {
        bold = vcl::MakeOwned<vcl::TFont>();
        bold->Assign(canvas->Font());
        bold->SetStyle(bold->Style() + vcl::TFontStyles { vcl::fsBold });
        old = win::SelectObject(dc, bold->Handle());
    }
    win::SetBkColor(dc, vcl::ColorToRGB(canvas->Brush()->Color()));
    win::SetTextColor(dc, vcl::ColorToRGB(canvas->Font()->Color()));
    // ETO_OPAQUE fills the whole rectangle with the background color, so selection highlight and
    // clearing come from this single call.
    lookandfeel::cxExtTextOut(dc, inside ? list->Items()->Get(index) : std::string(), { rect.left + 2, rect.top + 1 }, rect,
        win::ETO_OPAQUE);
    if (bold)
        win::SelectObject(dc, old);
}

bars::TdxBarGroup* TdxBarCustomizingForm::GetSelectedGroup() const
{
    // With no groups list, or a row that is not a group, the result is null.
    const int index = lbGroups ? lbGroups->ItemIndex() : -1;
    return index >= 0 && index < lbGroups->Count() ? dynamic_cast<bars::TdxBarGroup*>(lbGroups->Items()->GetObject(index))
                                                   : nullptr;
}

void TdxBarCustomizingForm::SetSelectedGroup(bars::TdxBarGroup* group)
{
    // An unchanged selection returns early, which avoids a rebuild and a designer reselection.
    if (GetSelectedGroup() == group)
        return;
    // A group not in the list gets IndexOfObject's -1, which clears the selection.
    lbGroups->SetItemIndex(group ? lbGroups->Items()->IndexOfObject(group) : -1);
    SelectedGroupChanged(true);
}

std::vector<vcl::TComponent*> TdxBarCustomizingForm::GetSelectedGroupItems() const
{
    std::vector<vcl::TComponent*> members;
    for (int i = 0; i < lbGroupItems->Count(); ++i)
        if (lbGroupItems->Selected(i))
            if (auto* member = dynamic_cast<vcl::TComponent*>(lbGroupItems->Items()->GetObject(i)))
                members.push_back(member);
    return members;
}

void TdxBarCustomizingForm::SetSelectedGroupItems(const std::vector<vcl::TComponent*>& members)
{
    for (int i = 0; i < lbGroupItems->Count(); ++i) {
        rtl::TObject* object = lbGroupItems->Items()->GetObject(i);
        // Rows are selected by object identity; members not in the list are ignored.
        lbGroupItems->SetSelected(i, std::find(members.begin(), members.end(), object) != members.end());
    }
    SelectedGroupItemsChanged();
}

void TdxBarCustomizingForm::CreateGroupsListBoxItems()
{
    if (!lbGroups || !Designing())
        return;
    // The kept group is reselected only if the manager still has it, compared by pointer;
    // otherwise the selection is cleared.
    bars::TdxBarGroup* kept = GetSelectedGroup();
    lbGroups->Items()->Clear();
    bool keptExists = false;
    for (int i = 0; i < barManager_->GroupCount(); ++i) {
        bars::TdxBarGroup* group = barManager_->Groups(i);
        lbGroups->Items()->AddObject(group->Name(), group);
        keptExists = keptExists || group == kept;
    }
    SetSelectedGroup(keptExists ? kept : nullptr);
    RefreshGroupsEnables();
}

void TdxBarCustomizingForm::CreateGroupItemsListBoxItems()
{
    lbGroupItems->Items()->Clear();
    // With no group selected the members list stays empty.
    if (bars::TdxBarGroup* group = GetSelectedGroup())
        for (int i = 0; i < group->Count(); ++i)
            if (vcl::TComponent* member = group->Items(i))
                lbGroupItems->Items()->AddObject(member->Name(), member);
    RefreshGroupsEnables();
}

void TdxBarCustomizingForm::RefreshGroupItemsListBox()
{
    if (!lbGroupItems || !Designing())
        return;
    const std::vector<vcl::TComponent*> kept = GetSelectedGroupItems();
    // Enable refreshes are held off while the list is rebuilt. Because ScopeExits run in reverse
    // order, GroupItemsRefreshing is cleared before the single refresh at the end.
    BeginRefreshGroupsEnables();
    rtl::ScopeExit end([this] { EndRefreshGroupsEnables(); });
    CreateGroupItemsListBoxItems();
    // While the old selection is restored, SelectedGroupItemsChanged does not change the
    // designer's selection.
    GroupItemsRefreshing = true;
    rtl::ScopeExit refreshed([this] { GroupItemsRefreshing = false; });
    SetSelectedGroupItems(kept);
}

void TdxBarCustomizingForm::SelectedGroupChanged(bool rebuild)
{
    if (rebuild)
        CreateGroupItemsListBoxItems();
    if (!Designing())
        return;
    bars::TdxBarGroup* group = GetSelectedGroup();
    bars::dxBarDesigner->SelectComponent(barManager_, group ? static_cast<rtl::TPersistent*>(group) : barManager_);
}

void TdxBarCustomizingForm::SelectedGroupItemsChanged()
{
    RefreshGroupsEnables();
    if (GroupItemsRefreshing || !Designing())
        return;
    const std::vector<vcl::TComponent*> members = GetSelectedGroupItems();
    // A single selected member is selected in the designer; none or several selects the group, or
    // the manager when there is no group.
    if (members.size() == 1)
        bars::dxBarDesigner->SelectComponent(barManager_, members.front());
    else
        SelectedGroupChanged(false);
}

void TdxBarCustomizingForm::BeginRefreshGroupsEnables()
{
    ++GroupsEnablesLock;
}

void TdxBarCustomizingForm::EndRefreshGroupsEnables()
{
    // An End without a matching Begin is ignored. The refresh runs when the count drops to zero.
    if (GroupsEnablesLock > 0 && --GroupsEnablesLock == 0)
        RefreshGroupsEnables();
}

void TdxBarCustomizingForm::RefreshGroupsEnables()
{
    if (GroupsEnablesLock > 0 || !btnGroupAdd || !Designing())
        return;
    bars::TdxBarGroup* group = GetSelectedGroup();
    btnGroupAdd->SetEnabled(bars::dxBarDesigner->CanAddComponent(barManager_));
    btnGroupDelete->SetEnabled(group && bars::dxBarDesigner->CanDeleteComponent(barManager_, group));
    btnGroupItemAdd->SetEnabled(group != nullptr);
    std::vector<int> selected;
    for (int i = 0; i < lbGroupItems->Count(); ++i)
        if (lbGroupItems->Selected(i))
            selected.push_back(i);
    btnGroupItemDelete->SetEnabled(!selected.empty());
    // With the groups list focused, the move buttons follow the selected group's place among the
    // manager's groups.
    if (!GroupItemsFocused) {
        const int index = group ? group->Index() : -1;
        btnMoveUp->SetEnabled(index > 0);
        btnMoveDown->SetEnabled(index >= 0 && index < barManager_->GroupCount() - 1);
        return;
    }
    // The selected members are "first" when they are the entries 0, 1, ... in order, "last"
    // when they end the list the same way.
    bool first = true;
    bool last = true;
    // For example, with 5 rows and rows 3 and 4 selected, last is true and first is false, so only
    // Up is enabled. An empty selection leaves both true and both disabled.
    const int count = static_cast<int>(selected.size());
    for (int k = 0; k < count; ++k) {
        first = first && selected[static_cast<size_t>(k)] == k;
        last = last && selected[static_cast<size_t>(k)] == lbGroupItems->Count() - count + k;
    }
    btnMoveUp->SetEnabled(!first);
    btnMoveDown->SetEnabled(!last);
}

void TdxBarCustomizingForm::btnGroupAddClick(rtl::TObject*)
{
    if (!Designing())
        return;
    bars::TdxBarGroup* group = barManager_->CreateGroup();
    // If naming raises, the half-made group is freed; Release keeps it once it has a name.
    rtl::ScopeExit freeHalfMade([group] { vcl::Free(group); });
    group->SetName(bars::dxBarDesigner->UniqueName(barManager_, "dxBarGroup"));
    freeHalfMade.Release();
    CreateGroupsListBoxItems();
    SetSelectedGroup(group);
    bars::dxBarDesignerModified(barManager_);
}

void TdxBarCustomizingForm::btnGroupDeleteClick(rtl::TObject*)
{
    bars::TdxBarGroup* group = GetSelectedGroup();
    if (!group)
        return;
    // The following group is chosen, else the preceding one, else none. The selection moves away
    // before the group is freed, so the list never holds the freed group as selected.
    const int index = group->Index();
    bars::TdxBarGroup* next = nullptr;
    if (index + 1 < barManager_->GroupCount())
        next = barManager_->Groups(index + 1);
    else if (index > 0)
        next = barManager_->Groups(index - 1);
    SetSelectedGroup(next);
    vcl::Free(group);
    CreateGroupsListBoxItems();
    bars::dxBarDesignerModified(barManager_);
}

void TdxBarCustomizingForm::btnGroupItemAddClick(rtl::TObject*)
{
    bars::TdxBarGroup* group = GetSelectedGroup();
    if (!group)
        return;
    std::vector<vcl::TComponent*> chosen;
    if (!dxBarChooseGroupItem(group, chosen))
        return;
    std::vector<vcl::TComponent*> added;
    std::string refusal;
    for (vcl::TComponent* component : chosen) {
        if (!component)
            continue;
        // Each component is added on its own. A refusal does not stop the rest, and only the first
        // message is kept.
        try {
            group->Add(component);
            added.push_back(component);
        } catch (const rtl::Exception& e) {
            if (refusal.empty())
                refusal = e.Message();
        }
    }
    CreateGroupItemsListBoxItems();
    SetSelectedGroupItems(added);
    bars::dxBarDesignerModified(barManager_);
    // The members the group took stay and are shown; what it refused is named once.
    if (!refusal.empty())
        throw rtl::Exception(refusal);
}

void TdxBarCustomizingForm::btnGroupItemDeleteClick(rtl::TObject*)
{
    bars::TdxBarGroup* group = GetSelectedGroup();
    if (!group)
        return;
    const int count = lbGroupItems->Count();
    // The next selection is the first unselected row at or after the current one, else the nearest
    // unselected row before it. For example, with 5 rows, rows 1 and 2 selected and current row 2,
    // row 3 is chosen.
    const int current = std::max(0, lbGroupItems->ItemIndex());
    vcl::TComponent* next = nullptr;
    for (int i = current; i < count && !next; ++i)
        if (!lbGroupItems->Selected(i))
            next = dynamic_cast<vcl::TComponent*>(lbGroupItems->Items()->GetObject(i));
    for (int i = std::min(current, count) - 1; i >= 0 && !next; --i)
        if (!lbGroupItems->Selected(i))
            next = dynamic_cast<vcl::TComponent*>(lbGroupItems->Items()->GetObject(i));
    for (vcl::TComponent* member : GetSelectedGroupItems())
        group->Remove(member);
    CreateGroupItemsListBoxItems();
    std::vector<vcl::TComponent*> selection;
    if (next)
        selection.push_back(next);
    SetSelectedGroupItems(selection);
    bars::dxBarDesignerModified(barManager_);
}

void TdxBarCustomizingForm::MoveGroupMembers(int delta)
{
    bars::TdxBarGroup* group = GetSelectedGroup();
    std::vector<vcl::TComponent*> members = GetSelectedGroupItems();
    if (!group || members.empty())
        return;
    if (delta < 0) {
        // The first selected member moves up one place, but not above 0. Each later member is then
        // placed right after the one before it, which gathers the block together. For example,
        // members at 2 and 4 end up at 1 and 2.
        group->Move(group->IndexOf(members.front()), std::max(0, group->IndexOf(members.front()) - 1));
        for (size_t k = 1; k < members.size(); ++k)
            group->Move(group->IndexOf(members[k]), group->IndexOf(members[k - 1]) + 1);
    } else {
        // This mirrors the case above. The last member moves down one place, but not past the end.
        // Each earlier member, walked backwards, is placed just before the one after it.
        group->Move(group->IndexOf(members.back()), std::min(group->Count() - 1, group->IndexOf(members.back()) + 1));
        for (size_t k = members.size() - 1; k-- > 0;)
            group->Move(group->IndexOf(members[k]), group->IndexOf(members[k + 1]) - 1);
    }
    RefreshGroupItemsListBox();
}

void TdxBarCustomizingForm::btnMoveUpClick(rtl::TObject*)
{
    if (GroupItemsFocused) {
        MoveGroupMembers(-1);
    } else if (bars::TdxBarGroup* group = GetSelectedGroup(); group && group->Index() > 0) {
        // Moving a group changes the manager's order, so the list is rebuilt;
        // CreateGroupsListBoxItems keeps the moved group selected.
        group->SetIndex(group->Index() - 1);
        CreateGroupsListBoxItems();
    }
    bars::dxBarDesignerModified(barManager_);
}

void TdxBarCustomizingForm::btnMoveDownClick(rtl::TObject*)
{
    if (GroupItemsFocused) {
        MoveGroupMembers(1);
    } else if (bars::TdxBarGroup* group = GetSelectedGroup(); group && group->Index() < barManager_->GroupCount() - 1) {
        group->SetIndex(group->Index() + 1);
        CreateGroupsListBoxItems();
    }
    bars::dxBarDesignerModified(barManager_);
}

void TdxBarCustomizingForm::GroupsKeyDown(uint16_t& key, vcl::TShiftState shift, vcl::TButton* add, vcl::TButton* remove)
{
    if (!shift.Empty())
        return;
    // The keys only click enabled buttons, so Insert and Delete follow the same rules as the
    // buttons.
    if (key == kDesignKeyInsert && add->Enabled())
        add->Click();
    else if (key == kDesignKeyDelete && remove->Enabled())
        remove->Click();
}

} // namespace barsextra
