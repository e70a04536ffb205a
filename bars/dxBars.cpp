/*
 * Keeps a manager's toolbars as a collection, owns the four side dock sites it creates for the
 * manager's main form, and runs the toolbar drag. Moving captures the mouse and pumps messages.
 * Each new pointer position, shifted by grabOffset_, goes to ChangeBarControlPos, which asks
 * GetDockingStyleAtPos for the side whose site accepts the bar there, trying the sides in
 * kSideOrder through SideMatches. A floating bar entering a site is held back by a process-wide
 * timer; when it fires, DockingTimerFired repeats the move with dockingByTimer_ set, so the bar
 * docks. The drag state (moving_, the offsets, the dragged window kept as a handle) is read by the
 * dock sites and cleared by Moving's guard on every exit.
 */
#include "bars/dxBars.h"

#include "bars/BarInput.h"
#include "bars/dxBar.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarToolbarControl.h"
#include "bars/dxDockControl.h"
#include "lookandfeel/cxObjectLinks.h"
#include "platform/classes/ClassFactory.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Form.h"
#include "platform/win/Cursor.h"
#include "platform/win/Input.h"
#include "platform/base/InputState.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/Rects.h"
#include "platform/win/Messages.h"
#include "platform/win/Timers.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"

#include <string>

namespace bars {

VCL_IMPLEMENT_CLASS(TdxBars)

namespace {

// The delayed docking of the process: one timer, and the manager whose dragged toolbar waits.
win::UINT_PTR g_dockingTimer = 0;
// Set together with the timer in ChangeBarControlPos and reset wherever the timer is killed for
// the drag's end; DockingTimerFired takes it once and returns early when it reads null.
vcl::TWeakLink<TdxBarManager> g_waitingManager;

// Clears the id even when no timer runs, so every caller can call it unconditionally. The timer
// was made without a window, so it is killed by the null window and its id.
void KillDockingTimer()
{
    if (g_dockingTimer)
        win::KillTimer(win::HWND(), g_dockingTimer);
    g_dockingTimer = 0;
}

// The thread timer's callback; its arguments are ignored because the waiting manager and the drag
// state carry everything it needs.
void DockingTimerProc(win::HWND, win::UINT, win::UINT_PTR, win::DWORD)
{
    TdxBars::DockingTimerFired();
}

// The order in which GetDockingStyleAtPos tries the sides. Dock zones overlap at the corners, and
// the first side in this order that matches wins there.
constexpr TdxBarDockingStyle kSideOrder[] = { dsLeft, dsRight, dsTop, dsBottom };

} // namespace

// Makes one side site per docked style, each stored at the index of its style. The sites have no
// owner, so the destructor frees them; they are parented to the manager's main form only when one
// exists.
TdxBars::TdxBars(TdxBarManager* manager)
    : vcl::TCollection(TdxBar::StaticClass())
    , barManager_(manager)
{
    SetPropName("Bars");
    vcl::TCustomForm* form = manager ? manager->MainForm() : nullptr;
    for (TdxBarDockingStyle style : { dsLeft, dsTop, dsRight, dsBottom }) {
        auto* dock = vcl::Create<TdxDockControl>(nullptr, manager, style);
        dockControls_[style] = dock;
        if (form)
            dock->SetParent(form);
    }
}

TdxBars::~TdxBars()
{
    // The bars go first: their windows stand in the sites.
    Clear();
    // Each slot is nulled before its site is freed, so a lookup made while the site goes
    // (GetDockControl, ForgetDockControl) no longer finds it.
    for (TdxDockControl*& dock : dockControls_)
        if (TdxDockControl* d = std::exchange(dock, nullptr))
            vcl::Free(d);
}

vcl::TPersistent* TdxBars::GetOwner() const
{
    return barManager_;
}

void TdxBars::Update(vcl::TCollectionItem*)
{
    // A change of one bar does not touch the others.
}

TdxBar* TdxBars::Items(int index) const
{
    return ItemAs<TdxBar>(index);
}

// The item at index keeps its identity; only the values of bar are copied into it through Assign.
void TdxBars::SetItems(int index, TdxBar* bar)
{
    Items(index)->Assign(bar);
}

// The cast holds because the collection was built with TdxBar's class, so every added item is a
// TdxBar.
TdxBar* TdxBars::Add()
{
    return static_cast<TdxBar*>(vcl::TCollection::Add());
}

// Linear search; -1 when the bar is not in the collection.
int TdxBars::IndexOf(const TdxBar* bar) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i) == bar)
            return i;
    return -1;
}

