// The bar manager following its form: activation, minimising, system settings, context help and
// the MDI children of a frame (their main menus merge into the frame's).

#include "bars/BarCustomizing.h"
#include "bars/BarGlobals.h"
#include "bars/BarItemServices.h"
#include "bars/SystemMenuSubItem.h"
#include "bars/dxBar.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarToolbarControl.h"
#include "bars/dxBarWinControl.h"
#include "bars/dxBars.h"
#include "bars/dxDockControl.h"
#include "lookandfeel/cxControlUtils.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "platform/win/Help.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/base/SystemParameters.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <exception>

namespace bars {

namespace {

// True only for an undocked bar whose control exists and already has a window, so callers may use
// that window handle directly.
bool IsFloatingWithWindow(TdxBar* bar)
{
    return bar->DockingStyle() == dsNone && bar->Control() && bar->Control()->HandleAllocated();
}

// FindControl gives the control that owns the window; the cast gives null when there is none or it
// is not a bar control.
TCustomdxBarControl* BarControlOfWindow(win::HWND wnd)
{
    return dynamic_cast<TCustomdxBarControl*>(vcl::TWinControl::FindControl(wnd));
}

vcl::TCustomForm* FormOfWindow(win::HWND wnd)
{
    return dynamic_cast<vcl::TCustomForm*>(vcl::TWinControl::FindControl(wnd));
}

// Keeps the child form's recorded bounds while its menu bar is hidden or shown again: meanwhile
// the form records where its window really is (a maximised child's window is not where its
// bounds say), and the window itself is never moved by either assignment.
class TBoundsFix {
public:
    // Saves the recorded bounds first, then, if a window exists, records its real rectangle; the
    // destructor puts the saved bounds back.
    explicit TBoundsFix(vcl::TCustomForm* form)
        : form_(form)
        , saved_(form->BoundsRect())
    {
        if (!form->HandleAllocated())
            return;
        win::RECT r {};
        // GetWindowRect gives screen coordinates; for a child window they are mapped into the
        // parent's client area, where a child's bounds are measured.
        win::GetWindowRect(form->WindowHandle(), &r);
        if (const win::HWND parent = win::GetParent(form->WindowHandle());
            parent && win::IsChild(parent, form->WindowHandle()))
            win::MapWindowPoints(win::HWND(), parent, reinterpret_cast<win::POINT*>(&r), 2);
        Record(r);
    }
    ~TBoundsFix() { Record(saved_); }
    TBoundsFix(const TBoundsFix&) = delete;
    TBoundsFix& operator=(const TBoundsFix&) = delete;

private:
    void Record(const win::RECT& r)
    {
        // Calling TControl::SetBounds by qualified name skips any override of SetBounds in the
        // form's class.
        form_->vcl::TControl::SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }

