#pragma once

#include "platform/classes/Component.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/classes/Events.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Graphics.h"
#include "platform/classes/Set.h"
#include "platform/base/Types.h"

#include <functional>
#include <memory>
#include <string>

// Controls: components with a place on a parent window, drawn and answering
// input. Messages reach a control through its replaceable WindowProc, which by
// default is WndProc; WndProc hands them to Dispatch, where each class answers
// the ones it handles and passes the rest to its base class's Dispatch; what no
// class answers goes to DefaultHandler.
namespace vcl {

class TWinControl;
class TCustomForm;
class TControlActionLink;
class TDragObject;
class TDragDockObject;
class TDragImageList;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;
enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
enum TDragMode { dmManual, dmAutomatic };
// Horizontal placement of a control's text.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TDragKind { dkDrag, dkDock };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
// A drag's source is the dragged control for a plain control drag, otherwise its drag object.
using TDragOverEvent = std::function<void(
    rtl::TObject* sender, rtl::TObject* source, int x, int y, TDragState state, bool& accept)>;
using TDragDropEvent = std::function<void(rtl::TObject* sender, rtl::TObject* source, int x, int y)>;
// The handler may supply the drag object; the framework owns it from then on.
using TStartDragEvent = std::function<void(rtl::TObject* sender, std::unique_ptr<TDragObject>& dragObject)>;
// The target is nullptr when the drag was cancelled or refused.
using TEndDragEvent = std::function<void(rtl::TObject* sender, rtl::TObject* target, int x, int y)>;
using TStartDockEvent
    = std::function<void(rtl::TObject* sender, std::unique_ptr<TDragDockObject>& dragObject)>;
// mousePos is in client coordinates, or (-1, -1) for a request from the keyboard; a handler that
// sets handled keeps the pop-up menu from showing.
using TContextPopupEvent = std::function<void(rtl::TObject* sender, win::POINT mousePos, bool& handled)>;
// The handler may change the size a control is about to take, or refuse it (resize := false).
using TCanResizeEvent
    = std::function<void(rtl::TObject* sender, int& newWidth, int& newHeight, bool& resize)>;
// The handler may change the limits applied to the next size (0: no limit).
using TConstrainedResizeEvent
    = std::function<void(rtl::TObject* sender, int& minWidth, int& minHeight, int& maxWidth, int& maxHeight)>;
using TCursor = int16_t;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crVSplit = -15;
inline constexpr TCursor crMultiDrag = -16;
inline constexpr TCursor crSQLWait = -17;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHelp = -20;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;
TIdentMap CursorIdents();

enum TControlStyleItem {
    csAcceptsControls,
    csCaptureMouse,
    csDesignInteractive,
    csClickEvents,
    csFramed,
    csSetCaption,
    csOpaque,
    csDoubleClicks,
    csFixedWidth,
    csFixedHeight,
    csNoDesignVisible,
    csReplicatable,
    csNoStdEvents,
    csDisplayDragImage,
    csReflector,
    csActionClient,
    csMenuEvents,
    csNeedsBorderPaint,
    csParentBackground,
};
using TControlStyle = TSet<TControlStyleItem>;

enum TControlStateItem {
    csLButtonDown,
    csClicked,
    csPalette,
    csReadingState,
    csAlignmentNeeded,
    csFocusing,
    csCreating,
    csPaintCopy,
    csCustomPaint,
    csDestroyingHandle,
    csDocking,
};
using TControlState = TSet<TControlStateItem>;

// Minimum and maximum sizes; 0 means no limit.
class TSizeConstraints : public TPersistent {
    VCL_DECLARE_CLASS(TSizeConstraints, TPersistent)
    static void Publish(TPublisher<TSizeConstraints>& p);

    int MinWidth() const { return minWidth_; }
    int MinHeight() const { return minHeight_; }
    int MaxWidth() const { return maxWidth_; }
    int MaxHeight() const { return maxHeight_; }
    void SetMinWidth(int v) { Set(minWidth_, v); }
    void SetMinHeight(int v) { Set(minHeight_, v); }
    void SetMaxWidth(int v) { Set(maxWidth_, v); }
    void SetMaxHeight(int v) { Set(maxHeight_, v); }
    void Assign(const rtl::TPersistent* source) override;

