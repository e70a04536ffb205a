/*
 * Declares a painter that derives from the ultra-flat painter and overrides its colours and its
 * drawing of content, borders, buttons, expand buttons, headers, filter buttons, scroll bars, size
 * grips, month headers and scheduler parts. Many defaults keep no colour of their own and forward
 * to another method. A subclass that overrides one colour method therefore changes every default
 * that forwards to it. Four header colour methods are new here and virtual, and the header,
 * footer-separator and tab-border colours are read from them.
 */
#pragma once

// The Office 11 painter: warm gradients and one-pixel frames in the colours of the current Office 11
// scheme (dxOffice11.h), read at every call. Stateless; see cxLookAndFeelPainters.h.

#include "lookandfeel/cxUltraFlatPainter.h"

namespace lookandfeel {

// The push-button theme state of a button state.
int BtnStateToXPBtnState(TcxButtonState state);

class TcxOffice11LookAndFeelPainter : public TcxUltraFlatLookAndFeelPainter {
public:
    // Static accessor returning the painter's class-reference type; the protected constructor
    // means only the class itself and its subclasses can construct objects.
    static TcxCustomLookAndFeelPainterClass Instance();
    std::string ClassName() const override { return "TcxOffice11LookAndFeelPainter"; }

    // Reports lfsOffice11, so code that switches on the style treats this painter as Office 11 and
    // not as its ultra-flat base.
    TcxLookAndFeelStyle LookAndFeelStyle() const override { return lfsOffice11; }
    void DrawContent(TcxCanvas* canvas, const TRect& r, const TRect& textAreaBounds, TcxButtonState state,
        vcl::TAlignment alignmentHorz, TcxAlignmentVert alignmentVert, bool multiLine, bool showEndEllipsis,
        const std::string& text, vcl::TFont* font, TColor textColor, TColor bkColor,
        const TcxDrawBackgroundEvent& onDrawBackground = {}, bool isFooter = false) const override;
    void DrawSchedulerNavigationButtonContent(TcxCanvas* canvas, const TRect& r, const TRect& arrowRect,
        bool isNextButton, TcxButtonState state) const override;

    TColor DefaultDateNavigatorHeaderColor() const override;
    TColor DefaultDateNavigatorSelectionColor() const override;
    TColor DefaultDateNavigatorSelectionTextColor() const override { return vcl::clWindowText; }
    TColor DefaultFilterBoxColor() const override;
    TColor DefaultFilterBoxTextColor() const override;
    TColor DefaultFooterColor() const override;
    // Footer text follows the header text colour, so an override of DefaultHeaderTextColor changes
    // both.
    TColor DefaultFooterTextColor() const override { return DefaultHeaderTextColor(); }
    TColor DefaultGroupColor() const override;
    TColor DefaultGroupByBoxColor() const override;
    TColor DefaultGroupByBoxTextColor() const override;
    // The header default is the top colour of the header gradient and tracks any override of
    // HeaderTopColor.
    TColor DefaultHeaderColor() const override { return HeaderTopColor(); }
    // The area behind headers takes the group-by box colour rather than a colour of its own.
    TColor DefaultHeaderBackgroundColor() const override { return DefaultGroupByBoxColor(); }
    TColor DefaultSchedulerBorderColor() const override;
    TColor DefaultSchedulerControlColor() const override;
    TColor DefaultTabColor() const override;
    // The strip behind tabs uses the tab colour itself.
    TColor DefaultTabsBackgroundColor() const override { return DefaultTabColor(); }
    TColor DefaultTimeGridMinorScaleColor() const override;
    // The time-grid selection bar shares the scheduler control colour, so both change together.
    TColor DefaultTimeGridSelectionBarColor() const override { return DefaultSchedulerControlColor(); }

