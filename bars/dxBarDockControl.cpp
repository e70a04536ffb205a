/*
 * A dock site component whose alignment property maps onto the control's alignment and restyles
 * its docked toolbars. Flags choose between the site's own colour and sunken border and the
 * inherited ones. Each setter returns early when nothing changes, and changes made while loading
 * leave the flags as streamed. In design mode the site keeps a minimum size: Dispatch resets an
 * empty site to that size after WM_SIZE, and on WM_CREATE it asks the manager to show the bars
 * waiting to be restored on this site.
 */
#include "bars/dxBarDockControl.h"

#include "bars/dxBar.h"
#include "bars/dxBarToolbarControl.h"
#include "bars/dxBars.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/classes/ClassFactory.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Form.h"
#include "platform/win/Messages.h"
#include "platform/base/WindowStyles.h"

namespace bars {

VCL_IMPLEMENT_CLASS(TdxBarDockControl)

TdxBarDockControl::TdxBarDockControl(vcl::TComponent* owner)
    : TdxDockControl(owner)
{
    SetAlign(vcl::alTop);
    // Width 185 and height 0; an empty top site is then kept at its minimum size by the WM_SIZE
    // handling.
    SetBounds(0, 0, 185, 0);
}

// Color and ParentColor are stored only when the site uses its own non-parent colour, and
// SunkenBorder only when it uses its own border.
void TdxBarDockControl::Publish(vcl::TPublisher<TdxBarDockControl>& p)
{
    using D = TdxBarDockControl;
    p.Property("Align", &D::DockAlign, &D::SetDockAlign).Default(dalTop);
    p.Property("AllowDocking", &D::AllowDocking, &D::SetAllowDocking).Default(true);
    p.Property("AllowZeroSizeInDesignTime", &D::AllowZeroSizeInDesignTime, &D::SetAllowZeroSizeInDesignTime)
        .Default(false);
    p.Property("BarManager", &D::BarManager, &D::SetBarManager);
    p.Property("Color", &D::DockColor, &D::SetDockColor).Stored([](const D& d) { return d.IsColorStored(); });
    p.Property("ParentColor", &D::DockParentColor, &D::SetDockParentColor)
        .Stored([](const D& d) { return d.IsColorStored(); });
    p.Property("SunkenBorder", &D::SunkenBorderValue, &D::SetSunkenBorder)
        .Stored([](const D& d) { return d.UseOwnSunkenBorder(); });
    p.Property("UseOwnColor", &D::UseOwnColor, &D::SetUseOwnColor).Default(false);
    p.Property("UseOwnSunkenBorder", &D::UseOwnSunkenBorder, &D::SetUseOwnSunkenBorder).Default(false);
    p.Property("BackgroundBitmap", &D::BackgroundBitmap, &D::SetBackgroundBitmap);
}

// Any alignment other than the four sides, alClient for one, is reported as dalNone.
TdxBarDockAlign TdxBarDockControl::DockAlign() const
{
    switch (Align()) {
    case vcl::alTop:
        return dalTop;
    case vcl::alBottom:
        return dalBottom;
    case vcl::alLeft:
        return dalLeft;
    case vcl::alRight:
        return dalRight;
    default:
        return dalNone;
    }
}

void TdxBarDockControl::SetDockAlign(TdxBarDockAlign value)
{
    if (value == DockAlign())
        return;
    TdxBarManager* manager = BarManager();
    // Both arrays are indexed by the enum value: dalLeft (3) gives dsLeft and alLeft, and dalNone
    // gives dsTop with alNone, so an unaligned site docks like a top one.
    const TdxBarDockingStyle styles[] = { dsTop, dsTop, dsBottom, dsLeft, dsRight };
    const vcl::TAlign aligns[] = { vcl::alNone, vcl::alTop, vcl::alBottom, vcl::alLeft, vcl::alRight };
    // Updates are locked during the change, and the guard restores the manager's earlier lock
    // state even on failure.
    const bool saved = manager && manager->LockUpdate();
    if (manager)
        manager->SetLockUpdate(true);
    {
        rtl::ScopeExit restoreLock([&] {
            if (manager)
                manager->SetLockUpdate(saved);
        });
        // Toolbars are restyled only outside loading; streamed bars get their style elsewhere.
        if (manager && manager->Bars() && !GetIsLoading())
            for (int i = 0; i < RowCount(); ++i)
                for (int j = 0; j < Rows(i)->ColCount(); ++j)
                    if (TdxBarControl* b = Rows(i)->Cols(j)->BarControl())
                        b->SetDockingStyle(styles[value]);
        SetAlign(aligns[value]);
    }
    RepaintBarControls();
    if (Parent())
        Parent()->Invalidate();
}

bool TdxBarDockControl::GetIsLoading() const
{
    TdxBarManager* manager = BarManager();
    // Loading counts while the site itself loads or while the manager's bars are loading.
    return TdxDockControl::GetIsLoading() || (manager && manager->Bars() && manager->Bars()->Loading());
}

void TdxBarDockControl::SetDockColor(vcl::TColor v)
{
    if (v == Color())
        return;
    SetColor(v);
    // An explicit colour change marks the site as using its own colour; during loading the flag
    // comes from the streamed UseOwnColor.
    if (!GetIsLoading())
        useOwnColor_ = true;
}

void TdxBarDockControl::SetDockParentColor(bool v)
{
    if (v == ParentColor())
        return;
    SetParentColor(v);
    if (!GetIsLoading())
        useOwnColor_ = true;
}

void TdxBarDockControl::SetUseOwnColor(bool v)
{
    if (v == useOwnColor_)
        return;
    useOwnColor_ = v;
    // Turning own colour off re-applies the inherited colour at once.
    if (!v)
        ColorChanged();
}

void TdxBarDockControl::ColorChanged()
{
    if (useOwnColor_)
        return;
    // The flag is forced back to false after the base call, so whatever colour the base applies
    // does not mark the site as using its own.
    TdxDockControl::ColorChanged();
    useOwnColor_ = false;
}

bool TdxBarDockControl::GetSunkenBorder() const
{
    return useOwnSunkenBorder_ ? sunkenBorder_ : TdxDockControl::GetSunkenBorder();
}

void TdxBarDockControl::SetSunkenBorder(bool v)
{
    if (v == GetSunkenBorder())
        return;
    sunkenBorder_ = v;
    useOwnSunkenBorder_ = true;
    NCChanged();
}

void TdxBarDockControl::SetUseOwnSunkenBorder(bool v)
{
    if (v == useOwnSunkenBorder_)
        return;
    const bool before = GetSunkenBorder();
    // Switching own border on copies the current value, so nothing visible changes; switching it
    // off redraws the frame only when the inherited value differs.
    if (v)
        sunkenBorder_ = before;
    useOwnSunkenBorder_ = v;
    if (!v && GetSunkenBorder() != before)
        NCChanged();
}

int TdxBarDockControl::GetMinSize() const
{
    // 3 pixels in design mode so an empty site stays visible and selectable, unless zero size is
    // allowed; always 0 at run time.
    if (GetIsDesigning())
        return allowZeroSizeInDesignTime_ ? 0 : 3;
    return 0;
}

void TdxBarDockControl::SetAllowZeroSizeInDesignTime(bool v)
{
    if (v == allowZeroSizeInDesignTime_)
        return;
    allowZeroSizeInDesignTime_ = v;
    // Resending WM_SIZE lets Dispatch apply the new minimum size at once.
    if (HandleAllocated())
        Perform(win::WM_SIZE);
}

int TdxBarDockControl::GetClientSize() const
{
    // While loading, returns the raw client height (horizontal) or width; otherwise a zero size
    // becomes the minimum size.
    if (GetIsLoading())
        return GetHorizontal() ? ClientHeight() : ClientWidth();
    const int size = TdxDockControl::GetClientSize();
    return size == 0 ? GetMinSize() : size;
}

bool TdxBarDockControl::CanDocking(TdxBar* bar) const
{
    if (!AllowDocking())
        return false;
    // A site that lies inside the toolbar's own window cannot take it.
    TdxBarControl* control = bar ? bar->Control() : nullptr;
    // Walks up the site's parents; if the toolbar's own window is among them, the site is refused.
    for (const vcl::TControl* c = this; c && control; c = c->Parent())
        if (c == control)
            return false;
    return true;
}

void TdxBarDockControl::BarManagerChanged()
{
    TdxDockControl::BarManagerChanged();
    // Colour and frame are left alone while the site is being destroyed.
    if (ComponentState().Contains(vcl::csDestroying))
        return;
    ColorChanged();
    NCChanged();
}

vcl::TCustomForm* TdxBarDockControl::GetMainForm() const
{
    if (vcl::TCustomForm* form = GetParentForm())
        return form;
    return TdxDockControl::GetMainForm();
}

void TdxBarDockControl::Paint()
{
    // Only in design mode is a dotted outline drawn to show the site; at run time nothing is
    // painted here.
    if (!GetIsDesigning())
        return;
    win::RECT r = ClientRect();
    Canvas()->Brush()->SetStyle(vcl::bsClear);
    Canvas()->Pen()->SetStyle(vcl::psDot);
    Canvas()->Rectangle(r.left, r.top, r.right, r.bottom);
}

void TdxBarDockControl::Dispatch(vcl::TMessage& m)
{
    switch (m.Msg) {
    case win::WM_SIZE:
        TdxDockControl::Dispatch(m);
        // After the base sizing, a site without rows is forced back to the minimum size on its
        // thickness axis.
        if (!GetIsLoading() && RowCount() == 0) {
            const int size = GetMinSize();
            if (GetHorizontal() && Height() != size)
                SetBounds(Left(), Top(), Width(), size);
            else if (GetVertical() && Width() != size)
                SetBounds(Left(), Top(), size, Height());
        }
        return;
    case win::WM_CREATE:
        TdxDockControl::Dispatch(m);
        if (TdxBarManager* manager = BarManager())
            manager->ShowBarsFromRestoringList(this);
        return;
    default:
        TdxDockControl::Dispatch(m);
    }
}

} // namespace bars
