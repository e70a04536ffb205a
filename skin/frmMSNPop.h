#pragma once

// The notification window that TsuiMSNPopForm shows: a borderless, topmost pop-up read from the
// form resource of its class, with a title and a message on the "MSNPOPFORM" background. It
// slides up when shown and down when hidden, hides itself once its stay time has passed (on the
// window system's tick count), on a click when told to, and at once on its close glyph.
//
// The window reaches the component that owns it only through the events the component sets, and
// those hold weak links: a handler may free the component (and with it this window) and nothing
// runs on either afterwards.
//
// Callers: TsuiMSNPopForm, on the user-interface thread only.

#include "platform/vcl/Form.h"
#include "platform/base/Types.h"

#include <cstdint>

namespace vcl {
class TBitmap;
class TLabel;
class TTimer;
} // namespace vcl

namespace skin {

class TfrmMSNPopForm : public vcl::TForm {
    VCL_DECLARE_CLASS(TfrmMSNPopForm, vcl::TForm)

    explicit TfrmMSNPopForm(vcl::TComponent* owner);
    ~TfrmMSNPopForm() override;
    // Raises rtl::Exception when the form resource did not give the timer and both labels.
    void AfterConstruction() override;
    static void Publish(vcl::TPublisher<TfrmMSNPopForm>& p);

    // The form resource's handlers.
    void FormCreate(rtl::TObject* sender);
    void FormDestroy(rtl::TObject* sender);
    // Topmost without being activated, slid in, then the stay time starts.
    void FormShow(rtl::TObject* sender);
    // Slid out (hidden at once after the close glyph), then the close event.
    void FormHide(rtl::TObject* sender);
    // Hides the window once the stay time has passed or the tick count went back.
    void Timer1Timer(rtl::TObject* sender);
    // Reports the click, then hides the window when click-hide is on.
    void FormClick(rtl::TObject* sender);
    // The close glyph of the background (x 162 to 175, y 6 to 19) hides the window at once.
    void FormMouseDown(rtl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);

    vcl::TTimer* Timer1 = nullptr;
    vcl::TLabel* lbl_title = nullptr;
    vcl::TLabel* lbl_text = nullptr;

    // Copied from the component by Popup.
    int AnimateTime = 0;
    int StayTime = 0;
    bool ClickHide = false;

    // Fired after the window hid; the component reports it as its OnClose.
    rtl::TNotifyEvent OnPopClose;
    // Fired on a click on the window itself; the component reports it as its OnClick.
    rtl::TNotifyEvent OnPopClick;

    // The tick count the stay time runs from.
    win::DWORD ShowTime() const noexcept { return showTime_; }
    // Shown again while showing: the stay time starts over and the texts repaint in place.
    void RestartStay();
    vcl::TBitmap* Background() const { return background_.get(); }

    // Shows the window without activating it (a notification takes no focus from the window the
    // user works in); hides it as every form hides.
    void SetVisible(bool visible) override;
    void Dispatch(vcl::TMessage& message) override;

protected:
    void CreateParams(vcl::TCreateParams& params) override;
    void Paint() override;

private:
    // Topmost, without moving, sizing or activating the window.
    void StayOnTop();

    vcl::TOwned<vcl::TBitmap> background_;
    win::DWORD showTime_ = 0;
    bool closeGlyph_ = false;
};

// Makes the window and the classes its form resource names known to form resources.
void RegisterMSNPopFormClasses();

} // namespace skin
