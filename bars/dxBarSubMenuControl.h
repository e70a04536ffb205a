#pragma once

// The window of every drop-down menu: a borderless topmost popup that lays its links out in one
// column from a first visible row, kept inside the work area of its monitor (flipped over the
// element it opened from, or shifted), scrolled by arrows when it is cut, selected with the mouse
// and the keys and chosen with a mouse release or Enter. A personalised menu first shows its
// recent entries and an expand mark, and expands (re-created in place) from the mark, its timers
// or the keys; a menu can open animated. All drawing goes through the manager's painter. Closing
// frees the window; the notifications tell its creator (a popup menu) when it has shown and
// when it has closed.
//
// User-interface thread only. A menu closed from inside one of its own window messages (a click
// on an entry) is freed once that message has been handled. Every entry point that touches the
// window while its opening animation runs first ends the animation (WaitMenuAnimation).

#include "bars/BarPainterSites.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarManager.h"
#include "platform/classes/Events.h"

#include <vector>

namespace bars {

class TCustomdxBarContainerItem;
class TdxBarPopupMenu;

// Where a menu of size (width, height) opened at (left, top) goes inside the work area `area`:
// beside an element ownerWidth wide it flips to the element's other side when that side has more
// room, below an element ownerHeight high it flips above it likewise, opened at a point it opens
// upward when there is room; otherwise it is shifted in and, where nothing helps, cut.
struct TdxSubMenuPlacement {
    int left = 0;
    int top = 0;
    int height = 0;
    bool flippedLeft = false;
    bool flippedUp = false;
};
TdxSubMenuPlacement PlaceSubMenu(
    int left, int top, int width, int height, int ownerWidth, int ownerHeight, const win::RECT& area);

// Timer identifiers of a menu window.
inline constexpr win::UINT_PTR kSubMenuScrollTimer = 1;
inline constexpr win::UINT_PTR kSubMenuHighlightMarkTimer = 2;
inline constexpr win::UINT_PTR kSubMenuExpandTimer = 3;
inline constexpr win::UINT kSubMenuScrollInterval = 80;

class TdxBarSubMenuControl : public TCustomdxBarControl, public TdxBarSubMenuPainterSite {
    VCL_DECLARE_CLASS(TdxBarSubMenuControl, TCustomdxBarControl)
    explicit TdxBarSubMenuControl(TdxBarItemLinks* links);
    ~TdxBarSubMenuControl() override;

    // Width (height) of the element the menu opened beside; both 0 for a menu opened at a point.
    int OwnerWidth() const { return ownerWidth_; }
    int OwnerHeight() const { return ownerHeight_; }
    void SetOwnerSize(int width, int height)
    {
        ownerWidth_ = width;
        ownerHeight_ = height;
    }
    virtual bool GetIsContextMenu() const;
    win::HWND OwnerWindow() const { return ownerWindow_; }
    void SetOwnerWindow(win::HWND wnd) { ownerWindow_ = wnd; }
    // The creator asks for an opening animation (the manager's MenuAnimations chooses which).
    bool Animate() const { return animate_; }
    void SetAnimate(bool v) { animate_ = v; }
    TdxBarMenuAnimations AnimationKind() const { return animationKind_; }

    // The painter's frame width and the height of a group separator.
    int BorderSize() const;
    int BeginGroupSize() const;
    // Width of the side bar strip along the left edge (its popup menu's or sub item's BarSize).
    int BarSize() const;
    int MarkHeight() const override { return markHeight_; }
    int NormalItemHeight() const { return normalItemHeight_; }
    void CalcDrawingConsts() override;
    // The parent bar window's edit font; a menu of its own uses its font (its popup menu's or
    // the manager's).
    win::HFONT EditFontHandle() const override;

