/*
 * Implements what all bar windows share. Each window shows a collection of item links, creates and
 * destroys the controls of those links, keeps one selected link and routes mouse, keyboard, focus
 * and painting messages to those controls. Windows refer to one another only through handles from
 * a registry (AddBarControl, BarControlOf, BarControlExists). Many calls here reach the manager or
 * a control and may free the window, so methods copy their own handle first and stop once
 * BarControlExists no longer finds it. Parent and child handles form a chain whose top RootBar
 * finds and which HideAll closes. A single global flag says whether the menus of the active chain
 * are expanded.
 */
#include "bars/dxBarControl.h"

#include "bars/BarInput.h"
#include "bars/ItemLinkOwners.h"
#include "bars/dxBarQuickControl.h"
#include "bars/dxBarWinControl.h"
#include "lookandfeel/cxObjectLinks.h"
#include "bars/dxBarItem.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarPopupMenu.h"
#include "bars/dxBarShadow.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Text.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Regions.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/HintWindow.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/Application.h"
#include "platform/win/Cursor.h"
#include "platform/rtl/Utf8.h"
#include "platform/win/Input.h"
#include "platform/base/InputState.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/EditControl.h"
#include "platform/base/SysColors.h"
#include "platform/base/Rects.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <algorithm>
#include <utility>

