/*
 * Declares a painter that overrides the Standard painter's drawing and size queries for buttons,
 * arrows, check and radio boxes, expand buttons, headers, sorting marks, footers, filter buttons,
 * tabs, indicators, scroll bars, the size grip, month headers, scheduler parts and panel
 * backgrounds. The size and flag queries answered inline return fixed values. The rest are defined
 * out of line. The constructor is protected, so only the class's own members (such as the static
 * Instance) and subclasses can create one.
 */
#pragma once

// The themed painter: the library's elements drawn through the operating system's visual styles
// (dxThemeManager.h), each operation opening the theme of its kind of object at every call. Where
// no theme opens it draws as the Standard painter (or the base painter) does, so it never draws
// with a null theme handle. Stateless; see cxLookAndFeelPainters.h.

#include "lookandfeel/cxStandardPainter.h"
#include "lookandfeel/dxUxTheme.h"

namespace lookandfeel {

class TcxWinXPLookAndFeelPainter : public TcxStandardLookAndFeelPainter {
public:
    // Static, so it can be called without an instance, which outside code cannot make because the
    // constructor is protected.
    static TcxCustomLookAndFeelPainterClass Instance();
    // Returns a literal, so a subclass that does not override it reports this name as its own.
    std::string ClassName() const override { return "TcxWinXPLookAndFeelPainter"; }

    using TcxCustomLookAndFeelPainter::DrawContent;
    // Text in a theme part: the theme's text drawing with the alignments and flags given.
    virtual void DrawContent(TcxCanvas* canvas, HTHEME theme, int part, int state, const TRect& r,
        const TRect& textAreaBounds, vcl::TAlignment alignmentHorz, TcxAlignmentVert alignmentVert, bool multiLine,
        bool showEndEllipsis, bool showPrefix, const std::string& text, vcl::TFont* font, TColor textColor,
        TColor bkColor) const;

    // Constant: the style is reported as native whether or not a theme opens when drawing.
    TcxLookAndFeelStyle LookAndFeelStyle() const override { return lfsNative; }
    void DrawSchedulerNavigationButtonContent(TcxCanvas* canvas, const TRect& r, const TRect& arrowRect,
        bool isNextButton, TcxButtonState state) const override;
    TColor DefaultSchedulerBorderColor() const override;
    // A literal colour, not read from any theme, so it is the same with visual styles on or off.
    TColor DefaultSchedulerViewContentColor() const override { return 0x00D5FFFF; }

