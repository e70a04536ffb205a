/*
 * Builds and serves a shared Office 11 style palette: global colours, brushes and bitmaps that
 * painting code reads directly, plus gradient, arrow and grip helpers that draw with them. Colours
 * come from one of three fixed table rows when the current visual style names a known colour
 * scheme; otherwise they are mixed from system colours. dxOffice11Initialize and
 * dxOffice11Finalize keep one count and bind GradientFill from msimg32. CreateOffice11Colors and
 * ReleaseOffice11Colors keep a second count that owns the GDI objects, and RefreshOffice11Colors
 * rebuilds them after a theme or colour change. All private state lives in one process-wide
 * Office11State.
 */
#include "lookandfeel/dxOffice11.h"

#include "platform/rtl/Utf8.h"
#include "platform/rtl/ProcessStatic.h"

#include "lookandfeel/cxColors.h"
#include "lookandfeel/dxOffice11Glyphs.h"
#include "lookandfeel/dxThemeManager.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Gradient.h"
#include "platform/gdi/Msimg32.h"
#include "platform/gdi/Pen.h"
#include "platform/rtl/Arith.h"
#include "platform/classes/Create.h"
#include "platform/base/Modules.h"
#include "platform/base/Rects.h"
#include "platform/base/SysColors.h"
#include "platform/base/Version.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

