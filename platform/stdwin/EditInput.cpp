/*
 * Turns keyboard, mouse, clipboard and scroll-bar input into changes of an EditState's selection,
 * text and view. Keys and characters either work out a target position through buffer_ and layout_
 * and end in SetSel, or edit buffer_ and report through Changed and Notify. A mouse selection runs
 * from MouseDown, which captures the mouse and sets selecting_, through MouseMove and the
 * kDragTimer ticks of DragTick, to MouseUp or StopSelecting. A notified handler or a focus change
 * may destroy the window. Handlers that notify or take focus therefore save hwnd_ first and check
 * Find with it before going on.
 */
#include "platform/stdwin/EditState.h"

#include "platform/rtl/Utf8.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Input.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/Sound.h"
#include "platform/win/Timers.h"
#include "platform/base/VirtualKeys.h"

#include <algorithm>

namespace vcl {

using namespace win;

namespace {

bool KeyDownNow(int vk)
{
    // The high bit of GetKeyState is set while the key is down, as of the message being handled.
    return (GetKeyState(vk) & 0x8000) != 0;
}

} // namespace

// ---- input

void EditState::KeyDown(int vk)
{
    const bool shift = KeyDownNow(VK_SHIFT);
    const bool ctrl = KeyDownNow(VK_CONTROL);
    const size_t caret = buffer_.Caret();
    size_t to = caret;
    switch (vk) {
    case VK_LEFT:
        // With a selection and no Shift, Left goes to the selection's start and Right to its end,
        // without a further step.
        if (!shift && buffer_.HasSelection())
            to = buffer_.SelStart();
        else
            to = ctrl ? buffer_.PrevWord(caret) : buffer_.Prev(caret);
        break;
    case VK_RIGHT:
        if (!shift && buffer_.HasSelection())
            to = buffer_.SelEnd();
        else
            to = ctrl ? buffer_.NextWord(caret) : buffer_.Next(caret);
        break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
        // A single line has no rows, so Up and Page Up act as Left, and Down and Page Down act as
        // Right.
        if (!MultiLine()) {
            if (vk == VK_UP || vk == VK_PRIOR)
                to = buffer_.Prev(caret);
            else
                to = buffer_.Next(caret);
            break;
        }
        const int step = (vk == VK_UP || vk == VK_DOWN) ? 1 : VisibleLines();
        const int dir = (vk == VK_UP || vk == VK_PRIOR) ? -1 : 1;
        const int line = layout_.LineOf(caret);
        // Page keys move by the visible row count, and the target row stays within the text.
        const int target = std::clamp(line + dir * step, 0, layout_.LineCount() - 1);
        // Page keys also scroll the view first, and the y below is measured from topLine_ after
        // that. Example: target 12, topLine_ 10 and lineHeight_ 16 give rect_.top + 32.
        if (vk == VK_PRIOR || vk == VK_NEXT)
            ScrollTo(topLine_ + dir * step, xOffset_);
        const POINT p = PosToPoint(caret);
        // The caret's x is kept, so the new position is where PointToPos finds that x on the
        // target row.
        to = PointToPos({ p.x, rect_.top + (target - topLine_) * lineHeight_ });
        break;
    }
    case VK_HOME:
        // With Ctrl, or in a single line, Home goes to the text's start; otherwise it goes to the
        // start of the caret's layout line.
        to = (ctrl || !MultiLine()) ? 0 : layout_.Lines()[static_cast<size_t>(layout_.LineOf(caret))].start;
        break;
    case VK_END:
        to = (ctrl || !MultiLine()) ? buffer_.Length()
                                    : layout_.Lines()[static_cast<size_t>(layout_.LineOf(caret))].end;
        break;
    case VK_DELETE:
        // Shift+Delete is Cut. These cases return before SetSel because an edit places the caret
        // itself.
        if (shift)
            Cut();
        else if (ReadOnly())
            MessageBeep(0);
        else if (buffer_.DeleteForward())
            Changed();
        return;
    case VK_INSERT:
        if (ctrl)
            Copy();
        else if (shift)
            Paste();
        return;
    default:
        return;
    }
    // With Shift the anchor stays and the selection grows to the new position; otherwise both ends
    // meet there.
    SetSel(shift ? buffer_.Anchor() : to, to);
}

