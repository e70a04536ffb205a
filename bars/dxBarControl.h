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
#include "bars/BarPainterSites.h"
#include "bars/dxBarItemControl.h"
#include "platform/vcl/CustomControl.h"
#include "platform/classes/WeakLink.h"

#include <memory>

namespace bars {

class TdxBarItemLinks;
class TdxBarItemLink;
class TdxBarManager;
class TdxBarShadow;

// Makes a bar window repaint its whole bar.
inline constexpr win::UINT WM_REPAINTBAR = 0x8065;

// The menus of the current chain show their hidden entries (personalised menus): set by an
// expansion, reset when the first window of a new chain becomes active.
bool MenusExpanded();
void SetMenusExpanded(bool value);

class TCustomdxBarControl : public vcl::TCustomControl, public TdxBarWindowPainterSite {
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
    // This window is reached by walking up the parent bars from `bar` (bar itself counts).
    bool IsChildBar(const TCustomdxBarControl* bar) const;
    // The window at the top of the chain this window hangs in.
    TCustomdxBarControl* RootBar() const;
    // Double buffering while a picture or a native background shows through (IsTransparent).
    void UpdateDoubleBuffered();
    // The frame is painted again at once (WM_NCPAINT), the client area invalidated.
    void FullInvalidate();

    // The height of the digit zero in the window's font plus 6; item heights derive from it.
    int TextSize() const { return textSize_; }
    // TextSize div 5, at least 4: the small arrows of the item controls.
    int ArrowSize() const { return arrowSize_; }
    // The width of a button's drop-down arrow part (set by menus).
    int DropDownArrowWidth() const { return dropDownArrowWidth_; }
    // The height of edit and combo fields and the width of a combo's arrow part, from the edit
    // font.
    int EditTextSize() const { return editTextSize_; }
    int ComboBoxArrowWidth() const { return comboBoxArrowWidth_; }
    virtual void CalcDrawingConsts();
    // The font of the window's edit and combo fields: the manager's.
    win::HFONT EditFontHandle() const override;
    // The menu of the quick customizing window's "Add or Remove Buttons" entry.
    bool IsInternal() const override;

    // The control of the selected link, or null; selecting repaints the old and new rows.
    TdxBarItemControl* SelectedControl() const;
    TdxBarItemLink* SelectedLink() const { return selectedLink_.Get(); }
    virtual void SetSelectedLink(TdxBarItemLink* link);
    // Keyboard selection closes what the old selection opened; mouse selection lets the new
    // control activate itself (a sub-menu entry opens its menu after the hover delay).
    virtual void SetKeySelectedItem(TdxBarItemControl* control);
    void SetMouseSelectedItem(TdxBarItemControl* control);
    void SetKeySelectedLink(TdxBarItemLink* link);
    // The next (previous) link after `link` whose control can be selected, wrapping around once;
    // null when there is none. Without a link both directions start at the first.
    TdxBarItemLink* NextSelectable(TdxBarItemLink* link, bool forward) const;

    // The window's entries are rearranged rather than run: its manager is customizing. The
    // framework's own popups answer false, so that they work in customizing mode.
    virtual bool GetIsCustomizing() const;

    // The window has the keyboard (is the framework's active bar window, or a parent of it).
    bool IsActive() const { return isActive_; }
    virtual void SetIsActive(bool value);

    // The state of the window's mark (a toolbar's more-buttons mark, a menu's expand mark).
    TdxBarMarkState MarkState() const { return markState_; }
    virtual void SetMarkState(TdxBarMarkState state) { markState_ = state; }
    virtual bool MarkExists() const { return false; }

    // The screen rectangle of the element that opened the window; empty for toolbars and for
    // menus opened at a point.
    const win::RECT& OwnerBounds() const { return ownerBounds_; }
    void SetOwnerBounds(const win::RECT& r) { ownerBounds_ = r; }
    // The window that holds the owner element (the bar window of the entry that opened this
    // menu); null while OwnerBounds is empty or once that window is gone.
    virtual vcl::TWinControl* GetOwnerControl() const;
    void SetOwnerControl(vcl::TWinControl* control) { ownerControl_ = control; }
    // The window touches its owner element along an edge (a menu dropped from a button).
    bool IsLinkedToOwner() const;
    // The one-pixel piece of the window's edge that touches the owner element, in window
    // coordinates or, with `screen`, one pixel outward in screen coordinates; empty when the
    // window is not linked to its owner.
    win::RECT GetOwnerLinkBounds(bool screen) const;

