/*
 * Keeps one EditState per window in a static map keyed by the raw window handle and does the
 * layout, scrolling, caret, notification and painting work for it. Relayout rebuilds the layout
 * inside rect_, which is either the client area less the margins or a rectangle someone set.
 * PosToPoint and PointToPos measure a single line again for each conversion, and scrolling and
 * caret placement go through them. Messages sent to the parent can destroy the window, and Detach
 * then frees the state. Because of that, Notify and Paint keep the handle and afterwards check
 * that Find still returns this state.
 */
#include "platform/stdwin/EditState.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/Utf8.h"
#include "platform/win/Caret.h"
#include "platform/win/DefWindowProc.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ScrollBars.h"
#include "platform/base/SysColors.h"
#include "platform/win/Timers.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace vcl {

using namespace win;

namespace {

std::unordered_map<uintptr_t, std::unique_ptr<EditState>>& Edits()
{
    // The map owns every state; erasing an entry in Detach destroys it, after which Find returns
    // nullptr for that window.
    static std::unordered_map<uintptr_t, std::unique_ptr<EditState>> edits;
    return edits;
}

} // namespace

EditState* EditState::Find(HWND hwnd)
{
    auto it = Edits().find(hwnd.raw());
    return it == Edits().end() ? nullptr : it->second.get();
}

void EditState::Attach(HWND hwnd, DWORD style)
{
    Edits()[hwnd.raw()] = std::make_unique<EditState>(hwnd, style);
}

void EditState::Detach(HWND hwnd)
{
    Edits().erase(hwnd.raw());
}

// ---- layout

void EditState::UpdateMetrics()
{
    MeasureDc dc(*this);
    TEXTMETRIC tm {};
    GetTextMetrics(dc, &tm);
    // Both metrics are kept at least 1, because VisibleLines and PointToPos divide by lineHeight_.
    lineHeight_ = std::max<int>(1, tm.tmHeight);
    avgCharWidth_ = std::max<int>(1, tm.tmAveCharWidth);
}

RECT EditState::DefaultRect() const
{
    RECT client {};
    GetClientRect(hwnd_, &client);
    RECT r { client.left + leftMargin_, client.top, client.right - rightMargin_, client.bottom };
    // A single line sits one pixel below the top when there is room.
    if (!MultiLine() && client.bottom - client.top >= lineHeight_ + 2)
        r.top += 1;
    // A client area narrower than the two margins gives an empty, not inverted, rectangle.
    if (r.right < r.left)
        r.right = r.left;
    return r;
}

void EditState::Relayout()
{
    // A rectangle set by EM_SETRECT stays in place until it is cleared; otherwise the rectangle
    // follows the client size and margins.
    if (!rectSet_)
        rect_ = DefaultRect();
    MeasureDc dc(*this);
    // A wrapping layout gets a wrap width of at least 1, because a width of 0 would turn wrapping
    // off.
    layout_.Build(dc, buffer_, password_, Wraps() ? std::max<int>(1, rect_.right - rect_.left) : 0);
    // Text that shrinks can leave topLine_ past the last line, so it is clamped back into range.
    topLine_ = std::clamp(topLine_, 0, std::max(0, layout_.LineCount() - 1));
}

int EditState::VisibleLines() const
{
    // Counts only whole lines, e.g. a height of 40 at 13 pixels per line gives 3, and never fewer
    // than 1.
    return std::max<int>(1, (rect_.bottom - rect_.top) / lineHeight_);
}

int EditState::LineX(int line) const
{
    const int width = rect_.right - rect_.left;
    const int lineWidth = layout_.Lines()[static_cast<size_t>(line)].width;
    int x = rect_.left - xOffset_;
    // Alignment shifts only lines narrower than the rectangle: for a width of 100 and a line of
    // 60, right alignment adds 39 (keeping the last pixel for the caret) and centring adds 20.
    if (lineWidth < width) {
        const DWORD align = Style() & (ES_CENTER | ES_RIGHT);
        if (align & ES_RIGHT)
            x += width - lineWidth - 1;
        else if (align & ES_CENTER)
            x += (width - lineWidth) / 2;
    }
    return x;
}

POINT EditState::PosToPoint(size_t pos)
{
    const int line = layout_.LineOf(pos);
    MeasureDc dc(*this);
    const EditRun run = layout_.Run(dc, buffer_, line);
    // Lines above topLine_ get y values above rect_.top, so the point can lie outside the visible
    // area.
    return { LineX(line) + run.XOf(pos), rect_.top + (line - topLine_) * lineHeight_ };
}

size_t EditState::PointToPos(POINT p)
{
    int line = MultiLine() ? topLine_ + (p.y - rect_.top) / lineHeight_ : 0;
    if (MultiLine() && p.y < rect_.top)
        line = topLine_ - 1 - (rect_.top - p.y - 1) / lineHeight_;
    line = std::clamp(line, 0, layout_.LineCount() - 1);
    MeasureDc dc(*this);
    const EditRun run = layout_.Run(dc, buffer_, line);
    return buffer_.Snap(run.PosAt(p.x - LineX(line)));
}

