#pragma once

#include "platform/classes/Set.h"

#include <functional>
#include <string>

// The framework's message dialog: a message box whose kind gives the caption and the icon and
// whose buttons are any set of the standard answers. Enter chooses OK (else Yes, else the first
// button); Escape and the close box choose Cancel, else No, else OK, and nothing when none of
// them is offered.
namespace vcl {

class TForm;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp
};
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

inline constexpr TMsgDlgButtons mbYesNoCancel { mbYes, mbNo, mbCancel };
inline constexpr TMsgDlgButtons mbYesNo { mbYes, mbNo };
inline constexpr TMsgDlgButtons mbOKCancel { mbOK, mbCancel };
inline constexpr TMsgDlgButtons mbAbortRetryIgnore { mbAbort, mbRetry, mbIgnore };

// The dialog, not yet shown: caption "Warning", "Error", "Information", "Confirm" (mtCustom: the
// application's title), buttons in the order of TMsgDlgBtn. The caller shows it modally and
// frees it.
TForm* CreateMessageDialog(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons);

// Shows the dialog centred on the screen and answers the modal result (mrYes, mrCancel, ...).
int MessageDlg(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext);

// Answers MessageDlg instead of showing it (tests, and hosts without a screen); empty to show
// the dialog again.
using TMessageDlgHandler
    = std::function<int(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons)>;
void SetMessageDlgHandler(TMessageDlgHandler handler);

} // namespace vcl
