#pragma once

// A modal dialog as a command opens it, for tests of where the keys typed ahead of it go: an edit
// that takes what is typed, an OK button that Enter clicks (the default) and a cancel button that
// Esc clicks. The focus starts in the edit, or on the OK button, which Space then presses.

#include "platform/base/VirtualKeys.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/MessageDlg.h"
#include "platform/vcl/Screen.h"
#include "platform/win/DisplayInput.h"
#include "platform/win/Timers.h"

#include <functional>
#include <string>
#include <vector>

namespace vcltest {

enum class TypedAheadFocus { Edit, OkButton };

struct TypedAheadDialogRun {
    std::string typed; // what the edit holds when the dialog closes
    // mrOk by Enter or the OK button, mrCancel by Esc; mrAbort when the keys did not close it.
    vcl::TModalResult result = vcl::mrNone;
};

// A thread timer, which comes after the input queued so far: it ends a modal form that input
// did not close, so that a test never hangs.
inline void EndModalFormsLeftOpen()
{
    win::SetTimer(win::HWND(), 0, 0, [](win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
        win::KillTimer(win::HWND(), id);
        for (int i = 0; vcl::Screen() && i < vcl::Screen()->FormCount(); ++i)
            if (vcl::TCustomForm* form = vcl::Screen()->Forms(i); form->FormState().Contains(vcl::fsModal))
                form->SetModalResult(vcl::mrAbort);
    });
}

// Shows the dialog modally until the keys queued so far close it.
inline TypedAheadDialogRun RunTypedAheadDialog(
    vcl::TComponent* owner, TypedAheadFocus focus = TypedAheadFocus::Edit)
{
    auto* dialog = vcl::Create<vcl::TForm>(owner);
    dialog->SetBounds(50, 50, 200, 120);
    auto* name = vcl::Create<vcl::TEdit>(dialog);
    name->SetParent(dialog);
    name->SetBounds(10, 10, 100, 21);
    auto* ok = vcl::Create<vcl::TButton>(dialog);
    ok->SetParent(dialog);
    ok->SetBounds(10, 50, 75, 25);
    ok->SetDefault(true);
    ok->SetModalResult(vcl::mrOk);
    auto* close = vcl::Create<vcl::TButton>(dialog);
    close->SetParent(dialog);
    close->SetBounds(95, 50, 75, 25);
    close->SetCancel(true);
    close->SetModalResult(vcl::mrCancel);
    if (focus == TypedAheadFocus::Edit)
        dialog->SetActiveControl(name);
    else
        dialog->SetActiveControl(ok);
    EndModalFormsLeftOpen();
    TypedAheadDialogRun run;
    run.result = dialog->ShowModal();
    run.typed = name->Text();
    vcl::Free(dialog);
    return run;
}

// Shows a message box with OK and Cancel until the keys queued so far answer it: mrOk, mrCancel,
// or mrAbort when they did not.
inline int RunTypedAheadMessageBox()
{
    EndModalFormsLeftOpen();
    return vcl::MessageDlg("Export the readings?", vcl::mtConfirmation, vcl::mbOKCancel, 0);
}

// What a command opens, in the tests of keys typed ahead of it.
enum class TypedAheadModal { Dialog, MessageBox };

inline const char* NameOf(TypedAheadModal kind)
{
    return kind == TypedAheadModal::Dialog ? "dialog" : "message box";
}

// The dialog with the focus on OK, or the message box, shown until the keys queued so far answer
// it: mrOk, mrCancel, or mrAbort when they did not.
inline int RunTypedAheadModal(TypedAheadModal kind, vcl::TComponent* owner)
{
    return kind == TypedAheadModal::Dialog ? RunTypedAheadDialog(owner, TypedAheadFocus::OkButton).result
                                           : RunTypedAheadMessageBox();
}

// A key that answers both: Enter the default OK, Space the focused OK, Esc Cancel.
struct TypedAheadAnswer {
    const char* name;
    int key;
    // Space presses a button on its release; Enter and Esc answer on the press, and the key is
    // still down when the loop returns.
    bool releasedInTheLoop;
    vcl::TModalResult result;
};

inline constexpr TypedAheadAnswer kTypedAheadAnswers[] = {
    { "Return", win::VK_RETURN, false, vcl::mrOk },
    { "Space", win::VK_SPACE, true, vcl::mrOk },
    { "Escape", win::VK_ESCAPE, false, vcl::mrCancel },
};

// A way of pressing a command that runs the loop: a mouse click, a key with what leads to it.
struct TypedAheadPress {
    const char* name;
    bool mouse;
    // Typed and taken one by one, up to the event that runs the command.
    std::function<void()> lead;
    std::function<void()> command;
    // Let go of while the command's loop runs, ahead of the answer.
    std::vector<int> releases;
};

// Queues what the loop takes of the answer; the caller lets go of a key still down afterwards.
inline void TypeAnswerAhead(const TypedAheadAnswer& answer)
{
    win::InputKey(answer.key, true);
    if (answer.releasedInTheLoop)
        win::InputKey(answer.key, false);
}

} // namespace vcltest
