/*
 * Declares a windowed control base together with the helper classes it works with. Mouse input
 * drives a three-state drag-and-drop cycle, and the drag object for it comes from a factory
 * pointer, so each descendant can supply its own. The content's extent reaches the two scroll bars
 * through the virtual InitScrollBarsParameters, which calls SetScrollBarInfo. A bar's movement
 * comes back through the private ScrollBarScroll into the virtual Scroll. Scroll-bar updates can
 * be held back by a lock counter, and the auto-scroller, scroll bar and child-component classes
 * reach private state as friends.
 */
#pragma once

// TcxControl, the base of the library's custom-drawn windowed controls. It paints through a
// TcxCanvas with a look-and-feel and its painter, owns two look-and-feel scroll bars and a size
// grip in place of the window's own bars, runs a small drag-and-drop state machine with a
// pluggable drag-and-drop object, scrolls by the wheel and by middle-button auto-scrolling, shows
// a pop-up menu that is either a framework TPopupMenu or any component with IcxPopupMenu, and
// tells font listeners of a new font. Descendants describe their content by overriding the
// virtual operations: scroll ranges (InitScrollBarsParameters with SetScrollBarInfo, Scroll),
// cursors, drag behaviour and drag images.
//
// Around it: TcxControlChildComponent (a component that belongs to a control),
// TcxDragAndDropObject (the control's own drag and drop), TcxDragControlObject (the framework
// drag of a control) and TcxDragImageList.
//
// User-interface thread only. A control freed during its own drag-and-drop or auto-scrolling
// ends them first (timer, window, capture, cursor); events that may free the control are
// followed through weak links.

#include "lookandfeel/cxCanvas.h"
#include "lookandfeel/cxClasses.h"
#include "lookandfeel/cxControlScrollBar.h"
#include "lookandfeel/cxLookAndFeels.h"
#include "platform/vcl/CustomControl.h"
#include "platform/vcl/DragObject.h"
#include "platform/vcl/ImageList.h"
#include "platform/vcl/Memo.h"

#include <memory>
#include <vector>

namespace lookandfeel {

// Forward-declared because the drag-and-drop object and the child component both point at the
// control before its definition.
class TcxControl;
// Left incomplete here, which works for the unique_ptr field autoScroller_ because the control's
// destructor is declared out of line.
class TcxAutoScroller;

// cxcbsDefault is the initial value of borderStyle_.
enum TcxControlBorderStyle { cxcbsNone, cxcbsDefault };
// The cycle moves from ddsNone through ddsStarting to ddsInProcess. IsDragAndDropRunning is true
// only in ddsInProcess, so a drag that is still starting reports false.
enum TcxDragAndDropState { ddsNone, ddsStarting, ddsInProcess };
// Combined into TcxKeys. SetKeys stores the set as given, without checking or normalising it.
enum TcxKey { kAll, kArrows, kChars, kTab };
using TcxKeys = vcl::TSet<TcxKey>;
enum TcxMouseWheelScrollingKind { mwskNone, mwskHorizontal, mwskVertical };
// Taken by ScrollContent and by CanScrollLineWithoutScrollBars; dirNone is the first value.
enum TcxDirection { dirNone, dirLeft, dirRight, dirUp, dirDown };

// Listeners are kept as raw pointers in the control's fontListeners_, so a listener must be
// removed with RemoveFontListener before it is destroyed.
class IcxFontListener {
public:
    virtual ~IcxFontListener() = default;
    virtual void Changed(rtl::TObject* sender, vcl::TFont* font) = 0;
};

// The mouse-capture object of a control is released (freed) when the mouse operation ends.
using TcxMouseCaptureObject = rtl::TObject;

// Each instance is bound to one control and keeps its own canvas pointer and the last two mouse
// positions. The public Do* methods pair with the virtual hooks of the same stem, and descendants
// override the hooks.
class TcxDragAndDropObject : public rtl::TObject {
public:
    explicit TcxDragAndDropObject(TcxControl* control);

    TcxControl* Control() const noexcept { return control_; }
    TcxCanvas* Canvas() const noexcept { return canvas_; }
    bool Dirty() const noexcept { return dirty_; }
    void SetDirty(bool value);
    // Current and previous positions are kept as a pair, so a descendant can work out how far the
    // mouse moved between two steps.
    TPoint CurMousePos() const noexcept { return curMousePos_; }
    TPoint PrevMousePos() const noexcept { return prevMousePos_; }

