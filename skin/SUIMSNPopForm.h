#pragma once

// A notification above the task bar: Popup shows a small window with a title and a message at
// the bottom right corner of the work area (or where PositionX and PositionY say), slid up from
// below; it stays StayTime milliseconds and slides away again. Clicks on the window, on its title
// and on its close glyph are reported as events, always with this component as the sender.
//
// Any handler may free the component; the window then goes with it and nothing more runs on
// either. Freeing the component while its window shows stops the timer and fires no event.
// Popup while the window shows starts the stay time over and changes the texts in place.
//
// Callers: forms, on the user-interface thread only.

#include "platform/classes/Component.h"
#include "platform/classes/Create.h"
#include "platform/classes/Events.h"

#include <string>

namespace vcl {
class TFont;
} // namespace vcl

namespace skin {

class TfrmMSNPopForm;

class TsuiMSNPopForm : public vcl::TComponent {
    VCL_DECLARE_CLASS(TsuiMSNPopForm, vcl::TComponent)

    explicit TsuiMSNPopForm(vcl::TComponent* owner);
    ~TsuiMSNPopForm() override;
    static void Publish(vcl::TPublisher<TsuiMSNPopForm>& p);

    // OnShow, then the window shows (or, while it shows, takes the new texts and stays again).
    void Popup();
    // The window slides away (OnClose follows); nothing happens while it is hidden.
    void Close();

    int AnimateTime() const noexcept { return animateTime_; }
    void SetAnimateTime(int value) { animateTime_ = value; }
    int StayTime() const noexcept { return stayTime_; }
    void SetStayTime(int value) { stayTime_ = value; }
    int PositionX() const noexcept { return positionX_; }
    void SetPositionX(int value) { positionX_ = value; }
    int PositionY() const noexcept { return positionY_; }
    void SetPositionY(int value) { positionY_ = value; }
    bool AutoPosition() const noexcept { return autoPosition_; }
    void SetAutoPosition(bool value) { autoPosition_ = value; }
    bool ClickHide() const noexcept { return clickHide_; }
    void SetClickHide(bool value) { clickHide_ = value; }
    const std::string& Title() const noexcept { return title_; }
    void SetTitle(const std::string& value) { title_ = value; }
    const std::string& MessageText() const noexcept { return messageText_; }
    void SetMessageText(const std::string& value) { messageText_ = value; }
    vcl::TFont* MessageFont() const { return messageFont_.get(); }
    void SetMessageFont(const vcl::TFont* value);
    vcl::TFont* TitleFont() const { return titleFont_.get(); }
    void SetTitleFont(const vcl::TFont* value);

    // The window, for tests and for code that wants to look at it.
    TfrmMSNPopForm* Form() const noexcept { return form_; }

    rtl::TNotifyEvent OnTitleClick;
    rtl::TNotifyEvent OnClick;
    rtl::TNotifyEvent OnClose;
    rtl::TNotifyEvent OnShow;

private:
    // Each reports one event, if the component is still there.
    void ReportClick();
    void ReportTitleClick();
    void ReportClose();

    TfrmMSNPopForm* form_ = nullptr; // owned (a component of this one)
    int animateTime_ = 400;
    int stayTime_ = 2000;
    int positionX_ = 0;
    int positionY_ = 0;
    bool autoPosition_ = true;
    bool clickHide_ = false;
    std::string title_;
    std::string messageText_;
    vcl::TOwned<vcl::TFont> messageFont_;
    vcl::TOwned<vcl::TFont> titleFont_;
};

// Makes the component and its window known to form resources.
void RegisterSUIMSNPopFormClasses();

} // namespace skin
