/*
 * Implements the "EDIT" window class itself. EditWindowProc keeps one EditControl per handle in a
 * process-wide map: it is made on WM_NCCREATE, erased on WM_NCDESTROY, and every message in
 * between goes to its Handle. An EditControl keeps text, selection and undo in an EditBuffer, and
 * line breaks and widths in an EditLayout. Input and edit messages change the buffer, then Changed
 * rebuilds the layout, scrolls the caret into view, refreshes the scroll bars, repaints and
 * notifies the parent with WM_COMMAND. A parent may destroy the window while handling a
 * notification, so code that runs afterwards checks Find(hwnd) first.
 */
#include "platform/vcl/EditWindow.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/Utf8.h"
#include "platform/vcl/ClassRegistry.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/EditBuffer.h"
#include "platform/vcl/EditLayout.h"
#include "platform/vcl/MaskEdit.h"
#include "platform/vcl/Memo.h"
#include "platform/win/Caret.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Cursor.h"
#include "platform/win/DefWindowProc.h"
#include "platform/win/EditControl.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/Sound.h"
#include "platform/win/SysColors.h"
#include "platform/win/Timers.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/Window.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace vcl {

using namespace win;

namespace {

// Timer id for the caret blink; WM_TIMER with any other id goes to DefWindowProc.
constexpr UINT_PTR kBlinkTimer = 0xED17;

// The state of one edit window, made on WM_NCCREATE and freed on WM_NCDESTROY.
class EditControl {
public:
    // Reads the creation style once. A password character, '*', is set only for single-line
    // fields, and the case conversion is handed to the buffer.
    EditControl(HWND hwnd, DWORD style)
        : hwnd_(hwnd)
        , buffer_((style & ES_MULTILINE) != 0)
    {
        if ((style & ES_PASSWORD) && !buffer_.MultiLine())
            password_ = U'*';
        if (style & ES_UPPERCASE)
            buffer_.SetCase(EditCase::Upper);
        else if (style & ES_LOWERCASE)
            buffer_.SetCase(EditCase::Lower);
    }

    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);

private:
    // Read from the window each time, so SetWindowLong changes from EM_SETREADONLY and
    // EM_SETPASSWORDCHAR take effect at once.
    DWORD Style() const { return static_cast<DWORD>(GetWindowLong(hwnd_, GWL_STYLE)); }
    bool MultiLine() const { return buffer_.MultiLine(); }
    bool ReadOnly() const { return (Style() & ES_READONLY) != 0; }
    // Multi-line text wraps at the formatting rectangle's width unless horizontal auto-scroll or a
    // horizontal scroll bar is asked for.
    bool Wraps() const { return MultiLine() && !(Style() & (ES_AUTOHSCROLL | WS_HSCROLL)); }
    // Without a font from WM_SETFONT, the stock system font is used.
    HFONT Font() const { return font_ ? font_ : HFONT(GetStockObject(SYSTEM_FONT)); }

    // A DC of the window with the edit's font, for measuring.
    class MeasureDc {
    public:
        // Selects the edit's font into a window DC. The destructor restores the previous object
        // and releases the DC, and copying is deleted so that happens once.
        explicit MeasureDc(const EditControl& edit)
            : hwnd_(edit.hwnd_)
            , dc_(GetDC(edit.hwnd_))
        {
            old_ = SelectObject(dc_, edit.Font());
        }
        ~MeasureDc()
        {
            SelectObject(dc_, old_);
            ReleaseDC(hwnd_, dc_);
        }
        MeasureDc(const MeasureDc&) = delete;
        MeasureDc& operator=(const MeasureDc&) = delete;
        operator HDC() const { return dc_; }

    private:
        HWND hwnd_;
        HDC dc_;
        HGDIOBJ old_;
    };

    // ---- layout
    void UpdateMetrics();
    RECT DefaultRect() const;
    void Relayout();
    int VisibleLines() const;
    int LineX(int line) const; // client x of the line's start
    POINT PosToPoint(size_t pos);
    size_t PointToPos(POINT p);
    void ScrollCaretIntoView();
    void UpdateScrollBars();
    void PlaceCaret();
    void ScrollTo(int topLine, int xOffset);

    // ---- changes
    void Changed(bool notify = true);
    bool Notify(WORD code); // false when the window died meanwhile
    void SelectionMoved();
    void SetSel(size_t anchor, size_t caret, bool scroll = true);

    // ---- input
    void KeyDown(int vk);
    void Char(char32_t ch);
    void Copy();
    void Cut();
    void Paste();
    void Clear();
    bool DoUndo();
    void MouseDown(POINT p, WPARAM keys);
    void MouseMove(POINT p);
    void MouseUp();
    void DoubleClick(POINT p);
    LRESULT Scroll(bool vertical, WORD code, int thumb);

    // ---- painting
    void Paint(HDC dc);
    void InvalidateCaret();