TdxDockControl* TdxBars::GetDockControl(TdxBarDockingStyle style) const
{
    return style == dsNone ? nullptr : dockControls_[style];
}

// Nulls every slot holding the site, so GetDockControl returns null for its style afterwards and
// the destructor does not free it again.
void TdxBars::ForgetDockControl(TdxDockControl* dock)
{
    for (TdxDockControl*& slot : dockControls_)
        if (slot == dock)
            slot = nullptr;
}

void TdxBars::RegInDock(TdxBarDockingStyle style, TdxDockControl* dockControl, TdxBarControl* barControl, win::POINT p)
{
    // An explicit site wins over the side site of the style; with neither, nothing happens. The
    // site relays out at once because update is true.
    TdxDockControl* dock = dockControl ? dockControl : GetDockControl(style);
    if (dock)
        dock->AddBarControl(barControl, p, true);
}

void TdxBars::UnregFromDock(TdxBarDockingStyle style, TdxDockControl* dockControl, TdxBarControl* barControl)
{
    TdxDockControl* dock = dockControl ? dockControl : GetDockControl(style);
    if (dock)
        dock->DeleteBarControl(barControl, nullptr, true);
}

std::string TdxBars::GetUniqueToolbarName(const std::string& baseName) const
{
    // There are fewer bars than numbers to try, so a free one is found within Count() + 1.
    for (int n = 1;; ++n) {
        std::string name = baseName + std::to_string(n);
        // Example: with base name "Custom" and a bar already named "Custom1", the loop returns
        // "Custom2". Without a manager the first try, "Custom1", is returned.
        if (!barManager_ || !barManager_->BarByName(name))
            return name;
    }
}

TdxBarControl* TdxBars::MovingBarControl() const
{
    // The dragged window is kept as a handle and looked up on each call, so a window that has been
    // freed reads as null here.
    return dynamic_cast<TdxBarControl*>(BarControlOf(movingBarControl_));
}

void TdxBars::SetMovingBarControl(TdxBarControl* control)
{
    // A null control stores 0, which MovingBarControl reads back as null.
    movingBarControl_ = control ? control->BarHandle() : 0;
}

// Docking under the pointer.

bool TdxBars::SideMatches(TdxBar* bar, TdxBarDockingStyle side, win::POINT p, TdxDockControl*& dockControl) const
{
    // Takes the first of the manager's sites with this side's style that is shown, accepted by the
    // manager's DoDocking, whose zone holds p and whose form area is not covered there.
    // dockControl is written only when one matches.
    for (int i = 0; i < barManager_->DockControlCount(); ++i) {
        TdxDockControl* dock = barManager_->DockControls(i);
        if (!dock || dock->GetDockingStyle() != side)
            continue;
        // At design time hidden or disabled sites still catch the toolbar.
        if (!barManager_->IsDesigning()) {
            bool shown = true;
            for (vcl::TControl* c = dock; c; c = c->Parent())
                if (!c->Visible() || !c->Enabled()) {
                    shown = false;
                    break;
                }
            if (!shown)
                continue;
        }
        // The manager may refuse this bar for this site; the next site of the same side is then
        // tried.
        if (!barManager_->DoDocking(bar, side, dock))
            continue;
        const win::RECT zone = dock->GetDockZoneBounds();
        if (!win::PtInRect(&zone, p))
            continue;
        // A site covered by another window does not catch the toolbar.
        if (dock->HandleAllocated() && dock->Parent() && dock->Parent()->Parent()
            && dock->Parent()->Parent()->HandleAllocated()) {
            // The site's parent must be the topmost visible child of its own parent at the point;
            // any other window there means the site is covered.
            const win::HWND grand = dock->Parent()->Parent()->WindowHandle();
            win::POINT local = p;
            win::ScreenToClient(grand, &local);
            const win::HWND child = win::ChildWindowFromPointEx(grand, local, win::CWP_SKIPINVISIBLE);
            if (child != dock->Parent()->WindowHandle())
                continue;
        }
        dockControl = dock;
        return true;
    }
    return false;
}

