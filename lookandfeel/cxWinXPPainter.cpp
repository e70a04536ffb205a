/*
 * Paints controls from the operating system's visual-style themes. Each method asks OpenTheme for
 * the theme of one control class; when a handle comes back it draws or measures that class's
 * parts, and when none comes back it hands the whole call to the Standard painter, or in a few
 * cases to the Custom one. Anonymous helpers translate TcxButtonState into the state numbers of
 * theme parts, wrap DrawThemeBackground, and read sizes either from a part's own size or from the
 * content rectangle of a 100 by 100 box. Sorting marks come from the UltraFlat painter and
 * indicator items from the Flat one, so those do not follow the theme. Instance hands out one
 * static const object, and no method keeps state between calls.
 */
#include "lookandfeel/cxWinXPPainter.h"

#include "lookandfeel/cxBitmap.h"
#include "lookandfeel/cxClassicPaint.h"
#include "lookandfeel/cxFlatPainter.h"
#include "lookandfeel/cxOffice11Painter.h"
#include "lookandfeel/cxParentBackground.h"
#include "lookandfeel/cxUltraFlatPainter.h"
#include "lookandfeel/dxOffice11.h"
#include "lookandfeel/dxThemeManager.h"
#include "platform/gdi/Edge.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Regions.h"
#include "platform/classes/Create.h"
#include "platform/vcl/WinControl.h"
#include "platform/base/Rects.h"
#include "platform/win/ThemeParts.h"

#include <algorithm>

