/*
 * Implements a single-line text control with its own window, whose setters store a property and
 * then repaint, resize or rebuild the window as that property needs. AdjustBounds measures the
 * caption in a memory DC with the same flags Paint uses and sizes the control to it plus any
 * frame; it skips while the form is read, so Loaded does it once. The border style reaches the
 * window through CreateParams, and FocusControl is tracked through free notifications so the
 * accelerator only focuses a live control.
 */
#include "platform/vcl/StaticText.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/DrawText.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/vcl/Label.h"
#include "platform/base/WindowStyles.h"

namespace vcl {

VCL_IMPLEMENT_CLASS(TCustomStaticText)
VCL_IMPLEMENT_CLASS(TStaticText)

TCustomStaticText::TCustomStaticText(TComponent* owner)
    : TCustomControl(owner)
{
    SetControlStyle(
        TControlStyle { csCaptureMouse, csClickEvents, csSetCaption, csReplicatable, csDoubleClicks });
    // Default size 65 by 17 before any automatic sizing.
    TControl::SetBounds(Left(), Top(), 65, 17);
    SetParentColor(true);
}

// Only TStaticText publishes properties and is registered; the custom base is not added to the
// class registry.
void TStaticText::Publish(TPublisher<TStaticText>& p)
{
    p.Property("Alignment", &TStaticText::Alignment, &TStaticText::SetAlignment).Default(taLeftJustify);
    p.Property("AutoSize", &TStaticText::AutoSize, &TStaticText::SetAutoSize).Default(true);
    p.Property("BorderStyle", &TStaticText::BorderStyle, &TStaticText::SetBorderStyle).Default(sbsNone);
    p.Property("FocusControl", &TStaticText::FocusControl, &TStaticText::SetFocusControl);
    p.Property("ShowAccelChar", &TStaticText::ShowAccelChar, &TStaticText::SetShowAccelChar).Default(true);
}

void RegisterStaticTextClasses()
{
    RegisterClasses({ TStaticText::StaticClass() });
}

void TCustomStaticText::SetAlignment(TAlignment value)
{
    if (alignment_ == value)
        return;
    alignment_ = value;
    Invalidate();
}

void TCustomStaticText::SetAutoSize(bool value)
{
    if (autoSize_ == value)
        return;
    autoSize_ = value;
    AdjustBounds();
}

void TCustomStaticText::SetBorderStyle(TStaticBorderStyle value)
{
    if (borderStyle_ == value)
        return;
    borderStyle_ = value;
    // The border is a window style chosen in CreateParams, so the window is rebuilt, and the frame
    // changes the automatic size.
    RecreateWnd();
    AdjustBounds();
}

void TCustomStaticText::SetFocusControl(TWinControl* control)
{
    if (focusControl_ == control)
        return;
    if (focusControl_)
        focusControl_->RemoveFreeNotification(this);
    focusControl_ = control;
    // Free notification lets Notification clear the pointer when that control is destroyed.
    if (control)
        control->FreeNotification(this);
}

void TCustomStaticText::SetShowAccelChar(bool value)
{
    if (showAccelChar_ == value)
        return;
    showAccelChar_ = value;
    // Hiding the prefix changes the measured text, so the size is recomputed before repainting.
    AdjustBounds();
    Invalidate();
}

void TCustomStaticText::Notification(TComponent* component, TOperation operation)
{
    TCustomControl::Notification(component, operation);
    if (operation == opRemove && component == focusControl_)
        focusControl_ = nullptr;
}

void TCustomStaticText::Loaded()
{
    TCustomControl::Loaded();
    // AdjustBounds is skipped while loading, so the size is fixed here once all properties are
    // read.
    AdjustBounds();
}

void TCustomStaticText::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    if (borderStyle_ == sbsSingle)
        params.Style |= win::WS_BORDER;
    else if (borderStyle_ == sbsSunken)
        params.ExStyle |= win::WS_EX_STATICEDGE;
}

win::UINT TCustomStaticText::TextFlags() const
{
    win::UINT flags = win::DT_EXPANDTABS | win::DT_SINGLELINE;
    if (alignment_ == taRightJustify)
        flags |= win::DT_RIGHT;
    else if (alignment_ == taCenter)
        flags |= win::DT_CENTER;
    // Without the accelerator, ampersands are drawn as they are.
    if (!showAccelChar_)
        flags |= win::DT_NOPREFIX;
    if (UseRightToLeftReading())
        flags |= win::DT_RTLREADING;
    return flags;
}

void TCustomStaticText::Paint()
{
    TCanvas* canvas = Canvas();
    canvas->SetFont(Font());
    if (!Enabled())
        canvas->Font()->SetColor(clGrayText);
    canvas->Brush()->SetStyle(bsClear);
    win::RECT r = ClientRect();
    win::DrawText(canvas->Handle(), Caption(), -1, &r, TextFlags());
}

void TCustomStaticText::AdjustBounds()
{
    if (!autoSize_ || ComponentState().Contains(csReading) || ComponentState().Contains(csLoading))
        return;
    TCanvas measure;
    const win::HDC dc = win::CreateCompatibleDC(win::HDC());
    measure.SetHandle(dc);
    measure.SetFont(Font());
    std::string text = Caption();
    // An empty caption is measured as one space, so the automatic height is still one line.
    if (text.empty())
        text = " ";
    win::RECT r { 0, 0, 0, 0 };
    win::DrawText(measure.Handle(), text, -1, &r, TextFlags() | win::DT_CALCRECT);
    // The canvas lets go of the DC before it is deleted.
    measure.SetHandle(win::HDC());
    win::DeleteDC(dc);
    // The frame lies outside the text.
    const int frame = borderStyle_ == sbsNone ? 0 : 2;
    // E.g. text measuring 40 by 13 with a single border gives a 42 by 15 control.
    SetBounds(Left(), Top(), r.right + frame, r.bottom + frame);
}

void TCustomStaticText::Dispatch(TMessage& m)
{
    switch (m.Msg) {
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
        // The base handles the change first, so the new caption or font is in place before
        // measuring.
        TCustomControl::Dispatch(m);
        AdjustBounds();
        return;
    case CM_DIALOGCHAR:
        // The accelerator moves focus to FocusControl and marks the message handled; otherwise the
        // base sees it.
        if (focusControl_ && Enabled() && showAccelChar_ && IsCaptionAccelerator(m.WParam, Caption())
            && focusControl_->CanFocus()) {
            focusControl_->SetFocus();
            m.Result = 1;
            return;
        }
        TCustomControl::Dispatch(m);
        return;
    default:
        TCustomControl::Dispatch(m);
    }
}

} // namespace vcl