    virtual void DirtyChanged() { }
    virtual vcl::TCursor GetDragAndDropCursor(bool accepted);
    // Defaults to false.
    virtual bool GetImmediateStart() { return false; }
    virtual void AfterDragAndDrop(bool /*accepted*/) { }
    // The default calls DirtyChanged, so an override that skips the base call also skips that
    // notification.
    virtual void BeginDragAndDrop() { DirtyChanged(); }
    // accepted is an in-out flag that the drop target decision is written into.
    virtual void DragAndDrop(const TPoint& p, bool& accepted);
    virtual void EndDragAndDrop(bool /*accepted*/) { }

    void DoBeginDragAndDrop();
    void DoDragAndDrop(const TPoint& p, bool& accepted);
    void DoEndDragAndDrop(bool accepted);

private:
    TcxCanvas* canvas_;
    TcxControl* control_;
    bool dirty_ = false;
    TPoint curMousePos_;
    TPoint prevMousePos_;
};
using TcxDragAndDropObjectClass = std::unique_ptr<TcxDragAndDropObject> (*)(TcxControl* control);

// Reuses the framework drag object's constructors unchanged.
class TcxDragControlObject : public vcl::TDragControlObject {
public:
    using vcl::TDragControlObject::TDragControlObject;
    // Called with the drop target, its coordinates and whether the drop was accepted.
    void Finished(rtl::TObject* target, int x, int y, bool accepted) override;
    // Cursor 2100 (copy) where accepted while the control's GetIsCopyDragDrop holds.
    vcl::TCursor GetDragCursor(bool accepted, int x, int y) override;
};

// The control creates this through the virtual CreateDragImages and holds it in dragImages_.
class TcxDragImageList : public vcl::TDragImageList {
    VCL_DECLARE_CLASS(TcxDragImageList, vcl::TDragImageList)
    explicit TcxDragImageList(vcl::TComponent* owner)
        : vcl::TDragImageList(owner)
    {
    }
};

// Keeps a raw back pointer to its control. TcxControl is a friend, so it can clear that pointer,
// after which Control() is null and HasParent turns false.
class TcxControlChildComponent : public TcxComponent {
    VCL_DECLARE_CLASS(TcxControlChildComponent, TcxComponent)

    // The control's owner becomes the owner unless `assignOwner` is false.
    explicit TcxControlChildComponent(TcxControl* control, bool assignOwner = true);
    // Declared out of line.
    ~TcxControlChildComponent() override;
    // Null once the control is gone.
    TcxControl* Control() const noexcept { return control_; }
    // Overrides the component's parent lookup.
    TComponent* GetParentComponent() const override;
    bool HasParent() const override { return control_ != nullptr; }

private:
    friend class TcxControl;
    // Not owned; the control may reset it to nullptr.
    TcxControl* control_;
};

// The scroll bars and size grip are held as raw pointers, made by CreateScrollBars and dropped by
// DestroyScrollBars. The look-and-feel, drag images and measuring bitmap are held through TOwned.
// Canvases, the drag-and-drop object, the mouse-capture object and the auto-scroller are held
// through unique_ptr.
class TcxControl : public vcl::TCustomControl {
    VCL_DECLARE_CLASS(TcxControl, vcl::TCustomControl)

    explicit TcxControl(vcl::TComponent* owner);
    // Out of line so that the unique_ptr of the incomplete TcxAutoScroller can be destroyed where
    // that type is complete.
    ~TcxControl() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // ---- properties
    TcxControlBorderStyle BorderStyle() const noexcept { return borderStyle_; }
    void SetBorderStyle(TcxControlBorderStyle value);
    TcxLookAndFeel* LookAndFeel() const noexcept { return lookAndFeel_.get(); }
    // Copies the values into the control's own look-and-feel instead of replacing it, so a pointer
    // obtained from LookAndFeel() stays valid.
    void SetLookAndFeel(const TcxLookAndFeel* value) { lookAndFeel_->Assign(value); }
    TcxKeys Keys() const noexcept { return keys_; }
    void SetKeys(TcxKeys value) { keys_ = value; }
    vcl::TScrollStyle ScrollBars() const noexcept { return scrollBars_; }
    void SetScrollBars(vcl::TScrollStyle value);
    // A TPopupMenu or a component with IcxPopupMenu; anything else becomes nullptr.
    vcl::TComponent* PopupMenu() const noexcept { return popupMenu_; }
    void SetPopupMenu(vcl::TComponent* value);
    rtl::TObject* MouseCaptureObject() const noexcept { return mouseCaptureObject_.get(); }
    // The control takes ownership of the new object, and MouseCaptureObject() then returns the
    // stored pointer.
    void SetMouseCaptureObject(std::unique_ptr<rtl::TObject> value);
    bool ParentBackground() const noexcept { return parentBackground_; }
    void SetParentBackground(bool value);
    bool FocusOnClick() const noexcept { return focusOnClick_; }
    void SetFocusOnClick(bool value) noexcept { focusOnClick_ = value; }
    vcl::TCursor DefaultCursor() const noexcept { return defaultCursor_; }
    TcxCanvas* Canvas() const;
    TcxControlScrollBar* HScrollBar() const noexcept { return hScrollBar_; }
    TcxControlScrollBar* VScrollBar() const noexcept { return vScrollBar_; }
    TcxSizeGrip* SizeGrip() const noexcept { return sizeGrip_; }
    bool HScrollBarVisible() const;
    bool VScrollBarVisible() const;
    // The bounds the control's content is laid out in (unset: the client rectangle).
    void SetStoredBounds(const TRect& r) { storedBounds_ = r; hasStoredBounds_ = true; }

