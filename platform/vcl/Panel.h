#pragma once

#include "platform/vcl/CustomControl.h"
#include "platform/vcl/Form.h"

#include <string>

// Panels: a window with up to two bevels, a border between them and a centred caption; the
// children are aligned inside the bevels and the border.
namespace vcl {

// A panel or scroll box has no frame or a single one (the form's first two border styles).
using TBorderStyle = TFormBorderStyle;

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

// Draws `width` one-pixel frames inside rect, light (topColor) on the top and left, dark
// (bottomColor) on the bottom and right, and leaves rect inside them.
void Frame3D(TCanvas* canvas, win::RECT& rect, TColor topColor, TColor bottomColor, int width);

class TCustomPanel : public TCustomControl {
    VCL_DECLARE_CLASS(TCustomPanel, TCustomControl)

    explicit TCustomPanel(TComponent* owner);

    TAlignment Alignment() const noexcept { return alignment_; }
    void SetAlignment(TAlignment value);
    TBevelCut BevelInner() const noexcept { return bevelInner_; }
    void SetBevelInner(TBevelCut value);
    TBevelCut BevelOuter() const noexcept { return bevelOuter_; }
    void SetBevelOuter(TBevelCut value);
    int BevelWidth() const noexcept { return bevelWidth_; }
    void SetBevelWidth(int value);
    TBorderStyle BorderStyle() const noexcept { return borderStyle_; }
    void SetBorderStyle(TBorderStyle value);
    // Off: a resize repaints only the bevels that moved (the caption, when there is one, always
    // repaints the whole panel, since it is centred).
    bool FullRepaint() const noexcept { return fullRepaint_; }
    void SetFullRepaint(bool value) { fullRepaint_ = value; }
    // On: the panel shows what its parent paints under it instead of filling itself with Color.
    bool ParentBackground() const noexcept { return ControlStyle().Contains(csParentBackground); }
    void SetParentBackground(bool value);
    // On: the panel fits its size to its children (only the sides its alignment leaves free).
    bool AutoSize() const noexcept { return autoSize_; }
    void SetAutoSize(bool value);

    void Dispatch(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void AdjustClientRect(win::RECT& rect) const override;
    void AlignControls(TControl* control, win::RECT& rect) override;
    void Paint() override;
    // Paints the parent's background under the panel on the canvas (ParentBackground).
    void PaintParentBackground();

private:
    int FrameSize() const;
    void DoAutoSize();

    TAlignment alignment_ = taCenter;
    TBevelCut bevelInner_ = bvNone;
    TBevelCut bevelOuter_ = bvRaised;
    int bevelWidth_ = 1;
    TBorderStyle borderStyle_ = bsNone;
    bool fullRepaint_ = true;
    bool autoSize_ = false;
    bool autoSizing_ = false;
};

class TPanel : public TCustomPanel {
    VCL_DECLARE_CLASS(TPanel, TCustomPanel)
    using TCustomPanel::TCustomPanel;
    static void Publish(TPublisher<TPanel>& p);
};

void RegisterPanelClasses();

} // namespace vcl

VCL_ENUM_NAMES(vcl::TBevelCut, "bvNone", "bvLowered", "bvRaised", "bvSpace")
