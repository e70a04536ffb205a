/*
 * Implements the popup window that lists a menu's item links. It places the window on screen, lays
 * out rows under optional scroll arrows, and paints them. It also handles personalised menus that
 * show recent items first behind an expand mark, keys and mouse, and tearing a submenu off into a
 * floating bar. Show resolves an animation and creates the window. CreateWnd then builds the item
 * controls, measures them with Layout, places the window with PlaceSubMenu from the anchor point
 * it records, and starts the animation. Hide closes any child menu, detaches the links and frees
 * the control once no message of its own is being dispatched. Link changes while open post a
 * private message, so Rebuild runs later. Handlers that call out keep a bar handle and check
 * BarControlExists before touching the menu again.
 */
#include "bars/dxBarSubMenuControl.h"

#include "platform/rtl/ScopeGuard.h"

#include "bars/dxBarToolbarControl.h"
#include "bars/dxBar.h"
#include "bars/dxBars.h"

#include "bars/BarDrawRoutines.h"
#include "bars/BarInput.h"
#include "bars/dxBarBackgrounds.h"
#include "bars/dxBarContainerItem.h"
#include "bars/dxBarItem.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarPopupMenu.h"
#include "bars/dxBarStrs.h"
#include "bars/dxBarSubItem.h"
#include "bars/dxBarSubMenuAnimation.h"
#include "lookandfeel/cxControlUtils.h"
#include "lookandfeel/cxResourceStrings.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObject.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Canvas.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Screen.h"
#include "platform/win/Cursor.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/Input.h"
#include "platform/base/InputState.h"
#include "platform/win/Layered.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Paint.h"
#include "platform/base/Rects.h"
#include "platform/base/SysColors.h"
#include "platform/win/Timers.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <algorithm>
#include <climits>

