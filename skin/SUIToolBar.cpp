/*
 * Draws the skinned tool bar. Outside design mode it installs custom-draw handlers: the framework
 * paints buttons at rest, and hot, pressed or checked ones are repainted here as a bordered
 * rectangle in the theme's colours, with the image and caption placed according to List and
 * ShowCaptions. Every theme change ends in SetUIStyle, which reads the three button colours from
 * the linked file theme or the stored style and decides transparency; SetFileTheme and the
 * theme-removal notification both call it. DrawButton picks the fill and goes through
 * DrawHotButton or DrawDownButton to DrawFace. The string helpers serve DrawFace's caption
 * measurement.
 */
#include "skin/SUIToolBar.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/GdiObject.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/vcl/ImageList.h"
#include "skin/SUIFileThemeLink.h"
#include "skin/SUIMgr.h"
#include "skin/SUIPublic.h"

#include <array>

namespace skin {

namespace {

// The part of a drop-down button that holds its arrow.
constexpr int kDropDownPart = 14;

} // namespace

// Matches do not overlap. For "a&&b" with pattern "&" and an empty replacement, the hits are at 1
// and 2, giving "a", then "", then "b", so the result is "ab". For "aaa" with pattern "aa", only
// the first pair is replaced and the last "a" is kept.
std::string ReplaceAllSubStr(std::string_view source, std::string_view pattern, std::string_view replacement)
{
    if (pattern.empty())
        return std::string(source);
    std::string out;
    out.reserve(source.size());
    size_t from = 0;
    for (size_t hit = source.find(pattern); hit != std::string_view::npos; hit = source.find(pattern, from)) {
        out.append(source.substr(from, hit - from));
        out.append(replacement);
        from = hit + pattern.size();
    }
    out.append(source.substr(from));
    return out;
}

// For example, "&File" gives "File", so the measured width leaves out the ampersand that DrawText
// turns into an underline.
std::string RemoveAmpersands(std::string_view caption)
{
    return ReplaceAllSubStr(caption, "&", "");
}

VCL_IMPLEMENT_CLASS(TsuiToolBar)

TsuiToolBar::TsuiToolBar(vcl::TComponent* owner)
    : vcl::TToolBar(owner)
{
    // In the designer no handlers are set, so the framework draws the whole bar itself.
    if (!ComponentState().Contains(vcl::csDesigning)) {
        OnCustomDrawButton = [this](vcl::TToolBar* sender, vcl::TToolButton* button, vcl::TCustomDrawState state,
                                 bool& defaultDraw) { DrawButton(sender, button, state, defaultDraw); };
        OnCustomDraw = [this](vcl::TToolBar* sender, const win::RECT& rect, bool& defaultDraw) {
            DrawBar(sender, rect, defaultDraw);
        };
    }
    // The bar starts opaque; SetUIStyle then turns transparency on for MacOS and Protein. The
    // style is taken from the owner form.
    SetFlat(true);
    SetTransparent(false);
    SetUIStyle(GetSUIFormStyle(owner));
}

TsuiToolBar::~TsuiToolBar()
{
    UnlinkFileTheme(this, fileTheme_);
}

void TsuiToolBar::Publish(vcl::TPublisher<TsuiToolBar>& p)
{
    p.Property("FileTheme", &TsuiToolBar::FileTheme, &TsuiToolBar::SetFileTheme);
    p.Property("UIStyle", &TsuiToolBar::UIStyle, &TsuiToolBar::SetUIStyle);
    p.Property("ButtonColor", &TsuiToolBar::ButtonColor, &TsuiToolBar::SetButtonColor);
    p.Property("ButtonBorderColor", &TsuiToolBar::ButtonBorderColor, &TsuiToolBar::SetButtonBorderColor);
    p.Property("ButtonDownColor", &TsuiToolBar::ButtonDownColor, &TsuiToolBar::SetButtonDownColor);
    p.Property("Color", &TsuiToolBar::Color, &TsuiToolBar::SetColor).Default(vcl::clWindow);
    p.Property("Transparent", &TsuiToolBar::Transparent, &TsuiToolBar::SetTransparent).Default(false);
}

// The three colours are read again on every call, which overwrites any colours set by hand. The
// edges are cleared each time as well.
void TsuiToolBar::SetUIStyle(TsuiUIStyle value)
{
    uiStyle_ = value;
    buttonBorderColor_ = ThemeColor(fileTheme_, uiStyle_, SUI_THEME_TOOLBAR_BUTTON_BORDER_COLOR);
    buttonColor_ = ThemeColor(fileTheme_, uiStyle_, SUI_THEME_TOOLBAR_BUTTON_BACKGROUND_COLOR);
    buttonDownColor_ = ThemeColor(fileTheme_, uiStyle_, SUI_THEME_TOOLBAR_BUTTON_DOWN_BACKGROUND_COLOR);
    SetTransparent(uiStyle_ == MacOS || uiStyle_ == Protein);
    SetEdgeInner(vcl::esNone);
    SetEdgeOuter(vcl::esNone);
    Repaint();
}

// After relinking, the current style is applied again so the colours come from the new theme, or
// from the stored style when the theme is null.
void TsuiToolBar::SetFileTheme(TsuiFileTheme* value)
{
    RelinkFileTheme(this, fileTheme_, value);
    SetUIStyle(uiStyle_);
}

void TsuiToolBar::SetButtonColor(vcl::TColor value)
{
    buttonColor_ = value;
    Repaint();
}

void TsuiToolBar::SetButtonBorderColor(vcl::TColor value)
{
    buttonBorderColor_ = value;
    Repaint();
}

void TsuiToolBar::SetButtonDownColor(vcl::TColor value)
{
    buttonDownColor_ = value;
    Repaint();
}

// When the linked theme is removed, the bar falls back to DeepBlue and loses its previous style.
void TsuiToolBar::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    vcl::TToolBar::Notification(component, operation);
    if (operation == vcl::opRemove && component == fileTheme_) {
        fileTheme_ = nullptr;
        SetUIStyle(DeepBlue);
    }
}

