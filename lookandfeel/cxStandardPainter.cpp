/*
 * Paints the classic three-dimensional style through one shared painter object. Most borders are
 * two nested one-pixel frames whose colour pairs set a raised or sunken look. Footers, tabs,
 * sorting marks and filter buttons are passed to the classic:: helpers, and the group expand
 * button goes to the Flat painter. The free helpers at the top fill scroll-bar pages, step
 * splitter bounds inward and fit one tab border line.
 */
#include "lookandfeel/cxStandardPainter.h"

#include "lookandfeel/cxClassicPaint.h"
#include "lookandfeel/cxFlatPainter.h"
#include "lookandfeel/cxGeometry.h"
#include "lookandfeel/cxLookAndFeelPainterResources.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Edge.h"
#include "platform/gdi/GdiObject.h"
#include "platform/base/Rects.h"

namespace lookandfeel {

using classic::Shrunk;

// The painter is a function-local static built on the first call, so every call returns the
// address of the same object.
TcxCustomLookAndFeelPainterClass TcxStandardLookAndFeelPainter::Instance()
{
    static const TcxStandardLookAndFeelPainter painter;
    return &painter;
}

void cxFillScrollBarPage(TcxCanvas* canvas, const TRect& r, bool pressed)
{
    if (vcl::TBitmap* bitmap = cxScrollBarBitmap(pressed))
        canvas->FillRect(r, bitmap);
    else
        canvas->FillRect(r, vcl::clBtnFace); // the shared resources are not made
    // Puts the brush back to solid after either branch, so later fills on this canvas are not
    // drawn with the page pattern.
    canvas->Brush()->SetStyle(vcl::bsSolid);
}

// Narrows the rectangle by one pixel on each side across the splitter and widens it by one along
// it. For example, horizontal 10,20,110,26 becomes 9,21,111,25.
void cxShrinkSplitterBounds(TRect& r, bool horizontal)
{
    if (horizontal) {
        r.left -= 1;
        r.right += 1;
        r.top += 1;
        r.bottom -= 1;
    } else {
        r.left += 1;
        r.right -= 1;
        r.top -= 1;
        r.bottom += 1;
    }
}

// Takes the classic line for one border and shortens its ends where it meets the neighbouring
// borders. On the top border of a horizontal tab and the left border of a vertical one, it also
// sets highlight pixels just past the shortened ends so the corners read as rounded.
TRect cxClassicTabBorderRect(
    TcxCanvas* canvas, const TRect& bounds, TcxBorder border, TcxBorders borders, bool vertical)
{
    TRect r = classic::BorderLine(bounds, border);
    if (!vertical) {
        if (border == bTop) {
            r.left += 1;
            r.right -= 1;
            canvas->SetPixel(r.left - 1, r.top + 1, vcl::clBtnHighlight);
            canvas->SetPixel(r.right, r.top + 1, vcl::clBtnHighlight);
        } else if (border == bLeft || border == bRight) {
            if (borders.Contains(bTop))
                r.top += 2;
            if (borders.Contains(bBottom))
                r.bottom -= 1;
        }
    } else {
        if (border == bLeft) {
            // A vertical tab that has a top border but no bottom one loses two pixels at the top
            // and one at the bottom.
            r.top += borders.Contains(bTop) ? 2 : 1;
            r.bottom -= borders.Contains(bBottom) ? 2 : 1;
            canvas->SetPixel(r.left + 1, r.top - 1, vcl::clBtnHighlight);
            canvas->SetPixel(r.left + 1, r.bottom, vcl::clBtnHighlight);
        } else if ((border == bTop || border == bBottom) && borders.Contains(bLeft)) {
            r.left += 1;
        }
    }
    return r;
}

void TcxStandardLookAndFeelPainter::DrawBorder(TcxCanvas* canvas, TRect r) const
{
    // The colour pairs are the reverse of the normal button border's, so this border reads the
    // opposite way to a raised button.
    canvas->DrawComplexFrame(r, vcl::clBtnShadow, vcl::clBtnHighlight);
    canvas->DrawComplexFrame(Shrunk(r), vcl::cl3DDkShadow, vcl::cl3DLight);
}

void TcxStandardLookAndFeelPainter::DrawButtonBorder(
    TcxCanvas* canvas, const TRect& r, TcxButtonState state) const
{
    switch (state) {
    case cxbsPressed:
        canvas->FrameRect(r, vcl::clBlack);
        canvas->DrawComplexFrame(Shrunk(r), vcl::clBtnShadow, vcl::clBtnShadow);
        break;
    case cxbsDefault:
        canvas->FrameRect(r, vcl::clBlack);
        // A default button adds a black outline around the normal two-pixel border, making three
        // pixels in all.
        DrawButtonBorder(canvas, Shrunk(r), cxbsNormal);
        break;
    default:
        canvas->DrawComplexFrame(r, vcl::clBtnHighlight, vcl::cl3DDkShadow);
        canvas->DrawComplexFrame(Shrunk(r), vcl::cl3DLight, vcl::clBtnShadow);
        break;
    }
}

void TcxStandardLookAndFeelPainter::DrawExpandButton(
    TcxCanvas* canvas, const TRect& bounds, bool expanded, TColor color) const
{
    TRect r = bounds;
    // The outer ring takes two DrawEdge calls that differ only in the third argument, one for the
    // left and top sides and one for the right and bottom sides.
    canvas->DrawEdge(r, false, false, TcxBorders { bLeft, bTop });
    canvas->DrawEdge(r, false, true, TcxBorders { bRight, bBottom });
    r = Shrunk(r);
    canvas->DrawEdge(r, false, false, TcxBorders { bRight, bBottom });
    r.right -= 1;
    r.bottom -= 1;
    // A clDefault colour falls back to the button face.
    canvas->FillRect(r, color == vcl::clDefault ? vcl::clBtnFace : color);
    DrawExpandButtonCross(canvas, r, expanded, vcl::clBtnText);
    // Removing the button from the clip keeps later painting on this canvas from drawing over it.
    canvas->ExcludeClipRect(bounds);
}

void TcxStandardLookAndFeelPainter::DrawGroupExpandButton(
    TcxCanvas* canvas, const TRect& r, bool expanded, TcxButtonState state) const
{
    // The Flat look: the base operation run by the Flat painter.
    TcxFlatLookAndFeelPainter::Instance()->TcxCustomLookAndFeelPainter::DrawGroupExpandButton(
        canvas, r, expanded, state);
}

void TcxStandardLookAndFeelPainter::DrawCheckBorder(
    TcxCanvas* canvas, const TRect& r, TcxButtonState /*state*/) const
{
    canvas->DrawEdge(r, true, false);
    canvas->DrawEdge(Shrunk(r), true, true);
}

void TcxStandardLookAndFeelPainter::DrawHeaderBorder(
    TcxCanvas* canvas, const TRect& r, TcxNeighbors neighbors, TcxBorders /*borders*/) const
{
    canvas->DrawEdge(r, false, false);
    // Repaints single pixels of the edge next to a neighbouring header, so that adjacent headers
    // join without a corner step.
    if (neighbors.Contains(nLeft)) {
        canvas->SetPixel(r.left, r.top + 1, vcl::clBtnFace);
        canvas->SetPixel(r.left, r.bottom - 2, vcl::clBtnFace);
    }
    if (neighbors.Contains(nRight)) {
        canvas->SetPixel(r.right - 1, r.top, vcl::clBtnHighlight);
        canvas->SetPixel(r.right - 1, r.top + 1, vcl::clBtnFace);
        canvas->SetPixel(r.right - 1, r.bottom - 2, vcl::clBtnFace);
    }
}

void TcxStandardLookAndFeelPainter::DrawHeaderControlSectionBorder(
    TcxCanvas* canvas, const TRect& r, TcxBorders borders, TcxButtonState state) const
{
    // A pressed section gets one flat shadow frame, and the early return keeps the raised inner
    // frame from being drawn over it.
    if (state == cxbsPressed) {
        canvas->DrawComplexFrame(r, vcl::clBtnShadow, vcl::clBtnShadow, borders);
        return;
    }
    canvas->DrawComplexFrame(r, vcl::clBtnHighlight, vcl::cl3DDkShadow, borders);
    canvas->DrawComplexFrame(Shrunk(r), vcl::cl3DLight, vcl::clBtnShadow, borders);
}

void TcxStandardLookAndFeelPainter::DrawSortingMark(
    TcxCanvas* canvas, const TRect& r, bool ascendingSorting) const
{
    classic::DrawSortingMark(*this, canvas, r, ascendingSorting);
}

void TcxStandardLookAndFeelPainter::DrawFooterBorder(TcxCanvas* canvas, const TRect& r) const
{
    classic::DrawFooterBorder(canvas, r);
}

void TcxStandardLookAndFeelPainter::DrawFooterCellBorder(TcxCanvas* canvas, const TRect& r) const
{
    classic::DrawFooterCellBorder(canvas, r);
}

void TcxStandardLookAndFeelPainter::DrawFilterDropDownButton(
    TcxCanvas* canvas, const TRect& r, TcxButtonState state, bool isFilterActive) const
{
    classic::DrawFilterDropDownButton(*this, canvas, r, state, isFilterActive);
}

void TcxStandardLookAndFeelPainter::DrawTabBorder(
    TcxCanvas* canvas, const TRect& r, TcxBorder border, TcxBorders borders, bool vertical) const
{
    classic::DrawTabBorder(canvas, r, border, borders, vertical);
}

void TcxStandardLookAndFeelPainter::DrawTabsRoot(
    TcxCanvas* canvas, const TRect& r, TcxBorders borders, bool /*vertical*/) const
{
    classic::DrawTabsRoot(canvas, r, borders);
}

void TcxStandardLookAndFeelPainter::DrawScrollBarPart(TcxCanvas* canvas, bool horizontal, const TRect& bounds,
    TcxScrollBarPart part, TcxButtonState state) const
{
    // An empty rectangle or a disabled thumb is left unpainted, and whatever is already there
    // shows through.
    if (win::IsRectEmpty(&bounds) || (part == sbpThumbnail && state == cxbsDisabled))
        return;
    // This style has no hot look, so a hot part is drawn as normal.
    if (state == cxbsHot)
        state = cxbsNormal;
    switch (part) {
    case sbpPageUp:
    case sbpPageDown:
        cxFillScrollBarPage(canvas, bounds, state == cxbsPressed);
        break;
    case sbpLineUp:
    case sbpLineDown: {
        const bool pressed = state == cxbsPressed;
        TRect r = bounds;
        // A pressed arrow draws its glyph one pixel down and right. The frame below is then drawn
        // at the unshifted bounds over the control's own edge.
        if (pressed)
            win::OffsetRect(&r, 1, 1);
        win::UINT kind;
        if (horizontal)
            kind = part == sbpLineUp ? win::DFCS_SCROLLLEFT : win::DFCS_SCROLLRIGHT;
        else
            kind = part == sbpLineUp ? win::DFCS_SCROLLUP : win::DFCS_SCROLLDOWN;
        if (state == cxbsDisabled)
            kind |= win::DFCS_INACTIVE;
        if (pressed)
            kind |= win::DFCS_FLAT;
        win::DrawFrameControl(canvas->Handle(), &r, win::DFC_SCROLL, kind);
        if (pressed) {
            canvas->DrawComplexFrame(bounds, vcl::clBtnShadow, vcl::clBtnShadow);
            canvas->DrawComplexFrame(Shrunk(bounds), vcl::clBtnFace, vcl::clBtnFace);
        } else {
            canvas->DrawComplexFrame(bounds, vcl::clBtnFace, vcl::cl3DDkShadow);
            canvas->DrawComplexFrame(Shrunk(bounds), vcl::clBtnHighlight, vcl::clBtnShadow);
        }
        break;
    }
    case sbpThumbnail:
        canvas->DrawComplexFrame(bounds, vcl::clBtnFace, vcl::cl3DDkShadow);
        canvas->DrawComplexFrame(Shrunk(bounds), vcl::clBtnHighlight, vcl::clBtnShadow);
        // The face fill stays inside the width of the normal button border, so it does not cover
        // the two frames.
        canvas->FillRect(Shrunk(bounds, ButtonBorderSize(cxbsNormal)), vcl::clBtnFace);
        break;
    default:
        break;
    }
}

void TcxStandardLookAndFeelPainter::DrawMonthHeader(TcxCanvas* canvas, const TRect& r,
    const std::string& text, TcxNeighbors neighbors, const TcxViewParams& viewParams, TcxHeaderArrows arrows,
    int sideWidth, const TcxDrawBackgroundEvent& onDrawBackground) const
{
    // Top and bottom are always framed, while a side is framed only where no header adjoins it, so
    // neighbours share a single line.
    TcxBorders borders { bTop, bBottom };
    if (!neighbors.Contains(nLeft))
        borders.Include(bLeft);
    if (!neighbors.Contains(nRight))
        borders.Include(bRight);
    canvas->FrameRect(r, vcl::clBlack, 1, borders);
    const TRect content = HeaderContentBounds(r, borders);
    DrawHeader(canvas, content, content, neighbors, cxBordersAll, cxbsNormal, vcl::taCenter, vaCenter, false,
        false, text, viewParams.Font, viewParams.TextColor, viewParams.Color, onDrawBackground, false, false);
    DrawMonthHeaderArrows(canvas, r, arrows, sideWidth, vcl::clWindowText);
}

void TcxStandardLookAndFeelPainter::DrawSchedulerSplitterBorder(
    TcxCanvas* canvas, const TRect& bounds, const TcxViewParams& viewParams, bool isHorizontal) const
{
    // For a horizontal splitter 0,10,100,16, rows 10 and 15 take the face and dark shadow colours.
    // After the first step inward, rows 11 and 14 take highlight and shadow. The fill then covers
    // rows 12 and 13, with x running from -2 to 102.
    TRect r = bounds;
    const TcxBorders first = isHorizontal ? TcxBorders { bTop } : TcxBorders { bLeft };
    const TcxBorders second = isHorizontal ? TcxBorders { bBottom } : TcxBorders { bRight };
    canvas->FrameRect(r, vcl::clBtnFace, 1, first);
    canvas->FrameRect(r, vcl::cl3DDkShadow, 1, second);
    cxShrinkSplitterBounds(r, isHorizontal);
    canvas->FrameRect(r, vcl::clBtnHighlight, 1, first);
    canvas->FrameRect(r, vcl::clBtnShadow, 1, second);
    cxShrinkSplitterBounds(r, isHorizontal);
    canvas->FillRect(r, viewParams);
}

} // namespace lookandfeel
