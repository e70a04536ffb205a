#include "platform/vcl/GroupBox.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/DrawText.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/vcl/Label.h"

namespace vcl {

VCL_IMPLEMENT_CLASS(TCustomGroupBox)
VCL_IMPLEMENT_CLASS(TGroupBox)

TCustomGroupBox::TCustomGroupBox(TComponent* owner)
    : TCustomControl(owner)
{
    SetControlStyle(TControlStyle { csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
        csDoubleClicks, csReplicatable, csParentBackground });
    TControl::SetBounds(Left(), Top(), 185, 105);
    SetColor(clBtnFace);
}

void RegisterGroupBoxClasses()
{
    RegisterClasses({ TGroupBox::StaticClass() });
}

int TCustomGroupBox::CaptionHeight() const
{
    // Measured on a memory context: the box may have no window yet.
    TCanvas measure;
    const win::HDC dc = win::CreateCompatibleDC(win::HDC());
    measure.SetHandle(dc);
    measure.SetFont(Font());
    const int h = measure.TextHeight("0");
    measure.SetHandle(win::HDC());
    win::DeleteDC(dc);
    return h;
}

void TCustomGroupBox::AdjustClientRect(win::RECT& rect) const
{
    TCustomControl::AdjustClientRect(rect);
    // Below the caption and inside the two-pixel frame.
    rect.top += CaptionHeight();
    rect.left += 2;
    rect.top += 2;
    rect.right -= 2;
    rect.bottom -= 2;
}

void TCustomGroupBox::Paint()
{
    TCanvas* canvas = Canvas();
    canvas->SetFont(Font());
    const int h = canvas->TextHeight("0");
    // An etched frame: a light one a pixel down and right under a dark one, the top edge
    // through the middle of the caption.
    win::RECT r { 1, h / 2, Width(), Height() };
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clBtnHighlight);
    canvas->FrameRect(r);
    r = { r.left - 1, r.top - 1, r.right - 1, r.bottom - 1 };
    canvas->Brush()->SetColor(clBtnShadow);
    canvas->FrameRect(r);
    const std::string text = Caption();
    if (text.empty())
        return;
    win::UINT flags = win::DT_SINGLELINE;
    if (UseRightToLeftReading())
        flags |= win::DT_RTLREADING;
    win::RECT t { 8, 0, 0, h };
    if (UseRightToLeftAlignment())
        t = { Width() - canvas->TextWidth(text) - 8, 0, 0, h };
    win::DrawText(canvas->Handle(), text, -1, &t, flags | win::DT_CALCRECT);
    // The caption's own background cuts the frame.
    canvas->Brush()->SetColor(Color());
    if (!Enabled())
        canvas->Font()->SetColor(clGrayText);
    win::DrawText(canvas->Handle(), text, -1, &t, flags);
}

void TCustomGroupBox::Dispatch(TMessage& m)
{
    switch (m.Msg) {
    case CM_DIALOGCHAR:
        if (IsCaptionAccelerator(m.WParam, Caption()) && CanFocus()) {
            // The first control of the group that takes the focus.
            if (TWinControl* first = FindNextControl(nullptr, true, true, false)) {
                first->SetFocus();
                m.Result = 1;
                return;
            }
        }
        TCustomControl::Dispatch(m);
        return;
    case CM_TEXTCHANGED:
        Invalidate();
        Realign();
        TCustomControl::Dispatch(m);
        return;
    case CM_FONTCHANGED:
        TCustomControl::Dispatch(m);
        Realign();
        return;
    case win::WM_SIZE:
        Invalidate();
        TCustomControl::Dispatch(m);
        return;
    default:
        TCustomControl::Dispatch(m);
    }
}

} // namespace vcl