    vcl::TCustomForm* form_;
    win::RECT saved_;
};

} // namespace

// Null when there is no main form or it has no MDI client window; otherwise the client window
// answers WM_MDIGETACTIVE with the active child.
win::HWND TdxBarManager::ActiveMDIChild() const
{
    if (!mainForm_ || !mainForm_->ClientHandle())
        return {};
    return win::FromParam<win::HWND>(
        static_cast<uintptr_t>(win::SendMessage(mainForm_->ClientHandle(), win::WM_MDIGETACTIVE, 0, 0)));
}

void TdxBarManager::MainFormWndProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (!mainForm_)
        return;
    // While the form is being destroyed, or when it is the customizing dialog, only WM_DESTROY is
    // acted on, to save the layout.
    if (mainForm_->ComponentState().Contains(vcl::csDestroying) || IsCustomizingDialogForm(mainForm_)) {
        if (msg == win::WM_DESTROY)
            StoreLayoutOnClose();
        return;
    }
    // For an MDI frame, the manager of the active MDI child, or null when that child has none or
    // shares this manager; some messages are passed on to it.
    auto childManager = [this]() -> TdxBarManager* {
        if (mainForm_->FormStyle() != vcl::fsMDIForm)
            return nullptr;
        vcl::TCustomForm* child = FormOfWindow(ActiveMDIChild());
        TdxBarManager* manager = child ? GetBarManagerByForm(child) : nullptr;
        return manager != this ? manager : nullptr;
    };
    switch (msg) {
    case win::WM_CREATE: {
        // Only runs when bars wait to be restored; the guard clears restoringBars_ and drops an
        // emptied list even if showing throws.
        if (!restoringList_)
            return;
        restoringBars_ = true;
        rtl::ScopeExit done([this] {
            if (restoringList_ && restoringList_->empty())
                restoringList_.reset();
            restoringBars_ = false;
        });
        // The loop runs over a copy, so changes made to dockControls_ while handles are created do
        // not disturb it.
        for (TdxDockControl* dock : std::vector<TdxDockControl*>(dockControls_))
            if (lookandfeel::CanAllocateHandle(dock))
                dock->HandleNeeded();
        ShowBarsFromRestoringList(nullptr);
        return;
    }
    case win::WM_ACTIVATE: {
        // For WM_ACTIVATE, lParam is the window that gains activation when this form loses it.
        const auto gaining = win::FromParam<win::HWND>(static_cast<uintptr_t>(lParam));
        const bool active = win::LOWORD(static_cast<uintptr_t>(wParam)) != win::WA_INACTIVE;
        if (!active) {
            TCustomdxBarControl* bar = BarControlOfWindow(gaining);
            // Losing activation to one of this manager's own bar windows counts as staying active,
            // so bars are not hidden behind a click on them.
            if (bar && bar->BarManager() == this)
                return;
        }
        formActive_ = active;
        ShowToolbars(formActive_, false, gaining);
        if (TdxBarManager* child = childManager())
            child->MainFormWndProc(msg, wParam, lParam);
        // When customizing disables the form and the form becomes active, the activation is passed
        // to the customizing dialog, with the form as the other window.
        if (!showingToolbars_ && formActive_ && customizing_ && mainForm_->HandleAllocated()
            && !win::IsWindowEnabled(mainForm_->WindowHandle()))
            if (const win::HWND dialog = CustomizingDialogWindow())
                win::SendMessage(dialog, win::WM_ACTIVATE, wParam, win::ToLParam(mainForm_->WindowHandle()));
        return;
    }
    case win::WM_SYSCOLORCHANGE:
        // Colour depth and brushes are rebuilt first, because the shadows resized next depend on
        // them.
        CalcScreenBitsPerPixel();
        RecreatePatternBrush();
        RecreateToolbarsBrushes();
        for (int i = 0; i < bars_->Count(); ++i)
            if (IsFloatingWithWindow(bars_->Items(i)))
                bars_->Items(i)->Control()->ResizeShadow();
        // An MDI frame passes the colour change to each manager whose form is an MDI child; a copy
        // of the list is walked.
        if (mainForm_->FormStyle() == vcl::fsMDIForm)
            for (TdxBarManager* manager : std::vector<TdxBarManager*>(dxBarManagerList()))
                if (manager != this && manager->MainForm() && manager->MainForm()->FormStyle() == vcl::fsMDIChild)
                    manager->MainFormWndProc(msg, wParam, lParam);
        return;
    case win::WM_SETTINGCHANGE:
        // For WM_SETTINGCHANGE, wParam names the system setting that changed.
        if (wParam == win::SPI_SETNONCLIENTMETRICS)
            AssignFont();
        else if (wParam == win::SPI_SETWORKAREA)
            CheckToolbarsVisibility();
        return;
    case win::WM_ACTIVATEAPP:
        // wParam is nonzero when the application gains activation; only losing it is handled.
        if (wParam != 0)
            return;
        // The child's manager is handled before this one hides its own bars.
        if (TdxBarManager* child = childManager())
            child->MainFormWndProc(msg, wParam, lParam);
        formActive_ = false;
        ShowToolbars(false, false, {});
        if (TdxBarItemControl* selected = SelectedItem()) {
            // The bar holding the selected item is told the mouse left, so it drops its hot state
            // before the selection is cleared.
            if (TCustomdxBarControl* bar = selected->Parent(); bar && bar->HandleAllocated())
                win::SendMessage(bar->WindowHandle(), win::WM_MOUSELEAVE, 0, 0);
            SetSelectedItem(nullptr);
        }
        return;
    case win::WM_CHILDACTIVATE:
        formActive_ = true;
        ShowToolbars(true, false, {});
        return;
    case win::WM_WINDOWPOSCHANGING: {
        const auto* pos = reinterpret_cast<const win::WINDOWPOS*>(lParam);
        // Only hiding the form's own window counts; forceHide hides floating bars even when they
        // are not set to hide with an inactive form.
        if (pos && (pos->flags & win::SWP_HIDEWINDOW) && mainForm_->HandleAllocated()
            && pos->hwnd == mainForm_->WindowHandle()) {
            formActive_ = false;
            ShowToolbars(false, true, {});
        }
        return;
    }
    case win::WM_WINDOWPOSCHANGED: {
        const auto* pos = reinterpret_cast<const win::WINDOWPOS*>(lParam);
        // Acts only while customizing and the customizing dialog has a window.
        if (!customizing_ || !pos || !CustomizingDialogWindow())
            return;
        if (auto& follow = dxBarCustomizingServices().FollowForm)
            follow(*pos);
        // The sub-menu editor is shown without activation or hidden together with the form.
        if (const win::HWND editor = SubMenuEditorWindow()) {
            if (pos->flags & win::SWP_SHOWWINDOW)
                win::ShowWindow(editor, win::SW_SHOWNA);
            else if (pos->flags & win::SWP_HIDEWINDOW)
                win::ShowWindow(editor, win::SW_HIDE);
        }
        return;
    }
    case win::WM_HELP: {
        const auto* info = reinterpret_cast<const win::HELPINFO*>(lParam);
        // Only help asked for on a window, not on a menu, and never at design time.
        if (!designing_ && info && info->iContextType == win::HELPINFO_WINDOW)
            ShowItemHelp(*info);
        return;
    }
    case win::WM_DISPLAYCHANGE:
        CheckToolbarsVisibility();
        return;
    case win::WM_SYSCOMMAND: {
        // The low four bits carry how the command was given (keyboard, mouse), not which one.
        const win::WPARAM command = wParam & 0xFFF0;
        // Closing the form at design time first closes the menu chain this manager has open.
        if (command == win::SC_CLOSE && designing_)
            if (TCustomdxBarControl* active = ActiveBarControl(); active && active->BarManager() == this)
                active->HideAll();
        if (command != win::SC_MINIMIZE && command != win::SC_MAXIMIZE && command != win::SC_RESTORE
            && command != win::SC_CLOSE)
            return;
        // Minimise and close hide the floating bars; maximise and restore show them without
        // activation and paint them at once through UpdateWindow.
        const bool hide = command == win::SC_MINIMIZE || command == win::SC_CLOSE;
        for (int i = 0; i < bars_->Count(); ++i) {
            TdxBar* bar = bars_->Items(i);
            if (!bar->Visible() || !IsFloatingWithWindow(bar))
                continue;
            const win::HWND wnd = bar->Control()->WindowHandle();
            if (hide)
                win::ShowWindow(wnd, win::SW_HIDE);
            else {
                win::ShowWindow(wnd, win::SW_SHOWNOACTIVATE);
                win::UpdateWindow(wnd);
            }
        }
        return;
    }
    case win::WM_MDIACTIVATE:
        // For WM_MDIACTIVATE, lParam is the child being activated; this child form is active only
        // when that window is its own.
        if (mainForm_->FormStyle() != vcl::fsMDIChild)
            return;
        formActive_ = mainForm_->HandleAllocated()
            && win::FromParam<win::HWND>(static_cast<uintptr_t>(lParam)) == mainForm_->WindowHandle();
        ShowToolbars(formActive_, false, {});
        return;
    default:
        return;
    }
}

