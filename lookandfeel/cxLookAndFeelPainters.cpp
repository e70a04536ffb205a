/*
 * Implements the base painter's drawing and sizing. It provides the generic shapes every style
 * reuses, such as arrow triangles, check marks, crosses, chevrons and text over a filled
 * background. For elements only a style painter draws, it gives neutral answers: zero sizes,
 * clDefault colours and empty bodies. Results build on one another through virtual calls:
 * DrawButton asks DrawButtonBorder, ButtonBorderSize, ButtonColor and ButtonSymbolColor,
 * DrawCheckButton goes through DrawCheckBorder and DrawCheck, and every arrow drawer shares
 * CalculateArrowPoints and a local helper that fills a triangle in one colour. The routines that
 * switch the brush to bsClear for text set it back to bsSolid before returning, and the triangle
 * drawers set bsSolid first. The check-box size and the radio-button images come from the shared
 * painter resources, not from the painter.
 */
#include "lookandfeel/cxLookAndFeelPainters.h"

#include "lookandfeel/cxLookAndFeelPainterResources.h"
#include "lookandfeel/cxUtils.h"
#include "platform/gdi/Edge.h"
#include "platform/rtl/Arith.h"
#include "platform/base/Rects.h"
#include "platform/base/SystemMetrics.h"

