/*
 * Implements the masked edit. ParseMask turns the mask string into one Slot per shown character.
 * Format lays a plain text over those slots, and GetText strips the blanks (and the literals when
 * they are not saved) back out. While a window exists, typing, Backspace, Delete, cut, clear and
 * paste all go through TypeChar and ClearRange. These overwrite positions in place with EM_SETSEL
 * and EM_REPLACESEL rather than inserting or removing characters. With an empty mask (no slots)
 * the key, message and text paths fall back to the plain edit.
 */
#include "platform/vcl/MaskEdit.h"

#include "platform/rtl/Exceptions.h"
#include "platform/classes/ClassFactory.h"
#include "platform/win/Clipboard.h"
#include "platform/win/EditControl.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Sound.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"

#include <cctype>

namespace vcl {

VCL_IMPLEMENT_CLASS(TCustomMaskEdit)
VCL_IMPLEMENT_CLASS(TMaskEdit)

namespace {

// The mask characters that make an input position; every other unescaped character, apart from the
// case switches and '!', becomes a literal slot.
bool IsInputKind(char c)
{
    switch (c) {
    case '0':
    case '9':
    case '#':
    case 'L':
    case 'l':
    case 'A':
    case 'a':
    case 'C':
    case 'c':
        return true;
    default:
        return false;
    }
}

// Upper-case kinds must be filled for ValidateEdit to pass; their lower-case partners may stay
// blank.
bool IsRequired(char kind)
{
    return kind == '0' || kind == 'L' || kind == 'A' || kind == 'C';
}

} // namespace

TCustomMaskEdit::TCustomMaskEdit(TComponent* owner)
    : TCustomEdit(owner)
{
}

void TCustomMaskEdit::Publish(TPublisher<TCustomMaskEdit>& p)
{
    p.Property("EditMask", &TCustomMaskEdit::EditMask, &TCustomMaskEdit::SetEditMask);
}

// The slots, the save-literals flag and the blank are reset before parsing, so a mask without a
// second or third field gets the defaults: literals saved, '_' as blank.
void TCustomMaskEdit::ParseMask()
{
    slots_.clear();
    saveLiterals_ = true;
    blank_ = '_';
    // The fields are separated by unescaped semicolons: mask;save literals;blank.
    std::vector<std::string> fields(1);
    for (size_t i = 0; i < editMask_.size(); ++i) {
        const char c = editMask_[i];
        // An escaped character is kept with its backslash in the first field, so an escaped ';'
        // does not split; the pair is decoded again in the slot loop below.
        if (c == '\\' && i + 1 < editMask_.size()) {
            fields.back() += c;
            fields.back() += editMask_[++i];
        } else if (c == ';' && fields.size() < 3) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    // Only a second field of exactly "0" drops the literals; "1", an empty field or anything else
    // keeps them.
    if (fields.size() > 1 && fields[1] == "0")
        saveLiterals_ = false;
    if (fields.size() > 2 && !fields[2].empty())
        blank_ = fields[2][0];
    // The case switch in force is copied into every later slot until another switch, so Accepts
    // needs no look-back at typing time.
    int letterCase = 0;
    const std::string& mask = fields[0];
    for (size_t i = 0; i < mask.size(); ++i) {
        const char c = mask[i];
        Slot slot;
        slot.letterCase = letterCase;
        // A lone backslash at the end of the mask makes no slot.
        if (c == '\\') {
            if (i + 1 < mask.size())
                slot.literal = mask[++i];
            else
                continue;
        } else if (c == '>') {
            // A '>' directly followed by '<' returns to as-typed; a lone '>' switches to upper
            // case.
            if (i + 1 < mask.size() && mask[i + 1] == '<') {
                ++i;
                letterCase = 0;
            } else {
                letterCase = 1;
            }
            continue;
        } else if (c == '<') {
            letterCase = -1;
            continue;
        } else if (c == '!') {
            // '!' is consumed here with no effect on the slots.
            continue;
        } else if (IsInputKind(c)) {
            slot.kind = c;
        } else {
            // An unescaped '_' shows as a space; an escaped one, taken above, stays '_'.
            slot.literal = c == '_' ? ' ' : c;
        }
        slots_.push_back(slot);
    }
}

// The slot's case switch is applied to c in place before the test, so the caller writes the
// converted character: under '>' a typed 'b' for kind 'L' becomes 'B' and is accepted. Characters
// below 0x20 or above 0x7E are refused for every kind, 'C' included.
bool TCustomMaskEdit::Accepts(const Slot& slot, char& c) const
{
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
        return false;
    if (slot.letterCase > 0)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    else if (slot.letterCase < 0)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto u = static_cast<unsigned char>(c);
    switch (slot.kind) {
    case '0':
        return std::isdigit(u);
    case '9':
        return std::isdigit(u) || c == ' ';
    case '#':
        return std::isdigit(u) || c == '+' || c == '-' || c == ' ';
    case 'L':
        return std::isalpha(u);
    case 'l':
        return std::isalpha(u) || c == ' ';
    case 'A':
        return std::isalnum(u);
    case 'a':
        return std::isalnum(u) || c == ' ';
    case 'C':
    case 'c':
        return true;
    // Literal slots have kind 0 and land here, so nothing is ever accepted on them.
    default:
        return false;
    }
}

// Example with mask "00-00", literals saved, blank '_': text "12-3" places '1' and '2', shows the
// literal '-' while skipping the text's '-', places '3', then runs out and shows the blank, giving
// "12-3_".
std::string TCustomMaskEdit::Format(const std::string& text) const
{
    std::string out;
    size_t next = 0; // the next character of text to place
    for (const Slot& slot : slots_) {
        if (slot.literal) {
            out += slot.literal;
            // A text that carries its literals has them in the same places.
            if (saveLiterals_)
                ++next;
            continue;
        }
        // Past the end of text counts as a space, which the next line turns into the blank.
        char c = next < text.size() ? text[next] : ' ';
        ++next;
        out += (c != ' ' && Accepts(slot, c)) ? c : blank_;
    }
    return out;
}

std::string TCustomMaskEdit::EditText() const
{
    return TCustomEdit::GetText();
}

// The shown text is read slot by slot, so it must still line up with slots_. Characters past the
// last slot are dropped. Example: mask "00-00;0;_" showing "12-3_" gives "123 ".
std::string TCustomMaskEdit::GetText() const
{
    if (!IsMasked())
        return TCustomEdit::GetText();
    const std::string edit = EditText();
    std::string out;
    for (size_t i = 0; i < slots_.size() && i < edit.size(); ++i) {
        if (slots_[i].literal) {
            if (saveLiterals_)
                out += edit[i];
        } else {
            out += edit[i] == blank_ ? ' ' : edit[i];
        }
    }
    return out;
}

// The current text is read through the old mask before the new one is parsed, then formatted
// through the new one. TWinControl::SetTextValue is called directly, bypassing this class's
// override, which would format it again.
void TCustomMaskEdit::SetEditMask(const std::string& mask)
{
    if (mask == editMask_)
        return;
    const std::string text = GetText();
    editMask_ = mask;
    ParseMask();
    TWinControl::SetTextValue(IsMasked() ? Format(text) : text);
}

// Every text set from outside goes through Format, so the shown text carries a character for each
// slot it fills.
void TCustomMaskEdit::SetTextValue(const std::string& text)
{
    TCustomEdit::SetTextValue(IsMasked() ? Format(text) : text);
}

// The new window takes the shown text, blanks and literals included, as its caption.
void TCustomMaskEdit::CreateParams(TCreateParams& params)
{
    TCustomEdit::CreateParams(params);
    if (IsMasked())
        params.Caption = EditText();
}

// Only positions within the current edit text are read; a text shorter than the mask counts its
// missing required positions as blank.
void TCustomMaskEdit::ValidateEdit() const
{
    const std::string edit = EditText();
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i].literal && IsRequired(slots_[i].kind) && (i >= edit.size() || edit[i] == blank_))
            throw rtl::Exception("Invalid input value.  Use escape key to abandon changes");
    }
}

