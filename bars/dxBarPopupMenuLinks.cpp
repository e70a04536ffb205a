/*
 * A collection, owned by a bar manager, of links that each bind a windowed control to a popup
 * menu. Walk asks the control's own links first and then, ancestor by ancestor, the links marked
 * ProcessChildren, stopping at the first link that answers true; DoAction and IsShortCut both use
 * it. A link's DoAction works out the point, gives the control's OnContextPopup and then the
 * link's OnAction a chance, and finally focuses the window and pops up the menu. SetControl and
 * SetPopupMenu register the manager for free notifications, and ComponentRemoved then clears the
 * freed component from every link.
 */
#include "bars/dxBarPopupMenuLinks.h"

#include "bars/dxBarManager.h"
#include "bars/dxBarPopupMenu.h"
#include "platform/classes/ClassFactory.h"
#include "platform/rtl/Exceptions.h"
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

void TdxBarPopupMenuLink::Publish(vcl::TPublisher<TdxBarPopupMenuLink>& p)
{
    using L = TdxBarPopupMenuLink;
    p.Property("Control", &L::Control, &L::SetControl);
    p.Property("PopupMenu", &L::PopupMenu, &L::SetPopupMenu);
    p.Property("ProcessChildren", &L::ProcessChildren, &L::SetProcessChildren).Default(true);
    p.Event("OnAction", [](const L& l) { return l.OnAction; },
        [](L& l, TdxBarPopupMenuLinkActionEvent e) { l.OnAction = std::move(e); });
}

namespace {

// The component of the source's name on the manager's form, of the class the link needs.
template<class T> T* SameNamed(TdxBarManager* manager, const vcl::TComponent* source)
{
    if (!source)
        return nullptr;
    vcl::TComponent* form = manager ? manager->MainForm() : nullptr;
    // Lookup is by the source's name on the manager's main form; without a manager, a form or a
    // component of that name, the result is null.
    vcl::TComponent* found = form ? form->FindComponent(source->Name()) : nullptr;
    if (!found)
        return nullptr;
    auto* typed = dynamic_cast<T*>(found);
    if (!typed)
        throw rtl::EComponentError("\"" + source->Name() + "\" is not a " + T::StaticClass()->ClassName());
    return typed;
}

} // namespace

void TdxBarPopupMenuLink::Assign(const rtl::TPersistent* source)
{
    const auto* other = dynamic_cast<const TdxBarPopupMenuLink*>(source);
    if (!other) {
        vcl::TCollectionItem::Assign(source);
        return;
    }
    // Both lookups run before either setter, so a raise from the second leaves the link unchanged.
    vcl::TWinControl* control = SameNamed<vcl::TWinControl>(BarManager(), other->Control());
    TdxBarPopupMenu* menu = SameNamed<TdxBarPopupMenu>(BarManager(), other->PopupMenu());
    SetControl(control);
    SetPopupMenu(menu);
    SetProcessChildren(other->ProcessChildren());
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
        // A control with no parent form, or on a form without a manager, is still accepted.
        if (formManager && formManager != BarManager())
            control = nullptr;
    }
    if (control_ == control)
        return;
    control_ = control;
    // The manager is told when the control is freed and can then clear it through
    // ComponentRemoved.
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
    // One queued WM_CONTEXTMENU for wnd is removed before the menu is handled.
    win::PeekMessage(&pending, wnd, win::WM_CONTEXTMENU, win::WM_CONTEXTMENU, win::PM_REMOVE);
    // An x of -1 is the keyboard form of a context request.
    const bool byMouse = p.x != -1;
    win::POINT q { -1, -1 };
    // For a mouse request p becomes wnd-client and q the same point in the control's client. For
    // the keyboard, HideCaret succeeds only when wnd has a caret, so the caret is shown again and
    // its position used; otherwise p is the client origin and q stays (-1, -1).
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
    // Starts true only when a menu is bound; OnAction may change it either way.
    bool allowPopup = popupMenu_ != nullptr;
    if (OnAction && control_ && control_->HandleAllocated()) {
        // The handler sees the point in the control's coordinates and may move it, then it is
        // mapped back; e.g. a control at (10, 20) in wnd turns (50, 60) into (40, 40).
        win::MapWindowPoints(wnd, control_->WindowHandle(), &p, 1);
        OnAction(this, p.x, p.y, byMouse, allowPopup);
        win::MapWindowPoints(control_->WindowHandle(), wnd, &p, 1);
    }
    // allowPopup alone is not enough because a handler may set it without a menu; the result is
    // still true then, which ends the search.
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
        // The handler is asked as for a keyboard request at (-1, -1), so it may forbid the menu's
        // shortcuts too.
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
    // The control's own links answer whatever their ProcessChildren is.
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
    // At design time no context menu opens.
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
        // Both fields are checked on every link, since one component can be bound in many links.
        if (link->Control() == component)
            link->SetControl(nullptr);
        if (link->PopupMenu() == component)
            link->SetPopupMenu(nullptr);
    }
}

} // namespace bars
