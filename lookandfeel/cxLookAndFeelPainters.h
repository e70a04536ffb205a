/*
 * Declares the painter contract and the small enums and types its operations take: arrow
 * directions, styles, button and check states, indicator kinds, scroll-bar parts and the like. The
 * value order of these enums matters wherever code indexes by them, as DrawRadioButton does with
 * TcxLookAndFeelStyle. The virtual operations are grouped by element, and the non-virtual helpers
 * at the end compute geometry that no override can change. The deleted copy operations and the
 * protected constructor leave a class's own Instance() and derived classes as the only places a
 * painter object can be made.
 */
#pragma once

// The painter base. A painter draws every element of the library's custom-drawn controls in one
// visual style and answers their sizes and default colours; TcxCustomLookAndFeelPainter fixes the
// operations, the default colours, the shared geometry rules and the look of the elements that
// no style changes, and the style painters (Standard, Flat, UltraFlat, Office 11, themed) derive
// from it and override what their look changes.
//
// A painter is stateless: each painter class has exactly one instance, made on first use by its
// Instance() and never freed, and a painter is named by a pointer to it
// (TcxCustomLookAndFeelPainterClass). Calls between operations are virtual, so an override in a
// derived painter also changes what the inherited operations draw. Everything a painter needs
// comes in the arguments or from the shared resources of cxLookAndFeelPainterResources.h.
//
// User-interface thread only; no operation raises.
//
// A style painter:
//     class TcxFlatLookAndFeelPainter : public TcxCustomLookAndFeelPainter {
//     public:
//         static TcxCustomLookAndFeelPainterClass Instance();
//         std::string ClassName() const override { return "TcxFlatLookAndFeelPainter"; }
//         TcxLookAndFeelStyle LookAndFeelStyle() const override { return lfsFlat; }
//         ...
//     protected:
//         TcxFlatLookAndFeelPainter() = default;
//     };

#include "lookandfeel/cxCanvas.h"
#include "lookandfeel/cxGeometry.h"
#include "lookandfeel/cxViewParams.h"
#include "platform/rtl/Interface.h"
#include "platform/vcl/Control.h"
#include "platform/vcl/Graphics.h"
#include "platform/classes/Set.h"

#include <array>
#include <functional>
#include <string>

namespace vcl {
// Forward declared; only pointers to these cross the painter interface.
class TCustomImageList;
class TWinControl;
} // namespace vcl