namespace lookandfeel {

// Palette read by painting code. ComputeColors writes every one of these; until it first runs they
// hold zero, as statics do.
TColor dxOffice11DockColor1, dxOffice11DockColor2;
TColor dxOffice11ToolbarsColor1, dxOffice11ToolbarsColor2;
TColor dxOffice11BarMarkColors1[3], dxOffice11BarMarkColors2[3];
TColor dxOffice11BarBorderColors[2];
TColor dxOffice11BarBorderMarkColors[6];
TColor dxOffice11BarFingerColor1, dxOffice11BarFingerColor2;
TColor dxOffice11BarSeparatorColor1, dxOffice11BarSeparatorColor2;
TColor dxOffice11BarMarkArrowColor1, dxOffice11BarMarkArrowColor2;
TColor dxOffice11BarFloatingBorderColor1, dxOffice11BarFloatingBorderColor2,
    dxOffice11BarFloatingBorderColor3;
TColor dxOffice11BarFloatingCaptionColor;
TColor dxOffice11BarFloatingCaptionTextColor1, dxOffice11BarFloatingCaptionTextColor2,
    dxOffice11BarFloatingCaptionTextColor3;
TColor dxOffice11MenuColor;
TColor dxOffice11MenuDownedColor1, dxOffice11MenuDownedColor2;
TColor dxOffice11MenuIndentColor1, dxOffice11MenuIndentColor2;
TColor dxOffice11MenuNonRecentIndentColor1, dxOffice11MenuNonRecentIndentColor2;
TColor dxOffice11DropDownBorderColor1, dxOffice11DropDownBorderColor2;
TColor dxOffice11ToolbarSelectedColor;
TColor dxOffice11SelectedBorderColor;
TColor dxOffice11SelectedColor1, dxOffice11SelectedColor2;
TColor dxOffice11SelectedDownColor1, dxOffice11SelectedDownColor2;
TColor dxOffice11OwnerControlDownedColor;
TColor dxOffice11DownedColor, dxOffice11DownedSelectedColor;
TColor dxOffice11DetachableColor, dxOffice11DetachableSelectedColor;
TColor dxOffice11TextEnabledColor, dxOffice11TextDisabledColor;
TColor dxOffice11StaticBorderColor;
TColor dxOffice11DateHeaderColor;
TColor dxOffice11InPlaceSubItemColor, dxOffice11InPlaceSubItemTextColor;
TColor dxOffice11ControlBorderColor;
TColor dxOffice11GroupColor;
TColor dxOffice11DayNavigatorSelectedColor;
TColor dxOffice11OutlookBorderColor, dxOffice11OutlookControlColor;
TColor dxOffice11GroupIndentColor;
TColor dxOffice11GroupRowTextColor, dxOffice11GroupRowSeparatorColor;
TColor dxOffice11NavPaneBorder;
TColor dxOffice11NavPaneGroupCaptionColor1, dxOffice11NavPaneGroupCaptionColor2;
TColor dxOffice11NavPaneGroupCaptionHotColor1, dxOffice11NavPaneGroupCaptionHotColor2;
TColor dxOffice11NavPaneGroupCaptionPressedColor1, dxOffice11NavPaneGroupCaptionPressedColor2;
TColor dxOffice11NavPaneGroupCaptionPressedHotColor1, dxOffice11NavPaneGroupCaptionPressedHotColor2;
TColor dxOffice11NavPaneHeaderColor1, dxOffice11NavPaneHeaderColor2;
TColor dxOffice11NavPaneHeaderFontColor;
TColor dxOffice11NavPaneSplitterColor1, dxOffice11NavPaneSplitterColor2;
TColor dxOffice11ExpandButtonColor1, dxOffice11ExpandButtonColor2;
// Weight, out of 200, of how far FillTubeGradientRect's middle colour moves from colour 1 towards
// colour 2.
int dxOffice11TubeFactor;

// Created by CreateBrushesAndBitmaps and deleted by DeleteBrushesAndBitmaps. Three of these hold
// another brush's handle, so deleting them one by one would free a handle twice.
win::HBRUSH dxOffice11BarFingerBrush1, dxOffice11BarFingerBrush2;
win::HBRUSH dxOffice11BarSeparatorBrush1, dxOffice11BarSeparatorBrush2;
win::HBRUSH dxOffice11MenuBrush;
win::HBRUSH dxOffice11SelectedBorderBrush;
win::HBRUSH dxOffice11ToolbarSelectedBrush;
win::HBRUSH dxOffice11OwnerControlDownedBrush;
win::HBRUSH dxOffice11DownedBrush, dxOffice11DownedSelectedBrush;
win::HBRUSH dxOffice11DropDownBorderBrush1, dxOffice11DropDownBorderBrush2;
win::HBRUSH dxOffice11DetachableBrush, dxOffice11DetachableSelectedBrush;
win::HBRUSH dxOffice11StaticBorderBrush;
win::HBRUSH dxOffice11InPlaceSubItemBrush;

// Borrowed from the owned bitmaps in Office11State; null whenever no colour reference is held.
vcl::TBitmap* dxOffice11SubMenuExpandBitmap = nullptr;
vcl::TBitmap* dxOffice11ExpandButtonBitmap1 = nullptr;
vcl::TBitmap* dxOffice11ExpandButtonBitmap2 = nullptr;

namespace {

using GradientFillProc = decltype(&win::GradientFill);

struct Office11State {
    // Count of dxOffice11Initialize calls not yet matched by dxOffice11Finalize; only the 0 to 1
    // and 1 to 0 steps load or free msimg32.
    int initCount = 0;
    win::HMODULE msimg32;
    // Stays null when msimg32 or its export is missing, which sends FillGradientRect to its band
    // fallback.
    GradientFillProc gradientFill = nullptr;
    // Holders of the brushes and bitmaps; they exist exactly while this is above zero.
    int colorsRefCount = 0;
    TOffice11Scheme scheme = schUnknown;
    // True only when visual styles are on and DetectScheme found one of the three table schemes.
    bool xpStandardScheme = false;
    vcl::TOwned<vcl::TBitmap> subMenuExpand, expandMinus, expandPlus;
};

// Never destroyed at exit: dxOffice11Finalize frees the brushes and bitmaps; without it the GDI
// they belong to may be gone before this state would be.
Office11State& TheOffice11()
{
    static rtl::ProcessStatic<Office11State> state;
    return state.get();
}

// Must equal both the row length of kSchemeColors and the length of kSchemeTargets, since
// ColorsFromScheme copies entry i of a row to target i.
constexpr int kSchemeEntries = 49;

// Rows: schNormalColor, schHomestead, schMetallic.
constexpr std::array<std::array<TColor, kSchemeEntries>, 3> kSchemeColors = { {
    { 0xFEECDD, 0xE2A981, 0xF5BE9E, 0xF9DAC3, 0x913500, 0xF1A675, 0x76C1FF, 0xD3F8FF, 0x98DDFF, 0x5295FE,
        0x9C613B, 0xE0A47B, 0x764127, 0xFFFFFF, 0xCB8C6A, 0xFFF9F1, 0xC9662A, 0xF9DBC4, 0x962D00, 0xF6F6F6,
        0xC2EEFF, 0x800000, 0xCCF4FF, 0x91D0FF, 0x8ED3FF, 0x4E91FE, 0xFCE1CB, 0x6FC0FF, 0x3E80FE, 0xF0C7A9,
        0x000000, 0x8D8D8D, 0xFBDABE, 0x94E6FB, 0xFADAC4, 0x962D00, 0xB96837, 0x962D00, 0xFBE5D3, 0xE4AE88,
        0xDCFFFF, 0x5BC0F7, 0x94E6FB, 0x1595EE, 0x087FE8, 0x7CDAF7, 0xD68759, 0x933803, 0xFFFFFF },
    { 0xDEF7F4, 0x91C6B7, 0xA7D9D9, 0xE4F0F2, 0x6B7760, 0x8CC2B0, 0x76C1FF, 0xD3F8FF, 0x98DDFF, 0x5295FE,
        0x588060, 0x8FC4B5, 0x335E51, 0xFFFFFF, 0x588060, 0xDEF7F4, 0x5E8674, 0xADDEE1, 0x5E8D75, 0xEEF4F4,
        0xC2EEFF, 0x385D3F, 0xCCF4FF, 0x91D0FF, 0x8ED3FF, 0x4E91FE, 0xB6E3D8, 0x6FC0FF, 0x3E80FE, 0x9FD4C5,
        0x000000, 0x8D8D8D, 0x91BAAF, 0x94E6FB, 0xE4F1F2, 0x588060, 0x548973, 0x5E8D75, 0xDBF5F2, 0x97C9BC,
        0xDCFFFF, 0x5BC0F7, 0x94E6FB, 0x1595EE, 0x087FE8, 0x7CDAF7, 0x82C0AF, 0x447A63, 0xFFFFFF },
    { 0xFAF4F3, 0xB59799, 0xE5D7D7, 0xF7F3F3, 0x927476, 0xC8B2B3, 0x76C1FF, 0xD3F8FF, 0x98DDFF, 0x5295FE,
        0x947C7C, 0xB09193, 0x755454, 0xFFFFFF, 0x8F6D6E, 0xFFFFFF, 0x99797A, 0xE4DADB, 0x947C7C, 0xFFFAFD,
        0xC2EEFF, 0x6F4B4B, 0xCCF4FF, 0x91D0FF, 0x8ED3FF, 0x4E91FE, 0xE7D3D6, 0x6FC0FF, 0x3E80FE, 0xD3C0C0,
        0x000000, 0x8D8D8D, 0xEBE5E5, 0x94E6FB, 0xF7F3F3, 0x947C7C, 0x916F70, 0x947C7C, 0xF8F1F0, 0xBA9EA0,
        0xDCFFFF, 0x5BC0F7, 0x94E6FB, 0x1595EE, 0x087FE8, 0x7CDAF7, 0xBFA7A8, 0x916F70, 0xFFFFFF },
} };
// One tube factor per kSchemeColors row, in the same row order.
constexpr std::array<int, 3> kTubeFactors = { 41, 125, 40 };

// The variable each entry of a scheme row goes to.
const std::array<TColor*, kSchemeEntries> kSchemeTargets = { &dxOffice11ToolbarsColor1,
    &dxOffice11ToolbarsColor2, &dxOffice11DockColor1, &dxOffice11DockColor2, &dxOffice11BarMarkColors2[0],
    &dxOffice11BarMarkColors1[0], &dxOffice11BarMarkColors2[1], &dxOffice11BarMarkColors1[1],
    &dxOffice11BarMarkColors2[2], &dxOffice11BarMarkColors1[2], &dxOffice11BarBorderColors[0],
    &dxOffice11BarBorderColors[1], &dxOffice11BarFingerColor1, &dxOffice11BarFingerColor2,
    &dxOffice11BarSeparatorColor1, &dxOffice11BarSeparatorColor2, &dxOffice11BarFloatingBorderColor1,
    &dxOffice11BarFloatingBorderColor2, &dxOffice11DropDownBorderColor1, &dxOffice11MenuColor,
    &dxOffice11ToolbarSelectedColor, &dxOffice11SelectedBorderColor, &dxOffice11SelectedColor1,
    &dxOffice11SelectedColor2, &dxOffice11SelectedDownColor1, &dxOffice11SelectedDownColor2,
    &dxOffice11OwnerControlDownedColor, &dxOffice11DownedColor, &dxOffice11DownedSelectedColor,
    &dxOffice11DetachableColor, &dxOffice11TextEnabledColor, &dxOffice11TextDisabledColor,
    &dxOffice11GroupColor, &dxOffice11DayNavigatorSelectedColor, &dxOffice11OutlookControlColor,
    &dxOffice11OutlookBorderColor, &dxOffice11GroupRowTextColor, &dxOffice11NavPaneBorder,
    &dxOffice11NavPaneGroupCaptionColor1, &dxOffice11NavPaneGroupCaptionColor2,
    &dxOffice11NavPaneGroupCaptionHotColor1, &dxOffice11NavPaneGroupCaptionHotColor2,
    &dxOffice11NavPaneGroupCaptionPressedColor1, &dxOffice11NavPaneGroupCaptionPressedColor2,
    &dxOffice11NavPaneGroupCaptionPressedHotColor1, &dxOffice11NavPaneGroupCaptionPressedHotColor2,
    &dxOffice11NavPaneHeaderColor1, &dxOffice11NavPaneHeaderColor2, &dxOffice11NavPaneHeaderFontColor };

constexpr TColor kBlack = 0x000000;
constexpr TColor kWhite = 0xFFFFFF;

struct Channels {
    int r, g, b;
};

// Goes through ColorToRGB first, so system colour constants split into their current real
// channels.
Channels Split(TColor color)
{
    const win::COLORREF c = vcl::ColorToRGB(color);
    return { win::GetRValue(c), win::GetGValue(c), win::GetBValue(c) };
}

// Clamps each channel into 0..255 before packing, so callers may pass overshooting sums; Join(300,
// -5, 10) gives RGB(255, 0, 10).
TColor Join(int r, int g, int b)
{
    auto clamp = [](int v) { return static_cast<win::BYTE>(std::clamp(v, 0, 255)); };
    return static_cast<TColor>(win::RGB(clamp(r), clamp(g), clamp(b)));
}

// Returns schUnknown unless visual styles are on, the theme name can be read, the theme file is
// luna.msstyles or the OS major version is 6 or more, and the colour name is one of three known
// names.
TOffice11Scheme DetectScheme()
{
    if (!AreVisualStylesAvailable(TdxThemedObjectTypes {}))
        return schUnknown;
    // Zero-filled buffers keep the strings terminated even if the call writes nothing into one of
    // them.
    std::vector<char> file(1024, '\0'), color(1024, '\0'), size(1024, '\0');
    if (win::FAILED(
            lookandfeel::GetCurrentThemeName(file.data(), 1024, color.data(), 1024, size.data(), 1024)))
        return schUnknown;
    std::string name(file.data());
    // Strips any directory or drive prefix, so a full path compares by its file name alone.
    const size_t cut = name.find_last_of("\\:");
    if (cut != std::string::npos)
        name.erase(0, cut + 1);
    win::OSVERSIONINFO version;
    const bool vistaOrLater = win::GetVersionEx(&version) && version.dwMajorVersion >= 6;
    if (rtl::UpperCase(name) != "LUNA.MSSTYLES" && !vistaOrLater)
        return schUnknown;
    // Matching is case-insensitive because both sides are upper-cased.
    const std::string colorName = rtl::UpperCase(color.data());
    if (colorName == "NORMALCOLOR")
        return schNormalColor;
    if (colorName == "HOMESTEAD")
        return schHomestead;
    if (colorName == "METALLIC")
        return schMetallic;
    return schUnknown;
}

// Requires one of the three table schemes: the row is the scheme's value minus one, so schUnknown
// must never reach this.
void ColorsFromScheme(TOffice11Scheme scheme)
{
    const size_t row = static_cast<size_t>(scheme) - 1;
    for (int i = 0; i < kSchemeEntries; ++i)
        *kSchemeTargets[static_cast<size_t>(i)] = kSchemeColors[row][static_cast<size_t>(i)];
    // Border mark colours are derived after the table copy because they mix copied values; entries
    // 0..2 lean 90% to the mark colour over toolbar colour 1, entries 3..5 split 50/50 with the
    // second border colour.
    for (int i = 0; i < 3; ++i) {
        dxOffice11BarBorderMarkColors[i]
            = GetMiddleRGB(dxOffice11BarMarkColors1[i], dxOffice11ToolbarsColor1, 90);
        dxOffice11BarBorderMarkColors[i + 3]
            = GetMiddleRGB(dxOffice11BarMarkColors2[i], dxOffice11BarBorderColors[1], 50);
    }
    dxOffice11BarMarkArrowColor1 = kBlack;
    dxOffice11BarMarkArrowColor2 = kWhite;
    dxOffice11BarFloatingCaptionTextColor1 = kWhite;
    dxOffice11BarFloatingCaptionTextColor2 = kBlack;
    dxOffice11BarFloatingCaptionTextColor3 = kBlack;
    // The table path takes its tube factor per row; the system path uses a fixed 75.
    dxOffice11TubeFactor = kTubeFactors[row];
    dxOffice11GroupIndentColor = 0xC9EEFD;
    dxOffice11GroupRowSeparatorColor = dxOffice11BarBorderColors[1];
    dxOffice11NavPaneSplitterColor1 = dxOffice11NavPaneHeaderColor1;
    dxOffice11NavPaneSplitterColor2 = dxOffice11NavPaneHeaderColor2;
}

// Fallback palette, mixed from the current system colours when no known visual style scheme is
// active.
void ColorsFromSystem()
{
    using namespace vcl;
    // Read once so every mix below sees the same system colours.
    const TColor face = clBtnFace, win = clWindow, shadow = clBtnShadow, text = clBtnText,
                 hi = clBtnHighlight, sel = clHighlight, gray = clGrayText, seltext = clHighlightText;
    dxOffice11DockColor1 = face;
    dxOffice11DockColor2 = GetMiddleRGB(face, win, 20);
    dxOffice11ToolbarsColor1 = GetMiddleRGB(face, win, 22);
    dxOffice11ToolbarsColor2 = GetMiddleRGB(face, win, 96);
    dxOffice11BarMarkColors2[0] = shadow;
    dxOffice11BarMarkColors1[0] = GetMiddleRGB(shadow, win, 74);
    dxOffice11BarMarkColors1[1] = dxOffice11BarMarkColors2[1] = GetRealColor(GetLightColor(-15, 29, 86));
    dxOffice11BarMarkColors1[2] = dxOffice11BarMarkColors2[2] = GetRealColor(GetLightColor(42, 11, 47));
    dxOffice11BarBorderColors[0] = GetMiddleRGB(face, win, 85);
    dxOffice11BarBorderColors[1] = face;
    for (int i = 0; i < 3; ++i) {
        dxOffice11BarBorderMarkColors[i] = GetMiddleRGB(dxOffice11BarMarkColors2[i], win, 50);
        dxOffice11BarBorderMarkColors[i + 3]
            = GetMiddleRGB(dxOffice11BarMarkColors2[i], dxOffice11BarBorderColors[1], 50);
    }
    dxOffice11BarFingerColor1 = GetMiddleRGB(shadow, win, 76);
    dxOffice11BarFingerColor2 = win;
    dxOffice11BarSeparatorColor1 = GetMiddleRGB(shadow, win, 70);
    dxOffice11BarSeparatorColor2 = kWhite;
    dxOffice11BarMarkArrowColor1 = text;
    dxOffice11BarMarkArrowColor2 = win;
    dxOffice11BarFloatingBorderColor1 = shadow;
    dxOffice11BarFloatingBorderColor2 = dxOffice11ToolbarsColor2;
    dxOffice11BarFloatingCaptionTextColor1 = hi;
    dxOffice11BarFloatingCaptionTextColor2 = text;
    dxOffice11BarFloatingCaptionTextColor3 = text;
    dxOffice11DropDownBorderColor1 = shadow;
    dxOffice11MenuColor = win;
    dxOffice11ToolbarSelectedColor = GetRealColor(GetLightColor(-2, 30, 72));
    dxOffice11SelectedBorderColor = sel;
    dxOffice11SelectedColor1 = dxOffice11SelectedColor2 = dxOffice11ToolbarSelectedColor;
    dxOffice11OwnerControlDownedColor = dxOffice11ToolbarsColor2;
    dxOffice11DownedColor = GetLightColor(41, 11, 48);
    dxOffice11DownedSelectedColor = GetRealColor(GetLightColor(14, 44, 40));
    dxOffice11SelectedDownColor1 = dxOffice11SelectedDownColor2 = dxOffice11DownedSelectedColor;
    dxOffice11DetachableColor = dxOffice11OwnerControlDownedColor;
    dxOffice11TextEnabledColor = text;
    dxOffice11TextDisabledColor = gray;
    dxOffice11TubeFactor = 75;
    dxOffice11GroupColor = face;
    dxOffice11DayNavigatorSelectedColor = dxOffice11DownedColor;
    dxOffice11OutlookControlColor = dxOffice11DockColor1;
    dxOffice11OutlookBorderColor = dxOffice11DropDownBorderColor1;
    dxOffice11GroupIndentColor = face;
    dxOffice11GroupRowTextColor = shadow;
    dxOffice11GroupRowSeparatorColor = shadow;
    dxOffice11NavPaneBorder = GetRealColor(shadow);
    const Channels f = Split(face);
    // Maps a face channel into 128..255: 0 gives 128, 255 gives 255.
    auto lightCaption = [](int c) { return 128 + c * 127 / 255; };
    // Lifts a face channel slightly, most at the dark end: 0 gives 4, 128 gives 130, 255 stays
    // 255.
    auto normalCaption = [](int c) { return c + 4 - (c * 4 / 255); };
    dxOffice11NavPaneGroupCaptionColor1
        = GetRealColor(Join(lightCaption(f.r), lightCaption(f.g), lightCaption(f.b)));
    dxOffice11NavPaneGroupCaptionColor2
        = GetRealColor(Join(normalCaption(f.r), normalCaption(f.g), normalCaption(f.b)));
    dxOffice11NavPaneGroupCaptionHotColor1 = dxOffice11SelectedColor1;
    dxOffice11NavPaneGroupCaptionHotColor2 = dxOffice11SelectedColor2;
    dxOffice11NavPaneGroupCaptionPressedColor1 = dxOffice11NavPaneGroupCaptionPressedColor2
        = dxOffice11DownedColor;
    dxOffice11NavPaneGroupCaptionPressedHotColor1 = dxOffice11NavPaneGroupCaptionPressedHotColor2
        = dxOffice11DownedSelectedColor;
    dxOffice11NavPaneHeaderColor1 = dxOffice11NavPaneHeaderColor2 = dxOffice11NavPaneBorder;
    dxOffice11NavPaneHeaderFontColor = seltext;
    dxOffice11NavPaneSplitterColor1 = GetRealColor(face);
    dxOffice11NavPaneSplitterColor2 = dxOffice11NavPaneBorder;
}

// Re-detects the scheme on every call, then fills the palette from the table or from system
// colours.
void ComputeColors()
{
    Office11State& s = TheOffice11();
    s.scheme = DetectScheme();
    s.xpStandardScheme = AreVisualStylesAvailable(TdxThemedObjectTypes {}) && s.scheme != schUnknown;
    if (s.xpStandardScheme)
        ColorsFromScheme(s.scheme);
    else
        ColorsFromSystem();
    // Colours shared by both paths come last because they copy values the branch just set.
    dxOffice11BarFloatingBorderColor3 = dxOffice11ToolbarsColor1;
    dxOffice11BarFloatingCaptionColor = dxOffice11BarFloatingBorderColor1;
    dxOffice11DropDownBorderColor2 = dxOffice11MenuColor;
    dxOffice11MenuDownedColor1 = dxOffice11MenuIndentColor1 = dxOffice11ToolbarsColor1;
    dxOffice11MenuDownedColor2 = dxOffice11MenuIndentColor2 = dxOffice11ToolbarsColor2;
    // The non-recent menu indents are the indent colours darkened by a 92/8 mix with black.
    dxOffice11MenuNonRecentIndentColor1 = GetMiddleRGB(dxOffice11MenuIndentColor1, kBlack, 92);
    dxOffice11MenuNonRecentIndentColor2 = GetMiddleRGB(dxOffice11MenuIndentColor2, kBlack, 92);
    dxOffice11DetachableSelectedColor = dxOffice11ToolbarSelectedColor;
    dxOffice11StaticBorderColor = dxOffice11ControlBorderColor = dxOffice11DropDownBorderColor1;
    dxOffice11DateHeaderColor = dxOffice11DockColor1;
    dxOffice11InPlaceSubItemColor = dxOffice11BarBorderMarkColors[3];
    dxOffice11InPlaceSubItemTextColor = dxOffice11BarFloatingCaptionTextColor1;
    dxOffice11ExpandButtonColor1 = static_cast<TColor>(win::RGB(158, 174, 191));
    dxOffice11ExpandButtonColor2 = static_cast<TColor>(win::RGB(46, 70, 95));
}

// Each call makes a new GDI brush that the caller must delete.
win::HBRUSH SolidBrush(TColor color)
{
    return win::CreateSolidBrush(vcl::ColorToRGB(color));
}

// The sub-menu expand button takes the toolbar gradient: each pixel that is neither transparent
// (the corner pixel's colour) nor black gets the mix its red value stands for.
void RecolorSubMenuExpand(vcl::TBitmap& bitmap)
{
    // If both gradient ends are the same colour, a contrasting end is chosen, white against black
    // and black otherwise, so the shades still differ.
    TColor a = dxOffice11ToolbarsColor1, b = dxOffice11ToolbarsColor2;
    if (vcl::ColorToRGB(a) == vcl::ColorToRGB(b))
        b = vcl::ColorToRGB(a) == 0 ? kWhite : kBlack;
    const int w = bitmap.Width(), h = bitmap.Height();
    if (w == 0 || h == 0)
        return;
    // Pixels are read as 32-bit words with red in bits 16..23; the top-left pixel defines the
    // transparent colour.
    const uint32_t transparent = bitmap.ScanLine(0)[0] & 0xFFFFFF;
    auto recolourable = [&](uint32_t px) {
        px &= 0xFFFFFF;
        return px != transparent && px != 0;
    };
    // The first pass finds the red range of recolourable pixels. If there are none, the second
    // pass changes nothing.
    int highest = 1, lowest = 255;
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < w; ++x)
            if (recolourable(row[x])) {
                const int red = static_cast<int>((row[x] >> 16) & 0xFF);
                highest = std::max(highest, red);
                lowest = std::min(lowest, red);
            }
    }
    for (int y = 0; y < h; ++y) {
        uint32_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < w; ++x)
            if (recolourable(row[x])) {
                const int red = static_cast<int>((row[x] >> 16) & 0xFF);
                // One shade only: MulDiv answers -1 and the mix leans fully to colour 2.
                const int percent = highest > lowest ? rtl::MulDiv(red - lowest, 100, highest - lowest) : 0;
                const win::COLORREF c = vcl::ColorToRGB(GetMiddleRGB(a, b, percent));
                // Written pixels are made fully opaque.
                row[x] = 0xFF000000u | (static_cast<uint32_t>(win::GetRValue(c)) << 16)
                    | (static_cast<uint32_t>(win::GetGValue(c)) << 8) | win::GetBValue(c);
            }
    }
}