TdxBarDockingStyle TdxBars::GetDockingStyleAtPos(TdxBar* bar, win::POINT p, TdxDockControl*& dockControl) const
{
    // Cleared first because SideMatches writes the site only on success.
    dockControl = nullptr;
    if (!barManager_)
        return dsNone;
    // Holding Ctrl during a drag keeps the bar floating; GetAsyncKeyState is negative while the
    // key is down.
    if (moving_ && win::GetAsyncKeyState(win::VK_CONTROL) < 0)
        return dsNone;
    for (TdxBarDockingStyle side : kSideOrder)
        if (SideMatches(bar, side, p, dockControl))
            return side;
    // Moving passes the pointer plus grabOffset_, so q is the raw cursor position; a drag is
    // caught by a site under either point.
    if (moving_) {
        const win::POINT q { p.x - grabOffset_.x, p.y - grabOffset_.y };
        for (TdxBarDockingStyle side : kSideOrder)
            if (SideMatches(bar, side, q, dockControl))
                return side;
    }
    dockControl = nullptr;
    return dsNone;
}

void TdxBars::ChangeBarControlPos(TdxBarControl* barControl, win::POINT p)
{
    if (!barControl || !barManager_)
        return;
    TdxBar* bar = barControl->Bar();
    TdxDockControl* dock = nullptr;
    TdxBarDockingStyle style = GetDockingStyleAtPos(bar, p, dock);
    // The manager's veto applies to the floating state too: when refused, the window does not move
    // at all.
    if (!barManager_->DoDocking(bar, style, dock))
        return;
    // A floating bar reaching a site does not dock yet. Every such move restarts the timer, so the
    // bar docks only once the pointer has rested over the zone for WaitForDockingTime
    // milliseconds, when DockingTimerFired repeats the move with dockingByTimer_ set.
    if (!dockingByTimer_ && barControl->DockingStyle() == dsNone && style != dsNone) {
        KillDockingTimer();
        g_waitingManager = barManager_;
        g_dockingTimer = win::SetTimer(
            win::HWND(), 0, static_cast<win::UINT>(barManager_->WaitForDockingTime()), &DockingTimerProc);
        style = dsNone;
        dock = nullptr;
    }
    // Undoes the grab offset Moving added, so a floating window follows the cursor itself.
    if (style == dsNone) {
        p.x -= grabOffset_.x;
        p.y -= grabOffset_.y;
    }
    const win::HWND wnd = barControl->Handle();
    // Same style and site: the window only moves. A floating one is placed so its drag point stays
    // under p; a docked one is taken out and put back at p by MoveBarControl.
    if (barControl->DockingStyle() == style && barControl->DockControl() == dock) {
        if (style == dsNone) {
            win::POINT offset {};
            barControl->GetDragPointOffset(dsNone, offset);
            win::SetWindowPos(wnd, win::HWND(), p.x - offset.x, p.y - offset.y, 0, 0,
                win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
        } else if (dock) {
            dock->MoveBarControl(barControl, p);
        }
        return;
    }
    // Hidden while it changes between docked and floating so the reshaping is not seen; it is
    // shown again at the end.
    win::SetWindowPos(wnd, win::HWND(), 0, 0, 0, 0,
        win::SWP_HIDEWINDOW | win::SWP_NOACTIVATE | win::SWP_NOZORDER | win::SWP_NOMOVE | win::SWP_NOSIZE);
    if (barControl->DockingStyle() != dsNone) {
        UnregFromDock(barControl->DockingStyle(), barControl->DockControl(), barControl);
        // Leaving a site resets the recent item count (-1), as the layout does for every bar it
        // places.
        barControl->ItemLinks()->SetRecentItemCount(-1);
    }
    // RegInDock runs after EndInternal, so AddBarControl places the bar by the point rather than
    // by its stored row; the scope guard ends the internal state even if the style change throws.
    barControl->BeginInternal();
    {
        rtl::ScopeExit endInternal([&] { barControl->EndInternal(); });
        if (style != dsNone) {
            barControl->ChangeStyleWinTo(style, dock);
        } else {
            barControl->ChangeStyleWinTo(dsNone, nullptr);
        }
    }
    if (style != dsNone) {
        RegInDock(style, dock, barControl, p);
    } else {
        // A floating window takes its own floating size, with its drag point offset kept under p.
        win::POINT size {};
        barControl->GetTrackSize(dsNone, size);
        win::POINT offset {};
        barControl->GetDragPointOffset(dsNone, offset);
        win::SetWindowPos(barControl->Handle(), win::HWND(), p.x - offset.x, p.y - offset.y, size.x, size.y,
            win::SWP_NOZORDER | win::SWP_NOACTIVATE);
    }
    // SW_SHOWNA shows the window without activating it, so focus stays where it was.
    win::ShowWindow(barControl->Handle(), win::SW_SHOWNA);
}

void TdxBars::DockingTimerFired()
{
    // Killed first, so the thread timer fires only once per wait.
    KillDockingTimer();
    TdxBarManager* manager = g_waitingManager.Get();
    g_waitingManager.Reset();
    if (!manager || !manager->Bars())
        return;
    TdxBars* bars = manager->Bars();
    TdxBarControl* control = bars->MovingBarControl();
    // The timer outlived its drag: nothing moves.
    if (!bars->moving_ || !control)
        return;
    win::POINT p {};
    win::GetCursorPos(&p);
    // The grab offset is added the same way Moving adds it, so ChangeBarControlPos sees the same
    // kind of point.
    p.x += bars->grabOffset_.x;
    p.y += bars->grabOffset_.y;
    // The flag skips the delay branch in ChangeBarControlPos, so this move docks. The scope guard
    // clears it even if the move throws.
    bars->dockingByTimer_ = true;
    rtl::ScopeExit clearDockingByTimer([&] { bars->dockingByTimer_ = false; });
    bars->ChangeBarControlPos(control, p);
}

win::UINT_PTR TdxBars::DockingTimer()
{
    return g_dockingTimer;
}

// The drag loop.

void TdxBars::EndMoving()
{
    // Stops a pending delayed dock and clears the drag flag. It leaves the capture and the dragged
    // handle alone; Moving's guard clears those.
    KillDockingTimer();
    g_waitingManager.Reset();
    moving_ = false;
}

void TdxBars::Moving(TdxBarControl* barControl)
{
    // A second drag is refused while one runs, so at most one loop runs per collection.
    if (!barControl || !barControl->Bar()->CanMoving() || moving_)
        return;
    // The lambda keeps only the handle, so it can tell when the window was freed during the drag.
    const TBarControlHandle handle = barControl->BarHandle();
    TdxBar* bar = barControl->Bar();
    // A window released (its bar hidden) during the drag waits to be freed: the drag ends.
    auto alive = [handle] {
        auto* control = dynamic_cast<TdxBarControl*>(BarControlOf(handle));
        return control && !control->Released();
    };
    // A docked bar's column starts from the bar's stored docked position.
    if (barControl->DockingStyle() != dsNone)
        if (TdxDockCol* col = barControl->GetDockCol())
            col->Pos = win::POINT { bar->DockedLeft(), bar->DockedTop() };
    // Set before the guard exists; every later exit runs the guard, which clears it. Moving clears
    // movingBarControl_ at exit but never sets it; SetMovingBarControl does.
    moving_ = true;
    struct Guard {
        TdxBars* bars;
        std::function<bool()> alive;
        TdxBarControl* control;
        // Set only after SetCapture, and released only if the capture is still held by this
        // window.
        win::HWND capture = {};
        ~Guard()
        {
            KillDockingTimer();
            g_waitingManager.Reset();
            if (capture && win::GetCapture() == capture)
                win::ReleaseCapture();
            // The end-of-drag work touches the window only if it still exists and is not released.
            // A docked window's column positions are then taken from where the windows stand.
            if (alive()) {
                control->SetMoving(false);
                if (control->DockingStyle() != dsNone && control->DockControl())
                    control->DockControl()->AssignPositions();
            }
            bars->moving_ = false;
            bars->movingBarControl_ = 0;
        }
    } guard { this, alive, barControl };
    barControl->SetMoving(true);
    win::POINT start {};
    win::GetCursorPos(&start);
    startingDockingStyle_ = barControl->DockingStyle();
    grabOffset_ = {};
    cursorOffset_ = {};
    // A docked bar is taken out and put back into its stored row without relayout, only to measure
    // the offsets. grabOffset_ is the distance across the row from the cursor to the row's line,
    // and cursorOffset_ is the cursor's distance from the window's top-left corner.
    if (barControl->DockingStyle() != dsNone) {
        if (TdxDockControl* dock = barControl->DockControl()) {
            TdxDockCol* col = barControl->GetDockCol();
            // Read before DeleteBarControl, which destroys the column.
            win::POINT colPos = col ? col->Pos : win::POINT {};
            colPos = dock->ClientToScreen(colPos);
            dock->DeleteBarControl(barControl, nullptr, false);
            win::POINT rowPos = start;
            dock->GetPosForRow(bar->Row(), bar->OneOnRow(), rowPos);
            if (barControl->GetVertical())
                grabOffset_.x = rowPos.x - start.x;
            else
                grabOffset_.y = rowPos.y - start.y;
            barControl->BeginInternal();
            {
                rtl::ScopeExit endInternal([&] { barControl->EndInternal(); });
                // Internal lock: AddBarControl uses the bar's stored Row and OneOnRow rather than
                // the point.
                dock->AddBarControl(barControl, colPos, false);
            }
            win::RECT r {};
            win::GetWindowRect(barControl->Handle(), &r);
            cursorOffset_ = win::POINT { start.x - r.left, start.y - r.top };
        }
    }
    ProcessPaintMessages();
    const win::HWND capture = barManager_->GetWindowForMouseCapturing();
    // Without a capture window there is no loop; the guard still clears the drag state.
    if (!capture)
        return;
    win::SetCapture(capture);
    guard.capture = capture;
    // An impossible previous point, so the first mouse move is always handled.
    win::POINT last { -1, -1 };
    win::MSG msg {};
    // The loop also ends when another window takes the capture or GetLoopMessage returns false.
    while (win::GetCapture() == capture && GetLoopMessage(msg)) {
        if ((msg.message == win::WM_KEYDOWN || msg.message == win::WM_KEYUP) && msg.wParam == win::VK_CONTROL) {
            // Pressing or releasing Ctrl decides the docking again at once.
            win::POINT cursor {};
            win::GetCursorPos(&cursor);
            // The synthetic move carries screen coordinates and no window, so it skips
            // ClientToScreen; resetting last stops it from being dropped as a repeat.
            msg.message = win::WM_MOUSEMOVE;
            msg.hwnd = win::HWND();
            msg.lParam = win::MAKELPARAM(cursor.x, cursor.y);
            last = win::POINT { -1, -1 };
        } else if (msg.message == win::WM_KEYDOWN || msg.message == win::WM_KEYUP) {
            // Esc ends the drag where the bar stands now; other key messages are swallowed.
            if (msg.wParam == win::VK_ESCAPE)
                break;
            continue;
        }
        if (msg.message == win::WM_MOUSEMOVE) {
            win::POINT p { win::GET_X_LPARAM(msg.lParam), win::GET_Y_LPARAM(msg.lParam) };
            if (msg.hwnd)
                win::ClientToScreen(msg.hwnd, &p);
            // Repeated positions are skipped, so ChangeBarControlPos runs only on real moves.
            if (p.x == last.x && p.y == last.y)
                continue;
            if (!alive())
                break;
            ChangeBarControlPos(barControl, win::POINT { p.x + grabOffset_.x, p.y + grabOffset_.y });
            last = p;
            continue;
        }
        if (msg.message == win::WM_LBUTTONUP)
            break;
        // Everything else, including the delayed-docking timer's WM_TIMER, which reaches
        // DockingTimerProc this way, is dispatched normally.
        win::TranslateMessage(&msg);
        win::DispatchMessage(&msg);
        // A dispatched message may have hidden the bar and released its window.
        if (!alive())
            break;
    }
}

} // namespace bars
