#include "platform/vcl/CustomControl.h"

#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/vcl/ClassFactory.h"
#include "platform/win/Paint.h"

namespace vcl {

VCL_IMPLEMENT_CLASS(TControlCanvas)
VCL_IMPLEMENT_CLASS(TGraphicControl)
VCL_IMPLEMENT_CLASS(TCustomControl)

TControlCanvas::~TControlCanvas()
{
    FreeHandle();
}

void TControlCanvas::SetControl(TControl* control)
{
    if (control_ == control)
        return;
    FreeHandle();
    control_ = control;
}

void TControlCanvas::FreeHandle()
{
    if (!ownDc_)
        return;
    Lock();
    SetHandle(win::HDC());
    win::ReleaseDC(dcWindow_, ownDc_);
    ownDc_ = win::HDC();
    dcWindow_ = win::HWND();
    Unlock();
}

void TControlCanvas::CreateHandle()
{
    if (!control_)
        return;
    if (auto* w = dynamic_cast<TWinControl*>(control_)) {
        dcWindow_ = w->Handle();
        ownDc_ = win::GetDC(dcWindow_);
    } else if (TWinControl* parent = control_->Parent(); parent && parent->HandleAllocated()) {
        // A graphic control draws on its parent's window, moved to its own corner
        // and clipped to it.
        dcWindow_ = parent->Handle();
        ownDc_ = win::GetDC(dcWindow_);
        win::SetViewportOrgEx(ownDc_, control_->Left(), control_->Top(), nullptr);
        win::IntersectClipRect(ownDc_, 0, 0, control_->Width(), control_->Height());
    }
    if (ownDc_)
        SetHandle(ownDc_);
}

TGraphicControl::TGraphicControl(TComponent* owner)
    : TControl(owner)
    , canvas_(MakeOwned<TControlCanvas>())
{
    canvas_->SetControl(this);
}

void TGraphicControl::Dispatch(TMessage& m)
{
    if (m.Msg == win::WM_PAINT && m.WParam) {
        canvas_->FreeHandle();
        canvas_->Lock();
        canvas_->SetHandle(win::HDC(static_cast<uintptr_t>(m.WParam)));
        try {
            Paint();
        } catch (...) {
            canvas_->SetHandle(win::HDC());
            canvas_->Unlock();
            throw;
        }
        canvas_->SetHandle(win::HDC());
        canvas_->Unlock();
        return;
    }
    TControl::Dispatch(m);
}

TCustomControl::TCustomControl(TComponent* owner)
    : TWinControl(owner)
    , canvas_(MakeOwned<TControlCanvas>())
{
    canvas_->SetControl(this);
}

void TCustomControl::PaintWindow(win::HDC dc)
{
    canvas_->FreeHandle();
    canvas_->Lock();
    canvas_->SetHandle(dc);
    try {
        Paint();
    } catch (...) {
        canvas_->SetHandle(win::HDC());
        canvas_->Unlock();
        throw;
    }
    canvas_->SetHandle(win::HDC());
    canvas_->Unlock();
}

} // namespace vcl
