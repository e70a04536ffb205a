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
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Utf8.h"
#include "platform/vcl/Form.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormStream.h"
#include "platform/classes/PropInfo.h"
#include "platform/vcl/Screen.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"

#include <algorithm>

namespace bars {

namespace {

// Keeps the manager's toolbar side in step with its bars and dock sites. Dock sites register
// through AddDockControl and are told apart again in RemoveDockControl, which detaches every bar
// that names the leaving site. The restoring list holds bars hidden when their site's window went,
// and ShowBarsFromRestoringList shows them again. LoadMainFormFromBin rebuilds the form's manager
// from the form resource into a separate plain form, and sets this flag while it reads.
// SetDocksLockUpdate must be called in pairs, because only the unlocking call repaints the sites
// and the docked toolbars.
bool g_loadingFormCopy = false;

} // namespace

void TdxBarManager::SetBars(TdxBars* v)
{
    // Assign copies the given collection's bars into the manager's own collection, which stays
    // owned by the manager.
    bars_->Assign(v);
}

TdxDockControl* TdxBarManager::DockControls(int index) const
{
    // An index outside 0..DockControlCount()-1 gives nullptr rather than reading outside the
    // vector.
    if (index < 0 || index >= DockControlCount())
        return nullptr;
    return dockControls_[static_cast<size_t>(index)];
}

void TdxBarManager::AddDockControl(TdxDockControl* dock)
{
    // Null and already listed sites are ignored, so a site is listed at most once.
    if (!dock || std::find(dockControls_.begin(), dockControls_.end(), dock) != dockControls_.end())
        return;
    dockControls_.push_back(dock);
    // FreeNotification makes the site's destruction reach the manager, which is how
    // RemoveDockControl gets called for a site that is freed.
    dock->FreeNotification(this);
}

void TdxBarManager::RemoveDockControl(TdxDockControl* dock)
{
    // The form frees its dock sites before its window goes: the layout is stored while the
    // toolbars still stand where the user left them.
    if (mainForm_ && mainForm_->ComponentState().Contains(vcl::csDestroying))
        StoreLayoutOnClose();
    if (bars_) {
        for (int i = 0; i < bars_->Count(); ++i) {
            TdxBar* bar = bars_->Items(i);
            // DockControl and DockedDockControl are cleared separately, because a bar may name the
            // site in either one of them.
            if (bar->DockControl() && bar->DockControl() == dock)
                bar->SetDockControl(nullptr);
            if (bar->DockedDockControl() && bar->DockedDockControl() == dock)
                bar->SetDockedDockControl(nullptr);
            // A bar whose effective site is the leaving one is hidden, so it is never shown on a
            // site that no longer belongs to the manager.
            if (bar->GetRealDockControl() == dock)
                bar->SetVisible(false);
        }
        // The main site is also known to the bars collection, which has to drop its own reference
        // to it.
        if (dock->GetMain())
            bars_->ForgetDockControl(dock);
    }
    std::erase(dockControls_, dock);
    // A site that lives on after leaving the manager is set to take its parent's color.
    if (!dock->ComponentState().Contains(vcl::csDestroying))
        dock->SetParentColor(true);
}

TdxBarControl* TdxBarManager::GetMainMenuControl() const
{
    // No main menu bar, or a main menu bar without a control window, gives nullptr.
    return mainMenuBar_ ? mainMenuBar_->Control() : nullptr;
}

bool TdxBarManager::GetBarControlFocused() const
{
    const win::HWND focus = win::GetFocus();
    if (!focus)
        return false;
    // The focused window is compared with the window of each live bar control, so focus inside an
    // item's own child window does not count.
    for (TBarControlHandle handle : BarControlHandles())
        if (TCustomdxBarControl* bar = BarControlOf(handle); bar && bar->WindowHandle() == focus)
            return true;
    return false;
}

int TdxBarManager::FingersSize(const TdxBar* bar) const
{
    // A bar that cannot be moved gets the painter's empty size for its drag handle. A null bar
    // gets the manager's size.
    if (bar && !bar->CanMoving())
        return painterClass_->EmptyFingersSize();
    return fingersSize_;
}

bool TdxBarManager::DoDocking(TdxBar* bar, TdxBarDockingStyle style, TdxDockControl* dockControl)
{
    bool canDocking;
    // The checks run in order: the bar's own forbidden styles first, then a site that is not the
    // main one decides for itself, and only otherwise the manager's forbidden styles. For example,
    // a bar that forbids dsLeft is refused on the left even where the manager allows it.
    if (bar && bar->NotDocking().Contains(style))
        canDocking = false;
    else if (dockControl && !dockControl->GetMain())
        canDocking = dockControl->CanDocking(bar);
    else
        canDocking = !notDocking_.Contains(style);
    // The handler is called with the decision, and the value returned is canDocking as it stands
    // after the call.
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
    // Only sites that are shown and have a window get redraw messages, since a message cannot be
    // sent to a site without a window.
    auto live = [](TdxDockControl* dock) { return dock->Visible() && dock->HandleAllocated(); };
    for (TdxDockControl* dock : dockControls_)
        if (live(dock))
            win::SendMessage(dock->WindowHandle(), win::WM_SETREDRAW, value ? 0 : 1, 0);
    if (!bars_)
        return;
    for (int i = 0; i < bars_->Count(); ++i) {
        TdxBar* bar = bars_->Items(i);
        // Floating bars (dsNone) are locked themselves. Docked bars only get the mark, because
        // their site has already stopped drawing.
        if (bar->DockingStyle() == dsNone)
            bar->SetLockUpdate(value);
        else
            bar->SetLockUpdateMark(value);
    }
    if (value)
        return;
    // The sites are walked over a copy of the vector, so a site that changes the manager's list
    // during UpdateDock does not break the loop.
    const std::vector<TdxDockControl*> docks = dockControls_;
    for (TdxDockControl* dock : docks)
        if (live(dock)) {
            dock->UpdateDock();
            // Sending WM_NCPAINT with 1 repaints the whole frame of the site, which was not drawn
            // while the lock was on.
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
    // Turning the option off only clears the AutoHidden marks. Bars that were hidden stay hidden
    // until they are shown again.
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
    // While customizing, a selected entry that sits on the main menu is unselected before the bar
    // is repainted.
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

// Works as a pair with AutoHideBars: the caller takes this snapshot before the items' visibility
// changes and passes it in afterwards.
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
    // ivInCustomizing never hides or shows any bar, and nothing happens while auto-hiding is off.
    if (!autoHideEmptyBars_ || !bars_ || value == ivInCustomizing)
        return;
    for (int i = 0; i < bars_->Count(); ++i) {
        TdxBar* bar = bars_->Items(i);
        const bool emptyNow = bar->ItemLinks()->AvailableItemCount() == 0;
        const bool wasEmpty = std::find(emptyBefore.begin(), emptyBefore.end(), bar) != emptyBefore.end();
        // With ivNever only bars that became empty by this change are hidden. Bars that were empty
        // before are left as they are, so a bar the user kept empty stays where it was.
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
    // The list is created on first use and stays alive until the manager frees it.
    if (!restoringList_)
        restoringList_ = std::make_unique<std::vector<TdxBar*>>();
}

void TdxBarManager::AddBarToRestoringList(TdxBar* bar)
{
    // Child windows go before their parent's, so a toolbar leaving with its dock site's (or the
    // form's) window is told before the site's WM_DESTROY could start the list: it starts it.
    if (bar && !GetIsDestroying())
        CreateBarRestoringList();
    // Once the manager is destroying, no list is created, so a bar is recorded only when a list
    // already exists. A bar already on the list is not added a second time.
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
    // Without a list the count is 0, so RestoringListBars gives nullptr for every index.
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
    // The previous value of restoringBars_ is saved and put back by the scope guard, even when
    // SetVisible throws, so calls can nest.
    const bool saved = restoringBars_;
    restoringBars_ = true;
    rtl::ScopeExit restoreRestoring([&] { restoringBars_ = saved; });
    // The loop runs backwards. If showing a bar takes it off the list, the bars still to be
    // visited keep their indexes.
    for (int i = RestoringListBarCount() - 1; i >= 0; --i) {
        TdxBar* bar = RestoringListBars(i);
        if (!bar)
            continue;
        bool qualifies;
        // With a site, only bars that are docked on that site come back. Without one, floating
        // bars come back, and so do bars whose effective site already has its window again.
        if (dockControl)
            qualifies = bar->DockControl() == dockControl && bar->DockingStyle() != dsNone;
        else {
            TdxDockControl* real = bar->GetRealDockControl();
            qualifies = !real || real->HandleAllocated();
        }
        if (qualifies)
            bar->SetVisible(true);
    }
}

// The copy of the form.

TdxBarManagerFormCopy::~TdxBarManagerFormCopy()
{
    // The copy owns the form it was read into. Freeing the form also frees the manager inside it.
    vcl::Free(form_);
}

bool TdxBarManager::LoadingFormCopy()
{
    return g_loadingFormCopy;
}

namespace {

// The class a resource object names: a registered class, or the manager's own.
vcl::TClass ClassOfObject(const vcl::TFormObject& object, const TdxBarManager* manager)
{
    // The manager's own class is matched by name first, because it may not be registered for
    // streaming.
    if (rtl::SameText(object.className, manager->ClassName()))
        return manager->ClassType();
    return vcl::GetClass(object.className);
}

// Event bindings name methods of the live form, which the copy's plain form does not have: they
// are left out, told apart by the kind of the property (not by its name: "OneOnRow" is no event).
void DropEventBindings(vcl::TFormObject& object, const TdxBarManager* manager)
{
    if (vcl::TClass cls = ClassOfObject(object, manager))
        std::erase_if(object.props, [cls](const vcl::TFormProperty& prop) {
            // Only the part of the name before the first dot is looked up. For example,
            // "Font.Name" is checked as the property "Font".
            const std::string_view name = std::string_view(prop.name).substr(0, prop.name.find('.'));
            const vcl::TPropInfo* info = cls->FindProperty(name);
            return info && info->Kind() == vcl::TPropKind::Event;
        });
    for (vcl::TFormObject& child : object.children)
        DropEventBindings(child, manager);
}

// Searches depth first among the children, and the root itself is not checked. Name and class must
// both match, ignoring case.
const vcl::TFormObject* FindObject(const vcl::TFormObject& object, const std::string& name, const std::string& className)
{
    for (const vcl::TFormObject& child : object.children) {
        if (rtl::SameText(child.name, name) && rtl::SameText(child.className, className))
            return &child;
        if (const vcl::TFormObject* found = FindObject(child, name, className))
            return found;
    }
    return nullptr;
}

// The placed dock sites of the manager named `manager`, wherever they stand in the form: the
// bars of the copy name them as their DockControl, and a name the copy cannot resolve would fail
// the whole read.
void CollectPlacedDockSites(const vcl::TFormObject& object, const std::string& manager,
    std::vector<vcl::TFormObject>& out)
{
    for (const vcl::TFormObject& child : object.children) {
        const vcl::TClass cls = vcl::GetClass(child.className);
        // Children of a dock site are searched as well, so nested sites are found.
        if (cls && cls->InheritsFrom(TdxBarDockControl::StaticClass())) {
            const bool ours = std::any_of(child.props.begin(), child.props.end(), [&](const vcl::TFormProperty& p) {
                return p.name == "BarManager" && rtl::SameText(p.value.text, manager);
            });
            if (ours) {
                out.push_back(child);
                // Only the site itself is kept. Its child objects are left out of the copy.
                out.back().children.clear();
            }
        }
        CollectPlacedDockSites(child, manager, out);
    }
}

} // namespace

std::unique_ptr<TdxBarManagerFormCopy> TdxBarManager::LoadMainFormFromBin() const
{
    if (!mainForm_)
        return nullptr;
    // No main form or no form resource gives nullptr, and the cursor is never changed.
    const std::optional<std::string> text = vcl::FindFormResource(mainForm_->ClassName());
    if (!text)
        return nullptr;
    const vcl::TCursor savedCursor = vcl::Screen()->Cursor();
    vcl::Screen()->SetCursor(vcl::crHourGlass);
    // The hourglass is reset to the saved cursor on every return path, including the early returns
    // inside the try block.
    rtl::ScopeExit cursor([savedCursor] { vcl::Screen()->SetCursor(savedCursor); });
    vcl::TFormObject root;
    try {
        const vcl::TFormObject parsed = vcl::ParseFormText(*text);
        // The manager is found by its own name and class, anywhere in the form's tree.
        const vcl::TFormObject* own = FindObject(parsed, Name(), ClassName());
        if (!own)
            return nullptr;
        root.name = "TempForm";
        root.className = "TForm";
        // At most the first two of the four size properties are copied, for example Width and
        // Height, or ClientWidth and ClientHeight.
        int sizes = 0;
        for (const vcl::TFormProperty& prop : parsed.props)
            if (sizes < 2
                && (prop.name == "Width" || prop.name == "Height" || prop.name == "ClientWidth"
                    || prop.name == "ClientHeight")) {
                root.props.push_back(prop);
                ++sizes;
            }
        CollectPlacedDockSites(parsed, Name(), root.children);
        // The manager goes after the dock sites, so the sites it refers to have already been read
        // when its bars are read.
        root.children.push_back(*own);
        for (vcl::TFormObject& child : root.children)
            DropEventBindings(child, this);
    } catch (const std::exception&) {
        return nullptr;
    }
    vcl::TClass managerClass = ClassType();
    // Registered here only when the program has not registered it: unregistering a class the
    // program registered would stop its later forms from streaming.
    const bool registerHere = vcl::GetClass(managerClass->ClassName()) != managerClass;
    if (registerHere)
        vcl::RegisterClass(managerClass);
    // The previous value of the flag is put back when reading ends, so a read inside another read
    // leaves the outer flag set.
    const bool saved = g_loadingFormCopy;
    g_loadingFormCopy = true;
    rtl::ScopeExit done([&] {
        g_loadingFormCopy = saved;
        if (registerHere)
            vcl::UnRegisterClass(managerClass);
    });
    auto* form = vcl::Create<vcl::TForm>(nullptr, vcl::TCreateNew {});
    try {
        vcl::ReadComponentResText(form, vcl::FormatFormText(root));
    } catch (const std::exception&) {
        vcl::Free(form);
        return nullptr;
    }
    // The copy takes ownership of the form before the manager is checked. On the nullptr return
    // the copy is destroyed and frees the form.
    auto* manager = dynamic_cast<TdxBarManager*>(form->FindComponent(Name()));
    auto copy = std::make_unique<TdxBarManagerFormCopy>(form, manager);
    if (!manager)
        return nullptr;
    // The manager read into the copy has storing to an ini file and to the registry switched off.
    manager->SetStoreInIniFile(false);
    manager->SetStoreInRegistry(false);
    return copy;
}

} // namespace bars
