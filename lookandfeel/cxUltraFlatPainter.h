/*
 * Declares a painter whose sizes are mostly fixed constants: one-pixel frames for borders,
 * headers, footers, footer cells and tabs, a two-pixel frame only for default buttons, and an
 * 11-pixel expand button. The drawing methods are only declared here, while the inline overrides
 * answer sizes and colours without looking at any canvas. Three new virtual colour queries let a
 * derived painter change tab and border colours. The constructor is protected, so objects come
 * only from Instance or from derived classes.
 */
#pragma once

// The UltraFlat painter: single-colour one-pixel frames, highlight colours for hot and pressed
// elements. Base of the Office 11 painter. Stateless; see cxLookAndFeelPainters.h.

#include "lookandfeel/cxLookAndFeelPainters.h"

namespace lookandfeel {

// Every member is const and the class declares no fields, so one object can serve any number of
// controls at once.
class TcxUltraFlatLookAndFeelPainter : public TcxCustomLookAndFeelPainter {
public:
    // Returns the painter in the TcxCustomLookAndFeelPainterClass form that callers use to reach
    // painters; the XP painter's Instance shows the pattern of one static object.
    static TcxCustomLookAndFeelPainterClass Instance();
    std::string ClassName() const override { return "TcxUltraFlatLookAndFeelPainter"; }

    TcxLookAndFeelStyle LookAndFeelStyle() const override { return lfsUltraFlat; }
    TColor DefaultSchedulerBorderColor() const override { return vcl::clBtnShadow; }
    int BorderSize() const override { return 1; }
    void DrawBorder(TcxCanvas* canvas, TRect r) const override;
    // Example: cxbsDefault gives 2, and every other state, including the default argument
    // cxbsNormal, gives 1.
    int ButtonBorderSize(TcxButtonState state = cxbsNormal) const override { return state == cxbsDefault ? 2 : 1; }
    TColor ButtonColor(TcxButtonState state) const override;
    TRect ButtonFocusRect(TcxCanvas* canvas, const TRect& r) const override;
    TRect ButtonGroupBorderSizes(int buttonCount, int buttonIndex) const override;
    int ButtonTextOffset() const override { return 2; }
    // Returns 0, so any shift a caller applies with this value leaves the text where it is.
    int ButtonTextShift() const override { return 0; }
    TColor ButtonSymbolColor(TcxButtonState state, TColor defaultColor = vcl::clDefault) const override;
    // Whatever state is passed, symbols are reported as cxbsNormal, so a caller that picks symbol
    // drawing by state gets the same result for hot, pressed or disabled buttons.
    TcxButtonState ButtonSymbolState(TcxButtonState /*state*/) const override { return cxbsNormal; }
    void DrawButtonInGroup(TcxCanvas* canvas, const TRect& r, TcxButtonState state, int buttonCount, int buttonIndex,
        TColor backgroundColor) const override;
    void DrawButtonBorder(TcxCanvas* canvas, const TRect& r, TcxButtonState state) const override;
    void DrawButtonGroupBorder(TcxCanvas* canvas, const TRect& r, bool inplace, bool selected) const override;
    void DrawExpandButton(TcxCanvas* canvas, const TRect& r, bool expanded, TColor color = vcl::clDefault) const override;
    int ExpandButtonSize() const override { return 11; }
    bool IsButtonHotTrack() const override { return true; }
    void DrawCheckBorder(TcxCanvas* canvas, const TRect& r, TcxButtonState state) const override;
    void DrawHeaderEx(TcxCanvas* canvas, const TRect& r, const TRect& textBounds, TcxNeighbors neighbors,
        TcxBorders borders, TcxButtonState state, vcl::TAlignment alignmentHorz, TcxAlignmentVert alignmentVert,
        bool multiLine, bool showEndEllipsis, const std::string& text, vcl::TFont* font, TColor textColor,
        TColor bkColor, const TcxDrawBackgroundEvent& onDrawBackground = {}) const override;
    void DrawHeaderBorder(TcxCanvas* canvas, const TRect& r, TcxNeighbors neighbors, TcxBorders borders) const override;
    void DrawHeaderControlSectionBorder(
        TcxCanvas* canvas, const TRect& r, TcxBorders borders, TcxButtonState state) const override;
    void DrawHeaderControlSectionContent(TcxCanvas* canvas, const TRect& r, const TRect& textBounds,
        TcxButtonState state, vcl::TAlignment alignmentHorz, TcxAlignmentVert alignmentVert, bool multiLine,
        bool showEndEllipsis, const std::string& text, vcl::TFont* font, TColor textColor,
        TColor bkColor) const override;
    void DrawSortingMark(TcxCanvas* canvas, const TRect& r, bool ascendingSorting) const override;
    TcxBorders HeaderBorders(TcxNeighbors neighbors) const override;
    int HeaderBorderSize() const override { return 1; }
    // The XP painter delegates both SortingMarkSize and DrawSortingMark to this painter, so this 7
    // by 8 size holds there too.
    TPoint SortingMarkSize() const override { return { 7, 8 }; }
    // Only the right and bottom edges are listed, each FooterBorderSize (1) pixel wide.
    TcxBorders FooterBorders() const override { return { bRight, bBottom }; }
    int FooterBorderSize() const override { return 1; }
    int FooterCellBorderSize() const override { return 1; }
    int FooterCellOffset() const override { return 2; }
    void DrawFooterBorder(TcxCanvas* canvas, const TRect& r) const override;
    void DrawFooterCellBorder(TcxCanvas* canvas, const TRect& r) const override;
    void DrawFilterDropDownButton(
        TcxCanvas* canvas, const TRect& r, TcxButtonState state, bool isFilterActive) const override;
    TPoint FilterCloseButtonSize() const override;
    void DrawTabBorder(TcxCanvas* canvas, const TRect& r, TcxBorder border, TcxBorders borders, bool vertical) const override;
    void DrawTabsRoot(TcxCanvas* canvas, const TRect& r, TcxBorders borders, bool vertical) const override;
    int TabBorderSize(bool /*vertical*/) const override { return 1; }
    void DrawScrollBarPart(TcxCanvas* canvas, bool horizontal, const TRect& r, TcxScrollBarPart part,
        TcxButtonState state) const override;
    void DrawSchedulerNavigationButtonContent(TcxCanvas* canvas, const TRect& r, const TRect& arrowRect,
        bool isNextButton, TcxButtonState state) const override;
    void DrawSchedulerNavigatorButton(TcxCanvas* canvas, const TRect& r, TcxButtonState state) const override;
    void DrawSchedulerSplitterBorder(
        TcxCanvas* canvas, const TRect& r, const TcxViewParams& viewParams, bool isHorizontal) const override;

    // Added by this painter.
    virtual TColor FilterDropDownButtonBorderColor(TcxButtonState state) const;
    // Both tab colours are system colours, so they follow the desktop colour scheme at the time of
    // painting.
    virtual TColor TabBorderHighlightColor() const { return vcl::clBtnShadow; }
    virtual TColor TabBorderDarkColor() const { return vcl::clBtnText; }
    // The system selection colour; because it is virtual, a derived painter can supply its own.
    virtual TColor BorderHighlightColor() const { return vcl::clHighlight; }

protected:
    // Protected and defaulted: there is no public construction, but derived painters can still
    // build their base part.
    TcxUltraFlatLookAndFeelPainter() = default;
};

} // namespace lookandfeel
