#pragma once

#include "platform/base/Types.h"

// The standard "EDIT" window class: a single- or multi-line text field with a caret, selection
// by mouse and keys, the clipboard, undo, a limit, a password character, letter case and
// alignment, answering the EM_ messages and telling its parent EN_ notifications. It needs no
// framework object: code creates it by name and may subclass it.
namespace vcl {

void RegisterEditClass();

// The edit window's procedure (what a subclass passes on to).
win::LRESULT EditWindowProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);

} // namespace vcl
