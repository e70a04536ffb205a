// The base painter's default colours.
#include "lookandfeel/cxLookAndFeelPainters.h"

namespace lookandfeel {

using namespace vcl;

// The base content colour is the system window colour; the even and odd row colours below call
// this method rather than naming clWindow, so all three agree.
TColor TcxCustomLookAndFeelPainter::DefaultContentColor() const
{
    return clWindow;
}

TColor TcxCustomLookAndFeelPainter::DefaultContentEvenColor() const
{
    return DefaultContentColor();
}

TColor TcxCustomLookAndFeelPainter::DefaultContentOddColor() const
{
    return DefaultContentColor();
}

TColor TcxCustomLookAndFeelPainter::DefaultContentTextColor() const
{
    return clWindowText;
}

// Both editor colours are clDefault rather than a concrete colour, so what they resolve to is
// decided by the code that reads them.
TColor TcxCustomLookAndFeelPainter::DefaultEditorBackgroundColor() const
{
    return clDefault;
}

TColor TcxCustomLookAndFeelPainter::DefaultEditorTextColor() const
{
    return clDefault;
}

// The filter box, group-by box and header background use clBtnShadow with a lighter system colour
// for text, the reverse of the header and footer, which pair clBtnFace with clBtnText.
TColor TcxCustomLookAndFeelPainter::DefaultFilterBoxColor() const
{
    return clBtnShadow;
}

TColor TcxCustomLookAndFeelPainter::DefaultFilterBoxTextColor() const
{
    return clBtnHighlight;
}

// The fixed separator uses the button text colour, unlike DefaultSeparatorColor, which returns
// clBtnFace.
TColor TcxCustomLookAndFeelPainter::DefaultFixedSeparatorColor() const
{
    return clBtnText;
}

TColor TcxCustomLookAndFeelPainter::DefaultFooterColor() const
{
    return clBtnFace;
}

TColor TcxCustomLookAndFeelPainter::DefaultFooterTextColor() const
{
    return clBtnText;
}

TColor TcxCustomLookAndFeelPainter::DefaultGridDetailsSiteColor() const
{
    return clBtnFace;
}

TColor TcxCustomLookAndFeelPainter::DefaultGridLineColor() const
{
    return clBtnShadow;
}

TColor TcxCustomLookAndFeelPainter::DefaultGroupByBoxColor() const
{
    return clBtnShadow;
}

TColor TcxCustomLookAndFeelPainter::DefaultGroupByBoxTextColor() const
{
    return clBtnFace;
}

TColor TcxCustomLookAndFeelPainter::DefaultGroupColor() const
{
    return clBtnFace;
}

TColor TcxCustomLookAndFeelPainter::DefaultGroupTextColor() const
{
    return clBtnText;
}

TColor TcxCustomLookAndFeelPainter::DefaultHeaderBackgroundColor() const
{
    return clBtnShadow;
}

TColor TcxCustomLookAndFeelPainter::DefaultHeaderBackgroundTextColor() const
{
    return clBtnFace;
}

TColor TcxCustomLookAndFeelPainter::DefaultHeaderColor() const
{
    return clBtnFace;
}

TColor TcxCustomLookAndFeelPainter::DefaultHeaderTextColor() const
{
    return clBtnText;
}

// Hyperlink text and preview text both return clBlue.
TColor TcxCustomLookAndFeelPainter::DefaultHyperlinkTextColor() const
{
    return clBlue;
}

TColor TcxCustomLookAndFeelPainter::DefaultInactiveColor() const
{
    return clBtnFace;
}

TColor TcxCustomLookAndFeelPainter::DefaultInactiveTextColor() const
{
    return clBtnText;
}

TColor TcxCustomLookAndFeelPainter::DefaultPreviewTextColor() const
{
    return clBlue;
}

// Record separators take the grid-line colour through a call, so they match DefaultGridLineColor,
// which is clBtnShadow here.
TColor TcxCustomLookAndFeelPainter::DefaultRecordSeparatorColor() const
{
    return DefaultGridLineColor();
}

TColor TcxCustomLookAndFeelPainter::DefaultSizeGripAreaColor() const
{
    return clBtnFace;
}

// The vertical-grid category background follows the header colour through a call, while its text
// is clDefault rather than DefaultHeaderTextColor.
TColor TcxCustomLookAndFeelPainter::DefaultVGridCategoryColor() const
{
    return DefaultHeaderColor();
}

TColor TcxCustomLookAndFeelPainter::DefaultVGridCategoryTextColor() const
{
    return clDefault;
}

TColor TcxCustomLookAndFeelPainter::DefaultVGridLineColor() const
{
    return clBlack;
}

// Band lines follow DefaultVGridLineColor, which is clBlack, so both line kinds look the same by
// default.
TColor TcxCustomLookAndFeelPainter::DefaultVGridBandLineColor() const
{
    return DefaultVGridLineColor();
}

TColor TcxCustomLookAndFeelPainter::DefaultDateNavigatorHeaderColor() const
{
    return clBtnFace;
}

TColor TcxCustomLookAndFeelPainter::DefaultDateNavigatorSelectionColor() const
{
    return clHighlight;
}

TColor TcxCustomLookAndFeelPainter::DefaultDateNavigatorSelectionTextColor() const
{
    return clHighlightText;
}

TColor TcxCustomLookAndFeelPainter::DefaultSchedulerBackgroundColor() const
{
    return clWindow;
}

TColor TcxCustomLookAndFeelPainter::DefaultSchedulerTextColor() const
{
    return clWindowText;
}

// This colour and the scheduler view content, histogram grid line and pie caption colours are
// literal values rather than named colours like the rest.
TColor TcxCustomLookAndFeelPainter::DefaultSchedulerBorderColor() const
{
    return 0x009D9DA1;
}

TColor TcxCustomLookAndFeelPainter::DefaultSchedulerControlColor() const
{
    return clBtnFace;
}

TColor TcxCustomLookAndFeelPainter::DefaultSchedulerNavigatorColor() const
{
    return clBtnFace;
}

TColor TcxCustomLookAndFeelPainter::DefaultSchedulerViewContentColor() const
{
    return 0x00D5FFFF;
}

// Selected text in the scheduler view follows DefaultSelectionTextColor, which is clHighlightText,
// the same as the date navigator's selection text.
TColor TcxCustomLookAndFeelPainter::DefaultSchedulerViewSelectedTextColor() const
{
    return DefaultSelectionTextColor();
}

TColor TcxCustomLookAndFeelPainter::DefaultSchedulerViewTextColor() const
{
    return clWindowText;
}

// The selection pair, clHighlight with clHighlightText, matches the date navigator selection
// colours above.
TColor TcxCustomLookAndFeelPainter::DefaultSelectionColor() const
{
    return clHighlight;
}

TColor TcxCustomLookAndFeelPainter::DefaultSelectionTextColor() const
{
    return clHighlightText;
}

TColor TcxCustomLookAndFeelPainter::DefaultSeparatorColor() const
{
    return clBtnFace;
}

TColor TcxCustomLookAndFeelPainter::DefaultTabColor() const
{
    return clBtnFace;
}

TColor TcxCustomLookAndFeelPainter::DefaultTabTextColor() const
{
    return clBtnText;
}

TColor TcxCustomLookAndFeelPainter::DefaultTabsBackgroundColor() const
{
    return clBtnFace;
}

// The major time scale pairs clWhite with clBlack text, while the minor scale uses the system
// button face and button text.
TColor TcxCustomLookAndFeelPainter::DefaultTimeGridMajorScaleColor() const
{
    return clWhite;
}

TColor TcxCustomLookAndFeelPainter::DefaultTimeGridMajorScaleTextColor() const
{
    return clBlack;
}

TColor TcxCustomLookAndFeelPainter::DefaultTimeGridMinorScaleColor() const
{
    return clBtnFace;
}

TColor TcxCustomLookAndFeelPainter::DefaultTimeGridMinorScaleTextColor() const
{
    return clBtnText;
}

TColor TcxCustomLookAndFeelPainter::DefaultTimeGridSelectionBarColor() const
{
    return clWhite;
}

// Chart value borders, value captions and histogram axes are black; the pie-site and tool-box
// borders use clBtnShadow instead.
TColor TcxCustomLookAndFeelPainter::DefaultChartDiagramValueBorderColor() const
{
    return clBlack;
}

TColor TcxCustomLookAndFeelPainter::DefaultChartDiagramValueCaptionTextColor() const
{
    return clBlack;
}

TColor TcxCustomLookAndFeelPainter::DefaultChartHistogramAxisColor() const
{
    return clBlack;
}

TColor TcxCustomLookAndFeelPainter::DefaultChartHistogramGridLineColor() const
{
    return 0x00CFCFCF;
}

TColor TcxCustomLookAndFeelPainter::DefaultChartHistogramPlotColor() const
{
    return clWhite;
}

TColor TcxCustomLookAndFeelPainter::DefaultChartPieDiagramSeriesSiteBorderColor() const
{
    return clBtnShadow;
}

TColor TcxCustomLookAndFeelPainter::DefaultChartPieDiagramSeriesSiteCaptionColor() const
{
    return 0x00F0CAA6;
}

// The pie series-site caption text is clNavy, paired with the literal caption colour returned just
// above.
TColor TcxCustomLookAndFeelPainter::DefaultChartPieDiagramSeriesSiteCaptionTextColor() const
{
    return clNavy;
}

TColor TcxCustomLookAndFeelPainter::DefaultChartToolBoxDataLevelInfoBorderColor() const
{
    return clBtnShadow;
}

TColor TcxCustomLookAndFeelPainter::DefaultChartToolBoxItemSeparatorColor() const
{
    return clBtnShadow;
}

} // namespace lookandfeel
