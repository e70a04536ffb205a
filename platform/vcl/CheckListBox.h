#pragma once

#include "platform/vcl/CheckBox.h" // TCheckBoxState
#include "platform/vcl/ListBox.h"

#include <vector>

// A list box with a check box in front of each row: a click on the box or Space on the
// selected row toggles it (unchecked, checked, and grayed when AllowGrayed).
namespace vcl {

class TCheckListBox : public TCustomListBox {
    VCL_DECLARE_CLASS(TCheckListBox, TCustomListBox)

    explicit TCheckListBox(TComponent* owner);
    static void Publish(TPublisher<TCheckListBox>& p);

    bool Checked(int index) const { return State(index) == cbChecked; }
    void SetChecked(int index, bool checked) { SetState(index, checked ? cbChecked : cbUnchecked); }
    TCheckBoxState State(int index) const;
    void SetState(int index, TCheckBoxState state);
    bool ItemEnabled(int index) const;
    void SetItemEnabled(int index, bool enabled);
    bool AllowGrayed() const noexcept { return allowGrayed_; }
    void SetAllowGrayed(bool value) { allowGrayed_ = value; }
    bool Flat() const noexcept { return flat_; }
    void SetFlat(bool value);

    TNotifyEvent OnClickCheck;

    void Dispatch(TMessage& message) override;

protected:
    void KeyPress(char& key) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    virtual void ClickCheck();
    void RowInserted(int index) override;
    void RowDeleted(int index) override;
    void RowsCleared() override;

private:
    struct Row {
        TCheckBoxState state = cbUnchecked;
        bool enabled = true;
    };
    Row& At(int index);
    const Row* Find(int index) const;
    void Toggle(int index);
    void InvalidateCheck(int index);
    int CheckWidth() const;
    void DrawCheck(win::HDC dc, const win::RECT& row, int index);

    std::vector<Row> rows_;
    bool allowGrayed_ = false;
    bool flat_ = true;
};

} // namespace vcl