void TdxBarManager::StoreLayoutOnClose()
{
    // The flag is set before saving, so a second WM_DESTROY or a failing save never runs the
    // stores again.
    if (designing_ || layoutStoredOnClose_)
        return;
    layoutStoredOnClose_ = true;
    // This runs while the form's window or its dock sites are destroyed: a store that cannot be
    // written is skipped, as a key that cannot be opened is, and the other store is still tried.
    auto store = [](auto&& save) {
        try {
            save();
        } catch (const std::exception&) {
        }
    };
    if (storeInRegistry_)
        store([this] { SaveToRegistry(registryPath_); });
    if (storeInIniFile_)
        store([this] { SaveToIniFile(iniFileName_); });
}

void TdxBarManager::ShowItemHelp(const win::HELPINFO& info)
{
    // The help context comes from the selected entry of an open menu chain, or else from the entry
    // under the pointer in the bar window the help request names.
    TdxBarItemControl* control = nullptr;
    bool havePosition = false;
    win::POINT position {};
    int context = 0;
    if (TCustomdxBarControl* active = ActiveBarControl()) {
        control = active->SelectedControl();
        TCustomdxBarControl* bar = active;
        // The selected entry, or the entry each menu of the chain was opened from.
        for (int depth = 0; (!control || !control->Item() || control->Item()->HelpContext() == 0) && depth < 64;
             ++depth) {
            TCustomdxBarControl* parent = bar->ParentBar();
            if (!parent)
                break;
            control = parent->SelectedControl();
            bar = parent;
        }
        // No entry with a help context was found: the menus close and the help context of the last
        // bar reached, if any, is shown.
        if (!control || !control->Item() || control->Item()->HelpContext() == 0) {
            HideAll();
            if (bar->HelpContext() != 0)
                ShowHelp(bar->HelpContext(), false, {});
            return;
        }
    } else if (TCustomdxBarControl* bar = BarControlOfWindow(info.hItemHandle); bar && bar->HandleAllocated()) {
        // The request's mouse position is in screen coordinates and is turned into the bar's
        // client coordinates for the hit test.
        win::POINT p = info.MousePos;
        win::ScreenToClient(bar->WindowHandle(), &p);
        if (TdxBarItemLink* link = bar->ItemLinkAt(p))
            control = link->Control();
    }
    if (!control || !control->Item())
        return;
    if (TdxBarItemLink* link = control->ItemLink(); link && control->Parent()
        && control->Parent()->HandleAllocated()) {
        const win::RECT& r = link->ItemRect();
        // The popup is anchored below the middle of the entry: a rectangle with left 10, right 50
        // and bottom 20 gives (30, 20), then turned into screen coordinates.
        position = { (r.left + r.right) / 2, r.bottom };
        win::ClientToScreen(control->Parent()->WindowHandle(), &position);
        havePosition = true;
    }
    context = control->Item()->HelpContext();
    // Menus close before help is shown.
    HideAll();
    if (context != 0)
        ShowHelp(context, havePosition, position);
}