    HWND hwnd_;
    EditBuffer buffer_;
    EditLayout layout_;
    HFONT font_;
    // Zero means no password character. Any other value is passed to the layout build and blocks
    // copy and cut.
    char32_t password_ = 0;
    // Pixels kept free on each side of the client area when DefaultRect builds the formatting
    // rectangle.
    int leftMargin_ = 0, rightMargin_ = 0;
    // Set by EM_SETRECT. While true, Relayout keeps rect_ instead of recomputing it from the
    // client area and margins.
    bool rectSet_ = false;
    // The formatting rectangle in client coordinates: text is laid out, clipped and scrolled
    // inside it.
    RECT rect_ {};
    // Replaced from the font by UpdateMetrics and kept at least 1, so dividing by them never
    // divides by zero.
    int lineHeight_ = 13, avgCharWidth_ = 6;
    int topLine_ = 0; // first visible line (multi-line)
    int xOffset_ = 0; // pixels scrolled to the left
    bool focused_ = false;
    // True from a button press in the text until its release or loss of capture; mouse moves
    // extend the selection only then.
    bool selecting_ = false;
    // The blink phase: Paint draws the caret only while this is true.
    bool caretOn_ = true;
};

// Keyed by the raw handle value; the function-local static is built on first use.
std::unordered_map<uintptr_t, std::unique_ptr<EditControl>>& Edits()
{
    static std::unordered_map<uintptr_t, std::unique_ptr<EditControl>> edits;
    return edits;
}

// Returns null for handles without state, including after WM_NCDESTROY. Comparing the result with
// this tells whether the window survived a callback.
EditControl* Find(HWND hwnd)
{
    auto it = Edits().find(hwnd.raw());
    return it == Edits().end() ? nullptr : it->second.get();
}

