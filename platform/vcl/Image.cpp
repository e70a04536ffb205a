/*
 * An image control that shows a TPicture. Each property setter, and every change to the picture,
 * ends in PictureChanged, which auto-sizes, matches the graphic's transparency, sets csOpaque from
 * DestRect and repaints. DestRect places the picture according to stretch, proportional and
 * center, and Paint draws it there. Canvas turns an empty picture into a bitmap that can be drawn
 * on.
 */
#include "platform/vcl/Image.h"

#include "platform/rtl/Exceptions.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/rtl/ScopeGuard.h"

#include <cstdint>

namespace vcl {

VCL_IMPLEMENT_CLASS(TImage)

TImage::TImage(TComponent* owner)
    : TGraphicControl(owner)
    , picture_(MakeOwned<TPicture>())
{
    SetControlStyle(ControlStyle() + TControlStyle { csReplicatable });
    // Changes to the picture, including drawing through Canvas, land in PictureChanged.
    picture_->OnChange = [this](TObject*) { PictureChanged(); };
    TControl::SetBounds(Left(), Top(), 105, 105);
}

void TImage::Publish(TPublisher<TImage>& p)
{
    p.Property("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize).Default(false);
    p.Property("Center", &TImage::Center, &TImage::SetCenter).Default(false);
    p.Property("Picture", &TImage::Picture, &TImage::SetPicture);
    p.Property("Proportional", &TImage::Proportional, &TImage::SetProportional).Default(false);
    p.Property("Stretch", &TImage::Stretch, &TImage::SetStretch).Default(false);
    p.Property("Transparent", &TImage::Transparent, &TImage::SetTransparent).Default(false);
}

void RegisterImageClasses()
{
    RegisterClasses({ TImage::StaticClass() });
}

TCanvas* TImage::Canvas()
{
    // An empty picture gets a bitmap the size of the control, so drawing on a fresh image works.
    if (!picture_->Graphic()) {
        TOwned<TBitmap> bitmap = MakeOwned<TBitmap>();
        bitmap->SetSize(Width(), Height());
        picture_->SetGraphic(bitmap.get());
    }
    auto* bitmap = dynamic_cast<TBitmap*>(picture_->Graphic());
    // Graphics other than bitmaps, such as icons, offer no canvas here.
    if (!bitmap)
        throw rtl::EInvalidOperation("Can only modify an image if it contains a bitmap");
    return bitmap->Canvas();
}

void TImage::SetAutoSize(bool value)
{
    if (autoSize_ == value)
        return;
    autoSize_ = value;
    // Turning AutoSize off keeps the current size.
    if (value)
        PictureChanged();
}

void TImage::SetCenter(bool value)
{
    if (center_ == value)
        return;
    center_ = value;
    PictureChanged();
}

void TImage::SetProportional(bool value)
{
    if (proportional_ == value)
        return;
    proportional_ = value;
    PictureChanged();
}

void TImage::SetStretch(bool value)
{
    if (stretch_ == value)
        return;
    stretch_ = value;
    PictureChanged();
}

void TImage::SetTransparent(bool value)
{
    if (transparent_ == value)
        return;
    transparent_ = value;
    PictureChanged();
}

void TImage::PictureChanged()
{
    // Sizes only to a picture with both sides positive, so an empty picture never shrinks the
    // control to 0.
    if (autoSize_ && picture_->Width() > 0 && picture_->Height() > 0)
        SetBounds(Left(), Top(), picture_->Width(), picture_->Height());
    TControlStyle style = ControlStyle();
    if (TGraphic* g = picture_->Graphic()) {
        if (g->Transparent() != transparent_)
            g->SetTransparent(transparent_); // comes back here once
        // Opaque only when the picture covers the whole control.
        const win::RECT d = DestRect();
        // Example: a centered 50×50 picture in a 100×100 control fails the cover test, so csOpaque
        // is dropped.
        if (!g->Transparent() && d.left <= 0 && d.top <= 0 && d.right >= Width() && d.bottom >= Height())
            style.Include(csOpaque);
        else
            style.Exclude(csOpaque);
    } else {
        style.Exclude(csOpaque);
    }
    SetControlStyle(style);
    // Paint sets drawing_, so a change raised while drawing does not invalidate again.
    if (!drawing_)
        Invalidate();
}

win::RECT TImage::DestRect() const
{
    // 64-bit values, so products such as cw * ph cannot overflow int.
    int64_t w = picture_->Width();
    int64_t h = picture_->Height();
    const int64_t cw = ClientWidth();
    const int64_t ch = ClientHeight();
    // Proportional alone only shrinks: a 50×50 picture in a 100×100 control stays 50×50 unless
    // Stretch is set.
    if (stretch_ || (proportional_ && (w > cw || h > ch))) {
        if (proportional_ && w > 0 && h > 0) {
            // The longer side fills the control; the other keeps the picture's aspect.
            const int64_t pw = w, ph = h;
            // Example: 200×100 in 100×100 gives w 100 and h 100*100/200 = 50, which fits, so the
            // height-first correction is skipped.
            if (pw > ph) {
                w = cw;
                h = cw * ph / pw;
                if (h > ch) {
                    h = ch;
                    w = ch * pw / ph;
                }
            } else {
                h = ch;
                w = ch * pw / ph;
                if (w > cw) {
                    w = cw;
                    h = cw * ph / pw;
                }
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    win::RECT r { 0, 0, static_cast<int>(w), static_cast<int>(h) };
    // Centering 100×50 in 100×100 gives dy 25 and the rect (0, 25, 100, 75). A picture larger than
    // the control gets negative offsets.
    if (center_) {
        const int dx = static_cast<int>((cw - w) / 2), dy = static_cast<int>((ch - h) / 2);
        r = { r.left + dx, r.top + dy, r.right + dx, r.bottom + dy };
    }
    return r;
}

void TImage::Paint()
{
    TGraphic* g = picture_->Graphic();
    if (!g || g->Empty())
        return;
    const bool saved = drawing_;
    drawing_ = true;
    // drawing_ is restored on every exit, including a thrown exception.
    rtl::ScopeExit restoreDrawing([&] { drawing_ = saved; });
    TGraphicControl::Canvas()->StretchDraw(DestRect(), g);
}

} // namespace vcl
