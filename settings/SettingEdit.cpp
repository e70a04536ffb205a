#include "settings/SettingEdit.h"

#include "platform/classes/Create.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Form.h"
#include "platform/win/Messages.h"
#include "settings/Setting.h"

#include <memory>
#include <utility>

namespace settings {

namespace {

constexpr uint16_t kEnterKey = 13;

// An edit that takes no input shows so in its face, as the classic field does, not only in its
// grey text: an empty one (a name) would look ready for typing.
void ShowEnabled(skin::TsuiEdit& edit, bool enabled)
{
    edit.SetEnabled(enabled);
    edit.SetColor(enabled ? vcl::clWindow : vcl::clBtnFace);
}

} // namespace

skin::TsuiEdit* NewRowEdit(TSetting& owner, vcl::TWinControl* parent, int left, int top, int width,
    bool enabled, const TRowEditHandlers& handlers)
{
    auto* edit = vcl::Create<skin::TsuiEdit>(parent);
    edit->SetVisible(false);
    edit->SetParent(parent);
    edit->SetLeft(left);
    edit->SetTop(top);
    edit->SetUIStyle(skin::WinXP);
    // Only an edit that was entered is left: when a refused entry takes the focus back while the
    // focus was on its way to another edit, that edit is told it is left without ever having been
    // entered (and shows its value in the long form, which is no entry).
    auto entered = std::make_shared<bool>(false);
    edit->OnEnter = RowHandler(owner, [entered, f = handlers.onEnter](rtl::TObject*) {
        *entered = true;
        if (f)
            f();
    });
    // A refusal waits in a message box, in whose loop the re-read's timer runs: the row counts as
    // in use until the handler has returned, so the edit stays.
    edit->OnExit = RowHandler(owner, [entered, f = handlers.onExit](rtl::TObject*) {
        if (!*entered)
            return;
        *entered = false;
        if (f)
            f();
    });
    if (handlers.onFocus) {
        // After the edit's own handling of the message, which enters the edit when the focus
        // comes from another control of the form. An edit the focus only passes through is not
        // entered: when a refusal box closes, the form gives the focus to the edit the user was
        // heading for before the refused edit takes it back. The hook is copied before the call:
        // it stays alive whatever the handling does to the edit.
        struct FocusHook {
            std::function<void(vcl::TMessage&)> inner;
            std::function<void()> onFocus;
            std::shared_ptr<const bool> entered;
        };
        auto hook = std::make_shared<const FocusHook>(
            FocusHook { edit->WindowProc, RowHandler(owner, [f = handlers.onFocus] { f(); }), entered });
        edit->WindowProc = [hook](vcl::TMessage& m) {
            const std::shared_ptr<const FocusHook> keep = hook;
            keep->inner(m);
            if (m.Msg == win::WM_SETFOCUS && *keep->entered)
                keep->onFocus();
        };
    }
    if (handlers.onEnterKey) {
        edit->OnKeyDown
            = RowHandler(owner, [f = handlers.onEnterKey](rtl::TObject*, uint16_t& key, vcl::TShiftState) {
                  if (key == kEnterKey)
                      f();
              });
    }
    edit->SetVisible(true);
    edit->SetWidth(width);
    ShowEnabled(*edit, enabled);
    return edit;
}

void FreeRowEdit(vcl::TWeakLink<skin::TsuiEdit>& edit)
{
    skin::TsuiEdit* doomed = edit.Get();
    edit.Reset();
    if (doomed)
        vcl::Free(doomed);
}

bool IsEditing(const vcl::TWeakLink<skin::TsuiEdit>& edit)
{
    const skin::TsuiEdit* e = edit.Get();
    if (!e || !e->HandleAllocated())
        return false;
    if (e->Focused())
        return true;
    // A modal box or another program has the keyboard now. The form keeps the control the user
    // was in and gives it the focus back once it is active again: text typed there and not taken
    // is still the user's entry, and nothing may replace it meanwhile. An edit disabled since
    // takes no input: its text goes as the row's input does.
    const vcl::TCustomForm* form = e->GetParentForm();
    return form && form->ActiveControl() == e && e->Enabled() && e->Modified();
}

bool IsTyping(const vcl::TWeakLink<skin::TsuiEdit>& edit)
{
    return IsEditing(edit) && edit.Get()->Modified();
}

void RefuseExit(skin::TsuiEdit* edit)
{
    if (edit) {
        edit->SelectAll();
        if (edit->CanFocus())
            edit->SetFocus();
    }
    throw rtl::EAbort("Entry refused");
}

void ShowSelected(skin::TsuiEdit* edit, const std::string& text)
{
    if (!edit)
        return;
    edit->SetText(text);
    edit->SelectAll();
}

skin::TsuiEdit* TRowEdit::Create(
    TSetting& owner, vcl::TWinControl* parent, int left, int top, int width, bool enabled, TEntryRules rules)
{
    FreeRowEdit(link_);
    // The handlers look the edit up when they run: a refused exit may outlive a layout.
    const auto r = std::make_shared<const TEntryRules>(std::move(rules));
    rules_ = r;
    TRowEditHandlers handlers;
    owner_ = &owner;
    if (r->selectedText) {
        handlers.onEnter = [this, r] { ShowSelected(Get(), r->selectedText()); };
        handlers.onFocus = [this] {
            skin::TsuiEdit* edit = Get();
            if (edit && edit->Enabled() && IsEditing() && !edit->Modified())
                ShowEntry(*edit, edit->Text());
        };
    }
    if (r->accept)
        handlers.onExit = [this, r, row = &owner] {
            skin::TsuiEdit* edit = Get();
            if (!edit)
                return;
            // Not typed into: the edit has followed every read, and taking its text back could
            // only store a value the unit no longer holds, or one rounded by the display unit.
            if (!edit->Modified()) {
                row->ShowValue(true);
                return;
            }
            if (r->accept(edit->Text()))
                return;
            // The row stopped taking input while the refusal was up (the unit stopped answering):
            // the entry goes, as it does from an edit disabled while the user is in it, and the
            // edit shows the row's value as the rest of the page. It was not in use when it was
            // disabled, as the focus had already moved on. That move is abandoned all the same:
            // where it was heading takes no input either.
            if (skin::TsuiEdit* now = Get(); now && !now->Enabled())
                row->ShowValue(true);
            RefuseExit(Get());
        };
    if (r->check)
        handlers.onEnterKey = [this, r] {
            if (skin::TsuiEdit* edit = Get())
                r->check(edit->Text());
        };
    skin::TsuiEdit* edit = NewRowEdit(owner, parent, left, top, width, enabled, handlers);
    link_ = edit;
    return edit;
}

void TRowEdit::CommitPendingEntry()
{
    if (IsTyping() && rules_ && rules_->accept)
        rules_->accept(Get()->Text());
}

void TRowEdit::SetEnabled(bool enabled, bool readOnlyToo)
{
    skin::TsuiEdit* edit = Get();
    if (!edit)
        return;
    const bool left = !enabled && IsEditing();
    if (readOnlyToo)
        edit->SetReadOnly(!enabled);
    ShowEnabled(*edit, enabled);
    // The focus went with the input: nothing leaves the edit, whose text would stay the entry's.
    if (left && owner_ && !IsEditing())
        owner_->ShowValue(true);
}

void TRowEdit::SetText(const std::string& text)
{
    skin::TsuiEdit* edit = Get();
    if (!edit)
        return;
    if (!IsEditing()) {
        edit->SetText(text);
        return;
    }
    if (!edit->Modified())
        ShowEntry(*edit, text);
}

void TRowEdit::ShowEntry(skin::TsuiEdit& edit, const std::string& text) const
{
    const std::string entry = rules_ && rules_->selectedText ? rules_->selectedText() : text;
    if (edit.Text() != entry)
        ShowSelected(&edit, entry);
}

} // namespace settings