// Must follow ComputeColors: each brush takes the current colour, and the recolouring reads the
// toolbar colours.
void CreateBrushesAndBitmaps()
{
    Office11State& s = TheOffice11();
    dxOffice11BarFingerBrush1 = SolidBrush(dxOffice11BarFingerColor1);
    dxOffice11BarFingerBrush2 = SolidBrush(dxOffice11BarFingerColor2);
    dxOffice11BarSeparatorBrush1 = SolidBrush(dxOffice11BarSeparatorColor1);
    dxOffice11BarSeparatorBrush2 = SolidBrush(dxOffice11BarSeparatorColor2);
    dxOffice11DropDownBorderBrush1 = SolidBrush(dxOffice11DropDownBorderColor1);
    dxOffice11MenuBrush = SolidBrush(dxOffice11MenuColor);
    dxOffice11SelectedBorderBrush = SolidBrush(dxOffice11SelectedBorderColor);
    dxOffice11OwnerControlDownedBrush = SolidBrush(dxOffice11OwnerControlDownedColor);
    dxOffice11DownedBrush = SolidBrush(dxOffice11DownedColor);
    dxOffice11DownedSelectedBrush = SolidBrush(dxOffice11DownedSelectedColor);
    dxOffice11DetachableBrush = SolidBrush(dxOffice11DetachableColor);
    dxOffice11ToolbarSelectedBrush = SolidBrush(dxOffice11ToolbarSelectedColor);
    dxOffice11InPlaceSubItemBrush = SolidBrush(dxOffice11InPlaceSubItemColor);
    // These three share handles rather than owning new brushes, which DeleteBrushesAndBitmaps
    // relies on.
    dxOffice11DropDownBorderBrush2 = dxOffice11MenuBrush;
    dxOffice11DetachableSelectedBrush = dxOffice11ToolbarSelectedBrush;
    dxOffice11StaticBorderBrush = dxOffice11DropDownBorderBrush1;

    s.subMenuExpand = CreateSubMenuExpandGlyph();
    RecolorSubMenuExpand(*s.subMenuExpand);
    s.expandMinus = CreateExpandButtonGlyph(false);
    s.expandPlus = CreateExpandButtonGlyph(true);
    // The public pointers borrow from the owning members and stay valid until the next delete.
    dxOffice11SubMenuExpandBitmap = s.subMenuExpand.get();
    dxOffice11ExpandButtonBitmap1 = s.expandMinus.get();
    dxOffice11ExpandButtonBitmap2 = s.expandPlus.get();
}

