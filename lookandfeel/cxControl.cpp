/*
 * Base control that holds the canvases, the look and feel, three internal child controls (two
 * scroll bars and a size grip), a drag-and-drop state machine and the message handling that drives
 * them. Bounds, border, style and look changes all go through BoundsChanged to UpdateScrollBars,
 * which repeats InitScrollBarsParameters until the bars' visibility settles and then applies their
 * data; SetScrollBarInfo writes one bar's pending data. A press is recorded in WndProc, MouseDown
 * may focus the control and open a drag as ddsStarting or ddsInProcess, MouseMove turns
 * ddsStarting into ddsInProcess once the mouse leaves the press area, and FinishDragAndDrop ends
 * it from MouseUp, Escape, cancel mode or lost capture. Handlers may free the control, so most
 * steps hold a TWeakLink and stop once it is gone.
 */
#include "lookandfeel/cxControl.h"

#include "lookandfeel/cxControlAutoScroll.h"
#include "lookandfeel/cxControlServices.h"
#include "lookandfeel/cxControlUtils.h"
#include "lookandfeel/cxControlsInit.h"
#include "lookandfeel/cxPopupMenus.h"
#include "lookandfeel/cxUtils.h"
#include "platform/vcl/Bitmap.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Screen.h"
#include "platform/win/Cursor.h"
#include "platform/win/Input.h"
#include "platform/base/InputState.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Paint.h"
#include "platform/base/SystemMetrics.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

#include <algorithm>

namespace lookandfeel {

namespace {

// Passes of the scroll-bar calculation before its answer is taken as it stands: two bars can
// change each other's visibility at most twice once a shown bar stays shown.
constexpr int kScrollBarPassLimit = 4;
// Beyond this a mouse message's 16-bit coordinates no longer hold the point.
constexpr int kMouseMessageCoordinateLimit = 32768;

// The search starts at the parent, not at the control itself, and skips any ancestor that is not a
// TcxControl; nullptr when there is none or the control is null.
TcxControl* ParentCxControl(vcl::TControl* control)
{
    for (vcl::TWinControl* p = control ? control->Parent() : nullptr; p; p = p->Parent())
        if (auto* c = dynamic_cast<TcxControl*>(p))
            return c;
    return nullptr;
}

} // namespace

// ---- drag-and-drop objects --------------------------------------------------------------------

TcxDragAndDropObject::TcxDragAndDropObject(TcxControl* control)
    : canvas_(control->Canvas())
    , control_(control)
    , curMousePos_(cxInvalidPoint)
    , prevMousePos_(cxInvalidPoint)
{
}

void TcxDragAndDropObject::SetDirty(bool value)
{
    // DirtyChanged runs only on a real change of the flag.
    if (dirty_ == value)
        return;
    dirty_ = value;
    DirtyChanged();
}

vcl::TCursor TcxDragAndDropObject::GetDragAndDropCursor(bool accepted)
{
    return accepted ? vcl::crDrag : vcl::crNoDrop;
}

// The base handler only clears the dirty flag and shows the drag or no-drop cursor for the answer
// given.
void TcxDragAndDropObject::DragAndDrop(const TPoint&, bool& accepted)
{
    SetDirty(false);
    vcl::Screen()->SetCursor(GetDragAndDropCursor(accepted));
}

void TcxDragAndDropObject::DoBeginDragAndDrop()
{
    // Both positions start at the cursor's client point, so the first move sees the start point as
    // its previous position.
    win::POINT p {};
    win::GetCursorPos(&p);
    curMousePos_ = control_->ScreenToClient(p);
    prevMousePos_ = curMousePos_;
    BeginDragAndDrop();
}

void TcxDragAndDropObject::DoDragAndDrop(const TPoint& p, bool& accepted)
{
    // The old position is kept before the handler runs, so DragAndDrop can compare both.
    prevMousePos_ = curMousePos_;
    curMousePos_ = p;
    DragAndDrop(p, accepted);
}

void TcxDragAndDropObject::DoEndDragAndDrop(bool accepted)
{
    EndDragAndDrop(accepted);
    AfterDragAndDrop(accepted);
}

void TcxDragControlObject::Finished(rtl::TObject* target, int x, int y, bool accepted)
{
    vcl::TDragControlObject::Finished(target, x, y, accepted);
}

vcl::TCursor TcxDragControlObject::GetDragCursor(bool accepted, int x, int y)
{
    auto* c = dynamic_cast<TcxControl*>(Control());
    // A copy drag gets its own cursor only when the target accepts; by default copying means Ctrl
    // is held.
    if (accepted && c && c->GetIsCopyDragDrop())
        return crDragCopy;
    return vcl::TDragControlObject::GetDragCursor(accepted, x, y);
}

VCL_IMPLEMENT_CLASS(TcxDragImageList)

// ---- child components -------------------------------------------------------------------------

VCL_IMPLEMENT_CLASS(TcxControlChildComponent)

TcxControlChildComponent::TcxControlChildComponent(TcxControl* control, bool assignOwner)
    : TcxComponent(assignOwner && control ? control->Owner() : nullptr)
    , control_(control)
{
    // Registering lets the control clear control_ when it goes before this component.
    if (control_)
        control_->AddChildComponent(this);
}

TcxControlChildComponent::~TcxControlChildComponent()
{
    // control_ is null when the control has already gone, so the freed control is not called.
    if (control_)
        control_->RemoveChildComponent(this);
}

vcl::TComponent* TcxControlChildComponent::GetParentComponent() const
{
    return control_;
}

// ---- the control ------------------------------------------------------------------------------

VCL_IMPLEMENT_CLASS(TcxControl)

TcxControl::TcxControl(vcl::TComponent* owner)
    : vcl::TCustomControl(owner)
{
    // The look-and-feel canvas wraps the inherited canvas, and the cursor at construction becomes
    // the default one.
    canvas_ = std::make_unique<TcxCanvas>(vcl::TCustomControl::Canvas());
    defaultCursor_ = Cursor();
    lookAndFeel_ = vcl::MakeOwned<TcxLookAndFeel>(this);
    lookAndFeel_->OnChanged
        = [this](TcxLookAndFeel* sender, TcxLookAndFeelValues changed) { LookAndFeelChanged(sender, changed); };
    // The control paints all of its area, so no background needs erasing below it.
    SetControlStyle(ControlStyle() + vcl::TControlStyle { vcl::csOpaque });
}

void TcxControl::AfterConstruction()
{
    vcl::TCustomControl::AfterConstruction();
    // These virtual queries run after construction, so a descendant's overrides of HasDragImages,
    // NeedsScrollBars and MayFocus answer.
    if (HasDragImages())
        SetControlStyle(ControlStyle() + vcl::TControlStyle { vcl::csDisplayDragImage });
    CreateScrollBars();
    SetTabStop(MayFocus());
}

void TcxControl::BeforeDestruction()
{
    // Whatever mouse operation runs ends before the control goes: its timer and window, the
    // capture and the screen cursor are given back now, not left to a freed control.
    EndAutoScrolling();
    if (dragAndDropState_ != ddsNone)
        FinishDragAndDrop(false);
    if (Dragging())
        vcl::CancelDrag();
    if (dragImages_)
        dragImages_->EndDrag();
    mouseCaptureObject_.reset();
    // Each child component loses its pointer, so its destructor no longer calls
    // RemoveChildComponent on this control.
    for (TcxControlChildComponent* c : childComponents_)
        c->control_ = nullptr;
    childComponents_.clear();
    // The bars and the grip go before the parent frees its child controls.
    DestroyScrollBars();
    vcl::TCustomControl::BeforeDestruction();
}

TcxControl::~TcxControl()
{
    fontListeners_.clear();
    // After BeforeDestruction this finds no bars and does nothing.
    DestroyScrollBars();
    measuringCanvas_.reset();
    canvas_.reset();
}

TcxCanvas* TcxControl::Canvas() const
{
    // With a window, drawing goes to the control's own canvas.
    if (HandleAllocated())
        return canvas_.get();
    // Without a window the canvas only measures: what is drawn on it lands on a scrap bitmap,
    // never on the desktop.
    auto* self = const_cast<TcxControl*>(this);
    if (!measuringCanvas_) {
        self->measuringBitmap_ = vcl::MakeOwned<vcl::TBitmap>();
        self->measuringBitmap_->SetSize(1, 1);
        self->measuringCanvas_ = std::make_unique<TcxCanvas>(measuringBitmap_->Canvas());
    }
    // The font is set at each call, so measurements follow the current Font().
    measuringCanvas_->Canvas()->SetFont(Font());
    return measuringCanvas_.get();
}

void TcxControl::ReleaseScreenCanvas()
{
    // CreateWnd calls this once a window exists; a later windowless call builds a new scrap
    // canvas.
    measuringCanvas_.reset();
    measuringBitmap_.reset();
}

void TcxControl::SetBorderStyle(TcxControlBorderStyle value)
{
    if (borderStyle_ == value)
        return;
    borderStyle_ = value;
    // The border changes the client bounds, so the bars are worked out again.
    BoundsChanged();
}

void TcxControl::SetScrollBars(vcl::TScrollStyle value)
{
    if (scrollBars_ == value)
        return;
    scrollBars_ = value;
    BoundsChanged();
}

void TcxControl::SetPopupMenu(vcl::TComponent* value)
{
    // Anything that is neither kind of popup menu is taken as nullptr and clears the menu.
    if (value && !dynamic_cast<vcl::TPopupMenu*>(value) && !dynamic_cast<IcxPopupMenu*>(value))
        value = nullptr;
    if (popupMenu_ == value)
        return;
    if (popupMenu_)
        popupMenu_->RemoveFreeNotification(this);
    popupMenu_ = value;
    // Free notification makes Notification clear popupMenu_ when the menu is freed.
    if (popupMenu_)
        popupMenu_->FreeNotification(this);
}

void TcxControl::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    vcl::TCustomControl::Notification(component, operation);
    if (operation == vcl::opRemove && component == popupMenu_)
        popupMenu_ = nullptr;
}

