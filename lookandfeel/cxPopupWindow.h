#pragma once

// A borderless stay-on-top form that opens beside or below an owner rectangle, flips to the side
// of the work area with more room, fits itself to its child controls and draws one of four frame
// styles. Drop-down controls and the drag windows derive from it. The caller sets the owner
// parent and bounds and calls Popup; the pop-up closes itself when it loses the activation to
// another window of the program or when the program is deactivated. User-interface thread only.

#include "lookandfeel/cxCanvas.h"
#include "lookandfeel/cxLookAndFeelPainters.h"
#include "platform/vcl/Form.h"
#include "platform/classes/WeakLink.h"

#include <memory>
#include <vector>

namespace lookandfeel {

enum TcxPopupAlignHorz { pahLeft, pahCenter, pahRight };
enum TcxPopupAlignVert { pavTop, pavCenter, pavBottom };
enum TcxPopupDirection { pdHorizontal, pdVertical };

class TcxPopupWindow : public vcl::TForm {
    VCL_DECLARE_CLASS(TcxPopupWindow, vcl::TForm)
    TcxPopupWindow();
    ~TcxPopupWindow() override;

    bool AdjustSize() const noexcept { return adjustSize_; }
    void SetAdjustSize(bool value) { adjustSize_ = value; }
    TcxPopupAlignHorz AlignHorz() const noexcept { return alignHorz_; }
    void SetAlignHorz(TcxPopupAlignHorz value) { alignHorz_ = value; }
    TcxPopupAlignVert AlignVert() const noexcept { return alignVert_; }
    void SetAlignVert(TcxPopupAlignVert value) { alignVert_ = value; }
    int BorderSpace() const noexcept { return borderSpace_; }
    void SetBorderSpace(int value);
    TcxPopupBorderStyle BorderStyle() const noexcept { return borderStyle_; }
    void SetBorderStyle(TcxPopupBorderStyle value);
    TcxPopupDirection Direction() const noexcept { return direction_; }
    void SetDirection(TcxPopupDirection value) { direction_ = value; }
    vcl::TColor FrameColor() const noexcept { return frameColor_; }
    void SetFrameColor(vcl::TColor value) { frameColor_ = value; }
    // The rectangle the pop-up attaches to, in the owner parent's client coordinates.
    const win::RECT& OwnerBounds() const noexcept { return ownerBounds_; }
    void SetOwnerBounds(const win::RECT& r) { ownerBounds_ = r; }
    // Whose coordinates the owner bounds are in and whose font the pop-up takes; without one the
    // owner bounds are screen coordinates.
    vcl::TControl* OwnerParent() const { return ownerParent_.Get(); }
    void SetOwnerParent(vcl::TControl* control) { ownerParent_ = control; }
    // The window that was active when the pop-up took the activation.
    win::HWND PrevActiveWindow() const noexcept { return prevActiveWindow_; }
    // The canvas of the form, for the frame and descendants' drawing.
    TcxCanvas* cxCanvas() const noexcept { return canvas_.get(); }

    // The top-left corner of the window: beside or below the owner, flipped at most once to the
    // side with more room, clamped into the work area on the axis along the owner.
    virtual win::POINT CalculatePosition();
    // Fits the window to its child controls, shifting them inside the border; done again, it
    // first undoes its previous shift, so a pop-up shown again keeps its layout.
    virtual void CalculateSize();
    virtual int GetBorderWidth(TcxBorder border);
    virtual win::RECT GetClientBounds();
    virtual int GetFrameWidth(TcxBorder border);
    virtual win::RECT GetOwnerScreenBounds();
    virtual void InitPopup();
    virtual void DrawFrame();
    virtual void CloseUp();
    virtual void Popup();
    int GetNCWidth();
    int GetNCHeight();
    // Moves the child controls back by what CalculateSize shifted them.
    void RestoreControlsBounds();

    void Dispatch(vcl::TMessage& message) override;

protected:
    void Deactivate() override;
    void Paint() override;
    // After each change of the visibility.
    virtual void VisibleChanged() { }

private:
    struct Shifted {
        vcl::TWeakLink<vcl::TControl> control;
        int dx, dy;
    };

    bool adjustSize_ = true;
    TcxPopupAlignHorz alignHorz_ = pahLeft;
    TcxPopupAlignVert alignVert_ = pavBottom;
    int borderSpace_ = 0;
    TcxPopupBorderStyle borderStyle_ = pbsNone;
    std::unique_ptr<TcxCanvas> canvas_;
    TcxPopupDirection direction_ = pdVertical;
    vcl::TColor frameColor_ = vcl::clWindowFrame;
    win::RECT ownerBounds_ {};
    vcl::TWeakLink<vcl::TControl> ownerParent_;
    win::HWND prevActiveWindow_;
    std::vector<Shifted> shifted_;
};

} // namespace lookandfeel