POINT PointOf(LPARAM lParam)
{
    return { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
}

// Tests the high bit of GetKeyState, which is set while the key is down.
bool KeyDownNow(int vk)
{
    return (GetKeyState(vk) & 0x8000) != 0;
}

// ---- layout

void EditControl::UpdateMetrics()
{
    MeasureDc dc(*this);
    TEXTMETRIC tm {};
    GetTextMetrics(dc, &tm);
    lineHeight_ = std::max<int>(1, tm.tmHeight);
    avgCharWidth_ = std::max<int>(1, tm.tmAveCharWidth);
}

RECT EditControl::DefaultRect() const
{
    RECT client {};
    GetClientRect(hwnd_, &client);
    // The margins shrink the client rectangle horizontally: a client 121 wide with margins of 2
    // gives left 2 and right 119.
    RECT r { client.left + leftMargin_, client.top, client.right - rightMargin_, client.bottom };
    // A single line sits one pixel below the top when there is room.
    if (!MultiLine() && client.bottom - client.top >= lineHeight_ + 2)
        r.top += 1;
    // Margins wider than the client leave a zero-width rectangle, never a negative one.
    if (r.right < r.left)
        r.right = r.left;
    return r;
}

void EditControl::Relayout()
{
    // A rectangle given by EM_SETRECT stays as it is; otherwise the rectangle follows the client
    // size and margins.
    if (!rectSet_)
        rect_ = DefaultRect();
    MeasureDc dc(*this);
    // A wrap width of 0 means no wrapping; when wrapping, the width is at least 1 pixel.
    layout_.Build(dc, buffer_, password_, Wraps() ? std::max<int>(1, rect_.right - rect_.left) : 0);
    // Keeps the top line inside the new line count: if a deletion leaves 3 lines, a top of 10
    // drops to 2.
    topLine_ = std::clamp(topLine_, 0, std::max(0, layout_.LineCount() - 1));
}

int EditControl::VisibleLines() const
{
    // Counts whole lines only, at least one: a rectangle 40 high with 13-pixel lines gives 3.
    return std::max<int>(1, (rect_.bottom - rect_.top) / lineHeight_);
}

int EditControl::LineX(int line) const
{
    const int width = rect_.right - rect_.left;
    const int lineWidth = layout_.Lines()[static_cast<size_t>(line)].width;
    int x = rect_.left - xOffset_;
    // Alignment applies only to lines narrower than the rectangle; wider lines start at the left,
    // shifted by the scroll. For width 100 and a 60-pixel line, right alignment adds 39 (one pixel
    // kept for the caret) and centring adds 20.
    if (lineWidth < width) {
        const DWORD align = Style() & (ES_CENTER | ES_RIGHT);
        if (align & ES_RIGHT)
            x += width - lineWidth - 1;
        else if (align & ES_CENTER)
            x += (width - lineWidth) / 2;
    }
    return x;
}

POINT EditControl::PosToPoint(size_t pos)
{
    // The y is measured from topLine_, so positions on lines scrolled out of view fall above or
    // below rect_.
    const int line = layout_.LineOf(pos);
    MeasureDc dc(*this);
    const EditRun run = layout_.Run(dc, buffer_, line);
    return { LineX(line) + run.XOf(pos), rect_.top + (line - topLine_) * lineHeight_ };
}

size_t EditControl::PointToPos(POINT p)
{
    int line = MultiLine() ? topLine_ + (p.y - rect_.top) / lineHeight_ : 0;
    if (MultiLine() && p.y < rect_.top)
        line = topLine_ - 1 - (rect_.top - p.y - 1) / lineHeight_;
    // Points past either end clamp to the first or last line, so dragging outside the field still
    // maps to text.
    line = std::clamp(line, 0, layout_.LineCount() - 1);
    MeasureDc dc(*this);
    const EditRun run = layout_.Run(dc, buffer_, line);
    return buffer_.Snap(run.PosAt(p.x - LineX(line)));
}

void EditControl::ScrollTo(int topLine, int xOffset)
{
    // The top is clamped so the last page stays full: 50 lines with 10 visible allow tops from 0
    // to 40.
    const int maxTop = std::max(0, layout_.LineCount() - VisibleLines());
    topLine = std::clamp(topLine, 0, std::max(maxTop, 0));
    xOffset = std::max(0, xOffset);
    // Nothing is repainted or moved when the view does not change.
    if (topLine == topLine_ && xOffset == xOffset_)
        return;
    topLine_ = topLine;
    xOffset_ = xOffset;
    InvalidateRect(hwnd_, nullptr, FALSE);
    UpdateScrollBars();
    PlaceCaret();
}

void EditControl::ScrollCaretIntoView()
{
    const size_t caret = buffer_.Caret();
    const int line = layout_.LineOf(caret);
    int top = topLine_;
    // Vertical scrolling moves only as far as needed: a caret above the view becomes the top line,
    // one below it becomes the bottom line.
    if (MultiLine()) {
        if (line < top)
            top = line;
        else if (line >= top + VisibleLines())
            top = line - VisibleLines() + 1;
    }
    const int width = rect_.right - rect_.left;
    int x = xOffset_;
    if (!Wraps()) {
        MeasureDc dc(*this);
        const EditRun run = layout_.Run(dc, buffer_, line);
        const int caretX = run.XOf(caret);
        // Horizontally the view jumps by a quarter of the width, so typing does not hit the edge
        // again at once. For width 200, offset 0 and caret at 250, x becomes 250-200+50+1 = 101,
        // which puts the caret 149 pixels in.
        if (layout_.MaxWidth() < width)
            x = 0;
        else if (caretX < x)
            x = std::max(0, caretX - width / 4);
        else if (caretX >= x + width)
            x = caretX - width + width / 4 + 1;
        // Never leave blank space after the end of the longest line.
        x = std::min(x, std::max(0, layout_.MaxWidth() - width + 1));
        x = std::max(x, 0);
        // If the two clamps pushed the caret out of view again, it is centred instead: caret 250
        // with width 200 gives an offset of 150.
        if (caretX < x || caretX >= x + width)
            x = std::max(0, caretX - width / 2);
    } else {
        // Wrapped text never scrolls horizontally.
        x = 0;
    }
    ScrollTo(top, x);
}

void EditControl::UpdateScrollBars()
{
    const DWORD style = Style();
    // Only the bars the style asks for are updated. SIF_DISABLENOSCROLL keeps a bar visible but
    // disabled when everything fits.
    if (style & WS_VSCROLL) {
        SCROLLINFO si;
        si.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
        si.nMin = 0;
        si.nMax = layout_.LineCount() - 1;
        // The page is the number of visible lines, so the thumb spans the visible share of all
        // lines.
        si.nPage = static_cast<UINT>(VisibleLines());
        si.nPos = topLine_;
        SetScrollInfo(hwnd_, SB_VERT, &si, TRUE);
    }
    if (style & WS_HSCROLL) {
        SCROLLINFO si;
        si.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
        si.nMin = 0;
        // The horizontal range is in pixels: the longest line's width, with a page of the
        // rectangle's width.
        si.nMax = layout_.MaxWidth();
        si.nPage = static_cast<UINT>(std::max<int>(1, rect_.right - rect_.left));
        si.nPos = xOffset_;
        SetScrollInfo(hwnd_, SB_HORZ, &si, TRUE);
    }
}

void EditControl::PlaceCaret()
{
    // The system caret exists only while focused (it is made in WM_SETFOCUS), so unfocused calls
    // do nothing.
    if (!focused_)
        return;
    const POINT p = PosToPoint(buffer_.Caret());
    // Clamped to the rectangle's last column, so a caret after a line as wide as the field still
    // shows.
    SetCaretPos(std::min<int>(p.x, rect_.right - 1), p.y);
}

void EditControl::InvalidateCaret()
{
    if (!focused_)
        return;
    const POINT p = PosToPoint(buffer_.Caret());
    // Covers the caret's x with a pixel on each side and one line in height, which is the column
    // Paint inverts.
    const RECT r { p.x - 1, p.y, p.x + 2, p.y + lineHeight_ };
    InvalidateRect(hwnd_, &r, FALSE);
}

// ---- changes

bool EditControl::Notify(WORD code)
{
    // The handle is copied first because the parent's handler may destroy this object; only the
    // local copy is used after the send.
    const HWND self = hwnd_;
    const HWND parent = GetParent(self);
    if (parent) {
        // The control id goes in the low word of wParam, the notification code in the high word,
        // and the window in lParam.
        const auto id = static_cast<WORD>(GetWindowLongPtr(self, GWLP_ID));
        SendMessage(parent, WM_COMMAND, MAKEWPARAM(id, code), ToLParam(self));
    }
    return Find(self) == this;
}

void EditControl::SelectionMoved()
{
    // Any move shows the caret at once and restarts the blink period, since SetTimer with the same
    // id resets the timer.
    caretOn_ = true;
    if (focused_)
        SetTimer(hwnd_, kBlinkTimer, GetCaretBlinkTime(), nullptr);
    // The whole window is repainted so the old and new selection highlights both update.
    InvalidateRect(hwnd_, nullptr, FALSE);
    PlaceCaret();
}

void EditControl::SetSel(size_t anchor, size_t caret, bool scroll)
{
    buffer_.SetSel(anchor, caret);
    if (scroll)
        ScrollCaretIntoView();
    SelectionMoved();
}

void EditControl::Changed(bool notify)
{
    // The order matters: the layout must match the new text before scrolling or placing the caret
    // measures positions in it.
    Relayout();
    ScrollCaretIntoView();
    UpdateScrollBars();
    SelectionMoved();
    if (!notify)
        return;
    // EN_CHANGE follows EN_UPDATE only if the window survived the first notification.
    if (Notify(EN_UPDATE))
        Notify(EN_CHANGE);
}

// ---- input

void EditControl::KeyDown(int vk)
{
    const bool shift = KeyDownNow(VK_SHIFT);
    const bool ctrl = KeyDownNow(VK_CONTROL);
    const size_t caret = buffer_.Caret();
    size_t to = caret;
    switch (vk) {
    case VK_LEFT:
        // Without Shift, an existing selection collapses to its left edge instead of moving the
        // caret. With Ctrl, the caret jumps a word.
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
        // A single-line field treats Up and PageUp like Left, and Down and PageDown like Right.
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
        const int target = std::clamp(line + dir * step, 0, layout_.LineCount() - 1);
        // Page keys scroll the view first, so the target row is computed against the new top line.
        if (vk == VK_PRIOR || vk == VK_NEXT)
            ScrollTo(topLine_ + dir * step, xOffset_);
        const POINT p = PosToPoint(caret);
        // The caret keeps its x, and PointToPos finds the position at that x on the target line.
        to = PointToPos({ p.x, rect_.top + (target - topLine_) * lineHeight_ });
        break;
    }
    case VK_HOME:
        // Home goes to the start of the caret's layout line, or to the start of the whole text
        // with Ctrl or in a single-line field. End does the same with ends.
        to = (ctrl || !MultiLine()) ? 0 : layout_.Lines()[static_cast<size_t>(layout_.LineOf(caret))].start;
        break;
    case VK_END:
        to = (ctrl || !MultiLine()) ? buffer_.Length()
                                    : layout_.Lines()[static_cast<size_t>(layout_.LineOf(caret))].end;
        break;
    case VK_DELETE:
        // Shift+Delete cuts, a read-only field beeps, and otherwise a forward delete runs,
        // repainting only if it changed something.
        if (shift)
            Cut();
        else if (ReadOnly())
            MessageBeep(0);
        else if (buffer_.DeleteForward())
            Changed();
        return;
    case VK_INSERT:
        // Ctrl+Insert copies and Shift+Insert pastes; Insert alone does nothing.
        if (ctrl)
            Copy();
        else if (shift)
            Paste();
        return;
    default:
        // Keys not listed change neither text nor selection here.
        return;
    }
    // With Shift the anchor stays, so the selection extends to the new caret; without it, both
    // ends move there.
    SetSel(shift ? buffer_.Anchor() : to, to);
}