void TcxControl::SetMouseCaptureObject(std::unique_ptr<rtl::TObject> value)
{
    // The previous capture object is freed when a new one, or nullptr, takes its place.
    mouseCaptureObject_ = std::move(value);
}

void TcxControl::SetParentBackground(bool value)
{
    parentBackground_ = value;
    Invalidate();
}

bool TcxControl::IsInternalControl(vcl::TControl* control) const
{
    return control && (control == hScrollBar_ || control == vScrollBar_ || control == sizeGrip_);
}

int TcxControl::GetBorderSize() const
{
    return borderStyle_ == cxcbsNone ? 0 : GetLookAndFeelPainter()->BorderSize();
}

TRect TcxControl::GetBounds() const
{
    // Stored bounds win over the window's client rectangle, which wins over the plain size.
    if (hasStoredBounds_)
        return storedBounds_;
    if (HandleAllocated())
        return ClientRect();
    return cxRect(0, 0, Width(), Height());
}

TRect TcxControl::GetClientBounds() const
{
    const int b = GetBorderSize();
    // For bounds 0,0,200,100, border 2 and both bars 17 pixels thick this gives 2,2,181,81.
    TRect r = cxRectInflate(GetBounds(), -b, -b);
    if (HScrollBarVisible())
        r.bottom -= hScrollBar_->Height();
    if (VScrollBarVisible())
        r.right -= vScrollBar_->Width();
    return r;
}

bool TcxControl::HScrollBarVisible() const
{
    if (!hScrollBar_)
        return false;
    // While the passes run, the pending Data().Visible is read, so each pass sees the previous
    // pass's choice rather than what is on screen.
    return calculatingScrollBarsParams_ ? hScrollBar_->Data().Visible : hScrollBar_->Visible();
}

bool TcxControl::VScrollBarVisible() const
{
    if (!vScrollBar_)
        return false;
    return calculatingScrollBarsParams_ ? vScrollBar_->Data().Visible : vScrollBar_->Visible();
}

// ---- scroll bars ------------------------------------------------------------------------------

void TcxControl::CreateScrollBars()
{
    // Runs once: the existing horizontal bar marks the set as made.
    if (!NeedsScrollBars() || hScrollBar_)
        return;
    auto make = [this](vcl::TScrollBarKind kind) {
        // The bars and the grip have no owner; DestroyScrollBars frees them.
        auto* bar = vcl::Create<TcxControlScrollBar>(nullptr);
        bar->SetControl(this);
        bar->SetKind(kind);
        bar->SetControlStyle(bar->ControlStyle() + vcl::TControlStyle { vcl::csReplicatable });
        // The internal controls take their look and feel from the control's.
        bar->LookAndFeel()->SetMasterLookAndFeel(lookAndFeel_.get());
        return bar;
    };
    hScrollBar_ = make(vcl::sbHorizontal);
    vScrollBar_ = make(vcl::sbVertical);
    sizeGrip_ = vcl::Create<TcxSizeGrip>(nullptr);
    sizeGrip_->SetControlStyle(sizeGrip_->ControlStyle() + vcl::TControlStyle { vcl::csReplicatable });
    sizeGrip_->LookAndFeel()->SetMasterLookAndFeel(lookAndFeel_.get());
    cxSettingsControllerAddControl(this);
}

void TcxControl::DestroyScrollBars()
{
    if (!hScrollBar_)
        return;
    // The control leaves the settings controller before its bars are freed; the nulled pointers
    // make a second call do nothing.
    cxSettingsControllerRemoveControl(this);
    vcl::Free(sizeGrip_);
    sizeGrip_ = nullptr;
    vcl::Free(vScrollBar_);
    vScrollBar_ = nullptr;
    vcl::Free(hScrollBar_);
    hScrollBar_ = nullptr;
}

