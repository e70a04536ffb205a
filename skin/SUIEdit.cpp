/*
 * Implements the skinned edit, the masked edit and the number edit. The two edits share
 * construction, file-theme linking and frame painting through templates. The constructor drops the
 * framework border in favour of a two-pixel BorderWidth. WM_NCCALCSIZE keeps that band outside the
 * client area, and after the framework paints, the border is drawn over the band in BorderColor.
 * BorderColor is read from the theme again each time UIStyle or FileTheme is set, and a destroyed
 * file theme sends the edit back to DeepBlue. The number edit keeps Value apart from the text:
 * KeyPress filters keys, Change reads typed text into Value, and DoExit and SetValue write the
 * formatted Value back.
 */
#include "skin/SUIEdit.h"

#include "platform/rtl/Locale.h"
#include "platform/rtl/NumConv.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Utf8.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/stdwin/ControlMessages.h"
#include "platform/win/EditControl.h"
#include "platform/win/Messages.h"
#include "platform/win/Sound.h"
#include "skin/SUIFileThemeLink.h"
#include "skin/SUIMgr.h"
#include "skin/SUIPublic.h"

namespace skin {

VCL_IMPLEMENT_CLASS(TsuiEdit)
VCL_IMPLEMENT_CLASS(TsuiMaskEdit)
VCL_IMPLEMENT_CLASS(TsuiNumberEdit)

namespace {

// The frame is two pixels wide.
constexpr int kFrameWidth = 2;

// What the skinned edits share; each edit class holds its own fields.
template<class Edit> void InitEdit(Edit& edit)
{
    vcl::TControlStyle style = edit.ControlStyle();
    style.Include(vcl::csOpaque);
    edit.SetControlStyle(style);
    edit.SetBorderStyle(vcl::bsNone);
    edit.SetBorderWidth(kFrameWidth);
}

// Moves the edit's free notification from the old theme to the new one, so that Notification can
// clear the field when the theme it holds is destroyed. Setting the same theme again does nothing.
template<class Edit> void SwapFileTheme(Edit& edit, TsuiFileTheme*& field, TsuiFileTheme* value)
{
    if (field == value)
        return;
    if (field)
        field->RemoveFreeNotification(&edit);
    field = value;
    if (field)
        field->FreeNotification(&edit);
}

// The frame band lies outside the client area, as a border would.
template<class Edit> bool EditFrameMessage(Edit& edit, vcl::TMessage& m, vcl::TColor borderColor)
{
    switch (m.Msg) {
    case win::WM_NCCALCSIZE:
        // The band is taken off the client area, so the framework paints the text only inside it.
        FrameBandCalcSize(&edit, m);
        return true;
    case win::WM_PAINT:
    case win::WM_ERASEBKGND:
        // The framework paints first; the border is then drawn over its output, and the message
        // counts as handled.
        edit.Edit::inherited::Dispatch(m);
        DrawControlBorder(&edit, borderColor, edit.Color(), true);
        return true;
    default:
        return false;
    }
}

} // namespace

// ---- TsuiEdit -----------------------------------------------------------------------------------

TsuiEdit::TsuiEdit(vcl::TComponent* owner)
    : vcl::TCustomEdit(owner)
{
    InitEdit(*this);
    // The owner form's style is the starting style, and setting it also takes BorderColor from the
    // theme.
    SetUIStyle(GetSUIFormStyle(owner));
}

TsuiEdit::~TsuiEdit()
{
    // Drops the notification, so that a theme outliving the edit does not notify a destroyed
    // component.
    UnlinkFileTheme(this, fileTheme_);
}

void TsuiEdit::Publish(vcl::TPublisher<TsuiEdit>& p)
{
    p.Property("FileTheme", &TsuiEdit::FileTheme, &TsuiEdit::SetFileTheme);
    p.Property("UIStyle", &TsuiEdit::UIStyle, &TsuiEdit::SetUIStyle);
    // The constructor's values are the ones a form resource leaves out.
    p.Property("TabStop", &TsuiEdit::TabStop, &TsuiEdit::SetTabStop).Default(true);
    p.Property("BorderStyle", &TsuiEdit::BorderStyle, &TsuiEdit::SetBorderStyle).Default(vcl::bsNone);
    p.Property("BorderColor", &TsuiEdit::BorderColor, &TsuiEdit::SetBorderColor).Idents(vcl::ColorIdents());
}

void TsuiEdit::SetBorderColor(vcl::TColor value)
{
    borderColor_ = value;
    Invalidate();
}

void TsuiEdit::SetUIStyle(TsuiUIStyle value)
{
    uiStyle_ = value;
    // Any BorderColor set by hand is replaced each time the style or the file theme is set.
    borderColor_ = ThemeColor(fileTheme_, uiStyle_, SUI_THEME_CONTROL_BORDER_COLOR);
    // Subclasses hear of the new style after BorderColor already matches it.
    UIStyleChanged();
    Invalidate();
}

void TsuiEdit::SetFileTheme(TsuiFileTheme* value)
{
    SwapFileTheme(*this, fileTheme_, value);
    // Applying the style again after the swap takes BorderColor from the new theme, or from the
    // built-in style when the value is null.
    SetUIStyle(uiStyle_);
}

void TsuiEdit::Dispatch(vcl::TMessage& m)
{
    if (!EditFrameMessage(*this, m, borderColor_))
        vcl::TCustomEdit::Dispatch(m);
}

void TsuiEdit::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    vcl::TCustomEdit::Notification(component, operation);
    // The destroyed theme is forgotten before the style is applied, so ThemeColor never reads from
    // it.
    if (operation == vcl::opRemove && component == fileTheme_) {
        fileTheme_ = nullptr;
        SetUIStyle(DeepBlue);
    }
}

