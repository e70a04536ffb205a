/*
 * Implements the skinned group box: a panel that paints its own border with a gap for the caption
 * at the top, mirrored for right-to-left, and lays children out below the caption line. Style and
 * file theme set the border colour and, unless a font was read from the stream, the font colour.
 * During loading fontRead_ and stylingFont_ tell a stored font from one the style sets. Losing the
 * file theme falls back to DeepBlue.
 */
#include "skin/SUIGroupBox.h"

#include "platform/rtl/Locale.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/win/Messages.h"
#include "skin/SUIFileThemeLink.h"
#include "skin/SUIMgr.h"
#include "skin/SUIPublic.h"

#include <array>
#include <cstdlib>

namespace skin {

VCL_IMPLEMENT_CLASS(TsuiCustomGroupBox)
VCL_IMPLEMENT_CLASS(TsuiGroupBox)

TsuiCustomGroupBox::TsuiCustomGroupBox(vcl::TComponent* owner)
    : TsuiCustomPanel(owner)
{
    // The panel's own text is one space; the shown caption is caption_, drawn in Paint.
    SetText(" ");
    SetBounds(Left(), Top(), 185, 105);
    SetParentColor(true);
    SetTransparent(false);
}

TsuiCustomGroupBox::~TsuiCustomGroupBox()
{
    UnlinkFileTheme(this, fileTheme_);
}

void TsuiCustomGroupBox::AfterConstruction()
{
    TsuiCustomPanel::AfterConstruction();
    // Once constructed, the style follows the owner form's skin.
    SetUIStyle(GetSUIFormStyle(Owner()));
}

void TsuiCustomGroupBox::Publish(vcl::TPublisher<TsuiCustomGroupBox>& p)
{
    p.Property("FileTheme", &TsuiCustomGroupBox::FileTheme, &TsuiCustomGroupBox::SetFileTheme);
    p.Property("UIStyle", &TsuiCustomGroupBox::UIStyle, &TsuiCustomGroupBox::SetUIStyle);
    // The published Caption maps to the group caption, not to the panel's text.
    p.Property("Caption", &TsuiCustomGroupBox::GroupCaption, &TsuiCustomGroupBox::SetGroupCaption);
    p.Property("Transparent", &TsuiCustomGroupBox::Transparent, &TsuiCustomGroupBox::SetTransparent)
        .Default(false);
    p.Property("Color", &TsuiCustomGroupBox::Color, &TsuiCustomGroupBox::SetColor).Default(vcl::clBtnFace);
    p.Property("ParentColor", &TsuiCustomGroupBox::ParentColor, &TsuiCustomGroupBox::SetParentColor)
        .Default(false);
    p.Property("TabStop", &TsuiCustomGroupBox::TabStop, &TsuiCustomGroupBox::SetTabStop).Default(false);
}

void TsuiGroupBox::Publish(vcl::TPublisher<TsuiGroupBox>& p)
{
    p.Property("BorderColor", &TsuiGroupBox::BorderColor, &TsuiGroupBox::SetBorderColor);
}

void TsuiCustomGroupBox::SetUIStyle(TsuiUIStyle value)
{
    uiStyle_ = value;
    UpdateUIStyle(value, fileTheme_);
}

void TsuiCustomGroupBox::UpdateUIStyle(TsuiUIStyle style, TsuiFileTheme* fileTheme)
{
    ContainerApplyUIStyle(this, style, fileTheme);
    SetBorderColor(ThemeColor(fileTheme, style, SUI_THEME_CONTROL_BORDER_COLOR));
    // While loading, the style's font colour applies only if the stream set no font and the font
    // is not inherited; outside loading it always applies.
    if (!ComponentState().Contains(vcl::csLoading) || (!fontRead_ && !ParentFont())) {
        // Keeps FontChanged from taking this change for a font read from the stream.
        stylingFont_ = true;
        Font()->SetColor(ThemeColor(fileTheme, style, SUI_THEME_CONTROL_FONT_COLOR));
        stylingFont_ = false;
    }
}

void TsuiCustomGroupBox::FontChanged()
{
    // Any font change during loading not made by UpdateUIStyle counts as read from the stream.
    if (!stylingFont_ && ComponentState().Contains(vcl::csLoading))
        fontRead_ = true;
    TsuiCustomPanel::FontChanged();
}

void TsuiCustomGroupBox::Loaded()
{
    TsuiCustomPanel::Loaded();
    // Reset so that the next load starts over.
    fontRead_ = false;
}

void TsuiCustomGroupBox::SetFileTheme(TsuiFileTheme* value)
{
    // Reapplying the style makes the new theme show at once.
    RelinkFileTheme(this, fileTheme_, value);
    SetUIStyle(uiStyle_);
}

void TsuiCustomGroupBox::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    TsuiCustomPanel::Notification(component, operation);
    if (operation == vcl::opRemove && component == fileTheme_) {
        fileTheme_ = nullptr;
        // Removing the theme falls back to the built-in DeepBlue style.
        ContainerApplyUIStyle(this, DeepBlue, nullptr);
        SetUIStyle(DeepBlue);
    }
}