void TcxControl::CheckNeedsScrollBars()
{
    if (NeedsScrollBars()) {
        // Read before CreateScrollBars, so only bars made now get their parent here, and only when
        // a window exists.
        const bool made = hScrollBar_ == nullptr;
        CreateScrollBars();
        if (made && HandleAllocated())
            InitScrollBars();
    } else {
        DestroyScrollBars();
    }
}

void TcxControl::InitScrollBars()
{
    if (!hScrollBar_)
        return;
    hScrollBar_->SetParent(this);
    vScrollBar_->SetParent(this);
    sizeGrip_->SetParent(this);
}

void TcxControl::SetScrollBarInfo(vcl::TScrollBarKind kind, int min, int max, int step, int page, int position,
    bool allowShow, bool allowHide)
{
    TcxControlScrollBar* bar = kind == vcl::sbHorizontal ? hScrollBar_ : vScrollBar_;
    if (!bar)
        return;
    TcxScrollBarData& d = bar->Data();
    // The ScrollBars property can veto showing a bar whatever the caller allows.
    const bool styleAllows = kind == vcl::sbHorizontal ? (scrollBars_ == vcl::ssHorizontal || scrollBars_ == vcl::ssBoth)
                                                       : (scrollBars_ == vcl::ssVertical || scrollBars_ == vcl::ssBoth);
    d.AllowShow = allowShow && styleAllows;
    d.AllowHide = allowHide;
    // With min 0 and max 99, a page of 100 covers all 100 positions and nothing scrolls; a page of
    // 50 leaves room to scroll.
    const bool nothingToScroll = max - min + 1 <= page || position < min || min > max;
    // Only this branch writes the range and position; the other two change visibility and enabled
    // state only.
    if (d.AllowShow && !nothingToScroll) {
        d.Min = min;
        d.Max = max;
        d.SmallChange = static_cast<vcl::TScrollBarInc>(step);
        d.LargeChange = static_cast<vcl::TScrollBarInc>(page);
        d.PageSize = page;
        d.Position = position;
        d.Enabled = true;
        d.Visible = true;
    } else if (d.AllowShow && !allowHide) {
        d.Visible = true;
        d.Enabled = false;
    } else {
        d.Visible = false;
    }
}

void TcxControl::UnlockScrollBars()
{
    // Unlocking with no lock open is ignored.
    if (scrollBarsLockCount_ == 0)
        return;
    // Updates asked for while locked run once, as a single BoundsChanged, when the last lock is
    // released.
    if (--scrollBarsLockCount_ == 0 && scrollBarsUpdateNeeded_) {
        scrollBarsUpdateNeeded_ = false;
        BoundsChanged();
    }
}

void TcxControl::UpdateScrollBars()
{
    if (!NeedsScrollBars() || !hScrollBar_)
        return;
    // While locked the update is only remembered.
    if (scrollBarsLockCount_ > 0) {
        scrollBarsUpdateNeeded_ = true;
        return;
    }
    // Rerunning while working out the bars would start the passes over on half-written data.
    if (updatingScrollBars_)
        return;
    vcl::TWeakLink<TcxControl> alive(this);
    updatingScrollBars_ = true;
    // The shown visibility is kept to decide at the end whether the layout changes.
    const bool wasH = hScrollBar_->Visible(), wasV = vScrollBar_->Visible();
    TcxScrollBarData& h = hScrollBar_->Data();
    TcxScrollBarData& v = vScrollBar_->Data();
    calculatingScrollBarsParams_ = true;
    // The first pass assumes no bars, so a bar appears only when the content needs it.
    h.Visible = false;
    v.Visible = false;
    // A bar shown in any pass stays shown (disabled when its content fits after all), so the
    // passes end: visibility only ever grows.
    bool shownH = false, shownV = false;
    int passes = 0;
    bool changed;
    do {
        const bool prevH = h.Visible, prevV = v.Visible;
        // Each pass sees the client bounds narrowed by the bars chosen so far; for a tall,
        // wide-enough content pass 1 shows the vertical bar, pass 2 finds the narrower width now
        // needs the horizontal bar, and pass 3 changes nothing, so passes ends at 3.
        InitScrollBarsParameters();
        // The control was freed during the passes; nothing of it may be touched.
        if (!alive)
            return;
        ++passes;
        if (shownH && !h.Visible) {
            h.Visible = true;
            h.Enabled = false;
        }
        if (shownV && !v.Visible) {
            v.Visible = true;
            v.Enabled = false;
        }
        shownH = shownH || h.Visible;
        shownV = shownV || v.Visible;
        changed = h.Visible != prevH || v.Visible != prevV;
    } while (changed && passes < kScrollBarPassLimit);
    lastScrollBarPasses_ = passes;
    calculatingScrollBarsParams_ = false;
    // With visibility unchanged, the data goes straight onto the bars.
    if (h.Visible == wasH && v.Visible == wasV) {
        hScrollBar_->ApplyData();
        vScrollBar_->ApplyData();
    } else {
        // A bar whose visibility changes shows (or hides) at once, disabled until the follow-up
        // below gives it its data.
        for (TcxControlScrollBar* bar : { hScrollBar_, vScrollBar_ })
            if (bar->Data().Visible != bar->Visible()) {
                bar->SetEnabled(false);
                bar->SetVisible(bar->Data().Visible);
            }
    }
    if (!alive)
        return;
    // Cleared before BoundsChanged, so the follow-up run is not taken for a nested call.
    updatingScrollBars_ = false;
    // In the follow-up wasH and wasV already hold the new visibility, so if the passes reach the
    // same answer the data is applied and no further run follows.
    if (hScrollBar_->Visible() != wasH || vScrollBar_->Visible() != wasV) {
        BoundsChanged(); // one follow-up: the new client bounds give the bars their data
        return;
    }
    // The grip fills the corner left where both bars meet.
    sizeGrip_->SetVisible(hScrollBar_->Visible() && vScrollBar_->Visible());
    SetInternalControlsBounds();
    if (NeedsToBringInternalControlsToFront())
        BringInternalControlsToFront();
}

TRect TcxControl::GetHScrollBarBounds() const
{
    const TRect c = GetClientBounds();
    // The bar lies just below the client bounds; for client bounds 2,2,181,81 and height 17 that
    // is 2,81,181,98.
    return cxRect(c.left, c.bottom, c.right, c.bottom + hScrollBar_->Height());
}

TRect TcxControl::GetVScrollBarBounds() const
{
    const TRect c = GetClientBounds();
    return cxRect(c.right, c.top, c.right + vScrollBar_->Width(), c.bottom);
}

