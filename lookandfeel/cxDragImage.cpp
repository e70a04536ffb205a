/*
 * A drag image is a popup form that follows the mouse by a hot spot. It is shown without taking
 * activation and lets hit tests pass to the window below. Init sets the size and the hot spot;
 * MoveTo then puts the hot spot under a screen point. TcxDragImage adds a bitmap resized with the
 * window and painted at its origin; subclasses draw into that bitmap through ImageCanvas.
 */
#include "lookandfeel/cxDragImage.h"

#include "lookandfeel/cxControlUtils.h"
#include "lookandfeel/cxControlsInit.h"
#include "platform/vcl/Application.h"
#include "platform/classes/ClassFactory.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"

namespace lookandfeel {

VCL_IMPLEMENT_CLASS(TcxCustomDragImage)
VCL_IMPLEMENT_CLASS(TcxDragImage)

TcxCustomDragImage::TcxCustomDragImage()
{
    // The window stays empty until Init gives it a size.
    vcl::TForm::SetBounds(0, 0, 0, 0);
    SetAlphaBlendValue(cxDragAndDropWindowTransparency);
    // Where the window system cannot blend, the window is not made layered at all.
    SetAlphaBlend(cxSetLayeredWindowAttributes() != nullptr);
}

bool TcxCustomDragImage::GetAlphaBlended() const
{
    return AlphaBlend() && cxSetLayeredWindowAttributes() != nullptr;
}

void TcxCustomDragImage::CreateParams(vcl::TCreateParams& params)
{
    TcxPopupWindow::CreateParams(params);
    // The owner window is the parent control's window, otherwise the main form's window, otherwise
    // whatever the base class set.
    if (vcl::TWinControl* parent = parentControl_.Get())
        params.WndParent = parent->Handle();
    else if (vcl::Application() && vcl::Application()->MainForm())
        params.WndParent = vcl::Application()->MainForm()->Handle();
    // CS_SAVEBITS has the system save the pixels under the window, so hiding it restores them
    // without repainting the windows below.
    params.WindowClassStyle |= win::CS_SAVEBITS;
}

void TcxCustomDragImage::Init(const win::RECT& rect, const win::POINT& point)
{
    SetWidth(rect.right - rect.left);
    SetHeight(rect.bottom - rect.top);
    // Example: rect {100,50,164,70} with point (110,60) gives the hot spot (10,10), and a later
    // MoveTo(300,200) puts the window's top-left at (290,190).
    hotSpot_ = { point.x - rect.left, point.y - rect.top };
}

void TcxCustomDragImage::MoveTo(const win::POINT& point)
{
    HandleNeeded();
    SetBounds(point.x - hotSpot_.x, point.y - hotSpot_.y, Width(), Height());
}

void TcxCustomDragImage::Show()
{
    // SW_SHOWNA shows the window without activating it, so focus stays where the drag began;
    // UpdateWindow paints it at once.
    win::ShowWindow(Handle(), win::SW_SHOWNA);
    win::UpdateWindow(Handle());
}

void TcxCustomDragImage::Hide()
{
    // With no handle yet there is no window to hide, and none is created just to hide it.
    if (HandleAllocated())
        win::ShowWindow(WindowHandle(), win::SW_HIDE);
}

bool TcxCustomDragImage::GetVisible() const
{
    return HandleAllocated() && win::IsWindowVisible(WindowHandle());
}

void TcxCustomDragImage::SetVisible(bool visible)
{
    if (visible == GetVisible())
        return;
    if (visible)
        Show();
    else
        Hide();
}

void TcxCustomDragImage::Dispatch(vcl::TMessage& m)
{
    switch (m.Msg) {
    case win::WM_ERASEBKGND:
        // Reports the background as erased, because Paint covers the whole client area; this
        // avoids a flash of background.
        m.Result = 1;
        return;
    case win::WM_NCHITTEST:
        // The mouse passes through to the window below.
        m.Result = win::HTTRANSPARENT;
        return;
    default:
        TcxPopupWindow::Dispatch(m);
    }
}

TcxDragImage::TcxDragImage()
    : image_(vcl::MakeOwned<vcl::TBitmap>())
{
    imageCanvas_ = std::make_unique<TcxCanvas>(image_->Canvas());
    // The bitmap starts at the window's current size, which is empty until Init.
    image_->SetSize(Width(), Height());
}

TcxDragImage::~TcxDragImage()
{
    // The canvas wrapper goes first, because it wraps the bitmap's canvas.
    imageCanvas_.reset();
    image_.reset();
}

void TcxDragImage::SetBounds(int left, int top, int width, int height)
{
    TcxCustomDragImage::SetBounds(left, top, width, height);
    // The null check covers resizes made while image_ does not exist.
    if (image_)
        image_->SetSize(Width(), Height());
}

void TcxDragImage::Paint()
{
    TcxCustomDragImage::Paint();
    cxCanvas()->Draw(0, 0, image_.get());
}

} // namespace lookandfeel
