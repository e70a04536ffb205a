#pragma once

// The spin edit: an integer edit with a pair of arrow buttons inside its right
// edge. The up and down buttons (and the up and down arrow keys) add or take
// Increment, limited to MinValue .. MaxValue when the two differ; typed values
// are limited when the edit is left. Only digits, the minus sign and control
// characters can be typed; with EditorEnabled false the text cannot be typed,
// cut or pasted at all, and a read-only spin edit beeps at its buttons.
//
// Callers: forms, on the user-interface thread only.

#include "platform/vcl/WinControl.h"
#include "skin/SUIEdit.h"

namespace skin {

class TsuiArrowButton;

// Two arrow buttons, one above the other, overlapping by a pixel; held down, a
// button repeats every 400 ms.
class TsuiSpinButtons : public vcl::TWinControl {
    VCL_DECLARE_CLASS(TsuiSpinButtons, vcl::TWinControl)

    explicit TsuiSpinButtons(vcl::TComponent* owner);
    static void Publish(vcl::TPublisher<TsuiSpinButtons>& p);

    TsuiUIStyle UIStyle() const;
    void SetUIStyle(TsuiUIStyle value);
    TsuiFileTheme* FileTheme() const;
    void SetFileTheme(TsuiFileTheme* value);

    TsuiArrowButton* UpButton() const noexcept { return up_; }
    TsuiArrowButton* DownButton() const noexcept { return down_; }

    // At least 15 pixels wide; the buttons share the height.
    void SetBounds(int left, int top, int width, int height) override;
    void Loaded() override;
    void Dispatch(vcl::TMessage& message) override;

    rtl::TNotifyEvent OnUpClick, OnDownClick;

protected:
    void KeyDown(uint16_t& key, vcl::TShiftState shift) override;

private:
    void AdjustSize(int& width, int& height);
    void ButtonClick(rtl::TObject* sender);

    TsuiArrowButton* up_ = nullptr;
    TsuiArrowButton* down_ = nullptr;
};

class TsuiSpinEdit : public TsuiEdit {
    VCL_DECLARE_CLASS(TsuiSpinEdit, TsuiEdit)

    explicit TsuiSpinEdit(vcl::TComponent* owner);
    static void Publish(vcl::TPublisher<TsuiSpinEdit>& p);

    int MinValue() const noexcept { return minValue_; }
    void SetMinValue(int value) { minValue_ = value; }
    int MaxValue() const noexcept { return maxValue_; }
    void SetMaxValue(int value) { maxValue_ = value; }
    int Increment() const noexcept { return increment_; }
    void SetIncrement(int value) { increment_ = value; }
    bool EditorEnabled() const noexcept { return editorEnabled_; }
    void SetEditorEnabled(bool value) { editorEnabled_ = value; }

    // The text as an integer; MinValue when it is none.
    int Value() const;
    // Shows the value limited by CheckValue.
    void SetValue(int value);
    // Limits to MinValue .. MaxValue, unless the two are equal.
    int CheckValue(int value) const;

    TsuiSpinButtons* Buttons() const noexcept { return buttons_; }

    void Dispatch(vcl::TMessage& message) override;

protected:
    virtual bool IsValidChar(char key) const;
    virtual void UpClick(rtl::TObject* sender);
    virtual void DownClick(rtl::TObject* sender);

    void UIStyleChanged() override;
    void CreateParams(vcl::TCreateParams& params) override;
    void CreateWnd() override;
    void KeyDown(uint16_t& key, vcl::TShiftState shift) override;
    void KeyPress(char& key) override;

private:
    void SetEditRect();
    void PlaceButtons();

    int minValue_ = 0;
    int maxValue_ = 0;
    int increment_ = 1;
    bool editorEnabled_ = true;
    TsuiSpinButtons* buttons_ = nullptr;
};

void RegisterSUISpinEditClasses();

} // namespace skin