void EditState::ScrollTo(int topLine, int xOffset)
{
    // maxTop stops scrolling once the last line reaches the bottom of the view, so the view stays
    // full when there are enough lines.
    const int maxTop = std::max(0, layout_.LineCount() - VisibleLines());
    topLine = std::clamp(topLine, 0, std::max(maxTop, 0));
    xOffset = std::max(0, xOffset);
    // An unchanged position returns at once, so no repaint or scroll bar update is made.
    if (topLine == topLine_ && xOffset == xOffset_)
        return;
    topLine_ = topLine;
    xOffset_ = xOffset;
    InvalidateRect(hwnd_, nullptr, FALSE);
    UpdateScrollBars();
    PlaceCaret();
}

void EditState::ScrollCaretIntoView()
{
    const size_t caret = buffer_.Caret();
    const int line = layout_.LineOf(caret);
    int top = topLine_;
    if (MultiLine()) {
        // Scrolls vertically only as far as needed to bring the caret's line to the top or bottom
        // edge.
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
        // When the longest line fits, the view returns to the left; otherwise a caret past either
        // edge ends up about a quarter width inside it. For width 100 and caretX 250 from x 0, the
        // new x is 176.
        if (layout_.MaxWidth() < width)
            x = 0;
        else if (caretX < x)
            x = std::max(0, caretX - width / 4);
        else if (caretX >= x + width)
            x = caretX - width + width / 4 + 1;
        // Never leave blank space after the end of the longest line.
        x = std::min(x, std::max(0, layout_.MaxWidth() - width + 1));
        x = std::max(x, 0);
        // If the clamp to the longest line moved the caret out of view, the view centres on the
        // caret instead.
        if (caretX < x || caretX >= x + width)
            x = std::max(0, caretX - width / 2);
    } else {
        x = 0;
    }
    ScrollTo(top, x);
}

void EditState::UpdateScrollBars()
{
    const DWORD style = Style();
    if (style & WS_VSCROLL) {
        SCROLLINFO si;
        // SIF_DISABLENOSCROLL keeps a bar that is not needed shown but disabled, instead of hiding
        // it.
        si.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
        si.nMin = 0;
        si.nMax = layout_.LineCount() - 1;
        // The vertical bar counts lines and the horizontal bar counts pixels, with a page of one
        // view in each.
        si.nPage = static_cast<UINT>(VisibleLines());
        si.nPos = topLine_;
        SetScrollInfo(hwnd_, SB_VERT, &si, TRUE);
    }
    if (style & WS_HSCROLL) {
        SCROLLINFO si;
        si.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
        si.nMin = 0;
        si.nMax = layout_.MaxWidth();
        si.nPage = static_cast<UINT>(std::max<int>(1, rect_.right - rect_.left));
        si.nPos = xOffset_;
        SetScrollInfo(hwnd_, SB_HORZ, &si, TRUE);
    }
}

void EditState::PlaceCaret()
{
    if (!focused_)
        return;
    const POINT p = PosToPoint(buffer_.Caret());
    // At the very end of a long line the caret is held at the rectangle's last column.
    SetCaretPos(std::min<int>(p.x, rect_.right - 1), p.y);
}

void EditState::InvalidateCaret()
{
    if (!focused_)
        return;
    const POINT p = PosToPoint(buffer_.Caret());
    // Three pixels around the caret's x cover the one-pixel caret that Paint draws.
    const RECT r { p.x - 1, p.y, p.x + 2, p.y + lineHeight_ };
    InvalidateRect(hwnd_, &r, FALSE);
}

// ---- changes

bool EditState::Notify(WORD code)
{
    // The handle is kept in a local, because the parent's reply to WM_COMMAND can destroy the
    // window and free this state.
    const HWND self = hwnd_;
    const HWND parent = GetParent(self);
    if (parent) {
        // The control id goes in the low word of wParam and the notification code in the high
        // word, as WM_COMMAND expects.
        const auto id = static_cast<WORD>(GetWindowLongPtr(self, GWLP_ID));
        SendMessage(parent, WM_COMMAND, MAKEWPARAM(id, code), ToLParam(self));
    }
    return EditState::Find(self) == this;
}

void EditState::SelectionMoved()
{
    // Calling SetTimer again with the same id restarts the blink, so the caret stays lit while the
    // selection moves.
    caretOn_ = true;
    if (focused_)
        SetTimer(hwnd_, kBlinkTimer, GetCaretBlinkTime(), nullptr);
    InvalidateRect(hwnd_, nullptr, FALSE);
    PlaceCaret();
}

void EditState::SetSel(size_t anchor, size_t caret, bool scroll)
{
    // The scroll has to come before SelectionMoved, so the caret is placed against the new scroll
    // position.
    buffer_.SetSel(anchor, caret);
    if (scroll)
        ScrollCaretIntoView();
    SelectionMoved();
}