void EditControl::Char(char32_t ch)
{
    const bool ctrl = KeyDownNow(VK_CONTROL);
    switch (ch) {
    // The control characters produced by Ctrl+letter are editing commands and are handled before
    // any insertion.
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
    // Backspace; a read-only field beeps instead.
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
        // Enter inserts a CR LF pair, but only in a multi-line field and not with Ctrl held.
        if (!MultiLine() || ctrl)
            return;
        text = "\r\n";
    } else if (ch == '\t') {
        if (!MultiLine())
            return;
        text = "\t";
    } else if (ch < 0x20 || ch == 0x7F) {
        // Other control characters and DEL are dropped without a beep.
        return;
    } else {
        // ES_NUMBER lets only ASCII digits through and beeps for anything else.
        if ((Style() & ES_NUMBER) && (ch < '0' || ch > '9')) {
            MessageBeep(0);
            return;
        }
        rtl::AppendChar(text, ch);
    }
    // Read-only is checked after filtering, so characters that are ignored never beep.
    if (ReadOnly()) {
        MessageBeep(0);
        return;
    }
    const bool changed = buffer_.ReplaceSel(text, EditBuffer::EditKind::Typing);
    // The limit flag is read before Changed, whose notifications may change the buffer or destroy
    // the window.
    const bool hit = buffer_.LimitHit();
    if (changed)
        Changed();
    // The beep and EN_MAXTEXT happen only while the window still has this control.
    if (hit && Find(hwnd_) == this) {
        MessageBeep(0);
        Notify(EN_MAXTEXT);
    }
}

void EditControl::Copy()
{
    // The text behind a password character never leaves the field.
    if (password_ || !buffer_.HasSelection())
        return;
    SetClipboardText(buffer_.SelText());
}

void EditControl::Cut()
{
    // A password field never cuts, and a read-only field keeps its text.
    if (password_ || ReadOnly() || !buffer_.HasSelection())
        return;
    Copy();
    Clear();
}

void EditControl::Clear()
{
    // Only a selection is removed. With none, or in a read-only field, nothing happens.
    if (ReadOnly() || !buffer_.HasSelection())
        return;
    if (buffer_.DeleteBack())
        Changed();
}

void EditControl::Paste()
{
    if (ReadOnly())
        return;
    const auto text = GetClipboardText();
    // An empty or unavailable clipboard pastes nothing.
    if (!text || text->empty())
        return;
    const bool changed = buffer_.ReplaceSel(*text);
    const bool hit = buffer_.LimitHit();
    if (changed)
        Changed();
    if (hit && Find(hwnd_) == this)
        Notify(EN_MAXTEXT);
}

