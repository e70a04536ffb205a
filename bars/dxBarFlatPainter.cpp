#include "bars/dxBarFlatPainter.h"

#include "bars/BarDrawRoutines.h"
#include "bars/BarPainterAccess.h"
#include "bars/dxBarCommon.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarSubMenuControl.h"
#include "lookandfeel/dxOffice11.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Pen.h"
#include "platform/win/EditControl.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Rects.h"
#include "platform/win/SysColors.h"

namespace bars {

using F = TdxBarItemControlFlatPainter;
using win::RECT;
using HBRUSH = win::HBRUSH;
using HDC = win::HDC;
using COLORREF = win::COLORREF;

const TdxBarItemControlFlatPainter* TdxBarItemControlFlatPainter::Painter()
{
    static const TdxBarItemControlFlatPainter painter;
    return &painter;
}

void F::DrawMenuEntry(HDC dc, RECT& r, const std::string& caption, const TdxBarFlatMenuEntryLook& look) const
{
    const bool solid = look.selected || look.nonRecent;
    const int x1 = r.left + (r.bottom - r.top) + 1;
    if (look.selected)
        FrameFlatSelRect(dc, r);
    else {
        // The ring is repainted so that a selection frame drawn before leaves nothing behind.
        const RECT columnParts[3] = { { r.left, r.top, x1, r.top + 1 },
            { r.left, r.bottom - 1, x1, r.bottom }, { r.left, r.top + 1, r.left + 1, r.bottom - 1 } };
        const RECT textParts[3] = { { x1, r.top, r.right, r.top + 1 },
            { x1, r.bottom - 1, r.right, r.bottom }, { r.right - 1, r.top + 1, r.right, r.bottom - 1 } };
        for (const RECT& part : columnParts)
            win::FillRect(dc, &part, look.glyphColumnBrush);
        for (const RECT& part : textParts)
            win::FillRect(dc, &part, look.itemBrush);
    }
    win::InflateRect(&r, -1, -1);
    RECT cell { r.left, r.top, r.left + (r.bottom - r.top), r.bottom };
    // The glyph cell as the glyph cascade paints an entry without image: background, check mark
    // when down, and the frame of a down cell.
    const HBRUSH cellBrush = look.selected ? (look.down ? look.downSelBrush : look.selBrush)
                                           : (look.down ? look.downBrush : look.glyphColumnBrush);
    const bool fits
        = look.glyphSize + 2 <= cell.right - cell.left && look.glyphSize + 2 <= cell.bottom - cell.top;
    RECT inner = cell;
    if (fits)
        win::InflateRect(&inner, -1, -1);
    win::FillRect(dc, &inner, cellBrush);
    if (look.down) {
        const int size = look.checkMarkSize;
        DrawCheckMarkLines(dc, (cell.left + cell.right - 9 * size) / 2,
            (cell.top + cell.bottom - 7 * size) / 2, size, look.enabled);
        FrameFlatSelRect(dc, cell);
    } else if (fits)
        win::FrameRect(dc, &cell, cellBrush);
    const RECT gap { cell.right, r.top, cell.right + 2, r.bottom };
    win::FillRect(dc, &gap, look.selected ? look.selBrush : look.glyphColumnBrush);
    (void)solid;
    r.left = cell.right + 2;
    win::FillRect(dc, &r, look.selected ? look.selBrush : look.itemBrush);
    r.left += 8;
    DrawItemText(nullptr, dc, caption, r, 0, look.enabled, look.selected, false, false,
        !lookandfeel::IsHighContrastWhite());
}

void F::DrawMenuGroupSeparator(
    HDC dc, const RECT& band, int textAreaOffset, HBRUSH glyphColumnBrush, HBRUSH textBrush, bool solid) const
{
    const int x = band.left + textAreaOffset;
    const RECT column { band.left, band.top, x, band.bottom };
    const RECT text { x, band.top, band.right, band.bottom };
    (void)solid;
    win::FillRect(dc, &column, glyphColumnBrush);
    win::FillRect(dc, &text, textBrush);
    const int y = (band.top + band.bottom) / 2;
    const RECT line { x + SubMenuBeginGroupIndent(), y, band.right + 1, y + 1 };
    win::FillRect(dc, &line, SubMenuControlGroupSeparatorBrush(nullptr));
}

void F::DrawCheckMarkLines(HDC dc, int x, int y, int size, bool enabled) const
{
    const bool contrast = lookandfeel::IsHighContrastWhite() || lookandfeel::IsHighContrast2();
    const COLORREF color = !enabled ? win::GetSysColor(win::COLOR_BTNSHADOW) : contrast ? 0xFFFFFF : 0;
    const int start = enabled ? 0 : 1;
    const win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, color);
    const win::HGDIOBJ old = win::SelectObject(dc, pen);
    for (int k = 0; k < 2 * size; ++k) {
        const int dy = start + k;
        const win::POINT points[3] = { { x + size, y + 2 * size + dy }, { x + 3 * size, y + 4 * size + dy },
            { x + 8 * size, y - size + dy } };
        win::Polyline(dc, points, 3);
    }
    win::SelectObject(dc, old);
    win::DeleteObject(pen);
}

