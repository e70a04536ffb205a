#pragma once

// The Office 11 colours: which of the three colour variants of the standard theme is active, the
// colours, brushes and bitmaps of that variant (or ones derived from the system colours when none
// applies), and the gradient fills and small glyphs that the Office 11 painters of this library and
// of the toolbar framework draw with.
//
// Callers: the look-and-feel's system-colour listener (CreateOffice11Colors at start,
// RefreshOffice11Colors on every change), the bar managers (Create/Release, counted), the painters
// (the variables and routines, at every paint). User-interface thread only. The colour values stay
// after the last release; only the brushes and bitmaps go.

#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Graphics.h"
#include "platform/base/Types.h"

namespace lookandfeel {

using vcl::TColor;

enum TOffice11Scheme { schUnknown, schNormalColor, schHomestead, schMetallic };

// Counted start-up: binds GradientFill of "msimg32" when it is there.
void dxOffice11Initialize();
void dxOffice11Finalize();
// Tests: whether the gradient fill goes through the bound GradientFill.
bool IsGradientFillBound();

TOffice11Scheme GetOffice11Scheme();
bool IsXPStandardScheme();
bool IsHighContrastBlack();
bool IsHighContrastWhite();
bool IsHighContrast2();

void CreateOffice11Colors();
void RefreshOffice11Colors();
void ReleaseOffice11Colors();
int Office11ColorsRefCount();

// Per channel min(255, MulDiv(c2, 100 - percent, 100) + MulDiv(c1, percent, 100)), snapped to what
// the screen shows. Percent is the weight of colour 1.
TColor GetMiddleRGB(TColor color1, TColor color2, int percent);
TColor Dark(TColor color, win::BYTE percent);
TColor Light(TColor color, win::BYTE percent);

void FillRectByColor(win::HDC dc, const win::RECT& rect, TColor color);
void FrameRectByColor(win::HDC dc, const win::RECT& rect, TColor color);
// Colour 1 at the left (horizontal) or top, colour 2 at the other edge.
void FillGradientRect(win::HDC dc, const win::RECT& rect, TColor color1, TColor color2, bool horizontal);
void FillTubeGradientRect(win::HDC dc, const win::RECT& rect, TColor color1, TColor color2, bool horizontal);
// The colour of the band fill at x (horizontal) or y.
TColor GetGradientColorRect(
    const win::RECT& rect, int position, TColor color1, TColor color2, bool horizontal);

void Office11FrameSelectedRect(win::HDC dc, const win::RECT& rect);
// Brushes given as 0 take dxOffice11BarFingerBrush2 (highlight) and dxOffice11BarFingerBrush1 (dots).
void Office11DrawFingerElements(win::HDC dc, const win::RECT& rect, bool vertical,
    win::HBRUSH highlightBrush = {}, win::HBRUSH dotBrush = {});
// clDefault (or clNone) for a colour: that colour's default brush.
void Office11DrawSizeGrip(
    win::HDC dc, const win::RECT& rect, TColor color1 = vcl::clDefault, TColor color2 = vcl::clDefault);
void Office11DrawItemArrow(
    win::HDC dc, const win::RECT& rect, bool down, bool enabled, bool selected, bool unused = false);
void Office11DrawLargeItemArrow(win::HDC dc, const win::RECT& rect, bool down, int size, bool selected,
    bool enabled, bool unused = false);

// The colours (TColor values).
extern TColor dxOffice11DockColor1, dxOffice11DockColor2;
extern TColor dxOffice11ToolbarsColor1, dxOffice11ToolbarsColor2;
extern TColor dxOffice11BarMarkColors1[3], dxOffice11BarMarkColors2[3];
extern TColor dxOffice11BarBorderColors[2];
extern TColor dxOffice11BarBorderMarkColors[6];
extern TColor dxOffice11BarFingerColor1, dxOffice11BarFingerColor2;
extern TColor dxOffice11BarSeparatorColor1, dxOffice11BarSeparatorColor2;
extern TColor dxOffice11BarMarkArrowColor1, dxOffice11BarMarkArrowColor2;
extern TColor dxOffice11BarFloatingBorderColor1, dxOffice11BarFloatingBorderColor2,
    dxOffice11BarFloatingBorderColor3;
extern TColor dxOffice11BarFloatingCaptionColor;
extern TColor dxOffice11BarFloatingCaptionTextColor1, dxOffice11BarFloatingCaptionTextColor2,
    dxOffice11BarFloatingCaptionTextColor3;
extern TColor dxOffice11MenuColor;
extern TColor dxOffice11MenuDownedColor1, dxOffice11MenuDownedColor2;
extern TColor dxOffice11MenuIndentColor1, dxOffice11MenuIndentColor2;
extern TColor dxOffice11MenuNonRecentIndentColor1, dxOffice11MenuNonRecentIndentColor2;
extern TColor dxOffice11DropDownBorderColor1, dxOffice11DropDownBorderColor2;
extern TColor dxOffice11ToolbarSelectedColor;
extern TColor dxOffice11SelectedBorderColor;
extern TColor dxOffice11SelectedColor1, dxOffice11SelectedColor2;
extern TColor dxOffice11SelectedDownColor1, dxOffice11SelectedDownColor2;
extern TColor dxOffice11OwnerControlDownedColor;
extern TColor dxOffice11DownedColor, dxOffice11DownedSelectedColor;
extern TColor dxOffice11DetachableColor, dxOffice11DetachableSelectedColor;
extern TColor dxOffice11TextEnabledColor, dxOffice11TextDisabledColor;
extern TColor dxOffice11StaticBorderColor;
extern TColor dxOffice11DateHeaderColor;
extern TColor dxOffice11InPlaceSubItemColor, dxOffice11InPlaceSubItemTextColor;
extern TColor dxOffice11ControlBorderColor;
extern TColor dxOffice11GroupColor;
extern TColor dxOffice11DayNavigatorSelectedColor;
extern TColor dxOffice11OutlookBorderColor, dxOffice11OutlookControlColor;
extern TColor dxOffice11GroupIndentColor;
extern TColor dxOffice11GroupRowTextColor, dxOffice11GroupRowSeparatorColor;
extern TColor dxOffice11NavPaneBorder;
extern TColor dxOffice11NavPaneGroupCaptionColor1, dxOffice11NavPaneGroupCaptionColor2;
extern TColor dxOffice11NavPaneGroupCaptionHotColor1, dxOffice11NavPaneGroupCaptionHotColor2;
extern TColor dxOffice11NavPaneGroupCaptionPressedColor1, dxOffice11NavPaneGroupCaptionPressedColor2;
extern TColor dxOffice11NavPaneGroupCaptionPressedHotColor1, dxOffice11NavPaneGroupCaptionPressedHotColor2;
extern TColor dxOffice11NavPaneHeaderColor1, dxOffice11NavPaneHeaderColor2;
extern TColor dxOffice11NavPaneHeaderFontColor;
extern TColor dxOffice11NavPaneSplitterColor1, dxOffice11NavPaneSplitterColor2;
extern TColor dxOffice11ExpandButtonColor1, dxOffice11ExpandButtonColor2;
// The factor of the tube gradient.
extern int dxOffice11TubeFactor;

// The brushes (0 while no colours are created). Some are one handle under two names.
extern win::HBRUSH dxOffice11BarFingerBrush1, dxOffice11BarFingerBrush2;
extern win::HBRUSH dxOffice11BarSeparatorBrush1, dxOffice11BarSeparatorBrush2;
extern win::HBRUSH dxOffice11MenuBrush;
extern win::HBRUSH dxOffice11SelectedBorderBrush;
extern win::HBRUSH dxOffice11ToolbarSelectedBrush;
extern win::HBRUSH dxOffice11OwnerControlDownedBrush;
extern win::HBRUSH dxOffice11DownedBrush, dxOffice11DownedSelectedBrush;
extern win::HBRUSH dxOffice11DropDownBorderBrush1, dxOffice11DropDownBorderBrush2;
extern win::HBRUSH dxOffice11DetachableBrush, dxOffice11DetachableSelectedBrush;
extern win::HBRUSH dxOffice11StaticBorderBrush;
extern win::HBRUSH dxOffice11InPlaceSubItemBrush;

// The bitmaps (null while no colours are created): the sub-menu expand button in the toolbar
// colours, and the minus and plus expand buttons.
extern vcl::TBitmap* dxOffice11SubMenuExpandBitmap;
extern vcl::TBitmap* dxOffice11ExpandButtonBitmap1;
extern vcl::TBitmap* dxOffice11ExpandButtonBitmap2;

} // namespace lookandfeel
