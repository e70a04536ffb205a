/*
 * Keeps one caret record, a function-local static reached through State(), and every call reads or
 * changes it under Lock. CreateCaret, DestroyCaret and DestroyCaretOf replace the record with a
 * fresh one but carry the blink time across, so the blink setting outlives each caret; only
 * ResetCaret puts it back to 530. GetCaretState reports the caret visible only while a window owns
 * it and the hide count is zero.
 */
#include "platform/win/Caret.h"

#include "platform/win/WindowSystem.h"

namespace win {

using namespace detail;

namespace {

struct Caret {
    HWND hwnd;
    POINT pos;
    SIZE size;
    // ShowCaret lowers this no further than zero, so extra shows are not saved up against later
    // hides.
    int hideCount = 1; // a new caret is hidden
    UINT blinkTime = 530;
};

Caret& State()
{
    static Caret caret;
    return caret;
}

} // namespace

BOOL CreateCaret(HWND hwnd, HBITMAP, int width, int height)
{
    if (Check(hwnd) != Access::Ok)
        return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
    Lock lock;
    Caret& c = State();
    const UINT blink = c.blinkTime;
    c = Caret();
    c.blinkTime = blink;
    c.hwnd = hwnd;
    // A zero or negative size becomes 1, so a 0 by 16 caret is kept as 1 by 16.
    c.size = { width > 0 ? width : 1, height > 0 ? height : 1 };
    return TRUE;
}

BOOL DestroyCaret()
{
    Lock lock;
    Caret& c = State();
    if (!c.hwnd)
        return FALSE;
    const UINT blink = c.blinkTime;
    c = Caret();
    c.blinkTime = blink;
    return TRUE;
}

BOOL ShowCaret(HWND hwnd)
{
    Lock lock;
    Caret& c = State();
    // A null hwnd means the caret's own window; naming any other window fails.
    if (!c.hwnd || (hwnd && hwnd != c.hwnd))
        return FALSE;
    // Two ShowCarets after CreateCaret leave the count at 0, and one HideCaret then hides it
    // again.
    if (c.hideCount > 0)
        --c.hideCount;
    return TRUE;
}

BOOL HideCaret(HWND hwnd)
{
    Lock lock;
    Caret& c = State();
    if (!c.hwnd || (hwnd && hwnd != c.hwnd))
        return FALSE;
    ++c.hideCount;
    return TRUE;
}

BOOL SetCaretPos(int x, int y)
{
    Lock lock;
    Caret& c = State();
    if (!c.hwnd)
        return FALSE;
    c.pos = { x, y };
    return TRUE;
}

BOOL GetCaretPos(POINT* point)
{
    if (!point)
        return FALSE;
    Lock lock;
    *point = State().pos;
    return TRUE;
}

UINT GetCaretBlinkTime()
{
    Lock lock;
    return State().blinkTime;
}

BOOL SetCaretBlinkTime(UINT milliseconds)
{
    Lock lock;
    State().blinkTime = milliseconds;
    return TRUE;
}

CaretState GetCaretState()
{
    Lock lock;
    const Caret& c = State();
    return { c.hwnd, c.pos, c.size, c.hwnd && c.hideCount == 0 };
}

namespace detail {

void ResetCaret()
{
    Lock lock;
    State() = Caret();
}

void DestroyCaretOf(HWND hwnd)
{
    Lock lock;
    if (State().hwnd == hwnd) {
        const UINT blink = State().blinkTime;
        State() = Caret();
        State().blinkTime = blink;
    }
}

} // namespace detail

} // namespace win
