#pragma once

// The skinned edit of a setting row, as every entry kind makes it: owned by the row's parent,
// invisible while it is set up, in the program's style, then shown.

#include "platform/classes/WeakLink.h"
#include "skin/SUIEdit.h"

#include <functional>

namespace settings {

struct TRowEditHandlers {
    std::function<void()> onEnter;
    std::function<void()> onExit;
    std::function<void()> onEnterKey; // the Enter key (code 13)
};

// A new edit at (left, top), width wide, enabled or not, with the handlers.
skin::TsuiEdit* NewRowEdit(vcl::TWinControl* parent, int left, int top, int width, bool enabled,
    const TRowEditHandlers& handlers);
// Frees the edit if it is still there and forgets it.
void FreeRowEdit(vcl::TWeakLink<skin::TsuiEdit>& edit);
// True while the edit holds the focus (the user is typing into it).
bool IsEditing(const vcl::TWeakLink<skin::TsuiEdit>& edit);
// A refused entry, from the edit's exit handler: the edit keeps its text, all of it selected, and
// takes the focus back; the focus change that was under way is abandoned (a silent EAbort, which
// the message loop drops).
[[noreturn]] void RefuseExit(skin::TsuiEdit* edit);
// The edit shows text, all of it selected (entering the edit).
void ShowSelected(skin::TsuiEdit* edit, const std::string& text);

} // namespace settings
