// The base bar window in customizing mode: entries are selected rather than clicked, and a press
// that moves far enough drags the entry's link (the manager's drag loop takes over).

#include "bars/BarCustomizing.h"
#include "bars/dxBarCustomizingPopup.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarSubItemControl.h"
#include "bars/dxBarSubMenuControl.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Draw.h"
#include "platform/base/Rects.h"
#include "platform/base/SysColors.h"
#include "platform/win/Input.h"
#include "platform/base/SystemMetrics.h"
#include "platform/win/Window.h"

#include <cstdlib>

namespace bars {

namespace {

bool CustomizingBar(const TCustomdxBarControl* bar)
{
    return bar->GetIsCustomizing();
}

} // namespace

bool TCustomdxBarControl::CustomizingLButtonDown(win::POINT p)
{
    if (!CustomizingBar(this))
        return false;
    TdxBarManager* manager = BarManager();
    // With dxBarCanCustomizing false no link is looked up, so the press only clears the mouse
    // selection, yet it is still taken.
    TdxBarItemLink* link = dxBarCanCustomizing(this) ? ItemLinkAt(p) : nullptr;
    TdxBarItemControl* control = link ? link->Control() : nullptr;
    // Selecting can run code that frees this window; the handle is kept so the existence tests can
    // stop before any member is touched again.
    const TBarControlHandle self = barHandle_;
    SetMouseSelectedItem(control);
    if (!BarControlExists(self))
        return true;
    if (control) {
        manager->SetSelectedItem(control);
        if (!BarControlExists(self))
            return true;
        // The press point and the dragged link arm a drag, and the capture makes later moves reach
        // CustomizingMouseMove even outside the window.
        downPoint_ = p;
        manager->SetDraggingItemLink(link);
        dragPending_ = true;
        if (HandleAllocated())
            win::SetCapture(WindowHandle());
    }
    return true;
}

bool TCustomdxBarControl::CustomizingMouseMove(win::POINT p)
{
    if (!dragPending_)
        return false;
    // The drag starts once the pointer leaves a rectangle of the system drag size centred on the
    // press: with SM_CXDRAG 4 the half is 2, so a move of 2 pixels stays put and one of 3 starts
    // the drag.
    const int halfWidth = win::GetSystemMetrics(win::SM_CXDRAG) / 2;
    const int halfHeight = win::GetSystemMetrics(win::SM_CYDRAG) / 2;
    if (std::abs(p.x - downPoint_.x) <= halfWidth && std::abs(p.y - downPoint_.y) <= halfHeight)
        return true;
    TdxBarManager* manager = BarManager();
    TdxBarItemLink* link = manager ? manager->DraggingItemLink() : nullptr;
    // The pending state and the capture are cleared before the drag loop runs, since nothing of
    // the window may be touched after it.
    dragPending_ = false;
    if (HandleAllocated() && win::GetCapture() == WindowHandle())
        win::ReleaseCapture();
    if (!manager || !link || !link->Item())
        return true;
    // The control is made inactive first, so that nothing it opened stays open during the drag.
    if (TdxBarItemControl* control = link->Control())
        control->ControlInactivate(true);
    // The drop may free this window: nothing of it is touched afterwards.
    manager->DragAndDrop(link->Item(), link);
    return true;
}

bool TCustomdxBarControl::CustomizingLButtonUp()
{
    // Without a pending drag the release is still taken while customizing, so no entry runs.
    if (!dragPending_)
        return CustomizingBar(this);
    dragPending_ = false;
    if (HandleAllocated() && win::GetCapture() == WindowHandle())
        win::ReleaseCapture();
    // A press and release without enough movement only selects: the dragging link is cleared
    // again.
    if (TdxBarManager* manager = BarManager())
        manager->SetDraggingItemLink(nullptr);
    return true;
}

void TCustomdxBarControl::CustomizingRButtonDown(win::POINT p)
{
    if (!CustomizingBar(this))
        return;
    TdxBarItemLink* link = dxBarCanCustomizing(this) ? ItemLinkAt(p) : nullptr;
    TdxBarItemControl* control = link ? link->Control() : nullptr;
    // A right press first closes what the active selected control opened.
    if (TdxBarItemControl* selected = SelectedControl(); selected && selected->IsActive())
        selected->ControlInactivate(true);
    TdxBarManager* manager = BarManager();
    const TBarControlHandle self = barHandle_;
    if (control) {
        manager->SetSelectedItem(control);
        if (BarControlExists(self))
            SetKeySelectedItem(control);
    }
    // A press beside the entries shows the popup only at design time; it also ends here when the
    // window is gone or has no handle.
    if ((!control && !manager->IsDesigning()) || !BarControlExists(self) || !HandleAllocated())
        return;
    win::POINT screen = p;
    win::ClientToScreen(WindowHandle(), &screen);
    ShowCustomizingPopup(manager, control ? link : nullptr, ItemLinks(), screen);
}

void TCustomdxBarControl::DrawSelectedItem(win::HDC dc, TdxBarItemControl* control)
{
    TdxBarManager* manager = BarManager();
    if (!control || !manager || !manager->GetIsCustomizing() || !control->ItemLink())
        return;
    // While dragging, the dragged link is marked in whatever window shows it; otherwise only a
    // control selected both here and in the manager gets the frame.
    const bool marked = manager->IsDragging() ? control->ItemLink() == manager->DraggingItemLink()
                                              : control == SelectedControl() && control == manager->SelectedItem();
    if (!marked)
        return;
    win::RECT r = control->ItemRect();
    if (dynamic_cast<TdxBarSubMenuControl*>(this) && dynamic_cast<TdxBarSubItemControl*>(control)) {
        // Inverted, so that the entry's own arrow stays readable.
        --r.right;
        --r.bottom;
        win::InvertRect(dc, &r);
        win::InflateRect(&r, -1, -1);
        win::InvertRect(dc, &r);
        return;
    }
    // Two nested one-pixel frames give a two-pixel border in the window text colour.
    const win::HBRUSH brush = win::GetSysColorBrush(win::COLOR_WINDOWTEXT);
    win::FrameRect(dc, &r, brush);
    win::InflateRect(&r, -1, -1);
    win::FrameRect(dc, &r, brush);
}

} // namespace bars
