/*
 * Declares the painter base class, TdxBarItemControlPainter, and the small enums its operations
 * take to say how and where something is drawn. Callers get an instance from the static Painter()
 * and keep it as a const pointer, which is the type TdxBarPainterClass names. The protected
 * constructor stops other code from creating a painter, while derived style painters can still
 * construct themselves. Many operations return an inline constant such as zero, false or a small
 * pixel count, which a style overrides with its own value.
 */
#pragma once

// The painters of bars, menus and item controls. A painter has no state: each painter class is
// one instance, reached through its Painter() singleton, and a bar manager keeps a pointer to the
// one its style chooses. The bar windows, dock sites and item controls call the operations on that
// pointer; every operation takes what it draws or measures as arguments, and calls between
// operations are virtual, so a style that replaces one operation changes what the inherited ones
// draw. An operation that works "as another painter does" is called on that painter explicitly.
//
// The base is the plainest look: flat system colours, no three-dimensional borders, no grips, no
// check marks; many operations do nothing, so that a style can fill them in. The operations are
// declared in the order of the painters' table, which the styles share.
//
// Brushes may be system colour pseudo-brushes (gdi::SysColorPseudoBrush). Every GDI object an
// operation creates is deleted before it returns; brushes it is given are never deleted.
// User-interface thread only, inside painting and layout.

#include "bars/BarArrows.h"
#include "bars/dxBarManager.h"
#include "lookandfeel/dxCommon.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/vcl/Graphics.h"

#include <string>

namespace vcl {
// These classes are only declared here, because the header uses them only through pointers, so
// their full definitions need not be included.
class TBitmap;
class TCanvas;
class TCustomImageList;
class TWinControl;
} // namespace vcl

namespace bars {

// These bar classes are also only declared, because every operation takes them by pointer.
class TCustomdxBarControl;
class TdxBar;
class TdxBarButtonControl;
class TdxBarComboControl;
class TdxBarContainerItemControl;
class TdxBarEdit;
class TdxBarItem;
class TdxBarItemControl;
class TdxBarItemLink;
class TdxBarManager;
class TdxBarSubItemControl;
class TdxBarSubMenuControl;
class TdxDockControl;

// Where an item is being painted: on a horizontal bar, in a menu, or on a vertical bar. The glyph,
// arrow, edit, sub-item and progress operations take it, so one operation can draw differently for
// each place.
enum TdxBarPaintType { ptHorz, ptMenu, ptVert };
// The state of a toolbar mark. BarMarkArrowColor and BarDrawCaptionElement take it, and msNone is
// the first enumerator, so its value is 0.
enum TdxBarMarkState { msNone, msSelected, msPressed };
// Chooses which MDI button BarDrawMDIButton draws. Selected and pressed are passed separately from
// this value.
enum TdxBarMDIButton { mdibMinimize, mdibRestore, mdibClose };
// Border kinds for DrawStaticBorder. sbsNone is a valid value, so that operation can be asked to
// draw no border.
enum TdxBarStaticBorderStyle { sbsNone, sbsLowered, sbsRaised, sbsEtched, sbsBump };
// SpinEditControlDrawButton takes two of these values: the button being drawn and the active one.
// sbNone lets the caller pass no active button.
enum TdxBarSpinEditButton { sbNone, sbUp, sbDown };

// The HDC, HBRUSH, RECT, TColor and COLORREF aliases below let the signatures use short names.
// Derived painters inherit the aliases along with the operations.
class TdxBarItemControlPainter {
public:
    using HDC = win::HDC;
    using HBRUSH = win::HBRUSH;
    using RECT = win::RECT;
    using TColor = vcl::TColor;
    using COLORREF = win::COLORREF;

    // Virtual, so deleting a derived painter through a base pointer runs the derived destructor.
    virtual ~TdxBarItemControlPainter() = default;
    // This function is static, so calls to it are not dispatched virtually. Calling Painter()
    // through a derived class name reaches that class's own instance only if the class declares
    // its own Painter().
    static const TdxBarItemControlPainter* Painter();

