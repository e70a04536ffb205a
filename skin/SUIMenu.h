#pragma once

// What the skinned menus share: their appearance (the colours, heights and font a style or the
// user sets), the measuring and drawing of one item in it, and the small drawing routines behind
// that. TsuiPopupMenu and TsuiMainMenu each hold one TsuiMenuLook and hook every item's
// OnMeasureItem and OnDrawItem to these.
//
// Callers: the two skinned menu classes, from the window system's WM_MEASUREITEM and WM_DRAWITEM
// (which the class framework turns into item events) on the user-interface thread only.

#include "platform/vcl/Font.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "platform/classes/PropInfo.h"
#include "skin/SUIThemes.h"

#include <string>
#include <type_traits>
#include <utility>

namespace vcl {
class TCanvas;
class TCustomImageList;
class TFont;
} // namespace vcl

namespace skin {

class TsuiFileTheme;

struct TsuiMenuLook {
    TsuiUIStyle uiStyle = DeepBlue;
    int menuItemHeight = 21;
    int separatorHeight = 21;
    vcl::TColor barColor = vcl::clBtnFace;
    int barWidth = 0;
    vcl::TColor color = 0xFFFFFF;
    vcl::TColor separatorColor = 0x808080;
    vcl::TColor selectedBorderColor = vcl::clHighlight;
    vcl::TColor selectedColor = vcl::clHighlight;
    vcl::TColor selectedFontColor = 0xFFFFFF;
    vcl::TColor fontColor = 0xFFFFFF;
    vcl::TColor borderColor = 0;
    bool flatMenu = false;
    std::string fontName = "MS Sans Serif";
    int fontSize = 8;
    vcl::TFontCharset fontCharset = 1;
    bool useSystemFont = true;
    TsuiFileTheme* fileTheme = nullptr;

    // Stores the style and takes the bar width, heights and colours it gives (from the file
    // theme when one is in force).
    void ApplyStyle(TsuiUIStyle style);
};

// Where the images of a menu come from while one item is drawn.
struct TsuiMenuImages {
    vcl::TCustomImageList* images = nullptr; // the user's list; null when there is none
    vcl::TCustomImageList* checkMark = nullptr; // image 0 is the check mark; null: none drawn
};

// A separator is SeparatorHeight high; any other item at least MenuItemHeight. The width is the
// caption's plus its shortcut text's plus BarWidth plus 40.
void SUIMeasureMenuItem(
    const TsuiMenuLook& look, vcl::TMenuItem* item, vcl::TCanvas* canvas, int& width, int& height);
// Draws one item into `rect`, mirrored when the menu reads right to left on a Middle-East locale.
void SUIDrawMenuItem(const TsuiMenuLook& look, const TsuiMenuImages& images, vcl::TMenu* menu,
    vcl::TMenuItem* item, vcl::TCanvas* canvas, const win::RECT& rect, bool selected);

// Sets the item's and (depth first) all its sub-items' draw and measure handlers.
void Menu_SetItemEvent(
    vcl::TMenuItem* item, const vcl::TMenuMeasureItemEvent& measure, const vcl::TMenuDrawItemEvent& draw);
void Menu_DrawBorder(vcl::TCanvas* canvas, const win::RECT& rect, vcl::TColor color);
void Menu_DrawBackGround(vcl::TCanvas* canvas, const win::RECT& rect, vcl::TColor color);
void Menu_DrawLineItem(
    vcl::TCanvas* canvas, const win::RECT& rect, vcl::TColor color, bool leftToRight, int barWidth);
void Menu_DrawMacOSLineItem(vcl::TCanvas* canvas, const win::RECT& rect);
void Menu_DrawMacOSNonSelectedItem(vcl::TCanvas* canvas, const win::RECT& rect);
void Menu_DrawMacOSSelectedItem(vcl::TCanvas* canvas, const win::RECT& rect);
// Frames a menu window: the border colour outside, white inside it, and the form colour along
// the bottom and right edges and the top. Drawn through the window's own device context in its
// own coordinates, so nothing outside the window is touched.
void Menu_DrawWindowBorder(win::HWND window, vcl::TColor borderColor, vcl::TColor formColor);
// The menu font of the system's non-client metrics, in clMenuText; the font is left alone when
// the metrics cannot be read.
void Menu_GetSystemFont(vcl::TFont* font);

// The fixed pictures the menus load by name ("MENU_CHECKED", "MACOS_MENU_BAR",
// "MACOS_MENU_SELECT"); the first call puts them into the program's bitmap table.
void RegisterSUIMenuPictures();

// The appearance properties both menu classes publish, in their order; `look` reaches the menu's
// TsuiMenuLook and the setters are the class's own (their rules differ a little).
template<class M> void PublishSUIMenuLook(vcl::TPublisher<M>& p)
{
    // A field of the look that the setter only stores.
    auto field = [&p](const char* name, auto TsuiMenuLook::*member) -> vcl::TPropBuilder<M> {
        using V = std::remove_cvref_t<decltype(std::declval<TsuiMenuLook>().*member)>;
        return p.Property(
            name, [member](const M& m) -> V { return m.Look().*member; },
            [member](M& m, V v) { m.MutableLook().*member = std::move(v); });
    };
    p.Property("UIStyle", &M::UIStyle, &M::SetUIStyle);
    p.Property(
        "MenuItemHeight", [](const M& m) { return m.Look().menuItemHeight; }, &M::SetMenuItemHeight);
    p.Property(
        "SeparatorHeight", [](const M& m) { return m.Look().separatorHeight; }, &M::SetSeparatorHeight);
    field("BarColor", &TsuiMenuLook::barColor).Idents(vcl::ColorIdents());
    field("BarWidth", &TsuiMenuLook::barWidth);
    field("Color", &TsuiMenuLook::color).Idents(vcl::ColorIdents());
    field("SeparatorColor", &TsuiMenuLook::separatorColor).Idents(vcl::ColorIdents());
    field("SelectedBorderColor", &TsuiMenuLook::selectedBorderColor).Idents(vcl::ColorIdents());
    field("SelectedColor", &TsuiMenuLook::selectedColor).Idents(vcl::ColorIdents());
    field("SelectedFontColor", &TsuiMenuLook::selectedFontColor).Idents(vcl::ColorIdents());
    field("FontColor", &TsuiMenuLook::fontColor).Idents(vcl::ColorIdents());
    field("BorderColor", &TsuiMenuLook::borderColor).Idents(vcl::ColorIdents());
    field("FlatMenu", &TsuiMenuLook::flatMenu);
    field("FontName", &TsuiMenuLook::fontName);
    field("FontSize", &TsuiMenuLook::fontSize);
    field("FontCharset", &TsuiMenuLook::fontCharset).Idents(vcl::CharsetIdents());
    p.Property(
        "UseSystemFont", [](const M& m) { return m.Look().useSystemFont; }, &M::SetUseSystemFont);
    p.Property("FileTheme", &M::FileTheme, &M::SetFileTheme);
}

} // namespace skin