namespace lookandfeel {

using vcl::TColor;

// CalculateArrowPoints puts the tip in p[1] for each of these, and GetArrowDirection yields them
// for scroll-bar parts.
enum TcxArrowDirection { adUp, adDown, adLeft, adRight };
// DrawRadioButton indexes a five-entry table with these values in this order, so adding or moving
// one means changing that table too.
enum TcxLookAndFeelStyle { lfsFlat, lfsStandard, lfsUltraFlat, lfsNative, lfsOffice11 };
// The base DrawEditorButton draws nothing for any kind.
enum TcxEditBtnKind {
    cxbkCloseBtn,
    cxbkComboBtn,
    cxbkEditorBtn,
    cxbkEllipsisBtn,
    cxbkSpinUpBtn,
    cxbkSpinDownBtn,
    cxbkSpinLeftBtn,
    cxbkSpinRightBtn
};
// cxbsPressed moves content by ButtonTextShift. cxbsDisabled turns symbols to clBtnShadow and,
// like cxbsPressed, gives check boxes the face colour. cxbsNormal is the default for
// ButtonBorderSize and HeaderControlSectionBorderSize.
enum TcxButtonState { cxbsDefault, cxbsNormal, cxbsHot, cxbsPressed, cxbsDisabled };
// Only cbsChecked draws a mark in the base; cbsGrayed gets an empty box and selects the gray mark
// colour.
enum TcxCheckBoxState { cbsUnchecked, cbsChecked, cbsGrayed };
enum TcxGroupBoxCaptionPosition { cxgpTop, cxgpBottom, cxgpLeft, cxgpRight, cxgpCenter };
enum TcxHeaderArrows { haNone, haLeft, haRight, haBoth };
// ikNone has no picture; the shared indicator list holds six images, with ikArrow at index 0.
enum TcxIndicatorKind { ikNone, ikArrow, ikEdit, ikInsert, ikMultiDot, ikMultiArrow, ikFilter };
enum TcxNeighbor { nLeft, nTop, nRight, nBottom };
using TcxNeighbors = vcl::TSet<TcxNeighbor>;
// GetArrowDirection tells only sbpLineUp apart from the rest.
enum TcxScrollBarPart { sbpNone, sbpLineUp, sbpLineDown, sbpThumbnail, sbpPageUp, sbpPageDown };
// The base painter answers pbsUltraFlat.
enum TcxPopupBorderStyle { pbsNone, pbsUltraFlat, pbsFlat, pbs3D };
enum TcxTrackBarTicksAlign { tbtaUp, tbtaDown, tbtaBoth };

// The corners of a filled arrow triangle.
using TcxArrowPoints = std::array<TPoint, 3>;
// Paints the background itself and answers true, or answers false to leave it to the painter.
// An empty function is not assigned.
using TcxDrawBackgroundEvent = std::function<bool(TcxCanvas* canvas, const TRect& bounds)>;

// Forward declared so the pointer alias can come before the class.
class TcxCustomLookAndFeelPainter;
using TcxCustomLookAndFeelPainterClass = const TcxCustomLookAndFeelPainter*;

// Told by the painter registry that a named painter was replaced or removed.
class IcxLookAndFeelPainterListener : public virtual rtl::IInterface {
public:
    virtual void PainterChanged(TcxCustomLookAndFeelPainterClass painter) = 0;
};

// The bounds shrunk by 2 on every side.
TRect cxTextRect(const TRect& bounds);

// It has no fields and every operation is const, so one object serves any number of controls at
// once.
class TcxCustomLookAndFeelPainter {
public:
    // Copying is refused, so no second object of a painter class can be made from the one
    // Instance() returns.
    TcxCustomLookAndFeelPainter(const TcxCustomLookAndFeelPainter&) = delete;
    TcxCustomLookAndFeelPainter& operator=(const TcxCustomLookAndFeelPainter&) = delete;
    virtual ~TcxCustomLookAndFeelPainter() = default;

    // The one painter of this class.
    static TcxCustomLookAndFeelPainterClass Instance();
    virtual std::string ClassName() const { return "TcxCustomLookAndFeelPainter"; }
    // True for this painter and the painters derived from `ancestor`'s class.
    template<class P> bool InheritsFrom() const { return dynamic_cast<const P*>(this) != nullptr; }

    // 0..6
    virtual void DrawBackground(
        TcxCanvas* canvas, const TRect& r, bool transparent, TColor color, vcl::TBitmap* bitmap) const;
    // A filled downward triangle centred in r, its width half of r's, made odd.
    virtual void DrawButtonArrow(TcxCanvas* canvas, const TRect& r, TColor color) const;
    // onDrawBackground may paint the background in place of bkColor. r is what gets filled, while
    // the text is placed in textAreaBounds.
    virtual void DrawContent(TcxCanvas* canvas, const TRect& r, const TRect& textAreaBounds,
        TcxButtonState state, vcl::TAlignment alignmentHorz, TcxAlignmentVert alignmentVert, bool multiLine,
        bool showEndEllipsis, const std::string& text, vcl::TFont* font, TColor textColor, TColor bkColor,
        const TcxDrawBackgroundEvent& onDrawBackground = {}, bool isFooter = false) const;
    virtual void DrawSchedulerNavigationButtonContent(TcxCanvas* canvas, const TRect& r,
        const TRect& arrowRect, bool isNextButton, TcxButtonState state) const;
    // Both footer-cell rects derive from FooterCellBorderSize, so overriding that moves content
    // and text together; the text area always sits 2 further in.
    virtual TRect FooterCellContentBounds(const TRect& r) const;
    virtual TRect FooterCellTextAreaBounds(const TRect& r) const;
    // Chooses the radio-button images DrawRadioButton uses; the base answers lfsStandard.
    virtual TcxLookAndFeelStyle LookAndFeelStyle() const;

