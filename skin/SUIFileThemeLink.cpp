/*
 * Routes every theme lookup through UsingFileTheme. When it answers true, the value comes from the
 * file theme; otherwise it comes from the built-in style it names in `use`. The link helpers move
 * a control's free notification between file themes, so that the control is told when the theme it
 * holds is destroyed.
 */
#include "skin/SUIFileThemeLink.h"

#include "skin/SUIMgr.h"

namespace skin {

bool UseFileTheme(TsuiFileTheme* theme, TsuiUIStyle style, TsuiUIStyle& use)
{
    return UsingFileTheme(theme, style, use);
}

vcl::TColor ThemeColor(TsuiFileTheme* theme, TsuiUIStyle style, int index)
{
    TsuiUIStyle use;
    // `use` is read only on the built-in branch, where UseFileTheme has filled it in.
    return UseFileTheme(theme, style, use) ? theme->GetColor(index) : GetInsideThemeColor(use, index);
}

int ThemeInt(TsuiFileTheme* theme, TsuiUIStyle style, int index)
{
    TsuiUIStyle use;
    return UseFileTheme(theme, style, use) ? theme->GetInt(index) : GetInsideThemeInt(use, index);
}

bool ThemeBool(TsuiFileTheme* theme, TsuiUIStyle style, int index)
{
    TsuiUIStyle use;
    return UseFileTheme(theme, style, use) ? theme->GetBool(index) : GetInsideThemeBool(use, index);
}

void ThemeBitmap(
    TsuiFileTheme* theme, TsuiUIStyle style, int index, vcl::TBitmap* bitmap, int count, int frame)
{
    TsuiUIStyle use;
    // The bitmap is filled from exactly one source; `count` and `frame` pass through unchanged to
    // whichever source that is.
    if (UseFileTheme(theme, style, use))
        theme->GetBitmap(index, bitmap, count, frame);
    else
        GetInsideThemeBitmap(use, index, bitmap, count, frame);
}

vcl::TPropValue FileThemeAsPropValue(TsuiFileTheme* theme)
{
    // The theme is handed over as a persistent-object pointer, which is the form a
    // component-reference property value takes.
    return static_cast<rtl::TPersistent*>(theme);
}

void RelinkFileTheme(vcl::TComponent* owner, TsuiFileTheme*& field, TsuiFileTheme* value)
{
    // The same theme again keeps its single notification rather than removing and adding it.
    if (field == value)
        return;
    if (field)
        field->RemoveFreeNotification(owner);
    field = value;
    if (field)
        field->FreeNotification(owner);
}

void UnlinkFileTheme(vcl::TComponent* owner, TsuiFileTheme* field)
{
    if (field)
        field->RemoveFreeNotification(owner);
}

} // namespace skin