// ---- TsuiMaskEdit -------------------------------------------------------------------------------

TsuiMaskEdit::TsuiMaskEdit(vcl::TComponent* owner)
    : vcl::TCustomMaskEdit(owner)
{
    InitEdit(*this);
    SetUIStyle(GetSUIFormStyle(owner));
}

TsuiMaskEdit::~TsuiMaskEdit()
{
    UnlinkFileTheme(this, fileTheme_);
}

void TsuiMaskEdit::Publish(vcl::TPublisher<TsuiMaskEdit>& p)
{
    p.Property("FileTheme", &TsuiMaskEdit::FileTheme, &TsuiMaskEdit::SetFileTheme);
    p.Property("UIStyle", &TsuiMaskEdit::UIStyle, &TsuiMaskEdit::SetUIStyle);
    // The constructor's values are the ones a form resource leaves out.
    p.Property("TabStop", &TsuiMaskEdit::TabStop, &TsuiMaskEdit::SetTabStop).Default(true);
    p.Property("BorderStyle", &TsuiMaskEdit::BorderStyle, &TsuiMaskEdit::SetBorderStyle).Default(vcl::bsNone);
    p.Property("BorderColor", &TsuiMaskEdit::BorderColor, &TsuiMaskEdit::SetBorderColor)
        .Idents(vcl::ColorIdents());
}

void TsuiMaskEdit::SetBorderColor(vcl::TColor value)
{
    borderColor_ = value;
    Invalidate();
}

void TsuiMaskEdit::SetUIStyle(TsuiUIStyle value)
{
    uiStyle_ = value;
    borderColor_ = ThemeColor(fileTheme_, uiStyle_, SUI_THEME_CONTROL_BORDER_COLOR);
    Invalidate();
}

void TsuiMaskEdit::SetFileTheme(TsuiFileTheme* value)
{
    SwapFileTheme(*this, fileTheme_, value);
    SetUIStyle(uiStyle_);
}

void TsuiMaskEdit::Dispatch(vcl::TMessage& m)
{
    if (!EditFrameMessage(*this, m, borderColor_))
        vcl::TCustomMaskEdit::Dispatch(m);
}

void TsuiMaskEdit::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    vcl::TCustomMaskEdit::Notification(component, operation);
    if (operation == vcl::opRemove && component == fileTheme_) {
        fileTheme_ = nullptr;
        SetUIStyle(DeepBlue);
    }
}

// ---- TsuiNumberEdit -----------------------------------------------------------------------------

TsuiNumberEdit::TsuiNumberEdit(vcl::TComponent* owner)
    : TsuiEdit(owner)
{
    // Formats 0 with the default mask "0.00", so a new number edit shows 0.00 and Value is 0.
    SetValue(0);
}

void TsuiNumberEdit::Publish(vcl::TPublisher<TsuiNumberEdit>& p)
{
    p.Property("Mask", &TsuiNumberEdit::Mask, &TsuiNumberEdit::SetMask);
    p.Property("Value", &TsuiNumberEdit::Value, &TsuiNumberEdit::SetValue);
    p.Property("AutoSelectSigns", &TsuiNumberEdit::AutoSelectSigns, &TsuiNumberEdit::SetAutoSelectSigns);
}