void EditState::Char(char32_t ch)
{
    const bool ctrl = KeyDownNow(VK_CONTROL);
    switch (ch) {
    case 0x01: // Ctrl+A
        SetSel(0, buffer_.Length());
        return;
    case 0x03: // Ctrl+C
        Copy();
        return;
    case 0x16: // Ctrl+V
        Paste();
        return;
    case 0x18: // Ctrl+X
        Cut();
        return;
    case 0x1A: // Ctrl+Z
        DoUndo();
        return;
    case 0x08:
        if (ReadOnly()) {
            MessageBeep(0);
            return;
        }
        if (buffer_.DeleteBack())
            Changed();
        return;
    default:
        break;
    }
    std::string text;
    if (ch == '\r' || ch == '\n') {
        // A line break is dropped in a single line and with Ctrl; in a multi-line field it goes in
        // as "\r\n".
        if (!MultiLine() || ctrl)
            return;
        text = "\r\n";
    } else if (ch == '\t') {
        if (!MultiLine())
            return;
        text = "\t";
    } else if (ch < 0x20 || ch == 0x7F) {
        return;
    } else {
        // With ES_NUMBER only the digits 0 to 9 pass, and anything else beeps.
        if ((Style() & ES_NUMBER) && (ch < '0' || ch > '9')) {
            MessageBeep(0);
            return;
        }
        rtl::AppendChar(text, ch);
    }
    // Read-only is checked after filtering, so keys that would be ignored anyway do not beep.
    if (ReadOnly()) {
        MessageBeep(0);
        return;
    }
    // A handler told of the change may destroy the window, and this with it.
    const HWND self = hwnd_;
    // Kind Typing lets consecutive characters share one undo step.
    const bool changed = buffer_.ReplaceSel(text, EditBuffer::EditKind::Typing);
    // LimitHit is read before Changed runs, while this object surely still exists.
    const bool hit = buffer_.LimitHit();
    if (changed)
        Changed();
    if (hit && Find(self)) {
        MessageBeep(0);
        Notify(EN_MAXTEXT);
    }
}

void EditState::Copy()
{
    // The text behind a password character never leaves the field.
    if (password_ || !buffer_.HasSelection())
        return;
    SetClipboardText(buffer_.SelText());
}

void EditState::Cut()
{
    if (password_ || ReadOnly() || !buffer_.HasSelection())
        return;
    Copy();
    Clear();
}

void EditState::Clear()
{
    if (ReadOnly() || !buffer_.HasSelection())
        return;
    // A selection was checked above, so DeleteBack removes the selection rather than a character.
    if (buffer_.DeleteBack())
        Changed();
}

void EditState::Paste()
{
    if (ReadOnly())
        return;
    const auto text = GetClipboardText();
    if (!text || text->empty())
        return;
    const HWND self = hwnd_;
    // A paste goes in with kind Other, so it is an undo step of its own. Unlike typing, a paste
    // cut short by the limit sends EN_MAXTEXT without a beep.
    const bool changed = buffer_.ReplaceSel(*text);
    const bool hit = buffer_.LimitHit();
    if (changed)
        Changed();
    if (hit && Find(self))
        Notify(EN_MAXTEXT);
}

bool EditState::DoUndo()
{
    // A read-only field refuses undo as well as edits.
    if (ReadOnly() || !buffer_.Undo())
        return false;
    Changed();
    return true;
}

void EditState::MouseDown(POINT p, WPARAM keys)
{
    const HWND self = hwnd_;
    // Taking focus may run handlers that destroy the window, so the click is dropped when Find no
    // longer gives this object.
    if (GetFocus() != self) {
        SetFocus(self);
        if (Find(self) != this)
            return;
    }
    const size_t pos = PointToPos(p);
    // Shift+click extends the selection from the existing anchor.
    SetSel((keys & MK_SHIFT) ? buffer_.Anchor() : pos, pos);
    selecting_ = true;
    // Capture keeps moves and the button release arriving while the pointer is outside the window.
    SetCapture(self);
}