bool EditControl::DoUndo()
{
    // Undo is refused in a read-only field. The result tells WM_UNDO and EM_UNDO callers whether
    // anything was undone.
    if (ReadOnly() || !buffer_.Undo())
        return false;
    Changed();
    return true;
}

void EditControl::MouseDown(POINT p, WPARAM keys)
{
    const HWND self = hwnd_;
    // Taking focus runs the focus notifications first. If they destroyed the window, this object
    // is gone and the click is dropped.
    if (GetFocus() != self) {
        SetFocus(self);
        if (Find(self) != this)
            return;
    }
    const size_t pos = PointToPos(p);
    // Shift+click extends from the anchor; a plain click places the caret.
    SetSel((keys & MK_SHIFT) ? buffer_.Anchor() : pos, pos);
    selecting_ = true;
    // Capture keeps mouse moves arriving while the drag goes outside the window.
    SetCapture(self);
}

void EditControl::MouseMove(POINT p)
{
    if (!selecting_)
        return;
    const size_t pos = PointToPos(p);
    // The selection changes only when the position moves, which avoids a repaint on every mouse
    // move.
    if (pos != buffer_.Caret())
        SetSel(buffer_.Anchor(), pos);
}

void EditControl::MouseUp()
{
    if (!selecting_)
        return;
    selecting_ = false;
    // Capture is released only if this window still holds it.
    if (GetCapture() == hwnd_)
        ReleaseCapture();
}

void EditControl::DoubleClick(POINT p)
{
    size_t start = 0, end = 0;
    // Selects the word under the pointer, as WordAt reports it.
    buffer_.WordAt(PointToPos(p), start, end);
    SetSel(start, end);
}

LRESULT EditControl::Scroll(bool vertical, WORD code, int thumb)
{
    if (vertical) {
        // Vertical scrolling does nothing in a single-line field and returns 0.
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
            // SB_BOTTOM asks for a top past the end, and ScrollTo clamps it to the last full page.
            top = layout_.LineCount();
            break;
        default:
            return 0;
        }
        const int before = topLine_;
        ScrollTo(top, xOffset_);
        if (topLine_ != before)
            Notify(EN_VSCROLL);
        // The low word holds the lines actually scrolled and the high word TRUE, the form
        // EM_SCROLL returns. Scrolling from 10 to 7 gives a low word of 0xFFFD, which is -3 as a
        // WORD.
        return MAKELONG(static_cast<WORD>(topLine_ - before), TRUE);
    }
    int x = xOffset_;
    const int page = std::max<int>(1, rect_.right - rect_.left);
    switch (code) {
    case SB_LINELEFT:
        // A line step moves one average character width.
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
    // The offset stops where the longest line's end meets the right edge: width 500 with a page of
    // 200 allows at most 301.
    x = std::min(x, std::max(0, layout_.MaxWidth() - page + 1));
    const int before = xOffset_;
    ScrollTo(topLine_, x);
    if (xOffset_ != before)
        Notify(EN_HSCROLL);
    return 0;
}

// ---- painting

