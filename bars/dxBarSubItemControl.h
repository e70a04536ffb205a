#pragma once

// The control of a sub-menu item: it opens the sub-menu window of the item's links beside its row,
// at once on a click or on Right, and, in a menu, after dxBarWaitForSubMenuTime when the mouse
// rests on it; leaving the row closes the sub-menu after the same delay, keyboard selection and
// Esc at once. The child menu is a real bar window whose parent bar is this control's window.
//
// User-interface thread only. One control at a time waits on the hover timer (a thread timer that
// fires in the thread's message loop); a control freed while it waits cancels the timer.

#include "bars/ItemRegistry.h"
#include "bars/dxBarItemControl.h"

namespace bars {

class TCustomdxBarSubItem;
class TdxBarSubMenuControl;

class TdxBarSubItemControl : public TdxBarItemControl {
public:
    using TdxBarItemControl::TdxBarItemControl;
    ~TdxBarSubItemControl() override;

    TCustomdxBarSubItem* SubItem() const;
    // The sub-menu window of the item's links while it is open.
    virtual TdxBarSubMenuControl* GetSubMenuControl() const;
    virtual void CreateSubMenuControl();
    virtual bool HasSubMenu() const { return true; }
    // Set by the bar window on a left press; the opened sub-menu may animate then.
    bool ClickedByMouse() const { return clickedByMouse_; }
    void SetClickedByMouse(bool v) { clickedByMouse_ = v; }

    int Width(TdxBarPaintType type) const override;
    int Height(TdxBarPaintType type) const override;
    void Paint(vcl::TCanvas* canvas, const win::RECT& r, TdxBarPaintType type, bool selected) const override;

    bool CanClicked() const override { return false; }
    void ControlActivate(bool immediate) override;
    void ControlInactivate(bool immediate) override;
    void ControlClick(bool byMouse) override;
    bool IsDestroyOnClick() const override { return false; }
    bool IsExpandable() const override { return true; }
    bool WantsKey(int key) const override;
    void KeyDown(int key) override;
    bool WantsDblClick() const override;
    void GlyphChanged() override { RepaintBar(); }
    TCustomdxBarControl* GetOwnedBarControl() const override;

    static TdxBarItemControlClass StaticControlClass();

private:
    void OpenSubMenu();

    bool clickedByMouse_ = false;
};

// The control waiting on the hover timer, or null (for tests and the bar windows).
TdxBarSubItemControl* dxBarPendingSubItemControl();

} // namespace bars
