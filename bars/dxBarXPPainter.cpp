// The XP painter's item-control operations: button faces, glyphs, split arrows, combos, edits,
// spin buttons, progress bars and the drop-down popups' system panel. Its operations on bar
// windows, docks and menus are in dxBarXPPainterBars.cpp.

#include "bars/dxBarXPPainter.h"

#include "bars/BarDrawRoutines.h"
#include "bars/BarPainterAccess.h"
#include "bars/BarXPLook.h"
#include "bars/TransparentDraw.h"
#include "bars/dxBar.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarComboControl.h"
#include "bars/dxBarCommon.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarEdit.h"
#include "bars/dxBarFlatPainter.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarStandardPainter.h"
#include "bars/dxBarSubItemControl.h"
#include "bars/dxBarToolbarControl.h"
#include "lookandfeel/dxOffice11.h"
#include "lookandfeel/dxThemeManager.h"
#include "lookandfeel/dxUxTheme.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/Arith.h"
#include "platform/vcl/Brush.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Font.h"
#include "platform/base/Rects.h"
#include "platform/base/SysColors.h"
#include "platform/win/ThemeParts.h"

#include <algorithm>

namespace bars {

using X = TdxBarItemControlXPPainter;
using lookandfeel::OpenTheme;
using win::RECT;
using HBRUSH = win::HBRUSH;
using HDC = win::HDC;
using COLORREF = win::COLORREF;
using vcl::TColor;

namespace {

// The flat painter's single instance, to which several XP operations delegate.
const TdxBarItemControlFlatPainter* XPAsFlat()
{
    return TdxBarItemControlFlatPainter::Painter();
}

// Draws one part of the theme opened for type, with no clip rectangle.
void XPDrawPart(lookandfeel::TdxThemedObjectType type, HDC dc, int part, int state, const RECT& r)
{
    lookandfeel::DrawThemeBackground(OpenTheme(type), dc, part, state, r, nullptr);
}

} // namespace

const TdxBarItemControlXPPainter* TdxBarItemControlXPPainter::Painter()
{
    // One instance, built on first use.
    static const TdxBarItemControlXPPainter painter;
    return &painter;
}

int XPEditStateOf(TdxBarItemControl* control)
{
    if (!EnabledOf(control))
        return win::ETS_DISABLED;
    const auto* edit = dynamic_cast<const TdxBarEdit*>(control ? control->Item() : nullptr);
    // Read-only applies only to TdxBarEdit items; any other enabled control is normal.
    return edit && edit->ReadOnly() ? win::ETS_READONLY : win::ETS_NORMAL;
}

void X::DrawGlyphBorder(TdxBarItemControl* control, HDC dc, HBRUSH brush, bool /*fits*/, RECT r,
    TdxBarPaintType paintType, bool noGlyph, bool selected, bool down, bool pressed, bool /*dropDown*/,
    bool dropDownButton) const
{
    // A selected or non-recent menu entry without a glyph, and not down, gets only a flat fill of
    // its brush.
    if (paintType == ptMenu && (selected || NonRecentOf(control)) && noGlyph && !down) {
        win::FillRect(dc, &r, brush);
        return;
    }
    DrawBackground(control, dc, r, brush, false);
    // A main-menu sub item off menus that is selected, pressed or down gets the highlight fill
    // instead of a themed button.
    if (paintType != ptMenu && IsMenuItem(control) && (selected || pressed || down)) {
        win::FillRect(dc, &r, win::GetSysColorBrush(win::COLOR_HIGHLIGHT));
        return;
    }
    // A down button under the mouse stays checked: the theme's hot-checked face would look pressed.
    const int state = !EnabledOf(control) ? win::TS_DISABLED
        : pressed                         ? win::TS_PRESSED
        : down                            ? win::TS_CHECKED
        : selected                        ? win::TS_HOT
                                          : win::TS_NORMAL;
    // Split buttons use the split-button part, all others the plain button part.
    XPDrawPart(lookandfeel::totToolBar, dc, dropDownButton ? win::TP_SPLITBUTTON : win::TP_BUTTON, state, r);
}

void X::DrawGlyphCheckMark(TdxBarItemControl* control, HDC dc, int x, int y, int size) const
{
    XPAsFlat()->DrawGlyphCheckMark(control, dc, x, y, size);
}

void X::DrawGlyphImage(TdxBarItemControl* control, HDC dc, HBRUSH brush, bool fits, RECT r,
    const RECT& glyphRect, vcl::TBitmap* glyph, vcl::TCustomImageList* images, int imageIndex, bool selected,
    bool down, bool pressed, bool /*flagFive*/, bool flagSix, bool /*dropDown*/, TdxBarPaintType paintType) const
{
    // A glyph that fits is drawn one pixel in from each side.
    if (fits)
        win::InflateRect(&r, -1, -1);
    const TdxBarManager* manager = ManagerOf(control);
    TransparentDraw(dc, brush, r, glyphRect, glyph, images, imageIndex, ImageEnabledOf(control, paintType),
        flagSix, true, selected, down, pressed, false, true, GetFadedColor(BarWindowOf(control)),
        manager ? manager->ImageListBkColor() : vcl::clNone);
}

TColor X::GetFadedColor(TCustomdxBarControl* /*barControl*/) const
{
    // Faded glyphs use a mix of the toolbar fill and the button shadow color; the bar window
    // passed in plays no part.
    return lookandfeel::GetMiddleRGB(GetXPToolbarFillColor(), vcl::clBtnShadow, 70);
}

bool X::IsMenuItem(TdxBarItemControl* control) const
{
    // True only for sub-item controls on a toolbar whose bar is the main menu.
    if (!dynamic_cast<TdxBarSubItemControl*>(control))
        return false;
    const auto* toolbar = dynamic_cast<const TdxBarControl*>(BarWindowOf(control));
    return toolbar && toolbar->Bar() && toolbar->Bar()->IsMainMenu();
}

void X::EditOffsetInteriorRect(RECT& r) const
{
    // The interior moves down 2 pixels; the other sides stay.
    r.top += 2;
}

void X::DrawGlyphAndTextInSubMenu(
    TdxBarItemControl* control, HDC dc, RECT& r, bool selected, bool showGlyph, bool down) const
{
    DrawThreeDimensionalMenuEntry(this, control, dc, r, selected, showGlyph, down);
}

void X::DrawLowered(TdxBarItemControl* control, HDC dc, RECT& r) const
{
    TdxBarItemControlStandardPainter::Painter()->DrawLowered(control, dc, r);
}

HBRUSH X::GlyphBkgndBrush(TdxBarItemControl* control, TdxBarPaintType paintType, bool noGlyph, bool selected,
    bool down, bool /*pressed*/, bool /*flagFive*/, bool /*flagSix*/, bool /*dropDown*/) const
{
    // Matches DrawGlyphBorder's flat fill: a selected, glyphless menu entry that is not down uses
    // the toolbar selection brush.
    if (selected && paintType == ptMenu && noGlyph && !down)
        return ToolbarSelBrushOf(BarWindowOf(control));
    return ItemBrushOf(control);
}

int X::GlyphDownShift(TdxBarItemControl* /*control*/) const
{
    // Glyphs shift one pixel when pressed.
    return 1;
}

int X::GlyphDrawDownedShift(TdxBarItemControl* /*control*/, bool down) const
{
    // A down glyph has moved already; pressing it again must not push it further.
    return down ? 0 : 1;
}

void X::CorrectButtonControlDefaultHeight(int& height) const
{
    // XP buttons are one pixel taller than the default height.
    ++height;
}

void X::DrawButtonControlArrow(TdxBarItemControl* control, HDC dc, RECT r, HBRUSH brush, int /*colorIndex*/,
    bool selected, bool pressed, bool droppedDown, bool dropDownEnabled, bool /*hasDropDownMenu*/,
    TdxBarPaintType paintType) const
{
    DrawBackground(control, dc, r, brush, NonRecentOf(control));
    // The arrow counts as enabled only when both the control and its drop-down are.
    const bool enabled = EnabledOf(control) && dropDownEnabled;
    const int state = !enabled ? win::TS_DISABLED
        : pressed || droppedDown ? win::TS_PRESSED
        : selected               ? win::TS_HOT
                                 : win::TS_NORMAL;
    // In a menu the arrow part is a themed button with a right arrow drawn on it; elsewhere it is
    // the theme's split-button drop-down part.
    if (paintType == ptMenu) {
        XPDrawPart(lookandfeel::totToolBar, dc, win::TP_BUTTON, state, r);
        DrawLargeItemArrow(dc, r, atRight, ArrowSizeOf(control), pressed, enabled, true);
        return;
    }
    XPDrawPart(lookandfeel::totToolBar, dc, win::TP_SPLITBUTTONDROPDOWN, state, r);
}

void X::OffsetCaptionBounds(TdxBarItemControl* control, bool pressed, RECT& r) const
{
    const auto* button = dynamic_cast<const TdxBarButton*>(control ? control->Item() : nullptr);
    // A down button keeps its caption shifted like a pressed one.
    if (pressed || (button && button->Down()))
        win::OffsetRect(&r, 1, 1);
}

void X::OffsetEllipsisBounds(TdxBarItemControl* /*control*/, bool pressed, RECT& r) const
{
    if (pressed)
        win::OffsetRect(&r, 1, 1);
}

void X::ComboControlDrawArrow(
    TdxBarItemControl* control, HDC dc, RECT r, bool selected, TdxBarPaintType /*paintType*/) const
{
    TCustomdxBarControl* bar = BarWindowOf(control);
    auto* combo = dynamic_cast<TCustomdxBarComboControl*>(control);
    // The arrow takes the bar's combo arrow width at the right edge of r (zero without a bar) and
    // is stored in the combo.
    const RECT a { r.right - (bar ? bar->ComboBoxArrowWidth() : 0), r.top, r.right, r.bottom };
    if (combo)
        combo->SetArrowRect(a);
    const int state = !EnabledOf(control) ? win::CBXS_DISABLED
        : combo && combo->DroppedDown()   ? win::CBXS_PRESSED
        : selected                        ? win::CBXS_HOT
                                          : win::CBXS_NORMAL;
    XPDrawPart(lookandfeel::totComboBox, dc, win::CP_DROPDOWNBUTTON, state, a);
}

// List-box borders, combo items and the edit window's style, preparation and text updates all
// follow the flat painter.
int X::DropDownListBoxBorderSize() const
{
    return XPAsFlat()->DropDownListBoxBorderSize();
}

void X::DropDownListBoxDrawBorder(TdxBarManager* manager, HDC dc, const RECT& r) const
{
    XPAsFlat()->DropDownListBoxDrawBorder(manager, dc, r);
}

void X::CustomComboDrawItem(
    TdxBarItem* combo, vcl::TCanvas* canvas, int index, const RECT& r, unsigned state, bool flag) const
{
    XPAsFlat()->CustomComboDrawItem(combo, canvas, index, r, state, flag);
}

int X::EditControlCaptionWidth(TdxBarItemControl* /*control*/, int textWidth) const
{
    // 11 pixels beyond the text, of which EditControlDrawCaption leaves the last 5 empty: text 40
    // wide gives a 51-pixel cell with the text right-aligned in 46.
    return textWidth + 11;
}

void X::EditControlDrawBorder(
    TdxBarItemControl* control, HDC dc, RECT& r, TdxBarPaintType paintType, bool selected) const
{
    const RECT outer = r;
    const int state = XPEditStateOf(control);
    const lookandfeel::HTHEME theme = OpenTheme(lookandfeel::totEdit);
    // r becomes the theme's content rectangle within outer, which is the text field handed back to
    // the caller.
    lookandfeel::GetThemeBackgroundContentRect(theme, dc, win::EP_EDITTEXT, state, outer, r);
    win::HRGN saved;
    bool hadRgn = false;
    SaveClipRgn(dc, saved, hadRgn);
    // With the field excluded from the clip, only the frame around it is drawn, and the saved clip
    // comes back afterwards.
    win::ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
    // An edit on a toolbar shows its frame only while the mouse is on it.
    if (!EnabledOf(control) || selected || paintType == ptMenu)
        lookandfeel::DrawThemeBackground(theme, dc, win::EP_EDITTEXT, state, outer, nullptr);
    else
        DrawBackground(control, dc, outer, ItemBrushOf(control), NonRecentOf(control));
    RestoreClipRgn(dc, saved, hadRgn);
}

void X::EditControlDrawCaption(
    TdxBarItemControl* control, HDC dc, RECT& r, TdxBarPaintType paintType, bool selected) const
{
    const std::string caption = CaptionOf(control);
    const std::string text = GetTextOf(caption);
    win::SIZE extent {};
    // Measured in the dc's current font, and sized by the same rule as EditControlCaptionWidth.
    win::GetTextExtentPoint32A(dc, text, static_cast<int>(text.size()), &extent);
    RECT cp = r;
    cp.right = r.left + EditControlCaptionWidth(control, extent.cx);
    r.left = cp.right;
    const bool menu = paintType == ptMenu;
    // Only in a menu does a selected caption get the selection brush and selected-text drawing.
    DrawBackground(control, dc, cp,
        menu && selected ? ToolbarSelBrushOf(BarWindowOf(control)) : ItemBrushOf(control),
        menu && (selected || NonRecentOf(control)));
    cp.right -= 5;
    DrawItemText(control, dc, caption, cp, static_cast<int>(win::DT_RIGHT), EnabledOf(control), selected && menu, false,
        false, false);
}

void X::EditControlDrawTextField(TdxBarItemControl* control, HDC dc, const RECT& r, bool /*flag*/) const
{
    TCustomdxBarControl* bar = BarWindowOf(control);
    if (!bar)
        return;
    const int state = XPEditStateOf(control);
    const lookandfeel::HTHEME theme = OpenTheme(lookandfeel::totEdit);
    // Colors come from the theme state, so disabled and read-only fields take their theme colors.
    const COLORREF text = vcl::ColorToRGB(GetXPEditTextColor(theme, state));
    const COLORREF background = vcl::ColorToRGB(GetXPEditFillColor(theme, state));
    win::HRGN saved;
    bool hadRgn = false;
    SaveClipRgn(dc, saved, hadRgn);
    // Clipped to the field while the interior is drawn.
    win::IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    win::SetTextColor(dc, text);
    vcl::TCanvas* canvas = bar->Canvas();
    // The canvas gets the colors too, because the interior is drawn through it.
    canvas->Font()->SetColor(static_cast<TColor>(text));
    canvas->Brush()->SetColor(static_cast<TColor>(background));
    canvas->Brush()->SetStyle(vcl::bsSolid);
    canvas->Handle();
    const win::HFONT editFont = WindowSiteOf(bar).EditFontHandle();
    // The site's edit font is selected when there is one; the old object is put back only if it
    // was a font.
    const win::HGDIOBJ previous = editFont ? win::SelectObject(dc, editFont) : win::HGDIOBJ();
    TdxBarItemLink* link = control ? control->ItemLink() : nullptr;
    // A TdxBarEdit draws its own interior; other items use EditDrawInterior.
    if (auto* edit = dynamic_cast<TdxBarEdit*>(control ? control->Item() : nullptr))
        edit->DrawInterior(control, canvas, r, link);
    else
        EditDrawInterior(control, nullptr, canvas, r, link);
    if (previous && win::GetObjectType(previous) == win::OBJ_FONT)
        win::SelectObject(dc, previous);
    RestoreClipRgn(dc, saved, hadRgn);
}

unsigned X::EditControlES_Style() const
{
    return XPAsFlat()->EditControlES_Style();
}

void X::EditControlPrepareEditWnd(TdxBarItemControl* control, win::HWND editWnd) const
{
    XPAsFlat()->EditControlPrepareEditWnd(control, editWnd);
}

void X::EditControlUpdateWndText(TdxBarItemControl* control, win::HWND editWnd, bool flag) const
{
    XPAsFlat()->EditControlUpdateWndText(control, editWnd, flag);
}

void X::ColorComboDrawCustomButton(
    TdxBarItemControl* control, HDC dc, RECT r, RECT& buttonRect, bool selected, bool pressed) const
{
    const HBRUSH itemBrush = ItemBrushOf(control);
    // The frame comes first, then the button one pixel inside it; buttonRect returns that inner
    // rectangle.
    DrawBackgroundFrameRect(control, dc, r, itemBrush, false);
    win::InflateRect(&r, -1, -1);
    buttonRect = r;
    DrawGlyphBorder(control, dc, itemBrush, true, r, ptHorz, true, selected, false, pressed, false, false);
    // Three dots, each w square with gaps of w, where w is a seventh of the width: 21 wide gives
    // w=3, dots at left+3, +9 and +15, with their row ending 2w above the bottom.
    const int w = (r.right - r.left) / 7;
    r.right = r.left;
    r.bottom -= 2 * w;
    r.top = r.bottom - w;
    OffsetEllipsisBounds(control, pressed, r);
    const bool enabled = EnabledOf(control);
    for (int i = 0; i < 3; ++i) {
        r.left = r.right + w;
        r.right = r.left + w;
        if (enabled)
            win::FillRect(dc, &r, win::SysColorPseudoBrush(win::COLOR_BTNTEXT));
        else
            DrawDisabledShadowRect(control, dc, r);
    }
}

void X::SysPanelDraw(win::HWND popup, bool showSysPanel, bool closeButtonHot, bool closeButtonPressed,
    RECT& closeButtonRect, RECT& gripRect, lookandfeel::TdxCorner corner) const
{
    TdxBarPopupSysPanelLook look;
    look.frameColorIndex = win::COLOR_BTNSHADOW;
    // The panel's height is SysPanelSize, and the XP routines draw its grip and close button.
    look.height = SysPanelSize();
    look.drawGrip = [](HDC dc, RECT& r, lookandfeel::TdxCorner c) { DrawXPSizeGrip(dc, r, c); };
    look.drawCloseButton = [](HDC dc, RECT& r, bool hot, bool pressed, lookandfeel::TdxCorner c) {
        DrawXPCloseButton(dc, r, hot, c, pressed);
    };
    dxBarPopupNCPaint(
        popup, showSysPanel, look, closeButtonHot, closeButtonPressed, closeButtonRect, gripRect, corner);
}

int X::SysPanelSize() const
{
    const win::SIZE close = GetXPPartSize(lookandfeel::totWindow, win::WP_SMALLCLOSEBUTTON, 1);
    const win::SIZE grip = GetXPPartSize(lookandfeel::totScrollBar, win::SBP_SIZEBOX, 1);
    // The taller of the close button plus 4 and the grip plus 3: a close button 13 high and a grip
    // 17 high give max(17, 20) = 20.
    return std::max(close.cy + 4, grip.cy + 2 + 1);
}

void X::DateNavigatorDrawButton(
    TdxBarItem* /*item*/, HDC dc, RECT r, const std::string& caption, bool pressed) const
{
    // A themed button on the window color, hot unless pressed.
    win::FillRect(dc, &r, win::GetSysColorBrush(win::COLOR_WINDOW));
    XPDrawPart(lookandfeel::totToolBar, dc, win::TP_BUTTON, pressed ? win::TS_PRESSED : win::TS_HOT, r);
    DateNavigatorDrawButtonCaption(dc, r, pressed ? 1 : 0, caption, false);
}

void X::SpinEditControlDrawButton(TdxBarItemControl* control, HDC dc, const RECT& r, int /*arrowWidth*/,
    int /*arrowHeight*/, int upPartHeight, bool /*selected*/, TdxBarSpinEditButton button,
    TdxBarSpinEditButton activeButton, bool pressed) const
{
    RECT b = r;
    // The up part is upPartHeight+1 high, so it overlaps the down part's first row by one pixel.
    if (button == sbUp)
        b.bottom = r.top + upPartHeight + 1;
    else
        b.top = r.top + upPartHeight;
    DrawBackground(control, dc, b, ItemBrushOf(control), false);
    const bool active = button == activeButton;
    // Disabled wins; otherwise the state depends on whether this is the active button and whether
    // it is pressed.
    const int state = !EnabledOf(control) ? 4 : active && pressed ? 3 : active ? 2 : 1;
    XPDrawPart(lookandfeel::totSpin, dc, button == sbUp ? win::SPNP_UP : win::SPNP_DOWN, state, b);
}

void X::SpinEditControlDrawFrame(TdxBarItemControl* /*control*/, HDC /*dc*/, RECT& /*r*/) const { }

COLORREF X::ProgressControlBarBrushColor() const
{
    COLORREF c = 0;
    // The theme's chunk fill color, or the base painter's color when the theme gives none.
    if (win::SUCCEEDED(lookandfeel::GetThemeColor(
            OpenTheme(lookandfeel::totProgress), win::PP_CHUNK, 0, win::TMT_FILLCOLOR, c)))
        return c;
    return TdxBarItemControlPainter::ProgressControlBarBrushColor();
}

int X::ProgressControlBarHeight(TdxBarItemControl* /*control*/) const
{
    const win::SIZE chunk = GetXPPartSize(lookandfeel::totProgress, win::PP_CHUNK, 0);
    const RECT content = GetXPContentRect100(lookandfeel::totProgress, win::PP_BAR, 0);
    // The chunk height plus content.left and 100 - content.right: chunk 11 with content 3..97
    // gives 17.
    return chunk.cy + content.left + (100 - content.right);
}

void X::ProgressControlDrawBar(TdxBarItemControl* control, HDC dc, const RECT& r, TColor color,
    TdxBarPaintType paintType, bool solid, int position, int min, int max) const
{
    const bool vertical = paintType == ptVert;
    const int barPart = vertical ? win::PP_BARVERT : win::PP_BAR;
    const int chunkPart = vertical ? win::PP_CHUNKVERT : win::PP_CHUNK;
    const lookandfeel::HTHEME theme = OpenTheme(lookandfeel::totProgress);
    // A partly transparent bar part is drawn over the item background.
    if (lookandfeel::IsThemeBackgroundPartiallyTransparent(theme, barPart, 0))
        DrawBackground(control, dc, r, ItemBrushOf(control), false);
    RECT cr = r;
    lookandfeel::GetThemeBackgroundContentRect(theme, dc, barPart, 0, r, cr);
    // A range of zero width (Min = Max) shows an empty bar instead of dividing by zero, and a
    // position outside the range stays inside the bar.
    const int length = vertical ? cr.bottom - cr.top : cr.right - cr.left;
    // Length 100, range 0..50: position 20 gives 40, and position 80 gives 160, clamped to 100.
    const int filled = max == min ? 0 : std::clamp(rtl::MulDiv(length, position - min, max - min), 0, length);
    if (vertical)
        cr.bottom = cr.top + filled;
    else
        cr.right = cr.left + filled;
    // The empty bar fills all of r first, and the filled part goes over cr afterwards.
    lookandfeel::DrawThemeBackground(theme, dc, barPart, 0, r, nullptr);
    if (filled <= 0)
        return;
    if (solid) {
        // A solid bar fills cr with a brush that is made and deleted here.
        const HBRUSH brush = win::CreateSolidBrush(vcl::ColorToRGB(color));
        win::FillRect(dc, &cr, brush);
        win::DeleteObject(brush);
    } else
        lookandfeel::DrawThemeBackground(theme, dc, chunkPart, 0, cr, nullptr);
}

} // namespace bars