TRect TcxControl::GetSizeGripBounds() const
{
    const TRect c = GetClientBounds();
    // The grip takes the corner cell, e.g. 181,81,198,98 for the client bounds above.
    return cxRect(c.right, c.bottom, c.right + vScrollBar_->Width(), c.bottom + hScrollBar_->Height());
}

void TcxControl::SetInternalControlsBounds()
{
    if (!hScrollBar_)
        return;
    // Hidden controls keep their old bounds.
    if (hScrollBar_->Visible())
        hScrollBar_->SetBoundsRect(GetHScrollBarBounds());
    if (vScrollBar_->Visible())
        vScrollBar_->SetBoundsRect(GetVScrollBarBounds());
    if (sizeGrip_->Visible())
        sizeGrip_->SetBoundsRect(GetSizeGripBounds());
}

void TcxControl::BringInternalControlsToFront()
{
    // Keeps the visible bars and grip above the other child controls.
    for (vcl::TControl* c : { static_cast<vcl::TControl*>(hScrollBar_), static_cast<vcl::TControl*>(vScrollBar_),
             static_cast<vcl::TControl*>(sizeGrip_) })
        if (c && c->Visible())
            c->BringToFront();
}

void TcxControl::UpdateInternalControlsState()
{
    for (vcl::TControl* c : { static_cast<vcl::TControl*>(hScrollBar_), static_cast<vcl::TControl*>(vScrollBar_),
             static_cast<vcl::TControl*>(sizeGrip_) })
        if (c && c->Visible())
            c->Invalidate();
}

void TcxControl::ScrollBarScroll(TcxControlScrollBar* bar, vcl::TScrollCode code, int& position)
{
    // Position goes by reference, so Scroll can change it.
    Scroll(bar->Kind(), code, position);
}

void TcxControl::NcSizeChanged()
{
    if (!hScrollBar_)
        return;
    // Reached from the posted message after a frame change; the bars take the system's current
    // thickness.
    const win::SIZE size = GetScrollBarSize();
    bool changed = false;
    if (hScrollBar_->Height() != size.cy) {
        hScrollBar_->SetHeight(size.cy);
        changed = true;
    }
    if (vScrollBar_->Width() != size.cx) {
        vScrollBar_->SetWidth(size.cx);
        changed = true;
    }
    // Only a real change of thickness triggers a new layout.
    if (changed)
        BoundsChanged();
}

void TcxControl::ScrollContent(TcxDirection direction)
{
    // Scrolling by line works without bars only where CanScrollLineWithoutScrollBars allows;
    // position then starts at 0.
    if (direction == dirNone || !(NeedsScrollBars() || CanScrollLineWithoutScrollBars(direction)))
        return;
    const vcl::TScrollBarKind kind
        = direction == dirLeft || direction == dirRight ? vcl::sbHorizontal : vcl::sbVertical;
    // Left and up scroll back one line, right and down forward one line.
    const vcl::TScrollCode code = direction == dirLeft || direction == dirUp ? vcl::scLineUp : vcl::scLineDown;
    TcxControlScrollBar* bar = kind == vcl::sbHorizontal ? hScrollBar_ : vScrollBar_;
    int position = bar ? bar->Position() : 0;
    vcl::TWeakLink<TcxControl> alive(this);
    Scroll(kind, code, position);
    // Repaints at once, unless the scroll freed the control.
    if (alive)
        Update();
}

void TcxControl::ScrollWindow(int dx, int dy, const TRect& scroll)
{
    // The drag image is hidden while the pixels move so it is not scrolled with them.
    HideDragImage();
    if (HandleAllocated())
        win::ScrollWindowEx(Handle(), dx, dy, &scroll, nullptr, win::HRGN(), nullptr, win::SW_INVALIDATE | win::SW_ERASE);
    ShowDragImage();
}

// ---- bounds, painting, fonts ------------------------------------------------------------------

void TcxControl::BoundsChanged()
{
    // Every change that affects the client bounds ends here.
    UpdateScrollBars();
}

void TcxControl::Resize()
{
    vcl::TCustomControl::Resize();
    BoundsChanged();
}

void TcxControl::CreateParams(vcl::TCreateParams& params)
{
    vcl::TCustomControl::CreateParams(params);
    // Child windows are clipped out of the control's painting, so the bars and the grip are not
    // drawn over.
    params.Style |= win::WS_CLIPCHILDREN;
}

void TcxControl::CreateWnd()
{
    vcl::TCustomControl::CreateWnd();
    // The window's canvas is usable now, so the scrap measuring canvas goes.
    ReleaseScreenCanvas();
    CheckNeedsScrollBars();
    InitControl();
    // The new window gets its bars worked out once it is set up.
    BoundsChanged();
}

void TcxControl::DestroyWindowHandle()
{
    // A new window does not start with a click marked as under way.
    SetControlState(ControlState() - vcl::TControlState { vcl::csClicked });
    vcl::TCustomControl::DestroyWindowHandle();
}

void TcxControl::Paint()
{
    if (borderStyle_ == cxcbsDefault) {
        // The border is drawn first, then drawing is clipped to the client bounds so the inherited
        // painting keeps off the border and the bar area.
        GetLookAndFeelPainter()->DrawBorder(canvas_.get(), GetBounds());
        canvas_->IntersectClipRect(GetClientBounds());
    }
    vcl::TCustomControl::Paint();
    // The visible bars and grip are invalidated so they repaint after the control.
    UpdateInternalControlsState();
}

void TcxControl::InvalidateRect(const TRect& r, bool erase)
{
    if (HandleAllocated())
        win::InvalidateRect(Handle(), &r, erase ? win::TRUE : win::FALSE);
}

void TcxControl::InvalidateRgn(TcxRegion* region, bool erase)
{
    if (HandleAllocated() && region)
        win::InvalidateRgn(Handle(), region->Handle(), erase ? win::TRUE : win::FALSE);
}

void TcxControl::InvalidateWithChildren()
{
    // RDW_ALLCHILDREN invalidates the bars and the grip as well.
    if (HandleAllocated())
        win::RedrawWindow(Handle(), nullptr, win::HRGN(), win::RDW_INVALIDATE | win::RDW_ALLCHILDREN | win::RDW_ERASE);
}

void TcxControl::UpdateWithChildren()
{
    if (HandleAllocated())
        win::RedrawWindow(Handle(), nullptr, win::HRGN(), win::RDW_UPDATENOW | win::RDW_ALLCHILDREN);
}

void TcxControl::PostMouseMove()
{
    win::POINT p {};
    win::GetCursorPos(&p);
    // A posted move at the current cursor makes the cursor and hover state be worked out again
    // when the queue reaches it.
    PostMouseMove(ScreenToClient(p));
}