    // Glyph cell, colours and flags.
    virtual void DrawGlyphBorder(TdxBarItemControl* control, HDC dc, HBRUSH brush, bool fits, RECT r,
        TdxBarPaintType paintType, bool noGlyph, bool selected, bool down, bool pressed, bool dropDown,
        bool dropDownButton) const;
    // x, y and size place the mark on dc. No rectangle is passed, unlike the other glyph
    // operations.
    virtual void DrawGlyphCheckMark(TdxBarItemControl* control, HDC dc, int x, int y, int size) const;
    // Takes the same selected, down and pressed flags as DrawGlyphBorder but none of its drop-down
    // flags. r is passed by value.
    virtual void DrawGlyphEmptyImage(TdxBarItemControl* control, HDC dc, RECT r, HBRUSH brush, bool fits,
        TdxBarPaintType paintType, bool selected, bool down, bool pressed) const;
    // The picture can come either from a single bitmap or from an image list and imageIndex.
    // glyphRect is a const reference, while the outer cell r is passed by value.
    virtual void DrawGlyphImage(TdxBarItemControl* control, HDC dc, HBRUSH brush, bool fits, RECT r,
        const RECT& glyphRect, vcl::TBitmap* glyph, vcl::TCustomImageList* images, int imageIndex,
        bool selected, bool down, bool pressed, bool flagFive, bool flagSix, bool dropDown,
        TdxBarPaintType paintType) const;
    // This is the small-arrow form. Note the order of its two state flags: enabled comes before
    // selected.
    virtual void DrawItemArrow(
        HDC dc, const RECT& r, TdxArrowType arrowType, bool enabled, bool selected, bool flat) const;
    // Here selected comes before enabled, the reverse of DrawItemArrow. Both parameters are bool,
    // so if a caller swaps them the code still compiles but draws the wrong state.
    virtual void DrawLargeItemArrow(HDC dc, const RECT& r, TdxArrowType arrowType, int size, bool selected,
        bool enabled, bool flat) const;
    // Returns its results through the two references as COLORREF values, the type that GDI's text
    // and background colour calls take.
    virtual void GetEditColors(TdxBarItemControl* control, COLORREF& textColor, COLORREF& bkColor) const;
    // Returns a VCL TColor rather than a COLORREF, unlike the other colour getters nearby.
    virtual TColor GetFadedColor(TCustomdxBarControl* barControl) const;
    // Returns two colours through first and second, chosen by the enabled, selected and flat
    // flags.
    virtual void GetTextColors(TdxBarItemControl* control, bool enabled, bool selected, bool flat,
        COLORREF& first, COLORREF& second) const;
    // The base answers false to both of these questions. A style that needs the other behaviour
    // overrides the function to return true.
    virtual bool IgnoreGlyphOpaque() const { return false; }
    virtual bool IgnoreNonRecentColor() const { return false; }
    // Answers for the given control, so one painter can treat the same kind of control differently
    // depending on where it sits.
    virtual bool IsMenuItem(TdxBarItemControl* control) const;

