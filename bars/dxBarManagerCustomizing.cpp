// Customizing mode: the user rearranges the links of toolbars and menus by dragging them; the
// toolbars popup; the reset of the usage data of personalised menus.

#include "bars/BarCustomizing.h"
#include "bars/BarGlobals.h"
#include "bars/BarInput.h"
#include "bars/BarItemServices.h"
#include "bars/BarWindowServices.h"
#include "bars/dxBar.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarPopupMenu.h"
#include "bars/dxBarStrs.h"
#include "bars/dxBarSubItem.h"
#include "bars/dxBarSubItemControl.h"
#include "bars/dxBarSubMenuControl.h"
#include "bars/dxBarToolbarControl.h"
#include "bars/dxBars.h"
#include "lookandfeel/cxObjectLinks.h"
#include "lookandfeel/cxResourceStrings.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Application.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Screen.h"
#include "platform/win/Input.h"
#include "platform/base/InputState.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/win/Sound.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"

#include <cstdlib>

namespace bars {

// Provides customizing mode, in which the user moves and copies links of toolbars and menus by
// dragging them with the mouse. The customizing dialog and its category list are reached only
// through hooks in one shared services record; each dxBarCustomizing* function forwards to its
// hook and does nothing while that hook is unset. DragAndDrop captures the mouse and runs its own
// message loop. On each mouse move it finds the bar under the cursor, locates the entry with
// dxBarItemAtPosEx, and draws the insertion mark only where dxBarIsRealDragMove says the drop
// would change something. When the button is released it hands the last position to Drop, which
// moves the item to a category, deletes the link, changes its group start, or inserts a new link.
// The file also builds the toolbars popup and copies usage data back from the form resource
// through LoadMainFormFromBin.
TdxBarCustomizingServices& dxBarCustomizingServices()
{
    // A function-local static: built on the first call and shared by every caller after that.
    static TdxBarCustomizingServices services;
    return services;
}

void dxBarCustomizing(TdxBarManager* manager, bool show)
{
    if (auto& showDialog = dxBarCustomizingServices().ShowDialog)
        showDialog(manager, show);
}

void dxBarCustomizingBarChanged(TdxBar* bar)
{
    if (auto& changed = dxBarCustomizingServices().BarChanged)
        changed(bar);
}

void dxBarCustomizingOptionsChanged(TdxBarManager* manager)
{
    if (auto& changed = dxBarCustomizingServices().OptionsChanged)
        changed(manager);
}

void dxBarCustomizingStyleChanged(TdxBarManager* manager)
{
    if (auto& changed = dxBarCustomizingServices().StyleChanged)
        changed(manager);
}

void dxBarCustomizingHelpButtonChanged(TdxBarManager* manager)
{
    if (auto& changed = dxBarCustomizingServices().HelpButtonChanged)
        changed(manager);
}

void dxBarCustomizingItemCategoryChanged(TdxBarItem* item)
{
    if (auto& changed = dxBarCustomizingServices().ItemCategoryChanged)
        changed(item);
}

void dxBarCustomizingItemRenamed(TdxBarItem* item)
{
    if (auto& renamed = dxBarCustomizingServices().ItemRenamed)
        renamed(item);
}

void dxBarCustomizingItemDestroyed(TdxBarManager* manager, TdxBarItem* item)
{
    if (auto& destroyed = dxBarCustomizingServices().ItemDestroyed)
        destroyed(manager, item);
}

void dxBarCustomizingGroupRenamed(TdxBarGroup* group)
{
    if (auto& renamed = dxBarCustomizingServices().GroupRenamed)
        renamed(group);
}

vcl::TCustomForm* CustomizingDialogForm()
{
    auto& dialog = dxBarCustomizingServices().DialogForm;
    return dialog ? dialog() : nullptr;
}

win::HWND CustomizingDialogWindow()
{
    vcl::TCustomForm* form = CustomizingDialogForm();
    // Gives an empty handle when there is no dialog form or the form has no window yet.
    return form && form->HandleAllocated() ? form->WindowHandle() : win::HWND();
}

win::HWND SubMenuEditorWindow()
{
    auto& editor = dxBarCustomizingServices().SubMenuEditorWindow;
    return editor ? editor() : win::HWND();
}

bool IsCustomizingDialogForm(const vcl::TCustomForm* form)
{
    return form && form == CustomizingDialogForm();
}

namespace {

bool CtrlHeld()
{
    // GetAsyncKeyState sets the high bit while the key is held down, which makes the returned
    // short negative.
    return win::GetAsyncKeyState(win::VK_CONTROL) < 0;
}

bool IsKeyMessage(win::UINT message)
{
    // This range covers the key down and key up, char and dead char messages, including their
    // system variants.
    return message >= win::WM_KEYDOWN && message <= win::WM_SYSDEADCHAR;
}

// The bar window under a screen point, if it is one of the manager's.
TCustomdxBarControl* OwnBarAt(TdxBarManager* manager, win::POINT screen)
{
    auto* bar = dynamic_cast<TCustomdxBarControl*>(FindControlOfWindow(GetWindowAtPos(screen)));
    // Bar windows of other managers are treated as no bar.
    return bar && bar->BarManager() == manager ? bar : nullptr;
}

bool BarIsVertical(const TCustomdxBarControl* bar)
{
    // Submenus always lay out their entries vertically. Toolbars do so only when they stand
    // vertically.
    if (dynamic_cast<const TdxBarSubMenuControl*>(bar))
        return true;
    const auto* toolbar = dynamic_cast<const TdxBarControl*>(bar);
    return toolbar && toolbar->GetVertical();
}

// The rectangle of a link with the gap of the group separator before it.
win::RECT FullItemRect(TdxBarItemLink* link, bool vertical)
{
    win::RECT full = link->ItemRect();
    TdxBarItemLinks* links = link->Owner();
    const int index = link->VisibleIndex();
    // For a link that starts a group, the rectangle is stretched back over the gap after the
    // previous entry, on the axis the bar lays out along. For example, if the previous entry ends
    // at x=50 and this one starts at x=58, the full rectangle starts at 50. The first visible link
    // is never stretched.
    if (link->BeginGroup() && links && index > 0) {
        const win::RECT& previous = links->VisibleItems(index - 1)->ItemRect();
        if (vertical && previous.bottom < full.top)
            full.top = previous.bottom;
        else if (!vertical && previous.right < full.left)
            full.left = previous.right;
    }
    return full;
}

bool Contains(const win::RECT& r, win::POINT p)
{
    // Right and bottom edges are excluded, so two rectangles that touch do not both contain the
    // same point.
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

} // namespace

bool dxBarCanCustomizing(const TCustomdxBarControl* bar)
{
    if (!bar)
        return false;
    // A toolbar can be customized only when its bar allows it. Submenus always can. Any other bar
    // window can only at design time.
    if (const auto* toolbar = dynamic_cast<const TdxBarControl*>(bar))
        return toolbar->Bar() && toolbar->Bar()->AllowCustomizing();
    return dynamic_cast<const TdxBarSubMenuControl*>(bar) != nullptr
        || (bar->BarManager() && bar->BarManager()->IsDesigning());
}

TdxBarDragPosition dxBarItemAtPosEx(TCustomdxBarControl* bar, win::POINT client)
{
    TdxBarDragPosition result;
    result.vertical = BarIsVertical(bar);
    TdxBarItemLinks* links = bar->ItemLinks();
    if (!links)
        return result;
    // The first visible link with a control whose full rectangle holds the point wins. Links
    // without a control are skipped.
    for (int i = 0; i < links->VisibleItemCount(); ++i) {
        TdxBarItemLink* link = links->VisibleItems(i);
        if (!link->Control())
            continue;
        const win::RECT full = FullItemRect(link, result.vertical);
        if (!Contains(full, client))
            continue;
        result.control = link->Control();
        const win::RECT& own = link->ItemRect();
        win::RECT r = full;
        if (!Contains(own, client)) {
            // In the gap of the group separator: the entry's own rectangle decides the half.
            result.inBeginGroupZone = true;
            r = own;
        }
        // The half is the side of the point nearer to it. For example, a rectangle from top 20 to
        // bottom 40 with y=25 gives 5 < 15, so firstHalf is true.
        if (result.vertical)
            result.firstHalf = client.y - r.top < r.bottom - client.y;
        else
            result.firstHalf = client.x - r.left < r.right - client.x;
        break;
    }
    // A toolbar may adjust the result for a point that lies past the last entry of a row.
    if (const auto* toolbar = dynamic_cast<const TdxBarControl*>(bar))
        toolbar->ItemAtLineEnd(client, result);
    return result;
}

bool dxBarIsRealDragMove(const TdxBarItemLink* dragged, bool ctrl, const TdxBarItemControl* target,
    bool inBeginGroupZone, bool firstHalf)
{
    // Tells whether dropping the dragged link at this position changes anything. No target is
    // never a move. A new item (no link) or a Ctrl copy always changes something.
    if (!target)
        return false;
    if (!dragged || ctrl)
        return true;
    const TdxBarItemLink* shown = target->ItemLink();
    // Dropped on its own entry, it changes something only in the first half of its own group gap,
    // which moves the group start.
    if (shown == dragged)
        return inBeginGroupZone && firstHalf;
    const TdxBarItemLinks* links = dragged->Owner();
    const int index = dragged->VisibleIndex();
    const int count = links ? links->VisibleItemCount() : 0;
    const TdxBarItemLink* previous = index > 0 && index - 1 < count ? links->VisibleItems(index - 1) : nullptr;
    const TdxBarItemLink* next = index >= 0 && index + 1 < count ? links->VisibleItems(index + 1) : nullptr;
    // The right half of the previous entry means the same place, unless a group start is involved.
    if (previous && shown == previous && !dragged->BeginGroup() && !inBeginGroupZone && !firstHalf)
        return false;
    if (!next || shown != next)
        return true;
    // For the next entry: its group gap's first half is the same place. When the next entry starts
    // a group, any drop on it changes the grouping. Otherwise only its right half is a real move.
    if (inBeginGroupZone && firstHalf)
        return false;
    if (next->BeginGroup())
        return true;
    return !firstHalf;
}

void TdxBarManager::HideAll()
{
    if (TCustomdxBarControl* active = ActiveBarControl())
        active->HideAll();
}

void TdxBarManager::Customizing(bool value)
{
    // Nothing happens when the mode does not change, or when the mode is turned on while a dialog
    // form already exists.
    if (value == customizing_ || (value && CustomizingDialogForm()))
        return;
    for (TBarControlHandle handle : BarControlHandles())
        if (TCustomdxBarControl* bar = BarControlOf(handle); bar && bar->BarManager() == this) {
            bar->HideAll();
            // HideAll may free the bar control, so its controls are destroyed only while its
            // handle still exists.
            if (BarControlExists(handle))
                bar->DestroyControls();
        }
    customizing_ = value;
    // The flag is changed between destroying and recreating the controls, so visibility lists and
    // new controls are built for the new mode.
    for (int i = 0; i < bars_->Count(); ++i)
        bars_->Items(i)->ItemLinks()->RefreshVisibilityLists();
    for (TBarControlHandle handle : BarControlHandles())
        if (TCustomdxBarControl* bar = BarControlOf(handle); bar && bar->BarManager() == this)
            bar->CreateControls();
    for (TdxBarItem* item : items_)
        if (auto* sub = dynamic_cast<TCustomdxBarSubItem*>(item))
            sub->ItemLinks()->RefreshVisibilityLists();
    for (TdxBarPopupMenu* menu : popupMenus_)
        menu->ItemLinks()->RefreshVisibilityLists();
    dxBarCustomizing(this, value);
    RepaintBars();
}

win::HWND TdxBarManager::GetWindowForMouseCapturing() const
{
    // The dialog window is preferred while customizing, then the application window if it is
    // visible, then the main form's window. If none is available, an empty handle is given.
    if (customizing_)
        if (const win::HWND dialog = CustomizingDialogWindow())
            return dialog;
    if (const win::HWND application = vcl::Application() ? vcl::Application()->Handle() : win::HWND();
        application && win::IsWindowVisible(application))
        return application;
    return mainForm_ ? mainForm_->Handle() : win::HWND();
}

void TdxBarManager::DragAndDrop(TdxBarItem* item, TdxBarItemLink* itemLink)
{
    draggingItem_ = item;
    draggingItemLink_ = itemLink;
    dragging_ = true;
    // The dragged link may be freed while the loop dispatches messages, and by the drop itself.
    lookandfeel::TcxObjectLink* linkRef = lookandfeel::cxAddObjectLink(itemLink);
    lookandfeel::TcxObjectLink* itemRef = lookandfeel::cxAddObjectLink(item);
    rtl::ScopeExit forget([&] {
        draggingItem_ = nullptr;
        draggingItemLink_ = nullptr;
        dragging_ = false;
        lookandfeel::cxRemoveObjectLink(linkRef);
        lookandfeel::cxRemoveObjectLink(itemRef);
    });
    auto draggedLink = [&]() { return linkRef ? static_cast<TdxBarItemLink*>(linkRef->Ref) : nullptr; };
    auto draggedItem = [&]() { return itemRef ? static_cast<TdxBarItem*>(itemRef->Ref) : nullptr; };

    // The cursor's offset inside the dragged entry when the drag starts. Drop compares it with the
    // final cursor position to see how far an entry dropped on itself was moved.
    win::POINT startOffset {};
    if (itemLink && itemLink->BarControl() && itemLink->BarControl()->HandleAllocated()) {
        win::GetCursorPos(&startOffset);
        win::ScreenToClient(itemLink->BarControl()->WindowHandle(), &startOffset);
        startOffset.x -= itemLink->ItemRect().left;
        startOffset.y -= itemLink->ItemRect().top;
    }
    vcl::TScreen* screen = vcl::Screen();
    const vcl::TCursor savedCursor = screen->Cursor();
    bool ctrl = CtrlHeld();
    const win::HWND captureWnd = GetWindowForMouseCapturing();
    // All mouse input goes to this window until capture is released or lost. Losing it ends the
    // loop.
    win::SetCapture(captureWnd);

    TCustomdxBarControl* targetBar = nullptr;
    TBarControlHandle targetHandle = 0;
    TdxBarDragPosition position;
    // -2 means the cursor is not over the dialog's category list. Values of 0 and up name a
    // category.
    int category = -2;
    bool markShown = false;
    TdxBarItemControl* markControl = nullptr;
    TdxBarDragPosition markPosition;
    bool dropped = false;
    bool moved = false;
    // Drawing the mark a second time with the same arguments removes it, so the arguments it was
    // drawn with are kept in markPosition.
    auto eraseMark = [&] {
        if (markShown && markControl) {
            DrawDraggingLine(markControl, markPosition.inBeginGroupZone, markPosition.firstHalf, !markPosition.vertical);
            markShown = false;
        }
    };
    auto endDrag = [&] {
        eraseMark();
        if (win::GetCapture() == captureWnd)
            win::ReleaseCapture();
        screen->SetCursor(savedCursor);
        // A window left from the drag (detachedWindow_) is destroyed once, and the member is
        // cleared.
        if (const win::HWND detached = std::exchange(detachedWindow_, win::HWND()))
            win::DestroyWindow(detached);
    };
    rtl::ScopeExit restore([&] { endDrag(); });

    auto& services = dxBarCustomizingServices();
    const bool commandFromDialog = !itemLink;
    auto mouseMoved = [&](bool ctrlChanged) {
        moved = true;
        win::POINT cursor {};
        win::GetCursorPos(&cursor);
        // Category target: a command of the dialog dropped on a category of its list.
        if (designing_ && commandFromDialog && CustomizingDialogForm() && services.CategoryAt) {
            const int at = services.CategoryAt(cursor);
            if (at != -2) {
                category = at;
                TdxBarItem* dragged = draggedItem();
                if (services.SelectCategory)
                    services.SelectCategory(at >= 0 ? at : (dragged ? dragged->Category() : -1));
                // A negative value other than -2 gets the no-drop cursor.
                screen->SetCursor(at >= 0 ? crdxBarDrag : crdxBarDragNoDrop);
                return;
            }
            if (category != -2 && services.SelectCategory && draggedItem())
                services.SelectCategory(draggedItem()->Category());
            category = -2;
        }
        TCustomdxBarControl* bar = OwnBarAt(this, cursor);
        const win::HWND under = GetWindowAtPos(cursor);
        // Over the submenu editor, the editor is activated and no bar is targeted.
        if (const win::HWND editor = SubMenuEditorWindow(); editor && under && (under == editor || win::IsChild(editor, under))) {
            win::SendMessage(editor, vcl::CM_ACTIVATE, 0, 0);
            bar = nullptr;
        } else if (!bar) {
            win::RECT dialogRect {};
            const win::HWND dialog = CustomizingDialogWindow();
            // Over the dialog, nothing is a target. Elsewhere, a toolbar that wants the mouse is
            // taken as the target even when it is not under the cursor.
            if (dialog && win::GetWindowRect(dialog, &dialogRect) && Contains(dialogRect, cursor))
                bar = nullptr;
            else
                for (int i = 0; i < bars_->Count() && !bar; ++i)
                    if (TdxBarControl* control = bars_->Items(i)->Control(); control && control->WantMouse())
                        bar = control;
        }
        if (bar && !dxBarCanCustomizing(bar))
            bar = nullptr;
        TdxBarDragPosition now;
        if (bar && bar->HandleAllocated()) {
            win::POINT client = cursor;
            win::ScreenToClient(bar->WindowHandle(), &client);
            now = dxBarItemAtPosEx(bar, client);
        }
        const bool barHasLinks = bar && bar->ItemLinks() && bar->ItemLinks()->VisibleItemCount() > 0;
        // A bar that has links but no entry under the cursor refuses the drop. An empty bar
        // accepts it.
        if (!bar || (!now.control && barHasLinks))
            screen->SetCursor(crdxBarDragNoDrop);
        else
            screen->SetCursor(ctrl || commandFromDialog ? crdxBarDragCopy : crdxBarDrag);
        auto* subMenu = dynamic_cast<TdxBarSubMenuControl*>(bar);
        const bool scrolling = subMenu && subMenu->ScrollTimerRunning();
        // The mark is redrawn only when the position, the Ctrl state or the bar changes, so it
        // does not flicker on every move.
        const bool changed = now.control != position.control || now.inBeginGroupZone != position.inBeginGroupZone
            || now.firstHalf != position.firstHalf || now.vertical != position.vertical || ctrlChanged
            || bar != targetBar;
        targetBar = bar;
        targetHandle = bar ? bar->BarHandle() : 0;
        // While a submenu scrolls, no mark is drawn, because its entries keep moving under the
        // cursor.
        if (!scrolling && changed) {
            eraseMark();
            const TdxBarItemControl* previousControl = position.control;
            position = now;
            if (now.control && dxBarIsRealDragMove(draggedLink(), ctrl, now.control, now.inBeginGroupZone, now.firstHalf)) {
                // The bar is painted first, so a pending repaint does not later cover the newly
                // drawn mark.
                if (bar->HandleAllocated())
                    win::UpdateWindow(bar->WindowHandle());
                markControl = now.control;
                markPosition = now;
                DrawDraggingLine(markControl, now.inBeginGroupZone, now.firstHalf, !now.vertical);
                markShown = true;
            }
            if (now.control && now.control != previousControl) {
                // Sub-item entries are selected by mouse. Any other entry gets the manager's
                // selection, and then the key selection if the bar still exists.
                const bool subItem = dynamic_cast<TdxBarSubItemControl*>(now.control)
                    || dynamic_cast<TdxBarSubItemControl*>(bar->SelectedControl());
                if (subItem)
                    bar->SetMouseSelectedItem(now.control);
                else {
                    SetSelectedItem(now.control);
                    if (BarControlExists(targetHandle))
                        bar->SetKeySelectedItem(now.control);
                }
            }
        }
        if (subMenu && BarControlExists(targetHandle) && subMenu->HandleAllocated()) {
            win::POINT client = cursor;
            win::ScreenToClient(subMenu->WindowHandle(), &client);
            // The move is passed on to the submenu itself. If that starts its scrolling, the mark
            // is removed and the position is cleared, so the next move draws the mark again.
            win::SendMessage(subMenu->WindowHandle(), win::WM_MOUSEMOVE, 0, win::PointToLParam(client.x, client.y));
            if (subMenu->ScrollTimerRunning()) {
                eraseMark();
                position.control = nullptr;
            }
        }
    };

    win::MSG msg;
    while (win::GetCapture() == captureWnd && GetLoopMessage(msg)) {
        // Pressing or releasing Ctrl switches between move and copy at once, without waiting for
        // the mouse to move.
        if ((msg.message == win::WM_KEYDOWN || msg.message == win::WM_KEYUP)
            && msg.wParam == static_cast<win::WPARAM>(win::VK_CONTROL)) {
            ctrl = CtrlHeld();
            mouseMoved(true);
            continue;
        }
        // Escape cancels the drag and other keys are swallowed, so no key reaches the bars while
        // dragging.
        if (IsKeyMessage(msg.message)) {
            if (msg.message == win::WM_KEYDOWN && msg.wParam == static_cast<win::WPARAM>(win::VK_ESCAPE))
                break;
            continue;
        }
        if (msg.message == win::WM_LBUTTONUP) {
            dropped = true;
            break;
        }
        if (msg.message == win::WM_MOUSEMOVE) {
            mouseMoved(false);
            continue;
        }
        win::TranslateMessage(&msg);
        win::DispatchMessage(&msg);
    }
    // The guard is released and endDrag is called directly, so capture and cursor are restored
    // before Drop runs. The guard still covers an exception thrown inside the loop.
    restore.Release();
    endDrag();
    // The target bar may have been freed while the loop dispatched messages. In that case the drop
    // goes nowhere, which removes a moved link.
    if (!BarControlExists(targetHandle)) {
        targetBar = nullptr;
        position = {};
    }
    // A release without any mouse move drops nothing.
    if (dropped && moved)
        Drop(draggedItem(), draggedLink(), targetBar, position, ctrl, category, startOffset);
    // The drop may have freed the link (moved) or not (copied, or dropped on itself).
    if (TdxBarItemLink* link = draggedLink(); link && link->Control())
        link->Control()->Repaint();
}

void TdxBarManager::Drop(TdxBarItem* item, TdxBarItemLink* link, TCustomdxBarControl* bar,
    const TdxBarDragPosition& position, bool ctrl, int category, win::POINT startOffset)
{
    // Dropping on a category moves the item to the end of that category's items and sets its
    // category. For example, if the category's last item is at 5, an item at 8 moves to 6 and an
    // item at 3 moves to 5, because removing it shifts the rest down. If the category has no
    // items, the item moves to the end.
    if (category >= 0 && item) {
        if (item->Category() != category) {
            int after = -1;
            for (int i = 0; i < ItemCount(); ++i)
                if (Items(i)->Category() == category)
                    after = i;
            const int from = static_cast<int>(std::find(items_.begin(), items_.end(), item) - items_.begin());
            int to = after + (from > after ? 1 : 0);
            if (to >= ItemCount() || after < 0)
                to = ItemCount() - 1;
            MoveItem(from, to);
            item->SetCategory(category);
        }
        return;
    }
    // Dropping outside every bar deletes a moved link. A copy, or a new item, adds nothing.
    if (!bar) {
        if (link && !ctrl)
            vcl::Free(link);
        DesignerModified();
        if (TdxBarItemControl* selected = SelectedItem()) {
            TCustomdxBarControl* parent = selected->Parent();
            SetSelectedItem(nullptr);
            if (parent)
                parent->RepaintBar();
        }
        return;
    }
    TdxBarItemControl* target = position.control;
    // A drop on itself is either its own entry, or a spot where the link would end up in the same
    // place.
    const bool onItself = target && link && (target->ItemLink() == link
        || !dxBarIsRealDragMove(link, ctrl, target, position.inBeginGroupZone, position.firstHalf));
    if (onItself && !ctrl && !(position.inBeginGroupZone && position.firstHalf)) {
        TCustomdxBarControl* own = link->BarControl();
        if (!own || !own->HandleAllocated())
            return;
        win::POINT cursor {};
        win::GetCursorPos(&cursor);
        win::ScreenToClient(own->WindowHandle(), &cursor);
        const bool vertical = BarIsVertical(own);
        // How far the entry was dragged along the bar from where it was grabbed. For example,
        // grabbing it 10 px in and releasing 16 px past its left edge gives 6, which is at least
        // 4, so the link starts a group. Dragging toward the start clears the group start, and a
        // drag of less than 4 px changes nothing.
        const int difference = vertical ? cursor.y - link->ItemRect().top - startOffset.y
                                        : cursor.x - link->ItemRect().left - startOffset.x;
        if (std::abs(difference) < 4)
            return;
        const bool beginGroup = difference > 0;
        if (link->BeginGroup() != beginGroup) {
            link->SetBeginGroup(beginGroup);
            if (TdxBarItemControl* control = link->Control()) {
                if (TCustomdxBarControl* parent = control->Parent())
                    parent->SetKeySelectedItem(control);
                SetSelectedItem(control);
            }
        } else if (TdxBarItemControl* control = link->Control()) {
            own->SetKeySelectedItem(control);
        }
        return;
    }
    TdxBarItemLinks* links = bar->ItemLinks();
    if (!target) {
        win::POINT cursor {};
        win::GetCursorPos(&cursor);
        win::RECT client {};
        if (bar->HandleAllocated()) {
            win::ScreenToClient(bar->WindowHandle(), &cursor);
            win::GetClientRect(bar->WindowHandle(), &client);
        }
        // Without a target entry, the drop counts only on an empty bar, and only with the cursor
        // inside its client area.
        if (!links || !Contains(client, cursor) || links->VisibleItemCount() > 0) {
            SetSelectedItem(nullptr);
            return;
        }
    }
    if (!links || !item)
        return;
    // Adding and freeing links can run other code, so the bar is used after this point only while
    // BarControlExists still finds this handle.
    const TBarControlHandle barHandle = bar->BarHandle();
    TdxBarItemLink* added = links->Add();
    added->SetItem(item);
    // A moved or copied link passes its settings to the new one.
    if (link)
        added->Assign(link);
    added->InternalBringToTopInRecentList(false);
    // The new link goes before the target entry, or after it when dropped on its right half
    // outside the group gap. For example, the right half of the entry at index 3 gives index 4.
    if (TdxBarItemLink* targetLink = target ? target->ItemLink() : nullptr) {
        int index = targetLink->Index();
        if (!position.inBeginGroupZone && !position.firstHalf)
            ++index;
        added->SetIndex(index);
        // Dropping in the second half of a gap starts the group with the new link. So does
        // dropping on the first half of an entry that starts a group. In both cases the group
        // start moves from the target to the new link.
        const bool takesGroup = (position.inBeginGroupZone && !position.firstHalf)
            || (position.firstHalf && !position.inBeginGroupZone && targetLink->BeginGroup());
        if (takesGroup) {
            added->SetBeginGroup(true);
            targetLink->SetBeginGroup(false);
        }
    }
    if (BarControlExists(barHandle))
        added->CreateControl();
    if (TdxBarItemControl* control = added->Control()) {
        SetSelectedItem(control);
        if (BarControlExists(barHandle))
            bar->SetKeySelectedItem(control);
    }
    // Checked before the link is freed, because the link cannot be read after that.
    const bool fromOtherLinks = link && link->Owner() != links;
    if (link && !ctrl)
        vcl::Free(link);
    if ((!link || ctrl || fromOtherLinks) && BarControlExists(barHandle))
        bar->RepaintBar();
    DesignerModified();
    TCustomdxBarControl* active = ActiveBarControl();
    auto* toolbar = BarControlExists(barHandle) ? dynamic_cast<TdxBarControl*>(bar) : nullptr;
    // When the target toolbar is not the active bar, the active one is closed and the new entry
    // gets the focus on the target.
    if (active && toolbar && toolbar != active) {
        active->HideAll();
        if (TdxBarItemControl* control = added->Control())
            toolbar->BarGetFocus(control);
    }
}

void TdxBarManager::CreateToolbarsPopupList(TdxBarItemLinks* itemLinks)
{
    if (!itemLinks)
        return;
    for (int i = 0; i < bars_->Count(); ++i) {
        TdxBar* bar = bars_->Items(i);
        // Bars that cannot be closed and hidden bars are left out. The tag of each button is the
        // bar's index in bars_.
        if (!bar->CanClose() || bar->Hidden())
            continue;
        auto* button = vcl::Create<TdxBarButton>(static_cast<vcl::TComponent*>(nullptr));
        // The button has no owner component and is kept in the manager's internal item list.
        InternalItemList().push_back(button);
        button->SetParentComponent(this);
        button->SetCaption(bar->Caption());
        button->SetTag(i);
        button->SetOnClick([this](rtl::TObject* sender) { ToolbarsPopupClick(sender); });
        button->SetButtonStyle(bsChecked);
        // The check mark shows whether the bar is visible at the time the popup is built.
        button->SetDown(bar->Visible());
        itemLinks->Add()->SetItem(button);
    }
    AddCustomizeLink(this, itemLinks, true, TdxBarButton::StaticClass(),
        [this](rtl::TObject* sender) { ToolbarsPopupClick(sender); }, CustomizingDialogForm() != nullptr);
    DoShowToolbarsPopup(itemLinks);
}

void TdxBarManager::ToolbarsPopupClick(rtl::TObject* sender)
{
    auto* component = dynamic_cast<vcl::TComponent*>(sender);
    if (!component)
        return;
    // A tag of 1000 is taken as the customize entry and opens customizing mode. Any other tag
    // toggles the bar with that index, and an index outside the bars is ignored.
    if (component->Tag() == 1000) {
        Customizing(true);
        return;
    }
    const auto index = static_cast<int>(component->Tag());
    if (index >= 0 && index < bars_->Count())
        bars_->Items(index)->SetVisible(!bars_->Items(index)->Visible());
}

void TdxBarManager::ResetUsageData()
{
    const bool saved = lockUpdate_;
    // Updates are locked while the usage data is copied. The scope guard puts the previous lock
    // state back on every return.
    SetLockUpdate(true);
    rtl::ScopeExit unlock([this, saved] { SetLockUpdate(saved); });
    // The copy is read from the form resource. When it cannot be built, nothing is reset, and the
    // copy is freed when this function returns.
    std::unique_ptr<TdxBarManagerFormCopy> copy = LoadMainFormFromBin();
    TdxBarManager* source = copy ? copy->Manager() : nullptr;
    if (!source)
        return;
    for (TdxBarItem* item : items_) {
        auto* sub = dynamic_cast<TCustomdxBarSubItem*>(item);
        // Sub-items are matched to the copy by name, so unnamed sub-items and names the copy lacks
        // keep their data.
        if (!sub || sub->Name().empty())
            continue;
        if (auto* original = dynamic_cast<TCustomdxBarSubItem*>(source->GetItemByName(sub->Name())))
            sub->ItemLinks()->AssignUsageData(original->ItemLinks());
    }
    // Bars are matched by position, up to the smaller of the two counts.
    for (int i = 0; i < bars_->Count() && i < source->Bars()->Count(); ++i)
        bars_->Items(i)->ItemLinks()->AssignUsageData(source->Bars()->Items(i)->ItemLinks());
}

void TdxBarManager::ResetUsageDataWithConfirmation()
{
    vcl::TApplication* application = vcl::Application();
    const int answer = application->MessageBox(dxBarStr(dxSBAR_WANTTORESETUSAGEDATA), application->Title(),
        win::MB_YESNO | win::MB_ICONWARNING | win::MB_DEFBUTTON2);
    if (answer == vcl::IDYES)
        ResetUsageData();
}

void TdxBarManager::UpdateItems(TdxBarItem* item)
{
    // The command list is refreshed only at design time while customizing, and only for an item
    // that has a category (not -1). Nothing is refreshed while the manager is loading or being
    // destroyed.
    if (!item || item->Category() == -1 || !customizing_ || !designing_ || GetIsLoading() || GetIsDestroying())
        return;
    if (auto& update = dxBarCustomizingServices().UpdateCommands)
        update(this);
}

} // namespace bars
