#pragma once

// The Office 11 look: gradient toolbars with rounded ends and a gradient mark, a gradient glyph
// column in menus, gradient selected and pressed states, and every colour taken from the Office 11
// colour scheme of the system (or one mixed from the system colours when no scheme applies).
// The colours and brushes are the process-wide Office 11 variables of the look-and-feel library,
// read at every call and never kept here, so a scheme change shows at the next paint. Only a
// bar manager creates and refreshes those variables; the painter never deletes them.
//
// Everything not replaced here is the Flat look's. The status bar and the date navigator's
// buttons are the XP look's while the manager found visual styles available.
//
// Stateless, user-interface thread only (see dxBarPainter.h). Temporary pens, brushes and clip
// regions are released or restored before an operation returns.

#include "bars/dxBarFlatPainter.h"

namespace bars {

class TdxBarItemControlOffice11Painter : public TdxBarItemControlFlatPainter {
public:
    static const TdxBarItemControlOffice11Painter* Painter();

    // Bars and menus.
    bool IgnoreNonRecentColor() const override { return true; }
    COLORREF BarCaptionBkColor(TCustomdxBarControl* bar, bool active) const override;
    COLORREF BarCaptionColor(TCustomdxBarControl* bar, bool active) const override;
    COLORREF BarMarkArrowColor(TCustomdxBarControl* bar, TdxBarMarkState state) const override;
    void BarDrawMarkBackground(TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const override;
    void BarDrawMarkElements(TCustomdxBarControl* bar, HDC dc, const RECT& r) const override;
    void SubMenuControlDrawMark(
        TdxBarSubMenuControl* subMenu, HDC dc, const RECT& r, bool selected) const override;
    int BeforeFingersSize() const override;
    int BorderSizeX() const override { return 3; }
    int BorderSizeY() const override { return 3; }
    int EmptyFingersSize() const override { return 2; }
    void DockControlFillBackground(TdxDockControl* dock, HDC dc, const RECT& whole, const RECT& r,
        const RECT& origin, HBRUSH brush, TColor color) const override;
    bool IsNativeBackground() const override { return true; }
    HBRUSH BarControlOwnerBrush(TdxBarManager* manager) const override;
    void BarDrawDockedBackground(TCustomdxBarControl* barControl, HDC dc, const RECT& r, const RECT& origin,
        HBRUSH brush, TColor color) const override;
    void BarDrawFloatingBackground(TCustomdxBarControl* barControl, HDC dc, const RECT& r, const RECT& origin,
        HBRUSH brush, TColor color) const override;
    void BarDrawOwnerLink(TCustomdxBarControl* barControl, HDC dc) const override;
    bool BarHasShadow(TCustomdxBarControl* barControl) const override;
    HBRUSH BarToolbarBrush(TCustomdxBarControl* barControl) const override;
    HBRUSH BarToolbarDownedBrush(TCustomdxBarControl* barControl) const override;
    HBRUSH BarToolbarDownedSelBrush(TCustomdxBarControl* barControl) const override;
    HBRUSH BarToolbarSelBrush(TCustomdxBarControl* barControl) const override;
    int ComboBoxArrowWidth(TCustomdxBarControl* barControl, HDC dc, int charWidth) const override;
    void BarBorderPaintSizes(TCustomdxBarControl* bar, RECT& r) const override;
    void BarBorderSizes(TdxBar* bar, TdxBarDockingStyle style, RECT& r) const override;
    void BarDrawBeginGroup(
        TCustomdxBarControl* bar, HDC dc, RECT r, HBRUSH brush, bool horizontalLine) const override;
    void BarDrawCaptionElement(TCustomdxBarControl* bar, HDC dc, RECT r, TdxBarMarkState state) const override;
    void BarDrawDockedBarBorder(TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const override;
    void BarDrawFloatingBarBorder(
        TCustomdxBarControl* bar, HDC dc, RECT& r, RECT& second, HBRUSH brush) const override;
    void BarDrawFloatingBarCaption(
        TCustomdxBarControl* bar, HDC dc, RECT& captionRect, RECT& second, HBRUSH brush) const override;
    void BarDrawStatusBarGrip(TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const override;
    void BarDrawStatusBarTopBorder(TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const override;
    void StatusBarFillBackground(TCustomdxBarControl* bar, HDC dc, const RECT& r, const RECT& origin,
        const RECT& whole, HBRUSH brush, TColor color) const override;
    win::SIZE StatusBarGripSize(TdxBarManager* manager) const override;
    int StatusBarTopBorderSize(TdxBarManager* manager) const override;
    RECT BarMarkRect(TCustomdxBarControl* bar) const override;
    void BarMarkRectInvalidate(TCustomdxBarControl* bar) const override;
    HBRUSH BarToolbarBrushEx2(TCustomdxBarControl* barControl) const override;
    void SubMenuControlCalcDrawingConsts(TdxBarSubMenuControl* subMenu, int& textSize,
        int& dropDownArrowWidth, int& markHeight, int& normalItemHeight) const override;
    int SubMenuControlDetachCaptionAreaSize(TdxBarSubMenuControl* subMenu) const override;
    void SubMenuControlDrawBackground(
        TdxBarSubMenuControl* subMenu, HDC dc, const RECT& r, HBRUSH brush, TColor color) const override;
    void SubMenuControlDrawBorder(TdxBarSubMenuControl* subMenu, HDC dc, RECT r) const override;
    void SubMenuControlDrawClientBorder(
        TdxBarSubMenuControl* subMenu, HDC dc, RECT& r, HBRUSH brush) const override;
    void SubMenuControlDrawDetachCaption(TdxBarSubMenuControl* subMenu, HDC dc, RECT r) const override;
    void SubMenuControlOffsetDetachCaptionRect(RECT& r) const override;
    HBRUSH SubMenuControlToolbarItemsBrush(TdxBarSubMenuControl* subMenu) const override;

    // Item controls.
    void DrawGlyphBorder(TdxBarItemControl* control, HDC dc, HBRUSH brush, bool fits, RECT r,
        TdxBarPaintType paintType, bool noGlyph, bool selected, bool down, bool pressed, bool dropDown,
        bool dropDownButton) const override;
    void DrawGlyphImage(TdxBarItemControl* control, HDC dc, HBRUSH brush, bool fits, RECT r,
        const RECT& glyphRect, vcl::TBitmap* glyph, vcl::TCustomImageList* images, int imageIndex,
        bool selected, bool down, bool pressed, bool flagFive, bool flagSix, bool dropDown,
        TdxBarPaintType paintType) const override;
    void DrawItemArrow(
        HDC dc, const RECT& r, TdxArrowType arrowType, bool enabled, bool selected, bool flat) const override;
    void DrawLargeItemArrow(HDC dc, const RECT& r, TdxArrowType arrowType, int size, bool selected,
        bool enabled, bool flat) const override;
    void GetEditColors(TdxBarItemControl* control, COLORREF& textColor, COLORREF& bkColor) const override;
    TColor GetFadedColor(TCustomdxBarControl* barControl) const override;
    void GetTextColors(TdxBarItemControl* control, bool enabled, bool selected, bool flat, COLORREF& first,
        COLORREF& second) const override;
    // The colour is an RGB colour here, not a system colour index.
    void ComboControlDrawOneArrow(
        TdxBarItemControl* control, HDC dc, int x, int y, int size, int colorIndex) const override;
    void DrawGlyphAndTextInSubMenu(
        TdxBarItemControl* control, HDC dc, RECT& r, bool selected, bool showGlyph, bool down) const override;
    void FrameAndFillRect(
        TdxBarItemControl* control, HDC dc, RECT& r, bool enabled, bool selected, bool down) const override;
    // Answers an RGB colour in colorIndex.
    void GetArrowParams(TdxBarItemControl* control, TdxBarPaintType paintType, bool enabled, bool selected,
        bool droppedDown, HBRUSH& brush, int& colorIndex) const override;
    bool IsItemTextSelectedInverted() const override;
    void ComboControlGetArrowParams(TdxBarItemControl* control, TdxBarPaintType paintType, bool enabled,
        bool selected, bool droppedDown, HBRUSH& brush, int& colorIndex) const override;
    void DropDownListBoxDrawBorder(TdxBarManager* manager, HDC dc, const RECT& r) const override;
    int EditControlCaptionWidth(TdxBarItemControl* control, int textWidth) const override;
    void EditControlDrawBorder(
        TdxBarItemControl* control, HDC dc, RECT& r, TdxBarPaintType paintType, bool selected) const override;
    void DateNavigatorDrawButton(
        TdxBarItem* item, HDC dc, RECT r, const std::string& caption, bool pressed) const override;
    TColor DateNavigatorHeaderColor() const override;
    int ProgressControlIndent(TdxBarItemControl* control) const override;
    HBRUSH InPlaceSubItemControlBrush() const override;

    // The Flat look's added operations this look replaces.
    void FrameFlatSelRect(HDC dc, const RECT& r) const override;
    HBRUSH StaticBorderBrush(TdxBarItemControl* control, TdxBarStaticBorderStyle style) const override;
    void BarDrawBarControlOwnerFrame(TCustomdxBarControl* barControl, HDC dc, const RECT& r) const override;
    void BarDrawBarControlOwnerLink(TCustomdxBarControl* barControl, HDC dc, const RECT& r,
        const RECT& linkRect, TdxBarItemControl* control) const override;
    HBRUSH SubMenuControlGroupSeparatorBrush(TdxBarSubMenuControl* subMenu) const override;

    // The operations this look adds, in table order after the Flat look's.
    // The grip dots: a column of them for a horizontal bar, a row for the detach caption.
    virtual void BarDrawFingerElements(TCustomdxBarControl* bar, HDC dc, const RECT& r, bool horizontal) const;
    // The dock background shown before a bordered toolbar's rounded left (top) end.
    virtual int BarBeforeFingersIndent() const { return 2; }

    // Not table operations.
    // The window's whole rectangle, for a toolbar less its shadow row (column).
    static RECT GetBarGradientRect(const TCustomdxBarControl* bar);
    // The dock's gradient; a left dock takes the first colour throughout, a right one the second.
    static void GetDockColors(const TdxDockControl* dock, TColor& color1, TColor& color2);
    static void GetMarkColors(
        const TCustomdxBarControl* bar, TColor& color1, TColor& color2, TColor& border1, TColor& border2);
    static void GetSelectedColors(
        const TdxBarItemControl* control, bool pressed, bool selected, TColor& color1, TColor& color2);
    // A pressed sub item or dropped-down button continues its gradient into the menu it opened.
    static bool IsMenuGradient(const TdxBarItemControl* control);
    // The mark of a borderless bar or a main menu bar is a plain gradient rectangle.
    static bool IsSimpleMark(const TCustomdxBarControl* bar);
    static bool IsSingleMenuBorder(const TdxBarSubMenuControl* subMenu);

protected:
    TdxBarItemControlOffice11Painter() = default;
    void FrameButtonControlArrow(
        TdxBarItemControl* control, HDC dc, const RECT& r, HBRUSH brush, bool menu) const override;
    void FillComboControlArrowBox(TdxBarItemControl* control, HDC dc, RECT& box, HBRUSH brush, bool enabled,
        bool selected, bool droppedDown, TdxBarPaintType paintType) const override;
    bool IsEditCaptionShadedWhenNonRecent() const override { return false; }

private:
    // The glyph column's right edge in a menu, and the strip beside it that internal menus keep.
    int MenuIndent1(const TdxBarSubMenuControl* subMenu) const;
    int MenuIndent2(const TdxBarSubMenuControl* subMenu) const;
    // The rounded ends, shadow and mark of a bordered docked toolbar.
    void DrawRoundedBorder(TCustomdxBarControl* bar, HDC dc, const RECT& rect, HBRUSH brush) const;
};

} // namespace bars
