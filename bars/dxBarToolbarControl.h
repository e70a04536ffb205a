#pragma once

// The window of one toolbar (TdxBar): docked in a dock site as a child window, or floating as a
// popup owned by the form. It lays the item controls of its visible links out in one or more
// lines, reports the sizes it takes for a given width or height and per docking style, the size
// it wants when docked or floating, the more-buttons mark and the place of the MDI buttons of a
// main menu bar. The dock site and the drag loop of TdxBars size and place it.
//
// User-interface thread only. The window is made and freed by its bar's Visible; hiding the bar
// inside one of the window's own handlers frees the window, so such handlers keep its BarHandle
// and test BarControlExists before touching it again.

#include "bars/BarPainterSites.h"
#include "bars/ItemLinkOwners.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarManager.h"
#include "platform/classes/Create.h"

namespace bars {

class TdxBar;
class TdxBarEditControl;
class TdxDockCol;
class TdxDockControl;

using TdxBarMDIButtons = vcl::TSet<TdxBarMDIButton>;

// The more-buttons mark takes this many pixels at the end of a docked bar's line.
inline constexpr int kBarMarkSize = 11;

class TdxBarQuickControl;
struct TdxBarDragPosition;

class TdxBarControl : public TCustomdxBarControl, public IdxBarToolbarWindow, public TdxBarToolbarPainterSite {
    VCL_DECLARE_CLASS(TdxBarControl, TCustomdxBarControl)

    TdxBarControl(vcl::TComponent* owner, TdxBar* bar);
    ~TdxBarControl() override;

    TdxBar* Bar() const { return bar_; }
    // The dock site the window stands in (null when floating) and its docking style.
    TdxDockControl* DockControl() const { return dockControl_; }
    TdxBarDockingStyle DockingStyle() const override { return dockingStyle_; }
    // Changes the style the window lays itself out for; a change clears HasHiddenItems.
    virtual void SetDockingStyle(TdxBarDockingStyle style);
    void SetDockControl(TdxDockControl* dock) { dockControl_ = dock; }
    // The form that owns a floating window.
    virtual vcl::TCustomForm* GetMainForm() const;

    bool GetHorizontal() const { return dockingStyle_ == dsTop || dockingStyle_ == dsBottom; }
    bool GetVertical() const { return dockingStyle_ == dsLeft || dockingStyle_ == dsRight; }
    bool GetMultiLine() const;

    // Positioning by the program (loading, restoring, the drag's own placing) rather than by the
    // user; nests.
    void BeginInternal() { ++internalLockCount_; }
    void EndInternal()
    {
        if (internalLockCount_ > 0)
            --internalLockCount_;
    }
    bool GetInternallyLocked() const { return internalLockCount_ != 0; }
    // Index of the dock row holding the window and of its column; 0 when not docked.
    int GetRow() const;
    int GetCol() const;
    TdxDockCol* GetDockCol() const;

    void CalcDrawingConsts() override;
    int GetBeginGroupSize() const;
    // Only the last can-visible link's control may align itself (centre, right, client).
    bool CanAlignControl(const TdxBarItemControl* control) const;
    win::HFONT EditFontHandle() const override;

    // Sizes: client sizes for the docking style asked about.
    int GetMinWidth(TdxBarDockingStyle style);
    int GetMinHeight(TdxBarDockingStyle style);
    int GetMaxWidth(TdxBarDockingStyle style);
    int GetMaxHeight(TdxBarDockingStyle style);
    void GetSizeForWidth(TdxBarDockingStyle style, int width, win::POINT& size);
    void GetSizeForHeight(TdxBarDockingStyle style, int height, win::POINT& size);
    void GetMultiLineBarSize(TdxBarDockingStyle style, int length, win::POINT& size);
    // The outer window size wanted in that style.
    void GetTrackSize(TdxBarDockingStyle style, win::POINT& size);
    void CalcControlsPositions() override;
    // Where, inside a window of the track size for the style, the mouse holds it.
    void GetDragPointOffset(TdxBarDockingStyle style, win::POINT& offset);
    // The grab point recorded at the button-down (cursor minus window corner, window size).
    void SetDragPoint(int offsetX, int width, int offsetY, int height);

