// The process-wide side of the Customize dialog: the single instance, the forms disabled while it
// is open, the refresh routines the framework calls, and the hand-over to customizing mode.

#include "bars/BarCustomizing.h"
#include "bars/BarGlobals.h"
#include "bars/dxBar.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarCombo.h"
#include "bars/dxBarDesigner.h"
#include "bars/dxBarItem.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarPopupMenu.h"
#include "barsextra/dxBarCustomizingForm.h"
#include "barsextra/dxBarCustomizingLists.h"
#include "barsextra/dxBarAddGroupItemsEd.h"
#include "barsextra/dxBarItemEd.h"
#include "barsextra/dxBarNameEd.h"
#include "barsextra/dxBarPopupMenuEd.h"
#include "bars/dxBarGroup.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Bevel.h"
#include "platform/vcl/BitBtn.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/CheckBox.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/GroupBox.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/SpeedButton.h"
#include "platform/classes/Create.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/PageControl.h"
#include "platform/win/Window.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace barsextra {

namespace {

// The single dialog's state, a function-local static created at first use. form is the open dialog
// or null. disabledForms holds the windows disabled here, the only ones enabled again. startCount
// counts startups against shutdowns.
struct CustomizingDialogState {
    TdxBarCustomizingForm* form = nullptr;
    // Set while the dialog destroys itself.
    bool closing = false;
    std::vector<win::HWND> disabledForms;
    int startCount = 0;
};

CustomizingDialogState& CustomizingDialog()
{
    static CustomizingDialogState state;
    return state;
}

// The dialog's own changes of the selections are not passed on to the designer.
template<class F> void WhileUpdating(TdxBarCustomizingForm* form, F&& f)
{
    // Updating is set for the call and set back to its earlier value even when f throws, so nested
    // calls keep the outer value.
    const bool was = std::exchange(form->Updating, true);
    rtl::ScopeExit restore([&] { form->Updating = was; });
    f();
}

} // namespace

TdxBarCustomizingForm* dxBarCustomizingForm()
{
    return CustomizingDialog().form;
}

void EnableBarManagerForms(bool enable)
{
    // Disabling records each manager main form that has a window and is enabled, and skips windows
    // already recorded, so disabling twice records nothing twice. Forms that were already disabled
    // are never recorded and never enabled.
    CustomizingDialogState& s = CustomizingDialog();
    if (!enable) {
        for (bars::TdxBarManager* manager : bars::dxBarManagerList()) {
            vcl::TCustomForm* form = manager->MainForm();
            if (!form || !form->HandleAllocated())
                continue;
            const win::HWND window = form->WindowHandle();
            if (win::IsWindowEnabled(window)
                && std::find(s.disabledForms.begin(), s.disabledForms.end(), window) == s.disabledForms.end()) {
                win::EnableWindow(window, false);
                s.disabledForms.push_back(window);
            }
        }
        return;
    }
    // The list is taken and emptied in one step; only windows that still exist are enabled.
    for (win::HWND window : std::exchange(s.disabledForms, {}))
        if (win::IsWindow(window))
            win::EnableWindow(window, true);
}

void dxBarCustomizing(bars::TdxBarManager* manager, bool show)
{
    CustomizingDialogState& s = CustomizingDialog();
    if (show) {
        // Showing does nothing while a dialog exists or without a manager.
        if (s.form || !manager)
            return;
        // The forms are disabled before the dialog exists; a show event or a construction that
        // fails leaves them enabled again, ends customizing and is reported.
        try {
            if (manager->OnShowCustomizingForm)
                manager->OnShowCustomizingForm(manager);
            EnableBarManagerForms(false);
            s.form = vcl::Create<TdxBarCustomizingForm>(manager);
            s.form->Show();
        } catch (...) {
            if (s.form) {
                // closing marks the freeing, so CustomizingFormDestroying returns at once if
                // reached during it; the reset clears the mark even if freeing throws.
                s.closing = true;
                rtl::ScopeExit reset([&] { s.closing = false; });
                vcl::FreeAndNil(s.form);
            }
            EnableBarManagerForms(true);
            if (manager->GetIsCustomizing())
                manager->Customizing(false);
            // The application reports the exception being handled.
            vcl::Application()->HandleException(nullptr);
        }
        return;
    }
    // Hiding enables the forms and frees the dialog unless it is already closing or gone; the
    // sub-menu editor is freed and the hide event fires even then.
    if (!s.closing && s.form) {
        EnableBarManagerForms(true);
        s.closing = true;
        rtl::ScopeExit reset([&] { s.closing = false; });
        vcl::FreeAndNil(s.form);
    }
    FreeSubMenuEditor();
    if (manager && manager->OnHideCustomizingForm)
        manager->OnHideCustomizingForm(manager);
}

