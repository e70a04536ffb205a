#pragma once

// The drawing surface of every painter and custom-drawn control of the look-and-feel library. It
// wraps a class-framework canvas (not owned) for the length of a paint and adds frames and edges
// by side, glyphs and images in an enabled or disabled look, text with the library's text flags,
// region filling, clip-region arithmetic with save and restore stacks, saved font, brush and pen,
// font rotation, bitmap rotation and flipping, translucent drawing and pie segments.
//
// User-interface thread only. Drawing never raises; save and restore calls pair, and restoring
// with an empty stack does nothing. States, clip regions and DC levels still saved when the canvas
// is freed are freed with it.

#include "lookandfeel/cxGeometry.h"
#include "lookandfeel/cxRegion.h"
#include "lookandfeel/cxTextRoutines.h"
#include "lookandfeel/cxViewParams.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/Set.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vcl {
class TCustomImageList;
}

namespace lookandfeel {

class TcxImageList;

enum TcxBorder { bLeft, bTop, bRight, bBottom };
using TcxBorders = vcl::TSet<TcxBorder>;
inline const TcxBorders cxBordersAll { bLeft, bTop, bRight, bBottom };

enum TcxRotationAngle { ra0, raPlus90, raMinus90, ra180 };

class TcxCanvas : public rtl::TObject {
public:
    explicit TcxCanvas(vcl::TCanvas* canvas);
    ~TcxCanvas() override;

    vcl::TCanvas* Canvas() const noexcept { return canvas_; }
    win::HDC Handle() const { return canvas_->Handle(); }
    vcl::TBrush* Brush() const { return canvas_->Brush(); }
    void SetBrush(const vcl::TBrush* brush) { canvas_->SetBrush(brush); }
    vcl::TPen* Pen() const { return canvas_->Pen(); }
    void SetPen(const vcl::TPen* pen) { canvas_->SetPen(pen); }
    vcl::TFont* Font() const { return canvas_->Font(); }
    void SetFont(const vcl::TFont* font) { canvas_->SetFont(font); }
    vcl::TCopyMode CopyMode() const { return canvas_->CopyMode(); }
    void SetCopyMode(vcl::TCopyMode mode) { canvas_->SetCopyMode(mode); }
    void SetPixel(int x, int y, vcl::TColor color) { canvas_->SetPixels(x, y, color); }
    TPoint ViewportOrg() const;
    void SetViewportOrg(const TPoint& p);
    TPoint WindowOrg() const;
    void SetWindowOrg(const TPoint& p);
    // The viewport origin minus the window origin.
    TPoint DCOrigin() const;

    // Fills. clNone draws nothing; clDefault keeps the current brush.
    void FillRect(const TRect& r, vcl::TColor color);
    // Tiles the bitmap (aligned to the canvas origin) or fills with the current brush; with
    // excludeRect the rectangle then leaves the clip region.
    void FillRect(const TRect& r, const vcl::TBitmap* bitmap = nullptr, bool excludeRect = false);
    void FillRect(const TRect& r, const TcxViewParams& params, TcxBorders borders = {},
        vcl::TColor borderColor = vcl::clDefault, int lineWidth = 1, bool excludeRect = false);
    void FrameRect(const TRect& r, vcl::TColor color = vcl::clDefault, int lineWidth = 1,
        TcxBorders borders = cxBordersAll, bool excludeFrame = false);
    void DrawComplexFrame(const TRect& r, vcl::TColor leftTopColor, vcl::TColor rightBottomColor,
        TcxBorders borders = cxBordersAll, int borderWidth = 1);
    void DrawEdge(const TRect& r, bool sunken, bool outer, TcxBorders borders = cxBordersAll);
    void DrawFocusRect(const TRect& r);
    void DrawDesignSelection(const TRect& r, int width);
    void InvertRect(const TRect& r);
    void InvertFrame(const TRect& r, int borderWidth);

    // Glyphs and images.
    void DrawGlyph(
        int x, int y, vcl::TBitmap* glyph, bool enabled = true, vcl::TColor backgroundColor = vcl::clNone);
    // Any image list: the library's own draws with its alpha channel.
    void DrawImage(vcl::TCustomImageList* images, int x, int y, int index, bool enabled = true);

    // Text with the library's text flags (CXTO_*).
    void DrawTexT(const std::string& text, const TRect& r, int flags, bool enabled = true);
    TSize TextExtent(const std::string& text);
    int TextWidth(const std::string& text) { return TextExtent(text).cx; }
    int TextHeight(const std::string& text) { return TextExtent(text).cy; }
    void TextExtent(const std::string& text, TRect& r, int flags);
    int FontHeight(const vcl::TFont* font);
    void AlignMultiLineTextRectVertically(TRect& r, const std::string& text, TcxAlignmentVert alignment,
        bool wordBreak, bool showPrefix, bool enabled = true, bool dontBreakChars = false);
    // The rectangle of each line DrawTexT would draw.
    void GetTextStringsBounds(
        const std::string& text, const TRect& r, int flags, bool enabled, std::vector<TRect>& bounds);

