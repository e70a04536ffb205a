#include "skin/SUIDBCombo.h"

#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/win/Messages.h"
#include "platform/base/SystemMetrics.h"
#include "skin/SUICaption.h"
#include "skin/SUIFileThemeLink.h"
#include "skin/SUIMgr.h"
#include "skin/SUIPublic.h"

namespace skin {

VCL_IMPLEMENT_CLASS(TsuiDBComboBox)
VCL_IMPLEMENT_CLASS(TsuiDBLookupComboBox)

namespace {

void InitDBCombo(vcl::TWinControl& combo)
{
    vcl::TControlStyle style = combo.ControlStyle();
    style.Include(vcl::csOpaque);
    combo.SetControlStyle(style);
    combo.SetBorderWidth(0);
}

} // namespace

#define SUI_DB_COMBO_IMPL(Self)                                                                              \
    void Self::Publish(vcl::TPublisher<Self>& p)                                                             \
    {                                                                                                        \
        p.Property("FileTheme", &Self::FileTheme, &Self::SetFileTheme);                                      \
        p.Property("UIStyle", &Self::UIStyle, &Self::SetUIStyle);                                            \
        p.Property("BorderColor", &Self::BorderColor, &Self::SetBorderColor).Idents(vcl::ColorIdents());     \
        p.Property("ArrowColor", &Self::ArrowColor, &Self::SetArrowColor).Idents(vcl::ColorIdents());        \
        p.Property("ButtonColor", &Self::ButtonColor, &Self::SetButtonColor).Idents(vcl::ColorIdents());     \
    }                                                                                                        \
    Self::~Self()                                                                                            \
    {                                                                                                        \
        UnlinkFileTheme(this, look_.fileTheme);                                                              \
    }                                                                                                        \
    void Self::SetBorderColor(vcl::TColor value)                                                             \
    {                                                                                                        \
        look_.borderColor = value;                                                                           \
        Invalidate();                                                                                        \
    }                                                                                                        \
    void Self::SetButtonColor(vcl::TColor value)                                                             \
    {                                                                                                        \
        look_.buttonColor = value;                                                                           \
        Invalidate();                                                                                        \
    }                                                                                                        \
    void Self::SetArrowColor(vcl::TColor value)                                                              \
    {                                                                                                        \
        look_.arrowColor = value;                                                                            \
        Invalidate();                                                                                        \
    }                                                                                                        \
    void Self::SetUIStyle(TsuiUIStyle value)                                                                 \
    {                                                                                                        \
        ApplyComboLookStyle(look_, value);                                                                   \
        Invalidate();                                                                                        \
    }                                                                                                        \
    void Self::SetFileTheme(TsuiFileTheme* value)                                                            \
    {                                                                                                        \
        RelinkFileTheme(this, look_.fileTheme, value);                                                       \
        SetUIStyle(look_.uiStyle);                                                                           \
    }                                                                                                        \
    void Self::SetEnabled(bool value)                                                                        \
    {                                                                                                        \
        inherited::SetEnabled(value);                                                                        \
        Invalidate();                                                                                        \
    }                                                                                                        \
    void Self::Notification(vcl::TComponent* component, vcl::TOperation operation)                           \
    {                                                                                                        \
        inherited::Notification(component, operation);                                                       \
        if (operation == vcl::opRemove && component == look_.fileTheme) {                                    \
            look_.fileTheme = nullptr;                                                                       \
            SetUIStyle(DeepBlue);                                                                            \
        }                                                                                                    \
    }

SUI_DB_COMBO_IMPL(TsuiDBComboBox)
SUI_DB_COMBO_IMPL(TsuiDBLookupComboBox)

#undef SUI_DB_COMBO_IMPL

// ---- TsuiDBComboBox -----------------------------------------------------------------------------

TsuiDBComboBox::TsuiDBComboBox(vcl::TComponent* owner)
    : vcl::TDBComboBox(owner)
{
    InitDBCombo(*this);
    SetUIStyle(GetSUIFormStyle(owner));
}

void TsuiDBComboBox::Dispatch(vcl::TMessage& m)
{
    vcl::TDBComboBox::Dispatch(m);
    if (m.Msg == win::WM_PAINT || m.Msg == win::WM_ERASEBKGND)
        DrawComboButton(this, look_, true);
}

// ---- TsuiDBLookupComboBox -----------------------------------------------------------------------

TsuiDBLookupComboBox::TsuiDBLookupComboBox(vcl::TComponent* owner)
    : vcl::TDBLookupComboBox(owner)
{
    InitDBCombo(*this);
    SetUIStyle(GetSUIFormStyle(owner));
}

void TsuiDBLookupComboBox::Paint()
{
    vcl::TDBLookupComboBox::Paint();
    DrawControlBorder(this, look_.borderColor, Color(), true);
    DrawButton();
}

void TsuiDBLookupComboBox::DrawButton()
{
    const win::RECT client = ClientRect();
    const int width = win::GetSystemMetrics(win::SM_CXVSCROLL);
    const bool rightToLeft = MiddleEastRightToLeft(this);
    const int left = rightToLeft ? 0 : client.right - width;
    const win::RECT b { left, 0, left + width, client.bottom };
    vcl::TCanvas* canvas = Canvas();
    TsuiUIStyle use;
    UseFileTheme(look_.fileTheme, look_.uiStyle, use);
    if (use == MacOS || use == WinXP) {
        RegisterSUIPictures();
        auto picture = vcl::MakeOwned<vcl::TBitmap>();
        picture->LoadFromResourceName({}, use == MacOS ? "MACOS_COMBOBOX_BUTTON" : "WINXP_COMBOBOX_BUTTON");
        canvas->StretchDraw(b, picture.get());
    } else {
        canvas->Brush()->SetColor(look_.buttonColor);
        canvas->FillRect(b);
        canvas->Pen()->SetColor(look_.borderColor);
        const int x = rightToLeft ? b.right : b.left;
        canvas->MoveTo(x, b.top - 1);
        canvas->LineTo(x, b.bottom + 1);
    }
    if (use != WinXP)
        DrawComboArrow(canvas, Enabled(), look_.arrowColor, b.left + (b.right - b.left) / 2 - 3,
            (b.bottom - b.top) / 2 - 2);
}

void RegisterSUIDBComboClasses()
{
    vcl::RegisterClasses({ TsuiDBComboBox::StaticClass(), TsuiDBLookupComboBox::StaticClass() });
}

} // namespace skin
