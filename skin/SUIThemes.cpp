/*
 * Holds one constant row per theme index, with a value or picture name for each of the five
 * built-in styles. Lookups use the index and the style: the row is the index minus one and the
 * column is the style minus MacOS. The typed getters pass a value through only when the row has
 * their type. The bitmap loaders register the pictures before loading one by name, and can cut one
 * frame out of a strip. The owner form's skinned form decides a new control's default style.
 */
#include "skin/SUIThemes.h"

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Form.h"
#include "platform/classes/PropInfo.h"
#include "skin/SUIPublic.h"

#include <array>
#include <strings.h>

namespace skin {

namespace {

// One key with its value in each built-in style (MacOS, WinXP, DeepBlue, Protein, BlueGlass).
// Images give the picture's name, or null where the style has none.
struct KeyRow {
    // The key name as written in theme files and matched by SUIThemeIndexOf.
    const char* name;
    TsuiThemeValueType type;
    // Used by integer, colour and boolean rows; image rows leave it zero.
    std::array<int32_t, 5> values;
    // Used only by image rows; a null name means that style has no picture for the key.
    std::array<const char*, 5> images;
};

constexpr std::array<const char*, 5> kNoImage {};

constexpr std::array<const char*, 5> Images(
    const char* mac, const char* xp, const char* blue, const char* protein, const char* glass)
{
    return { mac, xp, blue, protein, glass };
}

// Builds the five picture names by literal concatenation, one style prefix each, so
// SUI_IMAGES("TAB") gives five names ending in _TAB.
#define SUI_IMAGES(SUFFIX)                                                                                   \
    Images("MACOS_" SUFFIX, "WINXP_" SUFFIX, "DEEPBLUE_" SUFFIX, "PROTEIN_" SUFFIX, "BLUEGLASS_" SUFFIX)

// Row i - 1 holds index i, so the rows must stay in the order of the SUI_THEME_ constants; moving
// one changes which key every index names.
const KeyRow kKeys[SUI_THEME_LAST] = {
    { "ButtonImage", tvImage, {}, SUI_IMAGES("BUTTON") },
    { "ButtonTransparentBool", tvBool, { 1, 0, 0, 0, 1 }, kNoImage },
    { "CheckBoxImage", tvImage, {}, SUI_IMAGES("CHECKBOX") },
    { "RadioButtonImage", tvImage, {}, SUI_IMAGES("RADIOBUTTON") },
    { "TitleBarButtonImage", tvImage, {}, SUI_IMAGES("TITLEBTN") },
    { "TitleBarButtonTransparentBool", tvBool, { 0, 0, 0, 1, 1 }, kNoImage },
    { "TitleBarButtonLeftOffsetInt", tvInteger, { 3, 2, 0, 0, 4 }, kNoImage },
    { "TitleBarButtonRightOffsetInt", tvInteger, { -2, -2, 0, 0, -3 }, kNoImage },
    { "TitleBarButtonTopInt", tvInteger, { 4, 5, 2, 2, 6 }, kNoImage },
    { "TitleBarLeftImage", tvImage, {}, SUI_IMAGES("TITLE_LEFT") },
    { "TitleBarClientImage", tvImage, {}, SUI_IMAGES("TITLE_CLIENT") },
    { "TitleBarRightImage", tvImage, {}, SUI_IMAGES("TITLE_RIGHT") },
    { "FormMinWidthInt", tvInteger, { 130, 150, 130, 130, 270 }, kNoImage },
    { "FormRoundCornerInt", tvInteger, { 0, 13, 0, 0, 11 }, kNoImage },
    { "FormBackgroundColor", tvColor, { 0xE7E7E7, 0xDEEBEF, 0xE8E8E8, 0xFBFBFB, 0xE7E7E7 }, kNoImage },
    { "FormBorderColor", tvColor, { 0x7F7F7F, 0xC82C00, 0x000000, 0x000000, 0x000000 }, kNoImage },
    { "FormBorderWidthInt", tvInteger, { 1, 3, 1, 1, 1 }, kNoImage },
    { "MenuSelectedBorderColor", tvColor, { 0xC47339, 0xC66931, 0xA04A44, 0xC4302D, 0xEC5E5E }, kNoImage },
    { "MenuSelectedBackgroundColor", tvColor, { 0xC47339, 0xEFD3C6, 0xA04A44, 0xC4302D, 0xEC5E5E },
        kNoImage },
    { "MenuSelectedFontColor", tvColor, { 0xFFFFFF, 0x000000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF }, kNoImage },
    { "MenuBackgroundColor", tvColor, { 0x000000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xE7E7E7 }, kNoImage },
    { "MenuFontColor", tvColor, { 0, 0, 0, 0, 0 }, kNoImage },
    { "MenuBarColor", tvColor, { 0x000000, 0xCED3D6, 0xCED3D6, 0xCED3D6, 0xCED3D6 }, kNoImage },
    { "ProgressBarImage", tvImage, {}, SUI_IMAGES("PROGRESSBAR") },
    { "ControlBorderColor", tvColor, { 0x7F7F7F, 0x686868, 0x000000, 0x000000, 0x000000 }, kNoImage },
    { "ControlBackgroundColor", tvColor, { 0xE7E7E7, 0xDEEBEF, 0xE8E8E8, 0xFBFBFB, 0xE7E7E7 }, kNoImage },
    { "ControlFontColor", tvColor, { 0x000000, 0xCF4602, 0x000000, 0x000000, 0x000000 }, kNoImage },
    { "TrackBarBarImage", tvImage, {}, SUI_IMAGES("TRACKBAR_BAR") },
    { "TrackBarSliderImage", tvImage, {}, SUI_IMAGES("TRACKBAR_SLIDER") },
    { "TrackBarSliderVImage", tvImage, {}, SUI_IMAGES("TRACKBAR_SLIDER_V") },
    { "ScrollBarBackgroundColor", tvColor, { 0xC9C9C9, 0xF9F9F9, 0xF5F5F5, 0xF5F5F5, 0xF4F4F4 }, kNoImage },
    { "ScrollBarButtonImage", tvImage, {}, SUI_IMAGES("SCROLLBAR_BUTTON") },
    { "ScrollBarSliderImage", tvImage, {}, SUI_IMAGES("SCROLLBAR_TRACK") },
    { "CheckListBoxImage", tvImage, {}, SUI_IMAGES("CHECKLIST") },
    { "ToolBarButtonBorderColor", tvColor, { 0x474747, 0xC66931, 0x474747, 0x474747, 0x474747 }, kNoImage },
    { "ToolBarButtonBackgroundColor", tvColor, { 0xEFEFEF, 0xEFD3C6, 0xEFEFEF, 0xEFEFEF, 0xEFEFEF },
        kNoImage },
    { "ToolBarButtonDownBackgroundColor", tvColor, { 0xD8D8D8, 0xE1AC93, 0xD8D8D8, 0xD8D8D8, 0xD8D8D8 },
        kNoImage },
    { "ScrollButtonImage", tvImage, {},
        Images("MACOS_SCROLLBUTTON", "WINXP_SCROLLBUTTON", "MORE_SCROLLBUTTON", "MORE_SCROLLBUTTON",
            "MORE_SCROLLBUTTON") },
    { "TabControlTabImage", tvImage, {}, SUI_IMAGES("TAB") },
    { "TabControlBarImage", tvImage, {}, SUI_IMAGES("TAB_LINE") },
    { "SideChannelHandleImage", tvImage, {}, SUI_IMAGES("SIDECHENNEL_HANDLE") },
    { "SideChannelBarImage", tvImage, {}, SUI_IMAGES("SIDECHENNEL_BAR") },
    { "TitleBarMinimizedImage", tvImage, {}, kNoImage },
    { "TitleBarFontColor", tvColor, { 0x000000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF }, kNoImage },
    { "FormLeftBorderImage", tvImage, {}, kNoImage },
    { "FormBottomBorderImage", tvImage, {}, kNoImage },
    { "FormBottomRoundCornerInt", tvInteger, { 0, 0, 0, 0, 0 }, kNoImage },
    { "MenuMenuBarColor", tvColor, { 0xE7E7E7, 0xDEEBEF, 0xE8E8E8, 0xFBFBFB, 0xE7E7E7 }, kNoImage },
};

#undef SUI_IMAGES

bool ValidIndex(int index)
{
    return index >= SUI_THEME_FIRST && index <= SUI_THEME_LAST;
}

} // namespace

TsuiThemeKey SUIThemeKey(int index)
{
    if (!ValidIndex(index))
        return { nullptr, tvInteger };
    return { kKeys[index - 1].name, kKeys[index - 1].type };
}

int SUIThemeIndexOf(std::string_view name)
{
    for (int i = 0; i < SUI_THEME_LAST; ++i) {
        const std::string_view key = kKeys[i].name;
        // The length is compared first, so strncasecmp only sees equal-length names and a prefix
        // never matches. For example, "buttonimage" returns 1 and "Button" returns 0.
        if (key.size() == name.size() && strncasecmp(key.data(), name.data(), key.size()) == 0)
            return i + 1;
    }
    // 0 is not a valid index, so it cannot be mistaken for a key.
    return 0;
}

TsuiUIStyle GetSUIFormStyle(vcl::TComponent* owner)
{
    auto* form = dynamic_cast<vcl::TCustomForm*>(owner);
    if (!form)
        return DeepBlue;
    // The skinned form is a control on its form; it is found by class name so that this unit
    // does not depend on the form's.
    for (int i = 0; i < form->ControlCount(); ++i) {
        vcl::TControl* control = form->Controls(i);
        // Skips controls that are not skinned forms or that lack a UIStyle property; the loop ends
        // at the first control that passes.
        if (!control->ClassType()->InheritsFrom("TsuiForm") || !IsHasProperty(control, "UIStyle"))
            continue;
        const int64_t style = vcl::GetOrdProp(control, "UIStyle");
        // A value outside the enum range, such as 9, gives DeepBlue rather than an invalid style;
        // FromThemeFile passes through.
        return style >= FromThemeFile && style <= BlueGlass ? static_cast<TsuiUIStyle>(style) : DeepBlue;
    }
    return DeepBlue;
}

TsuiThemeValue LookupInsideTheme(TsuiUIStyle style, int index)
{
    // FromThemeFile is below MacOS, so it has no column and gets the fallback.
    if (style < MacOS || style > BlueGlass || !ValidIndex(index))
        return { -1, tvInteger, {} };
    const KeyRow& row = kKeys[index - 1];
    // MacOS is 1, so it maps to column 0 and BlueGlass to column 4. For example, WinXP with index
    // 13 reads row 12, column 1, which is 150.
    const int column = style - MacOS;
    if (row.type == tvImage) {
        const char* image = row.images[column];
        // A null name becomes an empty view, which the loaders treat as no picture.
        return { 0, tvImage, image ? std::string_view(image) : std::string_view() };
    }
    return { row.values[column], row.type, {} };
}

int GetInsideThemeInt(TsuiUIStyle style, int index)
{
    const TsuiThemeValue v = LookupInsideTheme(style, index);
    return v.type == tvInteger ? v.value : -1;
}

vcl::TColor GetInsideThemeColor(TsuiUIStyle style, int index)
{
    const TsuiThemeValue v = LookupInsideTheme(style, index);
    // A mismatched key returns 0, which is also a stored colour value (MenuFontColor), so the two
    // cannot be told apart.
    return v.type == tvColor ? v.value : 0;
}

bool GetInsideThemeBool(TsuiUIStyle style, int index)
{
    const TsuiThemeValue v = LookupInsideTheme(style, index);
    // Only the low byte counts; the table holds 0 or 1.
    return v.type == tvBool && (v.value & 0xFF) != 0;
}

void LoadInsideThemeBitmap(TsuiUIStyle style, int index, vcl::TBitmap* bitmap)
{
    const TsuiThemeValue v = LookupInsideTheme(style, index);
    if (!bitmap || v.type != tvImage || v.image.empty())
        return;
    // The names resolve in the program's bitmap table, which RegisterSUIPictures fills on its
    // first call, so the registration must come before the load.
    RegisterSUIPictures();
    bitmap->LoadFromResourceName({}, std::string(v.image));
}

void GetInsideThemeBitmap(TsuiUIStyle style, int index, vcl::TBitmap* bitmap, int frameCount, int frameIndex)
{
    if (!bitmap)
        return;
    if (frameCount == 0) {
        LoadInsideThemeBitmap(style, index, bitmap);
        return;
    }
    const TsuiThemeValue v = LookupInsideTheme(style, index);
    // Looked up here too, so that a key with no picture leaves the destination untouched instead
    // of cutting from an empty strip.
    if (v.type != tvImage || v.image.empty())
        return;
    auto strip = vcl::MakeOwned<vcl::TBitmap>();
    LoadInsideThemeBitmap(style, index, strip.get());
    // The strip is loaded whole into a temporary, and only the chosen frame reaches the caller's
    // bitmap.
    SpitBitmap(strip.get(), bitmap, frameCount, frameIndex);
}

} // namespace skin
