// The side of the bar manager that concerns toolbars: the bars and dock sites it holds, the main
// menu bar, the toolbar events, the restoring list of bars whose dock site went away, the update
// lock of the dock sites, and the copy of the form that resetting a toolbar reads. The class is
// declared in dxBarManager.h.

#include "bars/BarGlobals.h"
#include "bars/dxBar.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarDockControl.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarToolbarControl.h"
#include "bars/dxBars.h"
#include "bars/dxDockControl.h"
#include "platform/vcl/Form.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormStream.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"

#include <algorithm>

namespace bars {

namespace {

bool g_loadingFormCopy = false;

} // namespace

void TdxBarManager::SetBars(TdxBars* v)
{
    bars_->Assign(v);
}

TdxDockControl* TdxBarManager::DockControls(int index) const
{
    if (index < 0 || index >= DockControlCount())
        return nullptr;
    return dockControls_[static_cast<size_t>(index)];
}

void TdxBarManager::AddDockControl(TdxDockControl* dock)
{
    if (!dock || std::find(dockControls_.begin(), dockControls_.end(), dock) != dockControls_.end())
        return;
    dockControls_.push_back(dock);
    dock->FreeNotification(this);
}

void TdxBarManager::RemoveDockControl(TdxDockControl* dock)
{
    if (bars_) {
        for (int i = 0; i < bars_->Count(); ++i) {
            TdxBar* bar = bars_->Items(i);
            if (bar->DockControl() && bar->DockControl() == dock)
                bar->SetDockControl(nullptr);
            if (bar->DockedDockControl() && bar->DockedDockControl() == dock)
                bar->SetDockedDockControl(nullptr);
            if (bar->GetRealDockControl() == dock)
                bar->SetVisible(false);
        }
        if (dock->GetMain())
            bars_->ForgetDockControl(dock);
    }
    std::erase(dockControls_, dock);
    if (!dock->ComponentState().Contains(vcl::csDestroying))
        dock->SetParentColor(true);
}

TdxBarControl* TdxBarManager::GetMainMenuControl() const
{
    return mainMenuBar_ ? mainMenuBar_->Control() : nullptr;
}

bool TdxBarManager::GetBarControlFocused() const
{
    const win::HWND focus = win::GetFocus();
    if (!focus)
        return false;
    for (TBarControlHandle handle : BarControlHandles())
        if (TCustomdxBarControl* bar = BarControlOf(handle); bar && bar->WindowHandle() == focus)
            return true;
    return false;
}

int TdxBarManager::FingersSize(const TdxBar* bar) const
{
    if (bar && !bar->CanMoving())
        return painterClass_->EmptyFingersSize();
    return fingersSize_;
}

bool TdxBarManager::DoDocking(TdxBar* bar, TdxBarDockingStyle style, TdxDockControl* dockControl)
{
    bool canDocking;
    if (bar && bar->NotDocking().Contains(style))
        canDocking = false;
    else if (dockControl && !dockControl->GetMain())
        canDocking = dockControl->CanDocking(bar);
    else
        canDocking = !notDocking_.Contains(style);
    if (OnDocking)
        OnDocking(bar, style, dockControl, canDocking);
    return canDocking;
}

void TdxBarManager::DoBarClose(TdxBar* bar)
{
    if (OnBarClose)
        OnBarClose(this, bar);
}

void TdxBarManager::DoBarBeforeReset(TdxBar* bar)
{
    if (OnBarBeforeReset)
        OnBarBeforeReset(this, bar);
}

void TdxBarManager::DoBarAfterReset(TdxBar* bar)
{
    if (OnBarAfterReset)
        OnBarAfterReset(this, bar);
}

void TdxBarManager::DoClickItem(TdxBarItem* item)
{
    if (OnClickItem)
        OnClickItem(this, item);
}

void TdxBarManager::DoCloseButtonClick()
{
    if (OnCloseButtonClick)
        OnCloseButtonClick(this);
}

void TdxBarManager::DoHelpButtonClick()
{
    if (OnHelpButtonClick)
        OnHelpButtonClick(this);
}

void TdxBarManager::DoShowCustomizingPopup(TdxBarItemLinks* popupItemLinks)
{
    if (OnShowCustomizingPopup)
        OnShowCustomizingPopup(this, popupItemLinks);
}

void TdxBarManager::DoShowToolbarsPopup(TdxBarItemLinks* popupItemLinks)
{
    if (OnShowToolbarsPopup)
        OnShowToolbarsPopup(this, popupItemLinks);
}

TdxBar* TdxBarManager::BarByName(const std::string& name) const
{
    if (!bars_)
        return nullptr;
    for (int i = 0; i < bars_->Count(); ++i)
        if (bars_->Items(i)->Name() == name)
            return bars_->Items(i);
    return nullptr;
}

TdxBar* TdxBarManager::BarByCaption(const std::string& caption) const
{
    if (!bars_)
        return nullptr;
    for (int i = 0; i < bars_->Count(); ++i)
        if (bars_->Items(i)->Caption() == caption)
            return bars_->Items(i);
    return nullptr;
}

// The update lock reaches the dock sites and toolbars.

void TdxBarManager::SetDocksLockUpdate(bool value)
{
    auto live = [](TdxDockControl* dock) { return dock->Visible() && dock->HandleAllocated(); };
    for (TdxDockControl* dock : dockControls_)
        if (live(dock))
            win::SendMessage(dock->WindowHandle(), win::WM_SETREDRAW, value ? 0 : 1, 0);
    if (!bars_)
        return;
    for (int i = 0; i < bars_->Count(); ++i) {
        TdxBar* bar = bars_->Items(i);
        if (bar->DockingStyle() == dsNone)
            bar->SetLockUpdate(value);
        else
            bar->SetLockUpdateMark(value);
    }
    if (value)
        return;
    const std::vector<TdxDockControl*> docks = dockControls_;
    for (TdxDockControl* dock : docks)
        if (live(dock)) {
            dock->UpdateDock();
            win::SendMessage(dock->WindowHandle(), win::WM_NCPAINT, 1, 0);
        }
    for (int i = 0; i < bars_->Count(); ++i)
        if (TdxBarControl* control = bars_->Items(i)->Control(); control && control->DockingStyle() != dsNone) {
            control->FrameChanged();
            control->Invalidate();
        }
}

void TdxBarManager::RepaintDocks()
{
    for (TdxDockControl* dock : dockControls_)
        dock->Invalidate();
}

// Setters that reach toolbars and dock sites.

void TdxBarManager::SetAutoHideEmptyBars(bool v)
{
    if (v == autoHideEmptyBars_)
        return;
    autoHideEmptyBars_ = v;
    if (!v && bars_)
        for (int i = 0; i < bars_->Count(); ++i)
            bars_->Items(i)->SetAutoHidden(false);
}

void TdxBarManager::SetSunkenBorder(bool v)
{
    if (v == sunkenBorder_)
        return;
    sunkenBorder_ = v;
    for (TdxDockControl* dock : dockControls_)
        dock->NCChanged();
}

namespace {

void RepaintMainMenu(TdxBarManager* manager)
{
    TdxBarControl* control = manager->GetMainMenuControl();
    if (!control)
        return;
    if (manager->GetIsCustomizing())
        if (TdxBarItemControl* selected = manager->SelectedItem(); selected && selected->Parent() == control)
            manager->SetSelectedItem(nullptr);
    control->RepaintBar();
}

} // namespace

void TdxBarManager::SetShowCloseButton(bool v)
{
    if (v == showCloseButton_)
        return;
    showCloseButton_ = v;
    RepaintMainMenu(this);
}

void TdxBarManager::SetFlatCloseButton(bool v)
{
    if (v == flatCloseButton_)
        return;
    flatCloseButton_ = v;
    RepaintMainMenu(this);
}

std::vector<TdxBar*> TdxBarManager::EmptyBars() const
{
    std::vector<TdxBar*> empty;
    if (bars_)
        for (int i = 0; i < bars_->Count(); ++i)
            if (bars_->Items(i)->ItemLinks()->AvailableItemCount() == 0)
                empty.push_back(bars_->Items(i));
    return empty;
}

void TdxBarManager::AutoHideBars(TdxBarItemVisible value, const std::vector<TdxBar*>& emptyBefore)
{
    if (!autoHideEmptyBars_ || !bars_ || value == ivInCustomizing)
        return;
    for (int i = 0; i < bars_->Count(); ++i) {
        TdxBar* bar = bars_->Items(i);
        const bool emptyNow = bar->ItemLinks()->AvailableItemCount() == 0;
        const bool wasEmpty = std::find(emptyBefore.begin(), emptyBefore.end(), bar) != emptyBefore.end();
        if (value == ivNever && emptyNow && !wasEmpty && bar->Visible()) {
            bar->SetVisible(false);
            bar->SetAutoHidden(true);
        } else if (value == ivAlways && !emptyNow && bar->AutoHidden()) {
            bar->SetVisible(true);
            bar->SetAutoHidden(false);
        }
    }
}

// Restoring list.

void TdxBarManager::CreateBarRestoringList()
{
    if (!restoringList_)
        restoringList_ = std::make_unique<std::vector<TdxBar*>>();
}

void TdxBarManager::AddBarToRestoringList(TdxBar* bar)
{
    if (restoringList_ && bar
        && std::find(restoringList_->begin(), restoringList_->end(), bar) == restoringList_->end())
        restoringList_->push_back(bar);
}

void TdxBarManager::RemoveBarFromRestoringList(TdxBar* bar)
{
    if (restoringList_)
        std::erase(*restoringList_, bar);
}

int TdxBarManager::RestoringListBarCount() const
{
    return restoringList_ ? static_cast<int>(restoringList_->size()) : 0;
}

TdxBar* TdxBarManager::RestoringListBars(int index) const
{
    if (index < 0 || index >= RestoringListBarCount())
        return nullptr;
    return (*restoringList_)[static_cast<size_t>(index)];
}

void TdxBarManager::ShowBarsFromRestoringList(TdxDockControl* dockControl)
{
    if (!restoringList_)
        return;
    const bool saved = restoringBars_;
    restoringBars_ = true;
    try {
        for (int i = RestoringListBarCount() - 1; i >= 0; --i) {
            TdxBar* bar = RestoringListBars(i);
            if (!bar)
                continue;
            bool qualifies;
            if (dockControl)
                qualifies = bar->DockControl() == dockControl && bar->DockingStyle() != dsNone;
            else {
                TdxDockControl* real = bar->GetRealDockControl();
                qualifies = !real || real->HandleAllocated();
            }
            if (qualifies)
                bar->SetVisible(true);
        }
    } catch (...) {
        restoringBars_ = saved;
        throw;
    }
    restoringBars_ = saved;
}

win::HWND TdxBarManager::GetWindowForMouseCapturing() const
{
    return mainForm_ ? mainForm_->Handle() : win::HWND();
}

// The copy of the form.

TdxBarManagerFormCopy::~TdxBarManagerFormCopy()
{
    vcl::Free(form_);
}

bool TdxBarManager::LoadingFormCopy()
{
    return g_loadingFormCopy;
}

std::unique_ptr<TdxBarManagerFormCopy> TdxBarManager::LoadMainFormFromBin() const
{
    if (!mainForm_)
        return nullptr;
    const std::string className = mainForm_->ClassName();
    const std::optional<std::string> text = vcl::FindFormResource(className);
    vcl::TClass cls = vcl::GetClass(className);
    if (!text || !cls)
        return nullptr;
    const bool saved = g_loadingFormCopy;
    g_loadingFormCopy = true;
    vcl::TCustomForm* form = nullptr;
    try {
        // A form class of the program reads its resource as it is made; a plain form is read here.
        if (cls == vcl::TForm::StaticClass() || cls == vcl::TCustomForm::StaticClass()) {
            form = vcl::Create<vcl::TForm>(nullptr, vcl::TCreateNew {});
            vcl::ReadComponentResText(form, *text);
        } else {
            form = dynamic_cast<vcl::TCustomForm*>(cls->CreateComponent(nullptr));
        }
    } catch (...) {
        g_loadingFormCopy = saved;
        if (form)
            vcl::Free(form);
        return nullptr;
    }
    g_loadingFormCopy = saved;
    if (!form)
        return nullptr;
    TdxBarManager* found = nullptr;
    for (int i = 0; i < form->ComponentCount() && !found; ++i)
        if (auto* manager = dynamic_cast<TdxBarManager*>(form->Components(i)); manager && manager->Name() == Name())
            found = manager;
    auto copy = std::make_unique<TdxBarManagerFormCopy>(form, found);
    if (!found)
        return nullptr;
    return copy;
}

} // namespace bars
