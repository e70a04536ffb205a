#pragma once

// Bindings of popup menus to controls: a right click, the Apps key or Shift+F10 on a bound
// control (or, with ProcessChildren, on any control inside it) opens the bound menu, and the
// menu's shortcuts work while such a control has the focus. The thread hooks ask the links of the
// focused control's manager. User-interface thread only.

#include "platform/rtl/ShortCuts.h"
#include "platform/classes/Collection.h"
#include "platform/classes/PropInfo.h"
#include "platform/base/Types.h"

#include <functional>

namespace vcl {
class TWinControl;
}

namespace bars {

class TdxBarManager;
class TdxBarPopupMenu;
class TdxBarPopupMenuLink;

// X and Y are in the control's client coordinates (-1 from the keyboard); the handler may move
// the point or forbid the menu.
using TdxBarPopupMenuLinkActionEvent
    = std::function<void(TdxBarPopupMenuLink* sender, int& x, int& y, bool clickedByMouse, bool& allowPopup)>;

class TdxBarPopupMenuLink : public vcl::TCollectionItem {
    VCL_DECLARE_CLASS(TdxBarPopupMenuLink, vcl::TCollectionItem)
    explicit TdxBarPopupMenuLink(vcl::TCollection* collection);
    static void Publish(vcl::TPublisher<TdxBarPopupMenuLink>& p);
    // From another link: the control and the menu become the components of the same names on
    // this manager's form (none when the source has none); a component of another class there
    // raises EComponentError.
    void Assign(const rtl::TPersistent* source) override;

    TdxBarManager* BarManager() const;
    vcl::TWinControl* Control() const { return control_; }
    // A control on a form with another manager is not taken.
    void SetControl(vcl::TWinControl* control);
    TdxBarPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TdxBarPopupMenu* menu);
    bool ProcessChildren() const { return processChildren_; }
    void SetProcessChildren(bool v) { processChildren_ = v; }
    TdxBarPopupMenuLinkActionEvent OnAction;

    // wnd: the window clicked or with the focus; p: the screen point, (-1, -1) from the keyboard.
    // True when the menu was allowed (or the control's context-popup event handled the request).
    bool DoAction(win::HWND wnd, win::POINT p);
    bool IsShortCut(rtl::TShortCut shortCut);

private:
    vcl::TWinControl* control_ = nullptr;
    TdxBarPopupMenu* popupMenu_ = nullptr;
    bool processChildren_ = true;
};

class TdxBarPopupMenuLinks : public vcl::TCollection {
    VCL_DECLARE_CLASS(TdxBarPopupMenuLinks, vcl::TCollection)
    explicit TdxBarPopupMenuLinks(TdxBarManager* manager);

    TdxBarManager* BarManager() const { return manager_; }
    TdxBarPopupMenuLink* Add() { return static_cast<TdxBarPopupMenuLink*>(vcl::TCollection::Add()); }
    TdxBarPopupMenuLink* Items(int i) const { return ItemAs<TdxBarPopupMenuLink>(i); }

    // The links of the control first, then those with ProcessChildren of each ancestor in turn;
    // the first that answers ends the search.
    bool DoAction(vcl::TWinControl* control, win::HWND wnd, win::POINT p);
    bool IsShortCut(vcl::TWinControl* control, rtl::TShortCut shortCut);
    // A component going away leaves every link.
    void ComponentRemoved(const vcl::TComponent* component);

private:
    bool Walk(vcl::TWinControl* control, const std::function<bool(TdxBarPopupMenuLink*)>& ask);

    TdxBarManager* manager_;
};

} // namespace bars