void DeleteBrushesAndBitmaps()
{
    Office11State& s = TheOffice11();
    // Public pointers are cleared before the bitmaps are freed, so no reader finds a freed bitmap.
    dxOffice11SubMenuExpandBitmap = dxOffice11ExpandButtonBitmap1 = dxOffice11ExpandButtonBitmap2 = nullptr;
    s.subMenuExpand.reset();
    s.expandMinus.reset();
    s.expandPlus.reset();
    win::HBRUSH* brushes[] = { &dxOffice11BarFingerBrush1, &dxOffice11BarFingerBrush2,
        &dxOffice11BarSeparatorBrush1, &dxOffice11BarSeparatorBrush2, &dxOffice11MenuBrush,
        &dxOffice11SelectedBorderBrush, &dxOffice11ToolbarSelectedBrush, &dxOffice11OwnerControlDownedBrush,
        &dxOffice11DownedBrush, &dxOffice11DownedSelectedBrush, &dxOffice11DropDownBorderBrush1,
        &dxOffice11DropDownBorderBrush2, &dxOffice11DetachableBrush, &dxOffice11DetachableSelectedBrush,
        &dxOffice11StaticBorderBrush, &dxOffice11InPlaceSubItemBrush };
    // Shared handles are deleted once.
    std::vector<win::HBRUSH> deleted;
    // Null handles are skipped, and every slot ends null whether or not it was deleted.
    for (win::HBRUSH* brush : brushes) {
        if (*brush && std::find(deleted.begin(), deleted.end(), *brush) == deleted.end()) {
            win::DeleteObject(*brush);
            deleted.push_back(*brush);
        }
        *brush = {};
    }
}

