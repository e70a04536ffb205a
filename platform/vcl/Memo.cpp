/*
 * Implements the memo and its line list. TMemoStrings caches the memo's text split into lines. It
 * splits again only when the memo's text generation has moved since the last split. Each change
 * edits the cache and writes the whole text back through Store. Dispatch bumps the generation for
 * every message except the text reads, so any change made in the window invalidates the cache.
 * While SetUpdateState(true) is in force, only the cache is edited, and it is written back once
 * when updating ends.
 */
#include "platform/vcl/Memo.h"

#include "platform/rtl/Exceptions.h"
#include "platform/classes/ClassFactory.h"
#include "platform/win/EditControl.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"

namespace vcl {

VCL_IMPLEMENT_CLASS(TCustomMemo)
VCL_IMPLEMENT_CLASS(TMemo)

// ---- lines

const std::vector<std::string>& TMemoStrings::Lines() const
{
    // While updating, the cache holds the edits in progress, so it is answered even if the
    // generation moved.
    if (updating_ || generation_ == memo_.TextGeneration())
        return lines_;
    const std::string text = memo_.Text();
    lines_.clear();
    size_t s = 0;
    while (s < text.size()) {
        // A line ends at CR, at LF or at a CR LF pair, which counts once. Example: "a\r\nb\nc"
        // gives "a", "b", "c"; a single trailing break adds no empty line, but "a\r\n\r\n" gives
        // "a" and "".
        const size_t e = std::min(text.find_first_of("\r\n", s), text.size());
        lines_.push_back(text.substr(s, e - s));
        if (e >= text.size())
            break;
        s = (text[e] == '\r' && e + 1 < text.size() && text[e + 1] == '\n') ? e + 2 : e + 1;
    }
    generation_ = memo_.TextGeneration();
    return lines_;
}

void TMemoStrings::Store()
{
    // Skipped while updating; SetUpdateState(false) calls it again once updating_ is cleared.
    if (updating_)
        return;
    std::string text;
    for (const std::string& line : lines_) {
        text += line;
        // Each line, the last included, is followed by CR LF, so splitting the stored text gives
        // the same lines back.
        text += "\r\n";
    }
    memo_.SetText(text);
    // ~0u matches no generation the memo normally holds, so the next read splits the text as the
    // window now holds it.
    generation_ = ~0u;
}

void TMemoStrings::CheckIndex(int index, int count) const
{
    if (index < 0 || index >= count)
        rtl::ThrowListIndexError(index);
}

int TMemoStrings::Count() const
{
    return static_cast<int>(Lines().size());
}

const std::string& TMemoStrings::Get(int index) const
{
    const auto& lines = Lines();
    CheckIndex(index, static_cast<int>(lines.size()));
    return lines[static_cast<size_t>(index)];
}

void TMemoStrings::Put(int index, std::string s)
{
    // Count goes through Lines, which refreshes the cache before it is edited.
    CheckIndex(index, Count());
    lines_[static_cast<size_t>(index)] = std::move(s);
    Store();
}

void TMemoStrings::InsertObject(int index, std::string s, rtl::TObject*)
{
    // Index may equal Count to append. Only an index outside 0..Count reaches CheckIndex, which
    // then throws. The object is dropped, since memo lines hold none.
    if (index < 0 || index > Count())
        CheckIndex(index, Count());
    lines_.insert(lines_.begin() + index, std::move(s));
    Store();
}

void TMemoStrings::Delete(int index)
{
    CheckIndex(index, Count());
    lines_.erase(lines_.begin() + index);
    Store();
}

void TMemoStrings::Clear()
{
    Lines();
    lines_.clear();
    Store();
}

void TMemoStrings::SetUpdateState(bool updating)
{
    if (updating) {
        // The cache is refreshed before updating starts, because Lines stops reading the window
        // while updating_ is set.
        Lines();
        updating_ = true;
    } else {
        updating_ = false;
        Store();
    }
}

// ---- the memo

TCustomMemo::TCustomMemo(TComponent* owner)
    : TCustomEdit(owner)
    , lines_(std::make_unique<TMemoStrings>(*this))
{
    SetAutoSize(false);
    SetBounds(Left(), Top(), 185, 89);
}

TCustomMemo::~TCustomMemo() = default;

void TCustomMemo::Publish(TPublisher<TCustomMemo>& p)
{
    p.Property("Lines", &TCustomMemo::Lines, &TCustomMemo::SetLines);
    p.Property("ScrollBars", &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars).Default(ssNone);
    p.Property("WantReturns", &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns).Default(true);
    p.Property("WantTabs", &TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs).Default(false);
    p.Property("WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap).Default(true);
}

// Word wrap removes horizontal auto-scroll, so the multi-line edit wraps lines at its width
// instead of scrolling.
void TCustomMemo::CreateParams(TCreateParams& params)
{
    TCustomEdit::CreateParams(params);
    params.Style |= win::ES_MULTILINE;
    if (wordWrap_)
        params.Style &= ~win::ES_AUTOHSCROLL;
    if (scrollBars_ == ssVertical || scrollBars_ == ssBoth)
        params.Style |= win::WS_VSCROLL;
    if (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth)
        params.Style |= win::WS_HSCROLL;
}

// Scroll bar styles are set only when the window is created, so a change recreates the window.
void TCustomMemo::SetScrollBars(TScrollStyle value)
{
    if (scrollBars_ == value)
        return;
    scrollBars_ = value;
    RecreateWnd();
}

// ES_AUTOHSCROLL is decided in CreateParams, so a change recreates the window.
void TCustomMemo::SetWordWrap(bool value)
{
    if (wordWrap_ == value)
        return;
    wordWrap_ = value;
    RecreateWnd();
}

// The end of the selection is taken as the caret. x is the character offset within its line and y
// the zero-based line: three characters into the second line gives {3, 1}.
win::POINT TCustomMemo::CaretPos()
{
    const win::HWND h = Handle();
    win::DWORD start = 0, end = 0;
    win::SendMessage(
        h, win::EM_GETSEL, reinterpret_cast<win::WPARAM>(&start), reinterpret_cast<win::LPARAM>(&end));
    const auto line = static_cast<int>(win::SendMessage(h, win::EM_LINEFROMCHAR, end, 0));
    const auto lineStart
        = static_cast<int>(win::SendMessage(h, win::EM_LINEINDEX, static_cast<win::WPARAM>(line), 0));
    return { static_cast<int>(end) - lineStart, line };
}

void TCustomMemo::KeyPress(char& key)
{
    TCustomEdit::KeyPress(key);
    // Enter is dropped when the memo does not want returns.
    if (key == '\r' && !wantReturns_)
        key = 0;
}

void TCustomMemo::Dispatch(TMessage& m)
{
    // Only text reads are taken as leaving the text alone; every other message moves the
    // generation, so the lines split the text again on their next read.
    if (m.Msg != win::WM_GETTEXT && m.Msg != win::WM_GETTEXTLENGTH)
        ++textGeneration_;
    if (m.Msg == win::WM_GETDLGCODE) {
        // The edit's own answer is taken first, then adjusted. WantTabs decides whether Tab
        // reaches the memo. Without WantReturns the memo stops asking for all keys, so Enter is
        // left to the dialog.
        TCustomEdit::Dispatch(m);
        if (wantTabs_)
            m.Result |= DLGC_WANTTAB;
        else
            m.Result &= ~DLGC_WANTTAB;
        if (!wantReturns_)
            m.Result &= ~DLGC_WANTALLKEYS;
        return;
    }
    TCustomEdit::Dispatch(m);
}

} // namespace vcl
