/*
 * Draws bar items in a plain system-colour look using GDI: glyph cells, captions, static borders,
 * combo, edit, spin and progress items, sub-item entries, date navigator buttons and the system
 * panel of drop-down popups. Painter returns one shared const instance, and each call works on the
 * DC it is given or on the bar window's canvas. Glyphs go from DrawGlyph to DrawGlyphAndBkgnd,
 * which picks the brush, decides whether a one-pixel ring fits round the image, and orders
 * DrawGlyphBorder against the image or empty-cell drawing by IsNativeBackground. Captions pass
 * through DrawItemText to a file-local helper that takes its colours from GetTextColors.
 * DrawBackground and DrawBackgroundFrameRect are the fills the other methods share: a brush fill
 * when solid, otherwise the bar window's own background. Many hooks here return zero or draw
 * nothing, so those parts of an item stay plain.
 */
#include "bars/dxBarPainter.h"

#include "bars/BarDrawRoutines.h"
#include "bars/BarGlobals.h"
#include "bars/BarPainterAccess.h"
#include "bars/BarPainterShapes.h"
#include "bars/TransparentDraw.h"
#include "bars/dxBarCommon.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarEdit.h"
#include "bars/dxBarItem.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarSubMenuControl.h"
#include "lookandfeel/dxOffice11.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Edge.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/Arith.h"
#include "platform/rtl/Utf8.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Brush.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/ImageList.h"
#include "platform/vcl/WinControl.h"
#include "platform/win/EditControl.h"
#include "bars/dxBarComboControl.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/Rects.h"
#include "platform/base/SysColors.h"
#include "platform/base/SystemMetrics.h"
#include "platform/base/SystemParameters.h"
#include "platform/win/Window.h"

#include <algorithm>

namespace bars {

namespace {

// The position of the accelerator character once the "&" marks are removed, or -1.
int AcceleratorPosition(const std::string& text)
{
    // Stays -1 when the text has no mark, or when its only mark is a '&' at the very end, because
    // that mark has no letter after it.
    int position = -1;
    int out = 0;
    // out is the index in the stripped text and advances with i; a lone '&' cancels its own step
    // with --out, so the mark itself takes up no position.
    for (size_t i = 0; i < text.size(); ++i, ++out) {
        if (text[i] != '&')
            continue;
        // A doubled mark moves i twice but out only once, so the pair counts as one output
        // character.
        if (i + 1 < text.size() && text[i + 1] == '&') {
            ++i; // "&&" stands for one "&"
            continue;
        }
        // For "F&ile", the mark at index 1 gives position 1, which is the 'i' of "File". When a
        // caption has several marks, the last one wins.
        if (i + 1 < text.size())
            position = out;
        --out;
    }
    return position;
}

// A caption drawn in the painter's text colours: once, or engraved (first colour one pixel right
// and down, then the second in place). Vertical captions are drawn with the rotated font the DC
// holds; their accelerator mark is a line drawn by hand, since the text engine underlines only
// horizontal text.
void DrawCaptionText(const TdxBarItemControlPainter* painter, TdxBarItemControl* control, win::HDC dc,
    const std::string& caption, win::RECT r, int alignment, bool enabled, bool selected, bool vertical,
    bool clip, bool flatAllowed)
{
    // This is a copy, because a vertical caption with a mark replaces it with the GetTextOf result
    // before it is measured and drawn.
    std::string text = caption;
    // The accelerator line is placed from the unshifted rectangle, since r is moved below to put
    // the rotated text's origin in place.
    const win::RECT original = r;
    win::SetBkMode(dc, win::TRANSPARENT);
    win::UINT format = win::DT_SINGLELINE;
    win::HRGN savedClip;
    bool clipSaved = false;
    // An unclipped draw may spill past r. Horizontal clipped text relies on DrawText's own
    // clipping.
    if (!clip)
        format |= win::DT_NOCLIP;
    else if (vertical) {
        format |= win::DT_NOCLIP;
        savedClip = win::CreateRectRgn(0, 0, 0, 0);
        if (win::GetClipRgn(dc, savedClip) != 1) {
            win::DeleteObject(savedClip);
            savedClip = win::HRGN();
        }
        clipSaved = true;
        win::IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    }
    int offset = 0;
    int accelWidth = 0;
    int cy = 0;
    win::TEXTMETRIC metrics {};
    // Horizontal captions keep their '&' marks, and DrawText's prefix handling underlines the
    // letter. Only vertical captions need the position worked out here.
    const int accel = vertical ? AcceleratorPosition(text) : -1;
    if (vertical) {
        win::GetTextMetricsA(dc, &metrics);
        // After the text is replaced by GetTextOf, DT_NOPREFIX stops DrawText from reading any '&'
        // left in it as a mark.
        if (accel >= 0) {
            text = GetTextOf(text);
            format |= win::DT_NOPREFIX;
        }
        win::SIZE extent {};
        // With the rotated font, cx is the caption's length along the rect's height and cy is the
        // line's thickness across it.
        win::GetTextExtentPoint32A(dc, text, static_cast<int>(text.size()), &extent);
        cy = extent.cy;
        const int length = r.bottom - r.top;
        // Alignment 1 (DT_CENTER) centres the caption along the height, 2 (DT_RIGHT) puts it at
        // the end, and any other value starts at the top. For example, with a length of 100 and cx
        // of 60, the offset is 20 when centred and 40 at the end.
        offset = alignment == 1 ? (length - extent.cx) / 2 : alignment == 2 ? length - extent.cx : 0;
        // Moves right by half of width plus cy, and down by the alignment offset. With a width of
        // 22 and cy of 14, the rectangle shifts 18 pixels right.
        win::OffsetRect(&r, (r.right - r.left + cy) / 2, offset);
        if (accel >= 0) {
            win::SIZE before {};
            // Measures the text before the mark so that offset becomes the distance from the top
            // to where the marked letter begins.
            win::GetTextExtentPoint32A(dc, text, accel, &before);
            offset += before.cx;
            win::SIZE letter {};
            // The marked letter is a whole UTF-8 character, not its first byte.
            const size_t letterLength = rtl::CharLength(text, static_cast<size_t>(accel));
            win::GetTextExtentPoint32A(dc,
                std::string_view(text).substr(static_cast<size_t>(accel), letterLength),
                static_cast<int>(letterLength), &letter);
            accelWidth = letter.cx;
        }
    } else
        format |= static_cast<win::UINT>(alignment) | win::DT_VCENTER;

    // Draws the mark as a vertical stroke accelWidth long beside the marked letter. The shadow
    // copy passes shift 1 so that its stroke follows the copy's one-pixel move.
    auto accelLine = [&](int shift) {
        if (!vertical || accel < 0)
            return;
        // The pen takes the DC's current text colour, so each pass's stroke matches its text. The
        // old object is selected back before the pen is deleted.
        const win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, win::GetTextColor(dc));
        const win::HGDIOBJ old = win::SelectObject(dc, pen);
        // Example: with original left 0 and right 22, cy 14 and tmDescent 3, x = (22 − 14) / 2 + 3
        // − 2 = 5.
        const int x = (original.left + original.right - cy) / 2 + metrics.tmDescent - 2 + shift;
        const int y = original.top + offset + shift;
        win::MoveToEx(dc, x, y, nullptr);
        win::LineTo(dc, x, y + accelWidth);
        win::SelectObject(dc, old);
        win::DeleteObject(pen);
    };

