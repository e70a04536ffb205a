// The Office 11 painter's operations on item controls: glyph cells with gradient selected and
// pressed states, menu entries over the glyph column gradient, text and arrow colours of the
// colour scheme, drop-down and combo parts, edit frames and captions.

#include "bars/dxBarOffice11Painter.h"

#include "bars/BarDrawRoutines.h"
#include "bars/BarPainterAccess.h"
#include "bars/BarPainterShapes.h"
#include "bars/TransparentDraw.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarButtonControl.h"
#include "bars/dxBarComboControl.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarItem.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarSubMenuControl.h"
#include "bars/dxBarToolbarControl.h"
#include "bars/dxBarXPPainter.h"
#include "lookandfeel/dxOffice11.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Text.h"
#include "platform/base/Rects.h"
#include "platform/base/SysColors.h"

namespace bars {

using O = TdxBarItemControlOffice11Painter;
using namespace lookandfeel;
using win::RECT;
using HBRUSH = win::HBRUSH;
using HDC = win::HDC;
using COLORREF = win::COLORREF;
using vcl::TColor;

namespace {

// Used for selected text and arrows under the high-contrast white scheme.
constexpr COLORREF kOffice11White = 0xFFFFFF;

bool Office11InVerticalToolbar(const TdxBarItemControl* control)
{
    // True only for a toolbar bar control whose site is vertical; every other bar window counts as
    // horizontal, which sets the gradient direction.
    const TCustomdxBarControl* bar = BarWindowOf(control);
    return dynamic_cast<const TdxBarControl*>(bar) && ToolbarSiteOf(bar).IsVertical();
}

} // namespace

const TdxBarItemControlOffice11Painter* TdxBarItemControlOffice11Painter::Painter()
{
    // One function-local static instance is shared by all callers.
    static const TdxBarItemControlOffice11Painter painter;
    return &painter;
}

void O::FrameFlatSelRect(HDC dc, const RECT& r) const
{
    Office11FrameSelectedRect(dc, r);
}

HBRUSH O::StaticBorderBrush(TdxBarItemControl* /*control*/, TdxBarStaticBorderStyle /*style*/) const
{
    // Every control and border style gets the same brush.
    return dxOffice11StaticBorderBrush;
}

void O::DrawGlyphBorder(TdxBarItemControl* control, HDC dc, HBRUSH brush, bool fits, RECT r,
    TdxBarPaintType paintType, bool noGlyph, bool selected, bool down, bool pressed, bool dropDown,
    bool /*dropDownButton*/) const
{
    const bool menu = paintType == ptMenu;
    // A selected, not pressed menu entry without a glyph is just filled with the given brush and
    // gets no frame.
    if (menu && selected && noGlyph && !down) {
        win::FillRect(dc, &r, brush);
        return;
    }
    // solid asks for an opaque background in any highlighted state.
    const bool solid = selected || down || pressed;
    const bool vertical = Office11InVerticalToolbar(control);
    // A pressed control with a menu gradient gets the downed gradient; other highlighted non-menu
    // cells get the selected gradient, with GetSelectedColors told whether pressed or down;
    // everything else, including selected menu glyphs, gets the background. Gradients follow the
    // toolbar orientation.
    if (down && IsMenuGradient(control))
        FillGradientRect(dc, r, dxOffice11MenuDownedColor1, dxOffice11MenuDownedColor2, vertical);
    else if (!menu && (selected || down || pressed)) {
        TColor color1, color2;
        GetSelectedColors(control, pressed || down, selected, color1, color2);
        FillGradientRect(dc, r, color1, color2, vertical);
    } else
        DrawBackground(control, dc, r, brush, solid);
    // A pressed drop-down gets the owner border of its owned bar control. Selected cells and down
    // buttons get the selection frame, and other down states a plain drop-down border.
    // Unhighlighted cells get a background frame only when fits is set.
    if (down || (selected && !menu)) {
        const auto* button = dynamic_cast<const TdxBarButton*>(control ? control->Item() : nullptr);
        if (dropDown && down)
            BarDrawBarControlOwnerBorder(BarWindowOf(control), dc, r, control, OwnedBarControlOf(control));
        else if (selected || (button && button->Down()))
            FrameFlatSelRect(dc, r);
        else
            win::FrameRect(dc, &r, dxOffice11DropDownBorderBrush1);
    } else if (fits)
        DrawBackgroundFrameRect(control, dc, r, brush, solid);
}

void O::DrawGlyphImage(TdxBarItemControl* control, HDC dc, HBRUSH brush, bool fits, RECT r,
    const RECT& glyphRect, vcl::TBitmap* glyph, vcl::TCustomImageList* images, int imageIndex, bool selected,
    bool down, bool pressed, bool /*flagFive*/, bool flagSix, bool /*dropDown*/, TdxBarPaintType paintType) const
{
    // With fits set the image area shrinks by one pixel on each side.
    if (fits)
        win::InflateRect(&r, -1, -1);
    const TdxBarManager* manager = ManagerOf(control);
    // The image list background colour is passed only when a manager exists, otherwise clNone.
    TransparentDraw(dc, brush, r, glyphRect, glyph, images, imageIndex, ImageEnabledOf(control, paintType), flagSix,
        false, selected, down, pressed, false, true, GetFadedColor(BarWindowOf(control)),
        manager ? manager->ImageListBkColor() : vcl::clNone);
}

void O::DrawItemArrow(HDC dc, const RECT& r, TdxArrowType arrowType, bool enabled, bool selected, bool flat) const
{
    // Only atDown is told apart; every other arrow type takes the non-down form.
    Office11DrawItemArrow(dc, r, arrowType == atDown, enabled, selected, flat);
}

void O::DrawLargeItemArrow(
    HDC dc, const RECT& r, TdxArrowType arrowType, int size, bool selected, bool enabled, bool flat) const
{
    Office11DrawLargeItemArrow(dc, r, arrowType == atDown, size, selected, enabled, flat);
}

void O::GetEditColors(TdxBarItemControl* control, COLORREF& textColor, COLORREF& bkColor) const
{
    // Disabled edits take the button face background instead of the window colour.
    if (EnabledOf(control)) {
        textColor = vcl::ColorToRGB(dxOffice11TextEnabledColor);
        bkColor = win::GetSysColor(win::COLOR_WINDOW);
    } else {
        textColor = vcl::ColorToRGB(dxOffice11TextDisabledColor);
        bkColor = win::GetSysColor(win::COLOR_BTNFACE);
    }
}

TColor O::GetFadedColor(TCustomdxBarControl* /*barControl*/) const
{
    // Always the first bar mark colour, whatever the bar.
    return dxOffice11BarMarkColors1[0];
}

void O::GetTextColors(TdxBarItemControl* /*control*/, bool enabled, bool selected, bool flat, COLORREF& first,
    COLORREF& second) const
{
    // Enabled, selected, non-flat text uses the in-place sub item colour, or white under
    // high-contrast white. second always equals first.
    if (enabled && selected && !flat)
        first = IsHighContrastWhite() ? kOffice11White : vcl::ColorToRGB(dxOffice11InPlaceSubItemTextColor);
    else
        first = vcl::ColorToRGB(enabled ? dxOffice11TextEnabledColor : dxOffice11TextDisabledColor);
    second = first;
}

void O::ComboControlDrawOneArrow(
    TdxBarItemControl* /*control*/, HDC dc, int x, int y, int size, int colorIndex) const
{
    // colorIndex holds a COLORREF. The triangle's top edge spans size pixels at y and its apex
    // lies at (x+size/2, y+size/2); for size 7 at (0,0) the corners are (0,0), (6,0) and (3,3).
    FillTriangle(dc, { win::POINT { x, y }, win::POINT { x + size - 1, y }, win::POINT { x + size / 2, y + size / 2 } },
        static_cast<COLORREF>(colorIndex));
}

void O::DrawGlyphAndTextInSubMenu(
    TdxBarItemControl* control, HDC dc, RECT& r, bool selected, bool showGlyph, bool down) const
{
    TCustomdxBarControl* bar = BarWindowOf(control);
    const HBRUSH itemBrush = ItemBrushOf(control);
    const HBRUSH selBrush = ToolbarSelBrushOf(bar);
    // A selected entry is framed in one call; otherwise the ring is repainted piece by piece.
    if (selected)
        FrameFlatSelRect(dc, r);
    else {
        // The ring goes through the menu's background, so the glyph column's gradient shows in it
        // and a selection frame drawn before leaves nothing behind.
        const int x1 = r.left + (r.bottom - r.top) + 1;
        // x1 lies one pixel past a square of the entry's height, splitting the ring into a glyph
        // column part (top, bottom, left) and a text part (top, bottom, right); for a
        // 22-pixel-high entry at left 0, x1 is 23.
        for (const RECT& part : { RECT { r.left, r.top, x1, r.top + 1 }, RECT { r.left, r.bottom - 1, x1, r.bottom },
                 RECT { r.left, r.top + 1, r.left + 1, r.bottom - 1 }, RECT { x1, r.top, r.right, r.top + 1 },
                 RECT { x1, r.bottom - 1, r.right, r.bottom }, RECT { r.right - 1, r.top + 1, r.right, r.bottom - 1 } })
            DrawBackground(control, dc, part, itemBrush, false);
    }
    // Inside the ring the area splits into a square glyph cell, a 2-pixel gap and the text area.
    win::InflateRect(&r, -1, -1);
    const RECT cell { r.left, r.top, r.left + (r.bottom - r.top), r.bottom };
    // noGlyph is passed when no image exists or showGlyph is false.
    DrawGlyph(control, cell, nullptr, ptMenu, !(ImageExistsOf(control) && showGlyph), selected, down, false, false,
        false, false, false);
    const RECT gap { cell.right, r.top, cell.right + 2, r.bottom };
    DrawBackground(control, dc, gap, selected ? selBrush : itemBrush, selected);
    // r is in-out, so the caller gets it back as the text area, shrunk by one pixel and starting 8
    // pixels past the gap.
    r.left = cell.right + 2;
    DrawBackground(control, dc, r, selected ? selBrush : itemBrush, selected);
    r.left += 8;
    DrawItemText(control, dc, CaptionOf(control), r, 0, EnabledOf(control), selected, false, false,
        !IsHighContrastWhite());
}

void O::FrameAndFillRect(
    TdxBarItemControl* control, HDC dc, RECT& r, bool enabled, bool selected, bool down) const
{
    TCustomdxBarControl* bar = BarWindowOf(control);
    HBRUSH fill;
    // Selected: the selection frame, then the selection brush or its downed variant when down.
    // Enabled: a frame in the item brush around the owner-control fill. Disabled: a frame in the
    // disabled text colour on button face.
    if (selected) {
        FrameFlatSelRect(dc, r);
        fill = down ? ToolbarDownedSelBrushOf(bar) : ToolbarSelBrushOf(bar);
    } else if (enabled) {
        win::FrameRect(dc, &r, ItemBrushOf(control));
        fill = dxOffice11OwnerControlDownedBrush;
    } else {
        FrameRectByColor(dc, r, dxOffice11TextDisabledColor);
        fill = win::GetSysColorBrush(win::COLOR_BTNFACE);
    }
    // r is narrowed by the one-pixel frame and left that way for the caller.
    win::InflateRect(&r, -1, -1);
    win::FillRect(dc, &r, fill);
}

void O::GetArrowParams(TdxBarItemControl* control, TdxBarPaintType /*paintType*/, bool enabled, bool selected,
    bool droppedDown, HBRUSH& brush, int& colorIndex) const
{
    // Disabled arrows use the disabled text colour on button face, whatever the selection.
    if (!enabled) {
        colorIndex = static_cast<int>(vcl::ColorToRGB(dxOffice11TextDisabledColor));
        brush = win::GetSysColorBrush(win::COLOR_BTNFACE);
        return;
    }
    COLORREF color = vcl::ColorToRGB(dxOffice11TextEnabledColor);
    if (selected) {
        // High-contrast white wins; the highlight text colour for a dropped-down arrow applies
        // only outside the XP standard scheme.
        if (IsHighContrastWhite())
            color = kOffice11White;
        else if (droppedDown && !IsXPStandardScheme())
            color = vcl::ColorToRGB(vcl::clHighlightText);
        TCustomdxBarControl* bar = BarWindowOf(control);
        brush = droppedDown ? ToolbarDownedSelBrushOf(bar) : ToolbarSelBrushOf(bar);
    } else
        brush = ItemBrushOf(control);
    // The COLORREF is returned as an int, matching the cast back in ComboControlDrawOneArrow.
    colorIndex = static_cast<int>(color);
}

bool O::IsItemTextSelectedInverted() const
{
    // Under the XP standard scheme selected text is never inverted; other schemes follow the flat
    // painter.
    return IsXPStandardScheme() ? false : TdxBarItemControlFlatPainter::IsItemTextSelectedInverted();
}

void O::FrameButtonControlArrow(
    TdxBarItemControl* control, HDC dc, const RECT& r, HBRUSH brush, bool menu) const
{
    // Menu arrows get a frame in the separator brush; toolbar arrows a background frame.
    if (menu)
        win::FrameRect(dc, &r, dxOffice11BarSeparatorBrush1);
    else
        DrawBackgroundFrameRect(control, dc, r, brush, false);
}

void O::FillComboControlArrowBox(TdxBarItemControl* control, HDC dc, RECT& box, HBRUSH brush, bool enabled,
    bool selected, bool droppedDown, TdxBarPaintType paintType) const
{
    // A selected box is filled with the selected gradient, using pressed colours when dropped
    // down, with no frame, then shrunk by one pixel.
    if (selected) {
        TColor color1, color2;
        GetSelectedColors(control, droppedDown, selected, color1, color2);
        FillGradientRect(dc, box, color1, color2, false);
        win::InflateRect(&box, -1, -1);
        return;
    }
    // When unselected, the frame and a one-pixel column left of the box use the window brush if
    // enabled, or the given brush if disabled.
    const HBRUSH frame = enabled ? win::GetSysColorBrush(win::COLOR_WINDOW) : brush;
    win::FrameRect(dc, &box, frame);
    const RECT column { box.left - 1, box.top, box.left, box.bottom };
    win::FillRect(dc, &column, frame);
    win::InflateRect(&box, -1, -1);
    if (paintType == ptMenu && enabled)
        win::FillRect(dc, &box, dxOffice11OwnerControlDownedBrush);
    else
        DrawBackground(control, dc, box, brush, !enabled);
    // A dropped-down box, and so the arrow drawn in it, shifts one pixel right and down.
    if (droppedDown)
        win::OffsetRect(&box, 1, 1);
}

void O::ComboControlGetArrowParams(TdxBarItemControl* control, TdxBarPaintType paintType, bool enabled,
    bool selected, bool droppedDown, HBRUSH& brush, int& colorIndex) const
{
    // The colour comes from GetArrowParams; only the brush is overridden for enabled arrows, and
    // selected ones take the selection brush even when dropped down.
    GetArrowParams(control, paintType, enabled, selected, droppedDown, brush, colorIndex);
    if (!enabled)
        return;
    TCustomdxBarControl* bar = BarWindowOf(control);
    if (selected)
        brush = ToolbarSelBrushOf(bar);
    else if (droppedDown)
        brush = ToolbarDownedSelBrushOf(bar);
}

void O::DropDownListBoxDrawBorder(TdxBarManager* /*manager*/, HDC dc, const RECT& r) const
{
    RECT frame = r;
    // Two nested one-pixel frames in the two drop-down border brushes.
    win::FrameRect(dc, &frame, dxOffice11DropDownBorderBrush1);
    win::InflateRect(&frame, -1, -1);
    win::FrameRect(dc, &frame, dxOffice11DropDownBorderBrush2);
}

int O::EditControlCaptionWidth(TdxBarItemControl* control, int textWidth) const
{
    const int width = TdxBarItemControlFlatPainter::EditControlCaptionWidth(control, textWidth);
    // In a sub menu the caption width grows by the menu's first indent plus one pixel.
    return IsInSubMenu(control) ? width + MenuIndent1(SubMenuOf(control)) + 1 : width;
}

void O::EditControlDrawBorder(
    TdxBarItemControl* control, HDC dc, RECT& r, TdxBarPaintType paintType, bool selected) const
{
    // The border depends on the state; r then shrinks by one pixel inside it for the caller.
    if (selected)
        FrameFlatSelRect(dc, r);
    else if (!EnabledOf(control))
        FrameRectByColor(dc, r, dxOffice11TextDisabledColor);
    else if (paintType == ptMenu)
        win::FrameRect(dc, &r, dxOffice11OwnerControlDownedBrush);
    else
        DrawBackgroundFrameRect(control, dc, r, ItemBrushOf(control), false);
    win::InflateRect(&r, -1, -1);
}

void O::DateNavigatorDrawButton(
    TdxBarItem* item, HDC dc, RECT r, const std::string& caption, bool pressed) const
{
    const TdxBarManager* manager = item ? item->BarManager() : nullptr;
    // With visual styles the XP painter draws the button; otherwise the flat painter does.
    if (manager && manager->VisualStylesAvailable())
        TdxBarItemControlXPPainter::Painter()->DateNavigatorDrawButton(item, dc, r, caption, pressed);
    else
        TdxBarItemControlFlatPainter::DateNavigatorDrawButton(item, dc, r, caption, pressed);
}

TColor O::DateNavigatorHeaderColor() const
{
    return dxOffice11DateHeaderColor;
}

int O::ProgressControlIndent(TdxBarItemControl* control) const
{
    // Only progress controls in a sub menu that have no image are indented, by the menu's first
    // indent.
    return IsInSubMenu(control) && !ImageExistsOf(control) ? MenuIndent1(SubMenuOf(control)) : 0;
}

HBRUSH O::InPlaceSubItemControlBrush() const
{
    return dxOffice11InPlaceSubItemBrush;
}

} // namespace bars