// Only a transparent bar paints its parent's background here. defaultDraw is left as it is, so the
// framework still draws its part.
void TsuiToolBar::DrawBar(vcl::TToolBar*, const win::RECT&, bool&)
{
    if (Transparent())
        DoTrans(Canvas(), this);
}

// A hot and selected button gets the pressed face; a hot-only button gets the hot face. A button
// that is checked or selected but not hot also gets the hot face. Only hot drop-down buttons get
// the arrow. For a button with top 30 and bottom 52, m is 41, and the outer triangle runs from
// right-9 to right-5 with its tip at row 43.
void TsuiToolBar::DrawButton(vcl::TToolBar*, vcl::TToolButton* button, vcl::TCustomDrawState state, bool& defaultDraw)
{
    const bool hot = state.Contains(vcl::cdsHot);
    const bool selected = state.Contains(vcl::cdsSelected);
    const bool checked = state.Contains(vcl::cdsChecked);
    if (!hot && !selected && !checked)
        return; // the framework's own look
    defaultDraw = false;
    vcl::TCanvas* canvas = Canvas();
    const win::RECT r = button->BoundsRect();
    vcl::TCustomImageList* images = HotImages() ? HotImages() : Images();
    const bool dropDown = button->Style() == vcl::tbsDropDown;
    if (!hot) {
        DrawHotButton(canvas, r, images, button->ImageIndex(), button->Caption(), dropDown);
        return;
    }
    if (selected)
        DrawDownButton(canvas, r, images, button->ImageIndex(), button->Caption(), dropDown);
    else
        DrawHotButton(canvas, r, images, button->ImageIndex(), button->Caption(), dropDown);
    if (!dropDown)
        return;
    // The arrow and the line that splits it off. Measured from the button's own top, so that a
    // button in a lower row of a wrapped bar gets its arrow in its own row.
    const int m = r.top + (r.bottom - r.top) / 2;
    canvas->Pen()->SetColor(vcl::clBlack);
    canvas->Brush()->SetStyle(vcl::bsSolid);
    canvas->Brush()->SetColor(vcl::clBlack);
    // The outer triangle is filled first; the smaller inner one then goes over its middle.
    const std::array<win::POINT, 3> outer { { { r.right - 9, m }, { r.right - 5, m }, { r.right - 7, m + 2 } } };
    const std::array<win::POINT, 3> inner { { { r.right - 8, m }, { r.right - 6, m }, { r.right - 7, m + 1 } } };
    canvas->Polygon(outer);
    canvas->Polygon(inner);
    canvas->MoveTo(r.right - kDropDownPart, r.top);
    canvas->LineTo(r.right - kDropDownPart, r.bottom);
}