namespace lookandfeel {

namespace {

// Property identifiers passed to GetThemeColor: a border colour, a text colour, and the one
// ButtonColor reads.
constexpr int TMT_BORDERCOLOR = 3801;
constexpr int TMT_TEXTCOLOR = 3803;
constexpr int kButtonColorProperty = 204;

// Maps a state by its ordinal through a five-entry table, so ordinals must lie between 0 and 4;
// the first two ordinals share theme state 1.
int FiveState(TcxButtonState s)
{
    static constexpr int kMap[] = { 1, 1, 2, 3, 4 };
    return kMap[static_cast<int>(s)];
}

// Each entry is FiveState's entry plus 4, giving the checked variant of the same state for check
// boxes and radio buttons.
int CheckedState(TcxButtonState s)
{
    static constexpr int kMap[] = { 5, 5, 6, 7, 8 };
    return kMap[static_cast<int>(s)];
}

// Matches FiveState for the first four ordinals, but the fifth maps back to 1 instead of 4.
int HeaderState(TcxButtonState s)
{
    static constexpr int kMap[] = { 1, 1, 2, 3, 1 };
    return kMap[static_cast<int>(s)];
}

// Uses named comparisons instead of a table: cxbsNormal and any state not listed give 1.
int ThumbState(TcxButtonState s)
{
    return s == cxbsHot ? 2 : s == cxbsPressed ? 3 : s == cxbsDisabled ? 4 : 1;
}

// Each direction owns a run of four consecutive states. Example: the second direction (down, per
// the comment below) with cxbsPressed gives 4 + 3 = 7. Any state other than hot, pressed or
// disabled gives offset 1.
int ArrowState(TcxArrowDirection direction, TcxButtonState s)
{
    static constexpr int kGroup[] = { 0, 4, 8, 12 }; // up, down, left, right
    const int offset = s == cxbsHot ? 2 : s == cxbsPressed ? 3 : s == cxbsDisabled ? 4 : 1;
    return kGroup[static_cast<int>(direction)] + offset;
}

// Unlike ThumbState, cxbsDisabled is not singled out and falls to 1 together with the normal
// state.
int ExplorerBarState(TcxButtonState s)
{
    return s == cxbsHot ? 2 : s == cxbsPressed ? 3 : 1;
}

// Indexed by ordinal like FiveState, so ordinals must lie between 0 and 4.
int ToolbarState(TcxButtonState s)
{
    static constexpr int kMap[] = { 2, 2, 5, 3, 4 };
    return kMap[static_cast<int>(s)];
}

// Draws the part and state into r on the canvas's device context; clip defaults to nullptr, so no
// clip rectangle is passed.
void Draw(HTHEME theme, TcxCanvas* canvas, int part, int state, const TRect& r, const TRect* clip = nullptr)
{
    lookandfeel::DrawThemeBackground(theme, canvas->Handle(), part, state, &r, clip);
}

// The content rectangle of (0, 0, 100, 100), or nothing when the theme does not answer.
bool ContentOf100(HTHEME theme, int part, int state, TRect& content)
{
    // A null device context is passed, so the answer does not depend on any canvas. The distances
    // from the box's edges are the border widths: content (3, 3, 97, 97) means 3 pixels on every
    // side.
    return win::SUCCEEDED(lookandfeel::GetThemeBackgroundContentRect(
        theme, win::HDC {}, part, state, TRect { 0, 0, 100, 100 }, content));
}

TSize PartSize(HTHEME theme, int part, int state, win::THEMESIZE kind = win::TS_TRUE)
{
    // Zero-initialised so that a failed size query, whose result is not checked, yields 0 by 0.
    win::SIZE size {};
    lookandfeel::GetThemePartSize(theme, win::HDC {}, part, state, kind, size);
    return size;
}

} // namespace

TcxCustomLookAndFeelPainterClass TcxWinXPLookAndFeelPainter::Instance()
{
    // A function-local static is built once, on the first call, and every caller gets the address
    // of that same object.
    static const TcxWinXPLookAndFeelPainter painter;
    return &painter;
}

void TcxWinXPLookAndFeelPainter::DrawContent(TcxCanvas* canvas, HTHEME theme, int part, int state,
    const TRect& /*r*/, const TRect& textAreaBounds, vcl::TAlignment alignmentHorz,
    TcxAlignmentVert alignmentVert, bool multiLine, bool showEndEllipsis, bool showPrefix,
    const std::string& text, vcl::TFont* font, TColor textColor, TColor /*bkColor*/) const
{
    // Empty text returns before the font is touched, so the canvas font stays as it was.
    if (text.empty())
        return;
    TRect r = textAreaBounds;
    // The font is assigned before the colour, so textColor wins over the font's own colour; a null
    // font keeps the canvas font.
    if (font)
        canvas->Font()->Assign(font);
    canvas->Font()->SetColor(textColor);
    // Vertical centring by flags works only for single lines, so multi-line text is aligned
    // vertically by moving r first.
    if (multiLine)
        canvas->AlignMultiLineTextRectVertically(r, text, alignmentVert, true, showPrefix, true, false);
    // Both alignment tables are indexed by the enum ordinal; DT_EDITCONTROL keeps a partly visible
    // last line from being drawn, as a multiline edit does.
    win::DWORD flags = SystemAlignmentsHorz[static_cast<int>(alignmentHorz)] | win::DT_EDITCONTROL
        | SystemAlignmentsVert[static_cast<int>(alignmentVert)];
    if (showEndEllipsis)
        flags |= win::DT_END_ELLIPSIS;
    if (!showPrefix)
        flags |= win::DT_NOPREFIX;
    flags |= multiLine ? win::DT_WORDBREAK : win::DT_SINGLELINE;
    // Length -1 lets the theme measure the text itself; r is the possibly realigned text
    // rectangle, not the part rectangle.
    lookandfeel::DrawThemeText(theme, canvas->Handle(), part, state, text, -1, flags, 0, r);
}

void TcxWinXPLookAndFeelPainter::DrawSchedulerNavigationButtonContent(
    TcxCanvas* canvas, const TRect& r, const TRect& arrowRect, bool isNextButton, TcxButtonState state) const
{
    // Without a tab theme the Standard painter draws both the background and the arrow, so the
    // method returns at once.
    const HTHEME theme = OpenTheme(totTab);
    if (!theme) {
        TcxStandardLookAndFeelPainter::DrawSchedulerNavigationButtonContent(
            canvas, r, arrowRect, isNextButton, state);
        return;
    }
    const int w = r.right - r.left, h = r.bottom - r.top;
    // The tab face is painted sideways. The pixels under r are copied into a bitmap so a partly
    // transparent tab blends with them; the bitmap is turned, the tab is drawn, and the opposite
    // turn restores it before it is copied back. Next buttons turn -90 then +90, and previous
    // buttons the reverse. An empty or inverted r skips the face, but the arrow is still drawn.
    if (w > 0 && h > 0) {
        auto bitmap = vcl::MakeOwned<TcxBitmap>(w, h);
        bitmap->cxCanvas()->CopyRect(TRect { 0, 0, w, h }, canvas->Canvas(), r);
        bitmap->Rotate(isNextButton ? raMinus90 : raPlus90);
        Draw(theme, bitmap->cxCanvas(), 1, FiveState(state), bitmap->GetClientRect());
        bitmap->Rotate(isNextButton ? raPlus90 : raMinus90);
        canvas->CopyRect(r, bitmap->Canvas(), TRect { 0, 0, w, h });
    }
    // The arrow colour is the button theme's text colour for this state, obtained through
    // ButtonSymbolColor.
    DrawSchedulerNavigationButtonArrow(
        canvas, arrowRect, isNextButton, ButtonSymbolColor(state, vcl::clDefault));
}

TColor TcxWinXPLookAndFeelPainter::DefaultSchedulerBorderColor() const
{
    win::COLORREF color = 0;
    const HTHEME theme = OpenTheme(totComboBox);
    // Read from the combo box theme; a missing theme or colour falls back to the Standard colour,
    // and the COLORREF is cast straight to TColor.
    if (theme && win::SUCCEEDED(lookandfeel::GetThemeColor(theme, 1, 1, TMT_BORDERCOLOR, color)))
        return static_cast<TColor>(color);
    return TcxStandardLookAndFeelPainter::DefaultSchedulerBorderColor();
}

void TcxWinXPLookAndFeelPainter::DrawArrow(TcxCanvas* canvas, const TRect& r, TcxButtonState state,
    TcxArrowDirection direction, bool drawBorder) const
{
    // drawBorder matters only in the Custom fallback; the themed arrow is one part whose state
    // number also carries the direction.
    if (const HTHEME theme = OpenTheme(totScrollBar))
        Draw(theme, canvas, 1, ArrowState(direction, state), r);
    else
        TcxCustomLookAndFeelPainter::DrawArrow(canvas, r, state, direction, drawBorder);
}

void TcxWinXPLookAndFeelPainter::DrawArrowBorder(
    TcxCanvas* canvas, const TRect& r, TcxButtonState state) const
{
    // Unlike most methods here, the fallback is the Custom painter's rather than the Standard one.
    if (const HTHEME theme = OpenTheme(totButton))
        Draw(theme, canvas, 1, BtnStateToXPBtnState(state), r);
    else
        TcxCustomLookAndFeelPainter::DrawArrowBorder(canvas, r, state);
}

int TcxWinXPLookAndFeelPainter::BorderSize() const
{
    // Switches on the same list view theme as DrawBorder, so the reported size and the drawn frame
    // change together.
    return OpenTheme(totListView) ? 1 : TcxStandardLookAndFeelPainter::BorderSize();
}

void TcxWinXPLookAndFeelPainter::DrawBorder(TcxCanvas* canvas, TRect r) const
{
    const HTHEME theme = OpenTheme(totListView);
    if (!theme) {
        TcxStandardLookAndFeelPainter::DrawBorder(canvas, r);
        return;
    }
    // The interior is excluded from the clip so that only the frame ring of the theme part reaches
    // the canvas; SaveDC and RestoreDC undo the exclusion, so later painting inside r is not
    // clipped.
    canvas->SaveDC();
    canvas->ExcludeClipRect(classic::Shrunk(r));
    Draw(theme, canvas, 5, 0, r);
    canvas->RestoreDC();
}

TRect TcxWinXPLookAndFeelPainter::AdjustGroupButtonDisplayRect(
    const TRect& r, int buttonCount, int buttonIndex) const
{
    TRect result = TcxStandardLookAndFeelPainter::AdjustGroupButtonDisplayRect(r, buttonCount, buttonIndex);
    const HTHEME theme = OpenTheme(totButton);
    // Partially transparent button backgrounds get 1 more pixel on every side: (10, 10, 50, 30)
    // becomes (9, 9, 51, 31).
    if (theme && lookandfeel::IsThemeBackgroundPartiallyTransparent(theme, 1, 1))
        win::InflateRect(&result, 1, 1);
    return result;
}

int TcxWinXPLookAndFeelPainter::ButtonBorderSize(TcxButtonState state) const
{
    TRect content;
    const HTHEME theme = OpenTheme(totButton);
    // content.left of the 100 by 100 box is the left border width of that state's button part.
    if (theme && ContentOf100(theme, 1, BtnStateToXPBtnState(state), content))
        return content.left;
    // The Standard size of this state: a default button's black frame is one pixel more, and the
    // face must not be filled over it.
    return TcxStandardLookAndFeelPainter::ButtonBorderSize(state);
}

TColor TcxWinXPLookAndFeelPainter::ButtonColor(TcxButtonState state) const
{
    win::COLORREF color = 0;
    const HTHEME theme = OpenTheme(totButton);
    // A theme without that colour leaves the base colour.
    if (theme
        && win::SUCCEEDED(
            lookandfeel::GetThemeColor(theme, 1, BtnStateToXPBtnState(state), kButtonColorProperty, color)))
        return static_cast<TColor>(color);
    return TcxStandardLookAndFeelPainter::ButtonColor(state);
}

TRect TcxWinXPLookAndFeelPainter::ButtonFocusRect(TcxCanvas* canvas, const TRect& r) const
{
    // Unlike ButtonBorderSize, this measures the real rectangle with the canvas's device context,
    // always for theme state 1.
    TRect content;
    const HTHEME theme = OpenTheme(totButton);
    if (theme
        && win::SUCCEEDED(
            lookandfeel::GetThemeBackgroundContentRect(theme, canvas->Handle(), 1, 1, r, content)))
        return content;
    return TcxStandardLookAndFeelPainter::ButtonFocusRect(canvas, r);
}

TRect TcxWinXPLookAndFeelPainter::ButtonGroupBorderSizes(int buttonCount, int buttonIndex) const
{
    TRect k;
    const HTHEME theme = OpenTheme(totButton);
    if (!theme || !ContentOf100(theme, 1, 1, k))
        return TcxStandardLookAndFeelPainter::ButtonGroupBorderSizes(buttonCount, buttonIndex);
    // The four sides are returned as widths, not coordinates. Example: content (3, 3, 97, 97)
    // gives (3, 3, 3, 3), or (2, 2, 2, 2) when the background is partially transparent, in step
    // with the 1-pixel growth in AdjustGroupButtonDisplayRect.
    TRect sizes { k.left, k.top, 100 - k.right, 100 - k.bottom };
    if (lookandfeel::IsThemeBackgroundPartiallyTransparent(theme, 1, 1))
        sizes = { sizes.left - 1, sizes.top - 1, sizes.right - 1, sizes.bottom - 1 };
    return sizes;
}

TColor TcxWinXPLookAndFeelPainter::ButtonSymbolColor(TcxButtonState state, TColor defaultColor) const
{
    win::COLORREF color = 0;
    const HTHEME theme = OpenTheme(totButton);
    // Uses the button theme's text colour for the state; otherwise the Standard colour, which also
    // receives defaultColor.
    if (theme
        && win::SUCCEEDED(
            lookandfeel::GetThemeColor(theme, 1, BtnStateToXPBtnState(state), TMT_TEXTCOLOR, color)))
        return static_cast<TColor>(color);
    return TcxStandardLookAndFeelPainter::ButtonSymbolColor(state, defaultColor);
}

void TcxWinXPLookAndFeelPainter::DrawButton(TcxCanvas* canvas, const TRect& r, const std::string& caption,
    TcxButtonState state, bool drawBorder, TColor color, TColor textColor, bool wordWrap) const
{
    const HTHEME theme = OpenTheme(totButton);
    if (!theme) {
        TcxStandardLookAndFeelPainter::DrawButton(
            canvas, r, caption, state, drawBorder, color, textColor, wordWrap);
        return;
    }
    // With a theme, drawBorder, color, textColor and wordWrap are not used: the face comes from
    // the push button part, and any caption is drawn centred on one line over the whole of r.
    const int xpState = BtnStateToXPBtnState(state);
    Draw(theme, canvas, win::BP_PUSHBUTTON, xpState, r);
    if (!caption.empty())
        lookandfeel::DrawThemeText(theme, canvas->Handle(), win::BP_PUSHBUTTON, xpState, caption, -1,
            win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE, 0, r);
}

void TcxWinXPLookAndFeelPainter::DrawExpandButton(
    TcxCanvas* canvas, const TRect& r, bool expanded, TColor color) const
{
    const HTHEME theme = OpenTheme(totTreeview);
    if (!theme) {
        TcxStandardLookAndFeelPainter::DrawExpandButton(canvas, r, expanded, color);
        return;
    }
    // r is excluded from the clip after drawing, so later painting on this canvas leaves the glyph
    // alone; color is not used on the themed path.
    Draw(theme, canvas, 2, expanded ? 2 : 1, r);
    canvas->ExcludeClipRect(r);
}

void TcxWinXPLookAndFeelPainter::DrawGroupExpandButton(
    TcxCanvas* canvas, const TRect& r, bool expanded, TcxButtonState state) const
{
    const HTHEME theme = OpenTheme(totExplorerBar);
    if (!theme) {
        TcxStandardLookAndFeelPainter::DrawGroupExpandButton(canvas, r, expanded, state);
        return;
    }
    // An expanded group shows the collapse part, and a collapsed group shows the expand part.
    Draw(theme, canvas, expanded ? win::EBP_NORMALGROUPCOLLAPSE : win::EBP_NORMALGROUPEXPAND,
        ExplorerBarState(state), r);
}

void TcxWinXPLookAndFeelPainter::DrawSmallExpandButton(
    TcxCanvas* canvas, const TRect& r, bool expanded, TColor borderColor, TColor color) const
{
    // With a tree view theme the small button is the full themed glyph, in step with
    // SmallExpandButtonSize returning ExpandButtonSize; borderColor is not used.
    if (OpenTheme(totTreeview))
        DrawExpandButton(canvas, r, expanded, vcl::clDefault);
    else
        TcxCustomLookAndFeelPainter::DrawSmallExpandButton(canvas, r, expanded, color, vcl::clDefault);
    (void)borderColor;
}

int TcxWinXPLookAndFeelPainter::ExpandButtonSize() const
{
    const HTHEME theme = OpenTheme(totTreeview);
    // Uses the width of the glyph at state 2 and ignores its height; a failed query gives 0.
    return theme ? PartSize(theme, 2, 2).cx : TcxStandardLookAndFeelPainter::ExpandButtonSize();
}

int TcxWinXPLookAndFeelPainter::GroupExpandButtonSize() const
{
    const HTHEME theme = OpenTheme(totExplorerBar);
    return theme ? PartSize(theme, 7, 1).cx : TcxStandardLookAndFeelPainter::GroupExpandButtonSize();
}

int TcxWinXPLookAndFeelPainter::SmallExpandButtonSize() const
{
    return OpenTheme(totTreeview) ? ExpandButtonSize()
                                  : TcxStandardLookAndFeelPainter::SmallExpandButtonSize();
}

bool TcxWinXPLookAndFeelPainter::IsPointOverGroupExpandButton(const TRect& r, const TPoint& p) const
{
    const HTHEME theme = OpenTheme(totExplorerBar);
    if (!theme)
        return TcxStandardLookAndFeelPainter::IsPointOverGroupExpandButton(r, p);
    // Hit testing uses the theme's region for the part, so points of r outside the drawn shape are
    // not over the button; the region is deleted once tested.
    win::HRGN region;
    lookandfeel::GetThemeBackgroundRegion(theme, win::HDC {}, 7, 1, r, region);
    if (!region)
        return false;
    const bool inside = win::PtInRegion(region, p.x, p.y) != 0;
    win::DeleteObject(region);
    return inside;
}

int TcxWinXPLookAndFeelPainter::CheckBorderSize() const
{
    // Returns 0 to pair with DrawCheckBorder, which draws nothing while the button theme is open.
    return OpenTheme(totButton) ? 0 : TcxStandardLookAndFeelPainter::CheckBorderSize();
}

TSize TcxWinXPLookAndFeelPainter::CheckButtonSize() const
{
    const HTHEME theme = OpenTheme(totButton);
    // State 5 is the value CheckedState gives for the first two ordinals, so the size is that of a
    // checked box.
    return theme ? PartSize(theme, win::BP_CHECKBOX, 5) : TcxStandardLookAndFeelPainter::CheckButtonSize();
}

void TcxWinXPLookAndFeelPainter::DrawCheck(
    TcxCanvas* canvas, const TRect& r, TcxButtonState state, bool checked, TColor color) const
{
    if (const HTHEME theme = OpenTheme(totButton))
        Draw(theme, canvas, win::BP_CHECKBOX, checked ? CheckedState(state) : FiveState(state), r);
    else
        TcxStandardLookAndFeelPainter::DrawCheck(canvas, r, state, checked, color);
}

void TcxWinXPLookAndFeelPainter::DrawCheckBorder(
    TcxCanvas* canvas, const TRect& r, TcxButtonState state) const
{
    if (!OpenTheme(totButton))
        TcxStandardLookAndFeelPainter::DrawCheckBorder(canvas, r, state);
}

void TcxWinXPLookAndFeelPainter::DrawRadioButton(TcxCanvas* canvas, int x, int y, TcxButtonState state,
    bool checked, bool focused, TColor backgroundColor, bool isDesigning) const
{
    const HTHEME theme = OpenTheme(totButton);
    if (!theme) {
        TcxStandardLookAndFeelPainter::DrawRadioButton(
            canvas, x, y, state, checked, focused, backgroundColor, isDesigning);
        return;
    }
    // The glyph's top-left corner is placed at (x, y) with its themed size; focused,
    // backgroundColor and isDesigning are not used on this path.
    const TSize size = RadioButtonSize();
    Draw(theme, canvas, win::BP_RADIOBUTTON, checked ? CheckedState(state) : FiveState(state),
        TRect { x, y, x + size.cx, y + size.cy });
}

TSize TcxWinXPLookAndFeelPainter::RadioButtonSize() const
{
    const HTHEME theme = OpenTheme(totButton);
    return theme ? PartSize(theme, win::BP_RADIOBUTTON, 1) : TcxStandardLookAndFeelPainter::RadioButtonSize();
}

void TcxWinXPLookAndFeelPainter::DrawHeader(TcxCanvas* canvas, const TRect& r, const TRect& textBounds,
    TcxNeighbors neighbors, TcxBorders borders, TcxButtonState state, vcl::TAlignment alignmentHorz,
    TcxAlignmentVert alignmentVert, bool multiLine, bool showEndEllipsis, const std::string& text,
    vcl::TFont* font, TColor textColor, TColor bkColor, const TcxDrawBackgroundEvent& onDrawBackground,
    bool isLast, bool isGroup) const
{
    const HTHEME theme = OpenTheme(totHeader);
    if (!theme) {
        TcxStandardLookAndFeelPainter::DrawHeader(canvas, r, textBounds, neighbors, borders, state,
            alignmentHorz, alignmentVert, multiLine, showEndEllipsis, text, font, textColor, bkColor,
            onDrawBackground, isLast, isGroup);
        return;
    }
    const int headerState = HeaderState(state);
    const TOffice11Scheme scheme = GetOffice11Scheme();
    // The part 3 variant is used only for the last header, in theme state 1, under the
    // schNormalColor or schHomestead Office 11 scheme; every other header uses part 1.
    const bool rightEdge = isLast && headerState == 1 && (scheme == schNormalColor || scheme == schHomestead);
    const int part = rightEdge ? 3 : 1;
    Draw(theme, canvas, part, headerState, r);
    TRect text_r = textBounds;
    // A pressed header moves its text 1 pixel right and down. neighbors, borders and
    // onDrawBackground are not used with a theme, and prefix characters are shown as they are.
    if (state == cxbsPressed)
        win::OffsetRect(&text_r, 1, 1);
    DrawContent(canvas, theme, part, headerState, r, text_r, alignmentHorz, alignmentVert, multiLine,
        showEndEllipsis, false, text, font, textColor, bkColor);
}

void TcxWinXPLookAndFeelPainter::DrawHeaderControlSection(TcxCanvas* canvas, const TRect& r,
    const TRect& textBounds, TcxNeighbors neighbors, TcxBorders borders, TcxButtonState state,
    vcl::TAlignment alignmentHorz, TcxAlignmentVert alignmentVert, bool multiLine, bool showEndEllipsis,
    const std::string& text, vcl::TFont* font, TColor textColor, TColor bkColor) const
{
    // The section is filled with clBtnFace first, so any part the theme leaves unpainted shows
    // that colour; isLast is false, so DrawHeader always uses part 1 here.
    canvas->FillRect(r, vcl::clBtnFace);
    DrawHeader(canvas, r, textBounds, neighbors, borders, state, alignmentHorz, alignmentVert, multiLine,
        showEndEllipsis, text, font, textColor, bkColor, {}, false, false);
}

void TcxWinXPLookAndFeelPainter::DrawSortingMark(
    TcxCanvas* canvas, const TRect& r, bool ascendingSorting) const
{
    // Borrowed from the UltraFlat painter, so sorting marks look the same whether or not a theme
    // is open.
    TcxUltraFlatLookAndFeelPainter::Instance()->DrawSortingMark(canvas, r, ascendingSorting);
}

TPoint TcxWinXPLookAndFeelPainter::SortingMarkSize() const
{
    return TcxUltraFlatLookAndFeelPainter::Instance()->SortingMarkSize();
}

int TcxWinXPLookAndFeelPainter::HeaderBorderSize() const
{
    TRect k;
    const HTHEME theme = OpenTheme(totHeader);
    if (theme && ContentOf100(theme, 1, 1, k))
        return (k.left + k.top) / 2;
    return TcxStandardLookAndFeelPainter::HeaderBorderSize();
}

TRect TcxWinXPLookAndFeelPainter::HeaderControlSectionContentBounds(
    const TRect& r, TcxButtonState state) const
{
    if (!OpenTheme(totHeader))
        return TcxStandardLookAndFeelPainter::HeaderControlSectionContentBounds(r, state);
    // With a header theme the content is r shrunk by HeaderBorderSize, and state is ignored.
    return classic::Shrunk(r, HeaderBorderSize());
}

void TcxWinXPLookAndFeelPainter::DrawFooterCell(TcxCanvas* canvas, const TRect& r,
    vcl::TAlignment alignmentHorz, TcxAlignmentVert alignmentVert, bool multiLine, const std::string& text,
    vcl::TFont* font, TColor textColor, TColor bkColor, const TcxDrawBackgroundEvent& onDrawBackground) const
{
    const HTHEME theme = OpenTheme(totTrackBar);
    if (!theme) {
        TcxStandardLookAndFeelPainter::DrawFooterCell(canvas, r, alignmentHorz, alignmentVert, multiLine,
            text, font, textColor, bkColor, onDrawBackground);
        return;
    }
    // The cell is drawn as part 1 of the track bar theme with its text in
    // FooterCellTextAreaBounds; onDrawBackground is not used, and the text never ends in an
    // ellipsis.
    Draw(theme, canvas, 1, 1, r);
    DrawContent(canvas, theme, 1, 1, r, FooterCellTextAreaBounds(r), alignmentHorz, alignmentVert, multiLine,
        false, false, text, font, textColor, bkColor);
}

void TcxWinXPLookAndFeelPainter::DrawFooterBorder(TcxCanvas* canvas, const TRect& r) const
{
    // The edit theme paints a raised inner edge on all four sides of r.
    if (const HTHEME theme = OpenTheme(totEdit))
        lookandfeel::DrawThemeEdge(theme, canvas->Handle(), 0, 0, r, win::BDR_RAISEDINNER, win::BF_RECT);
    else
        TcxStandardLookAndFeelPainter::DrawFooterBorder(canvas, r);
}

int TcxWinXPLookAndFeelPainter::FooterCellBorderSize() const
{
    TRect k;
    const HTHEME theme = OpenTheme(totTrackBar);
    // Taken from the same track bar part that DrawFooterCell draws, so the size and the drawing
    // agree.
    if (theme && ContentOf100(theme, 1, 1, k))
        return k.left;
    return TcxStandardLookAndFeelPainter::FooterCellBorderSize();
}

void TcxWinXPLookAndFeelPainter::DrawFilterCloseButton(
    TcxCanvas* canvas, const TRect& r, TcxButtonState state) const
{
    if (const HTHEME theme = OpenTheme(totWindow))
        Draw(theme, canvas, 19, FiveState(state), r);
    else
        TcxStandardLookAndFeelPainter::DrawFilterCloseButton(canvas, r, state);
}

void TcxWinXPLookAndFeelPainter::DrawFilterDropDownButton(
    TcxCanvas* canvas, const TRect& r, TcxButtonState state, bool isFilterActive) const
{
    // The combo box drop-down part is used; isFilterActive does not change the themed button.
    if (const HTHEME theme = OpenTheme(totComboBox))
        Draw(theme, canvas, win::CP_DROPDOWNBUTTON, FiveState(state), r);
    else
        TcxStandardLookAndFeelPainter::DrawFilterDropDownButton(canvas, r, state, isFilterActive);
}

TPoint TcxWinXPLookAndFeelPainter::FilterActivateButtonSize() const
{
    const HTHEME theme = OpenTheme(totButton);
    if (!theme)
        return TcxStandardLookAndFeelPainter::FilterActivateButtonSize();
    // Part 3 at state 5 of the button theme, converted from TSize to TPoint.
    const TSize s = PartSize(theme, 3, 5);
    return { s.cx, s.cy };
}

TPoint TcxWinXPLookAndFeelPainter::FilterCloseButtonSize() const
{
    const HTHEME theme = OpenTheme(totWindow);
    if (!theme)
        return TcxStandardLookAndFeelPainter::FilterCloseButtonSize();
    const TSize s = PartSize(theme, 19, 1);
    // Four pixels more than the themed part in each direction, so a 13 by 13 part gives 17 by 17;
    // DrawFilterCloseButton draws into whatever r it is given.
    return { s.cx + 4, s.cy + 4 };
}

void TcxWinXPLookAndFeelPainter::DrawTab(TcxCanvas* canvas, const TRect& bounds, TcxBorders borders,
    const std::string& text, TcxButtonState state, bool vertical, vcl::TFont* font, TColor textColor,
    TColor bkColor, bool showPrefix) const
{
    const HTHEME theme = OpenTheme(totTab);
    if (!theme) {
        TcxStandardLookAndFeelPainter::DrawTab(
            canvas, bounds, borders, text, state, vertical, font, textColor, bkColor, showPrefix);
        return;
    }
    const int tabState = FiveState(state);
    TRect r = bounds;
    TPoint origin { bounds.left, bounds.top };
    vcl::TOwned<TcxBitmap> bitmap;
    TcxCanvas* target = canvas;
    // Vertical tabs are drawn horizontally in a bitmap. r is moved to (0, 0) and its width and
    // height are swapped, and the bitmap is at least 1 by 1 so that an empty tab still gets a
    // valid bitmap.
    if (vertical) {
        win::OffsetRect(&r, -origin.x, -origin.y);
        std::swap(r.right, r.bottom);
        bitmap = vcl::MakeOwned<TcxBitmap>(std::max<int>(r.right, 1), std::max<int>(r.bottom, 1));
        target = bitmap->cxCanvas();
    }
    TRect p = r;
    const TcxBorder before = vertical ? bTop : bLeft;
    const TcxBorder after = vertical ? bBottom : bRight;
    // A missing leading or trailing border pushes the paint rectangle 2 pixels past r on that
    // side; with r as the clip, that edge of the tab is cut off.
    if (!borders.Contains(before))
        p.left -= 2;
    if (!borders.Contains(after))
        p.right += 2;
    // p is copied before r loses its bottom row, so the two differ. Example: a horizontal tab (0,
    // 0, 60, 20) without a left border and not pressed gets p (-2, 0, 60, 20) and clip r (0, 0,
    // 60, 19). A pressed tab keeps the full clip and extends p 1 pixel down instead.
    if (state == cxbsPressed)
        p.bottom += 1;
    else
        r.bottom -= 1;
    Draw(theme, target, 1, tabState, p, &r);
    if (vertical) {
        // The +90 turn gives the bitmap back the tab's vertical shape; r and p are swapped back
        // and moved to the tab's origin so the text is placed on the real canvas.
        TcxCanvas::RotateBitmap(bitmap.get(), raPlus90, true);
        std::swap(r.right, r.bottom);
        std::swap(p.right, p.bottom);
        canvas->CopyRect(
            TRect { origin.x + r.left, origin.y + r.top, origin.x + r.right, origin.y + r.bottom },
            bitmap->Canvas(), r);
        bitmap.reset();
        win::OffsetRect(&r, origin.x, origin.y);
        win::OffsetRect(&p, origin.x, origin.y);
    }
    // A pressed tab's text area loses 2 pixels at the bottom, or at the right for a vertical tab.
    if (state == cxbsPressed) {
        if (vertical)
            p.right -= 2;
        else
            p.bottom -= 2;
    }
    // The text is always centred on one line within p, without an ellipsis.
    DrawContent(canvas, theme, 1, tabState, r, p, vcl::taCenter, vaCenter, false, false, showPrefix, text,
        font, textColor, bkColor);
}

void TcxWinXPLookAndFeelPainter::DrawTabBorder(
    TcxCanvas* canvas, const TRect& r, TcxBorder border, TcxBorders borders, bool vertical) const
{
    // With a tab theme nothing is drawn, so tab borders appear only where the themed parts draw
    // them.
    if (!OpenTheme(totTab))
        TcxStandardLookAndFeelPainter::DrawTabBorder(canvas, r, border, borders, vertical);
}

void TcxWinXPLookAndFeelPainter::DrawTabsRoot(
    TcxCanvas* canvas, const TRect& r, TcxBorders borders, bool vertical) const
{
    const HTHEME theme = OpenTheme(totTab);
    if (!theme) {
        TcxStandardLookAndFeelPainter::DrawTabsRoot(canvas, r, borders, vertical);
        return;
    }
    TRect k;
    // The content rectangle gives the pane's border widths. The pane is stretched along the tab
    // row by the far border minus the near one and by 10 pixels away from the tabs, then clipped
    // to r. Example: r (0, 0, 200, 30) with a left border of 2 and a right border of 4 gives pane
    // (0, 0, 202, 40); borders is not used.
    lookandfeel::GetThemeBackgroundContentRect(theme, canvas->Handle(), 9, 0, r, k);
    TRect pane = r;
    if (vertical) {
        pane.bottom += (r.bottom - k.bottom) - (k.top - r.top);
        pane.right += 10;
    } else {
        pane.right += (r.right - k.right) - (k.left - r.left);
        pane.bottom += 10;
    }
    Draw(theme, canvas, 9, 0, pane, &r);
}

bool TcxWinXPLookAndFeelPainter::IsDrawTabImplemented(bool vertical) const
{
    // With a tab theme both this method and IsTabHotTrack report true, for either orientation.
    return OpenTheme(totTab) ? true : TcxStandardLookAndFeelPainter::IsDrawTabImplemented(vertical);
}

bool TcxWinXPLookAndFeelPainter::IsTabHotTrack(bool vertical) const
{
    return OpenTheme(totTab) ? true : TcxStandardLookAndFeelPainter::IsTabHotTrack(vertical);
}

void TcxWinXPLookAndFeelPainter::DrawIndicatorItem(TcxCanvas* canvas, const TRect& r, TcxIndicatorKind kind,
    TColor color, const TcxDrawBackgroundEvent& onDrawBackground) const
{
    // The qualified call runs the Custom painter's DrawIndicatorItem on the Flat instance without
    // virtual dispatch, so any override in the Flat painter is skipped.
    TcxFlatLookAndFeelPainter::Instance()->TcxCustomLookAndFeelPainter::DrawIndicatorItem(
        canvas, r, kind, color, onDrawBackground);
}

int TcxWinXPLookAndFeelPainter::ScrollBarMinimalThumbSize(bool horizontal) const
{
    const HTHEME theme = OpenTheme(totScrollBar);
    if (!theme)
        return TcxStandardLookAndFeelPainter::ScrollBarMinimalThumbSize(horizontal);
    // The gripper part depends on the orientation. If the minimum size cannot be read the answer
    // is 8; otherwise the cross dimension of the minimum is compared with the true size plus 4,
    // and 8 is the floor. Example, horizontal: a minimum height of 6 and a true height of 7 give
    // max(6, 11) = 11.
    const int gripper = horizontal ? 8 : 9;
    win::SIZE m {};
    if (win::FAILED(lookandfeel::GetThemePartSize(theme, win::HDC {}, gripper, 1, win::TS_MIN, m)))
        return 8;
    win::SIZE t {};
    int value;
    if (win::SUCCEEDED(lookandfeel::GetThemePartSize(theme, win::HDC {}, gripper, 1, win::TS_TRUE, t)))
        value = horizontal ? std::max(m.cy, t.cy + 4) : std::max(m.cx, t.cx + 4);
    else
        value = horizontal ? m.cy : m.cx;
    return std::max(value, 8);
}

void TcxWinXPLookAndFeelPainter::DrawScrollBarPart(
    TcxCanvas* canvas, bool horizontal, const TRect& r, TcxScrollBarPart part, TcxButtonState state) const
{
    // An empty rectangle returns before any theme or fallback drawing.
    if (win::IsRectEmpty(&r))
        return;
    const HTHEME theme = OpenTheme(totScrollBar);
    if (!theme) {
        TcxStandardLookAndFeelPainter::DrawScrollBarPart(canvas, horizontal, r, part, state);
        return;
    }
    switch (part) {
    case sbpLineUp:
    case sbpLineDown:
        // Line buttons go through DrawArrow, which has its own fallback, with the direction taken
        // from the orientation and the part.
        DrawArrow(canvas, r, state, GetArrowDirection(horizontal, part), true);
        break;
    case sbpThumbnail:
        // The thumb is drawn first, and the orientation's gripper part goes on top of it at state
        // 0.
        Draw(theme, canvas, horizontal ? 2 : 3, ThumbState(state), r);
        Draw(theme, canvas, horizontal ? 8 : 9, 0, r);
        break;
    case sbpPageUp:
        // Both page areas use the thumb state mapping; any other part draws nothing while the
        // theme is open.
        Draw(theme, canvas, horizontal ? 4 : 6, ThumbState(state), r);
        break;
    case sbpPageDown:
        Draw(theme, canvas, horizontal ? 5 : 7, ThumbState(state), r);
        break;
    default:
        break;
    }
}

void TcxWinXPLookAndFeelPainter::DrawSizeGrip(TcxCanvas* canvas, const TRect& r, TColor backgroundColor) const
{
    // The background is filled in both branches, so the fallback gets clDefault instead of the
    // colour.
    canvas->FillRect(r, backgroundColor);
    if (const HTHEME theme = OpenTheme(totScrollBar))
        Draw(theme, canvas, 10, 1, r);
    else
        TcxStandardLookAndFeelPainter::DrawSizeGrip(canvas, r, vcl::clDefault);
}

void TcxWinXPLookAndFeelPainter::DrawMonthHeader(TcxCanvas* canvas, const TRect& r, const std::string& text,
    TcxNeighbors neighbors, const TcxViewParams& viewParams, TcxHeaderArrows arrows, int sideWidth,
    const TcxDrawBackgroundEvent& onDrawBackground) const
{
    // The month header is a themed header over all of r: normal state, centred, one line. It
    // counts as last when it has no right neighbour, which can select part 3 in DrawHeader, and
    // its arrows are drawn afterwards in clWindowText.
    DrawHeader(canvas, r, r, neighbors, cxBordersAll, cxbsNormal, vcl::taCenter, vaCenter, false, false, text,
        viewParams.Font, viewParams.TextColor, viewParams.Color, onDrawBackground,
        !neighbors.Contains(nRight), false);
    DrawMonthHeaderArrows(canvas, r, arrows, sideWidth, vcl::clWindowText);
}

void TcxWinXPLookAndFeelPainter::DrawSchedulerEventProgress(TcxCanvas* canvas, const TRect& r,
    const TRect& progressChunk, const TcxViewParams& viewParams, bool transparent) const
{
    const HTHEME theme = OpenTheme(totProgress);
    if (!theme) {
        TcxStandardLookAndFeelPainter::DrawSchedulerEventProgress(
            canvas, r, progressChunk, viewParams, transparent);
        return;
    }
    // The track part is drawn first over r, then the chunk part over progressChunk; viewParams and
    // transparent are not used with a theme.
    Draw(theme, canvas, 1, 0, r);
    Draw(theme, canvas, 3, 0, progressChunk);
}

void TcxWinXPLookAndFeelPainter::DrawSchedulerNavigatorButton(
    TcxCanvas* canvas, const TRect& r, TcxButtonState state) const
{
    if (const HTHEME theme = OpenTheme(totToolBar))
        Draw(theme, canvas, 1, ToolbarState(state), r);
    else
        TcxStandardLookAndFeelPainter::DrawSchedulerNavigatorButton(canvas, r, state);
}

void TcxWinXPLookAndFeelPainter::DrawSchedulerSplitterBorder(
    TcxCanvas* canvas, const TRect& bounds, const TcxViewParams& viewParams, bool isHorizontal) const
{
    const HTHEME combo = OpenTheme(totComboBox);
    // Both the combo box and list view themes must be open, but the frame colour comes from the
    // combo box alone.
    if (!combo || !OpenTheme(totListView)) {
        TcxStandardLookAndFeelPainter::DrawSchedulerSplitterBorder(canvas, bounds, viewParams, isHorizontal);
        return;
    }
    win::COLORREF color = 0;
    lookandfeel::GetThemeColor(combo, 1, 1, TMT_BORDERCOLOR, color);
    TRect r = bounds;
    // Only the two sides along the splitter are framed (top and bottom when horizontal), and then
    // the bounds are shrunk and filled from viewParams.
    canvas->FrameRect(r, static_cast<TColor>(color), 1,
        isHorizontal ? TcxBorders { bTop, bBottom } : TcxBorders { bLeft, bRight });
    cxShrinkSplitterBounds(r, isHorizontal);
    canvas->FillRect(r, viewParams);
}

void TcxWinXPLookAndFeelPainter::DrawPanelBackground(
    TcxCanvas* canvas, vcl::TWinControl* control, const TRect& r, TColor colorFrom, TColor /*colorTo*/) const
{
    // clDefault paints the control's parent background into r, or nothing when there is no
    // control; any other colour fills r flat, since colorTo is not used.
    if (colorFrom == vcl::clDefault) {
        if (control)
            cxDrawTransparentControlBackground(control, canvas->Canvas(), r, true);
        return;
    }
    canvas->FillRect(r, colorFrom);
}

} // namespace lookandfeel
