#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/vcl/Brush.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Pen.h"

#include <mutex>
#include <span>
#include <string_view>

namespace vcl {

class TGraphic;
class TBitmap;

using TCopyMode = win::DWORD;
inline constexpr TCopyMode cmBlackness = 0x00000042;
inline constexpr TCopyMode cmDstInvert = 0x00550009;
inline constexpr TCopyMode cmMergeCopy = 0x00C000CA;
inline constexpr TCopyMode cmMergePaint = 0x00BB0226;
inline constexpr TCopyMode cmNotSrcCopy = 0x00330008;
inline constexpr TCopyMode cmNotSrcErase = 0x001100A6;
inline constexpr TCopyMode cmPatCopy = 0x00F00021;
inline constexpr TCopyMode cmPatInvert = 0x005A0049;
inline constexpr TCopyMode cmPatPaint = 0x00FB0A09;
inline constexpr TCopyMode cmSrcAnd = 0x008800C6;
inline constexpr TCopyMode cmSrcCopy = 0x00CC0020;
inline constexpr TCopyMode cmSrcErase = 0x00440328;
inline constexpr TCopyMode cmSrcInvert = 0x00660046;
inline constexpr TCopyMode cmSrcPaint = 0x00EE0086;
inline constexpr TCopyMode cmWhiteness = 0x00FF0062;

// Drawing on a device context with the canvas's own pen, brush and font, which are selected into
// the context when a drawing call first needs them and put back out when they change. A canvas
// without a context asks CreateHandle for one (bitmaps and controls provide it).
class TCanvas : public TPersistent {
    VCL_DECLARE_CLASS(TCanvas, TPersistent)

    TCanvas();
    ~TCanvas() override;

    win::HDC Handle();
    // Adopts a device context (null: none); the canvas's objects are selected into it on demand.
    void SetHandle(win::HDC dc);
    bool HandleAllocated() const { return dc_ != win::HDC(); }

    TFont* Font() const { return font_.get(); }
    void SetFont(const TFont* font) { font_->Assign(font); }
    TPen* Pen() const { return pen_.get(); }
    void SetPen(const TPen* pen) { pen_->Assign(pen); }
    TBrush* Brush() const { return brush_.get(); }
    void SetBrush(const TBrush* brush) { brush_->Assign(brush); }
    TCopyMode CopyMode() const { return copyMode_; }
    void SetCopyMode(TCopyMode mode) { copyMode_ = mode; }
    int TextFlags() const { return textFlags_; }
    void SetTextFlags(int flags) { textFlags_ = flags; }

    win::POINT PenPos();
    void SetPenPos(win::POINT p) { MoveTo(p.x, p.y); }
    TColor Pixels(int x, int y);
    void SetPixels(int x, int y, TColor color);
    win::RECT ClipRect();

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Polyline(std::span<const win::POINT> points);
    void Polygon(std::span<const win::POINT> points);
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const win::RECT& r) { Rectangle(r.left, r.top, r.right, r.bottom); }
    void RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
    void Ellipse(int x1, int y1, int x2, int y2);
    void Ellipse(const win::RECT& r) { Ellipse(r.left, r.top, r.right, r.bottom); }
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void FillRect(const win::RECT& r);
    void FrameRect(const win::RECT& r);
    void DrawFocusRect(const win::RECT& r);

    int TextWidth(std::string_view text) { return TextExtent(text).cx; }
    int TextHeight(std::string_view text) { return TextExtent(text).cy; }
    win::SIZE TextExtent(std::string_view text);
    // The text at (x, y) in the font's colour; on the brush's colour unless the brush is clear.
    void TextOut(int x, int y, std::string_view text);
    // As TextOut, clipped to r (and filling r first when the brush is not clear).
    void TextRect(const win::RECT& r, int x, int y, std::string_view text);

    void Draw(int x, int y, TGraphic* graphic);
    void StretchDraw(const win::RECT& r, TGraphic* graphic);
    // Copies part of another canvas with CopyMode.
    void CopyRect(const win::RECT& dest, TCanvas* source, const win::RECT& sourceRect);
    // Copies part of a bitmap, painting its pixels of colour `color` with this canvas's brush.
    void BrushCopy(const win::RECT& dest, TBitmap* bitmap, const win::RECT& sourceRect, TColor color);

    // Serialises drawing from several threads; Lock may be taken again by its holder.
    void Lock();
    void Unlock();
    bool TryLock();
    int LockCount() const { return lockCount_; }

    // Puts the pen, brush and font back out of the context, so that their handles may change.
    void Refresh();

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    enum State { kHandleValid = 1, kFontValid = 2, kPenValid = 4, kBrushValid = 8 };

    // Asked for a context when a drawing call finds none; the base has none to give.
    virtual void CreateHandle() { }
    void RequiredState(int state);
    void DeselectHandles();
    virtual void Changing();
    virtual void Changed();

private:
    void ObjectChanging(TObject* sender);

    win::HDC dc_ {};
    int state_ = 0;
    TOwned<TFont> font_;
    TOwned<TPen> pen_;
    TOwned<TBrush> brush_;
    TCopyMode copyMode_ = cmSrcCopy;
    int textFlags_ = 0;
    std::recursive_mutex lock_;
    int lockCount_ = 0;
};

} // namespace vcl
