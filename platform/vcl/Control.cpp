/*
 * Implements TControl and TSizeConstraints. Perform runs each message through WindowProc, which
 * the constructor points at WndProc. WndProc starts automatic drags and passes everything else to
 * Dispatch, which turns mouse messages into DoMouse and CM_ notifications into repaints, parent
 * inheritance and events. Every change of bounds goes through SetBounds, which applies the
 * constraints and OnCanResize before it stores the rectangle, refreshes the anchor rules and asks
 * the parent to align. The inherited properties each keep a Parent flag that an explicit set
 * clears, and while the flag holds, a CM_PARENT*CHANGED message copies the parent's value.
 */
#include "platform/vcl/Control.h"

#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/rtl/Arith.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/ControlActionLink.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Menus.h"
#include "platform/classes/WeakLink.h"
#include "platform/vcl/WinControl.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"

#include <algorithm>

namespace vcl {

VCL_IMPLEMENT_CLASS(TSizeConstraints)
VCL_IMPLEMENT_CLASS(TControl)

namespace {
// Pairs the cursor constants with their names, so Cursor and DragCursor are streamed by name.
const TIdentMapEntry kCursors[] = {
    { crDefault, "crDefault" },
    { crNone, "crNone" },
    { crArrow, "crArrow" },
    { crCross, "crCross" },
    { crIBeam, "crIBeam" },
    { crSizeNESW, "crSizeNESW" },
    { crSizeNS, "crSizeNS" },
    { crSizeNWSE, "crSizeNWSE" },
    { crSizeWE, "crSizeWE" },
    { crUpArrow, "crUpArrow" },
    { crHourGlass, "crHourGlass" },
    { crDrag, "crDrag" },
    { crNoDrop, "crNoDrop" },
    { crHSplit, "crHSplit" },
    { crVSplit, "crVSplit" },
    { crMultiDrag, "crMultiDrag" },
    { crSQLWait, "crSQLWait" },
    { crNo, "crNo" },
    { crAppStart, "crAppStart" },
    { crHelp, "crHelp" },
    { crHandPoint, "crHandPoint" },
    { crSizeAll, "crSizeAll" },
};
} // namespace

TIdentMap CursorIdents()
{
    return kCursors;
}

// Mouse messages carry Shift, Ctrl and the buttons as MK_ flags in wParam but not Alt, so Alt is
// read from the keyboard state, where a negative value means the key is down.
TShiftState KeysToShiftState(win::WPARAM keys)
{
    TShiftState s;
    if (keys & win::MK_SHIFT)
        s.Include(ssShift);
    if (keys & win::MK_CONTROL)
        s.Include(ssCtrl);
    if (keys & win::MK_LBUTTON)
        s.Include(ssLeft);
    if (keys & win::MK_RBUTTON)
        s.Include(ssRight);
    if (keys & win::MK_MBUTTON)
        s.Include(ssMiddle);
    if (win::GetKeyState(win::VK_MENU) < 0)
        s.Include(ssAlt);
    return s;
}

// Key messages carry Alt in bit 29 of lParam; Shift and Ctrl come from the keyboard state.
TShiftState KeyDataToShiftState(win::LPARAM keyData)
{
    TShiftState s;
    if (win::GetKeyState(win::VK_SHIFT) < 0)
        s.Include(ssShift);
    if (win::GetKeyState(win::VK_CONTROL) < 0)
        s.Include(ssCtrl);
    if (keyData & 0x20000000)
        s.Include(ssAlt);
    return s;
}

// ---- TSizeConstraints

void TSizeConstraints::Publish(TPublisher<TSizeConstraints>& p)
{
    p.Property("MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight).Default(0);
    p.Property("MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth).Default(0);
    p.Property("MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight).Default(0);
    p.Property("MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth).Default(0);
}

// A negative limit becomes 0, which SetBounds reads as no limit. OnChange fires only on a real
// change, and it makes the owning control apply its bounds again.
void TSizeConstraints::Set(int& field, int value)
{
    value = std::max(value, 0);
    if (field == value)
        return;
    field = value;
    if (OnChange)
        OnChange(this);
}

void TSizeConstraints::Assign(const rtl::TPersistent* source)
{
    // All four limits are copied at once, and OnChange fires once even if none of them changed.
    // Other sources go to TPersistent::Assign.
    if (auto* c = dynamic_cast<const TSizeConstraints*>(source)) {
        minWidth_ = c->minWidth_;
        minHeight_ = c->minHeight_;
        maxWidth_ = c->maxWidth_;
        maxHeight_ = c->maxHeight_;
        if (OnChange)
            OnChange(this);
        return;
    }
    TPersistent::Assign(source);
}

// ---- TControl

TControl::TControl(TComponent* owner)
    : TComponent(owner)
    , constraints_(MakeOwned<TSizeConstraints>())
    , font_(MakeOwned<TFont>())
{
    // Perform goes through WindowProc, so replacing it intercepts every message sent to the
    // control.
    WindowProc = [this](TMessage& m) { WndProc(m); };
    // An edit to the font clears ParentFont and sends CM_FONTCHANGED. An edit to the constraints
    // applies the current bounds again, so the new limits take hold.
    font_->OnChange = [this](rtl::TObject*) { FontChanged(); };
    constraints_->OnChange = [this](rtl::TObject*) { SetBounds(left_, top_, width_, height_); };
}

TControl::~TControl()
{
    actionLink_.reset();
    // The parent_ test makes this do nothing when BeforeDestruction has already left the parent.
    if (parent_)
        SetParent(nullptr);
}

void TControl::BeforeDestruction()
{
    TComponent::BeforeDestruction();
    // A control that goes away in the middle of its own drag ends it.
    if (Dragging())
        EndDrag(false);
    // The parent forgets the control while it is still whole (focus, capture,
    // alignment).
    if (parent_)
        SetParent(nullptr);
}

// The Stored callbacks keep inherited values out of the stream: Font, Color, Ctl3D, BiDiMode and
// ShowHint are written only when they are not taken from the parent, and Caption only for
// csSetCaption controls that have text.
void TControl::Publish(TPublisher<TControl>& p)
{
    p.Property("Left", &TControl::Left, &TControl::SetLeft);
    p.Property("Top", &TControl::Top, &TControl::SetTop);
    p.Property("Width", &TControl::Width, &TControl::SetWidth);
    p.Property("Height", &TControl::Height, &TControl::SetHeight);
    p.Property("Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
    p.Property("Anchors", &TControl::Anchors, &TControl::SetAnchors).Default(TAnchors { akLeft, akTop });
    p.Property("BiDiMode", &TControl::BiDiMode, &TControl::SetBiDiMode).Stored([](const TControl& c) {
        return !c.ParentBiDiMode();
    });
    p.Property("Caption", &TControl::Caption, &TControl::SetCaption).Stored([](const TControl& c) {
        return c.ControlStyle().Contains(csSetCaption) && !c.Text().empty();
    });
    p.Property("Color", &TControl::Color, &TControl::SetColor)
        .Stored([](const TControl& c) { return !c.ParentColor(); })
        .Idents(ColorIdents());
    p.Property("Constraints", &TControl::Constraints, &TControl::SetConstraints);
    p.Property("Ctl3D", &TControl::Ctl3D, &TControl::SetCtl3D).Stored([](const TControl& c) {
        return !c.ParentCtl3D();
    });
    p.Property("Cursor", &TControl::Cursor, &TControl::SetCursor).Default(crDefault).Idents(CursorIdents());
    p.Property("DragCursor", &TControl::DragCursor, &TControl::SetDragCursor)
        .Default(crDrag)
        .Idents(CursorIdents());
    p.Property("DragKind", &TControl::DragKind, &TControl::SetDragKind).Default(dkDrag);
    p.Property("DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(dmManual);
    p.Property("Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
    p.Property("Font", &TControl::Font, &TControl::SetFont).Stored([](const TControl& c) {
        return !c.ParentFont();
    });
    p.Property("ParentBiDiMode", &TControl::ParentBiDiMode, &TControl::SetParentBiDiMode).Default(true);
    p.Property("ParentCtl3D", &TControl::ParentCtl3D, &TControl::SetParentCtl3D).Default(true);
    p.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
    p.Property("ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
    p.Property("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
    p.Property("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
    p.Property("Action", &TControl::Action, &TControl::SetAction);
    p.Property("Hint", &TControl::Hint, &TControl::SetHint);
    p.Property("HelpContext", &TControl::HelpContext, &TControl::SetHelpContext).Default(0);
    p.Property("ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored([](const TControl& c) {
        return !c.ParentShowHint();
    });
    p.Property("Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
    p.Event(
        "OnClick", [](const TControl& c) { return c.OnClick; },
        [](TControl& c, TNotifyEvent e) { c.OnClick = e; });
    p.Event(
        "OnDblClick", [](const TControl& c) { return c.OnDblClick; },
        [](TControl& c, TNotifyEvent e) { c.OnDblClick = e; });
    p.Event(
        "OnMouseDown", [](const TControl& c) { return c.OnMouseDown; },
        [](TControl& c, TMouseEvent e) { c.OnMouseDown = e; });
    p.Event(
        "OnMouseMove", [](const TControl& c) { return c.OnMouseMove; },
        [](TControl& c, TMouseMoveEvent e) { c.OnMouseMove = e; });
    p.Event(
        "OnMouseUp", [](const TControl& c) { return c.OnMouseUp; },
        [](TControl& c, TMouseEvent e) { c.OnMouseUp = e; });
    p.Event(
        "OnResize", [](const TControl& c) { return c.OnResize; },
        [](TControl& c, TNotifyEvent e) { c.OnResize = e; });
    p.Event(
        "OnCanResize", [](const TControl& c) { return c.OnCanResize; },
        [](TControl& c, TCanResizeEvent e) { c.OnCanResize = e; });
    p.Event(
        "OnConstrainedResize", [](const TControl& c) { return c.OnConstrainedResize; },
        [](TControl& c, TConstrainedResizeEvent e) { c.OnConstrainedResize = e; });
    p.Event(
        "OnContextPopup", [](const TControl& c) { return c.OnContextPopup; },
        [](TControl& c, TContextPopupEvent e) { c.OnContextPopup = e; });
    p.Event(
        "OnDragDrop", [](const TControl& c) { return c.OnDragDrop; },
        [](TControl& c, TDragDropEvent e) { c.OnDragDrop = e; });
    p.Event(
        "OnDragOver", [](const TControl& c) { return c.OnDragOver; },
        [](TControl& c, TDragOverEvent e) { c.OnDragOver = e; });
    p.Event(
        "OnEndDock", [](const TControl& c) { return c.OnEndDock; },
        [](TControl& c, TEndDragEvent e) { c.OnEndDock = e; });
    p.Event(
        "OnEndDrag", [](const TControl& c) { return c.OnEndDrag; },
        [](TControl& c, TEndDragEvent e) { c.OnEndDrag = e; });
    p.Event(
        "OnStartDock", [](const TControl& c) { return c.OnStartDock; },
        [](TControl& c, TStartDockEvent e) { c.OnStartDock = e; });
    p.Event(
        "OnStartDrag", [](const TControl& c) { return c.OnStartDrag; },
        [](TControl& c, TStartDragEvent e) { c.OnStartDrag = e; });
}

win::LRESULT TControl::Perform(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    // Perform is synchronous: the message starts with Result 0, runs through WindowProc (or
    // WndProc if WindowProc is empty), and whatever the handlers left in Result is returned.
    TMessage m { msg, wParam, lParam, 0 };
    if (WindowProc)
        WindowProc(m);
    else
        WndProc(m);
    return m.Result;
}

void TControl::WndProc(TMessage& m)
{
    // With dmAutomatic, a left press or double press starts a drag instead of reaching Dispatch,
    // except at design time. The press is consumed even while a drag is already running.
    if ((m.Msg == win::WM_LBUTTONDOWN || m.Msg == win::WM_LBUTTONDBLCLK) && dragMode_ == dmAutomatic
        && !ComponentState().Contains(csDesigning)) {
        if (!Dragging())
            BeginAutoDrag();
        return;
    }
    Dispatch(m);
}

void TControl::DefaultHandler(TMessage& m)
{
    // A control without a window has no default processing, so the result is 0.
    m.Result = 0;
}

void TControl::DoMouse(TMessage& m, bool down, bool up, TMouseButton button, bool dbl)
{
    // The coordinates are the signed 16-bit halves of lParam, so a point left of or above the
    // control is negative, e.g. 0xFFFF gives -1.
    const int x = static_cast<int16_t>(m.LParam & 0xFFFF);
    const int y = static_cast<int16_t>((m.LParam >> 16) & 0xFFFF);
    TShiftState shift = KeysToShiftState(m.WParam);
    TWeakLink<TControl> self(this);
    if (down) {
        // A double press fires DblClick, for csDoubleClicks controls only, before the down event,
        // which then carries ssDouble.
        if (dbl) {
            shift.Include(ssDouble);
            if (controlStyle_.Contains(csDoubleClicks))
                DblClick();
            if (!self)
                return;
        }
        if (button == mbLeft) {
            controlState_.Include(csLButtonDown);
            if (controlStyle_.Contains(csClickEvents))
                controlState_.Include(csClicked);
        }
        MouseDown(button, shift, x, y);
    } else if (up) {
        if (button == mbLeft) {
            controlState_.Exclude(csLButtonDown);
            // A click needs a press on this control and a release inside the client rectangle,
            // e.g. a release at x = -1 is no click. The flag is cleared either way.
            if (controlState_.Contains(csClicked)) {
                controlState_.Exclude(csClicked);
                const win::RECT r = ClientRect();
                if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
                    Click();
                // A click handler may have freed the control.
                if (!self)
                    return;
            }
        }
        MouseUp(button, shift, x, y);
    } else {
        // Moves go to MouseMove; the button argument passed for them is not used.
        MouseMove(shift, x, y);
    }
}

void TControl::Dispatch(TMessage& m)
{
    switch (m.Msg) {
    case win::WM_LBUTTONDOWN:
        DoMouse(m, true, false, mbLeft, false);
        return;
    case win::WM_LBUTTONDBLCLK:
        DoMouse(m, true, false, mbLeft, true);
        return;
    case win::WM_LBUTTONUP:
        DoMouse(m, false, true, mbLeft, false);
        return;
    case win::WM_RBUTTONDOWN:
        DoMouse(m, true, false, mbRight, false);
        return;
    case win::WM_RBUTTONDBLCLK:
        DoMouse(m, true, false, mbRight, true);
        return;
    case win::WM_RBUTTONUP: {
        TWeakLink<TControl> self(this);
        DoMouse(m, false, true, mbRight, false);
        if (!self.Get())
            return;
        // The release asks for the context menu: through the window's default handling, or
        // directly for a control without a window.
        if (dynamic_cast<TWinControl*>(this)) {
            DefaultHandler(m);
        } else {
            const win::POINT p = ClientToScreen({ win::GET_X_LPARAM(m.LParam), win::GET_Y_LPARAM(m.LParam) });
            Perform(win::WM_CONTEXTMENU, 0, win::PointToLParam(p.x, p.y));
        }
        return;
    }
    case win::WM_CONTEXTMENU:
        ContextMenu(m);
        return;
    case win::WM_MBUTTONDOWN:
        DoMouse(m, true, false, mbMiddle, false);
        return;
    case win::WM_MBUTTONUP:
        DoMouse(m, false, true, mbMiddle, false);
        return;
    case win::WM_MOUSEMOVE:
        DoMouse(m, false, false, mbLeft, false);
        return;
    case CM_MOUSEENTER:
        if (OnMouseEnter)
            OnMouseEnter(this);
        return;
    case CM_MOUSELEAVE:
        if (OnMouseLeave)
            OnMouseLeave(this);
        return;
    case CM_HITTEST:
        m.Result = win::HTCLIENT;
        return;
    case CM_DRAG:
        DoDragMsg(m);
        return;
    case CM_VISIBLECHANGED:
        // Shown or hidden, the place on the parent is painted again: a control that has just
        // been hidden would otherwise leave its picture behind.
        if (parent_ && parent_->HandleAllocated()) {
            const win::RECT r = BoundsRect();
            // The background is erased for a hidden control or a non-opaque one, so the parent's
            // background fills the place.
            win::InvalidateRect(parent_->Handle(), &r, !controlStyle_.Contains(csOpaque) || !visible_);
        }
        return;
    case CM_ENABLEDCHANGED:
    case CM_FONTCHANGED:
    case CM_COLORCHANGED:
    case CM_TEXTCHANGED:
    case CM_CTL3DCHANGED:
        // At this level these changes only repaint the control.
        Invalidate();
        return;
    case CM_MOUSEWHEEL:
        // Up the parents until one takes it (the form's DoMouseWheel).
        m.Result = parent_ ? parent_->Perform(CM_MOUSEWHEEL, m.WParam, m.LParam) : 0;
        return;
    case CM_PARENTCTL3DCHANGED:
        // Taking the parent's value goes through the setter, which clears the flag, so the flag is
        // set back and the control keeps following its parent. The colour and BiDi cases below do
        // the same.
        if (parentCtl3D_ && parent_) {
            SetCtl3D(parent_->Ctl3D());
            parentCtl3D_ = true;
        }
        return;
    case CM_PARENTFONTCHANGED:
        if (parentFont_ && parent_) {
            // applyingParentFont_ keeps FontChanged from clearing ParentFont while the parent's
            // font is copied.
            applyingParentFont_ = true;
            font_->Assign(parent_->Font());
            applyingParentFont_ = false;
        }
        return;
    case CM_PARENTCOLORCHANGED:
        if (parentColor_ && parent_) {
            SetColor(parent_->Color());
            parentColor_ = true;
        }
        return;
    case CM_PARENTSHOWHINTCHANGED:
        if (parentShowHint_ && parent_) {
            // showHint_ is set directly, because SetShowHint would clear ParentShowHint.
            showHint_ = parent_->ShowHint();
        }
        return;
    case CM_PARENTBIDIMODECHANGED:
        if (parentBiDiMode_ && parent_) {
            SetBiDiMode(parent_->BiDiMode());
            parentBiDiMode_ = true;
        }
        return;
    case CM_CANCELMODE:
    case win::WM_CANCELMODE:
        // A cancelled mode drops a pending press, so the next release is not a click.
        controlState_.Exclude(csLButtonDown);
        controlState_.Exclude(csClicked);
        return;
    default:
        DefaultHandler(m);
    }
}

TComponent* TControl::GetParentComponent() const
{
    return parent_;
}

void TControl::SetParentComponent(TComponent* parent)
{
    if (auto* w = dynamic_cast<TWinControl*>(parent))
        SetParent(w);
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent_ == parent)
        return;
    // The control cannot be its own parent. The old parent removes it before the new parent
    // inserts it.
    if (parent == this)
        throw rtl::EInvalidOperation("A control cannot have itself as its parent");
    if (parent_)
        parent_->RemoveControl(this);
    if (parent)
        parent->InsertControl(this);
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    // OnConstrainedResize may first adjust the limits. Each nonzero limit then clamps, e.g. a
    // width of 300 with MaxWidth 200 becomes 200, while a limit of 0 means none.
    if (constraints_) {
        int minWidth = constraints_->MinWidth(), minHeight = constraints_->MinHeight();
        int maxWidth = constraints_->MaxWidth(), maxHeight = constraints_->MaxHeight();
        ConstrainedResize(minWidth, minHeight, maxWidth, maxHeight);
        if (minWidth > 0)
            width = std::max(width, minWidth);
        if (maxWidth > 0)
            width = std::min(width, maxWidth);
        if (minHeight > 0)
            height = std::max(height, minHeight);
        if (maxHeight > 0)
            height = std::min(height, maxHeight);
    }
    if (width != width_ || height != height_) {
        // OnCanResize is asked only when the size changes, and its veto cancels the whole call,
        // including the move.
        if (!CanResize(width, height))
            return;
    }
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    // Both the old place and the new one are invalidated, so the parent repaints each.
    Invalidate();
    const bool resized = width != width_ || height != height_;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Invalidate();
    // While the parent is aligning its children, the anchor rules and the realign request are
    // skipped, so alignment does not set itself off again.
    if (!parent_ || !parent_->aligning_)
        UpdateAnchorRules();
    if (parent_ && !parent_->aligning_)
        RequestAlign();
    if (resized)
        Resize();
}

void TControl::SetClientSize(int width, int height)
{
    const win::RECT c = ClientRect();
    // The frame keeps its size: bounds 200 wide with a client width of 180 and a request for 100
    // give 120.
    SetBounds(left_, top_, width_ + width - c.right, height_ + height - c.bottom);
}

win::POINT TControl::ClientOrigin() const
{
    // The origin is the sum of left and top up the parent chain; a control with no parent has its
    // own left and top as its origin.
    if (!parent_)
        return { left_, top_ };
    win::POINT p = parent_->ClientOrigin();
    return { p.x + left_, p.y + top_ };
}

win::POINT TControl::ClientToScreen(win::POINT p) const
{
    const win::POINT o = ClientOrigin();
    return { p.x + o.x, p.y + o.y };
}

win::POINT TControl::ScreenToClient(win::POINT p) const
{
    const win::POINT o = ClientOrigin();
    return { p.x - o.x, p.y - o.y };
}

void TControl::SetAlign(TAlign align)
{
    if (align_ == align)
        return;
    const TAlign old = align_;
    align_ = align;
    // Any change of alignment resets the anchors to left and top, and then the parent realigns.
    anchors_ = TAnchors { akLeft, akTop };
    if (old != alNone && align == alNone && parent_ && !ComponentState().Contains(csLoading)) {
        // Back to free placement: keep the size it had before it was aligned.
    }
    RequestAlign();
}

void TControl::SetAnchors(TAnchors anchors)
{
    if (anchors_ == anchors)
        return;
    anchors_ = anchors;
    UpdateAnchorRules();
}

void TControl::UpdateAnchorRules()
{
    anchorRect_ = BoundsRect();
    if (parent_) {
        const win::RECT c = parent_->ClientRect();
        anchorParentSize_ = { c.right - c.left, c.bottom - c.top };
    }
}

void TControl::RequestAlign()
{
    if (parent_)
        parent_->AlignControl(this);
}

void TControl::SetVisible(bool visible)
{
    if (visible_ == visible)
        return;
    // VisibleChanging runs before the flag changes and CM_VISIBLECHANGED after it; then the parent
    // is asked to realign.
    VisibleChanging();
    visible_ = visible;
    Perform(CM_VISIBLECHANGED, visible ? 1 : 0);
    RequestAlign();
}

void TControl::Show()
{
    if (parent_)
        parent_->ShowControl(this);
    SetVisible(true);
}

void TControl::SetEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    Perform(CM_ENABLEDCHANGED);
}

bool TControl::Showing() const
{
    // Showing requires the control to be visible and every parent up the chain to be showing; with
    // no parent the answer is false.
    return visible_ && parent_ && parent_->Showing();
}

void TControl::SetColor(TColor color)
{
    // Setting the same colour still ends inheritance from the parent. CM_COLORCHANGED is sent only
    // for a different colour.
    if (color_ == color && !parentColor_)
        return;
    const bool changed = color_ != color;
    color_ = color;
    parentColor_ = false;
    if (changed)
        Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool value)
{
    if (parentColor_ == value)
        return;
    parentColor_ = value;
    // Turning ParentColor on takes the parent's colour at once, except while reading; Loaded
    // applies it after all properties are read.
    if (value && parent_ && !ComponentState().Contains(csReading))
        Perform(CM_PARENTCOLORCHANGED);
}

void TControl::FontChanged()
{
    // Only a font change that is not the copy of the parent's font ends ParentFont.
    if (!applyingParentFont_)
        parentFont_ = false;
    Perform(CM_FONTCHANGED);
}

void TControl::SetParentFont(bool value)
{
    if (parentFont_ == value)
        return;
    parentFont_ = value;
    if (value && parent_ && !ComponentState().Contains(csReading))
        Perform(CM_PARENTFONTCHANGED);
}

void TControl::SetText(const std::string& text)
{
    // Equal text sends nothing. Otherwise the stored value changes before CM_TEXTCHANGED goes out.
    if (GetText() == text)
        return;
    SetTextValue(text);
    Perform(CM_TEXTCHANGED);
}

void TControl::SetShowHint(bool value)
{
    // ParentShowHint is cleared even when the value is unchanged.
    parentShowHint_ = false;
    if (showHint_ == value)
        return;
    showHint_ = value;
    Perform(CM_SHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool value)
{
    if (parentShowHint_ == value)
        return;
    parentShowHint_ = value;
    if (value && parent_)
        Perform(CM_PARENTSHOWHINTCHANGED);
}

void TControl::SetCursor(TCursor cursor)
{
    if (cursor_ == cursor)
        return;
    cursor_ = cursor;
    Perform(CM_CURSORCHANGED);
}

void TControl::SetPopupMenu(TComponent* menu)
{
    if (popupMenu_ == menu)
        return;
    if (popupMenu_)
        popupMenu_->RemoveFreeNotification(this);
    popupMenu_ = menu;
    // FreeNotification makes the menu report its destruction, and Notification then clears
    // popupMenu_.
    if (menu)
        menu->FreeNotification(this);
}

void TControl::SetAction(TComponent* action)
{
    if (action_ == action)
        return;
    if (action_)
        action_->RemoveFreeNotification(this);
    actionLink_.reset();
    action_ = action;
    auto* basic = dynamic_cast<TBasicAction*>(action);
    if (basic) {
        action->FreeNotification(this);
        controlStyle_.Include(csActionClient);
        // After this first copy, each change of the action calls ActionChange with checkDefaults
        // false, so every action property overwrites the control's own.
        actionLink_ = std::make_unique<TControlActionLink>(this);
        actionLink_->SetAction(basic);
        actionLink_->OnChange = [this](rtl::TObject* sender) { ActionChange(sender, false); };
        ActionChange(action, ComponentState().Contains(csLoading));
    } else {
        controlStyle_.Exclude(csActionClient);
    }
}

void TControl::ActionChange(rtl::TObject* sender, bool checkDefaults)
{
    // Values set on the control itself (checkDefaults, while loading) are kept.
    auto* action = dynamic_cast<TCustomAction*>(sender);
    if (!action)
        return;
    // While loading, a value the control already has wins. An empty caption, an enabled or visible
    // control, an empty hint and a help context of 0 count as not given.
    if (!checkDefaults || Caption().empty())
        SetCaption(action->Caption());
    if (!checkDefaults || Enabled())
        SetEnabled(action->Enabled());
    if (!checkDefaults || hint_.empty())
        SetHint(action->Hint());
    if (!checkDefaults || helpContext_ == 0)
        SetHelpContext(action->HelpContext());
    if (!checkDefaults || Visible())
        SetVisible(action->Visible());
}

void TControl::SetBiDiMode(TBiDiMode mode)
{
    parentBiDiMode_ = false;
    if (biDiMode_ == mode)
        return;
    biDiMode_ = mode;
    Perform(CM_BIDIMODECHANGED);
}

void TControl::SetParentBiDiMode(bool value)
{
    if (parentBiDiMode_ == value)
        return;
    parentBiDiMode_ = value;
    if (value && parent_)
        Perform(CM_PARENTBIDIMODECHANGED);
}

void TControl::Invalidate()
{
    if (parent_ && parent_->HandleAllocated() && visible_) {
        const win::RECT r = BoundsRect();
        // The control has no window of its own, so the invalidation is made in the parent's window
        // over the control's bounds. Nothing happens when the control is hidden or the parent has
        // no window, and non-opaque controls are erased.
        win::InvalidateRect(parent_->Handle(), &r, !controlStyle_.Contains(csOpaque));
    }
}

void TControl::Update()
{
    if (parent_)
        parent_->Update();
}

void TControl::Repaint()
{
    Invalidate();
    Update();
}

void TControl::BringToFront()
{
    if (parent_)
        parent_->SetChildZOrder(this, true);
}

void TControl::SendToBack()
{
    if (parent_)
        parent_->SetChildZOrder(this, false);
}

void TControl::Click()
{
    // A handler of the control's own wins; otherwise the linked action runs.
    if (OnClick)
        OnClick(this);
    else if (actionLink_)
        actionLink_->Execute(this);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y)
{
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

TCustomForm* TControl::GetParentForm() const
{
    const TControl* c = this;
    // The search climbs to the topmost parent (the control itself if it has none) and answers null
    // when that control is not a form.
    while (c->parent_)
        c = c->parent_;
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

void TControl::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // Removing the popup menu or the action clears the reference to it, so neither is used after
    // it is freed.
    if (operation == opRemove) {
        if (component == popupMenu_)
            popupMenu_ = nullptr;
        if (component == action_) {
            actionLink_.reset();
            action_ = nullptr;
        }
    }
}

void TControl::Loaded()
{
    TComponent::Loaded();
    // Inheritance that was put off during reading is applied now; then the anchors are recorded
    // and alignment is requested with the final bounds.
    if (parent_) {
        if (parentColor_)
            Perform(CM_PARENTCOLORCHANGED);
        if (parentFont_)
            Perform(CM_PARENTFONTCHANGED);
        if (parentCtl3D_)
            Perform(CM_PARENTCTL3DCHANGED);
    }
    UpdateAnchorRules();
    RequestAlign();
}

void TControl::Changed()
{
    Perform(CM_CHANGED, 0, 0);
}

void TControl::Resize()
{
    if (OnResize)
        OnResize(this);
}

bool TControl::CanResize(int& newWidth, int& newHeight)
{
    // resize starts true. The handler may veto, and it may change the proposed size through the
    // references.
    bool resize = true;
    if (OnCanResize)
        OnCanResize(this, newWidth, newHeight, resize);
    return resize;
}

void TControl::ConstrainedResize(int& minWidth, int& minHeight, int& maxWidth, int& maxHeight)
{
    if (OnConstrainedResize)
        OnConstrainedResize(this, minWidth, minHeight, maxWidth, maxHeight);
}

void TControl::DoContextPopup(win::POINT mousePos, bool& handled)
{
    if (OnContextPopup)
        OnContextPopup(this, mousePos, handled);
}

void TControl::ContextMenu(TMessage& m)
{
    // An earlier handler's answer or design time ends the call.
    if (m.Result != 0 || ComponentState().Contains(csDesigning))
        return;
    // (-1, -1) comes from the keyboard (Shift+F10, the menu key) and has no place.
    win::POINT pos { -1, -1 };
    // A point from the mouse that falls outside the client area goes to default handling. A
    // keyboard request passes (-1, -1) on.
    if (m.LParam != -1) {
        pos = ScreenToClient({ win::GET_X_LPARAM(m.LParam), win::GET_Y_LPARAM(m.LParam) });
        const win::RECT r = ClientRect();
        if (pos.x < r.left || pos.x >= r.right || pos.y < r.top || pos.y >= r.bottom) {
            // Over the frame or a scroll bar: the window's own handling.
            DefaultHandler(m);
            return;
        }
    }
    TWeakLink<TControl> self(this);
    bool handled = false;
    DoContextPopup(pos, handled);
    if (!self)
        return;
    // A popup handled by OnContextPopup answers 1. Otherwise ControlContextMenu is tried, and then
    // default handling.
    if (handled) {
        m.Result = 1;
        return;
    }
    if (!ControlContextMenu(this, m))
        DefaultHandler(m);
}

void TControl::MouseWheelHandler(TMessage& m)
{
    TCustomForm* form = GetParentForm();
    // The parent form gets the wheel first. The form itself, or a control with no form, sends
    // CM_MOUSEWHEEL up through its parents.
    if (form && static_cast<TControl*>(form) != this)
        form->MouseWheelHandler(m);
    else
        m.Result = Perform(CM_MOUSEWHEEL, m.WParam, m.LParam);
}

void TControl::InitiateAction()
{
    if (actionLink_)
        actionLink_->Update();
}

void TControl::ChangeScale(int m, int d)
{
    // MulDiv answers -1 for a zero divisor: nothing to scale by.
    if (m == d || d == 0)
        return;
    const auto scale = [m, d](int v) { return rtl::MulDiv(v, m, d); };
    // The edges scale, so that neighbours stay neighbours; taken before the limits change,
    // which may resize the control on the way.
    const int x = scale(left_), y = scale(top_);
    // With m 3 and d 2, a left of 10 and a width of 20 give x 15 and a right edge of 45, so w is
    // 30.
    const int w = scale(left_ + width_) - x, h = scale(top_ + height_) - y;
    if (constraints_) {
        TSizeConstraints& c = *constraints_;
        c.SetMinWidth(scale(c.MinWidth()));
        c.SetMaxWidth(scale(c.MaxWidth()));
        c.SetMinHeight(scale(c.MinHeight()));
        c.SetMaxHeight(scale(c.MaxHeight()));
    }
    SetBounds(x, y, w, h);
    // A font of the control's own scales too; an inherited font follows the parent's.
    if (!parentFont_)
        font_->SetSize(scale(font_->Size()));
}

win::HDC TControl::GetDeviceContext(win::HWND& windowHandle)
{
    windowHandle = win::HWND();
    if (!parent_ || !parent_->HandleAllocated())
        return win::HDC();
    // The control borrows the parent's device context, moves its origin to the control's top-left
    // corner and clips it to the control's size, so drawing uses the control's own coordinates.
    // Without a parent window the result is null.
    win::HDC dc = parent_->GetDeviceContext(windowHandle);
    if (dc) {
        win::SetViewportOrgEx(dc, left_, top_, nullptr);
        win::IntersectClipRect(dc, 0, 0, width_, height_);
    }
    return dc;
}

void TControl::SetCtl3D(bool value)
{
    // As in SetColor, setting the same value still ends inheritance, and CM_CTL3DCHANGED is sent
    // only for a different value.
    if (ctl3D_ == value && !parentCtl3D_)
        return;
    const bool changed = ctl3D_ != value;
    ctl3D_ = value;
    parentCtl3D_ = false;
    if (changed)
        Perform(CM_CTL3DCHANGED);
}

void TControl::SetParentCtl3D(bool value)
{
    if (parentCtl3D_ == value)
        return;
    parentCtl3D_ = value;
    // As with ParentColor, while reading the parent's value is left for Loaded to apply.
    if (value && parent_ && !ComponentState().Contains(csReading))
        Perform(CM_PARENTCTL3DCHANGED);
}

} // namespace vcl
