/*
 * Turns a dialog kind and a set of standard buttons into message box content and builds the form
 * with CreateMessageForm. MessageDlg first asks the handler kept by Handler(), which
 * SetMessageDlgHandler replaces; only when that handler is empty does it show the built form
 * modally and free it afterwards.
 */
#include "platform/vcl/MessageDlg.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/MessageBox.h"

#include <array>

namespace vcl {

namespace {

// The handler is a function-local static, created on first use, so it can be set before any dialog
// is shown.
TMessageDlgHandler& Handler()
{
    static TMessageDlgHandler handler;
    return handler;
}

struct ButtonInfo {
    const char* caption;
    int result;
};

// In the order of TMsgDlgBtn. Help leaves the dialog open.
constexpr std::array<ButtonInfo, 11> kButtons { {
    { "&Yes", mrYes },
    { "&No", mrNo },
    { "OK", mrOk },
    { "Cancel", mrCancel },
    { "&Abort", mrAbort },
    { "&Retry", mrRetry },
    { "&Ignore", mrIgnore },
    { "&All", mrAll },
    { "N&o to All", mrNoToAll },
    { "Yes to &All", mrYesToAll },
    { "&Help", mrNone },
} };

} // namespace

TForm* CreateMessageDialog(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons)
{
    TMessageFormContent content;
    content.text = message;
    switch (type) {
    case mtWarning:
        content.caption = "Warning";
        content.icon = TMessageIcon::Warning;
        break;
    case mtError:
        content.caption = "Error";
        content.icon = TMessageIcon::Error;
        break;
    case mtInformation:
        content.caption = "Information";
        content.icon = TMessageIcon::Information;
        break;
    case mtConfirmation:
        content.caption = "Confirm";
        content.icon = TMessageIcon::Question;
        break;
    case mtCustom:
        content.caption = Application()->Title();
        break;
    }
    // When neither OK nor Yes is offered, defaultIndex keeps its 0 and the first button is the
    // default; for {mbAbort, mbRetry, mbIgnore} that is Abort.
    const TMsgDlgBtn defaultButton = buttons.Contains(mbOK) ? mbOK : mbYes;
    // When none of Cancel, No and OK is offered, escapeResult stays 0, so Escape and the close box
    // do nothing.
    const TMsgDlgBtn cancelButton = buttons.Contains(mbCancel) ? mbCancel
        : buttons.Contains(mbNo)                               ? mbNo
                                                               : mbOK;
    // Walking the enum values, not the set, puts the buttons in TMsgDlgBtn order, and the index b
    // must match kButtons' order.
    for (size_t b = 0; b < kButtons.size(); ++b) {
        const auto button = static_cast<TMsgDlgBtn>(b);
        if (!buttons.Contains(button))
            continue;
        // The index is read before the push, so it is the button's own position; for {mbOK,
        // mbCancel}, OK gets 0.
        if (button == defaultButton)
            content.defaultIndex = static_cast<int>(content.buttons.size());
        if (button == cancelButton)
            content.escapeResult = kButtons[b].result;
        content.buttons.push_back({ kButtons[b].caption, kButtons[b].result });
    }
    return CreateMessageForm(content);
}

int MessageDlg(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons, int)
{
    // A non-empty handler answers without any form being built.
    if (const TMessageDlgHandler handler = Handler())
        return handler(message, type, buttons);
    TOwned<TForm> dialog(CreateMessageDialog(message, type, buttons));
    dialog->SetPosition(poScreenCenter);
    return dialog->ShowModal();
}

void SetMessageDlgHandler(TMessageDlgHandler handler)
{
    Handler() = std::move(handler);
}

} // namespace vcl
