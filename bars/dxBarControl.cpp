#include "bars/dxBarControl.h"

#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "platform/vcl/ClassFactory.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/Rects.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/Window.h"
#include "platform/win/WindowStyles.h"

#include <utility>

namespace bars {

VCL_IMPLEMENT_CLASS(TCustomdxBarControl)

TCustomdxBarControl::TCustomdxBarControl(vcl::TComponent* owner, TdxBarItemLinks* links)
    : vcl::TCustomControl(owner)
    , itemLinks_(links)
{
    barHandle_ = AddBarControl(this);
    TControl::SetVisible(false);
    SetColor(vcl::clMenu);
    if (TdxBarManager* manager = BarManager())
        Font()->Assign(manager->Font());
    if (itemLinks_)
        itemLinks_->SetBarControl(this);
}

TCustomdxBarControl::~TCustomdxBarControl()
{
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
    return TdxBarItemControlPainter::Painter();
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

void TCustomdxBarControl::CreateParams(vcl::TCreateParams& params)
{
    vcl::TCustomControl::CreateParams(params);
    params.ExStyle |= win::WS_EX_NOACTIVATE;
}

void TCustomdxBarControl::CalcDrawingConsts()
{
    Canvas()->SetFont(Font());
    textSize_ = Canvas()->TextHeight("0") + 6;
}

void TCustomdxBarControl::CreateControls()
{
    if (!itemLinks_)
        return;
    for (int i = 0; i < itemLinks_->VisibleItemCount(); ++i)
        itemLinks_->VisibleItems(i)->CreateControl();
}

void TCustomdxBarControl::DestroyControls()
{
    if (!itemLinks_)
        return;
    for (int i = 0; i < itemLinks_->Count(); ++i)
        itemLinks_->Items(i)->DestroyControl();
}

void TCustomdxBarControl::DetachItemLinks()
{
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
    if (!link || !link->Control() || !HandleAllocated())
        return;
    const win::RECT r = link->Control()->ItemRect();
    win::InvalidateRect(WindowHandle(), &r, false);
}

void TCustomdxBarControl::SetSelectedLink(TdxBarItemLink* link)
{
    TdxBarItemLink* old = SelectedLink();
    if (old == link)
        return;
    selectedLink_ = link;
    InvalidateLink(old);
    InvalidateLink(link);
}

TdxBarItemLink* TCustomdxBarControl::NextSelectable(TdxBarItemLink* link, bool forward) const
{
    if (!itemLinks_)
        return nullptr;
    const int n = itemLinks_->VisibleItemCount();
    if (n == 0)
        return nullptr;
    int i = link ? itemLinks_->VisibleIndexOf(link) : -1;
    if (i < 0)
        i = forward ? -1 : n;
    for (int step = 0; step < n; ++step) {
        i = forward ? (i + 1) % n : (i - 1 + n) % n;
        TdxBarItemLink* candidate = itemLinks_->VisibleItems(i);
        if (candidate->Control() && candidate->Control()->CanSelect())
            return candidate;
    }
    return nullptr;
}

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

void TCustomdxBarControl::SetMouseSelectedItem(TdxBarItemControl* control)
{
    TdxBarItemControl* old = SelectedControl();
    if (!HandleAllocated() || old == control)
        return;
    const TBarControlHandle self = barHandle_;
    if (old && old->IsActive())
        old->ControlInactivate(false);
    if (!BarControlExists(self))
        return;
    if (control)
        control->SetSelectedByMouse(true);
    SetSelectedLink(control ? control->ItemLink() : nullptr);
    if (control && BarControlExists(self) && SelectedControl() == control)
        control->ControlActivate(false);
}

void TCustomdxBarControl::SetIsActive(bool value)
{
    if (isActive_ == value)
        return;
    isActive_ = value;
    if (value) {
        TCustomdxBarControl* previous = ActiveBarControl();
        prevActiveBar_ = previous && previous != this ? previous->BarHandle() : 0;
        SetActiveBarControl(barHandle_);
        return;
    }
    const TBarControlHandle self = barHandle_;
    SetKeySelectedItem(nullptr);
    if (!BarControlExists(self))
        return;
    if (ActiveBarControl() == this) {
        TCustomdxBarControl* previous = BarControlOf(prevActiveBar_);
        SetActiveBarControl(previous && previous->IsActive() ? prevActiveBar_ : 0);
    }
}

TdxBarItemLink* TCustomdxBarControl::ItemLinkAt(win::POINT p) const
{
    if (!itemLinks_)
        return nullptr;
    for (int i = 0; i < itemLinks_->VisibleItemCount(); ++i) {
        TdxBarItemLink* link = itemLinks_->VisibleItems(i);
        if (link->Control() && win::PtInRect(&link->Control()->ItemRect(), p))
            return link;
    }
    return nullptr;
}

void TCustomdxBarControl::HideAll()
{
    TCustomdxBarControl* top = this;
    // The chain is short; the bound guards against a cycle a fault might make.
    for (int depth = 0; depth < 64 && top->ParentBar(); ++depth)
        top = top->ParentBar();
    top->Hide();
}

bool TCustomdxBarControl::DoKeyDown(win::WPARAM key)
{
    switch (key) {
    case win::VK_ESCAPE:
        Hide();
        return true;
    default:
        return false;
    }
}

void TCustomdxBarControl::RepaintBar()
{
    CalcControlsPositions();
    if (HandleAllocated())
        win::InvalidateRect(WindowHandle(), nullptr, false);
}

void TCustomdxBarControl::DoMouseMove(win::POINT p)
{
    TdxBarItemLink* link = ItemLinkAt(p);
    TdxBarItemControl* control = link && link->Control()->CanMouseSelect() ? link->Control() : nullptr;
    // Off the rows, an entry whose sub-menu is open keeps the selection.
    if (!control) {
        TdxBarItemControl* selected = SelectedControl();
        if (!selected || selected->GetOwnedBarControl())
            return;
    }
    SetMouseSelectedItem(control);
}

void TCustomdxBarControl::DoLButtonDown(win::POINT p)
{
    pressedHere_ = true;
    TdxBarItemLink* link = ItemLinkAt(p);
    TdxBarItemControl* control = link ? link->Control() : nullptr;
    if (!control || !control->Enabled() || !control->WantMouse())
        return;
    const TBarControlHandle self = barHandle_;
    SetKeySelectedItem(control);
    if (!BarControlExists(self) || SelectedControl() != control)
        return;
    control->SetSelectedByMouse(true);
    control->ControlClick(true);
}

void TCustomdxBarControl::DoLButtonUp(win::POINT p)
{
    if (!std::exchange(pressedHere_, false))
        return;
    TdxBarItemLink* link = ItemLinkAt(p);
    TdxBarItemControl* control = link ? link->Control() : nullptr;
    if (!control || !control->WantMouse() || !control->Enabled() || control != SelectedControl())
        return;
    control->ControlUnclick(true);
}

void TCustomdxBarControl::Dispatch(vcl::TMessage& m)
{
    const win::POINT p { win::GET_X_LPARAM(m.LParam), win::GET_Y_LPARAM(m.LParam) };
    switch (m.Msg) {
    case win::WM_MOUSEACTIVATE:
        m.Result = win::MA_NOACTIVATE;
        return;
    case win::WM_MOUSEMOVE:
        DoMouseMove(p);
        return;
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONDBLCLK:
        DoLButtonDown(p);
        return;
    case win::WM_LBUTTONUP:
        DoLButtonUp(p);
        return;
    case win::WM_KEYDOWN:
        DoKeyDown(m.WParam);
        return;
    case win::WM_KEYUP:
        return;
    case WM_REPAINTBAR:
        RepaintBar();
        return;
    default:
        vcl::TCustomControl::Dispatch(m);
    }
}

} // namespace bars
