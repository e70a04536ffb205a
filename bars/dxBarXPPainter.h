/*
 * Declares the themed look's item-control painter, which overrides the base painter's queries and
 * drawing steps, first for item controls and then for bars, docks and menus. Callers reach it
 * through the static Painter(), because its constructor is protected. It declares no data members,
 * so its answers depend only on the arguments, the controls and managers they lead to, and the
 * theme. Some answers are inline constants: features turned on, such as hot tracking and quick
 * customizing, and small fixed offsets and borders. The rest are computed in the source files,
 * mostly from theme part sizes. A free function beside the class picks the themed edit state for a
 * control.
 */
#pragma once

// The look of the platform's visual styles: every button face, separator, grip, combo arrow, edit
// frame, spin button, progress bar, size grip and caption button is a theme part, and several
// measures are read from the theme. The manager chooses it only while visual styles are
// available for every theme class it draws with, so it has no unthemed path; where the theme
// defines no colour it falls back to the system colours.
//
// A few operations work exactly as the Standard or the Flat look's; those call that painter
// explicitly, so that the operations they call in turn are that painter's too. Theme handles
// come from the theme manager's cache and are never closed here. The dock sites and status bars
// keep the themed backgrounds this painter draws into their cache bitmaps until their
// ResetBackground.
//
// Stateless, user-interface thread only (see dxBarPainter.h).

#include "bars/dxBarPainter.h"

namespace bars {

// One object serves every bar, menu and item, since each method is given the control it acts on
// and reads that control's manager, site or theme.
class TdxBarItemControlXPPainter : public TdxBarItemControlPainter {
public:
    // Outside code gets the painter only through this accessor, because the constructor is
    // protected.
    static const TdxBarItemControlXPPainter* Painter();

    // Item controls.
    void DrawGlyphBorder(TdxBarItemControl* control, HDC dc, HBRUSH brush, bool fits, RECT r,
        TdxBarPaintType paintType, bool noGlyph, bool selected, bool down, bool pressed, bool dropDown,
        bool dropDownButton) const override;
    void DrawGlyphCheckMark(TdxBarItemControl* control, HDC dc, int x, int y, int size) const override;
    void DrawGlyphImage(TdxBarItemControl* control, HDC dc, HBRUSH brush, bool fits, RECT r,
        const RECT& glyphRect, vcl::TBitmap* glyph, vcl::TCustomImageList* images, int imageIndex,
        bool selected, bool down, bool pressed, bool flagFive, bool flagSix, bool dropDown,
        TdxBarPaintType paintType) const override;
    TColor GetFadedColor(TCustomdxBarControl* barControl) const override;
    bool IsMenuItem(TdxBarItemControl* control) const override;
    void EditOffsetInteriorRect(RECT& r) const override;
    void DrawGlyphAndTextInSubMenu(
        TdxBarItemControl* control, HDC dc, RECT& r, bool selected, bool showGlyph, bool down) const override;
    void DrawLowered(TdxBarItemControl* control, HDC dc, RECT& r) const override;
    HBRUSH GlyphBkgndBrush(TdxBarItemControl* control, TdxBarPaintType paintType, bool noGlyph, bool selected,
        bool down, bool pressed, bool flagFive, bool flagSix, bool dropDown) const override;
    int GlyphDownShift(TdxBarItemControl* control) const override;
    int GlyphDrawDownedShift(TdxBarItemControl* control, bool down) const override;
    void CorrectButtonControlDefaultHeight(int& height) const override;
    void DrawButtonControlArrow(TdxBarItemControl* control, HDC dc, RECT r, HBRUSH brush, int colorIndex,
        bool selected, bool pressed, bool droppedDown, bool dropDownEnabled, bool hasDropDownMenu,
        TdxBarPaintType paintType) const override;
    void OffsetCaptionBounds(TdxBarItemControl* control, bool pressed, RECT& r) const override;
    void OffsetEllipsisBounds(TdxBarItemControl* control, bool pressed, RECT& r) const override;
    int ComboControlArrowOffset() const override { return 0; }
    void ComboControlDrawArrow(
        TdxBarItemControl* control, HDC dc, RECT r, bool selected, TdxBarPaintType paintType) const override;
    int DropDownListBoxBorderSize() const override;
    void DropDownListBoxDrawBorder(TdxBarManager* manager, HDC dc, const RECT& r) const override;
    void CustomComboDrawItem(TdxBarItem* combo, vcl::TCanvas* canvas, int index, const RECT& r,
        unsigned state, bool flag) const override;
    int EditControlCaptionWidth(TdxBarItemControl* control, int textWidth) const override;
    void EditControlDrawBorder(
        TdxBarItemControl* control, HDC dc, RECT& r, TdxBarPaintType paintType, bool selected) const override;
    void EditControlDrawCaption(
        TdxBarItemControl* control, HDC dc, RECT& r, TdxBarPaintType paintType, bool selected) const override;
    void EditControlDrawTextField(
        TdxBarItemControl* control, HDC dc, const RECT& r, bool flag) const override;
    unsigned EditControlES_Style() const override;
    void EditControlPrepareEditWnd(TdxBarItemControl* control, win::HWND editWnd) const override;
    void EditControlUpdateWndText(TdxBarItemControl* control, win::HWND editWnd, bool flag) const override;
    void ColorComboDrawCustomButton(TdxBarItemControl* control, HDC dc, RECT r, RECT& buttonRect,
        bool selected, bool pressed) const override;
    void SysPanelDraw(win::HWND popup, bool showSysPanel, bool closeButtonHot, bool closeButtonPressed,
        RECT& closeButtonRect, RECT& gripRect, lookandfeel::TdxCorner corner) const override;
    int SysPanelSize() const override;
    bool IsDateNavigatorFlat() const override { return true; }
    void DateNavigatorDrawButton(
        TdxBarItem* item, HDC dc, RECT r, const std::string& caption, bool pressed) const override;
    void SpinEditControlDrawButton(TdxBarItemControl* control, HDC dc, const RECT& r, int arrowWidth,
        int arrowHeight, int upPartHeight, bool selected, TdxBarSpinEditButton button,
        TdxBarSpinEditButton activeButton, bool pressed) const override;
    void SpinEditControlDrawFrame(TdxBarItemControl* control, HDC dc, RECT& r) const override;
    COLORREF ProgressControlBarBrushColor() const override;
    int ProgressControlBarHeight(TdxBarItemControl* control) const override;
    void ProgressControlDrawBar(TdxBarItemControl* control, HDC dc, const RECT& r, TColor color,
        TdxBarPaintType paintType, bool solid, int position, int min, int max) const override;

