/*
 * Declares the Flat painter, a subclass of the item-control painter whose const overrides answer
 * the bar framework's drawing and sizing queries for toolbars, menus and item controls. The class
 * declares no data members, so each answer depends only on its arguments and the objects they
 * reach. Callers get an instance through Painter(), because construction is protected. Several
 * metrics are fixed inline constants, and the rest are defined out of line. Public virtuals added
 * after the overrides, and protected hooks at the end, let a derived painter replace single parts
 * of the Flat drawing without rewriting whole operations.
 */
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

// Every member is const and no field is declared, so the one object handed out by Painter() can
// serve any number of bars at once without per-bar setup.
class TdxBarItemControlFlatPainter : public TdxBarItemControlPainter {
public:
    // This is the only public way to obtain the painter, since the constructor is protected. It
    // returns a pointer to const, which is enough because every member is const.
    static const TdxBarItemControlFlatPainter* Painter();

    // The band of a group separator: glyph column part, text part and the one-pixel line, which
    // starts SubMenuBeginGroupIndent right of the text area. SubMenuControlDrawBeginGroup paints
    // a menu's bands with the window's brushes; this draws one from given brushes.
    void DrawMenuGroupSeparator(HDC dc, const RECT& band, int textAreaOffset, HBRUSH glyphColumnBrush,
        HBRUSH textBrush, bool solid) const;
    // The check mark's lines; enabled marks are black (white in the high-contrast schemes).
    void DrawCheckMarkLines(HDC dc, int x, int y, int size, bool enabled) const;

