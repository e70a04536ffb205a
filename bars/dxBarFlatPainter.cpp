#include "bars/dxBarFlatPainter.h"

#include "bars/dxBarManager.h"

namespace bars {

using F = TdxBarItemControlFlatPainter;
using win::RECT;
using HBRUSH = win::HBRUSH;
using HDC = win::HDC;
using COLORREF = win::COLORREF;

const TdxBarItemControlFlatPainter* TdxBarItemControlFlatPainter::Painter()
{
    static const TdxBarItemControlFlatPainter painter;
    return &painter;
}

COLORREF F::BarCaptionBkColor(TdxBarControl* /*bar*/, bool /*active*/) const
{
    return 0;
}

COLORREF F::BarMarkArrowColor(TdxBarControl* /*bar*/, TdxBarMarkState /*state*/) const
{
    return 0;
}

void F::BarDrawMarkBackground(TdxBarControl* /*bar*/, HDC /*dc*/, const RECT& /*r*/, HBRUSH /*brush*/) const
{
}

void F::BarDrawMarkElements(TdxBarControl* /*bar*/, HDC /*dc*/, const RECT& /*r*/) const
{
}

void F::BarOffsetFloatingBarCaption(TdxBarControl* /*bar*/, int& /*x*/, RECT& /*r*/) const
{
}

int F::GetDrawMarkElementColor(TdxBarControl* /*bar*/) const
{
    return 0;
}

int F::FingersSize() const
{
    return 0;
}

int F::RealButtonArrowWidth(const TdxBarManager* /*manager*/) const
{
    return 0;
}

int F::RealLargeButtonArrowWidth(const TdxBarManager* /*manager*/) const
{
    return 0;
}

bool F::BarChildrenHaveShadows(TCustomdxBarControl* /*barControl*/) const
{
    return false;
}

bool F::BarHasShadow(TCustomdxBarControl* /*barControl*/) const
{
    return false;
}

HBRUSH F::BarToolbarBrush(TCustomdxBarControl* /*barControl*/) const
{
    return HBRUSH();
}

HBRUSH F::BarToolbarBrushEx(TCustomdxBarControl* /*barControl*/) const
{
    return HBRUSH();
}

HBRUSH F::BarToolbarDownedBrush(TCustomdxBarControl* /*barControl*/) const
{
    return HBRUSH();
}

HBRUSH F::BarToolbarDownedSelBrush(TCustomdxBarControl* /*barControl*/) const
{
    return HBRUSH();
}

HBRUSH F::BarToolbarSelBrush(TCustomdxBarControl* /*barControl*/) const
{
    return HBRUSH();
}

int F::EditBorderSize(HDC /*dc*/) const
{
    return 0;
}

int F::BarBeginGroupSideSize() const
{
    return 0;
}

void F::BarDrawBeginGroup(TdxBarControl* /*bar*/, HDC /*dc*/, RECT /*r*/, HBRUSH /*brush*/, bool /*horizontalLine*/) const
{
}

void F::BarDrawCloseButton(TdxBarControl* /*bar*/, HDC /*dc*/, const RECT& /*r*/) const
{
}

void F::BarDrawDockedBarBorder(TdxBarControl* /*bar*/, HDC /*dc*/, const RECT& /*r*/, HBRUSH /*brush*/) const
{
}

void F::BarDrawFloatingBarBorder(TdxBarControl* /*bar*/, HDC /*dc*/, RECT& /*r*/, RECT& /*second*/, HBRUSH /*brush*/) const
{
}

void F::BarDrawMark(TdxBarControl* /*bar*/, HDC /*dc*/, const RECT& /*r*/) const
{
}

void F::BarDrawMDIButton(TdxBarControl* /*bar*/, TdxBarMDIButton /*button*/, bool /*selected*/, bool /*pressed*/, HDC /*dc*/, const RECT& /*r*/) const
{
}

RECT F::BarMarkItemRect(TdxBarControl* /*bar*/) const
{
    return RECT{};
}

HBRUSH F::BarToolbarBrushEx2(TCustomdxBarControl* /*barControl*/) const
{
    return HBRUSH();
}

int F::SubMenuControlBeginGroupSize() const
{
    return 0;
}

int F::SubMenuControlBorderSize() const
{
    return 0;
}

void F::SubMenuControlCalcDrawingConsts(TdxBarSubMenuControl* /*subMenu*/, int& /*textSize*/, int& /*dropDownArrowWidth*/, int& /*markHeight*/, int& /*normalItemHeight*/) const
{
}

void F::SubMenuControlCalcRect(TdxBarSubMenuControl* /*subMenu*/, win::POINT* /*position*/, RECT& /*r*/, int& /*heightLimit*/) const
{
}

void F::SubMenuControlCalcSize(TdxBarSubMenuControl* /*subMenu*/, win::POINT* /*size*/, RECT& /*extent*/) const
{
}

int F::SubMenuControlDetachCaptionAreaSize(TdxBarSubMenuControl* /*subMenu*/) const
{
    return 0;
}

void F::SubMenuControlDrawArrowsArea(TdxBarSubMenuControl* /*subMenu*/, HDC /*dc*/, HBRUSH /*brush*/, int /*visibleCount*/) const
{
}

void F::SubMenuControlDrawBorder(TdxBarSubMenuControl* /*subMenu*/, HDC /*dc*/, RECT /*r*/) const
{
}

void F::SubMenuControlDrawClientBorder(TdxBarSubMenuControl* /*subMenu*/, HDC /*dc*/, RECT& /*r*/, HBRUSH /*brush*/) const
{
}

void F::SubMenuControlDrawDetachCaption(TdxBarSubMenuControl* /*subMenu*/, HDC /*dc*/, RECT /*r*/) const
{
}

void F::SubMenuControlDrawBeginGroup(TdxBarSubMenuControl* /*subMenu*/, TdxBarItemControl* /*control*/, HDC /*dc*/, RECT /*r*/, int /*offset*/) const
{
}

int F::SubMenuControlMarkArrowSize(TdxBarSubMenuControl* /*subMenu*/, int /*height*/) const
{
    return 0;
}

void F::SubMenuControlOffsetDetachCaptionRect(RECT& /*r*/) const
{
}

void F::SubMenuControlPrepareBkBrush(TdxBarSubMenuControl* /*subMenu*/, HBRUSH& /*brush*/) const
{
}

HBRUSH F::SubMenuControlToolbarItemsBrush(TdxBarSubMenuControl* /*subMenu*/) const
{
    return HBRUSH();
}

void F::DrawGlyphBorder(TdxBarItemControl* /*control*/, HDC /*dc*/, HBRUSH /*brush*/, bool /*fits*/, RECT /*r*/, TdxBarPaintType /*paintType*/, bool /*noGlyph*/, bool /*selected*/, bool /*down*/, bool /*pressed*/, bool /*dropDown*/, bool /*dropDownButton*/) const
{
}

void F::DrawGlyphCheckMark(TdxBarItemControl* /*control*/, HDC /*dc*/, int /*x*/, int /*y*/, int /*size*/) const
{
}

void F::DrawGlyphImage(TdxBarItemControl* /*control*/, HDC /*dc*/, HBRUSH /*brush*/, bool /*fits*/, RECT /*r*/, const RECT& /*glyphRect*/, vcl::TBitmap* /*glyph*/, vcl::TCustomImageList* /*images*/, int /*imageIndex*/, bool /*selected*/, bool /*down*/, bool /*pressed*/, bool /*flagFive*/, bool /*flagSix*/, bool /*dropDown*/, TdxBarPaintType /*paintType*/) const
{
}

void F::GetEditColors(TdxBarItemControl* /*control*/, COLORREF& /*textColor*/, COLORREF& /*bkColor*/) const
{
}

bool F::IsMenuItem(TdxBarItemControl* /*control*/) const
{
    return false;
}

void F::ComboControlDrawOneArrow(TdxBarItemControl* /*control*/, HDC /*dc*/, int /*x*/, int /*y*/, int /*size*/, int /*colorIndex*/) const
{
}

void F::DrawDisabledShadowRect(TdxBarItemControl* /*control*/, HDC /*dc*/, const RECT& /*r*/) const
{
}

void F::DrawGlyphAndTextInSubMenu(TdxBarItemControl* /*control*/, HDC /*dc*/, RECT& /*r*/, bool /*selected*/, bool /*showGlyph*/, bool /*down*/) const
{
}

void F::DrawLowered(TdxBarItemControl* /*control*/, HDC /*dc*/, RECT& /*r*/) const
{
}

void F::DrawStaticBorder(TdxBarItemControl* /*control*/, HDC /*dc*/, RECT& /*r*/, int /*borderWidth*/, TdxBarStaticBorderStyle /*style*/) const
{
}

void F::FrameAndFillRect(TdxBarItemControl* /*control*/, HDC /*dc*/, RECT& /*r*/, bool /*enabled*/, bool /*selected*/, bool /*down*/) const
{
}

void F::GetArrowParams(TdxBarItemControl* /*control*/, TdxBarPaintType /*paintType*/, bool /*enabled*/, bool /*selected*/, bool /*droppedDown*/, HBRUSH& /*brush*/, int& /*colorIndex*/) const
{
}

HBRUSH F::GlyphBkgndBrush(TdxBarItemControl* /*control*/, TdxBarPaintType /*paintType*/, bool /*noGlyph*/, bool /*selected*/, bool /*down*/, bool /*pressed*/, bool /*flagFive*/, bool /*flagSix*/, bool /*dropDown*/) const
{
    return HBRUSH();
}

int F::LoweredBorderSize(TdxBarItemControl* /*control*/) const
{
    return 0;
}

void F::DrawQuickCustItemFrame(TdxBarItemControl* /*control*/, HDC /*dc*/, RECT& /*cell*/, RECT& /*rest*/, bool /*selected*/) const
{
}

void F::DrawQuickCustItemFrameSelected(TdxBarItemControl* /*control*/, HDC /*dc*/, const RECT& /*cell*/, const RECT& /*rest*/, bool /*selected*/) const
{
}

void F::DrawButtonControlArrow(TdxBarItemControl* /*control*/, HDC /*dc*/, RECT /*r*/, HBRUSH /*brush*/, int /*colorIndex*/, bool /*selected*/, bool /*pressed*/, bool /*droppedDown*/, bool /*dropDownEnabled*/, bool /*hasDropDownMenu*/, TdxBarPaintType /*paintType*/) const
{
}

void F::ComboControlDrawArrow(TdxBarItemControl* /*control*/, HDC /*dc*/, RECT /*r*/, bool /*selected*/, TdxBarPaintType /*paintType*/) const
{
}

void F::ComboControlGetArrowParams(TdxBarItemControl* /*control*/, TdxBarPaintType /*paintType*/, bool /*enabled*/, bool /*selected*/, bool /*droppedDown*/, HBRUSH& /*brush*/, int& /*colorIndex*/) const
{
}

void F::SubItemControlDraw(TdxBarItemControl* /*control*/, HDC /*dc*/, RECT /*r*/, bool /*selected*/, bool /*down*/, TdxBarPaintType /*paintType*/) const
{
}

void F::EditControlDrawBorder(TdxBarEditControl* /*control*/, HDC /*dc*/, RECT& /*r*/, TdxBarPaintType /*paintType*/, bool /*selected*/) const
{
}

void F::EditControlDrawCaption(TdxBarEditControl* /*control*/, HDC /*dc*/, RECT& /*r*/, TdxBarPaintType /*paintType*/, bool /*selected*/) const
{
}

void F::SpinEditControlDrawButton(TdxBarEditControl* /*control*/, HDC /*dc*/, const RECT& /*r*/, int /*arrowWidth*/, int /*arrowHeight*/, int /*upPartHeight*/, bool /*selected*/, TdxBarSpinEditButton /*button*/, TdxBarSpinEditButton /*activeButton*/, bool /*pressed*/) const
{
}

void F::InPlaceSubItemControlDrawInMenu(TdxBarItemControl* /*control*/, HDC /*dc*/, bool /*selected*/, bool /*expanded*/, RECT /*r*/) const
{
}

void F::FrameFlatSelRect(HDC /*dc*/, const RECT& /*r*/) const
{
}

HBRUSH F::StaticBorderBrush(TdxBarItemControl* /*control*/, TdxBarStaticBorderStyle /*style*/) const
{
    return HBRUSH();
}

void F::BarDrawBarControlOwner(TCustomdxBarControl* /*barControl*/, HDC /*dc*/, const RECT& /*r*/, TCustomdxBarControl* /*owner*/) const
{
}

void F::BarDrawBarControlOwnerBorder(TCustomdxBarControl* /*barControl*/, HDC /*dc*/, const RECT& /*r*/, TdxBarItemControl* /*control*/, TCustomdxBarControl* /*owner*/) const
{
}

void F::BarDrawBarControlOwnerFrame(TCustomdxBarControl* /*barControl*/, HDC /*dc*/, const RECT& /*r*/) const
{
}

void F::BarDrawBarControlOwnerLink(TCustomdxBarControl* /*barControl*/, HDC /*dc*/, const RECT& /*r*/, const RECT& /*linkRect*/, TdxBarItemControl* /*control*/) const
{
}

HBRUSH F::SubMenuControlGroupSeparatorBrush(TdxBarSubMenuControl* /*subMenu*/) const
{
    return HBRUSH();
}

} // namespace bars