void EditState::Changed(bool notify)
{
    // The layout must be rebuilt before scrolling, because ScrollCaretIntoView reads line
    // positions from it.
    Relayout();
    ScrollCaretIntoView();
    UpdateScrollBars();
    SelectionMoved();
    if (!notify)
        return;
    // EN_CHANGE is sent only if the window is still alive after EN_UPDATE.
    if (Notify(EN_UPDATE))
        Notify(EN_CHANGE);
}

// ---- painting

void EditState::Paint(HDC dc)
{
    const HWND self = hwnd_;
    const DWORD style = Style();
    const bool enabled = IsWindowEnabled(hwnd_);
    const HWND parent = GetParent(hwnd_);
    // Read-only and disabled fields ask for the colours of static text, as the classic edit does.
    const UINT ctl = (!enabled || (style & ES_READONLY)) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    // These defaults are set before the colour message, so the parent can override them and
    // textColour reads back its choice.
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    HBRUSH brush;
    if (parent)
        brush = HBRUSH(static_cast<uintptr_t>(SendMessage(parent, ctl, ToWParam(dc), ToLParam(hwnd_))));
    else
        brush = HBRUSH(static_cast<uintptr_t>(DefWindowProc(hwnd_, ctl, ToWParam(dc), ToLParam(hwnd_))));
    if (!brush)
        brush = GetSysColorBrush(COLOR_WINDOW);
    // The handle kept in self lets this check work even though this state may already have been
    // freed.
    if (!EditState::Find(self))
        return; // the parent destroyed the window while choosing colours
    RECT client {};
    GetClientRect(hwnd_, &client);
    FillRect(dc, &client, brush);

    const COLORREF textColour = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    const COLORREF backColour = GetBkColor(dc);
    const HGDIOBJ oldFont = SelectObject(dc, Font());
    // SaveDC comes after the font is selected, so RestoreDC keeps the font and undoes only the
    // clipping, colours and background mode; the old font is then put back.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, rect_.left, rect_.top, rect_.right, rect_.bottom);
    // The selection is hidden when the window is unfocused, unless ES_NOHIDESEL is set.
    const bool showSel = buffer_.HasSelection() && (focused_ || (style & ES_NOHIDESEL));
    const size_t selStart = buffer_.SelStart(), selEnd = buffer_.SelEnd();
    // One line more than VisibleLines covers a partly visible line at the bottom.
    const int last = std::min(layout_.LineCount(), topLine_ + VisibleLines() + 1);
    for (int line = topLine_; line < last; ++line) {
        const EditRun run = layout_.Run(dc, buffer_, line);
        if (run.shown.empty())
            continue;
        const int x = LineX(line);
        const int y = rect_.top + (line - topLine_) * lineHeight_;
        // The line in up to three pieces: before, inside and after the selection.
        const size_t count = run.extents.size();
        size_t cuts[4] = { 0, count, count, count };
        if (showSel) {
            auto index = [&](size_t pos) {
                return static_cast<size_t>(
                    std::lower_bound(run.offsets.begin(), run.offsets.end() - 1, pos) - run.offsets.begin());
            };
            cuts[1] = std::min(index(selStart), count);
            cuts[2] = std::max(cuts[1], std::min(index(selEnd), count));
        }
        size_t byteOf[4];
        {
            // Byte offsets of those characters in the shown text.
            size_t b = 0, c = 0;
            for (int k = 0; k < 4; ++k) {
                while (c < cuts[k]) {
                    // Cuts count characters, and the shown text may be password characters of a
                    // different byte length than the buffer text, so the byte offsets are found by
                    // walking the shown text.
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
            const int px = x + (from ? run.extents[from - 1] : 0);
            const std::string_view text(run.shown.data() + byteOf[piece], byteOf[piece + 1] - byteOf[piece]);
            if (piece == 1) {
                SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
                SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
                const RECT r { px, y, x + run.extents[to - 1], y + lineHeight_ };
                // The selection is drawn opaque with the highlight colours; the other pieces are
                // drawn transparent over the brush fill.
                ExtTextOut(dc, px, y, ETO_OPAQUE, &r, text, static_cast<int>(text.size()));
            } else {
                SetTextColor(dc, textColour);
                SetBkColor(dc, backColour);
                SetBkMode(dc, TRANSPARENT);
                ExtTextOut(dc, px, y, 0, nullptr, text, static_cast<int>(text.size()));
            }
        }
    }
    RestoreDC(dc, saved);
    SelectObject(dc, oldFont);
    if (focused_ && caretOn_) {
        const POINT p = PosToPoint(buffer_.Caret());
        // The clip rectangle has been removed by now, so the caret is clamped by hand to the text
        // rectangle and the client area, and a caret whose line has scrolled out is not drawn.
        const int cx = std::clamp<int>(p.x, rect_.left, std::max<int>(rect_.left, rect_.right - 1));
        const RECT caret { cx, std::max<int>({ p.y, rect_.top, client.top }), cx + 1,
            std::min<int>({ p.y + lineHeight_, rect_.bottom, client.bottom }) };
        if (caret.bottom > caret.top)
            InvertRect(dc, &caret);
    }
}

} // namespace vcl
