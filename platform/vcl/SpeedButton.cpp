/*
 * Implements a windowless push button that can join a group of speed buttons sharing a parent and
 * a GroupIndex. down_ holds the latched state and state_ the face to draw; SetDown applies the
 * group rules and UpdateExclusive raises the group's other down buttons. The mouse handlers move
 * state_ while the left button is held and decide on release whether to toggle and click, and
 * Paint turns state_, Flat and hover into a frame plus glyph and caption.
 */
#include "platform/vcl/SpeedButton.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Edge.h"
#include "platform/gdi/GdiObject.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/WinControl.h"
#include "platform/base/SysColors.h"

#include <algorithm>
#include <vector>

namespace vcl {

VCL_IMPLEMENT_CLASS(TSpeedButton)

TSpeedButton::TSpeedButton(TComponent* owner)
    : TGraphicControl(owner)
    , glyph_(MakeOwned<TBitmap>())
{
    // No click-events style is set; Click is called directly on a release inside the button and on
    // a matching accelerator.
    SetControlStyle(TControlStyle { csCaptureMouse, csDoubleClicks });
    SetBounds(Left(), Top(), 23, 22);
    glyph_->OnChange = [this](rtl::TObject*) { Invalidate(); };
}

void TSpeedButton::Publish(TPublisher<TSpeedButton>& p)
{
    p.Property("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp).Default(false);
    p.Property("Down", &TSpeedButton::Down, &TSpeedButton::SetDown).Default(false);
    p.Property("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat).Default(false);
    p.Property("Glyph", &TSpeedButton::Glyph, &TSpeedButton::SetGlyph);
    p.Property("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex).Default(0);
    p.Property("Layout", &TSpeedButton::Layout, &TSpeedButton::SetLayout).Default(blGlyphLeft);
    p.Property("Margin", &TSpeedButton::Margin, &TSpeedButton::SetMargin).Default(-1);
    p.Property("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs).Default(1);
    p.Property("Spacing", &TSpeedButton::Spacing, &TSpeedButton::SetSpacing).Default(4);
}

void TSpeedButton::SetGroupIndex(int value)
{
    groupIndex_ = value;
    if (groupIndex_ == 0 && down_)
        SetDown(false);
}

void TSpeedButton::SetDown(bool value)
{
    // While the form is read the group is not complete yet: take the value as it is.
    const bool loading = ComponentState().Contains(csLoading);
    // Outside loading, a button without a group can only be asked to go up.
    if (groupIndex_ == 0 && !loading)
        value = false;
    if (value == down_)
        return;
    // Here value is false, so this is a request to raise a down button; with AllowAllUp off it is
    // ignored, e.g. clicking the down button of such a group leaves it down.
    if (down_ && !allowAllUp_ && !loading)
        return;
    down_ = value;
    state_ = value ? bsExclusive : bsUp;
    Invalidate();
    if (value)
        UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool value)
{
    allowAllUp_ = value;
    // The whole group agrees.
    if (TWinControl* parent = Parent(); parent && groupIndex_ != 0)
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (auto* other = dynamic_cast<TSpeedButton*>(parent->Controls(i));
                other && other != this && other->groupIndex_ == groupIndex_)
                other->allowAllUp_ = value;
}

void TSpeedButton::UpdateExclusive()
{
    TWinControl* parent = Parent();
    if (!parent || groupIndex_ == 0)
        return;
    for (int i = 0; i < parent->ControlCount(); ++i)
        if (auto* other = dynamic_cast<TSpeedButton*>(parent->Controls(i));
            other && other != this && other->groupIndex_ == groupIndex_ && other->down_) {
            // Fields are set directly instead of through SetDown, so the AllowAllUp check cannot
            // keep another button down and no further UpdateExclusive runs.
            other->down_ = false;
            other->state_ = bsUp;
            other->Invalidate();
        }
}

void TSpeedButton::SetFlat(bool value)
{
    flat_ = value;
    Invalidate();
}

void TSpeedButton::SetGlyph(const TBitmap* glyph)
{
    glyph_->Assign(glyph);
    numGlyphs_ = GlyphCountOf(*glyph_, numGlyphs_);
    Invalidate();
}

void TSpeedButton::SetNumGlyphs(int value)
{
    // Kept within 1 to 4, e.g. 0 becomes 1 and 7 becomes 4.
    numGlyphs_ = std::clamp(value, 1, 4);
    Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout value)
{
    layout_ = value;
    Invalidate();
}

void TSpeedButton::SetMargin(int value)
{
    // Anything below -1 is stored as -1.
    margin_ = std::max(value, -1);
    Invalidate();
}

void TSpeedButton::SetSpacing(int value)
{
    spacing_ = value;
    Invalidate();
}

void TSpeedButton::Click()
{
    TGraphicControl::Click();
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TGraphicControl::MouseDown(button, shift, x, y);
    if (button != mbLeft || !Enabled())
        return;
    if (!down_) {
        state_ = bsDown;
        Invalidate();
    }
    // Set even for a down button, so that its release is still handled.
    dragging_ = true;
}

void TSpeedButton::MouseMove(TShiftState shift, int x, int y)
{
    TGraphicControl::MouseMove(shift, x, y);
    if (!dragging_)
        return;
    // A latched button stays bsExclusive wherever the mouse goes; otherwise the face follows
    // whether the pointer is over the button.
    const TButtonState want = down_ ? bsExclusive : Inside(x, y) ? bsDown : bsUp;
    if (want != state_) {
        state_ = want;
        Invalidate();
    }
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    // The base handler may run user code that frees this button; the weak link reports that before
    // any field is touched.
    TWeakLink<TControl> self(this);
    TGraphicControl::MouseUp(button, shift, x, y);
    if (!self || !dragging_ || button != mbLeft)
        return;
    dragging_ = false;
    const bool clicked = Inside(x, y);
    if (groupIndex_ == 0) {
        state_ = bsUp;
        Invalidate();
    } else if (clicked) {
        // SetDown may refuse the change, so state_ is recomputed from down_ afterwards instead of
        // from the requested value.
        SetDown(!down_);
        state_ = down_ ? bsExclusive : bsUp;
        Invalidate();
    } else {
        state_ = down_ ? bsExclusive : bsUp;
        Invalidate();
    }
    // Clicks only on a release inside the button, after the face has been updated.
    if (clicked)
        Click();
}

void TSpeedButton::Dispatch(TMessage& m)
{
    switch (m.Msg) {
    case CM_MOUSEENTER:
        // Only a flat button looks different under the mouse, so only it repaints.
        mouseInControl_ = true;
        if (flat_)
            Invalidate();
        break;
    case CM_MOUSELEAVE:
        mouseInControl_ = false;
        if (flat_)
            Invalidate();
        break;
    case CM_ENABLEDCHANGED:
        Invalidate();
        break;
    case CM_DIALOGCHAR:
        // The caption's accelerator clicks the button only while it is enabled, visible and on a
        // showing parent; Result 1 marks the message handled and skips the base.
        if (IsAccel(m.WParam, Caption()) && Enabled() && Visible() && Parent() && Parent()->Showing()) {
            Click();
            m.Result = 1;
            return;
        }
        break;
    default:
        break;
    }
    TGraphicControl::Dispatch(m);
}

void TSpeedButton::Paint()
{
    TCanvas* canvas = Canvas();
    const win::HDC dc = canvas->Handle();
    const win::RECT all { 0, 0, Width(), Height() };
    // A disabled button hands bsDisabled to the glyph drawing, while the frame still follows
    // state_.
    const TButtonState drawn = Enabled() ? state_ : bsDisabled;
    const bool pushed = state_ == bsDown || state_ == bsExclusive;
    win::RECT face = all;
    if (flat_) {
        // A flat face is cleared with the parent's colour, or the button's own when it has no
        // parent.
        const win::HBRUSH bk = win::CreateSolidBrush(ColorToRGB(Parent() ? Parent()->Color() : Color()));
        win::FillRect(dc, &all, bk);
        win::DeleteObject(bk);
        if (state_ == bsExclusive && !(mouseInControl_ && Enabled())) {
            // Held down and not under the mouse: the dithered face of a checked button.
            win::RECT inner = all;
            win::DrawFrameControl(
                dc, &inner, win::DFC_BUTTON, win::DFCS_BUTTONPUSH | win::DFCS_CHECKED | win::DFCS_FLAT);
        }
        if (Enabled() && (mouseInControl_ || pushed)) {
            win::RECT edge = all;
            win::DrawEdge(dc, &edge, pushed ? win::BDR_SUNKENOUTER : win::BDR_RAISEDINNER, win::BF_RECT);
        }
        // Glyph and caption go inside the one-pixel edge.
        face = { 1, 1, Width() - 1, Height() - 1 };
    } else {
        // DFCS_ADJUSTRECT shrinks face to the interior left by the frame.
        win::UINT style = win::DFCS_BUTTONPUSH | win::DFCS_ADJUSTRECT;
        if (state_ == bsDown)
            style |= win::DFCS_PUSHED;
        else if (state_ == bsExclusive)
            style |= win::DFCS_CHECKED;
        win::DrawFrameControl(dc, &face, win::DFC_BUTTON, style);
    }
    // Pressed content moves one pixel right and down, e.g. face 2,2,21,20 becomes 3,3,22,21.
    if (pushed)
        face = { face.left + 1, face.top + 1, face.right + 1, face.bottom + 1 };
    win::SelectObject(dc, Font()->Handle());
    win::SetTextColor(dc, ColorToRGB(Font()->Color()));
    DrawGlyphAndCaption(dc, face, glyph_.get(), numGlyphs_, drawn, Caption(), layout_, margin_, spacing_);
}

} // namespace vcl