void TdxBarManager::ShowHelp(int context, bool havePosition, win::POINT position)
{
    vcl::TApplication* application = vcl::Application();
    // A form with the help border icon gets a context popup at the entry; other forms open the
    // help topic itself.
    if (mainForm_->BorderIcons().Contains(vcl::biHelp)) {
        if (havePosition)
            application->HelpCommand(win::HELP_SETPOPUP_POS,
                static_cast<intptr_t>(win::MAKELPARAM(
                    static_cast<win::WORD>(static_cast<int16_t>(position.x)),
                    static_cast<win::WORD>(static_cast<int16_t>(position.y)))));
        application->HelpCommand(win::HELP_CONTEXTPOPUP, context);
    } else {
        application->HelpContext(context);
    }
}

void TdxBarManager::ShowToolbars(bool show, bool forceHide, win::HWND activatedWnd)
{
    // Re-entry is ignored; the guard clears the flag even if something throws.
    if (showingToolbars_)
        return;
    showingToolbars_ = true;
    rtl::ScopeExit done([this] { showingToolbars_ = false; });
    // hiding holds when floating bars follow the form's activation or when the caller forces it.
    const bool hiding = hideFloatingBarsWhenInactive_ || forceHide;
    // When floating bars stay up, each one only gets FrameChanged.
    if (!hiding)
        for (int i = 0; i < bars_->Count(); ++i)
            if (IsFloatingWithWindow(bars_->Items(i)))
                bars_->Items(i)->Control()->FrameChanged();
    if (show) {
        // A minimised form shows no floating bars.
        if (mainForm_->HandleAllocated() && win::IsIconic(mainForm_->WindowHandle()))
            return;
        for (int i = 0; i < bars_->Count(); ++i)
            if (TdxBar* bar = bars_->Items(i); bar->Visible() && IsFloatingWithWindow(bar))
                win::ShowWindow(bar->Control()->WindowHandle(), win::SW_SHOWNOACTIVATE);
        return;
    }
    if (GetIsDestroying())
        return;
    // The form's own pop-ups keep everything open. A dialog or message box the form owns is no
    // pop-up of it: a menu left open under it would keep the keys the dialog waits for.
    if (activatedWnd && mainForm_->HandleAllocated() && win::GetParent(activatedWnd) == mainForm_->WindowHandle()
        && !FormOfWindow(activatedWnd))
        return;
    // An open menu chain closes when it belongs to this manager, or when it belongs to the
    // customizing dialog and activation goes to another window.
    if (TCustomdxBarControl* active = ActiveBarControl()) {
        TdxBarManager* owner = active->BarManager();
        bool close = owner == this;
        if (!close && customizing_ && owner && IsCustomizingDialogForm(owner->MainForm()) && active->HandleAllocated()
            && active->WindowHandle() != activatedWnd)
            close = true;
        // In an MDI frame a child's menu chain closes unless its selected control is a window
        // control that has the focus.
        if (!close && mainForm_->FormStyle() == vcl::fsMDIForm && owner && owner->MainForm()
            && owner->MainForm()->FormStyle() == vcl::fsMDIChild) {
            const IdxBarWindowControl* window = AsWindowControl(active->SelectedControl());
            close = !(window && window->WindowFocused());
        }
        if (close)
            active->HideAll();
    }
    if (!hiding)
        return;
    // Activation moving to a window of the same process keeps the floating bars when that window
    // is neither the application window nor a form, or it is the customizing dialog.
    if (activatedWnd && mainForm_->HandleAllocated()) {
        win::DWORD formProcess = 0;
        win::DWORD wndProcess = 0;
        win::GetWindowThreadProcessId(mainForm_->WindowHandle(), &formProcess);
        win::GetWindowThreadProcessId(activatedWnd, &wndProcess);
        vcl::TCustomForm* form = FormOfWindow(activatedWnd);
        const bool applicationWindow = vcl::Application() && activatedWnd == vcl::Application()->Handle();
        if (wndProcess == formProcess && !applicationWindow
            && (!form || (customizing_ && activatedWnd == CustomizingDialogWindow())))
            return;
    }
    for (int i = 0; i < bars_->Count(); ++i)
        if (IsFloatingWithWindow(bars_->Items(i)))
            win::SetWindowPos(bars_->Items(i)->Control()->WindowHandle(), win::HWND(), 0, 0, 0, 0,
                win::SWP_HIDEWINDOW | win::SWP_NOACTIVATE | win::SWP_NOZORDER | win::SWP_NOMOVE | win::SWP_NOSIZE);
    // A zero WM_NCACTIVATE paints the form's frame as inactive.
    if (mainForm_->HandleAllocated())
        win::SendMessage(mainForm_->WindowHandle(), win::WM_NCACTIVATE, 0, 0);
}

