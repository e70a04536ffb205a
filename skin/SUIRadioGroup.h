#pragma once

// Check and radio groups: a skinned group box showing one check box (TsuiCheckGroup) or one
// radio button (TsuiRadioGroup) per line of Items, arranged column by column (from the right in
// a right-to-left group). Changing Items keeps the buttons that remain, with their state, and
// gives them the new captions; buttons are made and freed at the end of the list. A Columns
// value below 1 and a TopMargin below 0 are ignored.
//
// OnClick fires with the group as sender whenever a button's state changes (not while the group
// is read from a form resource). In a radio group the arrow keys move the focus from button to
// button and choose the button they reach; a radio group whose CanModify answers false keeps its
// choice against clicks and keys.
//
// Callers: forms and the data-aware controls, on the user-interface thread only.

#include "platform/rtl/StringList.h"
#include "skin/SUICheckBox.h"
#include "skin/SUIGroupBox.h"

#include <memory>
#include <vector>

namespace skin {

class TsuiCheckGroup;
class TsuiRadioGroup;

class TsuiCheckGroupButton : public TsuiCheckBox {
    VCL_DECLARE_CLASS(TsuiCheckGroupButton, TsuiCheckBox)

    TsuiCheckGroupButton(vcl::TComponent* owner, TsuiCheckGroup* group);

protected:
    bool NeedDrawFocus() override;

private:
    [[maybe_unused]] TsuiCheckGroup* group_;
};

class TsuiRadioGroupButton : public TsuiRadioButton {
    VCL_DECLARE_CLASS(TsuiRadioGroupButton, TsuiRadioButton)

    TsuiRadioGroupButton(vcl::TComponent* owner, TsuiRadioGroup* group);

protected:
    bool NeedDrawFocus() override;
    void DoClick() override;

private:
    TsuiRadioGroup* group_;
};

class TsuiCheckGroup : public TsuiCustomGroupBox {
    VCL_DECLARE_CLASS(TsuiCheckGroup, TsuiCustomGroupBox)

    explicit TsuiCheckGroup(vcl::TComponent* owner);
    ~TsuiCheckGroup() override;
    static void Publish(vcl::TPublisher<TsuiCheckGroup>& p);

    rtl::TStrings* Items() const { return items_.get(); }
    void SetItems(const rtl::TStrings* value);
    int Columns() const noexcept { return columns_; }
    void SetColumns(int value);
    int TopMargin() const noexcept { return topMargin_; }
    void SetTopMargin(int value);
    vcl::TColor FontColor() const;
    void SetFontColor(vcl::TColor value);
    // Given to every button too.
    void SetCursor(vcl::TCursor value);

    // False for an index outside the list.
    bool GetChecked(int index) const;
    bool GetItemEnabled(int index) const;
    // An index outside the list raises EListError and changes nothing.
    void SetChecked(int index, bool value);
    void SetItemEnabled(int index, bool value);

    int ButtonCount() const noexcept { return int(buttons_.size()); }
    TsuiCheckBox* Buttons(int index) const;

    void SetTransparent(bool value) override;
    void Dispatch(vcl::TMessage& message) override;
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

    // The group's own click event (see above); it hides the framework's.
    rtl::TNotifyEvent OnClick;

protected:
    void UpdateUIStyle(TsuiUIStyle style, TsuiFileTheme* fileTheme) override;
    virtual void NewClick() { }
    virtual TsuiCheckBox* CreateAButton();
    virtual void FocusUpdate();
    void Resize() override;

    void DoClick();
    void ArrangeButtons();
    const std::vector<TsuiCheckBox*>& ButtonList() const noexcept { return buttons_; }

private:
    void ItemChanged();
    // Answers whether buttons were added.
    bool UpdateButtons();
    TsuiCheckBox* ButtonAt(int index) const;

    std::unique_ptr<rtl::TStringList> items_;
    std::vector<TsuiCheckBox*> buttons_;
    int columns_ = 1;
    int topMargin_ = 8;
};

class TsuiRadioGroup : public TsuiCheckGroup {
    VCL_DECLARE_CLASS(TsuiRadioGroup, TsuiCheckGroup)

    using TsuiCheckGroup::TsuiCheckGroup;
    static void Publish(vcl::TPublisher<TsuiRadioGroup>& p);

    // The first checked button, -1 when none. -1 unchecks every button; other values outside
    // the list are ignored.
    int ItemIndex() const;
    void SetItemIndex(int value);

    // Whether a click or an arrow key may change the choice.
    virtual bool CanModify() { return true; }

protected:
    TsuiCheckBox* CreateAButton() override;
    void FocusUpdate() override;
};

void RegisterSUIRadioGroupClasses();

} // namespace skin
