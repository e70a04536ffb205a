#pragma once

// The thread's caret. It is not drawn; what happens to it is kept for tests (and a display
// may show it from there).

#include "platform/base/Types.h"

namespace win {

BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL ShowCaret(HWND hwnd); // hwnd null: the caret's window
BOOL HideCaret(HWND hwnd); // hides nest: each HideCaret needs its ShowCaret
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(POINT* point);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT milliseconds);

struct CaretState {
    HWND hwnd;
    POINT pos;
    SIZE size;
    bool visible = false; // created and shown (hide count 0)
};
CaretState GetCaretState();

} // namespace win
