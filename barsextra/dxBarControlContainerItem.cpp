/*
 * Hosts an arbitrary control on bars. Each item owns a borderless TPlaceForm;
 * TdxBarControlContainerControl makes that form a child window of the bar and sizes it over the
 * item's row whenever it paints. The control sits inside the form. The item hooks the control's
 * window procedure, so a change in the control's size lays the bars out again, and it clears
 * itself when the control is freed. In quick-customize menus, or while designing, no control is
 * shown: the link draws a caption or a hatched place-holder instead. There is one place form per
 * item, so only one link shows the control at a time.
 */
#include "barsextra/dxBarControlContainerItem.h"

#include "bars/BarDrawRoutines.h"
#include "bars/BarGlobals.h"
#include "bars/BarPainterAccess.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarQuickControl.h"
#include "bars/dxBarStrs.h"
#include "bars/dxBarSubMenuControl.h"
#include "platform/base/Rects.h"
#include "platform/base/SysColors.h"
#include "platform/base/WindowStyles.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/WeakLink.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/GdiObject.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/WinControl.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"

#include <algorithm>

namespace barsextra {

using namespace bars;

VCL_IMPLEMENT_CLASS(TPlaceForm)
VCL_IMPLEMENT_CLASS(TdxBarControlContainerItem)

namespace {

TdxBarItemControl* CreateContainerControl(TdxBarItemLink* link)
{
    return new TdxBarControlContainerControl(link);
}

const TdxBarItemControlClassInfo kControlContainerControl { "TdxBarControlContainerControl",
    &CreateContainerControl };

// The window of `control` lies inside `outer` (or is it), by the class framework's parents or,
// for windows already made, by the window tree.
bool ContainerHolds(vcl::TControl* outer, vcl::TControl* control)
{
    for (vcl::TControl* c = control; c; c = c->Parent())
        if (c == outer)
            return true;
    auto* outerWindow = dynamic_cast<vcl::TWinControl*>(outer);
    auto* window = dynamic_cast<vcl::TWinControl*>(control);
    return outerWindow && window && outerWindow->HandleAllocated() && window->HandleAllocated()
        && win::IsChild(outerWindow->WindowHandle(), window->WindowHandle());
}

} // namespace

// ---------------------------------------------------------------- TPlaceForm

TPlaceForm::TPlaceForm()
    : vcl::TCustomForm(nullptr, vcl::TCreateNew {})
{
    // The form has no border, so its client area is exactly the row it covers.
    SetBorderStyle(vcl::bsNone);
}

void TPlaceForm::CreateParams(vcl::TCreateParams& params)
{
    vcl::TCustomForm::CreateParams(params);
    // Without a parent window the form keeps the ordinary top-level parameters.
    if (!ParentWindow())
        return;
    // Inside a bar window the form is a plain child window, not a window of its own on the
    // desktop.
    params.Style = (params.Style & ~win::WS_POPUP) | win::WS_CHILD | win::WS_CLIPSIBLINGS | win::WS_CLIPCHILDREN;
    params.ExStyle &= ~win::WS_EX_APPWINDOW;
    params.WndParent = ParentWindow();
    params.X = Left();
    params.Y = Top();
}

void TPlaceForm::PlaceIn(win::HWND bar)
{
    // Placing in the same window is a no-op, so repeated paints do not recreate anything.
    if (bar == ParentWindow())
        return;
    // An existing child window is just re-parented. Otherwise the handle is dropped, so the next
    // creation picks up the new parent through CreateParams; a null bar leaves the form with no
    // window at all.
    if (HandleAllocated() && ParentWindow() && bar) {
        SetParentWindow(bar);
        win::SetParent(WindowHandle(), bar);
        return;
    }
    DestroyHandle();
    SetParentWindow(bar);
}

void TPlaceForm::SetVisible(bool visible)
{
    // With a class-framework parent, or no bar window, the ordinary form logic applies.
    if (!ParentWindow() || Parent()) {
        vcl::TCustomForm::SetVisible(visible);
        return;
    }
    vcl::TControl::SetVisible(visible);
    if (visible)
        HandleNeeded();
    if (HandleAllocated())
        win::ShowWindow(WindowHandle(), visible ? win::SW_SHOWNA : win::SW_HIDE);
}

void TPlaceForm::WndProc(vcl::TMessage& m)
{
    if (m.Msg == win::WM_ERASEBKGND) {
        EraseBackground(win::HDC(static_cast<uintptr_t>(m.WParam)));
        // A nonzero result tells Windows the background has been erased.
        m.Result = 1;
        return;
    }
    vcl::TCustomForm::WndProc(m);
}

void TPlaceForm::EraseBackground(win::HDC dc)
{
    // Without a container control on a bar, the client area is just filled with the form's own
    // colour.
    win::RECT r = ClientRect();
    const win::HBRUSH brush = win::CreateSolidBrush(vcl::ColorToRGB(Color()));
    const rtl::ScopeExit freeBrush([&] { win::DeleteObject(brush); });
    TdxBarControlContainerControl* container = containerControl_;
    if (!container || !container->Parent()) {
        win::FillRect(dc, &r, brush);
        return;
    }
    // The bar's background, patterns included, continues behind the control: the form paints
    // its part of the bar window in the bar window's coordinates.
    win::OffsetRect(&r, Left(), Top());
    win::POINT previous {};
    win::OffsetWindowOrgEx(dc, Left(), Top(), &previous);
    const rtl::ScopeExit restoreOrigin([&] { win::SetWindowOrgEx(dc, previous.x, previous.y, nullptr); });
    container->GetPainterClass()->DrawBackground(container, dc, r, brush, false);
}

// ---------------------------------------------------------------- TdxBarControlContainerItem

TdxBarControlContainerItem::TdxBarControlContainerItem(vcl::TComponent* owner)
    : TdxBarItem(owner)
    , place_(vcl::MakeOwned<TPlaceForm>())
{
}

TdxBarControlContainerItem::~TdxBarControlContainerItem()
{
    // The control is released first, while the item is whole. The place form goes last because
    // link controls freed by DestroyLinks call HideControl, which works on it.
    SetControl(nullptr);
    DestroyLinks();
    place_.reset();
}

void TdxBarControlContainerItem::Publish(vcl::TPublisher<TdxBarControlContainerItem>& p)
{
    using C = TdxBarControlContainerItem;
    p.Property("Control", &C::Control, &C::SetControl);
}

bool TdxBarControlContainerItem::IsControlAssigned(const vcl::TControl* control) const
{
    // A null control, or an item without a manager, counts as unassigned; only other container
    // items of the same manager are checked.
    TdxBarManager* manager = BarManager();
    if (!manager || !control)
        return false;
    for (int i = 0; i < manager->ItemCount(); ++i) {
        auto* other = dynamic_cast<TdxBarControlContainerItem*>(manager->Items(i));
        if (other && other != this && other->Control() == control)
            return true;
    }
    return false;
}

void TdxBarControlContainerItem::CheckControl(vcl::TControl* value) const
{
    // One control can be hosted by only one container item of a manager.
    if (IsControlAssigned(value))
        throw rtl::Exception(dxBarStr(dxSBAR_CANTASSIGNCONTROL));
    TdxBarManager* manager = BarManager();
    if (!manager)
        return;
    // Placing such a control would put it inside one of its own descendants.
    bool holdsBars = value == manager->Owner() || value == place_.get();
    for (TBarControlHandle handle : BarControlHandles()) {
        TCustomdxBarControl* bar = BarControlOf(handle);
        if (!holdsBars && bar && bar->BarManager() == manager)
            holdsBars = ContainerHolds(value, bar);
    }
    if (holdsBars)
        throw rtl::Exception("You cannot place the form or a control that holds its bars on a "
                             "TdxBarControlContainerItem.");
}

void TdxBarControlContainerItem::SetControl(vcl::TControl* value)
{
    // Checked before the equality test, so reassigning the current control does not throw.
    if (value && value != control_)
        CheckControl(value);
    if (value == control_)
        return;
    if (vcl::TControl* old = control_) {
        hook_.Remove();
        old->RemoveFreeNotification(this);
        control_ = nullptr;
        // The place form held the control on a bar: it would stay there, empty, over the
        // place-holder.
        if (place_) {
            place_->SetVisible(false);
            place_->PlaceIn(win::HWND());
        }
        TdxBarManager* manager = BarManager();
        // The old control keeps its parent if it is being destroyed, or while designing.
        if (!old->ComponentState().Contains(vcl::csDestroying) && !(manager && manager->IsDesigning()))
            old->SetParent(nullptr);
    }
    control_ = value;
    if (control_) {
        // Free notification makes Notification clear control_ when the control is destroyed.
        control_->FreeNotification(this);
        HookControl();
        SaveControlSize();
    }
    // No layout update while the item itself is being destroyed.
    if (!GetIsDestroying())
        UpdateEx();
}

void TdxBarControlContainerItem::HookControl()
{
    // The hook calls into this item, so SetControl and ControlWndProc remove it before the item or
    // the control goes.
    hook_.Install(control_, [this](vcl::TMessage& m) { ControlWndProc(m); });
}

void TdxBarControlContainerItem::SaveControlSize()
{
    // These sizes are the baseline against which ControlWndProc detects a resize.
    savedWidth_ = control_ ? control_->Width() : 0;
    savedHeight_ = control_ ? control_->Height() : 0;
}

bool TdxBarControlContainerItem::GetControlVisible() const
{
    return place_ && place_->Visible();
}

void TdxBarControlContainerItem::SetControlVisible(bool value)
{
    if (place_ && value != place_->Visible())
        place_->SetVisible(value);
}

// True while any link of the item is inside PlaceControl.
bool TdxBarControlContainerItem::GetInPlaceControl() const
{
    for (int i = 0; i < GetLinkCount(); ++i)
        if (auto* c = dynamic_cast<TdxBarControlContainerControl*>(GetLinks(i)->Control()); c && c->Placing())
            return true;
    return false;
}

void TdxBarControlContainerItem::ControlWndProc(vcl::TMessage& m)
{
    vcl::TControl* control = control_;
    if (m.Msg == vcl::CM_RECREATEWND) {
        // The control makes its window again with its own procedure; the hook goes back on
        // afterwards, also when the recreation fails.
        const vcl::TWeakLink<vcl::TControl> alive(control);
        const vcl::TWeakLink<TdxBarControlContainerItem> self(this);
        hook_.Remove();
        const rtl::ScopeExit rehook([&] {
            if (self && alive && control_ == control && !hook_.Installed())
                HookControl();
        });
        if (control->WindowProc)
            control->WindowProc(m);
        return;
    }
    // The control's own procedure runs first, so the sizes read below are already updated.
    hook_.CallSaved(m);
    // Resizes caused by PlaceControl itself are ignored, so placing does not trigger another
    // layout.
    if (!control || control_ != control || GetInPlaceControl())
        return;
    const bool resized = control->Width() != savedWidth_ || control->Height() != savedHeight_;
    // A control grown from 100×20 to 120×20 stores the new size and updates the item's links,
    // which lay the bars out again.
    if (resized && (m.Msg == win::WM_SIZE || (m.Msg == win::WM_WINDOWPOSCHANGED && m.LParam == 0))) {
        SaveControlSize();
        UpdateEx();
    }
}

bool TdxBarControlContainerItem::HasAccel(TdxBarItemLink* link) const
{
    // An accelerator applies only where the link's control sits in a quick-customize control.
    return link && link->Control() && dynamic_cast<TdxBarQuickControl*>(link->Control()->Parent());
}

void TdxBarControlContainerItem::HideControl(TdxBarItemControl* control)
{
    auto* container = dynamic_cast<TdxBarControlContainerControl*>(control);
    if (!place_ || !container)
        return;
    // The form is also taken away if it still points at this container after another link took
    // over showing.
    if (container->ShowsControl() || place_->ContainerControl() == container) {
        place_->SetVisible(false);
        place_->PlaceIn(win::HWND());
    }
    if (place_->ContainerControl() == container)
        place_->SetContainerControl(nullptr);
}

void TdxBarControlContainerItem::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    TdxBarItem::Notification(component, operation);
    if (operation == vcl::opRemove && component == control_)
        SetControl(nullptr);
}