void EditControl::Paint(HDC dc)
{
    const DWORD style = Style();
    const bool enabled = IsWindowEnabled(hwnd_);
    const HWND parent = GetParent(hwnd_);
    // Read-only and disabled fields ask for the colours of static text, as the classic edit does.
    const UINT ctl = (!enabled || (style & ES_READONLY)) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    HBRUSH brush;
    // The parent's WM_CTLCOLOR handler may set the DC's colours and returns the background brush.
    // Without a parent, DefWindowProc answers instead.
    if (parent)
        brush = HBRUSH(static_cast<uintptr_t>(SendMessage(parent, ctl, ToWParam(dc), ToLParam(hwnd_))));
    else
        brush = HBRUSH(static_cast<uintptr_t>(DefWindowProc(hwnd_, ctl, ToWParam(dc), ToLParam(hwnd_))));
    // If the parent returns no brush, the window colour is used.
    if (!brush)
        brush = GetSysColorBrush(COLOR_WINDOW);
    // The parent's handler may have destroyed the window, in which case nothing more is drawn.
    if (Find(hwnd_) != this)
        return;
    RECT client {};
    GetClientRect(hwnd_, &client);
    FillRect(dc, &client, brush);

    // Normal text uses the colour left in the DC by the parent, except that disabled text is grey.
    const COLORREF textColour = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    const COLORREF backColour = GetBkColor(dc);
    const HGDIOBJ oldFont = SelectObject(dc, Font());
    // The clip to rect_ is undone by RestoreDC, so the caret drawn afterwards is not limited by
    // it.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, rect_.left, rect_.top, rect_.right, rect_.bottom);
    // The selection shows while focused, or at all times with ES_NOHIDESEL.
    const bool showSel = buffer_.HasSelection() && (focused_ || (style & ES_NOHIDESEL));
    const size_t selStart = buffer_.SelStart(), selEnd = buffer_.SelEnd();
    // One extra line is drawn so that a partly visible line at the bottom appears, clipped.
    const int last = std::min(layout_.LineCount(), topLine_ + VisibleLines() + 1);
    for (int line = topLine_; line < last; ++line) {
        const EditRun run = layout_.Run(dc, buffer_, line);
        if (run.shown.empty())
            continue;
        const int x = LineX(line);
        const int y = rect_.top + (line - topLine_) * lineHeight_;
        // The line in up to three pieces: before, inside and after the selection.
        const size_t count = run.extents.size();
        // cuts holds character indices in the run: start, selection start, selection end and end.
        // With 5 characters and characters 1 to 2 selected, cuts is {0, 1, 3, 5}: 0 is drawn
        // normally, 1-2 highlighted and 3-4 normally.
        size_t cuts[4] = { 0, count, count, count };
        if (showSel) {
            // Finds the first character whose buffer offset is at or after pos; the last offset
            // entry is left out of the search.
            auto index = [&](size_t pos) {
                return static_cast<size_t>(
                    std::lower_bound(run.offsets.begin(), run.offsets.end() - 1, pos) - run.offsets.begin());
            };
            cuts[1] = std::min(index(selStart), count);
            // The selection end is never placed before its start, so the middle piece is never
            // negative.
            cuts[2] = std::max(cuts[1], std::min(index(selEnd), count));
        }
        size_t byteOf[4];
        {
            // Byte offsets of those characters in the shown text.
            size_t b = 0, c = 0;
            for (int k = 0; k < 4; ++k) {
                while (c < cuts[k]) {
                    // Walks character by character, because the shown text may contain multi-byte
                    // characters.
                    b = rtl::CharNext(run.shown, b);
                    ++c;
                }
                byteOf[k] = b;
            }
        }
        for (int piece = 0; piece < 3; ++piece) {
            const size_t from = cuts[piece], to = cuts[piece + 1];
            if (from >= to)
                continue;
            // extents holds the x at which each character ends, so a piece starts where the
            // character before it ended.
            const int px = x + (from ? run.extents[from - 1] : 0);
            const std::string_view text(run.shown.data() + byteOf[piece], byteOf[piece + 1] - byteOf[piece]);
            if (piece == 1) {
                SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
                SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
                // The highlight is filled opaquely over the full line height, from the piece's
                // start to the end of its last character.
                const RECT r { px, y, x + run.extents[to - 1], y + lineHeight_ };
                ExtTextOut(dc, px, y, ETO_OPAQUE, &r, text, static_cast<int>(text.size()));
            } else {
                SetTextColor(dc, textColour);
                SetBkColor(dc, backColour);
                // Normal text is drawn transparently over the background filled earlier.
                SetBkMode(dc, TRANSPARENT);
                ExtTextOut(dc, px, y, 0, nullptr, text, static_cast<int>(text.size()));
            }
        }
    }
    RestoreDC(dc, saved);
    SelectObject(dc, oldFont);
    // The caret is drawn by inverting a one-pixel column, clamped horizontally to the rectangle
    // and vertically to both the rectangle and the client area. Nothing is drawn if no height is
    // left.
    if (focused_ && caretOn_) {
        const POINT p = PosToPoint(buffer_.Caret());
        const int cx = std::clamp<int>(p.x, rect_.left, std::max<int>(rect_.left, rect_.right - 1));
        const RECT caret { cx, std::max<int>({ p.y, rect_.top, client.top }), cx + 1,
            std::min<int>({ p.y + lineHeight_, rect_.bottom, client.bottom }) };
        if (caret.bottom > caret.top)
            InvertRect(dc, &caret);
    }
}

// ---- messages

