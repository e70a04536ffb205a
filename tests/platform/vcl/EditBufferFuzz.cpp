// Any run of edits on an edit buffer keeps its promises: the selection lies inside the text on
// character boundaries, a multi-line text breaks lines only with "\r\n", typing never grows the
// text past the limit, valid UTF-8 stays valid, every move goes somewhere, and a second undo
// takes back the first.
#include "platform/stdwin/EditBuffer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Reads the fuzzer's input front to back as a script of opcodes, numbers and text. Every read
// moves pos_ on, so the order of the driver's calls decides what each byte means.
class Script {
public:
    Script(const uint8_t* data, size_t size)
        : data_(data)
        , size_(size)
    {
    }
    bool Done() const { return pos_ >= size_; }
    // Past the end it returns 0 without moving, so a script cut short still decodes to defined
    // values.
    uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // Combines two bytes into a value from 0 to 65535, so SetSel and CheckMoves get positions both
    // inside the text and far past it.
    size_t Number() { return static_cast<size_t>(Byte()) << 8 | Byte(); }
    std::string_view Text()
    {
        // A length byte comes first, then up to that many bytes of text.
        const size_t wanted = Byte();
        // Clipped to what is left: with 3 bytes left and a length byte of 10, n is 3 and the
        // script is then done.
        const size_t n = std::min(wanted, size_ - std::min(pos_, size_));
        // The view points into the fuzzer's buffer, so it is valid only during this call of
        // LLVMFuzzerTestOneInput.
        const std::string_view s(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return s;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// Well-formed UTF-8 in the strict sense: no overlong forms, surrogates or values past U+10FFFF.
bool ValidUtf8(std::string_view s)
{
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t n = 0;
        // low and high bound the first continuation byte only; the defaults admit any byte from
        // 0x80 to 0xBF.
        unsigned char low = 0x80, high = 0xBF;
        if (c < 0x80)
            n = 1;
        else if (c >= 0xC2 && c <= 0xDF)
            n = 2;
        else if (c >= 0xE0 && c <= 0xEF) {
            n = 3;
            // After E0 the next byte must be at least A0, which rejects overlong three-byte forms.
            low = c == 0xE0 ? 0xA0 : 0x80;
            // After ED the next byte may be at most 9F, which rejects the surrogates U+D800 to
            // U+DFFF.
            high = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 4;
            // After F0, at least 90 rejects overlong four-byte forms; after F4, at most 8F keeps
            // values at or below U+10FFFF.
            low = c == 0xF0 ? 0x90 : 0x80;
            high = c == 0xF4 ? 0x8F : 0xBF;
        }
        // n stays 0 for a stray continuation byte, C0, C1 or F5 to FF. A sequence that would run
        // past the end is rejected too.
        if (n == 0 || i + n > s.size())
            return false;
        for (size_t k = 1; k < n; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF))
                return false;
        }
        i += n;
    }
    return true;
}

void Check(bool ok)
{
    // abort works in every build type, so any broken promise becomes a crash the fuzzer records.
    if (!ok)
        std::abort();
}

void CheckState(const vcl::EditBuffer& b)
{
    Check(b.SelStart() <= b.SelEnd() && b.SelEnd() <= b.Length());
    // Snap leaves a boundary where it is, so both ends must already sit on character boundaries.
    Check(b.Snap(b.Anchor()) == b.Anchor() && b.Snap(b.Caret()) == b.Caret());
    if (b.MultiLine()) {
        const std::string& t = b.Text();
        for (size_t i = 0; i < t.size(); ++i) {
            if (t[i] == '\r')
                Check(i + 1 < t.size() && t[i + 1] == '\n');
            if (t[i] == '\n')
                Check(i > 0 && t[i - 1] == '\r');
        }
    }
}

void CheckMoves(const vcl::EditBuffer& b, size_t at)
{
    // The raw number may lie past the end or inside a character, so it is snapped before any move
    // is asked about it.
    const size_t pos = b.Snap(at);
    Check(pos <= b.Length() && b.Snap(pos) == pos);
    // Forward moves are only checked with text after pos, backward moves only with text before it.
    if (pos < b.Length()) {
        Check(b.Next(pos) > pos && b.Snap(b.Next(pos)) == b.Next(pos));
        Check(b.NextWord(pos) > pos && b.NextWord(pos) <= b.Length());
    }
    if (pos > 0) {
        Check(b.Prev(pos) < pos && b.Snap(b.Prev(pos)) == b.Prev(pos));
        Check(b.PrevWord(pos) < pos);
    }
    size_t start = 0, end = 0;
    b.WordAt(pos, start, end);
    Check(start <= pos && pos <= end && end <= b.Length());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Script script(data, size);
    // Bit 0 picks a multi-line buffer; the bits above it, taken modulo 3, pick the starting case.
    const uint8_t flags = script.Byte();
    vcl::EditBuffer b((flags & 1) != 0);
    b.SetCase(static_cast<vcl::EditCase>((flags >> 1) % 3));
    // True while every text fed in is valid UTF-8. SetText starts it afresh, and ReplaceSel can
    // only clear it.
    bool valid = true;
    int steps = 0;
    // At most 199 operations per run, whatever the input's size.
    while (!script.Done() && ++steps < 200) {
        switch (script.Byte() % 9) {
        case 0: {
            const std::string_view t = script.Text();
            valid = ValidUtf8(t);
            b.SetText(t);
            break;
        }
        case 1: {
            const size_t anchor = script.Number(), caret = script.Number();
            b.SetSel(anchor, caret);
            break;
        }
        case 2: {
            const auto kind = static_cast<vcl::EditBuffer::EditKind>(script.Byte() % 4);
            const std::string_view t = script.Text();
            valid = valid && ValidUtf8(t);
            const size_t before = b.Length();
            b.ReplaceSel(t, kind);
            // Text already over the limit, from SetText or a lowered limit, may stay that long as
            // long as the edit does not lengthen it.
            Check(b.Length() <= b.Limit() || b.Length() <= before);
            break;
        }
        case 3:
            b.DeleteBack();
            break;
        case 4:
            b.DeleteForward();
            break;
        case 5: {
            const std::string before = b.Text();
            if (b.Undo()) {
                CheckState(b);
                Check(b.Undo() && b.Text() == before);
            }
            break;
        }
        case 6:
            // A limit from 0 to 255, where 0 means no limit.
            b.SetLimit(script.Byte());
            break;
        case 7:
            CheckMoves(b, script.Number());
            break;
        default:
            b.SetCase(static_cast<vcl::EditCase>(script.Byte() % 3));
            break;
        }
        CheckState(b);
        if (valid)
            Check(ValidUtf8(b.Text()));
    }
    return 0;
}
