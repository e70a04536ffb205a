/*
 * Paints controls in the Office 11 look, on top of the ultra-flat and custom base painters. Most
 * colours are fixed dxOffice11 palette values. Header faces are painted here, while their text,
 * and much of their layout, comes from the base methods these overrides call. Scroll bars and
 * scheduler navigator buttons are handed to the Windows XP or standard painter singletons.
 * Instance returns a single shared painter.
 */
#include "lookandfeel/cxOffice11Painter.h"

#include "lookandfeel/cxClassicPaint.h"
#include "lookandfeel/cxParentBackground.h"
#include "lookandfeel/cxStandardPainter.h"
#include "lookandfeel/cxWinXPPainter.h"
#include "lookandfeel/dxOffice11.h"
#include "lookandfeel/dxThemeManager.h"
#include "platform/gdi/Draw.h"
#include "platform/vcl/WinControl.h"
#include "platform/base/Rects.h"

namespace lookandfeel {

namespace {

// A canvas pixel as a colour (white where the canvas cannot be read).
TColor CanvasPixel(TcxCanvas* canvas, int x, int y)
{
    // GetPixel returns CLR_INVALID for a point outside the clipping region, for example; white
    // stands in for the background then.
    const win::COLORREF c = win::GetPixel(canvas->Handle(), x, y);
    return c == win::CLR_INVALID ? vcl::clWhite : static_cast<TColor>(c);
}

void SetBitmapPixel(vcl::TBitmap* bitmap, int x, int y, TColor color)
{
    // The shared glyph is 11 x 11; a smaller one is never written past its edge.
    if (x < 0 || y < 0 || x >= bitmap->Width() || y >= bitmap->Height())
        return;
    // Writes an opaque pixel with red in bits 16 to 23, green in bits 8 to 15 and blue in bits 0
    // to 7 of the 32-bit scan line entry.
    const win::COLORREF c = vcl::ColorToRGB(color);
    bitmap->ScanLine(y)[x] = 0xFF000000u | (static_cast<uint32_t>(win::GetRValue(c)) << 16)
        | (static_cast<uint32_t>(win::GetGValue(c)) << 8) | win::GetBValue(c);
}

} // namespace

int BtnStateToXPBtnState(TcxButtonState state)
{
    static constexpr int kStates[] = { 5, 1, 2, 3, 4 };
    // Looked up by the state's ordinal, so the order of the TcxButtonState values must match the
    // table.
    return kStates[static_cast<int>(state)];
}

TcxCustomLookAndFeelPainterClass TcxOffice11LookAndFeelPainter::Instance()
{
    // A function-local static, built once on first use and shared by every caller.
    static const TcxOffice11LookAndFeelPainter painter;
    return &painter;
}

// The Default* and edge colour getters below each return one fixed palette colour; headers,
// footers, filter boxes and scheduler parts read their defaults from them.
TColor TcxOffice11LookAndFeelPainter::DefaultDateNavigatorHeaderColor() const
{
    return dxOffice11DockColor1;
}
TColor TcxOffice11LookAndFeelPainter::DefaultDateNavigatorSelectionColor() const
{
    return dxOffice11DayNavigatorSelectedColor;
}
TColor TcxOffice11LookAndFeelPainter::DefaultFilterBoxColor() const
{
    return dxOffice11BarFloatingBorderColor1;
}
TColor TcxOffice11LookAndFeelPainter::DefaultFilterBoxTextColor() const
{
    return dxOffice11BarFloatingCaptionTextColor1;
}
TColor TcxOffice11LookAndFeelPainter::DefaultFooterColor() const
{
    return dxOffice11DockColor1;
}
TColor TcxOffice11LookAndFeelPainter::DefaultGroupColor() const
{
    return dxOffice11GroupColor;
}
TColor TcxOffice11LookAndFeelPainter::DefaultGroupByBoxColor() const
{
    return dxOffice11InPlaceSubItemColor;
}
TColor TcxOffice11LookAndFeelPainter::DefaultGroupByBoxTextColor() const
{
    return dxOffice11ToolbarsColor1;
}
TColor TcxOffice11LookAndFeelPainter::DefaultSchedulerBorderColor() const
{
    return dxOffice11OutlookBorderColor;
}
TColor TcxOffice11LookAndFeelPainter::DefaultSchedulerControlColor() const
{
    return dxOffice11OutlookControlColor;
}
TColor TcxOffice11LookAndFeelPainter::DefaultTabColor() const
{
    return dxOffice11DockColor2;
}
TColor TcxOffice11LookAndFeelPainter::DefaultTimeGridMinorScaleColor() const
{
    return dxOffice11DockColor1;
}
TColor TcxOffice11LookAndFeelPainter::BorderHighlightColor() const
{
    return dxOffice11SelectedBorderColor;
}
TColor TcxOffice11LookAndFeelPainter::HeaderBottomColor() const
{
    return dxOffice11ToolbarsColor2;
}
TColor TcxOffice11LookAndFeelPainter::HeaderDarkEdgeColor() const
{
    return dxOffice11BarSeparatorColor1;
}
TColor TcxOffice11LookAndFeelPainter::HeaderHighlightEdgeColor() const
{
    return dxOffice11BarSeparatorColor2;
}

TColor TcxOffice11LookAndFeelPainter::HeaderTopColor() const
{
    // The header face runs from this blend of the two toolbar colours down to HeaderBottomColor,
    // so the top matches neither toolbar colour exactly.
    return GetMiddleRGB(dxOffice11ToolbarsColor1, dxOffice11ToolbarsColor2, 50);
}

void TcxOffice11LookAndFeelPainter::DrawContent(TcxCanvas* canvas, const TRect& r,
    const TRect& textAreaBounds, TcxButtonState state, vcl::TAlignment alignmentHorz,
    TcxAlignmentVert alignmentVert, bool multiLine, bool showEndEllipsis, const std::string& text,
    vcl::TFont* font, TColor textColor, TColor bkColor, const TcxDrawBackgroundEvent& onDrawBackground,
    bool isFooter) const
{
    const win::HDC dc = canvas->Handle();
    // A background handler that returns true has painted the face itself, so the painter's own
    // fill is skipped.
    if (!(onDrawBackground && onDrawBackground(canvas, r))) {
        // When hot, both colours are the same, so the gradient comes out flat.
        const bool hot = state == cxbsHot;
        const TColor c1 = hot ? dxOffice11ToolbarsColor1 : HeaderTopColor();
        const TColor c2 = hot ? dxOffice11ToolbarsColor1 : HeaderBottomColor();
        if (isFooter) {
            FillRectByColor(dc, r, c1);
        } else {
            // For r.bottom = 20 the solid fill covers rows up to 16 and the gradient rows 16 to
            // 19, so the two overlap by one row.
            FillRectByColor(dc, TRect { r.left, r.top, r.right, r.bottom - 3 }, c1);
            FillGradientRect(dc, TRect { r.left, r.bottom - 4, r.right, r.bottom }, c1, c2, false);
        }
    }
    // The text as the base draws it, over the face just painted.
    TcxCustomLookAndFeelPainter::DrawContent(
        canvas, r, textAreaBounds, state, alignmentHorz, alignmentVert, multiLine, showEndEllipsis, text,
        font, textColor, bkColor, [](TcxCanvas*, const TRect&) { return true; }, isFooter);
    // The hot state adds a selection-coloured strip over the last two rows and one row below r,
    // reaching one pixel left of r.
    if (state == cxbsHot)
        FillGradientRect(dc, TRect { r.left - 1, r.bottom - 2, r.right, r.bottom + 1 },
            dxOffice11SelectedColor1, dxOffice11SelectedColor2, false);
}

void TcxOffice11LookAndFeelPainter::DrawSchedulerNavigationButtonContent(
    TcxCanvas* canvas, const TRect& r, const TRect& arrowRect, bool isNextButton, TcxButtonState state) const
{
    // The face picks selected colours for hot and pressed, and the dock colour otherwise.
    const TColor face = state == cxbsHot ? dxOffice11SelectedColor1
        : state == cxbsPressed           ? dxOffice11SelectedDownColor1
                                         : dxOffice11DockColor1;
    canvas->FillRect(r, face);
    // The frame leaves out the side that faces the neighbouring part: a next button gets no right
    // edge and a previous button no left edge.
    const TcxBorders sides
        = isNextButton ? TcxBorders { bLeft, bTop, bBottom } : TcxBorders { bTop, bRight, bBottom };
    canvas->DrawComplexFrame(r, dxOffice11OutlookBorderColor, dxOffice11OutlookBorderColor, sides);
    DrawSchedulerNavigationButtonArrow(
        canvas, arrowRect, isNextButton, ButtonSymbolColor(state, vcl::clDefault));
}

void TcxOffice11LookAndFeelPainter::DrawBorder(TcxCanvas* canvas, TRect r) const
{
    canvas->FrameRect(r, dxOffice11ControlBorderColor);
}

TColor TcxOffice11LookAndFeelPainter::ButtonColor(TcxButtonState state) const
{
    switch (state) {
    case cxbsHot:
        return dxOffice11SelectedColor1;
    case cxbsPressed:
        return dxOffice11SelectedDownColor1;
    case cxbsDisabled:
        return vcl::clBtnFace;
    default:
        return dxOffice11DockColor1;
    }
}

// The default colour passed in is ignored. Pressed symbols use highlight text only outside the
// standard XP scheme.
TColor TcxOffice11LookAndFeelPainter::ButtonSymbolColor(TcxButtonState state, TColor /*defaultColor*/) const
{
    if (state == cxbsPressed && !IsXPStandardScheme())
        return vcl::clHighlightText;
    if (state == cxbsDisabled)
        return dxOffice11TextDisabledColor;
    return dxOffice11TextEnabledColor;
}

void TcxOffice11LookAndFeelPainter::DrawButtonBorder(
    TcxCanvas* canvas, const TRect& r, TcxButtonState state) const
{
    // The default state keeps the ultra-flat border. Any state not listed, such as hot or pressed,
    // gets the selected border colour.
    switch (state) {
    case cxbsDefault:
        TcxUltraFlatLookAndFeelPainter::DrawButtonBorder(canvas, r, state);
        break;
    case cxbsNormal:
        canvas->FrameRect(r, vcl::clBtnText);
        break;
    case cxbsDisabled:
        canvas->FrameRect(r, dxOffice11TextDisabledColor);
        break;
    default:
        canvas->FrameRect(r, dxOffice11SelectedBorderColor);
        break;
    }
}

void TcxOffice11LookAndFeelPainter::DrawExpandButton(
    TcxCanvas* canvas, const TRect& r, bool expanded, TColor /*color*/) const
{
    // The two glyphs are shared bitmaps and are edited in place on every call. Their corners are
    // blended with whatever the canvas already shows, so the background must be drawn first.
    vcl::TBitmap* glyph = expanded ? dxOffice11ExpandButtonBitmap1 : dxOffice11ExpandButtonBitmap2;
    if (!glyph)
        return; // the Office 11 colours are not created
    // The top-left corner is blended with the canvas pixel under r's top-left corner. The other
    // three corners share one blend made from the pixel under r's bottom-right corner.
    SetBitmapPixel(
        glyph, 0, 0, GetMiddleRGB(dxOffice11ExpandButtonColor1, CanvasPixel(canvas, r.left, r.top), 25));
    const TColor corner
        = GetMiddleRGB(dxOffice11ExpandButtonColor2, CanvasPixel(canvas, r.right - 1, r.bottom - 1), 25);
    // The corner coordinates assume the 11 x 11 glyph; SetBitmapPixel skips any that fall outside
    // a smaller one.
    SetBitmapPixel(glyph, 10, 10, corner);
    SetBitmapPixel(glyph, 0, 10, corner);
    SetBitmapPixel(glyph, 10, 0, corner);
    canvas->Draw(r.left, r.top, glyph);
}

void TcxOffice11LookAndFeelPainter::DrawSmallExpandButton(
    TcxCanvas* canvas, const TRect& r, bool expanded, TColor /*borderColor*/, TColor color) const
{
    DrawExpandButton(canvas, r, expanded, color);
}

TColor TcxOffice11LookAndFeelPainter::CheckButtonColor(TcxButtonState state) const
{
    // Only these three states use the Office 11 button colours; normal and default keep the base
    // painter's check colour.
    if (state == cxbsHot || state == cxbsPressed || state == cxbsDisabled)
        return ButtonColor(state);
    return TcxCustomLookAndFeelPainter::CheckButtonColor(state);
}

void TcxOffice11LookAndFeelPainter::DrawHeader(TcxCanvas* canvas, const TRect& r, const TRect& textBounds,
    TcxNeighbors neighbors, TcxBorders borders, TcxButtonState state, vcl::TAlignment alignmentHorz,
    TcxAlignmentVert alignmentVert, bool multiLine, bool showEndEllipsis, const std::string& text,
    vcl::TFont* font, TColor textColor, TColor bkColor, const TcxDrawBackgroundEvent& /*onDrawBackground*/,
    bool isLast, bool /*isGroup*/) const
{
    // The caller's background handler and group flag are not passed on: the base always gets an
    // empty handler and false.
    TcxCustomLookAndFeelPainter::DrawHeader(canvas, r, textBounds, neighbors, borders, state, alignmentHorz,
        alignmentVert, multiLine, showEndEllipsis, text, font, textColor, bkColor, {}, isLast, false);
}

void TcxOffice11LookAndFeelPainter::DrawHeaderBorder(
    TcxCanvas* canvas, const TRect& r, TcxNeighbors neighbors, TcxBorders borders) const
{
    const TColor t = HeaderTopColor(), b = HeaderBottomColor(), d = HeaderDarkEdgeColor(),
                 h = HeaderHighlightEdgeColor();
    const int left = r.left, top = r.top, right = r.right, bottom = r.bottom;
    // Fills a one-pixel column from `from` up to `to` (exclusive), and nothing when the span is
    // empty.
    auto column = [&](int x, int from, int to, TColor color) {
        if (to > from)
            canvas->FillRect(TRect { x, from, x + 1, to }, color);
    };
    if (borders.Contains(bTop))
        canvas->FillRect(TRect { left, top, right, top + 1 }, t);
    if (borders.Contains(bBottom))
        canvas->FillRect(TRect { left, bottom - 1, right, bottom }, d);
    if (borders.Contains(bLeft)) {
        canvas->SetPixel(left, top + 1, t);
        // With a left neighbour, for r from 0 to 20: rows 1 and 2 get the top colour, row 17 a
        // blend, row 18 the bottom colour, and the highlight column covers rows 2 to 16.
        if (neighbors.Contains(nLeft)) {
            canvas->SetPixel(left, top + 2, t);
            canvas->SetPixel(left, bottom - 3, GetMiddleRGB(t, b, 25));
            canvas->SetPixel(left, bottom - 2, b);
            column(left, top + 2, bottom - 3, h);
        } else {
            canvas->SetPixel(left, bottom - 2, b);
            column(left, top + 1, bottom - 2, h);
        }
    }
    if (borders.Contains(bRight)) {
        if (neighbors.Contains(nRight)) {
            canvas->SetPixel(right - 1, top + 1, t);
            canvas->SetPixel(right - 1, top + 2, t);
            canvas->SetPixel(right - 1, bottom - 3, GetMiddleRGB(t, b, 25));
            canvas->SetPixel(right - 1, bottom - 2, b);
            column(right - 1, top + 2, bottom - 3, d);
        } else {
            canvas->SetPixel(right - 1, top, GetMiddleRGB(t, d, 50));
            canvas->SetPixel(right - 1, bottom - 2, GetMiddleRGB(b, d, 50));
            column(right - 1, top + 1, bottom - 2, d);
        }
    }
}

void TcxOffice11LookAndFeelPainter::DrawHeaderControlSection(TcxCanvas* canvas, const TRect& r,
    const TRect& textBounds, TcxNeighbors neighbors, TcxBorders borders, TcxButtonState state,
    vcl::TAlignment alignmentHorz, TcxAlignmentVert alignmentVert, bool multiLine, bool showEndEllipsis,
    const std::string& text, vcl::TFont* font, TColor textColor, TColor bkColor) const
{
    DrawHeader(canvas, r, textBounds, neighbors, borders, state, alignmentHorz, alignmentVert, multiLine,
        showEndEllipsis, text, font, textColor, bkColor, {}, false, false);
    // The pressed look is laid over the finished header by the base painter.
    if (state == cxbsPressed)
        TcxCustomLookAndFeelPainter::DrawHeaderPressed(canvas, r);
}

void TcxOffice11LookAndFeelPainter::DrawSortingMark(
    TcxCanvas* canvas, const TRect& r, bool ascendingSorting) const
{
    // The arrow is drawn in the header's own dark and highlight edge colours, so it matches the
    // borders.
    DrawSortingArrow(canvas, r, HeaderDarkEdgeColor(), HeaderHighlightEdgeColor(), ascendingSorting);
}

void TcxOffice11LookAndFeelPainter::DrawFilterDropDownButton(
    TcxCanvas* canvas, const TRect& r, TcxButtonState state, bool isFilterActive) const
{
    canvas->FrameRect(r, FilterDropDownButtonBorderColor(state));
    const TRect inner = classic::Shrunk(r);
    canvas->FillRect(inner, ButtonColor(state));
    // An active filter shows a blue arrow whatever the state.
    DrawButtonArrow(canvas, inner, isFilterActive ? vcl::clBlue : ButtonSymbolColor(state, vcl::clDefault));
}

void TcxOffice11LookAndFeelPainter::DrawScrollBarPart(
    TcxCanvas* canvas, bool horizontal, const TRect& r, TcxScrollBarPart part, TcxButtonState state) const
{
    // The XP painter is used only when themes are available for scroll bars; otherwise the classic
    // standard painter draws the part.
    if (AreVisualStylesAvailable(TdxThemedObjectTypes { totScrollBar }))
        TcxWinXPLookAndFeelPainter::Instance()->DrawScrollBarPart(canvas, horizontal, r, part, state);
    else
        TcxStandardLookAndFeelPainter::Instance()->DrawScrollBarPart(canvas, horizontal, r, part, state);
}

void TcxOffice11LookAndFeelPainter::DrawSizeGrip(
    TcxCanvas* canvas, const TRect& r, TColor backgroundColor) const
{
    // The background is filled first, because the grip draws only its own marks.
    canvas->FillRect(r, backgroundColor);
    Office11DrawSizeGrip(canvas->Handle(), r, vcl::clDefault, vcl::clDefault);
}

void TcxOffice11LookAndFeelPainter::DrawMonthHeader(TcxCanvas* canvas, const TRect& bounds,
    const std::string& text, TcxNeighbors /*neighbors*/, const TcxViewParams& viewParams,
    TcxHeaderArrows arrows, int sideWidth, const TcxDrawBackgroundEvent& onDrawBackground) const
{
    const TRect r = classic::Shrunk(bounds);
    if (!(onDrawBackground && onDrawBackground(canvas, r)))
        canvas->FillRect(r, viewParams);
    // Text is drawn with a clear brush so it does not cover the face just filled; the brush is set
    // back to solid afterwards.
    if (!text.empty()) {
        canvas->Brush()->SetStyle(vcl::bsClear);
        if (viewParams.Font)
            canvas->Font()->Assign(viewParams.Font);
        canvas->Font()->SetColor(viewParams.TextColor);
        canvas->DrawTexT(text, r, CXTO_CENTER_HORIZONTALLY | CXTO_CENTER_VERTICALLY | CXTO_SINGLELINE);
        canvas->Brush()->SetStyle(vcl::bsSolid);
    }
    // The arrows are placed within the full bounds, not the shrunk rectangle used for the face and
    // text.
    DrawMonthHeaderArrows(canvas, bounds, arrows, sideWidth, vcl::clWindowText);
}

void TcxOffice11LookAndFeelPainter::DrawSchedulerBorder(TcxCanvas* canvas, const TRect& r) const
{
    canvas->FrameRect(r, DefaultSchedulerBorderColor());
}

void TcxOffice11LookAndFeelPainter::DrawSchedulerNavigatorButton(
    TcxCanvas* canvas, const TRect& r, TcxButtonState state) const
{
    TcxWinXPLookAndFeelPainter::Instance()->DrawSchedulerNavigatorButton(canvas, r, state);
}

void TcxOffice11LookAndFeelPainter::DrawPanelBackground(
    TcxCanvas* canvas, vcl::TWinControl* control, const TRect& r, TColor colorFrom, TColor colorTo) const
{
    // With no first colour, the parent's background is copied through when a control is given;
    // without a control, nothing is painted.
    if (colorFrom == vcl::clDefault) {
        if (control)
            cxDrawTransparentControlBackground(control, canvas->Canvas(), r, true);
        return;
    }
    // A missing second colour (clNone as much as clDefault) is a plain fill.
    if (colorTo == vcl::clDefault || colorTo == vcl::clNone)
        canvas->FillRect(r, colorFrom);
    else
        FillGradientRect(canvas->Handle(), r, colorFrom, colorTo, false);
}

TColor TcxOffice11LookAndFeelPainter::FilterDropDownButtonBorderColor(TcxButtonState state) const
{
    // Only the normal state uses the header's dark edge; every other state uses the selected
    // border colour.
    return state == cxbsNormal ? HeaderDarkEdgeColor() : dxOffice11SelectedBorderColor;
}

} // namespace lookandfeel
