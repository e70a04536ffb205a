/*
 * Draws the Flat look's borders with one-pixel two-colour frames and edges. Header borders come
 * from the Standard painter, and sorting marks, footers, filter buttons and tabs from the shared
 * classic routines. The single painter is a function-local constant returned by Instance, and each
 * method draws only through the canvas it is given.
 */
#include "lookandfeel/cxFlatPainter.h"

#include "lookandfeel/cxClassicPaint.h"
#include "lookandfeel/cxStandardPainter.h"
#include "platform/base/Rects.h"

namespace lookandfeel {

using classic::Shrunk;

TcxCustomLookAndFeelPainterClass TcxFlatLookAndFeelPainter::Instance()
{
    // Made on the first call and kept for the life of the program; all callers share this one
    // object.
    static const TcxFlatLookAndFeelPainter painter;
    return &painter;
}

void TcxFlatLookAndFeelPainter::DrawBorder(TcxCanvas* canvas, TRect r) const
{
    canvas->DrawEdge(r, true, true);
}

void TcxFlatLookAndFeelPainter::DrawButtonBorder(
    TcxCanvas* canvas, const TRect& r, TcxButtonState state) const
{
    switch (state) {
    case cxbsPressed:
        // Pressed reverses the normal colour pair, so the button looks sunken.
        canvas->DrawComplexFrame(r, vcl::clBtnShadow, vcl::clBtnHighlight);
        break;
    case cxbsDefault:
        // Default adds a black outer frame and draws the normal border one pixel inside it, which
        // is why ButtonBorderSize gives 2 for this state.
        canvas->FrameRect(r, vcl::clBlack);
        DrawButtonBorder(canvas, Shrunk(r), cxbsNormal);
        break;
    default:
        canvas->DrawComplexFrame(r, vcl::clBtnHighlight, vcl::clBtnShadow);
        break;
    }
}

void TcxFlatLookAndFeelPainter::DrawExpandButton(
    TcxCanvas* canvas, const TRect& r, bool expanded, TColor color) const
{
    // Draws a plain normal button, then the cross one pixel inside it; excluding the rectangle
    // from the clip keeps later drawing on this canvas off the button.
    DrawButton(canvas, r, "", cxbsNormal, true, color, vcl::clDefault, false);
    DrawExpandButtonCross(canvas, Shrunk(r), expanded, vcl::clBtnText);
    canvas->ExcludeClipRect(r);
}

void TcxFlatLookAndFeelPainter::DrawCheckBorder(TcxCanvas* canvas, const TRect& r, TcxButtonState state) const
{
    canvas->DrawEdge(r, true, true);
    // The state colour goes on the ring of pixels just inside the edge.
    canvas->FrameRect(Shrunk(r), CheckButtonColor(state));
}

void TcxFlatLookAndFeelPainter::DrawHeaderBorder(
    TcxCanvas* canvas, const TRect& r, TcxNeighbors neighbors, TcxBorders borders) const
{
    // Headers join their neighbours as the Standard ones do.
    TcxStandardLookAndFeelPainter::Instance()->DrawHeaderBorder(canvas, r, neighbors, borders);
}

void TcxFlatLookAndFeelPainter::DrawHeaderControlSectionBorder(
    TcxCanvas* canvas, const TRect& r, TcxBorders borders, TcxButtonState state) const
{
    if (state == cxbsPressed)
        canvas->DrawComplexFrame(r, vcl::clBtnShadow, vcl::clBtnHighlight, borders);
    else
        canvas->DrawComplexFrame(r, vcl::clBtnHighlight, vcl::clBtnShadow, borders);
}

void TcxFlatLookAndFeelPainter::DrawSortingMark(
    TcxCanvas* canvas, const TRect& r, bool ascendingSorting) const
{
    classic::DrawSortingMark(*this, canvas, r, ascendingSorting);
}

void TcxFlatLookAndFeelPainter::DrawFooterBorder(TcxCanvas* canvas, const TRect& r) const
{
    classic::DrawFooterBorder(canvas, r);
}

void TcxFlatLookAndFeelPainter::DrawFooterCellBorder(TcxCanvas* canvas, const TRect& r) const
{
    classic::DrawFooterCellBorder(canvas, r);
}

void TcxFlatLookAndFeelPainter::DrawFilterDropDownButton(
    TcxCanvas* canvas, const TRect& r, TcxButtonState state, bool isFilterActive) const
{
    classic::DrawFilterDropDownButton(*this, canvas, r, state, isFilterActive);
}

void TcxFlatLookAndFeelPainter::DrawTabBorder(
    TcxCanvas* canvas, const TRect& r, TcxBorder border, TcxBorders borders, bool vertical) const
{
    classic::DrawTabBorder(canvas, r, border, borders, vertical);
}

void TcxFlatLookAndFeelPainter::DrawTabsRoot(
    TcxCanvas* canvas, const TRect& r, TcxBorders borders, bool /*vertical*/) const
{
    classic::DrawTabsRoot(canvas, r, borders);
}

void TcxFlatLookAndFeelPainter::DrawScrollBarPart(
    TcxCanvas* canvas, bool horizontal, const TRect& r, TcxScrollBarPart part, TcxButtonState state) const
{
    // An empty rectangle draws nothing, and neither does the thumb of a disabled bar; hot parts
    // are drawn as normal ones.
    if (win::IsRectEmpty(&r) || (part == sbpThumbnail && state == cxbsDisabled))
        return;
    if (state == cxbsHot)
        state = cxbsNormal;
    switch (part) {
    case sbpPageUp:
    case sbpPageDown:
        cxFillScrollBarPage(canvas, r, state == cxbsPressed);
        break;
    case sbpLineUp:
    case sbpLineDown:
        DrawButton(canvas, r, "", state, true, vcl::clDefault, vcl::clDefault, false);
        // The arrow sits inside the normal button border, which is one pixel for this painter.
        DrawScrollBarArrow(
            canvas, Shrunk(r, ButtonBorderSize(cxbsNormal)), state, GetArrowDirection(horizontal, part));
        break;
    case sbpThumbnail:
        DrawButton(canvas, r, "", state, true, vcl::clDefault, vcl::clDefault, false);
        break;
    default:
        break;
    }
}

void TcxFlatLookAndFeelPainter::DrawSchedulerSplitterBorder(
    TcxCanvas* canvas, const TRect& bounds, const TcxViewParams& viewParams, bool isHorizontal) const
{
    TRect r = bounds;
    // Highlight goes on the top or left edge and shadow on the opposite one; then the remaining
    // bounds are shrunk and filled with the view parameters.
    canvas->FrameRect(r, vcl::clBtnHighlight, 1, isHorizontal ? TcxBorders { bTop } : TcxBorders { bLeft });
    canvas->FrameRect(r, vcl::clBtnShadow, 1, isHorizontal ? TcxBorders { bBottom } : TcxBorders { bRight });
    cxShrinkSplitterBounds(r, isHorizontal);
    canvas->FillRect(r, viewParams);
}

} // namespace lookandfeel
