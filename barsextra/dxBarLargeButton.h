#pragma once

// The large button: a button that shows a large image with its caption on toolbars. The image is
// the large glyph or an image of the manager's LargeImages; while the pointer is over the button
// the hot glyph or an image of HotImages shows instead, and with AutoGrayScale the image is grey
// until then. GlyphLayout puts the image left of, right of, above or below the caption. In menus
// the button measures and paints as an ordinary button.
//
// The small image index can follow the large one (SyncImageIndex), so that a command shows the
// matching small image in menus: setting LargeImageIndex sets ImageIndex; writing ImageIndex
// directly switches the following off. A form stream carries "ImageIndex" only when the two are
// not synchronised.
//
// User-interface thread only.

#include "bars/ItemRegistry.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarButtonControl.h"
#include "platform/vcl/Bitmap.h"
#include "platform/classes/Create.h"

namespace barsextra {

enum TdxBarGlyphLayout { glLeft, glRight, glTop, glBottom };

class TdxBarLargeButtonControl;

class TdxBarLargeButton : public bars::TdxBarButton {
    VCL_DECLARE_CLASS(TdxBarLargeButton, bars::TdxBarButton)

    explicit TdxBarLargeButton(vcl::TComponent* owner);
    ~TdxBarLargeButton() override;
    static void Publish(vcl::TPublisher<TdxBarLargeButton>& p);

    bool AutoGrayScale() const { return autoGrayScale_; }
    void SetAutoGrayScale(bool v);
    TdxBarGlyphLayout GlyphLayout() const { return glyphLayout_; }
    void SetGlyphLayout(TdxBarGlyphLayout v);
    // Fixed sizes; 0 is automatic, negative values are ignored.
    int Height() const { return height_; }
    void SetHeight(int v);
    int Width() const { return width_; }
    void SetWidth(int v);
    int HotImageIndex() const { return hotImageIndex_; }
    void SetHotImageIndex(int v);
    int LargeImageIndex() const { return largeImageIndex_; }
    void SetLargeImageIndex(int v);
    vcl::TBitmap* LargeGlyph() const { return largeGlyph_.get(); }
    void SetLargeGlyph(vcl::TBitmap* v) { largeGlyph_->Assign(v); }
    vcl::TBitmap* HotGlyph() const { return hotGlyph_.get(); }
    void SetHotGlyph(vcl::TBitmap* v) { hotGlyph_->Assign(v); }
    bool ShowCaption() const { return showCaption_; }
    void SetShowCaption(bool v);
    bool SyncImageIndex() const { return syncImageIndex_; }
    void SetSyncImageIndex(bool v);

    // The manager's HotImages (LargeImages) holds the hot (large) image index.
    bool IsHotImageLinked() const;
    bool IsLargeImageLinked() const;

    void SetImageIndex(int index) override;
    int GetActionImageIndex() const override { return largeImageIndex_; }
    void SetActionImageIndex(int index) override { SetLargeImageIndex(index); }
    // On a toolbar only while the caption shows.
    bool HasAccel(bars::TdxBarItemLink* link) const override;
    void HotGlyphChanged() override;
    void LargeGlyphChanged() override;
    bool UseHotImages() const override { return hotImageIndex_ > -1; }
    bool UseLargeImages() const override { return largeImageIndex_ > -1; }
    void Loaded() override;

protected:
    void DefineProperties(vcl::TFiler& filer) override;
    virtual void GlyphLayoutChanged();
    virtual void HeightChanged();
    virtual void ShowCaptionChanged();
    virtual void WidthChanged();

private:
    // Passes a change of the item on to each of its large-button controls.
    void TellControls(void (TdxBarLargeButtonControl::*changed)());

    bool autoGrayScale_ = true;
    TdxBarGlyphLayout glyphLayout_ = glTop;
    int height_ = 0;
    int hotImageIndex_ = -1;
    bool inSync_ = false;
    vcl::TOwned<vcl::TBitmap> largeGlyph_;
    vcl::TOwned<vcl::TBitmap> hotGlyph_;
    int largeImageIndex_ = -1;
    bool showCaption_ = true;
    bool syncImageIndex_ = true;
    int width_ = 0;
    bool imageIndexRead_ = false;
    bool largeImageIndexRead_ = false;
    bool syncImageIndexRead_ = false;
};

class TdxBarLargeButtonControl : public bars::TdxBarButtonControl {
public:
    using bars::TdxBarButtonControl::TdxBarButtonControl;

    TdxBarLargeButton* LargeButton() const;
    // The bar window is a sub-menu: the control is an ordinary button there.
    bool InMenu() const;
    // The arrow part of a drop-down button: the manager's large-button arrow on toolbars, where
    // the press on it is told from a press on the button by this width too.
    int ArrowWidth() const override;
    // On a toolbar a large button shows its caption, for its sizes and its accelerator.
    void PreparePaintStyleOnBar(bars::TdxBarPaintStyle& style) const override;
    bool IsSizeAssigned() const;
    // The image to show: the hot source first when `hot`, else the large one, then the other; a
    // source is its glyph when not empty, else its image list and index when the index is
    // linked. Without an image `images` is still the large list, else the hot list, for sizing.
    bool GetCurrentImage(bool hot, vcl::TBitmap*& glyph, vcl::TCustomImageList*& images, int& index) const;
    virtual int GetDefaultHeight() const;
    virtual int GetDefaultWidth() const;

    bool GetImageEnabled(bars::TdxBarPaintType type) const override;
    int Width(bars::TdxBarPaintType type) const override;
    int Height(bars::TdxBarPaintType type) const override;
    void Paint(
        vcl::TCanvas* canvas, const win::RECT& r, bars::TdxBarPaintType type, bool selected) const override;

    virtual void GlyphLayoutChanged();
    virtual void HeightChanged();
    virtual void HotGlyphChanged();
    virtual void LargeGlyphChanged();
    virtual void ShowCaptionChanged();
    void WidthChanged() override;

    static bars::TdxBarItemControlClass StaticControlClass();

private:
    // The size of the glyph shown when not hot; false without one.
    bool GlyphSize(int& width, int& height) const;
    // What a lowered button adds to each dimension for its border.
    int LoweredBorders(const TdxBarLargeButton& button) const;
    bool Rotated() const;
    // Lays the bar out again on a toolbar; nothing in a menu.
    void RelayoutOnToolbar();
    // Repaints when the size is fixed, lays the bar out again otherwise.
    void ImageChangedOnToolbar();
};

} // namespace barsextra

VCL_ENUM_NAMES(barsextra::TdxBarGlyphLayout, "glLeft", "glRight", "glTop", "glBottom")