void TcxControl::PostMouseMove(const TPoint& mousePos)
{
    if (HandleAllocated())
        win::PostMessage(Handle(), win::WM_MOUSEMOVE, GetMouseKeys(), win::PointToLParam(mousePos.x, mousePos.y));
}

bool TcxControl::IsMouseInPressedArea(int x, int y) const
{
    // The press area is the drag-detect area around the point of the last press.
    return IsPointInDragDetectArea(mouseDownPos_, x, y);
}

void TcxControl::AddFontListener(IcxFontListener* listener)
{
    // Null and duplicate listeners are ignored.
    if (listener && std::find(fontListeners_.begin(), fontListeners_.end(), listener) == fontListeners_.end())
        fontListeners_.push_back(listener);
}

void TcxControl::RemoveFontListener(IcxFontListener* listener)
{
    std::erase(fontListeners_, listener);
}

void TcxControl::FontChanged()
{
    vcl::TCustomControl::FontChanged();
    // A copy is walked, so a listener may remove itself or others while being told.
    const std::vector<IcxFontListener*> listeners = fontListeners_;
    for (IcxFontListener* l : listeners)
        l->Changed(this, Font());
    Invalidate();
}

void TcxControl::LookAndFeelChanged(TcxLookAndFeel*, TcxLookAndFeelValues)
{
    BoundsChanged();
    InvalidateWithChildren();
}

void TcxControl::CursorChanged()
{
    // Cursors set from MouseMove are marked by settingCursor_ and do not become the default.
    if (!settingCursor_)
        defaultCursor_ = Cursor();
}

void TcxControl::FocusChanged()
{
    if (OnFocusChanged)
        OnFocusChanged(this);
}

void TcxControl::MouseEnter(vcl::TControl*)
{
    if (OnMouseEnterEvent)
        OnMouseEnterEvent(this);
}

void TcxControl::MouseLeave(vcl::TControl*)
{
    if (OnMouseLeaveEvent)
        OnMouseLeaveEvent(this);
}

void TcxControl::Modified()
{
    if (GetIsDesigning())
        SetDesignerModified(this);
}

void TcxControl::AddChildComponent(TcxControlChildComponent* component)
{
    childComponents_.push_back(component);
}

void TcxControl::RemoveChildComponent(TcxControlChildComponent* component)
{
    std::erase(childComponents_, component);
}

bool TcxControl::GetDesignHitTest(int, int, vcl::TShiftState) const
{
    // At design time the control takes the mouse while a drag or press is under way.
    return dragAndDropState_ != ddsNone || mouseDown_;
}

bool TcxControl::GetIsCopyDragDrop() const
{
    return IsCtrlPressed();
}

TcxMouseWheelScrollingKind TcxControl::GetMouseWheelScrollingKind() const
{
    return VScrollBarVisible() ? mwskVertical : mwskNone;
}

bool TcxControl::CanFocusOnClick() const
{
    return !GetIsDesigning() && focusOnClick_ && MayFocus() && CanFocus();
}

bool TcxControl::CanFocusEx() const
{
    // A control without a parent form needs only CanFocus.
    vcl::TCustomForm* form = GetParentForm();
    return CanFocus() && (!form || (form->CanFocus() && form->Enabled() && form->Visible()));
}

bool TcxControl::AcceptMousePosForClick(int x, int y) const
{
    // With automatic dragging a click counts only when the mouse stayed inside the press area.
    return DragMode() != vcl::dmAutomatic || IsMouseInPressedArea(x, y);
}

bool TcxControl::DoShowPopupMenu(vcl::TComponent* menu, int x, int y)
{
    return ShowPopupMenu(this, menu, x, y);
}

// ---- the mouse and keys -----------------------------------------------------------------------

void TcxControl::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    vcl::TWeakLink<TcxControl> alive(this);
    mouseDownPos_ = cxPoint(x, y);
    // Where the control stood when the press arrived: the framework may have focused it (and
    // so moved it) before this runs.
    const win::POINT before = pressOriginKnown_ ? pressOrigin_ : ClientOrigin();
    // The recorded origin serves one press only; a press that WndProc did not record uses the
    // current origin.
    pressOriginKnown_ = false;
    if (CanFocusOnClick(x, y) && !shift.Contains(vcl::ssDouble)) {
        SetFocus();
        if (!alive)
            return;
        // The form can name this control active while the window focus is elsewhere; the window
        // focus is set directly then.
        if (vcl::TCustomForm* form = GetParentForm();
            form && form->ActiveControl() == this && HandleAllocated() && win::GetFocus() != Handle())
            win::SetFocus(Handle());
        // When focusing failed and dragging without focus is not allowed, the press ends here with
        // the capture given back.
        if (!GetIsFocused() && !AllowDragAndDropWithoutFocus()) {
            win::ReleaseCapture();
            return;
        }
        const win::POINT after = ClientOrigin();
        // Focusing may have moved the control: if its origin went from x 100 to 110, x drops by 10
        // so the point stays under the mouse.
        x -= after.x - before.x;
        y -= after.y - before.y;
        mouseDownPos_ = cxPoint(x, y);
    }
    // A left press that StartDragAndDrop accepts either starts the drag at once or waits as
    // ddsStarting for the mouse to leave the press area.
    if (button == vcl::mbLeft && !shift.Contains(vcl::ssDouble) && StartDragAndDrop(cxPoint(x, y))) {
        if (!alive)
            return;
        if (DragAndDropObject()->GetImmediateStart())
            BeginDragAndDrop();
        else
            SetDragAndDropState(ddsStarting);
    } else if (alive) {
        // Any other press ends whatever drag state was left.
        FinishDragAndDrop(false);
    }
    if (!alive)
        return;
    BeforeMouseDown(button, shift, x, y);
    if (!alive)
        return;
    vcl::TCustomControl::MouseDown(button, shift, x, y);
    // mouseDown_ is set only when the press left the capture with this window.
    if (alive && HandleAllocated() && win::GetCapture() == Handle())
        mouseDown_ = true;
}

void TcxControl::MouseMove(vcl::TShiftState shift, int x, int y)
{
    vcl::TWeakLink<TcxControl> alive(this);
    // The flag marks this cursor as chosen by position, not by the user.
    settingCursor_ = true;
    SetCursor(GetCursor(x, y));
    settingCursor_ = false;
    vcl::TCustomControl::MouseMove(shift, x, y);
    if (!alive)
        return;
    // A starting drag begins only once the mouse leaves the press area.
    if (dragAndDropState_ == ddsStarting && !IsMouseInPressedArea(x, y)) {
        BeginDragAndDrop();
    } else if (dragAndDropState_ == ddsInProcess) {
        // The answer starts as rejected at each move; the handlers set it.
        bool accepted = false;
        DragAndDrop(cxPoint(x, y), accepted);
    }
}

