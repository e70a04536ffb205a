#pragma once

// A modal dialog as a command opens it, for tests of where the keys typed ahead of it go: an edit
// that has the focus and takes what is typed, and a cancel button that Esc clicks.

#include "platform/classes/Create.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/win/Timers.h"

#include <string>

namespace vcltest {

struct TypedAheadDialogRun {
    std::string typed; // what the edit holds when the dialog closes
    vcl::TModalResult result = vcl::mrNone; // mrCancel by Esc; mrAbort when the keys did not close it
};

// Shows the dialog modally until the keys queued so far close it. A thread timer comes after
// them: it ends a dialog they did not close, so that a test never hangs.
inline TypedAheadDialogRun RunTypedAheadDialog(vcl::TComponent* owner)
{
    auto* dialog = vcl::Create<vcl::TForm>(owner);
    dialog->SetBounds(50, 50, 200, 120);
    auto* name = vcl::Create<vcl::TEdit>(dialog);
    name->SetParent(dialog);
    name->SetBounds(10, 10, 100, 21);
    auto* close = vcl::Create<vcl::TButton>(dialog);
    close->SetParent(dialog);
    close->SetBounds(10, 50, 75, 25);
    close->SetCancel(true);
    close->SetModalResult(vcl::mrCancel);
    dialog->SetActiveControl(name);
    static vcl::TForm* open;
    open = dialog;
    win::SetTimer(win::HWND(), 0, 0, [](win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
        win::KillTimer(win::HWND(), id);
        if (open)
            open->SetModalResult(vcl::mrAbort);
    });
    TypedAheadDialogRun run;
    run.result = dialog->ShowModal();
    open = nullptr;
    run.typed = name->Text();
    vcl::Free(dialog);
    return run;
}

} // namespace vcltest