    // Overriding this overload keeps it visible through this class's type, since declaring the
    // other DrawArrow here would otherwise hide it from name lookup. It only forwards to the
    // Standard painter.
    void DrawArrow(TcxCanvas* canvas, const TRect& r, TcxArrowDirection direction, TColor color) const override
    {
        TcxStandardLookAndFeelPainter::DrawArrow(canvas, r, direction, color);
    }
    // Default arguments follow the static type of the call, so drawBorder defaults to true only
    // for calls made through this class's type. Calls through a base pointer take the base
    // declaration's default.
    void DrawArrow(TcxCanvas* canvas, const TRect& r, TcxButtonState state, TcxArrowDirection direction,
        bool drawBorder = true) const override;
    void DrawArrowBorder(TcxCanvas* canvas, const TRect& r, TcxButtonState state) const override;
    int BorderSize() const override;
    void DrawBorder(TcxCanvas* canvas, TRect r) const override;
    TRect AdjustGroupButtonDisplayRect(const TRect& r, int buttonCount, int buttonIndex) const override;
    int ButtonBorderSize(TcxButtonState state = cxbsNormal) const override;
    TColor ButtonColor(TcxButtonState state) const override;
    TRect ButtonFocusRect(TcxCanvas* canvas, const TRect& r) const override;
    TRect ButtonGroupBorderSizes(int buttonCount, int buttonIndex) const override;
    TColor ButtonSymbolColor(TcxButtonState state, TColor defaultColor = vcl::clDefault) const override;
    // Constant text metrics, the same for every state and theme: an offset of 2 and a shift of 0.
    int ButtonTextOffset() const override { return 2; }
    int ButtonTextShift() const override { return 0; }
    void DrawButton(TcxCanvas* canvas, const TRect& r, const std::string& caption, TcxButtonState state,
        bool drawBorder = true, TColor color = vcl::clDefault, TColor textColor = vcl::clDefault,
        bool wordWrap = false) const override;
    void DrawExpandButton(TcxCanvas* canvas, const TRect& r, bool expanded, TColor color = vcl::clDefault) const override;
    // Constant false for any theme state.
    bool DrawExpandButtonFirst() const override { return false; }
    void DrawGroupExpandButton(TcxCanvas* canvas, const TRect& r, bool expanded, TcxButtonState state) const override;
    void DrawSmallExpandButton(TcxCanvas* canvas, const TRect& r, bool expanded, TColor borderColor,
        TColor color = vcl::clDefault) const override;
    int ExpandButtonSize() const override;
    int GroupExpandButtonSize() const override;
    int SmallExpandButtonSize() const override;
    // Hot tracking is reported on unconditionally for buttons and headers. For tabs it is decided
    // per orientation out of line in IsTabHotTrack.
    bool IsButtonHotTrack() const override { return true; }
    bool IsPointOverGroupExpandButton(const TRect& r, const TPoint& p) const override;
    int CheckBorderSize() const override;
    TSize CheckButtonSize() const override;
    void DrawCheck(TcxCanvas* canvas, const TRect& r, TcxButtonState state, bool checked, TColor color) const override;
    void DrawCheckBorder(TcxCanvas* canvas, const TRect& r, TcxButtonState state) const override;
    void DrawRadioButton(TcxCanvas* canvas, int x, int y, TcxButtonState state, bool checked, bool focused,
        TColor backgroundColor, bool isDesigning = false) const override;
    TSize RadioButtonSize() const override;
    void DrawHeader(TcxCanvas* canvas, const TRect& r, const TRect& textBounds, TcxNeighbors neighbors,
        TcxBorders borders, TcxButtonState state, vcl::TAlignment alignmentHorz, TcxAlignmentVert alignmentVert,
        bool multiLine, bool showEndEllipsis, const std::string& text, vcl::TFont* font, TColor textColor,
        TColor bkColor, const TcxDrawBackgroundEvent& onDrawBackground = {}, bool isLast = false,
        bool isGroup = false) const override;
    // Empty body: nothing is drawn for a pressed header here, whatever the canvas or rectangle.
    void DrawHeaderPressed(TcxCanvas* /*canvas*/, const TRect& /*r*/) const override { }
    void DrawHeaderControlSection(TcxCanvas* canvas, const TRect& r, const TRect& textBounds, TcxNeighbors neighbors,
        TcxBorders borders, TcxButtonState state, vcl::TAlignment alignmentHorz, TcxAlignmentVert alignmentVert,
        bool multiLine, bool showEndEllipsis, const std::string& text, vcl::TFont* font, TColor textColor,
        TColor bkColor) const override;
    void DrawSortingMark(TcxCanvas* canvas, const TRect& r, bool ascendingSorting) const override;
    int HeaderBorderSize() const override;
    // Ignores the state and defers to HeaderBorderSize, so the two sizes stay equal whenever that
    // one changes.
    int HeaderControlSectionBorderSize(TcxButtonState /*state*/ = cxbsNormal) const override { return HeaderBorderSize(); }
    TRect HeaderControlSectionContentBounds(const TRect& r, TcxButtonState state) const override;
    bool IsHeaderHotTrack() const override { return true; }
    TPoint SortingMarkSize() const override;
    void DrawFooterCell(TcxCanvas* canvas, const TRect& r, vcl::TAlignment alignmentHorz,
        TcxAlignmentVert alignmentVert, bool multiLine, const std::string& text, vcl::TFont* font, TColor textColor,
        TColor bkColor, const TcxDrawBackgroundEvent& onDrawBackground = {}) const override;
    void DrawFooterBorder(TcxCanvas* canvas, const TRect& r) const override;
    // A fixed one-pixel footer border and cell offset; FooterCellBorderSize is the footer metric
    // computed out of line.
    int FooterBorderSize() const override { return 1; }
    int FooterCellBorderSize() const override;
    int FooterCellOffset() const override { return 1; }
    // Constant false for any theme state.
    bool FooterDrawCellsFirst() const override { return false; }
    void DrawFilterCloseButton(TcxCanvas* canvas, const TRect& r, TcxButtonState state) const override;
    void DrawFilterDropDownButton(
        TcxCanvas* canvas, const TRect& r, TcxButtonState state, bool isFilterActive) const override;
    TPoint FilterActivateButtonSize() const override;
    TPoint FilterCloseButtonSize() const override;
    void DrawTab(TcxCanvas* canvas, const TRect& r, TcxBorders borders, const std::string& text, TcxButtonState state,
        bool vertical, vcl::TFont* font, TColor textColor, TColor bkColor, bool showPrefix = false) const override;
    void DrawTabBorder(TcxCanvas* canvas, const TRect& r, TcxBorder border, TcxBorders borders, bool vertical) const override;
    void DrawTabsRoot(TcxCanvas* canvas, const TRect& r, TcxBorders borders, bool vertical) const override;
    bool IsDrawTabImplemented(bool vertical) const override;
    bool IsTabHotTrack(bool vertical) const override;
    void DrawIndicatorItem(TcxCanvas* canvas, const TRect& r, TcxIndicatorKind kind, TColor color,
        const TcxDrawBackgroundEvent& onDrawBackground = {}) const override;
    int ScrollBarMinimalThumbSize(bool horizontal) const override;
    void DrawScrollBarPart(TcxCanvas* canvas, bool horizontal, const TRect& r, TcxScrollBarPart part,
        TcxButtonState state) const override;
    void DrawSizeGrip(TcxCanvas* canvas, const TRect& r, TColor backgroundColor) const override;
    void DrawMonthHeader(TcxCanvas* canvas, const TRect& r, const std::string& text, TcxNeighbors neighbors,
        const TcxViewParams& viewParams, TcxHeaderArrows arrows, int sideWidth,
        const TcxDrawBackgroundEvent& onDrawBackground = {}) const override;
    void DrawSchedulerEventProgress(TcxCanvas* canvas, const TRect& r, const TRect& progressChunk,
        const TcxViewParams& viewParams, bool transparent) const override;
    void DrawSchedulerNavigatorButton(TcxCanvas* canvas, const TRect& r, TcxButtonState state) const override;
    void DrawSchedulerSplitterBorder(
        TcxCanvas* canvas, const TRect& r, const TcxViewParams& viewParams, bool isHorizontal) const override;
    // Three pixels on every side, a constant rather than a theme metric.
    TRect SchedulerEventProgressOffsets() const override { return { 3, 3, 3, 3 }; }
    void DrawPanelBackground(TcxCanvas* canvas, vcl::TWinControl* control, const TRect& r, TColor colorFrom,
        TColor colorTo = vcl::clNone) const override;

protected:
    // Defaulted, since the class adds no fields to initialise. Being protected limits construction
    // to the class's members and subclasses.
    TcxWinXPLookAndFeelPainter() = default;
};

} // namespace lookandfeel
