#pragma once

#include "platform/vcl/Brush.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/WinControl.h"

#include <memory>
#include <string>

// Edit fields: a control over the standard "EDIT" window. The text lives in the window while it
// has one and in the control otherwise.
namespace vcl {

using TBorderStyle = TFormBorderStyle;
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

class TCustomEdit : public TWinControl {
    VCL_DECLARE_CLASS(TCustomEdit, TWinControl)

    explicit TCustomEdit(TComponent* owner);
    ~TCustomEdit() override;
    static void Publish(TPublisher<TCustomEdit>& p);

    bool AutoSelect() const noexcept { return autoSelect_; }
    void SetAutoSelect(bool value) { autoSelect_ = value; }
    // With a single border: the height follows the font.
    bool AutoSize() const noexcept { return autoSize_; }
    void SetAutoSize(bool value);
    TBorderStyle BorderStyle() const noexcept { return borderStyle_; }
    void SetBorderStyle(TBorderStyle value);
    TEditCharCase CharCase() const noexcept { return charCase_; }
    void SetCharCase(TEditCharCase value);
    bool HideSelection() const noexcept { return hideSelection_; }
    void SetHideSelection(bool value);
    // 0: no limit.
    int MaxLength() const noexcept { return maxLength_; }
    void SetMaxLength(int value);
    bool OEMConvert() const noexcept { return oemConvert_; }
    void SetOEMConvert(bool value);
    // '\0': the text is shown.
    char PasswordChar() const noexcept { return passwordChar_; }
    void SetPasswordChar(char value);
    bool ReadOnly() const noexcept { return readOnly_; }
    void SetReadOnly(bool value);
    bool Modified() const;
    void SetModified(bool value);

    // The selection in byte offsets of the text; the selection needs the window.
    int SelStart();
    void SetSelStart(int value);
    int SelLength();
    void SetSelLength(int value);
    std::string SelText();
    void SetSelText(const std::string& text);

    bool CanUndo() const;
    void Clear();
    void ClearSelection();
    void ClearUndo();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    void Undo();
    void SelectAll();

    std::string GetText() const override;
    void Dispatch(TMessage& message) override;

    TNotifyEvent OnChange;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void DoEnter() override;
    // The text changed: fires OnChange.
    virtual void Change();
    // The window style bits of the edit's own properties.
    virtual win::DWORD EditStyle() const;

private:
    void AdjustHeight();
    void UpdateHeight();
    win::LRESULT ControlColour(win::HDC dc);

    bool autoSelect_ = true;
    bool autoSize_ = true;
    TBorderStyle borderStyle_ = bsSingle;
    TEditCharCase charCase_ = ecNormal;
    bool hideSelection_ = true;
    int maxLength_ = 0;
    bool oemConvert_ = false;
    char passwordChar_ = 0;
    bool readOnly_ = false;
    bool modified_ = false;
    bool creating_ = false;
    std::unique_ptr<TBrush> brush_;
};

class TEdit : public TCustomEdit {
    VCL_DECLARE_CLASS(TEdit, TCustomEdit)
    using TCustomEdit::TCustomEdit;
};

} // namespace vcl

VCL_ENUM_NAMES(vcl::TEditCharCase, "ecNormal", "ecUpperCase", "ecLowerCase")