    // 7..69: default colours.
    virtual TColor DefaultContentColor() const;
    virtual TColor DefaultContentEvenColor() const;
    virtual TColor DefaultContentOddColor() const;
    virtual TColor DefaultContentTextColor() const;
    virtual TColor DefaultEditorBackgroundColor() const;
    virtual TColor DefaultEditorTextColor() const;
    virtual TColor DefaultFilterBoxColor() const;
    virtual TColor DefaultFilterBoxTextColor() const;
    virtual TColor DefaultFixedSeparatorColor() const;
    virtual TColor DefaultFooterColor() const;
    virtual TColor DefaultFooterTextColor() const;
    virtual TColor DefaultGridDetailsSiteColor() const;
    virtual TColor DefaultGridLineColor() const;
    virtual TColor DefaultGroupByBoxColor() const;
    virtual TColor DefaultGroupByBoxTextColor() const;
    virtual TColor DefaultGroupColor() const;
    virtual TColor DefaultGroupTextColor() const;
    virtual TColor DefaultHeaderBackgroundColor() const;
    virtual TColor DefaultHeaderBackgroundTextColor() const;
    virtual TColor DefaultHeaderColor() const;
    virtual TColor DefaultHeaderTextColor() const;
    virtual TColor DefaultHyperlinkTextColor() const;
    virtual TColor DefaultInactiveColor() const;
    virtual TColor DefaultInactiveTextColor() const;
    virtual TColor DefaultPreviewTextColor() const;
    virtual TColor DefaultRecordSeparatorColor() const;
    virtual TColor DefaultSizeGripAreaColor() const;
    virtual TColor DefaultVGridCategoryColor() const;
    virtual TColor DefaultVGridCategoryTextColor() const;
    virtual TColor DefaultVGridLineColor() const;
    virtual TColor DefaultVGridBandLineColor() const;
    virtual TColor DefaultDateNavigatorHeaderColor() const;
    virtual TColor DefaultDateNavigatorSelectionColor() const;
    virtual TColor DefaultDateNavigatorSelectionTextColor() const;
    virtual TColor DefaultSchedulerBackgroundColor() const;
    virtual TColor DefaultSchedulerTextColor() const;
    virtual TColor DefaultSchedulerBorderColor() const;
    virtual TColor DefaultSchedulerControlColor() const;
    virtual TColor DefaultSchedulerNavigatorColor() const;
    virtual TColor DefaultSchedulerViewContentColor() const;
    virtual TColor DefaultSchedulerViewSelectedTextColor() const;
    virtual TColor DefaultSchedulerViewTextColor() const;
    virtual TColor DefaultSelectionColor() const;
    virtual TColor DefaultSelectionTextColor() const;
    virtual TColor DefaultSeparatorColor() const;
    virtual TColor DefaultTabColor() const;
    virtual TColor DefaultTabTextColor() const;
    virtual TColor DefaultTabsBackgroundColor() const;
    virtual TColor DefaultTimeGridMajorScaleColor() const;
    virtual TColor DefaultTimeGridMajorScaleTextColor() const;
    virtual TColor DefaultTimeGridMinorScaleColor() const;
    virtual TColor DefaultTimeGridMinorScaleTextColor() const;
    virtual TColor DefaultTimeGridSelectionBarColor() const;
    virtual TColor DefaultChartDiagramValueBorderColor() const;
    virtual TColor DefaultChartDiagramValueCaptionTextColor() const;
    virtual TColor DefaultChartHistogramAxisColor() const;
    virtual TColor DefaultChartHistogramGridLineColor() const;
    virtual TColor DefaultChartHistogramPlotColor() const;
    virtual TColor DefaultChartPieDiagramSeriesSiteBorderColor() const;
    virtual TColor DefaultChartPieDiagramSeriesSiteCaptionColor() const;
    virtual TColor DefaultChartPieDiagramSeriesSiteCaptionTextColor() const;
    virtual TColor DefaultChartToolBoxDataLevelInfoBorderColor() const;
    virtual TColor DefaultChartToolBoxItemSeparatorColor() const;

