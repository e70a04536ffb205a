/*
 * Declares the Standard look-and-feel painter as an override of the custom painter's virtual
 * interface, plus three free helpers that the classic painters share. The size queries answer with
 * inline constants, so layout code asking for border, button, header, footer or tab sizes always
 * gets the same numbers, and the Draw methods paint within those sizes. Code outside the class
 * reaches the painter only through Instance, because construction is protected.
 */
#pragma once

// The Standard painter: sunken and raised three-dimensional edges in the system's button colours.
// Stateless; see cxLookAndFeelPainters.h for how painters are used.

#include "lookandfeel/cxLookAndFeelPainters.h"

namespace lookandfeel {

// Metrics and painting of the Standard style; whatever is not overridden here comes from
// TcxCustomLookAndFeelPainter.
class TcxStandardLookAndFeelPainter : public TcxCustomLookAndFeelPainter {
public:
    // The only way for other code to get the painter, since the constructor is protected.
    static TcxCustomLookAndFeelPainterClass Instance();
    std::string ClassName() const override { return "TcxStandardLookAndFeelPainter"; }

    TcxLookAndFeelStyle LookAndFeelStyle() const override { return lfsStandard; }
    TColor DefaultSchedulerViewContentColor() const override { return vcl::clWindow; }
    int BorderSize() const override { return 2; }
    void DrawBorder(TcxCanvas* canvas, TRect r) const override;
    // A default button reserves one pixel more border than any other state: 3 against 2.
    int ButtonBorderSize(TcxButtonState state = cxbsNormal) const override { return state == cxbsDefault ? 3 : 2; }
    int ButtonTextOffset() const override { return 1; }
    int ButtonTextShift() const override { return 1; }
    void DrawButtonBorder(TcxCanvas* canvas, const TRect& r, TcxButtonState state) const override;
    void DrawExpandButton(TcxCanvas* canvas, const TRect& r, bool expanded, TColor color = vcl::clDefault) const override;
    void DrawGroupExpandButton(TcxCanvas* canvas, const TRect& r, bool expanded, TcxButtonState state) const override;
    int ExpandButtonSize() const override { return 12; }
    void DrawCheckBorder(TcxCanvas* canvas, const TRect& r, TcxButtonState state) const override;
    void DrawHeaderBorder(TcxCanvas* canvas, const TRect& r, TcxNeighbors neighbors, TcxBorders borders) const override;
    void DrawHeaderControlSectionBorder(
        TcxCanvas* canvas, const TRect& r, TcxBorders borders, TcxButtonState state) const override;
    void DrawSortingMark(TcxCanvas* canvas, const TRect& r, bool ascendingSorting) const override;
    int HeaderBorderSize() const override { return 1; }
    // A pressed section reserves one pixel of border, and every other state reserves two.
    int HeaderControlSectionBorderSize(TcxButtonState state = cxbsNormal) const override
    {
        return state == cxbsPressed ? 1 : 2;
    }
    // Width 8 and height 7 pixels, carried as the point's x and y.
    TPoint SortingMarkSize() const override { return { 8, 7 }; }
    int FooterBorderSize() const override { return 1; }
    int FooterCellBorderSize() const override { return 1; }
    int FooterCellOffset() const override { return 1; }
    void DrawFooterBorder(TcxCanvas* canvas, const TRect& r) const override;
    void DrawFooterCellBorder(TcxCanvas* canvas, const TRect& r) const override;
    void DrawFilterDropDownButton(
        TcxCanvas* canvas, const TRect& r, TcxButtonState state, bool isFilterActive) const override;
    void DrawTabBorder(TcxCanvas* canvas, const TRect& r, TcxBorder border, TcxBorders borders, bool vertical) const override;
    void DrawTabsRoot(TcxCanvas* canvas, const TRect& r, TcxBorders borders, bool vertical) const override;
    // Tabs reserve a one-pixel border in both orientations, so the flag is ignored.
    int TabBorderSize(bool /*vertical*/) const override { return 1; }
    void DrawScrollBarPart(TcxCanvas* canvas, bool horizontal, const TRect& r, TcxScrollBarPart part,
        TcxButtonState state) const override;
    void DrawMonthHeader(TcxCanvas* canvas, const TRect& r, const std::string& text, TcxNeighbors neighbors,
        const TcxViewParams& viewParams, TcxHeaderArrows arrows, int sideWidth,
        const TcxDrawBackgroundEvent& onDrawBackground = {}) const override;
    void DrawSchedulerSplitterBorder(
        TcxCanvas* canvas, const TRect& r, const TcxViewParams& viewParams, bool isHorizontal) const override;

protected:
    // Protected so that only Instance and derived painters construct one.
    TcxStandardLookAndFeelPainter() = default;
};

// Shared by the classic painters: the checkerboard of a scroll bar's page area, and the
// grow-and-shrink step of the scheduler splitter borders.
void cxFillScrollBarPage(TcxCanvas* canvas, const TRect& r, bool pressed);
// Takes r by reference and adjusts it in place for a horizontal or a vertical splitter; callers
// then fill what is left.
void cxShrinkSplitterBounds(TRect& r, bool horizontal);
// The tab border rectangle of the Standard and Flat painters (filled by the caller).
TRect cxClassicTabBorderRect(TcxCanvas* canvas, const TRect& r, TcxBorder border, TcxBorders borders, bool vertical);

} // namespace lookandfeel
