#pragma once

#include "platform/dbctrls/DBLookupControl.h"

// A box showing the chosen lookup row's text, with a button that drops down the list of rows.
// Up and Down choose the row before or after; Alt+Down or F4 opens the list, where a click,
// or Enter after the arrow keys, chooses and closes it, and Escape closes it choosing nothing.
namespace vcl {

class TDBLookupListBox;

class TDBLookupComboBox : public TDBLookupControl {
    VCL_DECLARE_CLASS(TDBLookupComboBox, TDBLookupControl)

    explicit TDBLookupComboBox(TComponent* owner);
    ~TDBLookupComboBox() override;
    static void Publish(TPublisher<TDBLookupComboBox>& p);

    int DropDownRows() const noexcept { return dropDownRows_; }
    void SetDropDownRows(int rows) { dropDownRows_ = rows < 1 ? 1 : rows; }
    bool ListVisible() const noexcept { return listVisible_; }
    void DropDown();
    // Closes the list; `accept` chooses the row highlighted in it.
    void CloseUp(bool accept);
    // The list while it is open (null otherwise).
    TDBLookupListBox* List() const noexcept { return listVisible_ ? list_ : nullptr; }
    // Where the drop-down button is, in client coordinates.
    win::RECT ButtonRect() const;

    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;

    void Dispatch(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void Paint() override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyValueChanged() override;

private:
    void Step(int delta);

    TDBLookupListBox* list_ = nullptr;
    int dropDownRows_ = 7;
    bool listVisible_ = false;
};

void RegisterDBLookupComboBoxClasses();

} // namespace vcl