// The band fill's colour of band i of n, per channel.
TColor BandColor(const Channels& c1, const Channels& c2, int i, int n)
{
    // Linear per-channel interpolation in which band 0 is colour 1 and band n-1 is colour 2; with
    // n = 3 and red 0 to 200 the bands get 0, 100 and 200.
    if (n <= 1)
        return Join(c1.r, c1.g, c1.b);
    return Join(c1.r + rtl::MulDiv(i, c2.r - c1.r, n - 1), c1.g + rtl::MulDiv(i, c2.g - c1.g, n - 1),
        c1.b + rtl::MulDiv(i, c2.b - c1.b, n - 1));
}

} // namespace

// Counted: only the first call loads msimg32 and looks up GradientFill; later calls just raise the
// count.
void dxOffice11Initialize()
{
    Office11State& s = TheOffice11();
    if (s.initCount++ > 0)
        return;
    win::RegisterMsimg32Exports();
    s.msimg32 = win::LoadLibrary("msimg32.dll");
    if (s.msimg32)
        s.gradientFill = win::GetProcAs<GradientFillProc>(s.msimg32, "GradientFill");
}

// Calls beyond the matching count are ignored. The last call also frees any brushes and bitmaps
// still held, whatever their own count, and then unloads msimg32.
void dxOffice11Finalize()
{
    Office11State& s = TheOffice11();
    if (s.initCount == 0 || --s.initCount > 0)
        return;
    if (s.colorsRefCount > 0) {
        DeleteBrushesAndBitmaps();
        s.colorsRefCount = 0;
    }
    if (s.msimg32)
        win::FreeLibrary(s.msimg32);
    s.msimg32 = {};
    s.gradientFill = nullptr;
}

