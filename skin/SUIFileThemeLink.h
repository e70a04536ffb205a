#pragma once

// The one road from a skinned control to its theme values: the control's file theme when it can
// be used, else the built-in style. Every control asks through these, so the file-theme side is
// reached from this one place.
//
// Callers: the skinned controls' style changes and painting, user-interface thread only.

#include "platform/vcl/Graphics.h"
#include "platform/classes/PropInfo.h"
#include "skin/SUIThemes.h"

namespace vcl {
class TBitmap;
class TComponent;
} // namespace vcl

namespace skin {

class TsuiFileTheme;

// True when the values come from the file theme; `use` is the built-in style to ask otherwise
// (the control's own, or DeepBlue when it asks for a file theme it does not have).
bool UseFileTheme(TsuiFileTheme* theme, TsuiUIStyle style, TsuiUIStyle& use);
vcl::TColor ThemeColor(TsuiFileTheme* theme, TsuiUIStyle style, int index);
int ThemeInt(TsuiFileTheme* theme, TsuiUIStyle style, int index);
bool ThemeBool(TsuiFileTheme* theme, TsuiUIStyle style, int index);
// Frame count 0: the whole picture; otherwise frame `frame` (from 1) of `count`.
void ThemeBitmap(
    TsuiFileTheme* theme, TsuiUIStyle style, int index, vcl::TBitmap* bitmap, int count = 0, int frame = 0);
// Points a control's file-theme link `field` at `value`, moving `owner`'s free notification with
// it so that the control hears when the theme it uses is destroyed.
void RelinkFileTheme(vcl::TComponent* owner, TsuiFileTheme*& field, TsuiFileTheme* value);
// Drops `owner`'s free notification on its file theme, if it has one (from the owner's destructor).
void UnlinkFileTheme(vcl::TComponent* owner, TsuiFileTheme* field);
// A file theme as a property value (for setting "FileTheme" by name).
vcl::TPropValue FileThemeAsPropValue(TsuiFileTheme* theme);

} // namespace skin
