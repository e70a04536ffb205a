/*
 * Wraps a device context and keeps the canvas's font, pen and brush selected into it on demand.
 * state_ holds one bit per part that is valid, and each drawing call asks RequiredState for the
 * parts it uses, which makes the context through the virtual CreateHandle and selects only the
 * objects whose bits are missing. When the font, pen or brush is about to change, ObjectChanging
 * puts a stock object back in its place and clears its bit, so the new one is selected on next
 * use. Drawing calls are bracketed by Changing and Changed, which call OnChanging and OnChange;
 * Lock, Unlock and TryLock count holds of a mutex.
 */
#include "platform/vcl/Canvas.h"

#include "platform/gdi/Blit.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Bitmap.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/GraphicsImage.h"

#include <vector>

namespace vcl {

VCL_IMPLEMENT_CLASS(TCanvas)

TCanvas::TCanvas()
    : font_(MakeOwned<TFont>())
    , pen_(MakeOwned<TPen>())
    , brush_(MakeOwned<TBrush>())
{
    // The font, pen and brush report to ObjectChanging before they change, so the context never
    // keeps a handle they are about to drop.
    auto changing = [this](TObject* sender) { ObjectChanging(sender); };
    font_->OnChanging = changing;
    pen_->OnChanging = changing;
    brush_->OnChanging = changing;
}

TCanvas::~TCanvas()
{
    // The context belongs to whoever gave it; only the objects are taken back out of it.
    SetHandle(win::HDC());
}

win::HDC TCanvas::Handle()
{
    // Callers draw on the context with GDI calls of their own (DrawText, DrawEdge) and expect the
    // canvas's font, pen and brush in it.
    RequiredState(kHandleValid | kFontValid | kPenValid | kBrushValid);
    return dc_;
}

void TCanvas::SetHandle(win::HDC dc)
{
    if (dc == dc_)
        return;
    if (dc_ != win::HDC()) {
        // The canvas's objects come out of the old context before it is forgotten, so they are not
        // left selected in a context the canvas no longer tracks.
        DeselectHandles();
        dc_ = win::HDC();
        state_ &= ~kHandleValid;
    }
    if (dc != win::HDC()) {
        dc_ = dc;
        // Only the handle bit is set: font, pen and brush bits are set only while a context is
        // held, so they are all clear here and get selected on first use.
        state_ |= kHandleValid;
    }
}

void TCanvas::ObjectChanging(TObject* sender)
{
    if (dc_ == win::HDC())
        return;
    // The object is about to drop its handle: put the stock object back first.
    if (sender == font_.get() && (state_ & kFontValid)) {
        win::SelectObject(dc_, win::GetStockObject(win::SYSTEM_FONT));
        state_ &= ~kFontValid;
    } else if (sender == pen_.get() && (state_ & kPenValid)) {
        win::SelectObject(dc_, win::GetStockObject(win::BLACK_PEN));
        state_ &= ~kPenValid;
    } else if (sender == brush_.get() && (state_ & kBrushValid)) {
        win::SelectObject(dc_, win::GetStockObject(win::HOLLOW_BRUSH));
        state_ &= ~kBrushValid;
    }
}

void TCanvas::DeselectHandles()
{
    // When no object bit is set, there is nothing of the canvas's selected, and the context is
    // left alone.
    if (dc_ == win::HDC() || !(state_ & (kFontValid | kPenValid | kBrushValid)))
        return;
    win::SelectObject(dc_, win::GetStockObject(win::BLACK_PEN));
    win::SelectObject(dc_, win::GetStockObject(win::HOLLOW_BRUSH));
    win::SelectObject(dc_, win::GetStockObject(win::SYSTEM_FONT));
    state_ &= ~(kFontValid | kPenValid | kBrushValid);
}

void TCanvas::Refresh()
{
    // Clearing the bits forces the font, pen and brush to be selected again on the next drawing
    // call, for example after outside code changed the context.
    DeselectHandles();
}

void TCanvas::RequiredState(int required)
{
    // Example: with state_ holding handle and pen, a request for handle, font, pen and brush gives
    // missing = font and brush, so only those two are selected.
    const int missing = required & ~state_;
    if (!missing)
        return;
    if (missing & kHandleValid) {
        // An override of CreateHandle is expected to set dc_; if it leaves dc_ null, drawing is
        // refused with EInvalidOperation.
        CreateHandle();
        if (dc_ == win::HDC())
            throw rtl::EInvalidOperation("Canvas does not allow drawing");
        state_ |= kHandleValid;
    }
    if (missing & kFontValid) {
        win::SelectObject(dc_, font_->Handle());
        // The text colour, ROP2 mode and background colour live in the context rather than in the
        // objects, so they are set again with each selection.
        win::SetTextColor(dc_, ColorToRGB(font_->Color()));
        state_ |= kFontValid;
    }
    if (missing & kPenValid) {
        win::SelectObject(dc_, pen_->Handle());
        win::SetROP2(dc_, PenModeToRop2(pen_->Mode()));
        state_ |= kPenValid;
    }
    if (missing & kBrushValid) {
        win::SelectObject(dc_, brush_->Handle());
        win::SetBkColor(dc_, ColorToRGB(brush_->Color()));
        // Only a solid brush makes text backgrounds and hatch gaps opaque; clear and hatched
        // brushes draw them transparent.
        win::SetBkMode(dc_, brush_->Style() == bsSolid ? win::OPAQUE : win::TRANSPARENT);
        state_ |= kBrushValid;
    }
}

void TCanvas::Changing()
{
    if (OnChanging)
        OnChanging(this);
}

void TCanvas::Changed()
{
    if (OnChange)
        OnChange(this);
}

win::POINT TCanvas::PenPos()
{
    RequiredState(kHandleValid);
    win::POINT p {};
    win::GetCurrentPositionEx(dc_, &p);
    return p;
}

TColor TCanvas::Pixels(int x, int y)
{
    RequiredState(kHandleValid);
    return static_cast<TColor>(win::GetPixel(dc_, x, y));
}

void TCanvas::SetPixels(int x, int y, TColor color)
{
    Changing();
    RequiredState(kHandleValid | kPenValid);
    win::SetPixel(dc_, x, y, ColorToRGB(color));
    Changed();
}

win::RECT TCanvas::ClipRect()
{
    RequiredState(kHandleValid);
    win::RECT r {};
    win::GetClipBox(dc_, &r);
    return r;
}

void TCanvas::MoveTo(int x, int y)
{
    RequiredState(kHandleValid);
    win::MoveToEx(dc_, x, y, nullptr);
}

void TCanvas::LineTo(int x, int y)
{
    Changing();
    RequiredState(kHandleValid | kPenValid | kBrushValid);
    win::LineTo(dc_, x, y);
    Changed();
}

void TCanvas::Polyline(std::span<const win::POINT> points)
{
    Changing();
    RequiredState(kHandleValid | kPenValid | kBrushValid);
    win::Polyline(dc_, points.data(), static_cast<int>(points.size()));
    Changed();
}

void TCanvas::Polygon(std::span<const win::POINT> points)
{
    Changing();
    RequiredState(kHandleValid | kPenValid | kBrushValid);
    win::Polygon(dc_, points.data(), static_cast<int>(points.size()));
    Changed();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    Changing();
    RequiredState(kHandleValid | kPenValid | kBrushValid);
    win::Rectangle(dc_, x1, y1, x2, y2);
    Changed();
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3)
{
    Changing();
    RequiredState(kHandleValid | kPenValid | kBrushValid);
    win::RoundRect(dc_, x1, y1, x2, y2, x3, y3);
    Changed();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    Changing();
    RequiredState(kHandleValid | kPenValid | kBrushValid);
    win::Ellipse(dc_, x1, y1, x2, y2);
    Changed();
}

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    Changing();
    RequiredState(kHandleValid | kPenValid | kBrushValid);
    win::Arc(dc_, x1, y1, x2, y2, x3, y3, x4, y4);
    Changed();
}

