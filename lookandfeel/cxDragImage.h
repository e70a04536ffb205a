#pragma once

// Drag windows: TcxCustomDragImage, a pop-up that follows the mouse by a hot spot, lets the mouse
// through to the window below and is translucent where the window system can blend; TcxDragImage,
// the same showing a bitmap of its own that the caller draws on. The caller creates one, calls
// Init, moves it with MoveTo as the mouse moves, shows and hides it and frees it. User-interface
// thread only.

#include "lookandfeel/cxPopupWindow.h"
#include "platform/vcl/Bitmap.h"

#include <memory>

namespace lookandfeel {

class TcxCustomDragImage : public TcxPopupWindow {
    VCL_DECLARE_CLASS(TcxCustomDragImage, TcxPopupWindow)
    TcxCustomDragImage();

    // The control whose window owns the drag window (else the main form's).
    vcl::TWinControl* ParentControl() const { return parentControl_.Get(); }
    void SetParentControl(vcl::TWinControl* control) { parentControl_ = control; }
    win::POINT HotSpot() const noexcept { return hotSpot_; }

    // Translucent: alpha blending is on and the window system offers SetLayeredWindowAttributes.
    bool GetAlphaBlended() const;
    // Takes the rectangle's size; `point` is where the mouse holds it.
    void Init(const win::RECT& rect, const win::POINT& point);
    void MoveTo(const win::POINT& point);
    // Shown without taking the activation, painted at once.
    void Show();
    void Hide();
    // The real window's visibility.
    bool GetVisible() const;
    void SetVisible(bool visible) override;

    void Dispatch(vcl::TMessage& message) override;

protected:
    void CreateParams(vcl::TCreateParams& params) override;

private:
    vcl::TWeakLink<vcl::TWinControl> parentControl_;
    win::POINT hotSpot_ {};
};

class TcxDragImage : public TcxCustomDragImage {
    VCL_DECLARE_CLASS(TcxDragImage, TcxCustomDragImage)
    TcxDragImage();
    ~TcxDragImage() override;

    // The image, as large as the window; callers draw it through ImageCanvas.
    vcl::TBitmap* Image() const noexcept { return image_.get(); }
    TcxCanvas* ImageCanvas() const noexcept { return imageCanvas_.get(); }
    // The canvas the window paints on.
    TcxCanvas* GetWindowCanvas() const noexcept { return cxCanvas(); }

    void SetBounds(int left, int top, int width, int height) override;

protected:
    void Paint() override;

private:
    vcl::TOwned<vcl::TBitmap> image_;
    std::unique_ptr<TcxCanvas> imageCanvas_;
};

} // namespace lookandfeel
