// The toolbar window's client side: painting the item controls with their group separators, the
// MDI buttons and the mark over the bar's background; the MDI buttons as buttons; the mark's
// states and its hint; the keyboard mode of an active toolbar.

#include "bars/BarDrawRoutines.h"
#include "bars/BarGlobals.h"
#include "bars/BarInput.h"
#include "bars/BarWindowServices.h"
#include "bars/ItemLinkOwners.h"
#include "bars/SystemMenuSubItem.h"
#include "bars/dxBar.h"
#include "bars/dxBarBackgrounds.h"
#include "bars/dxBarButtonControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarQuickControl.h"
#include "bars/dxBarStrs.h"
#include "bars/dxBarSubItemControl.h"
#include "bars/dxBarToolbarControl.h"
#include "bars/dxBars.h"
#include "bars/dxDockControl.h"
#include "platform/vcl/Bitmap.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Form.h"
#include "platform/win/Input.h"
#include "platform/base/InputState.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/base/Rects.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Regions.h"
#include "platform/win/Timers.h"
#include "platform/win/Window.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/VirtualKeys.h"

namespace bars {

namespace {

// One pressed MDI button at a time in the whole program: it holds the mouse capture.
struct ToolbarMDITracking {
    // True from StartMDITracking until the button goes up or StopMDITracking runs. While it is
    // set, DoMouseMove only checks whether the pointer is still over the pressed button and
    // handles nothing else.
    bool tracking = false;
    // Whether hotButton is drawn in its selected look. During tracking it turns off as the pointer
    // leaves the pressed button and back on when it returns.
    bool hot = false;
    // The button the press began on. DoLButtonUp uses it as an index into a three-entry table of
    // system commands listed as minimize, restore, close.
    TdxBarMDIButton pressed = mdibClose;
    // The button under the pointer. During tracking it is always set to pressed, so only the
    // pressed button can look hot.
    TdxBarMDIButton hotButton = mdibClose;
};
// The single shared instance: every toolbar reads and writes this same state.
ToolbarMDITracking g_toolbarMDI;

// The toolbar in keyboard mode (a menu bar after Alt or F10).
TBarControlHandle g_focusedToolbar = 0;

// Timer id used on the bar's own window by both SetTimer and KillTimer, so the two calls must
// agree on it.
constexpr win::UINT_PTR kMoreButtonsHintTimer = 1;
// Interval in milliseconds passed to SetTimer.
constexpr win::UINT kMoreButtonsHintInterval = 50;

} // namespace

bool TdxBarControl::MDIButtonTracking()
{
    return g_toolbarMDI.tracking;
}

bool TdxBarControl::MDIButtonHot()
{
    return g_toolbarMDI.hot;
}

// Sets both the pressed and the hot button to the one given, so DrawMDIButton shows it selected
// and pressed straight away.
void TdxBarControl::StartMDITracking(TdxBarMDIButton button)
{
    g_toolbarMDI.tracking = true;
    g_toolbarMDI.hot = true;
    g_toolbarMDI.pressed = button;
    g_toolbarMDI.hotButton = button;
}

// Clears only the flags and leaves pressed and hotButton as they were. With both flags off,
// DrawMDIButton draws no button as selected or pressed.
void TdxBarControl::StopMDITracking()
{
    g_toolbarMDI.tracking = false;
    g_toolbarMDI.hot = false;
}

// Painting.

win::HBRUSH TdxBarControl::GetToolbarBrush() const
{
    // The painter takes a non-const bar, hence the const_cast.
    return Painter()->BarToolbarBrushEx(const_cast<TdxBarControl*>(this));
}

namespace {

// An empty bitmap counts as no picture, so callers fall through to their colour or painter cases.
vcl::TBitmap* PictureOrNull(vcl::TBitmap* bitmap)
{
    return bitmap && !bitmap->Empty() ? bitmap : nullptr;
}

} // namespace

// Creates the cache on first use, even through a const call. Later calls return the same bitmap.
vcl::TBitmap* TdxBarControl::StatusBackgroundCache() const
{
    if (!statusBackgroundCache_)
        statusBackgroundCache_ = vcl::MakeOwned<vcl::TBitmap>();
    return statusBackgroundCache_.get();
}

// Keeps the bitmap object but sizes it to 0x0. Does nothing if no cache was created yet.
void TdxBarControl::ResetBackground()
{
    if (statusBackgroundCache_)
        statusBackgroundCache_->SetSize(0, 0);
}

bool TdxBarControl::IsTransparent() const
{
    // With no bar there is no colour or picture of its own to show.
    if (!bar_)
        return false;
    TdxBarManager* manager = BarManager();
    // The bar counts as transparent when it has its own colour, its own non-empty picture, or the
    // manager supplies a non-empty bar picture.
    return bar_->Color() != vcl::clDefault || PictureOrNull(bar_->BackgroundBitmap())
        || (manager && manager->Backgrounds() && PictureOrNull(manager->Backgrounds()->Bar()));
}

// Fills r using this order: the bar's own picture, then the status-bar painter, then the bar's own
// colour, then the docked or floating painter. The origin rect only sets where patterns are
// anchored. When shifted is true it is offset by NCOffset; for example, an offset of (2,3) anchors
// a client rect at (0,0) as if it began at (2,3).
void TdxBarControl::FillBackground(win::HDC dc, const win::RECT& r, win::HBRUSH brush, vcl::TColor color, bool shifted)
{
    win::RECT origin = r;
    if (shifted) {
        const win::POINT offset = NCOffset();
        win::OffsetRect(&origin, offset.x, offset.y);
    }
    TdxBarManager* manager = BarManager();
    vcl::TBitmap* managerBitmap = manager && manager->Backgrounds() ? PictureOrNull(manager->Backgrounds()->Bar()) : nullptr;
    if (vcl::TBitmap* own = bar_ ? PictureOrNull(bar_->BackgroundBitmap()) : nullptr) {
        FillRectByBitmap(dc, r, origin, own);
        return;
    }
    // A status bar uses its own painter only when the manager has no bar picture; otherwise it
    // falls through to the colour or docked/floating cases. The painter also receives the whole
    // window size.
    if (bar_ && bar_->IsStatusBar() && !managerBitmap) {
        const win::RECT whole { 0, 0, Width(), Height() };
        Painter()->StatusBarFillBackground(this, dc, r, origin, whole, brush, color);
        return;
    }
    if (bar_ && bar_->Color() != vcl::clDefault) {
        FillRectWithBackground(dc, r, origin, nullptr, bar_->Color(), nullptr);
        return;
    }
    if (dockingStyle_ != dsNone)
        Painter()->BarDrawDockedBackground(this, dc, r, origin, brush, color);
    else
        Painter()->BarDrawFloatingBackground(this, dc, r, origin, brush, color);
}

// Widens or narrows the item rect across the bar to the link's LineThickness, keeping it centred.
// For example, a horizontal item from top 10 to bottom 30 with thickness 26 becomes top
// 10-(26-20)/2 = 7 and bottom 7+26 = 33. A thickness of zero or less returns the rect unchanged.
win::RECT TdxBarControl::GetFullItemRect(const TdxBarItemControl* control) const
{
    win::RECT r = control->ItemRect();
    const int thickness = control->ItemLink() ? control->ItemLink()->LineThickness() : 0;
    if (thickness <= 0)
        return r;
    if (GetVertical()) {
        r.left -= (thickness - (r.right - r.left)) / 2;
        r.right = r.left + thickness;
    } else {
        r.top -= (thickness - (r.bottom - r.top)) / 2;
        r.bottom = r.top + thickness;
    }
    return r;
}

void TdxBarControl::PaintItem(TdxBarItemControl* control)
{
    // Nothing is drawn for a missing control or link, or while the bar locks updates.
    if (!control || !control->ItemLink() || (bar_ && bar_->LockUpdate()))
        return;
    const win::RECT r = control->ItemRect();
    const win::HDC dc = Canvas()->Handle();
    win::HRGN saved {};
    bool hadClip = false;
    // The item's rect is intersected with any existing clip so the control cannot draw outside its
    // own cell. The earlier clip is restored afterwards.
    SaveClipRgn(dc, saved, hadClip);
    const win::HRGN clip = win::CreateRectRgn(r.left, r.top, r.right, r.bottom);
    win::ExtSelectClipRgn(dc, clip, win::RGN_AND);
    // ExtSelectClipRgn copies the region into the DC, so deleting the handle here does not undo
    // the clip.
    win::DeleteObject(clip);
    // Items are drawn turned only when the bar is vertical and the bar asks for rotation.
    const bool turned = GetVertical() && bar_ && bar_->RotateWhenVertical();
    // The last argument tells the control whether its link is the bar's selected one.
    control->Paint(Canvas(), r, turned ? ptVert : ptHorz, control->ItemLink() == SelectedLink());
    // The selection mark is drawn under the same clip, so it too stays inside the item's cell.
    DrawSelectedItem(dc, control);
    RestoreClipRgn(dc, saved, hadClip);
}

// Draws the gap before an entry that begins a group. The gap's rect is stored in the control's
// BeginGroupRect for GetItemRegion and is cut out of the background region. Entries that do not
// begin a group, and empty rects, are skipped.
void TdxBarControl::PaintSeparator(TdxBarItemLink* link, win::HRGN region)
{
    TdxBarItemControl* control = link->Control();
    const win::RECT r = control->ItemRect();
    if (!link->BeginGroup() || win::IsRectEmpty(&r))
        return;
    const int group = GetBeginGroupSize();
    // Without a line thickness of its own, the separator is as thick as the item is across the
    // bar.
    const int thickness = link->LineThickness() > 0 ? link->LineThickness()
        : GetVertical()                              ? r.right - r.left
                                                     : r.bottom - r.top;
    const bool vertical = GetVertical();
    // On a docked bar with a mark, a full-length line stops kBarMarkSize short so it does not run
    // under the mark.
    const int markSpace = dockingStyle_ != dsNone && MarkExists() ? kBarMarkSize : 0;
    win::RECT g {};
    bool horizontalLine = false;
    // First case: a vertical entry below the top, or a horizontal entry that starts a new row at x
    // 0 below the top. These get a line above the entry. For example, a wrapped horizontal entry
    // at top 30, height 22, with thickness 22 and group 6, gets the line {0, 24, ClientWidth -
    // markSpace, 30}.
    if ((vertical || r.left == 0) && r.top > 0 && !(vertical && r.left > 0 && r.top == 0)) {
        if (vertical) {
            const int left = r.left - (thickness - (r.right - r.left)) / 2;
            g = win::RECT { left, r.top - group, left + thickness, r.top };
        } else {
            const int top = r.top - (thickness - (r.bottom - r.top)) / 2 - group;
            g = win::RECT { 0, top, ClientWidth() - markSpace, top + group };
        }
        horizontalLine = true;
    } else if (vertical) {
        const int left = r.right + (thickness - (r.right - r.left)) / 2;
        g = win::RECT { left, 0, left + group, ClientHeight() - markSpace };
    } else {
        // On a horizontal bar the strip sits just left of the item, as tall as its full thickness.
        // For example, an item at left 40 with group 6 gets x from 34 to 40.
        const int top = r.top - (thickness - (r.bottom - r.top)) / 2;
        g = win::RECT { r.left - group, top, r.left, top + thickness };
    }
    control->BeginGroupRect = g;
    ExcludeRectFromRgn(region, g);
    // horizontalLine tells the painter the line runs along the bar's width, not across it.
    Painter()->BarDrawBeginGroup(this, Canvas()->Handle(), g, GetToolbarBrush(), horizontalLine);
}

// Skipped at design time and when the bar has no links.
void TdxBarControl::HideDroppedControls()
{
    TdxBarItemLinks* links = ItemLinks();
    TdxBarManager* manager = BarManager();
    if (!links || (manager && manager->IsDesigning()))
        return;
    // An entry the layout left off the bar keeps its control; a control with a window of its own
    // would otherwise stay where the entry was, over the mark or the next bar.
    for (int i = 0; i < links->CanVisibleItemCount(); ++i) {
        TdxBarItemLink* link = links->CanVisibleItems(i);
        if (link->VisibleIndex() < 0 && link->Item() && link->Item()->NeedToBeHidden())
            link->Item()->HideControl(link->Control());
    }
}

// Order matters here. Positions are computed first. Then each item and its separator are painted
// and cut out of a region covering the whole client area, followed by the MDI buttons and the
// mark. The background is filled last, clipped to what remains, so it never paints over anything
// already drawn. The whole call does nothing while updates are locked.
void TdxBarControl::Paint()
{
    if (UpdateLock() || (bar_ && bar_->LockUpdate()))
        return;
    CalcControlsPositions();
    const win::HDC dc = Canvas()->Handle();
    TdxBarItemLinks* links = ItemLinks();
    HideDroppedControls();
    const win::HRGN region = win::CreateRectRgn(0, 0, ClientWidth(), ClientHeight());
    for (int i = 0; links && i < links->VisibleItemCount(); ++i) {
        TdxBarItemLink* link = links->VisibleItems(i);
        TdxBarItemControl* control = link->Control();
        if (!control)
            continue;
        // Cleared before every paint so an entry that no longer begins a group keeps no stale
        // separator rect.
        control->BeginGroupRect = win::RECT {};
        PaintItem(control);
        ExcludeRectFromRgn(region, control->ItemRect());
        PaintSeparator(link, region);
    }
    if (MDIButtonsOnBar())
        DrawMDIButtons(region);
    if (dockingStyle_ != dsNone && MarkExists()) {
        const win::RECT mark = MarkItemRect();
        Painter()->BarDrawMarks(this, dc, mark, GetToolbarBrush());
        ExcludeRectFromRgn(region, mark);
    }
    win::HRGN saved {};
    bool hadClip = false;
    SaveClipRgn(dc, saved, hadClip);
    win::ExtSelectClipRgn(dc, region, win::RGN_AND);
    // The fill is shifted, so background patterns line up with the non-client frame. clNone leaves
    // the colour to the painter or the bar.
    FillBackground(dc, ClientRect(), GetToolbarBrush(), vcl::clNone, true);
    RestoreClipRgn(dc, saved, hadClip);
    win::DeleteObject(region);
}

// Returns a new region that the caller owns and must delete. It covers the item's full-thickness
// rect plus its separator, if the last paint gave it one.
win::HRGN TdxBarControl::GetItemRegion(const TdxBarItemControl* control) const
{
    const win::RECT full = GetFullItemRect(control);
    const win::HRGN region = win::CreateRectRgn(full.left, full.top, full.right, full.bottom);
    const win::RECT& group = control->BeginGroupRect;
    if (!win::IsRectEmpty(&group)) {
        const win::HRGN separator = win::CreateRectRgn(group.left, group.top, group.right, group.bottom);
        win::CombineRgn(region, region, separator, win::RGN_OR);
        win::DeleteObject(separator);
    }
    return region;
}

// MDI buttons.

bool TdxBarControl::MDIButtonAt(win::POINT p, TdxBarMDIButton& button) const
{
    if (!MDIButtonsOnBar())
        return false;
    // Buttons are checked in the order minimize, restore, close, and disabled ones are skipped.
    // Only close is checked when it is the only button. On a miss, button is left as it was.
    for (TdxBarMDIButton b : { mdibMinimize, mdibRestore, mdibClose }) {
        if (IsOnlyCloseButton() && b != mdibClose)
            continue;
        if (!MDIButtonEnabled(b))
            continue;
        win::RECT r {};
        RectMDI(b, r);
        if (win::PtInRect(&r, p)) {
            button = b;
            return true;
        }
    }
    return false;
}

// A button looks selected when it is the hot button and hot is set, and pressed while tracking is
// set on it. The two flags are independent.
void TdxBarControl::DrawMDIButton(TdxBarMDIButton button)
{
    if (!HandleAllocated())
        return;
    win::RECT r {};
    RectMDI(button, r);
    const bool selected = g_toolbarMDI.hot && g_toolbarMDI.hotButton == button;
    const bool pressed = g_toolbarMDI.tracking && g_toolbarMDI.pressed == button;
    Painter()->BarDrawMDIButton(this, button, selected, pressed, Canvas()->Handle(), r);
}

// region may be null; when given, each drawn button's rect is cut out of it so the background
// leaves it alone.
void TdxBarControl::DrawMDIButtons(win::HRGN region)
{
    for (TdxBarMDIButton b : { mdibMinimize, mdibRestore, mdibClose }) {
        if (IsOnlyCloseButton() && b != mdibClose)
            continue;
        DrawMDIButton(b);
        if (region) {
            win::RECT r {};
            RectMDI(b, r);
            ExcludeRectFromRgn(region, r);
        }
    }
}

void TdxBarControl::RepaintMDIButtons()
{
    // Invalidates without erasing; the paint that follows draws the buttons over the background
    // itself.
    if (!HandleAllocated() || !MDIButtonsOnBar())
        return;
    // The next paint draws them in their new states.
    for (TdxBarMDIButton b : { mdibMinimize, mdibRestore, mdibClose }) {
        win::RECT r {};
        RectMDI(b, r);
        win::InvalidateRect(WindowHandle(), &r, false);
    }
}

// The mark.

void TdxBarControl::CheckMarkState(win::POINT p)
{
    const win::RECT mark = MarkRect();
    if (!Painter()->BarAllowQuickCustomizing() || !MarkExists() || !win::PtInRect(&mark, p))
        return;
    if (IgnoreMouseUp()) {
        SetIgnoreMouseUp(false);
        return;
    }
    SetMarkState(MarkState() == msPressed ? msSelected : msPressed);
}

// Ignored while the manager is customizing and when the state is unchanged. Any change also stops
// the hint timer.
void TdxBarControl::SetMarkState(TdxBarMarkState state)
{
    TdxBarManager* manager = BarManager();
    if ((manager && manager->GetIsCustomizing()) || state == MarkState())
        return;
    TCustomdxBarControl::SetMarkState(state);
    FinishMoreButtonsHintTimer();
    if (state == msPressed) {
        // The quick customizing window is created only once. If the bar no longer exists after the
        // popup, the call returns without playing the sound or invalidating the mark.
        if (manager && !quickControl_) {
            const TBarControlHandle self = BarHandle();
            quickControl_ = vcl::Create<TdxBarQuickControl>(manager, this);
            quickControl_->PopupAtMark(MarkScreenRect());
            if (!BarControlExists(self))
                return;
            PlayMenuSound(TdxMenuSound::msMenuPopup);
        }
        InvalidateMark();
        return;
    }
    // Any state other than pressed closes the quick window. The member is cleared before Close
    // runs, so a re-entrant call finds no window to close again.
    if (TdxBarQuickControl* quick = std::exchange(quickControl_, nullptr))
        quick->Close();
    // A selected mark shows the "more buttons" hint, and a floating bar also starts the timer.
    // Going back to none hides the hint only when no entry is selected.
    if (state == msSelected) {
        if (dockingStyle_ == dsNone)
            StartMoreButtonsHintTimer();
        if (manager)
            manager->HintActivate(true, dxBarStr(dxSBAR_MOREBUTTONS));
    } else if (state == msNone && !SelectedControl() && manager) {
        manager->HintActivate(false, std::string());
    }
    InvalidateMark();
}

void TdxBarControl::StartMoreButtonsHintTimer()
{
    // Starts at most one timer. hintTimer_ records whether SetTimer succeeded.
    if (HandleAllocated() && !hintTimer_)
        hintTimer_ = win::SetTimer(WindowHandle(), kMoreButtonsHintTimer, kMoreButtonsHintInterval, nullptr) != 0;
}

void TdxBarControl::FinishMoreButtonsHintTimer()
{
    if (!hintTimer_)
        return;
    // The flag is cleared before SetMarkState runs below. That call comes back into this method,
    // which then returns at once instead of looping.
    hintTimer_ = false;
    if (HandleAllocated())
        win::KillTimer(WindowHandle(), kMoreButtonsHintTimer);
    if (MarkState() == msSelected)
        SetMarkState(msNone);
}

// Mouse: the mark, the MDI buttons and the close button's hot state.

void TdxBarControl::DoMouseMove(win::POINT p)
{
    // A running edit-size drag takes every move for itself.
    if (EditSizingMouseMove(p))
        return;
    // While a button is held, only its hot look follows the pointer: over the pressed button it is
    // hot, anywhere else it is not. The move goes no further.
    if (g_toolbarMDI.tracking) {
        TdxBarMDIButton under = mdibClose;
        const bool hot = MDIButtonAt(p, under) && under == g_toolbarMDI.pressed;
        if (hot != g_toolbarMDI.hot) {
            g_toolbarMDI.hot = hot;
            g_toolbarMDI.hotButton = g_toolbarMDI.pressed;
            RepaintMDIButtons();
        }
        return;
    }
    if (MDIButtonsOnBar()) {
        TdxBarMDIButton under = mdibClose;
        const bool hot = MDIButtonAt(p, under);
        // Repaints only when hotness or the hot button changes. Leave tracking starts then, so
        // leaving the window clears the hot look.
        if (hot != g_toolbarMDI.hot || (hot && under != g_toolbarMDI.hotButton)) {
            g_toolbarMDI.hot = hot;
            g_toolbarMDI.hotButton = under;
            RepaintMDIButtons();
            if (HandleAllocated() && !IsMouseLeaveTracked(WindowHandle()))
                BeginMouseLeaveTracking(WindowHandle());
        }
    }
    const TBarControlHandle self = BarHandle();
    win::POINT screen = p;
    if (HandleAllocated())
        win::ClientToScreen(WindowHandle(), &screen);
    // Judged before the base handler runs, from the state at the start of the move. The mark
    // follows the pointer only if moves are handled, no bar is active, quick customizing is
    // allowed, and the mark is not pressed.
    const bool markTracked = !NotHandleMouseMove(screen) && !ActiveBarControl()
        && Painter()->BarAllowQuickCustomizing() && MarkExists() && MarkState() != msPressed;
    TCustomdxBarControl::DoMouseMove(p);
    // The base handler may destroy this bar; the handle check stops any use of it afterwards.
    if (!BarControlExists(self))
        return;
    if (markTracked) {
        const win::RECT mark = MarkRect();
        SetMarkState(win::PtInRect(&mark, p) ? msSelected : msNone);
    }
    // Only a floating bar that can close, with hot tracking allowed, gives its close button a hot
    // state.
    if (dockingStyle_ == dsNone && CanClose() && Painter()->BarAllowHotTrack()) {
        const win::RECT close = CloseButtonRect();
        if (win::PtInRect(&close, p)) {
            if (HandleAllocated() && !IsMouseLeaveTracked(WindowHandle()))
                BeginMouseLeaveTracking(WindowHandle());
            SetCloseButtonState(msSelected);
        } else {
            SetCloseButtonState(msNone);
        }
    }
}

void TdxBarControl::DoMouseLeave()
{
    // The keyboard's selection outlives the pointer; only a button it left loses its hot look.
    if (IsActive()) {
        if (auto* button = dynamic_cast<TdxBarButtonControl*>(SelectedControl()))
            button->Repaint();
        return;
    }
    TCustomdxBarControl::DoMouseLeave();
    SetCloseButtonState(msNone);
    if (MDIButtonsOnBar() && g_toolbarMDI.hot && !g_toolbarMDI.tracking) {
        g_toolbarMDI.hot = false;
        RepaintMDIButtons();
    }
}

bool TdxBarControl::NotHandleMouseMove(win::POINT screen) const
{
    if (TCustomdxBarControl::NotHandleMouseMove(screen))
        return true;
    // Floating bars and bars without a main form use only the base rule.
    vcl::TCustomForm* form = dockingStyle_ != dsNone ? GetMainForm() : nullptr;
    if (!form)
        return false;
    // A docked bar hot-tracks only while its form is the one the user works in: an MDI frame
    // while the program is active, any other form while it or a window inside it is active.
    const win::HWND active = win::GetActiveWindow();
    if (form->FormStyle() == vcl::fsMDIForm)
        return !active;
    if (form->Active())
        return false;
    return !(active && form->HandleAllocated()
        && (active == form->WindowHandle() || IsChildWindowOf(active, form->WindowHandle())));
}

// A swallowed mouse-up and an edit-size drag both end here first.
void TdxBarControl::DoLButtonUp(win::POINT p)
{
    if (IgnoreMouseUp()) {
        SetIgnoreMouseUp(false);
        return;
    }
    if (EditSizingButtonUp())
        return;
    const TBarControlHandle self = BarHandle();
    if (g_toolbarMDI.tracking) {
        const TdxBarMDIButton pressed = g_toolbarMDI.pressed;
        // Tracking stops and capture is released before any command runs, so a re-entrant mouse
        // message sees no held button.
        g_toolbarMDI.tracking = false;
        g_toolbarMDI.hot = false;
        if (HandleAllocated() && win::GetCapture() == WindowHandle())
            win::ReleaseCapture();
        RepaintMDIButtons();
        TdxBarMDIButton under = mdibClose;
        // The click counts only when the button goes up over the same button it went down on.
        if (MDIButtonAt(p, under) && under == pressed) {
            TdxBarManager* manager = BarManager();
            if (IsOnlyCloseButton()) {
                if (manager)
                    manager->DoCloseButtonClick();
            } else {
                vcl::TCustomForm* form = manager ? manager->MainForm() : nullptr;
                vcl::TCustomForm* child = form ? form->ActiveMDIChild() : nullptr;
                const win::WPARAM commands[] = { win::SC_MINIMIZE, win::SC_RESTORE, win::SC_CLOSE };
                // The command goes to the active MDI child of the manager's main form. Nothing is
                // sent when there is none.
                if (child && child->HandleAllocated())
                    win::SendMessage(child->WindowHandle(), win::WM_SYSCOMMAND, commands[pressed], 0);
            }
        }
        // The command or the handler may have taken the menu bar away.
        if (!BarControlExists(self))
            return;
    }
    TCustomdxBarControl::DoLButtonUp(p);
}

// Keyboard mode.

namespace {

// The bar window under the pointer, if any.
TCustomdxBarControl* BarControlUnderCursor()
{
    win::POINT cursor {};
    win::GetCursorPos(&cursor);
    return dynamic_cast<TCustomdxBarControl*>(vcl::TWinControl::FindControl(win::WindowFromPoint(cursor)));
}

} // namespace

// Enters keyboard mode. It remembers the focused window for BarLostFocus, raises the form,
// key-selects a starting entry and marks the bar active and focused. A null control means the
// first selectable visible entry that is not the system menu item. If none exists, no entry is
// selected.
void TdxBarControl::BarGetFocus(TdxBarItemControl* control)
{
    TdxBarManager* manager = BarManager();
    vcl::TCustomForm* form = GetMainForm();
    // The keyboard takes over: another bar under the pointer drops its hot entry, and the form's
    // control leaves any mouse mode it is in.
    if (TCustomdxBarControl* under = BarControlUnderCursor();
        under && under != this && under->HandleAllocated())
        EndMouseLeaveTracking(under->WindowHandle());
    if (form)
        form->SendCancelMode(nullptr);
    prevFocusWindow_ = win::GetFocus();
    // The form comes to the top, unless this is the quick customizing window of a toolbar that
    // holds the focus: the form is where it belongs already.
    const auto* quick = dynamic_cast<const TdxBarQuickControl*>(this);
    const TdxBarControl* quickOwner = quick ? quick->OwnerBarControl() : nullptr;
    const bool ownerFocused = quickOwner && quickOwner->Focused();
    // A null HWND here is the top of the Z order. SWP_NOACTIVATE raises the form without changing
    // which window is active.
    if (!(manager && manager->GetIsCustomizing()) && !ownerFocused && form && form->HandleAllocated())
        win::SetWindowPos(form->WindowHandle(), win::HWND(), 0, 0, 0, 0,
            win::SWP_NOSIZE | win::SWP_NOMOVE | win::SWP_NOACTIVATE);
    // The keys start on the first real entry: a maximised MDI child's icon is no menu of the bar.
    TdxBarItemLinks* links = ItemLinks();
    if (!control && links)
        for (int i = 0; i < links->VisibleItemCount() && !control; ++i)
            if (TdxBarItemControl* c = links->VisibleItems(i)->Control();
                c && c->CanSelect() && !dynamic_cast<TSystemMenuSubItemControl*>(c))
                control = c;
    const TBarControlHandle self = BarHandle();
    SetKeySelectedItem(control);
    // Selecting the entry may open a menu or destroy the bar, so the bar is recorded as focused
    // only if it survives.
    if (!BarControlExists(self))
        return;
    TCustomdxBarControl::SetIsActive(true);
    g_focusedToolbar = self;
}

void TdxBarControl::BarLostFocus()
{
    // Only the bar recorded as focused acts. A second call, as SetIsActive can make, does nothing.
    if (g_focusedToolbar != BarHandle())
        return;
    // Cleared first, so a re-entrant call during the steps below returns at the check above.
    g_focusedToolbar = 0;
    const TBarControlHandle self = BarHandle();
    SetKeySelectedItem(nullptr);
    if (!BarControlExists(self))
        return;
    TCustomdxBarControl::SetIsActive(false);
    // The bar under the pointer judges the pointer afresh, as if it had just come in.
    if (TCustomdxBarControl* under = BarControlUnderCursor(); under && under->HandleAllocated()) {
        under->ForgetLastMousePos();
        win::POINT p {};
        win::GetCursorPos(&p);
        win::ScreenToClient(under->WindowHandle(), &p);
        // The move is posted, not sent, so the bar under the pointer handles it after this call
        // finishes.
        win::PostMessage(under->WindowHandle(), win::WM_MOUSEMOVE, 0, win::MAKELPARAM(p.x, p.y));
    }
    const win::HWND previous = std::exchange(prevFocusWindow_, win::HWND());
    vcl::TCustomForm* form = GetMainForm();
    // Focus goes back only to a window that still exists and is visible, and only while the main
    // form is the active window.
    if (previous && win::IsWindow(previous) && win::IsWindowVisible(previous) && form && form->HandleAllocated()
        && win::GetActiveWindow() == form->WindowHandle())
        win::SetFocus(previous);
}

void TdxBarControl::SetIsActive(bool value)
{
    // Runs only on a change from active to inactive.
    if (!value && IsActive()) {
        TdxBarManager* manager = BarManager();
        const bool customizing = manager && manager->GetIsCustomizing();
        if (customizing)
            SetMouseSelectedItem(nullptr);
        // A button's drop-down menu is no keyboard chain of its own: it goes with the bar's.
        const TBarControlHandle self = BarHandle();
        if (auto* button = dynamic_cast<TdxBarButtonControl*>(SelectedControl());
            button && button->GetDropDownMenuControl())
            button->ControlInactivate(true);
        // Closing the drop-down may destroy the bar.
        if (!BarControlExists(self))
            return;
        dropDownOnSelect_ = false;
        if (!customizing)
            BarLostFocus();
    }
    TCustomdxBarControl::SetIsActive(value);
    // This second call returns at once when the first one has already cleared the focused bar.
    if (!value)
        BarLostFocus();
}

void TdxBarControl::HideAll()
{
    const TBarControlHandle self = BarHandle();
    // Leaves keyboard mode before the base hides everything.
    BarLostFocus();
    if (BarControlExists(self))
        TCustomdxBarControl::HideAll();
    // A click into a field selects it without making the toolbar active, so leaving the active
    // state above did not reach it: the field is let go here, which ends its editing and closes
    // its list.
    if (!BarControlExists(self) || IsActive())
        return;
    if (const IdxBarWindowControl* field = AsWindowControl(SelectedControl());
        field && field->WindowFocused())
        SetKeySelectedItem(nullptr);
}

void TdxBarControl::SetKeySelectedItem(TdxBarItemControl* control)
{
    TdxBarItemControl* old = SelectedControl();
    const TBarControlHandle self = BarHandle();
    TCustomdxBarControl::SetKeySelectedItem(control);
    TdxBarManager* manager = BarManager();
    // Only a newly taken selection, different from the old one and not already active, is acted on
    // after the base. Nothing happens while customizing, or if the base refused the control or
    // destroyed the bar.
    if (!BarControlExists(self) || !control || control == old || SelectedControl() != control || control->IsActive()
        || (manager && manager->GetIsCustomizing()))
        return;
    // A sub item is clicked so its menu opens; any other entry is activated.
    if (dynamic_cast<TdxBarSubItemControl*>(control))
        control->ControlClick(false);
    else
        control->ControlActivate(true);
}

// Moves keyboard mode to the next or previous bar of the same collection, wrapping around. Bars
// that are hidden, have no window, or have no first linked control are skipped. With one bar,
// nothing happens.
void TdxBarControl::FocusNextBarControl(bool forward)
{
    TdxBars* bars = bar_ ? bar_->Bars() : nullptr;
    if (!bars)
        return;
    const int count = bars->Count();
    const int start = bar_->Index();
    for (int step = 1; step < count; ++step) {
        // The double modulo keeps the index non-negative going backwards. For example, count 4,
        // start 0, step 1 back: (0-1)%4 = -1, then (-1+4)%4 = 3.
        TdxBar* next = bars->Items(((start + (forward ? step : -step)) % count + count) % count);
        TdxBarControl* window = next->Visible() ? next->Control() : nullptr;
        if (!window || !window->HandleAllocated())
            continue;
        TdxBarItemLink* link = window->ItemLinks() ? window->ItemLinks()->First() : nullptr;
        if (!link || !link->Control())
            continue;
        BarLostFocus();
        window->BarGetFocus(link->Control());
        return;
    }
}

bool TdxBarControl::DoKeyDown(win::WPARAM key)
{
    const TBarControlHandle self = BarHandle();
    // Escape leaves keyboard mode and hides everything.
    if (key == win::VK_ESCAPE && IsActive()) {
        HideAll();
        return true;
    }
    // Ctrl+Tab moves to the next bar, and Ctrl+Shift+Tab to the previous one.
    if (key == win::VK_TAB && IsActive() && IsKeyDown(win::VK_CONTROL)) {
        FocusNextBarControl(!IsKeyDown(win::VK_SHIFT));
        return true;
    }
    // Along an upright bar is down, across it is right.
    if (GetVertical()) {
        switch (key) {
        case win::VK_LEFT:
            key = win::VK_UP;
            break;
        case win::VK_UP:
            key = win::VK_LEFT;
            break;
        case win::VK_RIGHT:
            key = win::VK_DOWN;
            break;
        case win::VK_DOWN:
            key = win::VK_RIGHT;
            break;
        default:
            break;
        }
    }
    // The base handles the keys as if the bar were horizontal. The follow-up below runs only if
    // the bar survives, stays active, and the selected entry does not claim the key.
    const bool used = TCustomdxBarControl::DoKeyDown(key);
    if (!BarControlExists(self) || !IsActive() || SelectedItemWantsKey(key))
        return used;
    TdxBarItemControl* selected = SelectedControl();
    // Only Return, Up and Down on a selected entry go further.
    if (!selected || (key != win::VK_RETURN && key != win::VK_UP && key != win::VK_DOWN))
        return used;
    auto* sub = dynamic_cast<TdxBarSubItemControl*>(selected);
    // Up, Down or Return on an enabled sub item turns dropDownOnSelect_ on, so later selections
    // open too. SetIsActive turns it off when the bar goes inactive.
    if (sub && !dropDownOnSelect_ && sub->Enabled())
        dropDownOnSelect_ = true;
    // A sub item is clicked for all three keys; any other entry only for Return. Up and Down on
    // such an entry return the base's result.
    if (sub || key == win::VK_RETURN) {
        selected->Click(false);
        return true;
    }
    return used;
}

} // namespace bars
