/*
 * Runs a notification window that this component owns. The constructor makes the window hidden and
 * routes its click, title-click and close reports back through weak links. Popup copies the
 * component's timing, texts and fonts onto the window, places it, shows it and starts its timer;
 * Close stops the timer and hides it. The window reaches the component's handlers only through the
 * Report methods, so a handler that frees the component makes every later report do nothing.
 */
#include "skin/SUIMSNPopForm.h"

#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Timer.h"
#include "platform/classes/WeakLink.h"
#include "skin/SUIPublic.h"
#include "skin/frmMSNPop.h"

namespace skin {

namespace {

constexpr vcl::TColor kNavy = 0x800000;

// Each call makes a separate font, so the message font and the title font start alike but changing
// one never touches the other.
vcl::TOwned<vcl::TFont> NavyFont()
{
    auto font = vcl::MakeOwned<vcl::TFont>();
    font->SetColor(kNavy);
    return font;
}

} // namespace

VCL_IMPLEMENT_CLASS(TsuiMSNPopForm)

TsuiMSNPopForm::TsuiMSNPopForm(vcl::TComponent* owner)
    : vcl::TComponent(owner)
    , messageFont_(NavyFont())
    , titleFont_(NavyFont())
{
    RegisterMSNPopFormClasses();
    // The window is a component of this one, but the destructor still frees it itself after
    // cutting its events and stopping its timer.
    form_ = vcl::Create<TfrmMSNPopForm>(this);
    // The window holds weak links only: a handler that frees this component leaves every later
    // report a no-op instead of a call on freed memory.
    vcl::TWeakLink<TsuiMSNPopForm> self(this);
    form_->OnPopClick = [self](rtl::TObject*) {
        if (TsuiMSNPopForm* c = self.Get())
            c->ReportClick();
    };
    // The message label shares the window's click report, so a click on the text fires OnClick,
    // not an event of its own.
    form_->lbl_text->OnClick = form_->OnPopClick;
    form_->lbl_title->OnClick = [self](rtl::TObject*) {
        if (TsuiMSNPopForm* c = self.Get())
            c->ReportTitleClick();
    };
    form_->OnPopClose = [self](rtl::TObject*) {
        if (TsuiMSNPopForm* c = self.Get())
            c->ReportClose();
    };
    form_->AnimateTime = animateTime_;
    form_->Hide();
}

TsuiMSNPopForm::~TsuiMSNPopForm()
{
    // Whatever the window still does reaches nobody, and its timer stops before it goes.
    if (form_) {
        form_->OnPopClick = nullptr;
        form_->OnPopClose = nullptr;
        form_->Timer1->SetEnabled(false);
        vcl::FreeAndNil(form_);
    }
}

void TsuiMSNPopForm::Publish(vcl::TPublisher<TsuiMSNPopForm>& p)
{
    p.Property("AnimateTime", &TsuiMSNPopForm::AnimateTime, &TsuiMSNPopForm::SetAnimateTime);
    p.Property("StayTime", &TsuiMSNPopForm::StayTime, &TsuiMSNPopForm::SetStayTime);
    p.Property("PositionX", &TsuiMSNPopForm::PositionX, &TsuiMSNPopForm::SetPositionX);
    p.Property("PositionY", &TsuiMSNPopForm::PositionY, &TsuiMSNPopForm::SetPositionY);
    p.Property("AutoPosition", &TsuiMSNPopForm::AutoPosition, &TsuiMSNPopForm::SetAutoPosition);
    p.Property("ClickHide", &TsuiMSNPopForm::ClickHide, &TsuiMSNPopForm::SetClickHide);
    p.Property("Title", &TsuiMSNPopForm::Title, &TsuiMSNPopForm::SetTitle);
    p.Property("MessageText", &TsuiMSNPopForm::MessageText, &TsuiMSNPopForm::SetMessageText);
    p.Property("MessageFont", &TsuiMSNPopForm::MessageFont, &TsuiMSNPopForm::SetMessageFont);
    p.Property("TitleFont", &TsuiMSNPopForm::TitleFont, &TsuiMSNPopForm::SetTitleFont);
    p.Event(
        "OnTitleClick", [](const TsuiMSNPopForm& c) { return c.OnTitleClick; },
        [](TsuiMSNPopForm& c, rtl::TNotifyEvent e) { c.OnTitleClick = std::move(e); });
    p.Event(
        "OnClick", [](const TsuiMSNPopForm& c) { return c.OnClick; },
        [](TsuiMSNPopForm& c, rtl::TNotifyEvent e) { c.OnClick = std::move(e); });
    p.Event(
        "OnClose", [](const TsuiMSNPopForm& c) { return c.OnClose; },
        [](TsuiMSNPopForm& c, rtl::TNotifyEvent e) { c.OnClose = std::move(e); });
    p.Event(
        "OnShow", [](const TsuiMSNPopForm& c) { return c.OnShow; },
        [](TsuiMSNPopForm& c, rtl::TNotifyEvent e) { c.OnShow = std::move(e); });
}

void TsuiMSNPopForm::SetMessageFont(const vcl::TFont* value)
{
    // Assign copies the given font's settings into the component's own font; the caller keeps its
    // font, and Popup hands the label this copy.
    messageFont_->Assign(value);
}

void TsuiMSNPopForm::SetTitleFont(const vcl::TFont* value)
{
    titleFont_->Assign(value);
}

void TsuiMSNPopForm::Popup()
{
    // Taken before OnShow: a handler may free the component and its window with it, and the checks
    // after OnShow and after showing then return at once instead of touching form_.
    vcl::TWeakLink<TsuiMSNPopForm> self(this);
    form_->AnimateTime = animateTime_;
    form_->StayTime = stayTime_;
    form_->ClickHide = clickHide_;
    form_->lbl_title->SetCaption(title_);
    form_->lbl_title->SetFont(titleFont_.get());
    form_->lbl_text->SetCaption(messageText_);
    form_->lbl_text->SetFont(messageFont_.get());
    if (OnShow)
        OnShow(this);
    if (!self)
        return;
    if (autoPosition_) {
        // Auto position puts the window 18 pixels in from the work area's right edge, flush with
        // its bottom; a 1920x1040 work area at the origin and a 200x100 window give left 1702, top
        // 940.
        const win::RECT work = GetWorkAreaRect();
        form_->SetBounds(work.right - form_->Width() - 18, work.bottom - form_->Height(), form_->Width(),
            form_->Height());
    } else {
        // PositionX and PositionY give only the top-left corner; the window keeps its own size.
        form_->SetBounds(positionX_, positionY_, form_->Width(), form_->Height());
    }
    // Shown already: a second slide-in would start from a window in place; the stay starts over.
    if (form_->Showing())
        form_->RestartStay();
    else
        form_->SetVisible(true);
    // Making the window visible can run code that frees the component, so the timer starts only if
    // it is still there.
    if (!self)
        return;
    // Started only after the window is placed and shown; Close and the destructor turn it off.
    form_->Timer1->SetEnabled(true);
}

void TsuiMSNPopForm::Close()
{
    // The timer goes off first, so nothing it drives runs on a hidden window.
    form_->Timer1->SetEnabled(false);
    form_->Hide();
}

void TsuiMSNPopForm::ReportClick()
{
    // Handlers may be empty; each Report fires at most its one event, with this component as the
    // sender.
    if (OnClick)
        OnClick(this);
}

void TsuiMSNPopForm::ReportTitleClick()
{
    if (OnTitleClick)
        OnTitleClick(this);
}

void TsuiMSNPopForm::ReportClose()
{
    if (OnClose)
        OnClose(this);
}

void RegisterSUIMSNPopFormClasses()
{
    // The window's classes are registered as well, because the constructor creates one.
    RegisterMSNPopFormClasses();
    vcl::RegisterClasses({ TsuiMSNPopForm::StaticClass() });
}

} // namespace skin