void TsuiCustomGroupBox::SetBorderColor(vcl::TColor value)
{
    borderColor_ = value;
    Invalidate();
}

void TsuiCustomGroupBox::SetGroupCaption(const std::string& value)
{
    caption_ = value;
    Invalidate();
}

win::RECT TsuiCustomGroupBox::GetClient() const
{
    const win::RECT c = ClientRect();
    // The top inset is the font's height in pixels whatever its sign: Height -11 gives top 11.
    return { c.left + 3, c.top + std::abs(Font()->Height()), c.right - 2, c.bottom - 2 };
}

void TsuiCustomGroupBox::AlignControls(vcl::TControl* control, win::RECT& rect)
{
    rect = ClientRect();
    rect.left += 3;
    rect.right -= 3;
    rect.bottom -= 3;
    // Children start five pixels below the caption height and three in from the other edges: font
    // height -11 puts the top at 16.
    rect.top += std::abs(Font()->Height()) + 5;
    vcl::TWinControl::AlignControls(control, rect);
}

void TsuiCustomGroupBox::Dispatch(vcl::TMessage& m)
{
    switch (m.Msg) {
    case vcl::CM_TEXTCHANGED:
        // Text changes go to TCustomPanel's dispatch directly, not through TsuiCustomPanel's, and
        // then repaint.
        vcl::TCustomPanel::Dispatch(m);
        Invalidate();
        return;
    case vcl::CM_FONTCHANGED:
        TsuiCustomPanel::Dispatch(m);
        // A new font moves the caption line, so the children are realigned.
        Realign();
        Invalidate();
        return;
    case win::WM_ERASEBKGND:
        // Background erasing is reported done, because Paint fills the background itself.
        m.Result = 1;
        return;
    default:
        TsuiCustomPanel::Dispatch(m);
    }
}

void TsuiCustomGroupBox::Paint()
{
    const int fh = std::abs(Font()->Height());
    vcl::TCanvas* canvas = Canvas();
    if (Transparent()) {
        TsuiCustomPanel::Paint();
    } else {
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(ClientRect());
    }
    canvas->SetFont(Font());
    win::RECT r = ClientRect();
    // The border's top runs through the caption's middle: a font 11 pixels high gives r.top 6.
    r.top += fh / 2 + 1;
    canvas->Pen()->SetColor(borderColor_);
    const int tw = canvas->TextWidth(caption_);
    // Mirrored only when both the control and the current locale are right-to-left.
    const bool rightToLeft = BiDiMode() == vcl::bdRightToLeft && rtl::CurrentLocale()->rightToLeft;
    if (!rightToLeft) {
        // The top line stays open from two pixels in to tw + 6, around the caption drawn at x 5;
        // with tw 40 the gap spans 2 to 46. With no caption the line closes back at the corner.
        const win::POINT end
            = caption_.empty() ? win::POINT { r.left, r.top } : win::POINT { r.left + tw + 6, r.top };
        const std::array<win::POINT, 6> line { { { r.left + 2, r.top }, { r.left, r.top },
            { r.left, r.bottom - 1 }, { r.right - 1, r.bottom - 1 }, { r.right - 1, r.top }, end } };
        canvas->Polyline(line);
    } else {
        const win::POINT end
            = caption_.empty() ? win::POINT { r.right - 1, r.top } : win::POINT { r.right - tw - 7, r.top };
        const std::array<win::POINT, 6> line { { { r.right - 3, r.top }, { r.right - 1, r.top },
            { r.right - 1, r.bottom - 1 }, { r.left + 1, r.bottom - 1 }, { r.left + 1, r.top }, end } };
        canvas->Polyline(line);
    }
    canvas->SetFont(Font());
    // A disabled box draws its caption grey; the clear brush keeps the border and background
    // behind the text.
    if (!Enabled())
        canvas->Font()->SetColor(0x808080);
    canvas->Brush()->SetStyle(vcl::bsClear);
    // The caption sits at the top, at x 5 or 6 pixels from the right edge: width 185 and tw 40 put
    // it at 139.
    canvas->TextOut(rightToLeft ? Width() - 6 - tw : 5, 0, caption_);
}

void RegisterSUIGroupBoxClasses()
{
    // Only TsuiGroupBox is registered; the custom base class is not.
    vcl::RegisterClasses({ TsuiGroupBox::StaticClass() });
}

} // namespace skin