    // A drag over the bar that finds no entry under the pointer: the empty end of a line belongs
    // to the line's last entry (a drop lands after it), the space before a centred or
    // right-aligned last entry to that entry (a drop lands before it).
    void ItemAtLineEnd(win::POINT client, TdxBarDragPosition& position) const;

    // The more-buttons mark.
    bool MarkExists() const override;
    bool HasHiddenItems() const override { return hasHiddenItems_; }
    void SetHasHiddenItems(bool v) { hasHiddenItems_ = v; }
    win::RECT MarkRect() const;
    win::RECT MarkItemRect() const;
    win::RECT MarkScreenRect() const;
    win::RECT MarkNCRect() const override;
    void InvalidateMark();
    win::RECT SizeGripRect() const;

    // MDI buttons of a main menu bar.
    bool RealMDIButtonsOnBar() const;
    bool MDIButtonsOnBar() const;
    bool MDIButtonEnabled(TdxBarMDIButton button) const override { return MDIButtonEnabledEx(button, 3); }
    bool MDIButtonEnabledEx(TdxBarMDIButton button, win::UINT mask) const;
    int GetMDIWidth() const;
    int GetMDIHeight() const;
    void RectMDI(TdxBarMDIButton button, win::RECT& r) const;
    int MDIButtonWidth() const { return mdiButtonWidth_; }
    int MDIButtonHeight() const { return mdiButtonHeight_; }

    // Frees the window, or, asked from inside one of the window's own handlers, detaches it from
    // its bar and hides it at once and frees it after the handler has returned.
    void Release();
    bool Released() const { return released_; }
    // One of the window's handlers is running (perhaps a message loop of its own).
    bool InHandler() const { return handlerDepth_ > 0; }

    // Window life: the style switch, the frame, positions. While the bar is dragged the window
    // has one window per style, both made when the drag starts: passing to the other style takes
    // the kept window of that style back instead of making one, so the window the bar returns to
    // is the one it left. The drag's end destroys the window not in use. Window-backed item
    // controls have no windows of their own during the drag.
    bool Moving() const { return moving_; }
    void SetMoving(bool value);
    void ChangeStyleWinTo(TdxBarDockingStyle style, TdxDockControl* dock);
    // The windows kept for each style during a drag (null outside one).
    win::HWND DockedWindow() const { return dockedWindow_; }
    win::HWND FloatingWindow() const { return floatingWindow_; }
    void FrameChanged();
    void RebuildBar();
    void RepaintBar() override;
    void CaptionChanged();
    void BarManagerStyleChanged();
    void SavePos();
    void SetLayeredAttributes();
    // The opacity a bar window of this style is shown with while it is dragged.
    int GetAlphaBlendValue() const { return dockingStyle_ == dsNone ? 200 : 255; }
    bool SizeGripVisible() const { return sizeGripVisible_; }
    // The floating frame has a caption and borders (the quick customizing popup's has not).
    bool HasCaption() const { return hasCaption_; }
    // Ordinary toolbar windows let their bar be closed.
    virtual bool OffersClosing() const { return true; }
    win::POINT NCOffset() const override;

    // IdxBarToolbarWindow.
    bool Vertical() const override { return GetVertical(); }
    bool RotateWhenVertical() const override;
    bool ShowsRecentItemsOnly() const override;
    void BarGetFocus(TdxBarItemControl* control) override;
    // A docked bar of a form the user is not working in lets the pointer pass.
    bool NotHandleMouseMove(win::POINT screen) const override;

    // TdxBarToolbarPainterSite.
    bool IsVertical() const override { return GetVertical(); }
    bool IsMainMenu() const override;
    bool IsStatusBar() const override;
    bool Borderless() const override;
    bool CanClose() const override;
    bool CanMoving() const override;
    TdxBarMarkState MarkState() const override { return TCustomdxBarControl::MarkState(); }
    std::string Caption() const override;
    win::POINT PositionInDock() const override;
    // The floating caption's colours are the painter's, for the form's activation.
    bool CaptionActive() const;
    win::COLORREF GetCaptionBkColor() const override;
    win::COLORREF GetCaptionColor() const override;