COLORREF F::BarCaptionBkColor(TdxBarControl* bar, bool active) const
{
    (void)bar;
    (void)active;
    return win::GetSysColor(win::COLOR_INACTIVECAPTION);
}

COLORREF F::BarMarkArrowColor(TdxBarControl* bar, TdxBarMarkState state) const
{
    return state != TdxBarMarkState::msNone ? win::GetSysColor(win::COLOR_BTNTEXT)
                                            : TdxBarItemControlPainter::BarMarkArrowColor(bar, state);
}

void F::BarDrawMarkBackground(TdxBarControl* /*bar*/, HDC /*dc*/, const RECT& /*r*/, HBRUSH /*brush*/) const
{
}

void F::BarDrawMarkElements(TdxBarControl* /*bar*/, HDC /*dc*/, const RECT& /*r*/) const { }

void F::BarOffsetFloatingBarCaption(TdxBarControl* /*bar*/, int& /*x*/, RECT& /*r*/) const { }

int F::GetDrawMarkElementColor(TdxBarControl* /*bar*/) const
{
    return 0;
}

int F::FingersSize() const
{
    return BeforeFingersSize() + GripperSize() + 2;
}

int F::RealButtonArrowWidth(const TdxBarManager* manager) const
{
    return TdxBarItemControlPainter::RealButtonArrowWidth(manager) - 1;
}

int F::RealLargeButtonArrowWidth(const TdxBarManager* manager) const
{
    return TdxBarItemControlPainter::RealLargeButtonArrowWidth(manager) - 1;
}

bool F::BarChildrenHaveShadows(TCustomdxBarControl* barControl) const
{
    (void)barControl;
    return true;
}

bool F::BarHasShadow(TCustomdxBarControl* barControl) const
{
    // Windows that float cast a shadow; of the bar windows, menus always do.
    return dynamic_cast<TdxBarSubMenuControl*>(barControl) != nullptr;
}

HBRUSH F::BarToolbarBrush(TCustomdxBarControl* /*barControl*/) const
{
    return HBRUSH();
}

HBRUSH F::BarToolbarBrushEx(TCustomdxBarControl* /*barControl*/) const
{
    return HBRUSH();
}

HBRUSH F::BarToolbarDownedBrush(TCustomdxBarControl* /*barControl*/) const
{
    return HBRUSH();
}

HBRUSH F::BarToolbarDownedSelBrush(TCustomdxBarControl* /*barControl*/) const
{
    return HBRUSH();
}

HBRUSH F::BarToolbarSelBrush(TCustomdxBarControl* /*barControl*/) const
{
    return HBRUSH();
}

int F::EditBorderSize(HDC dc) const
{
    (void)dc;
    return 7;
}

int F::BarBeginGroupSideSize() const
{
    return (BarBeginGroupSize() - 1) / 2;
}

void F::BarDrawBeginGroup(
    TdxBarControl* /*bar*/, HDC /*dc*/, RECT /*r*/, HBRUSH /*brush*/, bool /*horizontalLine*/) const
{
}

void F::BarDrawCloseButton(TdxBarControl* /*bar*/, HDC /*dc*/, const RECT& /*r*/) const { }

void F::BarDrawDockedBarBorder(TdxBarControl* /*bar*/, HDC /*dc*/, const RECT& /*r*/, HBRUSH /*brush*/) const
{
}

void F::BarDrawFloatingBarBorder(
    TdxBarControl* /*bar*/, HDC /*dc*/, RECT& /*r*/, RECT& /*second*/, HBRUSH /*brush*/) const
{
}