void TcxControl::MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    vcl::TWeakLink<TcxControl> alive(this);
    // A release drops an open drag as accepted and frees the capture object before the inherited
    // handler runs.
    CancelMouseOperations();
    if (alive)
        vcl::TCustomControl::MouseUp(button, shift, x, y);
}

void TcxControl::CancelMouseOperations()
{
    FinishDragAndDrop(true);
    mouseCaptureObject_.reset();
}

void TcxControl::KeyDown(uint16_t& key, vcl::TShiftState shift)
{
    if (key == win::VK_ESCAPE) {
        // Escape ends auto-scrolling and cancels any drag, then the key goes on as usual.
        EndAutoScrolling();
        FinishDragAndDrop(false);
    }
    vcl::TCustomControl::KeyDown(key, shift);
}

void TcxControl::AfterMouseDown(vcl::TMouseButton button, int x, int y)
{
    // A framework drag starts only for a left press in automatic mode while this window holds the
    // capture; at design time the control must allow it.
    if (button == vcl::mbLeft && DragMode() == vcl::dmAutomatic && HandleAllocated() && win::GetCapture() == Handle()) {
        if (GetIsDesigning() && !AllowAutoDragAndDropAtDesignTime(x, y, {}))
            return;
        if (CanDrag(x, y) && DragDetect(Handle()) == ddDrag)
            vcl::TControl::BeginDrag(true, -1);
    } else if (button == vcl::mbMiddle) {
        win::POINT p {};
        win::GetCursorPos(&p);
        // A middle press starts auto-scrolling from the cursor's screen point.
        BeginAutoScrolling(p);
    }
}

// ---- drag and drop ----------------------------------------------------------------------------

TcxDragAndDropObjectClass TcxControl::GetDragAndDropObjectClass() const
{
    if (dragAndDropObjectClass_)
        return dragAndDropObjectClass_;
    // Without a class set, a plain TcxDragAndDropObject is made.
    return [](TcxControl* c) { return std::make_unique<TcxDragAndDropObject>(c); };
}

TcxDragAndDropObject* TcxControl::DragAndDropObject()
{
    // Made on first use; FinishDragAndDrop discards it, so each drag gets a new one.
    if (!dragAndDropObject_)
        dragAndDropObject_ = GetDragAndDropObjectClass()(this);
    return dragAndDropObject_.get();
}

void TcxControl::SetDragAndDropState(TcxDragAndDropState value)
{
    if (dragAndDropState_ == value)
        return;
    dragAndDropState_ = value;
    // DoCancelMode runs only when the state drops to none outside FinishDragAndDrop.
    if (value == ddsNone && !finishingDragAndDrop_)
        DoCancelMode();
}

void TcxControl::DoCancelMode()
{
    mouseDown_ = false;
    mouseCaptureObject_.reset();
}

void TcxControl::BeginDragAndDrop()
{
    vcl::TWeakLink<TcxControl> alive(this);
    // The object starts before the control's hook; either may free the control.
    DragAndDropObject()->DoBeginDragAndDrop();
    if (!alive)
        return;
    DoBeginDragAndDrop();
    if (!alive)
        return;
    if (HandleAllocated())
        win::SetCapture(Handle());
    // The screen cursor is kept to be restored by EndDragAndDrop; the state moves on only after
    // everything else succeeded.
    dragAndDropPrevCursor_ = vcl::Screen()->Cursor();
    dragAndDropState_ = ddsInProcess;
}

void TcxControl::DragAndDrop(const TPoint& p, bool& accepted)
{
    vcl::TWeakLink<TcxControl> alive(this);
    // The control's hook runs first, then the object, whose base handler sets the cursor.
    DoDragAndDrop(p, accepted);
    if (alive)
        DragAndDropObject()->DoDragAndDrop(p, accepted);
}

void TcxControl::FinishDragAndDrop(bool accepted)
{
    // Ending a drag can lead back here; the nested call does nothing.
    if (finishingDragAndDrop_)
        return;
    vcl::TWeakLink<TcxControl> alive(this);
    finishingDragAndDrop_ = true;
    // A running drag ends through EndDragAndDrop; a starting one only drops to ddsNone.
    if (dragAndDropState_ == ddsInProcess)
        EndDragAndDrop(accepted);
    else
        SetDragAndDropState(ddsNone);
    if (!alive)
        return;
    finishingDragAndDrop_ = false;
    // The object goes after the drag ended, unless the control was freed meanwhile.
    dragAndDropObject_.reset();
}

void TcxControl::EndDragAndDrop(bool accepted)
{
    vcl::TWeakLink<TcxControl> alive(this);
    // The state drops first, so the end handlers see the drag as over.
    SetDragAndDropState(ddsNone);
    vcl::Screen()->SetCursor(dragAndDropPrevCursor_);
    // The capture is released only if this window still holds it.
    if (HandleAllocated() && win::GetCapture() == Handle())
        win::ReleaseCapture();
    mouseCaptureObject_.reset();
    DoEndDragAndDrop(accepted);
    if (alive && dragAndDropObject_)
        dragAndDropObject_->DoEndDragAndDrop(accepted);
}

std::unique_ptr<vcl::TDragObject> TcxControl::CreateDragObject()
{
    return std::make_unique<TcxDragControlObject>(this);
}

void TcxControl::DoStartDrag(std::unique_ptr<vcl::TDragObject>& dragObject)
{
    vcl::TWeakLink<TcxControl> alive(this);
    vcl::TCustomControl::DoStartDrag(dragObject);
    if (!alive)
        return;
    // The inherited handler may supply a drag object; otherwise the control makes its own.
    if (!dragObject)
        dragObject = CreateDragObject();
    // StartDrag can veto the drag, which then is cancelled.
    if (!StartDrag(dragObject.get())) {
        dragObject.reset();
        vcl::CancelDrag();
    }
}

void TcxControl::DragOver(rtl::TObject* source, int x, int y, vcl::TDragState state, bool& accept)
{
    // The current drag object is kept while over the control and cleared when it leaves.
    SetDragObject(state == vcl::dsDragLeave ? nullptr : vcl::DragObject());
    vcl::TCustomControl::DragOver(source, x, y, state, accept);
}

void TcxControl::DoEndDrag(rtl::TObject* target, int x, int y)
{
    vcl::TWeakLink<TcxControl> alive(this);
    vcl::TCustomControl::DoEndDrag(target, x, y);
    // The images are rebuilt by GetDragImages for the next drag.
    if (alive)
        dragImages_.reset();
}

TcxDragImageList* TcxControl::CreateDragImages()
{
    return vcl::Create<TcxDragImageList>(nullptr);
}

vcl::TDragImageList* TcxControl::GetDragImages()
{
    if (!HasDragImages())
        return nullptr;
    if (!dragImages_) {
        dragImages_.reset(CreateDragImages());
        InitDragImages();
    }
    // An empty list answers nullptr, so no drag image is shown.
    return dragImages_->Count() > 0 ? dragImages_.get() : nullptr;
}