void TdxBarControlContainerItem::SetName(const std::string& name)
{
    TdxBarItem::SetName(name);
    // The place-holder shows the item's name when there is no control, so a rename repaints it,
    // except while loading.
    if (!control_ && !GetIsLoading())
        UpdateEx();
}

// ---------------------------------------------------------------- TdxBarControlContainerControl

TdxBarItemControlClass TdxBarControlContainerControl::StaticControlClass()
{
    return &kControlContainerControl;
}

TdxBarControlContainerControl::~TdxBarControlContainerControl()
{
    // Takes the place form off this control's bar before the control goes.
    if (TdxBarControlContainerItem* item = GetItem())
        item->HideControl(this);
}

TdxBarControlContainerItem* TdxBarControlContainerControl::GetItem() const
{
    return dynamic_cast<TdxBarControlContainerItem*>(Item());
}

vcl::TControl* TdxBarControlContainerControl::GetControl() const
{
    TdxBarControlContainerItem* item = GetItem();
    return item ? item->Control() : nullptr;
}

TPlaceForm* TdxBarControlContainerControl::GetPlace() const
{
    TdxBarControlContainerItem* item = GetItem();
    return item ? item->Place() : nullptr;
}

bool TdxBarControlContainerControl::InQuickControl() const
{
    return dynamic_cast<TdxBarQuickControl*>(Parent()) != nullptr;
}

