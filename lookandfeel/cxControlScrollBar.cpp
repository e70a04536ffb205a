/*
 * Implements the scroll bars and corner size grip a TcxControl places on itself. Each scroll bar
 * keeps a data record that ApplyData pushes into the bar. A bar passes its scroll events on to the
 * linked control and moves focus to its parent on a left click. The size grip paints its client
 * area in the look-and-feel's colour and repaints when that look-and-feel changes.
 */
#include "lookandfeel/cxControlScrollBar.h"

#include "lookandfeel/cxControl.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/Form.h"
#include "platform/win/Messages.h"

#include <algorithm>

namespace lookandfeel {

VCL_IMPLEMENT_CLASS(TcxControlScrollBar)

TcxControlScrollBar::TcxControlScrollBar(vcl::TComponent* owner)
    : TcxScrollBar(owner)
{
    // Starts hidden and out of the tab order; the control shows it through the data record.
    SetColor(vcl::clBtnFace);
    SetControlStyle(ControlStyle() + vcl::TControlStyle { vcl::csNoDesignVisible });
    SetTabStop(false);
    SetVisible(false);
}

void TcxControlScrollBar::ApplyData()
{
    const TcxScrollBarData& d = data_;
    // A record left over from "nothing to scroll" may not hold a valid range: it is not applied.
    if (d.Max >= d.Min && d.Max >= d.PageSize)
        SetScrollParams(d.Min, d.Max, d.Position, d.PageSize, true);
    SetSmallChange(d.SmallChange);
    SetLargeChange(d.LargeChange);
    SetEnabled(d.Enabled);
    SetVisible(d.Visible);
}

void TcxControlScrollBar::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    if (button == vcl::mbLeft) {
        // Focusing the parent can run code that frees this bar. The weak link lets the method stop
        // before touching it.
        vcl::TWeakLink<TcxControlScrollBar> alive(this);
        if (auto* c = dynamic_cast<TcxControl*>(Parent())) {
            // The control decides whether a click on this child takes focus.
            if (c->FocusWhenChildIsClicked(this) && c->CanFocus())
                c->SetFocus();
        } else if (Parent() && Parent()->CanFocus()) {
            Parent()->SetFocus();
        }
        if (!alive)
            return;
    }
    TcxScrollBar::MouseDown(button, shift, x, y);
}

void TcxControlScrollBar::Scroll(vcl::TScrollCode code, int& position)
{
    vcl::TWeakLink<TcxControlScrollBar> alive(this);
    // The base handler can fire events that free the bar, hence the check afterwards.
    TcxScrollBar::Scroll(code, position);
    if (!alive)
        return;
    // The control link is weak; if the control is gone, nothing is forwarded.
    if (TcxControl* c = control_.Get())
        c->ScrollBarScroll(this, code, position);
}

void TcxControlScrollBar::Dispatch(vcl::TMessage& m)
{
    // Every design-time hit test is answered as handled here, without the base class.
    if (m.Msg == vcl::CM_DESIGNHITTEST) {
        m.Result = 1;
        return;
    }
    TcxScrollBar::Dispatch(m);
}

VCL_IMPLEMENT_CLASS(TcxSizeGrip)

TcxSizeGrip::TcxSizeGrip(vcl::TComponent* owner)
    : vcl::TCustomControl(owner)
{
    SetColor(vcl::clBtnFace);
    SetControlStyle(ControlStyle() + vcl::TControlStyle { vcl::csNoDesignVisible });
    lookAndFeel_ = vcl::MakeOwned<TcxLookAndFeel>(this);
    // Any look-and-feel change repaints the grip.
    lookAndFeel_->OnChanged = [this](TcxLookAndFeel*, TcxLookAndFeelValues) { Invalidate(); };
    SetVisible(false);
}

TcxSizeGrip::~TcxSizeGrip() = default;

void TcxSizeGrip::Paint()
{
    auto canvas = std::make_unique<TcxCanvas>(Canvas());
    // Paint fills the whole client area.
    canvas->FillRect(ClientRect(), lookAndFeel_->GetPainter()->DefaultSizeGripAreaColor());
}

void TcxSizeGrip::Dispatch(vcl::TMessage& m)
{
    // Erasing is skipped because Paint covers every pixel, which avoids flicker.
    if (m.Msg == win::WM_ERASEBKGND) {
        m.Result = 1;
        return;
    }
    vcl::TCustomControl::Dispatch(m);
}

} // namespace lookandfeel
