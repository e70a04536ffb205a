#pragma once

// The skinned group box: a frame in the theme's control border colour with the caption standing
// in a gap of its top line, which hands its style and file theme on to the skinned controls
// inside it. Colours stored in a form resource win over the theme's (they are read after the
// style).
//
// Callers: forms (the connect dialog) and the check and radio groups, user-interface thread only.

#include "skin/SUIImagePanel.h"

namespace skin {

class TsuiCustomGroupBox : public TsuiCustomPanel {
    VCL_DECLARE_CLASS(TsuiCustomGroupBox, TsuiCustomPanel)

    explicit TsuiCustomGroupBox(vcl::TComponent* owner);
    ~TsuiCustomGroupBox() override;
    void AfterConstruction() override;
    static void Publish(vcl::TPublisher<TsuiCustomGroupBox>& p);

    vcl::TColor BorderColor() const noexcept { return borderColor_; }
    void SetBorderColor(vcl::TColor value);
    // The group box's own caption; the control's text stays one blank and is never drawn.
    const std::string& GroupCaption() const noexcept { return caption_; }
    void SetGroupCaption(const std::string& value);
    TsuiUIStyle UIStyle() const noexcept { return uiStyle_; }
    void SetUIStyle(TsuiUIStyle value);
    TsuiFileTheme* FileTheme() const noexcept { return fileTheme_; }
    void SetFileTheme(TsuiFileTheme* value);
    // Where the check and radio groups place their buttons.
    win::RECT GetClient() const;

    void Dispatch(vcl::TMessage& message) override;
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

protected:
    virtual void UpdateUIStyle(TsuiUIStyle style, TsuiFileTheme* fileTheme);
    void AlignControls(vcl::TControl* control, win::RECT& rect) override;
    void Paint() override;
    void FontChanged() override;
    void Loaded() override;

private:
    vcl::TColor borderColor_ = 0;
    std::string caption_;
    TsuiFileTheme* fileTheme_ = nullptr;
    TsuiUIStyle uiStyle_ = DeepBlue;
    // A form resource sets Font before UIStyle: while it is read, a font it gave (or ParentFont)
    // keeps its colour instead of the style's.
    bool fontRead_ = false;
    bool stylingFont_ = false;
};

class TsuiGroupBox : public TsuiCustomGroupBox {
    VCL_DECLARE_CLASS(TsuiGroupBox, TsuiCustomGroupBox)
    using TsuiCustomGroupBox::TsuiCustomGroupBox;
    static void Publish(vcl::TPublisher<TsuiGroupBox>& p);
};

void RegisterSUIGroupBoxClasses();

} // namespace skin
