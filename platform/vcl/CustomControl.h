#pragma once

#include "platform/vcl/Canvas.h"
#include "platform/vcl/WinControl.h"

// Controls that paint themselves on a canvas: TGraphicControl (no window; drawn
// on its parent's) and TCustomControl (a window of its own).
namespace vcl {

// A canvas on a control's device context, taken when drawing starts and given
// back after.
class TControlCanvas : public TCanvas {
    VCL_DECLARE_CLASS(TControlCanvas, TCanvas)
    TControlCanvas() = default;
    ~TControlCanvas() override;

    TControl* Control() const noexcept { return control_; }
    void SetControl(TControl* control);
    // Gives the device context back (only one the canvas took itself).
    void FreeHandle();

protected:
    void CreateHandle() override;

private:
    TControl* control_ = nullptr;
    win::HWND dcWindow_;
    win::HDC ownDc_;
};

class TGraphicControl : public TControl {
    VCL_DECLARE_CLASS(TGraphicControl, TControl)
    explicit TGraphicControl(TComponent* owner);
    TCanvas* Canvas() const { return canvas_.get(); }
    void Dispatch(TMessage& message) override;

protected:
    virtual void Paint() { }

private:
    TOwned<TControlCanvas> canvas_;
};

class TCustomControl : public TWinControl {
    VCL_DECLARE_CLASS(TCustomControl, TWinControl)
    explicit TCustomControl(TComponent* owner);
    TCanvas* Canvas() const { return canvas_.get(); }
    // With csCaptureMouse a left press holds the mouse until its release, so the release comes
    // here wherever it happens: a click needs press and release inside the control (moving out
    // and back in between still clicks), and a release outside ends the press without a click.
    void Dispatch(TMessage& message) override;

protected:
    virtual void Paint() { }
    void PaintWindow(win::HDC dc) override;
    // A device context the canvas took on the window given up would draw there.
    void WindowHandleChanged(win::HWND previous, win::HWND current) override;

private:
    TOwned<TControlCanvas> canvas_;
    bool pressCapture_ = false;
};

} // namespace vcl