void TdxBarManager::CheckToolbarsVisibility()
{
    // The work area is the one of the monitor under the form's centre.
    const win::RECT bounds = mainForm_->BoundsRect();
    const win::POINT centre { bounds.left + (bounds.right - bounds.left) / 2,
        bounds.top + (bounds.bottom - bounds.top) / 2 };
    const win::RECT work = lookandfeel::GetDesktopWorkArea(centre);
    for (int i = 0; i < bars_->Count(); ++i) {
        TdxBar* bar = bars_->Items(i);
        if (bar->DockingStyle() != dsNone)
            continue;
        TdxBarControl* control = bar->Control();
        const bool hasWindow = control && control->HandleAllocated();
        win::RECT r {};
        // A bar without a window is measured from its float position, client size and non-client
        // size.
        if (hasWindow)
            r = control->BoundsRect();
        else
            r = { bar->FloatLeft(), bar->FloatTop(),
                bar->FloatLeft() + bar->FloatClientWidth() + bar->BarNCSizeX(dsNone),
                bar->FloatTop() + bar->FloatClientHeight() + bar->BarNCSizeY(dsNone) };
        const int width = r.right - r.left;
        const int height = r.bottom - r.top;
        int left = r.left;
        int top = r.top;
        // The bottom and right edges are pulled in first, then the top and left: with a work area
        // from 0 to 600, top 550 and height 100 give top 500, while height 700 gives -100 and then
        // 0.
        if (top + height > work.bottom)
            top = work.bottom - height;
        if (top < work.top)
            top = work.top;
        if (left + width > work.right)
            left = work.right - width;
        if (left < work.left)
            left = work.left;
        // Bars that already fit are left untouched.
        if (left == r.left && top == r.top)
            continue;
        if (hasWindow)
            control->SetBounds(left, top, width, height);
        else {
            bar->SetFloatLeft(left);
            bar->SetFloatTop(top);
        }
    }
}