namespace bars {

namespace {

// Read and written only through MenusExpanded and SetMenusExpanded. SetIsActive resets it whenever
// a new active chain starts.
bool g_menusExpanded = false;

// The chain of parent bars is short; the bound guards against a cycle a fault might make.
constexpr int kMaxChainDepth = 64;

// Non-client mouse messages run from WM_NCMOUSEMOVE to the last button double click, 0xA9.
constexpr win::UINT kLastNcMouseMessage = 0x00A9;

} // namespace

bool MenusExpanded()
{
    return g_menusExpanded;
}

void SetMenusExpanded(bool value)
{
    g_menusExpanded = value;
}

VCL_IMPLEMENT_CLASS(TCustomdxBarControl)

TCustomdxBarControl::TCustomdxBarControl(vcl::TComponent* owner, TdxBarItemLinks* links)
    : vcl::TCustomControl(owner)
    , itemLinks_(links)
{
    // Other windows keep this handle instead of a pointer. The destructor removes it last.
    barHandle_ = AddBarControl(this);
    // A press does not hold the mouse: a menu takes the release wherever it happens through the
    // thread's hooks, not through capture.
    vcl::TControlStyle style = ControlStyle();
    style.Exclude(vcl::csCaptureMouse);
    SetControlStyle(style);
    // Calling TControl::SetVisible by its qualified name bypasses any override further down the
    // hierarchy. The window starts hidden, at placeholder bounds.
    TControl::SetVisible(false);
    SetBounds(100, 100, 50, 30);
    SetColor(vcl::clBtnFace);
    if (TdxBarManager* manager = BarManager())
        Font()->Assign(manager->Font());
    // Marks this window as the one showing the links. DetachItemLinks undoes this only if the
    // links still point here.
    if (itemLinks_)
        itemLinks_->SetBarControl(this);
    UpdateControlStyle();
    // Created last. Dispatch uses shadow_ without a null check on every WM_WINDOWPOSCHANGED.
    shadow_ = std::make_unique<TdxBarShadow>(this);
}

void TCustomdxBarControl::UpdateControlStyle()
{
    TdxBarManager* manager = BarManager();
    vcl::TControlStyle style = ControlStyle();
    // Double clicks are off only for the standard paint style outside customizing. With no
    // manager, with any other style, or while customizing, they stay on, and WM_LBUTTONDBLCLK then
    // reaches Dispatch.
    if (manager && manager->GetPaintStyle() == bmsStandard && !manager->GetIsCustomizing())
        style.Exclude(vcl::csDoubleClicks);
    else
        style.Include(vcl::csDoubleClicks);
    SetControlStyle(style);
}

TCustomdxBarControl::~TCustomdxBarControl()
{
    // Deactivating first lets SetIsActive clear the selection and hand the active role back while
    // the links and the handle still exist. The next steps drop the active-bar and parent
    // references to this window. The handle goes last, so BarControlExists reports false only from
    // then on.
    SetIsActive(false);
    if (ActiveBarControl() == this)
        SetActiveBarControl(0);
    if (TCustomdxBarControl* parent = ParentBar(); parent && parent->ChildBar() == this)
        parent->SetChildBar(nullptr);
    DetachItemLinks();
    RemoveBarControl(barHandle_);
}

TdxBarManager* TCustomdxBarControl::BarManager() const
{
    return itemLinks_ ? itemLinks_->BarManager() : nullptr;
}

TdxBarPainterClass TCustomdxBarControl::Painter() const
{
    TdxBarManager* manager = BarManager();
    if (manager && manager->PainterClass())
        return manager->PainterClass();
    // Without a manager, or when the manager names no painter class, the default item painter is
    // used.
    return TdxBarItemControlPainter::Painter();
}

bool TCustomdxBarControl::GetIsCustomizing() const
{
    TdxBarManager* manager = BarManager();
    return manager && manager->GetIsCustomizing();
}

TCustomdxBarControl* TCustomdxBarControl::ParentBar() const
{
    return BarControlOf(parentBar_);
}

void TCustomdxBarControl::SetParentBar(TCustomdxBarControl* bar)
{
    parentBar_ = bar ? bar->BarHandle() : 0;
}

TCustomdxBarControl* TCustomdxBarControl::ChildBar() const
{
    return BarControlOf(childBar_);
}

void TCustomdxBarControl::SetChildBar(TCustomdxBarControl* bar)
{
    childBar_ = bar ? bar->BarHandle() : 0;
}

// Walks up from `bar` through its parents. Returns true when this window is `bar` itself or one of
// its ancestors, so `bar` lies in this window's part of the chain. A null `bar` gives false, and
// the walk stops after kMaxChainDepth steps.
bool TCustomdxBarControl::IsChildBar(const TCustomdxBarControl* bar) const
{
    for (int depth = 0; bar && depth < kMaxChainDepth; ++depth) {
        if (bar == this)
            return true;
        bar = bar->ParentBar();
    }
    return false;
}

TCustomdxBarControl* TCustomdxBarControl::RootBar() const
{
    const TCustomdxBarControl* top = this;
    // Stops at the first window without a parent. After kMaxChainDepth steps it returns whichever
    // window it has reached, which is never null.
    for (int depth = 0; depth < kMaxChainDepth && top->ParentBar(); ++depth)
        top = top->ParentBar();
    return const_cast<TCustomdxBarControl*>(top);
}

void TCustomdxBarControl::UpdateDoubleBuffered()
{
    // Double buffering is on exactly when the window is transparent.
    SetDoubleBuffered(IsTransparent());
}

void TCustomdxBarControl::FullInvalidate()
{
    if (HandleAllocated())
        win::SendMessage(WindowHandle(), win::WM_NCPAINT, 1, 0);
    Invalidate();
}

void TCustomdxBarControl::CreateParams(vcl::TCreateParams& params)
{
    vcl::TCustomControl::CreateParams(params);
    // Together with MA_NOACTIVATE in Dispatch, clicking the window does not activate it, so the
    // application's active window stays active.
    params.ExStyle |= win::WS_EX_NOACTIVATE;
}

void TCustomdxBarControl::CalcDrawingConsts()
{
    Canvas()->SetFont(Font());
    // Example: a font whose "0" is 13 pixels high gives textSize_ 19 and arrowSize_ max(4, 19 / 5
    // = 3) = 4. arrowSize_ is never below 4.
    textSize_ = Canvas()->TextHeight("0") + 6;
    arrowSize_ = std::max(4, textSize_ / 5);
    // A screen DC (null window) lets the edit font be measured before this window has a handle.
    // The previous font is put back before the painter gets the DC, and the DC is released at the
    // end.
    const win::HDC dc = win::GetDC(win::HWND());
    const win::HFONT editFont = EditFontHandle();
    const win::HGDIOBJ previous = editFont ? win::SelectObject(dc, editFont) : win::HGDIOBJ();
    win::SIZE extent {};
    win::GetTextExtentPoint32A(dc, "0", 1, &extent);
    if (previous)
        win::SelectObject(dc, previous);
    editTextSize_ = Painter()->EditTextSize(this, dc, extent.cy);
    comboBoxArrowWidth_ = Painter()->ComboBoxArrowWidth(this, dc, extent.cx);
    win::ReleaseDC(win::HWND(), dc);
}

win::HFONT TCustomdxBarControl::EditFontHandle() const
{
    TdxBarManager* manager = BarManager();
    // The manager's font is preferred, so that edit fields in every bar of one manager share the
    // same measurements.
    return manager ? manager->Font()->Handle() : Font()->Handle();
}

bool TCustomdxBarControl::IsInternal() const
{
    // A window is internal when its links belong to a quick sub-item.
    return itemLinks_ && dynamic_cast<const TdxBarQuickSubItem*>(itemLinks_->Owner());
}

bool TCustomdxBarControl::SelectedWindowFocused() const
{
    const IdxBarWindowControl* window = AsWindowControl(SelectedControl());
    return window && window->WindowFocused();
}

void TCustomdxBarControl::CreateControls()
{
    if (!itemLinks_)
        return;
    // Hidden entries of a personalised menu get controls too: an accelerator may choose one.
    for (int i = 0; i < itemLinks_->CanVisibleItemCount(); ++i)
        itemLinks_->CanVisibleItems(i)->CreateControl();
}

void TCustomdxBarControl::DestroyControls()
{
    if (!itemLinks_)
        return;
    // updateLock_ stays set while the controls go, so InvalidateLink and DoMouseMove do nothing in
    // between. Restoring the earlier value keeps an outer lock in place. Every link is covered,
    // not only those that CreateControls handles, so no control survives.
    const bool wasLocked = std::exchange(updateLock_, true);
    for (int i = 0; i < itemLinks_->Count(); ++i)
        itemLinks_->Items(i)->DestroyControl();
    updateLock_ = wasLocked;
}

void TCustomdxBarControl::DetachItemLinks()
{
    // The controls go first because DestroyControls needs itemLinks_. The links are let go only if
    // they still name this window, and the selection is dropped with them.
    DestroyControls();
    if (itemLinks_ && itemLinks_->BarControl() == this)
        itemLinks_->SetBarControl(nullptr);
    itemLinks_ = nullptr;
    selectedLink_.Reset();
}

TdxBarItemControl* TCustomdxBarControl::SelectedControl() const
{
    TdxBarItemLink* link = SelectedLink();
    return link ? link->Control() : nullptr;
}

void TCustomdxBarControl::InvalidateLink(TdxBarItemLink* link)
{
    // Skipped while updates are locked, when there is no control to repaint, or when there is no
    // window yet. Only the entry's rectangle is invalidated, without erasing.
    if (updateLock_ || !link || !link->Control() || !HandleAllocated())
        return;
    const win::RECT r = link->Control()->ItemRect();
    win::InvalidateRect(WindowHandle(), &r, false);
}

void TCustomdxBarControl::SetSelectedLink(TdxBarItemLink* link)
{
    // Selecting the same link again does nothing. Otherwise the manager hears of the new selection
    // before the old and new entries repaint, the pointer position is stored and the hint
    // restarts. Any manager call may free this window, so the handle is checked after each one.
    TdxBarItemLink* old = SelectedLink();
    if (old == link)
        return;
    // The selection moved on from an open quick customizing window: it closes shortly unless the
    // selection comes back.
    if (TdxBarQuickControl* quick = ActiveQuickControl(); quick && !quick->IsActive() && quick != this && link)
        StartQuickControlTimer();
    selectedLink_ = link;
    TdxBarItemControl* control = link ? link->Control() : nullptr;
    TdxBarManager* manager = BarManager();
    if (manager && GetIsCustomizing()) {
        // Customizing follows the selection across windows and may close this one.
        const TBarControlHandle self = barHandle_;
        manager->SetSelectedItem(control);
        if (!BarControlExists(self))
            return;
    } else if (manager && !manager->GetIsCustomizing()) {
        // The hints work from the manager's selection. While the manager customizes, its
        // selection is the customized entry, which a popup of its own does not take over.
        manager->RecordSelectedItem(control);
    }
    InvalidateLink(old);
    InvalidateLink(link);
    win::POINT cursor {};
    win::GetCursorPos(&cursor);
    // With the position stored, a WM_MOUSEMOVE at the same screen point changes nothing (see
    // NotHandleMouseMove). A selection made by keyboard is therefore not taken over by a pointer
    // that has not moved.
    lastMousePos_ = cursor;
    if (!manager)
        return;
    const TBarControlHandle self = barHandle_;
    manager->HintActivate(true, std::string());
    if (!BarControlExists(self))
        return;
    UpdateLongHint(control, manager);
}

void TCustomdxBarControl::UpdateLongHint(TdxBarItemControl* control, TdxBarManager* manager)
{
    const TdxBarItem* item = control ? control->Item() : nullptr;
    // A disabled entry shows a hint only when the manager allows it. Only the long part of the
    // item's hint is used, and with no entry the hint is empty.
    const bool shows = item && (control->Enabled() || manager->ShowHintForDisabledItems());
    SetHint(shows ? vcl::GetLongHint(item->Hint()) : std::string());
    // A popup menu that runs its own loop keeps the application's hint (a status line) current.
    // While the application is being freed there is none, and its forms free the menus they own.
    const TCustomdxBarControl* root = RootBar();
    const TdxBarItemLinks* rootLinks = root ? root->ItemLinks() : nullptr;
    const auto* menu = rootLinks ? dynamic_cast<const TdxBarPopupMenu*>(rootLinks->Owner()) : nullptr;
    vcl::TApplication* application = vcl::Application();
    if (application && menu && menu->Shown() && !menu->DropDownMode())
        application->SetHint(Hint());
}

TdxBarItemLink* TCustomdxBarControl::NextSelectable(TdxBarItemLink* link, bool forward) const
{
    if (!itemLinks_)
        return nullptr;
    // With nothing selected both directions start at the first entry.
    if (!link || itemLinks_->VisibleIndexOf(link) < 0)
        return itemLinks_->First();
    return forward ? itemLinks_->Next(link) : itemLinks_->Prev(link);
}

// The old control is let go as by the keyboard (true), and the new one is marked as not chosen by
// the mouse. Letting go may free this window, hence the handle check before selecting.
void TCustomdxBarControl::SetKeySelectedItem(TdxBarItemControl* control)
{
    TdxBarItemControl* old = SelectedControl();
    if (old == control)
        return;
    const TBarControlHandle self = barHandle_;
    if (old && old->IsActive())
        old->ControlInactivate(true);
    if (!BarControlExists(self))
        return;
    if (control)
        control->SetSelectedByMouse(false);
    SetSelectedLink(control ? control->ItemLink() : nullptr);
}

void TCustomdxBarControl::SetKeySelectedLink(TdxBarItemLink* link)
{
    SetKeySelectedItem(link ? link->Control() : nullptr);
}

void TCustomdxBarControl::SetMouseSelectedItem(TdxBarItemControl* control)
{
    TdxBarItemControl* old = SelectedControl();
    // Nothing changes while the selected entry's edit field has the focus, so moving the pointer
    // never pulls the selection away from typing. Without a window handle nothing changes either.
    if (!HandleAllocated() || old == control || SelectedWindowFocused())
        return;
    const TBarControlHandle self = barHandle_;
    if (old && old->IsActive())
        old->ControlInactivate(false);
    if (!BarControlExists(self))
        return;
    if (control)
        control->SetSelectedByMouse(true);
    SetSelectedLink(control ? control->ItemLink() : nullptr);
    // The new control is activated only if it is still the selection after SetSelectedLink, whose
    // manager calls may have changed or freed things.
    if (control && BarControlExists(self) && SelectedControl() == control)
        control->ControlActivate(false);
}

void TCustomdxBarControl::SetIsActive(bool value)
{
    // The hint is hidden on every call, even when the active state stays the same.
    TdxBarManager* manager = BarManager();
    if (manager) {
        const TBarControlHandle self = barHandle_;
        manager->HintActivate(false, std::string());
        if (!BarControlExists(self))
            return;
    }
    if (isActive_ == value)
        return;
    const bool customizing = manager && GetIsCustomizing();
    if (value) {
        // A new chain starts collapsed (expanded while customizing).
        if (!ActiveBarControl())
            SetMenusExpanded(customizing);
        TCustomdxBarControl* previous = ActiveBarControl();
        // The bar that was active before is remembered, unless it is this one, so deactivating can
        // hand the active role back to it.
        prevActiveBar_ = previous && previous != this ? previous->BarHandle() : 0;
        isActive_ = true;
        SetActiveBarControl(barHandle_);
        // The items' actions are brought up to date whenever the bar becomes active, except while
        // customizing.
        if (!customizing && itemLinks_)
            itemLinks_->InitiateActions();
        return;
    }
    isActive_ = false;
    const TBarControlHandle self = barHandle_;
    // Clearing the selection lets its control go, which may free this window.
    SetKeySelectedItem(nullptr);
    if (!BarControlExists(self))
        return;
    // The role goes back to the previous bar only if that bar still exists and is still active.
    // Otherwise no bar is active. A bar that is no longer the active one leaves the role alone.
    if (ActiveBarControl() == this) {
        TCustomdxBarControl* previous = BarControlOf(prevActiveBar_);
        SetActiveBarControl(previous && previous->IsActive() ? prevActiveBar_ : 0);
    }
}

// True when the owner's rectangle shares an edge with this window and the two overlap along that
// edge. Example: owner {0,0,100,20} and window {10,20,200,120}. o.bottom equals w.top, 0 < 200 and
// 100 > 10, so vertical is true. An empty owner rectangle gives false.
bool TCustomdxBarControl::IsLinkedToOwner() const
{
    const win::RECT& o = ownerBounds_;
    if (win::IsRectEmpty(&o))
        return false;
    const win::RECT w = BoundsRect();
    const bool vertical = (o.bottom == w.top || o.top == w.bottom) && o.left < w.right && o.right > w.left;
    const bool horizontal = (o.right == w.left || o.left == w.right) && o.top < w.bottom && o.bottom > w.top;
    return vertical || horizontal;
}

// Returns a one-pixel strip along the shared edge, one pixel short at each end. It is in window
// coordinates, or one pixel further toward the owner and in screen coordinates when `screen` is
// set. Example after the shift: window {0,0,190,100}, owner {-10,-20,90,0}. w.top equals o.bottom,
// so r is {max(1,-9)=1, 0, min(189,89)=89, 1}.
win::RECT TCustomdxBarControl::GetOwnerLinkBounds(bool screen) const
{
    if (!IsLinkedToOwner())
        return {};
    const win::RECT bounds = BoundsRect();
    win::RECT w = bounds, o = ownerBounds_;
    win::OffsetRect(&w, -bounds.left, -bounds.top);
    win::OffsetRect(&o, -bounds.left, -bounds.top);
    // An owner beside the window is handled as one above or below it, with the axes swapped.
    const bool beside = !(o.bottom == w.top || o.top == w.bottom);
    // Swapping x and y lets the same code handle a neighbour on the left or right as one above or
    // below. Transposing back restores the result.
    auto transpose = [](win::RECT& r) {
        std::swap(r.left, r.top);
        std::swap(r.right, r.bottom);
    };
    if (beside) {
        transpose(w);
        transpose(o);
    }
    win::RECT r {};
    if (w.top == o.bottom) {
        r.top = w.top;
        r.bottom = w.top + 1;
        if (screen)
            win::OffsetRect(&r, 0, -1);
    } else {
        r.top = w.bottom - 1;
        r.bottom = w.bottom;
        if (screen)
            win::OffsetRect(&r, 0, 1);
    }
    r.left = std::max(w.left + 1, o.left + 1);
    r.right = std::min(w.right - 1, o.right - 1);
    if (beside)
        transpose(r);
    if (screen)
        win::OffsetRect(&r, bounds.left, bounds.top);
    return r;
}

bool TCustomdxBarControl::NotHandleMouseMove(win::POINT screen) const
{
    // While customizing, every move is ignored here. Otherwise a move counts only if the pointer
    // left the screen point stored by the last selection or move.
    if (GetIsCustomizing())
        return true;
    return screen.x == lastMousePos_.x && screen.y == lastMousePos_.y;
}

bool TCustomdxBarControl::WantMouse() const
{
    if (!HandleAllocated())
        return false;
    win::POINT cursor {};
    win::GetCursorPos(&cursor);
    const win::HWND under = win::WindowFromPoint(cursor);
    // Also true over a child window, such as an entry's edit field.
    return under == WindowHandle() || win::IsChild(WindowHandle(), under);
}

TdxBarItemLink* TCustomdxBarControl::ItemLinkAt(win::POINT p) const
{
    if (!itemLinks_)
        return nullptr;
    // Only visible links are tested, in collection order. The first whose control rectangle holds
    // the point, given in client coordinates, is returned.
    for (int i = 0; i < itemLinks_->VisibleItemCount(); ++i) {
        TdxBarItemLink* link = itemLinks_->VisibleItems(i);
        if (link->Control() && win::PtInRect(&link->Control()->ItemRect(), p))
            return link;
    }
    return nullptr;
}

void TCustomdxBarControl::HideAll()
{
    TCustomdxBarControl* root = RootBar();
    // The handle is taken before Hide, because Hide may free the root.
    const TBarControlHandle rootHandle = root->BarHandle();
    root->Hide();
    // A toolbar at the root stays shown, and Hide leaves it as it is: its chain ends when the
    // entry that opened a menu lets go of it (which closes the menu and those below it) and the
    // toolbar leaves its active state. Otherwise whoever closes the chain would find it open.
    root = BarControlOf(rootHandle);
    if (!root || !dynamic_cast<IdxBarToolbarWindow*>(root))
        return;
    if (TCustomdxBarControl* child = root->ChildBar()) {
        const TBarControlHandle childHandle = child->BarHandle();
        if (TdxBarItemControl* opener = root->SelectedControl())
            opener->ControlInactivate(true);
        if (!BarControlExists(rootHandle))
            return;
        if (TCustomdxBarControl* open = BarControlOf(childHandle)) {
            // The root's child link is cleared before the child hides, so the root never points at
            // a closing window.
            if (root->ChildBar() == open)
                root->SetChildBar(nullptr);
            open->Hide();
        }
        if (!BarControlExists(rootHandle))
            return;
    }
    root->SetIsActive(false);
}

// Only A–Z, 0–9 and letters beyond ASCII count. Any other key returns false and stays available to
// other handlers. The search starts after the current selection.
bool TCustomdxBarControl::SelectByAccelerator(win::WPARAM key)
{
    TdxBarItemLinks* links = itemLinks_;
    const win::UINT ch = win::MapVirtualKey(static_cast<win::UINT>(key), win::MAPVK_VK_TO_CHAR);
    // A letter beyond ASCII (a key of another layout) is found by its key, as the captions'
    // marked letters are.
    const bool otherLetter = ch > 0x7F && rtl::CharLower(static_cast<char32_t>(ch)) != ch;
    if (!links || !((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || otherLetter))
        return false;
    vcl::TShiftState shift;
    if (IsKeyDown(win::VK_SHIFT))
        shift.Include(vcl::ssShift);
    if (IsKeyDown(win::VK_CONTROL))
        shift.Include(vcl::ssCtrl);
    // ASCII letters and digits are matched by their character, other letters by the virtual key
    // itself.
    const auto accel = static_cast<win::WORD>(otherLetter ? key : ch);
    TdxBarItemLink* first = links->FindItemWithAccel(accel, shift, SelectedLink());
    // A first match that is disabled, or has no item, leaves the key unused (false).
    if (!first || !first->Item() || !first->Item()->Enabled())
        return false;
    // Further entries with the same letter, until the search comes round or reaches one that the
    // menu hides.
    int matches = 1;
    TdxBarItemLink* last = first;
    // The guard caps the loop at Count rounds even if the search never returns to the first entry.
    // Example: three visible entries marked F give matches 3.
    for (int guard = 0; guard < links->Count(); ++guard) {
        TdxBarItemLink* next = links->FindItemWithAccel(accel, shift, last);
        if (!next || next == first)
            break;
        ++matches;
        last = next;
        if (links->VisibleIndexOf(last) < 0)
            break;
    }
    const vcl::TWeakLink<TdxBarItemLink> chosen(first);
    // A single match that the menu hides and whose control is not destroyed on click.
    const bool hiddenSingle = matches == 1 && links->VisibleIndexOf(first) < 0 && first->Control()
        && !first->Control()->IsDestroyOnClick();
    if ((matches > 1 && links->VisibleIndexOf(last) < 0) || hiddenSingle)
        AcceleratorOfHiddenEntry();
    const TBarControlHandle self = barHandle_;
    // The weak link and the handle are checked after AcceleratorOfHiddenEntry. If the entry or the
    // window is gone by then, the key still counts as used.
    if (!BarControlExists(self) || !chosen)
        return true;
    SetKeySelectedLink(chosen.Get());
    // With exactly one match, the entry is selected and then run by a sent VK_RETURN. With
    // several, the first is only selected, so pressing the letter again moves on.
    if (matches == 1 && BarControlExists(self) && HandleAllocated())
        win::SendMessage(WindowHandle(), win::WM_KEYDOWN, win::VK_RETURN, 0);
    return true;
}

bool TCustomdxBarControl::SelectedItemWantsKey(win::WPARAM key)
{
    TdxBarItemControl* c = SelectedControl();
    // The key goes to the selected control only if that control is enabled and asks for this key.
    // The return value tells the caller whether it was taken.
    if (!c || !c->Enabled() || !c->WantsKey(static_cast<int>(key)))
        return false;
    c->KeyDown(static_cast<int>(key));
    return true;
}

bool TCustomdxBarControl::DoKeyDown(win::WPARAM key)
{
    if (!ActiveBarControl() || !itemLinks_)
        return false;
    TdxBarManager* manager = BarManager();
    // Arrows move only along the bar's axis. In a vertical menu Up and Down step and Left and
    // Right give direction 0; in a horizontal bar it is the reverse.
    const bool vertical = IsVerticalMenu();
    const bool ctrl = IsKeyDown(win::VK_CONTROL);
    const bool shift = IsKeyDown(win::VK_SHIFT);
    int direction = 0; // -1 previous, +1 next
    switch (key) {
    case win::VK_UP:
        direction = vertical ? -1 : 0;
        break;
    case win::VK_DOWN:
        direction = vertical ? 1 : 0;
        break;
    case win::VK_LEFT:
        direction = vertical ? 0 : -1;
        break;
    case win::VK_RIGHT:
        direction = vertical ? 0 : 1;
        break;
    case win::VK_TAB:
        // Ctrl+Tab moves between toolbars; a chain rooted in a menu has none to move to.
        if (ctrl)
            return true;
        direction = shift ? -1 : 1;
        break;
    case win::VK_HOME:
        SetKeySelectedLink(itemLinks_->First());
        return true;
    case win::VK_END:
        SetKeySelectedLink(itemLinks_->Last());
        return true;
    case win::VK_MENU:
        HideAll();
        return true;
    case win::VK_F10:
        if (manager && manager->UseF10ForMenu()) {
            HideAll();
            return true;
        }
        return false;
    default:
        // Any other key is tried as an accelerator.
        return SelectByAccelerator(key);
    }
    if (direction != 0) {
        const TBarControlHandle self = barHandle_;
        SetKeySelectedLink(NextSelectable(SelectedLink(), direction > 0));
        // Tab onto an edit field starts editing it.
        if (key == win::VK_TAB && BarControlExists(self))
            if (TdxBarItemControl* selected = SelectedControl(); selected && AsWindowControl(selected))
                selected->Click(false);
    }
    // Up and Down count as used even on a horizontal bar, where they move nothing.
    return direction != 0 || key == win::VK_UP || key == win::VK_DOWN;
}

void TCustomdxBarControl::RepaintBar()
{
    // Positions are recomputed before the whole client area is invalidated, without erasing.
    CalcControlsPositions();
    if (HandleAllocated())
        win::InvalidateRect(WindowHandle(), nullptr, false);
}

void TCustomdxBarControl::FillBackground(
    win::HDC dc, const win::RECT& r, win::HBRUSH brush, vcl::TColor color, bool shifted)
{
    // The painter gets both the area `r` to fill and an origin. The origin is `r` itself, or `r`
    // moved by NCOffset when `shifted`.
    win::RECT origin = r;
    if (shifted) {
        const win::POINT offset = NCOffset();
        win::OffsetRect(&origin, offset.x, offset.y);
    }
    // Only toolbars are docked; every other bar window has a floating background.
    Painter()->BarDrawFloatingBackground(this, dc, r, origin, brush, color);
}

void TCustomdxBarControl::FillBackgroundRgn(win::HDC dc, win::HRGN region, win::HBRUSH brush, bool shifted)
{
    // The DC's clip is saved (GetClipRgn returns 1 only when one is set) and narrowed to `region`,
    // moved by the window's bounds origin. The whole client area is then filled and the old clip,
    // or none, is put back. Both temporary regions are deleted.
    const win::HRGN saved = win::CreateRectRgn(0, 0, 0, 0);
    const bool hadClip = win::GetClipRgn(dc, saved) == 1;
    const win::HRGN clip = win::CreateRectRgn(0, 0, 0, 0);
    win::CombineRgn(clip, region, nullptr, win::RGN_COPY);
    const win::RECT bounds = BoundsRect();
    win::OffsetRgn(clip, -bounds.left, -bounds.top);
    win::ExtSelectClipRgn(dc, clip, win::RGN_AND);
    win::DeleteObject(clip);
    FillBackground(dc, { 0, 0, Width(), Height() }, brush, vcl::clNone, shifted);
    win::SelectClipRgn(dc, hadClip ? saved : win::HRGN());
    win::DeleteObject(saved);
}

vcl::TWinControl* TCustomdxBarControl::GetOwnerControl() const
{
    // The owner control is reported only while owner bounds are set.
    return win::IsRectEmpty(&ownerBounds_) ? nullptr : ownerControl_.Get();
}

void TCustomdxBarControl::HandleSetFocus()
{
    // The keyboard stays where it was: the form of the manager takes the focus back, or the
    // window below this one when that form is hidden.
    TdxBarManager* manager = BarManager();
    vcl::TCustomForm* form = manager ? manager->MainForm() : nullptr;
    if (form && form->HandleAllocated() && win::IsWindowVisible(form->WindowHandle()))
        win::SetFocus(form->WindowHandle());
    else if (HandleAllocated())
        win::SetFocus(win::GetWindow(WindowHandle(), win::GW_HWNDNEXT));
}

void TCustomdxBarControl::DblClickOnItem(TdxBarItemControl* control)
{
    // A double click on a sub-menu entry shows the hidden entries of its open menu.
    TCustomdxBarControl* owned = control->IsExpandable() ? control->GetOwnedBarControl() : nullptr;
    if (owned && owned->MarkExists())
        owned->SetMarkState(msPressed);
    else
        control->DblClick();
}

bool TCustomdxBarControl::MouseBlockedByOtherChain() const
{
    // Blocked when some bar is active and this window is neither that bar nor one of its
    // ancestors.
    TCustomdxBarControl* active = ActiveBarControl();
    return active && !IsChildBar(active);
}

void TCustomdxBarControl::DoMouseMove(win::POINT p)
{
    // Nothing happens while updates are locked or when customizing takes the move.
    if (updateLock_ || CustomizingMouseMove(p))
        return;
    win::POINT screen = p;
    if (HandleAllocated())
        win::ClientToScreen(WindowHandle(), &screen);
    if (NotHandleMouseMove(screen))
        return;
    lastMousePos_ = screen;
    // Leave tracking is started once per hover, so a WM_MOUSELEAVE arrives when the pointer goes.
    if (HandleAllocated() && !IsMouseLeaveTracked(WindowHandle()))
        BeginMouseLeaveTracking(WindowHandle());
    TdxBarItemLink* link = ItemLinkAt(p);
    // A held entry keeps the selection; it only looks pressed while the pointer is over it.
    if (TdxBarItemControl* pressed = PressedItem()) {
        const bool on = link && link->Control() == pressed;
        if (on != mouseOnPressedItem_) {
            mouseOnPressedItem_ = on;
            pressed->Repaint();
        }
        return;
    }
    // Over the field of an edit that is not being typed in: the I-beam.
    auto* window = link ? dynamic_cast<TdxBarWinControl*>(link->Control()) : nullptr;
    const win::RECT field = window ? window->GetWindowRect() : win::RECT {};
    const bool otherFocused = SelectedWindowFocused() && SelectedControl() != window;
    const bool onlyChain = !ActiveBarControl() || IsChildBar(ActiveBarControl());
    // The I-beam appears only when no chain is active or this window's chain is the active one,
    // the point is in an edit's field, and no other edit is being typed in.
    SetCursor(onlyChain && window && win::PtInRect(&field, p) && !otherFocused ? vcl::crIBeam : vcl::crDefault);
    if (SelectedWindowFocused())
        return;
    // An entry that cannot be selected by mouse counts as empty space.
    TdxBarItemControl* control = link && link->Control()->CanMouseSelect() ? link->Control() : nullptr;
    // Off the rows, an entry whose sub-menu is open keeps the selection.
    if (!control) {
        TdxBarItemControl* selected = SelectedControl();
        // Off the rows, the selection is also kept while a child menu is open. It is dropped only
        // from a plain entry.
        if (!selected || selected->GetOwnedBarControl() || ChildBar())
            return;
    }
    SetMouseSelectedItem(control);
}

void TCustomdxBarControl::DoMouseLeave()
{
    // The mark's hot look goes on every leave. The selection stays while a child menu is open or
    // while customizing.
    if (markState_ == msSelected)
        SetMarkState(msNone);
    if (ChildBar() || GetIsCustomizing())
        return;
    SetMouseSelectedItem(nullptr);
}

void TCustomdxBarControl::DoLButtonDown(win::POINT p)
{
    if (CustomizingLButtonDown(p))
        return;
    // Records that the press began here. DoLButtonUp acts only on a release whose press began in
    // this window, and it clears the flag.
    pressedHere_ = true;
    TdxBarItemLink* link = ItemLinkAt(p);
    TdxBarItemControl* control = link ? link->Control() : nullptr;
    if (!control || !control->Enabled() || !control->WantMouse())
        return;
    const TBarControlHandle self = barHandle_;
    // The entry is selected first, then clicked. Each step may free the window or move the
    // selection, and either one ends the press.
    SetKeySelectedItem(control);
    if (!BarControlExists(self) || SelectedControl() != control)
        return;
    control->SetSelectedByMouse(true);
    control->ControlClick(true);
    if (!BarControlExists(self) || SelectedControl() != control)
        return;
    // A press that closed the control's own menu has ended already (IgnoreMouseUp).
    if (CapturesPressedItem() && control->NeedCaptureMouse() && !ignoreMouseUp_ && HandleAllocated()) {
        pressedItem_ = link;
        mouseOnPressedItem_ = true;
        // Capture sends the release here even off the window. DoLButtonUp or CaptureLost drop the
        // held entry again.
        win::SetCapture(WindowHandle());
        control->Repaint();
    }
    ForwardToWindow(control, win::WM_LBUTTONDOWN, p);
}

TdxBarItemControl* TCustomdxBarControl::PressedItem() const
{
    TdxBarItemLink* link = pressedItem_.Get();
    return link ? link->Control() : nullptr;
}

void TCustomdxBarControl::ForwardToWindow(TdxBarItemControl* control, win::UINT message, win::POINT p)
{
    // An edit field hears of a press beside its window (on a combo's arrow part) in its own
    // coordinates.
    const TBarControlHandle self = barHandle_;
    if (!BarControlExists(self) || !HandleAllocated() || SelectedControl() != control)
        return;
    auto* window = dynamic_cast<TdxBarWinControl*>(control);
    if (!window || !window->Handle() || !win::IsWindowVisible(window->Handle()))
        return;
    const win::RECT field = window->GetWindowRect();
    // A press inside the edit's field reaches the edit directly, so only presses outside it are
    // forwarded. A button-up carries no button flag, a press carries MK_LBUTTON.
    if (win::PtInRect(&field, p))
        return;
    win::MapWindowPoints(WindowHandle(), window->Handle(), &p, 1);
    win::SendMessage(window->Handle(), message, message == win::WM_LBUTTONUP ? 0 : win::MK_LBUTTON, win::MAKELPARAM(p.x, p.y));
}

void TCustomdxBarControl::DoLButtonUp(win::POINT p)
{
    if (CustomizingLButtonUp())
        return;
    const TBarControlHandle self = barHandle_;
    TdxBarItemControl* pressed = PressedItem();
    // The held entry and the capture are released before anything else.
    if (pressedItem_) {
        pressedItem_ = nullptr;
        mouseOnPressedItem_ = false;
        if (HandleAllocated() && win::GetCapture() == WindowHandle())
            win::ReleaseCapture();
    }
    if (!BarControlExists(self) || !std::exchange(pressedHere_, false))
        return;
    TdxBarItemLink* link = ItemLinkAt(p);
    TdxBarItemControl* control = link ? link->Control() : nullptr;
    const bool onItem = control && control->WantMouse() && control->Enabled() && control == SelectedControl();
    if (onItem) {
        // The object link shows whether the control survived the forwarded release. It is removed
        // either way before ControlUnclick.
        const lookandfeel::TcxObjectLink* alive = lookandfeel::cxAddObjectLink(control);
        ForwardToWindow(control, win::WM_LBUTTONUP, p);
        const bool still = alive->Ref && BarControlExists(self) && SelectedControl() == control;
        lookandfeel::cxRemoveObjectLink(const_cast<lookandfeel::TcxObjectLink*>(alive));
        if (still)
            control->ControlUnclick(true);
    } else if (pressed) {
        // Released off the held entry: it runs nothing and loses its pressed look.
        pressed->Repaint();
    }
    // A held press ends the bar's turn with the keyboard, wherever it was released.
    if (pressed && BarControlExists(self))
        HideAll();
}

void TCustomdxBarControl::Dispatch(vcl::TMessage& m)
{
    // Only meaningful for mouse messages. The signed macros keep negative coordinates from windows
    // on other monitors.
    const win::POINT p { win::GET_X_LPARAM(m.LParam), win::GET_Y_LPARAM(m.LParam) };
    const bool mouse = (m.Msg >= win::WM_MOUSEFIRST && m.Msg <= win::WM_MOUSELAST)
        || (m.Msg >= win::WM_NCMOUSEMOVE && m.Msg <= kLastNcMouseMessage);
    // While a chain of bar windows is active, the windows outside it take no mouse input.
    if (mouse && MouseBlockedByOtherChain())
        return;
    switch (m.Msg) {
    case win::WM_KILLFOCUS:
        vcl::TCustomControl::Dispatch(m);
        // When the focus goes to no window at all (wParam null), the whole chain closes.
        if (m.WParam == 0)
            HideAll();
        return;
    case win::WM_NCACTIVATE: {
        TdxBarManager* manager = BarManager();
        // Activation is passed to the parent window outside customizing, so the parent's frame is
        // drawn active as well.
        if (m.WParam && !(manager && manager->GetIsCustomizing()) && HandleAllocated())
            if (const win::HWND parent = win::GetParent(WindowHandle()))
                win::SendMessage(parent, win::WM_NCACTIVATE, 1, 0);
        // Always drawn active.
        m.WParam = 1;
        vcl::TCustomControl::Dispatch(m);
        return;
    }
    case win::WM_SETFOCUS:
        // An edit entry that is selected takes the focus normally. Otherwise the focus is sent
        // back at once.
        if (AsWindowControl(SelectedControl()))
            vcl::TCustomControl::Dispatch(m);
        else
            HandleSetFocus();
        return;
    case win::WM_CTLCOLOREDIT:
    case win::WM_CTLCOLORSTATIC: {
        // The edit fields of edit and combo items.
        const auto dc = win::FromParam<win::HDC>(static_cast<uintptr_t>(m.WParam));
        win::SetTextColor(dc, win::GetSysColor(win::COLOR_WINDOWTEXT));
        win::SetBkColor(dc, win::GetSysColor(win::COLOR_WINDOW));
        // A system colour brush is returned, so the edit paints with window colours.
        m.Result = static_cast<win::LRESULT>(win::GetSysColorBrush(win::COLOR_WINDOW).raw());
        return;
    }
    case win::WM_COMMAND: {
        vcl::TCustomControl::Dispatch(m);
        // An edit field sees its own changes.
        const auto child = win::FromParam<win::HWND>(static_cast<uintptr_t>(m.LParam));
        // The change is echoed to the edit only when default handling left Result at 0 and the
        // child window still exists.
        if (win::HIWORD(static_cast<win::DWORD>(m.WParam)) == win::EN_CHANGE && child && m.Result == 0
            && win::IsWindow(child))
            win::SendMessage(child, win::WM_COMMAND, m.WParam, m.LParam);
        return;
    }
    case win::WM_MOUSEACTIVATE:
        // A click never activates the bar window.
        m.Result = win::MA_NOACTIVATE;
        return;
    case win::WM_SETCURSOR:
        // The client area shows the window's own cursor (an edit field's I-beam, the move cross).
        if (HandleAllocated() && win::FromParam<win::HWND>(static_cast<uintptr_t>(m.WParam)) == WindowHandle()
            && static_cast<short>(win::LOWORD(static_cast<uintptr_t>(m.LParam))) == win::HTCLIENT) {
            win::SetCursor(vcl::Screen()->Cursors(Cursor()));
            m.Result = 1;
            return;
        }
        vcl::TCustomControl::Dispatch(m);
        return;
    case win::WM_NCHITTEST:
            vcl::TCustomControl::Dispatch(m);
            // Over the frame the pointer has left the entries: they lose their hot look at once.
        if (HandleAllocated() && CanFinishMouseTracking(m))
            EndMouseLeaveTracking(WindowHandle());
        return;
    case win::WM_CAPTURECHANGED:
        vcl::TCustomControl::Dispatch(m);
        CaptureLost();
        return;
    case win::WM_DESTROY:
        // The window goes but the object stays (its handle is made again when it shows next):
        // nothing may keep watching the old handle.
        if (!ComponentState().Contains(vcl::csDestroying)) {
            EndMouseLeaveTracking(WindowHandle());
            SetMarkState(msNone);
        }
        // Also when the object goes: windows its controls keep in this one (a borrowed control)
        // are let go while they still exist, or the window system takes them down behind their
        // objects' backs and what they hold is lost.
        BeforeDestroyHandle();
        vcl::TCustomControl::Dispatch(m);
        return;
    case win::WM_ERASEBKGND:
        // Result 1 reports the background as erased, so the system does not erase it.
        m.Result = 1;
        return;
    case win::WM_MOUSEMOVE:
        DoMouseMove(p);
        return;
    case win::WM_MOUSELEAVE:
        DoMouseLeave();
        return;
    case win::WM_LBUTTONDOWN:
        DoLButtonDown(p);
        return;
    case win::WM_LBUTTONDBLCLK: {
        // A double click on the selected entry that wants one is handled as a double click.
        // Anywhere else it is taken as a second press.
        TdxBarItemLink* link = ItemLinkAt(p);
        TdxBarItemControl* c = link ? link->Control() : nullptr;
        if (c && c == SelectedControl() && c->WantsDblClick())
            DblClickOnItem(c);
        else
            DoLButtonDown(p);
        return;
    }
    case win::WM_LBUTTONUP:
        DoLButtonUp(p);
        return;
    case win::WM_RBUTTONDOWN:
        vcl::TCustomControl::Dispatch(m);
        CustomizingRButtonDown(p);
        return;
    case win::WM_KEYDOWN:
        DoKeyDown(m.WParam);
        return;
    // Key releases are swallowed.
    case win::WM_KEYUP:
        return;
    case WM_REPAINTBAR:
        RepaintBar();
        return;
    case win::WM_WINDOWPOSCHANGED: {
        vcl::TCustomControl::Dispatch(m);
        const auto* pos = reinterpret_cast<const win::WINDOWPOS*>(m.LParam);
        // The shadow is resized only when the size or position changed. Its visibility is updated
        // on every change, which includes showing and hiding.
        if (pos && !((pos->flags & win::SWP_NOSIZE) && (pos->flags & win::SWP_NOMOVE)))
            ResizeShadow();
        shadow_->SetVisible(GetIsShadowVisible());
        return;
    }
    default:
        vcl::TCustomControl::Dispatch(m);
    }
}

bool TCustomdxBarControl::CanFinishMouseTracking(const vcl::TMessage& hitTest) const
{
    // The pointer is over something other than the client area, such as the frame or outside.
    return hitTest.Result != win::HTCLIENT;
}

void TCustomdxBarControl::CaptureLost()
{
    // A drag of customizing mode that had not started yet is forgotten, and so is a held entry.
    dragPending_ = false;
    if (TdxBarItemControl* pressed = PressedItem()) {
        pressedItem_ = nullptr;
        mouseOnPressedItem_ = false;
        pressed->Repaint();
    }
    // Any link being dragged by the manager is let go as well.
    if (TdxBarManager* manager = BarManager())
        manager->SetDraggingItemLink(nullptr);
}

void TCustomdxBarControl::BeforeDestroyHandle()
{
    // Every link is covered, not only the visible ones, so no control keeps a window inside this
    // one.
    if (TdxBarItemLinks* links = itemLinks_)
        for (int i = 0; i < links->Count(); ++i)
            if (TdxBarItemControl* control = links->Items(i)->Control())
                control->BeforeDestroyParentHandle();
}

bool TCustomdxBarControl::HasShadow()
{
    return Painter()->BarHasShadow(this);
}

bool TCustomdxBarControl::GetIsShadowVisible()
{
    // Shown only when the painter gives this bar a shadow and the window exists and is visible.
    return HasShadow() && HandleAllocated() && win::IsWindowVisible(WindowHandle());
}

void TCustomdxBarControl::ResizeShadow()
{
    win::RECT bounds {};
    if (HandleAllocated())
        win::GetWindowRect(WindowHandle(), &bounds);
    // Owner bounds are passed only when the owner touches the window; otherwise an empty rectangle
    // goes.
    shadow_->SetOwnerBounds(IsLinkedToOwner() ? ownerBounds_ : win::RECT {}, bounds);
}

} // namespace bars