    // Scrolling: the first visible row shown, how many rows the last layout placed, the arrows.
    int TopIndex() const override { return topIndex_; }
    void SetTopIndex(int value);
    int GetMaxVisibleCount() const { return maxVisibleCount_; }
    bool UpArrowExists() const override;
    bool DownArrowExists() const override;
    int VisibleCount() const;
    bool ScrollTimerRunning() const { return scrollTimer_ != 0; }
    // Hit tests of the cursor position.
    bool MouseOnUpArrow() const;
    bool MouseOnDownArrow() const;
    bool MouseOnMark() const;

    // Personalised menus.
    bool ExtendedView() const;
    void SetRecentItemCount();
    bool MarkExists() const override;
    win::RECT MarkRect() const;
    void SetMarkState(TdxBarMarkState state) override;
    void ExpandMenu();
    void SetExpandMenuTimer(win::UINT interval, bool expand);
    void KillExpandMenuTimer();
    // The running expand timer's identifier (kSubMenuHighlightMarkTimer or kSubMenuExpandTimer),
    // 0 when none runs.
    win::UINT_PTR ExpandTimer() const { return expandTimer_; }
    // The background of entries that are not recent, lighter than the button face.
    win::HBRUSH LightBrush() const { return lightBrush_; }
    // The row of the control is a hidden entry shown by an expanded menu / the first row of a
    // run of the other kind.
    bool IsNonRecentRow(const TdxBarItemControl* control) const;
    bool IsBlockStartRow(const TdxBarItemControl* control) const;

    // Lays the entries out, places the window at (Left, Top) moved into the work area, and shows
    // it without taking the activation.
    void Show();
    void Hide() override;
    bool HideOnClick() const override { return true; }
    // The shadow waits for the opening animation to end.
    bool GetIsShadowVisible() override { return !animating_ && TCustomdxBarControl::GetIsShadowVisible(); }
    bool DoKeyDown(win::WPARAM key) override;
    // Selecting scrolls just far enough for the entry to show, and re-arms the expand timers.
    void SetSelectedLink(TdxBarItemLink* link) override;
    void RepaintBar() override;
    // Lays the entries out again at once (RepaintBar waits for the message loop). The caller
    // must not be a control of this window: the rebuild frees every control.
    void Rebuild();
    void SetIsActive(bool value) override;

    // The opening animation draws the finished menu from this picture of its client area.
    void PaintClientTo(win::HDC dc);
    bool Animating() const { return animating_; }
    void SetAnimating(bool v) { animating_ = v; }
    bool IsUpdateLocked() const { return UpdateLock(); }
    void FillBackground(win::HDC dc, const win::RECT& r, win::HBRUSH brush, vcl::TColor color, bool shifted) override;

    // The sub-item entry of the parent menu that opened this menu, or null; while the mouse is
    // in this menu the parent keeps that entry selected.
    TdxBarItemControl* SubItemControl() const;
    void SetSubItemControl(TdxBarItemControl* control);

    // The detach caption: a strip above the rows of a menu whose sub-item is detachable. Dragged
    // off, it tears the menu off as the sub-item's detaching toolbar, floating under the pointer.
    bool Detachable() const override;
    // Half the text height, odd so that the stripes painted on it end as they start.
    int GetDetachCaptionSize() const override { return detachCaptionSize_; }
    // In window coordinates (the strip lies in the non-client area).
    win::RECT DetachCaptionRect() const override;
    int DetachCaptionAreaSize() const;
    bool DetachCaptionSelected() const override { return detachCaptionSelected_; }
    void SetDetachCaptionSelected(bool value);
    bool MouseOnDetachCaption() const;
    // The toolbar the menu becomes, or null.
    TdxBar* GetDetachingBar() const;
    bool CanDetach() const;
    // The drag that tears the menu off; runs its own message loop until the button is released,
    // Esc is pressed or the pointer comes back over the caption. The menu closes (and is freed
    // once idle) during the drag, which relies on nothing of it after that.
    void DoDetachMenu();

    vcl::TNotifyEvent OnPopup, OnCloseUp;