bool TdxBarControlContainerControl::Designing() const
{
    TdxBarManager* manager = GetBarManager();
    return manager && manager->IsDesigning();
}

bool TdxBarControlContainerControl::ShowsControl() const
{
    // Only outside quick-customize menus, with a control assigned, and not while designing.
    return !InQuickControl() && GetControl() && !Designing();
}

bool TdxBarControlContainerControl::IsShowingControl() const
{
    TPlaceForm* place = GetPlace();
    TCustomdxBarControl* bar = Parent();
    // Showing means the place form's window is a child of this control's bar window.
    return GetControl() && place && bar && bar->HandleAllocated() && place->ParentWindow() == bar->WindowHandle();
}

bool TdxBarControlContainerControl::CanSelect() const
{
    return InQuickControl() || Designing();
}

void TdxBarControlContainerControl::PlaceControl()
{
    TdxBarControlContainerItem* item = GetItem();
    TCustomdxBarControl* bar = Parent();
    // Returns early during re-entry, or while another link of the item is placing.
    if (!item || !bar || !ShowsControl() || placing_ || item->GetInPlaceControl())
        return;
    // The flag must come down whatever happens: while it is up no control of the item places
    // again and no size change of the control lays the bars out.
    placing_ = true;
    const rtl::ScopeExit done([this] { placing_ = false; });
    TPlaceForm* place = item->Place();
    vcl::TControl* control = item->Control();
    // For an item rect of (10,2)-(110,24), the form goes to 10,2 with size 100×22, and the control
    // fills its client area.
    const win::RECT r = ItemRect();
    const bool empty = win::IsRectEmpty(&r);
    // An empty row places the form in the bar only when this is the item's sole link; if the form
    // is already here, it collapses to zero size.
    if (!empty || item->GetLinkCount() == 1)
        place->PlaceIn(bar->Handle());
    if (!empty)
        place->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
    else if (IsShowingControl())
        place->SetBounds(r.left, r.top, 0, 0);
    control->SetParent(place);
    if (!empty) {
        const win::RECT client = place->ClientRect();
        control->SetBounds(client.left, client.top, client.right - client.left, client.bottom - client.top);
        control->SetVisible(true);
    }
    // The form's colour matches the item brush, so its erased background blends with the row.
    place->SetColor(static_cast<vcl::TColor>(BrushColorOf(ItemBrushOf(this))));
    place->SetContainerControl(this);
    place->SetVisible(true);
    placed_ = true;
}

