// The base painter's grid elements: headers, footers, filter buttons and row indicators.
#include "lookandfeel/cxLookAndFeelPainterResources.h"
#include "lookandfeel/cxLookAndFeelPainters.h"

namespace lookandfeel {

using namespace vcl;

namespace {

// Builds DrawTexT flags by OR-ing the table entries for both alignments with either word-break or
// single-line mode, plus end ellipsis only when asked for; multi-line text therefore never gets
// CXTO_SINGLELINE.
int TextFlags(TAlignment horz, TcxAlignmentVert vert, bool multiLine, bool showEndEllipsis)
{
    int flags = cxAlignmentsHorz[horz] | cxAlignmentsVert[vert];
    flags |= multiLine ? CXTO_WORDBREAK : CXTO_SINGLELINE;
    if (showEndEllipsis)
        flags |= CXTO_END_ELLIPSIS;
    return flags;
}

} // namespace

// The two trailing unnamed bools are ignored here; the content is always drawn with DrawContent's
// last argument false, while footer cells pass true.
void TcxCustomLookAndFeelPainter::DrawHeader(TcxCanvas* canvas, const TRect& r, const TRect& textBounds,
    TcxNeighbors neighbors, TcxBorders borders, TcxButtonState state, TAlignment alignmentHorz,
    TcxAlignmentVert alignmentVert, bool multiLine, bool showEndEllipsis, const std::string& text, TFont* font,
    TColor textColor, TColor bkColor, const TcxDrawBackgroundEvent& onDrawBackground, bool, bool) const
{
    // The border is drawn first, then the content goes into HeaderContentBounds, which is shrunk
    // by HeaderBorderSize on each listed side so it does not cover the border.
    DrawHeaderBorder(canvas, r, neighbors, borders);
    DrawContent(canvas, HeaderContentBounds(r, borders), textBounds, state, alignmentHorz, alignmentVert, multiLine,
        showEndEllipsis, text, font, textColor, bkColor, onDrawBackground, false);
}

void TcxCustomLookAndFeelPainter::DrawHeaderEx(TcxCanvas* canvas, const TRect& r, const TRect& textBounds,
    TcxNeighbors neighbors, TcxBorders borders, TcxButtonState state, TAlignment alignmentHorz,
    TcxAlignmentVert alignmentVert, bool multiLine, bool showEndEllipsis, const std::string& text, TFont* font,
    TColor textColor, TColor bkColor, const TcxDrawBackgroundEvent& onDrawBackground) const
{
    // Forwards with both trailing flags false, so derived painters that override DrawHeader see
    // the plain case.
    DrawHeader(canvas, r, textBounds, neighbors, borders, state, alignmentHorz, alignmentVert, multiLine,
        showEndEllipsis, text, font, textColor, bkColor, onDrawBackground, false, false);
}

void TcxCustomLookAndFeelPainter::DrawHeaderBorder(TcxCanvas*, const TRect&, TcxNeighbors, TcxBorders) const { }

void TcxCustomLookAndFeelPainter::DrawHeaderPressed(TcxCanvas* canvas, const TRect& r) const
{
    // Inverts the canvas pixels in place instead of redrawing the header in a pressed look.
    canvas->InvertRect(r);
}

void TcxCustomLookAndFeelPainter::DrawHeaderControlSection(TcxCanvas* canvas, const TRect& r, const TRect& textBounds,
    TcxNeighbors, TcxBorders borders, TcxButtonState state, TAlignment alignmentHorz, TcxAlignmentVert alignmentVert,
    bool multiLine, bool showEndEllipsis, const std::string& text, TFont* font, TColor textColor, TColor bkColor) const
{
    // Border before content; the content rect is inset by HeaderControlSectionBorderSize, 1 pixel
    // in this class, so the fill keeps the border visible.
    DrawHeaderControlSectionBorder(canvas, r, borders, state);
    DrawHeaderControlSectionContent(canvas, HeaderControlSectionContentBounds(r, state), textBounds, state,
        alignmentHorz, alignmentVert, multiLine, showEndEllipsis, text, font, textColor, bkColor);
}

void TcxCustomLookAndFeelPainter::DrawHeaderControlSectionBorder(TcxCanvas*, const TRect&, TcxBorders, TcxButtonState) const { }

void TcxCustomLookAndFeelPainter::DrawHeaderControlSectionContent(TcxCanvas* canvas, const TRect& r,
    const TRect& textBounds, TcxButtonState state, TAlignment alignmentHorz, TcxAlignmentVert alignmentVert,
    bool multiLine, bool showEndEllipsis, const std::string& text, TFont* font, TColor textColor, TColor bkColor) const
{
    // The whole content rect is filled first because the text is drawn afterwards with a clear
    // brush and paints no background of its own.
    canvas->FillRect(r, bkColor);
    DrawHeaderControlSectionText(canvas, HeaderControlSectionTextAreaBounds(textBounds, state), state, alignmentHorz,
        alignmentVert, multiLine, showEndEllipsis, text, font, textColor);
}

void TcxCustomLookAndFeelPainter::DrawHeaderControlSectionText(TcxCanvas* canvas, const TRect& textBounds,
    TcxButtonState state, TAlignment alignmentHorz, TcxAlignmentVert alignmentVert, bool multiLine,
    bool showEndEllipsis, const std::string& text, TFont* font, TColor textColor) const
{
    // Flags are computed once and shared by both text passes of the disabled case.
    const int flags = TextFlags(alignmentHorz, alignmentVert, multiLine, showEndEllipsis);
    auto draw = [&](const TRect& r, TColor color) {
        // Empty text draws nothing, but the brush is still switched to bsClear and back to bsSolid
        // around it.
        if (text.empty())
            return;
        if (font)
            canvas->SetFont(font);
        canvas->Font()->SetColor(color);
        canvas->DrawTexT(text, r, flags, true);
    };
    // With bsClear the glyphs do not overwrite the fill. The brush is left as bsSolid afterwards,
    // whatever it was before.
    canvas->Brush()->SetStyle(bsClear);
    // Disabled text is embossed: a highlight copy shifted 1 pixel right and down, then the shadow
    // copy at the real position drawn over it.
    if (state == cxbsDisabled) {
        draw(cxRectOffset(textBounds, 1, 1), clBtnHighlight);
        draw(textBounds, clBtnShadow);
    } else
        draw(textBounds, textColor);
    canvas->Brush()->SetStyle(bsSolid);
}

void TcxCustomLookAndFeelPainter::DrawHeaderSeparator(
    TcxCanvas* canvas, const TRect& r, int indentSize, TColor color, const TcxViewParams& viewParams) const
{
    // The left and right indentSize strips take the view params background and the middle takes
    // the separator color. For example, with r 10 wide and indentSize 2 the strips are 2 pixels
    // each and the colored middle is 6.
    canvas->FillRect(cxRectSetWidth(r, indentSize), viewParams);
    canvas->FillRect(cxRectSetLeft(r, r.right - indentSize, indentSize), viewParams);
    canvas->FillRect(cxRectInflate(r, -indentSize, 0), color);
}

void TcxCustomLookAndFeelPainter::DrawSortingMark(TcxCanvas*, const TRect&, bool) const { }

void TcxCustomLookAndFeelPainter::DrawSortingArrow(
    TcxCanvas* canvas, const TRect& r, TColor darkColor, TColor lightColor, bool ascending) const
{
    const TPoint size = SortingMarkSize();
    const int w = size.x, h = size.y;
    // s flips every vertical offset, so a descending arrow is drawn upward from its bottom row.
    const int s = ascending ? 1 : -1;
    // Centers horizontally; even widths move one pixel left so that both halves fit.
    const int x = (r.left + r.right) / 2 - (w % 2 == 0 ? 1 : 0);
    // y is the top row when ascending and the bottom row when descending. With top 0, bottom 20
    // and h 7 it is 6 ascending and 12 descending, so both span rows 6 to 12.
    const int y = ascending ? (r.top + r.bottom - h) / 2 : (r.top + r.bottom + h) / 2 - 1;
    const int q = w / 2;
    // q2 is the half-width reached to the left. For w 8, q is 4 and q2 is 3; for w 7 both are 3.
    const int q2 = q - (w % 2 == 0 ? 1 : 0);
    canvas->Pen()->SetColor(lightColor);
    canvas->MoveTo(x + q, y + (h - 2) * s);
    canvas->LineTo(x + q - q2, y);
    canvas->LineTo(x + q, y + (h - 1) * s);
    // The pen change sits on opposite sides of the base edge, so that edge is light when ascending
    // and dark when descending.
    if (!ascending)
        canvas->Pen()->SetColor(darkColor);
    canvas->LineTo(x - q2, y + (h - 1) * s);
    if (ascending)
        canvas->Pen()->SetColor(darkColor);
    canvas->LineTo(x, y);
    canvas->LineTo(x - q2, y + (h - (w & 1)) * s);
}

TcxBorders TcxCustomLookAndFeelPainter::HeaderBorders(TcxNeighbors) const
{
    // The base painter reports all four borders as drawn, whatever the neighbors are.
    return cxBordersAll;
}

int TcxCustomLookAndFeelPainter::HeaderBorderSize() const
{
    return 0;
}

TRect TcxCustomLookAndFeelPainter::HeaderBounds(const TRect& r, TcxNeighbors neighbors, TcxBorders borders) const
{
    // The rect grows outward only on sides the caller lists that the painter does not draw itself.
    // Here HeaderBorders returns all sides, so r comes back unchanged. With a size of 1 and an
    // undrawn bLeft that is listed, left drops by 1.
    const TcxBorders drawn = HeaderBorders(neighbors);
    const int size = HeaderBorderSize();
    TRect result = r;
    auto grow = [&](TcxBorder side) { return borders.Contains(side) && !drawn.Contains(side); };
    if (grow(bLeft))
        result.left -= size;
    if (grow(bTop))
        result.top -= size;
    if (grow(bRight))
        result.right += size;
    if (grow(bBottom))
        result.bottom += size;
    return result;
}

TRect TcxCustomLookAndFeelPainter::HeaderContentBounds(const TRect& r, TcxBorders borders) const
{
    // Insets each listed side by HeaderBorderSize. With the base size of 0 the rect is unchanged.
    const int size = HeaderBorderSize();
    TRect result = r;
    if (borders.Contains(bLeft))
        result.left += size;
    if (borders.Contains(bTop))
        result.top += size;
    if (borders.Contains(bRight))
        result.right -= size;
    if (borders.Contains(bBottom))
        result.bottom -= size;
    return result;
}

bool TcxCustomLookAndFeelPainter::HeaderDrawCellsFirst() const
{
    return true;
}

int TcxCustomLookAndFeelPainter::HeaderHeight(int fontHeight) const
{
    // Font height plus 2 pixels of padding and the border on top and bottom. For example, 13 gives
    // 17 with border size 0 and 19 with border size 1.
    return fontHeight + 2 * (HeaderBorderSize() + 2);
}

int TcxCustomLookAndFeelPainter::HeaderControlSectionBorderSize(TcxButtonState) const
{
    return 1;
}

TRect TcxCustomLookAndFeelPainter::HeaderControlSectionTextAreaBounds(const TRect& r, TcxButtonState state) const
{
    // Pressed sections shift their text 1 pixel right and down, so the label looks pushed in.
    return state == cxbsPressed ? cxRectOffset(r, 1, 1) : r;
}

TRect TcxCustomLookAndFeelPainter::HeaderControlSectionContentBounds(const TRect& r, TcxButtonState state) const
{
    const int size = HeaderControlSectionBorderSize(state);
    // Shrinks all four sides by the border size. A 100x20 section with size 1 becomes 98x18.
    return cxRectInflate(r, -size, -size);
}

int TcxCustomLookAndFeelPainter::HeaderWidth(
    TcxCanvas* canvas, TcxBorders borders, const std::string& text, TFont* font) const
{
    // Setting the font changes the caller's canvas, and later drawing on it uses that font.
    if (font)
        canvas->SetFont(font);
    // Text width plus 4 pixels of padding; only the left and right borders count toward a width.
    int width = canvas->TextWidth(text) + 4;
    if (borders.Contains(bLeft))
        width += HeaderBorderSize();
    if (borders.Contains(bRight))
        width += HeaderBorderSize();
    return width;
}

bool TcxCustomLookAndFeelPainter::IsHeaderHotTrack() const
{
    return false;
}

TPoint TcxCustomLookAndFeelPainter::SortingMarkAreaSize() const
{
    // The area width is fixed at 16, and its height follows SortingMarkSize, which is 0 here.
    return { 16, SortingMarkSize().y };
}

TPoint TcxCustomLookAndFeelPainter::SortingMarkSize() const
{
    return { 0, 0 };
}

// --- footers ----------------------------------------------------------------------------------

TcxBorders TcxCustomLookAndFeelPainter::FooterBorders() const
{
    return cxBordersAll;
}

int TcxCustomLookAndFeelPainter::FooterBorderSize() const
{
    return 0;
}

int TcxCustomLookAndFeelPainter::FooterCellBorderSize() const
{
    return 0;
}

int TcxCustomLookAndFeelPainter::FooterCellOffset() const
{
    return 0;
}

bool TcxCustomLookAndFeelPainter::FooterDrawCellsFirst() const
{
    return true;
}

TColor TcxCustomLookAndFeelPainter::FooterSeparatorColor() const
{
    return clBtnShadow;
}

int TcxCustomLookAndFeelPainter::FooterSeparatorSize() const
{
    return 1;
}

void TcxCustomLookAndFeelPainter::DrawFooterCell(TcxCanvas* canvas, const TRect& r, TAlignment alignmentHorz,
    TcxAlignmentVert alignmentVert, bool multiLine, const std::string& text, TFont* font, TColor textColor,
    TColor bkColor, const TcxDrawBackgroundEvent& onDrawBackground) const
{
    DrawFooterCellBorder(canvas, r);
    // Footer cells always use cxbsDefault and never an end ellipsis, and they take their content
    // and text rects from the footer-specific bounds helpers.
    DrawContent(canvas, FooterCellContentBounds(r), FooterCellTextAreaBounds(r), cxbsDefault, alignmentHorz,
        alignmentVert, multiLine, false, text, font, textColor, bkColor, onDrawBackground, true);
}

void TcxCustomLookAndFeelPainter::DrawFooterBorder(TcxCanvas*, const TRect&) const { }

void TcxCustomLookAndFeelPainter::DrawFooterCellBorder(TcxCanvas*, const TRect&) const { }

void TcxCustomLookAndFeelPainter::DrawFooterContent(TcxCanvas* canvas, const TRect& r, const TcxViewParams& viewParams) const
{
    // Empty rects are skipped instead of filled.
    if (!cxRectIsEmpty(r))
        canvas->FillRect(r, viewParams);
}

void TcxCustomLookAndFeelPainter::DrawFooterSeparator(TcxCanvas* canvas, const TRect& r) const
{
    canvas->FillRect(r, FooterSeparatorColor());
}

// --- filter buttons ---------------------------------------------------------------------------

void TcxCustomLookAndFeelPainter::DrawFilterActivateButton(
    TcxCanvas* canvas, const TRect& r, TcxButtonState state, bool checked) const
{
    DrawCheckButton(canvas, r, state, checked);
}

void TcxCustomLookAndFeelPainter::DrawFilterCloseButton(TcxCanvas* canvas, const TRect& r, TcxButtonState state) const
{
    DrawButtonBorder(canvas, r, state);
    // The inset always uses the cxbsNormal border size, so the inner rect stays the same whatever
    // the state.
    const TRect inner = cxRectInflate(r, -ButtonBorderSize(cxbsNormal), -ButtonBorderSize(cxbsNormal));
    canvas->FillRect(inner, ButtonColor(state));
    // The cross is drawn over the freshly filled inner rect, with its color and state taken from
    // the button state.
    DrawButtonCross(canvas, inner, ButtonSymbolColor(state), ButtonSymbolState(state));
}

void TcxCustomLookAndFeelPainter::DrawFilterDropDownButton(TcxCanvas*, const TRect&, TcxButtonState, bool) const { }

void TcxCustomLookAndFeelPainter::DrawFilterPanel(
    TcxCanvas* canvas, const TRect& r, bool transparent, TColor color, TBitmap* bitmap) const
{
    DrawBackground(canvas, r, transparent, color, bitmap);
}

TPoint TcxCustomLookAndFeelPainter::FilterActivateButtonSize() const
{
    return { 13, 13 };
}

TPoint TcxCustomLookAndFeelPainter::FilterCloseButtonSize() const
{
    return { 16, 14 };
}

TPoint TcxCustomLookAndFeelPainter::FilterDropDownButtonSize() const
{
    // Only the width is given; the height is 0.
    return { 15, 0 };
}

// --- row indicators ---------------------------------------------------------------------------

void TcxCustomLookAndFeelPainter::DrawIndicatorCustomizationMark(TcxCanvas* canvas, const TRect& r, TColor color) const
{
    // Insets the mark 3 pixels on each side and centers a 9-row block. With top 0 and bottom 20, y
    // starts at 5.
    const int x0 = r.left + 3, w = cxRectWidth(r) - 6;
    int y = (r.top + r.bottom - 9) / 2;
    canvas->Pen()->SetColor(color);
    // Five lines, 2 pixels apart (rows 5, 7, 9, 11 and 13 in the example). The even lines also get
    // a single dot at x0, separated from the line by a 1-pixel gap.
    for (int line = 0; line < 5; ++line, y += 2) {
        if (line % 2 == 0)
            canvas->SetPixel(x0, y, color);
        canvas->MoveTo(x0 + 2, y);
        canvas->LineTo(x0 + w, y);
    }
}

void TcxCustomLookAndFeelPainter::DrawIndicatorImage(TcxCanvas* canvas, const TRect& r, TcxIndicatorKind kind) const
{
    TcxImageList* images = cxIndicatorImages();
    // A kind maps to image index kind - 1; ikNone, a missing image list or an index past Count
    // draws nothing.
    if (kind == ikNone || !images || kind - 1 >= images->Count())
        return;
    // Centers the image in r using the list's fixed image size.
    images->Draw(canvas->Canvas(), (r.left + r.right - images->Width()) / 2, (r.top + r.bottom - images->Height()) / 2,
        kind - 1, true);
}

void TcxCustomLookAndFeelPainter::DrawIndicatorItem(TcxCanvas* canvas, const TRect& r, TcxIndicatorKind kind,
    TColor color, const TcxDrawBackgroundEvent& onDrawBackground) const
{
    // The indicator reuses the header look with no text or font; its borders come from
    // HeaderBorders for top and bottom neighbors, and the image is drawn on top afterwards.
    DrawHeader(canvas, r, r, {}, HeaderBorders({ nTop, nBottom }), cxbsNormal, taLeftJustify, vaTop, false, false, "",
        nullptr, clNone, color, onDrawBackground, false, false);
    DrawIndicatorImage(canvas, r, kind);
}

void TcxCustomLookAndFeelPainter::DrawIndicatorItemEx(TcxCanvas* canvas, const TRect& r, TcxIndicatorKind kind,
    TColor color, const TcxDrawBackgroundEvent& onDrawBackground) const
{
    // Unlike DrawIndicatorItem, this passes all borders and goes through DrawHeaderEx.
    DrawHeaderEx(canvas, r, r, {}, cxBordersAll, cxbsNormal, taLeftJustify, vaTop, false, false, "", nullptr, clNone,
        color, onDrawBackground);
    DrawIndicatorImage(canvas, r, kind);
}

bool TcxCustomLookAndFeelPainter::IndicatorDrawItemsFirst() const
{
    return true;
}

} // namespace lookandfeel
