// The base painter's scheduler, date-navigator and clock elements.
#include "lookandfeel/cxBitmap.h"
#include "lookandfeel/cxLookAndFeelPainters.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Path.h"
#include "platform/rtl/DateTime.h"

#include <cmath>

namespace lookandfeel {

using namespace vcl;

// Paints the header cell with the view's font and colours, text centred both ways, and then the
// arrows on top of it, so the background callback cannot cover them.
void TcxCustomLookAndFeelPainter::DrawMonthHeader(TcxCanvas* canvas, const TRect& r, const std::string& text,
    TcxNeighbors neighbors, const TcxViewParams& viewParams, TcxHeaderArrows arrows, int sideWidth,
    const TcxDrawBackgroundEvent& onDrawBackground) const
{
    DrawHeader(canvas, r, r, neighbors, HeaderBorders(neighbors), cxbsNormal, taCenter, vaCenter, false, false, text,
        viewParams.Font, viewParams.TextColor, viewParams.Color, onDrawBackground, false, false);
    DrawMonthHeaderArrows(canvas, r, arrows, sideWidth, clWindowText);
}

void TcxCustomLookAndFeelPainter::DrawMonthHeaderArrows(
    TcxCanvas* canvas, const TRect& bounds, TcxHeaderArrows arrows, int sideWidth, TColor color) const
{
    TRect r = bounds;
    r.top += BorderSize();
    r = cxRectInflate(r, 0, -1);
    auto arrow = [&](bool left) {
        // The arrow height is half the usable height, forced odd so the apex lands on a whole
        // pixel row midway between the two ends of the vertical edge: a 12-pixel area gives h = 6,
        // raised to 7.
        int h = cxRectHeight(r) / 2;
        if (h % 2 == 0)
            ++h;
        const int s = left ? 1 : -1;
        const int baseX = left ? r.left : r.right;
        // s points the apex outward. For a left arrow with r = (0, 0, 100, 14) and sideWidth 10: h
        // = 7, the vertical edge runs from (9, 2) to (9, 10) and the apex is (5, 6), so the
        // triangle points left; a right arrow mirrors this from r.right.
        const TPoint p0 { baseX + s * (sideWidth - 1), (r.top + r.bottom - h) / 2 - 1 };
        const TPoint points[3] = { p0, { p0.x, p0.y + h + 1 }, { p0.x - s * (h / 2 + 1), p0.y + h / 2 + 1 } };
        canvas->SetBrushColor(color);
        canvas->Pen()->SetColor(color);
        canvas->Polygon(points);
    };
    // haLeft or haRight draws one side, haBoth draws both.
    if (arrows == haLeft || arrows == haBoth)
        arrow(true);
    if (arrows == haRight || arrows == haBoth)
        arrow(false);
}

void TcxCustomLookAndFeelPainter::DrawSchedulerBorder(TcxCanvas* canvas, const TRect& r) const
{
    DrawBorder(canvas, r);
}

void TcxCustomLookAndFeelPainter::DrawSchedulerEventProgress(TcxCanvas* canvas, const TRect& r,
    const TRect& progressChunk, const TcxViewParams& viewParams, bool transparent) const
{
    // A transparent event keeps what lies beneath; the frame and the chunk are always drawn, the
    // chunk last so it sits on top.
    if (!transparent)
        canvas->FillRect(r, viewParams);
    canvas->FrameRect(r, clGray);
    canvas->FillRect(progressChunk, clNavy);
}

void TcxCustomLookAndFeelPainter::CalculateSchedulerNavigationButtonRects(bool isNextButton, bool isCollapsed,
    const TSize& prevButtonTextSize, const TSize& nextButtonTextSize, TRect& bounds, TRect& textRect,
    TRect& arrowRect) const
{
    TRect borders;
    TSize arrowSize;
    // The painter's own border and arrow sizes drive the whole layout, so a derived painter
    // changes the geometry by overriding SchedulerNavigationButtonSizes.
    SchedulerNavigationButtonSizes(isNextButton, borders, arrowSize);
    // The arrow area is three arrow heights tall; with the base 7×7 arrow that is 21 pixels.
    const int a = 3 * arrowSize.cy;
    // Collapsed buttons show no text: bounds shrinks to the arrow area plus the top and bottom
    // borders, centred on its old middle. With the base sizes and bounds 0..100, top = (100 - 12 -
    // 21) / 2 = 33 and bottom = 33 + 21 + 12 = 66.
    if (isCollapsed) {
        textRect = cxNullRect;
        bounds.top = (bounds.top + bounds.bottom - borders.top - borders.bottom - a) / 2;
        bounds.bottom = bounds.top + a + borders.top + borders.bottom;
        arrowRect = cxRectCenter(bounds, arrowSize);
        return;
    }
    // Expanded: the arrow is centred in the top strip of the content, and the text gets the rest,
    // starting 5 pixels below that strip and ending two arrow heights above the content bottom.
    const TRect k = cxRectContent(bounds, borders);
    arrowRect = cxRectCenter(cxRectSetHeight(k, a), arrowSize);
    textRect = k;
    textRect.top += a + 5;
    textRect.bottom -= 2 * arrowSize.cy;
    // The caption is drawn rotated, so its width must fit the text height; the longer of both
    // captions is used so both buttons get the same length. For a 60-pixel caption and a 50-pixel
    // text area e = 10, and the text, the bounds and the arrow are moved out by that much.
    const int e = std::max(prevButtonTextSize.cx, nextButtonTextSize.cx) - cxRectHeight(textRect);
    if (e > 0) {
        arrowRect = cxRectOffset(arrowRect, 0, -e);
        textRect = cxRectInflate(textRect, 0, e);
        bounds = cxRectInflate(bounds, 0, e);
    }
}

void TcxCustomLookAndFeelPainter::DrawSchedulerNavigationButton(TcxCanvas* canvas, const TRect& r, bool isNextButton,
    TcxButtonState state, const std::string& text, const TRect& textRect, const TRect& arrowRect) const
{
    // An empty text rectangle marks a collapsed button, which has only the arrow and needs no
    // rotation.
    if (cxRectIsEmpty(textRect)) {
        DrawSchedulerNavigationButtonContent(canvas, r, arrowRect, isNextButton, state);
        return;
    }
    const int w = cxRectWidth(r), h = cxRectHeight(r);
    auto bitmap = MakeOwned<TcxBitmap>(w, h); // freed on every path
    // The screen area under the button is copied into the bitmap first, so anything the content
    // leaves unpainted keeps the background.
    win::BitBlt(bitmap->Canvas()->Handle(), 0, 0, w, h, canvas->Handle(), r.left, r.top, win::SRCCOPY);
    DrawSchedulerNavigationButtonContent(bitmap->cxCanvas(), cxRectOffset(r, -r.left, -r.top),
        cxRectOffset(arrowRect, -r.left, -r.top), isNextButton, state);
    // Turning the bitmap a quarter turn lets the caption be drawn as plain horizontal text; the
    // opposite turn at the end makes it run vertically.
    bitmap->Rotate(raMinus90);
    TCanvas* c = bitmap->Canvas();
    c->Brush()->SetStyle(bsClear);
    c->SetFont(canvas->Font());
    c->Font()->SetColor(ButtonSymbolColor(state, canvas->Font()->Color()));
    // Maps the text rectangle into the turned bitmap: distance from the button's bottom becomes
    // the left offset, and height and width swap. With r = (0, 0, 20, 100) and textRect = (2, 30,
    // 18, 90) this gives a 60 by 16 rectangle at (10, 2).
    TRect rotated = cxRectBounds(r.bottom - textRect.bottom, textRect.left - r.left, cxRectHeight(textRect),
        cxRectWidth(textRect));
    // Text goes through the raw device context, so the font, colour and transparent background are
    // set on it directly; Refresh afterwards lets the canvas reselect its own objects.
    win::SelectObject(c->Handle(), c->Font()->Handle());
    win::SetTextColor(c->Handle(), ColorToRGB(c->Font()->Color()));
    win::SetBkMode(c->Handle(), win::TRANSPARENT);
    cxDrawText(c->Handle(), text, rotated, win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE);
    c->Refresh();
    bitmap->Rotate(raPlus90);
    // The finished bitmap replaces the button area on the target canvas.
    win::BitBlt(canvas->Handle(), r.left, r.top, w, h, bitmap->Canvas()->Handle(), 0, 0, win::SRCCOPY);
}

void TcxCustomLookAndFeelPainter::DrawSchedulerNavigationButtonContent(
    TcxCanvas* canvas, const TRect& r, const TRect& arrowRect, bool isNextButton, TcxButtonState state) const
{
    canvas->FillRect(r, clBtnFace);
    // Each button's frame leaves out one side: the next button its right edge, the previous button
    // its left.
    const TcxBorders sides = isNextButton ? TcxBorders { bLeft, bTop, bBottom } : TcxBorders { bTop, bRight, bBottom };
    canvas->FrameRect(r, clBtnShadow, 1, sides);
    // The bevel sits one pixel inside the frame on the framed sides.
    TRect inner = cxRectInflate(r, 0, -1);
    if (isNextButton)
        ++inner.left;
    else
        --inner.right;
    // Pressed swaps the bevel colours so the button looks sunk; otherwise it looks raised.
    if (state == cxbsPressed)
        canvas->DrawComplexFrame(inner, clBtnShadow, clBtnHighlight, sides);
    else
        canvas->DrawComplexFrame(inner, clBtnHighlight, clBtnFace, sides);
    DrawSchedulerNavigationButtonArrow(canvas, arrowRect, isNextButton, ButtonSymbolColor(state));
}

void TcxCustomLookAndFeelPainter::DrawSchedulerNavigationButtonArrow(
    TcxCanvas* canvas, const TRect& r, bool isNextButton, TColor color) const
{
    const int h = cxRectHeight(r);
    // n is half the height rounded up: for the base 7-pixel arrow, n = 4.
    const int n = h / 2 + (h & 1);
    const int x0 = isNextButton ? r.left : r.right - 2;
    const int dx = isNextButton ? 1 : -1;
    TRect top = cxRectBounds(x0, r.top, 2, 1);
    TRect bottom = cxRectBounds(x0, r.bottom - 1, 2, 1);
    // Two 2×1 runs start on the top and bottom rows and step one pixel sideways and one toward
    // each other per row; with h = 7 they cover rows 0–3 and 6–3 and meet in the middle, drawing a
    // chevron that points right for the next button and left for the previous one.
    for (int i = 0; i < n; ++i) {
        canvas->FillRect(top, color);
        canvas->FillRect(bottom, color);
        top = cxRectOffset(top, dx, 1);
        bottom = cxRectOffset(bottom, dx, -1);
    }
    // A one-pixel bar over the full height closes the far side: the right edge for the next
    // button, the left edge for the previous.
    canvas->FillRect(isNextButton ? cxRectSetLeft(r, r.right - 1, 1) : cxRectSetWidth(r, 1), color);
}

void TcxCustomLookAndFeelPainter::DrawSchedulerNavigatorButton(TcxCanvas* canvas, const TRect& r, TcxButtonState state) const
{
    // An empty caption: only the button face in its state is painted.
    DrawButton(canvas, r, "", state, true, clDefault, clDefault, false);
}

// The base painter draws no splitter border.
void TcxCustomLookAndFeelPainter::DrawSchedulerSplitterBorder(TcxCanvas*, const TRect&, const TcxViewParams&, bool) const { }

TRect TcxCustomLookAndFeelPainter::SchedulerEventProgressOffsets() const
{
    // Two pixels on each side between an event's bounds and its progress bar.
    return { 2, 2, 2, 2 };
}

void TcxCustomLookAndFeelPainter::SchedulerNavigationButtonSizes(bool isNextButton, TRect& borders, TSize& arrowSize) const
{
    // The 2-pixel border is on the side the frame draws (left for next, right for previous); these
    // sizes and the 7×7 arrow feed CalculateSchedulerNavigationButtonRects.
    borders = isNextButton ? TRect { 2, 6, 0, 6 } : TRect { 0, 6, 2, 6 };
    arrowSize = { 7, 7 };
}

int TcxCustomLookAndFeelPainter::ChartToolBoxDataLevelInfoBorderSize() const
{
    return 1;
}

void TcxCustomLookAndFeelPainter::DrawClock(TcxCanvas* canvas, const TRect& r, double time, TColor backgroundColor) const
{
    const double pi = 3.14159265358979323846;
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // Radii along each axis, two pixels inside the rectangle so the 3×3 marks stay within it.
    const double rx = cxRectWidth(r) / 2.0 - 2, ry = cxRectHeight(r) / 2.0 - 2;
    auto round = [](double v) { return static_cast<int>(std::nearbyint(v)); };

    canvas->SaveClipRegion();
    // Twelve marks, one every five minute positions; angle 0 points to 3 o'clock and, as screen y
    // grows downward, angles run clockwise.
    for (int i = 0; i < 60; i += 5) {
        const double a = 2 * pi * i / 60;
        const int x = round(cx + std::cos(a) * rx), y = round(cy + std::sin(a) * ry);
        // Each mark is a teal pixel with an aqua edge on its upper left and a dark edge on its
        // lower right, so it looks raised.
        canvas->SetPixel(x, y, clTeal);
        canvas->Pen()->SetColor(clAqua);
        const TPoint light[3] = { { x - 1, y + 1 }, { x - 1, y - 1 }, { x, y - 1 } };
        canvas->Polyline(light);
        canvas->Pen()->SetColor(clBtnText);
        const TPoint dark[3] = { { x, y + 1 }, { x + 1, y + 1 }, { x + 1, y - 1 } };
        canvas->Polyline(dark);
        // The mark's 3×3 square is cut from the clip region so the background fill below leaves
        // the marks standing; the clip is restored once the fill is done.
        canvas->ExcludeClipRect({ x - 1, y - 1, x + 2, y + 2 });
    }
    canvas->FillRect(r, backgroundColor);
    canvas->RestoreClipRegion();

    // Only the fractional part of the day counts; it is rounded to whole seconds and wrapped, so a
    // time that rounds up to 86400 seconds shows 00:00:00.
    const double dayTime = time - std::floor(time);
    const int totalSeconds = static_cast<int>(std::nearbyint(dayTime * 86400.0)) % 86400;
    const int hour = totalSeconds / 3600, minute = totalSeconds / 60 % 60, second = totalSeconds % 60;
    // A hand is a four-point polygon: the tip at a fraction of the radius along the angle, a tail
    // behind the centre, and two side points width/2 pixels out at right angles, which do not
    // scale with the clock.
    auto hand = [&](double a, double length, double tail, double width) {
        const TPoint tip { round(cx + std::cos(a) * length * rx), round(cy + std::sin(a) * length * ry) };
        auto side = [&](double angle) {
            return TPoint { round(cx + std::cos(angle) * width / 2), round(cy + std::sin(angle) * width / 2) };
        };
        const TPoint back { round(cx + std::cos(a + pi) * tail * rx), round(cy + std::sin(a + pi) * tail * ry) };
        canvas->SetBrushColor(clTeal);
        canvas->Pen()->SetColor(clTeal);
        canvas->SetPixel(tip.x, tip.y, clTeal);
        const TPoint points[4] = { tip, side(a + pi / 2), back, side(a + 3 * pi / 2) };
        canvas->Polygon(points);
    };
    // Each angle is moved back a quarter turn so 12 o'clock points up: 3 hours for the hour hand,
    // 15 minutes for the minute hand, 15 seconds for the second hand. At 09:30:00 the hour hand
    // gets (32400 + 1800 - 10800) / 43200 of a turn, 195°, halfway between 9 and 10.
    hand(2 * pi * ((hour % 12) * 3600 + minute * 60 + second - 10800) / 12 / 60 / 60, 0.75, 0.15, 9);
    hand(2 * pi * (minute * 60 + second - 900) / 60 / 60, 0.85, 0.2, 7);
    const double a = 2 * pi * (second - 15) / 60;
    // The second hand is a plain red line from the centre to nine tenths of the radius, drawn last
    // so it stays on top.
    canvas->Pen()->SetColor(clRed);
    canvas->MoveTo(cx, cy);
    canvas->LineTo(round(cx + std::cos(a) * 0.9 * rx), round(cy + std::sin(a) * 0.9 * ry));
}

} // namespace lookandfeel
