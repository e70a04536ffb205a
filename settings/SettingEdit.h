#pragma once

// The skinned edit of a setting row, as every entry kind makes it: owned by the row's parent,
// invisible while it is set up, in the program's style, then shown.

#include "platform/classes/WeakLink.h"
#include "skin/SUIEdit.h"

#include <functional>
#include <memory>
#include <string>

namespace settings {

class TSetting;

struct TRowEditHandlers {
    std::function<void()> onEnter;
    std::function<void()> onExit;
    std::function<void()> onEnterKey; // the Enter key (code 13)
    // The edit has taken the keyboard focus: after entering it, and also when a window that held
    // the focus meanwhile (a modal box) gives it back, where the edit is not entered again. Not
    // in an edit the focus only passes through, never entered (the focus change was refused).
    std::function<void()> onFocus;
};

// A new edit of the setting's row at (left, top), width wide, enabled or not, with the handlers
// (run as the row's handlers, RowHandler).
skin::TsuiEdit* NewRowEdit(TSetting& owner, vcl::TWinControl* parent, int left, int top, int width,
    bool enabled, const TRowEditHandlers& handlers);
// Frees the edit if it is still there and forgets it.
void FreeRowEdit(vcl::TWeakLink<skin::TsuiEdit>& edit);
// True while the user is in the edit: it holds the focus (typing or not), or it holds text the
// user typed and has not left while a modal box or another program has the keyboard (its form
// gives it the focus back then, see IsTyping).
bool IsEditing(const vcl::TWeakLink<skin::TsuiEdit>& edit);
// True while the edit holds text the user typed that has not been taken yet: it has the focus, or
// it is the enabled control its form gives the focus back to once active again (the user clicked
// the logo, a refusal box is up, another window took the keyboard).
bool IsTyping(const vcl::TWeakLink<skin::TsuiEdit>& edit);
// A refused entry, from the edit's exit handler: the edit takes the focus back and is entered
// again, so it shows its entry form of the stored value, all selected; the focus change that was
// under way is abandoned (a silent EAbort, which the message loop drops).
[[noreturn]] void RefuseExit(skin::TsuiEdit* edit);
// The edit shows text, all of it selected (entering the edit).
void ShowSelected(skin::TsuiEdit* edit, const std::string& text);

// What an entry edit does with the user's text. Each may be left empty.
struct TEntryRules {
    // Shown, all selected, as the edit is entered.
    std::function<std::string()> selectedText;
    // Takes the text as the edit is left, when the user typed there; false refuses the exit
    // (RefuseExit). An edit left as it was entered takes nothing: it shows the row's value again,
    // and so does a refused one that was disabled while the refusal was up.
    std::function<bool(const std::string&)> accept;
    // Checks the text on the Enter key (the user is told what is wrong; nothing is taken).
    std::function<bool(const std::string&)> check;
};

// One entry edit of a setting row, as the kinds that take typed values keep it: made anew with
// each layout of the page, wired to the kind's rules, gone when the row's controls go. Only the
// rules differ from kind to kind; the edit's handlers hold them, so a setting whose row is not
// shown keeps no more than the link. User-interface thread.
class TRowEdit {
public:
    TRowEdit() = default;
    TRowEdit(const TRowEdit&) = delete;
    TRowEdit& operator=(const TRowEdit&) = delete;

    // Frees the edit there is and makes a new one of the owner's row (NewRowEdit) that follows
    // the rules.
    skin::TsuiEdit* Create(TSetting& owner, vcl::TWinControl* parent, int left, int top, int width,
        bool enabled, TEntryRules rules);
    void Free() { FreeRowEdit(link_); }
    skin::TsuiEdit* Get() const noexcept { return link_.Get(); }
    // True while the user is in the edit (settings::IsEditing): the page keeps it when laid out
    // again.
    bool IsEditing() const { return settings::IsEditing(link_); }
    // True while it holds text the user typed that has not been taken (settings::IsTyping).
    bool IsTyping() const { return settings::IsTyping(link_); }
    // Takes what the user typed and has not left yet, as leaving the edit would (the rules'
    // accept), for an edit about to go without losing the focus first. A refusal is shown but
    // changes nothing.
    void CommitPendingEntry();
    // Enables or disables the edit; readOnlyToo makes a disabled edit read-only as well. An edit
    // disabled while the user is in it loses the focus without being left: it shows the row's
    // value as any edit not in use does (the row's ShowValue, full), and what was typed there
    // goes, as the row takes no input now.
    void SetEnabled(bool enabled, bool readOnlyToo = true);
    // Shows the row's value. What the user is typing stays (IsTyping: also while a modal box or
    // another program has the keyboard); an edit that has the focus but was not typed into shows
    // the value as entering it does (the rules' selectedText, all selected), so that it follows
    // every read until the user types. An edit that gets the focus back (a modal box closed)
    // after a read showed the value there in full shows it so again as well.
    void SetText(const std::string& text);

private:
    // The edit has the focus and nothing typed: it shows the rules' selectedText, all selected,
    // unless it shows that already (the caret and the selection stay where the user put them).
    void ShowEntry(skin::TsuiEdit& edit, const std::string& text) const;

    vcl::TWeakLink<skin::TsuiEdit> link_;
    std::shared_ptr<const TEntryRules> rules_;
    TSetting* owner_ = nullptr;
};

} // namespace settings