bool IsGradientFillBound()
{
    return TheOffice11().gradientFill != nullptr;
}

TOffice11Scheme GetOffice11Scheme()
{
    return TheOffice11().scheme;
}

bool IsXPStandardScheme()
{
    return TheOffice11().xpStandardScheme;
}

// True when the raw button face system colour is black.
bool IsHighContrastBlack()
{
    return win::GetSysColor(win::COLOR_BTNFACE) == 0;
}

bool IsHighContrastWhite()
{
    return win::GetSysColor(win::COLOR_BTNFACE) == 0xFFFFFF;
}

// Black button face whose button text is not white.
bool IsHighContrast2()
{
    return win::GetSysColor(win::COLOR_BTNFACE) == 0 && win::GetSysColor(win::COLOR_BTNTEXT) != 0xFFFFFF;
}

// Only the first holder computes colours and creates the GDI objects; later holders just raise the
// count.
void CreateOffice11Colors()
{
    Office11State& s = TheOffice11();
    if (s.colorsRefCount == 0) {
        ComputeColors();
        CreateBrushesAndBitmaps();
    }
    ++s.colorsRefCount;
}

// The palette values are always recomputed; the GDI objects are rebuilt only while someone holds
// them, and otherwise are created from the new values by the next CreateOffice11Colors.
void RefreshOffice11Colors()
{
    ComputeColors();
    if (TheOffice11().colorsRefCount > 0) {
        DeleteBrushesAndBitmaps();
        CreateBrushesAndBitmaps();
    }
}

// Unmatched releases are ignored. The last release frees the GDI objects, but the colour values
// stay as they were.
void ReleaseOffice11Colors()
{
    Office11State& s = TheOffice11();
    if (s.colorsRefCount == 0)
        return;
    if (--s.colorsRefCount == 0)
        DeleteBrushesAndBitmaps();
}

int Office11ColorsRefCount()
{
    return TheOffice11().colorsRefCount;
}

// Percent is the weight of color1: each channel is c2·(100-p)/100 + c1·p/100, capped at 255. With
// c1 = 200, c2 = 100 and p = 90 this gives 10 + 180 = 190.
TColor GetMiddleRGB(TColor color1, TColor color2, int percent)
{
    const Channels a = Split(color1), b = Split(color2);
    auto mix = [&](int c1, int c2) {
        return std::min(255, rtl::MulDiv(c2, 100 - percent, 100) + rtl::MulDiv(c1, percent, 100));
    };
    return GetRealColor(Join(mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)));
}

// Scales each channel by percent/100, truncating; 200 at 50 gives 100, and percents above 100
// brighten until Join clamps.
TColor Dark(TColor color, win::BYTE percent)
{
    const Channels c = Split(color);
    auto dark = [&](int v) { return static_cast<int>(v * static_cast<double>(percent) / 100.0); };
    return Join(dark(c.r), dark(c.g), dark(c.b));
}

// Moves each channel towards 255: percent 100 keeps the colour, 0 gives white, and 55 at 50 gives
// 155.
TColor Light(TColor color, win::BYTE percent)
{
    const Channels c = Split(color);
    auto light
        = [&](int v) { return static_cast<int>(255.0 - static_cast<double>(percent) / 100.0 * (255 - v)); };
    return Join(light(c.r), light(c.g), light(c.b));
}