void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    Changing();
    RequiredState(kHandleValid | kPenValid | kBrushValid);
    win::Pie(dc_, x1, y1, x2, y2, x3, y3, x4, y4);
    Changed();
}

void TCanvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    Changing();
    RequiredState(kHandleValid | kPenValid | kBrushValid);
    win::Chord(dc_, x1, y1, x2, y2, x3, y3, x4, y4);
    Changed();
}

void TCanvas::FillRect(const win::RECT& r)
{
    Changing();
    RequiredState(kHandleValid | kBrushValid);
    win::FillRect(dc_, &r, brush_->Handle());
    Changed();
}

void TCanvas::FrameRect(const win::RECT& r)
{
    Changing();
    RequiredState(kHandleValid | kBrushValid);
    win::FrameRect(dc_, &r, brush_->Handle());
    Changed();
}

void TCanvas::DrawFocusRect(const win::RECT& r)
{
    Changing();
    RequiredState(kHandleValid | kBrushValid);
    win::DrawFocusRect(dc_, &r);
    Changed();
}

win::SIZE TCanvas::TextExtent(std::string_view text)
{
    RequiredState(kHandleValid | kFontValid);
    win::SIZE size {};
    win::GetTextExtentPoint32(dc_, text, static_cast<int>(text.size()), &size);
    return size;
}

