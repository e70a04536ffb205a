#pragma once

// The first entry of an MDI frame's main menu bar while its active child is maximised: it stands
// for the child's system menu. It shows the child's small icon; opening it builds its sub-menu
// from the child's system menu (texts, short cuts, states, separators, the system's close,
// restore, maximise and minimise glyphs), and a chosen entry sends its command to the child as
// WM_SYSCOMMAND; a double click on the icon sends the menu's default command. The frame's manager
// makes it in the framework's internal item list and frees it with that list.
//
// User-interface thread only.

#include "bars/dxBarSubItem.h"
#include "bars/dxBarSubItemControl.h"
#include "platform/base/Types.h"

namespace bars {

class TSystemMenuSubItem : public TCustomdxBarSubItem {
    VCL_DECLARE_CLASS(TSystemMenuSubItem, TCustomdxBarSubItem)
    explicit TSystemMenuSubItem(vcl::TComponent* owner);
    static void Publish(vcl::TPublisher<TSystemMenuSubItem>&) { }

    // The MDI child whose system menu the entry stands for.
    win::HWND Window() const { return window_; }
    void SetWindow(win::HWND window) { window_ = window; }

    // Opening the sub-menu builds it anew from the window's system menu.
    void DirectClick() override;
    void BuildSystemMenu();

private:
    win::HWND window_ {};
};

// Fills subItem's links with items built from the menu's entries (sub-menus recursively); the
// items go into the internal item list. Command entries send WM_SYSCOMMAND to root's Window.
void BuildFromMenu(TCustomdxBarSubItem* subItem, win::HMENU menu, TSystemMenuSubItem* root);

// The glyph the system shows for one of its item bitmaps (close, restore, maximise, minimise):
// the program's bitmap of that name when it has one, else ours (16 pixels wide). False for other
// bitmaps.
bool LoadSystemMenuGlyph(win::HBITMAP itemBitmap, vcl::TBitmap* glyph);

class TSystemMenuSubItemControl : public TdxBarSubItemControl {
public:
    using TdxBarSubItemControl::TdxBarSubItemControl;
    static TdxBarItemControlClass StaticControlClass();

    bool CanCustomize() const override { return false; }
    bool CanSelect() const override;
    int Width(TdxBarPaintType type) const override;
    int Height(TdxBarPaintType type) const override;
    bool IsExpandable() const override { return false; }
    // The menu opens at the icon without joining it.
    bool HasShadow() const override { return false; }
    void Paint(vcl::TCanvas* canvas, const win::RECT& r, TdxBarPaintType type, bool selected) const override;
    bool WantsDblClick() const override { return true; }
    void DblClick() override;
};

} // namespace bars
