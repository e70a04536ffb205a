#pragma once

// The drop shadow of menus and floating toolbars, cast to the right and below. It is not drawn
// on the bar window: up to five small popup windows, each a strip along one edge of the bar
// window (and of the element a menu drops from, so that the two cast one outline), stand right
// behind the bar window. Where the screen takes per-pixel alpha the strips are 4 pixels wide,
// their alpha fading outwards and towards the ends that stick out; otherwise they are 2 pixels
// of solid button shadow. The mouse passes through them.
//
// User-interface thread only. The bar window owns its shadow, lays it out again whenever it
// moves or resizes (SetOwnerBounds, which rebuilds the strips) and shows or hides it with itself
// (SetVisible).

#include "platform/vcl/Bitmap.h"
#include "platform/classes/Create.h"
#include "platform/vcl/CustomControl.h"
#include "platform/classes/Set.h"

#include <array>
#include <cstdint>
#include <vector>

namespace bars {

enum TdxBarShadowCorner { scLeft, scRight, scTop };
using TdxBarShadowCorners = vcl::TSet<TdxBarShadowCorner>;
enum TdxBarShadowPartKind { spHorizontal, spVertical };

// One strip of a shadow: where it stands (screen coordinates), which way it runs and which of
// its ends fade.
struct TdxBarShadowStrip {
    win::RECT Bounds;
    TdxBarShadowPartKind Kind = spHorizontal;
    TdxBarShadowCorners Corners;
    friend bool operator==(const TdxBarShadowStrip&, const TdxBarShadowStrip&) = default;
};

// The strips, `size` pixels wide, around the outline of `first` and `second`: `first` (possibly
// empty) lies above `second` when `horizontal`, else to its left. Empty strips are left out.
std::vector<TdxBarShadowStrip> ShadowStrips(
    const win::RECT& first, const win::RECT& second, bool horizontal, int size);

// The alpha of every pixel of a translucent strip, row by row from the top: a ramp of 15 per
// pixel falling away from the window's edge, scaled down over a size-by-size square at each
// fading end that counts for the strip's kind.
std::vector<uint8_t> ShadowStripAlpha(
    int width, int height, TdxBarShadowPartKind kind, TdxBarShadowCorners corners, int size);

class TdxBarShadow;

// One strip's window: layered with its alpha image when the shadow is translucent, else filled
// with the button-shadow colour.
class TdxBarShadowPart : public vcl::TCustomControl {
    VCL_DECLARE_CLASS(TdxBarShadowPart, vcl::TCustomControl)
    TdxBarShadowPart(TdxBarShadow* shadow, TdxBarShadowPartKind kind, TdxBarShadowCorners corners);
    ~TdxBarShadowPart() override;

    TdxBarShadow* Shadow() const { return shadow_; }
    TdxBarShadowPartKind Kind() const { return kind_; }
    TdxBarShadowCorners Corners() const { return corners_; }
    vcl::TBitmap* Image() const { return image_.get(); }
    vcl::TWinControl* GetControl() const;
    int GetShadowSize() const;
    bool GetTransparent() const;

    // A strip with fading ends shows only when it is at least the shadow's size both ways.
    bool CanShow() const;
    // Places the strip (screen coordinates), makes its image, and shows it when the shadow is
    // visible.
    void UpdateBounds(const win::RECT& r);
    void UpdateImage();
    // Puts the strip on the screen right behind the bar window, without activation.
    void Show();
    void Hide();

    void Dispatch(vcl::TMessage& message) override;

protected:
    void CreateParams(vcl::TCreateParams& params) override;
    void Paint() override;

private:
    TdxBarShadow* shadow_;
    TdxBarShadowPartKind kind_;
    TdxBarShadowCorners corners_;
    vcl::TOwned<vcl::TBitmap> image_;
};

class TdxBarShadow {
public:
    static constexpr int kPartCount = 5;

    explicit TdxBarShadow(vcl::TWinControl* control);
    ~TdxBarShadow();
    TdxBarShadow(const TdxBarShadow&) = delete;
    TdxBarShadow& operator=(const TdxBarShadow&) = delete;

    vcl::TWinControl* Control() const { return control_; }
    // 4 when translucent, else 2.
    int GetShadowSize() const;
    // The window system can lay per-pixel alpha on the screen and the screen has more than 256
    // colours.
    bool GetTransparent() const;

    // Lays the strips out again for the owner's rectangle (empty for a bar window that does not
    // hang from an owner) and the bar window's, both on the screen.
    void SetOwnerBounds(const win::RECT& ownerBounds, const win::RECT& bounds);
    // Remakes the strips.
    void Refresh();

    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    void Show();
    void Hide();

    bool Horizontal() const { return horizontal_; }
    const win::RECT& OwnerBounds() const { return ownerBounds_; }
    const win::RECT& Bounds() const { return bounds_; }
    // Slot i of the five strips; null when empty.
    TdxBarShadowPart* Parts(int i) const { return parts_.at(static_cast<size_t>(i)).get(); }

private:
    void CreateParts();
    void DestroyParts();

    bool horizontal_ = true;
    vcl::TWinControl* control_;
    std::array<vcl::TOwned<TdxBarShadowPart>, kPartCount> parts_;
    bool visible_ = false;
    win::RECT ownerBounds_ {};
    win::RECT bounds_ {};
};

} // namespace bars