LRESULT EditControl::Handle(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: {
        UpdateMetrics();
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // The initial text comes from the window name in CREATESTRUCT, and no notification is sent
        // for it.
        buffer_.SetText(cs && cs->lpszName ? cs->lpszName : "");
        Relayout();
        UpdateScrollBars();
        return 0;
    }
    case WM_DESTROY:
        KillTimer(hwnd_, kBlinkTimer);
        if (focused_)
            DestroyCaret();
        focused_ = false;
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // A DC passed in wParam is painted directly, without BeginPaint and EndPaint.
        HDC dc = wParam ? HDC(static_cast<uintptr_t>(wParam)) : BeginPaint(hwnd_, &ps);
        if (dc)
            Paint(dc);
        // EndPaint is skipped if painting destroyed the window.
        if (!wParam && Find(hwnd_) == this)
            EndPaint(hwnd_, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        Paint(HDC(static_cast<uintptr_t>(wParam)));
        return 0;
    case WM_ERASEBKGND:
        return 1; // WM_PAINT fills the whole client area
    case WM_SIZE:
        Relayout();
        ScrollCaretIntoView();
        UpdateScrollBars();
        PlaceCaret();
        InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
    case WM_STYLECHANGED:
        Relayout();
        InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
    case WM_SETFONT:
        font_ = HFONT(static_cast<uintptr_t>(wParam));
        // The metrics follow the new font, and the margins reset to a quarter of the average width
        // plus 2: an average width of 7 gives 2.
        UpdateMetrics();
        // The margins follow the font until someone sets them.
        leftMargin_ = rightMargin_ = (avgCharWidth_ + 2) / 4;
        Relayout();
        ScrollCaretIntoView();
        UpdateScrollBars();
        if (focused_) {
            // The caret's height follows the new line height, so a focused field makes a new
            // caret.
            CreateCaret(hwnd_, HBITMAP(), 1, lineHeight_);
            PlaceCaret();
            ShowCaret(hwnd_);
        }
        // A non-zero low word of lParam asks for a redraw.
        if (LOWORD(static_cast<uintptr_t>(lParam)))
            InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return static_cast<LRESULT>(font_.raw());
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        buffer_.SetText(text ? text : "");
        // New text starts scrolled to the top left.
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
        // wParam is the buffer size including the terminator: a size of 4 for "hello" copies at
        // most 3 bytes, with the count then passed through Snap.
        size_t n = std::min(buffer_.Length(), static_cast<size_t>(wParam) - 1);
        n = buffer_.Snap(n);
        std::memcpy(out, buffer_.Text().data(), n);
        out[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(buffer_.Length());
    case WM_GETDLGCODE: {
        // The field asks for characters and arrow keys; a multi-line field asks for all keys, so
        // Enter and Tab reach it.
        LRESULT code = 0x0080 /* DLGC_WANTCHARS */ | DLGC_HASSETSEL | 0x0001 /* DLGC_WANTARROWS */;
        if (MultiLine())
            code |= 0x0004; // DLGC_WANTALLKEYS
        return code;
    }
    case WM_SETFOCUS:
        focused_ = true;
        caretOn_ = true;
        // A system caret one pixel wide and one line high is made; the blink timer then drives the
        // caret that Paint draws.
        CreateCaret(hwnd_, HBITMAP(), 1, lineHeight_);
        PlaceCaret();
        ShowCaret(hwnd_);
        SetTimer(hwnd_, kBlinkTimer, GetCaretBlinkTime(), nullptr);
        InvalidateRect(hwnd_, nullptr, FALSE);
        Notify(EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // Losing focus ends any drag selection and removes the caret and timer. The repaint hides
        // the selection unless ES_NOHIDESEL is set.
        focused_ = false;
        selecting_ = false;
        KillTimer(hwnd_, kBlinkTimer);
        DestroyCaret();
        InvalidateRect(hwnd_, nullptr, FALSE);
        Notify(EN_KILLFOCUS);
        return 0;
    case WM_TIMER:
        if (wParam != kBlinkTimer)
            return DefWindowProc(hwnd_, msg, wParam, lParam);
        // Each tick flips the blink phase and repaints only the caret's area.
        caretOn_ = !caretOn_;
        InvalidateCaret();
        return 0;
    case WM_KEYDOWN:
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
        selecting_ = false;
        return 0;
    case WM_MOUSEWHEEL:
        if (MultiLine()) {
            // Three lines per wheel notch. Rolling away gives a positive delta and scrolls up:
            // +120 gives -3 lines.
            const int lines = -GET_WHEEL_DELTA_WPARAM(wParam) * 3 / WHEEL_DELTA;
            ScrollTo(topLine_ + lines, xOffset_);
        }
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        // The thumb position is the signed high word.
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
        if (auto* p = reinterpret_cast<DWORD*>(wParam))
            *p = static_cast<DWORD>(s);
        if (auto* p = reinterpret_cast<DWORD*>(lParam))
            *p = static_cast<DWORD>(e);
        // The pointers always receive the full offsets. The packed result needs both to fit in 16
        // bits, otherwise it is -1.
        if (s > 0xFFFF || e > 0xFFFF)
            return -1;
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(s), static_cast<WORD>(e)));
    }
    case EM_SETSEL: {
        const auto start = static_cast<int32_t>(wParam);
        const auto end = static_cast<int32_t>(lParam);
        const size_t n = buffer_.Length();
        // A negative start removes the selection and leaves the caret where it is. A negative end
        // means the end of the text, so 0 and -1 select everything.
        if (start < 0) {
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
        // A null rectangle returns to the one derived from the client area and margins. An
        // inverted rectangle is flattened to zero size.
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
        // EM_SETRECTNP changes the layout without repainting.
        if (msg == EM_SETRECT)
            InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
    case EM_SCROLL:
        return Scroll(true, static_cast<WORD>(wParam), 0);
    case EM_LINESCROLL:
        if (!MultiLine())
            return FALSE;
        // Scrolls lParam lines vertically and wParam characters horizontally, one character being
        // the average width.
        ScrollTo(topLine_ + static_cast<int>(static_cast<int32_t>(lParam)),
            xOffset_ + static_cast<int>(static_cast<int32_t>(wParam)) * avgCharWidth_);
        return TRUE;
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
        // A negative index means the caret's line; an index past the last line gives -1.
        const int line = static_cast<int32_t>(wParam) < 0 ? layout_.LineOf(buffer_.Caret())
                                                          : static_cast<int>(static_cast<int32_t>(wParam));
        if (line >= layout_.LineCount())
            return -1;
        return static_cast<LRESULT>(layout_.Lines()[static_cast<size_t>(line)].start);
    }
    case EM_LINEFROMCHAR: {
        // A negative position means the selection start.
        const size_t pos = static_cast<int32_t>(wParam) < 0
            ? buffer_.SelStart()
            : static_cast<size_t>(static_cast<int32_t>(wParam));
        return layout_.LineOf(buffer_.Snap(pos));
    }
    case EM_LINELENGTH: {
        const size_t pos = static_cast<int32_t>(wParam) < 0
            ? buffer_.Caret()
            : static_cast<size_t>(static_cast<int32_t>(wParam));
        const EditLine& line = layout_.Lines()[static_cast<size_t>(layout_.LineOf(buffer_.Snap(pos)))];
        return static_cast<LRESULT>(line.end - line.start);
    }
    case EM_GETLINE: {
        char* out = reinterpret_cast<char*>(lParam);
        if (!out)
            return 0;
        WORD size = 0;
        // The first WORD of the output buffer holds its capacity in bytes. The copied line
        // overwrites that word and is not terminated.
        std::memcpy(&size, out, sizeof size);
        const int index = MultiLine() ? static_cast<int>(wParam) : 0;
        if (index < 0 || index >= layout_.LineCount())
            return 0;
        const EditLine& line = layout_.Lines()[static_cast<size_t>(index)];
        const size_t n = std::min<size_t>(line.end - line.start, size);
        std::memcpy(out, buffer_.Text().data() + line.start, n);
        return static_cast<LRESULT>(n);
    }
    case EM_REPLACESEL: {
        const char* text = reinterpret_cast<const char*>(lParam);
        const bool changed = buffer_.ReplaceSel(text ? text : "", EditBuffer::EditKind::Other, wParam != 0);
        const bool hit = buffer_.LimitHit();
        // If nothing changed, the caret is still scrolled into view.
        if (changed)
            Changed();
        else
            ScrollCaretIntoView();
        if (hit && Find(hwnd_) == this)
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
        return wParam ? TRUE : FALSE;
    case EM_SETTABSTOPS:
        return TRUE;
    case EM_SETPASSWORDCHAR: {
        if (MultiLine())
            return 0;
        // Ignored for multi-line fields. Zero removes the password character, and the ES_PASSWORD
        // style bit is updated to match either way.
        password_ = static_cast<char32_t>(wParam);
        const DWORD style = Style();
        SetWindowLong(
            hwnd_, GWL_STYLE, static_cast<LONG>(password_ ? (style | ES_PASSWORD) : (style & ~ES_PASSWORD)));
        Relayout();
        ScrollCaretIntoView();
        PlaceCaret();
        InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
    }
    case EM_GETPASSWORDCHAR:
        return static_cast<LRESULT>(password_);
    case EM_GETFIRSTVISIBLELINE:
        // A multi-line field returns its top line index; a single-line field returns the buffer
        // position at the left edge of the view.
        if (MultiLine())
            return topLine_;
        {
            MeasureDc dc(*this);
            const EditRun run = layout_.Run(dc, buffer_, 0);
            return static_cast<LRESULT>(buffer_.Snap(run.PosAt(xOffset_)));
        }
    case EM_SETREADONLY: {
        const DWORD style = Style();
        // Only the style bit changes. ReadOnly reads the style, so input checks see the change at
        // once.
        SetWindowLong(
            hwnd_, GWL_STYLE, static_cast<LONG>(wParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
        InvalidateRect(hwnd_, nullptr, FALSE);
        return TRUE;
    }
    case EM_SETMARGINS: {
        const int fontMargin = (avgCharWidth_ + 2) / 4;
        // EC_USEFONTINFO takes the margin derived from the font. Otherwise each margin is a signed
        // 16-bit half of lParam, and negative values are clamped to 0.
        if (wParam & EC_LEFTMARGIN)
            leftMargin_ = wParam == EC_USEFONTINFO
                ? fontMargin
                : static_cast<SHORT>(LOWORD(static_cast<uintptr_t>(lParam)));
        if (wParam & EC_RIGHTMARGIN)
            rightMargin_ = wParam == EC_USEFONTINFO
                ? fontMargin
                : static_cast<SHORT>(HIWORD(static_cast<uintptr_t>(lParam)));
        leftMargin_ = std::max(0, leftMargin_);
        rightMargin_ = std::max(0, rightMargin_);
        // Setting margins drops any rectangle from EM_SETRECT, so the rectangle follows the
        // margins again.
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
        // The coordinates are packed as 16-bit words, with x in the low word and y in the high
        // word.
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

} // namespace

LRESULT EditWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // State is made from the creation style on WM_NCCREATE. Messages that arrive earlier find no
    // state and go to DefWindowProc.
    if (msg == WM_NCCREATE) {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        const DWORD style
            = cs ? static_cast<DWORD>(cs->style) : static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
        // Any entry already held under the same handle value is replaced.
        Edits()[hwnd.raw()] = std::make_unique<EditControl>(hwnd, style);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    if (msg == WM_NCDESTROY) {
        // Erasing frees the EditControl. Later messages for the handle go to DefWindowProc, and
        // Find tells code still running for this window that it is gone.
        Edits().erase(hwnd.raw());
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    EditControl* edit = Find(hwnd);
    if (!edit)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    return edit->Handle(msg, wParam, lParam);
}

void RegisterEditClass()
{
    WNDCLASS wc;
    // CS_DBLCLKS makes the window receive WM_LBUTTONDBLCLK, which selects a word, and the I-beam
    // is the class cursor.
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = &EditWindowProc;
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_IBEAM);
    wc.lpszClassName = WC_EDIT;
    win::RegisterClass(&wc);
    // The framework's edits, for form resources.
    RegisterClasses({ TEdit::StaticClass(), TMemo::StaticClass(), TMaskEdit::StaticClass() });
}

} // namespace vcl