namespace lookandfeel {

using namespace vcl;

// A negative inflate: a 100 x 20 rect at the origin becomes {2, 2, 98, 18}.
TRect cxTextRect(const TRect& bounds)
{
    return cxRectInflate(bounds, -2, -2);
}

// A function-local static, built on the first call and shared by every later one; the protected
// constructor is reachable because Instance is a member. Derived painters declare their own
// Instance, so this one always answers the base painter.
TcxCustomLookAndFeelPainterClass TcxCustomLookAndFeelPainter::Instance()
{
    static const TcxCustomLookAndFeelPainter painter;
    return &painter;
}

// --- content and background -------------------------------------------------------------------

void TcxCustomLookAndFeelPainter::DrawBackground(
    TcxCanvas* canvas, const TRect& r, bool transparent, TColor color, TBitmap* bitmap) const
{
    // Three cases. Opaque fills with color and ignores bitmap. Transparent with a bitmap fills
    // with the bitmap. Transparent without one paints nothing and leaves what is already on the
    // canvas.
    if (!transparent)
        canvas->FillRect(r, color);
    else if (bitmap)
        canvas->FillRect(r, bitmap);
}

void TcxCustomLookAndFeelPainter::DrawButtonArrow(TcxCanvas* canvas, const TRect& r, TColor color) const
{
    // The arrow width is half the rect width, forced odd so the tip falls on one centre pixel, and
    // its height is half of that plus one. For a rect from x 0 to 16: a = 8 becomes 9, b = 5 and x
    // = 3, so the top row runs from x 3 to 11 and the tip is at x 7, four rows down.
    int a = cxRectWidth(r) / 2;
    if (a % 2 == 0)
        ++a;
    const int b = a / 2 + 1;
    const int x = (r.left + r.right - a) / 2;
    const int y = rtl::MulDiv(r.top + r.bottom - b, 1, 2);
    const TPoint points[3] = { { x, y }, { x + a - 1, y }, { x + a / 2, y + b - 1 } };
    // Brush and pen take the same colour so the outline and fill of the downward triangle match.
    canvas->Brush()->SetStyle(bsSolid);
    canvas->SetBrushColor(color);
    canvas->Pen()->SetColor(color);
    canvas->Polygon(points);
}

// The button state and the trailing flag are unnamed and take no part in the base drawing.
void TcxCustomLookAndFeelPainter::DrawContent(TcxCanvas* canvas, const TRect& r, const TRect& textAreaBounds,
    TcxButtonState, TAlignment alignmentHorz, TcxAlignmentVert alignmentVert, bool multiLine,
    bool showEndEllipsis, const std::string& text, TFont* font, TColor textColor, TColor bkColor,
    const TcxDrawBackgroundEvent& onDrawBackground, bool) const
{
    // The handler runs first and decides. When it is empty or answers false, all of r is filled
    // with bkColor; when it answers true, the fill is skipped. The background is painted even when
    // there is no text.
    if (!onDrawBackground || !onDrawBackground(canvas, r))
        canvas->FillRect(r, bkColor);
    if (text.empty())
        return;
    // The clear brush keeps the text from painting a box over the background just drawn. The early
    // return comes before this line, so only the text path needs the bsSolid restore at the end.
    canvas->Brush()->SetStyle(bsClear);
    if (font)
        canvas->SetFont(font);
    // textColor applies even when font is null, recolouring the canvas's current font.
    canvas->Font()->SetColor(textColor);
    // Horizontal and vertical alignment come from two lookup tables and are or-ed together;
    // multiLine chooses word breaking, otherwise the text stays on one line.
    int flags = cxAlignmentsHorz[alignmentHorz] | cxAlignmentsVert[alignmentVert];
    flags |= multiLine ? CXTO_WORDBREAK : CXTO_SINGLELINE;
    if (showEndEllipsis)
        flags |= CXTO_END_ELLIPSIS;
    // Text goes into textAreaBounds, not r; the last argument is always true here, where
    // DrawButton passes whether the state is not disabled.
    canvas->DrawTexT(text, textAreaBounds, flags, true);
    canvas->Brush()->SetStyle(bsSolid);
}

// Shrinks by the virtual FooterCellBorderSize on every side, and FooterCellTextAreaBounds takes 2
// more. With a border of 1, {0, 0, 100, 20} gives content {1, 1, 99, 19} and text area {3, 3, 97,
// 17}.
TRect TcxCustomLookAndFeelPainter::FooterCellContentBounds(const TRect& r) const
{
    return cxRectInflate(r, -FooterCellBorderSize(), -FooterCellBorderSize());
}

TRect TcxCustomLookAndFeelPainter::FooterCellTextAreaBounds(const TRect& r) const
{
    return cxRectInflate(FooterCellContentBounds(r), -2, -2);
}

// DrawRadioButton maps this value to a radio-image style, so painters that keep it draw the
// Standard radio images.
TcxLookAndFeelStyle TcxCustomLookAndFeelPainter::LookAndFeelStyle() const
{
    return lfsStandard;
}

// --- arrows -----------------------------------------------------------------------------------

void TcxCustomLookAndFeelPainter::CalculateArrowPoints(
    const TRect& bounds, TcxArrowPoints& p, TcxArrowDirection direction, bool proportional, int size) const
{
    // With proportional set, the longer side is cut to the shorter, half from each end: 20 x 10
    // loses 5 left and right and becomes 10 x 10. For a taller rect d is negative, so inflating by
    // d / 2 shrinks it vertically. An odd difference leaves one pixel extra because d / 2
    // truncates: 21 x 10 becomes 11 x 10.
    TRect r = bounds;
    if (proportional) {
        const int d = cxRectWidth(r) - cxRectHeight(r);
        if (d > 0)
            r = cxRectInflate(r, -(d / 2), 0);
        else
            r = cxRectInflate(r, 0, d / 2);
    }
    const bool vertical = direction == adUp || direction == adDown;
    // A size of 0 derives it from the side across the direction. An up arrow in a rect 10 wide
    // gets (10 - 1) / 4 + 1 = 3, so it is 5 wide and 3 tall; left and right arrows swap width and
    // height.
    if (size == 0)
        size = ((vertical ? cxRectWidth(r) : cxRectHeight(r)) - 1) / 4 + 1;
    const int w = vertical ? 2 * size - 1 : size;
    const int h = vertical ? size : 2 * size - 1;
    const int y0 = rtl::MulDiv(r.top + r.bottom - h, 1, 2);
    // xc and yc place the tip, while xl and y0 are the top-left of the w x h box centred in r. For
    // r from x 0 to 10 and size 3, xl = 2 and xc = 4, so an up arrow spans x 2..6 with its tip at
    // x 4.
    const int xc = (r.left + r.right - 1) / 2;
    const int xl = (r.left + r.right - w) / 2;
    const int yc = (r.top + r.bottom) / 2;
    // In all four directions p[1] is the tip and p[0], p[2] end the base; any other direction
    // value leaves p as it came in.
    switch (direction) {
    case adUp:
        p[1] = { xc, y0 };
        p[0] = { xl, y0 + h - 1 };
        p[2] = { p[0].x + w - 1, p[0].y };
        break;
    case adDown:
        p[2] = { xl, y0 };
        p[0] = { p[2].x + w - 1, y0 };
        p[1] = { xc, y0 + h - 1 };
        break;
    case adLeft:
        p[1] = { xl, yc };
        p[2] = { p[1].x + w - 1, y0 };
        p[0] = { p[2].x, y0 + h - 1 };
        break;
    case adRight:
        p[0] = { xl, y0 };
        p[1] = { p[0].x + w - 1, yc };
        p[2] = { p[0].x, y0 + h - 1 };
        break;
    }
}

namespace {

void Triangle(TcxCanvas* canvas, const TcxArrowPoints& points, TColor color)
{
    // Pen and brush share the colour so no outline shows; the brush style is left as the caller
    // set it, and every caller here sets bsSolid first.
    canvas->SetBrushColor(color);
    canvas->Pen()->SetColor(color);
    canvas->Polygon(points);
}

TcxArrowPoints Moved(TcxArrowPoints points, int d)
{
    // The points are taken by value and each is shifted right and down by d, so the caller's array
    // is unchanged.
    for (TPoint& p : points)
        p = cxPointOffset(p, d, d);
    return points;
}

} // namespace

void TcxCustomLookAndFeelPainter::DrawArrow(
    TcxCanvas* canvas, const TRect& r, TcxArrowDirection direction, TColor color) const
{
    TcxArrowPoints points;
    // This overload squares the rect first and draws only the triangle, with no background or
    // border.
    CalculateArrowPoints(r, points, direction, true);
    canvas->Brush()->SetStyle(bsSolid);
    Triangle(canvas, points, color);
}

void TcxCustomLookAndFeelPainter::DrawArrow(TcxCanvas* canvas, const TRect& r, TcxButtonState state,
    TcxArrowDirection direction, bool drawBorder) const
{
    TcxArrowPoints points;
    // Not proportional: in a rect that is not square the arrow can come out larger than the
    // squared overload's.
    CalculateArrowPoints(r, points, direction, false);
    canvas->Brush()->SetStyle(bsSolid);
    // With drawBorder the rect is filled and framed by DrawArrowBorder, otherwise only filled; the
    // triangle is drawn last, on top, in the state's symbol colour.
    if (drawBorder)
        DrawArrowBorder(canvas, r, state);
    else
        canvas->FillRect(r, ButtonColor(state));
    Triangle(canvas, points, ButtonSymbolColor(state));
}

void TcxCustomLookAndFeelPainter::DrawArrowBorder(
    TcxCanvas* canvas, const TRect& r, TcxButtonState state) const
{
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(r, ButtonColor(state));
    // The frame comes after the fill so the fill cannot cover it; in the base DrawButtonBorder
    // draws nothing.
    DrawButtonBorder(canvas, r, state);
}

void TcxCustomLookAndFeelPainter::DrawScrollBarArrow(
    TcxCanvas* canvas, TRect r, TcxButtonState state, TcxArrowDirection direction) const
{
    // A pressed arrow moves right and down by ButtonTextShift, 0 in the base, before its points
    // are computed.
    if (state == cxbsPressed)
        r = cxRectOffset(r, ButtonTextShift(), ButtonTextShift());
    TcxArrowPoints points;
    CalculateArrowPoints(r, points, direction, true);
    canvas->Brush()->SetStyle(bsSolid);
    if (state != cxbsDisabled) {
        Triangle(canvas, points, ButtonSymbolColor(state));
        return;
    }
    // Disabled arrows look embossed. A highlight copy is drawn one pixel right and down, then the
    // shadow copy goes on top in the true place, so only the highlight's lower-right edge shows.
    Triangle(canvas, Moved(points, 1), clBtnHighlight);
    Triangle(canvas, points, clBtnShadow);
}

TcxArrowDirection TcxCustomLookAndFeelPainter::GetArrowDirection(bool horizontal, TcxScrollBarPart part) const
{
    // Only sbpLineUp gives left or up; every other part, sbpNone and the page and thumb parts
    // included, gives right or down.
    if (part == sbpLineUp)
        return horizontal ? adLeft : adUp;
    return horizontal ? adRight : adDown;
}

// The base has no border: BorderSize answers 0 and DrawBorder draws nothing.
int TcxCustomLookAndFeelPainter::BorderSize() const
{
    return 0;
}

void TcxCustomLookAndFeelPainter::DrawBorder(TcxCanvas*, TRect) const { }

// --- buttons ----------------------------------------------------------------------------------

TRect TcxCustomLookAndFeelPainter::AdjustGroupButtonDisplayRect(const TRect& r, int, int) const
{
    return r;
}

int TcxCustomLookAndFeelPainter::ButtonBorderSize(TcxButtonState) const
{
    return 0;
}

TColor TcxCustomLookAndFeelPainter::ButtonColor(TcxButtonState) const
{
    return clBtnFace;
}

TRect TcxCustomLookAndFeelPainter::ButtonFocusRect(TcxCanvas*, const TRect& r) const
{
    // Shrinks by 4 on every side; when the inset leaves an empty rect, r itself becomes the focus
    // rect.
    const TRect inner = cxRectInflate(r, -4, -4);
    return cxRectIsEmpty(inner) ? r : inner;
}

TRect TcxCustomLookAndFeelPainter::ButtonGroupBorderSizes(int, int) const
{
    // One size on all four sides, from ButtonBorderSize at its default cxbsNormal, whatever the
    // count and index.
    const int size = ButtonBorderSize();
    return { size, size, size, size };
}

int TcxCustomLookAndFeelPainter::ButtonTextOffset() const
{
    return 0;
}

int TcxCustomLookAndFeelPainter::ButtonTextShift() const
{
    return 0;
}

TColor TcxCustomLookAndFeelPainter::ButtonSymbolColor(TcxButtonState state, TColor defaultColor) const
{
    // A disabled state overrides any defaultColor with clBtnShadow; otherwise clDefault falls back
    // to clBtnText and any other colour is returned as given.
    if (state == cxbsDisabled)
        return clBtnShadow;
    return defaultColor == clDefault ? clBtnText : defaultColor;
}

TcxButtonState TcxCustomLookAndFeelPainter::ButtonSymbolState(TcxButtonState state) const
{
    return state;
}

void TcxCustomLookAndFeelPainter::DrawButton(TcxCanvas* canvas, const TRect& bounds,
    const std::string& caption, TcxButtonState state, bool drawBorder, TColor color, TColor textColor,
    bool wordWrap) const
{
    TRect r = bounds;
    // The border uses the full bounds; the fill and caption use the rect inside it, shrunk by the
    // state's ButtonBorderSize.
    if (drawBorder) {
        DrawButtonBorder(canvas, r, state);
        r = cxRectInflate(r, -ButtonBorderSize(state), -ButtonBorderSize(state));
    }
    // clDefault for either colour means take it from the state through ButtonColor or
    // ButtonSymbolColor.
    canvas->FillRect(r, color == clDefault ? ButtonColor(state) : color);
    canvas->Font()->SetColor(textColor == clDefault ? ButtonSymbolColor(state) : textColor);
    canvas->Brush()->SetStyle(bsClear);
    // An odd bottom pixel is dropped so the height is even, and buttons under 18 high then grow
    // one pixel upward, raising the centred text. A height of 15 becomes 14, then 15 again with
    // the top one higher; 21 becomes 20 and stays.
    r.bottom -= cxRectHeight(r) & 1;
    if (cxRectHeight(r) < 18)
        --r.top;
    // The pressed shift comes after the fill, so only the caption moves.
    if (state == cxbsPressed)
        r = cxRectOffset(r, ButtonTextShift(), ButtonTextShift());
    // Only the caption is skipped when empty; the border and fill are always drawn. The last
    // argument is false for a disabled button.
    if (!caption.empty())
        canvas->DrawTexT(caption, r,
            CXTO_CENTER_HORIZONTALLY | CXTO_CENTER_VERTICALLY | CXTO_SHOWPREFIX
                | (wordWrap ? CXTO_WORDBREAK : CXTO_SINGLELINE),
            state != cxbsDisabled);
    canvas->Brush()->SetStyle(bsSolid);
}

void TcxCustomLookAndFeelPainter::DrawButtonInGroup(
    TcxCanvas* canvas, const TRect& r, TcxButtonState state, int, int, TColor) const
{
    // Count, index and background colour are ignored: the result is a captionless bordered button
    // in the state's colours.
    DrawButton(canvas, r, "", state, true, clDefault, clDefault, false);
}

void TcxCustomLookAndFeelPainter::DrawButtonBorder(TcxCanvas*, const TRect&, TcxButtonState) const { }

void TcxCustomLookAndFeelPainter::DrawButtonGroupBorder(TcxCanvas*, const TRect&, bool, bool) const { }

void TcxCustomLookAndFeelPainter::DrawButtonCross(
    TcxCanvas* canvas, const TRect& r, TColor color, TcxButtonState state) const
{
    // The cross spans half the filter close button's width, made odd by taking one away: 12 gives
    // 6 and then 5, while 14 gives 7, which is kept.
    int s = FilterCloseButtonSize().x / 2;
    if (s % 2 == 0)
        --s;
    canvas->Pen()->SetColor(color);
    // Two passes, the second one pixel to the right, make each diagonal two pixels thick; a
    // pressed state moves both passes one pixel right and down.
    for (int offset = 0; offset <= 1; ++offset) {
        int x = (r.left + r.right - s) / 2 + offset;
        int y = (r.top + r.bottom - s) / 2;
        if (state == cxbsPressed) {
            ++x;
            ++y;
        }
        canvas->MoveTo(x, y);
        canvas->LineTo(x + s, y + s);
        // The second stroke mirrors the first, rising from one row above y + s on the left to one
        // row above y on the right.
        canvas->MoveTo(x, y + s - 1);
        canvas->LineTo(x + s, y - 1);
    }
}

// --- expand buttons ---------------------------------------------------------------------------

void TcxCustomLookAndFeelPainter::DrawExpandButton(TcxCanvas*, const TRect&, bool, TColor) const { }

bool TcxCustomLookAndFeelPainter::DrawExpandButtonFirst() const
{
    return true;
}

void TcxCustomLookAndFeelPainter::DrawExpandButtonCross(
    TcxCanvas* canvas, const TRect& r, bool expanded, TColor color) const
{
    // n is the arm length either side of the centre: a 9-pixel small expand button gives n = (9 -
    // 4) / 2 = 2, a bar 5 pixels long and 1 thick.
    const int cx = GetRangeCenter(r.left, r.right);
    const int cy = GetRangeCenter(r.top, r.bottom);
    const int n = (cxRectWidth(r) - 4) / 2;
    canvas->FillRect(TRect { cx - n, cy, cx + n + 1, cy + 1 }, color);
    // The vertical bar is added only when collapsed, giving a plus; expanded shows a minus.
    if (!expanded)
        canvas->FillRect(TRect { cx, cy - n, cx + 1, cy + n + 1 }, color);
}

void TcxCustomLookAndFeelPainter::DrawGroupExpandButton(
    TcxCanvas* canvas, const TRect& r, bool expanded, TcxButtonState state) const
{
    DrawButton(canvas, r, "", state, true, clDefault, clDefault, false);
    // The chevrons are drawn over the captionless button in the same state's symbol colour.
    DrawGroupExpandButtonMark(canvas, r, expanded, state);
}

void TcxCustomLookAndFeelPainter::DrawGroupExpandButtonMark(
    TcxCanvas* canvas, const TRect& r, bool expanded, TcxButtonState state) const
{
    // The mark sits in a 7 x 8 box centred in r.
    const int x0 = (r.left + r.right - 7) / 2;
    const int y0 = (r.top + r.bottom - 8) / 2;
    canvas->Pen()->SetColor(ButtonSymbolColor(state));
    // Four polylines on rows y0, y0 + 1, y0 + 4 and y0 + 5 make two chevrons, each two rows thick.
    // Expanded puts the middle point on row y, above the ends, so they point up; collapsed puts it
    // three rows lower, so they point down. t alternates 0 and 1 from line to line, pulling the
    // ends of every other line one pixel inward.
    for (int j = 0; j < 4; ++j) {
        const int y = y0 + j + (j >= 2 ? 2 : 0);
        const int t = expanded ? (j & 1) : 1 - (j & 1);
        TPoint points[3];
        if (expanded)
            points[0] = { x0 + t, y + 3 - t }, points[1] = { x0 + 3, y },
            points[2] = { x0 + 7 - t, y + 4 - t };
        else
            points[0] = { x0 + t, y + t }, points[1] = { x0 + 3, y + 3 },
            points[2] = { x0 + 7 - t, y - 1 + t };
        canvas->Polyline(points);
    }
}

void TcxCustomLookAndFeelPainter::DrawSmallExpandButton(
    TcxCanvas* canvas, const TRect& r, bool expanded, TColor borderColor, TColor color) const
{
    // The inside is filled only for a colour other than clDefault, so clDefault keeps what is
    // beneath; the cross is always clBtnText, whatever colours are passed.
    canvas->FrameRect(r, borderColor);
    if (color != clDefault)
        canvas->FillRect(cxRectInflate(r, -1, -1), color);
    DrawExpandButtonCross(canvas, r, expanded, clBtnText);
}

// DrawExpandButton is empty in the base, which reports its size as 0.
int TcxCustomLookAndFeelPainter::ExpandButtonSize() const
{
    return 0;
}

int TcxCustomLookAndFeelPainter::GroupExpandButtonSize() const
{
    return 15;
}

bool TcxCustomLookAndFeelPainter::IsButtonHotTrack() const
{
    return false;
}

bool TcxCustomLookAndFeelPainter::IsPointOverGroupExpandButton(const TRect& r, const TPoint& p) const
{
    return cxRectPtIn(r, p);
}

int TcxCustomLookAndFeelPainter::SmallExpandButtonSize() const
{
    return 9;
}

// --- check boxes and radio buttons ------------------------------------------------------------

int TcxCustomLookAndFeelPainter::CheckBorderSize() const
{
    // DrawCheckButton shrinks the box by this on every side before drawing the mark.
    return 2;
}

TColor TcxCustomLookAndFeelPainter::CheckButtonColor(TcxButtonState state) const
{
    return state == cxbsPressed || state == cxbsDisabled ? clBtnFace : clWindow;
}

TSize TcxCustomLookAndFeelPainter::CheckButtonSize() const
{
    return cxCheckBoxSize();
}

void TcxCustomLookAndFeelPainter::DrawCheck(
    TcxCanvas* canvas, const TRect& r, TcxButtonState state, bool checked, TColor color) const
{
    // Only a solid brush fills the box, so a caller that set bsClear gets the mark over what is
    // already there.
    if (canvas->Brush()->Style() == bsSolid)
        canvas->FillRect(r, CheckButtonColor(state));
    if (!checked)
        return;
    // The mark goes down from the left to a vertex at x and then up a longer right arm; three
    // passes one row apart make it three pixels thick. For an inner rect from 2 to 11 each way, w
    // = 7, h = 5 and x = 5, and the first pass runs through (3, 5), (5, 7) and (10, 2).
    const int w = cxRectWidth(r) - 2, h = cxRectHeight(r) - 4;
    const int x = (r.left + r.right) / 2 - 1;
    canvas->Pen()->SetColor(color);
    for (int d = 0; d < 3; ++d) {
        const int y = (r.top + r.bottom + h) / 2 - 2 + d;
        canvas->MoveTo(x - (w / 2 - 1), y - h / 2);
        canvas->LineTo(x, y);
        canvas->LineTo(x + w / 2 + 2, y - h);
    }
}

void TcxCustomLookAndFeelPainter::DrawCheckBorder(TcxCanvas*, const TRect&, TcxButtonState) const { }

void TcxCustomLookAndFeelPainter::DrawCheckButton(
    TcxCanvas* canvas, const TRect& r, TcxButtonState state, bool checked) const
{
    // true maps to cbsChecked and false to cbsUnchecked; this overload never yields cbsGrayed.
    DrawCheckButton(canvas, r, state, checked ? cbsChecked : cbsUnchecked);
}

void TcxCustomLookAndFeelPainter::DrawCheckButton(
    TcxCanvas* canvas, const TRect& r, TcxButtonState state, TcxCheckBoxState checkState) const
{
    // The frame uses the full rect and the mark goes inside, shrunk by CheckBorderSize. cbsGrayed
    // is not cbsChecked, so the base DrawCheck fills a grayed box without a mark; the gray colour
    // reaches a mark only for a checked, disabled box or through an override of DrawCheck.
    DrawCheckBorder(canvas, r, state);
    const TRect inner = cxRectInflate(r, -CheckBorderSize(), -CheckBorderSize());
    const TColor mark = state == cxbsDisabled || checkState == cbsGrayed ? clGrayText : clBtnText;
    DrawCheck(canvas, inner, state, checkState == cbsChecked, mark);
}

void TcxCustomLookAndFeelPainter::DrawRadioButton(TcxCanvas* canvas, int x, int y, TcxButtonState state,
    bool checked, bool focused, TColor backgroundColor, bool isDesigning) const
{
    // The table is indexed by TcxLookAndFeelStyle in declared order (Flat, Standard, UltraFlat,
    // Native, Office 11), and Native borrows the Standard images. There is one entry per enum
    // value, so a new style needs an entry here.
    static constexpr int kStyleIndex[] = { 0, 1, 2, 1, 3 }; // by TcxLookAndFeelStyle
    const int style = kStyleIndex[LookAndFeelStyle()];
    // clDefault draws straight onto the target, leaving the pixels around the round image
    // untouched; isDesigning is handed on as the image function's flag.
    if (backgroundColor == clDefault) {
        cxDrawRadioButtonImage(canvas->Canvas(), x, y, style, state, checked, isDesigning, focused);
        return;
    }
    // For any other colour, a scratch bitmap of RadioButtonSize is filled with backgroundColor.
    // The image is drawn on it at the origin, and the whole bitmap is copied to x, y.
    const TSize size = RadioButtonSize();
    auto bitmap = MakeOwned<TBitmap>();
    bitmap->SetSize(size.cx, size.cy);
    bitmap->Canvas()->Brush()->SetColor(backgroundColor);
    bitmap->Canvas()->FillRect(cxRectBounds(0, 0, size.cx, size.cy));
    cxDrawRadioButtonImage(bitmap->Canvas(), 0, 0, style, state, checked, isDesigning, focused);
    canvas->Draw(x, y, bitmap.get());
}

TSize TcxCustomLookAndFeelPainter::RadioButtonSize() const
{
    return cxRadioButtonImageSize();
}

// --- group-by box, windows, tabs --------------------------------------------------------------

void TcxCustomLookAndFeelPainter::DrawGroupByBox(
    TcxCanvas* canvas, const TRect& r, bool transparent, TColor color, TBitmap* bitmap) const
{
    // Delegates to the virtual DrawBackground, so a painter overriding that changes the group-by
    // box too.
    DrawBackground(canvas, r, transparent, color, bitmap);
}

void TcxCustomLookAndFeelPainter::DrawWindowContent(TcxCanvas* canvas, const TRect& r) const
{
    canvas->FillRect(r, clBtnFace);
}

TcxPopupBorderStyle TcxCustomLookAndFeelPainter::PopupBorderStyle() const
{
    return pbsUltraFlat;
}

void TcxCustomLookAndFeelPainter::DrawTab(TcxCanvas*, const TRect&, TcxBorders, const std::string&,
    TcxButtonState, bool, TFont*, TColor, TColor, bool) const
{
}

void TcxCustomLookAndFeelPainter::DrawTabBorder(TcxCanvas*, const TRect&, TcxBorder, TcxBorders, bool) const
{
}

void TcxCustomLookAndFeelPainter::DrawTabsRoot(TcxCanvas*, const TRect&, TcxBorders, bool) const { }

bool TcxCustomLookAndFeelPainter::IsDrawTabImplemented(bool) const
{
    return false;
}

bool TcxCustomLookAndFeelPainter::IsTabHotTrack(bool) const
{
    return false;
}

int TcxCustomLookAndFeelPainter::TabBorderSize(bool) const
{
    return 0;
}

// --- scroll bars and size grips ---------------------------------------------------------------

int TcxCustomLookAndFeelPainter::ScrollBarMinimalThumbSize(bool) const
{
    return 8;
}

void TcxCustomLookAndFeelPainter::DrawScrollBarPart(
    TcxCanvas*, bool, const TRect&, TcxScrollBarPart, TcxButtonState) const
{
}

TSize TcxCustomLookAndFeelPainter::SizeGripSize() const
{
    return { win::GetSystemMetrics(win::SM_CXVSCROLL), win::GetSystemMetrics(win::SM_CYHSCROLL) };
}

void TcxCustomLookAndFeelPainter::DrawSizeGrip(
    TcxCanvas* canvas, const TRect& r, TColor backgroundColor) const
{
    canvas->FillRect(r, backgroundColor);
    // A copy is made because DrawFrameControl takes a writable rect; the system draws the grip
    // over the background filled just before.
    TRect grip = r;
    win::DrawFrameControl(canvas->Handle(), &grip, win::DFC_SCROLL, win::DFCS_SCROLLSIZEGRIP);
}

// --- editors, navigator, progress bars, group boxes, panels, track bars, splitters -------------

void TcxCustomLookAndFeelPainter::DrawEditorButton(
    TcxCanvas*, const TRect&, TcxEditBtnKind, TcxButtonState) const
{
}

int TcxCustomLookAndFeelPainter::EditButtonTextOffset() const
{
    return 0;
}

TSize TcxCustomLookAndFeelPainter::EditButtonSize() const
{
    return { 0, 0 };
}

TColor TcxCustomLookAndFeelPainter::EditButtonTextColor() const
{
    return clDefault;
}

TColor TcxCustomLookAndFeelPainter::GetContainerBorderColor(bool) const
{
    return clDefault;
}

void TcxCustomLookAndFeelPainter::DrawNavigatorGlyph(TcxCanvas* canvas, TCustomImageList* images,
    int imageIndex, int, const TRect& glyphRect, bool enabled, bool) const
{
    // A null image list draws nothing; buttonIndex and userGlyphs play no part, and enabled is
    // passed to the image list's Draw.
    if (images)
        images->Draw(canvas->Canvas(), glyphRect.left, glyphRect.top, imageIndex, enabled);
}

TSize TcxCustomLookAndFeelPainter::NavigatorGlyphSize() const
{
    return { 0, 0 };
}

void TcxCustomLookAndFeelPainter::DrawProgressBarBorder(TcxCanvas*, const TRect&, bool) const { }

void TcxCustomLookAndFeelPainter::DrawProgressBarChunk(TcxCanvas*, const TRect&, bool) const { }

TRect TcxCustomLookAndFeelPainter::ProgressBarBorderSize(bool) const
{
    return cxNullRect;
}

TColor TcxCustomLookAndFeelPainter::ProgressBarTextColor() const
{
    return clDefault;
}

void TcxCustomLookAndFeelPainter::DrawGroupBoxBackground(TcxCanvas*, const TRect&, const TRect&) const { }

void TcxCustomLookAndFeelPainter::DrawGroupBoxCaption(
    TcxCanvas*, const TRect&, TcxGroupBoxCaptionPosition) const
{
}

void TcxCustomLookAndFeelPainter::DrawGroupBoxContent(
    TcxCanvas*, const TRect&, TcxGroupBoxCaptionPosition) const
{
}

TRect TcxCustomLookAndFeelPainter::GroupBoxBorderSize(bool, TcxGroupBoxCaptionPosition) const
{
    return cxNullRect;
}

TColor TcxCustomLookAndFeelPainter::GroupBoxTextColor(TcxGroupBoxCaptionPosition) const
{
    return clDefault;
}

bool TcxCustomLookAndFeelPainter::IsGroupBoxTransparent(bool, TcxGroupBoxCaptionPosition) const
{
    return false;
}

void TcxCustomLookAndFeelPainter::DrawPanelBackground(
    TcxCanvas* canvas, TWinControl*, const TRect& r, TColor, TColor) const
{
    // Panels reuse the group-box background, with r as both the area and the caption rect; the
    // control and both colours are ignored.
    DrawGroupBoxBackground(canvas, r, r);
}

void TcxCustomLookAndFeelPainter::DrawPanelBorders(TcxCanvas*, const TRect&) const { }

void TcxCustomLookAndFeelPainter::DrawPanelCaption(
    TcxCanvas* canvas, const TRect& r, TcxGroupBoxCaptionPosition position) const
{
    DrawGroupBoxCaption(canvas, r, position);
}

void TcxCustomLookAndFeelPainter::DrawPanelContent(TcxCanvas*, const TRect&, bool) const { }

TRect TcxCustomLookAndFeelPainter::PanelBorderSize() const
{
    return cxNullRect;
}

TColor TcxCustomLookAndFeelPainter::PanelTextColor() const
{
    return clDefault;
}

void TcxCustomLookAndFeelPainter::DrawTrackBar(TcxCanvas*, const TRect&, const TRect&, bool, bool, bool) const
{
}

void TcxCustomLookAndFeelPainter::DrawTrackBarThumb(
    TcxCanvas*, const TRect&, TcxButtonState, bool, TcxTrackBarTicksAlign) const
{
}

TSize TcxCustomLookAndFeelPainter::TrackBarThumbSize(bool) const
{
    return { 0, 0 };
}

TColor TcxCustomLookAndFeelPainter::TrackBarTicksColor(bool) const
{
    return clDefault;
}

int TcxCustomLookAndFeelPainter::TrackBarTrackSize() const
{
    return 0;
}

void TcxCustomLookAndFeelPainter::DrawSplitter(TcxCanvas*, const TRect&, bool, bool, bool) const { }

TSize TcxCustomLookAndFeelPainter::GetSplitterSize(bool) const
{
    return { 0, 0 };
}

} // namespace lookandfeel