void TCanvas::TextOut(int x, int y, std::string_view text)
{
    Changing();
    RequiredState(kHandleValid | kFontValid | kBrushValid);
    win::ExtTextOut(
        dc_, x, y, static_cast<win::UINT>(textFlags_), nullptr, text, static_cast<int>(text.size()));
    // The current position moves to the right end of the text, so a following LineTo starts there.
    win::MoveToEx(dc_, x + TextWidth(text), y, nullptr);
    Changed();
}

void TCanvas::TextRect(const win::RECT& r, int x, int y, std::string_view text)
{
    Changing();
    RequiredState(kHandleValid | kFontValid | kBrushValid);
    win::UINT options = win::ETO_CLIPPED | static_cast<win::UINT>(textFlags_);
    if (brush_->Style() != bsClear)
        options |= win::ETO_OPAQUE;
    win::ExtTextOut(dc_, x, y, options, &r, text, static_cast<int>(text.size()));
    Changed();
}

void TCanvas::Draw(int x, int y, TGraphic* graphic)
{
    if (!graphic || graphic->Empty())
        return;
    Changing();
    RequiredState(kHandleValid);
    // Draws at natural size: a 16 by 16 graphic at (10, 20) fills {10, 20, 26, 36}.
    const win::RECT r { x, y, x + graphic->Width(), y + graphic->Height() };
    graphic->Draw(this, r);
    Changed();
}

void TCanvas::StretchDraw(const win::RECT& r, TGraphic* graphic)
{
    if (!graphic || graphic->Empty())
        return;
    Changing();
    RequiredState(kHandleValid);
    graphic->Draw(this, r);
    Changed();
}

void TCanvas::CopyRect(const win::RECT& dest, TCanvas* source, const win::RECT& sourceRect)
{
    Changing();
    RequiredState(kHandleValid | kBrushValid);
    // Handle selects the source's objects and makes its context if needed; it throws if the source
    // has no context.
    win::HDC src = source->Handle();
    win::StretchBlt(dc_, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, src,
        sourceRect.left, sourceRect.top, sourceRect.right - sourceRect.left,
        sourceRect.bottom - sourceRect.top, copyMode_);
    Changed();
}

void TCanvas::BrushCopy(const win::RECT& dest, TBitmap* bitmap, const win::RECT& sourceRect, TColor color)
{
    if (!bitmap || bitmap->Empty())
        return;
    Changing();
    RequiredState(kHandleValid | kBrushValid);
    const int w = dest.right - dest.left;
    const int h = dest.bottom - dest.top;
    const int sw = sourceRect.right - sourceRect.left;
    const int sh = sourceRect.bottom - sourceRect.top;
    // The pixels of the key colour take the brush; all others come from the bitmap.
    const win::RECT all { 0, 0, sw, sh };
    TBitmap picture;
    picture.SetSize(sw, sh);
    picture.Canvas()->CopyRect(all, bitmap->Canvas(), sourceRect);
    TBitmap brushed;
    brushed.SetSize(sw, sh);
    win::FillRect(brushed.Canvas()->Handle(), &all, brush_->Handle());
    const win::COLORREF key = ColorToRGB(color);
    win::HDC pdc = picture.Canvas()->Handle();
    win::HDC bdc = brushed.Canvas()->Handle();
    // Pixels are compared one at a time for exact COLORREF equality, so a 16 by 16 source costs
    // 256 GetPixel calls plus one SetPixel per key pixel.
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x)
            if (win::GetPixel(pdc, x, y) == key)
                win::SetPixel(pdc, x, y, win::GetPixel(bdc, x, y));
    win::StretchBlt(dc_, dest.left, dest.top, w, h, pdc, 0, 0, sw, sh, win::SRCCOPY);
    Changed();
}

void TCanvas::Lock()
{
    lock_.lock();
    // The count rises only after the mutex is taken, and Unlock lowers it before releasing, so it
    // changes only while the mutex is held.
    ++lockCount_;
}

void TCanvas::Unlock()
{
    --lockCount_;
    lock_.unlock();
}

bool TCanvas::TryLock()
{
    if (!lock_.try_lock())
        return false;
    ++lockCount_;
    return true;
}

} // namespace vcl
