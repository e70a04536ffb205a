/*
 * Gives the framework's data-aware combo box and lookup combo box a skinned look. Both are made
 * opaque with no border width and take their style from the owning form. Each lets its base class
 * draw first, then paints over the result: the combo box redraws its button after every paint or
 * background erase, and the lookup combo box draws a frame and a button it positions itself.
 */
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

// csOpaque marks the control as filling its own area, and a zero border width leaves room for the
// skinned frame.
void InitDBCombo(vcl::TWinControl& combo)
{
    vcl::TControlStyle style = combo.ControlStyle();
    style.Include(vcl::csOpaque);
    combo.SetControlStyle(style);
    combo.SetBorderWidth(0);
}

} // namespace

SUI_COMBO_LOOK_IMPL(TsuiDBComboBox)
SUI_COMBO_LOOK_IMPL(TsuiDBLookupComboBox)

void TsuiDBComboBox::Publish(vcl::TPublisher<TsuiDBComboBox>& p)
{
    PublishComboLook(p);
}

void TsuiDBLookupComboBox::Publish(vcl::TPublisher<TsuiDBLookupComboBox>& p)
{
    PublishComboLook(p);
}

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
    // The button is drawn after the base so it lands on top of what the base just painted.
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
    // With client.right 120 and a 17-pixel scroll-bar width, the button spans 103 to 120; in
    // right-to-left layout it spans 0 to 17.
    const int left = rightToLeft ? 0 : client.right - width;
    const win::RECT b { left, 0, left + width, client.bottom };
    // For a 21-pixel-high button, the last argument is 21 / 2 - 2 = 8.
    DrawComboButtonFace(Canvas(), b, look_, Enabled(), rightToLeft, (b.bottom - b.top) / 2 - 2);
}

void RegisterSUIDBComboClasses()
{
    vcl::RegisterClasses({ TsuiDBComboBox::StaticClass(), TsuiDBLookupComboBox::StaticClass() });
}

} // namespace skin
