#include "skin/frmMSNPop.h"

#include "platform/gdi/Blit.h"
#include "platform/gdi/Dc.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Bitmap.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Timer.h"
#include "platform/classes/WeakLink.h"
#include "platform/base/Clock.h"
#include "platform/win/Layered.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"
#include "skin/SUIPublic.h"
#include "skin/SUIThemes.h"

#include <algorithm>

namespace skin {

namespace {

// The close glyph of the background, edges included.
constexpr win::RECT kCloseGlyph { 162, 6, 175, 19 };
// The slide in from below and the slide out downwards.
constexpr win::DWORD kSlideIn = win::AW_SLIDE | win::AW_VER_NEGATIVE;
constexpr win::DWORD kSlideOut = win::AW_HIDE | win::AW_SLIDE | win::AW_VER_POSITIVE;

// The control and everything on it, the children first.
void RepaintControlTree(vcl::TWinControl* control)
{
    for (int i = 0; i < control->ControlCount(); ++i) {
        vcl::TControl* child = control->Controls(i);
        if (auto* windowed = dynamic_cast<vcl::TWinControl*>(child))
            RepaintControlTree(windowed);
        else
            child->Repaint();
    }
    control->Repaint();
}

} // namespace

VCL_IMPLEMENT_CLASS(TfrmMSNPopForm)

TfrmMSNPopForm::TfrmMSNPopForm(vcl::TComponent* owner)
    : vcl::TForm(owner)
{
}

TfrmMSNPopForm::~TfrmMSNPopForm() = default;

void TfrmMSNPopForm::AfterConstruction()
{
    vcl::TForm::AfterConstruction();
    if (!Timer1 || !lbl_title || !lbl_text)
        throw rtl::Exception("The form resource of TfrmMSNPopForm is missing or lacks Timer1, lbl_title or lbl_text.");
}

void TfrmMSNPopForm::Publish(vcl::TPublisher<TfrmMSNPopForm>& p)
{
    p.Method("FormCreate", &TfrmMSNPopForm::FormCreate);
    p.Method("FormDestroy", &TfrmMSNPopForm::FormDestroy);
    p.Method("FormShow", &TfrmMSNPopForm::FormShow);
    p.Method("FormHide", &TfrmMSNPopForm::FormHide);
    p.Method("Timer1Timer", &TfrmMSNPopForm::Timer1Timer);
    p.Method("FormClick", &TfrmMSNPopForm::FormClick);
    p.Method("FormMouseDown", &TfrmMSNPopForm::FormMouseDown);
}

void TfrmMSNPopForm::FormCreate(rtl::TObject*)
{
    Timer1 = dynamic_cast<vcl::TTimer*>(FindComponent("Timer1"));
    lbl_title = dynamic_cast<vcl::TLabel*>(FindComponent("lbl_title"));
    lbl_text = dynamic_cast<vcl::TLabel*>(FindComponent("lbl_text"));
    if (!Timer1 || !lbl_title || !lbl_text)
        return; // AfterConstruction refuses the window
    RegisterSUIPictures();
    background_ = vcl::MakeOwned<vcl::TBitmap>();
    background_->LoadFromResourceName({}, "MSNPOPFORM");
    closeGlyph_ = false;
    const int w = background_->Width(), h = background_->Height();
    const win::RECT work = GetWorkAreaRect();
    SetBounds(work.right - w - 18, work.bottom - h, w, h);
    // The title ends short of the close glyph: a label over the glyph would take its clicks.
    lbl_title->SetBounds(10, 5, std::min(ClientWidth() - 30, kCloseGlyph.left - 4 - 10), 18);
    lbl_text->SetBounds(10, 40, ClientWidth() - 20, ClientHeight() - 50);
}

void TfrmMSNPopForm::FormDestroy(rtl::TObject*)
{
    background_.reset();
}

void TfrmMSNPopForm::StayOnTop()
{
    win::SetWindowPos(Handle(), win::HWND_TOPMOST, 0, 0, 0, 0, win::SWP_NOSIZE | win::SWP_NOMOVE | win::SWP_NOACTIVATE);
}

void TfrmMSNPopForm::FormShow(rtl::TObject*)
{
    StayOnTop();
    SUIAnimateWindow(Handle(), static_cast<win::DWORD>(AnimateTime), kSlideIn);
    RepaintControlTree(this);
    showTime_ = win::GetTickCount();
}

void TfrmMSNPopForm::FormHide(rtl::TObject*)
{
    if (closeGlyph_) {
        closeGlyph_ = false;
    } else {
        StayOnTop();
        SUIAnimateWindow(Handle(), static_cast<win::DWORD>(AnimateTime), kSlideOut);
        RepaintControlTree(this);
    }
    // May free this window: nothing follows.
    if (OnPopClose)
        OnPopClose(this);
}

void TfrmMSNPopForm::Timer1Timer(rtl::TObject*)
{
    // Signed, so that the tick count's wrap after 49.7 days changes nothing; a tick count that
    // went back (a negative difference) ends the stay as well.
    const auto elapsed = static_cast<int32_t>(win::GetTickCount() - showTime_);
    if (elapsed >= 0 && elapsed < StayTime)
        return;
    Timer1->SetEnabled(false);
    Hide();
}

void TfrmMSNPopForm::FormClick(rtl::TObject*)
{
    // The release of a press that closed the window (on its close glyph) is no click on it.
    if (!Showing())
        return;
    vcl::TWeakLink<TfrmMSNPopForm> self(this);
    if (OnPopClick)
        OnPopClick(this);
    if (!self || !ClickHide)
        return;
    Timer1->SetEnabled(false);
    Hide();
}

void TfrmMSNPopForm::FormMouseDown(rtl::TObject*, vcl::TMouseButton button, vcl::TShiftState, int x, int y)
{
    if (button != vcl::mbLeft || !InRect(x, y, kCloseGlyph))
        return;
    closeGlyph_ = true;
    Timer1->SetEnabled(false);
    Hide();
}

void TfrmMSNPopForm::RestartStay()
{
    showTime_ = win::GetTickCount();
    RepaintControlTree(this);
}

void TfrmMSNPopForm::SetVisible(bool visible)
{
    if (!visible || Visible() || Parent()) {
        vcl::TForm::SetVisible(visible);
        return;
    }
    vcl::TWeakLink<TfrmMSNPopForm> self(this);
    DoShow();
    if (!self)
        return;
    vcl::TControl::SetVisible(true);
    // Where the slide could not run the window is shown plainly.
    if (!win::IsWindowVisible(Handle()))
        win::ShowWindow(Handle(), win::SW_SHOWNOACTIVATE);
}

void TfrmMSNPopForm::CreateParams(vcl::TCreateParams& params)
{
    vcl::TForm::CreateParams(params);
    params.WndParent = win::GetDesktopWindow();
    params.Style = win::WS_POPUP;
}

void TfrmMSNPopForm::Paint()
{
    const win::RECT client = ClientRect();
    auto buffer = vcl::MakeOwned<vcl::TBitmap>();
    buffer->SetSize(client.right, client.bottom);
    if (background_)
        buffer->Canvas()->Draw(0, 0, background_.get());
    win::BitBlt(Canvas()->Handle(), 0, 0, client.right, client.bottom, buffer->Canvas()->Handle(), 0, 0,
        win::SRCCOPY);
}

void TfrmMSNPopForm::Dispatch(vcl::TMessage& m)
{
    if (m.Msg == win::WM_PRINTCLIENT) {
        // The client area, labels included, into the context the caller gives.
        m.Result = Perform(win::WM_PAINT, m.WParam, 0);
        return;
    }
    vcl::TForm::Dispatch(m);
}

void RegisterMSNPopFormClasses()
{
    vcl::RegisterClasses({ TfrmMSNPopForm::StaticClass(), vcl::TLabel::StaticClass(), vcl::TTimer::StaticClass() });
}

} // namespace skin