// Run for messages of the MDI client window; the message itself is ignored and only the active
// child and its maximised state are checked.
void TdxBarManager::MainFormClientWndProc(win::UINT, win::WPARAM, win::LPARAM)
{
    const win::HWND active = ActiveMDIChild();
    const bool wasMaximized = mdiChildMaximized_;
    mdiChildMaximized_ = active && win::IsZoomed(active);
    // The menu bar's update lock is taken as it is on entry and put back on every exit by the
    // guard, including after a merge that left it locked.
    const bool savedLock = mainMenuBar_ ? mainMenuBar_->LockUpdate() : false;
    rtl::ScopeExit restore([this, savedLock] {
        if (mainMenuBar_)
            mainMenuBar_->SetLockUpdate(savedLock);
    });
    if (active != lastActiveMDIChild_) {
        // On a change of active child the old one is unmerged with the lock kept on, then the new
        // one is merged.
        if (lastActiveMDIChild_)
            MergeChild(lastActiveMDIChild_, false, false, true, savedLock);
        if (active)
            MergeChild(active, true, false, false, savedLock);
    } else if (active && wasMaximized != mdiChildMaximized_) {
        // Same child, changed maximised state: the merge follows the new state; with alwaysMerge_
        // the links stay and only the system-menu item is added or removed.
        MergeChild(active, mdiChildMaximized_, alwaysMerge_, false, savedLock);
    }
    if (wasMaximized != mdiChildMaximized_ && mainMenuBar_)
        if (TdxBarControl* control = mainMenuBar_->Control())
            control->RepaintBar();
    lastActiveMDIChild_ = active;
}

