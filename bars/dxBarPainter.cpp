#include "bars/dxBarPainter.h"

#include "bars/dxBarManager.h"

namespace bars {

using P = TdxBarItemControlPainter;
using win::RECT;
using HBRUSH = win::HBRUSH;
using HDC = win::HDC;
using COLORREF = win::COLORREF;
using vcl::TColor;

const TdxBarItemControlPainter* TdxBarItemControlPainter::Painter()
{
    static const TdxBarItemControlPainter painter;
    return &painter;
}

int TdxBarItemControlPainter::RealButtonArrowWidth(const TdxBarManager* manager) const
{
    const int width = (manager->LargeIcons() ? 2 : 1) * manager->ButtonArrowWidth();
    return width % 2 == 0 ? width + 1 : width;
}

int TdxBarItemControlPainter::RealLargeButtonArrowWidth(const TdxBarManager* manager) const
{
    return manager->LargeButtonArrowWidth();
}

void P::DrawGlyphBorder(TdxBarItemControl* /*control*/, HDC /*dc*/, HBRUSH /*brush*/, bool /*fits*/, RECT /*r*/, TdxBarPaintType /*paintType*/, bool /*noGlyph*/, bool /*selected*/, bool /*down*/, bool /*pressed*/, bool /*dropDown*/, bool /*dropDownButton*/) const
{
}

void P::DrawGlyphCheckMark(TdxBarItemControl* /*control*/, HDC /*dc*/, int /*x*/, int /*y*/, int /*size*/) const
{
}

void P::DrawGlyphEmptyImage(TdxBarItemControl* /*control*/, HDC /*dc*/, RECT /*r*/, HBRUSH /*brush*/, bool /*fits*/, TdxBarPaintType /*paintType*/, bool /*selected*/, bool /*down*/, bool /*pressed*/) const
{
}

void P::DrawGlyphImage(TdxBarItemControl* /*control*/, HDC /*dc*/, HBRUSH /*brush*/, bool /*fits*/, RECT /*r*/, const RECT& /*glyphRect*/, vcl::TBitmap* /*glyph*/, vcl::TCustomImageList* /*images*/, int /*imageIndex*/, bool /*selected*/, bool /*down*/, bool /*pressed*/, bool /*flagFive*/, bool /*flagSix*/, bool /*dropDown*/, TdxBarPaintType /*paintType*/) const
{
}

void P::DrawItemArrow(HDC /*dc*/, const RECT& /*r*/, TdxArrowType /*arrowType*/, bool /*enabled*/, bool /*selected*/, bool /*flat*/) const
{
}

void P::DrawLargeItemArrow(HDC /*dc*/, const RECT& /*r*/, TdxArrowType /*arrowType*/, int /*size*/, bool /*selected*/, bool /*enabled*/, bool /*flat*/) const
{
}

void P::GetEditColors(TdxBarItemControl* /*control*/, COLORREF& /*textColor*/, COLORREF& /*bkColor*/) const
{
}

TColor P::GetFadedColor(TCustomdxBarControl* /*barControl*/) const
{
    return vcl::clNone;
}

void P::GetTextColors(TdxBarItemControl* /*control*/, bool /*enabled*/, bool /*selected*/, bool /*flat*/, COLORREF& /*first*/, COLORREF& /*second*/) const
{
}

bool P::IsMenuItem(TdxBarItemControl* /*control*/) const
{
    return false;
}

bool P::BarIsBarSmall(TdxBarControl* /*bar*/, const RECT& /*r*/) const
{
    return false;
}

COLORREF P::BarCaptionBkColor(TdxBarControl* /*bar*/, bool /*active*/) const
{
    return 0;
}

COLORREF P::BarCaptionColor(TdxBarControl* /*bar*/, bool /*active*/) const
{
    return 0;
}

COLORREF P::BarMarkArrowColor(TdxBarControl* /*bar*/, TdxBarMarkState /*state*/) const
{
    return 0;
}

void P::BarDrawGrip(TdxBarControl* /*bar*/, HDC /*dc*/, const RECT& /*r*/, HBRUSH /*brush*/) const
{
}

void P::BarDrawMarkArrow(TdxBarControl* /*bar*/, HDC /*dc*/, const RECT& /*r*/) const
{
}

void P::BarDrawMarkAtPos(TdxBarControl* /*bar*/, HDC /*dc*/, const RECT& /*r*/, int /*position*/) const
{
}

void P::BarDrawMarkBackground(TdxBarControl* /*bar*/, HDC /*dc*/, const RECT& /*r*/, HBRUSH /*brush*/) const
{
}

void P::BarDrawMarkElements(TdxBarControl* /*bar*/, HDC /*dc*/, const RECT& /*r*/) const
{
}

void P::BarOffsetFloatingBarCaption(TdxBarControl* /*bar*/, int& /*x*/, RECT& /*r*/) const
{
}

int P::GetDrawMarkElementColor(TdxBarControl* /*bar*/) const
{
    return 0;
}

void P::ComboControlDrawOneArrow(TdxBarItemControl* /*control*/, HDC /*dc*/, int /*x*/, int /*y*/, int /*size*/, int /*colorIndex*/) const
{
}

void P::SubMenuControlDrawArrow(TdxBarSubMenuControl* /*subMenu*/, HDC /*dc*/, const RECT& /*r*/, bool /*up*/) const
{
}

void P::SubMenuControlDrawMark(TdxBarSubMenuControl* /*subMenu*/, HDC /*dc*/, const RECT& /*r*/, bool /*selected*/) const
{
}

void P::EditOffsetInteriorRect(RECT& /*r*/) const
{
}

void P::DateNavigatorDrawButtonCaption(HDC /*dc*/, const RECT& /*r*/, int /*offset*/, const std::string& /*caption*/, bool /*opaque*/) const
{
}

void P::DrawBackground(TdxBarItemControl* /*control*/, HDC /*dc*/, const RECT& /*r*/, HBRUSH /*brush*/, bool /*solid*/) const
{
}

void P::DrawBackgroundFrameRect(TdxBarItemControl* /*control*/, HDC /*dc*/, const RECT& /*r*/, HBRUSH /*brush*/, bool /*solid*/) const
{
}

void P::DrawDisabledShadowRect(TdxBarItemControl* /*control*/, HDC /*dc*/, const RECT& /*r*/) const
{
}

void P::DrawGlyph(TdxBarItemControl* /*control*/, const RECT& /*r*/, const RECT* /*backgroundRect*/, TdxBarPaintType /*paintType*/, bool /*noGlyph*/, bool /*selected*/, bool /*down*/, bool /*pressed*/, bool /*ownSize*/, bool /*flagSix*/, bool /*dropDown*/, bool /*dropDownButton*/) const
{
}

void P::DrawGlyphAndBkgnd(TdxBarItemControl* /*control*/, const RECT& /*r*/, const RECT& /*glyphRect*/, TdxBarPaintType /*paintType*/, vcl::TBitmap* /*glyph*/, vcl::TCustomImageList* /*images*/, int /*imageIndex*/, bool /*noGlyph*/, bool /*selected*/, bool /*down*/, bool /*pressed*/, bool /*flagFive*/, bool /*flagSix*/, bool /*dropDown*/, bool /*dropDownButton*/) const
{
}

void P::DrawGlyphAndTextInSubMenu(TdxBarItemControl* /*control*/, HDC /*dc*/, RECT& /*r*/, bool /*selected*/, bool /*showGlyph*/, bool /*down*/) const
{
}

void P::DrawItemText(TdxBarItemControl* /*control*/, HDC /*dc*/, const std::string& /*text*/, RECT /*r*/, int /*alignment*/, bool /*enabled*/, bool /*selected*/, bool /*vertical*/, bool /*clip*/, bool /*flatAllowed*/) const
{
}

void P::DrawLowered(TdxBarItemControl* /*control*/, HDC /*dc*/, RECT& /*r*/) const
{
}

void P::DrawStaticBorder(TdxBarItemControl* /*control*/, HDC /*dc*/, RECT& /*r*/, int /*borderWidth*/, TdxBarStaticBorderStyle /*style*/) const
{
}

void P::FrameAndFillRect(TdxBarItemControl* /*control*/, HDC /*dc*/, RECT& /*r*/, bool /*enabled*/, bool /*selected*/, bool /*down*/) const
{
}

void P::GetArrowParams(TdxBarItemControl* /*control*/, TdxBarPaintType /*paintType*/, bool /*enabled*/, bool /*selected*/, bool /*droppedDown*/, HBRUSH& /*brush*/, int& /*colorIndex*/) const
{
}

HBRUSH P::GlyphBkgndBrush(TdxBarItemControl* /*control*/, TdxBarPaintType /*paintType*/, bool /*noGlyph*/, bool /*selected*/, bool /*down*/, bool /*pressed*/, bool /*flagFive*/, bool /*flagSix*/, bool /*dropDown*/) const
{
    return HBRUSH();
}

int P::GlyphDownShift(TdxBarItemControl* /*control*/) const
{
    return 0;
}

int P::GlyphDrawDownedShift(TdxBarItemControl* /*control*/, bool /*down*/) const
{
    return 0;
}

int P::LoweredBorderSize(TdxBarItemControl* /*control*/) const
{
    return 0;
}

int P::TextAreaOffset(TdxBarItemControl* /*control*/) const
{
    return 0;
}

int P::BorderSizeX() const
{
    return 0;
}

int P::BorderSizeY() const
{
    return 0;
}

void P::DockControlFillBackground(TdxDockControl* /*dock*/, HDC /*dc*/, const RECT& /*r*/, const RECT& /*origin*/, const RECT& /*third*/, HBRUSH /*brush*/, TColor /*color*/) const
{
}

bool P::BarChildrenHaveShadows(TCustomdxBarControl* /*barControl*/) const
{
    return false;
}

HBRUSH P::BarControlOwnerBrush(TdxBarManager* /*manager*/) const
{
    return HBRUSH();
}

void P::BarDrawDockedBackground(TCustomdxBarControl* /*barControl*/, HDC /*dc*/, const RECT& /*r*/, const RECT& /*origin*/, HBRUSH /*brush*/, TColor /*color*/) const
{
}

void P::BarDrawFloatingBackground(TCustomdxBarControl* /*barControl*/, HDC /*dc*/, const RECT& /*r*/, const RECT& /*origin*/, HBRUSH /*brush*/, TColor /*color*/) const
{
}

void P::BarDrawOwnerLink(TCustomdxBarControl* /*barControl*/, HDC /*dc*/) const
{
}

bool P::BarHasShadow(TCustomdxBarControl* /*barControl*/) const
{
    return false;
}

HBRUSH P::BarToolbarBrush(TCustomdxBarControl* /*barControl*/) const
{
    return HBRUSH();
}

HBRUSH P::BarToolbarBrushEx(TCustomdxBarControl* /*barControl*/) const
{
    return HBRUSH();
}

HBRUSH P::BarToolbarDownedBrush(TCustomdxBarControl* /*barControl*/) const
{
    return HBRUSH();
}

HBRUSH P::BarToolbarDownedSelBrush(TCustomdxBarControl* /*barControl*/) const
{
    return HBRUSH();
}

HBRUSH P::BarToolbarSelBrush(TCustomdxBarControl* /*barControl*/) const
{
    return HBRUSH();
}

int P::ComboBoxArrowWidth(TCustomdxBarControl* /*barControl*/, HDC /*dc*/, int /*charWidth*/) const
{
    return 0;
}

int P::EditBorderSize(HDC /*dc*/) const
{
    return 0;
}

int P::EditTextSize(TCustomdxBarControl* /*barControl*/, HDC /*dc*/, int /*textHeight*/) const
{
    return 0;
}

int P::BarBeginGroupSideSize() const
{
    return 0;
}

void P::BarBorderPaintSizes(TdxBarControl* /*bar*/, RECT& /*r*/) const
{
}

void P::BarBorderSizes(TdxBar* /*bar*/, TdxBarDockingStyle /*style*/, RECT& /*r*/) const
{
}

int P::BarCaptionAreaSize() const
{
    return 0;
}

void P::BarCaptionFillBackground(TdxBarControl* /*bar*/, HDC /*dc*/, const RECT& /*r*/, HBRUSH /*brush*/) const
{
}

int P::BarCaptionSize() const
{
    return 0;
}

win::SIZE P::BarCloseButtonSize() const
{
    return win::SIZE{};
}

void P::BarDrawBeginGroup(TdxBarControl* /*bar*/, HDC /*dc*/, RECT /*r*/, HBRUSH /*brush*/, bool /*horizontalLine*/) const
{
}

void P::BarDrawCaptionElement(TdxBarControl* /*bar*/, HDC /*dc*/, RECT /*r*/, TdxBarMarkState /*state*/) const
{
}

void P::BarDrawCloseButton(TdxBarControl* /*bar*/, HDC /*dc*/, const RECT& /*r*/) const
{
}

void P::BarDrawDockedBarBorder(TdxBarControl* /*bar*/, HDC /*dc*/, const RECT& /*r*/, HBRUSH /*brush*/) const
{
}

void P::BarDrawFloatingBarBorder(TdxBarControl* /*bar*/, HDC /*dc*/, RECT& /*r*/, RECT& /*second*/, HBRUSH /*brush*/) const
{
}

void P::BarDrawFloatingBarCaption(TdxBarControl* /*bar*/, HDC /*dc*/, RECT& /*captionRect*/, RECT& /*second*/, HBRUSH /*brush*/) const
{
}

void P::BarDrawMark(TdxBarControl* /*bar*/, HDC /*dc*/, const RECT& /*r*/) const
{
}

void P::BarDrawMarks(TdxBarControl* /*bar*/, HDC /*dc*/, const RECT& /*r*/, HBRUSH /*brush*/) const
{
}

void P::BarDrawMDIButton(TdxBarControl* /*bar*/, TdxBarMDIButton /*button*/, bool /*selected*/, bool /*pressed*/, HDC /*dc*/, const RECT& /*r*/) const
{
}

void P::BarDrawStatusBarGrip(TdxBarControl* /*bar*/, HDC /*dc*/, const RECT& /*r*/, HBRUSH /*brush*/) const
{
}

void P::BarDrawStatusBarTopBorder(TdxBarControl* /*bar*/, HDC /*dc*/, const RECT& /*r*/, HBRUSH /*brush*/) const
{
}

RECT P::BarMarkRect(TdxBarControl* /*bar*/) const
{
    return RECT{};
}

RECT P::BarMarkItemRect(TdxBarControl* /*bar*/) const
{
    return RECT{};
}

void P::BarMarkRectInvalidate(TdxBarControl* /*bar*/) const
{
}

void P::StatusBarFillBackground(TdxBarControl* /*bar*/, HDC /*dc*/, const RECT& /*r*/, const RECT& /*origin*/, const RECT& /*third*/, HBRUSH /*brush*/, TColor /*color*/) const
{
}

win::SIZE P::StatusBarGripSize(TdxBarManager* /*manager*/) const
{
    return win::SIZE{};
}

int P::StatusBarTopBorderSize() const
{
    return 0;
}

HBRUSH P::BarToolbarBrushEx2(TCustomdxBarControl* /*barControl*/) const
{
    return HBRUSH();
}

void P::DrawQuickCustItemFrame(TdxBarItemControl* /*control*/, HDC /*dc*/, RECT& /*cell*/, RECT& /*rest*/, bool /*selected*/) const
{
}

void P::DrawQuickCustItemFrameSelected(TdxBarItemControl* /*control*/, HDC /*dc*/, const RECT& /*cell*/, const RECT& /*rest*/, bool /*selected*/) const
{
}

void P::CorrectButtonControlDefaultHeight(int& /*height*/) const
{
}

void P::CorrectButtonControlDefaultWidth(TdxBarItemControl* /*control*/, int& /*width*/) const
{
}

void P::DrawButtonControlArrow(TdxBarItemControl* /*control*/, HDC /*dc*/, RECT /*r*/, HBRUSH /*brush*/, int /*colorIndex*/, bool /*selected*/, bool /*pressed*/, bool /*droppedDown*/, bool /*dropDownEnabled*/, bool /*hasDropDownMenu*/, TdxBarPaintType /*paintType*/) const
{
}

void P::OffsetCaptionBounds(TdxBarItemControl* /*control*/, bool /*pressed*/, RECT& /*r*/) const
{
}

void P::OffsetEllipsisBounds(TdxBarItemControl* /*control*/, bool /*pressed*/, RECT& /*r*/) const
{
}

void P::ComboControlDrawArrow(TdxBarItemControl* /*control*/, HDC /*dc*/, RECT /*r*/, bool /*selected*/, TdxBarPaintType /*paintType*/) const
{
}

void P::ComboControlGetArrowParams(TdxBarItemControl* /*control*/, TdxBarPaintType /*paintType*/, bool /*enabled*/, bool /*selected*/, bool /*droppedDown*/, HBRUSH& /*brush*/, int& /*colorIndex*/) const
{
}

void P::DropDownListBoxDrawBorder(TdxBarManager* /*manager*/, HDC /*dc*/, const RECT& /*r*/) const
{
}

int P::SubItemControlCaptionOffset(TdxBarItemControl* /*control*/) const
{
    return 0;
}

int P::SubItemControlDefaultHeight(TdxBarItemControl* /*control*/) const
{
    return 0;
}

int P::SubItemControlDefaultWidth(TdxBarItemControl* /*control*/) const
{
    return 0;
}

void P::SubItemControlDraw(TdxBarItemControl* /*control*/, HDC /*dc*/, RECT /*r*/, bool /*selected*/, bool /*down*/, TdxBarPaintType /*paintType*/) const
{
}

int P::SubMenuControlArrowsOffset() const
{
    return 0;
}

int P::SubMenuControlBeginGroupSize() const
{
    return 0;
}

int P::SubMenuControlBorderSize() const
{
    return 0;
}

void P::SubMenuControlCalcDrawingConsts(TdxBarSubMenuControl* /*subMenu*/, int& /*textSize*/, int& /*dropDownArrowWidth*/, int& /*markHeight*/, int& /*normalItemHeight*/) const
{
}

void P::SubMenuControlCalcRect(TdxBarSubMenuControl* /*subMenu*/, win::POINT* /*position*/, RECT& /*r*/, int& /*heightLimit*/) const
{
}

void P::SubMenuControlCalcSize(TdxBarSubMenuControl* /*subMenu*/, win::POINT* /*size*/, RECT& /*extent*/) const
{
}

int P::SubMenuControlDetachCaptionAreaSize(TdxBarSubMenuControl* /*subMenu*/) const
{
    return 0;
}

void P::SubMenuControlDrawArrowsArea(TdxBarSubMenuControl* /*subMenu*/, HDC /*dc*/, HBRUSH /*brush*/, int /*visibleCount*/) const
{
}

void P::SubMenuControlDrawBackground(TdxBarSubMenuControl* /*subMenu*/, HDC /*dc*/, const RECT& /*r*/, HBRUSH /*brush*/, TColor /*color*/) const
{
}

void P::SubMenuControlDrawBorder(TdxBarSubMenuControl* /*subMenu*/, HDC /*dc*/, RECT /*r*/) const
{
}

void P::SubMenuControlDrawClientBorder(TdxBarSubMenuControl* /*subMenu*/, HDC /*dc*/, RECT& /*r*/, HBRUSH /*brush*/) const
{
}

void P::SubMenuControlDrawDetachCaption(TdxBarSubMenuControl* /*subMenu*/, HDC /*dc*/, RECT /*r*/) const
{
}

void P::SubMenuControlDrawBeginGroup(TdxBarSubMenuControl* /*subMenu*/, TdxBarItemControl* /*control*/, HDC /*dc*/, RECT /*r*/, int /*offset*/) const
{
}

void P::SubMenuControlDrawItemFrame(TdxBarSubMenuControl* /*subMenu*/, TdxBarItemControl* /*control*/, HDC /*dc*/, const RECT& /*r*/, int /*index*/, int /*indent*/) const
{
}

bool P::SubMenuControlIsOffsetRecentGroupNeeded() const
{
    return false;
}

int P::SubMenuControlMarkArrowSize(TdxBarSubMenuControl* /*subMenu*/, int /*height*/) const
{
    return 0;
}

int P::SubMenuControlMarkRectOffset() const
{
    return 0;
}

void P::SubMenuControlOffsetDetachCaptionRect(RECT& /*r*/) const
{
}

void P::SubMenuControlPrepareBkBrush(TdxBarSubMenuControl* /*subMenu*/, HBRUSH& /*brush*/) const
{
}

HBRUSH P::SubMenuControlToolbarItemsBrush(TdxBarSubMenuControl* /*subMenu*/) const
{
    return HBRUSH();
}

void P::EditDrawInterior(TdxBarEditControl* /*control*/, TdxBarEdit* /*item*/, vcl::TCanvas* /*canvas*/, const RECT& /*r*/, TdxBarItemLink* /*link*/) const
{
}

void P::CustomComboDrawItem(TdxBarCustomCombo* /*combo*/, vcl::TCanvas* /*canvas*/, int /*index*/, const RECT& /*r*/, unsigned /*state*/, bool /*flag*/) const
{
}

int P::EditControlCaptionWidth(TdxBarEditControl* /*control*/, int /*textWidth*/) const
{
    return 0;
}

void P::EditControlDrawBorder(TdxBarEditControl* /*control*/, HDC /*dc*/, RECT& /*r*/, TdxBarPaintType /*paintType*/, bool /*selected*/) const
{
}

void P::EditControlDrawCaption(TdxBarEditControl* /*control*/, HDC /*dc*/, RECT& /*r*/, TdxBarPaintType /*paintType*/, bool /*selected*/) const
{
}

void P::EditControlDrawTextField(TdxBarEditControl* /*control*/, HDC /*dc*/, const RECT& /*r*/, bool /*flag*/) const
{
}

unsigned P::EditControlES_Style() const
{
    return 0;
}

void P::EditControlPrepareEditWnd(TdxBarEditControl* /*control*/, win::HWND /*editWnd*/) const
{
}

void P::EditControlUpdateWndText(TdxBarEditControl* /*control*/, win::HWND /*editWnd*/, bool /*flag*/) const
{
}

void P::ColorComboDrawCustomButton(TdxBarItemControl* /*control*/, HDC /*dc*/, RECT /*r*/, RECT& /*buttonRect*/, bool /*selected*/, bool /*pressed*/) const
{
}

void P::SysPanelCalcSize(vcl::TWinControl* /*popup*/, RECT& /*r*/, lookandfeel::TdxCorner& /*corner*/, TdxBarItem* /*item*/, bool /*showSysPanel*/) const
{
}

void P::SysPanelDraw(win::HWND /*popup*/, bool /*showSysPanel*/, bool /*closeButtonHot*/, bool /*closeButtonPressed*/, RECT& /*closeButtonRect*/, RECT& /*gripRect*/, lookandfeel::TdxCorner /*corner*/) const
{
}

int P::SysPanelSize() const
{
    return 0;
}

void P::DateNavigatorDrawButton(TdxBarItem* /*item*/, HDC /*dc*/, RECT /*r*/, const std::string& /*caption*/, bool /*pressed*/) const
{
}

TColor P::DateNavigatorHeaderColor() const
{
    return vcl::clNone;
}

void P::SpinEditControlDrawButton(TdxBarEditControl* /*control*/, HDC /*dc*/, const RECT& /*r*/, int /*arrowWidth*/, int /*arrowHeight*/, int /*upPartHeight*/, bool /*selected*/, TdxBarSpinEditButton /*button*/, TdxBarSpinEditButton /*activeButton*/, bool /*pressed*/) const
{
}

void P::SpinEditControlDrawFrame(TdxBarEditControl* /*control*/, HDC /*dc*/, RECT& /*r*/) const
{
}

COLORREF P::ProgressControlBarBrushColor() const
{
    return 0;
}

int P::ProgressControlBarHeight(TdxBarItemControl* /*control*/) const
{
    return 0;
}

void P::ProgressControlDrawBar(TdxBarItemControl* /*control*/, HDC /*dc*/, const RECT& /*r*/, TColor /*color*/, TdxBarPaintType /*paintType*/, bool /*solid*/, int /*position*/, int /*min*/, int /*max*/) const
{
}

int P::ProgressControlIndent(TdxBarItemControl* /*control*/) const
{
    return 0;
}

HBRUSH P::InPlaceSubItemControlBrush() const
{
    return HBRUSH();
}

void P::InPlaceSubItemControlDrawInMenu(TdxBarItemControl* /*control*/, HDC /*dc*/, bool /*selected*/, bool /*expanded*/, RECT /*r*/) const
{
}
void P::SpinEditControlDrawOneArrow(HDC, int, int, int, int, int, TdxBarSpinEditButton)
{
}

} // namespace bars