void F::BarDrawMark(TdxBarControl* /*bar*/, HDC /*dc*/, const RECT& /*r*/) const { }

void F::BarDrawMDIButton(TdxBarControl* /*bar*/, TdxBarMDIButton /*button*/, bool /*selected*/,
    bool /*pressed*/, HDC /*dc*/, const RECT& /*r*/) const
{
}

RECT F::BarMarkItemRect(TdxBarControl* /*bar*/) const
{
    return RECT {};
}

HBRUSH F::BarToolbarBrushEx2(TCustomdxBarControl* barControl) const
{
    (void)barControl;
    return win::GetSysColorBrush(win::COLOR_WINDOW);
}

int F::SubMenuControlBeginGroupSize() const
{
    return 5;
}

int F::SubMenuControlBorderSize() const
{
    return 2;
}

void F::SubMenuControlCalcDrawingConsts(TdxBarSubMenuControl* subMenu, int& textSize, int& dropDownArrowWidth,
    int& markHeight, int& normalItemHeight) const
{
    ++textSize;
    dropDownArrowWidth = (textSize / 4) * 3 + 1;
    // The mark height is measured in the sub-menu's canvas.
    (void)subMenu;
    (void)markHeight;
    normalItemHeight = 20;
}

void F::SubMenuControlCalcRect(
    TdxBarSubMenuControl* subMenu, win::POINT* position, RECT& r, int& heightLimit) const
{
    // No side bar yet: entries start one pixel inside the client ring.
    r = RECT { 1, 1, subMenu ? subMenu->ClientWidth() - 1 : 1, 1 };
    if (!position)
        heightLimit = subMenu ? subMenu->ClientHeight() - 1 : 0;
    else {
        position->x = 0;
        heightLimit = 2147483647;
    }
}

void F::SubMenuControlCalcSize(TdxBarSubMenuControl* subMenu, win::POINT* size, RECT& extent) const
{
    if (!size)
        return;
    // No side bar yet, so the widest entry needs only the frame around it.
    size->x = size->x == 0 ? 100 : size->x + 4;
    if (extent.top <= 2 && subMenu)
        extent.top += subMenu->TextSize(); // an empty menu shows one empty line
    size->y = extent.top + 3;
}

int F::SubMenuControlDetachCaptionAreaSize(TdxBarSubMenuControl* /*subMenu*/) const
{
    return 0;
}

void F::SubMenuControlDrawArrowsArea(
    TdxBarSubMenuControl* /*subMenu*/, HDC /*dc*/, HBRUSH /*brush*/, int /*visibleCount*/) const
{
}

void F::SubMenuControlDrawBorder(TdxBarSubMenuControl* subMenu, HDC dc, RECT r) const
{
    const TdxBarManager* manager = subMenu ? subMenu->BarManager() : nullptr;
    if (!manager)
        return;
    const TdxBarFlatBrushes brushes(manager);
    win::FrameRect(dc, &r, brushes.border);
}

void F::SubMenuControlDrawClientBorder(TdxBarSubMenuControl* subMenu, HDC dc, RECT& r, HBRUSH brush) const
{
    win::FrameRect(dc, &r, SubMenuControlToolbarItemsBrush(subMenu));
    const RECT column { r.left, r.top + 1, r.left + 1, r.bottom - 1 };
    win::FillRect(dc, &column, brush);
}

void F::SubMenuControlDrawDetachCaption(TdxBarSubMenuControl* /*subMenu*/, HDC /*dc*/, RECT /*r*/) const { }

void F::SubMenuControlDrawBeginGroup(
    TdxBarSubMenuControl* subMenu, TdxBarItemControl* control, HDC dc, RECT r, int offset) const
{
    (void)offset;
    const TdxBarManager* manager = subMenu ? subMenu->BarManager() : nullptr;
    if (!manager)
        return;
    const TdxBarFlatBrushes brushes(manager);
    const RECT band { r.left, r.top - SubMenuControlBeginGroupSize(), r.right, r.top };
    DrawMenuGroupSeparator(
        dc, band, TextAreaOffset(control), brushes.toolbars, SubMenuControlToolbarItemsBrush(subMenu), false);
}

int F::SubMenuControlMarkArrowSize(TdxBarSubMenuControl* subMenu, int height) const
{
    (void)subMenu;
    int size = (height - 4) / 2;
    if (size > 4 && size % 2 != 0)
        --size;
    return size;
}