    // 70..75: arrows and borders.
    virtual void DrawArrow(
        TcxCanvas* canvas, const TRect& r, TcxArrowDirection direction, TColor color) const;
    // Draws on a button background, sizing the arrow from the whole rect rather than a squared
    // one; drawBorder chooses DrawArrowBorder's fill and frame over a plain fill.
    virtual void DrawArrow(TcxCanvas* canvas, const TRect& r, TcxButtonState state,
        TcxArrowDirection direction, bool drawBorder = true) const;
    virtual void DrawArrowBorder(TcxCanvas* canvas, const TRect& r, TcxButtonState state) const;
    // r is taken by value because a pressed arrow is offset inside the call.
    virtual void DrawScrollBarArrow(
        TcxCanvas* canvas, TRect r, TcxButtonState state, TcxArrowDirection direction) const;
    virtual int BorderSize() const;
    virtual void DrawBorder(TcxCanvas* canvas, TRect r) const;

    // 76..97: buttons and expand buttons.
    virtual TRect AdjustGroupButtonDisplayRect(const TRect& r, int buttonCount, int buttonIndex) const;
    // Defaults to cxbsNormal, which ButtonGroupBorderSizes relies on; DrawButton passes the drawn
    // state to inset the face.
    virtual int ButtonBorderSize(TcxButtonState state = cxbsNormal) const;
    virtual TColor ButtonColor(TcxButtonState state) const;
    // r shrunk by 4, or r itself when the inset leaves nothing.
    virtual TRect ButtonFocusRect(TcxCanvas* canvas, const TRect& r) const;
    virtual TRect ButtonGroupBorderSizes(int buttonCount, int buttonIndex) const;
    virtual int ButtonTextOffset() const;
    // The right-and-down offset for pressed content; 0 in the base, so pressed captions and arrows
    // do not move unless a style overrides it.
    virtual int ButtonTextShift() const;
    // Disabled always gives clBtnShadow; otherwise clDefault stands for clBtnText.
    virtual TColor ButtonSymbolColor(TcxButtonState state, TColor defaultColor = vcl::clDefault) const;
    virtual TcxButtonState ButtonSymbolState(TcxButtonState state) const;
    // clDefault for color or textColor takes it from the state; the caption is centred both ways
    // and wrapped only when wordWrap is set.
    virtual void DrawButton(TcxCanvas* canvas, const TRect& r, const std::string& caption,
        TcxButtonState state, bool drawBorder = true, TColor color = vcl::clDefault,
        TColor textColor = vcl::clDefault, bool wordWrap = false) const;
    // The base draws an ordinary bordered, captionless button and ignores count, index and
    // backgroundColor.
    virtual void DrawButtonInGroup(TcxCanvas* canvas, const TRect& r, TcxButtonState state, int buttonCount,
        int buttonIndex, TColor backgroundColor) const;
    // The frame hook for DrawButton, which calls it before filling the inset face, and for
    // DrawArrowBorder, which calls it after its fill; empty in the base.
    virtual void DrawButtonBorder(TcxCanvas* canvas, const TRect& r, TcxButtonState state) const;
    virtual void DrawButtonGroupBorder(TcxCanvas* canvas, const TRect& r, bool inplace, bool selected) const;
    virtual void DrawExpandButton(
        TcxCanvas* canvas, const TRect& r, bool expanded, TColor color = vcl::clDefault) const;
    virtual bool DrawExpandButtonFirst() const;
    // A captionless button with two chevrons, pointing up when expanded and down when collapsed.
    virtual void DrawGroupExpandButton(
        TcxCanvas* canvas, const TRect& r, bool expanded, TcxButtonState state) const;
    // A frame in borderColor and an interior filled only for a colour other than clDefault, with a
    // plus or minus always in clBtnText.
    virtual void DrawSmallExpandButton(TcxCanvas* canvas, const TRect& r, bool expanded, TColor borderColor,
        TColor color = vcl::clDefault) const;
    virtual int ExpandButtonSize() const;
    // 15 in the base, where SmallExpandButtonSize is 9 and ExpandButtonSize 0.
    virtual int GroupExpandButtonSize() const;
    virtual bool IsButtonHotTrack() const;
    // The whole rect is the hit area in the base.
    virtual bool IsPointOverGroupExpandButton(const TRect& r, const TPoint& p) const;
    virtual int SmallExpandButtonSize() const;