// Steps one slot at a time from pos. A start outside 0..count-1 answers -1 at once, as Backspace's
// InputAt(-1, false) does at the start of the text.
int TCustomMaskEdit::InputAt(int pos, bool forward) const
{
    const int n = static_cast<int>(slots_.size());
    for (int i = pos; i >= 0 && i < n; i += forward ? 1 : -1)
        if (!slots_[static_cast<size_t>(i)].literal)
            return i;
    return -1;
}

// Exactly one character is replaced by selecting pos..pos+1 and replacing the selection, so the
// length stays the same; TRUE makes the change undoable.
void TCustomMaskEdit::Put(int pos, char c)
{
    const win::HWND h = Handle();
    win::SendMessage(h, win::EM_SETSEL, static_cast<win::WPARAM>(pos), pos + 1);
    const char text[2] = { c, 0 };
    win::SendMessage(h, win::EM_REPLACESEL, win::TRUE, reinterpret_cast<win::LPARAM>(text));
}

// Input slots get the blank and literal slots get their own literal back, so the literals keep
// their places. The caret is left at start.
void TCustomMaskEdit::ClearRange(int start, int end)
{
    // An empty or reversed range leaves the text and the caret alone.
    if (start >= end)
        return;
    std::string blanks;
    for (int i = start; i < end && i < static_cast<int>(slots_.size()); ++i) {
        const Slot& slot = slots_[static_cast<size_t>(i)];
        blanks += slot.literal ? slot.literal : blank_;
    }
    const win::HWND h = Handle();
    win::SendMessage(h, win::EM_SETSEL, static_cast<win::WPARAM>(start), end);
    win::SendMessage(h, win::EM_REPLACESEL, win::TRUE, reinterpret_cast<win::LPARAM>(blanks.c_str()));
    win::SendMessage(h, win::EM_SETSEL, static_cast<win::WPARAM>(start), start);
}

