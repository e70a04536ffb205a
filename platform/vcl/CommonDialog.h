#pragma once

#include "platform/classes/Component.h"

#include <functional>
#include <string>

// The common dialogs (open, save, colour, font): components whose Execute shows a modal form of
// our own and answers whether the user accepted, leaving the choice in the dialog's properties.
namespace vcl {

class TCommonDialog : public TComponent {
    VCL_DECLARE_CLASS(TCommonDialog, TComponent)

    explicit TCommonDialog(TComponent* owner);
    ~TCommonDialog() override;

    // The caption of the dialog's form; empty for the dialog's own ("Open", "Save As", ...).
    const std::string& Title() const noexcept { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }

    virtual bool Execute() = 0;

    // Fired when the dialog's form is shown and when it is closed.
    TNotifyEvent OnShow;
    TNotifyEvent OnClose;

private:
    std::string title_;
};

// Plays the user of every common dialog while set (tests, hosts without a screen): it reads the
// dialog, puts the user's input on it (a file dialog's FileName as typed and FilterIndex, a
// colour dialog's Color, a font dialog's Font) and answers true for OK, false for Cancel. The
// dialog then treats that input as it treats what is typed into its form.
using TDialogResponder = std::function<bool(TCommonDialog& dialog)>;
void SetDialogResponder(TDialogResponder responder);
const TDialogResponder& DialogResponder();

} // namespace vcl