    win::COLORREF first = 0;
    win::COLORREF second = 0;
    // The flat colour set applies only when the painter reports flat item text and the caller
    // allows it.
    painter->GetTextColors(
        control, enabled, selected, painter->IsFlatItemText() && flatAllowed, first, second);
    win::SetTextColor(dc, first);
    // When both colours are equal, the shifted pass is skipped and the caption is drawn once.
    if (second != first) {
        win::OffsetRect(&r, 1, 1);
        win::DrawTextA(dc, text, -1, &r, format);
        accelLine(1);
        win::OffsetRect(&r, -1, -1);
        win::SetTextColor(dc, second);
    }
    win::DrawTextA(dc, text, -1, &r, format);
    accelLine(0);
    // Puts back the clip region saved above, or no region when none was set. Deleting the saved
    // copy afterwards is fine, because SelectClipRgn copies it into the DC.
    if (clipSaved) {
        win::SelectClipRgn(dc, savedClip);
        if (savedClip)
            win::DeleteObject(savedClip);
    }
    // The DC is left in OPAQUE mode whatever mode it had on entry.
    win::SetBkMode(dc, win::OPAQUE);
}

} // namespace

using P = TdxBarItemControlPainter;
using win::RECT;
using HBRUSH = win::HBRUSH;
using HDC = win::HDC;
using COLORREF = win::COLORREF;
using vcl::TColor;

// The function-local static is built on first use, and every call returns the same address.
const TdxBarItemControlPainter* TdxBarItemControlPainter::Painter()
{
    static const TdxBarItemControlPainter painter;
    return &painter;
}

// Only fits and the state flags are used. A pressed, down or selected cell, or one for which
// NonRecentOf is true, gets a solid ring; otherwise the ring is painted through the window's
// background.
void P::DrawGlyphBorder(TdxBarItemControl* control, HDC dc, HBRUSH brush, bool fits, RECT r,
    TdxBarPaintType /*paintType*/, bool /*noGlyph*/, bool selected, bool down, bool pressed, bool /*dropDown*/,
    bool /*dropDownButton*/) const
{
    // The flat look has no cell border: the pixel ring the cell leaves round a glyph that fits is
    // the background, not what the window held before.
    if (fits)
        DrawBackgroundFrameRect(control, dc, r, brush, pressed || down || selected || NonRecentOf(control));
}

// Draws no check mark. DrawGlyphEmptyImage still works out a centred position and size for it.
void P::DrawGlyphCheckMark(
    TdxBarItemControl* /*control*/, HDC /*dc*/, int /*x*/, int /*y*/, int /*size*/) const
{
}

void P::DrawGlyphEmptyImage(TdxBarItemControl* control, HDC dc, RECT r, HBRUSH brush, bool fits,
    TdxBarPaintType paintType, bool selected, bool down, bool pressed) const
{
    // A cell that fits is inset by one pixel, leaving the ring for DrawGlyphBorder.
    RECT cell = r;
    if (fits)
        win::InflateRect(&cell, -1, -1);
    // With a native background, the cell's interior is left as it is.
    if (!IsNativeBackground())
        DrawBackground(control, dc, cell, brush, pressed || down || selected || NonRecentOf(control));
    if (paintType == ptMenu && down) {
        // The mark box is 9·size by 7·size and is centred in r. For r from 0 to 20 on both axes
        // with size 1, the mark starts at x = 5 and y = 6.
        const int size = FontSizeOf(control) < 16 ? 1 : 2;
        DrawGlyphCheckMark(
            control, dc, (r.left + r.right - 9 * size) / 2, (r.top + r.bottom - 7 * size) / 2, size);
    }
}

void P::DrawGlyphImage(TdxBarItemControl* control, HDC dc, HBRUSH brush, bool fits, RECT r,
    const RECT& glyphRect, vcl::TBitmap* glyph, vcl::TCustomImageList* images, int imageIndex, bool selected,
    bool down, bool pressed, bool /*flagFive*/, bool flagSix, bool /*dropDown*/,
    TdxBarPaintType paintType) const
{
    // Matches DrawGlyphEmptyImage: the ring is left outside the glyph's background.
    if (fits)
        win::InflateRect(&r, -1, -1);
    const bool nonRecent = NonRecentOf(control);
    // Only a recent item on a transparent bar paints its background here before the glyph. It is
    // also the only case where TransparentDraw is told the background is already transparent.
    const bool transparent = !nonRecent && IsTransparentBar(BarWindowOf(control));
    if (transparent)
        DrawBackground(
            control, dc, r, brush, (!IgnoreGlyphOpaque() && (down || pressed || selected)) || nonRecent);
    const TdxBarManager* manager = ManagerOf(control);
    // The faded colour is clNone unless the manager asks for faded disabled images. The image-list
    // background is clNone when there is no manager.
    TransparentDraw(dc, brush, r, glyphRect, glyph, images, imageIndex, ImageEnabledOf(control, paintType),
        flagSix, false, selected, down, pressed, false, transparent, GetFadedColor(BarWindowOf(control)),
        manager ? manager->ImageListBkColor() : vcl::clNone);
}

void P::DrawItemArrow(
    HDC dc, const RECT& r, TdxArrowType arrowType, bool enabled, bool selected, bool flat) const
{
    // The qualified name calls the free function. An unqualified call inside this member would
    // find the member itself.
    bars::DrawItemArrow(dc, r, arrowType, enabled, selected, flat);
}

void P::DrawLargeItemArrow(
    HDC dc, const RECT& r, TdxArrowType arrowType, int size, bool selected, bool enabled, bool flat) const
{
    // As with DrawItemArrow, the namespace qualification picks the free drawing routine rather
    // than this member.
    bars::DrawLargeItemArrow(dc, r, arrowType, size, selected, enabled, flat);
}

void P::GetEditColors(TdxBarItemControl* control, COLORREF& textColor, COLORREF& bkColor) const
{
    // A disabled field shows grey text on the item's own brush colour, so it blends into the bar
    // instead of showing the window colour.
    if (EnabledOf(control)) {
        textColor = win::GetSysColor(win::COLOR_WINDOWTEXT);
        bkColor = win::GetSysColor(win::COLOR_WINDOW);
        return;
    }
    textColor = win::GetSysColor(win::COLOR_GRAYTEXT);
    bkColor = BrushColorOf(ItemBrushOf(control));
}

TColor P::GetFadedColor(TCustomdxBarControl* barControl) const
{
    // A missing bar or manager, or a manager without faded disabled images, gives clNone, which
    // means no fading.
    const TdxBarManager* manager = barControl ? barControl->BarManager() : nullptr;
    if (!manager || !manager->MakeDisabledImagesFaded())
        return vcl::clNone;
    return lookandfeel::GetMiddleRGB(vcl::clBtnShadow, vcl::clWhite, 70);
}

void P::GetTextColors(TdxBarItemControl* control, bool enabled, bool selected, bool flat, COLORREF& first,
    COLORREF& second) const
{
    (void)control;
    // Enabled text has one colour, which is the highlight text colour only when selected and not
    // flat. Disabled selected or flat text is plain grey. Other disabled text gets the
    // highlight/shadow pair, which DrawCaptionText draws engraved.
    if (enabled) {
        first = win::GetSysColor(selected && !flat ? win::COLOR_HIGHLIGHTTEXT : win::COLOR_BTNTEXT);
        second = first;
    } else if (selected || flat) {
        first = second = win::GetSysColor(win::COLOR_GRAYTEXT);
    } else {
        first = win::GetSysColor(win::COLOR_BTNHIGHLIGHT);
        second = win::GetSysColor(win::COLOR_BTNSHADOW);
    }
}