namespace bars {

// When the menu overflows the right edge and has an owner, it flips to the owner's left only if
// that side has more room. For example, with left 900, owner width 150, menu width 200 and area
// right 1024: 750 > 124, so left becomes 550. A menu without an owner is pushed back inside the
// area instead. Vertically, a menu with an owner flips above it if there is more room there;
// otherwise it is cut to end at the area's bottom. For example, top 900, owner height 20, height
// 300, area 0..1000: 880 > 100, so top becomes 580.
TdxSubMenuPlacement PlaceSubMenu(
    int left, int top, int width, int height, int ownerWidth, int ownerHeight, const win::RECT& area)
{
    TdxSubMenuPlacement p { left, top, height, false, false };
    const int w = width;
    int& h = p.height;
    if (p.left + w > area.right) {
        if (ownerWidth != 0) {
            if (p.left - ownerWidth - area.left > area.right - p.left) {
                p.left = p.left - ownerWidth - w;
                p.flippedLeft = true;
            }
        } else
            p.left = area.right - w;
    }
    if (p.left < area.left && ownerWidth == 0)
        p.left = area.left;
    // The area bounds are applied again after any flip, so a flipped menu that still overflows is
    // pushed back in.
    if (p.left + w > area.right)
        p.left = area.right - w;
    if (p.left < area.left)
        p.left = area.left;
    if (p.top + h > area.bottom) {
        if (ownerHeight != 0) {
            if (p.top - ownerHeight - area.top > area.bottom - p.top) {
                p.top = p.top - ownerHeight - h;
                p.flippedUp = true;
            } else
                h = area.bottom - p.top;
        } else if (ownerWidth == 0) {
            // A menu with neither owner width nor owner height opens upward from the point when it
            // fits above it; otherwise it sits against the area's bottom.
            if (p.top - h >= area.top) {
                p.top -= h;
                p.flippedUp = true;
            } else
                p.top = area.bottom - h;
        } else
            p.top = area.bottom - h;
    }
    // A menu that flipped up over an owner and overran the top loses the overrun from its height.
    // Any other menu keeps its height unless it is taller than the whole area.
    if (p.top < area.top) {
        if (p.flippedUp && ownerHeight != 0)
            h -= area.top - p.top;
        else if (area.top + h > area.bottom)
            h = area.bottom - area.top;
        p.top = area.top;
    }
    return p;
}

namespace {

// Posted to itself: the links changed while the menu is open.
constexpr win::UINT kRebuildMessage = 0x8066;

bool ShowRecentItemsFirst(const TdxBarManager* manager)
{
    // False for a null manager, so no personalised-menu feature runs without a manager.
    return manager && manager->MenusShowRecentItemsFirst() && manager->CanShowRecentItems();
}

} // namespace

VCL_IMPLEMENT_CLASS(TdxBarSubMenuControl)

TdxBarSubMenuControl::TdxBarSubMenuControl(TdxBarItemLinks* links)
    : TCustomdxBarControl(nullptr, links)
{
    SetWidth(0);
}

TdxBarSubMenuControl::~TdxBarSubMenuControl()
{
    // Ends the animation first, so the shared animation state keeps no handle to this control.
    WaitMenuAnimation(this);
    DestroyLightBrush();
}

// A menu with no owner size was opened at a point. A submenu counts as a context menu if its
// parent menu is one.
bool TdxBarSubMenuControl::GetIsContextMenu() const
{
    if (ownerWidth_ == 0 && ownerHeight_ == 0)
        return true;
    auto* parent = dynamic_cast<TdxBarSubMenuControl*>(ParentBar());
    return parent && parent->GetIsContextMenu();
}

// A topmost, non-activating tool popup: opening the menu does not take activation from the window
// the user is working in. CS_SAVEBITS lets the system restore what the menu covered.
void TdxBarSubMenuControl::CreateParams(vcl::TCreateParams& params)
{
    TCustomdxBarControl::CreateParams(params);
    params.Style = win::WS_POPUP | win::WS_CLIPSIBLINGS | win::WS_CLIPCHILDREN;
    params.ExStyle |= win::WS_EX_TOPMOST | win::WS_EX_TOOLWINDOW | win::WS_EX_NOACTIVATE;
    params.WindowClassStyle
        = win::CS_VREDRAW | win::CS_HREDRAW | win::CS_DBLCLKS | win::CS_OWNDC | win::CS_SAVEBITS;
    // A menu opened for no window of its own belongs to its manager's form.
    params.WndParent = ownerWindow_;
    if (!params.WndParent)
        if (TdxBarManager* manager = BarManager(); manager && manager->MainForm())
            params.WndParent = manager->MainForm()->Handle();
}

int TdxBarSubMenuControl::BorderSize() const
{
    return Painter()->SubMenuControlBorderSize();
}

int TdxBarSubMenuControl::BeginGroupSize() const
{
    return Painter()->SubMenuControlBeginGroupSize();
}

// The width of the side strip, taken from the popup menu or sub-item that owns the links. It is 0
// for any other owner.
int TdxBarSubMenuControl::BarSize() const
{
    TdxBarItemLinks* links = ItemLinks();
    if (!links)
        return 0;
    if (auto* popup = dynamic_cast<TdxBarPopupMenu*>(links->Owner()))
        return popup->BarSize();
    if (auto* subItem = dynamic_cast<TCustomdxBarSubItem*>(links->Owner()))
        return subItem->BarSize();
    return 0;
}

// The owning popup's own bitmap comes before the manager's shared submenu background. Null when
// neither has one.
vcl::TBitmap* TdxBarSubMenuControl::BackgroundBitmap() const
{
    if (TdxBarPopupMenu* popup = OwnerPopupMenu(); popup && !popup->BackgroundBitmap()->Empty())
        return popup->BackgroundBitmap();
    TdxBarManager* manager = BarManager();
    TdxBarBackgrounds* backgrounds = manager ? manager->Backgrounds() : nullptr;
    if (backgrounds && !backgrounds->SubMenu()->Empty())
        return backgrounds->SubMenu();
    return nullptr;
}

void TdxBarSubMenuControl::CalcDrawingConsts()
{
    TCustomdxBarControl::CalcDrawingConsts();
    int textSize = TextSize();
    int dropDownArrowWidth = DropDownArrowWidth();
    Painter()->SubMenuControlCalcDrawingConsts(this, textSize, dropDownArrowWidth, markHeight_, normalItemHeight_);
    SetDrawingConsts(textSize, dropDownArrowWidth);
    // Half the text height, made odd. For example, a text height of 16 gives 8, then 9.
    detachCaptionSize_ = Canvas()->TextHeight("Qq") / 2;
    if (detachCaptionSize_ % 2 == 0)
        ++detachCaptionSize_;
}

int TdxBarSubMenuControl::MarkArrowSize() const
{
    return Painter()->SubMenuControlMarkArrowSize(const_cast<TdxBarSubMenuControl*>(this), markHeight_);
}

TdxBarItemControl* TdxBarSubMenuControl::VisibleControl(int index) const
{
    TdxBarItemLinks* links = ItemLinks();
    // Null for an index outside the visible items.
    if (!links || index < 0 || index >= links->VisibleItemCount())
        return nullptr;
    return links->VisibleItems(index)->Control();
}

win::RECT TdxBarSubMenuControl::ItemRectEx(TdxBarItemControl* control) const
{
    if (!control)
        return {};
    win::RECT r = control->ItemRect();
    const TdxBarPainterClass painter = Painter();
    // A row that starts a recent or non-recent block reaches one pixel higher. This matches the
    // extra pixel Layout adds above such a row.
    if (IsBlockStartRow(control) && painter->SubMenuControlIsOffsetRecentGroupNeeded())
        --r.top;
    return r;
}

win::RECT TdxBarSubMenuControl::OwnerLinkBounds() const
{
    // The frame is one pixel wide: client coordinates are window coordinates less one.
    win::RECT r = GetOwnerLinkBounds(false);
    if (!win::IsRectEmpty(&r))
        win::OffsetRect(&r, -1, -1);
    return r;
}

TdxBarItemControl* TdxBarSubMenuControl::SubItemControl() const
{
    // Null when no link is held or the link has no control.
    TdxBarItemLink* link = subItemLink_.Get();
    return link ? link->Control() : nullptr;
}

void TdxBarSubMenuControl::SetSubItemControl(TdxBarItemControl* control)
{
    subItemLink_ = control ? control->ItemLink() : nullptr;
}

// ---- scrolling -----------------------------------------------------------------------------

void TdxBarSubMenuControl::SetTopIndex(int value)
{
    // Negative values become 0; there is no upper bound here. Layout and repaint happen only on a
    // change, which is why CreateWnd first sets the index to -1.
    value = std::max(0, value);
    if (value == topIndex_)
        return;
    topIndex_ = value;
    CalcControlsPositions();
    if (HandleAllocated())
        win::InvalidateRect(WindowHandle(), nullptr, false);
}

bool TdxBarSubMenuControl::UpArrowExists() const
{
    // A window too low for an arrow and a row keeps its rows: the keys still scroll it.
    return topIndex_ >= 1 && maxVisibleCount_ >= 3;
}

bool TdxBarSubMenuControl::DownArrowExists() const
{
    TdxBarItemLinks* links = ItemLinks();
    // For example, with 20 visible items, a top index of 5 and room for 10 rows: 15 > 10, so the
    // arrow shows.
    return links && maxVisibleCount_ >= 3 && links->VisibleItemCount() - topIndex_ > maxVisibleCount_;
}

int TdxBarSubMenuControl::VisibleCount() const
{
    // Each arrow takes one of the rows that fit.
    return maxVisibleCount_ - (UpArrowExists() ? 1 : 0) - (DownArrowExists() ? 1 : 0);
}

win::POINT TdxBarSubMenuControl::CursorClient() const
{
    // Falls back to screen coordinates when there is no window.
    win::POINT p {};
    win::GetCursorPos(&p);
    if (HandleAllocated())
        win::ScreenToClient(WindowHandle(), &p);
    return p;
}

bool TdxBarSubMenuControl::MouseOnUpArrow() const
{
    const win::POINT p = CursorClient();
    return UpArrowExists() && win::PtInRect(&firstRow_, p);
}

bool TdxBarSubMenuControl::MouseOnDownArrow() const
{
    if (!DownArrowExists())
        return false;
    win::RECT r = lastRow_;
    // The hot area stretches from the last row down to the client bottom, less 2 pixels and less
    // the mark's height when the mark shows.
    r.bottom = ClientHeight() - 2 - (MarkExists() ? TextSize() : 0);
    const win::POINT p = CursorClient();
    return win::PtInRect(&r, p);
}

bool TdxBarSubMenuControl::MouseOnMark() const
{
    if (!MarkExists())
        return false;
    const win::RECT r = MarkRect();
    const win::POINT p = CursorClient();
    return win::PtInRect(&r, p);
}

void TdxBarSubMenuControl::KillScrollTimer()
{
    // The id is cleared even without a window, since the timer belonged to that window.
    if (scrollTimer_ && HandleAllocated())
        win::KillTimer(WindowHandle(), scrollTimer_);
    scrollTimer_ = 0;
}

void TdxBarSubMenuControl::StartScrolling()
{
    SetKeySelectedItem(nullptr);
    // The id stays 0 if SetTimer fails, so the next mouse move over an arrow tries again.
    scrollTimer_ = win::SetTimer(WindowHandle(), kSubMenuScrollTimer, kSubMenuScrollInterval, nullptr)
        ? kSubMenuScrollTimer
        : 0;
}

void TdxBarSubMenuControl::ScrollTick()
{
    // Scrolls one row per tick for as long as the cursor stays on an arrow. Moving off both arrows
    // ends scrolling.
    if (MouseOnUpArrow())
        SetTopIndex(topIndex_ - 1);
    else if (MouseOnDownArrow())
        SetTopIndex(topIndex_ + 1);
    else
        EndScrolling();
}

void TdxBarSubMenuControl::EndScrolling()
{
    KillScrollTimer();
    SetLastMousePos({ -1, -1 });
    // The entry under the cursor becomes selected.
    const win::POINT p = CursorClient();
    if (HandleAllocated())
        win::SendMessage(WindowHandle(), win::WM_MOUSEMOVE, 0, win::MAKELPARAM(p.x, p.y));
}

// ---- layout and placement ------------------------------------------------------------------

bool TdxBarSubMenuControl::IsNonRecentRow(const TdxBarItemControl* control) const
{
    // Looks up the flags recorded by the last Layout. A control that was not placed counts as
    // recent and not as a block start.
    for (const RowFlags& f : rowFlags_)
        if (f.control == control)
            return f.nonRecent;
    return false;
}

bool TdxBarSubMenuControl::IsBlockStartRow(const TdxBarItemControl* control) const
{
    for (const RowFlags& f : rowFlags_)
        if (f.control == control)
            return f.blockStart;
    return false;
}

void TdxBarSubMenuControl::CalcControlsPositions()
{
    Layout(nullptr);
}

// Runs in two modes. With `size`, it measures the menu and lets the painter turn the row extent
// into a window size. Without it, it places rows from topIndex_ and stores how many fit in
// maxVisibleCount_. Rows stack downward, and layout stops at the first row whose bottom passes the
// painter's limit. That row and all later ones keep the empty rect set below, so PaintRow skips
// them.
void TdxBarSubMenuControl::Layout(win::POINT* size)
{
    TdxBarItemLinks* links = ItemLinks();
    rowFlags_.clear();
    if (!links)
        return;
    links->EmptyItemRects();
    for (int i = 0; i < links->Count(); ++i)
        if (TdxBarItemControl* c = links->Items(i)->Control())
            c->SetItemRect({});
    const TdxBarPainterClass painter = Painter();
    win::RECT row {};
    int limit = 0;
    painter->SubMenuControlCalcRect(this, size, row, limit);
    if (size)
        size->x = 0;
    const bool extended = ExtendedView();
    // A negative most-recent count means every item that can be visible counts as recent.
    int recent = extended ? links->GetMostRecentItemCount() : -1;
    if (recent < 0)
        recent = links->CanVisibleItemCount();
    const int n = links->VisibleItemCount();
    const bool upArrow = !size && UpArrowExists();
    bool previousNonRecent = false;
    int placed = 0;
    firstRow_ = lastRow_ = {};
    for (int i = std::max(0, topIndex_); i < n; ++i) {
        TdxBarItemLink* link = links->VisibleItems(i);
        TdxBarItemControl* c = link->Control();
        if (!c)
            continue;
        // Every row from the first non-recent one down to the next recent one is in one block.
        // blockStart marks each switch, except at index 0. previousNonRecent starts false, so a
        // scrolled menu whose top row is non-recent flags it.
        const bool nonRecent = extended && link->RecentIndex() >= recent;
        const bool blockStart = extended && nonRecent != previousNonRecent && i > 0;
        previousNonRecent = nonRecent;
        rowFlags_.push_back({ c, nonRecent, blockStart });
        if (blockStart && painter->SubMenuControlIsOffsetRecentGroupNeeded())
            row.top += 1;
        // No group gap above the first row shown. When the up arrow takes that first row, there is
        // none above the row after it either.
        if (link->BeginGroup() && i != topIndex_ && !(i == topIndex_ + 1 && upArrow))
            row.top += BeginGroupSize();
        const int bottom = row.top + c->Height(ptMenu);
        if (bottom > limit)
            break;
        if (size)
            size->x = std::max<int>(size->x, c->Width(ptMenu));
        const win::RECT r { row.left, row.top, row.right, bottom };
        c->SetItemRect(r);
        link->SetItemRect(r);
        if (placed == 0)
            firstRow_ = r;
        lastRow_ = r;
        ++placed;
        row.top = bottom;
    }
    // Measuring leaves maxVisibleCount_ alone; only placing updates it.
    if (size) {
        win::RECT extent { row.left, row.top, row.right, row.top };
        painter->SubMenuControlCalcSize(this, size, extent);
    } else
        maxVisibleCount_ = placed;
}

// Measures from the top so the size covers the menu from its first item. The menu is placed from
// its current position, inside the work area of the monitor holding that point. The flip flags are
// returned for the animation, and rows are laid out again at the real scroll position.
void TdxBarSubMenuControl::SetSizeAndCheckBounds(bool& flippedLeft, bool& flippedUp)
{
    win::POINT size {};
    const int top = topIndex_;
    topIndex_ = 0;
    Layout(&size);
    topIndex_ = top;
    const win::RECT area = lookandfeel::GetDesktopWorkArea({ Left(), Top() });
    const TdxSubMenuPlacement p = PlaceSubMenu(Left(), Top(), size.x, size.y, ownerWidth_, ownerHeight_, area);
    flippedLeft = p.flippedLeft;
    flippedUp = p.flippedUp;
    SetBounds(p.left, p.top, size.x, p.height);
    CalcControlsPositions();
}

// ---- window --------------------------------------------------------------------------------

void TdxBarSubMenuControl::TakeFont()
{
    // The parent menu's font comes first, then the owning popup's, then the manager's.
    if (const TCustomdxBarControl* parent = ParentBar())
        Font()->Assign(parent->Font());
    else if (TdxBarPopupMenu* popup = OwnerPopupMenu())
        Font()->Assign(popup->Font());
    else if (TdxBarManager* manager = BarManager())
        Font()->Assign(manager->Font());
}

TdxBarPopupMenu* TdxBarSubMenuControl::OwnerPopupMenu() const
{
    TdxBarItemLinks* links = ItemLinks();
    return links ? dynamic_cast<TdxBarPopupMenu*>(links->Owner()) : nullptr;
}

// The font and light brush are set up before the window exists. Left and Top are saved as the
// anchor that Rebuild and ExpandMenu place the menu from again, because placement may move the
// window away from it. Controls must exist before sizing. The animation starts only once the final
// bounds and flip directions are known.
void TdxBarSubMenuControl::CreateWnd()
{
    TakeFont();
    CreateLightBrush();
    TCustomdxBarControl::CreateWnd();
    // The menu takes no capture: a display with a real pointer grabs it for the menu instead, so
    // that a press outside the program still closes it.
    if (win::DisplayBackend* display = win::GetDisplayBackend())
        display->SetMenuWindow(WindowHandle());
    savedLeft_ = Left();
    savedTop_ = Top();
    CalcDrawingConsts();
    SetIsActive(true);
    SetRecentItemCount();
    CreateControls();
    topIndex_ = -1;
    SetTopIndex(0);
    bool flippedLeft = false, flippedUp = false;
    SetSizeAndCheckBounds(flippedLeft, flippedUp);
    if (animate_)
        StartMenuAnimation(this, animationKind_, flippedLeft, flippedUp);
    PlayMenuSound(TdxMenuSound::msMenuPopup);
}

// Container items insert their listed links right after themselves. The loop index skips the
// inserted links so they are not expanded again. `firstTime` is true only for the first occurrence
// of a container that appears more than once. inlined_ records each container and its index for
// DestroyControls. Nothing happens while customizing, or when called again during an expansion.
void TdxBarSubMenuControl::CreateControls()
{
    TdxBarItemLinks* links = ItemLinks();
    if (links && !containerExpanding_ && !GetIsCustomizing()) {
        // Adding entries changes the collection: the window must not rebuild itself meanwhile.
        const bool wasLocked = UpdateLock();
        SetUpdateLock(true);
        const rtl::ScopeExit unlock([&] {
            SetUpdateLock(wasLocked);
            containerExpanding_ = false;
        });
        containerExpanding_ = true;
        inlined_.clear();
        for (int i = 0; i < links->Count(); ++i) {
            TdxBarItemLink* link = links->Items(i);
            auto* container = dynamic_cast<TCustomdxBarContainerItem*>(link->Item());
            if (!container || container->HideWhenRun() || !link->CanVisible())
                continue;
            const bool firstTime = std::none_of(inlined_.begin(), inlined_.end(),
                [&](const InlinedContainer& c) { return c.item.Get() == container; });
            inlined_.push_back({ vcl::TWeakLink<TCustomdxBarContainerItem>(container), i });
            const int before = links->Count();
            container->AddListedItemLinks(links, i + 1, link, firstTime);
            i += std::max(0, links->Count() - before);
        }
    }
    TCustomdxBarControl::CreateControls();
}

// The swap empties inlined_ before any call-out, so a nested call finds nothing to undo. Deletions
// run from the last container back, so removing a later block does not shift the indexes of
// earlier ones. Only then is each container told to clear its list.
void TdxBarSubMenuControl::DestroyControls()
{
    TCustomdxBarControl::DestroyControls();
    TdxBarItemLinks* links = ItemLinks();
    if (inlined_.empty() || containerExpanding_)
        return;
    const bool wasLocked = UpdateLock();
    SetUpdateLock(true);
    containerExpanding_ = true;
    const rtl::ScopeExit unlock([&] {
        SetUpdateLock(wasLocked);
        containerExpanding_ = false;
    });
    std::vector<InlinedContainer> inlined;
    inlined.swap(inlined_);
    for (auto it = inlined.rbegin(); it != inlined.rend(); ++it)
        if (TCustomdxBarContainerItem* item = it->item.Get(); item && links)
            item->DeleteListedItemLinks(links, it->index + 1);
    for (const InlinedContainer& c : inlined)
        if (TCustomdxBarContainerItem* item = c.item.Get())
            item->NeedClearItemList();
}

void TdxBarSubMenuControl::DestroyWnd()
{
    // The animation and timers are stopped while the window still exists, because KillTimer needs
    // the handle.
    WaitMenuAnimation(this);
    KillScrollTimer();
    KillExpandMenuTimer();
    DestroyControls();
    TCustomdxBarControl::DestroyWnd();
}

// maRandom is resolved again on every show. animate_ stays true only if it was already set and the
// chosen kind is Unfold or Slide, and the menu has items and is not being customized. Fade is
// played by Show instead.
void TdxBarSubMenuControl::ChooseAnimation()
{
    TdxBarManager* manager = BarManager();
    animationKind_ = ResolveMenuAnimation(manager ? manager->MenuAnimations() : maNone);
    TdxBarItemLinks* links = ItemLinks();
    animate_ = animate_ && animationKind_ != maNone && animationKind_ != maFade && links
        && links->CanVisibleItemCount() > 0 && !(manager && manager->GetIsCustomizing());
}

void TdxBarSubMenuControl::Show()
{
    ChooseAnimation();
    // Creating the handle runs CreateWnd, which sizes and places the menu and may start the
    // animation.
    Handle();
    const TBarControlHandle self = BarHandle();
    if (OnPopup)
        OnPopup(this);
    // The OnPopup handler may free the menu or destroy its window.
    if (!BarControlExists(self) || !HandleAllocated())
        return;
    // The window is painted first, then blended in over kMenuFadeTime.
    if (animationKind_ == maFade && AnimateWindowProc() && !IsWin9x()) {
        ProcessPaintMessages();
        if (BarControlExists(self))
            AnimateWindowProc()(WindowHandle(), kMenuFadeTime, win::AW_BLEND);
        return;
    }
    win::UINT flags = win::SWP_NOSIZE | win::SWP_NOMOVE | win::SWP_NOZORDER | win::SWP_NOACTIVATE;
    // A running Unfold or Slide shows the window through its own frames, so the window is not
    // shown here.
    if (!animating_)
        flags |= win::SWP_SHOWWINDOW;
    win::SetWindowPos(WindowHandle(), win::HWND(), 0, 0, 0, 0, flags);
    ProcessPaintMessages();
}

void TdxBarSubMenuControl::Hide()
{
    // Calls made while the menu is already closing, or while it is update-locked, return at once.
    // The child menu closes before this one, and the control is freed last, after OnCloseUp.
    if (hiding_ || UpdateLock())
        return;
    hiding_ = true;
    WaitMenuAnimation(this);
    KillScrollTimer();
    KillExpandMenuTimer();
    if (TCustomdxBarControl* child = ChildBar())
        child->Hide();
    SetIsActive(false);
    if (HandleAllocated())
        win::ShowWindow(WindowHandle(), win::SW_HIDE);
    DetachItemLinks();
    if (OnCloseUp)
        OnCloseUp(this);
    FreeWhenIdle();
}

void TdxBarSubMenuControl::FreeWhenIdle()
{
    // While a message of this window is being dispatched, freeing waits for WndProc to return from
    // the outermost dispatch.
    if (dispatchDepth_ > 0)
        freePending_ = true;
    else
        vcl::Free(this);
}

void TdxBarSubMenuControl::WndProc(vcl::TMessage& m)
{
    // The depth counts nested messages, so only the outermost dispatch frees the control.
    ++dispatchDepth_;
    TCustomdxBarControl::WndProc(m);
    if (--dispatchDepth_ == 0 && freePending_) {
        // Destroying the window sends it messages of its own; they must not free it again.
        freePending_ = false;
        vcl::Free(this);
    }
}

void TdxBarSubMenuControl::RepaintBar()
{
    // The change usually comes from inside an item control that the rebuild frees: the rebuild
    // runs once that call has returned, and once for a burst of changes.
    if (UpdateLock() || !HandleAllocated() || !ItemLinks() || rebuildPending_)
        return;
    // The flag folds a burst of changes into one posted message; Rebuild clears it.
    rebuildPending_ = true;
    win::PostMessage(WindowHandle(), kRebuildMessage, 0, 0);
}

void TdxBarSubMenuControl::Rebuild()
{
    // The flag is cleared first, so a change made during the rebuild posts a new rebuild.
    rebuildPending_ = false;
    if (UpdateLock() || !HandleAllocated() || !ItemLinks())
        return;
    WaitMenuAnimation(this);
    const bool visible = win::IsWindowVisible(WindowHandle());
    DestroyControls();
    CreateControls();
    SetRecentItemCount();
    // The menu is re-placed from its original anchor. It is hidden while it moves, if it had been
    // moved away from the anchor.
    if (Left() != savedLeft_ || Top() != savedTop_) {
        if (visible)
            win::ShowWindow(WindowHandle(), win::SW_HIDE);
        SetBounds(savedLeft_, savedTop_, Width(), Height());
    }
    bool flippedLeft = false, flippedUp = false;
    SetSizeAndCheckBounds(flippedLeft, flippedUp);
    // Rows were removed: scroll back as far as the remaining rows still fit, so that no empty
    // space is left below the last one.
    const int count = ItemLinks()->VisibleItemCount();
    topIndex_ = std::clamp(topIndex_, 0, std::max(0, count - 1));
    CalcControlsPositions();
    auto allFit = [this, count] { return count - topIndex_ <= maxVisibleCount_; };
    // For example, with 12 items, room for 10 and a top index of 5, the index steps back while the
    // remaining rows fit. At top 1, 11 rows no longer fit, so it settles at 2. maxVisibleCount_ is
    // recomputed at each step because the arrows change what fits.
    while (topIndex_ > 0 && allFit()) {
        --topIndex_;
        CalcControlsPositions();
        if (!allFit()) {
            ++topIndex_;
            CalcControlsPositions();
            break;
        }
    }
    if (visible)
        win::ShowWindow(WindowHandle(), win::SW_SHOWNOACTIVATE);
    win::InvalidateRect(WindowHandle(), nullptr, false);
}

// ---- painting ------------------------------------------------------------------------------

void TdxBarSubMenuControl::PaintClientTo(win::HDC dc)
{
    // The animation uses this to capture the finished menu.
    PaintWindow(dc);
}

void TdxBarSubMenuControl::PaintRow(win::HDC dc, TdxBarItemLink* link, win::HBRUSH brush)
{
    TdxBarItemControl* c = link ? link->Control() : nullptr;
    if (!c)
        return;
    const win::RECT r = c->ItemRect();
    // Rows that are scrolled out or cut off have an empty rect and are not drawn.
    if (win::IsRectEmpty(&r))
        return;
    const TdxBarPainterClass painter = Painter();
    // The painters' backgrounds ask which kind of row they fill.
    paintingNonRecent_ = IsNonRecentRow(c);
    const rtl::ScopeExit endRow([this] { paintingNonRecent_ = false; });
    win::HBRUSH rowBrush = brush;
    // Non-recent rows use the lighter brush; other rows let the painter prepare the brush.
    if (IsNonRecentRow(c) && lightBrush_)
        rowBrush = lightBrush_;
    else
        painter->SubMenuControlPrepareBkBrush(this, rowBrush);
    TdxBarItemLinks* links = ItemLinks();
    const int i = links->VisibleIndexOf(link);
    if (link->BeginGroup() && i != topIndex_ && !(i == topIndex_ + 1 && UpArrowExists()))
        painter->SubMenuControlDrawBeginGroup(this, c, dc, r, 0);
    // The indent is the margin between the client ring and the row.
    painter->SubMenuControlDrawItemFrame(this, c, dc, r, i, r.left - (BarSize() + 1));
    c->Paint(Canvas(), r, ptMenu, link == SelectedLink());
    DrawSelectedItem(dc, c);
}

void TdxBarSubMenuControl::Paint()
{
    // Nothing is drawn while animating, because the frames come from the captured picture, or
    // while update-locked.
    if (animating_ || UpdateLock())
        return;
    const TdxBarPainterClass painter = Painter();
    const win::HDC dc = Canvas()->Handle();
    Canvas()->SetFont(Font());
    const win::HBRUSH brush = painter->BarToolbarBrush(this);
    win::RECT r = ClientRect();
    painter->SubMenuControlDrawClientBorder(this, dc, r, brush);
    // Inside the ring: the side bar strip, then the rows, which paint every pixel of the item
    // area together with the painter's arrows area.
    r = ClientRect();
    win::InflateRect(&r, -1, -1);
    win::RECT items = r;
    items.left += BarSize();
    TdxBarItemLinks* links = ItemLinks();
    if (!links || links->CanVisibleItemCount() == 0)
        FillBackground(dc, items, brush, vcl::clNone, false);
    else {
        CalcControlsPositions();
        const int m = std::max(1, maxVisibleCount_);
        const int first = topIndex_ + (UpArrowExists() ? 1 : 0);
        // For example, with top 3, room for 10 and both arrows, rows 4 to 11 are drawn. That is 8
        // rows, matching VisibleCount. The max(1, …) keeps the range sensible when nothing fit.
        const int last = topIndex_ + m - 1 - (DownArrowExists() ? 1 : 0);
        // Controls outside the drawn range are told they are not really visible.
        for (int i = 0; i < links->VisibleItemCount(); ++i)
            if (TdxBarItemControl* control = links->VisibleItems(i)->Control())
                control->RealVisibleChanging(i >= first && i <= last);
        for (int i = first; i <= last && i < links->VisibleItemCount(); ++i)
            PaintRow(dc, links->VisibleItems(i), brush);
        painter->SubMenuControlDrawArrowsArea(this, dc, brush, m);
    }
    if (MarkExists())
        painter->SubMenuControlDrawMark(this, dc, MarkRect(), MarkState() != msNone);
    PaintBarStrip(r);
}

void TdxBarSubMenuControl::PaintBarStrip(const win::RECT& r)
{
    const int bar = BarSize();
    if (bar <= 0)
        return;
    const win::RECT strip { r.left, r.top, r.left + bar, r.bottom };
    TdxBarManager* manager = BarManager();
    // At design time a gradient stands in for the owner's painting.
    if (manager && manager->IsDesigning()) {
        DrawVerticalGradient(Canvas(), strip, 0, 0, 0, 0, 0, 255);
        return;
    }
    TdxBarItemLinks* links = ItemLinks();
    if (TdxBarPopupMenu* popup = OwnerPopupMenu())
        popup->DoPaintBar(Canvas(), strip);
    else if (auto* subItem = dynamic_cast<TCustomdxBarSubItem*>(links ? links->Owner() : nullptr))
        subItem->DoPaintBar(Canvas(), strip);
}

void TdxBarSubMenuControl::FillBackground(
    win::HDC dc, const win::RECT& r, win::HBRUSH brush, vcl::TColor color, bool /*shifted*/)
{
    // The shifted flag is ignored; the painter fills the area.
    Painter()->SubMenuControlDrawBackground(this, dc, r, brush, color);
}

// ---- personalised menus --------------------------------------------------------------------

bool TdxBarSubMenuControl::ExtendedView() const
{
    // A personalised menu that has been expanded shows every item, with non-recent rows marked.
    return ShowRecentItemsFirst(BarManager()) && MenusExpanded();
}

void TdxBarSubMenuControl::SetRecentItemCount()
{
    TdxBarItemLinks* links = ItemLinks();
    if (!links)
        return;
    // A collapsed personalised menu is limited to its most recent items; otherwise the count is
    // set to -1.
    if (ShowRecentItemsFirst(BarManager()) && !MenusExpanded())
        links->SetRecentItemCount(links->GetMostRecentItemCount());
    else
        links->SetRecentItemCount(-1);
}

bool TdxBarSubMenuControl::MarkExists() const
{
    TdxBarItemLinks* links = ItemLinks();
    // The mark shows only while some item that could be visible is hidden.
    return links && ShowRecentItemsFirst(BarManager()) && links->VisibleItemCount() < links->CanVisibleItemCount();
}

win::RECT TdxBarSubMenuControl::MarkRect() const
{
    // A strip markHeight_ tall at the client bottom, inset by the painter's offset and kept right
    // of the side strip.
    const int o = Painter()->SubMenuControlMarkRectOffset();
    win::RECT r = ClientRect();
    r.left += BarSize() + o;
    r.right -= o;
    r.bottom -= o;
    r.top = r.bottom - markHeight_;
    return r;
}

void TdxBarSubMenuControl::SetMarkState(TdxBarMarkState state)
{
    TdxBarManager* manager = BarManager();
    // The second condition also returns for a null manager, so `manager` is non-null from here on.
    if ((manager && manager->GetIsCustomizing()) || !ShowRecentItemsFirst(manager))
        return;
    if (state != MarkState()) {
        TCustomdxBarControl::SetMarkState(state);
        // Pressing expands the menu, which recreates the window, so nothing else is done on it.
        if (state == msPressed) {
            ExpandMenu();
            return;
        }
        if (HandleAllocated()) {
            const win::RECT r = MarkRect();
            win::InvalidateRect(WindowHandle(), &r, false);
        }
    }
    // With delayed full menus, resting on the mark expands the menu after 1000 ms. Any other state
    // only stops the timer.
    if (manager->ShowFullMenusAfterDelay()) {
        KillExpandMenuTimer();
        if (state == msSelected && MouseOnMark())
            SetExpandMenuTimer(1000, true);
    }
    // Without the delay the hint "Expand (Ctrl-Down)" explains the mark; the hint window is the
    // manager's and shows what the window's Hint says.
    SetHint(state == msSelected && !manager->ShowFullMenusAfterDelay()
            ? lookandfeel::cxGetResourceString(&dxSBAR_EXPAND)
            : std::string());
}

void TdxBarSubMenuControl::ExpandMenu()
{
    // Nothing happens when nothing is hidden. Otherwise expanded mode makes SetRecentItemCount
    // show every item, and the window is destroyed and shown again from the anchor with an
    // animation.
    if (!MarkExists())
        return;
    SetMenusExpanded(true);
    animate_ = true;
    expanding_ = true;
    KillExpandMenuTimer();
    TCustomdxBarControl::SetMarkState(msNone);
    DestroyHandle();
    expanding_ = false;
    SetBounds(savedLeft_, savedTop_, Width(), Height());
    Show();
}

void TdxBarSubMenuControl::SetExpandMenuTimer(win::UINT interval, bool expand)
{
    KillExpandMenuTimer();
    if (!HandleAllocated())
        return;
    // One timer slot serves both purposes. When it fires, the expand id presses the mark and the
    // highlight id selects it.
    const win::UINT_PTR id = expand ? kSubMenuExpandTimer : kSubMenuHighlightMarkTimer;
    if (win::SetTimer(WindowHandle(), id, interval, nullptr))
        expandTimer_ = id;
}

void TdxBarSubMenuControl::KillExpandMenuTimer()
{
    if (expandTimer_ && HandleAllocated())
        win::KillTimer(WindowHandle(), expandTimer_);
    expandTimer_ = 0;
}

void TdxBarSubMenuControl::CreateLightBrush()
{
    DestroyLightBrush();
    const win::COLORREF face = win::GetSysColor(win::COLOR_BTNFACE);
    // Each channel of the button face colour is raised by the delta, capped at 255. For example, a
    // channel of 250 plus a delta of 20 stays at 255.
    auto lighter = [](int part) { return std::min(255, part + dxBarNonrecentlyUsedItemsColorDelta); };
    // The screens of this system have more than 8 bits per pixel, so no palette is needed.
    lightBrush_ = win::CreateSolidBrush(
        win::RGB(static_cast<win::BYTE>(lighter(win::GetRValue(face))), static_cast<win::BYTE>(lighter(win::GetGValue(face))), static_cast<win::BYTE>(lighter(win::GetBValue(face)))));
}

void TdxBarSubMenuControl::DestroyLightBrush()
{
    if (lightBrush_)
        win::DeleteObject(lightBrush_);
    lightBrush_ = {};
}

void TdxBarSubMenuControl::SetIsActive(bool value)
{
    const bool activating = value && !IsActive();
    TCustomdxBarControl::SetIsActive(value);
    TdxBarManager* manager = BarManager();
    // On activation, a collapsed personalised menu with delayed full menus expands by itself after
    // 4000 ms unless something restarts the timer.
    if (activating && ShowRecentItemsFirst(manager) && manager->ShowFullMenusAfterDelay() && !MenusExpanded())
        SetExpandMenuTimer(4000, true);
}

void TdxBarSubMenuControl::AcceleratorOfHiddenEntry()
{
    TdxBarManager* manager = BarManager();
    // In every paint style except bmsStandard, the menu expands.
    if (manager && manager->GetPaintStyle() != bmsStandard)
        SetMarkState(msPressed);
}

// ---- selection, keys and mouse -------------------------------------------------------------

void TdxBarSubMenuControl::SetSelectedLink(TdxBarItemLink* link)
{
    TdxBarManager* manager = BarManager();
    // With delayed full menus, each selection change restarts a 4000 ms timer that highlights the
    // mark. This happens only while the mark is idle and the menu is active.
    if (link != SelectedLink() && ShowRecentItemsFirst(manager) && manager->ShowFullMenusAfterDelay()
        && !MenusExpanded()) {
        KillExpandMenuTimer();
        if (MarkState() == msNone && IsActive())
            SetExpandMenuTimer(4000, false);
    }
    TdxBarItemLinks* links = ItemLinks();
    const int index = link && links ? links->VisibleIndexOf(link) : -1;
    if (index >= 0 && HandleAllocated()) {
        const int before = topIndex_;
        // With an up arrow, a row at or above the top index scrolls to one row above it, so the
        // row shows just below the arrow.
        if (UpArrowExists() && index <= topIndex_)
            SetTopIndex(index - 1);
        else if (index < topIndex_)
            SetTopIndex(index);
        else {
            // Scroll just far enough for the row to show below the up arrow and above the down
            // arrow; a window too low for arrows shows it as its top row.
            for (int guard = 0; guard < links->VisibleItemCount(); ++guard) {
                // Scrolls one row at a time until the row sits above the down arrow. The guard
                // bounds the loop by the item count.
                const int m = std::max(1, maxVisibleCount_);
                if (index <= topIndex_ + m - 1 - (DownArrowExists() ? 1 : 0) || topIndex_ >= index)
                    break;
                ++topIndex_;
                CalcControlsPositions();
            }
        }
        if (topIndex_ != before)
            win::InvalidateRect(WindowHandle(), nullptr, false);
    }
    TCustomdxBarControl::SetSelectedLink(link);
}

win::HFONT TdxBarSubMenuControl::EditFontHandle() const
{
    // A submenu edits in its parent's font. A top menu uses its popup's own font when the popup
    // asks for it.
    if (const TCustomdxBarControl* parent = ParentBar())
        return parent->EditFontHandle();
    if (TdxBarPopupMenu* popup = OwnerPopupMenu(); popup && popup->UseOwnFont())
        return popup->Font()->Handle();
    return TCustomdxBarControl::EditFontHandle();
}

bool TdxBarSubMenuControl::DoKeyDown(win::WPARAM key)
{
    // The animation ends before any key is handled, so keys act on the final layout.
    WaitMenuAnimation(this);
    const TBarControlHandle self = BarHandle();
    const bool ctrl = IsKeyDown(win::VK_CONTROL);
    const bool plain = !ctrl && !IsKeyDown(win::VK_SHIFT) && !IsKeyDown(win::VK_MENU);
    if (MarkExists()) {
        // Ctrl+Down expands the menu.
        if (key == win::VK_DOWN && ctrl) {
            SetMarkState(msPressed);
            return true;
        }
        TdxBarItemLinks* links = ItemLinks();
        const bool onLastRow = links && SelectedLink() && links->VisibleIndexOf(SelectedLink()) == links->VisibleItemCount() - 1;
        // Tab or Down on the last row expands the menu, then the key is sent again so the
        // selection moves into the newly shown rows.
        if ((key == win::VK_TAB || key == win::VK_DOWN) && plain && onLastRow) {
            SetMarkState(msPressed);
            if (BarControlExists(self) && HandleAllocated())
                win::SendMessage(WindowHandle(), win::WM_KEYDOWN, key, 0);
            return true;
        }
    }
    const bool used = TCustomdxBarControl::DoKeyDown(key);
    // The base handling may have freed the menu or ended menu mode; the key is then treated as
    // used.
    if (!BarControlExists(self) || !ActiveBarControl())
        return true;
    if (SelectedItemWantsKey(key))
        return true;
    TCustomdxBarControl* parent = ParentBar();
    // Back to the parent menu, which keeps its selection: the entry that opened this menu closes
    // it (and hears of it); a menu that entry did not open closes itself.
    auto backToParent = [&] {
        if (TdxBarItemControl* opener = parent->SelectedControl())
            opener->ControlInactivate(true);
        // Inactivating the opener may already have closed and freed this menu.
        if (!BarControlExists(self))
            return;
        if (parent->ChildBar() == this)
            parent->SetChildBar(nullptr);
        Hide();
    };
    switch (key) {
    case win::VK_RETURN:
        // Clicking may close and free the menu.
        if (TdxBarItemControl* c = SelectedControl())
            c->Click(false);
        return true;
    case win::VK_ESCAPE:
        if (parent && parent->SelectedLink())
            backToParent();
        else
            Hide();
        return true;
    case win::VK_LEFT:
        // A top menu with no selected entry in a parent swallows Left.
        if (!parent || !parent->SelectedLink())
            return true;
        if (dynamic_cast<TdxBarSubMenuControl*>(parent)) {
            backToParent();
        } else if (auto* root = dynamic_cast<TdxBarControl*>(RootBar()); root && root->HandleAllocated()) {
            // On a menu bar Left goes to the previous menu; beside an upright bar it only closes.
            if (root->GetVertical())
                win::SendMessage(Handle(), win::WM_KEYDOWN, win::VK_ESCAPE, 0);
            else
                win::SendMessage(root->WindowHandle(), win::WM_KEYDOWN, win::VK_LEFT, 0);
        }
        return true;
    case win::VK_RIGHT:
        // A sub-item entry takes Right itself (above) and opens its menu; otherwise a menu bar
        // goes on to its next menu.
        if (auto* root = dynamic_cast<TdxBarControl*>(RootBar()); root && root->HandleAllocated())
            win::SendMessage(root->WindowHandle(), win::WM_KEYDOWN, win::VK_RIGHT, 0);
        return true;
    default:
        return used;
    }
}

void TdxBarSubMenuControl::DoMouseMove(win::POINT p)
{
    win::POINT screen = p;
    if (HandleAllocated())
        win::ClientToScreen(WindowHandle(), &screen);
    const TBarControlHandle self = BarHandle();
    // When NotHandleMouseMove returns false, the animation is ended. When it returns true, moves
    // over a window still being animated are ignored.
    if (!NotHandleMouseMove(screen)) {
        WaitMenuAnimation(this);
        if (!BarControlExists(self))
            return;
    } else if (AnimatedControl() == this)
        return;
    // The path to this menu stays highlighted in its parent.
    TCustomdxBarControl* parent = ParentBar();
    TdxBarItemControl* subItem = SubItemControl();
    // The opener is only reselected when it is not already the parent's selection.
    if (parent && subItem && WantMouse()) {
        if (parent->SelectedControl() != subItem)
            parent->SetMouseSelectedItem(subItem);
        else
            subItem->ControlActivate(false); // stops a pending close of this menu
    }
    if (!BarControlExists(self))
        return;
    if (MouseOnUpArrow() || MouseOnDownArrow()) {
        // A scroll starts only when moving over an arrow with no scroll timer running. Leaving the
        // arrows stops it and passes the move to normal row selection.
        if (!scrollTimer_ && !NotHandleMouseMove(screen))
            StartScrolling();
    } else {
        if (scrollTimer_) {
            KillScrollTimer();
            SetLastMousePos({ -1, -1 });
        }
        TCustomdxBarControl::DoMouseMove(p);
    }
    // The mark follows the selection change above: a selection change kills the expand timer,
    // and a mouse resting on the mark must still expand the menu.
    if (BarControlExists(self) && MarkExists() && MarkState() != msPressed)
        SetMarkState(MouseOnMark() ? msSelected : msNone);
    // The detach caption highlight follows the cursor.
    if (BarControlExists(self) && Detachable())
        SetDetachCaptionSelected(MouseOnDetachCaption());
}

void TdxBarSubMenuControl::DoLButtonDown(win::POINT p)
{
    // Presses are ignored while scrolling.
    if (scrollTimer_)
        return;
    const TBarControlHandle self = BarHandle();
    TCustomdxBarControl::DoLButtonDown(p);
    if (!BarControlExists(self))
        return;
    WaitMenuAnimation(this);
    // A press on the detach caption starts the tear-off drag.
    if (!IgnoreMouseUp() && MouseOnDetachCaption()) {
        ForgetPress();
        DoDetachMenu();
        return;
    }
    // On the mark, the first press selects it and a press on an already lit mark expands the menu.
    if (MouseOnMark()) {
        ForgetPress();
        if (MarkState() == msNone) {
            SetKeySelectedItem(nullptr);
            SetMarkState(msSelected);
        } else
            SetMarkState(msPressed);
    }
}

void TdxBarSubMenuControl::DoTimer(win::UINT_PTR id)
{
    // The scroll timer repeats. The expand and highlight timers are stopped first, so each fires
    // only once.
    if (id == kSubMenuScrollTimer) {
        ScrollTick();
        return;
    }
    if (id != kSubMenuHighlightMarkTimer && id != kSubMenuExpandTimer)
        return;
    KillExpandMenuTimer();
    if (id == kSubMenuExpandTimer)
        SetMarkState(msPressed);
    else if (!ChildBar())
        SetMarkState(msSelected);
}

// ---- detach caption ------------------------------------------------------------------------

bool TdxBarSubMenuControl::Detachable() const
{
    // Only a menu opened by a detachable sub-item can be torn off.
    const TdxBarItemControl* control = SubItemControl();
    const auto* subItem = control ? dynamic_cast<const TCustomdxBarSubItem*>(control->Item()) : nullptr;
    return subItem && subItem->Detachable();
}

int TdxBarSubMenuControl::DetachCaptionAreaSize() const
{
    return Painter()->SubMenuControlDetachCaptionAreaSize(const_cast<TdxBarSubMenuControl*>(this));
}

win::RECT TdxBarSubMenuControl::DetachCaptionRect() const
{
    // In window coordinates rather than client coordinates. The live window size is used when the
    // window exists, and the height is detachCaptionSize_.
    win::RECT r { 0, 0, Width(), Height() };
    if (HandleAllocated()) {
        win::RECT w {};
        win::GetWindowRect(WindowHandle(), &w);
        r = { 0, 0, w.right - w.left, w.bottom - w.top };
    }
    Painter()->SubMenuControlOffsetDetachCaptionRect(r);
    r.bottom = r.top + detachCaptionSize_;
    return r;
}

bool TdxBarSubMenuControl::MouseOnDetachCaption() const
{
    if (!HandleAllocated() || !Detachable())
        return false;
    win::POINT p {};
    win::GetCursorPos(&p);
    win::RECT w {};
    win::GetWindowRect(WindowHandle(), &w);
    const win::RECT caption = DetachCaptionRect();
    // The cursor is made relative to the window's top-left corner to match the caption rect.
    return win::PtInRect(&caption, win::POINT { p.x - w.left, p.y - w.top });
}

void TdxBarSubMenuControl::SetDetachCaptionSelected(bool value)
{
    TdxBarManager* manager = BarManager();
    // No change while customizing or while any window holds the mouse capture, which covers the
    // tear-off drag.
    if (value == detachCaptionSelected_ || (manager && manager->GetIsCustomizing()) || win::GetCapture())
        return;
    detachCaptionSelected_ = value;
    if (HandleAllocated()) {
        // The caption lies in the non-client area, so it is drawn through the window DC.
        const win::HDC dc = win::GetWindowDC(WindowHandle());
        Painter()->SubMenuControlDrawDetachCaption(this, dc, DetachCaptionRect());
        win::ReleaseDC(WindowHandle(), dc);
        // Mouse-leave tracking lets DoMouseLeave clear the highlight.
        if (value)
            BeginMouseLeaveTracking(WindowHandle());
    }
    SetCursor(value ? vcl::crSizeAll : vcl::crDefault);
    if (value && HandleAllocated())
        win::SetCursor(vcl::Screen()->Cursors(Cursor()));
    if (!manager)
        return;
    if (value)
        manager->HintActivate(true, dxBarStr(dxSBAR_DRAGTOMAKEMENUFLOAT));
    else if (!SelectedControl())
        manager->HintActivate(false, std::string());
}

TdxBar* TdxBarSubMenuControl::GetDetachingBar() const
{
    const TdxBarItemControl* control = SubItemControl();
    const auto* subItem = control ? dynamic_cast<const TCustomdxBarSubItem*>(control->Item()) : nullptr;
    return subItem ? subItem->GetDetachingBar() : nullptr;
}

bool TdxBarSubMenuControl::CanDetach() const
{
    if (!Detachable())
        return false;
    TdxBar* bar = GetDetachingBar();
    // A menu opened from the very toolbar it would become cannot tear itself off.
    return bar && (!bar->Control() || RootBar() != bar->Control());
}

namespace {

// Keeps the floating bar centred across the pointer, its caption under it.
void PlaceDetachedBar(TdxBar* bar, win::POINT p)
{
    // For example, for a bar 200 wide with a caption area of 18 and the pointer at (500, 300), the
    // bar moves to (400, 291).
    TdxBarControl* control = bar->Control();
    if (!control || !control->HandleAllocated())
        return;
    win::RECT w {};
    win::GetWindowRect(control->WindowHandle(), &w);
    const int captionArea = control->Painter()->BarCaptionAreaSize();
    win::SetWindowPos(control->WindowHandle(), win::HWND(), p.x - (w.right - w.left) / 2, p.y - captionArea / 2, 0,
        0, win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
}

} // namespace

void TdxBarSubMenuControl::DoDetachMenu()
{
    // Runs its own message loop while the capture stays with the window recorded as holding it.
    // The drag starts once the pointer leaves the caption, grown by 15 pixels on each side.
    // Escape, or coming back over the caption, reopens the menu. Releasing the button drops the
    // bar and closes all menus. Keys other than Escape are swallowed, and messages other than
    // mouse moves, button release and keys are dispatched normally.
    if (!CanDetach())
        return;
    // The menu closes while the drag goes on and is freed once idle: the drag keeps what it needs
    // in weak links and never touches the menu after the tear-off.
    TdxBarManager* manager = BarManager();
    TdxBarItemControl* opener = SubItemControl();
    vcl::TWeakLink<TdxBarItemLink> subItemLink(opener->ItemLink());
    vcl::TWeakLink<TdxBar> bar(GetDetachingBar());
    vcl::TWeakLink<TdxBarManager> managerLink(manager);
    auto subItemControl = [&]() -> TdxBarItemControl* {
        TdxBarItemLink* link = subItemLink.Get();
        return link ? link->Control() : nullptr;
    };
    win::RECT w {};
    win::GetWindowRect(WindowHandle(), &w);
    win::RECT threshold = DetachCaptionRect();
    win::OffsetRect(&threshold, w.left, w.top);
    win::InflateRect(&threshold, 15, 15);
    win::POINT last {};
    win::GetCursorPos(&last);
    // The capture is held by this window until the tear-off, then by the floating bar; the loop
    // and the release test follow whichever holds it.
    win::HWND captureWnd = WindowHandle();
    win::SetCapture(captureWnd);
    bool tornOff = false;
    bool dropped = false;
    bool reactivate = false;
    win::MSG msg {};
    while (win::GetCapture() == captureWnd && GetLoopMessage(msg)) {
        if (msg.message == win::WM_KEYDOWN || msg.message == win::WM_KEYUP) {
            if (msg.message == win::WM_KEYDOWN && msg.wParam == win::VK_ESCAPE) {
                reactivate = true;
                break;
            }
            continue;
        }
        if (msg.message == win::WM_LBUTTONUP) {
            dropped = true;
            break;
        }
        if (msg.message != win::WM_MOUSEMOVE) {
            win::TranslateMessage(&msg);
            win::DispatchMessage(&msg);
            continue;
        }
        win::POINT p {};
        win::GetCursorPos(&p);
        if (p.x == last.x && p.y == last.y)
            continue;
        last = p;
        TdxBar* detaching = bar.Get();
        if (!detaching)
            break;
        const bool inside = win::PtInRect(&threshold, p);
        if (!tornOff) {
            if (inside)
                continue;
            tornOff = true;
            // Inactivating the opener closes this menu; after this the loop only uses locals and
            // weak links.
            if (TdxBarItemControl* control = subItemControl())
                control->ControlInactivate(true);
            // The bar may have been freed by closing the menu.
            if (!bar)
                break;
            // A docked bar is hidden and undocked, then shown floating at the pointer.
            if (detaching->DockingStyle() != dsNone) {
                detaching->SetVisible(false);
                detaching->SetDockingStyle(dsNone);
            }
            if (!detaching->Visible()) {
                detaching->SetFloatLeft(p.x);
                detaching->SetFloatTop(p.y);
                detaching->SetVisible(true);
            }
            TdxBarControl* control = detaching->Control();
            if (!control || !control->HandleAllocated())
                break;
            // The closed menu's window may go at any time: the floating bar holds the mouse now.
            captureWnd = control->WindowHandle();
            win::SetCapture(captureWnd);
            PlaceDetachedBar(detaching, p);
        } else if (inside) {
            // Back over the caption: the menu reopens instead.
            reactivate = true;
            break;
        } else
            PlaceDetachedBar(detaching, p);
    }
    if (win::GetCapture() == captureWnd)
        win::ReleaseCapture();
    // A drag that tore the bar off but ended without a drop hides the bar again.
    if (TdxBar* detaching = bar.Get(); detaching && tornOff && !dropped)
        detaching->SetVisible(false);
    if (reactivate)
        if (TdxBarItemControl* control = subItemControl())
            control->ControlActivate(true);
    if (dropped && tornOff)
        if (TdxBarManager* m = managerLink.Get())
            m->HideAll();
}

void TdxBarSubMenuControl::DoMouseLeave()
{
    SetDetachCaptionSelected(false);
    TCustomdxBarControl::DoMouseLeave();
}

void TdxBarSubMenuControl::Dispatch(vcl::TMessage& m)
{
    switch (m.Msg) {
    case win::WM_NCCALCSIZE: {
        // One pixel of frame on each side.
        if (auto* r = reinterpret_cast<win::RECT*>(m.LParam)) {
            // For example, a 200×300 window with a detach caption area of 9 gets a client area of
            // 198×289. The client size never goes negative.
            win::InflateRect(r, -1, -1);
            if (Detachable())
                r->top += DetachCaptionAreaSize();
            r->right = std::max(r->left, r->right);
            r->bottom = std::max(r->top, r->bottom);
        }
        m.Result = 0;
        return;
    }
    case win::WM_NCPAINT: {
        const win::HDC dc = win::GetWindowDC(WindowHandle());
        // The painter draws the frame across the whole window.
        Painter()->SubMenuControlDrawBorder(this, dc, { 0, 0, Width(), Height() });
        win::ReleaseDC(WindowHandle(), dc);
        m.Result = 0;
        return;
    }
    case win::WM_PRINT: {
        // The frame, then the client area one pixel in (below the detach caption).
        const win::HDC dc(static_cast<uintptr_t>(m.WParam));
        // With PRF_CHECKVISIBLE, a hidden window prints nothing.
        if ((m.LParam & win::PRF_CHECKVISIBLE) && !win::IsWindowVisible(WindowHandle()))
            return;
        if (m.LParam & win::PRF_NONCLIENT)
            Painter()->SubMenuControlDrawBorder(this, dc, { 0, 0, Width(), Height() });
        if (m.LParam & win::PRF_CLIENT) {
            win::POINT origin {};
            win::GetViewportOrgEx(dc, &origin);
            const int captionArea = Detachable() ? DetachCaptionAreaSize() : 0;
            win::SetViewportOrgEx(dc, origin.x + 1, origin.y + 1 + captionArea, nullptr);
            win::SendMessage(WindowHandle(), win::WM_PRINTCLIENT, m.WParam, m.LParam);
            win::SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
        }
        m.Result = 0;
        return;
    }
    case win::WM_NCHITTEST: {
        // The caption belongs to the non-client area but takes the mouse like the rows.
        win::POINT p { static_cast<short>(win::LOWORD(static_cast<uintptr_t>(m.LParam))),
            static_cast<short>(win::HIWORD(static_cast<uintptr_t>(m.LParam))) };
        if (HandleAllocated() && Detachable()) {
            win::RECT w {};
            win::GetWindowRect(WindowHandle(), &w);
            const win::RECT caption = DetachCaptionRect();
            if (win::PtInRect(&caption, win::POINT { p.x - w.left, p.y - w.top })) {
                m.Result = win::HTCLIENT;
                return;
            }
        }
        TCustomdxBarControl::Dispatch(m);
        return;
    }
    case win::WM_PRINTCLIENT:
        // Paints the client area into the DC passed in the message.
        PaintWindow(win::HDC(static_cast<uintptr_t>(m.WParam)));
        m.Result = 0;
        return;
    case vcl::CM_FONTCHANGED:
        TCustomdxBarControl::Dispatch(m);
        Canvas()->SetFont(Font());
        // Without a window the metrics wait for CreateWnd, which computes them.
        if (HandleAllocated())
            CalcDrawingConsts();
        return;
    case win::WM_GETDLGCODE:
        // The menu receives arrows, Tab and every other key itself.
        m.Result = vcl::DLGC_WANTARROWS | vcl::DLGC_WANTTAB | vcl::DLGC_WANTALLKEYS;
        return;
    case win::WM_TIMER:
        DoTimer(m.WParam);
        return;
    case kRebuildMessage:
        Rebuild();
        return;
    case win::WM_RBUTTONDOWN:
    case win::WM_RBUTTONUP:
        TCustomdxBarControl::Dispatch(m);
        // In a context menu the right button chooses like the left one.
        if (GetIsContextMenu() && !MouseBlockedByOtherChain() && HandleAllocated()) {
            const TBarControlHandle self = BarHandle();
            vcl::TMessage left = m;
            left.Msg = m.Msg == win::WM_RBUTTONDOWN ? win::WM_LBUTTONDOWN : win::WM_LBUTTONUP;
            if (BarControlExists(self))
                TCustomdxBarControl::Dispatch(left);
        }
        return;
    default:
        TCustomdxBarControl::Dispatch(m);
    }
}

} // namespace bars