void TdxBarManager::MergeChild(win::HWND childWnd, bool activate, bool skipLinks, bool keepLocked, bool savedLock)
{
    auto* childForm = FormOfWindow(childWnd);
    // Nothing happens without a main menu bar or when the window belongs to no control; when it is
    // no form, only the system-menu item is handled.
    if (!mainMenuBar_ || !vcl::TWinControl::FindControl(childWnd))
        return;
    TdxBarItemLinks* links = mainMenuBar_->ItemLinks();
    auto lockedBar = [this](auto&& change) {
        const bool was = mainMenuBar_->LockUpdate();
        mainMenuBar_->SetLockUpdate(true);
        rtl::ScopeExit back([this, was] { mainMenuBar_->SetLockUpdate(was); });
        change();
    };
    // A maximised child with a system menu gets a TSystemMenuSubItem at the front of the frame's
    // menu bar, owned by the main form.
    if (activate && win::IsZoomed(childWnd)) {
        if (childForm && childForm->BorderIcons().Contains(vcl::biSystemMenu)) {
            ClearInternalItemList();
            auto* item = vcl::Create<TSystemMenuSubItem>(static_cast<vcl::TComponent*>(mainForm_));
            item->SetWindow(childWnd);
            // The item is kept in the internal list, so ClearInternalItemList frees it at the next
            // merge or unmerge.
            InternalItemList().push_back(item);
            lockedBar([&] {
                TdxBarItemLink* link = links->Add();
                link->SetItem(item);
                link->SetIndex(0);
            });
        }
    } else if (!activate && links->Count() > 0 && links->Items(0)->Item()
        && dynamic_cast<TSystemMenuSubItem*>(links->Items(0)->Item())) {
        lockedBar([&] { vcl::Free(links->Items(0)); });
        ClearInternalItemList();
    }
    if (skipLinks || !childForm)
        return;
    TdxBarManager* child = GetBarManagerByForm(childForm);
    if (!child || child == this || !child->MainMenuBar())
        return;
    TdxBar* childBar = child->MainMenuBar();
    if (activate) {
        // Without alwaysMerge_, only a maximised child's menu is merged.
        if (!alwaysMerge_ && !win::IsZoomed(childWnd))
            return;
        // The child's menu visibility is saved so unmerging can show it again.
        savedChildMenuVisible_ = childBar->Visible();
        // An OnMenuMerge handler replaces the default copying of the child's visible links.
        if (OnMenuMerge)
            OnMenuMerge(this, child, true);
        else {
            mainMenuBar_->SetLockUpdate(true);
            for (int i = 0; i < childBar->ItemLinks()->Count(); ++i) {
                TdxBarItemLink* source = childBar->ItemLinks()->Items(i);
                if (!source->CanVisible())
                    continue;
                links->Add()->Assign(source);
            }
            mainMenuBar_->SetLockUpdate(savedLock);
        }
        // The child's menu bar is hidden while its recorded bounds are held, as TBoundsFix
        // describes.
        TBoundsFix fix(childForm);
        childBar->SetVisible(false);
    } else {
        mainMenuBar_->SetLockUpdate(true);
        // Every visible link whose item belongs to the child's manager is freed.
        for (int i = links->Count() - 1; i >= 0; --i) {
            TdxBarItemLink* link = links->Items(i);
            if (link->CanVisible() && link->Item() && link->Item()->BarManager() == child)
                vcl::Free(link);
        }
        // keepLocked leaves the menu bar locked for the merge of the next child.
        if (!keepLocked)
            mainMenuBar_->SetLockUpdate(savedLock);
        if (OnMenuMerge)
            OnMenuMerge(this, child, false);
        TBoundsFix fix(childForm);
        // The child's menu is shown again only if it was visible before merging, and never with
        // alwaysMerge_.
        if (!alwaysMerge_ && !childBar->Visible() && savedChildMenuVisible_)
            childBar->SetVisible(true);
    }
}

} // namespace bars