void TcxControl::InitDragImages()
{
    const TSize size = GetDragImagesSize();
    dragImages_->SetSize(size.cx, size.cy);
    // The list takes the size even when empty; nothing is drawn then.
    if (size.cx <= 0 || size.cy <= 0)
        return;
    auto bitmap = vcl::MakeOwned<vcl::TBitmap>();
    bitmap->SetSize(size.cx, size.cy);
    DrawDragImage(bitmap->Canvas(), cxRect(0, 0, size.cx, size.cy));
    // The bitmap's transparent colour becomes the mask.
    dragImages_->AddMasked(bitmap.get(), bitmap->TransparentColor());
}

void TcxControl::ShowDragImage()
{
    if (dragImages_ && dragImages_->Dragging())
        dragImages_->ShowDragImage();
}

void TcxControl::HideDragImage()
{
    if (dragImages_ && dragImages_->Dragging())
        dragImages_->HideDragImage();
}

// ---- messages ---------------------------------------------------------------------------------

void TcxControl::MouseWheelHandler(vcl::TMessage& m)
{
    vcl::TWeakLink<TcxControl> alive(this);
    // The control's own wheel handling goes first; the inherited handler runs only when it
    // returned 0.
    m.Result = Perform(vcl::CM_MOUSEWHEEL, m.WParam, m.LParam);
    if (alive && m.Result == 0)
        vcl::TCustomControl::MouseWheelHandler(m);
}

void TcxControl::ContextMenu(vcl::TMessage& m)
{
    win::POINT p { win::GET_X_LPARAM(m.LParam), win::GET_Y_LPARAM(m.LParam) };
    // A point of -1,-1 means the menu was asked for from the keyboard.
    const bool keyboard = p.x == -1 && p.y == -1;
    // A mouse click over the border or the bars goes to the inherited handler.
    if (!keyboard && !cxRectPtIn(GetClientBounds(), ScreenToClient(p))) {
        vcl::TCustomControl::Dispatch(m);
        return;
    }
    vcl::TWeakLink<TcxControl> alive(this);
    bool handled = false;
    DoContextPopup(keyboard ? win::POINT { -1, -1 } : ScreenToClient(p), handled);
    if (!alive || handled) {
        m.Result = 1;
        return;
    }
    if (keyboard)
        p = ClientToScreen(win::POINT { 0, 0 });
    if (popupMenu_)
        DoShowPopupMenu(popupMenu_, p.x, p.y);
    m.Result = 1;
}

void TcxControl::WndProc(vcl::TMessage& m)
{
    vcl::TWeakLink<TcxControl> alive(this);
    const bool leftDown = m.Msg == win::WM_LBUTTONDOWN || m.Msg == win::WM_LBUTTONDBLCLK;
    if (leftDown || m.Msg == win::WM_RBUTTONDOWN || m.Msg == win::WM_RBUTTONDBLCLK || m.Msg == win::WM_MBUTTONDOWN
        || m.Msg == win::WM_MBUTTONDBLCLK) {
        // Any press records where the control stood, for MouseDown to compare.
        pressOrigin_ = ClientOrigin();
        pressOriginKnown_ = true;
    }
    if (leftDown && DragMode() == vcl::dmAutomatic && !GetIsDesigning()) {
        // The drag starts from AfterMouseDown once the mouse has moved, so the press itself is
        // handled as any other.
        SetDragMode(vcl::dmManual);
        vcl::TCustomControl::WndProc(m);
        if (!alive)
            return;
        // Restored after the press, so a later drag from AfterMouseDown still sees automatic mode.
        SetDragMode(vcl::dmAutomatic);
    } else {
        vcl::TCustomControl::WndProc(m);
        if (!alive)
            return;
    }
    switch (m.Msg) {
    case win::WM_SETFOCUS:
    case win::WM_KILLFOCUS:
        FocusChanged();
        break;
    case win::WM_RBUTTONDOWN:
        // Tracks whether the right button has been released since its last press.
        mouseRightButtonReleased_ = false;
        break;
    case win::WM_RBUTTONUP:
        mouseRightButtonReleased_ = true;
        break;
    default:
        break;
    }
    if (!alive)
        return;
    if (m.Msg == win::WM_LBUTTONDOWN || m.Msg == win::WM_LBUTTONDBLCLK || m.Msg == win::WM_RBUTTONDOWN
        || m.Msg == win::WM_RBUTTONDBLCLK || m.Msg == win::WM_MBUTTONDOWN || m.Msg == win::WM_MBUTTONDBLCLK) {
        const vcl::TMouseButton button = m.Msg == win::WM_LBUTTONDOWN || m.Msg == win::WM_LBUTTONDBLCLK ? vcl::mbLeft
            : m.Msg == win::WM_RBUTTONDOWN || m.Msg == win::WM_RBUTTONDBLCLK                            ? vcl::mbRight
                                                                                                        : vcl::mbMiddle;
        win::POINT p { win::GET_X_LPARAM(m.LParam), win::GET_Y_LPARAM(m.LParam) };
        // Mouse messages carry 16-bit signed coordinates, so at 40000 the x reads as -25536; the
        // cursor position is used instead.
        if (Width() > kMouseMessageCoordinateLimit || Height() > kMouseMessageCoordinateLimit) {
            win::GetCursorPos(&p);
            p = ScreenToClient(p);
        }
        // Runs after the inherited handling of the press, so a capture taken there is seen.
        AfterMouseDown(button, p.x, p.y);
    }
}

