#pragma once

#include "platform/vcl/CustomControl.h"
#include "platform/vcl/Picture.h"

// Images: a picture shown at its size, stretched or fitted, centred or not, with its transparent
// colour showing the parent through.
namespace vcl {

class TImage : public TGraphicControl {
    VCL_DECLARE_CLASS(TImage, TGraphicControl)

    explicit TImage(TComponent* owner);
    static void Publish(TPublisher<TImage>& p);

    TPicture* Picture() const { return picture_.get(); }
    void SetPicture(const TPicture* picture) { picture_->Assign(picture); }
    // The picture's bitmap to draw on; an empty picture first becomes a bitmap of the image's
    // size. EInvalidOperation when the picture holds another kind of graphic.
    TCanvas* Canvas();

    // On: the control takes the picture's size whenever the picture changes.
    bool AutoSize() const noexcept { return autoSize_; }
    void SetAutoSize(bool value);
    bool Center() const noexcept { return center_; }
    void SetCenter(bool value);
    // On: a picture larger than the control shrinks to fit, keeping its shape (with Stretch it
    // also grows).
    bool Proportional() const noexcept { return proportional_; }
    void SetProportional(bool value);
    bool Stretch() const noexcept { return stretch_; }
    void SetStretch(bool value);
    // On: the picture's transparent colour shows the parent.
    bool Transparent() const noexcept { return transparent_; }
    void SetTransparent(bool value);

    // Where the picture is drawn, in client coordinates.
    win::RECT DestRect() const;

protected:
    void Paint() override;
    virtual void PictureChanged();

private:
    TOwned<TPicture> picture_;
    bool autoSize_ = false;
    bool center_ = false;
    bool proportional_ = false;
    bool stretch_ = false;
    bool transparent_ = false;
    bool drawing_ = false;
};

void RegisterImageClasses();

} // namespace vcl
