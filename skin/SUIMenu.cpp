/*
 * Measures and paints the items of the skinned menus from a shared TsuiMenuLook, and frames their
 * pop-up windows. ApplyStyle fills the look's sizes and colours for a style. On each item event,
 * SUIMeasureMenuItem gives the size, then SUIDrawMenuItem paints the background, the caption, the
 * shortcut and the check mark or image, choosing classic or MacOS pictures and mirroring for
 * right-to-left menus. Menu_SetItemEvent wires both handlers into a whole item tree, and the small
 * Menu_Draw routines do the painting.
 */
#include "skin/SUIMenu.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiObject.h"
#include "platform/rtl/Locale.h"
#include "platform/rtl/ShortCuts.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/ImageList.h"
#include "platform/win/Paint.h"
#include "platform/base/SystemParameters.h"
#include "platform/win/Window.h"
#include "skin/SUIFileThemeLink.h"

#include <algorithm>

namespace skin {

namespace {

constexpr vcl::TColor kMenuDisabledFont = 0x808080;

// Right to left needs all three: a menu, a BiDiMode other than left-to-right, and a right-to-left
// locale. A null menu always reads left to right.
bool MenuReadsRightToLeft(const vcl::TMenu* menu)
{
    return menu && menu->BiDiMode() != vcl::bdLeftToRight && rtl::CurrentLocale()->rightToLeft;
}

// The picture `name` cut to its top `height` rows, stretched over `rect`.
void StretchMenuPicture(vcl::TCanvas* canvas, const win::RECT& rect, const char* name, int height)
{
    // The pictures are registered before loading by name. A picture that cannot be found leaves
    // the canvas unpainted.
    RegisterSUIMenuPictures();
    auto picture = vcl::MakeOwned<vcl::TBitmap>();
    picture->LoadFromResourceName({}, name);
    if (picture->Empty())
        return;
    auto cut = vcl::MakeOwned<vcl::TBitmap>();
    // The cut keeps at most `height` rows. For example, a 20-row picture cut to 12 gives 12 rows,
    // and an 8-row picture stays 8 rows.
    cut->SetSize(picture->Width(), std::min(height, picture->Height()));
    const win::RECT r { 0, 0, cut->Width(), cut->Height() };
    cut->Canvas()->CopyRect(r, picture->Canvas(), r);
    canvas->StretchDraw(rect, cut.get());
}

// Text in the canvas's font and font colour, without a background.
void MenuText(vcl::TCanvas* canvas, const std::string& text, win::RECT r, win::UINT format)
{
    const win::HDC dc = canvas->Handle();
    const win::HGDIOBJ old = win::SelectObject(dc, canvas->Font()->Handle());
    // A transparent background lets the item's painted background show around the glyphs.
    win::SetBkMode(dc, win::TRANSPARENT);
    win::SetTextColor(dc, vcl::ColorToRGB(canvas->Font()->Color()));
    win::DrawText(dc, text, -1, &r, format);
    // The old font goes back into the device context so the canvas's own selection is left as it
    // found it.
    win::SelectObject(dc, old);
}

// The image bar at the left (right when mirrored) in BarColor and the rest in Color.
void MenuBarAndBackground(const TsuiMenuLook& look, vcl::TCanvas* canvas, const win::RECT& rect, bool ltr)
{
    // With no bar (barWidth 0 or less), the whole rect gets Color.
    win::RECT rest = rect;
    if (look.barWidth > 0) {
        win::RECT bar = rect;
        if (ltr) {
            bar.right = rect.left + look.barWidth;
            rest.left = bar.right;
        } else {
            bar.left = rect.right - look.barWidth;
            rest.right = bar.left;
        }
        Menu_DrawBackGround(canvas, bar, look.barColor);
    }
    Menu_DrawBackGround(canvas, rest, look.color);
}

} // namespace

void TsuiMenuLook::ApplyStyle(TsuiUIStyle style)
{
    uiStyle = style;
    // Every style gets a 26-pixel bar. The MacOS separator height of 12 matches the 12 rows that
    // Menu_DrawMacOSLineItem cuts from its picture.
    barWidth = 26;
    if (style == MacOS) {
        menuItemHeight = 20;
        separatorHeight = 12;
        separatorColor = 0;
    } else {
        menuItemHeight = 21;
        separatorHeight = 5;
        separatorColor = 0x848284;
    }
    barColor = ThemeColor(fileTheme, style, SUI_THEME_MENU_BAR_COLOR);
    color = ThemeColor(fileTheme, style, SUI_THEME_MENU_BACKGROUND_COLOR);
    fontColor = ThemeColor(fileTheme, style, SUI_THEME_MENU_FONT_COLOR);
    selectedBorderColor = ThemeColor(fileTheme, style, SUI_THEME_MENU_SELECTED_BORDER_COLOR);
    selectedColor = ThemeColor(fileTheme, style, SUI_THEME_MENU_SELECTED_BACKGROUND_COLOR);
    selectedFontColor = ThemeColor(fileTheme, style, SUI_THEME_MENU_SELECTED_FONT_COLOR);
}

void SUIMeasureMenuItem(
    const TsuiMenuLook& look, vcl::TMenuItem* item, vcl::TCanvas* canvas, int& width, int& height)
{
    // A caption 13 pixels high still gets the default 21.
    if (item->IsLine())
        height = look.separatorHeight;
    else
        height = std::max(canvas->TextHeight(item->Caption()), look.menuItemHeight);
    // For example, a caption 60 wide with a "Ctrl+S" shortcut 30 wide and a bar of 26 gives 60 +
    // 30 + 26 + 40 = 156.
    width = canvas->TextWidth(item->Caption()) + canvas->TextWidth(rtl::ShortCutToText(item->ShortCut()))
        + look.barWidth + 40;
}

void SUIDrawMenuItem(const TsuiMenuLook& look, const TsuiMenuImages& images, vcl::TMenu* menu,
    vcl::TMenuItem* item, vcl::TCanvas* canvas, const win::RECT& rect, bool selected)
{
    const bool ltr = !MenuReadsRightToLeft(menu);
    const bool mac = look.uiStyle == MacOS;
    // With flatMenu, the pop-up window is framed again each time an item is drawn, using border
    // colour 0 and the form background colour from the theme.
    if (look.flatMenu)
        if (const win::HWND window = win::WindowFromDC(canvas->Handle()))
            Menu_DrawWindowBorder(
                window, 0, ThemeColor(look.fileTheme, look.uiStyle, SUI_THEME_FORM_BACKGROUND_COLOR));

    // Separators return after their background and line, so no text or image is drawn on them.
    if (item->IsLine()) {
        if (mac) {
            Menu_DrawMacOSLineItem(canvas, rect);
        } else {
            MenuBarAndBackground(look, canvas, rect, ltr);
            Menu_DrawLineItem(canvas, rect, look.separatorColor, ltr, look.barWidth);
        }
        return;
    }

    // A selected but disabled item is painted like an unselected one.
    if (selected && item->Enabled()) {
        if (mac) {
            Menu_DrawMacOSSelectedItem(canvas, rect);
        } else {
            Menu_DrawBackGround(canvas, rect, look.selectedColor);
            Menu_DrawBorder(canvas, rect, look.selectedBorderColor);
        }
    } else if (mac) {
        Menu_DrawMacOSNonSelectedItem(canvas, rect);
    } else {
        MenuBarAndBackground(look, canvas, rect, ltr);
    }

    // The font is set up after the background and before the colour. Menu_GetSystemFont sets
    // clMenuText, and the colour set below then replaces it.
    vcl::TFont* font = canvas->Font();
    if (look.useSystemFont) {
        Menu_GetSystemFont(font);
    } else {
        font->SetName(look.fontName);
        font->SetSize(look.fontSize);
        font->SetCharset(look.fontCharset);
    }
    canvas->Brush()->SetStyle(vcl::bsClear);
    font->SetColor(!item->Enabled() ? kMenuDisabledFont : selected ? look.selectedFontColor : look.fontColor);
    vcl::TFontStyles style = font->Style();
    if (item->Default())
        style.Include(vcl::fsBold);
    else
        style.Exclude(vcl::fsBold);
    font->SetStyle(style);

    // Captions are drawn without DT_NOPREFIX, so '&' marks an accelerator. The shortcut adds
    // DT_NOPREFIX, so its text is shown as it is.
    const win::UINT line = win::DT_VCENTER | win::DT_SINGLELINE;
    // Mirrored, the caption ends where the bar begins, as it starts after the bar left to right.
    if (ltr)
        MenuText(canvas, item->Caption(),
            { rect.left + look.barWidth + 4, rect.top, rect.right, rect.bottom }, line);
    else
        MenuText(canvas, item->Caption(),
            { rect.left, rect.top, rect.right - look.barWidth - 4, rect.bottom }, line | win::DT_RIGHT);

    const std::string shortCut = rtl::ShortCutToText(item->ShortCut());
    if (!shortCut.empty()) {
        // Left to right, the shortcut box starts its text width plus 16 from the right edge. For
        // example, on a rect ending at 200 with text 30 wide, it starts at 154.
        const win::RECT r = ltr
            ? win::RECT { rect.right - canvas->TextWidth(shortCut) - 16, rect.top, rect.right, rect.bottom }
            : win::RECT { rect.left + look.barWidth + 4, rect.top, rect.right, rect.bottom };
        MenuText(canvas, shortCut, r, line | win::DT_NOPREFIX);
    }

    // The image cell is 4 pixels in from the left edge, or 20 in from the right when mirrored. For
    // example, rect.left 0 gives x 4, and rect.right 150 gives x 130.
    const int x = ltr ? rect.left + 4 : rect.right - 20;
    const int y = rect.top + 3;
    vcl::TCustomImageList* list = images.images;
    const bool hasImage = list && item->ImageIndex() >= 0 && item->ImageIndex() < list->Count();
    // A checked item with an image gets a framed box in selectedColor behind the image. Without an
    // image, it gets image 0 of the check-mark list. Otherwise no mark is drawn.
    if (item->Checked()) {
        if (hasImage) {
            canvas->Brush()->SetStyle(vcl::bsSolid);
            Menu_DrawBorder(canvas, { x - 2, rect.top + 1, x + 17, rect.top + 20 }, 0);
            Menu_DrawBackGround(canvas, { x - 1, rect.top + 2, x + 16, rect.top + 19 }, look.selectedColor);
        } else if (images.checkMark && images.checkMark->Count() > 0) {
            images.checkMark->Draw(canvas, x, y, 0, item->Enabled());
        }
    }
    // The image is drawn last, so it lies on top of the checked box.
    if (hasImage)
        list->Draw(canvas, x, y, item->ImageIndex(), item->Enabled());
}

void Menu_SetItemEvent(
    vcl::TMenuItem* item, const vcl::TMenuMeasureItemEvent& measure, const vcl::TMenuDrawItemEvent& draw)
{
    // A null item is skipped. Recursion follows the item tree, so nesting depth sets the stack
    // depth.
    if (!item)
        return;
    item->SetOnDrawItem(draw);
    item->SetOnMeasureItem(measure);
    for (int i = 0; i < item->Count(); ++i)
        Menu_SetItemEvent(item->Items(i), measure, draw);
}

void Menu_DrawBorder(vcl::TCanvas* canvas, const win::RECT& rect, vcl::TColor color)
{
    canvas->Brush()->SetStyle(vcl::bsSolid);
    canvas->Brush()->SetColor(color);
    canvas->FrameRect(rect);
}

void Menu_DrawBackGround(vcl::TCanvas* canvas, const win::RECT& rect, vcl::TColor color)
{
    canvas->Brush()->SetStyle(vcl::bsSolid);
    canvas->Brush()->SetColor(color);
    canvas->FillRect(rect);
}

void Menu_DrawLineItem(
    vcl::TCanvas* canvas, const win::RECT& rect, vcl::TColor color, bool leftToRight, int barWidth)
{
    canvas->Pen()->SetStyle(vcl::psSolid);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetColor(color);
    const int y = rect.top + 2;
    if (leftToRight) {
        canvas->MoveTo(rect.left + barWidth + 4, y);
        canvas->LineTo(rect.right - 2, y);
    } else {
        canvas->MoveTo(rect.left + 2, y);
        canvas->LineTo(rect.right - barWidth - 4, y);
    }
}

void Menu_DrawMacOSLineItem(vcl::TCanvas* canvas, const win::RECT& rect)
{
    StretchMenuPicture(canvas, rect, "MACOS_MENU_BAR", 12);
}

void Menu_DrawMacOSNonSelectedItem(vcl::TCanvas* canvas, const win::RECT& rect)
{
    StretchMenuPicture(canvas, rect, "MACOS_MENU_BAR", 20);
}

void Menu_DrawMacOSSelectedItem(vcl::TCanvas* canvas, const win::RECT& rect)
{
    StretchMenuPicture(canvas, rect, "MACOS_MENU_SELECT", 20);
}

void Menu_DrawWindowBorder(win::HWND window, vcl::TColor borderColor, vcl::TColor formColor)
{
    win::RECT screen;
    if (!win::IsWindow(window) || !win::GetWindowRect(window, &screen))
        return;
    const win::HDC dc = win::GetWindowDC(window);
    if (!dc)
        return;
    // Window device-context coordinates start at the window's top-left corner, so only width and
    // height are needed. For example, 100 by 50 gives the outer frame {0, 1, 99, 49}.
    const int w = screen.right - screen.left, h = screen.bottom - screen.top;
    {
        auto canvas = vcl::MakeOwned<vcl::TCanvas>();
        canvas->SetHandle(dc);
        canvas->Brush()->SetStyle(vcl::bsSolid);
        canvas->Brush()->SetColor(borderColor);
        canvas->FrameRect({ 0, 1, w - 1, h - 1 });
        canvas->Brush()->SetColor(vcl::clWhite);
        canvas->FrameRect({ 1, 2, w - 2, h - 2 });
        canvas->Pen()->SetStyle(vcl::psSolid);
        canvas->Pen()->SetWidth(1);
        canvas->Pen()->SetColor(formColor);
        const win::POINT points[] = { { 0, h - 1 }, { w - 1, h - 1 }, { w - 1, 0 }, { w, 0 }, { 0, 0 } };
        canvas->Polyline(points);
        // The canvas lets go of the device context, and the block ends before ReleaseDC, so the
        // canvas never holds a released context.
        canvas->SetHandle(win::HDC());
    }
    win::ReleaseDC(window, dc);
}

void Menu_GetSystemFont(vcl::TFont* font)
{
    win::NONCLIENTMETRICS metrics;
    metrics.cbSize = 340;
    if (!win::SystemParametersInfo(win::SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0))
        return;
    // The menu font of the system replaces the font's name, size and charset in one step.
    font->SetHandle(win::CreateFontIndirect(&metrics.lfMenuFont));
    font->SetColor(vcl::clMenuText);
}

} // namespace skin