    // 98..106: check boxes and radio buttons.
    virtual int CheckBorderSize() const;
    // The face colour for pressed and disabled boxes, the window colour otherwise.
    virtual TColor CheckButtonColor(TcxButtonState state) const;
    virtual TSize CheckButtonSize() const;
    // Fills r only while the canvas brush is solid, then draws a three-pixel-thick mark when
    // checked.
    virtual void DrawCheck(
        TcxCanvas* canvas, const TRect& r, TcxButtonState state, bool checked, TColor color) const;
    virtual void DrawCheckBorder(TcxCanvas* canvas, const TRect& r, TcxButtonState state) const;
    // Maps the bool to cbsChecked or cbsUnchecked and forwards to the state overload.
    virtual void DrawCheckButton(TcxCanvas* canvas, const TRect& r, TcxButtonState state, bool checked) const;
    virtual void DrawCheckButton(
        TcxCanvas* canvas, const TRect& r, TcxButtonState state, TcxCheckBoxState checkState) const;
    // backgroundColor clDefault draws the image straight onto the canvas; any other colour
    // composes it first on a bitmap filled with that colour.
    virtual void DrawRadioButton(TcxCanvas* canvas, int x, int y, TcxButtonState state, bool checked,
        bool focused, TColor backgroundColor, bool isDesigning = false) const;
    // The shared radio-image size in the base, and the size of the composing bitmap.
    virtual TSize RadioButtonSize() const;

    // 107..129: headers.
    virtual void DrawHeader(TcxCanvas* canvas, const TRect& r, const TRect& textBounds,
        TcxNeighbors neighbors, TcxBorders borders, TcxButtonState state, vcl::TAlignment alignmentHorz,
        TcxAlignmentVert alignmentVert, bool multiLine, bool showEndEllipsis, const std::string& text,
        vcl::TFont* font, TColor textColor, TColor bkColor,
        const TcxDrawBackgroundEvent& onDrawBackground = {}, bool isLast = false, bool isGroup = false) const;
    virtual void DrawHeaderEx(TcxCanvas* canvas, const TRect& r, const TRect& textBounds,
        TcxNeighbors neighbors, TcxBorders borders, TcxButtonState state, vcl::TAlignment alignmentHorz,
        TcxAlignmentVert alignmentVert, bool multiLine, bool showEndEllipsis, const std::string& text,
        vcl::TFont* font, TColor textColor, TColor bkColor,
        const TcxDrawBackgroundEvent& onDrawBackground = {}) const;
    virtual void DrawHeaderBorder(
        TcxCanvas* canvas, const TRect& r, TcxNeighbors neighbors, TcxBorders borders) const;
    virtual void DrawHeaderPressed(TcxCanvas* canvas, const TRect& r) const;
    virtual void DrawHeaderControlSection(TcxCanvas* canvas, const TRect& r, const TRect& textBounds,
        TcxNeighbors neighbors, TcxBorders borders, TcxButtonState state, vcl::TAlignment alignmentHorz,
        TcxAlignmentVert alignmentVert, bool multiLine, bool showEndEllipsis, const std::string& text,
        vcl::TFont* font, TColor textColor, TColor bkColor) const;
    virtual void DrawHeaderControlSectionBorder(
        TcxCanvas* canvas, const TRect& r, TcxBorders borders, TcxButtonState state) const;
    virtual void DrawHeaderControlSectionContent(TcxCanvas* canvas, const TRect& r, const TRect& textBounds,
        TcxButtonState state, vcl::TAlignment alignmentHorz, TcxAlignmentVert alignmentVert, bool multiLine,
        bool showEndEllipsis, const std::string& text, vcl::TFont* font, TColor textColor,
        TColor bkColor) const;
    virtual void DrawHeaderControlSectionText(TcxCanvas* canvas, const TRect& textBounds,
        TcxButtonState state, vcl::TAlignment alignmentHorz, TcxAlignmentVert alignmentVert, bool multiLine,
        bool showEndEllipsis, const std::string& text, vcl::TFont* font, TColor textColor) const;
    virtual void DrawHeaderSeparator(TcxCanvas* canvas, const TRect& r, int indentSize, TColor color,
        const TcxViewParams& viewParams) const;
    virtual void DrawSortingMark(TcxCanvas* canvas, const TRect& r, bool ascendingSorting) const;
    virtual TcxBorders HeaderBorders(TcxNeighbors neighbors) const;
    virtual int HeaderBorderSize() const;
    virtual TRect HeaderBounds(
        const TRect& r, TcxNeighbors neighbors, TcxBorders borders = cxBordersAll) const;
    virtual TRect HeaderContentBounds(const TRect& r, TcxBorders borders) const;
    virtual bool HeaderDrawCellsFirst() const;
    virtual int HeaderHeight(int fontHeight) const;
    virtual int HeaderControlSectionBorderSize(TcxButtonState state = cxbsNormal) const;
    virtual TRect HeaderControlSectionTextAreaBounds(const TRect& r, TcxButtonState state) const;
    virtual TRect HeaderControlSectionContentBounds(const TRect& r, TcxButtonState state) const;
    virtual int HeaderWidth(
        TcxCanvas* canvas, TcxBorders borders, const std::string& text, vcl::TFont* font) const;
    virtual bool IsHeaderHotTrack() const;
    virtual TPoint SortingMarkAreaSize() const;
    virtual TPoint SortingMarkSize() const;