void TdxBarControlContainerControl::BeforeDestroyParentHandle()
{
    TdxBarItemControl::BeforeDestroyParentHandle();
    TPlaceForm* place = GetPlace();
    if (!place || !IsShowingControl())
        return;
    // The bar window's children go with it: the place form and the control's window go first,
    // through the class framework, which makes them again when the form shows next.
    place->SetVisible(false);
    place->PlaceIn(win::HWND());
}

void TdxBarControlContainerControl::RealVisibleChanging(bool visible)
{
    // Only where this row holds the place form: another bar showing the control keeps it.
    if (placed_ && IsShowingControl())
        if (TdxBarControlContainerItem* item = GetItem())
            item->SetControlVisible(visible);
}

int TdxBarControlContainerControl::Height(TdxBarPaintType type) const
{
    (void)type;
    TCustomdxBarControl* bar = Parent();
    vcl::TControl* control = GetControl();
    // Outside quick-customize menus the row takes the control's own height; without a control it
    // uses the text size, raised to the button height outside submenus.
    if (control && !InQuickControl())
        return control->Height();
    if (!bar)
        return 0;
    int h = bar->TextSize();
    TdxBarManager* manager = GetBarManager();
    if (!dynamic_cast<TdxBarSubMenuControl*>(bar) && manager)
        h = std::max(h, manager->ButtonHeight());
    return h;
}