    // What the painters ask of the menu (BarPainterSites.h).
    int GetBarSize() const override { return BarSize(); }
    // The popup menu's BackgroundBitmap when it has one, else the manager's sub-menu background;
    // null when neither has pixels.
    vcl::TBitmap* BackgroundBitmap() const override;
    bool IsTransparent() const override { return BackgroundBitmap() != nullptr; }
    TdxBarMarkState MarkState() const override { return TCustomdxBarControl::MarkState(); }
    int MarkArrowSize() const override;
    win::HBRUSH NonRecentBrush() const override { return lightBrush_; }
    bool PaintingNonRecent() const override { return paintingNonRecent_; }
    TdxBarItemControl* VisibleControl(int index) const override;
    win::RECT ItemRectEx(TdxBarItemControl* control) const override;
    win::RECT OwnerLinkBounds() const override;

    void Dispatch(vcl::TMessage& message) override;

protected:
    void CreateParams(vcl::TCreateParams& params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void WndProc(vcl::TMessage& message) override;
    void CalcControlsPositions() override;
    void Paint() override;
    bool IsVerticalMenu() const override { return true; }
    void AcceleratorOfHiddenEntry() override;
    void DoMouseMove(win::POINT p) override;
    void DoLButtonDown(win::POINT p) override;
    void DoMouseLeave() override;
    // A container item that stays in the menu at run time (HideWhenRun false) puts its entries
    // right below its own row while the controls exist, and takes them away with the controls.
    void CreateControls() override;
    void DestroyControls() override;

private:
    // The window's font: its parent bar's, else its popup menu's, else its manager's.
    void TakeFont();
    // The strip of BarSize pixels at the left of the item area r: its owner paints it.
    void PaintBarStrip(const win::RECT& r);
    TdxBarPopupMenu* OwnerPopupMenu() const;
    // Lays out from TopIndex; with `size` it measures the window instead (no height limit).
    void Layout(win::POINT* size);
    void SetSizeAndCheckBounds(bool& flippedLeft, bool& flippedUp);
    void PaintRow(win::HDC dc, TdxBarItemLink* link, win::HBRUSH brush);
    void DoTimer(win::UINT_PTR id);
    void StartScrolling();
    void ScrollTick();
    void EndScrolling();
    void KillScrollTimer();
    void ChooseAnimation();
    void CreateLightBrush();
    void DestroyLightBrush();
    win::POINT CursorClient() const;
    void FreeWhenIdle();

    int ownerWidth_ = 0;
    int ownerHeight_ = 0;
    win::HWND ownerWindow_;
    bool animate_ = true;
    bool animating_ = false;
    bool expanding_ = false;
    bool paintingNonRecent_ = false;
    bool hiding_ = false;
    int dispatchDepth_ = 0;
    bool freePending_ = false;
    bool rebuildPending_ = false;
    TdxBarMenuAnimations animationKind_ = maNone;
    int markHeight_ = 0;
    int detachCaptionSize_ = 0;
    bool detachCaptionSelected_ = false;
    int normalItemHeight_ = 19;
    int savedLeft_ = 0;
    int savedTop_ = 0;
    int topIndex_ = 0;
    int maxVisibleCount_ = 0;
    win::RECT firstRow_ {};
    win::RECT lastRow_ {};
    win::UINT_PTR scrollTimer_ = 0;
    win::UINT_PTR expandTimer_ = 0;
    win::HBRUSH lightBrush_ {};
    struct RowFlags {
        const TdxBarItemControl* control;
        bool nonRecent;
        bool blockStart;
    };
    std::vector<RowFlags> rowFlags_;
    vcl::TWeakLink<TdxBarItemLink> subItemLink_;
    // The containers whose entries follow their rows, by the rows' positions, lowest first.
    struct InlinedContainer {
        vcl::TWeakLink<TCustomdxBarContainerItem> item;
        int index;
    };
    std::vector<InlinedContainer> inlined_;
    bool containerExpanding_ = false;
};

} // namespace bars
