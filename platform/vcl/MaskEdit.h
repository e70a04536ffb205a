#pragma once

#include "platform/vcl/Edit.h"

#include <string>
#include <vector>

// Edit fields with an input mask: "mask;save literals;blank", where the mask holds one position
// per character: 0 (digit), 9 (digit or blank), # (digit, sign or blank), L / l (letter), A / a
// (letter or digit), C / c (any character), upper case for required, lower case for optional;
// > and < switch the letters to upper or lower case, <> back to as typed; \ takes the next
// character literally; any other character is a literal shown as it is. Typing overwrites the
// position at the caret and skips the literals; masked text is plain ASCII.
namespace vcl {

class TCustomMaskEdit : public TCustomEdit {
    VCL_DECLARE_CLASS(TCustomMaskEdit, TCustomEdit)

    explicit TCustomMaskEdit(TComponent* owner);
    static void Publish(TPublisher<TCustomMaskEdit>& p);

    const std::string& EditMask() const noexcept { return editMask_; }
    void SetEditMask(const std::string& mask);
    bool IsMasked() const noexcept { return !slots_.empty(); }
    // The text as shown, literals and blanks included.
    std::string EditText() const;
    // Without the blanks (and without the literals unless the mask saves them).
    std::string GetText() const override;
    // Raises rtl::Exception when a required position is blank.
    void ValidateEdit() const;

    void Dispatch(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void SetTextValue(const std::string& text) override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void KeyPress(char& key) override;

private:
    struct Slot {
        char literal = 0; // 0: an input position
        char kind = 0; // the mask character of an input position
        int letterCase = 0; // -1 lower, 0 as typed, 1 upper
    };
    void ParseMask();
    std::string Format(const std::string& text) const;
    bool Accepts(const Slot& slot, char& c) const;
    // The first input position at or after pos (or before it, backwards); -1 for none.
    int InputAt(int pos, bool forward) const;
    void Put(int pos, char c);
    void ClearRange(int start, int end);
    bool TypeChar(char c);

    std::string editMask_;
    std::vector<Slot> slots_;
    bool saveLiterals_ = true;
    char blank_ = '_';
};

class TMaskEdit : public TCustomMaskEdit {
    VCL_DECLARE_CLASS(TMaskEdit, TCustomMaskEdit)
    using TCustomMaskEdit::TCustomMaskEdit;
};

} // namespace vcl