    // ---- drag and drop
    TcxDragAndDropState DragAndDropState() const noexcept { return dragAndDropState_; }
    void SetDragAndDropState(TcxDragAndDropState value);
    // Not const, unlike the neighbouring getters.
    TcxDragAndDropObject* DragAndDropObject();
    void SetDragAndDropObjectClass(TcxDragAndDropObjectClass value) { dragAndDropObjectClass_ = value; }
    bool IsDragAndDropRunning() const { return dragAndDropState_ == ddsInProcess; }
    void BeginDragAndDrop();
    void FinishDragAndDrop(bool accepted);
    void DragAndDrop(const TPoint& p, bool& accepted);
    void EndDragAndDrop(bool accepted);
    virtual void CancelMouseOperations();
    TcxDragImageList* DragImages() const noexcept { return dragImages_.get(); }
    void ShowDragImage();
    void HideDragImage();
    vcl::TDragImageList* GetDragImages() override;
    // Auto-scrolling counts as active exactly while autoScroller_ exists.
    bool IsAutoScrolling() const noexcept { return autoScroller_ != nullptr; }

    // ---- scroll bars
    void SetScrollBarInfo(vcl::TScrollBarKind kind, int min, int max, int step, int page, int position,
        bool allowShow, bool allowHide);
    virtual void UpdateScrollBars();
    void LockScrollBars() { ++scrollBarsLockCount_; }
    // Pairs with LockScrollBars. scrollBarsUpdateNeeded_ records that an update was asked for
    // while the counter was above zero.
    void UnlockScrollBars();
    void CheckNeedsScrollBars();
    void ScrollContent(TcxDirection direction);
    void ScrollWindow(int dx, int dy, const TRect& scroll);
    // How many update passes the last UpdateScrollBars took (bounded).
    int LastScrollBarPasses() const noexcept { return lastScrollBarPasses_; }

    // ---- painting and the mouse
    void InvalidateRect(const TRect& r, bool erase);
    void InvalidateRgn(TcxRegion* region, bool erase);
    void InvalidateWithChildren();
    void UpdateWithChildren();
    void PostMouseMove();
    void PostMouseMove(const TPoint& mousePos);
    bool IsMouseInPressedArea(int x, int y) const;
    TPoint MouseDownPos() const noexcept { return mouseDownPos_; }
    void AddFontListener(IcxFontListener* listener);
    void RemoveFontListener(IcxFontListener* listener);

    void WndProc(vcl::TMessage& message) override;
    void Dispatch(vcl::TMessage& message) override;
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
    void MouseWheelHandler(vcl::TMessage& message) override;

    virtual TRect GetBounds() const;
    virtual TRect GetClientBounds() const;
    virtual int GetBorderSize() const;
    virtual TcxLookAndFeel* GetLookAndFeelValue() const { return lookAndFeel_.get(); }
    virtual TcxCustomLookAndFeelPainterClass GetLookAndFeelPainter() const { return lookAndFeel_->GetPainter(); }
    // Defaults to the window's own Focused().
    virtual bool GetIsFocused() const { return Focused(); }
    virtual bool GetIsCopyDragDrop() const;
    virtual bool IsInternalControl(vcl::TControl* control) const;