bool P::IsMenuItem(TdxBarItemControl* /*control*/) const
{
    // Because this answers false, SubItemControlDraw shifts pressed captions and never draws them
    // in selected colours.
    return false;
}

void P::ComboControlDrawOneArrow(
    TdxBarItemControl* control, HDC dc, int x, int y, int size, int colorIndex) const
{
    (void)control;
    // The triangle points down: its top edge runs from x to x + size − 1 on row y, and its apex is
    // at half the size below. For size 7, the points are (x, y), (x + 6, y) and (x + 3, y + 3).
    const win::POINT points[3] = { { x, y }, { x + size - 1, y }, { x + size / 2, y + size / 2 } };
    FillTriangle(dc, points, win::GetSysColor(colorIndex));
}

void P::EditOffsetInteriorRect(RECT& /*r*/) const { }

void P::DateNavigatorDrawButtonCaption(
    HDC dc, const RECT& r, int offset, const std::string& caption, bool opaque) const
{
    // The caption is centred in r and then moved by offset on both axes. DateNavigatorDrawButton
    // passes 1 for a pushed button.
    win::SIZE extent {};
    win::GetTextExtentPoint32A(dc, caption, static_cast<int>(caption.size()), &extent);
    win::SetTextColor(dc, win::GetSysColor(win::COLOR_BTNTEXT));
    win::SetBkColor(dc, win::GetSysColor(win::COLOR_BTNFACE));
    // Both branches return the mode in force before the call, so the restore below works in either
    // case. ETO_OPAQUE fills all of r with the button-face background, and ETO_CLIPPED keeps the
    // text inside r.
    const int oldMode = opaque ? win::GetBkMode(dc) : win::SetBkMode(dc, win::TRANSPARENT);
    win::ExtTextOutA(dc, (r.left + r.right - extent.cx) / 2 + offset,
        (r.top + r.bottom - extent.cy) / 2 + offset, win::ETO_CLIPPED | (opaque ? win::ETO_OPAQUE : 0), &r,
        caption);
    win::SetBkMode(dc, oldMode);
}

void P::DrawBackground(TdxBarItemControl* control, HDC dc, const RECT& r, HBRUSH brush, bool solid) const
{
    // A solid request, or an item without a bar window, is a plain brush fill.
    if (solid || !BarWindowOf(control)) {
        win::FillRect(dc, &r, brush);
        return;
    }
    // Through the window's own background, so that background bitmaps show through.
    FillBackgroundOf(BarWindowOf(control), dc, r, brush, vcl::clNone);
}