    // The floating frame: the caption and its close button (client coordinates, and window
    // coordinates for the NC forms), the button's state and the zone of the last hit test.
    win::RECT GetCaptionNCRect() const;
    win::RECT CaptionRect() const override;
    win::RECT CloseButtonRect() const;
    win::RECT CloseButtonRectNC() const override;
    TdxBarMarkState CloseButtonState() const override { return closeButtonState_; }
    void SetCloseButtonState(TdxBarMarkState state);
    void DrawCloseButton(win::HDC dc) const override;
    void DrawMark(win::HDC dc) const override;
    int HitTest() const { return hitTest_; }
    // The zone of a screen point as WM_NCHITTEST answers it (and HitTest records it).
    win::LRESULT NCHitTest(win::POINT screen);
    // The window rectangle a floating bar takes while sized by `edge` (WMSZ_*) to `r`.
    void SnapSizing(int edge, win::RECT& r);
    // A floating rectangle wholly off every monitor moved back onto the work area of the monitor
    // under `cursor`; false when it was reachable already.
    static bool KeepReachable(win::RECT& r, win::POINT cursor);

    // Painting.
    void Paint() override;
    void PaintItem(TdxBarItemControl* control);
    virtual win::HBRUSH GetToolbarBrush() const;
    void FillBackground(win::HDC dc, const win::RECT& r, win::HBRUSH brush, vcl::TColor color, bool shifted) override;
    bool IsTransparent() const override;
    vcl::TBitmap* StatusBackgroundCache() const override;
    // Empties the status bar's background picture: the next paint draws it anew.
    void ResetBackground();
    win::RECT GetFullItemRect(const TdxBarItemControl* control) const;
    // The item across the whole line with its group separator; the caller deletes the region.
    win::HRGN GetItemRegion(const TdxBarItemControl* control) const;

    // MDI buttons: the state is shared by every toolbar window (one capture at a time).
    void DrawMDIButtons(win::HRGN region);
    void RepaintMDIButtons();
    static bool MDIButtonTracking();
    static bool MDIButtonHot();
    static void StartMDITracking(TdxBarMDIButton button);
    static void StopMDITracking();

    // The mark.
    void SetMarkState(TdxBarMarkState state) override;
    void CheckMarkState(win::POINT p);
    // The quick customizing window the pressed mark opened (null unless the mark is pressed).
    TdxBarQuickControl* QuickControl() const { return quickControl_; }

    // Sizing an edit item's width in customizing mode: the sizing zones at the ends of the
    // selected edit item (found by the cursor message), the frame drawn on the screen while the
    // mouse drags (drawn twice it is gone), and the width set on the link at the release.
    bool EditSizing() const { return editSizing_; }
    int EditSizingWidth() const { return editSizingWidth_; }
    void DrawEditSizingFrame(int width);

    // Keyboard mode of an active toolbar: with DropDownOnSelect the selected sub item opens its
    // menu as the selection reaches it.
    void SetDropDownOnSelect(bool value) { dropDownOnSelect_ = value; }
    // A control the keys select is activated; a sub item opens its menu when the bar drops down
    // menus on selection.
    void SetKeySelectedItem(TdxBarItemControl* control) override;
    // Ctrl+Tab: the keyboard moves to the next (or previous) toolbar on screen with an entry.
    void FocusNextBarControl(bool forward);
    void BarLostFocus();
    void SetIsActive(bool value) override;
    void HideAll() override;
    bool DoKeyDown(win::WPARAM key) override;