void TcxControl::Dispatch(vcl::TMessage& m)
{
    // A running auto-scroller sees every message first and may swallow it.
    if (autoScroller_ && autoScroller_->HandleMessage(m))
        return;
    switch (m.Msg) {
    case win::WM_NCCALCSIZE:
        vcl::TCustomControl::Dispatch(m);
        // Posting lets the frame change finish before the bars take the new system thickness.
        if (HandleAllocated())
            win::PostMessage(Handle(), DXM_NCSIZECHANGED, 0, 0);
        return;
    case DXM_NCSIZECHANGED:
        NcSizeChanged();
        return;
    case win::WM_ERASEBKGND:
        if (HasBackground())
            vcl::TCustomControl::Dispatch(m);
        else
            m.Result = 1;
        return;
    case win::WM_PAINT: {
        vcl::TWeakLink<TcxControl> alive(this);
        HideDragImage();
        vcl::TCustomControl::Dispatch(m);
        if (!alive)
            return;
        // The drag image returns after painting, and a change of parentBackground_ is acted on
        // once per paint.
        ShowDragImage();
        if (lastParentBackground_ != parentBackground_) {
            lastParentBackground_ = parentBackground_;
            ParentBackgroundChanged();
        }
        return;
    }
    case win::WM_GETDLGCODE: {
        win::LRESULT r = 0;
        if (keys_.Contains(kAll))
            r += vcl::DLGC_WANTALLKEYS;
        if (keys_.Contains(kArrows))
            r += vcl::DLGC_WANTARROWS;
        if (keys_.Contains(kChars))
            r += vcl::DLGC_WANTCHARS;
        // Tab is not asked for while Ctrl is held, so Ctrl+Tab stays with the dialog.
        if (keys_.Contains(kTab) && !IsCtrlPressed())
            r += vcl::DLGC_WANTTAB;
        m.Result = r;
        return;
    }
    case win::WM_CONTEXTMENU:
        // A result already set, or design time, leaves the message to the inherited handler.
        if (GetIsDesigning() || m.Result != 0)
            vcl::TCustomControl::Dispatch(m);
        else
            ContextMenu(m);
        return;
    case win::WM_CANCELMODE:
    case vcl::CM_CANCELMODE: {
        vcl::TWeakLink<TcxControl> alive(this);
        // Cancel mode drops any drag before the inherited handling.
        FinishDragAndDrop(false);
        if (alive)
            vcl::TCustomControl::Dispatch(m);
        return;
    }
    case win::WM_CAPTURECHANGED:
        // lParam names the window gaining the capture; losing it while the drag is still starting
        // cancels the drag.
        if (dragAndDropState_ == ddsStarting && win::HWND(static_cast<uintptr_t>(m.LParam)) != WindowHandle())
            FinishDragAndDrop(false);
        vcl::TCustomControl::Dispatch(m);
        return;
    case win::WM_KEYDOWN:
        // While a drag runs only Escape counts.
        if (dragAndDropState_ == ddsInProcess && m.WParam != win::VK_ESCAPE) {
            m.Result = 0;
            return;
        }
        vcl::TCustomControl::Dispatch(m);
        return;
    case vcl::CN_KEYDOWN:
    case vcl::CN_SYSKEYDOWN:
        if (dragAndDropState_ == ddsInProcess) {
            // Escape goes on as WM_KEYDOWN to reach KeyDown and end the drag; other keys are
            // swallowed.
            if (m.WParam == win::VK_ESCAPE)
                Perform(win::WM_KEYDOWN, m.WParam, m.LParam);
            m.Result = 1;
            return;
        }
        if (!GetIsDesigning()) {
            // The popup menus of this control and its TcxControl ancestors can claim the key as a
            // shortcut.
            for (vcl::TControl* c = this; c; c = ParentCxControl(c))
                if (auto* cx = dynamic_cast<TcxControl*>(c); cx && cx->popupMenu_ && IsPopupMenuShortCut(cx->popupMenu_, m)) {
                    m.Result = 1;
                    return;
                }
        }
        vcl::TCustomControl::Dispatch(m);
        return;
    case win::WM_MOUSEWHEEL: {
        vcl::TWeakLink<TcxControl> alive(this);
        MouseWheelHandler(m);
        if (alive && m.Result == 0)
            vcl::TCustomControl::Dispatch(m);
        return;
    }
    case vcl::CM_MOUSEWHEEL: {
        const TcxMouseWheelScrollingKind kind = GetMouseWheelScrollingKind();
        if (kind == mwskNone) {
            vcl::TCustomControl::Dispatch(m);
            return;
        }
        // The wheel delta is the signed high word of wParam; a positive delta scrolls up, or left
        // for horizontal wheel scrolling.
        const int delta = static_cast<int16_t>((m.WParam >> 16) & 0xFFFF);
        const bool back = delta > 0;
        const TcxDirection dir = kind == mwskHorizontal ? (back ? dirLeft : dirRight) : (back ? dirUp : dirDown);
        vcl::TWeakLink<TcxControl> alive(this);
        const int lines = vcl::Mouse()->WheelScrollLines();
        // With a delta of 120 and 3 wheel lines, ScrollContent runs three times, stopping early if
        // the control is freed.
        for (int i = 0; i < lines && alive; ++i)
            ScrollContent(dir);
        m.Result = 1;
        return;
    }
    case vcl::CM_FONTCHANGED:
        vcl::TCustomControl::Dispatch(m);
        return;
    case vcl::CM_COLORCHANGED:
        vcl::TCustomControl::Dispatch(m);
        ColorChanged();
        return;
    case vcl::CM_TEXTCHANGED:
        vcl::TCustomControl::Dispatch(m);
        TextChanged();
        return;
    case vcl::CM_CURSORCHANGED:
        vcl::TCustomControl::Dispatch(m);
        CursorChanged();
        return;
    case vcl::CM_VISIBLECHANGED:
        vcl::TCustomControl::Dispatch(m);
        VisibleChanged();
        return;
    case vcl::CM_MOUSEENTER:
        vcl::TCustomControl::Dispatch(m);
        MouseEnter(reinterpret_cast<vcl::TControl*>(m.LParam));
        return;
    case vcl::CM_MOUSELEAVE:
        vcl::TCustomControl::Dispatch(m);
        MouseLeave(reinterpret_cast<vcl::TControl*>(m.LParam));
        return;
    case win::WM_SETCURSOR:
        // Only outside a drag at design time, and only over parts the design hit test claims.
        if (GetIsDesigning() && dragAndDropState_ == ddsNone) {
            // At design time the parts the control handles itself show its own cursor.
            win::POINT p {};
            win::GetCursorPos(&p);
            p = ScreenToClient(p);
            if (GetDesignHitTest(p.x, p.y, { vcl::ssLeft })) {
                win::SetCursor(vcl::Screen()->Cursors(GetCursor(p.x, p.y)));
                m.Result = 1;
                return;
            }
        }
        vcl::TCustomControl::Dispatch(m);
        return;
    case vcl::CM_DESIGNHITTEST:
        // An answer already given is kept.
        if (m.Result == 0)
            m.Result = GetDesignHitTest(win::GET_X_LPARAM(m.LParam), win::GET_Y_LPARAM(m.LParam), { vcl::ssLeft }) ? 1 : 0;
        return;
    default:
        vcl::TCustomControl::Dispatch(m);
    }
}

// ---- auto-scrolling ---------------------------------------------------------------------------

void TcxControl::BeginAutoScrolling(const TPoint& screenPoint)
{
    // Only one scroller runs, and only while a bar shows and a window exists.
    if (autoScroller_ || !(HScrollBarVisible() || VScrollBarVisible()) || !HandleAllocated())
        return;
    autoScroller_ = std::make_unique<TcxAutoScroller>(this, screenPoint);
}

void TcxControl::EndAutoScrolling()
{
    // The pointer is cleared before the scroller is destroyed, so Dispatch no longer hands
    // messages to it during its teardown.
    std::unique_ptr<TcxAutoScroller> doomed = std::move(autoScroller_);
}

} // namespace lookandfeel