// Marks the closing when the dialog is destroyed some other way, so turning customizing off, and
// any dxBarCustomizing hide call, does not free it a second time.
void CustomizingFormDestroying(TdxBarCustomizingForm* form)
{
    CustomizingDialogState& s = CustomizingDialog();
    if (s.closing || !form)
        return;
    s.closing = true;
    if (bars::TdxBarManager* manager = form->BarManager(); manager && manager->GetIsCustomizing())
        manager->Customizing(false);
}

void CustomizingFormDestroyed(bars::TdxBarManager* manager)
{
    CustomizingDialogState& s = CustomizingDialog();
    // The destruction is over: the state is cleared, and a live manager in design mode is selected
    // in the designer.
    s.closing = false;
    s.form = nullptr;
    if (manager && !manager->GetIsDestroying() && manager->IsDesigning() && bars::dxBarDesigner)
        bars::dxBarDesigner->SelectComponent(manager, manager);
}

void HostBarManagerStyleChanged()
{
    // A style change refreshes commands and options before the dialog's own style handling.
    if (TdxBarCustomizingForm* form = dxBarCustomizingForm()) {
        UpdateCustomizingBarItems();
        UpdateBarManagerOptions();
        form->BarManagerStyleChanged();
    }
}

void UpdateHelpButton()
{
    if (TdxBarCustomizingForm* form = dxBarCustomizingForm())
        form->UpdateHelpButton();
}

void DeleteCustomizingBar(bars::TdxBar* bar)
{
    TdxBarCustomizingForm* form = dxBarCustomizingForm();
    if (!form || !form->BarsListBox)
        return;
    // IndexOfObject gives -1 for a bar that is not listed; nothing is deleted then.
    const int index = form->BarsListBox->Items()->IndexOfObject(bar);
    if (index >= 0)
        form->BarsListBox->Items()->Delete(index);
}

void UpdateCustomizingBars(bars::TdxBar* bar)
{
    TdxBarCustomizingForm* form = dxBarCustomizingForm();
    if (!form || !form->BarsListBox)
        return;
    TCheckListBox* list = form->BarsListBox;
    const int index = list->Items()->IndexOfObject(bar);
    if (index < 0)
        return;
    // The caption is rewritten only when it changed; the selection is read first and set back, as
    // replacing an entry's text may clear it.
    if (list->Items()->Get(index) != bar->Caption()) {
        const int selected = list->ItemIndex();
        list->Items()->Put(index, bar->Caption());
        list->SetItemIndex(selected);
    }
    // Click refreshes the dialog for the selected bar, and the entry's check is redrawn.
    list->Click();
    list->InvalidateCheck(index);
}

void UpdateCustomizingBarItems()
{
    TdxBarCustomizingForm* form = dxBarCustomizingForm();
    if (!form || !form->LCommands)
        return;
    // Repaints every command, reruns the command click without telling the designer, and rebuilds
    // the list of all commands.
    form->LCommands->Invalidate();
    WhileUpdating(form, [&] { form->LCommandsClick(nullptr); });
    form->RefreshAllCommandsListBox();
}

void UpdateCustomizingBarItemsEx(bars::TdxBarItem* item, bool force)
{
    TdxBarCustomizingForm* form = dxBarCustomizingForm();
    if (!form || !item || !form->LCommands)
        return;
    WhileUpdating(form, [&] {
        // The list shows only the visible categories at run time: an item of a hidden one selects
        // nothing.
        const int listIndex = form->CategoryListIndex(item->Category());
        // force reruns the category click even when the item's category is already selected.
        if (force || form->LCategories->ItemIndex() != listIndex) {
            form->LCategories->SetItemIndex(listIndex);
            form->LCategoriesClick(nullptr);
        }
        // An item not in the command list gives -1, leaving no command selected.
        form->LCommands->SetItemIndex(form->LCommands->Items()->IndexOfObject(item));
        form->LCommandsClick(nullptr);
    });
}