void EditState::MouseMove(POINT p)
{
    if (!selecting_)
        return;
    dragPoint_ = p;
    // Leaving to the left or right always counts as outside; above or below counts only in a
    // multi-line field.
    const bool outside
        = p.x < rect_.left || p.x >= rect_.right || (MultiLine() && (p.y < rect_.top || p.y >= rect_.bottom));
    // Outside the text, a 100 ms kDragTimer keeps DragTick moving the selection even while the
    // mouse is still. Back inside, the timer stops.
    if (outside)
        SetTimer(hwnd_, kDragTimer, 100, nullptr);
    else
        KillTimer(hwnd_, kDragTimer);
    const size_t pos = PointToPos(p);
    if (pos != buffer_.Caret())
        SetSel(buffer_.Anchor(), pos);
}

void EditState::DragTick()
{
    if (!selecting_) {
        KillTimer(hwnd_, kDragTimer);
        return;
    }
    // The point lies outside the text: each tick takes the selection a step further.
    const size_t caret = buffer_.Caret();
    size_t pos = PointToPos(dragPoint_);
    // When the point maps to the caret itself, a step is taken toward the side the pointer left
    // by. Left or above goes back; anything else goes forward.
    if (pos == caret) {
        const bool back = dragPoint_.x < rect_.left || (MultiLine() && dragPoint_.y < rect_.top);
        pos = back ? buffer_.Prev(caret) : buffer_.Next(caret);
    }
    if (pos != caret)
        SetSel(buffer_.Anchor(), pos);
}

void EditState::StopSelecting()
{
    selecting_ = false;
    KillTimer(hwnd_, kDragTimer);
}

void EditState::MouseUp()
{
    if (!selecting_)
        return;
    StopSelecting();
    // Capture is released only if this window still holds it.
    if (GetCapture() == hwnd_)
        ReleaseCapture();
}

void EditState::DoubleClick(POINT p)
{
    size_t start = 0, end = 0;
    buffer_.WordAt(PointToPos(p), start, end);
    SetSel(start, end);
}

LRESULT EditState::Scroll(bool vertical, WORD code, int thumb)
{
    if (vertical) {
        // A single line has no vertical scrolling, and 0 reports that nothing was done.
        if (!MultiLine())
            return 0;
        int top = topLine_;
        switch (code) {
        case SB_LINEUP:
            --top;
            break;
        case SB_LINEDOWN:
            ++top;
            break;
        case SB_PAGEUP:
            top -= VisibleLines();
            break;
        case SB_PAGEDOWN:
            top += VisibleLines();
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            top = thumb;
            break;
        case SB_TOP:
            top = 0;
            break;
        case SB_BOTTOM:
            top = layout_.LineCount();
            break;
        default:
            return 0;
        }
        const int before = topLine_;
        ScrollTo(top, xOffset_);
        if (topLine_ != before)
            Notify(EN_VSCROLL);
        // The low word is the number of rows scrolled and the high word is TRUE. A negative count
        // wraps in the WORD: scrolling up 3 gives a low word of 0xFFFD.
        return MAKELONG(static_cast<WORD>(topLine_ - before), TRUE);
    }
    int x = xOffset_;
    // A page is the field's width, at least 1 pixel.
    const int page = std::max<int>(1, rect_.right - rect_.left);
    switch (code) {
    case SB_LINELEFT:
        x -= avgCharWidth_;
        break;
    case SB_LINERIGHT:
        x += avgCharWidth_;
        break;
    case SB_PAGEUP:
        x -= page;
        break;
    case SB_PAGEDOWN:
        x += page;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        x = thumb;
        break;
    case SB_TOP:
        x = 0;
        break;
    case SB_BOTTOM:
        x = layout_.MaxWidth();
        break;
    default:
        return 0;
    }
    // x is capped at MaxWidth - page + 1, and the cap is never below 0. Example: MaxWidth 500 and
    // a 200-pixel page allow at most 301.
    x = std::min(x, std::max(0, layout_.MaxWidth() - page + 1));
    const int before = xOffset_;
    ScrollTo(topLine_, x);
    if (xOffset_ != before)
        Notify(EN_HSCROLL);
    // Horizontal scrolling answers 0 whether or not the view moved.
    return 0;
}

} // namespace vcl