    // Regions.
    void FillRegion(const TcxRegion* region, vcl::TColor color);
    void FillRegion(win::HRGN region, vcl::TColor color);
    void FrameRegion(const TcxRegion* region, vcl::TColor color, int width = 1, int height = 1);
    void FrameRegion(win::HRGN region, vcl::TColor color, int width = 1, int height = 1);
    void DrawRegion(const TcxRegion* region, vcl::TColor contentColor, vcl::TColor borderColor, int width = 1,
        int height = 1);
    void DrawRegion(
        win::HRGN region, vcl::TColor contentColor, vcl::TColor borderColor, int width = 1, int height = 1);

    // Shapes and copies (the framework's).
    void Pie(const TRect& r, const TPoint& start, const TPoint& end);
    // A segment by angles in degrees, counter-clockwise from three o'clock.
    void Pie(const TRect& r, int startAngle, int sweepAngle);
    void MoveTo(int x, int y) { canvas_->MoveTo(x, y); }
    void LineTo(int x, int y) { canvas_->LineTo(x, y); }
    void Polygon(std::span<const TPoint> points) { canvas_->Polygon(points); }
    void Polyline(std::span<const TPoint> points) { canvas_->Polyline(points); }
    void Draw(int x, int y, vcl::TGraphic* graphic) { canvas_->Draw(x, y, graphic); }
    void CopyRect(const TRect& dest, vcl::TCanvas* source, const TRect& sourceRect)
    {
        canvas_->CopyRect(dest, source, sourceRect);
    }

    // The bitmap over what the canvas (or the background bitmap) holds at (x, y), with a constant
    // alpha.
    void TransparentDraw(
        int x, int y, vcl::TBitmap* bitmap, win::BYTE alpha, vcl::TBitmap* background = nullptr);
    static void RotateBitmap(vcl::TBitmap* bitmap, TcxRotationAngle angle, bool flipVertically = false);
    static void FlipHorizontally(vcl::TBitmap* bitmap);
    void SetFontAngle(int degrees);
    void SetBrushColor(vcl::TColor color);
    TcxViewParams GetParams() const;
    void SetParams(const TcxViewParams& params);
    // The canvas's font, brush and pen take the objects selected into the device context.
    void SynchronizeObjects(win::HDC dc);

    // State and clipping.
    void SaveDC();
    void RestoreDC();
    void SaveClipRegion();
    void RestoreClipRegion();
    void SaveState();
    void RestoreState();
    // A new region with the device's clip (the rectangle 0, 0, 30000, 30000 when it has none),
    // moved by minus the DC origin when useOrigin.
    std::unique_ptr<TcxRegion> GetClipRegion(bool useOrigin = true) const;
    // Takes the region (and frees it when destroyRegion).
    void SetClipRegion(
        TcxRegion* region, TcxRegionOperation operation, bool destroyRegion = true, bool useOrigin = true);
    void SetClipRegion(
        std::unique_ptr<TcxRegion> region, TcxRegionOperation operation, bool useOrigin = true);
    void ExcludeClipRect(const TRect& r);
    void IntersectClipRect(const TRect& r);
    bool RectVisible(const TRect& r) const;
    bool RectFullyVisible(const TRect& r) const;
    void BeginPath();
    void EndPath();
    void WidenPath();
    std::unique_ptr<TcxRegion> PathToRegion();

    // How many of each are saved (for checks that save and restore pair).
    int SavedDCCount() const noexcept { return static_cast<int>(savedDCs_.size()); }
    int SavedClipRegionCount() const noexcept { return static_cast<int>(savedRegions_.size()); }
    int SavedStateCount() const noexcept { return static_cast<int>(savedStates_.size()); }

protected:
    void SetCanvas(vcl::TCanvas* canvas) { canvas_ = canvas; }

private:
    struct TcxCanvasState {
        vcl::TOwned<vcl::TFont> Font;
        vcl::TOwned<vcl::TBrush> Brush;
        vcl::TOwned<vcl::TPen> Pen;
    };
    void TileBitmap(const TRect& r, const vcl::TBitmap* bitmap);
    void DrawTextCore(const std::string& text, TRect r, int flags, int d);

    vcl::TCanvas* canvas_;
    std::vector<int> savedDCs_;
    std::vector<std::unique_ptr<TcxRegion>> savedRegions_;
    std::vector<TcxCanvasState> savedStates_;
};

// A canvas over the whole screen (used to measure text where no window is at hand).
class TcxScreenCanvas : public TcxCanvas {
public:
    TcxScreenCanvas();
    ~TcxScreenCanvas() override;

private:
    vcl::TOwned<vcl::TCanvas> screen_;
    win::HDC dc_;
};

} // namespace lookandfeel