    // Toolbar marks and captions.
    virtual bool BarIsBarSmall(TCustomdxBarControl* bar, const RECT& r) const;
    // The active flag lets a bar's caption use different colours when the bar is active.
    virtual COLORREF BarCaptionBkColor(TCustomdxBarControl* bar, bool active) const;
    virtual COLORREF BarCaptionColor(TCustomdxBarControl* bar, bool active) const;
    // Chooses the arrow colour from the TdxBarMarkState, so the arrow can change as the mark goes
    // from normal to selected to pressed.
    virtual COLORREF BarMarkArrowColor(TCustomdxBarControl* bar, TdxBarMarkState state) const;
    virtual void BarDrawGrip(TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const;
    virtual void BarDrawMarkArrow(TCustomdxBarControl* bar, HDC dc, const RECT& r) const;
    // position is an int offset that picks where in r the mark is drawn.
    virtual void BarDrawMarkAtPos(TCustomdxBarControl* bar, HDC dc, const RECT& r, int position) const;
    virtual void BarDrawMarkBackground(TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const;
    virtual void BarDrawMarkElements(TCustomdxBarControl* bar, HDC dc, const RECT& r) const;
    // Both x and r are in-out parameters. The operation shifts the caption's start and its
    // rectangle in place.
    virtual void BarOffsetFloatingBarCaption(TCustomdxBarControl* bar, int& x, RECT& r) const;
    // Returns an int, unlike the COLORREF colour getters. It has the same type as the colorIndex
    // that ComboControlDrawOneArrow takes and that GetArrowParams hands back.
    virtual int GetDrawMarkElementColor(TCustomdxBarControl* bar) const;
    // x, y and size place one arrow, and colorIndex picks its colour in the same int form that
    // GetArrowParams produces.
    virtual void ComboControlDrawOneArrow(
        TdxBarItemControl* control, HDC dc, int x, int y, int size, int colorIndex) const;
    // up chooses which of the two arrows is drawn.
    virtual void SubMenuControlDrawArrow(TdxBarSubMenuControl* subMenu, HDC dc, const RECT& r, bool up) const;
    virtual void SubMenuControlDrawMark(
        TdxBarSubMenuControl* subMenu, HDC dc, const RECT& r, bool selected) const;
    // Changes r in place, so the caller's rectangle is the edit's interior once the call returns.
    virtual void EditOffsetInteriorRect(RECT& r) const;
    // opaque and offset control how the caption text is laid out on its background.
    virtual void DateNavigatorDrawButtonCaption(
        HDC dc, const RECT& r, int offset, const std::string& caption, bool opaque) const;

    // Item control backgrounds, glyphs and text.
    virtual void DrawBackground(
        TdxBarItemControl* control, HDC dc, const RECT& r, HBRUSH brush, bool solid) const;
    // Takes the same parameters as DrawBackground, so a style can draw a framed background
    // wherever a plain one would go.
    virtual void DrawBackgroundFrameRect(
        TdxBarItemControl* control, HDC dc, const RECT& r, HBRUSH brush, bool solid) const;
    // Takes no brush, so the shadow's colour comes from the painter itself.
    virtual void DrawDisabledShadowRect(TdxBarItemControl* control, HDC dc, const RECT& r) const;
    // Neither this operation nor DrawGlyphAndBkgnd takes an HDC. backgroundRect is the only RECT
    // passed by pointer, while r is a const reference.
    virtual void DrawGlyph(TdxBarItemControl* control, const RECT& r, const RECT* backgroundRect,
        TdxBarPaintType paintType, bool noGlyph, bool selected, bool down, bool pressed, bool ownSize,
        bool flagSix, bool dropDown, bool dropDownButton) const;
    virtual void DrawGlyphAndBkgnd(TdxBarItemControl* control, const RECT& r, const RECT& glyphRect,
        TdxBarPaintType paintType, vcl::TBitmap* glyph, vcl::TCustomImageList* images, int imageIndex,
        bool noGlyph, bool selected, bool down, bool pressed, bool flagFive, bool flagSix, bool dropDown,
        bool dropDownButton) const;
    // r is a non-const reference, so the operation can shrink or move it as it lays out the glyph
    // and then the text.
    virtual void DrawGlyphAndTextInSubMenu(
        TdxBarItemControl* control, HDC dc, RECT& r, bool selected, bool showGlyph, bool down) const;
    // r is passed by value. alignment is an int, and clip and flatAllowed set further limits on
    // how the text is drawn.
    virtual void DrawItemText(TdxBarItemControl* control, HDC dc, const std::string& text, RECT r,
        int alignment, bool enabled, bool selected, bool vertical, bool clip, bool flatAllowed) const;
    // r is changed in place. LoweredBorderSize gives the matching width.
    virtual void DrawLowered(TdxBarItemControl* control, HDC dc, RECT& r) const;
    // borderWidth and style together pick the frame drawn around r, and r is changed in place.
    virtual void DrawStaticBorder(
        TdxBarItemControl* control, HDC dc, RECT& r, int borderWidth, TdxBarStaticBorderStyle style) const;
    // The enabled, selected and down flags choose both the frame and the fill. r is changed in
    // place.
    virtual void FrameAndFillRect(
        TdxBarItemControl* control, HDC dc, RECT& r, bool enabled, bool selected, bool down) const;
    // Hands back both a brush and a colour index through its references.
    // ComboControlGetArrowParams has the same shape for combo controls.
    virtual void GetArrowParams(TdxBarItemControl* control, TdxBarPaintType paintType, bool enabled,
        bool selected, bool droppedDown, HBRUSH& brush, int& colorIndex) const;
    // Chooses a brush from the same state flags DrawGlyphImage receives, leaving out fits,
    // dropDownButton and the image arguments.
    virtual HBRUSH GlyphBkgndBrush(TdxBarItemControl* control, TdxBarPaintType paintType, bool noGlyph,
        bool selected, bool down, bool pressed, bool flagFive, bool flagSix, bool dropDown) const;
    // GlyphDrawDownedShift differs from this operation by also taking whether the item is down.
    virtual int GlyphDownShift(TdxBarItemControl* control) const;
    virtual int GlyphDrawDownedShift(TdxBarItemControl* control, bool down) const;
    // The base's text is not flat, but it is inverted when selected. A style overrides whichever
    // of these two it needs to change.
    virtual bool IsFlatItemText() const { return false; }
    virtual bool IsItemTextSelectedInverted() const { return true; }
    virtual int LoweredBorderSize(TdxBarItemControl* control) const;
    // An int offset per control, so a painter can indent text differently for each control.
    virtual int TextAreaOffset(TdxBarItemControl* control) const;

    // Measures the manager caches.
    virtual int BeforeFingersSize() const { return 0; }
    // BorderSizeX and BorderSizeY are separate operations, so a style may give horizontal and
    // vertical borders different widths.
    virtual int BorderSizeX() const;
    virtual int BorderSizeY() const;
    virtual int EmptyFingersSize() const { return 0; }
    virtual int FingersSize() const { return 0; }
    // 3 is the base's gripper measure. Styles that draw grips override it.
    virtual int GripperSize() const { return 3; }
    // Width of a drop-down button's arrow part: the manager's arrow width (doubled for large
    // icons), made odd.
    virtual int RealButtonArrowWidth(const TdxBarManager* manager) const;
    virtual int RealLargeButtonArrowWidth(const TdxBarManager* manager) const;
    // Left indent of a group separator in a sub-menu.
    virtual int SubMenuBeginGroupIndent() const { return 0; }

    // Backgrounds and brushes of bars and docks.
    virtual void DockControlFillBackground(TdxDockControl* dock, HDC dc, const RECT& r, const RECT& origin,
        const RECT& third, HBRUSH brush, TColor color) const;
    // The base answers false. BarChildrenHaveShadows and BarHasShadow below are separate
    // questions, asked per bar control.
    virtual bool IsNativeBackground() const { return false; }
    virtual bool BarChildrenHaveShadows(TCustomdxBarControl* barControl) const;
    // Takes the manager rather than a bar control, so the brush it returns is the same for every
    // bar of that manager.
    virtual HBRUSH BarControlOwnerBrush(TdxBarManager* manager) const;
    virtual void BarDrawDockedBackground(TCustomdxBarControl* barControl, HDC dc, const RECT& r,
        const RECT& origin, HBRUSH brush, TColor color) const;
    virtual void BarDrawFloatingBackground(TCustomdxBarControl* barControl, HDC dc, const RECT& r,
        const RECT& origin, HBRUSH brush, TColor color) const;
    virtual void BarDrawOwnerLink(TCustomdxBarControl* barControl, HDC dc) const;
    virtual bool BarHasShadow(TCustomdxBarControl* barControl) const;
    // This function and the four after it, plus BarToolbarBrushEx2, return one toolbar brush for
    // each state: plain, Ex, downed, downed and selected, and selected.
    virtual HBRUSH BarToolbarBrush(TCustomdxBarControl* barControl) const;
    virtual HBRUSH BarToolbarBrushEx(TCustomdxBarControl* barControl) const;
    virtual HBRUSH BarToolbarDownedBrush(TCustomdxBarControl* barControl) const;
    virtual HBRUSH BarToolbarDownedSelBrush(TCustomdxBarControl* barControl) const;
    virtual HBRUSH BarToolbarSelBrush(TCustomdxBarControl* barControl) const;
    // The width is worked out from charWidth measured on dc, so it grows with the font.
    virtual int ComboBoxArrowWidth(TCustomdxBarControl* barControl, HDC dc, int charWidth) const;
    virtual int EditBorderSize(HDC dc) const;
    // Derived from textHeight on dc.
    virtual int EditTextSize(TCustomdxBarControl* barControl, HDC dc, int textHeight) const;

    // Toolbars: measures, frames, captions, marks and the status bar.
    virtual bool BarAllowHotTrack() const { return false; }
    // In the base, hot tracking is off and quick customizing is not allowed. Styles override these
    // to turn them on.
    virtual bool BarAllowQuickCustomizing() const { return false; }
    virtual int BarBeginGroupSideSize() const;
    // 6 is the base's group separator measure. BarBeginGroupSideSize gives the side part
    // separately.
    virtual int BarBeginGroupSize() const { return 6; }
    // BarBorderPaintSizes and BarBorderSizes both return their result in r. The second takes the
    // bar and its docking style rather than a bar control.
    virtual void BarBorderPaintSizes(TCustomdxBarControl* bar, RECT& r) const;
    // 1 is the base's bar border measure.
    virtual int BarBorderSize() const { return 1; }
    virtual void BarBorderSizes(TdxBar* bar, TdxBarDockingStyle style, RECT& r) const;
    virtual int BarCaptionAreaSize() const;
    virtual void BarCaptionFillBackground(
        TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const;
    virtual int BarCaptionSize() const;
    // The base caption is opaque, so BarCaptionFillBackground paints behind it.
    virtual bool BarCaptionTransparent() const { return false; }
    // Returns a win::SIZE, giving width and height together.
    virtual win::SIZE BarCloseButtonSize() const;
    // horizontalLine chooses the orientation of the separator line. r is passed by value.
    virtual void BarDrawBeginGroup(
        TCustomdxBarControl* bar, HDC dc, RECT r, HBRUSH brush, bool horizontalLine) const;
    virtual void BarDrawCaptionElement(TCustomdxBarControl* bar, HDC dc, RECT r, TdxBarMarkState state) const;
    virtual void BarDrawCloseButton(TCustomdxBarControl* bar, HDC dc, const RECT& r) const;
    virtual void BarDrawDockedBarBorder(TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const;
    // Both r and second are non-const references, so the border drawing can hand back changed
    // rectangles.
    virtual void BarDrawFloatingBarBorder(
        TCustomdxBarControl* bar, HDC dc, RECT& r, RECT& second, HBRUSH brush) const;
    // captionRect and second can be changed by the call, as with BarDrawFloatingBarBorder.
    virtual void BarDrawFloatingBarCaption(
        TCustomdxBarControl* bar, HDC dc, RECT& captionRect, RECT& second, HBRUSH brush) const;
    virtual void BarDrawMark(TCustomdxBarControl* bar, HDC dc, const RECT& r) const;
    virtual void BarDrawMarks(TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const;
    // selected and pressed come before dc here, unlike most operations, which take dc second.
    virtual void BarDrawMDIButton(TCustomdxBarControl* bar, TdxBarMDIButton button, bool selected,
        bool pressed, HDC dc, const RECT& r) const;
    virtual void BarDrawStatusBarGrip(TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const;
    virtual void BarDrawStatusBarTopBorder(
        TCustomdxBarControl* bar, HDC dc, const RECT& r, HBRUSH brush) const;
    // BarHorSize, BarTopSize and BarBottomSize are all 0 in the base.
    virtual int BarHorSize() const { return 0; }
    virtual RECT BarMarkRect(TCustomdxBarControl* bar) const;
    virtual RECT BarMarkItemRect(TCustomdxBarControl* bar) const;
    virtual void BarMarkRectInvalidate(TCustomdxBarControl* bar) const;
    virtual int BarTopSize() const { return 0; }
    virtual int BarBottomSize() const { return 0; }
    // Both are false in the base, so the bar uses neither the system close button nor the system
    // non-client border.
    virtual bool BarUseSystemClose() const { return false; }
    virtual bool BarUseSystemNCBorder() const { return false; }
    // Has the same three-rectangle, brush and colour shape as DockControlFillBackground.
    virtual void StatusBarFillBackground(TCustomdxBarControl* bar, HDC dc, const RECT& r, const RECT& origin,
        const RECT& third, HBRUSH brush, TColor color) const;
    // Returns a win::SIZE from the manager. StatusBarTopBorderSize also takes the manager.
    virtual win::SIZE StatusBarGripSize(TdxBarManager* manager) const;
    virtual int StatusBarTopBorderSize(TdxBarManager* manager) const;
    virtual HBRUSH BarToolbarBrushEx2(TCustomdxBarControl* barControl) const;
    // cell and rest are non-const references here but const in DrawQuickCustItemFrameSelected, so
    // only this form can change them.
    virtual void DrawQuickCustItemFrame(
        TdxBarItemControl* control, HDC dc, RECT& cell, RECT& rest, bool selected) const;
    virtual void DrawQuickCustItemFrameSelected(
        TdxBarItemControl* control, HDC dc, const RECT& cell, const RECT& rest, bool selected) const;
    // false in the base.
    virtual bool IsQuickControlPopupOnRight() const { return false; }
    // A glyph-only toolbar button is this much larger than its glyph.
    virtual int ButtonBorderHeight() const { return 6; }
    // One more than ButtonBorderHeight. A 16 by 16 glyph gives a glyph-only button 23 wide and 22
    // high.
    virtual int ButtonBorderWidth() const { return 7; }

    // Buttons, combos and sub items.
    virtual void CorrectButtonControlDefaultHeight(int& height) const;
    // Also in-out, and it takes the control, so the width correction can depend on that control.
    virtual void CorrectButtonControlDefaultWidth(TdxBarItemControl* control, int& width) const;
    // The brush and colorIndex parameters have the same shape as the outputs of GetArrowParams.
    virtual void DrawButtonControlArrow(TdxBarItemControl* control, HDC dc, RECT r, HBRUSH brush,
        int colorIndex, bool selected, bool pressed, bool droppedDown, bool dropDownEnabled,
        bool hasDropDownMenu, TdxBarPaintType paintType) const;
    // false in the base, so opening a drop-down does not ask for a repaint here.
    virtual bool IsDropDownRepaintNeeded() const { return false; }
    // The caption and ellipsis rectangles are both shifted in place according to pressed.
    virtual void OffsetCaptionBounds(TdxBarItemControl* control, bool pressed, RECT& r) const;
    virtual void OffsetEllipsisBounds(TdxBarItemControl* control, bool pressed, RECT& r) const;
    // 1 is the base's arrow offset.
    virtual int ComboControlArrowOffset() const { return 1; }
    virtual void ComboControlDrawArrow(
        TdxBarItemControl* control, HDC dc, RECT r, bool selected, TdxBarPaintType paintType) const;
    virtual void ComboControlGetArrowParams(TdxBarItemControl* control, TdxBarPaintType paintType,
        bool enabled, bool selected, bool droppedDown, HBRUSH& brush, int& colorIndex) const;
    // 0 in the base even though DropDownListBoxDrawBorder exists, so a style that draws a border
    // should also return its width here.
    virtual int DropDownListBoxBorderSize() const { return 0; }
    virtual void DropDownListBoxDrawBorder(TdxBarManager* manager, HDC dc, const RECT& r) const;
    // The offset, height and width are each worked out per control.
    virtual int SubItemControlCaptionOffset(TdxBarItemControl* control) const;
    virtual int SubItemControlDefaultHeight(TdxBarItemControl* control) const;
    virtual int SubItemControlDefaultWidth(TdxBarItemControl* control) const;
    virtual void SubItemControlDraw(TdxBarItemControl* control, HDC dc, RECT r, bool selected, bool down,
        TdxBarPaintType paintType) const;

    // Sub-menu windows.
    virtual int SubMenuControlArrowsOffset() const;
    // The begin-group size and border size are fixed per painter, because neither takes a
    // sub-menu.
    virtual int SubMenuControlBeginGroupSize() const;
    virtual int SubMenuControlBorderSize() const;
    // Hands back four measures through references in a single call, so callers get a consistent
    // set.
    virtual void SubMenuControlCalcDrawingConsts(TdxBarSubMenuControl* subMenu, int& textSize,
        int& dropDownArrowWidth, int& markHeight, int& normalItemHeight) const;
    // position is a pointer, and both r and heightLimit are non-const references, so the call can
    // return the placed rectangle and a height limit.
    virtual void SubMenuControlCalcRect(
        TdxBarSubMenuControl* subMenu, win::POINT* position, RECT& r, int& heightLimit) const;
    // Returns its measurement through a win::POINT pointer and the extent reference.
    virtual void SubMenuControlCalcSize(TdxBarSubMenuControl* subMenu, win::POINT* size, RECT& extent) const;
    virtual int SubMenuControlDetachCaptionAreaSize(TdxBarSubMenuControl* subMenu) const;
    // visibleCount is how many visible items the arrows area is drawn for.
    virtual void SubMenuControlDrawArrowsArea(
        TdxBarSubMenuControl* subMenu, HDC dc, HBRUSH brush, int visibleCount) const;
    virtual void SubMenuControlDrawBackground(
        TdxBarSubMenuControl* subMenu, HDC dc, const RECT& r, HBRUSH brush, TColor color) const;
    // r is passed by value. SubMenuControlDrawClientBorder takes r by reference and may change it.
    virtual void SubMenuControlDrawBorder(TdxBarSubMenuControl* subMenu, HDC dc, RECT r) const;
    virtual void SubMenuControlDrawClientBorder(
        TdxBarSubMenuControl* subMenu, HDC dc, RECT& r, HBRUSH brush) const;
    virtual void SubMenuControlDrawDetachCaption(TdxBarSubMenuControl* subMenu, HDC dc, RECT r) const;
    // offset is passed in by the caller, unlike the fixed SubMenuBeginGroupIndent.
    virtual void SubMenuControlDrawBeginGroup(
        TdxBarSubMenuControl* subMenu, TdxBarItemControl* control, HDC dc, RECT r, int offset) const;
    // index and indent are passed in for each item frame.
    virtual void SubMenuControlDrawItemFrame(TdxBarSubMenuControl* subMenu, TdxBarItemControl* control,
        HDC dc, const RECT& r, int index, int indent) const;
    virtual bool SubMenuControlIsOffsetRecentGroupNeeded() const;
    // Returns the arrow size derived from height.
    virtual int SubMenuControlMarkArrowSize(TdxBarSubMenuControl* subMenu, int height) const;
    virtual int SubMenuControlMarkRectOffset() const;
    virtual void SubMenuControlOffsetDetachCaptionRect(RECT& r) const;
    // The brush is in-out, so the operation may replace the caller's background brush.
    virtual void SubMenuControlPrepareBkBrush(TdxBarSubMenuControl* subMenu, HBRUSH& brush) const;
    virtual HBRUSH SubMenuControlToolbarItemsBrush(TdxBarSubMenuControl* subMenu) const;

    // Edits and combos.
    virtual void EditDrawInterior(TdxBarItemControl* control, TdxBarEdit* item, vcl::TCanvas* canvas,
        const RECT& r, TdxBarItemLink* link) const;
    // Draws one combo entry on a VCL canvas. state is an unsigned flag set, and flag is passed
    // through.
    virtual void CustomComboDrawItem(
        TdxBarItem* combo, vcl::TCanvas* canvas, int index, const RECT& r, unsigned state, bool flag) const;
    // Works the caption width out from the measured textWidth.
    virtual int EditControlCaptionWidth(TdxBarItemControl* control, int textWidth) const;
    // The border and caption are both drawn in place on r, and both depend on paint type and
    // selection.
    virtual void EditControlDrawBorder(
        TdxBarItemControl* control, HDC dc, RECT& r, TdxBarPaintType paintType, bool selected) const;
    virtual void EditControlDrawCaption(
        TdxBarItemControl* control, HDC dc, RECT& r, TdxBarPaintType paintType, bool selected) const;
    virtual void EditControlDrawTextField(TdxBarItemControl* control, HDC dc, const RECT& r, bool flag) const;
    // Returns an unsigned value, the type of Win32 window style flags.
    virtual unsigned EditControlES_Style() const;
    // Both this operation and the next act on the editWnd window handle, not on a device context.
    virtual void EditControlPrepareEditWnd(TdxBarItemControl* control, win::HWND editWnd) const;
    virtual void EditControlUpdateWndText(TdxBarItemControl* control, win::HWND editWnd, bool flag) const;

    // The extra item kinds.
    virtual void ColorComboDrawCustomButton(
        TdxBarItemControl* control, HDC dc, RECT r, RECT& buttonRect, bool selected, bool pressed) const;
    // corner is in-out, and r receives the size.
    virtual void SysPanelCalcSize(vcl::TWinControl* popup, RECT& r, lookandfeel::TdxCorner& corner,
        TdxBarItem* item, bool showSysPanel) const;
    // closeButtonRect and gripRect are non-const references, so the call can hand back where it
    // placed them.
    virtual void SysPanelDraw(win::HWND popup, bool showSysPanel, bool closeButtonHot,
        bool closeButtonPressed, RECT& closeButtonRect, RECT& gripRect, lookandfeel::TdxCorner corner) const;
    virtual int SysPanelSize() const;
    // false in the base.
    virtual bool IsDateNavigatorFlat() const { return false; }
    virtual void DateNavigatorDrawButton(
        TdxBarItem* item, HDC dc, RECT r, const std::string& caption, bool pressed) const;
    // Returns a VCL TColor.
    virtual TColor DateNavigatorHeaderColor() const;
    // upPartHeight is the part of r given to the upper button. arrowWidth and arrowHeight size the
    // arrow inside the button.
    virtual void SpinEditControlDrawButton(TdxBarItemControl* control, HDC dc, const RECT& r, int arrowWidth,
        int arrowHeight, int upPartHeight, bool selected, TdxBarSpinEditButton button,
        TdxBarSpinEditButton activeButton, bool pressed) const;
    virtual void SpinEditControlDrawFrame(TdxBarItemControl* control, HDC dc, RECT& r) const;
    // Returns a COLORREF, while ProgressControlDrawBar takes its colour as a TColor.
    virtual COLORREF ProgressControlBarBrushColor() const;
    virtual int ProgressControlBarHeight(TdxBarItemControl* control) const;
    // position, min and max come in as plain ints, along with paint type and the solid flag.
    virtual void ProgressControlDrawBar(TdxBarItemControl* control, HDC dc, const RECT& r, TColor color,
        TdxBarPaintType paintType, bool solid, int position, int min, int max) const;
    virtual int ProgressControlIndent(TdxBarItemControl* control) const;
    // 0 in the base.
    virtual int ContainerControlSubMenuOffset() const { return 0; }
    virtual HBRUSH InPlaceSubItemControlBrush() const;
    virtual void InPlaceSubItemControlDrawInMenu(
        TdxBarItemControl* control, HDC dc, bool selected, bool expanded, RECT r) const;

    // Not a table operation: the spin edit's arrow, shared with the XP style.
    static void SpinEditControlDrawOneArrow(
        HDC dc, int x, int y, int width, int height, int colorIndex, TdxBarSpinEditButton button);

protected:
    // Protected, so only derived painters and members of this class can create a painter.
    TdxBarItemControlPainter() = default;
};

using TdxBarPainterClass = const TdxBarItemControlPainter*;

} // namespace bars
