/*
 * Shows pop-up menus and tests their shortcut keys whatever their kind, trying IcxPopupMenu before
 * a TPopupMenu. It also estimates a pop-up menu's height by measuring its items with the screen's
 * menu font.
 */
#include "lookandfeel/cxPopupMenus.h"

#include "lookandfeel/cxControlUtils.h"
#include "platform/gdi/Dc.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Screen.h"
#include "platform/win/Paint.h"

namespace lookandfeel {

bool ShowPopupMenu(vcl::TComponent* caller, vcl::TComponent* popupMenu, int x, int y)
{
    if (auto* own = dynamic_cast<IcxPopupMenu*>(popupMenu)) {
        own->Popup(x, y);
        return true;
    }
    auto* menu = dynamic_cast<vcl::TPopupMenu*>(popupMenu);
    // A TPopupMenu without AutoPopup, a null component or any other kind of component is not
    // shown, and false is returned.
    if (menu && menu->AutoPopup()) {
        menu->SetPopupComponent(caller);
        menu->Popup(x, y);
        return true;
    }
    return false;
}

bool ShowPopupMenuFromCursorPos(vcl::TComponent* caller, vcl::TComponent* popupMenu)
{
    const win::POINT p = GetMouseCursorPos();
    return ShowPopupMenu(caller, popupMenu, p.x, p.y);
}

bool IsPopupMenuShortCut(vcl::TComponent* popupMenu, vcl::TMessage& message)
{
    if (auto* own = dynamic_cast<IcxPopupMenu*>(popupMenu))
        return own->IsShortCutKey(message);
    auto* menu = dynamic_cast<vcl::TPopupMenu*>(popupMenu);
    // A menu with no items never claims a shortcut.
    if (menu && menu->Items() && menu->Items()->Count() > 0)
        return menu->IsShortCut(message.WParam, message.LParam);
    return false;
}

int GetPopupMenuHeight(vcl::TPopupMenu* popupMenu)
{
    // A null window handle gives the screen's DC, which is lent to a temporary canvas for
    // measuring.
    const win::HDC screen = win::GetDC(win::HWND {});
    auto canvas = vcl::MakeOwned<vcl::TCanvas>();
    canvas->SetHandle(screen);
    if (vcl::Screen() && vcl::Screen()->MenuFont())
        canvas->Font()->Assign(vcl::Screen()->MenuFont());
    // "Qg" has both an ascender and a descender, so the text height covers the full line, and 4 is
    // added for padding.
    const int defaultHeight = canvas->TextHeight("Qg") + 4;
    int height = 0;
    vcl::TMenuItem* items = popupMenu ? popupMenu->Items() : nullptr;
    for (int i = 0; items && i < items->Count(); ++i) {
        vcl::TMenuItem* item = items->Items(i);
        if (!item->Visible())
            continue;
        // Owner-drawn menus and items with an image are measured by the item itself, starting from
        // the default height.
        if (popupMenu->OwnerDraw() || item->ImageIndex() >= 0) {
            int w = 0, h = defaultHeight;
            item->MeasureItem(canvas.get(), w, h);
            height += h;
        } else {
            height += defaultHeight;
        }
    }
    // The handle is detached before the DC is released, so the canvas is never left holding a
    // released DC.
    canvas->SetHandle(win::HDC {});
    win::ReleaseDC(win::HWND {}, screen);
    // For example, with a text height of 13, three visible plain items give 3 × 17 + 4 = 55; a
    // null menu gives 4.
    return height + 4;
}

} // namespace lookandfeel