    // 130..149: group-by box, footers and filter buttons.
    virtual void DrawGroupByBox(
        TcxCanvas* canvas, const TRect& r, bool transparent, TColor color, vcl::TBitmap* bitmap) const;
    virtual TcxBorders FooterBorders() const;
    virtual int FooterBorderSize() const;
    // The inset of a footer cell's content on every side.
    virtual int FooterCellBorderSize() const;
    virtual int FooterCellOffset() const;
    virtual bool FooterDrawCellsFirst() const;
    virtual TColor FooterSeparatorColor() const;
    virtual int FooterSeparatorSize() const;
    virtual void DrawFooterCell(TcxCanvas* canvas, const TRect& r, vcl::TAlignment alignmentHorz,
        TcxAlignmentVert alignmentVert, bool multiLine, const std::string& text, vcl::TFont* font,
        TColor textColor, TColor bkColor, const TcxDrawBackgroundEvent& onDrawBackground = {}) const;
    virtual void DrawFooterBorder(TcxCanvas* canvas, const TRect& r) const;
    virtual void DrawFooterCellBorder(TcxCanvas* canvas, const TRect& r) const;
    virtual void DrawFooterContent(TcxCanvas* canvas, const TRect& r, const TcxViewParams& viewParams) const;
    virtual void DrawFooterSeparator(TcxCanvas* canvas, const TRect& r) const;
    virtual void DrawFilterActivateButton(
        TcxCanvas* canvas, const TRect& r, TcxButtonState state, bool checked) const;
    virtual void DrawFilterCloseButton(TcxCanvas* canvas, const TRect& r, TcxButtonState state) const;
    virtual void DrawFilterDropDownButton(
        TcxCanvas* canvas, const TRect& r, TcxButtonState state, bool isFilterActive) const;
    virtual void DrawFilterPanel(
        TcxCanvas* canvas, const TRect& r, bool transparent, TColor color, vcl::TBitmap* bitmap) const;
    virtual TPoint FilterActivateButtonSize() const;
    // Its x sets the size of the DrawButtonCross cross: half of it, made odd.
    virtual TPoint FilterCloseButtonSize() const;
    virtual TPoint FilterDropDownButtonSize() const;

    // 150..157: windows and tabs.
    virtual void DrawWindowContent(TcxCanvas* canvas, const TRect& r) const;
    virtual TcxPopupBorderStyle PopupBorderStyle() const;
    virtual void DrawTab(TcxCanvas* canvas, const TRect& r, TcxBorders borders, const std::string& text,
        TcxButtonState state, bool vertical, vcl::TFont* font, TColor textColor, TColor bkColor,
        bool showPrefix = false) const;
    virtual void DrawTabBorder(
        TcxCanvas* canvas, const TRect& r, TcxBorder border, TcxBorders borders, bool vertical) const;
    virtual void DrawTabsRoot(TcxCanvas* canvas, const TRect& r, TcxBorders borders, bool vertical) const;
    // false in the base, whose tab drawing is empty.
    virtual bool IsDrawTabImplemented(bool vertical) const;
    virtual bool IsTabHotTrack(bool vertical) const;
    virtual int TabBorderSize(bool vertical) const;