    // The window's drop shadow (dxBarShadow.h): laid out again whenever the window moves or
    // resizes, shown while GetIsShadowVisible says so.
    TdxBarShadow* Shadow() const { return shadow_.get(); }
    // The painter gives the window a shadow.
    bool HasShadow();
    virtual bool GetIsShadowVisible();
    // Lays the shadow out around the window (and its owner element, when linked to it).
    void ResizeShadow();

    // The last mouse position handled, in screen coordinates; (-1, -1) when none.
    win::POINT LastMousePos() const { return lastMousePos_; }
    // The next mouse move counts as a new one, wherever it is.
    void ForgetLastMousePos() { lastMousePos_ = { -1, -1 }; }
    // A move to the position already handled changes nothing.
    virtual bool NotHandleMouseMove(win::POINT screen) const;

    // The bar window under the cursor is this one.
    bool WantMouse() const;

    // The toolbar entry held pressed with the mouse captured, from its button-down to the
    // release; null otherwise. MouseOnPressedItem: the pointer is over it now.
    TdxBarItemControl* PressedItem() const;
    // The next button-down is ignored and the next release swallowed: the press that closed a
    // menu of this window's (on the entry or mark that opened it) must not open it again.
    bool IgnoreMouseUp() const { return ignoreMouseUp_; }
    void SetIgnoreMouseUp(bool v) { ignoreMouseUp_ = v; }
    bool MouseOnPressedItem() const { return pressedItem_ && mouseOnPressedItem_; }

    // The link whose control's rectangle holds the client point, or null.
    TdxBarItemLink* ItemLinkAt(win::POINT p) const;

    // Whether a click on an entry closes the window (true for menus).
    virtual bool HideOnClick() const { return false; }
    // Closes this window (a menu frees itself) and the whole chain of its parent menus.
    virtual void Hide() { }
    virtual void HideAll();

    // The selected control is enabled and takes the key itself (it ran its KeyDown).
    bool SelectedItemWantsKey(win::WPARAM key);

    // A key the thread hook sent while this window is active (bar windows never have the focus);
    // true when it was used.
    virtual bool DoKeyDown(win::WPARAM key);

    // Lays the controls out again and repaints.
    virtual void RepaintBar();

    // Fills a rectangle (a region) of the window's background through the painter; `shifted`
    // moves the pattern's origin by the client area's offset.
    virtual void FillBackground(win::HDC dc, const win::RECT& r, win::HBRUSH brush, vcl::TColor color, bool shifted);
    void FillBackgroundRgn(win::HDC dc, win::HRGN region, win::HBRUSH brush, bool shifted);
    // Offset of the client area inside the window.
    virtual win::POINT NCOffset() const { return { 0, 0 }; }

    void Dispatch(vcl::TMessage& message) override;
    // Before the window's handle goes: window-backed controls let go of their own windows.
    void BeforeDestroyHandle();


protected:
    void CreateParams(vcl::TCreateParams& params) override;
    // Customizing mode rebuilds the controls of every bar window of its manager.
    friend class TdxBarManager;
    // Builds one control for each visible link (a link keeps its control while the window exists).
    virtual void CreateControls();
    virtual void DestroyControls();
    virtual void CalcControlsPositions() { }
    void InvalidateLink(TdxBarItemLink* link);
    // The window stops showing its links (they may be freed before the window is).
    void DetachItemLinks();
    // Focus and activation: the window never keeps either.
    void HandleSetFocus();
    void UpdateControlStyle();
    // The window is a menu: Up and Down move the selection (on toolbars Left and Right do).
    virtual bool IsVerticalMenu() const { return false; }
    // Moves the keyboard selection; a selection of the accelerator `key` (a letter or digit),
    // with a single match, carries the entry out. True when the key was used.
    bool SelectByAccelerator(win::WPARAM key);
    // A hidden entry's accelerator was pressed: menus show their hidden entries.
    virtual void AcceleratorOfHiddenEntry() { }
    virtual void DblClickOnItem(TdxBarItemControl* control);
    // Mouse messages reach only the active chain while some bar window is active.
    bool MouseBlockedByOtherChain() const;
    void SetLastMousePos(win::POINT p) { lastMousePos_ = p; }
    bool UpdateLock() const { return updateLock_; }
    void SetUpdateLock(bool v) { updateLock_ = v; }
    void SetDrawingConsts(int textSize, int dropDownArrowWidth)
    {
        textSize_ = textSize;
        dropDownArrowWidth_ = dropDownArrowWidth;
    }