void F::SubMenuControlOffsetDetachCaptionRect(RECT& r) const
{
    win::InflateRect(&r, -2, -2);
}

void F::SubMenuControlPrepareBkBrush(TdxBarSubMenuControl* subMenu, HBRUSH& brush) const
{
    brush = SubMenuControlToolbarItemsBrush(subMenu);
}

HBRUSH F::SubMenuControlToolbarItemsBrush(TdxBarSubMenuControl* subMenu) const
{
    (void)subMenu;
    return win::GetSysColorBrush(win::COLOR_WINDOW);
}

void F::DrawGlyphBorder(TdxBarItemControl* /*control*/, HDC /*dc*/, HBRUSH /*brush*/, bool /*fits*/,
    RECT /*r*/, TdxBarPaintType /*paintType*/, bool /*noGlyph*/, bool /*selected*/, bool /*down*/,
    bool /*pressed*/, bool /*dropDown*/, bool /*dropDownButton*/) const
{
}

void F::DrawGlyphCheckMark(TdxBarItemControl* control, HDC dc, int x, int y, int size) const
{
    DrawCheckMarkLines(dc, x, y, size, EnabledOf(control));
}

void F::DrawGlyphImage(TdxBarItemControl* /*control*/, HDC /*dc*/, HBRUSH /*brush*/, bool /*fits*/,
    RECT /*r*/, const RECT& /*glyphRect*/, vcl::TBitmap* /*glyph*/, vcl::TCustomImageList* /*images*/,
    int /*imageIndex*/, bool /*selected*/, bool /*down*/, bool /*pressed*/, bool /*flagFive*/,
    bool /*flagSix*/, bool /*dropDown*/, TdxBarPaintType /*paintType*/) const
{
}

void F::EditOffsetInteriorRect(RECT& r) const
{
    r.top += 2;
}

void F::DrawGlyphAndTextInSubMenu(
    TdxBarItemControl* control, HDC dc, RECT& r, bool selected, bool showGlyph, bool down) const
{
    (void)showGlyph; // item images reach menu entries with the glyph cascade
    const TdxBarManager* manager = ManagerOf(control);
    if (!manager)
        return;
    const TdxBarFlatBrushes brushes(manager);
    TdxBarFlatMenuEntryLook look { brushes.toolbars, SubMenuControlToolbarItemsBrush(nullptr), brushes.sel,
        brushes.downed, brushes.downedSel };
    look.enabled = EnabledOf(control);
    look.selected = selected;
    look.down = down;
    look.nonRecent = NonRecentOf(control);
    look.checkMarkSize = FontSizeOf(control) < 16 ? 1 : 2;
    look.glyphSize = manager->GlyphSize();
    DrawMenuEntry(dc, r, CaptionOf(control), look);
}

void F::DrawLowered(TdxBarItemControl* control, HDC dc, RECT& r) const
{
    (void)control;
    win::FrameRect(dc, &r, win::GetSysColorBrush(win::COLOR_BTNSHADOW));
    win::InflateRect(&r, -1, -1);
}

void F::DrawStaticBorder(
    TdxBarItemControl* control, HDC dc, RECT& r, int borderWidth, TdxBarStaticBorderStyle style) const
{
    const HBRUSH brush = StaticBorderBrush(control, style);
    for (int i = 0; i < borderWidth; ++i) {
        win::FrameRect(dc, &r, brush);
        win::InflateRect(&r, -1, -1);
    }
}

void F::FrameAndFillRect(TdxBarItemControl* /*control*/, HDC /*dc*/, RECT& /*r*/, bool /*enabled*/,
    bool /*selected*/, bool /*down*/) const
{
}

void F::GetArrowParams(TdxBarItemControl* /*control*/, TdxBarPaintType /*paintType*/, bool /*enabled*/,
    bool /*selected*/, bool /*droppedDown*/, HBRUSH& /*brush*/, int& /*colorIndex*/) const
{
}

HBRUSH F::GlyphBkgndBrush(TdxBarItemControl* /*control*/, TdxBarPaintType /*paintType*/, bool /*noGlyph*/,
    bool /*selected*/, bool /*down*/, bool /*pressed*/, bool /*flagFive*/, bool /*flagSix*/,
    bool /*dropDown*/) const
{
    return HBRUSH();
}

