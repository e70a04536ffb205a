#pragma once

// The Flat look: menus with a white text area, a tinted glyph column and one-pixel borders and
// group separators; the selected entry is framed in the highlight colour and filled with a light
// tint of it; a checked entry frames its glyph cell; toolbars have a flat border, a striped grip
// and no three-dimensional edges. Its brushes are the manager's flat brushes, the system colour
// brushes and the bar window's own; it creates no GDI object while painting a menu entry.
//
// The Office 11 look derives from it. Stateless, user-interface thread only (see dxBarPainter.h).

#include "bars/dxBarPainter.h"

namespace bars {

class TdxBarItemControlFlatPainter : public TdxBarItemControlPainter {
public:
    static const TdxBarItemControlFlatPainter* Painter();

    // Bars and menus.
    COLORREF BarCaptionBkColor(TdxBarControl* bar, bool active) const override;
    COLORREF BarMarkArrowColor(TdxBarControl* bar, TdxBarMarkState state) const override;
    void BarDrawMarkBackground(TdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const override;
    void BarDrawMarkElements(TdxBarControl* bar, HDC dc, const RECT& r) const override;
    void BarOffsetFloatingBarCaption(TdxBarControl* bar, int& x, RECT& r) const override;
    int GetDrawMarkElementColor(TdxBarControl* bar) const override;
    int BeforeFingersSize() const override { return 1; }
    int FingersSize() const override;
    int RealButtonArrowWidth(const TdxBarManager* manager) const override;
    int RealLargeButtonArrowWidth(const TdxBarManager* manager) const override;
    int SubMenuBeginGroupIndent() const override { return 8; }
    bool BarChildrenHaveShadows(TCustomdxBarControl* barControl) const override;
    bool BarHasShadow(TCustomdxBarControl* barControl) const override;
    HBRUSH BarToolbarBrush(TCustomdxBarControl* barControl) const override;
    HBRUSH BarToolbarBrushEx(TCustomdxBarControl* barControl) const override;
    HBRUSH BarToolbarDownedBrush(TCustomdxBarControl* barControl) const override;
    HBRUSH BarToolbarDownedSelBrush(TCustomdxBarControl* barControl) const override;
    HBRUSH BarToolbarSelBrush(TCustomdxBarControl* barControl) const override;
    int EditBorderSize(HDC dc) const override;
    bool BarAllowHotTrack() const override { return true; }
    bool BarAllowQuickCustomizing() const override { return true; }
    int BarBeginGroupSideSize() const override;
    int BarBeginGroupSize() const override { return 5; }
    void BarDrawBeginGroup(TdxBarControl* bar, HDC dc, RECT r, HBRUSH brush, bool horizontalLine) const override;
    void BarDrawCloseButton(TdxBarControl* bar, HDC dc, const RECT& r) const override;
    void BarDrawDockedBarBorder(TdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const override;
    void BarDrawFloatingBarBorder(TdxBarControl* bar, HDC dc, RECT& r, RECT& second, HBRUSH brush) const override;
    void BarDrawMark(TdxBarControl* bar, HDC dc, const RECT& r) const override;
    void BarDrawMDIButton(TdxBarControl* bar, TdxBarMDIButton button, bool selected, bool pressed, HDC dc,
        const RECT& r) const override;
    RECT BarMarkItemRect(TdxBarControl* bar) const override;
    HBRUSH BarToolbarBrushEx2(TCustomdxBarControl* barControl) const override;
    bool IsQuickControlPopupOnRight() const override { return true; }
    int SubMenuControlBeginGroupSize() const override;
    int SubMenuControlBorderSize() const override;
    void SubMenuControlCalcDrawingConsts(TdxBarSubMenuControl* subMenu, int& textSize, int& dropDownArrowWidth,
        int& markHeight, int& normalItemHeight) const override;
    void SubMenuControlCalcRect(
        TdxBarSubMenuControl* subMenu, win::POINT* position, RECT& r, int& heightLimit) const override;
    void SubMenuControlCalcSize(TdxBarSubMenuControl* subMenu, win::POINT* size, RECT& extent) const override;
    int SubMenuControlDetachCaptionAreaSize(TdxBarSubMenuControl* subMenu) const override;
    void SubMenuControlDrawArrowsArea(
        TdxBarSubMenuControl* subMenu, HDC dc, HBRUSH brush, int visibleCount) const override;
    void SubMenuControlDrawBorder(TdxBarSubMenuControl* subMenu, HDC dc, RECT r) const override;
    void SubMenuControlDrawClientBorder(TdxBarSubMenuControl* subMenu, HDC dc, RECT& r, HBRUSH brush) const override;
    void SubMenuControlDrawDetachCaption(TdxBarSubMenuControl* subMenu, HDC dc, RECT r) const override;
    void SubMenuControlDrawBeginGroup(
        TdxBarSubMenuControl* subMenu, TdxBarItemControl* control, HDC dc, RECT r, int offset) const override;
    int SubMenuControlMarkArrowSize(TdxBarSubMenuControl* subMenu, int height) const override;
    void SubMenuControlOffsetDetachCaptionRect(RECT& r) const override;
    void SubMenuControlPrepareBkBrush(TdxBarSubMenuControl* subMenu, HBRUSH& brush) const override;
    HBRUSH SubMenuControlToolbarItemsBrush(TdxBarSubMenuControl* subMenu) const override;

    // Item controls.
    void DrawGlyphBorder(TdxBarItemControl* control, HDC dc, HBRUSH brush, bool fits, RECT r,
        TdxBarPaintType paintType, bool noGlyph, bool selected, bool down, bool pressed, bool dropDown,
        bool dropDownButton) const override;
    void DrawGlyphCheckMark(TdxBarItemControl* control, HDC dc, int x, int y, int size) const override;
    void DrawGlyphImage(TdxBarItemControl* control, HDC dc, HBRUSH brush, bool fits, RECT r,
        const RECT& glyphRect, vcl::TBitmap* glyph, vcl::TCustomImageList* images, int imageIndex, bool selected,
        bool down, bool pressed, bool flagFive, bool flagSix, bool dropDown,
        TdxBarPaintType paintType) const override;
    void GetEditColors(TdxBarItemControl* control, COLORREF& textColor, COLORREF& bkColor) const override;
    bool IsMenuItem(TdxBarItemControl* control) const override;
    void ComboControlDrawOneArrow(
        TdxBarItemControl* control, HDC dc, int x, int y, int size, int colorIndex) const override;
    void DrawDisabledShadowRect(TdxBarItemControl* control, HDC dc, const RECT& r) const override;
    void DrawGlyphAndTextInSubMenu(
        TdxBarItemControl* control, HDC dc, RECT& r, bool selected, bool showGlyph, bool down) const override;
    void DrawLowered(TdxBarItemControl* control, HDC dc, RECT& r) const override;
    void DrawStaticBorder(TdxBarItemControl* control, HDC dc, RECT& r, int borderWidth,
        TdxBarStaticBorderStyle style) const override;
    void FrameAndFillRect(
        TdxBarItemControl* control, HDC dc, RECT& r, bool enabled, bool selected, bool down) const override;
    void GetArrowParams(TdxBarItemControl* control, TdxBarPaintType paintType, bool enabled, bool selected,
        bool droppedDown, HBRUSH& brush, int& colorIndex) const override;
    HBRUSH GlyphBkgndBrush(TdxBarItemControl* control, TdxBarPaintType paintType, bool noGlyph, bool selected,
        bool down, bool pressed, bool flagFive, bool flagSix, bool dropDown) const override;
    bool IsFlatItemText() const override { return true; }
    int LoweredBorderSize(TdxBarItemControl* control) const override;
    void DrawQuickCustItemFrame(
        TdxBarItemControl* control, HDC dc, RECT& cell, RECT& rest, bool selected) const override;
    void DrawQuickCustItemFrameSelected(
        TdxBarItemControl* control, HDC dc, const RECT& cell, const RECT& rest, bool selected) const override;
    void DrawButtonControlArrow(TdxBarItemControl* control, HDC dc, RECT r, HBRUSH brush, int colorIndex,
        bool selected, bool pressed, bool droppedDown, bool dropDownEnabled, bool hasDropDownMenu,
        TdxBarPaintType paintType) const override;
    void ComboControlDrawArrow(
        TdxBarItemControl* control, HDC dc, RECT r, bool selected, TdxBarPaintType paintType) const override;
    void ComboControlGetArrowParams(TdxBarItemControl* control, TdxBarPaintType paintType, bool enabled,
        bool selected, bool droppedDown, HBRUSH& brush, int& colorIndex) const override;
    void SubItemControlDraw(TdxBarItemControl* control, HDC dc, RECT r, bool selected, bool down,
        TdxBarPaintType paintType) const override;
    void EditControlDrawBorder(
        TdxBarEditControl* control, HDC dc, RECT& r, TdxBarPaintType paintType, bool selected) const override;
    void EditControlDrawCaption(
        TdxBarEditControl* control, HDC dc, RECT& r, TdxBarPaintType paintType, bool selected) const override;
    void SpinEditControlDrawButton(TdxBarEditControl* control, HDC dc, const RECT& r, int arrowWidth,
        int arrowHeight, int upPartHeight, bool selected, TdxBarSpinEditButton button,
        TdxBarSpinEditButton activeButton, bool pressed) const override;
    void InPlaceSubItemControlDrawInMenu(
        TdxBarItemControl* control, HDC dc, bool selected, bool expanded, RECT r) const override;

    // The operations the Flat look adds, in table order after the base's.
    virtual void FrameFlatSelRect(HDC dc, const RECT& r) const;
    virtual HBRUSH StaticBorderBrush(TdxBarItemControl* control, TdxBarStaticBorderStyle style) const;
    virtual void BarDrawBarControlOwner(
        TCustomdxBarControl* barControl, HDC dc, const RECT& r, TCustomdxBarControl* owner) const;
    virtual void BarDrawBarControlOwnerBorder(TCustomdxBarControl* barControl, HDC dc, const RECT& r,
        TdxBarItemControl* control, TCustomdxBarControl* owner) const;
    virtual void BarDrawBarControlOwnerFrame(TCustomdxBarControl* barControl, HDC dc, const RECT& r) const;
    virtual void BarDrawBarControlOwnerLink(TCustomdxBarControl* barControl, HDC dc, const RECT& r,
        const RECT& linkRect, TdxBarItemControl* control) const;
    virtual HBRUSH SubMenuControlGroupSeparatorBrush(TdxBarSubMenuControl* subMenu) const;

protected:
    TdxBarItemControlFlatPainter() = default;
};

} // namespace bars