void TsuiNumberEdit::SetValue(double value)
{
    value_ = value;
    // The formatted text is this value: reading it back would round it to the mask.
    formatting_ = true;
    // The flag is cleared when the scope ends, even if SetText throws. A Change reached while the
    // text is being set sees the flag and leaves value_ alone.
    rtl::ScopeExit clearFormatting([&] { formatting_ = false; });
    SetText(rtl::FormatFloat(mask_, value));
}

void TsuiNumberEdit::CreateParams(vcl::TCreateParams& params)
{
    TsuiEdit::CreateParams(params);
    params.Style |= win::ES_RIGHT;
}

bool TsuiNumberEdit::ReadText(double& value) const
{
    std::string text = GetText();
    const std::string& thousands = rtl::CurrentLocale()->thousandSeparator;
    // Each thousands separator is removed before parsing: with "," as the separator, "1,234.50"
    // reads as 1234.5. The search continues from the erase position, because the text closes up
    // there.
    if (!thousands.empty())
        for (size_t at = text.find(thousands); at != std::string::npos; at = text.find(thousands, at))
            text.erase(at, thousands.size());
    return rtl::TryStrToFloat(text, value);
}

void TsuiNumberEdit::KeyPress(char& key)
{
    TsuiEdit::KeyPress(key);
    // Digits and keys already cancelled by the base class pass untouched.
    if (key == 0 || (key >= '0' && key <= '9'))
        return;
    const std::string text = GetText();
    const std::string& decimal = rtl::CurrentLocale()->decimalSeparator;
    // Only a one-character decimal separator can be typed.
    const bool isDecimal = decimal.size() == 1 && key == decimal[0];
    // Accepted besides digits: one decimal separator when the mask has a '.', backspace, and one
    // minus sign at the very start when the mask has a '-'. For example, mask "0.00" refuses '-':
    // the edit beeps and the key becomes 0.
    const bool accepted
        = (isDecimal && mask_.find('.') != std::string::npos && text.find(decimal) == std::string::npos)
        || key == '\b'
        || (key == '-' && mask_.find('-') != std::string::npos && SelStart() == 0
            && text.find('-') == std::string::npos);
    if (!accepted) {
        win::MessageBeep(0);
        key = 0;
    }
}

void TsuiNumberEdit::Change()
{
    if (!formatting_) {
        const std::string text = GetText();
        double read = 0;
        // What cannot be read yet ("-", "", a lone separator) leaves the value as it was and the
        // text as typed.
        if (!text.empty() && text != "-" && ReadText(read))
            value_ = read;
    }
    TsuiEdit::Change();
}

void TsuiNumberEdit::SelectSigns()
{
    // Nothing is selected when AutoSelectSigns is under 1, when AutoSelect is off, or while the
    // window does not exist.
    if (autoSelectSigns_ < 1 || !AutoSelect() || !HandleAllocated())
        return;
    const int length = static_cast<int>(GetText().size());
    // Selects the last AutoSelectSigns characters: text "123.45" with 2 selects "45", and a count
    // above the length selects the whole text.
    const int start = std::max(0, length - autoSelectSigns_);
    SetSelStart(start);
    SetSelLength(length - start);
}

void TsuiNumberEdit::DoEnter()
{
    TsuiEdit::DoEnter();
    // Entering by focus and by click both select the trailing characters, after the base class has
    // done its own selection.
    SelectSigns();
}

void TsuiNumberEdit::Click()
{
    TsuiEdit::Click();
    SelectSigns();
}

void TsuiNumberEdit::DoExit()
{
    TsuiEdit::DoExit();
    const std::string text = GetText();
    // On leaving, empty text or a lone "-" becomes 0, unreadable text falls back to the last
    // Value, and SetValue rewrites the text with the mask.
    double read = value_;
    if (text.empty() || text == "-")
        read = 0;
    else if (!ReadText(read))
        read = value_;
    SetValue(read);
}

void RegisterSUIEditClasses()
{
    // Registers the three classes so that they can be found by name, for example when a form
    // resource is read.
    vcl::RegisterClasses(
        { TsuiEdit::StaticClass(), TsuiMaskEdit::StaticClass(), TsuiNumberEdit::StaticClass() });
}

} // namespace skin