void FullUpdateCustomizingBarItems()
{
    TdxBarCustomizingForm* form = dxBarCustomizingForm();
    if (!form || !form->LCommands)
        return;
    // While commands are being deleted the command list is not rebuilt. Otherwise the category
    // click rebuilds it and the old index is kept, limited to the last entry: index 5 with four
    // entries left gives 3, an empty list gives -1.
    if (!form->DeletingCommands)
        WhileUpdating(form, [&] {
            const int selected = form->LCommands->ItemIndex();
            form->LCategoriesClick(nullptr);
            const int count = form->LCommands->Count();
            form->LCommands->SetItemIndex(selected < count ? selected : count - 1);
            form->LCommandsClick(nullptr);
        });
    // The list of all commands is rebuilt every time; the fourth page is refreshed when it is
    // active.
    form->CreateAllCommandsListBoxItems();
    if (!form->DeletingCommands && form->PageControl->ActivePage() == form->TabSheet4)
        form->PageControlChange(nullptr);
}

void UpdateBarManagerOptions()
{
    if (TdxBarCustomizingForm* form = dxBarCustomizingForm())
        form->UpdateOptions();
}

void UpdateCustomizingCommands(bars::TdxBarItem* item)
{
    TdxBarCustomizingForm* form = dxBarCustomizingForm();
    if (!form || !item || !form->LCategories)
        return;
    const int listIndex = form->CategoryListIndex(item->Category());
    // The command list is rebuilt only when the item's category is the one shown.
    if (listIndex >= 0 && form->LCategories->ItemIndex() == listIndex)
        form->LCategoriesClick(nullptr);
}

void UpdateCustomizingAllCommands()
{
    if (TdxBarCustomizingForm* form = dxBarCustomizingForm())
        form->RefreshAllCommandsListBox();
}

void UpdateGroups()
{
    if (TdxBarCustomizingForm* form = dxBarCustomizingForm())
        form->RefreshGroupsListBox();
}

void UpdateGroupItems()
{
    if (TdxBarCustomizingForm* form = dxBarCustomizingForm())
        form->RefreshGroupItemsListBox();
}

namespace {

// An item is going: the dialog's lists drop it before anything draws it again.
void CustomizingItemDestroyed(bars::TdxBarItem* item)
{
    TdxBarCustomizingForm* form = dxBarCustomizingForm();
    if (!form || !form->LCommands)
        return;
    // The groups learn of it only after this; their member list must not keep it meanwhile.
    if (form->lbGroupItems)
        for (int i = form->lbGroupItems->Count() - 1; i >= 0; --i)
            if (form->lbGroupItems->Items()->GetObject(i) == item)
                form->lbGroupItems->Items()->Delete(i);
    // The deletion path skips rebuilding the command list, so the item's entry is removed here
    // directly.
    if (form->DeletingCommands) {
        const int index = form->LCommands->Items()->IndexOfObject(item);
        if (index >= 0)
            form->LCommands->Items()->Delete(index);
    }
    FullUpdateCustomizingBarItems();
}

} // namespace

