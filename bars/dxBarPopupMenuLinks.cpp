#include "bars/dxBarPopupMenuLinks.h"

#include "bars/dxBarManager.h"
#include "bars/dxBarPopupMenu.h"
#include "platform/vcl/ClassFactory.h"
#include "platform/vcl/Form.h"
#include "platform/win/Caret.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Window.h"

namespace bars {

VCL_IMPLEMENT_CLASS(TdxBarPopupMenuLink)
VCL_IMPLEMENT_CLASS(TdxBarPopupMenuLinks)

TdxBarPopupMenuLink::TdxBarPopupMenuLink(vcl::TCollection* collection)
    : vcl::TCollectionItem(collection)
{
}

TdxBarManager* TdxBarPopupMenuLink::BarManager() const
{
    auto* links = dynamic_cast<TdxBarPopupMenuLinks*>(Collection());
    return links ? links->BarManager() : nullptr;
}

void TdxBarPopupMenuLink::SetControl(vcl::TWinControl* control)
{
    if (control) {
        vcl::TCustomForm* form = vcl::GetParentForm(control);
        TdxBarManager* formManager = form ? GetBarManagerByForm(form) : nullptr;
        if (formManager && formManager != BarManager())
            control = nullptr;
    }
    if (control_ == control)
        return;
    control_ = control;
    if (control_ && BarManager())
        control_->FreeNotification(BarManager());
}

void TdxBarPopupMenuLink::SetPopupMenu(TdxBarPopupMenu* menu)
{
    popupMenu_ = menu;
    if (menu && BarManager())
        menu->FreeNotification(BarManager());
}

bool TdxBarPopupMenuLink::DoAction(win::HWND wnd, win::POINT p)
{
    win::MSG pending;
    win::PeekMessage(&pending, wnd, win::WM_CONTEXTMENU, win::WM_CONTEXTMENU, win::PM_REMOVE);
    const bool byMouse = p.x != -1;
    win::POINT q { -1, -1 };
    if (byMouse) {
        win::ScreenToClient(wnd, &p);
        q = p;
        if (control_ && control_->HandleAllocated())
            win::MapWindowPoints(wnd, control_->WindowHandle(), &q, 1);
    } else if (win::HideCaret(wnd)) {
        win::ShowCaret(wnd);
        win::GetCaretPos(&p);
    } else {
        p = { 0, 0 };
    }
    if (control_ && control_->OnContextPopup) {
        bool handled = false;
        control_->OnContextPopup(control_, q, handled);
        if (handled)
            return true;
    }
    bool allowPopup = popupMenu_ != nullptr;
    if (OnAction && control_ && control_->HandleAllocated()) {
        win::MapWindowPoints(wnd, control_->WindowHandle(), &p, 1);
        OnAction(this, p.x, p.y, byMouse, allowPopup);
        win::MapWindowPoints(control_->WindowHandle(), wnd, &p, 1);
    }
    if (allowPopup && popupMenu_) {
        if (win::IsWindowEnabled(wnd))
            win::SetFocus(wnd);
        win::ClientToScreen(wnd, &p);
        popupMenu_->Popup(p.x, p.y);
    }
    return allowPopup;
}

bool TdxBarPopupMenuLink::IsShortCut(rtl::TShortCut shortCut)
{
    bool allowPopup = popupMenu_ != nullptr;
    if (OnAction) {
        int x = -1, y = -1;
        OnAction(this, x, y, false, allowPopup);
    }
    return allowPopup && popupMenu_ && popupMenu_->IsShortCut(shortCut);
}

TdxBarPopupMenuLinks::TdxBarPopupMenuLinks(TdxBarManager* manager)
    : vcl::TCollection(TdxBarPopupMenuLink::StaticClass())
    , manager_(manager)
{
}

bool TdxBarPopupMenuLinks::Walk(
    vcl::TWinControl* control, const std::function<bool(TdxBarPopupMenuLink*)>& ask)
{
    if (!control)
        return false;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Control() == control && ask(Items(i)))
            return true;
    // The parent chain of a control is short; the bound guards against a cycle.
    vcl::TWinControl* ancestor = control->Parent();
    for (int depth = 0; ancestor && depth < 256; ++depth, ancestor = ancestor->Parent())
        for (int i = 0; i < Count(); ++i)
            if (Items(i)->Control() == ancestor && Items(i)->ProcessChildren() && ask(Items(i)))
                return true;
    return false;
}

bool TdxBarPopupMenuLinks::DoAction(vcl::TWinControl* control, win::HWND wnd, win::POINT p)
{
    if (manager_ && manager_->IsDesigning())
        return false;
    return Walk(control, [&](TdxBarPopupMenuLink* link) { return link->DoAction(wnd, p); });
}

bool TdxBarPopupMenuLinks::IsShortCut(vcl::TWinControl* control, rtl::TShortCut shortCut)
{
    return Walk(control, [&](TdxBarPopupMenuLink* link) { return link->IsShortCut(shortCut); });
}

void TdxBarPopupMenuLinks::ComponentRemoved(const vcl::TComponent* component)
{
    for (int i = 0; i < Count(); ++i) {
        TdxBarPopupMenuLink* link = Items(i);
        if (link->Control() == component)
            link->SetControl(nullptr);
        if (link->PopupMenu() == component)
            link->SetPopupMenu(nullptr);
    }
}

} // namespace bars