int TdxBarControlContainerControl::Width(TdxBarPaintType type) const
{
    (void)type;
    TCustomdxBarControl* bar = Parent();
    if (!bar)
        return 0;
    vcl::TCanvas* canvas = bar->Canvas();
    TdxBarManager* manager = GetBarManager();
    // The caption width plus the button width and four pixels when there is an image, or plus the
    // font size otherwise.
    if (InQuickControl())
        return canvas->TextWidth(GetTextOf(GetCaption()))
            + (ImageExists() && manager ? manager->ButtonWidth() + 4 : canvas->Font()->Size());
    if (vcl::TControl* control = GetControl())
        return control->Width();
    TdxBarControlContainerItem* item = GetItem();
    const std::string name = item ? item->Name() : std::string();
    if (dynamic_cast<TdxBarSubMenuControl*>(bar))
        return canvas->TextWidth(name) + 2 * bar->TextSize() + 6 + bar->Painter()->ContainerControlSubMenuOffset();
    return canvas->TextWidth(name) + canvas->Font()->Size();
}

void TdxBarControlContainerControl::Paint(
    vcl::TCanvas* canvas, const win::RECT& r, TdxBarPaintType type, bool selected) const
{
    if (!Parent())
        return;
    // An empty row still places the control (the place form collapses); nothing else paints in it.
    const bool places = GetControl() && !InQuickControl() && !Designing();
    if (win::IsRectEmpty(&r) && !places)
        return;
    const win::HDC dc = canvas->Handle();
    if (InQuickControl()) {
        PaintInQuickControl(dc, r, selected);
        return;
    }
    if (places) {
        // The paint pass positions the form each time the row is drawn, so the control follows
        // layout changes; the const is cast away for that.
        const_cast<TdxBarControlContainerControl*>(this)->PlaceControl();
        return;
    }
    PaintPlaceHolder(dc, r, type);
}

void TdxBarControlContainerControl::PaintInQuickControl(win::HDC dc, const win::RECT& r, bool selected) const
{
    auto* self = const_cast<TdxBarControlContainerControl*>(this);
    TdxBarPainterClass painter = GetPainterClass();
    TCustomdxBarControl* bar = Parent();
    TdxBarManager* manager = GetBarManager();
    // The glyph and text are drawn pressed only while the row is selected and the mouse is down.
    const bool pressed = selected && MousePressed();
    painter->DrawGlyph(self, r, nullptr, ptMenu, false, selected, false, pressed, false, false, false, false);
    win::RECT text = r;
    // The text starts after the button width when there is an image, or else half the font size
    // in.
    text.left += ImageExists() && manager ? manager->ButtonWidth() : bar->Canvas()->Font()->Size() / 2;
    painter->OffsetEllipsisBounds(self, pressed, text);
    painter->DrawItemText(self, dc, GetCaption(), text, 0, Enabled(), selected, false, false, !selected);
}

void TdxBarControlContainerControl::PaintPlaceHolder(win::HDC dc, win::RECT r, TdxBarPaintType type) const
{
    auto* self = const_cast<TdxBarControlContainerControl*>(this);
    TdxBarControlContainerItem* item = GetItem();
    // The system colour brush comes from GetSysColorBrush, so only the hatch brush is deleted
    // here.
    const win::HBRUSH frame = win::GetSysColorBrush(win::COLOR_BTNSHADOW);
    win::FrameRect(dc, &r, frame);
    win::InflateRect(&r, -1, -1);
    const win::HBRUSH hatch = win::CreateHatchBrush(win::HS_BDIAGONAL, win::GetSysColor(win::COLOR_BTNSHADOW));
    // The background colour fills the gaps between the hatch lines with the row's colour.
    const win::COLORREF oldBk = win::SetBkColor(dc, BrushColorOf(ItemBrushOf(this)));
    win::FillRect(dc, &r, hatch);
    win::SetBkColor(dc, oldBk);
    win::DeleteObject(hatch);
    std::string text;
    // The place-holder text names the control after the prefix string, or shows the item's name
    // when there is no control.
    if (vcl::TControl* control = GetControl())
        text = dxBarStr(dxSBAR_PLACEFORCONTROL) + control->Name();
    else if (item)
        text = item->Name();
    GetPainterClass()->DrawItemText(self, dc, text, r, win::DT_CENTER, Enabled(), false, type == ptVert, true, false);
}

} // namespace barsextra
