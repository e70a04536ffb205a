/*
 * Draws and wires the skinned forms' menu bar. TsuiMenuBar gives each popup it owns a handler, so
 * opening one copies the form menu's AutoHotkeys. The free functions paint buttons and background
 * from a TsuiMenuBarLook or a bare style; a button's font comes from the skinned main menu when
 * the look names one, its colours from the file theme or built-in style.
 */
#include "skin/SUIFormMenuBar.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/GdiObject.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/Menus.h"
#include "platform/base/Rects.h"
#include "skin/SUIFileThemeLink.h"
#include "skin/SUIForm.h"
#include "skin/SUIMDIForm.h"
#include "skin/SUIMainMenu.h"
#include "skin/SUIMenu.h"

namespace skin {

VCL_IMPLEMENT_CLASS(TsuiMenuBar)

TsuiMenuBar::TsuiMenuBar(vcl::TComponent* owner)
    : vcl::TToolBar(owner)
{
}

void TsuiMenuBar::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    vcl::TToolBar::Notification(component, operation);
    // Only popups inserted with this bar as owner get the handler; removals and other components
    // pass through.
    if (operation != vcl::opInsert || component->Owner() != this)
        return;
    if (auto* popup = dynamic_cast<vcl::TPopupMenu*>(component))
        popup->SetOnPopup([this](rtl::TObject* sender) { MenuPopup(sender); });
}

void TsuiMenuBar::MenuPopup(rtl::TObject* sender)
{
    auto* popup = dynamic_cast<vcl::TPopupMenu*>(sender);
    if (!popup)
        return;
    // Both forms are checked; when both are set the MDI form's menu wins because it is applied
    // last.
    if (Form && Form->Menu())
        popup->SetAutoHotkeys(Form->Menu()->AutoHotkeys());
    if (MDIForm && MDIForm->GetMainMenu())
        popup->SetAutoHotkeys(MDIForm->GetMainMenu()->AutoHotkeys());
}

namespace {

void MenuBarText(vcl::TCanvas* canvas, const std::string& text, win::RECT r, vcl::TColor color)
{
    const win::HDC dc = canvas->Handle();
    const win::HGDIOBJ old = win::SelectObject(dc, canvas->Font()->Handle());
    win::SetBkMode(dc, win::TRANSPARENT);
    win::SetTextColor(dc, vcl::ColorToRGB(color));
    // One centred line over a transparent background; the canvas font is selected straight into
    // the DC and the previous object put back.
    win::DrawText(dc, text, -1, &r, win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE);
    win::SelectObject(dc, old);
}

void MenuFontOf(vcl::TFont* font, TsuiMainMenu* menu)
{
    const TsuiMenuLook& look = menu->Look();
    if (look.useSystemFont) {
        Menu_GetSystemFont(font);
    } else {
        font->SetName(look.fontName);
        font->SetSize(look.fontSize);
        font->SetCharset(look.fontCharset);
    }
}

} // namespace

void SUIMenuBarFont(vcl::TToolBar* bar, vcl::TMainMenu* menu)
{
    // Any other menu leaves the bar's font unchanged.
    if (auto* skinned = dynamic_cast<TsuiMainMenu*>(menu))
        MenuFontOf(bar->Font(), skinned);
}

void SUIDrawMenuBarButton(
    vcl::TToolBar* bar, vcl::TToolButton* button, vcl::TCustomDrawState state, const TsuiMenuBarLook& look)
{
    vcl::TCanvas* canvas = bar->Canvas();
    if (look.menu) {
        MenuFontOf(canvas->Font(), look.menu);
        canvas->Font()->SetColor(look.menu->Look().fontColor);
    }
    TsuiFileTheme* theme = look.fileTheme;
    const TsuiUIStyle style = look.uiStyle;
    TsuiUIStyle use = style;
    // fromFile says whether the file theme applies; use, the built-in style, is checked only for
    // the MacOS picture.
    const bool fromFile = UseFileTheme(theme, style, use);
    const std::string caption = button->Caption();
    win::RECT r = button->BoundsRect();
    if (state.Contains(vcl::cdsHot) || state.Contains(vcl::cdsSelected)) {
        // Built-in MacOS draws its highlight into an off-screen picture of the button's size and
        // copies it over; the text rectangle is two pixels taller, so the caption sits lower.
        if (!fromFile && use == MacOS) {
            auto picture = vcl::MakeOwned<vcl::TBitmap>();
            picture->SetSize(r.right - r.left, r.bottom - r.top);
            const win::RECT whole { 0, 0, picture->Width(), picture->Height() };
            Menu_DrawMacOSSelectedItem(picture->Canvas(), whole);
            picture->Canvas()->SetFont(canvas->Font());
            MenuBarText(picture->Canvas(), caption, { 0, 0, whole.right, whole.bottom + 2 },
                ThemeColor(theme, style, SUI_THEME_MENU_SELECTED_FONT_COLOR));
            canvas->Draw(r.left, r.top, picture.get());
            return;
        }
        const bool selected = state.Contains(vcl::cdsSelected);
        // A selected button loses two pixels on the right, and its text then moves two right as
        // well as two down.
        if (selected)
            r.right -= 2;
        canvas->Brush()->SetStyle(vcl::bsSolid);
        canvas->Brush()->SetColor(ThemeColor(theme, style, SUI_THEME_MENU_SELECTED_BACKGROUND_COLOR));
        canvas->FillRect(r);
        canvas->Brush()->SetColor(ThemeColor(theme, style, SUI_THEME_MENU_SELECTED_BORDER_COLOR));
        canvas->FrameRect(r);
        win::OffsetRect(&r, selected ? 2 : 0, 2);
        MenuBarText(canvas, caption, r, ThemeColor(theme, style, SUI_THEME_MENU_SELECTED_FONT_COLOR));
        return;
    }
    // Plain captions sit two pixels lower, like highlighted ones.
    win::OffsetRect(&r, 0, 2);
    vcl::TColor color = ThemeColor(theme, style, SUI_THEME_MENU_FONT_COLOR);
    // Under a file theme that one control font colour draws the caption white; a disabled button
    // turns grey when greyDisabled is set, overriding both.
    if (fromFile && ThemeColor(theme, style, SUI_THEME_CONTROL_FONT_COLOR) == 0x030000)
        color = 0xFFFFFF;
    if (look.greyDisabled && !button->Enabled())
        color = 0x808080;
    MenuBarText(canvas, caption, r, color);
}

void SUIDrawMenuBar(vcl::TToolBar* bar, TsuiUIStyle style)
{
    // Other styles draw no background here.
    if (style != MacOS)
        return;
    const win::RECT r = bar->ClientRect();
    Menu_DrawMacOSNonSelectedItem(bar->Canvas(), r);
}

} // namespace skin