    // Bars, docks and menus.
    void BarDrawGrip(TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const override;
    void BarDrawMarkBackground(TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const override;
    void BarDrawMarkElements(TCustomdxBarControl* bar, HDC dc, const RECT& r) const override;
    void BarOffsetFloatingBarCaption(TCustomdxBarControl* bar, int& x, RECT& r) const override;
    // Zero, so FingersSize comes to the gripper width plus 2. BarDrawDockedBarBorder uses this
    // value only for a bar that has no manager.
    int BeforeFingersSize() const override { return 0; }
    // Themed gripper width plus two pixels: a rebar gripper 5 wide gives 0 + 5 + 2 = 7.
    int FingersSize() const override;
    int GripperSize() const override;
    // Both arrow widths are the base painter's result plus 3 pixels.
    int RealButtonArrowWidth(const TdxBarManager* manager) const override;
    int RealLargeButtonArrowWidth(const TdxBarManager* manager) const override;
    void DockControlFillBackground(TdxDockControl* dock, HDC dc, const RECT& whole, const RECT& r,
        const RECT& origin, HBRUSH brush, TColor color) const override;
    // True because DockControlFillBackground and StatusBarFillBackground paint theme parts and
    // ignore the brush and colour they are handed.
    bool IsNativeBackground() const override { return true; }
    // Only a floating bar, one whose site reports the docking style dsNone, casts a shadow.
    bool BarHasShadow(TCustomdxBarControl* barControl) const override;
    HBRUSH BarToolbarBrush(TCustomdxBarControl* barControl) const override;
    HBRUSH BarToolbarBrushEx(TCustomdxBarControl* barControl) const override;
    // The pressed-state brushes do not come from the theme. Pressed uses PatternBrush,
    // pressed-and-selected uses the button face colour, and selected uses the highlight colour;
    // none of the three reads its barControl argument.
    HBRUSH BarToolbarDownedBrush(TCustomdxBarControl* barControl) const override;
    HBRUSH BarToolbarDownedSelBrush(TCustomdxBarControl* barControl) const override;
    HBRUSH BarToolbarSelBrush(TCustomdxBarControl* barControl) const override;
    int ComboBoxArrowWidth(TCustomdxBarControl* barControl, HDC dc, int charWidth) const override;
    int EditBorderSize(HDC dc) const override;
    bool BarAllowHotTrack() const override { return true; }
    bool BarAllowQuickCustomizing() const override { return true; }
    int BarBeginGroupSideSize() const override;
    int BarBeginGroupSize() const override;
    // Zero, as the docked-bar border step draws only a gripper inset 2 pixels and no frame.
    int BarBorderSize() const override { return 0; }
    void BarCaptionFillBackground(TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const override;
    bool BarCaptionTransparent() const override { return true; }
    // The small close-button part's size at state 1, the same part BarDrawCloseButton paints.
    win::SIZE BarCloseButtonSize() const override;
    void BarDrawBeginGroup(
        TCustomdxBarControl* bar, HDC dc, RECT r, HBRUSH brush, bool horizontalLine) const override;
    void BarDrawCloseButton(TCustomdxBarControl* bar, HDC dc, const RECT& r) const override;
    void BarDrawDockedBarBorder(TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const override;
    void BarDrawFloatingBarBorder(
        TCustomdxBarControl* bar, HDC dc, RECT& r, RECT& second, HBRUSH brush) const override;
    void BarDrawMDIButton(TCustomdxBarControl* bar, TdxBarMDIButton button, bool selected, bool pressed,
        HDC dc, const RECT& r) const override;
    RECT BarMarkItemRect(TCustomdxBarControl* bar) const override;
    void StatusBarFillBackground(TCustomdxBarControl* bar, HDC dc, const RECT& r, const RECT& origin,
        const RECT& whole, HBRUSH brush, TColor color) const override;
    // Size of the status gripper part, the same part BarDrawGrip paints; the manager argument is
    // ignored.
    win::SIZE StatusBarGripSize(TdxBarManager* manager) const override;
    bool IsQuickControlPopupOnRight() const override { return true; }
    // Both measures come from one theme query on the split-button part, so a button's border is
    // the same horizontally and vertically.
    int ButtonBorderHeight() const override;
    int ButtonBorderWidth() const override;
    int SubMenuControlArrowsOffset() const override { return 1; }
    int SubMenuControlBeginGroupSize() const override;
    // One pixel, matching the single shadow-coloured frame SubMenuControlDrawBorder draws around
    // the menu.
    int SubMenuControlBorderSize() const override { return 1; }
    void SubMenuControlCalcRect(
        TdxBarSubMenuControl* subMenu, win::POINT* position, RECT& r, int& heightLimit) const override;
    void SubMenuControlCalcSize(TdxBarSubMenuControl* subMenu, win::POINT* size, RECT& extent) const override;
    int SubMenuControlDetachCaptionAreaSize(TdxBarSubMenuControl* subMenu) const override;
    void SubMenuControlDrawBorder(TdxBarSubMenuControl* subMenu, HDC dc, RECT r) const override;
    void SubMenuControlDrawClientBorder(
        TdxBarSubMenuControl* subMenu, HDC dc, RECT& r, HBRUSH brush) const override;
    void SubMenuControlDrawBeginGroup(
        TdxBarSubMenuControl* subMenu, TdxBarItemControl* control, HDC dc, RECT r, int offset) const override;
    void SubMenuControlOffsetDetachCaptionRect(RECT& r) const override;
    void SubMenuControlPrepareBkBrush(TdxBarSubMenuControl* subMenu, HBRUSH& brush) const override;
    // Sub-menus take the system menu colour, and SubMenuControlPrepareBkBrush replaces any brush
    // it is handed with this one.
    HBRUSH SubMenuControlToolbarItemsBrush(TdxBarSubMenuControl* subMenu) const override;

protected:
    // Protected so that derived painters can still construct their base part.
    TdxBarItemControlXPPainter() = default;
};

// The state a themed edit shows for the control: ETS_DISABLED, ETS_READONLY or ETS_NORMAL.
int XPEditStateOf(TdxBarItemControl* control);

} // namespace bars
