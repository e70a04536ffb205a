#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The text model behind an edit window: UTF-8 text, a selection with an anchor and an active
// end, a limit, letter case, and one level of undo. Positions are byte offsets and always lie on
// a character boundary; in a multi-line buffer "\r\n" is one line break and counts as one step.
namespace vcl {

enum class EditCase { Normal, Upper, Lower };

class EditBuffer {
public:
    // How an edit came about: consecutive typing (or deleting) at the caret is undone as one.
    enum class EditKind { Typing, DeletingBack, DeletingForward, Other };

    // The limit when none was set.
    static constexpr size_t kNoLimit = 0x7FFFFFFE;

    explicit EditBuffer(bool multiLine = false)
        : multiLine_(multiLine)
    {
    }
    EditBuffer(const EditBuffer&) = delete;
    EditBuffer& operator=(const EditBuffer&) = delete;

    bool MultiLine() const noexcept { return multiLine_; }
    const std::string& Text() const noexcept { return text_; }
    size_t Length() const noexcept { return text_.size(); }
    // Replaces everything; empties the undo, clears the modified flag, puts the caret at 0.
    // Multi-line text gets "\r\n" for every line break.
    void SetText(std::string_view text);

    size_t Anchor() const noexcept { return anchor_; }
    size_t Caret() const noexcept { return caret_; }
    size_t SelStart() const noexcept { return anchor_ < caret_ ? anchor_ : caret_; }
    size_t SelEnd() const noexcept { return anchor_ < caret_ ? caret_ : anchor_; }
    bool HasSelection() const noexcept { return anchor_ != caret_; }
    std::string SelText() const { return text_.substr(SelStart(), SelEnd() - SelStart()); }
    // Positions beyond the end mean the end; a position inside a character moves to its start.
    void SetSel(size_t anchor, size_t caret);

    // Replaces the selection with text (cased; one line of it in a single-line buffer; cut to
    // the limit). Answers whether the text changed. LimitHit tells whether text was cut.
    bool ReplaceSel(std::string_view text, EditKind kind = EditKind::Other, bool canUndo = true);
    // Deletes the selection, or else the character before / after the caret.
    bool DeleteBack();
    bool DeleteForward();
    bool LimitHit() const noexcept { return limitHit_; }

    bool CanUndo() const noexcept { return hasUndo_; }
    // Swaps the text with the one before the last edit, so a second undo redoes it.
    bool Undo();
    void EmptyUndo() noexcept;

    bool Modified() const noexcept { return modified_; }
    void SetModified(bool value) noexcept { modified_ = value; }
    // 0 restores the largest limit.
    size_t Limit() const noexcept { return limit_; }
    void SetLimit(size_t limit) noexcept;
    EditCase Case() const noexcept { return case_; }
    void SetCase(EditCase value) noexcept { case_ = value; }

    // Caret movement: one character (a line break is one), one word.
    size_t Next(size_t pos) const noexcept;
    size_t Prev(size_t pos) const noexcept;
    // The start of the next word (after the rest of this word and the blanks that follow).
    size_t NextWord(size_t pos) const noexcept;
    // The start of this word, or of the previous one when pos is at a word's start.
    size_t PrevWord(size_t pos) const noexcept;
    // The word (or run of blanks) around pos, for a double click: [start, end).
    void WordAt(size_t pos, size_t& start, size_t& end) const noexcept;
    // Snaps a position to a character boundary (and not between "\r" and "\n").
    size_t Snap(size_t pos) const noexcept;

private:
    std::string Prepare(std::string_view text) const;
    void RememberForUndo(EditKind kind, size_t pos);
    bool Replace(size_t start, size_t end, const std::string& with, EditKind kind);

    bool multiLine_;
    std::string text_;
    size_t anchor_ = 0, caret_ = 0;
    size_t limit_ = kNoLimit;
    EditCase case_ = EditCase::Normal;
    bool modified_ = false;
    bool limitHit_ = false;

    bool hasUndo_ = false;
    std::string undoText_;
    size_t undoAnchor_ = 0, undoCaret_ = 0;
    // The run of edits the undo snapshot covers, continued while the caret stays where the
    // last edit of the same kind left it.
    EditKind runKind_ = EditKind::Other;
    size_t runPos_ = 0;
};

} // namespace vcl
