#pragma once

// The base of every bar window (toolbars and menus): a window of the class framework that shows
// the links of one link collection through their item controls, knows which control is
// selected, takes the keys that the thread hooks hand it while it is the active bar window, and
// closes itself and its chain of child menus. It never takes the activation.
//
// User-interface thread only. Every bar window is in the framework's list of live bar windows
// from construction to destruction (BarGlobals.h); code that calls out of a window (a click
// handler, hiding a menu) keeps its handle and tests BarControlExists before touching it again.

#include "bars/BarGlobals.h"
#include "bars/dxBarItemControl.h"
#include "platform/vcl/CustomControl.h"
#include "platform/vcl/WeakLink.h"

namespace bars {

class TdxBarItemLinks;
class TdxBarItemLink;
class TdxBarManager;

// Makes a bar window repaint its whole bar.
inline constexpr win::UINT WM_REPAINTBAR = 0x8065;

class TCustomdxBarControl : public vcl::TCustomControl {
    VCL_DECLARE_CLASS(TCustomdxBarControl, vcl::TCustomControl)
    TCustomdxBarControl(vcl::TComponent* owner, TdxBarItemLinks* links);
    ~TCustomdxBarControl() override;

    TBarControlHandle BarHandle() const { return barHandle_; }
    TdxBarItemLinks* ItemLinks() const { return itemLinks_; }
    TdxBarManager* BarManager() const;
    // The painter that measures and draws the window: its manager's, else the base painter.
    TdxBarPainterClass Painter() const;

    // The parent bar window of a child menu, and the child menu that this window opened.
    TCustomdxBarControl* ParentBar() const;
    void SetParentBar(TCustomdxBarControl* bar);
    TCustomdxBarControl* ChildBar() const;
    void SetChildBar(TCustomdxBarControl* bar);

    // The height of the digit zero in the window's font plus 6; item heights derive from it.
    int TextSize() const { return textSize_; }
    virtual void CalcDrawingConsts();

    // The control of the selected link, or null; selecting repaints the old and new rows.
    TdxBarItemControl* SelectedControl() const;
    TdxBarItemLink* SelectedLink() const { return selectedLink_.Get(); }
    void SetSelectedLink(TdxBarItemLink* link);
    // Keyboard selection closes what the old selection opened; mouse selection lets the new
    // control activate itself (a sub-menu entry opens its menu after the hover delay).
    void SetKeySelectedItem(TdxBarItemControl* control);
    void SetMouseSelectedItem(TdxBarItemControl* control);
    // The next (previous) link after `link` whose control can be selected, wrapping around once;
    // null when there is none.
    TdxBarItemLink* NextSelectable(TdxBarItemLink* link, bool forward) const;

    // The window has the keyboard (is the framework's active bar window).
    bool IsActive() const { return isActive_; }
    virtual void SetIsActive(bool value);

    // The link whose control's rectangle holds the client point, or null.
    TdxBarItemLink* ItemLinkAt(win::POINT p) const;

    // Whether a click on an entry closes the window (true for menus).
    virtual bool HideOnClick() const { return false; }
    // Closes this window (a menu frees itself) and the whole chain of its parent menus.
    virtual void Hide() { }
    virtual void HideAll();

    // A key the thread hook sent while this window is active (bar windows never have the focus);
    // true when it was used.
    virtual bool DoKeyDown(win::WPARAM key);

    // Lays the controls out again and repaints.
    virtual void RepaintBar();

    void Dispatch(vcl::TMessage& message) override;

protected:
    void CreateParams(vcl::TCreateParams& params) override;
    // Builds one control for each visible link (a link keeps its control while the window exists).
    void CreateControls();
    void DestroyControls();
    virtual void CalcControlsPositions() { }
    void InvalidateLink(TdxBarItemLink* link);
    // The window stops showing its links (they may be freed before the window is).
    void DetachItemLinks();

    virtual void DoMouseMove(win::POINT p);
    virtual void DoLButtonDown(win::POINT p);
    virtual void DoLButtonUp(win::POINT p);

private:
    // A release chooses an entry only after a press in this window: the release of the press
    // that opened the menu may fall on an entry and must not choose it.
    bool pressedHere_ = false;
    TBarControlHandle barHandle_ = 0;
    TdxBarItemLinks* itemLinks_;
    TBarControlHandle parentBar_ = 0;
    TBarControlHandle childBar_ = 0;
    // The active bar window when this one became active; it is active again when this one stops.
    TBarControlHandle prevActiveBar_ = 0;
    vcl::TWeakLink<TdxBarItemLink> selectedLink_;
    bool isActive_ = false;
    int textSize_ = 0;
};

} // namespace bars