    // 158..166: row indicators, scroll bars and size grips.
    virtual void DrawIndicatorCustomizationMark(TcxCanvas* canvas, const TRect& r, TColor color) const;
    virtual void DrawIndicatorImage(TcxCanvas* canvas, const TRect& r, TcxIndicatorKind kind) const;
    virtual void DrawIndicatorItem(TcxCanvas* canvas, const TRect& r, TcxIndicatorKind kind, TColor color,
        const TcxDrawBackgroundEvent& onDrawBackground = {}) const;
    virtual void DrawIndicatorItemEx(TcxCanvas* canvas, const TRect& r, TcxIndicatorKind kind, TColor color,
        const TcxDrawBackgroundEvent& onDrawBackground = {}) const;
    virtual bool IndicatorDrawItemsFirst() const;
    // 8 in the base for either orientation.
    virtual int ScrollBarMinimalThumbSize(bool horizontal) const;
    virtual void DrawScrollBarPart(TcxCanvas* canvas, bool horizontal, const TRect& r, TcxScrollBarPart part,
        TcxButtonState state) const;
    // In the base, the system's vertical scroll-bar width by its horizontal scroll-bar height: the
    // corner where two bars meet.
    virtual TSize SizeGripSize() const;
    virtual void DrawSizeGrip(TcxCanvas* canvas, const TRect& r, TColor backgroundColor) const;

    // 167..178: scheduler, date navigator, charts and the clock.
    virtual void CalculateSchedulerNavigationButtonRects(bool isNextButton, bool isCollapsed,
        const TSize& prevButtonTextSize, const TSize& nextButtonTextSize, TRect& bounds, TRect& textRect,
        TRect& arrowRect) const;
    virtual void DrawMonthHeader(TcxCanvas* canvas, const TRect& r, const std::string& text,
        TcxNeighbors neighbors, const TcxViewParams& viewParams, TcxHeaderArrows arrows, int sideWidth,
        const TcxDrawBackgroundEvent& onDrawBackground = {}) const;
    virtual void DrawSchedulerBorder(TcxCanvas* canvas, const TRect& r) const;
    virtual void DrawSchedulerEventProgress(TcxCanvas* canvas, const TRect& r, const TRect& progressChunk,
        const TcxViewParams& viewParams, bool transparent) const;
    virtual void DrawSchedulerNavigationButton(TcxCanvas* canvas, const TRect& r, bool isNextButton,
        TcxButtonState state, const std::string& text, const TRect& textRect, const TRect& arrowRect) const;
    virtual void DrawSchedulerNavigationButtonArrow(
        TcxCanvas* canvas, const TRect& arrowRect, bool isNextButton, TColor color) const;
    virtual void DrawSchedulerNavigatorButton(TcxCanvas* canvas, const TRect& r, TcxButtonState state) const;
    virtual void DrawSchedulerSplitterBorder(
        TcxCanvas* canvas, const TRect& r, const TcxViewParams& viewParams, bool isHorizontal) const;
    virtual TRect SchedulerEventProgressOffsets() const;
    virtual void SchedulerNavigationButtonSizes(bool isNextButton, TRect& borders, TSize& arrowSize) const;
    virtual int ChartToolBoxDataLevelInfoBorderSize() const;
    // time: days with the time of day as the fraction; only hours, minutes and seconds count.
    virtual void DrawClock(TcxCanvas* canvas, const TRect& r, double time, TColor backgroundColor) const;

    // 179..185: editor buttons and navigator glyphs.
    virtual void DrawEditorButton(
        TcxCanvas* canvas, const TRect& r, TcxEditBtnKind kind, TcxButtonState state) const;
    virtual int EditButtonTextOffset() const;
    virtual TSize EditButtonSize() const;
    virtual TColor EditButtonTextColor() const;
    virtual TColor GetContainerBorderColor(bool isHighlightBorder) const;
    virtual void DrawNavigatorGlyph(TcxCanvas* canvas, vcl::TCustomImageList* images, int imageIndex,
        int buttonIndex, const TRect& glyphRect, bool enabled, bool userGlyphs) const;
    virtual TSize NavigatorGlyphSize() const;