    void Dispatch(vcl::TMessage& message) override;

protected:
    void CreateParams(vcl::TCreateParams& params) override;
    void CreateWnd() override;
    // For the quick customizing window: a frame without caption, the bar it no longer shows, and
    // the zone its hit test records.
    void SetHasCaption(bool v) { hasCaption_ = v; }
    void ForgetBar() { bar_ = nullptr; }
    void SetHitTest(int v) { hitTest_ = v; }
    void DoLButtonDown(win::POINT p) override;
    void DoLButtonUp(win::POINT p) override;
    bool CapturesPressedItem() const override { return true; }
    void DoMouseMove(win::POINT p) override;
    void DoMouseLeave() override;
    // A hot close button keeps the pointer's tracking: the caption strip it sits on is frame.
    bool CanFinishMouseTracking(const vcl::TMessage& hitTest) const override;

private:
    // Runs `f` with the links' recent-item count at `count`, giving the old count back after.
    template<class F> auto WithRecentCount(int count, F&& f);
    int RealWidth(const TdxBarItemControl* control) const;
    int RealHeight(const TdxBarItemControl* control) const;
    int RealLength(const TdxBarItemControl* control, bool vertical) const;
    int RealThickness(const TdxBarItemControl* control, bool vertical) const;
    TdxBarItemAlign AlignOf(const TdxBarItemControl* control) const;
    int MinExtent(TdxBarDockingStyle style, bool width);
    int MaxExtent(TdxBarDockingStyle style, bool width);
    void SizeForLength(TdxBarDockingStyle style, int length, win::POINT& size, bool width);
    void WMNCCalcSize(vcl::TMessage& message);
    void DispatchMessage(vcl::TMessage& message);
    void WMNCPaint();
    void WMNCLButtonDown(vcl::TMessage& message);
    void WMSetCursor(vcl::TMessage& message);
    void WMWindowPosChanging(vcl::TMessage& message);
    void WMDestroy(vcl::TMessage& message);
    // The drag's two windows: the slot of a style, the switch to the window kept for the
    // current style (made when there is none), what was bound to the window given up.
    win::HWND& KeptWindow(TdxBarDockingStyle style) { return style == dsNone ? floatingWindow_ : dockedWindow_; }
    void MakeOtherStyleWindow();
    void LetWindowGo();
    void DestroyKeptWindows();
    void CreateFieldWindows();
    // The drag zone's double click: floats a docked bar, docks a floating one where it was.
    void ToggleDocking();
    void RebuildTurnedControls();
    bool IsOnlyCloseButton() const;
    bool MDIButtonAt(win::POINT p, TdxBarMDIButton& button) const;
    void DrawMDIButton(TdxBarMDIButton button);
    void StartMoreButtonsHintTimer();
    void FinishMoreButtonsHintTimer();
    void PaintSeparator(TdxBarItemLink* link, win::HRGN region);
    // The controls of entries left off the bar take their own windows off it.
    void HideDroppedControls();
    TdxBarEditControl* EditSizingControl() const;
    bool CheckEditSizingZone(win::POINT p);
    static void SetEditSizingCursor();
    bool EditSizingMouseMove(win::POINT p);
    bool EditSizingButtonUp();
    // A sizing that lost the mouse ends where it is, the link unchanged.
    void EndEditSizing();

    TdxBar* bar_;
    mutable vcl::TOwned<vcl::TBitmap> statusBackgroundCache_;
    TdxDockControl* dockControl_ = nullptr;
    TdxBarDockingStyle dockingStyle_ = dsNone;
    bool hasCaption_ = true;
    bool sizeGripVisible_ = false;
    int internalLockCount_ = 0;
    int mdiButtonWidth_ = 0;
    int mdiButtonHeight_ = 0;
    bool moving_ = false;
    bool switchingWindows_ = false;
    win::HWND dockedWindow_;
    win::HWND floatingWindow_;
    bool hasHiddenItems_ = false;
    int dragPointOffsetX_ = 0;
    int dragWidth_ = 0;
    int dragPointOffsetY_ = 0;
    int dragHeight_ = 0;
    int hitTest_ = 0;
    TdxBarMarkState closeButtonState_ = msNone;
    bool destroyingWindow_ = false;
    bool released_ = false;
    int handlerDepth_ = 0;
    bool hintTimer_ = false;
    bool fontRotating_ = false;
    bool dropDownOnSelect_ = false;
    bool repaintingBar_ = false;
    bool editSizing_ = false;
    bool editSizingAtRight_ = false;
    int editSizingWidth_ = 0;
    win::HWND prevFocusWindow_ {};
    TdxBarQuickControl* quickControl_ = nullptr;
};

// Frees the toolbar windows released from inside their own handlers that wait for the message
// loop; the framework's shutdown calls it for those the loop never came back to.
void FreeReleasedToolbarWindows();

} // namespace bars