    TNotifyEvent OnChange;

private:
    void Set(int& field, int value);
    int minWidth_ = 0, minHeight_ = 0, maxWidth_ = 0, maxHeight_ = 0;
};

class TControl : public TComponent {
    VCL_DECLARE_CLASS(TControl, TComponent)

    explicit TControl(TComponent* owner);
    ~TControl() override;
    static void Publish(TPublisher<TControl>& p);
    void BeforeDestruction() override;

    // ---- messages
    // Replaceable entry point; by default the virtual WndProc.
    std::function<void(TMessage&)> WindowProc;
    win::LRESULT Perform(win::UINT msg, win::WPARAM wParam = 0, win::LPARAM lParam = 0);
    virtual void WndProc(TMessage& message);
    virtual void Dispatch(TMessage& message);
    virtual void DefaultHandler(TMessage& message);

    // ---- placement
    TWinControl* Parent() const noexcept { return parent_; }
    virtual void SetParent(TWinControl* parent);
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* parent) override;

    int Left() const noexcept { return left_; }
    int Top() const noexcept { return top_; }
    int Width() const noexcept { return width_; }
    int Height() const noexcept { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    virtual void SetBounds(int left, int top, int width, int height);
    win::RECT BoundsRect() const { return { left_, top_, left_ + width_, top_ + height_ }; }
    void SetBoundsRect(const win::RECT& r) { SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top); }
    virtual win::RECT ClientRect() const { return { 0, 0, width_, height_ }; }
    int ClientWidth() const { return ClientRect().right; }
    int ClientHeight() const { return ClientRect().bottom; }
    void SetClientWidth(int v) { SetClientSize(v, ClientHeight()); }
    void SetClientHeight(int v) { SetClientSize(ClientWidth(), v); }
    virtual void SetClientSize(int width, int height);
    // The client area's top left in screen coordinates.
    virtual win::POINT ClientOrigin() const;
    win::POINT ClientToScreen(win::POINT p) const;
    win::POINT ScreenToClient(win::POINT p) const;

    TAlign Align() const noexcept { return align_; }
    void SetAlign(TAlign align);
    TAnchors Anchors() const noexcept { return anchors_; }
    void SetAnchors(TAnchors anchors);
    TSizeConstraints* Constraints() const { return constraints_.get(); }
    void SetConstraints(const TSizeConstraints* c) { constraints_->Assign(c); }

    // ---- state
    bool Visible() const noexcept { return visible_; }
    virtual void SetVisible(bool visible);
    void Show();
    void Hide() { SetVisible(false); }
    bool Enabled() const noexcept { return enabled_; }
    virtual void SetEnabled(bool enabled);
    // Visible and every parent showing (the form is on screen).
    virtual bool Showing() const;

    TColor Color() const noexcept { return color_; }
    void SetColor(TColor color);
    bool ParentColor() const noexcept { return parentColor_; }
    void SetParentColor(bool value);
    TFont* Font() const { return font_.get(); }
    void SetFont(const TFont* font) { font_->Assign(font); }
    bool ParentFont() const noexcept { return parentFont_; }
    void SetParentFont(bool value);

    // Caption and Text are one value; setting it sends CM_TEXTCHANGED only when
    // it changes.
    std::string Text() const { return GetText(); }
    void SetText(const std::string& text);
    std::string Caption() const { return GetText(); }
    void SetCaption(const std::string& text) { SetText(text); }