int F::LoweredBorderSize(TdxBarItemControl* control) const
{
    (void)control;
    return 1;
}

int F::TextAreaOffset(TdxBarItemControl* control) const
{
    return IsInSubMenu(control) ? TextSizeOf(control) + 3 : 0;
}

void F::DrawQuickCustItemFrame(
    TdxBarItemControl* /*control*/, HDC /*dc*/, RECT& /*cell*/, RECT& /*rest*/, bool /*selected*/) const
{
}

void F::DrawQuickCustItemFrameSelected(TdxBarItemControl* /*control*/, HDC /*dc*/, const RECT& /*cell*/,
    const RECT& /*rest*/, bool /*selected*/) const
{
}

void F::CorrectButtonControlDefaultHeight(int& height) const
{
    height += 2;
}

void F::CorrectButtonControlDefaultWidth(TdxBarItemControl* control, int& width) const
{
    (void)control;
    width += 9;
}

void F::DrawButtonControlArrow(TdxBarItemControl* /*control*/, HDC /*dc*/, RECT /*r*/, HBRUSH /*brush*/,
    int /*colorIndex*/, bool /*selected*/, bool /*pressed*/, bool /*droppedDown*/, bool /*dropDownEnabled*/,
    bool /*hasDropDownMenu*/, TdxBarPaintType /*paintType*/) const
{
}

void F::ComboControlDrawArrow(TdxBarItemControl* /*control*/, HDC /*dc*/, RECT /*r*/, bool /*selected*/,
    TdxBarPaintType /*paintType*/) const
{
}

void F::ComboControlGetArrowParams(TdxBarItemControl* /*control*/, TdxBarPaintType /*paintType*/,
    bool /*enabled*/, bool /*selected*/, bool /*droppedDown*/, HBRUSH& /*brush*/, int& /*colorIndex*/) const
{
}

void F::DropDownListBoxDrawBorder(TdxBarManager* manager, HDC dc, const RECT& r) const
{
    (void)manager;
    RECT frame = r;
    win::FrameRect(dc, &frame, win::GetSysColorBrush(win::COLOR_BTNSHADOW));
    win::InflateRect(&frame, -1, -1);
    win::FrameRect(dc, &frame, win::GetSysColorBrush(win::COLOR_WINDOW));
}

int F::SubItemControlCaptionOffset(TdxBarItemControl* /*control*/) const
{
    return 0;
}

int F::SubItemControlDefaultHeight(TdxBarItemControl* control) const
{
    return TdxBarItemControlPainter::SubItemControlDefaultHeight(control) + (IsInSubMenu(control) ? 2 : 0);
}

int F::SubItemControlDefaultWidth(TdxBarItemControl* control) const
{
    return TdxBarItemControlPainter::SubItemControlDefaultWidth(control) + (IsInSubMenu(control) ? 9 : 0);
}

void F::SubItemControlDraw(
    TdxBarItemControl* control, HDC dc, RECT r, bool selected, bool down, TdxBarPaintType paintType) const
{
    if (paintType != ptMenu)
        return; // toolbars draw their sub items once toolbar windows exist
    RECT entry = r;
    DrawGlyphAndTextInSubMenu(control, dc, entry, selected, true, false);
    const int arrowSize = ArrowSizeOf(control);
    r.left = r.right - TextSizeOf(control) + arrowSize;
    (void)down;
    DrawLargeItemArrow(
        dc, r, atRight, arrowSize, selected && lookandfeel::IsHighContrastWhite(), EnabledOf(control), true);
}

void F::CustomComboDrawItem(TdxBarCustomCombo* /*combo*/, vcl::TCanvas* /*canvas*/, int /*index*/,
    const RECT& /*r*/, unsigned /*state*/, bool /*flag*/) const
{
}

int F::EditControlCaptionWidth(TdxBarEditControl* control, int textWidth) const
{
    (void)control;
    return textWidth + 11;
}

void F::EditControlDrawBorder(TdxBarEditControl* /*control*/, HDC /*dc*/, RECT& /*r*/,
    TdxBarPaintType /*paintType*/, bool /*selected*/) const
{
}

void F::EditControlDrawCaption(TdxBarEditControl* /*control*/, HDC /*dc*/, RECT& /*r*/,
    TdxBarPaintType /*paintType*/, bool /*selected*/) const
{
}

