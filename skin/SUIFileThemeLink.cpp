#include "skin/SUIFileThemeLink.h"

namespace skin {

bool UseFileTheme(TsuiFileTheme* theme, TsuiUIStyle style, TsuiUIStyle& use)
{
    (void)theme;
    use = style == FromThemeFile ? DeepBlue : style;
    return false;
}

vcl::TColor ThemeColor(TsuiFileTheme* theme, TsuiUIStyle style, int index)
{
    TsuiUIStyle use;
    UseFileTheme(theme, style, use);
    return GetInsideThemeColor(use, index);
}

int ThemeInt(TsuiFileTheme* theme, TsuiUIStyle style, int index)
{
    TsuiUIStyle use;
    UseFileTheme(theme, style, use);
    return GetInsideThemeInt(use, index);
}

bool ThemeBool(TsuiFileTheme* theme, TsuiUIStyle style, int index)
{
    TsuiUIStyle use;
    UseFileTheme(theme, style, use);
    return GetInsideThemeBool(use, index);
}

void ThemeBitmap(TsuiFileTheme* theme, TsuiUIStyle style, int index, vcl::TBitmap* bitmap, int count, int frame)
{
    TsuiUIStyle use;
    UseFileTheme(theme, style, use);
    GetInsideThemeBitmap(use, index, bitmap, count, frame);
}

vcl::TPropValue FileThemeAsPropValue(TsuiFileTheme* theme)
{
    (void)theme;
    return static_cast<rtl::TPersistent*>(nullptr);
}

} // namespace skin
