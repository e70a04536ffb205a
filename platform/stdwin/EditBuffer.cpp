/*
 * Implements the edit text model. Incoming text is prepared (line breaks and letter case) before
 * it enters text_, and every stored position is snapped to a character boundary. Each edit goes
 * through ReplaceSel, DeleteBack or DeleteForward. These first let RememberForUndo take a
 * snapshot, then call Replace to change text_, place the caret and record the run. The run's kind
 * and position decide whether the next edit reuses that snapshot, so SetSel, Undo and EmptyUndo
 * end the run. Word movement classifies single bytes.
 */
#include "platform/stdwin/EditBuffer.h"

#include "platform/rtl/Utf8.h"

#include <algorithm>
#include <utility>

namespace vcl {

namespace {

// Bytes are classed one at a time, and every byte of a multi-byte UTF-8 character counts as Word,
// so word scans never stop inside one.
enum class CharClass { Word, Blank, Break };

CharClass ClassOf(char c) noexcept
{
    if (c == '\r' || c == '\n')
        return CharClass::Break;
    if (c == ' ' || c == '\t')
        return CharClass::Blank;
    return CharClass::Word;
}

bool IsContinuation(char c) noexcept
{
    // Continuation bytes have the form 10xxxxxx.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Each lone "\r", lone "\n" and "\r\n" pair becomes one "\r\n". So "a\nb\r\rc" gives
// "a\r\nb\r\n\r\nc", and "\n\r" counts as two breaks.
std::string NormalizeBreaks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out += "\r\n";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

std::string ApplyCase(std::string text, EditCase editCase)
{
    switch (editCase) {
    case EditCase::Upper:
        return rtl::CharUpperBuff(text);
    case EditCase::Lower:
        return rtl::CharLowerBuff(text);
    case EditCase::Normal:
        break;
    }
    return text;
}

} // namespace

std::string EditBuffer::Prepare(std::string_view text) const
{
    if (multiLine_)
        return ApplyCase(NormalizeBreaks(text), case_);
    // find_first_of yields npos when there is no break, so min keeps the whole text; "ab\ncd"
    // becomes "ab".
    return ApplyCase(std::string(text.substr(0, std::min(text.find_first_of("\r\n"), text.size()))), case_);
}

void EditBuffer::SetText(std::string_view text)
{
    // A single-line edit keeps whatever it is given, line breaks included, as its window text.
    text_ = ApplyCase(multiLine_ ? NormalizeBreaks(text) : std::string(text), case_);
    anchor_ = caret_ = 0;
    modified_ = false;
    EmptyUndo();
}

size_t EditBuffer::Snap(size_t pos) const noexcept
{
    pos = std::min(pos, text_.size());
    // Example: in "aé", stored as 61 C3 A9, pos 2 is the continuation byte. One step back finds
    // the lead byte at 1, and since CharNext from 1 ends past 2, pos becomes 1.
    if (pos > 0 && pos < text_.size() && IsContinuation(text_[pos])) {
        // Inside a character only when a whole sequence that starts before pos covers it, as
        // the moves see it: a stray continuation byte of a damaged text is a character of its own.
        for (size_t back = 1; back <= 3 && back <= pos; ++back) {
            const size_t start = pos - back;
            if (IsContinuation(text_[start]))
                continue;
            if (rtl::CharNext(text_, start) > pos)
                pos = start;
            break;
        }
    }
    // A position between "\r" and "\n" would split the break, so it moves onto the "\r".
    if (multiLine_ && pos > 0 && pos < text_.size() && text_[pos - 1] == '\r' && text_[pos] == '\n')
        --pos;
    return pos;
}

void EditBuffer::SetSel(size_t anchor, size_t caret)
{
    anchor_ = Snap(anchor);
    caret_ = Snap(caret);
    // Moving the selection ends the current typing or deleting run, so the next edit takes a fresh
    // undo snapshot.
    runKind_ = EditKind::Other;
}

size_t EditBuffer::Next(size_t pos) const noexcept
{
    if (pos >= text_.size())
        return text_.size();
    if (multiLine_ && text_[pos] == '\r' && pos + 1 < text_.size() && text_[pos + 1] == '\n')
        return pos + 2;
    return rtl::CharNext(text_, pos);
}

size_t EditBuffer::Prev(size_t pos) const noexcept
{
    if (pos == 0)
        return 0;
    pos = std::min(pos, text_.size());
    if (multiLine_ && pos >= 2 && text_[pos - 2] == '\r' && text_[pos - 1] == '\n')
        return pos - 2;
    return rtl::CharPrev(text_, pos);
}

size_t EditBuffer::NextWord(size_t pos) const noexcept
{
    const size_t n = text_.size();
    pos = std::min(pos, n);
    if (pos == n)
        return n;
    // A line break is a stop of its own; one step from it moves past the whole "\r\n".
    if (ClassOf(text_[pos]) == CharClass::Break)
        return Next(pos);
    // From 0 in "ab  cd", the word loop reaches 2 and the blank loop reaches 4, the start of "cd".
    // Starting on a blank, only the blank loop moves.
    while (pos < n && ClassOf(text_[pos]) == CharClass::Word)
        ++pos;
    while (pos < n && ClassOf(text_[pos]) == CharClass::Blank)
        ++pos;
    return pos;
}

size_t EditBuffer::PrevWord(size_t pos) const noexcept
{
    pos = std::min(pos, text_.size());
    if (pos == 0)
        return 0;
    if (ClassOf(text_[pos - 1]) == CharClass::Break)
        return Prev(pos);
    // In "ab  cd", PrevWord from 6 gives 4 and from 4 gives 0, because blanks before pos are
    // skipped before the word.
    while (pos > 0 && ClassOf(text_[pos - 1]) == CharClass::Blank)
        --pos;
    while (pos > 0 && ClassOf(text_[pos - 1]) == CharClass::Word)
        --pos;
    return pos;
}

void EditBuffer::WordAt(size_t pos, size_t& start, size_t& end) const noexcept
{
    const size_t n = text_.size();
    pos = Snap(pos);
    // At the end of a line the word before the caret counts.
    if (pos > 0 && (pos == n || ClassOf(text_[pos]) == CharClass::Break)
        && ClassOf(text_[pos - 1]) != CharClass::Break)
        --pos;
    // An empty text, or a position between two breaks, has no word, so the range is empty. In "ab
    // cd", a click at 5 steps back to "d" and yields [3, 5).
    if (pos >= n || ClassOf(text_[pos]) == CharClass::Break) {
        start = end = Snap(pos);
        return;
    }
    const CharClass cls = ClassOf(text_[pos]);
    start = pos;
    while (start > 0 && ClassOf(text_[start - 1]) == cls)
        --start;
    end = pos;
    while (end < n && ClassOf(text_[end]) == cls)
        ++end;
}

void EditBuffer::RememberForUndo(EditKind kind, size_t pos)
{
    // The old snapshot is kept while an edit continues the run: same kind, not Other, starting
    // where the last edit left the caret. Typing "a" then "b" at 0: the first takes the snapshot
    // and sets runPos_ to 1, and the second starts at 1 and reuses it. One undo then removes both.
    if (hasUndo_ && kind != EditKind::Other && kind == runKind_ && pos == runPos_)
        return;
    undoText_ = text_;
    undoAnchor_ = anchor_;
    undoCaret_ = caret_;
    hasUndo_ = true;
}

bool EditBuffer::Replace(size_t start, size_t end, const std::string& with, EditKind kind)
{
    if (start == end && with.empty())
        return false;
    text_.replace(start, end - start, with);
    // Damaged bytes on either side may join into one character; the caret never lands inside it.
    anchor_ = caret_ = Snap(start + with.size());
    modified_ = true;
    runKind_ = kind;
    runPos_ = caret_;
    return true;
}

bool EditBuffer::ReplaceSel(std::string_view text, EditKind kind, bool canUndo)
{
    limitHit_ = false;
    std::string with = Prepare(text);
    const size_t start = SelStart(), end = SelEnd();
    const size_t kept = text_.size() - (end - start);
    // room is what the limit leaves once the selection is gone; when kept already reaches the
    // limit, nothing fits.
    const size_t room = kept >= limit_ ? 0 : limit_ - kept;
    if (with.size() > room) {
        // The cut backs off to a lead byte and off the middle of a "\r\n". Example: limit 10, 8
        // bytes, no selection, inserting "xé" (3 bytes) gives room 2. with[2] is a continuation
        // byte, so only "x" goes in. with[cut] stays in range because cut ≤ room < with.size().
        size_t cut = room;
        while (cut > 0 && IsContinuation(with[cut]))
            --cut;
        if (cut > 0 && with[cut - 1] == '\r' && with[cut] == '\n')
            --cut;
        with.resize(cut);
        limitHit_ = true;
    }
    if (start == end && with.empty())
        return false;
    if (canUndo)
        RememberForUndo(start == end ? kind : EditKind::Other, start);
    Replace(start, end, with, start == end ? kind : EditKind::Other);
    // An edit made without undo also drops the older snapshot, so Undo cannot go back past it.
    if (!canUndo)
        EmptyUndo();
    return true;
}

bool EditBuffer::DeleteBack()
{
    limitHit_ = false;
    if (HasSelection()) {
        const size_t start = SelStart(), end = SelEnd();
        RememberForUndo(EditKind::Other, start);
        return Replace(start, end, {}, EditKind::Other);
    }
    if (caret_ == 0)
        return false;
    const size_t from = Prev(caret_);
    // pos here is the caret before deleting. Replace then stores the new caret in runPos_, so
    // repeated backspaces match it and share one snapshot.
    RememberForUndo(EditKind::DeletingBack, caret_);
    return Replace(from, caret_, {}, EditKind::DeletingBack);
}

bool EditBuffer::DeleteForward()
{
    limitHit_ = false;
    if (HasSelection()) {
        const size_t start = SelStart(), end = SelEnd();
        RememberForUndo(EditKind::Other, start);
        return Replace(start, end, {}, EditKind::Other);
    }
    if (caret_ >= text_.size())
        return false;
    RememberForUndo(EditKind::DeletingForward, caret_);
    return Replace(caret_, Next(caret_), {}, EditKind::DeletingForward);
}

bool EditBuffer::Undo()
{
    if (!hasUndo_)
        return false;
    std::swap(text_, undoText_);
    std::swap(anchor_, undoAnchor_);
    std::swap(caret_, undoCaret_);
    // The next edit then snapshots the current text, which drops the redo.
    runKind_ = EditKind::Other;
    modified_ = true;
    return true;
}

void EditBuffer::EmptyUndo() noexcept
{
    hasUndo_ = false;
    undoText_.clear();
    // shrink_to_fit gives back the snapshot's memory rather than keeping room for a long text.
    undoText_.shrink_to_fit();
    undoAnchor_ = undoCaret_ = 0;
    runKind_ = EditKind::Other;
}

void EditBuffer::SetLimit(size_t limit) noexcept
{
    // Both 0 and anything above kNoLimit become kNoLimit.
    limit_ = limit == 0 ? kNoLimit : std::min(limit, kNoLimit);
}

} // namespace vcl