// Paints only a one-pixel ring. When solid, FrameRect draws it with the brush; otherwise the
// interior is excluded from the clip and the whole rectangle goes through DrawBackground, and then
// the earlier clip is restored.
void P::DrawBackgroundFrameRect(
    TdxBarItemControl* control, HDC dc, const RECT& r, HBRUSH brush, bool solid) const
{
    if (solid) {
        win::FrameRect(dc, &r, brush);
        return;
    }
    win::HRGN saved;
    bool hadRgn = false;
    SaveClipRgn(dc, saved, hadRgn);
    // The excluded interior is one pixel in from each edge, so only the ring stays paintable.
    win::ExcludeClipRect(dc, r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    DrawBackground(control, dc, r, brush, false);
    RestoreClipRgn(dc, saved, hadRgn);
}

void P::DrawDisabledShadowRect(TdxBarItemControl* control, HDC dc, const RECT& r) const
{
    (void)control;
    // Fills with the button shadow colour. DrawGlyph's size rules do not apply, so the caller's
    // rectangle is filled as given.
    win::FillRect(dc, &r, win::SysColorPseudoBrush(win::COLOR_BTNSHADOW));
}

void P::DrawGlyph(TdxBarItemControl* control, const RECT& r, const RECT* backgroundRect,
    TdxBarPaintType paintType, bool noGlyph, bool selected, bool down, bool pressed, bool ownSize,
    bool flagSix, bool dropDown, bool dropDownButton) const
{
    const TdxBarManager* manager = ManagerOf(control);
    int w = r.right - r.left;
    int h = r.bottom - r.top;
    // On a toolbar, the button size replaces the rectangle's width when horizontal and its height
    // when vertical. Menus, and calls with ownSize, keep r's own size.
    if (!ownSize && manager) {
        if (paintType == ptHorz)
            w = manager->ButtonWidth();
        else if (paintType == ptVert)
            h = manager->ButtonHeight();
    }
    // With no glyph, g stays r and is only passed along.
    const bool none = noGlyph || !ImageExistsOf(control);
    RECT g = r;
    if (!none) {
        int gw = 0, gh = 0;
        vcl::TBitmap* glyph = GlyphOf(control);
        // A non-empty bitmap's size wins over the image list's. If neither exists, the size is 0 ×
        // 0.
        if (glyph && !glyph->Empty()) {
            gw = glyph->Width();
            gh = glyph->Height();
        } else if (vcl::TCustomImageList* images = ImagesOf(control, paintType != ptMenu)) {
            gw = images->Width();
            gh = images->Height();
        }
        // Large icons on toolbars use the large image list's size when the manager is set to use
        // it; otherwise the small size is doubled, for example 16 to 32.
        if (paintType != ptMenu && manager && manager->LargeIcons()) {
            if (manager->UseLargeImagesForLargeIcons() && manager->LargeImages()) {
                gw = manager->LargeImages()->Width();
                gh = manager->LargeImages()->Height();
            } else {
                gw *= 2;
                gh *= 2;
            }
        }
        // Stretched menu glyphs scale by the row size over the normal row height. For example, gw
        // 16, a row of 30 and a normal height of 20 give 16·30/20 = 24.
        if (paintType == ptMenu && manager && manager->StretchGlyphs()) {
            const int n = NormalItemHeightInSubMenuOf(control);
            // MulDiv answers -1 for a zero divisor: keep the image's own size then.
            if (n > 0) {
                gw = rtl::MulDiv(gw, ownSize ? h : w, n);
                gh = rtl::MulDiv(gh, h, n);
            }
        }
        // Centres the glyph in the w × h box at r's corner. For example, with w 24 and gw 16, the
        // glyph starts 4 pixels in.
        g.left = r.left + (w - gw) / 2;
        g.top = r.top + (h - gh) / 2;
        g.right = g.left + gw;
        g.bottom = g.top + gh;
        // Both shifts are zero in this painter, so down and pressed glyphs stay in place.
        if (down) {
            const int shift = GlyphDownShift(control);
            win::OffsetRect(&g, shift, shift);
        }
        if (pressed) {
            const int shift = GlyphDrawDownedShift(control, down);
            win::OffsetRect(&g, shift, shift);
        }
    }
    // The background and ring cover backgroundRect when one is given, and otherwise the glyph
    // rectangle passed in.
    const RECT background = backgroundRect ? *backgroundRect : r;
    DrawGlyphAndBkgnd(control, background, g, paintType, GlyphOf(control),
        ImagesOf(control, paintType != ptMenu), ImageIndexOf(control), none, selected, down, pressed, flagSix,
        false, dropDown, dropDownButton);
}

void P::DrawGlyphAndBkgnd(TdxBarItemControl* control, const RECT& r, const RECT& glyphRect,
    TdxBarPaintType paintType, vcl::TBitmap* glyph, vcl::TCustomImageList* images, int imageIndex,
    bool noGlyph, bool selected, bool down, bool pressed, bool flagFive, bool flagSix, bool dropDown,
    bool dropDownButton) const
{
    // Items without a bar window draw nothing. All glyph drawing goes to the bar canvas's DC.
    TCustomdxBarControl* bar = BarWindowOf(control);
    if (!bar)
        return;
    const HDC dc = bar->Canvas()->Handle();
    const HBRUSH brush
        = GlyphBkgndBrush(control, paintType, noGlyph, selected, down, pressed, flagFive, flagSix, dropDown);
    const int rw = r.right - r.left, rh = r.bottom - r.top;
    // The cell fits when the glyph plus a one-pixel ring on each side fits. For example, a 16 × 16
    // glyph needs 18 × 18, so a 24 × 22 cell fits and a 24 × 17 cell does not. Empty cells use the
    // manager's glyph size, or 16 without a manager.
    bool fits;
    if (noGlyph) {
        const TdxBarManager* manager = ManagerOf(control);
        const int glyphSize = manager ? manager->GlyphSize() : 16;
        fits = glyphSize + 2 <= rw && glyphSize + 2 <= rh;
    } else
        fits = glyphRect.right - glyphRect.left + 2 <= rw && glyphRect.bottom - glyphRect.top + 2 <= rh;
    auto border = [&] {
        DrawGlyphBorder(control, dc, brush, fits, r, paintType, noGlyph, selected, down, pressed, dropDown,
            dropDownButton);
    };
    // With a native background, the ring is drawn first and the glyph over it. Otherwise the glyph
    // pieces are drawn first and the ring is painted afterwards around them.
    if (IsNativeBackground())
        border();
    if (noGlyph)
        DrawGlyphEmptyImage(control, dc, r, brush, fits, paintType, selected, down, pressed);
    else
        DrawGlyphImage(control, dc, brush, fits, r, glyphRect, glyph, images, imageIndex, selected, down,
            pressed, flagFive, flagSix, dropDown, paintType);
    if (!IsNativeBackground())
        border();
}

// The base look of a menu entry, until a style draws its own: the row in the menu colour (the
// highlight when selected), the glyph in the column as high as the row, and the caption after it.
void P::DrawGlyphAndTextInSubMenu(
    TdxBarItemControl* control, HDC dc, RECT& r, bool selected, bool showGlyph, bool down) const
{
    // System colour brushes from GetSysColorBrush belong to the system and are not deleted here.
    const win::HBRUSH brush = win::GetSysColorBrush(selected ? win::COLOR_HIGHLIGHT : win::COLOR_MENU);
    // An entry that is not selected lets the menu's background picture show through.
    DrawBackground(control, dc, r, brush, selected);
    const int textSize = TextSizeOf(control);
    if (showGlyph && ImageExistsOf(control)) {
        // The glyph cell is square, as wide as the row is high, and starts at the row's left edge.
        const RECT cell { r.left, r.top, r.left + (r.bottom - r.top), r.bottom };
        DrawGlyph(control, cell, nullptr, ptMenu, false, selected, down, false, false, false, false, false);
    }
    RECT text = r;
    // The caption begins textSize + 2 pixels from the row's left edge, whether or not a glyph was
    // drawn.
    text.left += textSize + 2;
    // Alignment 0 is DT_LEFT. The caption is horizontal, unclipped and never flat.
    DrawItemText(control, dc, CaptionOf(control), text, 0, EnabledOf(control), selected, false, false, false);
}

void P::DrawItemText(TdxBarItemControl* control, HDC dc, const std::string& text, RECT r, int alignment,
    bool enabled, bool selected, bool vertical, bool clip, bool flatAllowed) const
{
    DrawCaptionText(this, control, dc, text, r, alignment, enabled, selected, vertical, clip, flatAllowed);
}

void P::DrawLowered(TdxBarItemControl* /*control*/, HDC /*dc*/, RECT& /*r*/) const { }

void P::DrawStaticBorder(
    TdxBarItemControl* control, HDC dc, RECT& r, int borderWidth, TdxBarStaticBorderStyle style) const
{
    (void)control;
    // Bump draws two nested edges and shrinks r by 2 regardless of borderWidth. sbsNone leaves r
    // unchanged. Every other style draws one edge and then shrinks r by borderWidth.
    switch (style) {
    case sbsNone:
        return;
    case sbsBump:
        win::DrawEdge(dc, &r, win::BDR_RAISEDINNER, win::BF_RECT);
        win::InflateRect(&r, -1, -1);
        win::DrawEdge(dc, &r, win::BDR_SUNKENOUTER, win::BF_RECT);
        win::InflateRect(&r, -1, -1);
        return;
    case sbsLowered:
        win::DrawEdge(dc, &r, win::BDR_SUNKENOUTER, win::BF_RECT);
        break;
    case sbsRaised:
        win::DrawEdge(dc, &r, win::BDR_RAISEDINNER, win::BF_RECT);
        break;
    case sbsEtched:
        win::DrawEdge(dc, &r, win::EDGE_ETCHED, win::BF_RECT);
        break;
    }
    win::InflateRect(&r, -borderWidth, -borderWidth);
}

// The plain look stands in for the three-dimensional one: a small button (the colour combo's
// custom-colour button, a spin button) flat on the bar, raised while selected and sunken while down.
void P::FrameAndFillRect(
    TdxBarItemControl* control, HDC dc, RECT& r, bool /*enabled*/, bool selected, bool down) const
{
    // A selected button gets a raised edge, or a sunken one while down. Otherwise its ring is
    // framed in the item brush so it disappears into the bar. r comes back inset by one pixel and
    // filled.
    const HBRUSH fill = ItemBrushOf(control);
    if (selected)
        win::DrawEdge(dc, &r, down ? win::BDR_SUNKENOUTER : win::BDR_RAISEDINNER, win::BF_RECT);
    else
        win::FrameRect(dc, &r, fill);
    win::InflateRect(&r, -1, -1);
    win::FillRect(dc, &r, fill);
}

void P::GetArrowParams(TdxBarItemControl* control, TdxBarPaintType /*paintType*/, bool /*enabled*/,
    bool /*selected*/, bool /*droppedDown*/, HBRUSH& brush, int& colorIndex) const
{
    // The arrow background and colour do not depend on state in this painter.
    brush = ItemBrushOf(control);
    colorIndex = win::COLOR_BTNTEXT;
}

HBRUSH P::GlyphBkgndBrush(TdxBarItemControl* control, TdxBarPaintType /*paintType*/, bool /*noGlyph*/,
    bool /*selected*/, bool /*down*/, bool /*pressed*/, bool /*flagFive*/, bool /*flagSix*/,
    bool /*dropDown*/) const
{
    // Every glyph cell state uses the item's own brush.
    return ItemBrushOf(control);
}

int P::GlyphDownShift(TdxBarItemControl* /*control*/) const
{
    // Zero, so glyphs of down items do not move.
    return 0;
}

int P::GlyphDrawDownedShift(TdxBarItemControl* /*control*/, bool /*down*/) const
{
    return 0;
}

int P::LoweredBorderSize(TdxBarItemControl* /*control*/) const
{
    return 0;
}

int P::TextAreaOffset(TdxBarItemControl* control) const
{
    // Inside a submenu, the text area starts textSize + 1 pixels in. On a toolbar it starts at the
    // edge.
    return IsInSubMenu(control) ? TextSizeOf(control) + 1 : 0;
}

void P::DrawQuickCustItemFrame(
    TdxBarItemControl* control, HDC dc, RECT& cell, RECT& rest, bool selected) const
{
    (void)control;
    (void)dc;
    (void)selected;
    // The cell becomes a square of the row's height at its left, and rest begins where the cell
    // ends. Only those two edges are changed.
    cell.right = cell.left + (cell.bottom - cell.top);
    rest.left = cell.right;
}

void P::DrawQuickCustItemFrameSelected(TdxBarItemControl* /*control*/, HDC /*dc*/, const RECT& /*cell*/,
    const RECT& /*rest*/, bool /*selected*/) const
{
}

void P::CorrectButtonControlDefaultHeight(int& /*height*/) const { }

void P::CorrectButtonControlDefaultWidth(TdxBarItemControl* /*control*/, int& /*width*/) const { }

void P::DrawButtonControlArrow(TdxBarItemControl* /*control*/, HDC /*dc*/, RECT /*r*/, HBRUSH /*brush*/,
    int /*colorIndex*/, bool /*selected*/, bool /*pressed*/, bool /*droppedDown*/, bool /*dropDownEnabled*/,
    bool /*hasDropDownMenu*/, TdxBarPaintType /*paintType*/) const
{
}

void P::OffsetCaptionBounds(TdxBarItemControl* /*control*/, bool /*pressed*/, RECT& /*r*/) const { }

void P::OffsetEllipsisBounds(TdxBarItemControl* /*control*/, bool pressed, RECT& r) const
{
    // Pressed ellipsis dots move one pixel right and down, while captions stay in place.
    if (pressed)
        win::OffsetRect(&r, 1, 1);
}

void P::ComboControlDrawArrow(
    TdxBarItemControl* control, HDC dc, RECT r, bool selected, TdxBarPaintType paintType) const
{
    // The plain look stands in for the three-dimensional one: a raised arrow button.
    TCustomdxBarControl* bar = BarWindowOf(control);
    // For a control that is not a combo, the arrow rectangle is still drawn but not stored, and
    // droppedDown is false.
    auto* combo = dynamic_cast<TCustomdxBarComboControl*>(control);
    // The arrow column takes the bar's combo arrow width from the right edge. Without a bar, the
    // rectangle is empty.
    RECT a { r.right - (bar ? bar->ComboBoxArrowWidth() : 0), r.top, r.right, r.bottom };
    if (combo)
        combo->SetArrowRect(a);
    const bool enabled = EnabledOf(control);
    const bool droppedDown = combo && combo->DroppedDown();
    HBRUSH brush {};
    int colorIndex = win::COLOR_BTNTEXT;
    ComboControlGetArrowParams(control, paintType, enabled, selected, droppedDown, brush, colorIndex);
    HBRUSH frame;
    // A selected, enabled arrow gets a raised edge, or a sunken one while dropped down. Otherwise
    // it is framed in the highlight colour, or in the item brush when disabled.
    if (selected && enabled) {
        win::DrawEdge(dc, &a, droppedDown ? win::BDR_SUNKENOUTER : win::BDR_RAISEDINNER, win::BF_RECT);
        frame = ItemBrushOf(control);
    } else {
        frame = enabled ? win::GetSysColorBrush(win::COLOR_BTNHIGHLIGHT) : ItemBrushOf(control);
        win::FrameRect(dc, &a, frame);
    }
    // The one-pixel column just left of the arrow is filled with the frame brush, which separates
    // the arrow from the text area.
    const RECT column { a.left - 1, a.top, a.left, a.bottom };
    win::FillRect(dc, &column, frame);
    win::InflateRect(&a, -1, -1);
    win::FillRect(dc, &a, brush);
    if (droppedDown)
        win::OffsetRect(&a, 1, 1);
    // The arrow is half the inner width and is forced odd so its apex sits on a whole pixel. For
    // an inner width of 12, w goes from 6 to 7; for a box from 0 to 20 high, y = (20 − 3) / 2 = 8.
    int w = (a.right - a.left) / 2;
    if (w % 2 == 0)
        ++w;
    const int x = (a.left + a.right - w) / 2;
    const int y = (a.top + a.bottom - w / 2) / 2;
    // A disabled arrow is engraved: highlight one pixel down and right, then shadow in place.
    if (enabled) {
        ComboControlDrawOneArrow(control, dc, x, y, w, colorIndex);
    } else {
        ComboControlDrawOneArrow(control, dc, x + 1, y + 1, w, win::COLOR_BTNHIGHLIGHT);
        ComboControlDrawOneArrow(control, dc, x, y, w, win::COLOR_BTNSHADOW);
    }
}

void P::ComboControlGetArrowParams(TdxBarItemControl* control, TdxBarPaintType paintType, bool enabled,
    bool selected, bool droppedDown, HBRUSH& brush, int& colorIndex) const
{
    // Combo arrows take the same brush and colour as other item arrows.
    GetArrowParams(control, paintType, enabled, selected, droppedDown, brush, colorIndex);
}

void P::DropDownListBoxDrawBorder(TdxBarManager* /*manager*/, HDC /*dc*/, const RECT& /*r*/) const { }

int P::SubItemControlCaptionOffset(TdxBarItemControl* control) const
{
    TCustomdxBarControl* bar = BarWindowOf(control);
    // Minus half the bar font's Height. For a Height of −12 this gives 6, and without a bar it
    // gives 0.
    return bar ? -bar->Canvas()->Font()->Height() / 2 : 0;
}

int P::SubItemControlDefaultHeight(TdxBarItemControl* control) const
{
    const int textSize = TextSizeOf(control);
    // Submenu entries are one text row high.
    if (IsInSubMenu(control))
        return textSize;
    const TdxBarToolbarPainterSite& site = ToolbarSiteOf(BarWindowOf(control));
    const TdxBarManager* manager = ManagerOf(control);
    const bool showCaption = ShowsCaptionOf(control);
    int h = 0;
    // A toolbar item with an image, or without a caption, takes the button size across the bar. A
    // captioned item is never lower than textSize. For example, a button height of 22 with
    // textSize 18 gives 22, and a captioned item with no image gives 18.
    if (manager && (ImageExistsOf(control) || !showCaption))
        h = site.IsVertical() ? manager->ButtonWidth() : manager->ButtonHeight();
    if (h == 0 || (showCaption && h < textSize))
        return textSize;
    return h;
}

int P::SubItemControlDefaultWidth(TdxBarItemControl* control) const
{
    TCustomdxBarControl* bar = BarWindowOf(control);
    if (!bar)
        return 0;
    win::SIZE extent {};
    const std::string text = GetTextOf(CaptionOf(control));
    win::GetTextExtentPoint32A(bar->Canvas()->Handle(), text, static_cast<int>(text.size()), &extent);
    // Inside a submenu, the width is the caption plus two text sizes plus 3. For example, a
    // caption 40 wide with TextSize 20 gives 83.
    if (IsInSubMenu(control))
        return extent.cx + 2 * bar->TextSize() + 3;
    const TdxBarToolbarPainterSite& site = ToolbarSiteOf(bar);
    const TdxBarManager* manager = ManagerOf(control);
    const bool showCaption = ShowsCaptionOf(control);
    // A caption-only item adds the caption offset on both sides. Otherwise the button size is
    // added, plus 4 pixels when a caption follows the image.
    int w = showCaption ? extent.cx : 0;
    if (!ImageExistsOf(control) && showCaption)
        w += 2 * SubItemControlCaptionOffset(control);
    else {
        if (manager)
            w += site.IsVertical() ? manager->ButtonHeight() : manager->ButtonWidth();
        if (showCaption)
            w += 4;
    }
    // Outside the main menu, half a text size is reserved for the drop-down arrow that
    // SubItemControlDraw adds. For example, a caption-only item 40 wide with a font Height of −12
    // and TextSize 20 gives 40 + 12 + 10 = 62.
    if (!site.IsMainMenu())
        w += bar->TextSize() / 2;
    return w;
}

void P::SubItemControlDraw(
    TdxBarItemControl* control, HDC dc, RECT r, bool selected, bool down, TdxBarPaintType paintType) const
{
    const int textSize = TextSizeOf(control);
    const bool enabled = EnabledOf(control);
    // A menu entry reuses the submenu row drawing and adds a right arrow inside the last textSize
    // pixels of the row.
    if (paintType == ptMenu) {
        RECT entry = r;
        DrawGlyphAndTextInSubMenu(control, dc, entry, selected, true, false);
        const int size = ArrowSizeOf(control);
        r.left = r.right - textSize + size;
        DrawLargeItemArrow(dc, r, atRight, size, selected, enabled, false);
        return;
    }
    const TdxBarToolbarPainterSite& site = ToolbarSiteOf(BarWindowOf(control));
    const TdxBarManager* manager = ManagerOf(control);
    // The glyph is drawn with dropDown set, but with this painter GlyphBkgndBrush ignores it.
    DrawGlyph(control, r, nullptr, paintType, false, selected, down, false, false, false, true, false);
    const bool showCaption = ShowsCaptionOf(control);
    RECT text = r;
    // The caption starts after the button cell when there is an image, and otherwise after the
    // caption offset. The offset runs along x on horizontal bars and along y on vertical ones.
    if (ImageExistsOf(control) || !showCaption) {
        if (manager) {
            if (paintType == ptHorz)
                text.left += manager->ButtonWidth();
            else
                text.top += manager->ButtonHeight();
        }
    } else if (paintType == ptHorz)
        text.left += SubItemControlCaptionOffset(control);
    else
        text.top += SubItemControlCaptionOffset(control);
    if (down && !IsMenuItem(control))
        win::OffsetRect(&text, 1, 1);
    if (showCaption)
        DrawItemText(control, dc, CaptionOf(control), text, 0, enabled, IsMenuItem(control) && selected,
            paintType == ptVert, false, false);
    // Main menu items get no drop-down arrow.
    if (site.IsMainMenu())
        return;
    const int size = ArrowSizeOf(control) - 1;
    const int fontHeight = FontHeightOf(control);
    // The arrow's rectangle starts half a text size minus half a font height before the far end.
    // For example, textSize 20 and fontHeight 12 give r.right − 4.
    if (paintType == ptHorz) {
        r.left = r.right - textSize / 2 + fontHeight / 2;
        DrawLargeItemArrow(dc, r, atDown, size, false, enabled, false);
    } else {
        r.top = r.bottom - textSize / 2 + fontHeight / 2;
        DrawLargeItemArrow(dc, r, atRight, size, false, enabled, false);
    }
}

void P::EditDrawInterior(TdxBarItemControl* control, TdxBarEdit* item, vcl::TCanvas* canvas, const RECT& r,
    TdxBarItemLink* link) const
{
    (void)control;
    // The whole rectangle is filled with the canvas brush, and the text is inset by 2 pixels
    // horizontally.
    RECT rect = r;
    canvas->FillRect(rect);
    win::InflateRect(&rect, -2, 0);
    EditOffsetInteriorRect(rect);
    const HDC dc = canvas->Handle();
    // The edited text while this link's field has the focus.
    const bool edited = item && link && item->GetFocusedItemLink() == link;
    // With no item, only the fill is drawn.
    const std::string text = item ? (edited ? item->GetCurText() : item->Text()) : std::string();
    win::SetBkMode(dc, win::TRANSPARENT);
    // DT_NOPREFIX shows any '&' in the field's text as it is instead of underlining.
    win::DrawTextA(dc, text, -1, &rect, win::DT_NOPREFIX);
    win::SetBkMode(dc, win::OPAQUE);
}

void P::CustomComboDrawItem(TdxBarItem* combo, vcl::TCanvas* canvas, int index, const RECT& r,
    unsigned /*state*/, bool /*flag*/) const
{
    // The row is filled first so the text draws over a clean background, starting 2 pixels in.
    canvas->FillRect(r);
    canvas->TextOut(r.left + 2, r.top, ComboTextOf(combo, index));
}

int P::EditControlCaptionWidth(TdxBarItemControl* control, int textWidth) const
{
    (void)control;
    // Six pixels match the caption layout in EditControlDrawCaption: 2 before the text and a
    // 4-pixel gap after it.
    return textWidth + 6;
}

void P::EditControlDrawBorder(
    TdxBarItemControl* control, HDC dc, RECT& r, TdxBarPaintType /*paintType*/, bool selected) const
{
    // Two nested rings are drawn, and r comes back two pixels smaller on each side. The outer ring
    // is sunken when selected and otherwise painted from the background.
    const bool nonRecent = NonRecentOf(control);
    if (selected)
        win::DrawEdge(dc, &r, win::BDR_SUNKENOUTER, win::BF_RECT);
    else
        DrawBackgroundFrameRect(control, dc, r, ItemBrushOf(control), nonRecent);
    win::InflateRect(&r, -1, -1);
    const bool enabled = EnabledOf(control);
    const HBRUSH brush = enabled ? ItemBrushOf(control) : win::GetSysColorBrush(win::COLOR_BTNHIGHLIGHT);
    // The inner ring is solid when selected, non-recent or disabled, and uses the highlight colour
    // when disabled.
    DrawBackgroundFrameRect(control, dc, r, brush, selected || nonRecent || !enabled);
    win::InflateRect(&r, -1, -1);
}

void P::EditControlDrawCaption(
    TdxBarItemControl* control, HDC dc, RECT& r, TdxBarPaintType paintType, bool selected) const
{
    // The caption is measured without its marks but drawn with them, so DrawText's prefix handling
    // underlines the letter.
    const std::string caption = CaptionOf(control);
    const std::string text = GetTextOf(caption);
    win::SIZE extent {};
    win::GetTextExtentPoint32A(dc, text, static_cast<int>(text.size()), &extent);
    RECT cp = r;
    cp.right = cp.left + 2 + extent.cx;
    // r is advanced past the caption and a 4-pixel gap. The gap is painted separately in the item
    // brush.
    r.left = cp.right + 4;
    const bool menu = paintType == ptMenu;
    const HBRUSH brush = menu && selected ? ToolbarSelBrushOf(BarWindowOf(control)) : ItemBrushOf(control);
    DrawBackground(control, dc, cp, brush, menu && (selected || NonRecentOf(control)));
    // Alignment 2 is DT_RIGHT, so the text ends at the right edge of its box. Selected colours are
    // used only in menus.
    DrawItemText(control, dc, caption, cp, 2, EnabledOf(control), selected && menu, false, false, false);
    const RECT gap { cp.right, cp.top, r.left, cp.bottom };
    DrawBackground(control, dc, gap, ItemBrushOf(control), menu && NonRecentOf(control));
}

void P::EditControlDrawTextField(TdxBarItemControl* control, HDC dc, const RECT& r, bool /*flag*/) const
{
    TCustomdxBarControl* bar = BarWindowOf(control);
    if (!bar)
        return;
    COLORREF text = 0, background = 0;
    GetEditColors(control, text, background);
    win::SetTextColor(dc, text);
    win::HRGN saved;
    bool hadRgn = false;
    SaveClipRgn(dc, saved, hadRgn);
    // Drawing is clipped to the field, and the earlier clip is restored at the end.
    win::IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    vcl::TCanvas* canvas = bar->Canvas();
    canvas->Font()->SetColor(static_cast<TColor>(text));
    canvas->Brush()->SetColor(static_cast<TColor>(background));
    canvas->Brush()->SetStyle(vcl::bsSolid);
    canvas->Handle();
    // When the window site has an edit font, it is selected into dc. The previous object is put
    // back afterwards only when it is a font.
    const win::HFONT editFont = WindowSiteOf(bar).EditFontHandle();
    const win::HGDIOBJ previous = editFont ? win::SelectObject(dc, editFont) : win::HGDIOBJ();
    // The edit item's own interior: a plain edit shows its text, a combo its current string.
    TdxBarItemLink* link = control ? control->ItemLink() : nullptr;
    // A TdxBarEdit item draws its own interior. Any other item falls back to this painter's
    // interior with no item, which gives a filled field with no text.
    if (auto* edit = dynamic_cast<TdxBarEdit*>(control ? control->Item() : nullptr))
        edit->DrawInterior(control, canvas, r, link);
    else
        EditDrawInterior(control, nullptr, canvas, r, link);
    if (previous && win::GetObjectType(previous) == win::OBJ_FONT)
        win::SelectObject(dc, previous);
    RestoreClipRgn(dc, saved, hadRgn);
}

unsigned P::EditControlES_Style() const
{
    // ES_AUTOHSCROLL lets the edit window scroll its text sideways as it grows.
    return win::ES_AUTOHSCROLL;
}

void P::EditControlPrepareEditWnd(TdxBarItemControl* /*control*/, win::HWND /*editWnd*/) const { }

void P::EditControlUpdateWndText(TdxBarItemControl* control, win::HWND editWnd, bool flag) const
{
    (void)control;
    (void)flag;
    // EM_SETSEL with 0 and −1 selects the whole text of the edit window.
    win::SendMessage(editWnd, win::EM_SETSEL, 0, -1);
}

void P::ColorComboDrawCustomButton(
    TdxBarItemControl* control, HDC dc, RECT r, RECT& buttonRect, bool selected, bool pressed) const
{
    const HBRUSH itemBrush = ItemBrushOf(control);
    // The background ring is painted twice, the second time inset only vertically, and then the
    // button sits one pixel further in. buttonRect reports that button rectangle back to the
    // caller.
    DrawBackgroundFrameRect(control, dc, r, itemBrush, false);
    win::InflateRect(&r, 0, -1);
    DrawBackgroundFrameRect(control, dc, r, itemBrush, false);
    win::InflateRect(&r, -1, -1);
    buttonRect = r;
    const bool enabled = EnabledOf(control);
    FrameAndFillRect(control, dc, r, enabled, selected, pressed);
    // The dots are squares one seventh of the button's inner width. For an inner width of 21, w is
    // 3: the dots start 3, 9 and 15 pixels in and sit 3 pixels above the bottom.
    const int w = (r.right - r.left) / 7;
    r.right = r.left;
    r.bottom -= w;
    r.top = r.bottom - w;
    OffsetEllipsisBounds(control, pressed, r);
    for (int i = 0; i < 3; ++i) {
        r.left = r.right + w;
        r.right = r.left + w;
        // Under the high-contrast white scheme, the dots of a selected button use the face colour.
        if (enabled)
            win::FillRect(dc, &r,
                win::SysColorPseudoBrush(lookandfeel::IsHighContrastWhite() && selected
                        ? win::COLOR_BTNFACE
                        : win::COLOR_BTNTEXT));
        else
            DrawDisabledShadowRect(control, dc, r);
    }
}

void P::SysPanelCalcSize(vcl::TWinControl* popup, RECT& r, lookandfeel::TdxCorner& corner, TdxBarItem* item,
    bool showSysPanel) const
{
    // The popup's one-pixel border is always taken off first. The system panel is reserved only
    // when it is shown and all the windows have handles.
    win::InflateRect(&r, -1, -1);
    if (!showSysPanel || !item || !popup)
        return;
    TdxBarItemLink* link = item->GetCurItemLink();
    TdxBarItemControl* control = link ? link->Control() : nullptr;
    TCustomdxBarControl* bar = BarWindowOf(control);
    if (!bar || !bar->HandleAllocated() || !popup->HandleAllocated())
        return;
    RECT popupRect {};
    // The popup's screen rectangle is mapped into the bar's client coordinates. A null source
    // window means screen coordinates.
    win::GetWindowRect(popup->Handle(), &popupRect);
    win::MapWindowPoints(win::HWND(), bar->WindowHandle(), reinterpret_cast<win::POINT*>(&popupRect), 2);
    corner = lookandfeel::GetCornerForRects(control->ItemRect(), popupRect);
    // Bottom corners put the panel at the bottom of the popup; every other corner puts it at the
    // top.
    if (corner == lookandfeel::coBottomLeft || corner == lookandfeel::coBottomRight)
        r.bottom -= SysPanelSize();
    else
        r.top += SysPanelSize();
}

void P::SysPanelDraw(win::HWND popup, bool showSysPanel, bool closeButtonHot, bool closeButtonPressed,
    RECT& closeButtonRect, RECT& gripRect, lookandfeel::TdxCorner corner) const
{
    dxBarPopupNCPaint(
        popup, showSysPanel, false, closeButtonHot, closeButtonPressed, closeButtonRect, gripRect, corner);
}

int P::SysPanelSize() const
{
    return lookandfeel::dxDropDownNCHeight();
}

void P::DateNavigatorDrawButton(
    TdxBarItem* item, HDC dc, RECT r, const std::string& caption, bool pressed) const
{
    (void)item;
    // A pushed button uses the system frame control and shifts the caption by one pixel. Otherwise
    // a raised border is drawn from four polylines: an outer dark bottom-right edge, an outer face
    // top-left edge, an inner shadow bottom-right edge and an inner highlight top-left edge.
    int shift = 0;
    if (pressed) {
        win::DrawFrameControl(dc, &r, win::DFC_BUTTON, win::DFCS_BUTTONPUSH | win::DFCS_PUSHED);
        shift = 1;
    } else {
        auto line = [dc](int color, std::initializer_list<win::POINT> points) {
            DrawPolyline(dc, win::GetSysColor(color), points);
        };
        line(win::COLOR_BTNTEXT,
            { { r.left, r.bottom - 1 }, { r.right - 1, r.bottom - 1 }, { r.right - 1, r.top } });
        line(win::COLOR_BTNFACE, { { r.right - 1, r.top }, { r.left, r.top }, { r.left, r.bottom - 1 } });
        line(win::COLOR_BTNSHADOW,
            { { r.left + 1, r.bottom - 2 }, { r.right - 2, r.bottom - 2 }, { r.right - 2, r.top + 1 } });
        line(win::COLOR_BTNHIGHLIGHT,
            { { r.left + 1, r.bottom - 3 }, { r.left + 1, r.top + 1 }, { r.right - 2, r.top + 1 } });
        // Paints the inner top-right pixel in the face colour where the inner shadow and highlight
        // lines meet.
        win::SetPixel(dc, r.right - 2, r.top + 1, win::GetSysColor(win::COLOR_BTNFACE));
    }
    // The caption is inset 2 pixels inside the border and drawn opaque, so it covers the face.
    win::InflateRect(&r, -2, -2);
    DateNavigatorDrawButtonCaption(dc, r, shift, caption, true);
}

TColor P::DateNavigatorHeaderColor() const
{
    return vcl::clBtnFace;
}

void P::SpinEditControlDrawButton(TdxBarItemControl* control, HDC dc, const RECT& r, int arrowWidth,
    int arrowHeight, int upPartHeight, bool selected, TdxBarSpinEditButton button,
    TdxBarSpinEditButton activeButton, bool pressed) const
{
    RECT b = r;
    // The up button takes the top upPartHeight pixels, and the down button takes the rest.
    if (button == sbUp)
        b.bottom = r.top + upPartHeight;
    else
        b.top = r.top + upPartHeight;
    // Only the active button shows as down, and only while pressed.
    const bool down = button == activeButton && pressed;
    const bool enabled = EnabledOf(control);
    RECT frame = b;
    FrameAndFillRect(control, dc, frame, enabled, selected, down);
    int x = b.left + arrowHeight;
    // An up arrow's base sits near its box's bottom because its apex rises from y. For example, a
    // box from 0 to 10 with arrowHeight 4 gives y = 3 + 3 = 6 for the up arrow and 3 for the down
    // arrow.
    int y = (b.top + b.bottom - arrowHeight) / 2 + (button == sbUp ? arrowHeight - 1 : 0);
    if (down) {
        ++x;
        ++y;
    }
    if (enabled)
        SpinEditControlDrawOneArrow(dc, x, y, arrowWidth, arrowHeight, win::COLOR_BTNTEXT, button);
    else {
        SpinEditControlDrawOneArrow(
            dc, x + 1, y + 1, arrowWidth, arrowHeight, win::COLOR_BTNHIGHLIGHT, button);
        SpinEditControlDrawOneArrow(dc, x, y, arrowWidth, arrowHeight, win::COLOR_BTNSHADOW, button);
    }
}

void P::SpinEditControlDrawFrame(TdxBarItemControl* control, HDC dc, RECT& r) const
{
    const HBRUSH brush = ItemBrushOf(control);
    // One-pixel columns at the left and right are painted from the background, and r comes back
    // one pixel narrower on each side.
    DrawBackground(control, dc, RECT { r.left, r.top, r.left + 1, r.bottom }, brush, false);
    DrawBackground(control, dc, RECT { r.right - 1, r.top, r.right, r.bottom }, brush, false);
    win::InflateRect(&r, -1, 0);
}

COLORREF P::ProgressControlBarBrushColor() const
{
    return win::GetSysColor(win::COLOR_HIGHLIGHT);
}

int P::ProgressControlBarHeight(TdxBarItemControl* control) const
{
    (void)control;
    return 12;
}

void P::ProgressControlDrawBar(TdxBarItemControl* control, HDC dc, const RECT& r, TColor color,
    TdxBarPaintType paintType, bool solid, int position, int min, int max) const
{
    const bool vertical = paintType == ptVert;
    // lo and hi run along the bar's length. For example, lo 0, hi 100, range 0 to 200 and position
    // 50 give end = 0 + 100·50/200 = 25.
    const int lo = vertical ? r.top : r.left;
    const int hi = vertical ? r.bottom : r.right;
    // A range of zero width (Min = Max) shows an empty bar instead of dividing by zero; a
    // position outside the range stays inside the rectangle.
    const int end
        = max == min ? lo : std::clamp(lo + rtl::MulDiv(hi - lo, position - min, max - min), lo, hi);
    auto part = [&](int from, int to) {
        return vertical ? RECT { r.left, from, r.right, to } : RECT { from, r.top, to, r.bottom };
    };
    const HBRUSH background = ItemBrushOf(control);
    // The bar brush is created for each call and deleted at the end, after its last use.
    const win::HBRUSH bar = win::CreateSolidBrush(vcl::ColorToRGB(color));
    if (solid) {
        const RECT filled = part(lo, end);
        win::FillRect(dc, &filled, bar);
    } else {
        // Each step advances by at least the gap, so a thin bar still ends.
        const int block = std::max(0, rtl::MulDiv(vertical ? r.right - r.left : r.bottom - r.top, 2, 3));
        for (int at = lo; at < end;) {
            const RECT filled = part(at, std::min(at + block, end));
            win::FillRect(dc, &filled, bar);
            at = std::min(at + block, end);
            const RECT gap = part(at, std::min(at + 2, end));
            DrawBackground(control, dc, gap, background, false);
            at = std::min(at + 2, end);
        }
    }
    // The unfilled part from end to hi is painted from the background.
    const RECT rest = part(end, hi);
    DrawBackground(control, dc, rest, background, false);
    win::DeleteObject(bar);
}

int P::ProgressControlIndent(TdxBarItemControl* /*control*/) const
{
    return 0;
}

HBRUSH P::InPlaceSubItemControlBrush() const
{
    return win::GetSysColorBrush(win::COLOR_BTNSHADOW);
}

void P::InPlaceSubItemControlDrawInMenu(
    TdxBarItemControl* control, HDC dc, bool selected, bool expanded, RECT r) const
{
    TCustomdxBarControl* bar = BarWindowOf(control);
    const RECT bottom { r.left, r.bottom - 1, r.right, r.bottom };
    // The bottom pixel row is painted in the item brush. The rest of the row gets the selection
    // brush when selected and the shadow brush otherwise.
    win::FillRect(dc, &bottom, ItemBrushOf(control));
    RECT rest = r;
    --rest.bottom;
    win::FillRect(dc, &rest, selected ? ToolbarSelBrushOf(bar) : InPlaceSubItemControlBrush());
    r.left += 5;
    // The caption is drawn in enabled, selected colours, and flat only when selected.
    DrawItemText(control, dc, CaptionOf(control), r, 0, true, true, false, false, selected);
    if (!EnabledOf(control))
        return;
    const int a = ArrowSizeOf(control);
    // Disabled entries show no arrow. An expanded entry shows a down arrow at the start of the
    // last textSize pixels; a collapsed one shows a right arrow moved right by the arrow size.
    r.left = expanded ? r.right - TextSizeOf(control) : r.right - TextSizeOf(control) + a;
    DrawLargeItemArrow(dc, r, expanded ? atDown : atRight, a, true, true, false);
}

void P::SpinEditControlDrawOneArrow(
    HDC dc, int x, int y, int width, int /*height*/, int colorIndex, TdxBarSpinEditButton button)
{
    // d puts an up arrow's apex above its base and a down arrow's below. For a width of 7, the
    // apex is 3 pixels from the base.
    const int d = button == sbUp ? 1 : -1;
    const win::POINT points[3] = { { x, y }, { x + width - 1, y }, { x + width / 2, y - (width * d) / 2 } };
    FillTriangle(dc, points, win::GetSysColor(colorIndex));
}

} // namespace bars