    // 186..189: progress bars.
    virtual void DrawProgressBarBorder(TcxCanvas* canvas, const TRect& r, bool vertical) const;
    virtual void DrawProgressBarChunk(TcxCanvas* canvas, const TRect& r, bool vertical) const;
    virtual TRect ProgressBarBorderSize(bool vertical) const;
    virtual TColor ProgressBarTextColor() const;

    // 190..201: group boxes and panels.
    virtual void DrawGroupBoxBackground(TcxCanvas* canvas, const TRect& r, const TRect& captionRect) const;
    virtual void DrawGroupBoxCaption(
        TcxCanvas* canvas, const TRect& r, TcxGroupBoxCaptionPosition position) const;
    virtual void DrawGroupBoxContent(
        TcxCanvas* canvas, const TRect& r, TcxGroupBoxCaptionPosition position) const;
    virtual TRect GroupBoxBorderSize(bool caption, TcxGroupBoxCaptionPosition position) const;
    virtual TColor GroupBoxTextColor(TcxGroupBoxCaptionPosition position) const;
    virtual bool IsGroupBoxTransparent(bool isCaption, TcxGroupBoxCaptionPosition position) const;
    virtual void DrawPanelBackground(TcxCanvas* canvas, vcl::TWinControl* control, const TRect& r,
        TColor colorFrom, TColor colorTo = vcl::clNone) const;
    virtual void DrawPanelBorders(TcxCanvas* canvas, const TRect& r) const;
    virtual void DrawPanelCaption(
        TcxCanvas* canvas, const TRect& r, TcxGroupBoxCaptionPosition position) const;
    virtual void DrawPanelContent(TcxCanvas* canvas, const TRect& r, bool hasBorder) const;
    virtual TRect PanelBorderSize() const;
    virtual TColor PanelTextColor() const;

    // 202..208: track bars and splitters.
    virtual void DrawTrackBar(TcxCanvas* canvas, const TRect& r, const TRect& selection, bool showSelection,
        bool enabled, bool horizontal) const;
    virtual void DrawTrackBarThumb(TcxCanvas* canvas, const TRect& r, TcxButtonState state, bool horizontal,
        TcxTrackBarTicksAlign ticks) const;
    virtual TSize TrackBarThumbSize(bool horizontal) const;
    virtual TColor TrackBarTicksColor(bool text) const;
    virtual int TrackBarTrackSize() const;
    virtual void DrawSplitter(
        TcxCanvas* canvas, const TRect& r, bool highlighted, bool clicked, bool horizontal) const;
    virtual TSize GetSplitterSize(bool horizontal) const;

    // Shared by the style painters (not overridden).
    void CalculateArrowPoints(const TRect& r, TcxArrowPoints& points, TcxArrowDirection direction,
        bool proportional, int arrowSize = 0) const;
    // A two-pixel-thick X, moved one pixel right and down when pressed.
    void DrawButtonCross(TcxCanvas* canvas, const TRect& r, TColor color, TcxButtonState state) const;
    // A one-pixel minus, with the plus bar added when collapsed.
    void DrawExpandButtonCross(TcxCanvas* canvas, const TRect& r, bool expanded, TColor color) const;
    void DrawGroupExpandButtonMark(
        TcxCanvas* canvas, const TRect& r, bool expanded, TcxButtonState state) const;
    void DrawMonthHeaderArrows(
        TcxCanvas* canvas, const TRect& r, TcxHeaderArrows arrows, int sideWidth, TColor color) const;
    void DrawSortingArrow(
        TcxCanvas* canvas, const TRect& r, TColor darkColor, TColor lightColor, bool ascending) const;
    // sbpLineUp gives adLeft or adUp; every other part gives adRight or adDown.
    TcxArrowDirection GetArrowDirection(bool horizontal, TcxScrollBarPart part) const;

protected:
    // Protected, so only the class's own members, such as Instance(), and derived painters'
    // constructors can use it.
    TcxCustomLookAndFeelPainter() = default;
};

} // namespace lookandfeel
