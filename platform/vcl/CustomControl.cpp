/*
 * Implements the canvas that draws on a control's device context, and the two self-painting
 * control bases built on it. A TControlCanvas takes a DC from its control only when drawing needs
 * one, and gives it back in FreeHandle. Each paint path first frees any such DC and locks the
 * canvas. It then lends the canvas the DC that painting supplies, calls Paint, and clears the
 * handle and unlocks in a scope guard, so this also happens when Paint throws. With
 * csCaptureMouse, TCustomControl also holds the mouse between a left press and its release.
 */
#include "platform/vcl/CustomControl.h"

#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/classes/ClassFactory.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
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
    // Same control: the DC already taken stays valid.
    if (control_ == control)
        return;
    FreeHandle();
    control_ = control;
}

void TControlCanvas::FreeHandle()
{
    // A DC lent by a paint path is not ownDc_, so it is left to that path to clear.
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
    // GetDeviceContext is handed dcWindow_, which ReleaseDC in FreeHandle later needs alongside
    // the DC.
    ownDc_ = control_->GetDeviceContext(dcWindow_);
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
    // Only a paint message that carries a DC in WParam is drawn here; every other message goes to
    // the base.
    if (m.Msg == win::WM_PAINT && m.WParam) {
        canvas_->FreeHandle();
        canvas_->Lock();
        canvas_->SetHandle(win::HDC(static_cast<uintptr_t>(m.WParam)));
        {
            rtl::ScopeExit releaseCanvas([&] {
                canvas_->SetHandle(win::HDC());
                canvas_->Unlock();
            });
            Paint();
        }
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

void TCustomControl::Dispatch(TMessage& m)
{
    switch (m.Msg) {
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONDBLCLK:
        // Capture is taken only if it is not ours already, so pressCapture_ marks only capture
        // that this press took.
        if (ControlStyle().Contains(csCaptureMouse) && HandleAllocated()
            && win::GetCapture() != WindowHandle()) {
            win::SetCapture(WindowHandle());
            pressCapture_ = true;
        }
        break;
    case win::WM_LBUTTONUP:
        // Given back before the click runs, so that a click handler that opens a window does
        // not hold the mouse.
        if (pressCapture_) {
            pressCapture_ = false;
            if (win::GetCapture() == WindowHandle())
                win::ReleaseCapture();
        }
        break;
    case win::WM_CAPTURECHANGED:
        // Capture was taken away elsewhere; the coming release must not release someone else's
        // capture.
        pressCapture_ = false;
        break;
    default:
        break;
    }
    TWinControl::Dispatch(m);
}

void TCustomControl::WindowHandleChanged(win::HWND previous, win::HWND current)
{
    canvas_->FreeHandle();
    TWinControl::WindowHandleChanged(previous, current);
}

void TCustomControl::PaintWindow(win::HDC dc)
{
    canvas_->FreeHandle();
    canvas_->Lock();
    canvas_->SetHandle(dc);
    rtl::ScopeExit releaseCanvas([&] {
        canvas_->SetHandle(win::HDC());
        canvas_->Unlock();
    });
    Paint();
}

} // namespace vcl
