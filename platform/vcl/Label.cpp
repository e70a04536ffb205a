/*
 * Draws a caption inside a graphic control and can size the control to fit it. Paint and
 * AdjustBounds both go through DoDrawText, the first to draw and the second to measure with
 * DT_CALCRECT, so the flags that change the text's extent (word wrap, accelerator prefix, expanded
 * tabs) must match on both paths. Setters that change the extent call AdjustBounds, which acts
 * only while AutoSize is on and the component is not being read or loaded; Loaded catches up
 * afterwards. A mnemonic keystroke focuses FocusControl, and a free notification clears that
 * pointer when the target is destroyed.
 */
#include "platform/vcl/Label.h"

#include "platform/gdi/Dc.h"
#include "platform/vcl/Button.h"
#include "platform/gdi/DrawText.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/rtl/ScopeGuard.h"

namespace vcl {

VCL_IMPLEMENT_CLASS(TCustomLabel)
VCL_IMPLEMENT_CLASS(TLabel)

bool IsCaptionAccelerator(win::WPARAM charCode, const std::string& caption)
{
    // Buttons and labels read their captions alike.
    return IsAccel(charCode, caption);
}

namespace {

win::UINT AlignmentFlags(TAlignment alignment)
{
    switch (alignment) {
    case taRightJustify:
        return win::DT_RIGHT;
    case taCenter:
        return win::DT_CENTER;
    default:
        return win::DT_LEFT;
    }
}

} // namespace

TCustomLabel::TCustomLabel(TComponent* owner)
    : TGraphicControl(owner)
{
    // The label starts opaque; SetTransparent toggles csOpaque, and Paint fills the background
    // only when the label is not transparent.
    SetControlStyle(ControlStyle() + TControlStyle { csOpaque, csReplicatable });
    TControl::SetBounds(Left(), Top(), 65, 17);
    SetParentColor(true);
}

void TLabel::Publish(TPublisher<TLabel>& p)
{
    p.Property("Alignment", &TLabel::Alignment, &TLabel::SetAlignment).Default(taLeftJustify);
    p.Property("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize).Default(true);
    p.Property("FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl);
    p.Property("Layout", &TLabel::Layout, &TLabel::SetLayout).Default(tlTop);
    p.Property("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar).Default(true);
    p.Property("Transparent", &TLabel::Transparent, &TLabel::SetTransparent).Default(false);
    p.Property("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap).Default(false);
}

void RegisterLabelClasses()
{
    RegisterClasses({ TLabel::StaticClass() });
}

void TCustomLabel::SetAlignment(TAlignment value)
{
    if (alignment_ == value)
        return;
    alignment_ = value;
    Invalidate();
}

void TCustomLabel::SetAutoSize(bool value)
{
    if (autoSize_ == value)
        return;
    autoSize_ = value;
    AdjustBounds();
}

// The free notification makes Notification clear focusControl_ when the target is freed; it is
// removed from the old target so a stale label is not notified.
void TCustomLabel::SetFocusControl(TWinControl* control)
{
    if (focusControl_ == control)
        return;
    if (focusControl_)
        focusControl_->RemoveFreeNotification(this);
    focusControl_ = control;
    if (control)
        control->FreeNotification(this);
}

void TCustomLabel::SetLayout(TTextLayout value)
{
    if (layout_ == value)
        return;
    layout_ = value;
    Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool value)
{
    if (showAccelChar_ == value)
        return;
    showAccelChar_ = value;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetTransparent(bool value)
{
    if (Transparent() == value)
        return;
    TControlStyle style = ControlStyle();
    if (value)
        style.Exclude(csOpaque);
    else
        style.Include(csOpaque);
    SetControlStyle(style);
    Invalidate();
}

void TCustomLabel::SetWordWrap(bool value)
{
    if (wordWrap_ == value)
        return;
    wordWrap_ = value;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::Notification(TComponent* component, TOperation operation)
{
    TGraphicControl::Notification(component, operation);
    if (operation == opRemove && component == focusControl_)
        focusControl_ = nullptr;
}

void TCustomLabel::Loaded()
{
    TGraphicControl::Loaded();
    AdjustBounds();
}

void TCustomLabel::Dispatch(TMessage& m)
{
    switch (m.Msg) {
    // The base class updates the caption or font first, so AdjustBounds measures the new state.
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
        TGraphicControl::Dispatch(m);
        AdjustBounds();
        return;
    case CM_DIALOGCHAR:
        // Handled only if the label would show the mnemonic and the target can take focus; Result
        // 1 marks the key as consumed, and any other case falls through to the base class.
        if (focusControl_ && Enabled() && showAccelChar_ && IsCaptionAccelerator(m.WParam, Caption())
            && focusControl_->CanFocus()) {
            focusControl_->SetFocus();
            m.Result = 1;
            return;
        }
        TGraphicControl::Dispatch(m);
        return;
    default:
        TGraphicControl::Dispatch(m);
    }
}

void TCustomLabel::DoDrawText(win::RECT& rect, win::UINT flags)
{
    TCanvas* canvas = Canvas();
    std::string text = GetLabelText();
    // An empty line still has a height.
    if ((flags & win::DT_CALCRECT) && (text.empty() || (showAccelChar_ && text == "&")))
        text += ' ';
    if (!showAccelChar_)
        flags |= win::DT_NOPREFIX;
    if (UseRightToLeftReading())
        flags |= win::DT_RTLREADING;
    // Resetting the font each call also undoes the shadow colour left by the disabled path below.
    canvas->SetFont(Font());
    if (!Enabled() && !(flags & win::DT_CALCRECT)) {
        // Engraved: a light copy one pixel down and right under the shadow-coloured text.
        win::RECT lit { rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1 };
        canvas->Font()->SetColor(clBtnHighlight);
        win::DrawText(canvas->Handle(), text, -1, &lit, flags);
        canvas->Font()->SetColor(clBtnShadow);
    }
    win::DrawText(canvas->Handle(), text, -1, &rect, flags);
}

void TCustomLabel::Paint()
{
    TCanvas* canvas = Canvas();
    const win::RECT client = ClientRect();
    if (!Transparent()) {
        canvas->Brush()->SetColor(Color());
        canvas->Brush()->SetStyle(bsSolid);
        canvas->FillRect(client);
    }
    canvas->Brush()->SetStyle(bsClear);
    win::RECT r = client;
    const win::UINT style
        = win::DT_EXPANDTABS | (wordWrap_ ? win::DT_WORDBREAK : 0) | AlignmentFlags(alignment_);
    // Measures on a copy, then shifts the rectangle. For example, Height 40 and measured bottom 16
    // give dy 12 for centring and 24 for tlBottom.
    if (layout_ != tlTop) {
        win::RECT calc = r;
        DoDrawText(calc, style | win::DT_CALCRECT);
        const int dy = layout_ == tlBottom ? Height() - calc.bottom : (Height() - calc.bottom) / 2;
        r.top += dy;
        r.bottom += dy;
    }
    DoDrawText(r, style);
}

void TCustomLabel::AdjustBounds()
{
    if (!autoSize_ || ComponentState().Contains(csReading) || ComponentState().Contains(csLoading))
        return;
    // Measured on a memory context of our own, so that a paint in progress keeps its canvas.
    const win::HDC dc = win::CreateCompatibleDC(win::HDC());
    win::RECT r = ClientRect();
    {
        rtl::ScopeExit deleteDc([&] { win::DeleteDC(dc); });
        TCanvas* canvas = Canvas();
        canvas->Lock();
        auto* controlCanvas = dynamic_cast<TControlCanvas*>(canvas);
        if (controlCanvas)
            controlCanvas->FreeHandle();
        canvas->SetHandle(dc);
        rtl::ScopeExit releaseCanvas([&] {
            canvas->SetHandle(win::HDC());
            canvas->Unlock();
        });
        DoDrawText(r, win::DT_EXPANDTABS | win::DT_CALCRECT | (wordWrap_ ? win::DT_WORDBREAK : 0));
    }
    int x = Left();
    // Keeps the right edge fixed. For example, Left 10, Width 100 and measured width 60 give x 50,
    // so the right edge stays at 110.
    if (alignment_ == taRightJustify)
        x += Width() - r.right;
    SetBounds(x, Top(), r.right, r.bottom);
}

} // namespace vcl