void dxBarCustomizingFormStartup()
{
    CustomizingDialogState& s = CustomizingDialog();
    // Only the first of nested startups registers anything; later ones only count.
    if (s.startCount++ > 0)
        return;
    // Registration lets the dialog's and editors' form resources find their classes by name.
    vcl::RegisterLabelClasses();
    vcl::RegisterPanelClasses();
    vcl::RegisterGroupBoxClasses();
    vcl::RegisterBevelClasses();
    vcl::RegisterListControls();
    vcl::RegisterClasses({ vcl::TButton::StaticClass(), vcl::TBitBtn::StaticClass(), vcl::TCheckBox::StaticClass(),
        vcl::TEdit::StaticClass(), vcl::TPageControl::StaticClass(), vcl::TTabSheet::StaticClass(),
        vcl::TSpeedButton::StaticClass(), bars::TdxBarManager::StaticClass(), bars::TdxBarButton::StaticClass(),
        bars::TdxBarCombo::StaticClass(), bars::TdxBarPopupMenu::StaticClass(),
        TdxBarCustomizingForm::StaticClass() });
    RegisterNameEditorClasses();
    RegisterItemAddEditorClasses();
    RegisterSubMenuEditorClasses();
    RegisterAddGroupItemsClasses();
    // Fills the service table through which the bars framework reaches the dialog.
    bars::TdxBarCustomizingServices& services = bars::dxBarCustomizingServices();
    services.ShowDialog = [](bars::TdxBarManager* manager, bool show) { barsextra::dxBarCustomizing(manager, show); };
    services.DialogForm = []() -> vcl::TCustomForm* { return dxBarCustomizingForm(); };
    services.FollowForm = [](const win::WINDOWPOS& pos) {
        if (TdxBarCustomizingForm* form = dxBarCustomizingForm())
            form->UpdateVisibility(pos);
    };
    // -2 when there is no dialog, no category window, or the point lies outside it; otherwise the
    // category of the entry under the point, from CategoryOfListIndex, which also gets -1 when no
    // entry is hit.
    services.CategoryAt = [](win::POINT screen) {
        TdxBarCustomizingForm* form = dxBarCustomizingForm();
        if (!form || !form->LCategories || !form->LCategories->HandleAllocated())
            return -2;
        win::RECT r {};
        win::GetWindowRect(form->LCategories->WindowHandle(), &r);
        if (screen.x < r.left || screen.x >= r.right || screen.y < r.top || screen.y >= r.bottom)
            return -2;
        const int index = form->LCategories->ItemAtPos(form->LCategories->ScreenToClient(screen), true);
        return form->CategoryOfListIndex(index);
    };
    services.SelectCategory = [](int category) {
        if (TdxBarCustomizingForm* form = dxBarCustomizingForm(); form && form->LCategories)
            form->LCategories->SetItemIndex(form->CategoryListIndex(category));
    };
    // Only the customized manager's changes concern the dialog (its own manager's do not).
    auto customized = [](const bars::TdxBarManager* manager) {
        // True only while a dialog is open and customizing this manager.
        return dxBarCustomizingForm() && dxBarCustomizingForm()->BarManager() == manager;
    };
    services.UpdateCommands = [customized](bars::TdxBarManager* manager) {
        if (customized(manager))
            UpdateCustomizingBarItems();
    };
    services.SubMenuEditorWindow = []() {
        TdxBarSubMenuEditor* editor = dxBarSubMenuEditor();
        return editor && editor->HandleAllocated() ? editor->WindowHandle() : win::HWND();
    };
    services.BarDeleted = [](bars::TdxBar* bar) { DeleteCustomizingBar(bar); };
    services.CommandAdded = [customized](bars::TdxBarItem* item) {
        if (item && customized(item->BarManager()))
            UpdateCustomizingCommands(item);
    };
    services.HelpButtonChanged = [customized](bars::TdxBarManager* manager) {
        if (customized(manager))
            UpdateHelpButton();
    };
    services.ItemCategoryChanged = [customized](bars::TdxBarItem* item) {
        if (item && customized(item->BarManager()))
            UpdateCustomizingBarItemsEx(item, false);
    };
    services.ItemRenamed = [customized](bars::TdxBarItem* item) {
        if (item && customized(item->BarManager())) {
            UpdateCustomizingAllCommands();
            UpdateGroupItems();
        }
    };
    services.ItemDestroyed = [customized](bars::TdxBarManager* manager, bars::TdxBarItem* item) {
        if (customized(manager))
            CustomizingItemDestroyed(item);
    };
    services.GroupRenamed = [customized](bars::TdxBarGroup* group) {
        if (group && customized(group->BarManager()))
            UpdateGroups();
    };
    services.BarChanged = [customized](bars::TdxBar* bar) {
        if (bar && customized(bar->BarManager()))
            UpdateCustomizingBars(bar);
    };
    services.OptionsChanged = [customized](bars::TdxBarManager* manager) {
        if (customized(manager))
            UpdateBarManagerOptions();
    };
    services.StyleChanged = [customized](bars::TdxBarManager* manager) {
        if (customized(manager))
            HostBarManagerStyleChanged();
    };
}

void dxBarCustomizingFormShutdown()
{
    CustomizingDialogState& s = CustomizingDialog();
    // A shutdown without a matching startup is ignored; only the last one tears down.
    if (s.startCount == 0 || --s.startCount > 0)
        return;
    // Frees the editor and the dialog (with closing set), enables the forms and clears the service
    // table, so the framework no longer reaches the dialog.
    FreeSubMenuEditor();
    if (s.form) {
        s.closing = true;
        rtl::ScopeExit reset([&] { s.closing = false; });
        vcl::FreeAndNil(s.form);
    }
    EnableBarManagerForms(true);
    bars::dxBarCustomizingServices() = {};
}

} // namespace barsextra