// A brush is made and deleted for each call, so this works without CreateOffice11Colors.
void FillRectByColor(win::HDC dc, const win::RECT& rect, TColor color)
{
    const win::HBRUSH brush = SolidBrush(color);
    win::FillRect(dc, &rect, brush);
    win::DeleteObject(brush);
}

void FrameRectByColor(win::HDC dc, const win::RECT& rect, TColor color)
{
    const win::HBRUSH brush = SolidBrush(color);
    win::FrameRect(dc, &rect, brush);
    win::DeleteObject(brush);
}

// Equal colours give a plain fill. With GradientFill bound, one call fills the rectangle;
// otherwise it is drawn as up to 256 solid bands.
void FillGradientRect(win::HDC dc, const win::RECT& rect, TColor color1, TColor color2, bool horizontal)
{
    if (vcl::ColorToRGB(color1) == vcl::ColorToRGB(color2)) {
        FillRectByColor(dc, rect, color1);
        return;
    }
    const Channels c1 = Split(color1), c2 = Split(color2);
    if (GradientFillProc fill = TheOffice11().gradientFill) {
        // TRIVERTEX takes 16-bit channels, so each 8-bit value moves into the high byte.
        auto shift = [](int c) { return static_cast<win::COLOR16>(c << 8); };
        win::TRIVERTEX v[2];
        v[0] = { rect.left, rect.top, shift(c1.r), shift(c1.g), shift(c1.b), 0 };
        v[1] = { rect.right, rect.bottom, shift(c2.r), shift(c2.g), shift(c2.b), 0 };
        win::GRADIENT_RECT mesh { 0, 1 };
        fill(dc, v, 2, &mesh, 1, horizontal ? win::GRADIENT_FILL_RECT_H : win::GRADIENT_FILL_RECT_V);
        return;
    }
    const int origin = horizontal ? rect.left : rect.top;
    const int far = horizontal ? rect.right : rect.bottom;
    const int size = far - origin;
    // One band per pixel up to 256 bands; an empty or inverted rectangle draws nothing.
    const int n = std::min(size, 256);
    if (n < 1)
        return;
    int start = origin;
    for (int i = 0; i < n && start < far; ++i) {
        // Band edges are rounded by MulDiv, so bands differ by at most a pixel; 600 pixels in 256
        // bands gives bands of 2 or 3 pixels, and empty bands are skipped.
        const int end = origin + rtl::MulDiv(i + 1, size, n);
        if (end > start) {
            const win::RECT band = horizontal ? win::RECT { start, rect.top, end, rect.bottom }
                                              : win::RECT { rect.left, start, rect.right, end };
            FillRectByColor(dc, band, BandColor(c1, c2, i, n));
        }
        start = end;
    }
}

// Returns the colour the banded fallback of FillGradientRect draws at the given position, not the
// smooth GradientFill result. Positions outside the rectangle fall to the first or last band, and
// an empty rectangle returns color1.
TColor GetGradientColorRect(
    const win::RECT& rect, int position, TColor color1, TColor color2, bool horizontal)
{
    const int origin = horizontal ? rect.left : rect.top;
    const int size = (horizontal ? rect.right : rect.bottom) - origin;
    const int n = std::min(size, 256);
    if (n < 1)
        return color1;
    // The first guess can miss by one band where the fill rounds its band edges the other way:
    // settle on the band whose pixels hold the position, so the answer is what the fill drew.
    int band = std::clamp(rtl::MulDiv(position - origin + 1, n, size) - 1, 0, n - 1);
    while (band + 1 < n && position >= origin + rtl::MulDiv(band + 1, size, n))
        ++band;
    while (band > 0 && position < origin + rtl::MulDiv(band, size, n))
        --band;
    // Rebuilt with Join, so the result is a plain RGB value even when the inputs were system
    // colours.
    return BandColor(Split(color1), Split(color2), band, n);
}

// Draws one line per pixel in two linear halves that meet at a middle colour set by
// dxOffice11TubeFactor, which gives the rounded tube look.
void FillTubeGradientRect(win::HDC dc, const win::RECT& rect, TColor color1, TColor color2, bool horizontal)
{
    if (vcl::ColorToRGB(color1) == vcl::ColorToRGB(color2)) {
        FillRectByColor(dc, rect, color1);
        return;
    }
    const int origin = horizontal ? rect.left : rect.top;
    const int far = horizontal ? rect.right : rect.bottom;
    const int size = far - origin;
    if (size < 1)
        return;
    // The middle line is index size/2; lines before it run from colour 1 towards the middle, and
    // lines after it run towards colour 2.
    const int half = size / 2;
    const int f = dxOffice11TubeFactor;
    const Channels c1 = Split(color1), c2 = Split(color2);
    const int a1[3] = { c1.r, c1.g, c1.b }, a2[3] = { c2.r, c2.g, c2.b };
    int m[3], e[3], base[3];
    for (int k = 0; k < 3; ++k) {
        // With factor 41, a1 = 200 and a2 = 0, the middle is 200 - 41 = 159.
        m[k] = a1[k] - rtl::MulDiv(a1[k] - a2[k], f, 200);
        // A one-pixel rectangle has no first half: its single band is the middle colour.
        e[k] = half > 0 ? a1[k] - rtl::MulDiv(a1[k] - m[k], size, half) : m[k];
        base[k] = a1[k];
    }
    for (int i = 0; i < size; ++i) {
        int c[3];
        for (int k = 0; k < 3; ++k) {
            // Uses size - 1 as the divisor only for lines other than the middle one, so a
            // one-pixel rectangle never divides by zero.
            if (i < half)
                c[k] = a1[k] + rtl::MulDiv(i, e[k] - a1[k], size - 1);
            else if (i == half)
                c[k] = m[k];
            else
                c[k] = base[k] + rtl::MulDiv(i, a2[k] - base[k], size - 1);
        }
        // After the middle line, base becomes a start point stretched so the second half runs from
        // about m to exactly colour 2 at the last line.
        if (i == half && half > 0)
            for (int k = 0; k < 3; ++k)
                base[k] = a2[k] + rtl::MulDiv(m[k] - a2[k], size, half);
        const win::RECT band = horizontal ? win::RECT { origin + i, rect.top, origin + i + 1, rect.bottom }
                                          : win::RECT { rect.left, origin + i, rect.right, origin + i + 1 };
        FillRectByColor(dc, band, Join(c[0], c[1], c[2]));
    }
}