void TsuiToolBar::DrawDownButton(vcl::TCanvas* canvas, const win::RECT& r, vcl::TCustomImageList* images,
    int imageIndex, const std::string& caption, bool dropDown)
{
    DrawFace(canvas, r, images, imageIndex, caption, dropDown, buttonDownColor_, true);
}

void TsuiToolBar::DrawHotButton(vcl::TCanvas* canvas, const win::RECT& r, vcl::TCustomImageList* images,
    int imageIndex, const std::string& caption, bool dropDown)
{
    DrawFace(canvas, r, images, imageIndex, caption, dropDown, buttonColor_, false);
}

// The rectangle covers the full bounds, arrow part included. For a 60-pixel drop-down button with
// 16-pixel images and List off, width is 46 and the image is drawn 15 pixels in.
void TsuiToolBar::DrawFace(vcl::TCanvas* canvas, const win::RECT& r, vcl::TCustomImageList* images,
    int imageIndex, const std::string& caption, bool dropDown, vcl::TColor fill, bool pressed)
{
    canvas->Brush()->SetStyle(vcl::bsSolid);
    canvas->Brush()->SetColor(fill);
    canvas->Pen()->SetColor(buttonBorderColor_);
    canvas->Rectangle(r);
    // The width the image and a centred caption are centred in leaves the arrow part out.
    const int width = r.right - (dropDown ? kDropDownPart : 0) - r.left;
    if (images && imageIndex >= 0 && imageIndex < images->Count()) {
        if (List())
            images->Draw(canvas, r.left + 5, r.top + 3, imageIndex, true);
        else
            images->Draw(canvas, r.left + (width - images->Width()) / 2, r.top + 3, imageIndex, true);
    }
    if (!ShowCaptions())
        return;
    win::RECT text { r.left, r.top, r.right, r.bottom };
    const auto centred = [&] { return r.left + (width - canvas->TextWidth(RemoveAmpersands(caption))) / 2; };
    // Where the caption goes depends only on whether an image list is set, not on whether this
    // button's image was drawn. In list mode, a 16-pixel image puts the text 4 pixels down and a
    // 24-pixel image puts it 8 pixels down. With no images and no list mode, a pressed caption
    // sits 1 pixel lower.
    if (images && List()) {
        text.left = r.left + images->Width() + 7;
        text.top = r.top + 4 + (images->Height() - 16) / 2;
    } else if (images) {
        text.left = centred();
        text.top = r.top + images->Height() + 4;
    } else if (List()) {
        text.left = r.left + 8;
        text.top = r.top + 3;
    } else {
        text.left = centred();
        text.top = r.top + (pressed ? 5 : 4);
    }
    canvas->Brush()->SetStyle(vcl::bsClear);
    // The text is drawn with GDI straight onto the canvas handle, and the previously selected font
    // is put back afterwards.
    const win::HDC dc = canvas->Handle();
    win::SetBkMode(dc, win::TRANSPARENT);
    win::SetTextColor(dc, vcl::ColorToRGB(canvas->Font()->Color()));
    const win::HGDIOBJ oldFont = win::SelectObject(dc, canvas->Font()->Handle());
    // No format flags: "&" underlines the accelerator, as on the framework's own buttons.
    win::DrawText(dc, caption, -1, &text, 0);
    win::SelectObject(dc, oldFont);
}

// Registers the class so that form resources can create it by name.
void RegisterSUIToolBarClasses()
{
    vcl::RegisterClasses({ TsuiToolBar::StaticClass() });
}

} // namespace skin