    void DrawBorder(TcxCanvas* canvas, TRect r) const override;
    TColor ButtonColor(TcxButtonState state) const override;
    TColor ButtonSymbolColor(TcxButtonState state, TColor defaultColor = vcl::clDefault) const override;
    void DrawButtonBorder(TcxCanvas* canvas, const TRect& r, TcxButtonState state) const override;
    void DrawExpandButton(TcxCanvas* canvas, const TRect& r, bool expanded, TColor color = vcl::clDefault) const override;
    bool DrawExpandButtonFirst() const override { return false; }
    void DrawSmallExpandButton(TcxCanvas* canvas, const TRect& r, bool expanded, TColor borderColor,
        TColor color = vcl::clDefault) const override;
    int ExpandButtonSize() const override { return 11; }
    // The small expand button reports whatever ExpandButtonSize gives (11 here), so overriding
    // that one method resizes both kinds of expand button.
    int SmallExpandButtonSize() const override { return ExpandButtonSize(); }
    TColor CheckButtonColor(TcxButtonState state) const override;
    void DrawHeader(TcxCanvas* canvas, const TRect& r, const TRect& textBounds, TcxNeighbors neighbors,
        TcxBorders borders, TcxButtonState state, vcl::TAlignment alignmentHorz, TcxAlignmentVert alignmentVert,
        bool multiLine, bool showEndEllipsis, const std::string& text, vcl::TFont* font, TColor textColor,
        TColor bkColor, const TcxDrawBackgroundEvent& onDrawBackground = {}, bool isLast = false,
        bool isGroup = false) const override;
    void DrawHeaderBorder(TcxCanvas* canvas, const TRect& r, TcxNeighbors neighbors, TcxBorders borders) const override;
    void DrawHeaderControlSection(TcxCanvas* canvas, const TRect& r, const TRect& textBounds, TcxNeighbors neighbors,
        TcxBorders borders, TcxButtonState state, vcl::TAlignment alignmentHorz, TcxAlignmentVert alignmentVert,
        bool multiLine, bool showEndEllipsis, const std::string& text, vcl::TFont* font, TColor textColor,
        TColor bkColor) const override;
    void DrawSortingMark(TcxCanvas* canvas, const TRect& r, bool ascendingSorting) const override;
    // Every header gets all four borders whatever its neighbours are; the neighbours argument is
    // ignored.
    TcxBorders HeaderBorders(TcxNeighbors /*neighbors*/) const override { return cxBordersAll; }
    // Header borders are one wide, in line with the one-pixel frames this painter draws.
    int HeaderBorderSize() const override { return 1; }
    bool IsHeaderHotTrack() const override { return true; }
    // Footer separators and, below, tab border highlights both take the header's dark edge colour.
    TColor FooterSeparatorColor() const override { return HeaderDarkEdgeColor(); }
    void DrawFilterDropDownButton(
        TcxCanvas* canvas, const TRect& r, TcxButtonState state, bool isFilterActive) const override;
    void DrawScrollBarPart(TcxCanvas* canvas, bool horizontal, const TRect& r, TcxScrollBarPart part,
        TcxButtonState state) const override;
    void DrawSizeGrip(TcxCanvas* canvas, const TRect& r, TColor backgroundColor) const override;
    void DrawMonthHeader(TcxCanvas* canvas, const TRect& r, const std::string& text, TcxNeighbors neighbors,
        const TcxViewParams& viewParams, TcxHeaderArrows arrows, int sideWidth,
        const TcxDrawBackgroundEvent& onDrawBackground = {}) const override;
    void DrawSchedulerBorder(TcxCanvas* canvas, const TRect& r) const override;
    void DrawSchedulerNavigatorButton(TcxCanvas* canvas, const TRect& r, TcxButtonState state) const override;
    void DrawPanelBackground(TcxCanvas* canvas, vcl::TWinControl* control, const TRect& r, TColor colorFrom,
        TColor colorTo = vcl::clNone) const override;

    TColor FilterDropDownButtonBorderColor(TcxButtonState state) const override;
    TColor TabBorderHighlightColor() const override { return HeaderDarkEdgeColor(); }
    TColor BorderHighlightColor() const override;

    // Added by this painter.
    virtual TColor HeaderBottomColor() const;
    // The header default, the footer separator and the tab border highlight are read from these
    // virtual colours, so a subclass that overrides them restyles all those parts at once.
    virtual TColor HeaderDarkEdgeColor() const;
    virtual TColor HeaderHighlightEdgeColor() const;
    virtual TColor HeaderTopColor() const;

protected:
    // Protected: only the class and its subclasses can construct a painter.
    TcxOffice11LookAndFeelPainter() = default;
};

} // namespace lookandfeel