    const std::string& Hint() const noexcept { return hint_; }
    void SetHint(const std::string& hint) { hint_ = hint; }
    // The help topic of the control (0: none); F1 on it shows the topic of the nearest control up
    // its parents that has one.
    int HelpContext() const noexcept { return helpContext_; }
    void SetHelpContext(int value) noexcept { helpContext_ = value; }
    bool ShowHint() const noexcept { return showHint_; }
    void SetShowHint(bool value);
    bool ParentShowHint() const noexcept { return parentShowHint_; }
    void SetParentShowHint(bool value);
    TCursor Cursor() const noexcept { return cursor_; }
    void SetCursor(TCursor cursor);
    // The pop-up menu shown on a right click (a menu component; free-notified).
    TComponent* PopupMenu() const noexcept { return popupMenu_; }
    void SetPopupMenu(TComponent* menu);
    // The action this control follows (caption, enabled, hint, visible) and runs
    // on a click.
    TComponent* Action() const noexcept { return action_; }
    void SetAction(TComponent* action);
    TControlActionLink* ActionLink() const noexcept { return actionLink_.get(); }
    TBiDiMode BiDiMode() const noexcept { return biDiMode_; }
    void SetBiDiMode(TBiDiMode mode);
    bool ParentBiDiMode() const noexcept { return parentBiDiMode_; }
    void SetParentBiDiMode(bool value);
    bool IsRightToLeft() const { return biDiMode_ != bdLeftToRight; }
    bool UseRightToLeftReading() const { return biDiMode_ != bdLeftToRight; }
    // Virtual: a data-aware control aligns by its field as well.
    virtual bool UseRightToLeftAlignment() const { return biDiMode_ == bdRightToLeft; }
    TDragMode DragMode() const noexcept { return dragMode_; }
    void SetDragMode(TDragMode mode) { dragMode_ = mode; }
    TDragKind DragKind() const noexcept { return dragKind_; }
    void SetDragKind(TDragKind kind) { dragKind_ = kind; }
    TCursor DragCursor() const noexcept { return dragCursor_; }
    void SetDragCursor(TCursor c) { dragCursor_ = c; }
    // The sunken 3-D look; a change sends CM_CTL3DCHANGED, and children that take the parent's
    // value follow it.
    bool Ctl3D() const noexcept { return ctl3D_; }
    // Virtual so that a control keeping its own 3-D state hears of every change, the form
    // resource's too.
    virtual void SetCtl3D(bool value);
    bool ParentCtl3D() const noexcept { return parentCtl3D_; }
    void SetParentCtl3D(bool value);

    // ---- dragging (DragObject.cpp)
    // Starts dragging this control: at once, or when the mouse has moved more than `threshold`
    // pixels from where it is now (-1: the mouse's drag threshold).
    void BeginDrag(bool immediate, int threshold = -1);
    // Ends this control's drag: a drop where the cursor is when `drop`, otherwise a cancel.
    void EndDrag(bool drop);
    bool Dragging() const;
    virtual void DoStartDrag(std::unique_ptr<TDragObject>& dragObject);
    // Whether this control takes what is dragged over it; by default only one with an OnDragOver.
    virtual void DragOver(rtl::TObject* source, int x, int y, TDragState state, bool& accept);
    virtual void DragDrop(rtl::TObject* source, int x, int y);
    virtual void DoEndDrag(rtl::TObject* target, int x, int y);
    // The images a drag of this control shows under the pointer (its drag image list, with the
    // image and hot spot chosen), or nullptr for none.
    virtual TDragImageList* GetDragImages() { return nullptr; }
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TStartDragEvent OnStartDrag;
    TEndDragEvent OnEndDrag;
    // Docking is not carried out: these are kept for the resources that set them.
    TStartDockEvent OnStartDock;
    TEndDragEvent OnEndDock;

    TControlStyle ControlStyle() const noexcept { return controlStyle_; }
    void SetControlStyle(TControlStyle style) { controlStyle_ = style; }
    TControlState ControlState() const noexcept { return controlState_; }
    void SetControlState(TControlState state) { controlState_ = state; }

    // ---- drawing
    // A device context to draw the control on, to be given back with ReleaseDC(windowHandle,
    // dc): a windowed control's own, or the parent's moved to the control's corner and clipped
    // to it. Null while there is no window to draw on.
    virtual win::HDC GetDeviceContext(win::HWND& windowHandle);
    virtual void Invalidate();
    virtual void Update();
    virtual void Repaint();
    void Refresh() { Repaint(); }
    void BringToFront();
    void SendToBack();

    // ---- events
    TNotifyEvent OnClick, OnDblClick, OnResize;
    TCanResizeEvent OnCanResize;
    TConstrainedResizeEvent OnConstrainedResize;
    TContextPopupEvent OnContextPopup;
    TMouseEvent OnMouseDown, OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnMouseEnter, OnMouseLeave;

    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    // The parent form, or nullptr.
    TCustomForm* GetParentForm() const;
    // A wheel message that reached this control: by default the parent form decides (its
    // focused control first); a form without one sends CM_MOUSEWHEEL to itself.
    virtual void MouseWheelHandler(TMessage& message);

