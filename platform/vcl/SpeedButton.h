#pragma once

#include "platform/vcl/BitBtn.h"
#include "platform/vcl/CustomControl.h"

// TSpeedButton: a button without a window of its own, drawn on its parent. With a GroupIndex it
// stays down when clicked and the other speed buttons of its group on the same parent come up;
// AllowAllUp lets a click bring the down one up again. A flat one shows its edge only under the
// mouse or while down.
namespace vcl {

class TSpeedButton : public TGraphicControl {
    VCL_DECLARE_CLASS(TSpeedButton, TGraphicControl)

    explicit TSpeedButton(TComponent* owner);
    static void Publish(TPublisher<TSpeedButton>& p);

    int GroupIndex() const noexcept { return groupIndex_; }
    void SetGroupIndex(int value);
    bool Down() const noexcept { return down_; }
    // Ignored without a group; a down button of a group that does not allow all up stays down.
    void SetDown(bool value);
    bool AllowAllUp() const noexcept { return allowAllUp_; }
    void SetAllowAllUp(bool value);
    bool Flat() const noexcept { return flat_; }
    void SetFlat(bool value);
    TBitmap* Glyph() const { return glyph_.get(); }
    void SetGlyph(const TBitmap* glyph);
    int NumGlyphs() const noexcept { return numGlyphs_; }
    void SetNumGlyphs(int value);
    TButtonLayout Layout() const noexcept { return layout_; }
    void SetLayout(TButtonLayout value);
    int Margin() const noexcept { return margin_; }
    void SetMargin(int value);
    int Spacing() const noexcept { return spacing_; }
    void SetSpacing(int value);
    TButtonState State() const noexcept { return state_; }

    void Click() override;
    void Dispatch(TMessage& message) override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    // The other buttons of the group come up.
    void UpdateExclusive();
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < Width() && y < Height(); }

    int groupIndex_ = 0;
    bool down_ = false;
    bool allowAllUp_ = false;
    bool flat_ = false;
    TOwned<TBitmap> glyph_;
    int numGlyphs_ = 1;
    TButtonLayout layout_ = blGlyphLeft;
    int margin_ = -1;
    int spacing_ = 4;
    TButtonState state_ = bsUp;
    bool dragging_ = false;
    bool mouseInControl_ = false;
};

} // namespace vcl
