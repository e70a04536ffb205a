/*
 * Holds the window procedure of the EDIT class and the translation of each message into EditState
 * calls. EditWindowProc creates the state on WM_NCCREATE and frees it on WM_NCDESTROY, and hands
 * every other message to Handle; a window that has no state goes to DefWindowProc. Handle changes
 * buffer_, rect_, the margins or the style bits and then calls the state's own steps, usually in
 * the order relayout, scroll the caret into view, update the scroll bars, place the caret,
 * invalidate. The order matters because each step reads what the step before it computed.
 * RegisterEditClass registers the class with this procedure.
 */
#include "platform/stdwin/EditWindow.h"

#include "platform/rtl/Utf8.h"
#include "platform/stdwin/EditState.h"
#include "platform/win/Caret.h"
#include "platform/win/Cursor.h"
#include "platform/win/DefWindowProc.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/Timers.h"
#include "platform/base/VirtualKeys.h"

#include <algorithm>
#include <cstring>

namespace vcl {

using namespace win;

namespace {

POINT PointOf(LPARAM lParam)
{
    return { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
}

} // namespace

// ---- messages

LRESULT EditState::Handle(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: {
        // The metrics have to exist before the first layout, because line height and margins
        // depend on them.
        UpdateMetrics();
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // The window name from CreateWindow becomes the first text; a null name gives empty text.
        buffer_.SetText(cs && cs->lpszName ? cs->lpszName : "");
        Relayout();
        UpdateScrollBars();
        return 0;
    }
    case WM_DESTROY:
        KillTimer(hwnd_, kBlinkTimer);
        KillTimer(hwnd_, kDragTimer);
        // A caret exists only while the window has focus, so it is destroyed only then.
        if (focused_)
            DestroyCaret();
        focused_ = false;
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HWND self = hwnd_;
        // A nonzero wParam is a device context supplied by the caller, which is painted directly
        // without BeginPaint and EndPaint.
        HDC dc = wParam ? HDC(static_cast<uintptr_t>(wParam)) : BeginPaint(self, &ps);
        if (dc)
            Paint(dc);
        if (!wParam)
            EndPaint(self, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        Paint(HDC(static_cast<uintptr_t>(wParam)));
        return 0;
    case WM_ERASEBKGND:
        // Skipping the erase avoids a flash between erasing and painting.
        return 1; // WM_PAINT fills the whole client area
    case WM_SIZE:
        Relayout();
        ScrollCaretIntoView();
        UpdateScrollBars();
        PlaceCaret();
        InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
    case WM_STYLECHANGED:
        // Wrapping and alignment are read from the style bits each time, so a style change needs a
        // new layout.
        Relayout();
        InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
    case WM_SETFONT:
        font_ = HFONT(static_cast<uintptr_t>(wParam));
        UpdateMetrics();
        // The margins follow the font until someone sets them.
        leftMargin_ = rightMargin_ = (avgCharWidth_ + 2) / 4;
        Relayout();
        ScrollCaretIntoView();
        UpdateScrollBars();
        if (focused_) {
            // The caret is recreated so that its height matches the new line height.
            CreateCaret(hwnd_, HBITMAP(), 1, lineHeight_);
            PlaceCaret();
            ShowCaret(hwnd_);
        }
        // The low word of lParam asks for a redraw.
        if (LOWORD(static_cast<uintptr_t>(lParam)))
            InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return static_cast<LRESULT>(font_.raw());
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        buffer_.SetText(text ? text : "");
        // New text always starts unscrolled.
        topLine_ = 0;
        xOffset_ = 0;
        // A multi-line field does not report text it is given, as the classic control.
        Changed(!MultiLine());
        return TRUE;
    }
    case WM_GETTEXT: {
        char* out = reinterpret_cast<char*>(lParam);
        if (!out || wParam == 0)
            return 0;
        // wParam counts the terminator, so a 10-byte buffer receives at most 9 bytes of text and
        // then the 0.
        size_t n = std::min(buffer_.Length(), static_cast<size_t>(wParam) - 1);
        n = buffer_.Snap(n);
        std::memcpy(out, buffer_.Text().data(), n);
        out[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(buffer_.Length());
    case WM_GETDLGCODE: {
        LRESULT code = 0x0080 /* DLGC_WANTCHARS */ | DLGC_HASSETSEL | 0x0001 /* DLGC_WANTARROWS */;
        if (MultiLine())
            code |= 0x0004; // DLGC_WANTALLKEYS
        return code;
    }
    case WM_SETFOCUS:
        focused_ = true;
        caretOn_ = true;
        // Each focus creates a fresh caret one pixel wide and one line tall, and starts the blink
        // timer.
        CreateCaret(hwnd_, HBITMAP(), 1, lineHeight_);
        PlaceCaret();
        ShowCaret(hwnd_);
        SetTimer(hwnd_, kBlinkTimer, GetCaretBlinkTime(), nullptr);
        // Repainting shows the selection, which Paint draws only while focused unless ES_NOHIDESEL
        // is set.
        InvalidateRect(hwnd_, nullptr, FALSE);
        Notify(EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        focused_ = false;
        // A drag in progress ends when focus leaves.
        StopSelecting();
        KillTimer(hwnd_, kBlinkTimer);
        DestroyCaret();
        InvalidateRect(hwnd_, nullptr, FALSE);
        Notify(EN_KILLFOCUS);
        return 0;
    case WM_TIMER:
        if (wParam == kDragTimer) {
            DragTick();
            return 0;
        }
        // Timers with other ids are passed on to DefWindowProc.
        if (wParam != kBlinkTimer)
            return DefWindowProc(hwnd_, msg, wParam, lParam);
        caretOn_ = !caretOn_;
        // Only the caret's strip is repainted on each blink.
        InvalidateCaret();
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_F1) // help is the window system's
            return DefWindowProc(hwnd_, msg, wParam, lParam);
        KeyDown(static_cast<int>(wParam));
        return 0;
    case WM_CHAR:
        Char(static_cast<char32_t>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        MouseDown(PointOf(lParam), wParam);
        return 0;
    case WM_LBUTTONDBLCLK:
        DoubleClick(PointOf(lParam));
        return 0;
    case WM_MOUSEMOVE:
        MouseMove(PointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        MouseUp();
        return 0;
    case WM_CAPTURECHANGED:
        StopSelecting();
        return 0;
    case WM_MOUSEWHEEL:
        // A single line has nothing to scroll: the wheel goes on to the parent, so that the page
        // holding a focused field still scrolls.
        if (!MultiLine())
            return DefWindowProc(hwnd_, msg, wParam, lParam);
        // Each wheel notch scrolls three lines: a delta of 120 moves topLine_ up by 3, and -240
        // moves it down by 6.
        ScrollTo(topLine_ - GET_WHEEL_DELTA_WPARAM(wParam) * 3 / WHEEL_DELTA, xOffset_);
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        // The thumb position arrives in the high word and is read as a signed short.
        return Scroll(msg == WM_VSCROLL, LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)));
    case WM_COPY:
        Copy();
        return 0;
    case WM_CUT:
        Cut();
        return 0;
    case WM_PASTE:
        Paste();
        return 0;
    case WM_CLEAR:
        Clear();
        return 0;
    case WM_UNDO:
    case EM_UNDO:
        return DoUndo() ? TRUE : FALSE;

    case EM_GETSEL: {
        const size_t s = buffer_.SelStart(), e = buffer_.SelEnd();
        // The pointers receive the full offsets; the return value packs them into 16 bits each, or
        // is -1 when either does not fit.
        if (auto* p = reinterpret_cast<DWORD*>(wParam))
            *p = static_cast<DWORD>(s);
        if (auto* p = reinterpret_cast<DWORD*>(lParam))
            *p = static_cast<DWORD>(e);
        if (s > 0xFFFF || e > 0xFFFF)
            return -1;
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(s), static_cast<WORD>(e)));
    }
    case EM_SETSEL: {
        // Reading the values as int32_t turns 0xFFFFFFFF into -1, so (0, -1) selects the whole
        // text.
        const auto start = static_cast<int32_t>(wParam);
        const auto end = static_cast<int32_t>(lParam);
        const size_t n = buffer_.Length();
        if (start < 0) {
            // A negative start removes the selection and leaves the caret where it is.
            SetSel(buffer_.Caret(), buffer_.Caret());
            return 0;
        }
        SetSel(static_cast<size_t>(start), end < 0 ? n : static_cast<size_t>(end));
        return 0;
    }
    case EM_GETRECT:
        if (auto* r = reinterpret_cast<RECT*>(lParam))
            *r = rect_;
        return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
        // A null rectangle goes back to the default rectangle; an inverted one is made empty.
        if (const auto* r = reinterpret_cast<const RECT*>(lParam)) {
            rectSet_ = true;
            rect_ = *r;
            if (rect_.right < rect_.left)
                rect_.right = rect_.left;
            if (rect_.bottom < rect_.top)
                rect_.bottom = rect_.top;
        } else {
            rectSet_ = false;
        }
        Relayout();
        ScrollCaretIntoView();
        UpdateScrollBars();
        PlaceCaret();
        // EM_SETRECTNP changes the rectangle without a repaint.
        if (msg == EM_SETRECT)
            InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
    case EM_SCROLL:
        // EM_SCROLL scrolls only vertically and carries no thumb position.
        return Scroll(true, static_cast<WORD>(wParam), 0);
    case EM_LINESCROLL:
        if (!MultiLine())
            return FALSE;
        {
            // Any count scrolls at most to the ends: to the last line, and no further right than
            // the scroll bars go.
            const int64_t line = static_cast<int64_t>(topLine_) + static_cast<int32_t>(lParam);
            const int64_t x = static_cast<int64_t>(xOffset_)
                + static_cast<int64_t>(static_cast<int32_t>(wParam)) * avgCharWidth_;
            const int page = std::max<int>(1, rect_.right - rect_.left);
            // Clamping the line to LineCount is only a first limit; ScrollTo then stops at the
            // last full page.
            ScrollTo(static_cast<int>(std::clamp<int64_t>(line, 0, layout_.LineCount())),
                static_cast<int>(std::clamp<int64_t>(x, 0, std::max(0, layout_.MaxWidth() - page + 1))));
            return TRUE;
        }
    case EM_SCROLLCARET:
        ScrollCaretIntoView();
        return TRUE;
    case EM_GETMODIFY:
        return buffer_.Modified() ? TRUE : FALSE;
    case EM_SETMODIFY:
        buffer_.SetModified(wParam != 0);
        return 0;
    case EM_GETLINECOUNT:
        return layout_.LineCount();
    case EM_LINEINDEX: {
        // A negative line means the caret's line; a line past the end gives -1.
        const int line = static_cast<int32_t>(wParam) < 0 ? layout_.LineOf(buffer_.Caret())
                                                          : static_cast<int>(static_cast<int32_t>(wParam));
        if (line >= layout_.LineCount())
            return -1;
        return static_cast<LRESULT>(layout_.Lines()[static_cast<size_t>(line)].start);
    }
    case EM_LINEFROMCHAR: {
        const size_t pos = static_cast<int32_t>(wParam) < 0
            ? buffer_.SelStart()
            : static_cast<size_t>(static_cast<int32_t>(wParam));
        // A negative position means the line of the selection start.
        return layout_.LineOf(buffer_.Snap(pos));
    }
    case EM_LINELENGTH: {
        const size_t pos = static_cast<int32_t>(wParam) < 0
            ? buffer_.Caret()
            : static_cast<size_t>(static_cast<int32_t>(wParam));
        const EditLine& line = layout_.Lines()[static_cast<size_t>(layout_.LineOf(buffer_.Snap(pos)))];
        // The length leaves out the line break, since a line's end lies before its break.
        return static_cast<LRESULT>(line.end - line.start);
    }
    case EM_GETLINE: {
        char* out = reinterpret_cast<char*>(lParam);
        if (!out)
            return 0;
        WORD size = 0;
        // The first WORD of the caller's buffer holds its size, and the line is then copied over
        // it with no terminator written.
        std::memcpy(&size, out, sizeof size);
        const int index = MultiLine() ? static_cast<int>(wParam) : 0;
        if (index < 0 || index >= layout_.LineCount())
            return 0;
        const EditLine& line = layout_.Lines()[static_cast<size_t>(index)];
        // A buffer too short for the line takes the characters that fit whole.
        const size_t n
            = buffer_.Snap(line.start + std::min<size_t>(line.end - line.start, size)) - line.start;
        std::memcpy(out, buffer_.Text().data() + line.start, n);
        return static_cast<LRESULT>(n);
    }
    case EM_REPLACESEL: {
        const char* text = reinterpret_cast<const char*>(lParam);
        const HWND self = hwnd_;
        const bool changed = buffer_.ReplaceSel(text ? text : "", EditBuffer::EditKind::Other, wParam != 0);
        // LimitHit is read before Changed, because the notifications sent by Changed can destroy
        // the window.
        const bool hit = buffer_.LimitHit();
        if (changed)
            Changed();
        else
            ScrollCaretIntoView();
        // EN_MAXTEXT is sent only if the window survived those notifications.
        if (hit && EditState::Find(self))
            Notify(EN_MAXTEXT);
        return 0;
    }
    case EM_LIMITTEXT:
        buffer_.SetLimit(static_cast<size_t>(wParam));
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(buffer_.Limit());
    case EM_CANUNDO:
        return buffer_.CanUndo() ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
        buffer_.EmptyUndo();
        return 0;
    case EM_FMTLINES:
        // No soft-break characters are ever inserted; the message only echoes wParam as its
        // result.
        return wParam ? TRUE : FALSE;
    case EM_SETTABSTOPS:
        // Tab stops are accepted but have no effect on layout.
        return TRUE;
    case EM_SETPASSWORDCHAR: {
        if (MultiLine())
            return 0;
        password_ = static_cast<char32_t>(wParam);
        const DWORD style = Style();
        // The ES_PASSWORD bit follows the character, so a character of 0 clears it.
        SetWindowLong(
            hwnd_, GWL_STYLE, static_cast<LONG>(password_ ? (style | ES_PASSWORD) : (style & ~ES_PASSWORD)));
        // Password characters change the shown text and its widths, so the line is measured again.
        Relayout();
        ScrollCaretIntoView();
        PlaceCaret();
        InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
    }
    case EM_GETPASSWORDCHAR:
        return static_cast<LRESULT>(password_);
    case EM_GETFIRSTVISIBLELINE:
        if (MultiLine())
            return topLine_;
        {
            MeasureDc dc(*this);
            const EditRun run = layout_.Run(dc, buffer_, 0);
            // A single line has no line scrolling, so the result is the character position at the
            // left edge of the horizontal scroll.
            return static_cast<LRESULT>(buffer_.Snap(run.PosAt(xOffset_)));
        }
    case EM_SETREADONLY: {
        const DWORD style = Style();
        SetWindowLong(
            hwnd_, GWL_STYLE, static_cast<LONG>(wParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
        // Read-only fields paint with the static colours, so the whole field is redrawn.
        InvalidateRect(hwnd_, nullptr, FALSE);
        return TRUE;
    }
    case EM_SETMARGINS: {
        const int fontMargin = (avgCharWidth_ + 2) / 4;
        if (wParam & EC_LEFTMARGIN)
            leftMargin_ = wParam == EC_USEFONTINFO
                ? fontMargin
                : static_cast<SHORT>(LOWORD(static_cast<uintptr_t>(lParam)));
        if (wParam & EC_RIGHTMARGIN)
            rightMargin_ = wParam == EC_USEFONTINFO
                ? fontMargin
                : static_cast<SHORT>(HIWORD(static_cast<uintptr_t>(lParam)));
        // Margins given as negative shorts become 0.
        leftMargin_ = std::max(0, leftMargin_);
        rightMargin_ = std::max(0, rightMargin_);
        // Setting margins drops a rectangle set by EM_SETRECT, so that the margins take effect.
        rectSet_ = false;
        Relayout();
        ScrollCaretIntoView();
        PlaceCaret();
        InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
    }
    case EM_GETMARGINS:
        return static_cast<LRESULT>(
            MAKELONG(static_cast<WORD>(leftMargin_), static_cast<WORD>(rightMargin_)));
    case EM_POSFROMCHAR: {
        const POINT p = PosToPoint(buffer_.Snap(static_cast<size_t>(wParam)));
        // Each coordinate is cut to its low 16 bits, so a point above or left of the client area
        // arrives as a two's-complement short.
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
    }
    case EM_CHARFROMPOS: {
        const size_t pos = PointToPos(PointOf(lParam));
        // The position is capped at 0xFFFF in the low word, and its line goes in the high word.
        return static_cast<LRESULT>(MAKELONG(
            static_cast<WORD>(std::min<size_t>(pos, 0xFFFF)), static_cast<WORD>(layout_.LineOf(pos))));
    }
    default:
        return DefWindowProc(hwnd_, msg, wParam, lParam);
    }
}

LRESULT EditWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        const DWORD style
            = cs ? static_cast<DWORD>(cs->style) : static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
        EditState::Attach(hwnd, style);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    if (msg == WM_NCDESTROY) {
        EditState::Detach(hwnd);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    EditState* edit = EditState::Find(hwnd);
    // Messages that arrive before WM_NCCREATE or after WM_NCDESTROY have no state and go to
    // DefWindowProc.
    if (!edit)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    return edit->Handle(msg, wParam, lParam);
}

void RegisterEditClass()
{
    WNDCLASS wc;
    // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to reach DoubleClick.
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = &EditWindowProc;
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_IBEAM);
    wc.lpszClassName = WC_EDIT;
    win::RegisterClass(&wc);
    // The framework's edits, for form resources.
}

} // namespace vcl
