#include "platform/vcl/MessageBox.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Edge.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ClassFactory.h"
#include "platform/vcl/Form.h"
#include "platform/win/Input.h"
#include "platform/win/Sound.h"
#include "platform/win/VirtualKeys.h"

#include <algorithm>
#include <vector>

namespace vcl {

namespace {

struct ButtonSpec {
    const char* caption;
    int answer;
};

// A push button of the box: drawn flat in the system colours, it ends the
// dialog.
class TBoxButton : public TCustomControl {
    VCL_DECLARE_CLASS(TBoxButton, TCustomControl)
    explicit TBoxButton(TComponent* owner)
        : TCustomControl(owner)
    {
        SetTabStop(true);
    }
    int answer = IDOK;
    bool isDefault = false;
    bool isCancel = false;
    void Click() override
    {
        if (TCustomForm* form = GetParentForm())
            form->SetModalResult(answer);
    }
    void Dispatch(TMessage& m) override
    {
        if (m.Msg == CM_DIALOGKEY
            && ((m.WParam == win::VK_RETURN && EnterIsMine()) || (m.WParam == win::VK_ESCAPE && isCancel))) {
            Click();
            m.Result = 1;
            return;
        }
        if (m.Msg == win::WM_GETDLGCODE) {
            m.Result = 0;
            return;
        }
        TCustomControl::Dispatch(m);
    }

protected:
    // Enter is for the focused button, or for the default one while no button has
    // the focus.
    bool EnterIsMine() const
    {
        if (Focused())
            return true;
        return isDefault && !dynamic_cast<TBoxButton*>(TWinControl::FindControl(win::GetFocus()));
    }
    void Paint() override
    {
        win::RECT r = ClientRect();
        win::DrawFrameControl(Canvas()->Handle(), &r, win::DFC_BUTTON, win::DFCS_BUTTONPUSH);
        const std::string text = Caption();
        win::SetBkMode(Canvas()->Handle(), win::TRANSPARENT);
        win::DrawText(Canvas()->Handle(), text, static_cast<int>(text.size()), &r,
            win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE);
    }
};

class TMessageForm : public TForm {
    VCL_DECLARE_CLASS(TMessageForm, TForm)
    using TForm::TForm;
    std::string message;

protected:
    void Paint() override
    {
        win::RECT r { 12, 12, ClientWidth() - 12, ClientHeight() - 48 };
        win::SetBkMode(Canvas()->Handle(), win::TRANSPARENT);
        win::DrawText(Canvas()->Handle(), message, static_cast<int>(message.size()), &r,
            win::DT_LEFT | win::DT_WORDBREAK | win::DT_NOPREFIX);
    }
};

VCL_IMPLEMENT_CLASS(TBoxButton)
VCL_IMPLEMENT_CLASS(TMessageForm)

std::vector<ButtonSpec> ButtonsFor(unsigned flags)
{
    switch (flags & 0x0F) {
    case 1:
        return { { "OK", IDOK }, { "Cancel", IDCANCEL } };
    case 2:
        return { { "&Abort", IDABORT }, { "&Retry", IDRETRY }, { "&Ignore", IDIGNORE } };
    case 3:
        return { { "&Yes", IDYES }, { "&No", IDNO }, { "Cancel", IDCANCEL } };
    case 4:
        return { { "&Yes", IDYES }, { "&No", IDNO } };
    case 5:
        return { { "&Retry", IDRETRY }, { "Cancel", IDCANCEL } };
    default:
        return { { "OK", IDOK } };
    }
}

} // namespace

int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags)
{
    TMessageForm* form = Create<TMessageForm>(nullptr);
    TOwned<TMessageForm> owner(form);
    form->SetBorderStyle(bsDialog);
    form->SetPosition(poScreenCenter);
    form->SetCaption(caption);
    form->message = text;
    const std::vector<ButtonSpec> buttons = ButtonsFor(flags);
    const int defaultIndex
        = std::min(static_cast<int>((flags >> 8) & 0x0F), static_cast<int>(buttons.size()) - 1);
    const int width = std::max(300, static_cast<int>(buttons.size()) * 83 + 16);
    form->SetClientWidth(width);
    form->SetClientHeight(110);
    int x = width - static_cast<int>(buttons.size()) * 83 - 4;
    TBoxButton* first = nullptr;
    for (size_t i = 0; i < buttons.size(); ++i) {
        TBoxButton* b = Create<TBoxButton>(form);
        b->SetBounds(x, 110 - 37, 75, 25);
        b->SetCaption(buttons[i].caption);
        b->answer = buttons[i].answer;
        b->isDefault = static_cast<int>(i) == defaultIndex;
        b->isCancel = buttons[i].answer == IDCANCEL || buttons.size() == 1 || buttons[i].answer == IDNO;
        b->SetParent(form);
        if (b->isDefault)
            first = b;
        x += 83;
    }
    if (first)
        form->SetActiveControl(first);
    win::MessageBeep(flags & 0xF0);
    const int answer = form->ShowModal();
    return answer == mrNone ? IDCANCEL : answer;
}

} // namespace vcl