    virtual void DoMouseMove(win::POINT p);
    virtual void DoLButtonDown(win::POINT p);
    // The press went to something other than an entry (a menu's mark): its release chooses none.
    void ForgetPress() { pressedHere_ = false; }
    virtual void DoLButtonUp(win::POINT p);
    virtual void DoMouseLeave();
    // A hit test that ends the watch for the pointer leaving: any result but the client area.
    virtual bool CanFinishMouseTracking(const vcl::TMessage& hitTest) const;
    // The mouse capture went elsewhere: a press that held it is over.
    virtual void CaptureLost();
    // Customizing mode (dxBarControlCustomizing.cpp): a press on an entry selects it and arms a
    // drag that starts once the pointer leaves the system's drag rectangle; each answers whether
    // it took the message.
    bool CustomizingLButtonDown(win::POINT p);
    bool CustomizingMouseMove(win::POINT p);
    bool CustomizingLButtonUp();
    void CustomizingRButtonDown(win::POINT p);
    bool DragPending() const { return dragPending_; }
    // The frame around the entry selected (or dragged) in customizing mode, over its painting.
    void DrawSelectedItem(win::HDC dc, TdxBarItemControl* control);
    // Passes a press or release beside an edit field's window on to that window.
    void ForwardToWindow(TdxBarItemControl* control, win::UINT message, win::POINT p);
    // Toolbar windows hold the mouse for an entry pressed on them, so that only a release on
    // that entry runs it; menus choose whatever entry the release falls on.
    virtual bool CapturesPressedItem() const { return false; }

private:
    // The selected control is an edit field being typed in.
    bool SelectedWindowFocused() const;
    // The window's long hint follows the selection (and the application's, under a popup menu).
    void UpdateLongHint(TdxBarItemControl* control, TdxBarManager* manager);
    // A release chooses an entry only after a press in this window: the release of the press
    // that opened the menu may fall on an entry and must not choose it.
    bool pressedHere_ = false;
    // The pressed entry's link: the control may be rebuilt or freed by what the press runs.
    vcl::TWeakLink<TdxBarItemLink> pressedItem_;
    bool mouseOnPressedItem_ = false;
    bool ignoreMouseUp_ = false;
    bool dragPending_ = false;
    win::POINT downPoint_ {};
    TBarControlHandle barHandle_ = 0;
    TdxBarItemLinks* itemLinks_;
    TBarControlHandle parentBar_ = 0;
    TBarControlHandle childBar_ = 0;
    // The active bar window when this one became active; it is active again when this one stops.
    TBarControlHandle prevActiveBar_ = 0;
    vcl::TWeakLink<TdxBarItemLink> selectedLink_;
    bool isActive_ = false;
    bool updateLock_ = false;
    int textSize_ = 0;
    int arrowSize_ = 4;
    int dropDownArrowWidth_ = 0;
    int editTextSize_ = 0;
    int comboBoxArrowWidth_ = 0;
    TdxBarMarkState markState_ = msNone;
    win::RECT ownerBounds_ {};
    vcl::TWeakLink<vcl::TWinControl> ownerControl_;
    std::unique_ptr<TdxBarShadow> shadow_;
    win::POINT lastMousePos_ { -1, -1 };
};

} // namespace bars
