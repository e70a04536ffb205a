#pragma once

// The built-in visual styles of the skinned controls and the 48 theme keys by which a control asks
// its style for a colour, picture, size or flag.
//
// Callers: every skinned control (in its constructor, its style change and its painting) and the
// theme-file side, which shares the key names and value types. User-interface thread only; the
// tables are constant and the only shared state is the one-time registration of the pictures.

#include "platform/vcl/Graphics.h"

#include <cstdint>
#include <string_view>

namespace vcl {
class TBitmap;
class TComponent;
} // namespace vcl

namespace skin {

// Stored in one byte; the order is the order of the published names.
enum TsuiUIStyle : uint8_t { FromThemeFile, MacOS, WinXP, DeepBlue, Protein, BlueGlass };

enum TsuiThemeValueType : uint8_t { tvInteger = 0, tvColor = 1, tvImage = 2, tvBool = 3 };

// The theme indices. The key name of each is its entry name in a theme file.
inline constexpr int SUI_THEME_BUTTON_IMAGE = 1;
inline constexpr int SUI_THEME_BUTTON_TRANSPARENT_BOOL = 2;
inline constexpr int SUI_THEME_CHECKBOX_IMAGE = 3;
inline constexpr int SUI_THEME_RADIOBUTTON_IMAGE = 4;
inline constexpr int SUI_THEME_TITLEBAR_BUTTON_IMAGE = 5;
inline constexpr int SUI_THEME_TITLEBAR_BUTTON_TRANSPARENT_BOOL = 6;
inline constexpr int SUI_THEME_TITLEBAR_BUTTON_LEFTOFFSET_INT = 7;
inline constexpr int SUI_THEME_TITLEBAR_BUTTON_RIGHTOFFSET_INT = 8;
inline constexpr int SUI_THEME_TITLEBAR_BUTTON_TOP_INT = 9;
inline constexpr int SUI_THEME_TITLEBAR_LEFT_IMAGE = 10;
inline constexpr int SUI_THEME_TITLEBAR_CLIENT_IMAGE = 11;
inline constexpr int SUI_THEME_TITLEBAR_RIGHT_IMAGE = 12;
inline constexpr int SUI_THEME_FORM_MINWIDTH_INT = 13;
inline constexpr int SUI_THEME_FORM_ROUNDCORNER_INT = 14;
inline constexpr int SUI_THEME_FORM_BACKGROUND_COLOR = 15;
inline constexpr int SUI_THEME_FORM_BORDER_COLOR = 16;
inline constexpr int SUI_THEME_FORM_BORDERWIDTH_INT = 17;
inline constexpr int SUI_THEME_MENU_SELECTED_BORDER_COLOR = 18;
inline constexpr int SUI_THEME_MENU_SELECTED_BACKGROUND_COLOR = 19;
inline constexpr int SUI_THEME_MENU_SELECTED_FONT_COLOR = 20;
inline constexpr int SUI_THEME_MENU_BACKGROUND_COLOR = 21;
inline constexpr int SUI_THEME_MENU_FONT_COLOR = 22;
inline constexpr int SUI_THEME_MENU_BAR_COLOR = 23;
inline constexpr int SUI_THEME_PROGRESSBAR_IMAGE = 24;
inline constexpr int SUI_THEME_CONTROL_BORDER_COLOR = 25;
inline constexpr int SUI_THEME_CONTROL_BACKGROUND_COLOR = 26;
inline constexpr int SUI_THEME_CONTROL_FONT_COLOR = 27;
inline constexpr int SUI_THEME_TRACKBAR_BAR_IMAGE = 28;
inline constexpr int SUI_THEME_TRACKBAR_SLIDER_IMAGE = 29;
inline constexpr int SUI_THEME_TRACKBAR_SLIDER_V_IMAGE = 30;
inline constexpr int SUI_THEME_SCROLLBAR_BACKGROUND_COLOR = 31;
inline constexpr int SUI_THEME_SCROLLBAR_BUTTON_IMAGE = 32;
inline constexpr int SUI_THEME_SCROLLBAR_SLIDER_IMAGE = 33;
inline constexpr int SUI_THEME_CHECKLISTBOX_IMAGE = 34;
inline constexpr int SUI_THEME_TOOLBAR_BUTTON_BORDER_COLOR = 35;
inline constexpr int SUI_THEME_TOOLBAR_BUTTON_BACKGROUND_COLOR = 36;
inline constexpr int SUI_THEME_TOOLBAR_BUTTON_DOWN_BACKGROUND_COLOR = 37;
inline constexpr int SUI_THEME_SCROLLBUTTON_IMAGE = 38;
inline constexpr int SUI_THEME_TABCONTROL_TAB_IMAGE = 39;
inline constexpr int SUI_THEME_TABCONTROL_BAR_IMAGE = 40;
inline constexpr int SUI_THEME_SIDECHANNEL_HANDLE_IMAGE = 41;
inline constexpr int SUI_THEME_SIDECHANNEL_BAR_IMAGE = 42;
inline constexpr int SUI_THEME_TITLEBAR_MINIMIZED_IMAGE = 43;
inline constexpr int SUI_THEME_TITLEBAR_FONT_COLOR = 44;
inline constexpr int SUI_THEME_FORM_LEFTBORDER_IMAGE = 45;
inline constexpr int SUI_THEME_FORM_BOTTOMBORDER_IMAGE = 46;
inline constexpr int SUI_THEME_FORM_BOTTOMROUNDCORNER_INT = 47;
inline constexpr int SUI_THEME_MENU_MENUBAR_COLOR = 48;

inline constexpr int SUI_THEME_FIRST = 1;
inline constexpr int SUI_THEME_LAST = 48;

// One key of the table: its name (as in theme files) and its value type. Null name for an index
// outside 1..48.
struct TsuiThemeKey {
    const char* name;
    TsuiThemeValueType type;
};
TsuiThemeKey SUIThemeKey(int index);
// The index of a key name (compared without regard to case), 0 when there is none.
int SUIThemeIndexOf(std::string_view name);

// A value of a built-in style: integers, colours and booleans in `value`; images by the name of
// a bitmap of the program's bitmap table in `image` (value 0), empty where a style has none.
struct TsuiThemeValue {
    int32_t value;
    TsuiThemeValueType type;
    std::string_view image;
};

// The default style of a new skinned control: the style of the owner form's first direct child
// control that is a skinned form, else DeepBlue (also for a null owner or one that is no form).
TsuiUIStyle GetSUIFormStyle(vcl::TComponent* owner);

// The table lookup behind the getters. FromThemeFile, a style above BlueGlass and an index
// outside 1..48 give -1 with the type integer.
TsuiThemeValue LookupInsideTheme(TsuiUIStyle style, int index);
// The value when the key has the getter's type; otherwise -1, 0 and false.
int GetInsideThemeInt(TsuiUIStyle style, int index);
vcl::TColor GetInsideThemeColor(TsuiUIStyle style, int index);
bool GetInsideThemeBool(TsuiUIStyle style, int index);
// Loads the key's picture into the bitmap when it is not null and the key is an image with a
// name; otherwise leaves the bitmap untouched.
void LoadInsideThemeBitmap(TsuiUIStyle style, int index, vcl::TBitmap* bitmap);
// Frame count 0: the whole picture. Otherwise frame `frameIndex` (1 at the left) of
// `frameCount` equal frames, cut with SpitBitmap. A null destination is left alone.
void GetInsideThemeBitmap(TsuiUIStyle style, int index, vcl::TBitmap* bitmap, int frameCount = 0,
    int frameIndex = 0);

// Puts the pictures of the five styles (and the fixed pictures the controls load by name) into
// the program's bitmap table; the first call draws them, later calls do nothing. The lookups
// above call it; code that loads one of these pictures by name itself calls it first.
void RegisterSUIPictures();

} // namespace skin

VCL_ENUM_NAMES(skin::TsuiUIStyle, "FromThemeFile", "MacOS", "WinXP", "DeepBlue", "Protein", "BlueGlass")
