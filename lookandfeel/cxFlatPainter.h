/*
 * Declares the Flat look-and-feel painter, whose sizes are fixed constants, mostly one pixel. It
 * holds no data, and its protected constructor leaves Instance, or a derived class, as the way to
 * get a painter.
 */
#pragma once

// The Flat painter: one-pixel raised or sunken edges. Stateless; see cxLookAndFeelPainters.h.

#include "lookandfeel/cxLookAndFeelPainters.h"

namespace lookandfeel {

class TcxFlatLookAndFeelPainter : public TcxCustomLookAndFeelPainter {
public:
    static TcxCustomLookAndFeelPainterClass Instance();
    std::string ClassName() const override { return "TcxFlatLookAndFeelPainter"; }

    TcxLookAndFeelStyle LookAndFeelStyle() const override { return lfsFlat; }
    int BorderSize() const override { return 1; }
    void DrawBorder(TcxCanvas* canvas, TRect r) const override;
    // Two for the default button, which has a black frame outside its one-pixel edge; one for
    // every other state.
    int ButtonBorderSize(TcxButtonState state = cxbsNormal) const override { return state == cxbsDefault ? 2 : 1; }
    int ButtonTextOffset() const override { return 1; }
    int ButtonTextShift() const override { return 1; }
    void DrawButtonBorder(TcxCanvas* canvas, const TRect& r, TcxButtonState state) const override;
    void DrawExpandButton(TcxCanvas* canvas, const TRect& r, bool expanded, TColor color = vcl::clDefault) const override;
    int ExpandButtonSize() const override { return 11; }
    void DrawCheckBorder(TcxCanvas* canvas, const TRect& r, TcxButtonState state) const override;
    void DrawHeaderBorder(TcxCanvas* canvas, const TRect& r, TcxNeighbors neighbors, TcxBorders borders) const override;
    void DrawHeaderControlSectionBorder(
        TcxCanvas* canvas, const TRect& r, TcxBorders borders, TcxButtonState state) const override;
    void DrawSortingMark(TcxCanvas* canvas, const TRect& r, bool ascendingSorting) const override;
    // Header, footer and footer cell borders are all one pixel, matching the one-pixel frames the
    // drawing methods produce.
    int HeaderBorderSize() const override { return 1; }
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
    // Tab borders are one pixel whether the tabs are vertical or not.
    int TabBorderSize(bool /*vertical*/) const override { return 1; }
    void DrawScrollBarPart(TcxCanvas* canvas, bool horizontal, const TRect& r, TcxScrollBarPart part,
        TcxButtonState state) const override;
    void DrawSchedulerSplitterBorder(
        TcxCanvas* canvas, const TRect& r, const TcxViewParams& viewParams, bool isHorizontal) const override;

protected:
    // Protected, so outside code gets the painter only through Instance.
    TcxFlatLookAndFeelPainter() = default;
};

} // namespace lookandfeel
