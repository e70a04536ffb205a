/*
 * Implements TcxCanvas over a framework canvas: most calls forward to it or to the device
 * context's functions through Handle(). Fills and frames paint with the canvas's current brush,
 * which SetBrushColor sets. Clip operations take and give regions in logical coordinates, shifting
 * them by DCOrigin (viewport origin minus window origin) to and from the device's clip. Three
 * stacks, of DC levels, clip regions and copies of font, brush and pen, restore in
 * last-in-first-out order, and RestoreState also pops the DC level SaveState pushed.
 * TcxScreenCanvas points the base at its own canvas over the screen DC and releases that DC when
 * freed.
 */
#include "lookandfeel/cxCanvas.h"

#include "lookandfeel/cxImageList.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Path.h"
#include "platform/gdi/Regions.h"
#include "platform/vcl/Bitmap.h"
#include "platform/win/Paint.h"

#include <algorithm>
#include <cmath>

namespace lookandfeel {

using namespace vcl;

namespace {

// Floor division, so that tiles stay aligned to the origin left and above it as well.
int FloorDiv(int a, int b)
{
    // Plain division rounds toward zero; this rounds down. FloorDiv(-5, 4): -5 / 4 is -1, the
    // remainder is non-zero and the signs differ, so -2, the tile covering -8 to -4. FloorDiv(5,
    // 4) stays 1.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

} // namespace

TcxCanvas::TcxCanvas(vcl::TCanvas* canvas)
    : canvas_(canvas)
{
}

TcxCanvas::~TcxCanvas() = default;

TPoint TcxCanvas::ViewportOrg() const
{
    TPoint p;
    win::GetViewportOrgEx(Handle(), &p);
    return p;
}

void TcxCanvas::SetViewportOrg(const TPoint& p)
{
    win::SetViewportOrgEx(Handle(), p.x, p.y, nullptr);
}

TPoint TcxCanvas::WindowOrg() const
{
    TPoint p;
    win::GetWindowOrgEx(Handle(), &p);
    return p;
}

void TcxCanvas::SetWindowOrg(const TPoint& p)
{
    win::SetWindowOrgEx(Handle(), p.x, p.y, nullptr);
}

TPoint TcxCanvas::DCOrigin() const
{
    const TPoint v = ViewportOrg(), w = WindowOrg();
    return { v.x - w.x, v.y - w.y };
}

// --- fills and frames -------------------------------------------------------------------------

void TcxCanvas::FillRect(const TRect& r, TColor color)
{
    if (color == clNone)
        return;
    if (color != clDefault)
        SetBrushColor(color);
    canvas_->FillRect(r);
}

void TcxCanvas::FillRect(const TRect& r, const TBitmap* bitmap, bool excludeRect)
{
    if (cxRectIsEmpty(r))
        return;
    // An empty or missing bitmap falls back to the current brush.
    if (bitmap && !bitmap->Empty())
        TileBitmap(r, bitmap);
    else
        canvas_->FillRect(r);
    // Excluded only after painting, so later drawing cannot paint over this rectangle.
    if (excludeRect)
        ExcludeClipRect(r);
}

void TcxCanvas::TileBitmap(const TRect& r, const TBitmap* bitmap)
{
    const int w = bitmap->Width(), h = bitmap->Height();
    auto* source = const_cast<TBitmap*>(bitmap)->Canvas();
    // Tile indices come from floor division, so tiles line up with logical 0, 0. With r.left -3
    // and w 16 the first column is -1, a tile starting at -16.
    const int firstColumn = FloorDiv(r.left, w), lastColumn = FloorDiv(r.right - 1, w);
    const int firstRow = FloorDiv(r.top, h), lastRow = FloorDiv(r.bottom - 1, h);
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column) {
            // Each tile is clipped to r and the matching part of the bitmap copied: tile 16 to 32
            // against r 20 to 40 gives part 20 to 32, taken from bitmap x 4 to 16.
            const TRect tile = cxRectBounds(column * w, row * h, w, h);
            TRect part;
            if (cxRectIntersect(part, tile, r))
                canvas_->CopyRect(part, source, cxRectOffset(part, -tile.left, -tile.top));
        }
}

void TcxCanvas::FillRect(const TRect& r, const TcxViewParams& params, TcxBorders borders, TColor borderColor,
    int lineWidth, bool excludeRect)
{
    // The frame strips are always excluded from the clip, so the fill of the whole rectangle below
    // reaches only the inside.
    if (!borders.Empty())
        FrameRect(r, borderColor, lineWidth, borders, true);
    // Set before the fill because, without a bitmap, FillRect paints with the current brush.
    SetBrushColor(params.Color);
    FillRect(r, params.Bitmap, excludeRect);
}

void TcxCanvas::FrameRect(const TRect& r, TColor color, int lineWidth, TcxBorders borders, bool excludeFrame)
{
    if (cxRectIsEmpty(r))
        return;
    if (color != clDefault)
        SetBrushColor(color);
    TRect strip;
    // Each strip is an edge of r lineWidth wide, intersected with r so a line wider than r stays
    // inside it. With r 3 wide and lineWidth 5 the strip is r itself.
    if (borders.Contains(bLeft) && cxRectIntersect(strip, cxRectSetWidth(r, lineWidth), r))
        FillRect(strip, nullptr, excludeFrame);
    if (borders.Contains(bRight)
        && cxRectIntersect(strip, cxRectSetLeft(r, r.right - lineWidth, lineWidth), r))
        FillRect(strip, nullptr, excludeFrame);
    if (borders.Contains(bTop) && cxRectIntersect(strip, cxRectSetHeight(r, lineWidth), r))
        FillRect(strip, nullptr, excludeFrame);
    if (borders.Contains(bBottom)
        && cxRectIntersect(strip, cxRectSetTop(r, r.bottom - lineWidth, lineWidth), r))
        FillRect(strip, nullptr, excludeFrame);
}

void TcxCanvas::DrawComplexFrame(
    const TRect& r, TColor leftTopColor, TColor rightBottomColor, TcxBorders borders, int borderWidth)
{
    // Left and top go first and span the full edges; right and bottom then paint over the
    // top-right and bottom-left corners in rightBottomColor.
    if (borders.Contains(bLeft))
        FillRect(cxRectSetWidth(r, borderWidth), leftTopColor);
    if (borders.Contains(bTop))
        FillRect(cxRectSetHeight(r, borderWidth), leftTopColor);
    if (borders.Contains(bRight))
        FillRect(cxRectSetLeft(r, r.right - borderWidth, borderWidth), rightBottomColor);
    if (borders.Contains(bBottom))
        FillRect(cxRectSetTop(r, r.bottom - borderWidth, borderWidth), rightBottomColor);
}

void TcxCanvas::DrawEdge(const TRect& r, bool sunken, bool outer, TcxBorders borders)
{
    if (sunken)
        DrawComplexFrame(r, outer ? clBtnShadow : cl3DDkShadow, outer ? clBtnHighlight : cl3DLight, borders);
    else
        DrawComplexFrame(r, outer ? cl3DLight : clBtnHighlight, outer ? cl3DDkShadow : clBtnShadow, borders);
}

void TcxCanvas::DrawFocusRect(const TRect& r)
{
    // Fixed brush and text colours keep the focus rectangle's look independent of what earlier
    // drawing left on the canvas.
    SetBrushColor(clWhite);
    Font()->SetColor(clBlack);
    win::SetTextColor(Handle(), 0);
    canvas_->DrawFocusRect(r);
}

void TcxCanvas::DrawDesignSelection(const TRect& r, int width)
{
    // Each pass insets one more pixel: width 3 draws at r, r inset by 1 and r inset by 2.
    for (int i = 0; i < width; ++i)
        DrawFocusRect(cxRectInflate(r, -i, -i));
}

void TcxCanvas::InvertRect(const TRect& r)
{
    // Copying the rectangle onto itself with cmDstInvert inverts it; afterwards the copy mode is
    // set to cmSrcCopy, not to the mode it had before.
    SetCopyMode(cmDstInvert);
    canvas_->CopyRect(r, canvas_, r);
    SetCopyMode(cmSrcCopy);
}

void TcxCanvas::InvertFrame(const TRect& r, int borderWidth)
{
    InvertRect(cxRectSetWidth(r, borderWidth));
    InvertRect(cxRectSetLeft(r, r.right - borderWidth, borderWidth));
    // Top and bottom strips run between the left and right strips, so no pixel is inverted twice,
    // which would undo it.
    InvertRect(TRect { r.left + borderWidth, r.top, r.right - borderWidth, r.top + borderWidth });
    InvertRect(TRect { r.left + borderWidth, r.bottom - borderWidth, r.right - borderWidth, r.bottom });
}

// --- regions ----------------------------------------------------------------------------------

void TcxCanvas::FillRegion(const TcxRegion* region, TColor color)
{
    if (region)
        FillRegion(region->Handle(), color);
}

void TcxCanvas::FillRegion(win::HRGN region, TColor color)
{
    SetBrushColor(color);
    win::FillRgn(Handle(), region, Brush()->Handle());
}

void TcxCanvas::FrameRegion(const TcxRegion* region, TColor color, int width, int height)
{
    if (region)
        FrameRegion(region->Handle(), color, width, height);
}

void TcxCanvas::FrameRegion(win::HRGN region, TColor color, int width, int height)
{
    SetBrushColor(color);
    win::FrameRgn(Handle(), region, Brush()->Handle(), width, height);
}

void TcxCanvas::DrawRegion(
    const TcxRegion* region, TColor contentColor, TColor borderColor, int width, int height)
{
    if (region)
        DrawRegion(region->Handle(), contentColor, borderColor, width, height);
}

void TcxCanvas::DrawRegion(win::HRGN region, TColor contentColor, TColor borderColor, int width, int height)
{
    FillRegion(region, contentColor);
    FrameRegion(region, borderColor, width, height);
}

// --- images -----------------------------------------------------------------------------------

void TcxCanvas::DrawGlyph(int x, int y, TBitmap* glyph, bool enabled, TColor backgroundColor)
{
    if (!glyph || glyph->Empty())
        return;
    const int w = glyph->Width(), h = glyph->Height();
    // Enabled: BrushCopy draws the glyph with its transparent colour replaced by the brush, or
    // left showing through with a clear brush; the caller's brush style is put back.
    if (enabled) {
        const TBrushStyle style = Brush()->Style();
        if (backgroundColor != clNone)
            SetBrushColor(backgroundColor);
        else
            Brush()->SetStyle(bsClear);
        canvas_->BrushCopy(
            cxRectBounds(x, y, w, h), glyph, cxRectBounds(0, 0, w, h), glyph->TransparentColor());
        Brush()->SetStyle(style);
        return;
    }
    // Disabled: the glyph goes into a one-image list, masked by its fixed transparent colour or
    // clDefault, and is drawn with enabled false.
    auto images = MakeOwned<TcxImageList>(nullptr);
    images->SetSize(w, h);
    images->AddMasked(glyph, glyph->TransparentMode() == tmFixed ? glyph->TransparentColor() : clDefault);
    if (backgroundColor == clNone) {
        images->Draw(canvas_, x, y, 0, false);
        return;
    }
    // With a background colour, the image is first composed on a 32-bit bitmap filled with that
    // colour, then copied to the canvas.
    auto background = MakeOwned<TBitmap>();
    background->SetPixelFormat(pf32bit);
    background->SetSize(w, h);
    background->Canvas()->Brush()->SetColor(backgroundColor);
    background->Canvas()->FillRect(cxRectBounds(0, 0, w, h));
    images->Draw(background->Canvas(), 0, 0, 0, false);
    canvas_->Draw(x, y, background.get());
}

void TcxCanvas::DrawImage(vcl::TCustomImageList* images, int x, int y, int index, bool enabled)
{
    if (!images || index < 0 || index >= images->Count())
        return;
    // The DC is saved around the draw so that whatever the image list changes in it is undone.
    SaveDC();
    // The library's own list is called through its own Draw, which the header says uses the alpha
    // channel.
    if (auto* own = dynamic_cast<TcxImageList*>(images))
        own->Draw(canvas_, x, y, index, enabled);
    else
        images->Draw(canvas_, x, y, index, enabled);
    RestoreDC();
}

// --- shapes -----------------------------------------------------------------------------------

void TcxCanvas::Pie(const TRect& r, const TPoint& start, const TPoint& end)
{
    canvas_->Pie(r.left, r.top, r.right, r.bottom, start.x, start.y, end.x, end.y);
}

void TcxCanvas::Pie(const TRect& r, int startAngle, int sweepAngle)
{
    if (cxRectIsEmpty(r) || sweepAngle == 0)
        return;
    const int a = cxRectWidth(r) / 2, b = cxRectHeight(r) / 2;
    const TPoint centre { r.left + a, r.top + b };
    auto pointAt = [&](double degrees) {
        const double t = degrees * 3.14159265358979323846 / 180.0;
        const double s = std::sin(t), c = std::cos(t);
        // Point on the ellipse with semi-axes a and b at angle t: radius = a·b / sqrt(a²sin²t +
        // b²cos²t). With a 50, b 20 at 90°, the radius is 20 and the point is 20 above the centre,
        // since y grows downward.
        const double denominator = std::sqrt(double(a) * a * s * s + double(b) * b * c * c);
        const double radius = (a == 0 || b == 0 || denominator == 0) ? 0 : a * b / denominator;
        return TPoint { centre.x + static_cast<int>(std::nearbyint(radius * c)),
            centre.y - static_cast<int>(std::nearbyint(radius * s)) };
    };
    const TPoint start = pointAt(startAngle);
    // Equal end points make the device draw a whole ellipse. That is kept for 360 and other large
    // sweeps; a sweep below 181 whose ends round to one point draws nothing.
    const TPoint end = sweepAngle == 360 ? start : pointAt(startAngle + sweepAngle);
    if (start == end && sweepAngle < 181)
        return;
    Pie(r, start, end);
}

// --- objects and parameters -------------------------------------------------------------------

void TcxCanvas::SetFontAngle(int degrees)
{
    win::LOGFONT lf = Font()->LogFont();
    // Escapement is in tenths of a degree, so 90 becomes 900; non-zero angles ask for TrueType
    // fonts, which the system can rotate.
    lf.lfEscapement = degrees * 10;
    if (degrees != 0)
        lf.lfOutPrecision = win::OUT_TT_ONLY_PRECIS;
    Font()->SetHandle(win::CreateFontIndirect(&lf));
}

void TcxCanvas::SetBrushColor(TColor color)
{
    if (Brush()->Color() != color)
        Brush()->SetColor(color);
}

TcxViewParams TcxCanvas::GetParams() const
{
    return { nullptr, Brush()->Color(), Font(), Font()->Color() };
}

void TcxCanvas::SetParams(const TcxViewParams& params)
{
    SetBrushColor(params.Color);
    if (params.Font)
        SetFont(params.Font);
    Font()->SetColor(params.TextColor);
}

void TcxCanvas::SynchronizeObjects(win::HDC dc)
{
    win::LOGFONT lf;
    // Each object is taken over only when GetObject can read it; the font is rebuilt from the
    // description of the DC's current font.
    if (win::GetObject(win::GetCurrentObject(dc, win::OBJ_FONT), sizeof lf, &lf)) {
        Font()->SetHandle(win::CreateFontIndirect(&lf));
        Font()->SetColor(static_cast<TColor>(win::GetTextColor(dc)));
    }
    win::LOGBRUSH lb;
    if (win::GetObject(win::GetCurrentObject(dc, win::OBJ_BRUSH), sizeof lb, &lb)) {
        TBrushStyle style = bsSolid;
        // Hatch styles 0 to 5 map in order onto the brush styles from bsHorizontal, so hatch 2
        // gives bsHorizontal + 2; any other style gives bsSolid.
        if (lb.lbStyle == win::BS_NULL)
            style = bsClear;
        else if (lb.lbStyle == win::BS_HATCHED && lb.lbHatch <= 5)
            style = static_cast<TBrushStyle>(bsHorizontal + lb.lbHatch);
        Brush()->SetColor(static_cast<TColor>(lb.lbColor));
        Brush()->SetStyle(style);
    }
    win::LOGPEN lp;
    if (win::GetObject(win::GetCurrentObject(dc, win::OBJ_PEN), sizeof lp, &lp)) {
        Pen()->SetColor(static_cast<TColor>(lp.lopnColor));
        // Pen styles past psInsideFrame become psSolid. ROP2 codes 1 to 16 map to pen modes 0 to
        // 15, so code 13 gives mode 12; any other code gives pmCopy.
        Pen()->SetStyle(lp.lopnStyle <= psInsideFrame ? static_cast<TPenStyle>(lp.lopnStyle) : psSolid);
        Pen()->SetWidth(lp.lopnWidth.x);
        const int rop2 = win::GetROP2(dc);
        Pen()->SetMode(rop2 >= 1 && rop2 <= 16 ? static_cast<TPenMode>(rop2 - 1) : pmCopy);
    }
}

// --- state and clipping -----------------------------------------------------------------------

void TcxCanvas::SaveDC()
{
    // The level id that SaveDC returns is kept, so RestoreDC goes back to exactly that level.
    savedDCs_.push_back(win::SaveDC(Handle()));
}

void TcxCanvas::RestoreDC()
{
    if (savedDCs_.empty())
        return;
    const int id = savedDCs_.back();
    savedDCs_.pop_back();
    win::RestoreDC(Handle(), id);
    // The device holds the objects it had when saved: the canvas selects its own again on its next
    // drawing call.
    canvas_->Refresh();
}

void TcxCanvas::SaveClipRegion()
{
    // A copy of the current clip, in logical coordinates.
    savedRegions_.push_back(GetClipRegion());
}

void TcxCanvas::RestoreClipRegion()
{
    if (savedRegions_.empty())
        return;
    std::unique_ptr<TcxRegion> region = std::move(savedRegions_.back());
    savedRegions_.pop_back();
    // roSet replaces the clip, and the region is freed afterwards because ownership passes with
    // it.
    SetClipRegion(std::move(region), roSet);
}

void TcxCanvas::SaveState()
{
    // This DC level is popped by RestoreState's RestoreDC, so SaveState and RestoreState must nest
    // with SaveDC and RestoreDC calls.
    SaveDC();
    TcxCanvasState state { MakeOwned<TFont>(), MakeOwned<TBrush>(), MakeOwned<TPen>() };
    state.Font->Assign(Font());
    state.Brush->Assign(Brush());
    state.Pen->Assign(Pen());
    savedStates_.push_back(std::move(state));
}

void TcxCanvas::RestoreState()
{
    if (savedStates_.empty())
        return;
    TcxCanvasState state = std::move(savedStates_.back());
    savedStates_.pop_back();
    // Font, brush and pen are assigned back before RestoreDC, whose Refresh makes the canvas
    // select its objects again.
    SetFont(state.Font.get());
    SetBrush(state.Brush.get());
    SetPen(state.Pen.get());
    RestoreDC();
}

std::unique_ptr<TcxRegion> TcxCanvas::GetClipRegion(bool useOrigin) const
{
    auto region = std::make_unique<TcxRegion>(0, 0, 0, 0);
    // GetClipRgn returns 1 only when the device has a clip; otherwise the 30000-pixel square is
    // used.
    if (win::GetClipRgn(Handle(), region->Handle()) != 1) {
        region = std::make_unique<TcxRegion>(0, 0, 30000, 30000);
        // The device's own clip is in device coordinates; the full rectangle in logical ones.
        if (useOrigin)
            region->Offset(-DCOrigin().x, -DCOrigin().y);
        return region;
    }
    // Device to logical: with origin 10, 5, a clip starting at device x 10 starts at logical x 0.
    if (useOrigin) {
        const TPoint origin = DCOrigin();
        region->Offset(-origin.x, -origin.y);
    }
    return region;
}

void TcxCanvas::SetClipRegion(
    TcxRegion* region, TcxRegionOperation operation, bool destroyRegion, bool useOrigin)
{
    if (!region)
        return;
    // Frees the region on return only when destroyRegion.
    std::unique_ptr<TcxRegion> owned(destroyRegion ? region : nullptr);
    if (operation == roSet) {
        const TPoint origin = DCOrigin();
        // Logical to device by adding the origin; a region the caller keeps is moved back, so it
        // comes out unchanged.
        if (useOrigin)
            region->Offset(origin.x, origin.y);
        win::SelectClipRgn(Handle(), region->Handle());
        if (useOrigin && !destroyRegion)
            region->Offset(-origin.x, -origin.y);
        return;
    }
    // Other operations combine the current clip with the region, free the argument, then set the
    // result with roSet.
    std::unique_ptr<TcxRegion> current = GetClipRegion(useOrigin);
    current->Combine(region, operation, false);
    owned.reset();
    SetClipRegion(current.get(), roSet, false, useOrigin);
}

void TcxCanvas::SetClipRegion(std::unique_ptr<TcxRegion> region, TcxRegionOperation operation, bool useOrigin)
{
    SetClipRegion(region.release(), operation, true, useOrigin);
}

void TcxCanvas::ExcludeClipRect(const TRect& r)
{
    win::ExcludeClipRect(Handle(), r.left, r.top, r.right, r.bottom);
}

void TcxCanvas::IntersectClipRect(const TRect& r)
{
    win::IntersectClipRect(Handle(), r.left, r.top, r.right, r.bottom);
}

bool TcxCanvas::RectVisible(const TRect& r) const
{
    return win::RectVisible(Handle(), &r) != 0;
}

bool TcxCanvas::RectFullyVisible(const TRect& r) const
{
    std::unique_ptr<TcxRegion> clip = GetClipRegion();
    // Fully visible when the clip intersected with r is r itself.
    TcxRegion rect(r);
    clip->Combine(&rect, roIntersect, false);
    return clip->IsEqual(&rect);
}

void TcxCanvas::BeginPath()
{
    win::BeginPath(Handle());
}

void TcxCanvas::EndPath()
{
    win::EndPath(Handle());
}

void TcxCanvas::WidenPath()
{
    win::WidenPath(Handle());
}

std::unique_ptr<TcxRegion> TcxCanvas::PathToRegion()
{
    return std::make_unique<TcxRegion>(win::PathToRegion(Handle()));
}

// --- the screen -------------------------------------------------------------------------------

TcxScreenCanvas::TcxScreenCanvas()
    : TcxCanvas(nullptr)
    , screen_(MakeOwned<vcl::TCanvas>())
    , dc_(win::GetDC(win::HWND()))
{
    // The screen DC is handed to the canvas; the destructor detaches it before releasing it, so
    // the canvas never holds a released DC.
    screen_->SetHandle(dc_);
    SetCanvas(screen_.get());
}

TcxScreenCanvas::~TcxScreenCanvas()
{
    screen_->SetHandle(win::HDC());
    win::ReleaseDC(win::HWND(), dc_);
}

} // namespace lookandfeel
