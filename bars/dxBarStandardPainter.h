#pragma once

// The classic three-dimensional look and its enhanced variant. Standard: raised and sunken
// one-pixel edges around hot and pressed buttons, a checkerboard behind down buttons, two raised
// grip stripes on docked toolbars, engraved disabled text, arrows and chevrons, a shaded check
// mark and the window system's own caption buttons for close and MDI buttons. Enhanced changes
// only the toolbars: one grip stripe, a mark drawn as a button with an arrow and one-colour
// chevrons, and quick customizing.
//
// The base painter already draws the three-dimensional combo arrow and small framed buttons, so
// Standard keeps those. Stateless, user-interface thread only (see dxBarPainter.h).

#include "bars/dxBarPainter.h"

namespace bars {

// A menu entry as the three-dimensional looks draw it: a square glyph cell at the left, a one-pixel
// gap and the caption, highlighted while selected, with the painter's own glyph and text.
void DrawThreeDimensionalMenuEntry(const TdxBarItemControlPainter* painter, TdxBarItemControl* control,
    win::HDC dc, win::RECT& r, bool selected, bool showGlyph, bool down);

class TdxBarItemControlStandardPainter : public TdxBarItemControlPainter {
public:
    static const TdxBarItemControlStandardPainter* Painter();

    void DrawGlyphBorder(TdxBarItemControl* control, HDC dc, HBRUSH brush, bool fits, RECT r,
        TdxBarPaintType paintType, bool noGlyph, bool selected, bool down, bool pressed, bool dropDown,
        bool dropDownButton) const override;
    void DrawGlyphCheckMark(TdxBarItemControl* control, HDC dc, int x, int y, int size) const override;
    bool IgnoreGlyphOpaque() const override { return true; }
    bool BarIsBarSmall(TCustomdxBarControl* bar, const RECT& r) const override;
    void BarDrawMarkAtPos(TCustomdxBarControl* bar, HDC dc, const RECT& r, int position) const override;
    void BarDrawMarkBackground(TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const override;
    void DrawDisabledShadowRect(TdxBarItemControl* control, HDC dc, const RECT& r) const override;
    void DrawGlyphAndTextInSubMenu(
        TdxBarItemControl* control, HDC dc, RECT& r, bool selected, bool showGlyph, bool down) const override;
    void DrawLowered(TdxBarItemControl* control, HDC dc, RECT& r) const override;
    HBRUSH GlyphBkgndBrush(TdxBarItemControl* control, TdxBarPaintType paintType, bool noGlyph, bool selected,
        bool down, bool pressed, bool flagFive, bool flagSix, bool dropDown) const override;
    int GlyphDownShift(TdxBarItemControl* control) const override;
    int GlyphDrawDownedShift(TdxBarItemControl* control, bool down) const override;
    int LoweredBorderSize(TdxBarItemControl* control) const override;
    int BeforeFingersSize() const override { return 2; }
    int FingersSize() const override;
    int SubMenuBeginGroupIndent() const override { return 2; }
    void BarDrawCloseButton(TCustomdxBarControl* bar, HDC dc, const RECT& r) const override;
    void BarDrawDockedBarBorder(TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const override;
    void BarDrawFloatingBarBorder(
        TCustomdxBarControl* bar, HDC dc, RECT& r, RECT& second, HBRUSH brush) const override;
    void BarDrawMDIButton(TCustomdxBarControl* bar, TdxBarMDIButton button, bool selected, bool pressed,
        HDC dc, const RECT& r) const override;
    int BarHorSize() const override { return 4; }
    RECT BarMarkItemRect(TCustomdxBarControl* bar) const override;
    int BarTopSize() const override { return 2; }
    int BarBottomSize() const override { return 1; }
    bool BarUseSystemClose() const override { return true; }
    bool BarUseSystemNCBorder() const override { return true; }
    void DrawButtonControlArrow(TdxBarItemControl* control, HDC dc, RECT r, HBRUSH brush, int colorIndex,
        bool selected, bool pressed, bool droppedDown, bool dropDownEnabled, bool hasDropDownMenu,
        TdxBarPaintType paintType) const override;
    void OffsetCaptionBounds(TdxBarItemControl* control, bool pressed, RECT& r) const override;
    void OffsetEllipsisBounds(TdxBarItemControl* control, bool pressed, RECT& r) const override;
    int DropDownListBoxBorderSize() const override { return 2; }
    void DropDownListBoxDrawBorder(TdxBarManager* manager, HDC dc, const RECT& r) const override;
    void SubMenuControlDrawItemFrame(TdxBarSubMenuControl* subMenu, TdxBarItemControl* control, HDC dc,
        const RECT& r, int index, int indent) const override;
    bool SubMenuControlIsOffsetRecentGroupNeeded() const override { return true; }
    int SubMenuControlMarkRectOffset() const override;
    void EditControlPrepareEditWnd(TdxBarItemControl* control, win::HWND editWnd) const override;

    // One raised grip stripe at r, kept out of the later background fill; the Standard stripe
    // lights its lower left (upper right on a vertical bar) corner pixel.
    void DrawGripStripe(HDC dc, const RECT& r, bool vertical, bool cornerLight) const;

protected:
    TdxBarItemControlStandardPainter() = default;
    // The docked bar's raised edge, then the gripper's place behind the bar's first fingers; false
    // (nothing placed) for a bar that cannot be moved.
    bool DrawDockedEdgeAndPlaceGripper(
        TCustomdxBarControl* bar, HDC dc, const RECT& r, RECT& gripper, bool& vertical) const;
};

class TdxBarItemControlEnhancedPainter : public TdxBarItemControlStandardPainter {
public:
    static const TdxBarItemControlEnhancedPainter* Painter();

    void BarDrawMarkAtPos(TCustomdxBarControl* bar, HDC dc, const RECT& r, int position) const override;
    void BarDrawMarkBackground(TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const override;
    void BarDrawMarkElements(TCustomdxBarControl* bar, HDC dc, const RECT& r) const override;
    int BeforeFingersSize() const override { return 1; }
    int FingersSize() const override;
    int SubMenuBeginGroupIndent() const override { return 12; }
    bool BarAllowQuickCustomizing() const override { return true; }
    void BarDrawDockedBarBorder(TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const override;
    RECT BarMarkItemRect(TCustomdxBarControl* bar) const override;

protected:
    TdxBarItemControlEnhancedPainter() = default;
};

} // namespace bars