    // Bars and menus.
    COLORREF BarCaptionBkColor(TCustomdxBarControl* bar, bool active) const override;
    COLORREF BarMarkArrowColor(TCustomdxBarControl* bar, TdxBarMarkState state) const override;
    void BarDrawMarkBackground(TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const override;
    void BarDrawMarkElements(TCustomdxBarControl* bar, HDC dc, const RECT& r) const override;
    void BarOffsetFloatingBarCaption(TCustomdxBarControl* bar, int& x, RECT& r) const override;
    int GetDrawMarkElementColor(TCustomdxBarControl* bar) const override;
    // The value is fixed and takes no bar or manager argument, so it is the same for docked and
    // floating bars and does not change with the font.
    int BeforeFingersSize() const override { return 1; }
    int FingersSize() const override;
    int RealButtonArrowWidth(const TdxBarManager* manager) const override;
    int RealLargeButtonArrowWidth(const TdxBarManager* manager) const override;
    // The existing rule puts the separator line this many pixels right of the text area. For
    // example, a text area starting at x = 30 in the band puts the line's start at x = 38.
    // Changing the value moves every Flat separator line, and the Office 11 painter inherits the
    // change unless it overrides this.
    int SubMenuBeginGroupIndent() const override { return 8; }
    bool BarChildrenHaveShadows(TCustomdxBarControl* barControl) const override;
    bool BarHasShadow(TCustomdxBarControl* barControl) const override;
    HBRUSH BarToolbarBrush(TCustomdxBarControl* barControl) const override;
    HBRUSH BarToolbarBrushEx(TCustomdxBarControl* barControl) const override;
    HBRUSH BarToolbarDownedBrush(TCustomdxBarControl* barControl) const override;
    HBRUSH BarToolbarDownedSelBrush(TCustomdxBarControl* barControl) const override;
    HBRUSH BarToolbarSelBrush(TCustomdxBarControl* barControl) const override;
    int EditBorderSize(HDC dc) const override;
    // The Flat look always enables hot tracking and quick customizing. A derived painter must
    // override these to turn either off.
    bool BarAllowHotTrack() const override { return true; }
    bool BarAllowQuickCustomizing() const override { return true; }
    int BarBeginGroupSideSize() const override;
    // This is the toolbar gap taken by a begin-group separator, fixed at 5 pixels.
    // BarBeginGroupSideSize is computed out of line and is not derived from it here.
    int BarBeginGroupSize() const override { return 5; }
    // r is taken by value, so the painter may shrink its copy while drawing and the caller's
    // rectangle stays as it was. horizontalLine selects the line's orientation.
    void BarDrawBeginGroup(
        TCustomdxBarControl* bar, HDC dc, RECT r, HBRUSH brush, bool horizontalLine) const override;
    void BarDrawCloseButton(TCustomdxBarControl* bar, HDC dc, const RECT& r) const override;
    void BarDrawDockedBarBorder(TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const override;
    // Both rectangles are non-const references, so the caller must expect them to be changed on
    // return and should pass copies if it still needs the originals.
    void BarDrawFloatingBarBorder(
        TCustomdxBarControl* bar, HDC dc, RECT& r, RECT& second, HBRUSH brush) const override;
    void BarDrawMark(TCustomdxBarControl* bar, HDC dc, const RECT& r) const override;
    void BarDrawMDIButton(TCustomdxBarControl* bar, TdxBarMDIButton button, bool selected, bool pressed,
        HDC dc, const RECT& r) const override;
    RECT BarMarkItemRect(TCustomdxBarControl* bar) const override;
    HBRUSH BarToolbarBrushEx2(TCustomdxBarControl* barControl) const override;
    // The quick-customize popup opens to the right in this look, whatever the bar's position.
    bool IsQuickControlPopupOnRight() const override { return true; }
    int SubMenuControlBeginGroupSize() const override;
    int SubMenuControlBorderSize() const override;
    // All four results come back through references, so the caller supplies the variables and
    // should not rely on values it stored there before the call.
    void SubMenuControlCalcDrawingConsts(TdxBarSubMenuControl* subMenu, int& textSize,
        int& dropDownArrowWidth, int& markHeight, int& normalItemHeight) const override;
    void SubMenuControlCalcRect(
        TdxBarSubMenuControl* subMenu, win::POINT* position, RECT& r, int& heightLimit) const override;
    void SubMenuControlCalcSize(TdxBarSubMenuControl* subMenu, win::POINT* size, RECT& extent) const override;
    int SubMenuControlDetachCaptionAreaSize(TdxBarSubMenuControl* subMenu) const override;
    void SubMenuControlDrawArrowsArea(
        TdxBarSubMenuControl* subMenu, HDC dc, HBRUSH brush, int visibleCount) const override;
    void SubMenuControlDrawBorder(TdxBarSubMenuControl* subMenu, HDC dc, RECT r) const override;
    void SubMenuControlDrawClientBorder(
        TdxBarSubMenuControl* subMenu, HDC dc, RECT& r, HBRUSH brush) const override;
    void SubMenuControlDrawDetachCaption(TdxBarSubMenuControl* subMenu, HDC dc, RECT r) const override;
    void SubMenuControlDrawBeginGroup(
        TdxBarSubMenuControl* subMenu, TdxBarItemControl* control, HDC dc, RECT r, int offset) const override;
    int SubMenuControlMarkArrowSize(TdxBarSubMenuControl* subMenu, int height) const override;
    void SubMenuControlOffsetDetachCaptionRect(RECT& r) const override;
    // The brush is passed by reference so the painter can replace the background brush the menu
    // will use. Any replacement follows the header rule and comes from the manager, the system or
    // the window, not from a new GDI object.
    void SubMenuControlPrepareBkBrush(TdxBarSubMenuControl* subMenu, HBRUSH& brush) const override;
    HBRUSH SubMenuControlToolbarItemsBrush(TdxBarSubMenuControl* subMenu) const override;

    // Item controls.
    void DrawGlyphBorder(TdxBarItemControl* control, HDC dc, HBRUSH brush, bool fits, RECT r,
        TdxBarPaintType paintType, bool noGlyph, bool selected, bool down, bool pressed, bool dropDown,
        bool dropDownButton) const override;
    // Draws into the given cell at x, y with the given size.
    void DrawGlyphCheckMark(TdxBarItemControl* control, HDC dc, int x, int y, int size) const override;
    void DrawGlyphImage(TdxBarItemControl* control, HDC dc, HBRUSH brush, bool fits, RECT r,
        const RECT& glyphRect, vcl::TBitmap* glyph, vcl::TCustomImageList* images, int imageIndex,
        bool selected, bool down, bool pressed, bool flagFive, bool flagSix, bool dropDown,
        TdxBarPaintType paintType) const override;
    void EditOffsetInteriorRect(RECT& r) const override;
    void DrawGlyphAndTextInSubMenu(
        TdxBarItemControl* control, HDC dc, RECT& r, bool selected, bool showGlyph, bool down) const override;
    void DrawLowered(TdxBarItemControl* control, HDC dc, RECT& r) const override;
    void DrawStaticBorder(TdxBarItemControl* control, HDC dc, RECT& r, int borderWidth,
        TdxBarStaticBorderStyle style) const override;
    void FrameAndFillRect(
        TdxBarItemControl* control, HDC dc, RECT& r, bool enabled, bool selected, bool down) const override;
    void GetArrowParams(TdxBarItemControl* control, TdxBarPaintType paintType, bool enabled, bool selected,
        bool droppedDown, HBRUSH& brush, int& colorIndex) const override;
    // The brush returned depends on the selection, pressed and drop-down flags. It is borrowed
    // from the sources named above, so callers must not delete it.
    HBRUSH GlyphBkgndBrush(TdxBarItemControl* control, TdxBarPaintType paintType, bool noGlyph, bool selected,
        bool down, bool pressed, bool flagFive, bool flagSix, bool dropDown) const override;
    // These fixed answers tell shared code to draw item text flat, to repaint on drop-down and to
    // use the flat date navigator in this look.
    bool IsFlatItemText() const override { return true; }
    int LoweredBorderSize(TdxBarItemControl* control) const override;
    int TextAreaOffset(TdxBarItemControl* control) const override;
    void DrawQuickCustItemFrame(
        TdxBarItemControl* control, HDC dc, RECT& cell, RECT& rest, bool selected) const override;
    void DrawQuickCustItemFrameSelected(
        TdxBarItemControl* control, HDC dc, const RECT& cell, const RECT& rest, bool selected) const override;
    void CorrectButtonControlDefaultHeight(int& height) const override;
    void CorrectButtonControlDefaultWidth(TdxBarItemControl* control, int& width) const override;
    void DrawButtonControlArrow(TdxBarItemControl* control, HDC dc, RECT r, HBRUSH brush, int colorIndex,
        bool selected, bool pressed, bool droppedDown, bool dropDownEnabled, bool hasDropDownMenu,
        TdxBarPaintType paintType) const override;
    bool IsDropDownRepaintNeeded() const override { return true; }
    void ComboControlDrawArrow(
        TdxBarItemControl* control, HDC dc, RECT r, bool selected, TdxBarPaintType paintType) const override;
    void ComboControlGetArrowParams(TdxBarItemControl* control, TdxBarPaintType paintType, bool enabled,
        bool selected, bool droppedDown, HBRUSH& brush, int& colorIndex) const override;
    // The drop-down list box keeps a fixed 2-pixel border. DropDownListBoxDrawBorder must stay
    // within that width or it will overlap the list's contents.
    int DropDownListBoxBorderSize() const override { return 2; }
    void DropDownListBoxDrawBorder(TdxBarManager* manager, HDC dc, const RECT& r) const override;
    int SubItemControlCaptionOffset(TdxBarItemControl* control) const override;
    int SubItemControlDefaultHeight(TdxBarItemControl* control) const override;
    int SubItemControlDefaultWidth(TdxBarItemControl* control) const override;
    void SubItemControlDraw(TdxBarItemControl* control, HDC dc, RECT r, bool selected, bool down,
        TdxBarPaintType paintType) const override;
    // Unlike most members, this one draws through a VCL canvas rather than a raw device context.
    // index and state describe the combo entry being drawn.
    void CustomComboDrawItem(TdxBarItem* combo, vcl::TCanvas* canvas, int index, const RECT& r,
        unsigned state, bool flag) const override;
    int EditControlCaptionWidth(TdxBarItemControl* control, int textWidth) const override;
    void EditControlDrawBorder(
        TdxBarItemControl* control, HDC dc, RECT& r, TdxBarPaintType paintType, bool selected) const override;
    void EditControlDrawCaption(
        TdxBarItemControl* control, HDC dc, RECT& r, TdxBarPaintType paintType, bool selected) const override;
    void EditControlDrawTextField(
        TdxBarItemControl* control, HDC dc, const RECT& r, bool flag) const override;
    // The style bits are a fixed answer for the look, so every edit control painted by the Flat
    // painter gets the same edit window style.
    unsigned EditControlES_Style() const override;
    void EditControlPrepareEditWnd(TdxBarItemControl* control, win::HWND editWnd) const override;
    void EditControlUpdateWndText(TdxBarItemControl* control, win::HWND editWnd, bool flag) const override;
    // closeButtonRect and gripRect are non-const references, so the popup's hit-test rectangles
    // can come back changed from the drawing call.
    void SysPanelDraw(win::HWND popup, bool showSysPanel, bool closeButtonHot, bool closeButtonPressed,
        RECT& closeButtonRect, RECT& gripRect, lookandfeel::TdxCorner corner) const override;
    bool IsDateNavigatorFlat() const override { return true; }
    void DateNavigatorDrawButton(
        TdxBarItem* item, HDC dc, RECT r, const std::string& caption, bool pressed) const override;
    void SpinEditControlDrawButton(TdxBarItemControl* control, HDC dc, const RECT& r, int arrowWidth,
        int arrowHeight, int upPartHeight, bool selected, TdxBarSpinEditButton button,
        TdxBarSpinEditButton activeButton, bool pressed) const override;
    // A fixed 9-pixel offset for container controls in submenus, independent of the control.
    int ContainerControlSubMenuOffset() const override { return 9; }
    void InPlaceSubItemControlDrawInMenu(
        TdxBarItemControl* control, HDC dc, bool selected, bool expanded, RECT r) const override;

    // The operations the Flat look adds, in table order after the base's.
    virtual void FrameFlatSelRect(HDC dc, const RECT& r) const;
    // Chooses the brush for a static border from its style. It is virtual, so a derived look can
    // recolour static borders while keeping DrawStaticBorder's layout.
    virtual HBRUSH StaticBorderBrush(TdxBarItemControl* control, TdxBarStaticBorderStyle style) const;
    // These four virtuals draw the part of a bar that joins the control that owns it. The link
    // variant also gets the rectangle of the join, so a derived look can change the fill, border,
    // frame or join separately.
    virtual void BarDrawBarControlOwner(
        TCustomdxBarControl* barControl, HDC dc, const RECT& r, TCustomdxBarControl* owner) const;
    virtual void BarDrawBarControlOwnerBorder(TCustomdxBarControl* barControl, HDC dc, const RECT& r,
        TdxBarItemControl* control, TCustomdxBarControl* owner) const;
    virtual void BarDrawBarControlOwnerFrame(TCustomdxBarControl* barControl, HDC dc, const RECT& r) const;
    virtual void BarDrawBarControlOwnerLink(TCustomdxBarControl* barControl, HDC dc, const RECT& r,
        const RECT& linkRect, TdxBarItemControl* control) const;
    // This is virtual so a derived look can recolour menu separators while keeping the band layout
    // used by DrawMenuGroupSeparator.
    virtual HBRUSH SubMenuControlGroupSeparatorBrush(TdxBarSubMenuControl* subMenu) const;

protected:
    // Protected so that only derived painters, and this class's own members such as Painter(), can
    // create instances. Stray copies cannot be made from outside.
    TdxBarItemControlFlatPainter() = default;

    // Where the Office 11 painter draws the Flat painter's parts differently: the frame of an
    // unselected drop-down arrow, the inside of a combo box's arrow box (framed by then when
    // selected), and whether an edit caption in a menu is shaded for a non-recent item.
    virtual void FrameButtonControlArrow(
        TdxBarItemControl* control, HDC dc, const RECT& r, HBRUSH brush, bool menu) const;
    // box is a non-const reference, so the filled area can be returned adjusted to the caller that
    // frames it. The state flags decide which fill applies.
    virtual void FillComboControlArrowBox(TdxBarItemControl* control, HDC dc, RECT& box, HBRUSH brush,
        bool enabled, bool selected, bool droppedDown, TdxBarPaintType paintType) const;
    // The Flat look shades such captions. A derived painter that returns false leaves them
    // unshaded without touching the rest of the caption drawing.
    virtual bool IsEditCaptionShadedWhenNonRecent() const { return true; }
};

} // namespace bars