    virtual std::string GetText() const { return text_; }
    // Lets the linked action update itself (its OnUpdate), so that the control follows its
    // state; the forms ask every showing control when the application is idle.
    virtual void InitiateAction();
    // The action changed (or was just linked): action classes copy their caption,
    // hint and state.
    virtual void ActionChange(rtl::TObject* sender, bool checkDefaults);

    void Notification(TComponent* component, TOperation operation) override;
    void Loaded() override;

    // Scales position, size, limits and (unless taken from the parent) the font by m / d, as for
    // a new font height or screen resolution; a windowed control scales its children too.
    virtual void ChangeScale(int m, int d);

    // Anchored controls keep these distances from their parent's edges.
    void UpdateAnchorRules();
    win::RECT AnchorOrigin() const { return anchorRect_; }
    win::SIZE AnchorParentSize() const { return anchorParentSize_; }

protected:
    virtual void SetTextValue(const std::string& text) { text_ = text; }
    virtual void Changed();
    virtual void Resize();
    // Asks OnCanResize; false keeps the old size.
    virtual bool CanResize(int& newWidth, int& newHeight);
    // Lets OnConstrainedResize change the limits of the size about to be set.
    virtual void ConstrainedResize(int& minWidth, int& minHeight, int& maxWidth, int& maxHeight);
    // A context menu was asked for at mousePos (client coordinates, (-1, -1) from the keyboard):
    // OnContextPopup may handle it before the pop-up menu shows.
    virtual void DoContextPopup(win::POINT mousePos, bool& handled);
    virtual void RequestAlign();
    virtual void VisibleChanging() { }
    // Font or colour of the parent changed.
    void ParentFontChanged();
    void ParentColorChanged();
    virtual void FontChanged();
    // A left press on a control whose DragMode is dmAutomatic starts a drag instead.
    virtual void BeginAutoDrag();
    void DoDragMsg(TMessage& message);

    TWinControl* parent_ = nullptr;

private:
    friend class TWinControl;
    void DoMouse(TMessage& m, bool down, bool up, TMouseButton button, bool dbl);
    void ContextMenu(TMessage& m);

    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TAlign align_ = alNone;
    TAnchors anchors_ { akLeft, akTop };
    win::RECT anchorRect_ {};
    win::SIZE anchorParentSize_ {};
    TOwned<TSizeConstraints> constraints_;
    bool visible_ = true;
    bool enabled_ = true;
    TColor color_ = clWindow;
    bool parentColor_ = false;
    TOwned<TFont> font_;
    bool parentFont_ = true;
    bool applyingParentFont_ = false;
    std::string text_;
    std::string hint_;
    int helpContext_ = 0;
    bool showHint_ = false;
    bool parentShowHint_ = true;
    TCursor cursor_ = crDefault;
    TComponent* popupMenu_ = nullptr;
    TComponent* action_ = nullptr;
    std::unique_ptr<TControlActionLink> actionLink_;
    TBiDiMode biDiMode_ = bdLeftToRight;
    bool parentBiDiMode_ = true;
    TDragMode dragMode_ = dmManual;
    TDragKind dragKind_ = dkDrag;
    TCursor dragCursor_ = crDrag;
    bool ctl3D_ = true;
    bool parentCtl3D_ = true;
    TControlStyle controlStyle_ { csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks };
    TControlState controlState_;
};

TShiftState KeysToShiftState(win::WPARAM keys);
TShiftState KeyDataToShiftState(win::LPARAM keyData);

} // namespace vcl

VCL_ENUM_NAMES(vcl::TAlign, "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom")
VCL_ENUM_NAMES(vcl::TAnchorKind, "akLeft", "akTop", "akRight", "akBottom")
VCL_ENUM_NAMES(
    vcl::TBiDiMode, "bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly")
VCL_ENUM_NAMES(vcl::TDragMode, "dmManual", "dmAutomatic")
VCL_ENUM_NAMES(vcl::TAlignment, "taLeftJustify", "taRightJustify", "taCenter")
VCL_ENUM_NAMES(vcl::TDragKind, "dkDrag", "dkDock")