    vcl::TNotifyEvent OnFocusChanged;
    vcl::TNotifyEvent OnMouseEnterEvent;
    vcl::TNotifyEvent OnMouseLeaveEvent;

protected:
    // ---- the virtual operations descendants override, in the base's order
    virtual bool DoShowPopupMenu(vcl::TComponent* menu, int x, int y);
    virtual void Modified();
    virtual void ParentBackgroundChanged() { }
    virtual void AfterMouseDown(vcl::TMouseButton button, int x, int y);
    // Allows automatic drag and drop at design time by default.
    virtual bool AllowAutoDragAndDropAtDesignTime(int /*x*/, int /*y*/, vcl::TShiftState) const { return true; }
    virtual void BeforeMouseDown(vcl::TMouseButton, vcl::TShiftState, int /*x*/, int /*y*/) { }
    virtual void BringInternalControlsToFront();
    virtual bool CanFocusOnClick() const;
    // Forwards to the parameterless overload, so overriding only that one also governs clicks at
    // every point.
    virtual bool CanFocusOnClick(int /*x*/, int /*y*/) const { return CanFocusOnClick(); }
    virtual bool FocusWhenChildIsClicked(vcl::TControl* /*child*/) const { return true; }
    virtual vcl::TCursor GetCursor(int /*x*/, int /*y*/) { return defaultCursor_; }
    // Design mode is read from csDesigning in the component state.
    virtual bool GetIsDesigning() const { return ComponentState().Contains(vcl::csDesigning); }
    virtual TcxMouseWheelScrollingKind GetMouseWheelScrollingKind() const;
    virtual bool HasBackground() const { return false; }
    // The default only calls InitScrollBars, so an override that does not call the base leaves the
    // bars uninitialised.
    virtual void InitControl() { InitScrollBars(); }
    virtual void LookAndFeelChanged(TcxLookAndFeel* sender, TcxLookAndFeelValues changed);
    virtual bool CanScrollLineWithoutScrollBars(TcxDirection) const { return false; }
    virtual TRect GetHScrollBarBounds() const;
    virtual TRect GetSizeGripBounds() const;
    virtual TRect GetVScrollBarBounds() const;
    // Empty by default, so a descendant that does not override it passes no ranges to the scroll
    // bars.
    virtual void InitScrollBarsParameters() { }
    virtual bool IsPixelScrollBar(vcl::TScrollBarKind) const { return false; }
    virtual bool NeedsScrollBars() const { return true; }
    virtual bool NeedsToBringInternalControlsToFront() const { return true; }
    // position is in-out: it comes in as the bar's requested position and may be changed before it
    // is applied.
    virtual void Scroll(vcl::TScrollBarKind /*kind*/, vcl::TScrollCode /*code*/, int& /*position*/) { }
    virtual void SetInternalControlsBounds();
    virtual void UpdateInternalControlsState();
    // The base's source of the factory, kept separate from dragAndDropObjectClass_, which
    // SetDragAndDropObjectClass writes.
    virtual TcxDragAndDropObjectClass GetDragAndDropObjectClass() const;
    virtual void DrawDragImage(vcl::TCanvas* /*canvas*/, const TRect& /*r*/) { }
    virtual TcxDragImageList* CreateDragImages();
    virtual TSize GetDragImagesSize() const { return TSize { 0, 0 }; }
    virtual bool HasDragImages() const { return false; }
    virtual void InitDragImages();
    virtual bool CanFocusEx() const;
    virtual bool AcceptMousePosForClick(int x, int y) const;

    // ---- handlers
    virtual void BoundsChanged();
    virtual void ColorChanged() { }
    virtual void CursorChanged();
    virtual void DoCancelMode();
    virtual void FocusChanged();
    virtual void FontChanged() override;
    virtual void TextChanged() { }
    virtual void VisibleChanged() { }
    virtual void MouseEnter(vcl::TControl* control);
    virtual void MouseLeave(vcl::TControl* control);
    virtual bool MayFocus() const { return true; }
    virtual bool GetDesignHitTest(int x, int y, vcl::TShiftState shift) const;
    // By default a new drag can begin only when no drag is starting or running.
    virtual bool CanDrag(int /*x*/, int /*y*/) const { return dragAndDropState_ == ddsNone; }
    // Returns false by default, so no drag starts unless a descendant overrides this.
    virtual bool StartDragAndDrop(const TPoint& /*p*/) { return false; }
    virtual void DoBeginDragAndDrop() { }
    virtual void DoDragAndDrop(const TPoint&, bool&) { }
    virtual void DoEndDragAndDrop(bool) { }
    virtual void AddChildComponent(TcxControlChildComponent* component);
    virtual void RemoveChildComponent(TcxControlChildComponent* component);
    virtual bool AllowDragAndDropWithoutFocus() const { return false; }
    virtual bool StartDrag(vcl::TDragObject* /*dragObject*/) { return true; }
    // The caller owns the returned drag object.
    virtual std::unique_ptr<vcl::TDragObject> CreateDragObject();

    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseMove(vcl::TShiftState shift, int x, int y) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void KeyDown(uint16_t& key, vcl::TShiftState shift) override;
    // Passed by reference to a unique_ptr, so the override can create or replace the drag object.
    void DoStartDrag(std::unique_ptr<vcl::TDragObject>& dragObject) override;
    void DragOver(rtl::TObject* source, int x, int y, vcl::TDragState state, bool& accept) override;
    void DoEndDrag(rtl::TObject* target, int x, int y) override;
    void CreateParams(vcl::TCreateParams& params) override;
    void CreateWnd() override;
    void DestroyWindowHandle() override;
    void Paint() override;
    void Resize() override;