void F::EditControlDrawTextField(
    TdxBarEditControl* /*control*/, HDC /*dc*/, const RECT& /*r*/, bool /*flag*/) const
{
}

unsigned F::EditControlES_Style() const
{
    return TdxBarItemControlPainter::EditControlES_Style() | win::ES_MULTILINE;
}

void F::EditControlPrepareEditWnd(TdxBarEditControl* /*control*/, win::HWND /*editWnd*/) const { }

void F::EditControlUpdateWndText(TdxBarEditControl* control, win::HWND editWnd, bool flag) const
{
    if (flag)
        win::SendMessage(editWnd, win::WM_COMMAND, win::WPARAM(win::EN_CHANGE) << 16,
            static_cast<win::LPARAM>(editWnd.raw()));
    TdxBarItemControlPainter::EditControlUpdateWndText(control, editWnd, flag);
}

void F::SysPanelDraw(win::HWND popup, bool showSysPanel, bool closeButtonHot, bool closeButtonPressed,
    RECT& closeButtonRect, RECT& gripRect, lookandfeel::TdxCorner corner) const
{
    dxBarPopupNCPaint(
        popup, showSysPanel, true, closeButtonHot, closeButtonPressed, closeButtonRect, gripRect, corner);
}

void F::DateNavigatorDrawButton(
    TdxBarItem* item, HDC dc, RECT r, const std::string& caption, bool pressed) const
{
    (void)item;
    (void)pressed;
    win::FrameRect(dc, &r, win::GetSysColorBrush(win::COLOR_BTNSHADOW));
    win::InflateRect(&r, -1, -1);
    win::FrameRect(dc, &r, win::GetSysColorBrush(win::COLOR_BTNFACE));
    win::InflateRect(&r, -1, -1);
    DateNavigatorDrawButtonCaption(dc, r, 0, caption, true);
}

void F::SpinEditControlDrawButton(TdxBarEditControl* /*control*/, HDC /*dc*/, const RECT& /*r*/,
    int /*arrowWidth*/, int /*arrowHeight*/, int /*upPartHeight*/, bool /*selected*/,
    TdxBarSpinEditButton /*button*/, TdxBarSpinEditButton /*activeButton*/, bool /*pressed*/) const
{
    // Spin edits are drawn once the edit item controls exist.
}

void F::InPlaceSubItemControlDrawInMenu(
    TdxBarItemControl* /*control*/, HDC /*dc*/, bool /*selected*/, bool /*expanded*/, RECT /*r*/) const
{
}

void F::FrameFlatSelRect(HDC dc, const RECT& r) const
{
    if (lookandfeel::IsHighContrastBlack() || lookandfeel::IsHighContrast2())
        lookandfeel::FrameRectByColor(dc, r, vcl::clHighlightText);
    else
        bars::FrameFlatSelRect(dc, r);
}

HBRUSH F::StaticBorderBrush(TdxBarItemControl* control, TdxBarStaticBorderStyle style) const
{
    (void)control;
    (void)style;
    return win::GetSysColorBrush(win::COLOR_BTNSHADOW);
}

void F::BarDrawBarControlOwner(
    TCustomdxBarControl* /*barControl*/, HDC /*dc*/, const RECT& /*r*/, TCustomdxBarControl* /*owner*/) const
{
}

void F::BarDrawBarControlOwnerBorder(TCustomdxBarControl* /*barControl*/, HDC /*dc*/, const RECT& /*r*/,
    TdxBarItemControl* /*control*/, TCustomdxBarControl* /*owner*/) const
{
}

void F::BarDrawBarControlOwnerFrame(TCustomdxBarControl* barControl, HDC dc, const RECT& r) const
{
    const TdxBarManager* manager = barControl ? barControl->BarManager() : nullptr;
    if (!manager)
        return;
    const TdxBarFlatBrushes brushes(manager);
    win::FrameRect(dc, &r, brushes.border);
}

void F::BarDrawBarControlOwnerLink(TCustomdxBarControl* /*barControl*/, HDC /*dc*/, const RECT& /*r*/,
    const RECT& /*linkRect*/, TdxBarItemControl* /*control*/) const
{
}

HBRUSH F::SubMenuControlGroupSeparatorBrush(TdxBarSubMenuControl* subMenu) const
{
    (void)subMenu;
    return win::GetSysColorBrush(win::COLOR_BTNSHADOW);
}

} // namespace bars
