/*
 * Keeps a brush's colour, style and optional copied pattern bitmap, and makes the GDI brush lazily
 * in Handle: the bitmap is used when it is non-empty, colour and style otherwise. Every setter
 * calls Changing, frees the cached handle, updates the fields, then calls Changed, so the next
 * Handle call builds a fresh brush. SetHandle works the other way, reading colour and style back
 * from a handle the brush then owns.
 */
#include "platform/vcl/Brush.h"

#include "platform/gdi/Brush.h"
#include "platform/vcl/Bitmap.h"
#include "platform/classes/ClassFactory.h"

namespace vcl {

VCL_IMPLEMENT_CLASS(TBrush)

TBrush::TBrush() = default;

TBrush::~TBrush()
{
    FreeHandle();
}

void TBrush::Publish(TPublisher<TBrush>& p)
{
    p.Property("Color", &TBrush::Color, &TBrush::SetColor).Default(clWhite).Idents(ColorIdents());
    p.Property("Style", &TBrush::Style, &TBrush::SetStyle).Default(bsSolid);
}

void TBrush::FreeHandle() const
{
    // handle_ is mutable because Handle and FreeHandle are const; a null handle_ makes the next
    // Handle call build a new brush.
    if (handle_ != win::HBRUSH()) {
        win::DeleteObject(handle_);
        handle_ = win::HBRUSH();
    }
}

void TBrush::Assign(const rtl::TPersistent* source)
{
    if (auto* b = dynamic_cast<const TBrush*>(source)) {
        // Without this return, bitmap_ would be replaced by a fresh empty bitmap before copying
        // from itself, and the pattern would be lost.
        if (b == this)
            return;
        Changing();
        FreeHandle();
        color_ = b->color_;
        style_ = b->style_;
        // The pattern is deep-copied into a bitmap this brush owns, so two brushes never share
        // one.
        if (b->bitmap_) {
            bitmap_ = MakeOwned<TBitmap>();
            bitmap_->Assign(b->bitmap_.get());
        } else {
            bitmap_.reset();
        }
        Changed();
        return;
    }
    inherited::Assign(source);
}

win::HBRUSH TBrush::Handle() const
{
    // A non-empty pattern bitmap wins over colour and style. If there is no bitmap, it is empty,
    // or CreatePatternBrush fails, handle_ stays null and the LOGBRUSH branch below builds the
    // brush.
    if (handle_ == win::HBRUSH() && bitmap_ && !bitmap_->Empty())
        handle_ = win::CreatePatternBrush(bitmap_->Handle());
    if (handle_ == win::HBRUSH()) {
        win::LOGBRUSH lb;
        lb.lbColor = ColorToRGB(color_);
        switch (style_) {
        case bsSolid:
            lb.lbStyle = win::BS_SOLID;
            break;
        case bsClear:
            lb.lbStyle = win::BS_NULL;
            break;
        default:
            lb.lbStyle = win::BS_HATCHED;
            // The hatch index is the offset from bsHorizontal, matching the HS_ order:
            // bsHorizontal gives 0 and bsCross (6) gives 4 (HS_CROSS).
            lb.lbHatch = static_cast<win::ULONG_PTR>(style_ - bsHorizontal);
            break;
        }
        handle_ = win::CreateBrushIndirect(&lb);
    }
    return handle_;
}

void TBrush::SetHandle(win::HBRUSH handle)
{
    win::LOGBRUSH lb;
    // A null handle, or one GetObject cannot describe as a full LOGBRUSH, keeps colour and style,
    // and leaves handle_ null after FreeHandle: that handle is not taken over.
    const bool described
        = handle != win::HBRUSH() && win::GetObject(handle, sizeof lb, &lb) == static_cast<int>(sizeof lb);
    Changing();
    FreeHandle();
    if (described) {
        color_ = static_cast<TColor>(lb.lbColor);
        // Hatch indexes 0 to 5 map back to bsHorizontal..bsDiagCross; any other style, such as a
        // pattern brush, reads back as bsSolid.
        if (lb.lbStyle == win::BS_NULL)
            style_ = bsClear;
        else if (lb.lbStyle == win::BS_HATCHED && lb.lbHatch <= 5)
            style_ = static_cast<TBrushStyle>(bsHorizontal + static_cast<int>(lb.lbHatch));
        else
            style_ = bsSolid;
        // From here the brush owns the handle and deletes it when it next changes or is destroyed.
        handle_ = handle;
    }
    Changed();
}

void TBrush::SetColor(TColor color)
{
    // The early return applies only to a brush that is not clear, so giving a clear brush any
    // colour, even its own, still makes it solid.
    if (color == color_ && style_ != bsClear)
        return;
    Changing();
    FreeHandle();
    color_ = color;
    // A colour asks for paint: a clear brush becomes solid.
    if (style_ == bsClear)
        style_ = bsSolid;
    Changed();
}

void TBrush::SetBitmap(const TBitmap* bitmap)
{
    // A null bitmap for a brush that has none does nothing; any non-null bitmap is copied again,
    // even an unchanged one.
    if (!bitmap && !bitmap_)
        return;
    Changing();
    FreeHandle();
    if (bitmap) {
        bitmap_ = MakeOwned<TBitmap>();
        bitmap_->Assign(bitmap);
    } else {
        bitmap_.reset();
    }
    Changed();
}

void TBrush::SetStyle(TBrushStyle style)
{
    if (style == style_)
        return;
    Changing();
    FreeHandle();
    style_ = style;
    Changed();
}

} // namespace vcl