    void CreateScrollBars();
    void DestroyScrollBars();
    void InitScrollBars();

private:
    friend class TcxAutoScroller;
    friend class TcxControlScrollBar;
    friend class TcxControlChildComponent;
    // The target of the friend TcxControlScrollBar. position is in-out, in the same way as for
    // Scroll.
    void ScrollBarScroll(TcxControlScrollBar* bar, vcl::TScrollCode code, int& position);
    void BeginAutoScrolling(const TPoint& screenPoint);
    void EndAutoScrolling();
    void NcSizeChanged();
    void ContextMenu(vcl::TMessage& message);
    void ReleaseScreenCanvas();

    // canvas_ paints the control. measuringCanvas_ goes with measuringBitmap_ below and is used
    // for measuring rather than painting.
    std::unique_ptr<TcxCanvas> canvas_;
    std::unique_ptr<TcxCanvas> measuringCanvas_;
    vcl::TOwned<vcl::TBitmap> measuringBitmap_;
    vcl::TOwned<TcxLookAndFeel> lookAndFeel_;
    TcxControlBorderStyle borderStyle_ = cxcbsDefault;
    vcl::TScrollStyle scrollBars_ = vcl::ssBoth;
    // Null until CreateScrollBars runs; HScrollBar() and VScrollBar() return these as they are.
    TcxControlScrollBar* hScrollBar_ = nullptr;
    TcxControlScrollBar* vScrollBar_ = nullptr;
    TcxSizeGrip* sizeGrip_ = nullptr;
    // Set while parameters are being gathered, to guard against re-entry from the calls made
    // during that step.
    bool calculatingScrollBarsParams_ = false;
    // Set while an update pass runs.
    bool updatingScrollBars_ = false;
    // Scroll-bar updates are held back while this is above zero.
    int scrollBarsLockCount_ = 0;
    bool scrollBarsUpdateNeeded_ = false;
    int lastScrollBarPasses_ = 0;
    TcxKeys keys_;
    TcxDragAndDropState dragAndDropState_ = ddsNone;
    // Created from the factory when a drag needs it; the control owns it.
    std::unique_ptr<TcxDragAndDropObject> dragAndDropObject_;
    TcxDragAndDropObjectClass dragAndDropObjectClass_ = nullptr;
    // Marks the window in which a finishing drag must not be finished a second time.
    bool finishingDragAndDrop_ = false;
    // The cursor to restore when drag and drop ends.
    vcl::TCursor dragAndDropPrevCursor_ = vcl::crDefault;
    // (-1, -1) marks that no button-down position has been recorded yet.
    TPoint mouseDownPos_ { -1, -1 };
    bool mouseDown_ = false;
    bool mouseRightButtonReleased_ = false;
    vcl::TOwned<TcxDragImageList> dragImages_;
    vcl::TCursor defaultCursor_ = vcl::crDefault;
    bool focusOnClick_ = true;
    std::vector<IcxFontListener*> fontListeners_;
    std::vector<TcxControlChildComponent*> childComponents_;
    // A raw pointer that SetPopupMenu keeps either null, a TPopupMenu or a component with
    // IcxPopupMenu; Notification is the hook where it can be cleared when that component goes
    // away.
    vcl::TComponent* popupMenu_ = nullptr;
    std::unique_ptr<rtl::TObject> mouseCaptureObject_;
    bool parentBackground_ = true;
    // Holds the previous ParentBackground value, so a change can be told apart from a repeated
    // set.
    bool lastParentBackground_ = true;
    std::unique_ptr<TcxAutoScroller> autoScroller_;
    TRect storedBounds_ {};
    // Needed because a zero rectangle is a possible stored value, so storedBounds_ alone cannot
    // show whether bounds were set. No member shown here clears it again.
    bool hasStoredBounds_ = false;
    // Guards against re-entry while the control sets its own cursor.
    bool settingCursor_ = false;
    // The client origin when the last button-down message arrived, for MouseDown.
    win::POINT pressOrigin_ { 0, 0 };
    // Needed because (0, 0) is a valid client origin, so pressOrigin_ alone cannot show whether an
    // origin was recorded.
    bool pressOriginKnown_ = false;
};

} // namespace lookandfeel
