/*
 * Implements the UltraFlat painter: one-pixel frames in the system's shadow, text and highlight
 * colours, with the light selection colours filling hot and pressed buttons. Most methods combine
 * frames and fills on the canvas with base-class helpers such as DrawButton, DrawContent and
 * DrawSortingArrow, and with the helpers shared with the Standard painter for scroll-bar pages,
 * splitters and border lines. Header, footer and tab methods draw only some sides so that
 * neighbouring items share a single line.
 */
#include "lookandfeel/cxUltraFlatPainter.h"

#include "lookandfeel/cxClassicPaint.h"
#include "lookandfeel/cxColors.h"
#include "lookandfeel/cxStandardPainter.h"
#include "platform/base/Rects.h"

namespace lookandfeel {

using classic::Shrunk;

// One function-local static, built on the first call; every call returns its address.
TcxCustomLookAndFeelPainterClass TcxUltraFlatLookAndFeelPainter::Instance()
{
    static const TcxUltraFlatLookAndFeelPainter painter;
    return &painter;
}

// A flat one-pixel frame, with no raised or sunken edges.
void TcxUltraFlatLookAndFeelPainter::DrawBorder(TcxCanvas* canvas, TRect r) const
{
    canvas->FrameRect(r, vcl::clBtnShadow);
}

// Hot and pressed buttons use the light selection colours; every other state keeps the base
// colour.
TColor TcxUltraFlatLookAndFeelPainter::ButtonColor(TcxButtonState state) const
{
    switch (state) {
    case cxbsHot:
        return GetLightSelColor();
    case cxbsPressed:
        return GetLightDownedSelColor();
    default:
        return TcxCustomLookAndFeelPainter::ButtonColor(state);
    }
}

TRect TcxUltraFlatLookAndFeelPainter::ButtonFocusRect(TcxCanvas* /*canvas*/, const TRect& r) const
{
    // Falls back to the whole rectangle when the shrunk one would be empty, so small buttons still
    // get a focus rectangle.
    const TRect inner = Shrunk(r, 3);
    return win::IsRectEmpty(&inner) ? r : inner;
}

// Inner sides reserve 1 pixel and the group's outer ends 2. Example: with 3 buttons, index 0 gives
// {2, 2, 1, 2} and index 2 gives {1, 2, 2, 2}; a lone button gets 2 on every side.
TRect TcxUltraFlatLookAndFeelPainter::ButtonGroupBorderSizes(int buttonCount, int buttonIndex) const
{
    TRect sizes { 1, 2, 1, 2 };
    if (buttonIndex == 0)
        sizes.left = 2;
    if (buttonIndex == buttonCount - 1)
        sizes.right = 2;
    return sizes;
}

TColor TcxUltraFlatLookAndFeelPainter::ButtonSymbolColor(TcxButtonState state, TColor defaultColor) const
{
    if (state == cxbsPressed)
        return vcl::clHighlightText;
    return TcxCustomLookAndFeelPainter::ButtonSymbolColor(state, defaultColor);
}

// Insets by one pixel at the top, the bottom and the group's outer ends, inside the sizes from
// ButtonGroupBorderSizes.
void TcxUltraFlatLookAndFeelPainter::DrawButtonInGroup(TcxCanvas* canvas, const TRect& bounds,
    TcxButtonState state, int buttonCount, int buttonIndex, TColor backgroundColor) const
{
    TRect r = bounds;
    r.top += 1;
    r.bottom -= 1;
    if (buttonIndex == 0)
        r.left += 1;
    if (buttonIndex == buttonCount - 1)
        r.right -= 1;
    // Normal and disabled buttons are framed in the background colour so they blend in, while hot
    // and pressed ones get highlight separators only on sides that face another button.
    if (state == cxbsNormal || state == cxbsDisabled) {
        canvas->FrameRect(r, backgroundColor);
        r = Shrunk(r);
    } else {
        if (buttonIndex > 0) {
            canvas->FillRect(TRect { r.left, r.top, r.left + 1, r.bottom }, BorderHighlightColor());
            r.left += 1;
        }
        if (buttonIndex < buttonCount - 1) {
            canvas->FillRect(TRect { r.right - 1, r.top, r.right, r.bottom }, BorderHighlightColor());
            r.right -= 1;
        }
    }
    canvas->FillRect(r, ButtonColor(state));
}

// A default button gets a two-pixel frame, two nested rings in the window-frame colour; hot and
// pressed share the highlight colour.
void TcxUltraFlatLookAndFeelPainter::DrawButtonBorder(
    TcxCanvas* canvas, const TRect& r, TcxButtonState state) const
{
    switch (state) {
    case cxbsPressed:
    case cxbsHot:
        canvas->FrameRect(r, vcl::clHighlight);
        break;
    case cxbsDefault:
        canvas->FrameRect(r, vcl::clWindowFrame);
        canvas->FrameRect(Shrunk(r), vcl::clWindowFrame);
        break;
    case cxbsDisabled:
        canvas->FrameRect(r, vcl::clBtnShadow);
        break;
    default:
        canvas->FrameRect(r, vcl::clBtnText);
        break;
    }
}

void TcxUltraFlatLookAndFeelPainter::DrawButtonGroupBorder(
    TcxCanvas* canvas, const TRect& r, bool inplace, bool selected) const
{
    // In-place drawing takes precedence over selection.
    canvas->FrameRect(r, inplace ? vcl::clBtnText : selected ? BorderHighlightColor() : vcl::clBtnShadow);
}

void TcxUltraFlatLookAndFeelPainter::DrawExpandButton(
    TcxCanvas* canvas, const TRect& r, bool expanded, TColor color) const
{
    canvas->FrameRect(r, vcl::clBtnShadow);
    // clDefault stands for the button face colour.
    canvas->FillRect(Shrunk(r), color == vcl::clDefault ? vcl::clBtnFace : color);
    DrawExpandButtonCross(canvas, r, expanded, vcl::clBtnText);
    // Removes the button from the clip region so later painting on this canvas cannot draw over
    // it.
    canvas->ExcludeClipRect(r);
}

void TcxUltraFlatLookAndFeelPainter::DrawCheckBorder(
    TcxCanvas* canvas, const TRect& r, TcxButtonState state) const
{
    canvas->FrameRect(r, vcl::clBtnText);
    // An outer ring in the text colour and an inner ring in the state's check colour.
    canvas->FrameRect(Shrunk(r), CheckButtonColor(state));
}

void TcxUltraFlatLookAndFeelPainter::DrawHeaderEx(TcxCanvas* canvas, const TRect& r, const TRect& textBounds,
    TcxNeighbors neighbors, TcxBorders borders, TcxButtonState state, vcl::TAlignment alignmentHorz,
    TcxAlignmentVert alignmentVert, bool multiLine, bool showEndEllipsis, const std::string& text,
    vcl::TFont* font, TColor textColor, TColor bkColor, const TcxDrawBackgroundEvent& onDrawBackground) const
{
    // The content is painted first and the border after it, so the border lines stay on top.
    DrawContent(canvas, r, Shrunk(textBounds), state, alignmentHorz, alignmentVert, multiLine,
        showEndEllipsis, text, font, textColor, bkColor, onDrawBackground, false);
    DrawHeaderBorder(canvas, Shrunk(r), neighbors, borders);
}

void TcxUltraFlatLookAndFeelPainter::DrawHeaderBorder(
    TcxCanvas* canvas, const TRect& r, TcxNeighbors /*neighbors*/, TcxBorders borders) const
{
    // Right and bottom are always drawn, and left and top only when asked. Together with
    // HeaderBorders, which drops those sides next to a neighbour, adjacent headers share one line.
    TcxBorders sides { bRight, bBottom };
    if (borders.Contains(bLeft))
        sides.Include(bLeft);
    if (borders.Contains(bTop))
        sides.Include(bTop);
    canvas->FrameRect(r, vcl::clBtnText, 1, sides);
}

void TcxUltraFlatLookAndFeelPainter::DrawHeaderControlSectionBorder(
    TcxCanvas* canvas, const TRect& r, TcxBorders borders, TcxButtonState state) const
{
    // Both frame colours are the same, so the section looks flat: black, or the shadow colour when
    // disabled.
    const TColor color = state == cxbsDisabled ? vcl::clBtnShadow : vcl::clBlack;
    canvas->DrawComplexFrame(r, color, color, borders);
}

void TcxUltraFlatLookAndFeelPainter::DrawHeaderControlSectionContent(TcxCanvas* canvas, const TRect& r,
    const TRect& textBounds, TcxButtonState state, vcl::TAlignment alignmentHorz,
    TcxAlignmentVert alignmentVert, bool multiLine, bool showEndEllipsis, const std::string& text,
    vcl::TFont* font, TColor textColor, TColor bkColor) const
{
    // Normal and default sections keep the caller's background, while other states take
    // ButtonColor.
    canvas->FillRect(r, state == cxbsDefault || state == cxbsNormal ? bkColor : ButtonColor(state));
    canvas->Font()->SetColor(textColor);
    DrawHeaderControlSectionText(canvas, textBounds, state, alignmentHorz, alignmentVert, multiLine,
        showEndEllipsis, text, font, textColor);
}

void TcxUltraFlatLookAndFeelPainter::DrawSortingMark(
    TcxCanvas* canvas, const TRect& r, bool ascendingSorting) const
{
    // Both arrow colours are the shadow colour, giving a flat mark.
    DrawSortingArrow(canvas, r, vcl::clBtnShadow, vcl::clBtnShadow, ascendingSorting);
}

TcxBorders TcxUltraFlatLookAndFeelPainter::HeaderBorders(TcxNeighbors neighbors) const
{
    // Example: a header with neighbours on the left and above keeps only the right and bottom
    // borders.
    TcxBorders borders = cxBordersAll;
    if (neighbors.Contains(nLeft))
        borders.Exclude(bLeft);
    if (neighbors.Contains(nTop))
        borders.Exclude(bTop);
    return borders;
}

void TcxUltraFlatLookAndFeelPainter::DrawFooterBorder(TcxCanvas* canvas, const TRect& r) const
{
    // Only the right and bottom edges, in the separator colour.
    canvas->FrameRect(r, FooterSeparatorColor(), 1, TcxBorders { bRight, bBottom });
}

void TcxUltraFlatLookAndFeelPainter::DrawFooterCellBorder(TcxCanvas* canvas, const TRect& r) const
{
    canvas->FrameRect(r, FooterSeparatorColor());
}

void TcxUltraFlatLookAndFeelPainter::DrawFilterDropDownButton(
    TcxCanvas* canvas, const TRect& r, TcxButtonState state, bool isFilterActive) const
{
    canvas->FrameRect(r, FilterDropDownButtonBorderColor(state));
    const TRect inner = Shrunk(r);
    canvas->FillRect(inner, ButtonColor(state));
    // An active filter draws a blue arrow in every state.
    DrawButtonArrow(canvas, inner, isFilterActive ? vcl::clBlue : ButtonSymbolColor(state, vcl::clDefault));
}

TPoint TcxUltraFlatLookAndFeelPainter::FilterCloseButtonSize() const
{
    // One pixel taller than the base size.
    TPoint size = TcxCustomLookAndFeelPainter::FilterCloseButtonSize();
    size.y += 1;
    return size;
}

void TcxUltraFlatLookAndFeelPainter::DrawTabBorder(
    TcxCanvas* canvas, const TRect& bounds, TcxBorder border, TcxBorders /*borders*/, bool vertical) const
{
    TRect r = classic::BorderLine(bounds, border);
    // The dark side is the bottom of a vertical tab or the right of a horizontal one; the other
    // sides take the highlight colour, and `borders` is ignored.
    const bool dark = vertical ? border == bBottom : border == bRight;
    if (dark) {
        // A horizontal tab's dark right line stops short of the bottom by the tab border size.
        if (!vertical)
            r.bottom -= TabBorderSize(vertical);
        canvas->FillRect(r, TabBorderDarkColor());
    } else {
        canvas->FillRect(r, TabBorderHighlightColor());
    }
}

void TcxUltraFlatLookAndFeelPainter::DrawTabsRoot(
    TcxCanvas* canvas, const TRect& r, TcxBorders borders, bool vertical) const
{
    canvas->DrawComplexFrame(
        r, TabBorderHighlightColor(), TabBorderHighlightColor(), borders, TabBorderSize(vertical));
}

void TcxUltraFlatLookAndFeelPainter::DrawScrollBarPart(
    TcxCanvas* canvas, bool horizontal, const TRect& r, TcxScrollBarPart part, TcxButtonState state) const
{
    // Empty parts and a disabled thumb draw nothing; parts not listed below are ignored as well.
    if (win::IsRectEmpty(&r) || (part == sbpThumbnail && state == cxbsDisabled))
        return;
    switch (part) {
    case sbpPageUp:
    case sbpPageDown:
        cxFillScrollBarPage(canvas, r, state == cxbsPressed);
        break;
    case sbpLineUp:
    case sbpLineDown:
        DrawButton(canvas, r, "", state, true, vcl::clDefault, vcl::clDefault, false);
        DrawScrollBarArrow(canvas, r, state, GetArrowDirection(horizontal, part));
        break;
    case sbpThumbnail:
        DrawButton(canvas, r, "", state, true, vcl::clDefault, vcl::clDefault, false);
        break;
    default:
        break;
    }
}

void TcxUltraFlatLookAndFeelPainter::DrawSchedulerNavigationButtonContent(
    TcxCanvas* canvas, const TRect& r, const TRect& arrowRect, bool isNextButton, TcxButtonState state) const
{
    canvas->FillRect(r, vcl::clBtnFace);
    const TColor frame = state == cxbsHot ? TabBorderHighlightColor() : TabBorderDarkColor();
    // The frame leaves open the side facing away from the arrow: the right side for next and the
    // left side for previous. Hot buttons use the highlight colour, and others use the dark
    // colour.
    const TcxBorders sides
        = isNextButton ? TcxBorders { bLeft, bTop, bBottom } : TcxBorders { bTop, bRight, bBottom };
    canvas->DrawComplexFrame(r, frame, frame, sides);
    DrawSchedulerNavigationButtonArrow(
        canvas, arrowRect, isNextButton, ButtonSymbolColor(state, vcl::clDefault));
}

void TcxUltraFlatLookAndFeelPainter::DrawSchedulerNavigatorButton(
    TcxCanvas* canvas, const TRect& r, TcxButtonState state) const
{
    DrawButton(canvas, r, "", state, state == cxbsHot || state == cxbsPressed, vcl::clDefault, vcl::clDefault,
        false);
}

void TcxUltraFlatLookAndFeelPainter::DrawSchedulerSplitterBorder(
    TcxCanvas* canvas, const TRect& bounds, const TcxViewParams& viewParams, bool isHorizontal) const
{
    TRect r = bounds;
    // Frames only the two long sides, then fills whatever cxShrinkSplitterBounds leaves, so the
    // fill does not cover the frame lines.
    canvas->FrameRect(r, DefaultSchedulerBorderColor(), 1,
        isHorizontal ? TcxBorders { bTop, bBottom } : TcxBorders { bLeft, bRight });
    cxShrinkSplitterBounds(r, isHorizontal);
    canvas->FillRect(r, viewParams);
}

TColor TcxUltraFlatLookAndFeelPainter::FilterDropDownButtonBorderColor(TcxButtonState state) const
{
    // Any state except normal gets the highlight colour.
    return state == cxbsNormal ? vcl::clBtnShadow : vcl::clHighlight;
}

} // namespace lookandfeel