// Any selection is cleared first, even when c is then refused. Example with "00-00": typing '5'
// with the caret at 2 (the '-') lands on slot 3 and leaves the caret at 4. Answers false when no
// input slot remains or the slot refuses c.
bool TCustomMaskEdit::TypeChar(char c)
{
    int start = SelStart();
    const int length = SelLength();
    if (length > 0)
        ClearRange(start, start + length);
    const int pos = InputAt(start, true);
    if (pos < 0 || !Accepts(slots_[static_cast<size_t>(pos)], c))
        return false;
    // A typed space is stored as the blank, so GetText reads it back as a space; c already carries
    // the case conversion done by Accepts.
    Put(pos, c == ' ' ? blank_ : c);
    int next = InputAt(pos + 1, true);
    // After the last input slot the caret goes just past it.
    if (next < 0)
        next = pos + 1;
    win::SendMessage(Handle(), win::EM_SETSEL, static_cast<win::WPARAM>(next), next);
    return true;
}

// Runs after the base handler, so a key it zeroed is ignored. Each key handled here is zeroed so
// the edit control does not insert it itself.
void TCustomMaskEdit::KeyPress(char& key)
{
    TCustomEdit::KeyPress(key);
    if (!IsMasked() || key == 0 || ReadOnly())
        return;
    switch (key) {
    case 0x08: { // Backspace blanks the position before the caret.
        // With no selection, the nearest input slot before the caret is blanked, skipping
        // literals; ClearRange then leaves the caret on it.
        const int start = SelStart(), length = SelLength();
        if (length > 0) {
            ClearRange(start, start + length);
        } else if (const int pos = InputAt(start - 1, false); pos >= 0) {
            ClearRange(pos, pos + 1);
        }
        key = 0;
        return;
    }
    // Ctrl+V and Ctrl+X go through Dispatch's handlers, so pasted and cut text follows the mask.
    case 0x16: // Ctrl+V
        Perform(win::WM_PASTE);
        key = 0;
        return;
    case 0x18: // Ctrl+X
        Perform(win::WM_CUT);
        key = 0;
        return;
    default:
        break;
    }
    // Any other printable character is typed into the mask, and a refused one only beeps. Other
    // control characters pass on unchanged.
    if (static_cast<unsigned char>(key) >= 0x20) {
        if (!TypeChar(key))
            win::MessageBeep(0);
        key = 0;
    }
}

// Delete blanks the selection or, with none, the single position at the caret. Shift+Delete and
// Shift+Insert become cut and paste, so they keep the mask too.
void TCustomMaskEdit::KeyDown(uint16_t& key, TShiftState shift)
{
    TCustomEdit::KeyDown(key, shift);
    if (!IsMasked() || ReadOnly())
        return;
    if (key == win::VK_DELETE) {
        if (shift.Contains(ssShift)) {
            Perform(win::WM_CUT);
        } else {
            const int start = SelStart(), length = SelLength();
            ClearRange(start, start + std::max(length, 1));
        }
        key = 0;
    } else if (key == win::VK_INSERT && shift.Contains(ssShift)) {
        Perform(win::WM_PASTE);
        key = 0;
    }
}

void TCustomMaskEdit::Dispatch(TMessage& m)
{
    // Paste, cut and clear are taken over only while masked, editable and windowed; in every other
    // case they reach the base class.
    if (IsMasked() && !ReadOnly() && handle_) {
        switch (m.Msg) {
        case win::WM_PASTE:
            // Pasted text is typed into the mask, as far as it fits.
            if (const auto text = win::GetClipboardText()) {
                // Each pasted character goes through TypeChar and lands on the next input slot.
                // The first refused character stops the paste, and the characters before it stay.
                for (char c : *text)
                    if (!TypeChar(c))
                        break;
            }
            m.Result = 0;
            return;
        case win::WM_CUT:
        case win::WM_CLEAR: {
            // The positions are blanked, never removed: the literals keep their places.
            if (m.Msg == win::WM_CUT) {
                // The default handler's copy puts the selection on the clipboard as shown,
                // literals and blanks included, before it is blanked.
                TMessage copy { win::WM_COPY, 0, 0, 0 };
                DefaultHandler(copy);
            }
            const int start = SelStart(), length = SelLength();
            ClearRange(start, start + length);
            m.Result = 0;
            return;
        }
        default:
            break;
        }
    }
    TCustomEdit::Dispatch(m);
}

} // namespace vcl
