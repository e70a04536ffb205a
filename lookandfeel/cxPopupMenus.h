#pragma once

// Pop-up menus of any kind: a component that offers IcxPopupMenu (the toolbar framework's pop-up
// menu) pops up itself; a class-framework TPopupMenu with AutoPopup is shown for the caller.
// User-interface thread only.

#include "platform/classes/Component.h"
#include "platform/vcl/Menus.h"
#include "platform/base/Types.h"

namespace lookandfeel {

class IcxPopupMenu {
public:
    virtual ~IcxPopupMenu() = default;
    virtual bool IsShortCutKey(vcl::TMessage& message) = 0;
    virtual void Popup(int x, int y) = 0;
};

bool ShowPopupMenu(vcl::TComponent* caller, vcl::TComponent* popupMenu, int x, int y);
bool ShowPopupMenuFromCursorPos(vcl::TComponent* caller, vcl::TComponent* popupMenu);
bool IsPopupMenuShortCut(vcl::TComponent* popupMenu, vcl::TMessage& message);
// The height the menu's visible items take, with the screen's menu font.
int GetPopupMenuHeight(vcl::TPopupMenu* popupMenu);

} // namespace lookandfeel