// In the black high-contrast modes the frame uses the highlight-text colour through a temporary
// brush; otherwise it uses the shared brush, which needs CreateOffice11Colors first.
void Office11FrameSelectedRect(win::HDC dc, const win::RECT& rect)
{
    if (IsHighContrastBlack() || IsHighContrast2())
        FrameRectByColor(dc, rect, vcl::clHighlightText);
    else
        win::FrameRect(dc, &rect, dxOffice11SelectedBorderBrush);
}

// Draws a row of grip dots on a 4-pixel pitch; null brushes fall back to the shared finger
// brushes.
void Office11DrawFingerElements(
    win::HDC dc, const win::RECT& rect, bool vertical, win::HBRUSH highlightBrush, win::HBRUSH dotBrush)
{
    if (!highlightBrush)
        highlightBrush = dxOffice11BarFingerBrush2;
    if (!dotBrush)
        dotBrush = dxOffice11BarFingerBrush1;
    // Each dot is a 2×2 highlight at offset (1,1) overdrawn by a 2×2 dot at (0,0), leaving the
    // highlight showing to the lower right.
    win::RECT cell { rect.left, rect.top, rect.left + 4, rect.top + 4 };
    const int length = vertical ? rect.bottom - rect.top : rect.right - rect.left;
    // A length that is not a multiple of 4 shifts the dots by one pixel.
    if (length % 4 != 0) {
        if (vertical)
            win::OffsetRect(&cell, 0, 1);
        else
            win::OffsetRect(&cell, 1, 0);
    }
    // Do-while: at least one dot is drawn even when the rectangle is shorter than one cell, and
    // more follow only while the next cell fits.
    do {
        win::RECT dot { cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1 };
        win::FillRect(dc, &dot, highlightBrush);
        win::OffsetRect(&dot, -1, -1);
        win::FillRect(dc, &dot, dotBrush);
        if (vertical)
            win::OffsetRect(&cell, 0, 4);
        else
            win::OffsetRect(&cell, 4, 0);
    } while (vertical ? cell.bottom <= rect.bottom : cell.right <= rect.right);
}

// Draws a triangle of grip dots in the bottom-right corner: rows of 3, 2 and 1 dots, each row 4
// pixels higher and starting 4 pixels further right.
void Office11DrawSizeGrip(win::HDC dc, const win::RECT& rect, TColor color1, TColor color2)
{
    // clNone and clDefault leave the brush 0, which the finger elements take as their default.
    auto brushOf = [](TColor color) {
        return color == vcl::clNone || color == vcl::clDefault ? win::HBRUSH {} : SolidBrush(color);
    };
    const win::HBRUSH dots = brushOf(color1);
    const win::HBRUSH highlights = brushOf(color2);
    // Strip lengths 12, 8 and 4 are all multiples of 4, so the finger elements add no offset.
    win::RECT strip { rect.right - 12, rect.bottom - 3, rect.right, rect.bottom };
    for (int row = 0; row < 3; ++row) {
        Office11DrawFingerElements(dc, strip, false, highlights, dots);
        strip.left += 4;
        win::OffsetRect(&strip, 0, -4);
    }
    // Only brushes made here are deleted; null entries stood for the shared defaults.
    if (dots)
        win::DeleteObject(dots);
    if (highlights)
        win::DeleteObject(highlights);
}

// Derives the arrow size from the rectangle, the width less 8 for a down arrow and the height less
// 6 otherwise, and hands over to Office11DrawLargeItemArrow.
void Office11DrawItemArrow(
    win::HDC dc, const win::RECT& rect, bool down, bool enabled, bool selected, bool unused)
{
    const int s = down ? rect.right - rect.left - 8 : rect.bottom - rect.top - 6;
    // Half of s rounded to the nearest whole: s = 9 gives 5 and s = 10 gives 4, and never less
    // than 3.
    int size = (s - 1) / 2 + (s % 2 != 0 ? 1 : 0);
    size = std::max(size, 3);
    Office11DrawLargeItemArrow(dc, rect, down, size, selected, enabled, unused);
}

void Office11DrawLargeItemArrow(
    win::HDC dc, const win::RECT& rect, bool down, int size, bool selected, bool enabled, bool /*unused*/)
{
    // Disabled wins; a selected arrow in white high contrast turns white.
    TColor color;
    if (!enabled)
        color = dxOffice11TextDisabledColor;
    else if (selected && IsHighContrastWhite())
        color = kWhite;
    else
        color = dxOffice11TextEnabledColor;
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom, sz = size;
    win::POINT p[3];
    if (down) {
        // A down arrow is 2·size - 1 wide and size tall, centred; for size 3 the points are (x0,
        // y0), (x0 + 4, y0) and (x0 + 2, y0 + 2).
        const int x0 = (l + r - (2 * sz - 1)) / 2, y0 = (t + b - sz) / 2;
        p[0] = { x0, y0 };
        p[1] = { x0 + 2 * sz - 2, y0 };
        p[2] = { x0 + sz - 1, y0 + sz - 1 };
    } else {
        // The other arrow points right and is size wide and 2·size - 1 tall, centred.
        const int x0 = (l + r - sz) / 2, y0 = (t + b - (2 * sz - 1)) / 2;
        p[0] = { x0, y0 };
        p[1] = { x0, y0 + 2 * sz - 2 };
        p[2] = { x0 + sz - 1, y0 + sz - 1 };
    }
    // Pen and brush share one colour so the outline does not show; both are put back and deleted
    // after the polygon.
    const win::COLORREF rgb = vcl::ColorToRGB(color);
    const win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, rgb);
    const win::HBRUSH brush = win::CreateSolidBrush(rgb);
    const win::HGDIOBJ oldPen = win::SelectObject(dc, pen);
    const win::HGDIOBJ oldBrush = win::SelectObject(dc, brush);
    win::Polygon(dc, p, 3);
    win::SelectObject(dc, oldBrush);
    win::SelectObject(dc, oldPen);
    win::DeleteObject(brush);
    win::DeleteObject(pen);
}

} // namespace lookandfeel
